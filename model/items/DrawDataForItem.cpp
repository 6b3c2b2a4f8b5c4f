/*
 * Fills both weak references from one stairs pointer; the base conversion needs the included
 * class.
 */
#include "model/items/DrawDataForItem.h"

#include "model/items/stairs/CRoomItemStairs.h"

namespace Tarvex {

DrawDataForItemStairs::DrawDataForItemStairs(const std::shared_ptr<CRoomItemStairs>& stairs)
    : DrawDataForItem(stairs), m_stairs(stairs)
{
}

} // namespace Tarvex
