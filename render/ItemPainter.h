#pragma once

// How the renderer has a room item painted: the editor hands over the item
// editors (each kind of item has one that knows how to draw it); a plain
// viewer or a test may replay the item's display list instead.

#include <memory>

class CRoomItem;
class CNamedArea;

namespace Tarvex {

class Drawing;

class ItemPainter {
public:
    virtual ~ItemPainter() = default;

    // Draws the item on the surface, in its energy-view form when asked.
    virtual void m_DrawItem(Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energyView) = 0;
};

// Draws a named area's title item through the painter; an area without a
// title item draws nothing.
void DrawRoomItemEntry(const CNamedArea& area, Drawing& drawing, bool energyView, ItemPainter& painter);

} // namespace Tarvex
