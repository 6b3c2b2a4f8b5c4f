#pragma once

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

    // The size item's text (CRoomItem::m_GetMeasureText): its typed text;
    // for a size label "max" when that is empty and both of its flags are
    // set; else empty.
    std::string m_GetWidthText() const;
    std::string m_GetLengthText() const;

    static std::string m_GetSizeItemText(const CRoomItem* item);
};

} // namespace Tarvex
