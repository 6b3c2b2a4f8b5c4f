#pragma once

// The generated plan of the benchmarks: floors of rooms in rows of 8, each
// room an outline of 8 walls with three items on its walls (saved as a door
// on the first wall and windows on the next two, of the sizes the editor
// gives new ones, so that an editor opening the plan makes real ones); rooms
// of a row share a wall with their neighbours.

#include <cstdint>
#include <vector>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

// A plan of the tests' fake items, without meshes.
struct GeneratedPlan : tarvex_test::FakePlan {
    GeneratedPlan() : FakePlan(false) { }

    void m_Generate(int floors, int roomsPerFloor)
    {
        for (int f = 0; f < floors; ++f) {
            auto floor = plan->m_AddFloor(static_cast<size_t>(f));
            for (int r = 0; r < roomsPerFloor; ++r) {
                // Rows of 8 rooms; a room's right wall lies on its right
                // neighbour's left wall.
                const int32_t x = (r % 8) * 5000;
                const int32_t y = (r / 8) * 6000;
                auto room = floor->m_NewRoom();
                for (const CMPoint& corner : NotchedRoomCorners(x, y))
                    room->m_AppendWall(&factory, room)->m_start = corner;
                room->m_mainWall = room->m_walls.front();
                for (int i = 0; i < 3; ++i) {
                    auto item = factory.make(room, i == 0 ? 6 : 0);
                    item->m_id = plan->m_TakeItemId();
                    item->m_wall = room->m_walls[static_cast<size_t>(i)];
                    item->m_onSide = 500;
                    // A new door is as deep as it is wide; a new window
                    // is 1000 wide with the wall's own depth (-1).
                    item->m_size = i == 0 ? CRoomItemDoor::s_defaultWidth : 1000;
                    item->m_depth = i == 0 ? CRoomItemDoor::s_defaultWidth : -1;
                    room->m_items.push_back(item);
                }
                room->m_RecalculateAll(plan.get(), plan->m_mapping);
            }
        }
    }
};

} // namespace tarvex_test
