#pragma once

// Tarvex::SvgMeta: the display list of an SVG item. It holds no records (the
// SVG item editor draws the symbol from its shapes); it links the drawing
// layer to the item and answers for the symbol's rectangle.

#include <memory>
#include <string>

#include "drawing/CMetaDraw.h"

class RoomItemSvg;

namespace Tarvex {

class SvgMeta : public CMetaDraw {
public:
    SvgMeta(void* owner, const std::shared_ptr<RoomItemSvg>& item);
    ~SvgMeta() override;

    // The picture's rectangle around the item's position: (-anchor x,
    // -anchor y, width - anchor x, height - anchor y), truncated; all zero
    // when the item is gone or has no symbol. Not padded, not cached.
    CMRect m_CalculateBounds(CQVRDrawTextMeasurer* measurer) override;
    // The item's symbol name; empty once the item is gone or without a symbol.
    std::string m_GetSvgName() const override;
    // The item; empty once it is gone or without a symbol.
    std::shared_ptr<IMetaDrawItem> m_GetSvgSource() const override;

    std::shared_ptr<RoomItemSvg> m_GetSvgItem() const { return m_svgItem.lock(); }

private:
    std::weak_ptr<RoomItemSvg> m_svgItem;
};

} // namespace Tarvex
