/*
 * Runs the mesh's editing operations on small hand-built rings and checks the edges, vertices,
 * faces and links they leave. The meshes come from TestMeshBuilder or from m_AddFaceForRoom; tests
 * that need rooms, walls or a floor take them from MeshTestFloor. FindEdge goes by start and end
 * point, so direction matters: a wall shared by two faces is two edges running opposite ways, one
 * in each face's ring. Many tests end with CheckMeshInvariants, whose empty string means that it
 * found nothing wrong. The clean-up calls report through the lists passed in, so each test hands
 * them fresh, empty ones.
 */
#include <gtest/gtest.h>

#include "mesh/FaceShapeUpdate.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/Snapping.h"
#include "mesh/WallMatching.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

std::vector<CRealPoint> RingPoints(const MeshFace& face) { return face.m_GetVertexPoints(); }

// One face with four edges and four vertices, the baseline for the counts below: (0,0), (1000,0),
// (1000,1000), (0,1000), with the bottom edge running from (0,0) to (1000,0). It has no neighbour,
// so none of its edges has an opposite.
std::unique_ptr<Mesh> Square(CFloor* floor = nullptr, const std::shared_ptr<CRoom>& room = nullptr,
                             const std::vector<std::shared_ptr<CWall>>& walls = {})
{
    TestMeshBuilder builder(floor);
    builder.addFace(RectangleCorners(0, 0, 1000, 1000), room, walls);
    return builder.finish();
}

} // namespace

