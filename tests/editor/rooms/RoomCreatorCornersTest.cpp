// The room creator's corners: where candidate corners lie on the walls of
// the floor, what the collectors gather, which candidates are shown, what a
// click on a candidate does, and the creator's queries over its corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/IntegerGeometry.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorCorners.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::RoomCreatorFixture;

// Room A with room B against its right wall and room C on the middle of
// its top wall.
struct ThreeRooms : RoomCreatorFixture {
    std::shared_ptr<CRoom> a;
    std::shared_ptr<CRoom> b;
    std::shared_ptr<CRoom> c;

    ThreeRooms()
    {
        a = addRectangle(0, 0, 4000, 3000);
        b = addRectangle(4000, 0, 3000, 3000);
        c = addRectangle(1000, -2000, 2000, 2000);
        recalculateFloor();
    }
};

TEST(RoomCreatorCorners, AvailableCornerPositionFollowsTheFirstRuleThatApplies)
{
    ThreeRooms f;
    const auto& aTop = f.a->m_walls[0];
    const auto& aRight = f.a->m_walls[1];
    const auto& cTop = f.c->m_walls[0];
    const auto& cBottom = f.c->m_walls[2];
    ASSERT_EQ(aTop->m_sections.size(), 3u);
    ASSERT_EQ(aRight->m_sections.size(), 1u);
    ASSERT_TRUE(aRight->m_sections[0]->m_opposite.lock());
    ASSERT_TRUE(aTop->m_sections[1]->m_opposite.lock());
    const int32_t t = RoomCreatorFixture::thickness;

    struct Case {
        const char* name;
        std::shared_ptr<CNormalWall> wall;
        int32_t section;
        bool onWallLine;
        bool mainEnd;
        CMPoint expected;
    };
    const Case cases[] = {
        // An end of the start wall on a shared section: the opposite wall
        // runs parallel, so the wall's own centre corner.
        {"shared end", aRight, 0, false, true, aRight->m_corner->m_centre},
        // The first section beside a previous wall, not both exterior: the
        // centre lines of the two walls cross (half a thickness out).
        {"first section", aRight, 0, false, false, CMPoint(4000 + t / 2, -t / 2)},
        {"first section on the wall line", aRight, 0, true, false, CMPoint(4000, 0)},
        // A shared section further along: where it begins (where the room
        // above starts along the wall), half a thickness out.
        {"shared section", aTop, 1, false, false, CMPoint(1000, -t / 2)},
        {"shared section on the wall line", aTop, 1, true, false, CMPoint(1000, 0)},
        // After a shared section: the start of the wall across it.
        {"after a shared section", aTop, 2, false, false, cBottom->m_corner->m_centre},
        {"after a shared section on the wall line", aTop, 2, true, false, cBottom->m_start},
        // Both exterior: the wall's own centre corner, or its start.
        {"exterior", cTop, 0, false, false, cTop->m_corner->m_centre},
        {"exterior on the wall line", cTop, 0, true, false, cTop->m_start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcAvailableCornerPosition(*c.wall, c.section, c.onWallLine, c.mainEnd, false, t), c.expected);
        const CRCAvailableCorner corner(nullptr, c.wall, c.section, c.mainEnd, false, c.onWallLine, false, t);
        EXPECT_EQ(corner.m_GetPosition(), c.expected);
        EXPECT_EQ(corner.m_isStartWallEnd, c.mainEnd);
    }
}

TEST(RoomCreatorCorners, AvailableCornerWithoutWallOrSectionStaysAtTheOrigin)
{
    ThreeRooms f;
    const CRCAvailableCorner none(nullptr, nullptr, 0, false, false, false, false, 100);
    EXPECT_EQ(none.m_GetPosition(), CMPoint());
    const CRCAvailableCorner beyond(nullptr, f.a->m_walls[1], 5, false, false, false, false, 100);
    EXPECT_EQ(beyond.m_GetPosition(), CMPoint());
    const CRCAvailableCorner negative(nullptr, f.a->m_walls[1], -1, false, false, false, false, 100);
    EXPECT_EQ(negative.m_GetPosition(), CMPoint());
}

