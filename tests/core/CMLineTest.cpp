/*
 * Checks the integer line type, whose four numbers are an origin and a direction vector, not two
 * end points. The direction's length also gives the segment its end, which matters to the segment
 * test but not to the infinite-line ones. The cases fix three habits callers rely on: results are
 * whole numbers, a zero direction falls back to zero or to the line's own origin, and far
 * crossings are pinned.
 */
#include "core/CMLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CMLineTest, DistanceAlongIsSignedAndZeroWithoutDirection)
{
    const CMLine horizontal(0, 0, 10, 0);
    EXPECT_EQ(horizontal.m_DistanceAlong(CMPoint(5, 7)), 5);
    EXPECT_EQ(horizontal.m_DistanceAlong(CMPoint(-3, 2)), -3);
    EXPECT_EQ(horizontal.m_DistanceAlong(CMPoint(0, 9)), 0);
    // The projection is (3 x 3 + 4 x 4) / 5 = 5; the direction need not be of unit length.
    EXPECT_EQ(CMLine(0, 0, 3, 4).m_DistanceAlong(CMPoint(3, 4)), 5);
    EXPECT_EQ(CMLine(4, 4, 0, 0).m_DistanceAlong(CMPoint(100, 100)), 0);
}

TEST(CMLineTest, DistanceToPointIsUnsignedToTheInfiniteLine)
{
    EXPECT_EQ(CMLine(0, 0, 10, 0).m_DistanceToPoint(CMPoint(500, -7)), 7);
    // The cross product is 3 x -3 - 4 x 4 = -25, and 25 / 5 = 5; the mirrored point below gives
    // +25 and the same distance.
    EXPECT_EQ(CMLine(0, 0, 3, 4).m_DistanceToPoint(CMPoint(4, -3)), 5);
    EXPECT_EQ(CMLine(0, 0, 3, 4).m_DistanceToPoint(CMPoint(-4, 3)), 5);
}

struct IntersectCase {
    const char* name;
    CMLine line;
    CMLine other;
    CMPoint expected;
};

TEST(CMLineTest, IntersectHandlesDegenerateAxisAndFarCrossings)
{
    // In the truncated case 2t and t meet y = 10 - x at t = 10/3, so (6.67, 3.33) becomes (6, 3).
    // Pinning touches only the coordinate beyond one million: x = 2000000 turns into 999999 while
    // y stays 2000, so a pinned point no longer lies on the line.
    const IntersectCase cases[] = {
        {"vertical meets horizontal exactly", CMLine(5, 0, 0, 1), CMLine(0, 7, 1, 0), CMPoint(5, 7)},
        {"horizontal meets vertical exactly", CMLine(0, 7, 3, 0), CMLine(5, 0, 0, -2), CMPoint(5, 7)},
        {"general crossing truncated", CMLine(0, 0, 2, 1), CMLine(0, 10, 1, -1), CMPoint(6, 3)},
        {"same direction gives own origin", CMLine(0, 0, 1, 1), CMLine(5, 0, 2, 2), CMPoint(0, 0)},
        {"opposite direction gives own origin", CMLine(0, 0, 1, 1), CMLine(5, 0, -3, -3), CMPoint(0, 0)},
        {"zero direction gives own origin", CMLine(1, 2, 0, 0), CMLine(0, 0, 1, 0), CMPoint(1, 2)},
        {"other zero direction gives own origin", CMLine(1, 2, 1, 0), CMLine(3, 3, 0, 0), CMPoint(1, 2)},
        {"far positive coordinate pinned", CMLine(0, 0, 1000, 1), CMLine(2000000, 0, 0, 1), CMPoint(999999, 2000)},
        {"far negative coordinate keeps its sign", CMLine(0, 0, 1000, 1), CMLine(-2000000, 0, 0, 1),
         CMPoint(-999999, -2000)},
        {"exactly one million stays", CMLine(0, 0, 1000, 1), CMLine(1000000, 0, 0, 1), CMPoint(1000000, 1000)},
    };
    for (const IntersectCase& c : cases)
        EXPECT_EQ(c.line.m_Intersect(c.other), c.expected) << c.name;
}

struct SegmentCase {
    const char* name;
    CMLine other;
    int bothSegments;
    bool expected;
};

TEST(CMLineTest, IntersectSegmentsAllowsOneUnitAndChecksTheOtherBoxOnlyWithTheFlag)
{
    const CMLine segment(0, 0, 10, 0);
    // The segment ends at x = 10, so a crossing at 11 is accepted and one at 12 is not. The other
    // line starting at y = 5 never reaches y = 0, which counts against it only when the flag is
    // set.
    const SegmentCase cases[] = {
        {"plain crossing", CMLine(5, -5, 0, 10), 1, true},
        {"one unit beyond the end", CMLine(11, -5, 0, 10), 1, true},
        {"two units beyond the end", CMLine(12, -5, 0, 10), 1, false},
        {"other segment misses, flag off", CMLine(5, 5, 0, 10), 0, true},
        {"other segment misses, flag on", CMLine(5, 5, 0, 10), 1, false},
        {"parallel", CMLine(0, 5, 10, 0), 0, false},
    };
    for (const SegmentCase& c : cases) {
        // Starting at (-1, -1) proves that an accepted crossing was really written, as y must
        // become 0.
        CMPoint crossing(-1, -1);
        EXPECT_EQ(segment.m_IntersectSegments(c.other, crossing, c.bothSegments), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(crossing.m_y, 0) << c.name;
        }
    }
}

TEST(CMLineTest, LengthIsTruncated)
{
    EXPECT_EQ(CMLine(7, 7, 3, 4).m_Length(), 5);
    EXPECT_EQ(CMLine(0, 0, 1, 1).m_Length(), 1);
    EXPECT_EQ(CMLine(0, 0, 0, 0).m_Length(), 0);
}

TEST(CMLineTest, OffsetFromLineIsExactOnAxes)
{
    EXPECT_EQ(CMLine(0, 0, 10, 0).m_OffsetFromLine(CMPoint(3, -7)), CMPoint(0, -7));
    EXPECT_EQ(CMLine(0, 0, 0, 5).m_OffsetFromLine(CMPoint(4, 9)), CMPoint(4, 0));
    // The foot of (0, 2) on the diagonal is (1, 1), and the point minus its foot is (-1, 1).
    EXPECT_EQ(CMLine(0, 0, 1, 1).m_OffsetFromLine(CMPoint(0, 2)), CMPoint(-1, 1));
    EXPECT_EQ(CMLine(0, 0, 3, 4).m_OffsetFromLine(CMPoint(3, 4)), CMPoint(0, 0));
}

TEST(CMLineTest, PointAtDistance)
{
    // Ten units along (3, 4), whose length is 5, is twice the direction.
    EXPECT_EQ(CMLine(0, 0, 3, 4).m_PointAtDistance(10), CMPoint(6, 8));
    EXPECT_EQ(CMLine(5, 6, 3, 4).m_PointAtDistance(0), CMPoint(5, 6));
    EXPECT_EQ(CMLine(2, 2, 0, -5).m_PointAtDistance(3), CMPoint(2, -1));
    EXPECT_EQ(CMLine(0, 0, 10, 0).m_PointAtDistance(-4), CMPoint(-4, 0));
    EXPECT_EQ(CMLine(9, 9, 0, 0).m_PointAtDistance(4), CMPoint(9, 9));
}

} // namespace
