/*
 * Checks that real rectangles count their edges as inside, also with reversed corners, and that
 * rounding works on each side separately.
 */
#include "core/CRealRect.h"

#include <gtest/gtest.h>

namespace {

TEST(CRealRectTest, ContainsPointCountsEdges)
{
    const CRealRect rect(0, 0, 10.5, 5);
    EXPECT_TRUE(rect.m_ContainsPoint(CRealPoint(10.5, 5)));
    EXPECT_TRUE(rect.m_ContainsPoint(CRealPoint(0, 2)));
    EXPECT_FALSE(rect.m_ContainsPoint(CRealPoint(10.6, 2)));
    EXPECT_TRUE(CRealRect(10, 10, 0, 0).m_ContainsPoint(CRealPoint(5, 5)));
}

TEST(CRealRectTest, RoundGoesToNearestWithHalvesAwayFromZero)
{
    EXPECT_EQ(CRealRect(0.5, -0.5, 10.49, -2.51).m_Round(), CMRect(1, -1, 10, -3));
}

} // namespace