TEST(RoomCreatorCorners, RoomSnapSourcesTakeLongDiagonalsOfNearWalls)
{
    RoomCreatorFixture f;
    // A wall of exactly 1000 and one of 1500, both diagonal.
    const auto shortRoom = f.addRoom({{0, 0}, {600, 800}, {0, 800}});
    const auto longRoom = f.addRoom({{10000, 0}, {10900, 1200}, {10000, 1200}});
    f.recalculateFloor();

    const SnapSources near = CollectRoomSnapSources(*shortRoom, CMPoint(0, 0));
    EXPECT_TRUE(near.directions.empty());
    EXPECT_FALSE(near.sections.empty());

    // (4, -3) is the long wall's normal: 3995 from its line is near, 4000
    // is not; the room's other walls are axis-parallel and give none.
    const SnapSources at3995 = CollectRoomSnapSources(*longRoom, CMPoint(10000 + 799 * 4, -799 * 3));
    ASSERT_EQ(at3995.directions.size(), 1u);
    EXPECT_DOUBLE_EQ(at3995.directions[0].angle, GetVectorAngle(CMPoint(900, 1200)));
    EXPECT_EQ(at3995.directions[0].kind, 4);
    EXPECT_TRUE(CollectRoomSnapSources(*longRoom, CMPoint(10000 + 800 * 4, -800 * 3)).directions.empty());

    // The floor's other rooms give every near diagonal, whatever its length.
    const SnapSources floor = CollectFloorSnapSources(*f.floor, longRoom.get(), CMPoint(0, 0));
    ASSERT_EQ(floor.directions.size(), 1u);
    EXPECT_DOUBLE_EQ(floor.directions[0].angle, GetVectorAngle(CMPoint(600, 800)));
    EXPECT_TRUE(CollectFloorSnapSources(*f.floor, shortRoom.get(), CMPoint(0, 0)).directions.empty());
}

TEST(RoomCreatorCorners, ExteriorSectionsFromScratchLeaveOutStartsJustShortOfAnEnd)
{
    for (const int32_t gap : {199, 200}) {
        SCOPED_TRACE(gap);
        RoomCreatorFixture f;
        // Two rooms corner to corner, the second one the gap further right:
        // the second room's top wall starts the gap from where the first
        // room's right wall ends, and the first room's bottom wall starts
        // the gap from where the second room's left wall ends.
        f.addRectangle(0, 0, 1000, 1000);
        f.addRectangle(1000 + gap, 1000, 1000, 1000);
        f.recalculateFloor();
        EXPECT_EQ(CollectExteriorSectionCorners(*f.floor, false, CMPoint(), false).sections.size(), 8u);
        // Starts equal to an end (each wall's own start) are kept.
        EXPECT_EQ(CollectExteriorSectionCorners(*f.floor, false, CMPoint(), true).sections.size(), gap < 200 ? 6u : 8u);
        // Near the point only: the first room's left wall alone.
        const auto nearOnly = CollectExteriorSectionCorners(*f.floor, true, CMPoint(-3500, -20000), true);
        ASSERT_EQ(nearOnly.sections.size(), 1u);
        EXPECT_EQ(nearOnly.sections[0].first, f.floor->m_rooms[0]->m_walls[3]);
    }
}

TEST(RoomCreatorCorners, LinkedSectionsAreTheSharedOnes)
{
    ThreeRooms f;
    const auto linked = CollectLinkedSectionCorners(*f.a, false, CMPoint());
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0].first, f.a->m_walls[0]);
    EXPECT_EQ(linked[0].second, 1);
    EXPECT_EQ(linked[1].first, f.a->m_walls[1]);
    EXPECT_EQ(linked[1].second, 0);
    EXPECT_TRUE(CollectLinkedSectionCorners(*f.a, true, CMPoint(30000, -30000)).empty());
}

