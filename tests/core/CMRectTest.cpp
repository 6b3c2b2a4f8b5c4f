/*
 * Checks that integer rectangles count their border as inside, accept corners in either order, and
 * treat the all-zero rectangle as empty, both for containment and for union.
 */
#include "core/CMRect.h"

#include <gtest/gtest.h>

namespace {

struct ContainsCase {
    const char* name;
    CMRect rect;
    CMPoint point;
    bool expected;
};

TEST(CMRectTest, ContainsPointCountsTheBorderAndNormalisesCorners)
{
    const ContainsCase cases[] = {
        {"inside", CMRect(0, 0, 10, 10), CMPoint(5, 5), true},
        {"on the right border", CMRect(0, 0, 10, 10), CMPoint(10, 5), true},
        {"on a corner", CMRect(0, 0, 10, 10), CMPoint(0, 10), true},
        {"just outside", CMRect(0, 0, 10, 10), CMPoint(11, 5), false},
        {"reversed corners", CMRect(10, 10, 0, 0), CMPoint(5, 5), true},
        {"empty rectangle holds not even its own corner", CMRect(0, 0, 0, 0), CMPoint(0, 0), false},
        {"a point rectangle off the origin holds its point", CMRect(3, 3, 3, 3), CMPoint(3, 3), true},
    };
    for (const ContainsCase& c : cases)
        EXPECT_EQ(c.rect.m_ContainsPoint(c.point), c.expected) << c.name;
}

TEST(CMRectTest, UnionIgnoresEmptyOtherAndEmptySelfTakesTheOther)
{
    CMRect rect(1, 2, 3, 4);
    rect.m_Union(CMRect());
    EXPECT_EQ(rect, CMRect(1, 2, 3, 4));

    CMRect empty;
    // The result comes out with its corners sorted, and without the origin that the empty
    // rectangle would otherwise have added.
    empty.m_Union(CMRect(10, 20, 5, 6));
    EXPECT_EQ(empty, CMRect(5, 6, 10, 20));

    // Each side is widened on its own: left and bottom move to -5 and 40, top and right stay at 2
    // and 3.
    rect.m_Union(CMRect(-5, 3, 2, 40));
    EXPECT_EQ(rect, CMRect(-5, 2, 3, 40));
}

TEST(CMRectTest, UnionWithLeavesThisUnchanged)
{
    const CMRect rect(0, 0, 10, 10);
    EXPECT_EQ(rect.m_UnionWith(CMRect(20, 20, 15, 5)), CMRect(0, 0, 20, 20));
    EXPECT_EQ(rect, CMRect(0, 0, 10, 10));
    EXPECT_EQ(CMRect().m_UnionWith(CMRect()), CMRect());
}

} // namespace
