#include "core/ItemNumbering.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberItemsById, RunningNumbersSkippingExcludedItems)
{
    std::map<std::int32_t, std::int32_t> expected = {{40, 1}, {12, 2}, {7, 3}};
    EXPECT_EQ(NumberItemsById({{40, false}, {99, true}, {12, false}, {7, false}}), expected);
    EXPECT_TRUE(NumberItemsById({}).empty());
    // A duplicated id (possible in files) keeps its first number; the running
    // number still moves on.
    std::map<std::int32_t, std::int32_t> duplicate = {{5, 1}, {6, 3}};
    EXPECT_EQ(NumberItemsById({{5, false}, {5, false}, {6, false}}), duplicate);
}

} // namespace
