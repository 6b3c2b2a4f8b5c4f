/*
 * Sets up a plan on a fake host and item factory, with or without a mesh service, and fills it
 * with rooms and items. FakePlan does the wiring and the building on a given floor; PlanFixture
 * adds a first floor and uses it when a call names none.
 */
#include "tests/support/PlanFixture.h"

#include "model/CNormalWall.h"
#include "model/ModelServices.h"

namespace tarvex_test {

FakePlan::FakePlan(bool withMeshes) : FakePlan(withMeshes ? &meshes : nullptr) { }

FakePlan::FakePlan(Tarvex::FloorMeshService* meshService)
{
    Tarvex::ModelServices services;
    services.host = &host;
    services.itemFactory = &factory;
    services.meshService = meshService;
    plan = std::make_shared<CQVRData>(services);
    // The factory can learn its plan only now, since the plan's own constructor already needed the
    // factory.
    factory.plan = plan.get();
    plan->m_documentOpen = 1;
}

std::vector<CMPoint> NotchedRoomCorners(int32_t x, int32_t y)
{
    // The left side runs the full 5000, but the right side only 3000 before the outline steps in
    // to x + 4000 and then x + 2000.
    return {{x, y},
            {x + 5000, y},
            {x + 5000, y + 3000},
            {x + 4000, y + 3000},
            {x + 4000, y + 4000},
            {x + 2000, y + 4000},
            {x + 2000, y + 5000},
            {x, y + 5000}};
}

std::shared_ptr<CRoom> FakePlan::addRoom(CFloor& floor, const std::vector<CMPoint>& corners)
{
    auto room = floor.m_NewRoom();
    for (const CMPoint& corner : corners)
        room->m_AppendWall(&factory, room)->m_start = corner;
    if (!room->m_walls.empty())
        room->m_mainWall = room->m_walls.front();
    // Recalculated only after the last corner is set, as each wall is given just its start.
    room->m_RecalculateAll(plan.get(), plan->m_mapping);
    return room;
}

std::shared_ptr<CRoom> FakePlan::addRectangle(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return addRoom(floor, {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}});
}

std::shared_ptr<FakeRoomItem> FakePlan::addItem(CRoom& room, int typeCode, int32_t onSide)
{
    auto item = factory.make(room.m_GetShared(), typeCode);
    item->m_id = plan->m_TakeItemId();
    // The room must already have a wall.
    item->m_wall = room.m_walls.front();
    item->m_onSide = onSide;
    room.m_items.push_back(item);
    return item;
}

PlanFixture::PlanFixture() { floor = plan->m_AddFloor(0); }

std::shared_ptr<CRoom> PlanFixture::addRoom(const std::vector<CMPoint>& corners, CFloor* onFloor)
{
    return addRoom(onFloor ? *onFloor : *floor, corners);
}

std::shared_ptr<CRoom> PlanFixture::addRectangle(int32_t left, int32_t top, int32_t width, int32_t height,
                                                 CFloor* onFloor)
{
    return addRectangle(onFloor ? *onFloor : *floor, left, top, width, height);
}

std::shared_ptr<FakeRoomItem> PlanFixture::addItem(const std::shared_ptr<CRoom>& room,
                                                   const std::shared_ptr<CWall>& wall, int32_t onSide)
{
    // Made without the factory, so no id is taken from the plan.
    auto item = std::make_shared<FakeRoomItem>(room, plan.get());
    item->m_wall = wall;
    item->m_onSide = onSide;
    room->m_items.push_back(item);
    return item;
}

} // namespace tarvex_test
