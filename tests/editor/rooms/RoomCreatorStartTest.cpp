// Starting the wall-by-wall room creator in a headless editor: from scratch
// on one and on several floors, from a wall and from a door, a creator
// installed over a running one; candidate corners and snap directions; the
// first wall's faces; undoing corners.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <nlohmann/json.hpp>

#include "core/IntegerGeometry.h"
#include "editor/AppState.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"
#include "tests/headless/PlanInEditor.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::EditorCreatorFixture;
using tarvex_test::RoomCreatorFixture;

// A start on a plan with one floor puts corners in place without any pointer input. The two real
// corners, (2050, 50) and (-50, 50), span a horizontal wall 2100 long, and the automatic corner in
// front of them lies 1000 away from the first real one along y. The size is asserted first because
// the three indexed reads below would otherwise run past the end.
TEST(RoomCreatorStart, FromScratchOnOneFloorProposesTheDefaultFirstWall)
{
    EditorCreatorFixture f;
    const auto started = StartRoomCreatorFromScratch(f.editor);
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
    const ChosenCorners& corners = f.creator().m_chosenCorners;
    ASSERT_GE(corners.size(), 3u);
    EXPECT_TRUE(corners[0]->m_isAutomatic);
    EXPECT_EQ(corners[0]->m_position, CMPoint(2050, -950));
    EXPECT_TRUE(corners[1]->m_IsReal());
    EXPECT_EQ(corners[1]->m_position, CMPoint(2050, 50));
    EXPECT_TRUE(corners[2]->m_IsReal());
    EXPECT_EQ(corners[2]->m_position, CMPoint(-50, 50));
    // Starting puts the plan's external thickness aside in the editor's state; closing the creator
    // later writes this 250 back.
    EXPECT_EQ(f.editor.m_state->m_savedExternalThickness, 250);
}

// With more than one floor nothing is proposed: the creator runs with an empty corner list. Other
// tests below add a floor for this very reason, to begin without corners.
TEST(RoomCreatorStart, FromScratchOnThreeFloorsWaitsForTheFirstTap)
{
    EditorCreatorFixture f;
    f.plan->m_AddFloor(1);
    f.plan->m_AddFloor(2);
    ASSERT_EQ(f.plan->m_floors.size(), 3u);
    StartRoomCreatorFromScratch(f.editor);
    ASSERT_TRUE(f.editor.m_IsRoomCreatorRunning());
    EXPECT_TRUE(f.creator().m_chosenCorners.empty());
    EXPECT_EQ(f.creator().m_dragMode, -1);
    EXPECT_TRUE(f.creator().m_roomSideFlag);
}

TEST(RoomCreatorStart, TheQueuedActionStartsFromScratch)
{
    EditorCreatorFixture f;
    // This start goes through the editor's action queue, so an event has to be run before the
    // creator can be expected to be running.
    f.editor.m_QueueActionWithSource(std::make_shared<WallByWallStart::StartRoomCreatorFromScratch>(), "test");
    f.editor.m_RunEvent();
    EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
}

// Follows the external thickness through a whole session: replaced when a creator is made, kept
// aside in the editor's state, written as 250 into plan texts taken meanwhile, and restored on
// closing.
TEST(RoomCreatorStart, FromAWallTheExternalThicknessFollowsTheInternalOneWhileRunning)
{
    EditorCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    const auto wall = room->m_walls[0];
    auto creator = RoomCreator::m_CreateFromWall(f.editor, wall, 2000, nullptr, false);
    ASSERT_NE(creator, nullptr);
    // Checked before the creator is installed: making it from a wall is enough to change the
    // plan's thickness.
    EXPECT_EQ(f.plan->m_GetThicknesses().external, RoomCreatorFixture::thickness);
    InstallRoomCreator(f.editor, creator);
    EXPECT_TRUE(creator->m_HasStartWall());
    EXPECT_TRUE(creator->m_numberPadWanted);
    EXPECT_EQ(creator->m_startWallLine, wall->m_GetLine());
    EXPECT_FALSE(creator->m_availableCorners.empty());

    // A snapshot taken meanwhile carries the value saved at the start.
    const auto snapshot = nlohmann::json::parse(f.editor.m_GetPlanText(true));
    // The plan text and the plan itself differ on purpose while a creator runs: the text holds the
    // saved 250, the plan still the internal thickness, as the next line confirms.
    EXPECT_EQ(snapshot["standardThickness_external"], 250);
    EXPECT_EQ(f.plan->m_GetThicknesses().external, RoomCreatorFixture::thickness);

    // A second start over the running creator keeps the first saved value.
    auto second = RoomCreator::m_CreateFromWall(f.editor, room->m_walls[1], 1000, nullptr, false);
    // By now the plan's external thickness is the internal one, so saving it a second time would
    // lose the 250 that closing has to bring back. It is checked after making the second creator
    // and again after installing it, since either step could overwrite it.
    EXPECT_EQ(f.editor.m_state->m_savedExternalThickness, 250);
    InstallRoomCreator(f.editor, second);
    EXPECT_EQ(f.editor.m_state->m_savedExternalThickness, 250);
    f.editor.m_CloseRoomCreator();
    EXPECT_EQ(f.plan->m_GetThicknesses().external, 250);
    EXPECT_EQ(nlohmann::json::parse(f.editor.m_GetPlanText(true))["standardThickness_external"], 250);
}

