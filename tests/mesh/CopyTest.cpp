/*
 * Checks how a mesh is duplicated and how smaller meshes are derived from the duplicate. CopyMesh
 * yields a new mesh together with index tables, and those tables are then handed with a mesh to
 * CopyMeshFromTables, CopyMeshWithoutFacesAtEdge or BuildHeatLossMeshCopy, so they must describe
 * the mesh passed alongside them. Some results also carry a map from a copied edge back to its
 * source edge. Most cases start from the same pair of adjoining rooms, whose edge order the index
 * checks depend on.
 */
#include <gtest/gtest.h>

#include "mesh/MeshCopy.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

// The rooms are 4000 and 3000 wide and meet at x = 4000. Edges 0 to 3 belong to the left face and
// 4 to 7 to the right one, each set starting with the bottom side, so a change to the corner or
// face order here shifts the indices used in the tests.
std::unique_ptr<Mesh> TwoRooms(CFloor* floor = nullptr, const std::shared_ptr<CRoom>& left = nullptr,
                               const std::shared_ptr<CRoom>& right = nullptr)
{
    TestMeshBuilder builder(floor);
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), left);
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000), right);
    return builder.finish();
}

} // namespace

TEST(MeshCopies, EmptyMeshCopiesToAnEmptyMeshWithEmptyTables)
{
    Mesh empty(nullptr);
    MeshCopy copy = CopyMesh(empty);
    // An empty source still gives a mesh, just one without edges; a failed copy gives no mesh at
    // all.
    ASSERT_TRUE(copy.m_mesh);
    EXPECT_TRUE(copy.m_mesh->m_edges.empty());
    EXPECT_TRUE(copy.m_tables.m_edgeStarts.empty() && copy.m_tables.m_edgeNexts.empty()
                && copy.m_tables.m_faceEdges.empty() && copy.m_tables.m_edgeOpposites.empty()
                && copy.m_tables.m_edgeFaces.empty());
}

TEST(MeshCopies, CopyKeepsTopologyOffsetsAndCurvePoints)
{
    auto source = TwoRooms();
    // Calculating first gives the source outline points and polygons, so finding them empty in the
    // copy shows that they are left out rather than that they never existed.
    source->m_CalculateGeometry(Standard());
    auto outer = FindEdge(*source, {0, 0}, {4000, 0});
    outer->m_innerOffset = 60;
    outer->m_outerOffset = 170;
    outer->m_heatLossSections = {{0, 0, false, 0}, {1000, 1, true, 2400}};
    MeshCopy copy = CopyMesh(*source);
    ASSERT_TRUE(copy.m_mesh);
    const Mesh& mesh = *copy.m_mesh;
    ASSERT_EQ(mesh.m_edges.size(), 8u);
    // The tables have no null, so the edge count, one past the last valid index, stands for "no
    // opposite": 8 for these eight edges.
    const std::size_t edgeCount = mesh.m_edges.size();
    // The outer edge has no opposite in the tables nor in the copy.
    EXPECT_EQ(copy.m_tables.m_edgeOpposites[0], edgeCount);
    EXPECT_EQ(mesh.m_edges[0]->m_GetOpposite(), nullptr);
    // Shared wall: edge 1 of the left room and edge 7 of the right one.
    EXPECT_EQ(copy.m_tables.m_edgeOpposites[1], 7u);
    EXPECT_EQ(mesh.m_edges[1]->m_GetOpposite(), mesh.m_edges[7]);
    EXPECT_EQ(mesh.m_edges[0]->m_innerOffset, 60);
    EXPECT_EQ(mesh.m_edges[0]->m_outerOffset, 170);
    EXPECT_EQ(mesh.m_edges[0]->m_heatLossSections, outer->m_heatLossSections);
    EXPECT_EQ(mesh.m_edges[0]->m_curvePoints.size(), 4u);
    EXPECT_TRUE(mesh.m_edges[0]->m_outlinePoints.empty());
    EXPECT_TRUE(mesh.m_faces[0]->m_polygon.empty());
    EXPECT_EQ(mesh.m_outlines.size(), 1u);
    // Moving a copied vertex leaves the source alone.
    mesh.m_vertices[0]->m_point = CRealPoint(-500, -500);
    EXPECT_EQ(source->m_vertices[0]->m_point, CRealPoint(0, 0));
    // A vertex where two edges start links to the later one.
    MeshVertex* shared = mesh.m_FindVertexNear({4000, 0}, 0.5);
    // Edges 1 and 4 both start at (4000, 0), one going up the shared wall and one along the right
    // room's bottom.
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->m_edge.lock(), mesh.m_edges[4]);
}

