#include <gtest/gtest.h>

#include "mesh/Mesh.h"
#include "mesh/Snapping.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

TEST(SnapPolygonCoordinates, CloseCoordinatesMeetOnAMultipleOfAThousand)
{
    struct Case {
        int64_t a, b, expectedA, expectedB;
    } cases[] = {
        {10000, 10500, 10000, 10000},
        {10200, 10500, 10200, 10500},
        // A difference of exactly 50000 is not close.
        {0, 50000, 0, 50000},
        {-3000, -2990, -3000, -3000},
    };
    for (const Case& c : cases) {
        std::vector<ClipperUnitsPath> paths = {{{c.a, 0}, {c.b, 700000}, {900000, 700000}}};
        SnapPolygonCoordinates(paths);
        EXPECT_EQ(paths[0][0].X, c.expectedA) << c.a << " " << c.b;
        EXPECT_EQ(paths[0][1].X, c.expectedB) << c.a << " " << c.b;
        // y: 700000 and 700000 are equal, 0 is far: nothing moves.
        EXPECT_EQ(paths[0][0].Y, 0);
        EXPECT_EQ(paths[0][2].Y, 700000);
    }
    // Each path on its own: a near coordinate in another path does not count.
    std::vector<ClipperUnitsPath> two = {{{10500, 0}, {200000, 0}}, {{10000, 0}, {300000, 0}}};
    SnapPolygonCoordinates(two);
    EXPECT_EQ(two[0][0].X, 10500);
}

class SnapPoints : public testing::Test {
protected:
    void SetUp() override
    {
        TestMeshBuilder builder;
        builder.addFace(RectangleCorners(0, 0, 1000, 1000));
        builder.addFace({{3000, 0}, {5000, 0}, {3000, 2000}});
        mesh = builder.finish();
    }
    std::vector<SnapCandidate> find(CRealPoint& point, const MeshEdge* dragged = nullptr,
                                    const std::vector<std::shared_ptr<MeshEdge>>& other = {})
    {
        return FindSnapPointsForEdge(mesh->m_edges, other, point, dragged, 100, 100, 7);
    }
    std::unique_ptr<Mesh> mesh;
};

TEST_F(SnapPoints, AVertexWithinReachIsTheOnlyCandidate)
{
    CRealPoint point(1090, 1090);
    const auto found = find(point);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_kind, SnapCandidate::s_atVertex);
    EXPECT_EQ(found[0].m_point, CRealPoint(1000, 1000));
    EXPECT_EQ(found[0].m_vertex, mesh->m_FindVertexNear({1000, 1000}, 0.01));
    EXPECT_EQ(found[0].m_tag, 7);
}

TEST_F(SnapPoints, LiningUpWithAVertexChangesThePoint)
{
    struct Case {
        CRealPoint point, after;
        int32_t kind;
    } cases[] = {
        {{1050, 2500}, {1000, 2500}, SnapCandidate::s_xOfVertex},
        {{2000, 960}, {2000, 1000}, SnapCandidate::s_yOfVertex},
    };
    for (const Case& c : cases) {
        CRealPoint point = c.point;
        const auto found = find(point);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].m_kind, c.kind);
        EXPECT_EQ(point, c.after);
        EXPECT_EQ(found[0].m_point, c.after);
    }
}

TEST_F(SnapPoints, APointNearOneEdgeGoesOntoIt)
{
    // Near the slanted side from (5000, 0) to (3000, 2000), nowhere lined up.
    CRealPoint point(4050, 1000);
    const auto found = find(point);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_kind, SnapCandidate::s_onEdge);
    EXPECT_NEAR(found[0].m_point.m_x, 4025, 1e-6);
    EXPECT_NEAR(found[0].m_point.m_y, 975, 1e-6);
    EXPECT_EQ(found[0].m_edge, FindEdge(*mesh, {5000, 0}, {3000, 2000}).get());
    EXPECT_FALSE(found[0].m_vertex);
}

TEST_F(SnapPoints, NothingNearGivesNothing)
{
    CRealPoint point(2000, 5000);
    EXPECT_TRUE(find(point).empty());
    EXPECT_EQ(point, CRealPoint(2000, 5000));
}

TEST_F(SnapPoints, EdgesTiedToTheDraggedEdgeGiveNoAlignment)
{
    // Dragging the square's right edge: every edge starting in its rows (y 0
    // and 1000) gives no x, every edge starting in its column (x 1000) no y.
    auto right = FindEdge(*mesh, {1000, 0}, {1000, 1000});
    CRealPoint point(1050, 2500);
    EXPECT_TRUE(find(point, right.get()).empty());
    EXPECT_EQ(point, CRealPoint(1050, 2500));
    // The second list is searched without the exclusion.
    const auto found = find(point, right.get(), mesh->m_edges);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_kind, SnapCandidate::s_xOfVertex);
}

