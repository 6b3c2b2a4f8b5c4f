/*
 * Checks what a single edge reports about itself and its surroundings: distances to the wall
 * faces, closeness to a point, direction, order, its opposite and its splitting. Each test builds
 * a small mesh, finishes it and picks edges by their end points, so the corner order given to the
 * builder decides which way an edge runs. Wall distances can be asked for straight away, while
 * outline points are there only after the mesh geometry has been calculated.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

// Measures to the unbounded line through both points, not to the segment between them, so a corner
// lying beyond an edge's end still gets its perpendicular distance. The line takes a point and a
// direction, hence the subtraction.
double DistanceToLine(const CRealPoint& point, const CRealPoint& from, const CRealPoint& to)
{
    return CRealLine(from, to - from).m_OffsetFromLine(point).m_Length();
}

} // namespace

TEST(EdgeGeometry, SquareRoomHasInnerFiftyAndOuterOneFifty)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 4000));
    auto mesh = builder.finish();
    for (const auto& edge : mesh->m_edges) {
        EXPECT_DOUBLE_EQ(edge->m_GetWallThickness(Standard()), 50.0);
        EXPECT_DOUBLE_EQ(edge->m_GetOffsets(Standard()), 150.0);
        auto face = edge->m_GetFace();
        // The inner corner depends on two walls, so it is measured against this edge and the one
        // that ends where it starts. With 50 on both sides, the corner at (0, 0) moves to (50,
        // 50). The distances carry no sign and do not tell inside from outside.
        auto previous = face->m_FindEdgeEndingAtVertex(edge->m_start);
        const CRealPoint corner = edge->m_GetInnerStartCorner(Standard());
        EXPECT_NEAR(DistanceToLine(corner, edge->m_GetStartPoint(), edge->m_GetEndPoint()), 50.0, 1e-9);
        EXPECT_NEAR(DistanceToLine(corner, previous->m_GetStartPoint(), previous->m_GetEndPoint()), 50.0, 1e-9);
    }
}

// A set outer offset is where the outline puts the wall's outer face, and the
// outer distance says the same.
TEST(EdgeGeometry, SetOuterOffsetIsTheOuterDistanceAndTheOutlinesOuterFace)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 4000));
    auto mesh = builder.finish();
    auto bottom = FindEdge(*mesh, {0, 0}, {4000, 0});
    bottom->m_outerOffset = 130;
    // The offset must be set before this call, because the outline points are worked out here from
    // the offsets as they stand.
    mesh->m_CalculateGeometry(Standard());
    EXPECT_DOUBLE_EQ(bottom->m_GetOffsets(Standard()), 130.0);
    // Points 2 and 3 of the outline lie on the outer face. The room is above this side, so an
    // offset of 130 puts them at y = -130.
    ASSERT_EQ(bottom->m_outlinePoints.size(), 4u);
    EXPECT_NEAR(bottom->m_outlinePoints[2].m_y, -130.0, 1e-9);
    EXPECT_NEAR(bottom->m_outlinePoints[3].m_y, -130.0, 1e-9);
    // Without a set value the default stands.
    auto top = FindEdge(*mesh, {4000, 4000}, {0, 4000});
    EXPECT_DOUBLE_EQ(top->m_GetOffsets(Standard()), 150.0);
    EXPECT_NEAR(top->m_outlinePoints[2].m_y, 4150.0, 1e-9);
}

TEST(EdgeGeometry, ExternalAreaInnerFaceLiesOnTheRoomsOuterFace)
{
    MeshTestFloor plan;
    auto room = plan.room();
    auto garden = plan.room();
    garden->m_isExternal = 1;
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), room);
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000), garden);
    auto mesh = builder.finish();
    auto roomEdge = FindEdge(*mesh, {4000, 0}, {4000, 3000});
    auto gardenEdge = FindEdge(*mesh, {4000, 3000}, {4000, 0});
    // Both edges lie on the line x = 4000 but look to opposite sides. The garden's inner distance
    // equals the room's outer distance of 150, so the wall's full outer part is taken from the
    // garden and the two faces coincide.
    EXPECT_DOUBLE_EQ(gardenEdge->m_GetWallThickness(Standard()), roomEdge->m_GetOffsets(Standard()));
    EXPECT_DOUBLE_EQ(gardenEdge->m_GetWallThickness(Standard()), 150.0);
    // The garden's other edges take the internal thickness as their side's.
    auto gardenOuter = FindEdge(*mesh, {4000, 0}, {7000, 0});
    EXPECT_DOUBLE_EQ(gardenOuter->m_GetOffsets(Standard()), 50.0);
}

TEST(EdgeGeometry, NearPointCoversTheStartCircleButNotTheEnd)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 4000));
    auto mesh = builder.finish();
    auto bottom = FindEdge(*mesh, {0, 0}, {4000, 0});
    // Both points lie 5 beyond an end of the edge, within the reach of 10, yet only the one at the
    // start counts. In a closed ring the end of one edge is the start of the next, so a joint is
    // covered by the edge that leaves it.
    EXPECT_TRUE(bottom->m_IsNearPoint({-5, 0}, 10, 0));
    EXPECT_FALSE(bottom->m_IsNearPoint({4005, 0}, 10, 0));
    EXPECT_TRUE(bottom->m_IsNearPoint({2000, 9}, 10, 0));
    EXPECT_FALSE(bottom->m_IsNearPoint({2000, 11}, 10, 0));
}

TEST(EdgeGeometry, StraightContinuationWithinFiveDegrees)
{
    struct Case {
        double degrees;
        bool continues;
    };
    for (const Case c : {Case{4.0, true}, Case{6.0, false}}) {
        TestMeshBuilder builder;
        const double turn = c.degrees * 3.141592653589793 / 180.0;
        const CRealPoint joint(3000, 0);
        // The second edge leaves the joint at the given angle to the x axis, along which the first
        // edge runs, so that angle is the whole turn. For 4 degrees the end is near (5993, 209).
        const CRealPoint end = joint + CRealPoint(std::cos(turn), std::sin(turn)) * 3000.0;
        builder.addFace({{0, 0}, joint, end, {0, 4000}});
        auto mesh = builder.finish();
        auto first = FindEdge(*mesh, {0, 0}, joint);
        EXPECT_EQ(first->m_ContinuesStraightIntoNext(), c.continues) << c.degrees;
    }
}

// Two edges running due west, one a hair above the axis and one a hair
// below: their angles sit near +pi and -pi and still count as one direction.
TEST(EdgeGeometry, DueWestEdgesWithOppositeDeviationsAreOneDirection)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {4000, 0}, {4000, 3000}, {2000, 3000.0001}, {0, 2999.9999}});
    auto mesh = builder.finish();
    auto first = FindEdge(*mesh, {4000, 3000}, {2000, 3000.0001});
    auto second = FindEdge(*mesh, {2000, 3000.0001}, {0, 2999.9999});
    const double a = MeshEdgeDirection(*first);
    const double b = MeshEdgeDirection(*second);
    ASSERT_GT(a, 3.14);
    ASSERT_LT(b, -3.14);
    // The plain difference of the two angles is almost a full turn, about 6.28, so the comparison
    // has to treat angles as wrapping round.
    EXPECT_TRUE(DirectionsAgree(a, b, kOneDegree));
    EXPECT_TRUE(first->m_ContinuesStraightIntoNext());
    // The west side is one run of two edges, so the face has four corners.
    auto face = mesh->m_faces[0];
    EXPECT_EQ(face->m_GetEdgeRuns().size(), 4u);
    EXPECT_EQ(face->m_GetCornerPoints().size(), 4u);
    // An east-running edge finds a due-west one as its opposite candidate.
    TestMeshBuilder other;
    other.addFace({{0, 2999.9999}, {2000, 3000.0001}, {2000, 5000}, {0, 5000}});
    auto otherMesh = other.finish();
    auto east = FindEdge(*otherMesh, {0, 2999.9999}, {2000, 3000.0001});
    // The candidate comes from the first mesh and is passed in as a list, so no link between the
    // two meshes is needed. The edges have the same end points in reverse order.
    EXPECT_EQ(FindOppositeCandidate({second}, *east), second);
}

TEST(EdgeGeometry, EdgeOrderComparesCoordinatesWithinATolerance)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {1000, 0}, {1000, 1000}});
    builder.addFace({{0.0005, 500}, {1000, 2000}, {0, 2000}});
    auto mesh = builder.finish();
    auto a = FindEdge(*mesh, {0, 0}, {1000, 0});
    auto b = FindEdge(*mesh, {0.0005, 500}, {1000, 2000});
    EXPECT_TRUE(MeshEdgeLess(*a, *b));
    EXPECT_FALSE(MeshEdgeLess(*b, *a));
    // An edge must not come before itself; standard sorting relies on this as well as on the two
    // directions above disagreeing.
    EXPECT_FALSE(MeshEdgeLess(*a, *a));
}

TEST(EdgeGeometry, UpdateOppositeOfALinkedTwinChangesNothing)
{
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    auto left = FindEdge(*mesh, {4000, 0}, {4000, 3000});
    auto right = left->m_GetOpposite();
    // The return value tells whether the link changed, not whether an opposite exists: it is false
    // here although the twin is present and linked.
    EXPECT_FALSE(left->m_UpdateOpposite());
    EXPECT_EQ(left->m_GetOpposite(), right);
    // A cleared link is found again.
    left->m_opposite.reset();
    EXPECT_TRUE(left->m_UpdateOpposite());
    EXPECT_EQ(left->m_GetOpposite(), right);
}

TEST(EdgeGeometry, SplitOutsideEdgeKeepsOffsetsAndRefusesSharedEdges)
{
    TestMeshBuilder builder;
    auto face = builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    builder.addFace(RectangleCorners(4000, 0, 3000, 3000));
    auto mesh = builder.finish();
    auto bottom = FindEdge(*mesh, {0, 0}, {4000, 0});
    bottom->m_outerOffset = 170;
    // The distance counts from the edge's start, so 1000 along a side beginning at (0, 0) cuts at
    // (1000, 0). The original edge keeps the near part and the returned one takes the far part,
    // joining the same face and ring with the offset copied.
    auto split = SplitOutsideEdgeAtDistance(*face, *bottom, 1000, Standard());
    ASSERT_TRUE(split);
    EXPECT_EQ(split->m_GetStartPoint(), CRealPoint(1000, 0));
    EXPECT_EQ(split->m_GetEndPoint(), CRealPoint(4000, 0));
    EXPECT_EQ(bottom->m_GetNext(), split);
    EXPECT_EQ(split->m_outerOffset, 170);
    EXPECT_EQ(split->m_GetFace(), face);
    auto shared = FindEdge(*mesh, {4000, 0}, {4000, 3000});
    // A shared edge has a twin with the same two ends, which a cut on one side would no longer
    // match, so the call returns null instead.
    EXPECT_EQ(SplitOutsideEdgeAtDistance(*face, *shared, 1000, Standard()), nullptr);
}