TEST(MeshEdit, SplitAtTheMidpointAppendsAnEdgeThatKeepsTheOffsets)
{
    auto mesh = Square();
    auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
    // The two offsets differ so that a split which swapped them, or copied one into both, would
    // fail.
    bottom->m_innerOffset = 75;
    bottom->m_outerOffset = 30;
    auto made = mesh->m_SplitEdgeAtPoint(*bottom, {500, 0});
    EXPECT_EQ(mesh->m_edges.size(), 5u);
    EXPECT_EQ(mesh->m_vertices.size(), 5u);
    // The old edge keeps its start and becomes the first half; the second half is a new edge at
    // the end of the mesh's list, so the positions of the existing edges do not shift.
    EXPECT_EQ(mesh->m_edges.back(), made);
    EXPECT_EQ(bottom->m_GetEndPoint(), CRealPoint(500, 0));
    EXPECT_EQ(made->m_GetEndPoint(), CRealPoint(1000, 0));
    EXPECT_EQ(made->m_innerOffset, 75);
    EXPECT_EQ(made->m_outerOffset, 30);
    EXPECT_FALSE(made->m_GetOpposite());
    // The new vertex must name an edge that starts at it, and here that is the new edge.
    EXPECT_EQ(made->m_start->m_edge.lock(), made);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

// Splits the bottom edge at points near the far corner (1000,1000), which also shows that the
// split does not ask for a point on the edge. At (1000.5, 999.5) the corner is half a unit off in
// x and in y and is taken, leaving 4 vertices; at (1001, 1000) it is exactly 1 off and a fifth
// vertex is made.
TEST(MeshEdit, SplitAtAPointReusesAVertexStrictlyWithinOneUnit)
{
    struct Case {
        CRealPoint point;
        bool reused;
    } cases[] = {{{1000.5, 999.5}, true}, {{999.5, 1000.5}, true}, {{1001, 1000}, false}, {{1000, 999}, false}};
    for (const Case& c : cases) {
        // Each case needs its own square, as the split changes the mesh.
        auto mesh = Square();
        auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
        MeshVertex* corner = mesh->m_FindVertexNear({1000, 1000}, 0.01);
        auto made = mesh->m_SplitEdgeAtPoint(*bottom, c.point);
        EXPECT_EQ(made->m_start == corner, c.reused) << c.point.m_x << " " << c.point.m_y;
        EXPECT_EQ(mesh->m_vertices.size(), c.reused ? 4u : 5u);
    }
}

TEST(MeshEdit, InsertAfterAddsACornerBeyondTheEdgesEnd)
{
    auto mesh = Square();
    auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
    auto right = bottom->m_GetNext();
    auto corner = mesh->m_AddVertex({1000, 500});
    // The new edge starts where the bottom edge ends, and the edge after it has its start moved to
    // the new corner. The right side, once (1000,0) to (1000,1000), is left with (1000,500) to
    // (1000,1000).
    auto made = mesh->m_InsertEdgeAfter(*bottom, corner.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_GetStartPoint(), CRealPoint(1000, 0));
    EXPECT_EQ(made->m_GetNext(), right);
    EXPECT_EQ(right->m_GetStartPoint(), CRealPoint(1000, 500));
    EXPECT_EQ(RingPoints(*mesh->m_faces[0]),
              (std::vector<CRealPoint>{{0, 0}, {1000, 0}, {1000, 500}, {1000, 1000}, {0, 1000}}));
    // An edge whose ring is broken gets nothing inserted.
    right->m_next.reset();
    EXPECT_FALSE(mesh->m_InsertEdgeAfter(*right, corner.get()));
}

// An edge taken out loses the opposite links that the mesh's edges hold to
// it (reached through its list of the edges naming it), stale ones too; an
// edge outside the mesh's list keeps its link, and one gone before is not
// touched.
TEST(MeshEdit, RemovedEdgeLosesTheOppositeLinksToIt)
{
    // Both ways of removing an edge must treat the links alike; the collecting one also takes
    // lists for the touched and the removed vertices.
    for (bool collecting : {false, true}) {
        SCOPED_TRACE(collecting ? "collecting" : "plain");
        auto mesh = Square();
        auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
        auto top = FindEdge(*mesh, {1000, 1000}, {0, 1000});
        top->m_opposite = bottom;
        auto outside = std::make_shared<MeshEdge>(mesh.get());
        outside->m_opposite = bottom;
        {
            // This edge dies at the end of the block while still linked to the bottom edge. It has
            // to take itself off the bottom edge's list by then, otherwise the list, which holds
            // raw pointers, would name a destroyed edge.
            auto gone = std::make_shared<MeshEdge>(mesh.get());
            gone->m_opposite = bottom;
        }
        // The list keeps the order in which the links were set, and the destroyed edge is not in
        // it.
        ASSERT_EQ(bottom->m_edgesNamingThis, (std::vector<MeshEdge*>{top.get(), outside.get()}));
        if (collecting) {
            std::vector<MeshVertex*> touched;
            std::vector<MeshVertex*> removed;
            mesh->m_RemoveEdgeCollecting(bottom, touched, removed);
        } else {
            mesh->m_RemoveEdge(bottom);
        }
        EXPECT_FALSE(top->m_GetOpposite());
        // The outside edge was not pushed into the mesh's edge list, so the removal leaves its
        // link and its entry in the list alone.
        EXPECT_EQ(outside->m_GetOpposite(), bottom);
        EXPECT_EQ(bottom->m_edgesNamingThis, std::vector<MeshEdge*>{outside.get()});
        // Setting the link to another edge moves it to that edge's list.
        outside->m_opposite = top;
        EXPECT_TRUE(bottom->m_edgesNamingThis.empty());
        EXPECT_EQ(top->m_edgesNamingThis, std::vector<MeshEdge*>{outside.get()});
    }
}

// The face names one edge as its first, so removing that edge has to hand the role on before the
// ring can be walked again. The ring left is (1000,0), (1000,1000), (0,1000); the vertex at (0,0)
// goes with the edge that started there.
TEST(MeshEdit, RemovingTheFirstEdgeMovesTheFaceToItsNext)
{
    auto mesh = Square();
    auto face = mesh->m_faces[0];
    auto first = face->m_edge.lock();
    auto next = first->m_GetNext();
    auto tail = FindEdge(*mesh, {0, 1000}, {0, 0});
    mesh->m_RemoveEdge(first);
    EXPECT_EQ(face->m_edge.lock(), next);
    EXPECT_EQ(mesh->m_edges.size(), 3u);
    // The predecessor now ends where the removed edge ended.
    EXPECT_EQ(tail->m_GetEndPoint(), CRealPoint(1000, 0));
    EXPECT_EQ(mesh->m_vertices.size(), 3u);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

TEST(MeshEdit, RemovalLeavingTwoEdgesRemovesTheFaceAndRebuildsTheHeatLossMesh)
{
    for (bool collecting : {false, true}) {
        MeshTestFloor plan;
        auto room = plan.room();
        room->m_isExternal = 1;
        // Cleared first, so that a heat-loss mesh found at the end was built after this point.
        plan.floor->m_heatLossMesh.reset();
        TestMeshBuilder builder(plan.floor.get());
        // Three edges are the fewest a face can keep: taking one out leaves two, so the whole face
        // goes with them. Of the 3 + 4 edges only the 4 of the separate square remain.
        builder.addFace({{0, 0}, {3000, 0}, {0, 3000}}, room);
        builder.addFace(RectangleCorners(5000, 0, 1000, 1000));
        auto mesh = builder.finish();
        mesh->m_CalculateGeometry(Standard());
        mesh->m_CalculateOutlines();
        ASSERT_EQ(mesh->m_outlines.size(), 2u);
        auto edge = FindEdge(*mesh, {0, 0}, {3000, 0});
        std::vector<MeshVertex*> touched, removed;
        if (collecting)
            mesh->m_RemoveEdgeCollecting(edge, touched, removed);
        else
            mesh->m_RemoveEdge(edge);
        EXPECT_EQ(mesh->m_faces.size(), 1u);
        EXPECT_EQ(mesh->m_edges.size(), 4u);
        // The test does not recalculate the outlines after the removal, so the drop from 2 to 1
        // comes from the removal itself.
        EXPECT_EQ(mesh->m_outlines.size(), 1u);
        EXPECT_TRUE(plan.floor->m_heatLossMesh) << collecting;
        EXPECT_EQ(CheckMeshInvariants(*mesh), "");
    }
}

// With a single section, the wall goes from its room along with the edge. With a second section
// appended, only the section linked to the edge goes and the wall stays with the other one.
TEST(MeshEdit, RemovingAnEdgeTakesItsSectionOrItsWholeWall)
{
    for (bool only : {true, false}) {
        MeshTestFloor plan;
        auto room = plan.addRectangle(0, 0, 1000, 1000);
        auto walls = MeshTestFloor::walls(*room);
        auto wall = walls[0];
        if (!only)
            AppendWallSection(wall, nullptr, 500, 1000);
        auto section = wall->m_sections.front();
        auto mesh = Square(plan.floor.get(), room, walls);
        auto edge = FindEdge(*mesh, {0, 0}, {1000, 0});
        // The edge is tied to the first section explicitly, since this link tells which section is
        // to go.
        edge->m_wallSection = section;
        // An item on the wall does not keep the wall from being removed.
        plan.addItem(room, wall, 300);
        mesh->m_RemoveEdge(edge);
        const bool wallKept = std::find(room->m_walls.begin(), room->m_walls.end(), wall) != room->m_walls.end();
        EXPECT_EQ(wallKept, !only);
        if (!only) {
            ASSERT_EQ(wall->m_sections.size(), 1u);
            EXPECT_NE(wall->m_sections.front(), section);
        }
    }
}

// The ring runs along the x axis to (1000,0) and then straight back to backTo. With backTo 400 the
// way out is 1000 and the way back 600, so the first edge survives and ends at (400,0). With -400
// the way back is 1400, so that edge survives and runs from (0,0) to (-400,0). The turning point
// (1000,0) goes in both cases.
TEST(MeshEdit, FoldBacksKeepTheLongerEdgeShortened)
{
    struct Case {
        double backTo;
        std::vector<CRealPoint> ring;
    } cases[] = {
        // The back edge (600) is shorter: it goes and the first runs to C.
        {400, {{400, 0}, {400, 1000}, {0, 0}}},
        // The first edge (1000) is shorter than the back edge (1400).
        {-400, {{-400, 0}, {400, 1000}, {0, 0}}},
    };
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        builder.addFace({{0, 0}, {1000, 0}, {c.backTo, 0}, {400, 1000}});
        auto mesh = builder.finish();
        EXPECT_TRUE(mesh->m_RemoveFoldBacks());
        const auto ring = mesh->m_faces[0]->m_GetEdges();
        // This has to stop the test on a wrong count: the is_permutation call below reads as many
        // points from the expected ring as there are ends.
        ASSERT_EQ(ring.size(), 3u);
        std::vector<CRealPoint> ends;
        for (const auto& edge : ring)
            ends.push_back(edge->m_GetEndPoint());
        // Compared in any order, because the edge the face lists first may change when one is
        // taken out.
        EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(), c.ring.begin())) << c.backTo;
        EXPECT_EQ(mesh->m_vertices.size(), 3u);
        EXPECT_EQ(CheckMeshInvariants(*mesh), "");
        // A second run finds nothing more, so one call was enough.
        EXPECT_FALSE(mesh->m_RemoveFoldBacks());
    }
}

