/*
 * Checks the geometry a room and its floor derive from wall corners: facing walls, straightening,
 * convex pieces, shown sizes and room for the floor title. Y grows downwards, so the top wall of a
 * rectangle has the smaller y. Results that depend on neighbouring rooms need m_RecalculateAll
 * first, as it links walls that face each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

TEST(RoomShape, OpposedWallsLeaveOutLoneExteriorWalls)
{
    PlanFixture fixture;
    auto upper = fixture.addRectangle(0, 0, 4000, 3000);
    // Starts 100 below the upper room's bottom wall at 3000, which is the internal wall thickness,
    // so the two walls count as one shared wall.
    auto lower = fixture.addRectangle(0, 3100, 4000, 3000);
    upper->m_RecalculateAll(fixture.plan.get(), fixture.plan->m_mapping);
    // The top wall runs at angle 0; the bottom wall (shared) runs at pi.
    auto opposed = upper->m_GetOpposedWalls(0.0, nullptr);
    ASSERT_EQ(opposed.size(), 1u);
    EXPECT_EQ(opposed[0], upper->m_walls[2]);
    // The second argument names a wall to leave out, and here it was the only match.
    EXPECT_TRUE(upper->m_GetOpposedWalls(0.0, upper->m_walls[2].get()).empty());
    // The lower room's bottom wall is a lone exterior wall.
    EXPECT_TRUE(lower->m_GetOpposedWalls(0.0, nullptr).empty());
}

TEST(RoomShape, AdjustWallsStraightensTinyOffsets)
{
    PlanFixture fixture;
    // The top wall rises by 1 over 4000 and is made level. The second room is off by 3, which
    // counts as a real slope and is kept.
    auto room = fixture.addRoom({{0, 0}, {4000, 1}, {4000, 3000}, {0, 3000}});
    room->m_AdjustWalls(fixture.plan.get(), fixture.plan->m_mapping);
    EXPECT_EQ(room->m_walls[1]->m_start, CMPoint(4000, 0));
    EXPECT_EQ(room->m_walls[0]->m_vector, CMPoint(4000, 0));
    auto sloped = fixture.addRoom({{0, 10000}, {4000, 10003}, {4000, 13000}, {0, 13000}});
    sloped->m_AdjustWalls(fixture.plan.get(), fixture.plan->m_mapping);
    EXPECT_EQ(sloped->m_walls[1]->m_start, CMPoint(4000, 10003));
}

TEST(RoomShape, ConcaveRoomsSplitIntoPieces)
{
    PlanFixture fixture;
    auto square = fixture.addRectangle(0, 0, 4000, 3000);
    // A convex room stays in one piece.
    EXPECT_EQ(square->m_polygonPieces.size(), 1u);
    auto ell = fixture.addRoom({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}});
    EXPECT_GT(ell->m_polygonPieces.size(), 1u);
    // The pieces cover the room: their areas add up to its area.
    double total = 0.0;
    for (const auto& piece : ell->m_polygonPieces) {
        double doubled = 0.0;
        for (size_t i = 0; i < piece.size(); ++i) {
            const CRealPoint& a = piece[i];
            // The index wraps round, so the last corner is joined to the first.
            const CRealPoint& b = piece[(i + 1) % piece.size()];
            // The shoelace sum gives twice the signed area. The sign depends on the direction of
            // the corners, hence abs and the halving below.
            doubled += a.m_x * b.m_y - b.m_x * a.m_y;
        }
        total += std::abs(doubled) / 2.0;
    }
    // 4000 x 2000 plus 2000 x 2000 is 12000000. Overlapping pieces would give more, gaps less.
    EXPECT_DOUBLE_EQ(total, 12000000.0);
    EXPECT_EQ(ell->m_CalcArea(CRoom::s_areaOutline, fixture.plan.get()), 12000000);
}

TEST(RoomShape, ShownWallSizesTakeTheirLengths)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // A size typed by the user is kept though the wall is really 4000 long; a wall without one
    // takes its length, as wall 1 does with 3000.
    room->m_walls[0]->m_userSize = 3990;
    room->m_FixShownWallSizes(fixture.plan->m_mapping);
    EXPECT_EQ(room->m_dimensionedWalls.size(), 4u);
    EXPECT_EQ(room->m_walls[0]->m_userSize, 3990);
    EXPECT_EQ(room->m_walls[1]->m_userSize, 3000);
    room->m_hideWallSizes = 1;
    // Hiding the sizes takes effect on the dimensioned walls only when this list is rebuilt.
    room->m_UpdateDimensionedWalls(fixture.plan->m_mapping);
    EXPECT_TRUE(room->m_dimensionedWalls.empty());
}

TEST(RoomShape, FloorTitleClearOfRooms)
{
    PlanFixture fixture;
    // With no rooms there is nothing for the title to cover.
    EXPECT_TRUE(fixture.floor->m_IsTitleClearOfRooms());
    fixture.addRectangle(0, 0, 4000, 3000);
    fixture.floor->m_titleItem->m_bounds = CMRect(100, 100, 500, 300);
    // The stand-in mesh reports no faces under the title.
    EXPECT_TRUE(fixture.floor->m_IsTitleClearOfRooms());
    // Both steps are needed: the floor lets go of its mesh, and without a service no new one can
    // be made.
    fixture.plan->m_services.meshService = nullptr;
    fixture.floor->m_mesh.reset();
    // Without a mesh the room rectangles stand in for the faces.
    EXPECT_FALSE(fixture.floor->m_IsTitleClearOfRooms());
    // The title now starts at x = 5000, to the right of the room's edge at 4000.
    fixture.floor->m_titleItem->m_bounds = CMRect(5000, 100, 6000, 300);
    EXPECT_TRUE(fixture.floor->m_IsTitleClearOfRooms());
}
