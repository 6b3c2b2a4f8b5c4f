#pragma once

// A floor of 4000 x 3000 rooms in rows, each with its face in a mesh built
// from the rooms' corners, for the mesh-editing benchmarks.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_bench {

// `rooms` rooms at the grid places 0, 1, 2, … with `perRow` to a row,
// leaving out the place `gap` (none when negative); the mesh's wall
// sections matched to its edge runs, its geometry and outlines calculated.
inline void BuildRoomGridMesh(tarvex_test::FakePlan& fixture, CFloor& floor, int rooms, int perRow, int gap = -1)
{
    tarvex_test::TestMeshBuilder builder(&floor);
    for (int place = 0, made = 0; made < rooms; ++place) {
        if (place == gap)
            continue;
        auto room = fixture.addRectangle(floor, (place % perRow) * 4000, (place / perRow) * 3000, 4000, 3000);
        std::vector<CRealPoint> corners;
        for (const CMPoint& point : room->m_GetOutline())
            corners.emplace_back(point.m_x, point.m_y);
        builder.addFace(corners, room, std::vector<std::shared_ptr<CWall>>(room->m_walls.begin(), room->m_walls.end()));
        ++made;
    }
    floor.m_mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
    Tarvex::mesh::Mesh& mesh = *floor.m_mesh;
    const std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>> edges = mesh.m_edges;
    Tarvex::mesh::MatchWallSectionsToEdgeRuns(edges);
    mesh.m_CalculateGeometry(fixture.plan->m_GetThicknesses());
    mesh.m_CalculateOutlines();
}

} // namespace tarvex_bench
