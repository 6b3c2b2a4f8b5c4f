/*
 * Checks the integer plane geometry: side of a line, angle, turning and length of vectors,
 * comparison of directions, points in polygons and measures relative to an item's line. Most tests
 * run a table of named cases through one function and compare exactly, since axes, diagonals and
 * quarter turns have results free of rounding. Other results are rounded or truncated to int32,
 * and where a value does not fit, the tests expect the substitute 100000. Functions that change a
 * vector in place get a copy of the table's entry.
 */
#include "core/IntegerGeometry.h"

#include "core/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The lowest value has no positive counterpart in int32, so turning or measuring it needs a wider
// type.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct CrossCase {
    const char* name;
    // The line runs from a to b, and p is the point whose side is asked for.
    CMPoint a, b, p;
    int expected;
};

// Products of 33-bit differences overflow 64 bits; each case here would get
// the wrong sign (or 0) in 64-bit arithmetic.
TEST(CrossProductSignTest, ExactAtTheLimits)
{
    // The sign is that of (b - a) x (p - a), positive to the left of the line: for the first case
    // 1 * 1 - 0 * 0 = 1. Swapping a and b flips it, as the reversed line shows. In the long edge
    // case the differences are (2^32 - 1, 1) and (2^32 - 1, 0), so the product is -(2^32 - 1) and
    // the sign -1.
    const CrossCase cases[] = {
        {"left of the x axis", {0, 0}, {1, 0}, {0, 1}, 1},
        {"right of the x axis", {0, 0}, {1, 0}, {0, -1}, -1},
        {"on the line, beyond b", {0, 0}, {1, 1}, {5, 5}, 0},
        {"coincident points", {7, 7}, {7, 7}, {7, 7}, 0},
        {"corner to corner, left", {kMin, kMin}, {kMax, kMax}, {kMin, kMax}, 1},
        {"corner to corner, right", {kMin, kMin}, {kMax, kMax}, {kMax, kMin}, -1},
        {"corner to corner, on it", {kMin, kMin}, {kMax, kMax}, {0, 0}, 0},
        // (2^32 - 1) * (2^32 - 1) against (2^32 - 2) * 2^32: differ by 1.
        {"one unit off the diagonal", {kMin, kMin}, {kMax, kMax}, {kMax, kMax - 1}, -1},
        {"one unit off the diagonal, other side", {kMin, kMin}, {kMax, kMax}, {kMax - 1, kMax}, 1},
        {"reversed line", {kMax, kMax}, {kMin, kMin}, {kMin, kMax}, -1},
        {"long edge, point a unit aside", {kMin, 0}, {kMax, 1}, {kMax, 0}, -1},
        {"long edge, point on its far end", {kMin, 0}, {kMax, 1}, {kMax, 1}, 0},
    };
    for (const CrossCase& c : cases)
        EXPECT_EQ(CrossProductSign(c.a, c.b, c.p), c.expected) << c.name;
}

struct VectorAngleCase {
    CMPoint vector;
    double expected;
};

TEST(GetVectorAngleTest, AxesAndDiagonalsAreExact)
{
    // Angles grow from the positive x axis towards positive y and stay below a whole turn. The
    // zero vector has no direction and by convention gives pi, not 0, so callers that care must
    // test for it first.
    const VectorAngleCase cases[] = {
        {CMPoint(1, 0), 0.0},
        {CMPoint(-1, 0), kPi},
        {CMPoint(0, 0), kPi},
        {CMPoint(0, 1), kPi / 2.0},
        {CMPoint(0, -1), 3.0 * kPi / 2.0},
        {CMPoint(3, 3), kPi / 4.0},
        {CMPoint(-3, -3), 5.0 * kPi / 4.0},
        {CMPoint(2, -2), 7.0 * kPi / 4.0},
        {CMPoint(-2, 2), 3.0 * kPi / 4.0},
        {CMPoint(kMin, 0), kPi},
    };
    for (const VectorAngleCase& c : cases)
        EXPECT_EQ(GetVectorAngle(c.vector), c.expected) << c.vector.m_x << "," << c.vector.m_y;
}

