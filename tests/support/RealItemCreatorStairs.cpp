// The creator's stairs.

#include "RealItemCreator.h"

#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"

namespace tarvex_test {

namespace {

// Builds stairs of the given class in the room of the creator's wall; unlike an opening, they are
// handed the room and its data, not the wall.
template <class Stairs>
RealItemCreator::Item MakeStairs(const std::shared_ptr<CWall>& wall, int32_t subType)
{
    // A missing wall gives a null room here, so the one test below covers both a missing wall and
    // a wall without a room.
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    return std::make_shared<Stairs>(room, room->m_GetData(), subType);
}

} // namespace

RealItemCreator::Item RealItemCreator::m_CreateStairsNormal(int32_t subType)
{
    return MakeStairs<Tarvex::RoomItemStairsNormal>(m_GetWall(), subType);
}

RealItemCreator::Item RealItemCreator::m_CreateStairsSpiral(int32_t subType)
{
    return MakeStairs<CRoomItemStairsSpiral>(m_GetWall(), subType);
}

RealItemCreator::Item RealItemCreator::m_CreateStairsCurved(int32_t subType)
{
    return MakeStairs<CRoomItemStairsCurved>(m_GetWall(), subType);
}

} // namespace tarvex_test