TEST(RoomCreatorCorners, StairRoomsOfTheNextFloorGiveTheirSharedSections)
{
    RoomCreatorFixture f;
    // The floor after the current one holds two rooms side by side; a stair
    // going down from the first reaches the current floor.
    const auto upper = f.plan->m_AddFloor(1);
    const auto stairRoom = f.addRectangle(0, 0, 4000, 3000, upper.get());
    f.addRectangle(4000, 0, 3000, 3000, upper.get());
    Tarvex::RoomCalculator calculator;
    upper->m_RecalculateRooms(calculator, false, f.plan->m_mapping);
    auto stair = std::make_shared<tarvex_test::FakeRoomItem>(stairRoom, f.plan.get(), 1);
    stairRoom->m_items.push_back(stair);
    upper->m_stairs.push_back(stair);

    const SnapSources sources = CollectStairRoomCorners(*f.floor, false, CMPoint());
    ASSERT_EQ(sources.sections.size(), 1u);
    EXPECT_EQ(sources.sections[0].first, stairRoom->m_walls[1]);
    EXPECT_TRUE(sources.directions.empty());
    // A stair going the other way reaches the floor after it instead.
    stair->m_subType = 0;
    EXPECT_TRUE(CollectStairRoomCorners(*f.floor, false, CMPoint()).sections.empty());
    // Near the point only.
    stair->m_subType = 1;
    EXPECT_TRUE(CollectStairRoomCorners(*f.floor, true, CMPoint(0, 30000)).sections.empty());
}

TEST(RoomCreatorCorners, ChosenWallDirectionsAreTheDiagonalsBetweenRealCorners)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setRealCorners(*creator, {{0, 0}, {4000, 0}, {6000, 2000}, {0, 2000}});
    auto directions = CollectChosenWallDirections(creator->m_chosenCorners, nullptr);
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_DOUBLE_EQ(directions[0].angle, GetVectorAngle(CMPoint(1, 1)));
    EXPECT_EQ(directions[0].kind, 4);
    EXPECT_TRUE(CollectChosenWallDirections(creator->m_chosenCorners, creator->m_chosenCorners[1].get()).empty());
    // A marked end leaves the wall out.
    creator->m_chosenCorners[2]->m_isDragged = true;
    EXPECT_TRUE(CollectChosenWallDirections(creator->m_chosenCorners, nullptr).empty());
}

TEST(RoomCreatorCorners, OnChosenWallsWithinTenOfAWallBetweenRealCorners)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setRealCorners(*creator, {{0, 0}});
    EXPECT_FALSE(IsOnChosenWalls(creator->m_chosenCorners, CMPoint(0, 0)));
    f.setRealCorners(*creator, {{0, 0}, {4000, 0}, {6000, 2000}});
    struct Case {
        CMPoint point;
        bool on;
    };
    const Case cases[] = {
        {{2000, 9}, true}, {{2000, 10}, false},  {{2000, -9}, true},    {{-1, 0}, false},     {{-5, 0}, false},
        {{4000, 0}, true}, {{5000, 1007}, true}, {{5000, 1020}, false}, {{3000, 1000}, true}, // the closing wall from the last corner to the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOnChosenWalls(creator->m_chosenCorners, c.point), c.on) << c.point.m_x << "," << c.point.m_y;
    // A marked corner ends no wall.
    creator->m_chosenCorners[2]->m_isAutomatic = true;
    EXPECT_FALSE(IsOnChosenWalls(creator->m_chosenCorners, CMPoint(5000, 1000)));
    EXPECT_TRUE(IsOnChosenWalls(creator->m_chosenCorners, CMPoint(2000, 0)));
}

