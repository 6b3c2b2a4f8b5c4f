/*
 * Makes the objects of a plan by passing each constructor its owner and the plan data reached
 * through that owner. A missing room is passed on as null with null data, while a missing floor,
 * or a missing area for measures, gives an empty pointer. The order of construction counts where
 * ids are taken: measures make width before length, and a room is made around a shape item that
 * exists first and is tied back to it afterwards.
 */
#include "editor/items/ItemFactoryForTarvex.h"

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/fittings/CRoomItemCompass.h"

namespace Tarvex::editor {

namespace {

// The compass's size on a new plan.
constexpr int32_t kCompassSize = 500;

std::shared_ptr<CRoomItem> MakeSizeItem(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CRoomItemSize>(room, room ? room->m_GetData() : nullptr, s_shapeAndSizeHyperKind);
}

} // namespace

std::shared_ptr<CRoomItemTitleRoom> ItemFactoryForTarvex::m_CreateRoomTitle(CNamedArea* namedArea)
{
    // The area refers to its room weakly, so a room already gone gives a title without room or
    // plan data.
    const std::shared_ptr<CRoom> room = namedArea ? namedArea->m_room.lock() : nullptr;
    return std::make_shared<CRoomItemTitleRoom>(namedArea, room, room ? room->m_GetData() : nullptr);
}

std::shared_ptr<CRoomItemHyperRoom> ItemFactoryForTarvex::m_CreateHyperRoom(const std::shared_ptr<CRoom>& room,
                                                                           int32_t kind)
{
    return std::make_shared<CRoomItemHyperRoom>(room, room ? room->m_GetData() : nullptr, kind);
}

std::shared_ptr<Tarvex::Measures> ItemFactoryForTarvex::m_CreateMeasures(CNamedArea* namedArea)
{
    if (!namedArea)
        return {};
    const std::shared_ptr<CRoom> room = namedArea->m_room.lock();
    std::weak_ptr<CNamedArea> area;
    // Unlike shared_from_this, this does not throw for an area that no shared pointer owns; the
    // measures then get an empty area reference.
    if (const std::shared_ptr<CQVRObject> self = namedArea->weak_from_this().lock())
        area = std::static_pointer_cast<CNamedArea>(self);
    // The width item takes its id first.
    std::shared_ptr<CRoomItem> width = MakeSizeItem(room);
    // Kept as a separate statement: inside one argument list C++ would leave the order of the two
    // constructions open.
    std::shared_ptr<CRoomItem> length = MakeSizeItem(room);
    return std::make_shared<Tarvex::Measures>(area, std::move(width), std::move(length));
}

std::shared_ptr<CNormalWall> ItemFactoryForTarvex::m_CreateNormalWall(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CNormalWall>(room);
}

std::shared_ptr<CNormalWall> ItemFactoryForTarvex::m_CreateNormalWall(const std::shared_ptr<CRoom>& room,
                                                                      const CMPoint& corner)
{
    std::shared_ptr<CNormalWall> wall = m_CreateNormalWall(room);
    if (wall)
        wall->m_start = corner;
    return wall;
}

std::shared_ptr<CExtraWall> ItemFactoryForTarvex::m_CreateWall(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CExtraWall>(room);
}

std::shared_ptr<CRoom> ItemFactoryForTarvex::m_CreateRoom(const std::shared_ptr<CFloor>& floor)
{
    if (!floor)
        return {};
    // The shape item takes its id before the room is made; the room is its
    // owner once it exists.
    auto shape = std::make_shared<CRoomItemHyperRoomShape>(nullptr, floor->m_GetData(), s_shapeAndSizeHyperKind);
    // A floor holding 3 rooms gives index 3. The index is not reserved: two rooms made before
    // either joins the list share it.
    auto room = std::make_shared<CRoom>(floor, &floor->m_rooms, shape,
                                        static_cast<int32_t>(floor->m_rooms.size()));
    shape->m_room = room;
    return room;
}

std::shared_ptr<CRoomItemTitleFloor> ItemFactoryForTarvex::m_CreateFloorTitle(CFloor* floor)
{
    if (!floor)
        return {};
    return std::make_shared<CRoomItemTitleFloor>(floor, floor->m_GetData());
}

std::shared_ptr<CRoomItem> ItemFactoryForTarvex::m_CreateCompass(CQVRData* document)
{
    auto compass = std::make_shared<CRoomItemCompass>(document);
    compass->m_size = kCompassSize;
    return compass;
}

} // namespace Tarvex::editor
