/*
 * Checks how a mesh face takes a new outline: corners of the outline are matched to vertices
 * already in the mesh, a ring of edges is made over them, and what the old ring leaves behind is
 * tidied. CreateNewCorners, the vertex link repair and TidyReplacedVertices are also called on
 * their own, so a failure points at one step. The tests that go through FaceShapeUpdate call
 * ApplyNewShape first; the clean-up follows, and opposites are calculated last where the invariant
 * check covers them.
 */
#include <gtest/gtest.h>

#include "mesh/FaceShapeUpdate.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"
#include "tests/support/MeshInvariants.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

// A square room (0,0)-(1000,1000) and a face that has no ring yet.
struct SquareAndNewFace {
    std::unique_ptr<Mesh> mesh;
    // Held apart from the mesh: a test that wants the face among the mesh's faces has to push it
    // there itself.
    std::shared_ptr<MeshFace> face = std::make_shared<MeshFace>();

    SquareAndNewFace()
    {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 1000, 1000));
        mesh = builder.finish();
    }
    // The tolerance of 0.01 makes this an exact lookup, so it finds a vertex by where it stands
    // now, not where it stood before a move.
    MeshVertex* vertexAt(const CRealPoint& point) const { return mesh->m_FindVertexNear(point, 0.01); }
};

} // namespace

TEST(FaceShapeUpdate, ANearVertexMovesOntoACornerSquareToBothNeighbours)
{
    struct Case {
        CRealPoint lastCorner;
        CRealPoint vertexAfter;
    } cases[] = {
        // (1050, 0) shares x with (1050, 1000) and y with (2000, 0).
        {{1050, 1000}, {1050, 0}},
        // On a slanted side the vertex is reused where it is.
        {{1100, 1000}, {1000, 0}},
    };
    for (const Case& c : cases) {
        SquareAndNewFace setup;
        // Looked up before the call, because in the first case the vertex moves 50 to the right
        // and a search at (1000, 0) would then miss it.
        MeshVertex* corner = setup.vertexAt({1000, 0});
        // The corners form a closed ring, so the last one is the neighbour before (1050, 0). With
        // (1100, 1000) there, the two x values differ and the vertex stays.
        const auto made
            = CreateNewCorners(*setup.mesh, *setup.face, {{1050, 0}, {2000, 0}, {2000, 1000}, c.lastCorner});
        ASSERT_EQ(made.m_corners.size(), 4u);
        EXPECT_EQ(made.m_corners[0].m_vertex, corner);
        EXPECT_EQ(corner->m_point, c.vertexAfter);
        EXPECT_FALSE(made.m_corners[0].m_edge);
    }
}

TEST(FaceShapeUpdate, ReuseIsPerAxisAndTakesTheFirstVertexListed)
{
    SquareAndNewFace setup;
    auto later = setup.mesh->m_AddVertex({1060, 60});
    // 80 in x and in y (113 along the diagonal) from (1000, 0); nearer to
    // the later vertex, but the first listed within reach wins.
    const auto made = CreateNewCorners(*setup.mesh, *setup.face, {{1080, 80}, {2000, 80}, {2000, 1000}, {1100, 1000}});
    // The lookup still works because the previous corner (1100, 1000) is not in line with (1080,
    // 80), so the reused vertex was not moved.
    EXPECT_EQ(made.m_corners[0].m_vertex, setup.vertexAt({1000, 0}));
    // Four corners less the one reused. (1100, 1000) is 100 in x from the square's corner (1000,
    // 1000), too far to take it.
    EXPECT_EQ(made.m_newVertices.size(), 3u);
    // 90 in one axis is out of reach.
    const auto far = CreateNewCorners(*setup.mesh, *setup.face, {{1090, -50}, {2000, -50}, {2000, 1000}});
    ASSERT_FALSE(far.m_newVertices.empty());
    // The added vertex at (1060, 60) is no match either: 30 away in x, but 110 in y.
    EXPECT_EQ(far.m_corners[0].m_vertex, far.m_newVertices.front().get());
    EXPECT_NE(far.m_corners[0].m_vertex, later.get());
}

TEST(FaceShapeUpdate, AFaceFromNothingGetsNewEdgesAtExistingVertices)
{
    SquareAndNewFace setup;
    setup.face->m_room = std::weak_ptr<CRoom>();
    FaceShapeUpdate update(*setup.mesh, setup.face, RectangleCorners(1000, 0, 1000, 1000));
    update.ApplyNewShape();
    update.m_Complete();
    setup.mesh->m_faces.push_back(setup.face);
    // Four edges of the square and four new ones: the side at x = 1000 gets an edge of its own for
    // this face. The vertices there are shared, so 4 + 2 = 6.
    EXPECT_EQ(setup.mesh->m_edges.size(), 8u);
    EXPECT_EQ(setup.mesh->m_vertices.size(), 6u);
    EXPECT_EQ(setup.face->m_GetEdges().size(), 4u);
    // Opposites have not been calculated here, so the two edges along x = 1000 are not yet paired
    // and that part of the check is left out.
    EXPECT_EQ(CheckMeshInvariants(*setup.mesh, {.mutualOpposites = false}), "");
}

TEST(FaceShapeUpdate, TwoCornersAtOneVertexBothUseIt)
{
    SquareAndNewFace setup;
    MeshVertex* shared = setup.vertexAt({1000, 0});
    // Both (990, 10) and (1010, -10) lie 10 in x and in y from (1000, 0), so both reach the same
    // vertex.
    FaceShapeUpdate update(*setup.mesh, setup.face, {{990, 10}, {1010, -10}, {2000, 0}, {2000, 1000}});
    update.ApplyNewShape();
    const auto ring = setup.face->m_GetEdges();
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring[0]->m_start, shared);
    EXPECT_EQ(ring[1]->m_start, shared);
    // A vertex links to one edge although two start here; the later edge of the ring holds the
    // link.
    EXPECT_EQ(shared->m_edge.lock(), ring[1]);
}

