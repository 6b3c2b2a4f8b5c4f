// Stair segments: step counts, where a flight breaks, handrail, arrow, and
// the answers of the three segment kinds.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "StairsTestSupport.h"

using namespace stairstest;
using Tarvex::StairSegmentList;
using Tarvex::StairSegmentStraight;

namespace {

// A stairs item for the segments to read, and flights made by hand.
struct SegmentFixture : itemtest::RoomFixture {
    std::shared_ptr<Tarvex::RoomItemStairsNormal> stairs = MakeStairs(*this, {{0, 2000}});

    std::shared_ptr<StairSegmentStraight> Flight(double run, double width = 1000)
    {
        auto flight = Tarvex::MakeStraightSegment(stairs);
        flight->m_across = CRealPoint(0, width);
        flight->m_along = CRealPoint(run, 0);
        return flight;
    }
    // A list in which the flight is not the first segment, so it holds no
    // bottom step.
    StairSegmentList Behind(const std::shared_ptr<StairSegmentStraight>& flight)
    {
        return {Flight(1000), flight};
    }
};

} // namespace

TEST(StairSegment, StepCountsAndGoings)
{
    struct Case {
        double run;
        int32_t steps;
    };
    const Case cases[] = {
        {2600, 13}, {150, 1}, {4000, 15}, {399.4, 1}, {399.5, 2}, {200, 1}, {0, 1}, {3199.4, 15}, {1e300, 15},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tarvex::StairFlightStepCount(c.run), c.steps) << c.run;

    SegmentFixture f;
    auto flight = f.Flight(4000);
    EXPECT_EQ(flight->m_GetStepCount(), 15);
    flight->m_CreateOwnFloorLayout({flight}, -1, 0);
    const auto& first = flight->m_ownFloorLayout->m_treadsBefore.at(1);
    EXPECT_NEAR(first[1].m_x - first[0].m_x, 266.6666666, 1e-6);
}

TEST(StairSegment, BottomStepWidening)
{
    struct Case {
        int32_t firstStep;
        double rightSide; // y of the bottom step's far side (width 1000)
        double leftSide;  // y of its near side
    };
    const Case cases[] = {{0, 1066.6666666666667, 0}, {1, 1066.6666666666667, -66.66666666666667}, {2, 1000, 0}};
    for (const Case& c : cases) {
        SegmentFixture f;
        f.stairs->m_firstStep = c.firstStep;
        auto flight = f.Flight(2000);
        flight->m_CreateOwnFloorLayout({flight}, -1, 0);
        const auto& treads = flight->m_ownFloorLayout->m_treadsBefore;
        ASSERT_EQ(treads.size(), 10u);
        EXPECT_DOUBLE_EQ(treads[0][2].m_y, c.rightSide) << c.firstStep;
        EXPECT_DOUBLE_EQ(treads[0][3].m_y, c.rightSide);
        EXPECT_DOUBLE_EQ(treads[0][0].m_y, c.leftSide);
        // The other steps keep the width.
        EXPECT_DOUBLE_EQ(treads[1][2].m_y, 1000);
        EXPECT_DOUBLE_EQ(treads[1][0].m_y, 0);
    }
    // Stairs leading down have their bottom step at the end of a lone flight.
    SegmentFixture f;
    f.stairs->m_subType = 1;
    auto flight = f.Flight(2000);
    flight->m_CreateOwnFloorLayout({flight}, -1, 0);
    const auto& treads = flight->m_ownFloorLayout->m_treadsBefore;
    EXPECT_DOUBLE_EQ(treads[0][2].m_y, 1000);
    EXPECT_DOUBLE_EQ(treads[9][2].m_y, 1066.6666666666667);
}

TEST(StairSegment, BrokenPartOfAFlight)
{
    struct Case {
        const char* name;
        bool first;     // the flight is the first segment of stairs going up
        double run;
        double at;
        size_t before;
        size_t after;
        bool broken;
    };
    const Case cases[] = {
        {"middle of ten steps", false, 2000, 1000, 4, 3, true},
        {"first step, bottom kept whole", true, 2000, 10, 1, 8, true},
        {"second step, bottom kept whole", true, 2000, 250, 1, 7, true},
        {"start of a later flight", false, 2000, 0, 0, 8, true},
        {"last step", false, 2000, 1990, 8, 0, true},
        {"no break", false, 2000, -1, 10, 0, false},
        {"at the end", false, 2000, 2000, 10, 0, false},
        {"one bottom step cannot break", true, 300, 100, 1, 0, false},
    };
    for (const Case& c : cases) {
        SegmentFixture f;
        auto flight = f.Flight(c.run);
        StairSegmentList list = c.first ? StairSegmentList{flight} : f.Behind(flight);
        flight->m_CreateOwnFloorLayout(list, c.at, c.broken ? 1 : 0);
        const auto& layout = *flight->m_ownFloorLayout;
        EXPECT_EQ(layout.m_treadsBefore.size(), c.before) << c.name;
        EXPECT_EQ(layout.m_treadsAfter.size(), c.after) << c.name;
        EXPECT_EQ(layout.m_firstBreakPart.size(), c.broken ? 7u : 0u) << c.name;
        EXPECT_EQ(layout.m_secondBreakPart.size(), c.broken ? 7u : 0u) << c.name;
        if (!c.broken) {
            EXPECT_TRUE(Near(layout.m_breakHandle, {0, 0})) << c.name;
        }
    }
}

