/*
 * Ties a display list to an SVG item through a weak pointer of its own. Each query locks the item
 * afresh and gives an empty answer when the item or its symbol is missing.
 */
#include "model/items/SvgMeta.h"

#include "core/ItemDrawTransform.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgSymbol.h"

namespace Tarvex {

SvgMeta::SvgMeta(void* owner, const std::shared_ptr<RoomItemSvg>& item)
    : CMetaDraw(owner, item, std::make_unique<ItemDrawTransform>()), m_svgItem(item)
{
}

SvgMeta::~SvgMeta() = default;

CMRect SvgMeta::m_CalculateBounds(CQVRDrawTextMeasurer*)
{
    auto item = m_svgItem.lock();
    const SvgSymbol* symbol = item ? item->m_GetSymbol() : nullptr;
    if (!symbol)
        return CMRect();
    const CRealPoint& anchor = symbol->m_GetAnchor();
    const auto edge = [](double value) { return CMPoint::m_TruncateToCoordinate(value); };
    // A picture of 100 by 50 with its anchor at (10, 20) gives (-10, -20, 90, 30), so the anchor
    // falls on the origin.
    return CMRect(edge(-anchor.m_x), edge(-anchor.m_y), edge(static_cast<float>(symbol->m_GetWidth()) - anchor.m_x),
                  edge(static_cast<float>(symbol->m_GetHeight()) - anchor.m_y));
}

std::string SvgMeta::m_GetSvgName() const
{
    auto item = m_svgItem.lock();
    return item && item->m_GetSymbol() ? item->m_GetSvgName() : std::string();
}

std::shared_ptr<IMetaDrawItem> SvgMeta::m_GetSvgSource() const
{
    auto item = m_svgItem.lock();
    if (!item || !item->m_GetSymbol())
        return nullptr;
    return item;
}

} // namespace Tarvex