TEST(FaceShapeUpdate, AReshapeDropsAStraightJointUnlessANeighbourUsesIt)
{
    for (bool neighbour : {false, true}) {
        TestMeshBuilder builder;
        auto face = builder.addFace({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
        if (neighbour)
            builder.addFace({{0, -1000}, {1000, -1000}, {1000, 0}, {500, 0}, {0, 0}});
        auto mesh = builder.finish();
        FaceShapeUpdate update(*mesh, face, RectangleCorners(0, 0, 1000, 1000));
        update.ApplyNewShape();
        update.m_Complete();
        EXPECT_EQ(face->m_GetEdges().size(), 4u);
        // The reshaped face has four edges in both runs. The vertex at (500, 0) survives just
        // where the neighbour's ring still passes through it.
        EXPECT_EQ(mesh->m_FindVertexNear({500, 0}, 0.01) != nullptr, neighbour);
        // The reshape made new edges, so opposites are paired again before the check, which here
        // includes them.
        mesh->m_CalculateOpposites(face.get());
        EXPECT_EQ(CheckMeshInvariants(*mesh), "") << neighbour;
        EXPECT_TRUE(mesh->m_IsValid());
    }
}

TEST(FaceShapeUpdate, AReshapeMovesTheFaceAndTidiesTheOldRing)
{
    // The right room is pulled 500 to the right: its left side stays on the
    // shared wall, the old right corners go.
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 1000, 1000));
    auto right = builder.addFace(RectangleCorners(1000, 0, 1000, 1000));
    auto mesh = builder.finish();
    FaceShapeUpdate update(*mesh, right, RectangleCorners(1000, 0, 1500, 1000));
    update.ApplyNewShape();
    // The clean-up is run step by step: replaced edges are relinked and vertex links put right
    // before the invalid edges are taken out.
    update.m_RelinkReplacedEdges();
    mesh->m_FixVertexEdgeLinks();
    std::vector<MeshVertex*> touched, removed;
    std::vector<MeshFace*> faces;
    mesh->m_RemoveInvalidEdges(touched, removed, faces);
    // Compares order and starting corner as well as the points.
    EXPECT_EQ(right->m_GetVertexPoints(), RectangleCorners(1000, 0, 1500, 1000));
    // Four edges for each room, so nothing of the old right ring is left.
    EXPECT_EQ(mesh->m_edges.size(), 8u);
    mesh->m_CalculateOpposites(right.get());
    EXPECT_EQ(CheckMeshInvariants(*mesh), "");
}

TEST(FaceShapeUpdate, VertexLinksAreFixedOnlyWhereTheyNameAnotherEdge)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 1000, 1000));
    auto mesh = builder.finish();
    auto bottom = FindEdge(*mesh, {0, 0}, {1000, 0});
    auto left = FindEdge(*mesh, {0, 1000}, {0, 0});
    MeshVertex* origin = bottom->m_start;
    // Linked to the edge that ends there: relinked to the one that starts.
    origin->m_edge = left;
    // An expired link is left alone.
    auto gone = std::make_shared<MeshEdge>(mesh.get());
    auto loose = mesh->m_AddVertex({5000, 5000});
    loose->m_edge = gone;
    // The vertex's link does not own the edge, so dropping this last owner makes it expire.
    gone.reset();
    // Linked to an edge that does not start there, with none starting there.
    auto lonely = mesh->m_AddVertex({7000, 7000});
    lonely->m_edge = bottom;
    EXPECT_TRUE(mesh->m_FixVertexEdgeLinks());
    EXPECT_EQ(origin->m_edge.lock(), bottom);
    EXPECT_TRUE(mesh->m_HasVertex(loose.get()));
    EXPECT_TRUE(loose->m_edge.expired());
    // No edge starts at this vertex, so there is nothing to relink it to and it is taken out of
    // the mesh.
    EXPECT_FALSE(mesh->m_HasVertex(lonely.get()));
    // A second pass finds nothing to change; the expired link does not count as a change.
    EXPECT_FALSE(mesh->m_FixVertexEdgeLinks());
}

TEST(FaceShapeUpdate, TidyingRemovesUnusedVerticesAndStraightJoints)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    auto mesh = builder.finish();
    auto unused = mesh->m_AddVertex({3000, 3000});
    MeshVertex* joint = mesh->m_FindVertexNear({500, 0}, 0.01);
    MeshVertex* corner = mesh->m_FindVertexNear({1000, 0}, 0.01);
    std::vector<MeshVertex*> kept;
    const auto removedEdges = TidyReplacedVertices(*mesh, kept, {unused.get(), joint, corner});
    EXPECT_FALSE(mesh->m_HasVertex(unused.get()));
    EXPECT_FALSE(mesh->m_HasVertex(joint));
    // Taking out the joint turns the two edges along the bottom into one, so five edges become
    // four. The unused vertex had no edge to remove.
    EXPECT_EQ(removedEdges.size(), 1u);
    // The ring turns at (1000, 0), so this vertex is needed and is handed back as kept.
    EXPECT_EQ(kept.back(), corner);
    EXPECT_EQ(mesh->m_faces[0]->m_GetEdges().size(), 4u);
}