TEST(RoomCreatorCorners, ShownCandidatesAreUnpickedStartWallEndsOffTheChosenWalls)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setRealCorners(*creator, {{0, 0}, {4000, 0}});
    auto make = [&](CMPoint position, bool end) {
        auto corner = std::make_shared<CRCAvailableCorner>(creator.get(), nullptr, 0, end, false, false, false, 100);
        corner->m_position = position;
        creator->m_availableCorners.push_back(corner);
        return corner;
    };
    make({0, 3000}, true);
    make({2000, 5}, true); // on the chosen wall
    make({0, 5000}, false);
    auto picked = make({0, 6000}, true);
    picked->m_picked = true;
    EXPECT_EQ(ListShownAvailableCorners(creator->m_availableCorners, creator->m_chosenCorners, false),
              (std::vector<int32_t>{0}));
    EXPECT_EQ(ListShownAvailableCorners(creator->m_availableCorners, creator->m_chosenCorners, true),
              (std::vector<int32_t>{0, 2}));
}

TEST(RoomCreatorCorners, CountsAndIndicesSkipMarkedEntries)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setCorners(*creator, {{{0, 0}, false, true}, {{10, 0}}, {{20, 0}}, {{30, 0}, true}, {{40, 0}, false, true}});
    const auto& corners = creator->m_chosenCorners;
    EXPECT_EQ(CountRealCorners(corners), 2);
    EXPECT_EQ(FirstRealCornerIndex(corners), 1);
    EXPECT_EQ(LastRealCornerIndex(corners), 2);
    EXPECT_EQ(DraggedCornerIndex(corners), 3);
    f.setCorners(*creator, {{{0, 0}}, {{30, 0}, true}});
    EXPECT_EQ(DraggedCornerIndex(creator->m_chosenCorners), 1);
    f.setCorners(*creator, {{{0, 0}}, {{30, 0}}, {{40, 0}, false, true}});
    EXPECT_EQ(DraggedCornerIndex(creator->m_chosenCorners), -1);
    f.setCorners(*creator, {});
    EXPECT_EQ(DraggedCornerIndex(creator->m_chosenCorners), -1);
    EXPECT_EQ(LastRealCornerIndex(creator->m_chosenCorners), -1);
}

// A click on a candidate corner, on a creator held as the editor holds it.
struct ChooseFixture : RoomCreatorFixture {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<RoomCreator> creator = makeCreator();
    std::shared_ptr<CRCAvailableCorner> candidate
        = std::make_shared<CRCAvailableCorner>(creator.get(), nullptr, 0, false, false, false, false, thickness);
};

TEST(RoomCreatorCorners, FirstClickPicksAndForgetsRejectedSnaps)
{
    ChooseFixture f;
    f.creator->m_suppressedSnaps.push_back(CornerSnap{});
    f.creator->m_snap.kind = 7;
    f.candidate->m_Choose(f.editor, CMPoint(100, 100), f.thickness);
    EXPECT_TRUE(f.candidate->m_picked);
    EXPECT_TRUE(f.creator->m_suppressedSnaps.empty());
    EXPECT_EQ(f.creator->m_snap.kind, 0);
}