TEST(StairSegment, BreakDiagonalJogAndNosings)
{
    SegmentFixture f;
    auto flight = f.Flight(2000, 1200);
    flight->m_CreateOwnFloorLayout(f.Behind(flight), 1000, 1);
    const auto& layout = *flight->m_ownFloorLayout;
    // Treads 4 to 6 are broken: the diagonal runs from (800, 1200) to (1400, 0).
    EXPECT_TRUE(Near(layout.m_firstBreakPart[0], {800, 1200}));
    EXPECT_TRUE(Near(layout.m_firstBreakPart[1], {800, 0}));
    EXPECT_TRUE(Near(layout.m_firstBreakPart[2], {1400, 0}));
    EXPECT_TRUE(Near(layout.m_breakHandle, {1100, 600}));
    // The jog: a twelfth of the width across, a quarter step along.
    EXPECT_TRUE(Near(layout.m_firstBreakPart[4], {1100 - 50, 600 - 100}));
    EXPECT_TRUE(Near(layout.m_firstBreakPart[5], {1100 + 50, 600 + 100}));
    EXPECT_TRUE(Near(layout.m_secondBreakPart[6], {1400, 1200}));
    // The end edges of treads 4 and 5 (x 1000 and 1200) are cut by the
    // diagonal at y 800 and 400.
    ASSERT_EQ(layout.m_firstNosingParts.size(), 2u);
    EXPECT_TRUE(Near(layout.m_firstNosingParts[0].point + layout.m_firstNosingParts[0].vector, {1000, 800}));
    EXPECT_TRUE(Near(layout.m_secondNosingParts[1].point, {1200, 1200}));
    EXPECT_TRUE(Near(layout.m_secondNosingParts[1].point + layout.m_secondNosingParts[1].vector, {1200, 400}));
    EXPECT_TRUE(Near(flight->m_GetBreakHandlePoint(false), {1100, 600}));
}

TEST(StairSegment, HandrailAndNewelPost)
{
    SegmentFixture f;
    auto flight = f.Flight(2000);
    const StairSegmentList alone{flight};
    // Own floor, first flight going up: from the first step's end to 25
    // short of the far end; the post on the rail side at the first step.
    flight->m_CreateOwnFloorLayout(alone, -1, 0);
    const auto& own = *flight->m_ownFloorLayout;
    ASSERT_EQ(own.m_rail.size(), 4u);
    EXPECT_TRUE(Near(own.m_rail[0], {200 + 33.333333333333336, 1000 - 25}));
    EXPECT_TRUE(Near(own.m_rail[1], {1975, 975}));
    EXPECT_TRUE(Near(own.m_rail[2], {1975, 1025}));
    EXPECT_TRUE(Near(own.m_newel[0], {200 - 33.333333333333336, 1000 - 33.333333333333336}));
    // Other floor: from the far end back to 25.
    flight->m_CreateOtherFloorLayout(alone, -1, 0);
    const auto& other = *flight->m_otherFloorLayout;
    EXPECT_TRUE(Near(other.m_rail[1], {25, 975}));
    EXPECT_TRUE(Near(other.m_newel[2], {2000 + 33.333333333333336, 1000 + 33.333333333333336}));
    // A break ends the rail at the start of the broken part.
    flight->m_CreateOwnFloorLayout(f.Behind(flight), 1000, 1);
    EXPECT_TRUE(Near(flight->m_ownFloorLayout->m_rail[1], {800, 975}));
    // Without innerRail neither.
    f.stairs->m_innerRail = 0;
    flight->m_CreateOwnFloorLayout(alone, -1, 0);
    EXPECT_TRUE(flight->m_ownFloorLayout->m_rail.empty());
    EXPECT_TRUE(flight->m_ownFloorLayout->m_newel.empty());
}

