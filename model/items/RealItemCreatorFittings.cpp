// The creator's fittings, fireplaces, radiators, heat pumps and water cylinders.

#include "model/items/RealItemCreator.h"

#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "model/items/fittings/RoomItemHeatPumps.h"

namespace Tarvex {

namespace {

// An item made from the wall's room and plan, then placed on the wall.
template <class Item> RealItemCreator::Item CreatorFittingOnWall(const std::shared_ptr<CWall>& wall, int32_t subType)
{
    // A missing wall and a wall without a room both end in an empty pointer, because the
    // constructor arguments below are read from the room.
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    auto item = std::make_shared<Item>(room, room->m_GetData(), subType);
    // The constructor receives the room, the plan and the subtype but no wall, so the wall has to
    // be handed over in this separate step before the item is returned.
    item->m_SetWall(wall);
    return item;
}

} // namespace

RealItemCreator::Item RealItemCreator::m_CreateBasin(int32_t subType, bool /*secondStyle*/)
{
    // The basin constructor takes a leading argument that is left null here, then the wall. The
    // second style flag is ignored, so both styles give the same class.
    return std::make_shared<CRoomItemBasin>(nullptr, m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateBath(int32_t subType)
{
    // Built straight from the wall, without the room check of CreatorFittingOnWall: the wall
    // pointer reaches the constructor as it is, even when empty. The other methods here that call
    // make_shared themselves work the same way.
    return std::make_shared<CRoomItemBath>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateCupboardNormal(int32_t subType)
{
    return std::make_shared<CRoomItemCupboardNormal>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateCupboardRoom(int32_t subType)
{
    return std::make_shared<CRoomItemCupboardRoom>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateCustom(int32_t subType)
{
    return std::make_shared<CRoomItemCustom>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateFireplace(int32_t subType)
{
    return std::make_shared<CRoomItemFireplace>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateGarageDoor()
{
    // A garage door has no subtype to pass on, so the wall is its only argument.
    return std::make_shared<CRoomItemGarageDoor>(m_GetWall());
}
RealItemCreator::Item RealItemCreator::m_CreateHob(int32_t subType)
{
    return std::make_shared<CRoomItemHob>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateRadiator(int32_t subType)
{
    // Radiators are made from the room and not from the wall, hence the helper; without a wall in
    // a room the result is empty.
    return CreatorFittingOnWall<CRoomItemRadiator>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateShower(int32_t subType)
{
    return std::make_shared<CRoomItemShower>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateSink(int32_t subType, const std::string& /*name*/)
{
    // The name is ignored: a sink named "sink_butler" gets the same class as any other, and only
    // the subtype is passed on.
    return std::make_shared<CRoomItemSink>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateSpace(int32_t subType)
{
    return std::make_shared<CRoomItemSpace>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateToilet(int32_t subType)
{
    return std::make_shared<CRoomItemToilet>(m_GetWall(), subType);
}
RealItemCreator::Item RealItemCreator::m_CreateWall() { return std::make_shared<CRoomItemWall>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWorktop() { return std::make_shared<CRoomItemWorktop>(m_GetWall()); }
RealItemCreator::Item RealItemCreator::m_CreateWorktop2() { return std::make_shared<CRoomItemWorktop2>(m_GetWall()); }
// The helper always passes a subtype to the constructor, but this operation receives none, so 0 is
// given; the GSHP below does the same.
RealItemCreator::Item RealItemCreator::m_CreateASHP() { return CreatorFittingOnWall<RoomItemASHP>(m_GetWall(), 0); }
RealItemCreator::Item RealItemCreator::m_CreateGSHP() { return CreatorFittingOnWall<RoomItemGSHP>(m_GetWall(), 0); }
RealItemCreator::Item RealItemCreator::m_CreateWaterCylinder()
{
    // Unlike the two heat pumps, the cylinder is built from the wall directly and does not go
    // through the helper.
    return std::make_shared<RoomItemWaterCylinder>(m_GetWall());
}

} // namespace Tarvex
