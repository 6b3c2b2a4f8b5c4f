#pragma once

// The generated floor of the painting benchmarks: rectangular rooms of 4000
// by 3000 made through the model, in rows about twice as long as there are
// rows, every other row moved on by half a room, so that each room shares
// its side walls with its row and its long walls with two rooms of the next
// rows. The floor's mesh is made from the same corners (as the overlay tests
// make theirs): one face per room, split where a corner of a neighbouring
// room meets its side (and the first row's outside walls in their middle),
// each edge linked to the room wall it lies on, with
// the edges' geometry and outlines worked out as a built mesh has them. A
// mapping fits the whole floor into a view of 1920 x 1080 pixels; the middle
// room of the first row is the current room.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_bench {

inline constexpr int kViewWidth = 1920;
inline constexpr int kViewHeight = 1080;

struct GridMeshService {
    Tarvex::mesh::MeshService meshService;
};

struct GridFloorPlan : GridMeshService, tarvex_test::FakePlan {
    static constexpr int32_t kRoomWidth = 4000;
    static constexpr int32_t kRoomDepth = 3000;
    static constexpr int32_t kShift = kRoomWidth / 2;

    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> currentRoom;
    CQVRMapping fitMapping;
    int columns = 0;
    int rows = 0;

    // Rooms in rows of round(sqrt(2 * rooms)); with items, three of the
    // tests' stand-in items on the walls of each room (the first of type 6).
    explicit GridFloorPlan(int rooms, bool withItems = false) : FakePlan(&meshService)
    {
        columns = std::max(1, static_cast<int>(std::lround(std::sqrt(2.0 * rooms))));
        rows = (rooms + columns - 1) / columns;
        const int32_t width = columns * kRoomWidth + (rows > 1 ? kShift : 0);
        const int32_t depth = rows * kRoomDepth;
        // The whole floor with a margin of 2000 on the view.
        const double scale = std::min(double(kViewWidth) / (width + 4000), double(kViewHeight) / (depth + 4000));
        plan->m_mapping.m_SetScales(scale, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(kViewWidth / 2, kViewHeight / 2);
        plan->m_mapping.m_planCentre = CMPoint(width / 2, depth / 2);
        fitMapping = plan->m_mapping;

        floor = plan->m_AddFloor(0);
        plan->m_currentFloor = floor;
        std::vector<CMPoint> origins;
        std::set<std::pair<int32_t, int32_t>> corners;
        for (int r = 0; r < rooms; ++r) {
            const int row = r / columns;
            const CMPoint origin((r % columns) * kRoomWidth + (row % 2) * kShift, row * kRoomDepth);
            origins.push_back(origin);
            for (int32_t dx : {0, kRoomWidth})
                for (int32_t dy : {0, kRoomDepth})
                    corners.emplace(origin.m_x + dx, origin.m_y + dy);
        }
        tarvex_test::TestMeshBuilder builder(floor.get());
        for (int r = 0; r < rooms; ++r) {
            const CMPoint& o = origins[static_cast<size_t>(r)];
            auto room = addRectangle(*floor, o.m_x, o.m_y, kRoomWidth, kRoomDepth);
            // The face runs through the room's corners and through the
            // corners of neighbours on its long sides; walls 0 to 3 are the
            // sides from corners 0 to 3.
            std::vector<CRealPoint> face;
            std::vector<std::shared_ptr<CWall>> walls;
            auto corner = [&](int32_t x, int32_t y, int wall) {
                face.emplace_back(x, y);
                walls.push_back(room->m_walls[static_cast<size_t>(wall)]);
            };
            const int32_t middle = o.m_x + kShift;
            corner(o.m_x, o.m_y, 0);
            // The first row's outside walls are split in the middle too, as
            // a split of a wall in the mesh leaves them.
            if (o.m_y == 0 || corners.count({middle, o.m_y}) != 0)
                corner(middle, o.m_y, 0);
            corner(o.m_x + kRoomWidth, o.m_y, 1);
            corner(o.m_x + kRoomWidth, o.m_y + kRoomDepth, 2);
            if (corners.count({middle, o.m_y + kRoomDepth}) != 0)
                corner(middle, o.m_y + kRoomDepth, 2);
            corner(o.m_x, o.m_y + kRoomDepth, 3);
            builder.addFace(face, room, walls);
            if (withItems)
                for (int i = 0; i < 3; ++i) {
                    auto item = factory.make(room, i == 0 ? 6 : 0);
                    item->m_id = plan->m_TakeItemId();
                    item->m_wall = room->m_walls[static_cast<size_t>(i)];
                    item->m_onSide = 500;
                    room->m_items.push_back(item);
                }
        }
        currentRoom = floor->m_rooms[static_cast<size_t>(std::min(rooms - 1, columns / 2))];
        // The walls' sections, bands and other sides, as the editor keeps them.
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        auto mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
        mesh->m_CalculateGeometry(plan->m_GetThicknesses());
        mesh->m_CalculateOutlines();
        floor->m_mesh = mesh;
    }

    std::vector<Tarvex::mesh::MeshFace*> m_Faces() const
    {
        std::vector<Tarvex::mesh::MeshFace*> faces;
        if (floor->m_mesh)
            for (const auto& face : floor->m_mesh->m_faces)
                faces.push_back(face.get());
        return faces;
    }
};

} // namespace tarvex_bench
