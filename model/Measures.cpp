/*
 * Keeps a named area's two size items and reads their texts; both getters share one static helper,
 * so that a null item gives an empty text instead of a crash.
 */
#include "model/Measures.h"

#include "model/items/CRoomItem.h"

namespace Tarvex {

Measures::Measures(const std::weak_ptr<CNamedArea>& area, std::shared_ptr<CRoomItem> widthItem,
                   std::shared_ptr<CRoomItem> lengthItem)
    : m_area(area), m_widthItem(std::move(widthItem)), m_lengthItem(std::move(lengthItem))
{
}

std::string Measures::m_GetSizeItemText(const CRoomItem* item)
{
    return item ? item->m_GetMeasureText() : std::string();
}

std::string Measures::m_GetWidthText() const { return m_GetSizeItemText(m_widthItem.get()); }

std::string Measures::m_GetLengthText() const { return m_GetSizeItemText(m_lengthItem.get()); }

} // namespace Tarvex
