/*
 * Checks the Mesh as a linked structure of vertices, edges and faces, apart from its stored form.
 * Most tests hand corner lists to a builder, which gives faces with equal corners the same vertex
 * and links the two edges along a common wall as opposites. They then query the finished mesh, or
 * remove a face and check what is left. The last test damages the links first, because removal
 * must not free a vertex that a remaining edge still uses.
 */
#include <gtest/gtest.h>

#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

TEST(MeshModel, FreshMeshIsEmptyAndItsBoundsAreInverted)
{
    Mesh mesh(nullptr);
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
    EXPECT_TRUE(mesh.m_vertices.empty() && mesh.m_edges.empty() && mesh.m_faces.empty());
    EXPECT_TRUE(mesh.m_outlines.empty());
    EXPECT_TRUE(mesh.m_squareAreaGroups.empty());
    // With no corners to measure, left lies far above right and top far above bottom. A caller has
    // to expect this before it computes a width or height, which would come out negative.
    const CRealRect bounds = mesh.m_GetOuterCornersBounds();
    EXPECT_EQ(bounds.m_left, 3.4028234663852886e38);
    EXPECT_EQ(bounds.m_top, 3.4028234663852886e38);
    EXPECT_EQ(bounds.m_right, -3.4028234663852886e38);
    EXPECT_EQ(bounds.m_bottom, -3.4028234663852886e38);
}

TEST(MeshModel, VertexNearIsStrictInBothCoordinates)
{
    Mesh mesh(nullptr);
    mesh.m_AddVertex(CRealPoint(100, 100));
    // The x distance is exactly the tolerance of 1.0, and that does not count as near. Offsets of
    // 0.5 in both directions do.
    EXPECT_EQ(mesh.m_FindVertexNear(CRealPoint(101, 100), 1.0), nullptr);
    EXPECT_EQ(mesh.m_FindVertexNear(CRealPoint(100.5, 99.5), 1.0), mesh.m_vertices[0].get());
}

TEST(MeshModel, RoomsSharingAWallShareVerticesAndLinkOpposites)
{
    MeshTestFloor plan;
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    // Two rectangles have eight corners, and the two on the common wall are shared, which leaves
    // six.
    ASSERT_EQ(mesh->m_vertices.size(), 6u);
    auto left = FindEdge(*mesh, {4000, 0}, {4000, 3000});
    // Both faces run round in the same sense, so they pass the common wall in opposite directions.
    // That is why the second edge is looked up with its end points swapped.
    auto right = FindEdge(*mesh, {4000, 3000}, {4000, 0});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->m_GetOpposite(), right);
    EXPECT_EQ(right->m_GetOpposite(), left);
    // These compare vertex pointers and not coordinates: two separate vertices at the same place
    // would fail.
    EXPECT_EQ(left->m_start, right->m_GetEndVertex());
    EXPECT_EQ(right->m_start, left->m_GetEndVertex());
    // Moving the shared corner moves both rooms.
    left->m_start->m_point = CRealPoint(4100, 0);
    EXPECT_EQ(mesh->m_faces[0]->m_GetVertexPoints()[1], CRealPoint(4100, 0));
    EXPECT_EQ(mesh->m_faces[1]->m_GetVertexPoints()[0], CRealPoint(4100, 0));
}

TEST(MeshModel, EdgesAndFacesAtAVertexAreListedOnce)
{
    // Three faces meet at (4000, 3000).
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    // The corner at (4000, 3000) lies in the middle of this face's straight side from (0, 3000) to
    // (7000, 3000). Without it the face would have no vertex there and only two faces would meet.
    builder.addFace({{0, 3000}, {4000, 3000}, {7000, 3000}, {7000, 6000}, {0, 6000}});
    auto mesh = builder.finish();
    MeshVertex* centre = mesh->m_FindVertexNear({4000, 3000}, 0.5);
    ASSERT_NE(centre, nullptr);
    const auto edges = mesh->m_GetEdgesAtVertex(centre);
    // Two edges per face touch the vertex.
    EXPECT_EQ(edges.size(), 6u);
    // The six edges lead to each face twice, once through the edge that arrives and once through
    // the one that leaves, so faces have to be filtered for repeats.
    EXPECT_EQ(mesh->m_GetFacesAtVertex(centre).size(), 3u);
    EXPECT_EQ(mesh->m_GetEdgesStartingAtVertex(centre).size(), 3u);
    EXPECT_EQ(mesh->m_GetEdgesEndingAtVertex(centre).size(), 3u);
}

TEST(MeshModel, FaceWithTwoEdgesFromOneVertexIsListedOnce)
{
    // A face whose ring passes the same vertex twice (a pinched outline).
    TestMeshBuilder builder;
    builder.addFace(
        {{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}, {1000, 1000}, {0, 1000}});
    auto mesh = builder.finish();
    MeshVertex* pinch = mesh->m_FindVertexNear({1000, 1000}, 0.5);
    // The ring passes (1000, 1000) as its third and its seventh corner. Two edges therefore start
    // at the one vertex, but both belong to the same face.
    EXPECT_EQ(mesh->m_GetEdgesStartingAtVertex(pinch).size(), 2u);
    EXPECT_EQ(mesh->m_GetFacesAtVertex(pinch).size(), 1u);
}

TEST(MeshModel, AreaOfAGroupNeverBuiltAddsAnEntryAndTheItemsArea)
{
    MeshTestFloor plan;
    auto room = plan.room();
    // The room names group 3, but nothing has built that group's outlines, so the mesh holds no
    // entry for it yet.
    room->m_squareAreaGroup = 3;
    Mesh mesh(plan.floor.get());
    EXPECT_EQ(mesh.m_GetSquareAreaGroupArea(3, *plan.plan), 0.0);
    // The count has to be checked before the next line, because indexing the map would itself
    // insert a missing entry and hide the failure.
    EXPECT_EQ(mesh.m_squareAreaGroups.count(3), 1u);
    EXPECT_EQ(mesh.m_squareAreaGroups[3].m_area, 0.0);
}