TEST(StairSegment, ArrowOnlyOnTheFirstFlightOfTheOwnFloor)
{
    struct Case {
        int32_t special;
        int32_t innerRail;
        bool firstSegment;
        bool ownFloor;
        bool arrow;
    };
    const Case cases[] = {
        {1, 1, true, true, true}, {0, 1, true, true, false}, {1, 0, true, true, false},
        {1, 1, false, true, false}, {1, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SegmentFixture f;
        f.stairs->m_special = c.special;
        f.stairs->m_innerRail = c.innerRail;
        auto flight = f.Flight(2000);
        StairSegmentList list = c.firstSegment ? StairSegmentList{flight} : f.Behind(flight);
        if (c.ownFloor)
            flight->m_CreateOwnFloorLayout(list, -1, 0);
        else
            flight->m_CreateOtherFloorLayout(list, -1, 0);
        const auto& layout = c.ownFloor ? *flight->m_ownFloorLayout : *flight->m_otherFloorLayout;
        EXPECT_EQ(layout.m_arrow.size(), c.arrow ? 7u : 0u);
        if (c.arrow) { // tip 400 along from the middle of the first tread
            EXPECT_TRUE(Near(layout.m_arrow[3], {100 + 400, 500}));
        }
    }
}

TEST(StairSegment, AnswersOfTheThreeKinds)
{
    SegmentFixture f;
    auto flight = f.Flight(2000);
    auto turn = std::make_shared<Tarvex::StairSegmentSingleTurn>(f.stairs);
    turn->m_origin = CRealPoint(2000, 0);
    turn->m_across = CRealPoint(0, 1000);
    turn->m_along = CRealPoint(1000, 0);
    auto landing = std::make_shared<Tarvex::StairSegmentDoubleTurn>(f.stairs);
    landing->m_origin = CRealPoint(2000, 0);
    landing->m_across = CRealPoint(0, 1000);
    landing->m_along = CRealPoint(1000, 0);
    const StairSegmentList list{flight, turn};

    EXPECT_EQ(turn->m_GetStepCount(), 3);
    EXPECT_EQ(landing->m_GetStepCount(), 1);
    EXPECT_TRUE(Near(turn->m_GetEndLine().point, {3000, 1000}));
    EXPECT_TRUE(Near(turn->m_GetEndLine().vector, {-1000, 0}));
    EXPECT_TRUE(Near(turn->m_GetRunVector(10), {0, 10}));
    EXPECT_TRUE(Near(landing->m_GetRunVector(10), {10, 0}));
    EXPECT_TRUE(Near(flight->m_GetEndLine().point, {2000, 0}));

    EXPECT_DOUBLE_EQ(flight->m_GetDistanceAt({500, 300}), 500);
    EXPECT_DOUBLE_EQ(flight->m_GetDistanceAt({2500, 300}), -1);
    EXPECT_DOUBLE_EQ(turn->m_GetDistanceAt({2500, 300}), 500);
    EXPECT_DOUBLE_EQ(turn->m_GetDistanceAt({500, 300}), -1);

    EXPECT_EQ(flight->m_GetEdgeLines(list).size(), 1u);
    EXPECT_EQ(flight->m_GetEdgeLines({flight}).size(), 2u);
    EXPECT_EQ(turn->m_GetEdgeLines(list).size(), 1u);

    EXPECT_EQ(flight->m_GetDebugPoints().size(), 3u);
    EXPECT_TRUE(f.Flight(2000, 0)->m_GetDebugPoints().empty());

    // Break handles: none for an unbroken turn, always the centre of a
    // landing; a turn's break lies in the middle of its diagonal.
    turn->m_CreateOwnFloorLayout(list, -1, 0);
    EXPECT_TRUE(Near(turn->m_GetBreakHandlePoint(false), {0, 0}));
    turn->m_CreateOtherFloorLayout(list, 500, 1);
    EXPECT_TRUE(Near(turn->m_GetBreakHandlePoint(true), {2500, 500}));
    EXPECT_EQ(turn->m_otherFloorLayout->m_firstHalf.size(), 7u);
    landing->m_CreateOwnFloorLayout(list, -1, 2);
    EXPECT_TRUE(Near(landing->m_GetBreakHandlePoint(false), {2500, 500}));
    EXPECT_TRUE(Near(landing->m_GetBreakHandlePoint(true), {0, 0}));

    // A hidden turn has no newel post.
    turn->m_CreateOwnFloorLayout(list, -1, 2);
    EXPECT_TRUE(turn->m_ownFloorLayout->m_newel.empty());
    turn->m_CreateOwnFloorLayout(list, -1, 0);
    EXPECT_EQ(turn->m_ownFloorLayout->m_newel.size(), 4u);
}

TEST(StairSegment, MadeStraightSegmentIsHiddenOnTheOtherFloor)
{
    SegmentFixture f;
    auto flight = Tarvex::MakeStraightSegment(f.stairs);
    EXPECT_EQ(flight->m_ownFloorLayout, nullptr);
    ASSERT_NE(flight->m_otherFloorLayout, nullptr);
    EXPECT_EQ(flight->m_otherFloorLayout->m_kind, 2);
    EXPECT_EQ(flight->m_parent, -1);
}
