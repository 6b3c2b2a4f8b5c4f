#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/MeasureLinePair.h"
#include "model/ModelForward.h"

namespace Tarvex {

// A named area's pair of measures: the width and the length size label
// items and the two measure lines (width first).
class Measures {
public:
    Measures(const std::weak_ptr<CNamedArea>& area, std::shared_ptr<CRoomItem> widthItem,
             std::shared_ptr<CRoomItem> lengthItem);

    std::weak_ptr<CNamedArea> m_area;
    std::shared_ptr<CRoomItem> m_widthItem;
    std::shared_ptr<CRoomItem> m_lengthItem;
    MeasureLinePair m_lines;

    // The size item's typed text; "max" when that is empty and both of its
    // flags are set; else empty.
    std::string m_GetWidthText() const;
    std::string m_GetLengthText() const;

    // What a size label item holds: its typed text and its two "max" flags.
    struct SizeItemState {
        std::string text;
        bool firstFlag = false;
        bool secondFlag = false;
    };
    // Reads a size item; the size item class installs its reader. Without
    // one the item's caption is the text and both flags are clear.
    using SizeItemReader = std::function<SizeItemState(const CRoomItem&)>;
    static SizeItemReader s_sizeItemReader;

    static std::string m_GetSizeItemText(const CRoomItem* item);
};

} // namespace Tarvex