TEST(MeshModel, RemovingTheOnlyFaceEmptiesTheMesh)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    auto mesh = builder.finish();
    mesh->m_RemoveFace(mesh->m_faces[0].get());
    EXPECT_TRUE(mesh->m_vertices.empty());
    EXPECT_TRUE(mesh->m_edges.empty());
    EXPECT_TRUE(mesh->m_faces.empty());
}

TEST(MeshModel, RemovingOneOfTwoFacesKeepsTheSharedVerticesOnTheOther)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    auto kept = builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    // Taken before the removal: this is the right face's edge along the common wall, and its
    // opposite belongs to the face about to go.
    auto shared = FindEdge(*mesh, {4000, 3000}, {4000, 0});
    mesh->m_RemoveFace(mesh->m_faces[0].get());
    ASSERT_EQ(mesh->m_faces.size(), 1u);
    // Of the six vertices, the two used by the left face alone are dropped and the two on the
    // common wall stay.
    EXPECT_EQ(mesh->m_vertices.size(), 4u);
    EXPECT_EQ(mesh->m_edges.size(), 4u);
    EXPECT_EQ(shared->m_GetOpposite(), nullptr);
    for (const auto& vertex : mesh->m_vertices) {
        // A vertex on the common wall may have pointed to an edge of the removed face. Each
        // remaining vertex must now lead to a living edge of the face that was kept.
        auto edge = vertex->m_edge.lock();
        ASSERT_TRUE(edge);
        EXPECT_EQ(edge->m_GetFace(), kept);
    }
    // The remaining face was recalculated.
    EXPECT_EQ(kept->m_polygon.size(), 4u);
}

// Taking out a face whose links disagree frees no vertex that a listed edge
// still starts at (run under AddressSanitizer, a freed one is read below).
TEST(MeshModel, TakingOutAFaceWithInconsistentLinksFreesNoVertexStillInUse)
{
    // The damage function receives the left face's four edges in ring order. The held list lets it
    // keep an edge alive once the mesh no longer lists it.
    struct Case {
        const char* name;
        void (*damage)(Mesh& mesh, const std::vector<std::shared_ptr<MeshEdge>>& left,
                       std::vector<std::shared_ptr<MeshEdge>>& held);
    };
    const Case cases[] = {
        {"a ring that comes back to its second edge",
         [](Mesh&, const std::vector<std::shared_ptr<MeshEdge>>& left, std::vector<std::shared_ptr<MeshEdge>>&) {
             // The ring now runs 0, 1, 2, 1, 2 and so on, so a walk that waits to meet its first
             // edge again would never end.
             left[2]->m_next = left[1];
         }},
        {"a ring edge the mesh does not list",
         [](Mesh& mesh, const std::vector<std::shared_ptr<MeshEdge>>& left,
            std::vector<std::shared_ptr<MeshEdge>>& held) {
             held.push_back(left[1]);
             // The edge is still part of the ring and still starts at the shared corner (4000, 0),
             // but a search through the mesh's edge list no longer finds it.
             std::erase(mesh.m_edges, left[1]);
         }},
        {"ring edges without a start vertex on both faces",
         [](Mesh& mesh, const std::vector<std::shared_ptr<MeshEdge>>& left, std::vector<std::shared_ptr<MeshEdge>>&) {
             left[1]->m_start = nullptr;
             // Only the first listed edge of the other face loses its start, so edges with an
             // empty start exist on the removed and on the remaining side.
             for (const auto& edge : mesh.m_edges)
                 if (edge->m_GetFace() != left[0]->m_GetFace()) {
                     edge->m_start = nullptr;
                     break;
                 }
         }},
    };
    for (const Case& c : cases) {
        TestMeshBuilder builder;
        auto gone = builder.addFace(RectangleCorners(0, 0, 4000, 3000));
        auto kept = builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
        auto mesh = builder.finish();
        // The left face's edges from (0, 0), (4000, 0), (4000, 3000) and (0, 3000).
        const std::vector<std::shared_ptr<MeshEdge>> left
            = {FindEdge(*mesh, {0, 0}, {4000, 0}), FindEdge(*mesh, {4000, 0}, {4000, 3000}),
               FindEdge(*mesh, {4000, 3000}, {0, 3000}), FindEdge(*mesh, {0, 3000}, {0, 0})};
        ASSERT_TRUE(left[0] && left[1] && left[2] && left[3]) << c.name;
        std::vector<std::shared_ptr<MeshEdge>> held;
        c.damage(*mesh, left, held);
        mesh->m_TakeOutFace(gone.get());
        EXPECT_EQ(mesh->m_faces.size(), 1u) << c.name;
        for (const auto& edge : mesh->m_edges) {
            // The third case leaves such an edge on the kept face, and it has no vertex to check.
            if (!edge->m_start)
                continue;
            EXPECT_TRUE(mesh->m_HasVertex(edge->m_start)) << c.name;
            // Reading the point goes through the vertex pointer itself, which is what exposes a
            // freed one. The two faces together span x from 0 to 4000 + 3000 = 7000.
            const CRealPoint start = edge->m_GetStartPoint();
            EXPECT_TRUE(start.m_x >= 0 && start.m_x <= 7000) << c.name;
        }
        // The index function returns the list's size for an edge it does not find, so this says
        // that each edge of the kept face is still listed.
        for (const auto& edge : kept->m_GetEdges())
            EXPECT_NE(mesh->m_IndexOfEdge(edge.get()), mesh->m_edges.size()) << c.name;
    }
}