// A start from a door keeps the door and its position along the wall, here 1500, and succeeds even
// when no wall section is found. Code that uses the start section must therefore cope with a null
// one.
TEST(RoomCreatorStart, FromADoorWithoutAMeshEdgeStartsWithoutASection)
{
    EditorCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    const auto door = f.addItem(room, room->m_walls[0], 1500);
    auto creator = RoomCreator::m_CreateFromDoor(f.editor, room->m_walls[0], door, 1500, false);
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->m_HasStartWall());
    EXPECT_EQ(creator->m_startDoor.lock(), door);
    EXPECT_EQ(creator->m_startPosition, 1500);
    // The fixture's token meshes link no edge to a wall section.
    EXPECT_EQ(creator->m_startSection.lock(), nullptr);
}

TEST(RoomCreatorStart, RoleStartsFromAWallByTheLastRoomMethod)
{
    EditorCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    // The same call is made under both method values: with 2 it leaves this creator unstarted,
    // with 1 it starts it. The first expectation also proves that the second one sees a fresh
    // start.
    f.editor.m_state->m_lastRoomMethod = 2;
    f.tools->m_StartRoomFromWall(f.editor, room->m_walls[0], 2000, nullptr);
    EXPECT_FALSE(f.editor.m_IsRoomCreatorRunning());
    f.editor.m_state->m_lastRoomMethod = 1;
    f.tools->m_StartRoomFromWall(f.editor, room->m_walls[0], 2000, nullptr);
    EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
}

// ---- candidates and directions ------------------------------------------------------------

TEST(RoomCreatorCandidates, NearCandidatesAlignAndDuplicatesAreDropped)
{
    RoomCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    const auto wall = room->m_walls[0];
    const int32_t t = RoomCreatorFixture::thickness;
    // The position the creator works out for this wall end by itself. Each case places the
    // existing candidate relative to it, so the offsets in the table are the exact distances
    // compared.
    const CMPoint c = CalcAvailableCornerPosition(*wall, 0, false, false, false, t);
    struct Case {
        const char* name;
        CMPoint existing;
        bool added;
        CMPoint position;
    } cases[] = {
        {"same place", c, false, c},
        {"x 99 apart aligns on x", c + CMPoint(99, 300), true, CMPoint(c.m_x + 99, c.m_y)},
        {"x 100 apart stays", c + CMPoint(100, 300), true, c},
        {"both within 100 meet and drop", c + CMPoint(50, -60), false, c},
        {"far away untouched", c + CMPoint(99, 2000), true, c},
    };
    // An axis is aligned when the difference on it is below 100 and the candidates are not far
    // apart on the other. With the existing one at c + (99, 300), x moves by 99 and y stays, as
    // 300 is too much. At c + (50, -60) both axes align, the new candidate lands on the existing
    // one and is dropped. At c + (99, 2000) the x difference would do, but the distance along y
    // rules it out.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto creator = f.makeCreator();
        auto existing = std::make_shared<CRCAvailableCorner>(creator.get(), nullptr, 0, false, false, false, false, t);
        // The position is written by hand because this candidate has no wall to take one from.
        existing->m_position = test.existing;
        creator->m_availableCorners.push_back(existing);
        creator->m_AddAvailableCorner(c, wall, 0, false, false, false, t);
        // Asserted, because with a single entry the last candidate would be the existing one and
        // the position check below would look at the wrong corner.
        ASSERT_EQ(creator->m_availableCorners.size(), test.added ? 2u : 1u);
        if (test.added) {
            EXPECT_EQ(creator->m_availableCorners.back()->m_position, test.position);
        }
    }
}

