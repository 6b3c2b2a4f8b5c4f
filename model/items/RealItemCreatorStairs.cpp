// The creator's stairs.

#include "model/items/RealItemCreator.h"

#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"

namespace Tarvex {

namespace {

// Builds the stairs for the creator's current wall: the three creator methods below pass
// m_GetWall() here with their own stairs class, and the room and document both come from that
// wall. No wall, or a wall without a room, gives an empty item instead of stairs, so a caller must
// test the result.
template <class Stairs> RealItemCreator::Item CreatorStairsOnWall(const std::shared_ptr<CWall>& wall, int32_t subType)
{
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    return std::make_shared<Stairs>(room, room->m_GetData(), subType);
}

} // namespace

RealItemCreator::Item RealItemCreator::m_CreateStairsNormal(int32_t subType)
{
    return CreatorStairsOnWall<Tarvex::RoomItemStairsNormal>(m_GetWall(), subType);
}

RealItemCreator::Item RealItemCreator::m_CreateStairsSpiral(int32_t subType)
{
    return CreatorStairsOnWall<CRoomItemStairsSpiral>(m_GetWall(), subType);
}

RealItemCreator::Item RealItemCreator::m_CreateStairsCurved(int32_t subType)
{
    return CreatorStairsOnWall<CRoomItemStairsCurved>(m_GetWall(), subType);
}

} // namespace Tarvex