TEST(GetVectorAngleTest, OtherVectorsUseSinglePrecisionMovedIntoOneTurn)
{
    // The arctangent is about -1.107 and becomes about 5.176. It must be taken in float and the
    // turn added in double; doing either in the other precision could change the last bits, and
    // the comparison is exact.
    const double expected = static_cast<double>(std::atan2(-2.0f, 1.0f)) + kTwoPi;
    EXPECT_EQ(GetVectorAngle(CMPoint(1, -2)), expected);
    EXPECT_EQ(GetVectorAngle(CMPoint(1, 2)), static_cast<double>(std::atan2(2.0f, 1.0f)));
    // These cover both lower quadrants, where the arctangent is negative and must be moved, and an
    // upper one, where it must not.
    for (const CMPoint& v : {CMPoint(-5, -1), CMPoint(7, -300), CMPoint(-1, 9)}) {
        const double angle = GetVectorAngle(v);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, kTwoPi);
    }
}

TEST(GetVectorAngleTest, NearlyEqualVectorsGiveNearlyEqualAngles)
{
    // One is a diagonal with its exact value, the other goes through atan2;
    // both must lie in the same range.
    EXPECT_NEAR(GetVectorAngle(CMPoint(1000, -999)), GetVectorAngle(CMPoint(1000, -1000)), 0.01);
    // The arctangent of the first is about -3.1406, which becomes 3.1426 after a whole turn is
    // added, close to the pi of the axis. Left negative, it would be almost a whole turn off.
    EXPECT_NEAR(GetVectorAngle(CMPoint(-1000, -1)), GetVectorAngle(CMPoint(-1000, 0)), 0.01);
}

struct RotateCase {
    const char* name;
    CMPoint vector;
    double angle;
    CMPoint expected;
};

TEST(RotateVectorTest, QuarterTurnsAreExactAndOverflowGivesTheSubstitute)
{
    // Angles within 0.01 of a multiple of a quarter turn are treated as that multiple. Without
    // this, 0.009 would lift the end of (1000000, 0) by about 9000. The substitute replaces each
    // component by itself: (2000000000, 2000000000) turned by an eighth has x = 0, which stays,
    // and y of about 2.83e9, which exceeds int32 and becomes 100000.
    const RotateCase cases[] = {
        {"quarter turn within 0.01", CMPoint(1, 0), kPi / 2.0 + 0.009, CMPoint(0, 1)},
        {"minus a quarter turn", CMPoint(1, 0), -kPi / 2.0, CMPoint(0, -1)},
        {"half turn", CMPoint(3, -4), kPi, CMPoint(-3, 4)},
        {"three quarters within 0.01", CMPoint(1, 0), 3.0 * kPi / 2.0 - 0.005, CMPoint(0, -1)},
        {"almost a whole turn is none", CMPoint(5, 6), kTwoPi - 0.005, CMPoint(5, 6)},
        {"tiny angle is none", CMPoint(1000000, 0), 0.009, CMPoint(1000000, 0)},
        {"eighth turn rounds", CMPoint(1000, 0), kPi / 4.0, CMPoint(707, 707)},
        {"half turn of the lowest int32", CMPoint(kMin, 0), kPi, CMPoint(100000, 0)},
        {"result beyond int32", CMPoint(2000000000, 2000000000), kPi / 4.0, CMPoint(0, 100000)},
    };
    for (const RotateCase& c : cases) {
        CMPoint v = c.vector;
        RotateVector(v, c.angle);
        EXPECT_EQ(v, c.expected) << c.name;
    }
}

struct LengthCase {
    const char* name;
    CMPoint vector;
    int32_t length;
    CMPoint expected;
};

TEST(SetVectorLengthTest, AxisVectorsExactOthersTruncated)
{
    // Vectors off the axes are scaled by the new length over the old: (3, 4) has length 5, so 10
    // doubles it and -10 gives (-6, -8). For (1, 1) the components would be 7.07 and are cut to 7.
    // The zero vector has no length to divide by and is set pointing down instead.
    const LengthCase cases[] = {
        {"zero vector points down", CMPoint(0, 0), 5, CMPoint(0, -5)},
        {"downward vertical", CMPoint(0, -3), 5, CMPoint(0, -5)},
        {"upward vertical", CMPoint(0, 3), 5, CMPoint(0, 5)},
        {"leftward horizontal", CMPoint(-4, 0), 5, CMPoint(-5, 0)},
        {"diagonal", CMPoint(3, 4), 10, CMPoint(6, 8)},
        {"truncated", CMPoint(1, 1), 10, CMPoint(7, 7)},
        {"length zero", CMPoint(3, 4), 0, CMPoint(0, 0)},
        {"length zero on an axis", CMPoint(0, 4), 0, CMPoint(0, 0)},
        {"negative length reverses vertical", CMPoint(0, 2), -5, CMPoint(0, -5)},
        {"negative length reverses diagonal", CMPoint(3, 4), -10, CMPoint(-6, -8)},
    };
    for (const LengthCase& c : cases) {
        CMPoint v = c.vector;
        // The return value is the new y, so it must match the vector changed in place.
        const int32_t y = SetVectorLength(v, c.length);
        EXPECT_EQ(v, c.expected) << c.name;
        EXPECT_EQ(y, c.expected.m_y) << c.name;
    }
}