TEST_F(SnapPoints, RowAndColumnOfTheDraggedEdge)
{
    auto top = FindEdge(*mesh, {1000, 1000}, {0, 1000});
    auto right = FindEdge(*mesh, {1000, 0}, {1000, 1000});
    auto slanted = FindEdge(*mesh, {5000, 0}, {3000, 2000});
    auto base = FindEdge(*mesh, {3000, 0}, {5000, 0});
    EXPECT_FALSE(IsEdgeInDraggedEdgeRow(*top, nullptr));
    EXPECT_TRUE(IsEdgeInDraggedEdgeRow(*top, top.get()));
    // The left edge starts at y 1000, the slanted one at y 0.
    EXPECT_TRUE(IsEdgeInDraggedEdgeRow(*FindEdge(*mesh, {0, 1000}, {0, 0}), top.get()));
    EXPECT_FALSE(IsEdgeInDraggedEdgeRow(*slanted, top.get()));
    EXPECT_TRUE(IsEdgeInDraggedEdgeRow(*base, right.get()));
    EXPECT_TRUE(IsEdgeInDraggedEdgeColumn(*right, top.get()));
    EXPECT_FALSE(IsEdgeInDraggedEdgeColumn(*base, top.get()));
}

TEST_F(SnapPoints, OutsideWallsAlongTheAxisReachFartherOnTheirOuterSide)
{
    // The square's right edge runs up at x 1000 with no opposite: with a
    // second tolerance of 300 a point 200 to its right (outside) lines up.
    CRealPoint outside(1200, 3000);
    EXPECT_EQ(FindSnapVertexX(mesh->m_edges, outside, 100, 300, nullptr), mesh->m_FindVertexNear({1000, 0}, 0.01));
    CRealPoint inside(800, 3000);
    EXPECT_EQ(FindSnapVertexX({FindEdge(*mesh, {1000, 0}, {1000, 1000})}, inside, 100, 300, nullptr), nullptr);
}

TEST_F(SnapPoints, FilterKeepsListOrder)
{
    const auto near = FilterEdgesNearPoint(mesh->m_edges, {500, 10}, 50, 0);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], FindEdge(*mesh, {0, 0}, {1000, 0}));
}

TEST(SnapPointsOnGuides, AnAlignedPointGoesWhereItsGuideCrossesTheNearEdge)
{
    // x lines up with the square's vertices at 3960; the vertical there
    // crosses the slanted edge at (3960, 1040). The crossing keeps the
    // alignment: the point is both lined up and on the edge.
    TestMeshBuilder builder;
    builder.addFace({{3000, 0}, {5000, 0}, {3000, 2000}});
    builder.addFace(RectangleCorners(3960, 6000, 1000, 1000));
    auto mesh = builder.finish();
    CRealPoint point(4000, 1030);
    const auto found = FindSnapPointsForEdge(mesh->m_edges, {}, point, nullptr, 100, 100, 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].m_kind, SnapCandidate::s_xOfVertex);
    EXPECT_EQ(found[1].m_kind, SnapCandidate::s_onEdge);
    EXPECT_NEAR(found[1].m_point.m_x, 3960, 1e-6);
    EXPECT_NEAR(found[1].m_point.m_y, 1040, 1e-6);
}

TEST(SnapPointsOnGuides, BetweenTwoEdgesTheOneBeyondTheToleranceIsOffered)
{
    // Two rooms 130 apart: the point lines up with the lower room's top
    // corners (y 1000), then is offered the foot on the upper room's wall,
    // the near edge that lies farther than the tolerance. The choice follows
    // the edge list, so every run gives the same candidate.
    TestMeshBuilder builder;
    builder.addFace(RectangleCorners(0, 0, 1000, 1000));
    builder.addFace(RectangleCorners(0, 1130, 1000, 1000));
    auto mesh = builder.finish();
    CRealPoint point(500, 1020);
    const auto found = FindSnapPointsForEdge(mesh->m_edges, {}, point, nullptr, 100, 100, 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].m_kind, SnapCandidate::s_yOfVertex);
    EXPECT_EQ(found[1].m_kind, SnapCandidate::s_onEdge);
    EXPECT_EQ(found[1].m_point, CRealPoint(500, 1130));
    EXPECT_EQ(found[1].m_edge, FindEdge(*mesh, {0, 1130}, {1000, 1130}).get());
}
