// The creator's doors and windows.

#include "RealItemCreator.h"

#include "model/CWall.h"

#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"

namespace tarvex_test {

namespace {

// An opening of the class on the creator's wall; none without a wall in a
// room.
template <class Opening>
RealItemCreator::Item Make(const std::shared_ptr<CWall>& wall)
{
    // The order matters: an empty wall pointer must be caught before m_GetRoom is called through
    // it. Both cases give the same empty Item, so a caller cannot tell a missing wall from a wall
    // that has no room.
    if (!wall || !wall->m_GetRoom())
        return {};
    // The opening is handed the wall alone; the room is only a condition for making it.
    return std::make_shared<Opening>(wall);
}

} // namespace

// The subtype is left unnamed and unused: subtypes 0 and 3 give the same kind of door, since the
// class in the template argument alone decides it. To change what a kind of door or window makes,
// change that argument.
RealItemCreator::Item RealItemCreator::m_CreateDoorSingle(int32_t) { return Make<CRoomItemDoorSingle>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorDouble(int32_t) { return Make<CRoomItemDoorDouble>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorPatio(int32_t) { return Make<CRoomItemDoorPatio>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorBifold(int32_t) { return Make<RoomItemDoorBifold>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorFolding(int32_t) { return Make<CRoomItemDoorFolding>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorSliding(int32_t) { return Make<CRoomItemDoorSliding>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateDoorOpening(int32_t) { return Make<CRoomItemDoorOpening>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWindowAngledBay() { return Make<CRoomItemWindowAngledBay>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWindowBow() { return Make<CRoomItemWindowBow>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWindowSquareBay() { return Make<CRoomItemWindowSquareBay>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWindowNormal() { return Make<CRoomItemWindowNormal>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWindowSkylight() { return Make<CRoomItemWindowSkylight>(m_GetWall()); }

} // namespace tarvex_test