struct DirectionCase {
    const char* name;
    CMPoint a;
    CMPoint b;
    bool same;
    bool opposite;
};

TEST(DirectionTest, SameAndOppositeDirection)
{
    // Off the axes the ratio of the two slopes must lie strictly between 0.98 and 1.02, and the
    // signs then tell same from opposite: (-3, 6) and (1, -2) both have slope -2 but point apart.
    // A vector on an axis matches only another on the same axis, so (1, 0) and (500, 1) are
    // neither, however small the angle. A zero vector has no direction and matches nothing.
    const DirectionCase cases[] = {
        {"equal diagonals", CMPoint(1, 1), CMPoint(2, 2), true, false},
        {"ratio 1.01", CMPoint(101, 100), CMPoint(1, 1), true, false},
        {"ratio exactly 1.02 is outside", CMPoint(51, 50), CMPoint(1, 1), false, false},
        {"ratio exactly 0.98 is outside", CMPoint(49, 50), CMPoint(1, 1), false, false},
        {"same horizontal", CMPoint(1, 0), CMPoint(5, 0), true, false},
        {"opposite horizontal", CMPoint(1, 0), CMPoint(-5, 0), false, true},
        {"same vertical", CMPoint(0, 3), CMPoint(0, 7), true, false},
        {"opposite vertical", CMPoint(0, 3), CMPoint(0, -1), false, true},
        {"perpendicular axes", CMPoint(1, 0), CMPoint(0, 1), false, false},
        {"axis against slope", CMPoint(1, 0), CMPoint(500, 1), false, false},
        {"reversed diagonal", CMPoint(1, 1), CMPoint(-2, -2), false, true},
        {"reversed slope", CMPoint(-3, 6), CMPoint(1, -2), false, true},
        {"zero vectors", CMPoint(0, 0), CMPoint(0, 0), false, false},
        {"one zero vector", CMPoint(0, 0), CMPoint(1, 0), false, false},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(IsSameDirection(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(IsOppositeDirection(c.a, c.b), c.opposite) << c.name;
    }
}

class IntegerPolygonTest : public testing::Test {
protected:
    // The corners are listed once, without repeating the first; the edge from the last back to the
    // first is implied.
    const std::vector<CMPoint> m_square{CMPoint(0, 0), CMPoint(100, 0), CMPoint(100, 100), CMPoint(0, 100)};
    // An L: the square without its top right quarter.
    const std::vector<CMPoint> m_ell{CMPoint(0, 0),   CMPoint(100, 0),  CMPoint(100, 50),
                                     CMPoint(50, 50), CMPoint(50, 100), CMPoint(0, 100)};
};

TEST_F(IntegerPolygonTest, InsideOrOnPolygonEdgeFlag)
{
    // The flag decides for points on the border: (100, 50) on the right edge is outside without it
    // and inside with it, and so is the corner (0, 0) with it.
    const CMPoint* p = m_square.data();
    EXPECT_TRUE(IsPointInsideOrOnPolygon(p, 4, CMPoint(50, 50), false, 10000));
    EXPECT_FALSE(IsPointInsideOrOnPolygon(p, 4, CMPoint(100, 50), false, 10000));
    EXPECT_TRUE(IsPointInsideOrOnPolygon(p, 4, CMPoint(100, 50), true, 10000));
    EXPECT_TRUE(IsPointInsideOrOnPolygon(p, 4, CMPoint(0, 0), true, 10000));
    EXPECT_FALSE(IsPointInsideOrOnPolygon(p, 4, CMPoint(150, 50), true, 10000));
    // A ray through a vertex counts that vertex once.
    EXPECT_TRUE(IsPointInsideOrOnPolygon(m_ell.data(), m_ell.size(), CMPoint(25, 50), false, 10000));
    // This point lies in the quarter cut out of the L, inside its bounding box but outside the
    // shape.
    EXPECT_FALSE(IsPointInsideOrOnPolygon(m_ell.data(), m_ell.size(), CMPoint(75, 75), false, 10000));
    // A polygon without corners contains nothing, even with the border flag set, and its null
    // pointer must not be read.
    EXPECT_FALSE(IsPointInsideOrOnPolygon(nullptr, 0, CMPoint(0, 0), true, 10000));
}

TEST_F(IntegerPolygonTest, InsideOrOnPolygonRayHasAtLeastTenThousandUnits)
{
    // The point is inside, yet the answer depends on the ray. From x = 1000 a ray of 10000 ends at
    // 11000, before the edge at 15000, meets no edge and reports outside; one of 20000 ends at
    // 21000 and crosses once. Callers must pass a length greater than the extent of their polygon.
    const std::vector<CMPoint> wide{CMPoint(0, 0), CMPoint(15000, 0), CMPoint(15000, 100), CMPoint(0, 100)};
    // The right edge lies 14000 away: a ray of 10000 (also when asked for
    // less) does not reach it, one of 20000 does.
    EXPECT_FALSE(IsPointInsideOrOnPolygon(wide.data(), wide.size(), CMPoint(1000, 50), false, 500));
    EXPECT_FALSE(IsPointInsideOrOnPolygon(wide.data(), wide.size(), CMPoint(1000, 50), false, 10000));
    EXPECT_TRUE(IsPointInsideOrOnPolygon(wide.data(), wide.size(), CMPoint(1000, 50), false, 20000));
}

TEST_F(IntegerPolygonTest, InsidePolygon)
{
    EXPECT_FALSE(IsPointInsidePolygon({}, CMPoint(0, 0)));
    // One unit from two edges is still inside.
    EXPECT_TRUE(IsPointInsidePolygon(m_square, CMPoint(1, 99)));
    EXPECT_FALSE(IsPointInsidePolygon(m_square, CMPoint(-1, 50)));
    EXPECT_TRUE(IsPointInsidePolygon(m_ell, CMPoint(25, 75)));
    EXPECT_FALSE(IsPointInsidePolygon(m_ell, CMPoint(75, 75)));
}

TEST(ItemFrameTest, OffsetAlongItemNormalOnlyOnTheNormalSide)
{
    const CMLine horizontal(0, 0, 1000, 0);
    EXPECT_EQ(GetOffsetAlongItemNormal(horizontal, CMPoint(500, 300)), 300);
    EXPECT_EQ(GetOffsetAlongItemNormal(horizontal, CMPoint(500, -300)), 0);
    EXPECT_EQ(GetOffsetAlongItemNormal(horizontal, CMPoint(500, 0)), 0);
    // The normal points to the left of the line's direction, here (-1, 1) scaled to length 1. The
    // point (0, 1000) lies 1000 / sqrt(2) = 707.1 along it, cut to 707; the point on the other
    // side gives 0 and not -707.
    const CMLine diagonal(0, 0, 1000, 1000);
    EXPECT_EQ(GetOffsetAlongItemNormal(diagonal, CMPoint(0, 1000)), 707);
    EXPECT_EQ(GetOffsetAlongItemNormal(diagonal, CMPoint(1000, 0)), 0);
}

TEST(ItemFrameTest, MeasureDragAcrossItem)
{
    // Only the movement across the frame counts: the first drag also goes 690 along it, which is
    // dropped, and the second runs from -300 to 200, which makes 500.
    const CMLine frame(0, 0, 1000, 0);
    // Positive across is the frame's right-hand side (dy, -dx).
    EXPECT_EQ(MeasureDragAcrossItem(frame, CMPoint(10, 0), CMPoint(700, -300)), -300);
    EXPECT_EQ(MeasureDragAcrossItem(frame, CMPoint(10, -300), CMPoint(10, 200)), 500);
    // A frame without a direction has no across, so the substitute is returned.
    EXPECT_EQ(MeasureDragAcrossItem(CMLine(5, 5, 0, 0), CMPoint(10, 0), CMPoint(10, 300)), 100000);
    // The distance of 2^32 - 1 does not fit into int32 and gives the substitute as well.
    EXPECT_EQ(MeasureDragAcrossItem(frame, CMPoint(0, std::numeric_limits<int32_t>::max()), CMPoint(0, kMin)), 100000);
}

} // namespace