TEST(MeshCopies, BrokenNextLinkGivesNoCopy)
{
    auto source = TwoRooms();
    // The stray edge names this mesh as its owner but is not in its edge list, so the link has no
    // index to be written as. The local pointer keeps it alive during the copy, which makes this a
    // foreign link and not an empty one.
    auto stray = std::make_shared<MeshEdge>(source.get());
    source->m_edges[2]->m_next = stray;
    MeshCopy copy = CopyMesh(*source);
    EXPECT_FALSE(copy.m_mesh);
    EXPECT_TRUE(copy.m_tables.m_edgeStarts.empty());
}

// A copy rebuilt from the tables keeps the edges' offsets as the full copy
// does, so custom thicknesses survive drags and the heat-loss mesh.
TEST(MeshCopies, TableCopyCarriesOffsetsAndMapsEveryEdge)
{
    MeshTestFloor plan;
    auto room = plan.room();
    auto source = TwoRooms(plan.floor.get(), room, plan.room());
    auto outer = FindEdge(*source, {0, 0}, {4000, 0});
    outer->m_innerOffset = 60;
    outer->m_outerOffset = 170;
    outer->m_wall = room->m_walls[0];
    // This point is only a marker: the full copy keeps curve points, the copy from tables must
    // come back without them.
    outer->m_curvePoints = {CRealPoint(1, 2)};
    MeshCopy copy = CopyMesh(*source);
    // One set of tables serves both passes, and the flag alone decides whether the copied edges
    // refer to walls.
    for (bool withWalls : {false, true}) {
        MeshCopyWithEdgeMap table = CopyMeshFromTables(*source, copy.m_tables, withWalls);
        ASSERT_TRUE(table.m_mesh);
        const auto& edge = table.m_mesh->m_edges[0];
        EXPECT_EQ(edge->m_innerOffset, 60);
        EXPECT_EQ(edge->m_outerOffset, 170);
        EXPECT_TRUE(edge->m_curvePoints.empty());
        EXPECT_EQ(edge->m_wall.lock() != nullptr, withWalls);
        EXPECT_EQ(table.m_sourceEdges.size(), source->m_edges.size());
        // The map is keyed by the copied edge and holds a weak reference to the source edge, so
        // the source mesh must outlive any lookup that locks it.
        EXPECT_EQ(table.m_sourceEdges.at(HeatLossEdgeKey(edge.get())).lock(), outer);
        EXPECT_EQ(table.m_mesh->m_edges[1]->m_GetOpposite(), table.m_mesh->m_edges[7]);
    }
}

TEST(MeshCopies, CopyWithoutFacesAtAnEdge)
{
    struct Case {
        const char* name;
        CRealPoint from, to;
        std::size_t facesLeft;
    };
    // Each face bordering the edge goes. The shared wall has a face on both sides, so none of the
    // two is left; an outside wall has one, so the other room stays.
    const Case cases[] = {
        {"shared wall", {4000, 0}, {4000, 3000}, 0},
        {"outside wall", {0, 0}, {4000, 0}, 1},
        {"outside wall of the other room", {4000, 0}, {7000, 0}, 1},
    };
    for (const auto& c : cases) {
        auto source = TwoRooms();
        MeshCopy copy = CopyMesh(*source);
        // The edge is looked up in the copied mesh because that is the mesh passed with it; the
        // source's own edge at the same place is a different object.
        auto edge = FindEdge(*copy.m_mesh, c.from, c.to);
        auto result = CopyMeshWithoutFacesAtEdge(*edge, *copy.m_mesh, copy.m_tables);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->m_faces.size(), c.facesLeft) << c.name;
    }
    // Three edges through the midpoint: nothing to hand back.
    TestMeshBuilder builder;
    // The upper face has one undivided bottom edge from (0, 0) to (2000, 0), while the two lower
    // faces meet it with two edges that join at its midpoint (1000, 0). All three faces therefore
    // touch that point, and the result is an empty mesh, not a null pointer.
    builder.addFace(RectangleCorners(0, 0, 2000, 1000));
    builder.addFace({{0, -1000}, {1000, -1000}, {1000, 0}, {0, 0}});
    builder.addFace({{1000, -1000}, {2000, -1000}, {2000, 0}, {1000, 0}});
    auto source = builder.finish();
    MeshCopy copy = CopyMesh(*source);
    auto edge = FindEdge(*copy.m_mesh, {0, 0}, {2000, 0});
    auto result = CopyMeshWithoutFacesAtEdge(*edge, *copy.m_mesh, copy.m_tables);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->m_faces.empty());
    EXPECT_TRUE(result->m_edges.empty());
}

