#pragma once

// A plan with one floor for the mesh tests (standard thicknesses 100 and 200)
// and helpers that make rooms for faces.

#include <memory>
#include <vector>

#include "mesh/Mesh.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

struct MeshTestFloor : PlanFixture {
    // A room of the floor with a four-wall outline (its walls are what the
    // mesh edges link to; their lines are set by the test when it matters).
    std::shared_ptr<CRoom> room(int32_t extension = 0, int32_t roomType = 1)
    {
        auto made = addRectangle(0, 0, 1000, 1000);
        made->m_extension = extension;
        if (!made->m_namedAreas.empty())
            made->m_namedAreas.front()->m_roomType = roomType;
        return made;
    }

    // The room's walls as plain walls, for linking to edges.
    static std::vector<std::shared_ptr<CWall>> walls(const CRoom& room)
    {
        return std::vector<std::shared_ptr<CWall>>(room.m_walls.begin(), room.m_walls.end());
    }

    TestMeshBuilder builder() { return TestMeshBuilder(floor.get()); }
};

inline StandardThicknesses Standard() { return StandardThicknesses{100, 200}; }

} // namespace tarvex_test
