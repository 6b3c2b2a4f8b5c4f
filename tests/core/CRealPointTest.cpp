#include "core/CRealPoint.h"

#include <gtest/gtest.h>

namespace {

TEST(CRealPointTest, IntegerPointsPassThroughSinglePrecision)
{
    // 16777217 is the first whole number a float cannot hold.
    EXPECT_EQ(CRealPoint::m_FromIntPoint(CMPoint(16777217, -3)), CRealPoint(16777216.0, -3.0));
    EXPECT_EQ(CRealPoint::m_FromIntPoint(CMPoint(123456, 7)), CRealPoint(123456.0, 7.0));
}

} // namespace
