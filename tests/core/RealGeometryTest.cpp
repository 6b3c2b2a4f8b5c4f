/*
 * Checks plane geometry on points of doubles: direction, length and rotation of vectors, area,
 * centroid and containment for polygons, and helpers for offsets, curve samples and alignment. The
 * polygon fixture shares a unit square and an L whose centroid lies outside it, which catches code
 * that assumes a convex shape. Computed coordinates are mostly compared with a tolerance through
 * ExpectPoint, and plain equality is kept for values that must come out exact.
 */
#include "core/RealGeometry.h"

#include "core/Angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A failure is reported at the lines in here and not at the caller's, so the name is what tells
// the cases apart.
void ExpectPoint(const CRealPoint& actual, double x, double y, const char* name = "", double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.m_x, x, tolerance) << name;
    EXPECT_NEAR(actual.m_y, y, tolerance) << name;
}

struct DirectionCase {
    const char* name;
    CRealPoint a;
    CRealPoint b;
    bool same;
    bool parallel;
};

// Directions are compared by the ratios of their components: 2 / 1 and 2.1 / 1 are a factor of
// 1.05 apart and still match, while 1 and 1.2 do not. Opposite vectors are parallel but do not
// have the same direction.
TEST(RealVectorTest, SameDirectionAndParallel)
{
    const DirectionCase cases[] = {
        {"ratio 1.05", CRealPoint(1, 1), CRealPoint(2, 2.1), true, true},
        {"ratio 1.2", CRealPoint(1, 1), CRealPoint(1, 1.2), false, false},
        {"small components count as zero", CRealPoint(1, 0.0005), CRealPoint(3, -0.0004), true, true},
        {"reversed", CRealPoint(1, 1), CRealPoint(-2, -2), false, true},
        {"reversed horizontal", CRealPoint(-1, 0), CRealPoint(1, 0), false, true},
        {"perpendicular", CRealPoint(1, 0), CRealPoint(0, 1), false, false},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(AreVectorsSameDirection(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(AreVectorsParallel(c.a, c.b), c.parallel) << c.name;
    }
}

struct RealLengthCase {
    const char* name;
    CRealPoint vector;
    double length;
    double x;
    double y;
};

// The length is signed, so -2 turns (4, 0.0009) round to x = -2. In the general case both
// components are scaled: (3, 4) has length 5, so length 10 doubles it. A zero vector has no
// direction to keep and becomes (0, -length).
TEST(RealVectorTest, SetRealVectorLengthSetsOnlyTheAxisComponentOfNearAxisVectors)
{
    const RealLengthCase cases[] = {
        {"near vertical keeps its small x", CRealPoint(0.0005, -3), 2, 0.0005, -2},
        {"near horizontal reversed keeps its small y", CRealPoint(4, 0.0009), -2, -2, 0.0009},
        {"general", CRealPoint(3, 4), 10, 6, 8},
        {"zero vector points down", CRealPoint(0, 0), 3, 0, -3},
    };
    for (const RealLengthCase& c : cases) {
        CRealPoint v = c.vector;
        SetRealVectorLength(v, c.length);
        ExpectPoint(v, c.x, c.y, c.name);
    }
}

struct RealRotateCase {
    const char* name;
    double angle;
    double x;
    double y;
};

// The comparison is exact on purpose. The cosine of kPi / 2 is about 6e-17 in doubles and not 0,
// so a plain rotation could leave 1.0000000000000002 where 1 is expected. An angle of 0.005 counts
// as no turn at all, although it would move (1, 2) by about 0.01.
TEST(RealVectorTest, RotateRealVectorQuarterTurnsExact)
{
    const RealRotateCase cases[] = {
        {"quarter turn", kPi / 2.0, -2, 1},
        {"tiny angle", 0.005, 1, 2},
        {"minus a quarter turn", -kPi / 2.0, 2, -1},
        {"half turn", kPi, -1, -2},
        {"a turn and a quarter", kTwoPi + kPi / 2.0, -2, 1},
    };
    for (const RealRotateCase& c : cases) {
        CRealPoint v(1, 2);
        RotateRealVector(v, c.angle);
        EXPECT_EQ(v.m_x, c.x) << c.name;
        EXPECT_EQ(v.m_y, c.y) << c.name;
    }
    CRealPoint v(1, 0);
    RotateRealVector(v, 0.5);
    ExpectPoint(v, std::cos(0.5), std::sin(0.5));
}

// Both lists run in the same sense, the one with a positive area; tests that need the other sense
// make a reversed copy.
class RealPolygonTest : public testing::Test {
protected:
    const std::vector<CRealPoint> m_unitSquare{CRealPoint(0, 0), CRealPoint(1, 0), CRealPoint(1, 1), CRealPoint(0, 1)};
    // An L of area 7: a 4 x 1 foot and a 1 x 3 upright.
    const std::vector<CRealPoint> m_ell{CRealPoint(0, 0), CRealPoint(4, 0), CRealPoint(4, 1),
                                        CRealPoint(1, 1), CRealPoint(1, 4), CRealPoint(0, 4)};
};

// The sign tells the order of the corners, so reversing the list negates the area. Two points
// enclose nothing and give 0.
TEST_F(RealPolygonTest, SignedArea)
{
    EXPECT_EQ(GetRealPolygonSignedArea({CRealPoint(0, 0), CRealPoint(5, 5)}), 0.0);
    EXPECT_DOUBLE_EQ(GetRealPolygonSignedArea(m_unitSquare), 1.0);
    const std::vector<CRealPoint> reversed(m_unitSquare.rbegin(), m_unitSquare.rend());
    EXPECT_DOUBLE_EQ(GetRealPolygonSignedArea(reversed), -1.0);
    EXPECT_DOUBLE_EQ(GetRealPolygonSignedArea(m_ell), 7.0);
}

// (2, 2) is inside the bounding box of the L but in its notch, so a test against the box alone
// would fail here.
TEST_F(RealPolygonTest, PointInPolygon)
{
    EXPECT_FALSE(IsPointInRealPolygon({}, CRealPoint(0, 0)));
    EXPECT_TRUE(IsPointInRealPolygon(m_unitSquare, CRealPoint(0.5, 0.5)));
    EXPECT_FALSE(IsPointInRealPolygon(m_unitSquare, CRealPoint(1.5, 0.5)));
    EXPECT_TRUE(IsPointInRealPolygon(m_ell, CRealPoint(0.5, 3.5)));
    EXPECT_FALSE(IsPointInRealPolygon(m_ell, CRealPoint(2, 2)));
}

// A width or height taken from this box would be negative, so a caller has to deal with an empty
// list before using it.
TEST_F(RealPolygonTest, BoundingBoxOfNothingIsInverted)
{
    const CRealRect empty = GetRealBoundingBox({});
    EXPECT_GT(empty.m_left, empty.m_right);
    EXPECT_GT(empty.m_top, empty.m_bottom);
    EXPECT_EQ(GetRealBoundingBox(m_ell), CRealRect(0, 0, 4, 4));
}

// The L is checked as the weighted mean of its parts: (4 * 2 + 3 * 0.5) / 7 = 9.5 / 7 in x, and
// the same in y. The order of the corners must not matter. Points on one line have no area to
// divide by and still give their middle, (2, 2).
TEST_F(RealPolygonTest, CentroidOfAreaAndOfDegenerateLists)
{
    ExpectPoint(GetRealPolygonCentroid({CRealPoint(0, 0), CRealPoint(4, 0), CRealPoint(4, 2), CRealPoint(0, 2)}), 2, 1);
    ExpectPoint(GetRealPolygonCentroid(m_ell), 9.5 / 7.0, 9.5 / 7.0, "L");
    const std::vector<CRealPoint> reversed(m_ell.rbegin(), m_ell.rend());
    ExpectPoint(GetRealPolygonCentroid(reversed), 9.5 / 7.0, 9.5 / 7.0, "reversed L");
    ExpectPoint(GetRealPolygonCentroid({CRealPoint(0, 0), CRealPoint(2, 2), CRealPoint(4, 4)}), 2, 2, "no area");
    ExpectPoint(GetRealPolygonCentroid({}), 0, 0, "empty");
}

TEST_F(RealPolygonTest, PointInsideWhenTheCentroidIsOutside)
{
    const CRealPoint centroid = GetRealPolygonCentroid(m_ell);
    // Guards the premise: the centroid, about (1.36, 1.36), lies in the notch. Were it inside, the
    // call below could return it unchanged and prove nothing.
    ASSERT_FALSE(IsPointInRealPolygon(m_ell, centroid));
    const CRealPoint inside = GetPointInsideRealPolygon(m_ell, centroid);
    EXPECT_TRUE(IsPointInRealPolygon(m_ell, inside));
    ExpectPoint(GetPointInsideRealPolygon(m_ell, CRealPoint(0.5, 0.5)), 0.5, 0.5, "already inside");
    // A point beside the polygon's height still finds the middle row.
    EXPECT_TRUE(IsPointInRealPolygon(m_ell, GetPointInsideRealPolygon(m_ell, CRealPoint(10, 50))));
}

// Neighbouring sides share a corner, which must not count as a crossing, so the square and the
// triangle pass. In the third list the two diagonals cross at (5, 5).
TEST(RealPolygonSelfIntersectsTest, CrossingsNearSideEndsDoNotCount)
{
    EXPECT_FALSE(
        RealPolygonSelfIntersects({CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(10, 10), CRealPoint(0, 10)}));
    EXPECT_FALSE(RealPolygonSelfIntersects({CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(5, 10)}));
    EXPECT_TRUE(
        RealPolygonSelfIntersects({CRealPoint(0, 0), CRealPoint(10, 10), CRealPoint(10, 0), CRealPoint(0, 10)}));
    // A notch whose tip dips 0.05 below the base: the sides cross the base
    // within 0.1 of the tip.
    EXPECT_FALSE(RealPolygonSelfIntersects(
        {CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(10, 10), CRealPoint(5, -0.05), CRealPoint(0, 10)}));
    // With the tip at y = -1 the sides meet the base about 0.45 to its left and right, some 1.1
    // from the tip, and so they count.
    EXPECT_TRUE(RealPolygonSelfIntersects(
        {CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(10, 10), CRealPoint(5, -1), CRealPoint(0, 10)}));
}

// The corners run in the same sense as the unit square above, which matters to code that uses the
// sign of the area.
TEST(RealPolygonHelpersTest, RectToPolygonCornerOrder)
{
    const std::vector<CRealPoint> corners = RealRectToPolygon(CRealRect(1, 2, 3, 4));
    ASSERT_EQ(corners.size(), 4u);
    ExpectPoint(corners[0], 1, 2);
    ExpectPoint(corners[1], 3, 2);
    ExpectPoint(corners[2], 3, 4);
    ExpectPoint(corners[3], 1, 4);
}

// With distance 2 the two sides move inwards by 1, half of it, and meet at (9, 1). The end points
// get no counterpart, so a line of two points gives an empty list.
TEST(RealPolygonHelpersTest, OffsetPolylineCornersGivesOnePointPerInnerCorner)
{
    const std::vector<CRealPoint> moved
        = OffsetPolylineCorners({CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(10, 10)}, 2);
    ASSERT_EQ(moved.size(), 1u);
    ExpectPoint(moved[0], 9, 1);
    EXPECT_TRUE(OffsetPolylineCorners({CRealPoint(0, 0), CRealPoint(10, 0)}, 2).empty());
}

// The arguments are the coefficients of t³, t², t and 1, not control points. Fifteen samples make
// 14 steps, so sample 7 is at t = 0.5: x = 0.125 + 2 and y = 0.5 + 3.
TEST(RealPolygonHelpersTest, SampleRealCubicGivesFifteenPointsFromStartToEnd)
{
    const std::vector<CRealPoint> samples
        = SampleRealCubic(CRealPoint(1, 0), CRealPoint(0, 0), CRealPoint(0, 1), CRealPoint(2, 3));
    ASSERT_EQ(samples.size(), 15u);
    ExpectPoint(samples.front(), 2, 3);
    ExpectPoint(samples[7], 2.125, 3.5);
    ExpectPoint(samples.back(), 3, 4);
}

TEST(RealPolygonHelpersTest, SetIdentityMatrix3)
{
    // Both matrices start with values other than 0 and 1, so an element that is not written shows
    // up.
    double matrix[3][3] = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
    SetIdentityMatrix3(matrix);
    std::array<double, 9> flat;
    flat.fill(7);
    SetIdentityMatrix3(flat);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(matrix[r][c], r == c ? 1.0 : 0.0);
            EXPECT_EQ(flat[r * 3 + c], r == c ? 1.0 : 0.0);
        }
}

struct AlignCase {
    const char* name;
    double difference;
    double expectedX;
    bool aligned;
};

// The limit is strict: 199 snaps and 200 does not. A point already on the vertex does not move and
// is not entered in the set.
TEST(AlignPointsToVerticesTest, TakesVertexCoordinatesCloserThan200)
{
    const AlignCase cases[] = {
        {"already on the vertex", 0, 1000, false},
        {"199 away", 199, 1000, true},
        {"200 away", 200, 1200, false},
        {"199 the other way", -199, 1000, true},
    };
    for (const AlignCase& c : cases) {
        // y is 5000 away from the vertex, so it has to stay while x may snap: the axes are treated
        // separately.
        std::vector<CRealPoint> points{CRealPoint(1000 + c.difference, 5000)};
        std::set<int> aligned;
        AlignPointsToVertices(points, {CRealPoint(1000, 0)}, aligned);
        EXPECT_EQ(points[0].m_x, c.expectedX) << c.name;
        EXPECT_EQ(points[0].m_y, 5000) << c.name;
        EXPECT_EQ(aligned.count(0) == 1, c.aligned) << c.name;
    }
}

// The set is both input and output: index 0 is in it from the start, so that point stays although
// a vertex is only 50 away in x. For the second point, y = 2100 is 100 from 2000 but 50 from 2150.
TEST(AlignPointsToVerticesTest, SkipsAlignedPointsAndKeepsExactMatches)
{
    std::vector<CRealPoint> points{CRealPoint(1050, 2050), CRealPoint(1000, 2100), CRealPoint(3000, 3000)};
    std::set<int> aligned{0};
    AlignPointsToVertices(points, {CRealPoint(1000, 2000), CRealPoint(1100, 2150)}, aligned);
    ExpectPoint(points[0], 1050, 2050, "already aligned");
    // x matches the first vertex exactly and stays; y takes the nearer 2150.
    ExpectPoint(points[1], 1000, 2150, "partly aligned");
    ExpectPoint(points[2], 3000, 3000, "too far");
    EXPECT_EQ(aligned, (std::set<int>{0, 1}));
}

} // namespace
