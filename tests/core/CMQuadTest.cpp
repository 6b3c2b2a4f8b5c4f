/*
 * Checks point containment and the bounding box of four-cornered shapes, using shapes for which a
 * test against the box alone would give wrong answers.
 */
#include "core/CMQuad.h"

#include <gtest/gtest.h>

namespace {

struct QuadCase {
    const char* name;
    CMPoint point;
    bool expected;
};

TEST(CMQuadTest, ContainsPointOfARotatedSquareCountsTheOutline)
{
    // Inside means |x| + |y| <= 10: (4, 5) gives 9, (5, 5) lies on the edge with 10, and (6, 6)
    // gives 12.
    const CMQuad diamond(CMPoint(0, -10), CMPoint(10, 0), CMPoint(0, 10), CMPoint(-10, 0));
    const QuadCase cases[] = {
        {"centre", CMPoint(0, 0), true},
        {"inside near an edge", CMPoint(4, 5), true},
        {"on an edge", CMPoint(5, 5), true},
        {"on a corner", CMPoint(10, 0), true},
        {"outside the edge, inside the box", CMPoint(6, 6), false},
        {"outside the box", CMPoint(11, 0), false},
    };
    for (const QuadCase& c : cases)
        EXPECT_EQ(diamond.m_ContainsPoint(c.point), c.expected) << c.name;
}

TEST(CMQuadTest, ContainsPointOfAConcaveQuad)
{
    // The corner (4, 5) cuts a notch into the left side, so (2, 5) is outside though the box holds
    // it.
    const CMQuad dart(CMPoint(0, 0), CMPoint(10, 5), CMPoint(0, 10), CMPoint(4, 5));
    EXPECT_FALSE(dart.m_ContainsPoint(CMPoint(2, 5)));
    EXPECT_TRUE(dart.m_ContainsPoint(CMPoint(6, 5)));
}

TEST(CMQuadTest, BoundingRectHoldsAllCorners)
{
    const CMQuad quad(CMPoint(3, -1), CMPoint(8, 4), CMPoint(-2, 9), CMPoint(0, 0));
    EXPECT_EQ(quad.m_GetBoundingRect(), CMRect(-2, -1, 8, 9));
}

} // namespace
