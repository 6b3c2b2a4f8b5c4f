// The paging arithmetic both plan lists share: when the next link is live,
// when a page asks the server for another batch, and where the previous page
// starts.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "api/cloud/PlanListRows.h"

namespace plan_list_paging_test {

using namespace Tarvex::editor::ui;

struct NextCase {
    uint32_t firstIndex;
    int32_t rowsShown;
    std::size_t planCount;
    bool moreOnServer;
    bool expected;
};

TEST(PlanListPaging, NextPageIsLiveWithAPlanPastThePageOrMoreOnTheServer)
{
    const NextCase cases[] = {
        {0, 0, 0, true, false},                               // nothing listed yet: nothing to page to
        {0, 10, 20, false, true},                             // plans past the page
        {10, 10, 20, false, false}, {10, 10, 20, true, true}, // the last listed plan shown, more to ask for
        {20, 3, 23, false, false},  {20, 3, 23, true, true},
    };
    for (const NextCase& c : cases) {
        EXPECT_EQ(PlanListHasNextPage(c.firstIndex, c.rowsShown, c.planCount, c.moreOnServer), c.expected)
            << c.firstIndex << " " << c.rowsShown << " " << c.planCount << " " << c.moreOnServer;
    }
}

struct BatchCase {
    uint32_t firstIndex;
    std::size_t planCount;
    bool moreOnServer;
    bool expected;
};

TEST(PlanListPaging, APageAsksForABatchWhenTwoPagesAreNotHeldAndTheServerHasMore)
{
    const BatchCase cases[] = {
        {10, 20, true, true},   // the page after needs plans 20..29
        {10, 30, true, false},  // two pages from here are held
        {10, 20, false, false}, // the server has no more
        {10, 0, true, false},   // the first batch is still to come
        {0xFFFFFFF0u, 20, true, true},
    };
    for (const BatchCase& c : cases) {
        EXPECT_EQ(PlanListWantsBatch(c.firstIndex, 10, c.planCount, c.moreOnServer), c.expected)
            << c.firstIndex << " " << c.planCount << " " << c.moreOnServer;
    }
}

TEST(PlanListPaging, ThePreviousPageNeverStartsBelowTheFirstPlan)
{
    EXPECT_EQ(PlanListPreviousFirst(20, 10), 10u);
    EXPECT_EQ(PlanListPreviousFirst(10, 10), 0u);
    EXPECT_EQ(PlanListPreviousFirst(4, 10), 0u);
    EXPECT_EQ(PlanListPreviousFirst(0, 10), 0u);
}

} // namespace plan_list_paging_test