TEST(RoomCreatorCandidates, ACandidateBeyondTheFirstWallIsNotOffered)
{
    RoomCreatorFixture f;
    const auto room = f.addRectangle(0, 0, 4000, 3000);
    f.recalculateFloor();
    const int32_t t = RoomCreatorFixture::thickness;
    const CMPoint c = CalcAvailableCornerPosition(*room->m_walls[0], 0, false, false, false, t);
    auto creator = f.makeCreator();
    // A first wall between the pointer and the candidate, well away from it.
    creator->m_mainWall = CMLine(c.m_x - 5000, c.m_y + 1000, 10000, 0);
    // The pointer at y + 2000 and the candidate at y lie on opposite sides of the wall at y +
    // 1000, which reaches 5000 to either side of the candidate in x. With the pointer at y + 500
    // below, both are on the same side.
    creator->m_AddAvailableCorner(CMPoint(c.m_x, c.m_y + 2000), room->m_walls[0], 0, false, false, false, t);
    EXPECT_TRUE(creator->m_availableCorners.empty());
    // The pointer on the candidate's side: offered.
    creator->m_AddAvailableCorner(CMPoint(c.m_x, c.m_y + 500), room->m_walls[0], 0, false, false, false, t);
    EXPECT_EQ(creator->m_availableCorners.size(), 1u);
}

TEST(RoomCreatorCandidates, SnapDirectionsWithinFiveDegreesCountAsOne)
{
    RoomCreatorFixture f;
    auto creator = f.makeCreator();
    creator->m_AddSnapDirection(0.1, 4);
    // 0.05 radians from the first direction is about 2.9 degrees, within the five that count as
    // one.
    creator->m_AddSnapDirection(0.15, 4);
    EXPECT_EQ(creator->m_snapDirections.size(), 1u);
    // A turn by quarter turns counts as the same direction.
    creator->m_AddSnapDirection(0.1 + std::numbers::pi / 2, 4);
    EXPECT_EQ(creator->m_snapDirections.size(), 1u);
    creator->m_AddSnapDirection(0.3, 4);
    creator->m_AddSnapDirection(0.5, 4);
    creator->m_AddSnapDirection(0.7, 4);
    creator->m_AddSnapDirection(1.2, 4);
    // 0.3, 0.5 and 0.7 are each 0.2 radians (about 11 degrees) from their neighbour and bring the
    // list to four. 1.2 is no duplicate either, even by quarter turns, yet a fifth distinct
    // direction does not make the list longer.
    EXPECT_EQ(creator->m_snapDirections.size(), 4u);
}

TEST(RoomCreatorCandidates, TheDefaultDiagonalIsAddedWhenNoChosenWallGaveADirection)
{
    EditorCreatorFixture f;
    // The second floor makes the start leave the corner list empty, so there is no chosen wall
    // that could give a direction before the default one.
    f.plan->m_AddFloor(1);
    StartRoomCreatorFromScratch(f.editor);
    RoomCreator& creator = f.creator();
    creator.m_ComputeAvailableCorners(f.editor, CMPoint(), RoomCreatorFixture::thickness);
    ASSERT_FALSE(creator.m_snapDirections.empty());
    EXPECT_DOUBLE_EQ(creator.m_snapDirections.back().angle, std::numbers::pi / 4);
    EXPECT_EQ(creator.m_snapDirections.back().kind, 1);
}

// ---- the first wall's faces ------------------------------------------------------------------

