/*
 * Splits item creation between classes built here with make_shared and an ItemFactory reached
 * through a raw pointer. The two wall calls hand on the context held since construction and
 * reorder the arguments, putting the name before the wall and the point, while the compass call
 * passes only the plan. Titles, shapes, size labels and hypers never touch the ItemFactory, so
 * they can be made when that pointer is null. An item made for a room or floor takes its plan data
 * from that owner.
 */
#include "model/items/PlanItemFactoryForItems.h"

#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemFactory.h"

namespace Tarvex {

// Both pointers are kept raw and never deleted here, so the objects behind them must outlive this
// factory. A null itemFactory is accepted, because each method that needs it tests it first; app
// is passed on untested.
PlanItemFactoryForItems::PlanItemFactoryForItems(ItemFactory* itemFactory, ItemContext* app)
    : m_itemFactory(itemFactory), m_app(app)
{
}

// The room argument is ignored: the wall and the point alone say where the item goes.
std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateItemOnWall(const std::shared_ptr<CRoom>&, int itemType,
                                                                       int subType, const std::shared_ptr<CWall>& wall,
                                                                       const CMPoint& point, const std::string& name)
{
    if (!m_itemFactory)
        return nullptr;
    return m_itemFactory->m_CreateItemOnWall(m_app, itemType, subType, name, wall, point);
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>&,
                                                                                   int itemType, int subType,
                                                                                   const std::shared_ptr<CWall>& wall,
                                                                                   const CMPoint& point,
                                                                                   const std::string& name)
{
    // Same guard and argument order as in m_CreateItemOnWall; only the ItemFactory method called
    // differs.
    if (!m_itemFactory)
        return nullptr;
    return m_itemFactory->m_CreateItemOnWallWithDefaults(m_app, itemType, subType, name, wall, point);
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor)
{
    // The title is built from the raw floor pointer and the floor's data, so a null floor must be
    // turned away before it is dereferenced.
    if (!floor)
        return nullptr;
    return std::make_shared<CRoomItemTitleFloor>(floor.get(), floor->m_GetData());
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateRoomShape(CQVRData& plan)
{
    // The room takes the shape item before it exists, so the item starts
    // without a room.
    return std::make_shared<CRoomItemHyperRoomShape>(nullptr, &plan, s_shapeAndSizeKind);
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int,
                                                                      const std::string& name)
{
    // The named area is made around its title: the title finds its area
    // through the room once the area holds it.
    auto title = std::make_shared<CRoomItemTitleRoom>(nullptr, room, room ? room->m_GetData() : nullptr);
    // The name is stored after construction, since the constructor takes only the room and its
    // plan data. The area type is ignored.
    title->m_description = name;
    return title;
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateSizeItem(const std::shared_ptr<CRoom>& room)
{
    // A null room is not refused here: the item is still made, with null plan data.
    return std::make_shared<CRoomItemSize>(room, room ? room->m_GetData() : nullptr, s_shapeAndSizeKind);
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateCompass(CQVRData& plan)
{
    if (!m_itemFactory)
        return nullptr;
    return m_itemFactory->m_CreateCompass(&plan);
}

std::shared_ptr<CRoomItem> PlanItemFactoryForItems::m_CreateHyper(const std::shared_ptr<CRoom>& room, int kind)
{
    // The caller's kind goes through unchanged, whereas shapes and size labels are given the fixed
    // s_shapeAndSizeKind.
    return std::make_shared<CRoomItemHyperRoom>(room, room ? room->m_GetData() : nullptr, kind);
}

} // namespace Tarvex
