/*
 * Passes a named area's title item to whichever painter the caller supplies, skipping areas
 * without one.
 */
#include "render/ItemPainter.h"

#include "model/CNamedArea.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

void DrawRoomItemEntry(const CNamedArea& area, Drawing& drawing, bool energyView, ItemPainter& painter)
{
    if (area.m_titleItem)
        painter.m_DrawItem(drawing, area.m_titleItem, energyView);
}

} // namespace Tarvex