TEST(MeshCopies, HeatLossCopyDropsExcludedRoomsAndMapsEveryEdge)
{
    struct Case {
        const char* name;
        int32_t extension;
        int32_t outside;
        std::size_t faces;
    };
    // An extension value of 4 or a set outside flag is each enough on its own to drop the second
    // room.
    const Case cases[] = {{"no excluded room", 0, 0, 2}, {"extension n/a", 4, 0, 1}, {"outside area", 0, 1, 1}};
    for (const auto& c : cases) {
        MeshTestFloor plan;
        auto kept = plan.room();
        auto other = plan.room(c.extension);
        other->m_outside = c.outside;
        auto source = TwoRooms(plan.floor.get(), kept, other);
        source->m_CalculateGeometry(Standard());
        MeshCopy tables = CopyMesh(*source);
        MeshCopyWithEdgeMap heatLoss = BuildHeatLossMeshCopy(*source, tables.m_tables);
        ASSERT_TRUE(heatLoss.m_mesh) << c.name;
        EXPECT_EQ(heatLoss.m_mesh->m_faces.size(), c.faces) << c.name;
        // The map keeps entries for all eight edges even when a face has been dropped, so its size
        // does not tell how many edges the reduced mesh has.
        EXPECT_EQ(heatLoss.m_sourceEdges.size(), 8u) << c.name;
        EXPECT_EQ(heatLoss.m_mesh->m_outlines.size(), 1u) << c.name;
        // The remaining room's geometry is calculated.
        EXPECT_EQ(heatLoss.m_mesh->m_FindFaceForRoom(kept.get())->m_polygon.size(), 4u) << c.name;
    }
}

TEST(MeshCopies, FloorHeatLossMeshAndSectionsCarriedOverARebuild)
{
    MeshTestFloor plan;
    auto kept = plan.room();
    auto excluded = plan.room(4);
    auto source = TwoRooms(plan.floor.get(), kept, excluded);
    MeshCopyWithEdgeMap heatLoss = BuildFloorHeatLossMesh(*source);
    ASSERT_TRUE(heatLoss.m_mesh);
    EXPECT_EQ(heatLoss.m_mesh->m_faces.size(), 1u);
    // Each edge that remains must lead back to a living source edge with the same start, which
    // also shows that dropping a face does not shift the mapping.
    for (const auto& edge : heatLoss.m_mesh->m_edges) {
        auto from = heatLoss.m_sourceEdges.at(HeatLossEdgeKey(edge.get())).lock();
        ASSERT_TRUE(from);
        EXPECT_EQ(from->m_GetStartPoint(), edge->m_GetStartPoint());
    }

    // A rebuilt mesh whose edge carries the same wall section gets the
    // previous edge's sections.
    auto wall = kept->m_walls[0];
    ASSERT_FALSE(wall->m_sections.empty());
    auto previousEdge = FindEdge(*source, {0, 0}, {4000, 0});
    previousEdge->m_wallSection = wall->m_sections[0];
    previousEdge->m_heatLossSections = {{0, 1, true, 2500}};
    auto rebuilt = TwoRooms(plan.floor.get(), kept, excluded);
    auto rebuiltEdge = FindEdge(*rebuilt, {0, 0}, {4000, 0});
    // The two meshes share no edge objects; the wall section set on both edges is what ties the
    // new edge to the old one.
    rebuiltEdge->m_wallSection = wall->m_sections[0];
    CopyHeatLossSections(*source, *rebuilt);
    EXPECT_EQ(rebuiltEdge->m_heatLossSections, previousEdge->m_heatLossSections);
}
