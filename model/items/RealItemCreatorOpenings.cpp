// The creator's doors and windows.

#include "model/items/RealItemCreator.h"

#include "model/CWall.h"

#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"

namespace Tarvex {

namespace {

// An opening of the class on the creator's wall; none without a wall in a
// room.
template <class Opening> RealItemCreator::Item CreatorOpeningOnWall(const std::shared_ptr<CWall>& wall)
{
    // The wall must be tested first, so that m_GetRoom is never called on an empty pointer. The
    // room is only checked for and not passed on: the opening is built from the wall alone.
    if (!wall || !wall->m_GetRoom())
        return {};
    return std::make_shared<Opening>(wall);
}

} // namespace

// The door methods leave the subtype unnamed because the method called already fixes the class;
// subtypes 0 and 3 give the same new door, and the number is not stored on it here.
RealItemCreator::Item RealItemCreator::m_CreateDoorSingle(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorSingle>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorDouble(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorDouble>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorPatio(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorPatio>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorBifold(int32_t)
{
    // The helper asks only for a constructor that takes the wall, so any opening class with one
    // can be used as its argument.
    return CreatorOpeningOnWall<RoomItemDoorBifold>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorFolding(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorFolding>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorSliding(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorSliding>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateDoorOpening(int32_t)
{
    return CreatorOpeningOnWall<CRoomItemDoorOpening>(m_GetWall());
}
// The window methods receive no subtype at all; choosing the method chooses the class.
RealItemCreator::Item RealItemCreator::m_CreateWindowAngledBay()
{
    return CreatorOpeningOnWall<CRoomItemWindowAngledBay>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateWindowBow()
{
    return CreatorOpeningOnWall<CRoomItemWindowBow>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateWindowSquareBay()
{
    return CreatorOpeningOnWall<CRoomItemWindowSquareBay>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateWindowNormal()
{
    return CreatorOpeningOnWall<CRoomItemWindowNormal>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateWindowSkylight()
{
    // A skylight follows the same rule as the other openings: without a wall that has a room, none
    // is made.
    return CreatorOpeningOnWall<CRoomItemWindowSkylight>(m_GetWall());
}

} // namespace Tarvex
