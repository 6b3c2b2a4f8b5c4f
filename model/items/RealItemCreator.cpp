// The creator's operations for the items of the base library.

#include "model/items/RealItemCreator.h"

#include "model/CRoom.h"
#include "model/items/CRoomItemAddTitle.h"
#include "model/items/fittings/CRoomItemFittings.h"

namespace Tarvex {

RealItemCreator::Item RealItemCreator::m_CreateAddTitle(int32_t /*subType*/)
{
    auto wall = m_GetWall();
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    return std::make_shared<CRoomItemAddTitle>(room, room->m_GetData());
}

// A splitter stands where the point lies along the wall.
RealItemCreator::Item RealItemCreator::m_CreateSplitter(const CMPoint& point)
{
    auto splitter = std::make_shared<CRoomItemSplitter>(m_GetWall());
    splitter->m_onSide = splitter->m_GetPositionOnWall(point);
    return splitter;
}

} // namespace Tarvex
