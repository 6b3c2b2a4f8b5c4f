/*
 * Checks that a coordinate whose sum, difference or negation does not fit int32 becomes 100000,
 * whichever way it overflowed, while the other coordinate keeps its proper value.
 */
#include "core/CMPoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct PointOpCase {
    const char* name;
    CMPoint result;
    CMPoint expected;
};

TEST(CMPointTest, OverflowingArithmeticGivesTheSubstitute)
{
    // The operators run while this table is built. kMax - 1 + 1 still fits and stays, but negating
    // kMin would need 2147483648, one more than kMax.
    const PointOpCase cases[] = {
        {"plain difference", CMPoint(5, -3) - CMPoint(2, 4), CMPoint(3, -7)},
        {"difference above int32", CMPoint(kMax, 0) - CMPoint(-1, 0), CMPoint(100000, 0)},
        {"difference below int32", CMPoint(0, kMin) - CMPoint(0, 1), CMPoint(0, 100000)},
        {"difference at the limit fits", CMPoint(kMax - 1, 0) - CMPoint(-1, 0), CMPoint(kMax, 0)},
        {"sum above int32", CMPoint(kMax, 1) + CMPoint(1, 1), CMPoint(100000, 2)},
        {"negation of the lowest int32", -CMPoint(kMin, 7), CMPoint(100000, -7)},
    };
    for (const PointOpCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

} // namespace
