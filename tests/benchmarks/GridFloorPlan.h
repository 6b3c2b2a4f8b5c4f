#pragma once

// The generated floor of the painting benchmarks: rectangular rooms of 4000
// by 3000 in rows about twice as long as there are rows, a wall of 100
// between neighbours, every other row moved on by half a room (so each room
// shares its side walls with its row and its long walls with two rooms of the
// next rows, which splits those walls in the mesh), built through the model
// and the floor's mesh, and a mapping that fits the whole floor into a view
// of 1920 x 1080 pixels. The middle room of the first row is the current
// room.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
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
    static constexpr int32_t kWall = 100;
    static constexpr int32_t kShift = (kRoomWidth + kWall) / 2;

    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> currentRoom;
    CQVRMapping fitMapping;
    int columns = 0;
    int rows = 0;

    // Rooms in rows of round(sqrt(2 * rooms)); with items, three fake items
    // on the walls of each room (the first of type 6).
    explicit GridFloorPlan(int rooms, bool withItems = false) : FakePlan(&meshService)
    {
        columns = std::max(1, static_cast<int>(std::lround(std::sqrt(2.0 * rooms))));
        rows = (rooms + columns - 1) / columns;
        const int32_t width = columns * (kRoomWidth + kWall) - kWall + (rows > 1 ? kShift : 0);
        const int32_t depth = rows * (kRoomDepth + kWall) - kWall;
        // The whole floor with a margin of 2000 on the view.
        const double scale = std::min(double(kViewWidth) / (width + 4000), double(kViewHeight) / (depth + 4000));
        plan->m_mapping.m_SetScales(scale, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(kViewWidth / 2, kViewHeight / 2);
        plan->m_mapping.m_planCentre = CMPoint(width / 2, depth / 2);
        fitMapping = plan->m_mapping;

        floor = plan->m_AddFloor(0);
        plan->m_currentFloor = floor;
        for (int r = 0; r < rooms; ++r) {
            const int row = r / columns;
            auto room = addRectangle(*floor, (r % columns) * (kRoomWidth + kWall) + (row % 2) * kShift,
                                     row * (kRoomDepth + kWall), kRoomWidth, kRoomDepth);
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
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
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
