/*
 * Checks how a face turns its ring of edges into straight runs, corners and the inner polygon, and
 * how the run helpers group edges outside a face. Runs come first: edges that continue in one
 * direction merge, and only the places where runs meet become corners and polygon points, with
 * extra samples added for curved walls. The polygon is filled by the mesh's geometry calculation,
 * whereas runs, corner points and neighbours can be read from a finished mesh without it. The
 * remaining tests cover ring validity, face order and polygon growth.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/CWallCurve.h"
#include "mesh/EdgeRuns.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

TEST(FaceGeometry, JointInASideGivesOneRunAndNoPolygonPoint)
{
    TestMeshBuilder builder;
    auto face = builder.addFace({{0, 0}, {4000, 0}, {4000, 3000}, {2000, 3000}, {0, 3000}});
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    const auto runs = face->m_GetEdgeRuns();
    ASSERT_EQ(runs.size(), 4u);
    // Runs begin at the first corner after the starting side, so run 0 is the right side and run 1
    // the top, which the joint at (2000, 3000) divides into two edges.
    EXPECT_EQ(runs[1].size(), 2u);
    EXPECT_EQ(face->m_GetCornerPoints().size(), 4u);
    ASSERT_EQ(face->m_polygon.size(), 4u);
    // The first polygon point belongs to the corner (4000, 0), moved inward by the 50 wall
    // thickness on both axes.
    EXPECT_EQ(face->m_polygon[0], CRealPoint(3950, 50));
}

TEST(FaceGeometry, RunsStartAtTheFirstCornerWhenTheFirstEdgeIsMidSide)
{
    TestMeshBuilder builder;
    auto face = builder.addFace({{2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}});
    auto mesh = builder.finish();
    const auto runs = face->m_GetEdgeRuns();
    // Five edges give four runs because the last edge, from (0, 0) to (2000, 0), joins the first
    // one across the end of the list. Starting at the first edge would have cut that side in two.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].front().lock()->m_GetStartPoint(), CRealPoint(4000, 0));
    // The bottom side through the first edge is the last run, whole.
    ASSERT_EQ(runs[3].size(), 2u);
    EXPECT_EQ(runs[3].front().lock()->m_GetStartPoint(), CRealPoint(0, 0));
}

TEST(FaceGeometry, FaceWhoseEdgesAllRunOneWayHasNoRuns)
{
    TestMeshBuilder builder;
    // A collapsed face: every edge has direction 0.
    auto face = builder.addFace({{500, 500}, {500, 500}, {500, 500}});
    auto mesh = builder.finish();
    // A run can only start where the direction changes, and here it never does, so callers must be
    // ready for an empty list even though the face has edges.
    EXPECT_TRUE(face->m_GetEdgeRuns().empty());
    EXPECT_TRUE(face->m_GetCornerPoints().empty());
}

TEST(FaceGeometry, CornerCloseToThePreviousLineIsTheOriginItself)
{
    // The second edge's offset line starts 0.4 from the first edge's line:
    // the corner is that origin, not an intersection far away.
    std::vector<FaceEdgeLine> lines;
    TestMeshBuilder builder;
    auto face = builder.addFace({{0, 0}, {1000, 0}, {1000, 1000}});
    auto mesh = builder.finish();
    auto edges = face->m_GetEdges();
    // The lines are written by hand, each as an origin and a direction, to reach a case that the
    // face's real sides would not give. They hold raw edge pointers, so the mesh must stay alive.
    lines.push_back({CRealLine(0, 0, 1000, 0), edges[0].get()});
    // This line is almost parallel to the first: it rises 1 over 1000, so it meets y = 0 only at x
    // = 600, 400 away from its origin. Using the origin avoids that jump.
    lines.push_back({CRealLine(1000, 0.4, 1000, 1), edges[1].get()});
    lines.push_back({CRealLine(2000, 1000, -2000, -1000), edges[2].get()});
    CalculateFaceCorners(lines);
    ASSERT_EQ(edges[1]->m_outlinePoints.size(), 2u);
    EXPECT_EQ(edges[1]->m_outlinePoints[1], CRealPoint(1000, 0.4));
}

TEST(FaceGeometry, CurvedWallAddsThirteenFlaggedPoints)
{
    MeshTestFloor plan;
    auto room = plan.room();
    room->m_walls[1]->m_curve = std::make_shared<CWallCurve>();
    TestMeshBuilder builder(plan.floor.get());
    // Passing the room's walls ties each edge to its wall; without them the curve set on wall 1,
    // the right side, would not reach the face.
    auto face = builder.addFace(RectangleCorners(0, 0, 4000, 3000), room, MeshTestFloor::walls(*room));
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    ASSERT_EQ(face->m_polygon.size(), 4u + 13u);
    int curved = 0;
    for (bool flag : face->m_polygonCurveFlags)
        curved += flag ? 1 : 0;
    EXPECT_EQ(curved, 13);
    // The samples sit between the curved wall's two corners, from its start
    // to its end.
    EXPECT_FALSE(face->m_polygonCurveFlags[0]);
    EXPECT_EQ(face->m_polygon[0], CRealPoint(3950, 50));
    EXPECT_TRUE(face->m_polygonCurveFlags[1]);
    // Index 0 is the curved side's first corner, 1 to 13 are the samples and 14 is its second
    // corner, so flags and polygon points must stay in step.
    EXPECT_FALSE(face->m_polygonCurveFlags[14]);
    EXPECT_EQ(face->m_polygon[14], CRealPoint(3950, 2950));
    EXPECT_LT(face->m_polygon[1].m_y, face->m_polygon[13].m_y);
}

// A room of 120 edges keeps all its corners.
TEST(FaceGeometry, PolygonOfARoomWithManyEdgesIsComplete)
{
    std::vector<CRealPoint> corners;
    // A staircase outline: 59 steps up and across, then back along two sides.
    for (int i = 0; i < 59; ++i) {
        // Step i adds (100i, 100i) and the point 100 to its right, so the last step ends at (5900,
        // 5800). Every corner turns by a right angle, which means no two edges merge and the
        // polygon must have one point per edge.
        corners.emplace_back(i * 100.0, i * 100.0);
        corners.emplace_back((i + 1) * 100.0, i * 100.0);
    }
    corners.emplace_back(5900, 5900);
    corners.emplace_back(0, 5900);
    ASSERT_EQ(corners.size(), 120u);
    TestMeshBuilder builder;
    auto face = builder.addFace(corners);
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    EXPECT_EQ(face->m_polygon.size(), 120u);
}

TEST(FaceGeometry, EdgeRingCheck)
{
    struct Case {
        std::vector<CRealPoint> corners;
        bool valid;
    };
    // An extent of exactly zero along an axis is allowed, as the rectangle's sides show; a small
    // one such as 30 is not, even on an edge that is 400 long the other way.
    const Case cases[] = {
        {RectangleCorners(0, 0, 4000, 3000), true},
        // An edge of extent (30, 400).
        {{{0, 0}, {1000, 0}, {1030, 400}}, false},
        // An edge shorter than 50 along an axis.
        {{{0, 0}, {40, 0}, {40, 1000}, {0, 1000}}, false},
        // Folding back onto the previous edge.
        {{{0, 0}, {2000, 0}, {1000, 100}, {0, 1000}}, false},
    };
    for (const auto& c : cases) {
        TestMeshBuilder builder;
        auto face = builder.addFace(c.corners);
        auto mesh = builder.finish();
        EXPECT_EQ(face->m_CheckEdgeRing(), c.valid) << c.corners.size();
    }
}

TEST(FaceGeometry, NeighbourAcrossThreeWallsIsListedThriceAndExternalOnesNot)
{
    MeshTestFloor plan;
    auto room = plan.room();
    auto other = plan.room();
    auto garden = plan.room();
    garden->m_isExternal = 1;
    TestMeshBuilder builder(plan.floor.get());
    // A U-shaped room around a room that touches it along two separate walls
    // (left and right), with a garden below the U.
    auto u = builder.addFace(
        {{0, 0}, {3000, 0}, {3000, 3000}, {2000, 3000}, {2000, 1000}, {1000, 1000}, {1000, 3000}, {0, 3000}}, room);
    auto inner = builder.addFace({{1000, 1000}, {2000, 1000}, {2000, 3000}, {1000, 3000}}, other);
    auto outside = builder.addFace({{0, -1000}, {3000, -1000}, {3000, 0}, {0, 0}}, garden);
    auto mesh = builder.finish();
    const auto neighbours = u->m_GetNeighbourFaces();
    // The list has one entry per shared edge, here at x = 2000, y = 1000 and x = 1000, so anyone
    // who needs distinct neighbours has to remove repeats.
    EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), inner.get()), 3);
    EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), outside.get()), 0);
    // The exclusion works both ways: the garden shares the U's bottom edge but lists no neighbours
    // itself.
    EXPECT_TRUE(outside->m_GetNeighbourFaces().empty());
}

// Two faces alike (a duplicated room) are ordered by their place in the mesh
// and never make the ordering fail.
TEST(FaceGeometry, IdenticalFacesAreOrderedByPosition)
{
    TestMeshBuilder builder;
    auto first = builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    auto second = builder.addFace(RectangleCorners(0, 0, 4000, 3000));
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    ASSERT_EQ(first->m_polygon.size(), second->m_polygon.size());
    EXPECT_NO_THROW(MeshFaceLess(first.get(), second.get()));
    EXPECT_TRUE(MeshFaceLess(first.get(), second.get()));
    EXPECT_FALSE(MeshFaceLess(second.get(), first.get()));
    EXPECT_FALSE(MeshFaceLess(first.get(), first.get()));
    // The faces go in back to front, so the sort has to move them. Comparing a face with itself
    // must give false, as std::sort needs a strict order.
    std::vector<MeshFace*> faces{second.get(), first.get()};
    std::sort(faces.begin(), faces.end(), MeshFaceLess);
    EXPECT_EQ(faces.front(), first.get());
}

TEST(FaceGeometry, OffsetPolygonMovesEverySideOut)
{
    const auto grown = OffsetRealPolygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 100);
    ASSERT_EQ(grown.size(), 4u);
    // Both sides at a corner move out by 100, so the corner shifts by 100 on each axis, and the
    // points keep their places in the list.
    EXPECT_EQ(grown[0], CRealPoint(-100, -100));
    EXPECT_EQ(grown[2], CRealPoint(1100, 1100));
}

TEST(EdgeRuns, StraightRunContainingTheMiddleOfThreeCollinearEdges)
{
    TestMeshBuilder builder;
    auto face = builder.addFace({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    auto mesh = builder.finish();
    // The search goes both ways from the given edge and stops at the right-angle turns at (0, 0)
    // and (3000, 0).
    const EdgeRun run = CollectStraightRunContaining(FindEdge(*mesh, {1000, 0}, {2000, 0}));
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run.front().lock()->m_GetStartPoint(), CRealPoint(0, 0));
}

TEST(EdgeRuns, GentleTurnsAreFollowedForwardButNotBackward)
{
    // Each edge turns 0.8 degrees from the one before.
    std::vector<CRealPoint> corners{{0, 0}};
    double angle = 0.0;
    CRealPoint point(0, 0);
    for (int i = 0; i < 4; ++i) {
        // The angle grows only after a point is placed, so the four edges run at 0, 0.8, 1.6 and
        // 2.4 degrees.
        point = point + CRealPoint(std::cos(angle), std::sin(angle)) * 1000.0;
        corners.push_back(point);
        angle += 0.8 * 3.141592653589793 / 180.0;
    }
    corners.emplace_back(point.m_x, 3000);
    corners.emplace_back(0, 3000);
    TestMeshBuilder builder;
    builder.addFace(corners);
    auto mesh = builder.finish();
    auto first = FindEdge(*mesh, corners[0], corners[1]);
    // Going forward, each edge is compared with the one just before it, so the run goes on
    // although the last edge is 2.4 degrees off the first. Going backward, the given edge stays
    // the reference.
    EXPECT_EQ(CollectStraightRunFrom(first).size(), 4u);
    auto third = FindEdge(*mesh, corners[2], corners[3]);
    // Back from the third edge: the second is 0.8 degrees off, the first 1.6.
    EXPECT_EQ(CollectStraightRunContaining(third).front().lock(), FindEdge(*mesh, corners[1], corners[2]));
}

TEST(EdgeRuns, SkewedEdgesAndGroupLookups)
{
    TestMeshBuilder builder;
    builder.addFace({{0, 0}, {30, 4000}, {-2000, 4000}, {-2000, 0}});
    builder.addFace({{0, 0}, {3000, 0}, {3000, 4000}, {30, 4000}});
    auto mesh = builder.finish();
    const auto skewed = mesh->m_GetSlightlySkewedEdges();
    // The side from (0, 0) to (30, 4000) drifts 30 off the vertical and exists once in each face,
    // yet it is reported once, as the first face's edge.
    ASSERT_EQ(skewed.size(), 1u);
    EXPECT_EQ(skewed[0]->m_GetStartPoint(), CRealPoint(0, 0));
    const std::vector<EdgeRun> groups{{mesh->m_edges[0]}, {mesh->m_edges[1], mesh->m_edges[2]}};
    EXPECT_EQ(FindGroupContaining(groups, mesh->m_edges[2].get()), 1u);
    EXPECT_EQ(FindGroupContaining(groups, mesh->m_edges[0].get()), 0u);
    // Edge 5 is in neither group and also gives 0, so a result of 0 alone does not prove that the
    // edge is in the first group.
    EXPECT_EQ(FindGroupContaining(groups, mesh->m_edges[5].get()), 0u);
}
