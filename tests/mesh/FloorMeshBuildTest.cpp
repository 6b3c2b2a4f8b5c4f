/*
 * Checks how a floor's rooms become mesh vertices, edges and faces, and how that mesh behaves when
 * it is rebuilt, extended or trimmed. Most tests lay out rooms in a RealMeshPlan, build or rebuild
 * the floor mesh, then compare its contents with coordinates worked out from the room corners. The
 * alignment cases skip the rooms and run on a mesh made directly from corner points. Rooms have to
 * be added before the build that should mesh them, and a rebuild reads the previous mesh, so what
 * a test changes there can carry over into the next one.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "mesh/FloorMeshBuild.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshBuilder.h"

namespace tarvex_test {
namespace {

using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdge;

// Counts edges, not pairs: a wall shared by two rooms adds 2, one for the edge on each side.
int CountOpposites(const Mesh& mesh)
{
    int count = 0;
    for (const auto& edge : mesh.m_edges)
        count += edge->m_GetOpposite() != nullptr;
    return count;
}

// The edge holds its wall and section weakly, so lock() also fails when the target has been
// destroyed. EXPECT rather than ASSERT lets one run report each unlinked edge by its index.
void ExpectEveryEdgeLinked(const Mesh& mesh)
{
    for (const auto& edge : mesh.m_edges) {
        EXPECT_TRUE(edge->m_wall.lock()) << "edge " << mesh.m_IndexOfEdge(edge.get());
        EXPECT_TRUE(edge->m_wallSection.lock()) << "edge " << mesh.m_IndexOfEdge(edge.get());
    }
}

TEST(FloorMeshBuild, AFloorWithoutRoomsGivesAnEmptyMesh)
{
    RealMeshPlan plan;
    plan.build();
    EXPECT_TRUE(plan.mesh().m_vertices.empty());
    EXPECT_TRUE(plan.mesh().m_edges.empty());
    EXPECT_TRUE(plan.mesh().m_faces.empty());
}

// The rooms face each other at x = 3000 and x = 3100, so the centre line is 3000 + 100 / 2 = 3050.
// Both edges of the pair must lie on it, whichever room they belong to.
TEST(FloorMeshBuild, TwoRoomsAWallApartShareOnePairOfEdgesOnTheCentreLine)
{
    RealMeshPlan plan;
    plan.rectangle(0, 0, 3000, 2000);
    plan.rectangle(3100, 0, 2000, 2000);
    plan.build();
    const Mesh& mesh = plan.mesh();
    ASSERT_EQ(mesh.m_faces.size(), 2u);
    EXPECT_EQ(CheckMeshInvariants(mesh), "");
    EXPECT_EQ(CountOpposites(mesh), 2);
    for (const auto& edge : mesh.m_edges)
        if (edge->m_GetOpposite()) {
            EXPECT_DOUBLE_EQ(edge->m_GetStartPoint().m_x, 3050.0);
            EXPECT_DOUBLE_EQ(edge->m_GetEndPoint().m_x, 3050.0);
        }
    ExpectEveryEdgeLinked(mesh);
}

TEST(FloorMeshBuild, AWallWithoutNeighboursMeshesHalfTheInternalThicknessOutside)
{
    RealMeshPlan plan;
    auto room = plan.rectangle(0, 0, 4000, 3000);
    // The empty second argument stands for no neighbours. With an internal thickness of 100 the
    // line moves out by 100 / 2 = 50, from y = 0 to y = -50, away from the room, which extends
    // towards positive y.
    const auto line = Tarvex::mesh::MeshConversion::GetLineForWallInExistingRoom(*room->m_walls.front(), {}, 100);
    EXPECT_EQ(line.m_line, CMLine(0, -50, 4000, 0));
    EXPECT_DOUBLE_EQ(line.m_offset, 50.0);
}

struct AlignCase {
    const char* name;
    // Order matters: vertex i of the finished mesh is compared with entry i of the expected x
    // values.
    std::vector<CRealPoint> corners;
    // Expected x of every vertex after the passes, in corner order.
    std::vector<double> xs;
};

class AlignVertexCoordinates : public ::testing::TestWithParam<AlignCase> { };

TEST_P(AlignVertexCoordinates, MovesTheLoneOrSmallerGroupOnto)
{
    const AlignCase& c = GetParam();
    TestMeshBuilder builder;
    builder.addFace(c.corners);
    auto mesh = builder.finish();
    // One pass may leave work for the next, so passes repeat until one returns nothing. The bound,
    // one pass more than there are vertices, keeps a mesh that never settles from hanging the
    // test.
    for (std::size_t pass = 0; pass <= mesh->m_vertices.size(); ++pass)
        if (mesh->m_AlignVertexCoordinates().empty())
            break;
    ASSERT_EQ(mesh->m_vertices.size(), c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i)
        EXPECT_DOUBLE_EQ(mesh->m_vertices[i]->m_point.m_x, c.xs[i]) << c.name << " vertex " << i;
}

// The limit is strict: 49.9 moves and 50 does not. Position in the corner order also counts. A
// lone later vertex moves even with two slanted edges, while a lone first vertex moves only if it
// has a square edge, such as (1020, 1000) to (0, 1000). In the tie, vertices 1 and 4 at x = 1000
// face vertices 2 and 3 at 1020; vertex 1 comes earliest, so its group goes to 1020.
INSTANTIATE_TEST_SUITE_P(
    FloorMeshBuild, AlignVertexCoordinates,
    ::testing::Values(
        AlignCase{"a later vertex 49.9 off a shared x takes it",
                  {{0, 0}, {1000, 0}, {1049.9, 500}, {1000, 1000}, {0, 1000}},
                  {0, 1000, 1000, 1000, 0}},
        AlignCase{"50 off is left", {{0, 0}, {1000, 0}, {1050, 500}, {1000, 1000}, {0, 1000}}, {0, 1000, 1050, 1000, 0}},
        AlignCase{"three vertices are never aligned", {{0, 0}, {1000, 0}, {1020, 800}}, {0, 1000, 1020}},
        AlignCase{"a lone first vertex without a square edge stays",
                  {{1020, 500}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}},
                  {1020, 1000, 0, 0, 1000}},
        AlignCase{"a lone first vertex with a square edge moves",
                  {{1020, 1000}, {0, 1000}, {0, 0}, {1000, 0}},
                  {1000, 0, 0, 1000}},
        AlignCase{"two against two: the earlier vertex's group moves",
                  {{0, 0}, {1000, 0}, {1020, 600}, {1020, 1200}, {1000, 1800}, {0, 1800}},
                  {0, 1020, 1020, 1020, 1020, 0}}));

TEST(FloorMeshBuild, NewVerticesTakeAPreviousVertexWithinFiveUnits)
{
    // A triangle has too few vertices for the alignment, which would undo
    // the snapping in x.
    for (const double shift : {4.9, 5.0}) {
        RealMeshPlan plan;
        plan.addRoom(*plan.floor, {{0, 0}, {4000, 0}, {0, 3000}});
        plan.build();
        const CRealPoint before = plan.mesh().m_vertices.front()->m_point;
        // Only the old mesh's vertex moves; the room corners stay put. The rebuild therefore
        // computes the original position again and takes the shifted one only if it is less than 5
        // away: 4.9 is kept, 5.0 falls back to the original x.
        plan.mesh().m_vertices.front()->m_point.m_x += shift;
        plan.floor->m_RebuildMesh();
        ASSERT_EQ(plan.mesh().m_faces.size(), 1u);
        const double expected = shift < 5.0 ? before.m_x + shift : before.m_x;
        EXPECT_DOUBLE_EQ(plan.mesh().m_vertices.front()->m_point.m_x, expected) << shift;
    }
}

// The corner at (1000, 0) lies on the straight run from (0, 0) to (2000, 0), so five walls give
// four vertices.
TEST(FloorMeshBuild, CollinearWallsGiveOneSide)
{
    RealMeshPlan plan;
    plan.addRoom(*plan.floor, {{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    plan.build();
    ASSERT_EQ(plan.mesh().m_faces.size(), 1u);
    EXPECT_EQ(plan.mesh().m_vertices.size(), 4u);
    EXPECT_EQ(CheckMeshInvariants(plan.mesh()), "");
}

TEST(FloorMeshBuild, ARoomThatCannotBeMeshedStaysWithoutAFaceAndIsReported)
{
    RealMeshPlan plan;
    auto good = plan.rectangle(0, 0, 3000, 2000);
    // All walls on one line: no corner, no face.
    auto flat = plan.addRoom(*plan.floor, {{0, 5000}, {1000, 5000}, {2000, 5000}});
    // Set ahead of the build because the load issue checked below is expected from a build that
    // runs while the plan is loading.
    plan.plan->m_loading = 1;
    plan.build();
    ASSERT_EQ(plan.floor->m_rooms.size(), 2u);
    EXPECT_EQ(plan.mesh().m_faces.size(), 1u);
    EXPECT_TRUE(plan.mesh().m_FindFaceForRoom(good.get()));
    EXPECT_FALSE(plan.mesh().m_FindFaceForRoom(flat.get()));
    EXPECT_EQ(plan.plan->m_loadIssue, "KnownLoadIssue-RoomNotMeshed(" + std::to_string(flat->m_id) + ")");
    // The search compares whole log entries, so the trailing line break is part of the expected
    // text.
    const std::string logged = "BuildMeshFromFloor: room " + std::to_string(flat->m_id) + " could not be meshed\r\n";
    EXPECT_NE(std::find(plan.host.log.begin(), plan.host.log.end(), logged), plan.host.log.end());
}

TEST(FloorMeshBuild, AStandardThicknessOfZeroIsReplacedAndEveryRoomKept)
{
    RealMeshPlan plan;
    plan.plan->m_settings.thicknesses = StandardThicknesses{0, 0};
    plan.rectangle(0, 0, 3000, 2000);
    plan.rectangle(3100, 0, 2000, 2000);
    plan.build();
    EXPECT_EQ(plan.floor->m_rooms.size(), 2u);
    EXPECT_EQ(plan.mesh().m_faces.size(), 2u);
    EXPECT_EQ(CountOpposites(plan.mesh()), 2);
    // The message must appear once for the build, not once per room, although two rooms are
    // meshed.
    EXPECT_EQ(std::count_if(plan.host.log.begin(), plan.host.log.end(),
                            [](const std::string& line) { return line.find("standard thickness") != std::string::npos; }),
              1);
}

// The walls enter the rebuild with no sections, yet each edge must come out with a live one. As
// the edge's reference is weak, something else has to own that section once the rebuild is done.
TEST(FloorMeshBuild, ARoomWhoseWallsHaveNoSectionsGetsItsFace)
{
    RealMeshPlan plan;
    auto room = plan.rectangle(0, 0, 3000, 2000);
    for (const auto& wall : room->m_walls)
        wall->m_sections.clear();
    plan.floor->m_RebuildMesh();
    ASSERT_EQ(plan.mesh().m_faces.size(), 1u);
    EXPECT_EQ(plan.mesh().m_edges.size(), 4u);
    ExpectEveryEdgeLinked(plan.mesh());
}

TEST(FloorMeshBuild, ARoomAddedApartFromOthersGetsAFaceWithoutOpposites)
{
    RealMeshPlan plan;
    plan.rectangle(0, 0, 3000, 2000);
    plan.build();
    auto added = plan.rectangle(10000, 0, 2000, 2000);
    // Adds to the mesh already built instead of rebuilding it, so the first room's face remains
    // and the total becomes two. The gap from x = 3000 to x = 10000 is far too wide for a shared
    // wall, hence no opposites.
    auto face = Tarvex::mesh::AddRoomToFloorMesh(added, plan.plan->m_GetThicknesses());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->m_room.lock(), added);
    EXPECT_EQ(plan.mesh().m_faces.size(), 2u);
    for (const auto& edge : face->m_GetEdges()) {
        EXPECT_FALSE(edge->m_GetOpposite());
        EXPECT_TRUE(edge->m_wallSection.lock());
    }
    EXPECT_EQ(CheckMeshInvariants(plan.mesh()), "");
}

TEST(FloorMeshBuild, ModelPathsWorkOnTheRealMesh)
{
    RealMeshPlan plan;
    auto first = plan.rectangle(0, 0, 3000, 2000);
    plan.rectangle(3100, 0, 2000, 2000);
    plan.build();
    // The shared wall's edge carries heat-loss sections that a rebuild keeps.
    const auto& shared = first->m_walls[1];
    auto edge = shared->m_GetMeshEdgeAt(1000);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->m_wallSection.lock(), shared->m_GetSectionAt(1000));
    // Written to the mesh edge alone, so the two entries survive only if the rebuild copies them
    // from the old edge to its replacement.
    edge->m_heatLossSections = {{0, 1, false, 0}, {800, 4, true, 2400}};
    plan.floor->m_RebuildMeshKeepingData();
    auto rebuilt = shared->m_GetMeshEdgeAt(1000);
    ASSERT_TRUE(rebuilt);
    // A different edge object proves that the mesh was really rebuilt; otherwise the section count
    // below would pass trivially.
    EXPECT_NE(rebuilt, edge);
    EXPECT_EQ(rebuilt->m_heatLossSections.size(), 2u);
    // Edges whose wall went are removed and the mesh stays valid.
    rebuilt->m_wall.reset();
    first->m_RemoveEdgesWithoutWall();
    // An index equal to the number of edges means the edge was not found.
    EXPECT_EQ(plan.mesh().m_IndexOfEdge(rebuilt.get()), plan.mesh().m_edges.size());
    EXPECT_EQ(CheckMeshInvariants(plan.mesh()), "");
}

} // namespace
} // namespace tarvex_test
