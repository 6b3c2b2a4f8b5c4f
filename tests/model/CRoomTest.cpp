/*
 * Checks the editing and query operations of CRoom. A room's walls form a closed ring in which
 * each wall ends where the next one starts, and items sit on a wall at m_onSide, the distance from
 * its start. Operations that delete, merge or reverse walls must therefore also rebase items,
 * relink neighbours and drop links held elsewhere, which is what most of the longer cases follow.
 * Tests that move corners by hand call m_CalcWallVectors afterwards, and those using shared walls
 * call m_RecalculateAll first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/CWallSection.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

TEST(Room, FillColourUsesANonNegativeRemainder)
{
    PlanFixture fixture;
    // The palette repeats after 7 colours. In C++ -8 % 7 is -1, which would index before the
    // array, so 7 is added to reach 6.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {6, 6}, {7, 0}, {9, 2}, {-1, 6}, {-7, 0}, {-8, 6}};
    for (const auto& [index, expected] : cases) {
        CRoom room(fixture.floor, &fixture.floor->m_rooms, nullptr, index);
        EXPECT_EQ(room.m_fillColour, CRoom::s_palette[expected]) << index;
    }
}

TEST(Room, HabitableAndHeated)
{
    struct Case {
        int32_t external;
        int32_t habitable;
        int32_t areaType;
        int expected;
    };
    // The rules apply in order. An external room is not habitable whatever else is set; then a
    // habitable value of 0 or 1 decides, even against the area type; -1 leaves it to the area
    // type, where 1, 6 and 8 count and 7 and 14 don't.
    const Case cases[] = {{1, 1, 1, 0},  {0, 1, 7, 1},  {0, 0, 1, 0},  {0, -1, 1, 1},
                          {0, -1, 6, 1}, {0, -1, 8, 1}, {0, -1, 7, 0}, {0, -1, 14, 0}};
    for (const Case& c : cases) {
        PlanFixture fixture;
        auto room = fixture.addRectangle(0, 0, 3000, 3000);
        room->m_isExternal = c.external;
        room->m_habitable = c.habitable;
        room->m_GetMainArea()->m_areaType = c.areaType;
        EXPECT_EQ(room->m_IsHabitable(), c.expected) << c.external << " " << c.habitable << " " << c.areaType;
    }
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 3000, 3000);
    EXPECT_EQ(room->m_IsHeated(), 0);
    // The heated state is not set here, so one heater among the items is enough to turn the answer
    // to 1.
    fixture.addItem(room, room->m_walls[0], 500)->heater = true;
    EXPECT_EQ(room->m_IsHeated(), 1);
    // An explicit 0 overrides the heater that is still in the room.
    room->m_heated = 0;
    EXPECT_EQ(room->m_IsHeated(), 0);
}

TEST(Room, SquareRoomHasAMinimumSide)
{
    PlanFixture fixture;
    auto room = fixture.floor->m_NewRoom();
    // The points ask for less than the smallest side, so 500 is used. The square grows right and
    // down from (100, 100) to (600, 600).
    room->m_MakeSquareRoom(fixture.plan.get(), fixture.plan->m_mapping, CMPoint(100, 100), CMPoint(300, 0), room);
    ASSERT_EQ(room->m_walls.size(), 4u);
    for (const auto& wall : room->m_walls)
        EXPECT_EQ(wall->m_GetLength(), 500);
    // The new room leaves its first wall marked.
    EXPECT_EQ(room->m_markedWall.lock(), room->m_walls[0]);
    EXPECT_EQ(room->m_walls[1]->m_start, CMPoint(600, 100));
    EXPECT_EQ(room->m_walls[2]->m_start, CMPoint(600, 600));
    EXPECT_EQ(room->m_CalcArea(CRoom::s_areaOutline, fixture.plan.get()), 250000);
    EXPECT_EQ(room->m_bounds, CMRect(100, 100, 600, 600));
}

TEST(Room, MainAngleIsZeroWhenHalfTheWallsAreStraight)
{
    PlanFixture fixture;
    // Two straight walls and two sloping ones.
    auto room = fixture.addRoom({{0, 0}, {4000, 0}, {5000, 3000}, {0, 3000}});
    // Top, bottom and left walls lie along an axis, so the slope of the right wall doesn't turn
    // the room.
    EXPECT_DOUBLE_EQ(room->m_mainAngle, 0.0);
    auto diamond = fixture.addRoom({{0, 10000}, {3000, 13000}, {0, 16000}, {-3000, 13000}});
    // Each side slopes by 45 degrees. The absolute value is compared because pi/4 and -pi/4
    // describe the same diamond.
    EXPECT_NEAR(std::fabs(diamond->m_mainAngle), 3.14159265358979 / 4, 1e-9);
}

TEST(Room, ShapeHashSeesTheExteriorFlagOfSections)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    const int32_t before = room->m_CalcShapeHash();
    EXPECT_EQ(before, room->m_CalcShapeHash());
    // No corner moves here, so a changed hash shows that the flag itself is part of it.
    room->m_walls[0]->m_sections[0]->m_isPerimeterCandidate = false;
    EXPECT_NE(room->m_CalcShapeHash(), before);
    // The wall signature follows the wall lines only.
    EXPECT_FALSE(room->m_UpdateWallSignature());
    room->m_walls[1]->m_start = CMPoint(4100, 0);
    room->m_CalcWallVectors();
    // The moved corner changes the wall lines, so the update reports true.
    EXPECT_TRUE(room->m_UpdateWallSignature());
}

TEST(Room, ZeroLengthWallsGoWhileMoreThanThreeRemain)
{
    PlanFixture fixture;
    // Walls 0 and 2 have no length, but once one of them is gone three walls remain and removal
    // stops. The result is the number of walls left.
    auto room = fixture.addRoom({{0, 0}, {0, 0}, {4000, 0}, {4000, 0}});
    EXPECT_EQ(room->m_RemoveZeroLengthWalls(fixture.plan.get(), fixture.plan->m_mapping), 3);
    auto triangle = fixture.addRoom({{0, 5000}, {3000, 5000}, {0, 8000}});
    // False means that nothing was removed.
    EXPECT_FALSE(triangle->m_RemoveDegenerateWalls(fixture.plan.get(), fixture.plan->m_mapping));
    EXPECT_EQ(triangle->m_walls.size(), 3u);
    // A wall in line with its next wall goes; the next one starts earlier.
    auto pentagon = fixture.addRoom({{0, 10000}, {2000, 10000}, {4000, 10000}, {4000, 13000}, {0, 13000}});
    EXPECT_TRUE(pentagon->m_RemoveDegenerateWalls(fixture.plan.get(), fixture.plan->m_mapping));
    ASSERT_EQ(pentagon->m_walls.size(), 4u);
    EXPECT_EQ(pentagon->m_walls[0]->m_start, CMPoint(0, 10000));
    // The wall from 0 to 2000 and the one from 2000 to 4000 become a single wall of 4000.
    EXPECT_EQ(pentagon->m_walls[0]->m_GetLength(), 4000);
}

TEST(Room, DeleteWallMergesTheNextWallAndItsItems)
{
    PlanFixture fixture;
    auto triangle = fixture.addRoom({{0, 0}, {3000, 0}, {0, 3000}});
    // A room needs at least three walls, so a triangle refuses and keeps its walls.
    EXPECT_FALSE(triangle->m_DeleteWall(triangle->m_walls[0]));

    auto room = fixture.addRoom({{0, 10000}, {2000, 10000}, {4000, 10000}, {4000, 13000}, {0, 13000}});
    auto first = room->m_walls[0];
    auto second = room->m_walls[1];
    auto item = fixture.addItem(room, second, 500);
    // The wall passed in survives and swallows the next one, so it is the second wall that leaves
    // the room.
    ASSERT_TRUE(room->m_DeleteWall(first));
    EXPECT_EQ(room->m_walls.size(), 4u);
    EXPECT_EQ(item->m_GetWall(), first);
    // The item was 500 along the second wall. Measured from the start of the first, 2000 long,
    // that is 2000 + 500 = 2500.
    EXPECT_EQ(item->m_onSide, 2500);
    EXPECT_EQ(first->m_GetLength(), 4000);
    // The ring has to be closed again: the surviving wall's successor is now the former third
    // wall.
    EXPECT_EQ(first->m_next.lock(), room->m_walls[1]);
    // Named by the wall that goes and its previous wall, the same step.
    auto again = fixture.addRoom({{0, 20000}, {2000, 20000}, {4000, 20000}, {4000, 23000}, {0, 23000}});
    auto kept = again->m_walls[0];
    // With a second argument the meaning turns round: the first names the wall that goes, the
    // second the wall before it, which is kept.
    EXPECT_TRUE(again->m_DeleteWall(again->m_walls[1], kept));
    EXPECT_EQ(kept->m_GetLength(), 4000);
}

TEST(Room, MergePreviousWall)
{
    PlanFixture fixture;
    auto room = fixture.addRoom({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    auto first = room->m_walls[0];
    auto second = room->m_walls[1];
    auto onFirst = fixture.addItem(room, first, 300);
    auto onSecond = fixture.addItem(room, second, 700);
    // Here the given wall survives and reaches back over the previous one, the reverse of
    // m_DeleteWall without a second argument.
    ASSERT_TRUE(room->m_MergePreviousWall(second));
    EXPECT_EQ(second->m_start, CMPoint(0, 0));
    EXPECT_EQ(onFirst->m_GetWall(), second);
    // The merged wall starts where the first one did, so items from the first keep their distance,
    // while 700 on the second becomes 2000 + 700 = 2700.
    EXPECT_EQ(onFirst->m_onSide, 300);
    EXPECT_EQ(onSecond->m_onSide, 2700);
}

TEST(Room, MoveWallItemsTakesTheClosedRange)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto from = room->m_walls[0];
    auto to = room->m_walls[1];
    std::vector<std::shared_ptr<FakeRoomItem>> items;
    // One position on each limit and one just outside each.
    for (int32_t position : {999, 1000, 2000, 2001})
        items.push_back(fixture.addItem(room, from, position));
    // Both limits are included. Moved items are measured from the lower limit, so 1000 becomes 0
    // and 2000 becomes 1000 on the new wall.
    room->m_MoveWallItems(from, to, 1000, 2000);
    EXPECT_EQ(items[0]->m_GetWall(), from);
    EXPECT_EQ(items[1]->m_GetWall(), to);
    EXPECT_EQ(items[1]->m_onSide, 0);
    EXPECT_EQ(items[2]->m_GetWall(), to);
    EXPECT_EQ(items[2]->m_onSide, 1000);
    EXPECT_EQ(items[3]->m_GetWall(), from);
    EXPECT_EQ(room->m_GetItemsOnWall(to.get()).size(), 2u);
    // items[3] is on this wall as well; the first match in the list is returned.
    EXPECT_EQ(room->m_FindItemOnWall(from.get()), items[0]);
}

TEST(Room, FindingWallsByDistance)
{
    PlanFixture fixture;
    // An external thickness of 2000 makes the outer band wide enough to test its limits in whole
    // units.
    fixture.plan->m_settings.thicknesses = {100, 2000};
    auto room = fixture.addRectangle(0, 0, 8000, 8000);
    // Points above the top wall (outside, within its band of 2000).
    EXPECT_EQ(room->m_FindWallForPoint(CMPoint(4000, -999), false, nullptr), room->m_walls[0]);
    EXPECT_EQ(room->m_FindWallForPoint(CMPoint(4000, -1000), false, nullptr), nullptr);
    // Naming a wall as the third argument widens its reach, so 1500 outside still finds it.
    EXPECT_EQ(room->m_FindWallForPoint(CMPoint(4000, -1500), false, room->m_walls[0]), room->m_walls[0]);
    EXPECT_EQ(room->m_FindWallNear(fixture.plan->m_mapping, CMPoint(4000, 499)), room->m_walls[0]);
    EXPECT_EQ(room->m_FindWallNear(fixture.plan->m_mapping, CMPoint(4000, 4000)), nullptr);
    PlanFixture small;
    auto box = small.addRectangle(0, 0, 4000, 4000);
    EXPECT_NE(box->m_FindWallNear(small.plan->m_mapping, CMPoint(2000, 499)), nullptr);
    // Almost the centre of a 4000 room, too far from each wall to be near one.
    EXPECT_EQ(box->m_FindWallNear(small.plan->m_mapping, CMPoint(2000, 1999)), nullptr);
    EXPECT_EQ(box->m_FindWallById(box->m_walls[2]->m_id), box->m_walls[2]);
    // -1 marks a wall without an id, so a search for it finds nothing.
    EXPECT_EQ(box->m_FindWallById(-1), nullptr);
    EXPECT_EQ(box->m_FindWall(box->m_walls[3].get()), box->m_walls[3]);
    // CMLine takes a start point and a vector, not two points. This line runs from (2000, 2000) up
    // to (2000, -2000) and crosses the top wall at y = 0.
    EXPECT_EQ(box->m_FindWallCrossingLine(CMLine(2000, 2000, 0, -4000)), box->m_walls[0]);
    // Ends at (1100, 1100), still inside the room, so it meets no wall.
    EXPECT_EQ(box->m_FindWallCrossingLine(CMLine(1000, 1000, 100, 100)), nullptr);
}

TEST(Room, PointInsideTests)
{
    PlanFixture fixture;
    auto room = fixture.addRoom({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}});
    EXPECT_TRUE(room->m_IsPointInside(CMPoint(1000, 1000)));
    // This point lies in the notch of the L: inside the bounding rectangle but outside the room.
    EXPECT_FALSE(room->m_IsPointInside(CMPoint(3000, 3000)));
    // A point on the wall line itself counts as inside.
    EXPECT_TRUE(room->m_IsPointInside(CMPoint(0, 1000)));
    EXPECT_FALSE(room->m_IsPointInsideOutline(CMPoint(5000, 1000)));
    // No other room faces the top wall, so it is open and not shared.
    EXPECT_TRUE(room->m_IsPointOnOpenWall(CMPoint(1000, 0)));
    EXPECT_FALSE(room->m_IsPointOnSharedWall(CMPoint(1000, 0)));
    EXPECT_EQ(room->m_GetWallCorners().size(), 6u);
}

TEST(Room, InvalidateDrawingsMarksTheDrawingRectangle)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    room->m_InvalidateDrawings(fixture.plan->m_mapping);
    // Left lies past right and top past bottom, which no real drawing rectangle has, so the value
    // can serve as a mark.
    EXPECT_EQ(room->m_drawRect, CMRect(9999, 9999, 0, 0));
}

TEST(Room, OpeningAreasOnALine)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto top = room->m_walls[0];
    auto window = fixture.addItem(room, top, 1000);
    window->openingArea = 1500000;
    window->window = true;
    auto door = fixture.addItem(room, top, 3000);
    door->openingArea = 2000000;
    // On another wall, so its 999 must not turn up in either sum.
    auto elsewhere = fixture.addItem(room, room->m_walls[1], 1000);
    elsewhere->openingArea = 999;
    std::vector<int32_t> counted;
    auto sums = room->m_SumOpeningAreasOnLine(CMLine(0, 0, 4000, 0), counted, fixture.plan->m_GetThicknesses());
    // The first sum is for windows, the second for the other openings.
    EXPECT_EQ(sums, std::make_pair(int64_t(1500000), int64_t(2000000)));
    EXPECT_EQ(counted.size(), 2u);
    // Counted items are not counted twice.
    sums = room->m_SumOpeningAreasOnLine(CMLine(0, 0, 4000, 0), counted, fixture.plan->m_GetThicknesses());
    EXPECT_EQ(sums, std::make_pair(int64_t(0), int64_t(0)));
    // A line one unit away misses; a line shorter than the door's point misses it.
    counted.clear();
    sums = room->m_SumOpeningAreasOnLine(CMLine(0, 1, 4000, 0), counted, fixture.plan->m_GetThicknesses());
    EXPECT_EQ(sums, std::make_pair(int64_t(0), int64_t(0)));
    // The line stops at 2999, one short of the door at 3000, so just the window at 1000 adds its
    // area.
    sums = room->m_SumOpeningAreasOnLine(CMLine(0, 0, 2999, 0), counted, fixture.plan->m_GetThicknesses());
    EXPECT_EQ(sums, std::make_pair(int64_t(1500000), int64_t(0)));
}

TEST(Room, DestroyedItemTakesItsFreeWallsAndTheirItems)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto cupboard = fixture.addItem(room, room->m_walls[0], 1000);
    std::vector<std::shared_ptr<CExtraWall>> walls;
    for (int i = 0; i < 3; ++i) {
        auto wall = room->m_CreateExtraWall(&fixture.factory);
        // The free wall refers to its item both by link and by id.
        wall->m_attachedTo = cupboard;
        wall->m_attachedToItemId = cupboard->m_id;
        walls.push_back(wall);
    }
    // Attached to nothing, so it has to survive the clean-up.
    auto unrelated = room->m_CreateExtraWall(&fixture.factory);
    EXPECT_EQ(room->m_GetExtraWallsAttachedTo(cupboard.get()).size(), 3u);
    // Kept as a weak pointer, so the test can see whether the item on the attached wall is really
    // gone.
    std::weak_ptr<FakeRoomItem> shelf = fixture.addItem(room, walls[1], 100);
    // These handles would otherwise keep the walls alive, and the shelf's end could not be
    // checked.
    walls.clear();
    // The room lets go of the cupboard; its destructor cleans up.
    room->m_RemoveItem(cupboard);
    // The last owner lets go here, so the destructor runs at this line and not in m_RemoveItem.
    cupboard.reset();
    EXPECT_EQ(room->m_extraWalls.size(), 1u);
    EXPECT_EQ(room->m_extraWalls[0], unrelated);
    EXPECT_TRUE(shelf.expired());
    EXPECT_EQ(room->m_items.size(), 0u);
}

TEST(Room, NamedAreasAndCurrentArea)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto second = room->m_AddNamedArea(&fixture.factory, 7, "Kitchen");
    // The rectangle comes with a main area, so the new one is the second.
    EXPECT_EQ(room->m_namedAreas.size(), 2u);
    EXPECT_EQ(second->m_titleText, "Kitchen");
    room->m_currentNamedArea = second.get();
    // m_currentNamedArea is a plain pointer. It has to move to the first area, or it would point
    // at a deleted one.
    room->m_RemoveNamedArea(second.get());
    EXPECT_EQ(room->m_namedAreas.size(), 1u);
    EXPECT_EQ(room->m_currentNamedArea, room->m_namedAreas[0].get());
}

TEST(Room, TitleText)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // The leading spaces are trimmed from the title.
    room->m_shapeItem->m_SetCaption("  Kitchen");
    room->m_GetMainArea()->m_showSizeOnFloorPlan = 0;
    EXPECT_EQ(room->m_GetTitleText(), "Kitchen");
    room->m_GetMainArea()->m_showSizeOnFloorPlan = 1;
    // The sizes are set by hand because no measures have been placed here; 4000 is written as
    // 4.00m.
    room->m_GetMainArea()->m_mainMeasures->m_lines.m_width->m_size = 4000;
    room->m_GetMainArea()->m_mainMeasures->m_lines.m_length->m_size = 3000;
    EXPECT_EQ(room->m_GetTitleText(), "Kitchen 4.00m x 3.00m");
    // Text entered by the user replaces both the caption and the measured size, and is trimmed
    // too.
    room->m_userSizeAndShape = " L-shaped";
    EXPECT_EQ(room->m_GetTitleText(), "L-shaped");
}

TEST(Room, TypedSizesDeduceTheLastWallOfAnAxis)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    room->m_walls[0]->m_userSize = 4000;
    room->m_walls[1]->m_userSize = 3000;
    // With the top typed as 4000, the bottom must also be 4000 for the ring to close, and likewise
    // 3000 for the left wall. Those two are marked as deduced, while typed walls are not.
    room->m_UpdateWallUserSizes();
    EXPECT_EQ(room->m_walls[2]->m_deducedSize, 1);
    EXPECT_EQ(room->m_walls[3]->m_deducedSize, 1);
    EXPECT_EQ(room->m_walls[0]->m_deducedSize, 0);
    // Typed sizes count in the typed-size area.
    room->m_walls[0]->m_userSize = 5000;
    room->m_walls[2]->m_userSize = 5000;
    // 5000 x 3000 = 15000000, taken from the typed sizes although the top wall is drawn 4000 long.
    // The absolute value is used because the sign depends on the direction of the walls.
    EXPECT_EQ(std::llabs(room->m_GetTypedSizeArea()), 15000000);
    // A typed size of 0 means that there is none.
    room->m_walls[1]->m_ResetUserSize();
    EXPECT_EQ(room->m_walls[1]->m_userSize, 0);
}

TEST(Room, ReverseWallsKeepsItemsInPlace)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    auto top = room->m_walls[0];
    auto item = fixture.addItem(room, top, 1000);
    // Taken before the reversal: 1000 along the top wall is the point (1000, 0).
    const CMPoint before = top->m_GetPointAt(item->m_onSide);
    // Each wall swaps its start and end, so an item must be measured from the other end, here 4000
    // - 1000 = 3000, to stay at the same point.
    room->m_ReverseWalls();
    EXPECT_EQ(top->m_GetPointAt(item->m_onSide), before);
    EXPECT_EQ(room->m_walls.back(), top);
    EXPECT_EQ(top->m_start, CMPoint(4000, 0));
    EXPECT_EQ(top->m_GetEndPoint(), CMPoint(0, 0));
}

TEST(Room, MergeCollinearWallsWithinTenUnits)
{
    PlanFixture fixture;
    // The middle corner is 4 off the straight line, so the two top walls become one. In the room
    // below it is 6 off and both walls stay.
    auto room = fixture.addRoom({{0, 0}, {2000, 4}, {4000, 0}, {4000, 3000}, {0, 3000}});
    room->m_MergeCollinearWalls(fixture.plan.get(), fixture.plan->m_mapping);
    EXPECT_EQ(room->m_walls.size(), 4u);
    auto notch = fixture.addRoom({{0, 10000}, {2000, 10006}, {4000, 10000}, {4000, 13000}, {0, 13000}});
    notch->m_MergeCollinearWalls(fixture.plan.get(), fixture.plan->m_mapping);
    EXPECT_EQ(notch->m_walls.size(), 5u);
}

TEST(Room, ReconnectMarkedWall)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // No wall is marked for reconnecting, so nothing is done and the result is false.
    EXPECT_FALSE(room->m_ReconnectWalls());
    // The right wall was moved out; its neighbours no longer meet it.
    room->m_markedWall = room->m_walls[1];
    room->m_walls[1]->m_start = CMPoint(5000, 0);
    // Start and vector are set directly, since working out the vectors from the neighbours would
    // close the gap the test needs.
    room->m_walls[1]->m_vector = CMPoint(0, 3000);
    room->m_reconnectMarkedWall = 1;
    EXPECT_TRUE(room->m_ReconnectWalls());
    // The next wall is moved to the end of the marked one: (5000, 0) + (0, 3000) = (5000, 3000).
    EXPECT_EQ(room->m_walls[2]->m_start, CMPoint(5000, 3000));
}

TEST(Room, RemoveWallWithItemsDropsOtherRoomsLinks)
{
    PlanFixture fixture;
    auto upper = fixture.addRectangle(0, 0, 4000, 3000);
    auto lower = fixture.addRectangle(0, 3100, 4000, 3000);
    upper->m_RecalculateAll(fixture.plan.get(), fixture.plan->m_mapping);
    auto shared = lower->m_walls[0];
    ASSERT_EQ(upper->m_walls[2]->m_sections[0]->m_otherWall.lock(), shared);
    fixture.addItem(lower, shared, 100);
    // Unlike m_DeleteWall, this drops the items on the wall and doesn't hand them to a neighbour.
    EXPECT_TRUE(lower->m_RemoveWallWithItems(shared));
    EXPECT_EQ(lower->m_walls.size(), 3u);
    EXPECT_TRUE(lower->m_items.empty());
    // The local pointer still keeps the wall alive, so the link can be empty only because the
    // removal reset it.
    EXPECT_TRUE(upper->m_walls[2]->m_sections[0]->m_otherWall.expired());
}

// A wall taken out of its room loses every link to it that the sections and
// wall links of the floor's rooms hold (reached through the wall's list of
// the sections naming it), whether or not a section outside the floor (a
// wall no room holds) names it too; that one keeps its link, as a look at
// the floor's rooms never reaches it. A section gone before the wall is not
// touched.
TEST(Room, RemovedWallLosesTheFloorsLinksToIt)
{
    for (const bool looseSectionToo : {false, true}) {
        SCOPED_TRACE(looseSectionToo ? "with a section outside the floor" : "only the floor's sections");
        PlanFixture fixture;
        auto upper = fixture.addRectangle(0, 0, 4000, 3000);
        auto lower = fixture.addRectangle(0, 3100, 4000, 3000);
        upper->m_RecalculateAll(fixture.plan.get(), fixture.plan->m_mapping);
        const std::shared_ptr<CNormalWall> shared = lower->m_walls[0];
        const auto facing = upper->m_walls[2]->m_sections[0];
        ASSERT_EQ(facing->m_otherWall.lock(), shared);
        // Set by hand, together with the marked wall below, so that several kinds of link lead to
        // the shared wall.
        facing->m_opposite = shared->m_sections.front();
        upper->m_markedWall = shared;
        // Points to a wall that stays, so it must come through the removal unchanged.
        upper->m_mainWall = upper->m_walls[0];
        std::shared_ptr<CWallSection> loose;
        // Created for the upper room but never put into its m_walls, so a walk over the floor's
        // rooms doesn't meet it.
        const auto looseWall = std::make_shared<CNormalWall>(upper);
        if (looseSectionToo)
            loose = AppendWallSection(looseWall, shared, 0, 100);
        {
            // This wall and its section end with the block. The section must leave the shared
            // wall's list by then, as the list holds plain pointers.
            const auto goneWall = std::make_shared<CNormalWall>(upper);
            AppendWallSection(goneWall, shared, 0, 100);
        }
        // The wall before the shared one takes it over.
        ASSERT_TRUE(lower->m_DeleteWall(lower->m_walls[3]));
        EXPECT_EQ(lower->m_walls.size(), 3u);
        EXPECT_TRUE(facing->m_otherWall.expired());
        EXPECT_TRUE(facing->m_opposite.expired());
        EXPECT_TRUE(upper->m_markedWall.expired());
        EXPECT_EQ(upper->m_mainWall.lock(), upper->m_walls[0]);
        if (loose) {
            EXPECT_EQ(loose->m_otherWall.lock(), shared);
            // The loose section still names the wall, so it has to remain listed, and nothing else
            // may.
            EXPECT_EQ(shared->m_sectionsNamingThis, std::vector<CWallSection*>{loose.get()});
        } else {
            EXPECT_TRUE(shared->m_sectionsNamingThis.empty());
        }
    }
}

// The wall's list of the sections naming it follows every change of their
// links: set, set to another wall, reset, and the section's end.
TEST(Room, WallKnowsTheSectionsNamingIt)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    const std::shared_ptr<CWall> first = room->m_walls[0];
    const std::shared_ptr<CWall> second = room->m_walls[1];
    auto section = std::make_shared<CWallSection>(room->m_walls[2], 0);
    auto other = std::make_shared<CWallSection>(room->m_walls[3], 0);
    section->m_otherWall = first;
    other->m_otherWall = first;
    // Sections are listed in the order in which they were linked.
    EXPECT_EQ(first->m_sectionsNamingThis, (std::vector<CWallSection*>{section.get(), other.get()}));
    // Linking to another wall must take the section off the old list as well as add it to the new
    // one.
    section->m_otherWall = second;
    EXPECT_EQ(first->m_sectionsNamingThis, std::vector<CWallSection*>{other.get()});
    EXPECT_EQ(second->m_sectionsNamingThis, std::vector<CWallSection*>{section.get()});
    other->m_otherWall.reset();
    EXPECT_TRUE(first->m_sectionsNamingThis.empty());
    // The list holds plain pointers, so a section has to take itself out when it ends, or the wall
    // would keep a dangling one.
    section.reset();
    EXPECT_TRUE(second->m_sectionsNamingThis.empty());
    // A link to a wall that is gone is simply dropped.
    auto gone = std::make_shared<CNormalWall>(room);
    other->m_otherWall = gone;
    // Here the wall ends before the section, the reverse of the case above. The section is left
    // with an expired link.
    gone.reset();
    EXPECT_TRUE(other->m_otherWall.expired());
    // Relinking must not try to take the section off the list of the wall that no longer exists.
    other->m_otherWall = first;
    EXPECT_EQ(first->m_sectionsNamingThis, std::vector<CWallSection*>{other.get()});
}