// The joint at (500,0) lies on a straight line, but its two edges become one only when their inner
// offsets differ by less than 0.001: 0.0009 joins them and leaves 4 edges, 0.001 keeps all 5.
TEST(MeshEdit, CollinearOutsideEdgesJoinOnlyWithEqualInnerOffsets)
{
    struct Case {
        double secondOffset;
        std::size_t edgesLeft;
    } cases[] = {{0.0, 4}, {0.0009, 4}, {0.001, 5}, {50.0, 5}};
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        builder.addFace({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
        auto mesh = builder.finish();
        FindEdge(*mesh, {500, 0}, {1000, 0})->m_innerOffset = c.secondOffset;
        std::vector<MeshVertex*> touched, removed;
        std::vector<MeshFace*> faces;
        mesh->m_RemoveInvalidEdges(touched, removed, faces);
        EXPECT_EQ(mesh->m_edges.size(), c.edgesLeft) << c.secondOffset;
        EXPECT_EQ(CheckMeshInvariants(*mesh), "");
    }
}

TEST(MeshEdit, InvalidEdgesGoWithTheNeighboursMatchingJoint)
{
    // Two faces share a wall split at (1000, 0) on both sides.
    TestMeshBuilder builder;
    // Each ring has five edges, and the joint at (1000,0) is a single vertex used by both.
    // Removing it on one side only would leave one long edge facing two short ones; with both
    // sides joined, 10 edges become 8 and 7 vertices become 6.
    builder.addFace({{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    builder.addFace({{0, -1000}, {2000, -1000}, {2000, 0}, {1000, 0}, {0, 0}});
    auto mesh = builder.finish();
    ASSERT_EQ(CheckMeshInvariants(*mesh), "");
    std::vector<MeshVertex*> touched, removed;
    std::vector<MeshFace*> faces;
    mesh->m_RemoveInvalidEdges(touched, removed, faces);
    EXPECT_EQ(mesh->m_edges.size(), 8u);
    EXPECT_EQ(mesh->m_vertices.size(), 6u);
    EXPECT_EQ(faces.size(), 2u);
    // The link is checked after the opposites of the first face are worked out again, so this test
    // does not say which links the clean-up itself leaves.
    mesh->m_CalculateOpposites(mesh->m_faces[0].get());
    auto upper = FindEdge(*mesh, {0, 0}, {2000, 0});
    auto lower = FindEdge(*mesh, {2000, 0}, {0, 0});
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->m_GetOpposite(), lower);
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

TEST(MeshEdit, CleanUpOfDuplicatedRoomsRunsToTheEnd)
{
    // Two faces alike in polygon size and first point (a duplicated room):
    // the clean-up removes the joints of both and never stops half-way.
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    builder.addFace({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    auto mesh = builder.finish();
    // The polygons are calculated first so that the two faces really are alike in size and first
    // point during the clean-up.
    for (const auto& face : mesh->m_faces)
        face->m_CalculateFacePolygon();
    std::vector<MeshVertex*> touched, removed;
    std::vector<MeshFace*> faces;
    EXPECT_NO_THROW(mesh->m_RemoveInvalidEdges(touched, removed, faces));
    EXPECT_EQ(mesh->m_edges.size(), 8u);
    // Both faces are reported although they look the same; telling them apart by shape alone would
    // give 1.
    EXPECT_EQ(faces.size(), 2u);
}

TEST(MeshEdit, EdgesWithoutFaceAreRemovedByTheCleanUp)
{
    auto mesh = Square();
    // The stray edge shares its start vertex with the square but belongs to no face. It alone is
    // removed, no face is reported as changed, and the shared vertex has to stay valid for the
    // square.
    auto stray = std::make_shared<MeshEdge>(mesh.get());
    stray->m_start = mesh->m_vertices[0].get();
    mesh->m_edges.push_back(stray);
    std::vector<MeshVertex*> touched, removed;
    std::vector<MeshFace*> faces;
    EXPECT_EQ(mesh->m_FindInvalidEdge(), stray);
    mesh->m_RemoveInvalidEdges(touched, removed, faces);
    EXPECT_EQ(mesh->m_edges.size(), 4u);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

TEST(MeshEdit, RepairGivesAFaceARingThatCloses)
{
    // A first edge without length hands over to its next edge.
    TestMeshBuilder builder;
    // The repeated first corner gives an edge from (0,0) to (0,0), which becomes the face's first
    // edge.
    builder.addFace({{0, 0}, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    auto mesh = builder.finish();
    auto face = mesh->m_faces[0];
    auto first = face->m_edge.lock();
    ASSERT_EQ(first->m_GetLength(), 0.0);
    mesh->m_RepairFaceEdgeLinks();
    EXPECT_EQ(face->m_edge.lock(), first->m_GetNext());

    // A first edge that leads into a loop not coming back to it: the edge
    // after it becomes first, and the edge left off every ring loses its face.
    auto square = Square();
    auto bottom = FindEdge(*square, {0, 0}, {1000, 0});
    auto left = FindEdge(*square, {0, 1000}, {0, 0});
    // The left side now leads to the right side instead of the bottom. A walk from the bottom goes
    // right, top, left, right and so on without coming back to its start, so a walk that waits for
    // its first edge would not end.
    left->m_next = bottom->m_GetNext();
    square->m_RepairFaceEdgeLinks();
    EXPECT_EQ(square->m_faces[0]->m_GetEdges().size(), 3u);
    // The repair only unlinks the bottom edge from the face; it is still in the mesh's list until
    // the clean-up below removes it as an edge without a face.
    EXPECT_FALSE(bottom->m_GetFace());
    std::vector<MeshVertex*> touched, removed;
    std::vector<MeshFace*> faces;
    square->m_RemoveInvalidEdges(touched, removed, faces);
    EXPECT_EQ(square->m_edges.size(), 3u);
    EXPECT_EQ(CheckMeshInvariants(*square), "");
}

TEST(MeshEdit, AddingRoomsSharesVerticesAndLinksOpposites)
{
    MeshTestFloor plan;
    // The mesh is given a raw pointer to the plan's floor. With the plan declared first, it is
    // destroyed after the mesh.
    Mesh mesh(plan.floor.get());
    auto left = mesh.m_AddFaceForRoom(plan.room(), RectangleCorners(0, 0, 4000, 3000));
    auto right = mesh.m_AddFaceForRoom(plan.room(), RectangleCorners(4000, 0, 3000, 3000));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(mesh.m_faces.size(), 2u);
    // Two rectangles of four corners share the two at x = 4000, which gives 6 vertices, not 8.
    EXPECT_EQ(mesh.m_vertices.size(), 6u);
    auto shared = FindEdge(mesh, {4000, 0}, {4000, 3000});
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->m_GetOpposite());
    EXPECT_EQ(CheckMeshInvariants(mesh), "");
    EXPECT_TRUE(mesh.m_IsValid());
    // No corners give no ring and no face.
    EXPECT_FALSE(mesh.m_AddFaceForRoom(plan.room(), {}));
    EXPECT_EQ(mesh.m_faces.size(), 2u);
}

TEST(MeshEdit, AddingALongerNeighbourSplitsTheSharedWall)
{
    // Room B's wall runs from (3000, 0) to (0, 0) under room A's longer wall.
    MeshTestFloor plan;
    Mesh mesh(plan.floor.get());
    mesh.m_AddFaceForRoom(plan.room(), RectangleCorners(0, 0, 4000, 3000));
    mesh.m_AddFaceForRoom(plan.room(), RectangleCorners(0, -2000, 3000, 2000));
    // Room A's bottom edge was added as (0,0) to (4000,0). That this shorter edge is found shows
    // that adding room B split it at (3000,0), so that each piece can face one whole edge.
    auto a = FindEdge(mesh, {0, 0}, {3000, 0});
    auto b = FindEdge(mesh, {3000, 0}, {0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_GetOpposite(), b);
    EXPECT_EQ(CheckMeshInvariants(mesh), "");
}

TEST(VertexReplacement, ReturnsTheNewVertexTwiceThenThePiecesEnd)
{
    // A vertex drag: the corner at (1000, 1000) of the left room is replaced
    // by a split of the right room's wall.
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {1000, 0}, {1000, 500}, {1000, 1000}, {0, 1000}});
    builder.addFace({{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 500}});
    auto mesh = builder.finish();
    VertexReplacement replacement;
    // The kept edge belongs to the right room, and the point (1000,250) lies on it. The removed
    // and the moved edge belong to the left room: its top side and the side that follows it.
    replacement.m_keptEdge = FindEdge(*mesh, {1000, 500}, {1000, 0});
    replacement.m_removedEdge = FindEdge(*mesh, {1000, 1000}, {0, 1000});
    auto moved = FindEdge(*mesh, {0, 1000}, {0, 0});
    replacement.m_movedEdge = moved.get();
    replacement.m_removedVertex = mesh->m_FindVertexNear({1000, 1000}, 0.01);
    replacement.m_point = CRealPoint(1000, 250);
    ASSERT_TRUE(replacement.m_keptEdge && replacement.m_removedEdge && replacement.m_removedVertex);
    const auto around = replacement.m_Apply();
    // The fixed places below are read only if there are three entries. The new vertex stands in
    // the first two, and the third is the end at (1000,500) of the wall piece that was split.
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0], around[1]);
    EXPECT_EQ(around[0]->m_point, CRealPoint(1000, 250));
    EXPECT_EQ(around[2]->m_point, CRealPoint(1000, 500));
    // With the top side gone, the edge after it starts at the new vertex.
    EXPECT_EQ(moved->m_start, around[0]);
    EXPECT_FALSE(mesh->m_HasVertex(replacement.m_removedVertex));
    // Without an opposite on the kept edge nothing is split.
    VertexReplacement lone;
    auto square = Square();
    // The square stands alone, so its kept edge has no opposite and the call returns an empty
    // list.
    lone.m_removedEdge = square->m_edges[0];
    lone.m_keptEdge = square->m_edges[1];
    EXPECT_TRUE(lone.m_Apply().empty());
}

TEST(MeshEdit, BrokenRingsAreNeverFollowed)
{
    // A ring broken by a missing next link or start vertex: every operation
    // stops at the gap, changes nothing it cannot reach and does not crash.
    for (int breakage = 0; breakage < 2; ++breakage) {
        MeshTestFloor plan;
        auto room = plan.room();
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace(RectangleCorners(0, 0, 1000, 1000), room);
        builder.addFace(RectangleCorners(1000, 0, 1000, 1000));
        auto mesh = builder.finish();
        // This is the left face's side of the shared wall. The first round takes away its link to
        // the next edge; the second takes the start vertex of the edge after it, which leaves this
        // edge without an end point. The right face's ring stays whole in both.
        auto broken = FindEdge(*mesh, {1000, 0}, {1000, 1000});
        if (breakage == 0)
            broken->m_next.reset();
        else
            FindEdge(*mesh, {1000, 1000}, {0, 1000})->m_start = nullptr;
        SCOPED_TRACE(breakage);
        // The neighbour's link to the broken edge is dropped; nothing else.
        const std::size_t edges = mesh->m_edges.size();
        mesh->m_CalculateOpposites(mesh->m_faces[0].get());
        EXPECT_EQ(mesh->m_edges.size(), edges);
        EXPECT_FALSE(mesh->m_RemoveFoldBacks());
        mesh->m_RepairFaceEdgeLinks();
        EXPECT_NO_THROW(mesh->m_IsValid());
        // A wall must not be found in the first round. In the second the condition holds whatever
        // is returned, so there the call only has to come through.
        EXPECT_FALSE(FindWallForEdge(*room, *broken) && breakage == 0);
        CRealPoint point(1000, 500);
        // The result and the point are not looked at; the search only has to get past the broken
        // edge.
        FindSnapPointsForEdge(mesh->m_edges, {}, point, broken.get(), 100, 100, 1);
        std::vector<MeshVertex*> touched, removed;
        std::vector<MeshFace*> faces;
        mesh->m_RemoveInvalidEdges(touched, removed, faces);
        // Run once more on what the clean-up left. Calling back() needs at least one face still in
        // the mesh.
        mesh->m_CalculateOpposites(mesh->m_faces.back().get());
    }
}