TEST(RoomCreatorCorners, SecondClickTakesBackTheEntryAtThePoint)
{
    ChooseFixture f;
    f.setRealCorners(*f.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    f.candidate->m_picked = true;
    // The last entry lies elsewhere: only a refresh, the corner stays picked.
    f.candidate->m_Choose(f.editor, CMPoint(4000, 2999), f.thickness);
    EXPECT_TRUE(f.candidate->m_picked);
    EXPECT_EQ(f.creator->m_chosenCorners.size(), 3u);
    // At the last entry: it goes, the corner is unpicked, and the refresh
    // brings the wall vectors and the pointer up to date.
    f.candidate->m_Choose(f.editor, CMPoint(4000, 3000), f.thickness);
    EXPECT_FALSE(f.candidate->m_picked);
    ASSERT_EQ(f.creator->m_chosenCorners.size(), 2u);
    EXPECT_EQ(f.creator->m_chosenCorners[1]->m_wallVector, CMPoint(-4000, 0));
    EXPECT_EQ(f.creator->m_pointer, CMPoint(4000, 0));
}

TEST(RoomCreatorCorners, SecondClickWithoutRealCornersKeepsThePick)
{
    ChooseFixture f;
    f.setCorners(*f.creator, {{{50, 50}, false, true}});
    f.candidate->m_picked = true;
    f.candidate->m_Choose(f.editor, CMPoint(50, 50), f.thickness);
    EXPECT_TRUE(f.candidate->m_picked);
    EXPECT_EQ(f.creator->m_chosenCorners.size(), 1u);
}

// ---- the creator's queries ---------------------------------------------------

// A creator started on room A's top wall, its ends as the main and reverse
// corners.
struct StartWallFixture : RoomCreatorFixture {
    std::shared_ptr<CRoom> room = addRectangle(0, 0, 4000, 3000);
    std::shared_ptr<RoomCreator> creator;

    StartWallFixture()
    {
        recalculateFloor();
        creator = makeCreator(room->m_walls[0], 2000);
        creator->m_mainCorner->m_position = CMPoint(0, -50);
        creator->m_reverseCorner->m_position = CMPoint(4000, -50);
    }
};

TEST(RoomCreatorQueries, WhichEndOfTheStartWallTheRoomBeganAt)
{
    StartWallFixture f;
    struct Case {
        const char* name;
        std::vector<CornerSpec> corners;
        int32_t end;
    };
    const Case cases[] = {
        {"one entry", {{{0, -50}}}, -1},
        {"at the main end", {{{0, -1}}, {{0, 3000}}}, 0},
        {"at the reverse end", {{{4001, -50}}, {{0, 3000}}}, 1},
        {"between", {{{2000, -50}}, {{0, 3000}}}, -1},
        {"a thickness away", {{{0, 50}}, {{0, 3000}}}, -1},
        {"after an automatic entry", {{{9, 9}, false, true}, {{4000, -50}}}, 1},
        {"on the start wall near the main end", {{{0, -50}, false, false, true}, {{0, 3000}}}, 1},
        {"on the start wall elsewhere", {{{2000, -50}, false, false, true}, {{0, 3000}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.setCorners(*f.creator, c.corners);
        EXPECT_EQ(f.creator->m_WhichEndOfStartWall(f.thickness), c.end);
    }
    f.setCorners(*f.creator, {{{0, -50}}, {{0, 3000}, true}});
    EXPECT_FALSE(f.creator->m_IsAtStart(f.thickness));
    f.setCorners(*f.creator, {{{2000, -50}}, {{0, 3000}, true}});
    EXPECT_TRUE(f.creator->m_IsAtStart(f.thickness));
    f.setCorners(*f.creator, {{{0, 0}, true}});
    EXPECT_TRUE(f.creator->m_IsAtStart(f.thickness));
}

TEST(RoomCreatorQueries, BoundsOfTheRealCornersElseOfTheStartWall)
{
    StartWallFixture f;
    f.setCorners(*f.creator, {{{-500, 700}, false, true}, {{9000, 9000}, true}});
    EXPECT_EQ(f.creator->m_GetBounds(), f.room->m_walls[0]->m_GetBoundingRect(-1));
    f.setCorners(*f.creator, {{{-500, 700}}, {{300, -200}}, {{9000, 9000}, true}});
    EXPECT_EQ(f.creator->m_GetBounds(), CMRect(-500, -200, 300, 700));

    RoomCreatorFixture scratch;
    auto creator = scratch.makeCreator();
    scratch.setCorners(*creator, {{{-500, 700}, false, true}, {{9000, 9000}, true}});
    EXPECT_TRUE(creator->m_GetBounds().m_IsEmpty());
}

TEST(RoomCreatorQueries, AStartWallThatHasGoneIsAsFromScratch)
{
    StartWallFixture f;
    f.room->m_walls[0]->m_sections[0]->m_customThickness = 250;
    EXPECT_TRUE(f.creator->m_HasStartWall());
    EXPECT_EQ(f.creator->m_StartWallThickness(100), 250);
    // The wall goes with its room; the creator's references find nothing.
    f.setCorners(*f.creator, {{{-500, 700}, false, true}});
    f.floor->m_rooms.clear();
    f.room.reset();
    EXPECT_FALSE(f.creator->m_HasStartWall());
    EXPECT_EQ(f.creator->m_StartWallThickness(100), 100);
    EXPECT_TRUE(f.creator->m_GetBounds().m_IsEmpty());
}

TEST(RoomCreatorQueries, ReverseGrabberNeedsAWallAndAStartWallFloorsOrCorners)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setRealCorners(*creator, {{0, 0}, {4000, 0}});
    // Held here: the lists below are replaced.
    const std::shared_ptr<CRCChosenCorner> held = creator->m_chosenCorners[1];
    CRCChosenCorner& corner = *held;
    EXPECT_FALSE(creator->m_AllowsReverseGrabber(corner, 2));
    corner.m_wallVector = CMPoint(0, 100);
    EXPECT_FALSE(creator->m_AllowsReverseGrabber(corner, 1));
    EXPECT_TRUE(creator->m_AllowsReverseGrabber(corner, 2));
    f.setRealCorners(*creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    EXPECT_TRUE(creator->m_AllowsReverseGrabber(corner, 1));

    StartWallFixture s;
    EXPECT_TRUE(s.creator->m_AllowsReverseGrabber(corner, 1));
}

TEST(RoomCreatorQueries, NumberPadCornerAndState)
{
    StartWallFixture f;
    f.setRealCorners(*f.creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(false), nullptr);
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), f.creator->m_chosenCorners[1]);
    EXPECT_EQ(f.creator->m_GetNumberPadState(*f.plan), 1);
    // One real corner: only when the first entry that is not automatic
    // stands for the start wall; the pad edits the wall from that entry.
    f.setCorners(*f.creator, {{{0, 0}, false, true}, {{0, -50}, false, false, true}, {{0, 3000}}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), f.creator->m_chosenCorners[1]);
    // The last real corner first in the list: the last entry.
    f.setCorners(*f.creator, {{{0, 3000}}, {{0, -50}, false, false, true}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), nullptr);
    f.setCorners(*f.creator, {{{0, -50}, false, false, true}, {{0, 3000}}, {{4000, 3000}}, {{9, 9}, true}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), f.creator->m_chosenCorners[1]);
    f.setCorners(*f.creator, {{{0, 3000}}, {{4000, 3000}, true}, {{9, 9}, false, true}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), nullptr);
    EXPECT_EQ(f.creator->m_GetNumberPadState(*f.plan), 2);
    f.setCorners(*f.creator, {{{0, 0}, false, true}, {{0, 3000}}});
    EXPECT_EQ(f.creator->m_GetNumberPadCorner(true), nullptr);

    // From scratch on an upper floor with no corner: nothing to size.
    RoomCreatorFixture scratch;
    auto upper = scratch.plan->m_AddFloor(1);
    scratch.plan->m_currentFloor = upper;
    auto creator = scratch.makeCreator();
    EXPECT_EQ(creator->m_GetNumberPadState(*scratch.plan), 0);
    scratch.setRealCorners(*creator, {{0, 0}, {4000, 0}});
    EXPECT_EQ(creator->m_GetNumberPadState(*scratch.plan), 2);
    scratch.setRealCorners(*creator, {{0, 0}, {4000, 0}, {4000, 3000}});
    EXPECT_EQ(creator->m_GetNumberPadState(*scratch.plan), 1);
}

TEST(RoomCreatorQueries, DraggedCornerTakesTheKindAndBecomesReal)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    f.setCorners(*creator, {{{0, 0}}, {{30, 0}, true}, {{40, 0}, false, true}});
    creator->m_SetDraggedCornerKind(6);
    EXPECT_EQ(creator->m_chosenCorners[1]->m_snapKind, 6);
    EXPECT_FALSE(creator->m_chosenCorners[1]->m_isDragged);
    EXPECT_EQ(CountRealCorners(creator->m_chosenCorners), 2);
}

} // namespace
