#include <gtest/gtest.h>

#include <ostream>

#include "model/RoomCalculator.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

// Boundary cases of room and wall operations, one table per operation.

namespace {

// ---- CRoom::m_FindWallNear: the nearest wall within 500 plan units.

struct NearWallCase {
    const char* name;
    CMPoint point;
    int expectedWall; // index into the room's walls, -1 for none
};

std::ostream& operator<<(std::ostream& out, const NearWallCase& c) { return out << c.name; }

class FindWallNearTest : public ::testing::TestWithParam<NearWallCase> { };

TEST_P(FindWallNearTest, FindsOnlyWithinTheLimit)
{
    const NearWallCase& c = GetParam();
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 4000);
    const auto found = room->m_FindWallNear(fixture.plan->m_mapping, c.point);
    if (c.expectedWall < 0)
        EXPECT_EQ(found, nullptr);
    else
        EXPECT_EQ(found, room->m_walls[c.expectedWall]);
}

INSTANTIATE_TEST_SUITE_P(RoomAndWallLimits, FindWallNearTest,
                         ::testing::Values(NearWallCase{"inside_499_from_top", {2000, 499}, 0},
                                           NearWallCase{"inside_501_from_top", {2000, 501}, -1},
                                           NearWallCase{"outside_499_above", {2000, -499}, 0},
                                           NearWallCase{"outside_501_above", {2000, -501}, -1},
                                           NearWallCase{"inside_499_from_right", {3501, 2000}, 1},
                                           NearWallCase{"beyond_the_corner", {4400, -400}, -1}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- CRoom::m_SumOpeningAreasOnLine: an opening counts when its point lies
// less than one unit from the line and from -0.01 to length + 0.01 along it.
// The window stands on the top wall at (1000, 0); sloping lines put it at
// fractional distances.

struct OpeningLineCase {
    const char* name;
    CMLine line;
    bool counted;
};

std::ostream& operator<<(std::ostream& out, const OpeningLineCase& c) { return out << c.name; }

class OpeningsOnLineTest : public ::testing::TestWithParam<OpeningLineCase> { };

TEST_P(OpeningsOnLineTest, CountsOnlyCloseToTheLine)
{
    const OpeningLineCase& c = GetParam();
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto window = fixture.addItem(room, room->m_walls[0], 1000);
    window->openingArea = 1200000;
    window->window = true;
    ASSERT_EQ(room->m_walls[0]->m_GetPointAt(1000), CMPoint(1000, 0));
    std::vector<int32_t> counted;
    const auto sums = room->m_SumOpeningAreasOnLine(c.line, counted, fixture.plan->m_GetThicknesses());
    EXPECT_EQ(sums.first, c.counted ? 1200000 : 0);
    EXPECT_EQ(sums.second, 0);
    EXPECT_EQ(counted.size(), c.counted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(RoomAndWallLimits, OpeningsOnLineTest,
                         ::testing::Values(
                             // Direction (5, 12) x 100, length 1300: distances come in thirteenths.
                             OpeningLineCase{"side_0_92", CMLine(999, 0, 500, 1200), true},
                             OpeningLineCase{"side_exactly_1", CMLine(999, -5, 500, 1200), false},
                             // Direction (100, 1): the point lies 1/|d| = 0.0099995 before the start.
                             OpeningLineCase{"along_minus_0_00999", CMLine(1000, 1, 100, 1), true},
                             // Direction (50, 1): 1/|d| = 0.019996 before the start.
                             OpeningLineCase{"along_minus_0_01999", CMLine(1000, 1, 50, 1), false},
                             OpeningLineCase{"past_end_by_0_00999", CMLine(900, -2, 100, 1), true},
                             OpeningLineCase{"past_end_by_0_01999", CMLine(950, -2, 50, 1), false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- CWall::m_CalcDrawPoints: the drawing corners span at least 24 pixels
// (2400000 / scale plan units) on each axis, whatever the wall's thickness.

struct DrawPointsCase {
    const char* name;
    int64_t scale;
    int wall; // index into the walls of a 4000 x 3000 rectangle
};

std::ostream& operator<<(std::ostream& out, const DrawPointsCase& c) { return out << c.name; }

class DrawPointsTest : public ::testing::TestWithParam<DrawPointsCase> { };

TEST_P(DrawPointsTest, CornersAreAtLeast24PixelsApart)
{
    const DrawPointsCase& c = GetParam();
    PlanFixture fixture;
    fixture.plan->m_settings.thicknesses = {10, 10};
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CQVRMapping mapping;
    mapping.m_scale = c.scale;
    auto wall = room->m_walls[c.wall];
    wall->m_CalcDrawPoints(mapping);
    ASSERT_EQ(wall->m_drawPoints.size(), 4u);
    CMRect box(wall->m_drawPoints[0].m_x, wall->m_drawPoints[0].m_y, wall->m_drawPoints[0].m_x,
               wall->m_drawPoints[0].m_y);
    for (const CMPoint& p : wall->m_drawPoints)
        box.m_Union(CMRect(p.m_x, p.m_y, p.m_x, p.m_y));
    const int64_t minimum = 2400000 / c.scale;
    EXPECT_GE(box.m_Width(), minimum);
    EXPECT_GE(box.m_Height(), minimum);
    // The wall's own extent is kept.
    EXPECT_GE(box.m_Width() + box.m_Height(), wall->m_GetLength());
}

INSTANTIATE_TEST_SUITE_P(RoomAndWallLimits, DrawPointsTest,
                         ::testing::Values(DrawPointsCase{"top_scale_100000", 100000, 0},
                                           DrawPointsCase{"right_scale_100000", 100000, 1},
                                           DrawPointsCase{"top_scale_50000", 50000, 0},
                                           DrawPointsCase{"left_scale_20000", 20000, 3},
                                           DrawPointsCase{"bottom_scale_1000", 1000, 2}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- CNormalWall::m_GetCornerLimit: a third, truncated, of the shorter of
// the wall and its next wall. In this room every wall's next and previous
// walls differ in length.

struct CornerLimitCase {
    const char* name;
    int wall;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const CornerLimitCase& c) { return out << c.name; }

class CornerLimitTest : public ::testing::TestWithParam<CornerLimitCase> { };

TEST_P(CornerLimitTest, ThirdOfTheShorterOfWallAndNextWall)
{
    const CornerLimitCase& c = GetParam();
    PlanFixture fixture;
    // Top 3000, right 600, sloping bottom 3026, left 1000.
    auto room = fixture.addRoom({{0, 0}, {3000, 0}, {3000, 600}, {0, 1000}});
    EXPECT_EQ(room->m_walls[c.wall]->m_GetCornerLimit(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RoomAndWallLimits, CornerLimitTest,
                         ::testing::Values(CornerLimitCase{"long_wall_short_next", 0, 200},
                                           CornerLimitCase{"short_wall_long_next", 1, 200},
                                           CornerLimitCase{"sloping_wall_next_1000", 2, 333},
                                           CornerLimitCase{"wall_1000_next_3000", 3, 333}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- CRoom::m_MakeSquareRoom: corners corner, + side, + turned side, + turned
// side alone; an axis-parallel side under 500 becomes 500 with its sign.

struct SquareRoomCase {
    const char* name;
    CMPoint side;
    CMPoint usedSide;
};

std::ostream& operator<<(std::ostream& out, const SquareRoomCase& c) { return out << c.name; }

class SquareRoomTest : public ::testing::TestWithParam<SquareRoomCase> { };

TEST_P(SquareRoomTest, CornersFollowTheSide)
{
    const SquareRoomCase& c = GetParam();
    PlanFixture fixture;
    auto room = fixture.floor->m_NewRoom();
    const CMPoint corner(100, 100);
    room->m_MakeSquareRoom(fixture.plan.get(), fixture.plan->m_mapping, corner, c.side, room);
    const CMPoint turned(-c.usedSide.m_y, c.usedSide.m_x);
    ASSERT_EQ(room->m_walls.size(), 4u);
    EXPECT_EQ(room->m_walls[0]->m_start, corner);
    EXPECT_EQ(room->m_walls[1]->m_start, corner + c.usedSide);
    EXPECT_EQ(room->m_walls[2]->m_start, corner + c.usedSide + turned);
    EXPECT_EQ(room->m_walls[3]->m_start, corner + turned);
    EXPECT_EQ(room->m_markedWall.lock(), room->m_walls[0]);
}

INSTANTIATE_TEST_SUITE_P(RoomAndWallLimits, SquareRoomTest,
                         ::testing::Values(SquareRoomCase{"short_right", {300, 0}, {500, 0}},
                                           SquareRoomCase{"short_left", {-300, 0}, {-500, 0}},
                                           SquareRoomCase{"short_down", {0, 499}, {0, 500}},
                                           SquareRoomCase{"short_up", {0, -1}, {0, -500}},
                                           SquareRoomCase{"exactly_500", {0, 500}, {0, 500}},
                                           SquareRoomCase{"long_side_kept", {4000, 0}, {4000, 0}},
                                           SquareRoomCase{"short_diagonal_kept", {200, 200}, {200, 200}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace

// ---- CWallSection::m_SetCustomThickness: both sides take the thickness and
// neither wall keeps a stale cached thickness.

TEST(RoomAndWallLimits, CustomThicknessReachesBothWallsAfterTheyWereRead)
{
    PlanFixture fixture;
    auto upper = fixture.addRectangle(0, 0, 4000, 3000);
    auto lower = fixture.addRectangle(0, 3100, 4000, 3000);
    Tarvex::RoomCalculator calculator;
    calculator.m_CalculateFloor(*fixture.floor, fixture.plan->m_mapping, 0);
    auto bottom = upper->m_walls[2];
    auto top = lower->m_walls[0];
    ASSERT_EQ(bottom->m_sections.size(), 1u);
    ASSERT_EQ(bottom->m_sections[0]->m_otherWall.lock(), top);
    // Read first, so both walls hold a cached value.
    ASSERT_EQ(bottom->m_GetInternalThickness(), 100);
    ASSERT_EQ(top->m_GetInternalThickness(), 100);
    bottom->m_sections[0]->m_SetCustomThickness(150);
    EXPECT_EQ(bottom->m_GetInternalThickness(), 150);
    EXPECT_EQ(top->m_GetInternalThickness(), 150);
    EXPECT_EQ(top->m_sections[0]->m_GetThickness(fixture.plan->m_GetThicknesses()), 150);
}