TEST(RoomCreatorFirstWall, FacesWithoutAStartWallLieAWallThicknessApart)
{
    const int32_t t = RoomCreatorFixture::thickness;
    struct Case {
        const char* name;
        CMPoint to;
    } cases[] = {{"horizontal", {2000, 0}}, {"vertical", {0, -2000}}, {"diagonal", {1500, -1500}},
                 {"vertical down", {0, 2000}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RoomCreatorFixture f;
        auto creator = f.makeCreator();
        RoomCreatorFixture::setRealCorners(*creator, {CMPoint(0, 0)});
        creator->m_mainCorner->m_position = CMPoint(0, 0);
        creator->m_reverseCorner->m_position = test.to;
        creator->m_UpdateMainWallLines(t);
        const auto& faces = creator->m_mainWallFaces;
        const double apart = Tarvex::editor::roomcreator::math::OffsetFromLine(faces[0], faces[1].m_origin);
        // Measured from the first face's line to the second face's origin. The tolerance allows
        // for whole-number coordinates: on the diagonal, half a thickness split over x and y has
        // to be rounded.
        EXPECT_NEAR(apart, t, 1.5);
        EXPECT_EQ(faces[0].m_direction, test.to);
        if (test.to.m_y == 0) {
            // A horizontal first wall keeps the fixed offset.
            EXPECT_EQ(faces[0].m_origin, CMPoint(0, -(t / 2)));
            EXPECT_EQ(faces[1].m_origin, CMPoint(0, t / 2));
        }
    }
}

// ---- undo ------------------------------------------------------------------------------------

TEST(RoomCreatorUndo, WithNoCornerTheCreatorCloses)
{
    EditorCreatorFixture f;
    f.plan->m_AddFloor(1);
    StartRoomCreatorFromScratch(f.editor);
    ASSERT_TRUE(f.creator().m_chosenCorners.empty());
    // Undo with nothing left to take back ends the creator; the event is run before the check so
    // that a queued close has been carried out.
    f.tools->m_UndoLastCorner(f.editor);
    f.editor.m_RunEvent();
    EXPECT_FALSE(f.editor.m_IsRoomCreatorRunning());
}

// Takes three corners back one at a time. Removing the last one does not close the creator: it
// keeps running without real corners and with its side flag set, as after a start on several
// floors.
TEST(RoomCreatorUndo, OnTheMainFloorTheLastCornerGoes)
{
    EditorCreatorFixture f;
    const int32_t t = RoomCreatorFixture::thickness;
    f.plan->m_AddFloor(1);
    StartRoomCreatorFromScratch(f.editor);
    RoomCreator& creator = f.creator();
    RoomCreatorFixture::setRealCorners(creator, {{0, 0}, {3000, 0}, {3000, 2000}});
    creator.m_UpdateCornerGeometry(f.editor, f.mapping(), t);
    f.tools->m_UndoLastCorner(f.editor);
    // Real corners are counted rather than the list's size, since the list may hold automatic
    // corners too. The index lookup below finds the last real one for the same reason.
    EXPECT_EQ(CountRealCorners(creator.m_chosenCorners), 2);
    // The corner left stays where it was, give or take its face offset.
    const CMPoint left
        = creator.m_chosenCorners[static_cast<size_t>(LastRealCornerIndex(creator.m_chosenCorners))]->m_position;
    EXPECT_LT(Tarvex::editor::roomcreator::math::Distance(left, CMPoint(3000, 0)), t);
    f.tools->m_UndoLastCorner(f.editor);
    EXPECT_EQ(CountRealCorners(creator.m_chosenCorners), 1);
    f.tools->m_UndoLastCorner(f.editor);
    EXPECT_EQ(CountRealCorners(creator.m_chosenCorners), 0);
    EXPECT_TRUE(creator.m_roomSideFlag);
    EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
}

// On an upper floor without rooms, undo clears the whole list even from two corners, where the
// main floor would keep one, and the creator stays running.
TEST(RoomCreatorUndo, OnAnEmptyUpperFloorOneOrTwoCornersRestart)
{
    for (const int32_t count : {1, 2}) {
        SCOPED_TRACE(count);
        EditorCreatorFixture f;
        const auto upper = f.plan->m_AddFloor(1);
        f.addRectangle(0, 0, 4000, 3000);
        f.plan->m_currentFloor = upper;
        // Makes sure that the rectangle went to the other floor; with a room on the current one
        // this would not be the case under test.
        ASSERT_TRUE(f.plan->m_IsCurrentExtraFloorEmpty());
        StartRoomCreatorFromScratch(f.editor);
        RoomCreator& creator = f.creator();
        std::vector<CMPoint> points{{0, 0}, {3000, 0}};
        // Cuts the list to the count under test: 1 keeps just (0, 0), 2 keeps both points.
        points.resize(static_cast<size_t>(count));
        RoomCreatorFixture::setRealCorners(creator, points);
        f.tools->m_UndoLastCorner(f.editor);
        EXPECT_TRUE(creator.m_chosenCorners.empty());
        EXPECT_TRUE(f.editor.m_IsRoomCreatorRunning());
    }
}

} // namespace
