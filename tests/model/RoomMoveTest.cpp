// The room calculation's flags and the move of a whole room.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/support/FakeRoomItem.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

namespace {

// The flag is set by hand just before the calculation, so the zero afterwards can only come from
// m_CalculateRoom. Two ways through it are tried: a room with no walls to search, and a room whose
// walls get the same sections again.
TEST(RoomCalculation, CalculatingARoomClearsItsSectionsChangedFlagWhenNothingChanged)
{
    struct Case {
        const char* name;
        bool removeWalls;
    };
    for (const Case c : {Case{"no walls", true}, Case{"walls whose sections stay", false}}) {
        PlanFixture fixture;
        auto room = fixture.addRectangle(0, 0, 4000, 3000);
        auto item = fixture.addItem(room, room->m_walls[0], 1000);
        if (c.removeWalls)
            room->m_RemoveAllWalls();
        room->m_sectionsChanged = 1;
        Tarvex::RoomCalculator calculator;
        calculator.m_CalculateRoom(*room, fixture.plan.get(), fixture.plan->m_mapping);
        EXPECT_EQ(room->m_sectionsChanged, 0) << c.name;
    }
}

// The last argument of m_CalculateFloor chooses the rooms: with 1 a room marked m_outside is
// passed over, with 0 it is calculated like the others.
TEST(RoomCalculation, APlainRoomsOnlyFloorCalculationLeavesOtherRoomsAlone)
{
    for (const bool plainOnly : {false, true}) {
        PlanFixture fixture;
        auto plain = fixture.addRectangle(0, 0, 4000, 3000);
        auto outside = fixture.addRectangle(0, 3100, 4000, 3000);
        outside->m_outside = 1;
        // Adding a room already works out sections, so they are emptied here. A list that is still
        // empty at the end then shows that the floor calculation left that wall alone.
        for (const auto& room : fixture.floor->m_rooms)
            for (const auto& wall : room->m_walls)
                wall->m_sections.clear();
        Tarvex::RoomCalculator calculator;
        calculator.m_CalculateFloor(*fixture.floor, fixture.plan->m_mapping, plainOnly ? 1 : 0);
        const std::string label = plainOnly ? "plain rooms only" : "every room";
        EXPECT_FALSE(plain->m_walls[0]->m_sections.empty()) << label;
        EXPECT_EQ(outside->m_walls[0]->m_sections.empty(), plainOnly) << label;
        // The floor counts as calculated even when the outside room was passed over.
        EXPECT_TRUE(fixture.floor->m_calculated) << label;
    }
}

TEST(RoomMove, AZeroOffsetChangesNothing)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    const int32_t signature = room->m_wallSignature;
    // Building the room can leave this mark set, so it is cleared to make sure that a later 1
    // comes from the move.
    fixture.plan->m_wallsChanged = 0;
    EXPECT_FALSE(room->m_MoveBy(CMPoint(0, 0)));
    EXPECT_EQ(room->m_wallSignature, signature);
    EXPECT_EQ(room->m_walls[0]->m_start, CMPoint(0, 0));
    EXPECT_EQ(fixture.plan->m_wallsChanged, 0);
}

TEST(RoomMove, MovesWallsFreeWallsAndLooseItemsButLeavesWallItemsToTheirWalls)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto onWall = fixture.addItem(room, room->m_walls[0], 1000);
    auto loose = fixture.addItem(room, nullptr, 0);
    // This item has no wall, so m_absAnchor alone holds its place and the move has to shift it.
    loose->wallItem = false;
    loose->m_absAnchor = CMPoint(2000, 1500);
    // This is the point 1000 along the first wall. It must still read (1000, 0) after the move,
    // because a wall item's place follows from its wall and m_onSide, and m_MoveBy touches neither
    // value.
    onWall->m_absAnchor = CMPoint(1000, 0);
    auto extra = room->m_CreateExtraWall(&fixture.factory);
    ASSERT_TRUE(extra);
    extra->m_start = CMPoint(500, 500);
    extra->m_farCorner = CMPoint(1500, 500);
    const int32_t signature = room->m_wallSignature;
    fixture.plan->m_wallsChanged = 0;

    const CMPoint offset(250, -4000);
    ASSERT_TRUE(room->m_MoveBy(offset));
    EXPECT_EQ(room->m_walls[0]->m_start, CMPoint(250, -4000));
    // The third wall starts at the corner (4000, 3000), which the offset takes to (4250, -1000).
    // The vectors of walls are differences of corners and stay as they were.
    EXPECT_EQ(room->m_walls[2]->m_start, CMPoint(4250, -1000));
    EXPECT_EQ(room->m_walls[0]->m_vector, CMPoint(4000, 0));
    EXPECT_EQ(extra->m_start, CMPoint(750, -3500));
    EXPECT_EQ(extra->m_vector, CMPoint(1000, 0));
    EXPECT_EQ(loose->m_absAnchor, CMPoint(2250, -2500));
    EXPECT_EQ(onWall->m_absAnchor, CMPoint(1000, 0));
    EXPECT_EQ(onWall->m_onSide, 1000);
    EXPECT_EQ(room->m_bounds, CMRect(250, -4000, 4250, -1000));
    EXPECT_EQ(fixture.plan->m_wallsChanged, 1);
    // The wall signature depends on where the walls are, so a move has to change it. The stored
    // shape hash must equal one worked out afresh, or later comparisons would use a stale value.
    EXPECT_NE(room->m_wallSignature, signature);
    EXPECT_EQ(room->m_shapeHash, room->m_CalcShapeHash());
}

} // namespace
