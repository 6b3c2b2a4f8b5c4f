/*
 * Checks the floating-point line, again an origin plus a direction. Unlike exact geometry it works
 * with small tolerances: nearly vertical directions are taken as vertical, nearly zero ones as
 * having no direction, and lines a thousandth apart as the same. m_Intersect reports success
 * through its return value and the crossing through its second argument.
 */
#include "core/CRealLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CRealLineTest, DistanceAlongIsSignedButTinyDistancesAreUnsigned)
{
    const CRealLine line(0, 0, 10, 0);
    EXPECT_DOUBLE_EQ(line.m_DistanceAlong(CRealPoint(4, 3)), 4.0);
    EXPECT_DOUBLE_EQ(line.m_DistanceAlong(CRealPoint(-4, 3)), -4.0);
    // The projection is -0.0005, but so close to the origin the sign is dropped.
    EXPECT_DOUBLE_EQ(line.m_DistanceAlong(CRealPoint(-0.0005, 7)), 0.0005);
    EXPECT_DOUBLE_EQ(CRealLine(1, 1, 0, 0).m_DistanceAlong(CRealPoint(5, 5)), 0.0);
}

struct RealIntersectCase {
    const char* name;
    CRealLine line;
    CRealLine other;
    bool valid;
    double x;
    double y;
};

TEST(CRealLineTest, IntersectValidityClampAndAxisExactness)
{
    // In the far case x is pinned to -999999 while y keeps the true crossing's -2000.001. In the
    // near-vertical case x is the line's own 7.25, but y still comes from the slanted line: 10.25
    // / 0.9995 = 10.2551276, not 10.25.
    const RealIntersectCase cases[] = {
        {"vertical meets horizontal", CRealLine(5, 0, 0, 1), CRealLine(0, 7, 3, 0), true, 5, 7},
        {"general", CRealLine(0, 0, 2, 1), CRealLine(0, 10, 1, -1), true, 20.0 / 3.0, 10.0 / 3.0},
        {"parallel", CRealLine(0, 0, 1, 1), CRealLine(0, 5, 2, 2), false, 0, 0},
        {"opposite", CRealLine(0, 0, 1, 1), CRealLine(0, 5, -2, -2), false, 0, 0},
        {"nearly zero direction", CRealLine(3, 3, 0.0009, -0.0009), CRealLine(0, 0, 1, 0), false, 0, 0},
        {"far crossing keeps its sign", CRealLine(0, 0, 1000, 1), CRealLine(-2000000, 0, 0.5, 1000), true, -999999,
         -2000.001},
        {"near vertical takes its x", CRealLine(7.25, 0, 0.0005, 1), CRealLine(0, 3, 1, 1), true, 7.25, 10.2551276},
    };
    for (const RealIntersectCase& c : cases) {
        // Failed cases expect (0, 0), so m_Intersect must overwrite this start value even when it
        // returns false.
        CRealPoint crossing(-1, -1);
        EXPECT_EQ(c.line.m_Intersect(c.other, crossing), c.valid) << c.name;
        EXPECT_NEAR(crossing.m_x, c.x, 1e-6) << c.name;
        EXPECT_NEAR(crossing.m_y, c.y, 1e-3) << c.name;
    }
}

TEST(CRealLineTest, IsNearSegmentUsesToleranceAndMargin)
{
    const CRealLine segment(0, 0, 100, 0);
    EXPECT_TRUE(segment.m_IsNearSegment(CRealPoint(50, 4), 5, 0));
    // The tolerance is exclusive: a point exactly 5 away is not near.
    EXPECT_FALSE(segment.m_IsNearSegment(CRealPoint(50, 5), 5, 0));
    // A margin of 4 stretches the segment to -4..104, so -3 is accepted; without it the same point
    // is refused.
    EXPECT_TRUE(segment.m_IsNearSegment(CRealPoint(-3, 1), 5, 4));
    EXPECT_FALSE(segment.m_IsNearSegment(CRealPoint(-3, 1), 5, 0));
    // A negative margin keeps points away from both ends.
    EXPECT_FALSE(segment.m_IsNearSegment(CRealPoint(5, 0), 5, -10));
    EXPECT_FALSE(segment.m_IsNearSegment(CRealPoint(95, 0), 5, -10));
    // With a margin of -10 only 10..90 is left.
    EXPECT_TRUE(segment.m_IsNearSegment(CRealPoint(50, 0), 5, -10));
}

TEST(CRealLineTest, IsSameLineWithinAThousandth)
{
    const CRealLine line(1, 2, 3, 4);
    // Each of the four numbers is compared on its own, here with differences of 0.0009.
    EXPECT_TRUE(line.m_IsSameLine(CRealLine(1.0009, 2, 3, 3.9991)));
    EXPECT_FALSE(line.m_IsSameLine(CRealLine(1.002, 2, 3, 4)));
}

TEST(CRealLineTest, OffsetFromLine)
{
    // A direction of 1e-8 across 5 counts as vertical, which is why the offset is compared
    // exactly, not within a tolerance.
    const CRealPoint nearVertical = CRealLine(0, 0, 1e-8, 5).m_OffsetFromLine(CRealPoint(3, 9));
    EXPECT_EQ(nearVertical.m_x, 3.0);
    EXPECT_EQ(nearVertical.m_y, 0.0);
    const CRealPoint horizontal = CRealLine(0, 2, 5, 0).m_OffsetFromLine(CRealPoint(3, 9));
    EXPECT_EQ(horizontal.m_x, 0.0);
    EXPECT_EQ(horizontal.m_y, 7.0);
    const CRealPoint diagonal = CRealLine(0, 0, 1, 1).m_OffsetFromLine(CRealPoint(0, 2));
    EXPECT_NEAR(diagonal.m_x, -1.0, 1e-12);
    EXPECT_NEAR(diagonal.m_y, 1.0, 1e-12);
    EXPECT_NEAR(diagonal.m_Length(), 1.4142135623730951, 1e-12);
}

} // namespace
