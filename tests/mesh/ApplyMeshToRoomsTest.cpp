/*
 * Checks the way back from an edited floor mesh to the rooms: wall lists, section thicknesses,
 * item places and calls to the update host. The TwoRooms fixture builds a plan with one shared
 * wall, and its applyEdit runs the mesh functions in the order an edit needs. Tests move vertices
 * or items, call either applyEdit or a single function, and compare the rooms with the mesh.
 * Several repeat a call to show that a settled plan no longer changes.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/RoomFromFace.h"
#include "mesh/RoomWallsFromFace.h"
#include "mesh/WallMatching.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeRoomUpdateHost.h"

namespace tarvex_test {
namespace {

using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshFace;

// Two rooms side by side, a wall apart, with a thicker shared wall and an
// item on the left room's side of it.
struct TwoRooms : RealMeshPlan {
    std::shared_ptr<CRoom> left, right;
    std::shared_ptr<FakeRoomItem> item;
    FakeRoomUpdateHost host;

    // The order matters: the mesh is built first, rebuilt once the shared wall's thickness has
    // changed, and applied to the rooms; the item is placed last, on the wall as it then stands.
    TwoRooms()
    {
        left = rectangle(0, 0, 3000, 2000);
        // Starts at x 3100 while the left room ends at 3000, which leaves a gap of 100 for the
        // wall between them.
        right = rectangle(3100, 0, 2000, 2000);
        build();
        left->m_walls[1]->m_sections.front()->m_SetCustomThickness(160);
        floor->m_RebuildMesh();
        applyEdit({});
        item = addItem(*left, 7, 0);
        item->m_wall = left->m_walls[1];
        item->m_onSide = 800;
        item->m_RecalculatePosition();
    }

    // Finds the first edge of the room that has a neighbour on its other side. Asking for the left
    // or the right room gives the two opposite edges of the same wall; null means that the rooms
    // share none.
    std::shared_ptr<MeshEdge> sharedEdge(const CRoom& room)
    {
        for (const auto& edge : mesh().m_edges)
            if (edge->m_GetOpposite() && edge->m_GetFace()->m_room.lock().get() == &room)
                return edge;
        return nullptr;
    }

    // What the room editor does after an edit: walls rebuilt from the faces,
    // sections matched and moved onto their edges, then each room updated.
    void applyEdit(const std::vector<std::shared_ptr<CWall>>& moved)
    {
        Mesh& m = mesh();
        const auto thicknesses = plan->m_GetThicknesses();
        m.m_CalculateGeometry(thicknesses);
        for (const auto& face : m.m_faces)
            for (int round = 0; round < 11; ++round)
                if (!Tarvex::mesh::RebuildRoomWallsFromFace(*plan, *face))
                    break;
        for (const auto& face : m.m_faces)
            Tarvex::mesh::RemoveWallSectionsWithoutEdges(*face->m_room.lock(), face->m_GetEdges());
        const std::vector<std::shared_ptr<MeshEdge>> edges = m.m_edges;
        Tarvex::mesh::MatchWallSectionsToEdgeRuns(edges);
        // Computed again after the matching, so that the wall and section locations written next
        // don't rest on geometry from before it.
        m.m_CalculateGeometry(thicknesses);
        Tarvex::mesh::UpdateWallAndSectionLocations(edges);
        Tarvex::mesh::LinkEdgesToWallSections(edges);
        // Walks a copy of the face list, so the loop stays valid even if an update changes the
        // mesh's own list.
        for (const auto& face : std::vector<std::shared_ptr<MeshFace>>(m.m_faces))
            Tarvex::mesh::UpdateRoomFromFace(*plan, host, *face, moved);
    }
};

TEST(RoomWallsFromFace, AFaceThatMatchesItsRoomChangesNothing)
{
    TwoRooms f;
    // The fixture has already applied the mesh once, so a further rebuild must find nothing to do.
    for (const auto& face : f.mesh().m_faces)
        EXPECT_FALSE(Tarvex::mesh::RebuildRoomWallsFromFace(*f.plan, *face));
    EXPECT_EQ(f.left->m_walls.size(), 4u);
}

TEST(RoomWallsFromFace, ACornerInTheMiddleOfAWallGivesTheFirstPartANewWall)
{
    TwoRooms f;
    auto face = f.mesh().m_FindFaceForRoom(f.left.get());
    // The outside wall at the top: split it and pull the new corner out.
    std::shared_ptr<MeshEdge> top;
    // Picks the edge with no neighbour that runs level towards positive x, which is the top side;
    // the bottom side runs the other way.
    for (const auto& edge : face->m_GetEdges())
        if (!edge->m_GetOpposite() && edge->m_GetVector().m_y == 0.0 && edge->m_GetVector().m_x > 0)
            top = edge;
    ASSERT_TRUE(top);
    const CRealPoint middle = top->m_GetMidPoint();
    auto second = f.mesh().m_SplitEdgeAtPoint(*top, middle);
    ASSERT_TRUE(second);
    // The second half starts at the new corner. The room lies at y 0 and above, so taking 300 off
    // y pulls the corner outwards and the two halves stop being one straight run.
    second->m_start->m_point.m_y -= 300;
    f.mesh().m_CalculateGeometry(f.plan->m_GetThicknesses());
    EXPECT_TRUE(Tarvex::mesh::RebuildRoomWallsFromFace(*f.plan, *face));
    EXPECT_EQ(f.left->m_walls.size(), 5u);
    // Every run has a wall of its own, with one section per edge.
    std::vector<CWall*> seen;
    for (const auto& run : Tarvex::mesh::LockedEdgeRuns(*face)) {
        auto wall = run.front()->m_wall.lock();
        ASSERT_TRUE(wall);
        // Zero earlier sightings means that no two runs share a wall.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), wall.get()), 0);
        seen.push_back(wall.get());
        EXPECT_EQ(wall->m_sections.size(), run.size());
    }
    // The first rebuild has settled the walls, so the second reports no change; applyEdit's loop
    // depends on this to stop early.
    EXPECT_FALSE(Tarvex::mesh::RebuildRoomWallsFromFace(*f.plan, *face));
}

TEST(RoomWallsFromFace, ThicknessesFromOffsetsInvertTheOffsetRule)
{
    TwoRooms f;
    auto shared = f.sharedEdge(*f.left);
    ASSERT_TRUE(shared);
    // Half of the custom thickness of 160 lies on each side of the edge.
    EXPECT_DOUBLE_EQ(shared->m_innerOffset, 80.0);
    EXPECT_EQ(Tarvex::mesh::CustomThicknessFromOffsets(*shared, f.plan->m_GetThicknesses()), 160);
    MeshEdge outside(&f.mesh());
    // An edge with no neighbour: its outer offset of 250 - 50 = 200 must come back as 250, so the
    // inner 50 is added again. An offset of 0 gives 0, meaning no custom thickness, and not 50.
    outside.m_outerOffset = 250.0 - 50.0;
    EXPECT_EQ(Tarvex::mesh::CustomThicknessFromOffsets(outside, f.plan->m_GetThicknesses()), 250);
    outside.m_outerOffset = 0.0;
    EXPECT_EQ(Tarvex::mesh::CustomThicknessFromOffsets(outside, f.plan->m_GetThicknesses()), 0);
}

TEST(ApplyMeshToRooms, MovedVerticesKeepThicknessesAndItemsOnTheirEdges)
{
    TwoRooms f;
    auto shared = f.sharedEdge(*f.left);
    ASSERT_TRUE(shared);
    const double before = shared->m_GetStartPoint().m_x;
    // Both ends move by the same 200, so the edge keeps its direction and length and only shifts
    // sideways.
    shared->m_start->m_point.m_x += 200;
    shared->m_GetEndVertex()->m_point.m_x += 200;
    f.applyEdit({});
    EXPECT_EQ(CheckMeshInvariants(f.mesh()), "");
    const auto& wall = f.left->m_walls[1];
    // The room's wall runs 80 inside the edge, half of 160, hence the edge's old x plus 200 less
    // 80.
    EXPECT_EQ(wall->m_start.m_x, static_cast<int32_t>(before + 200 - 80));
    ASSERT_EQ(wall->m_sections.size(), 1u);
    EXPECT_EQ(wall->m_sections.front()->m_customThickness, 160);
    EXPECT_EQ(f.right->m_walls[3]->m_sections.front()->m_customThickness, 160);
    EXPECT_EQ(f.item->m_wall.lock(), wall);
    // The distance along the wall stays 800 although the wall has moved, and as the item keeps its
    // room the host hears of no move.
    EXPECT_EQ(f.item->m_onSide, 800);
    EXPECT_EQ(f.item->m_GetRoom(), f.left);
    EXPECT_TRUE(f.host.moved.empty());
}

TEST(ApplyMeshToRooms, AnItemOnTheNeighboursEdgeMovesIntoThatRoom)
{
    TwoRooms f;
    auto across = f.sharedEdge(*f.right);
    ASSERT_TRUE(across);
    // The point lies on the right room's edge, so the item must change both wall and room, and
    // leave the left room's list.
    Tarvex::mesh::ApplyItemPosition(f.host, *f.item, across->m_GetMidPoint(), *across);
    ASSERT_EQ(f.host.moved.size(), 1u);
    EXPECT_EQ(f.item->m_GetRoom(), f.right);
    EXPECT_EQ(f.item->m_wall.lock()->m_GetRoom(), f.right);
    EXPECT_EQ(std::count(f.left->m_items.begin(), f.left->m_items.end(), f.item), 0);
}

TEST(ApplyMeshToRooms, OfTwoEdgesThroughThePointTheOneRunningTheSameWayIsTaken)
{
    TwoRooms f;
    auto face = f.mesh().m_FindFaceForRoom(f.left.get());
    const auto positions = Tarvex::mesh::CollectItemEdgePositions(*face);
    ASSERT_EQ(positions.size(), 1u);
    // The shared wall's two opposite edges both pass through the point, so distance alone can't
    // choose between them; the direction has to.
    EXPECT_EQ(f.mesh().m_FindEdgesNearPoint(positions.front().m_point, 0.1, 0.0).size(), 2u);
    // Wiped so that the 800 checked below can only come from the collected position.
    f.item->m_onSide = 0;
    Tarvex::mesh::ApplyItemPositions(f.host, f.mesh(), positions);
    EXPECT_EQ(f.item->m_GetRoom(), f.left);
    EXPECT_EQ(f.item->m_wall.lock(), f.left->m_walls[1]);
    EXPECT_EQ(f.item->m_onSide, 800);
}

TEST(ApplyMeshToRooms, AWallDraggedToZeroLengthGoesWithItsItems)
{
    RealMeshPlan plan;
    // The second and third corners are both (3000, 0), so wall 1 has no length; dropping it takes
    // five walls to four.
    auto room = plan.addRoom(*plan.floor, {{0, 0}, {3000, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    auto onIt = plan.addItem(*room, 7, 0);
    onIt->m_wall = room->m_walls[1];
    FakeRoomUpdateHost host;
    EXPECT_TRUE(Tarvex::mesh::DropZeroLengthWalls(*plan.plan, host, *room, plan.plan->m_mapping));
    EXPECT_EQ(room->m_walls.size(), 4u);
    EXPECT_TRUE(std::find(room->m_items.begin(), room->m_items.end(), onIt) == room->m_items.end());
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(plan.plan->m_wallsChanged, 1);
    // With no such wall left, the second call returns false and asks for no further refresh.
    EXPECT_FALSE(Tarvex::mesh::DropZeroLengthWalls(*plan.plan, host, *room, plan.plan->m_mapping));
    EXPECT_EQ(host.refreshes, 1);
}

TEST(ApplyMeshToRooms, ACurvedWallMovedByTheEditIsRefitted)
{
    TwoRooms f;
    auto wall = f.left->m_walls[3];
    wall->m_MakeCurved(f.plan->m_mapping, f.plan.get());
    ASSERT_TRUE(wall->m_IsCurved());
    // Names the wall as moved, so the update has to fit its curve again rather than leave it or
    // flatten it.
    f.applyEdit({wall});
    EXPECT_TRUE(wall->m_IsCurved());
    EXPECT_EQ(wall->m_curvePoints.size(), 15u);
    EXPECT_EQ(CheckMeshInvariants(f.mesh()), "");
}

TEST(ApplyMeshToRooms, AnUnchangedSignatureLeavesItemsAndNamedAreasAlone)
{
    TwoRooms f;
    // The fixture's constructor has already run applyEdit, so the host's records are emptied to
    // count only the calls of the edit below.
    f.host.adapted.clear();
    f.host.recreated.clear();
    f.applyEdit({});
    EXPECT_TRUE(f.host.adapted.empty());
    EXPECT_TRUE(f.host.recreated.empty());
}

} // namespace
} // namespace tarvex_test
