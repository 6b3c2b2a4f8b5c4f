// Finishing the room drawn wall by wall, headless on real floor meshes: the
// room made from the corners with its undo step, the corners it adds or
// drops, the lengths it leaves free, what it takes from the start wall's
// room, the take-back of a room the mesh cannot hold, the close on the first
// corner, finishing actions that outlive their creator, and the closing of
// the creator with its number pad and view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/AppState.h"
#include "editor/UndoData.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RCChosenNumberPad.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"
#include "ui/CQVRIfcUI.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_test::EditorCreatorFixture;
using tarvex_test::RoomCreatorFixture;
using FinishScene = tarvex_test::RealMeshCreatorScene;

constexpr int32_t s_ft = RoomCreatorFixture::thickness;

// The heat-loss type that the room's mesh edge along the wall holds at the
// wall's point `distance` along it (0 when the edge holds no sections); -1
// when no edge of the room runs along the wall there.
int32_t HeatLossTypeAlongWall(const CFloor& floor, const CRoom& room, const CWall& wall, int32_t distance)
{
    const CMPoint at = wall.m_GetPointAt(distance);
    const CRealPoint point(at.m_x, at.m_y);
    const CRealPoint wallVector(wall.m_vector.m_x, wall.m_vector.m_y);
    for (const auto& edge : floor.m_mesh->m_edges) {
        const auto face = edge->m_GetFace();
        if (!face || face->m_room.lock().get() != &room)
            continue;
        const CRealPoint v = edge->m_GetVector();
        const double length = v.m_Length();
        // Along the wall: parallel to it, within a wall's thickness of it.
        if (length <= 0.0 || std::fabs(v.m_x * wallVector.m_y - v.m_y * wallVector.m_x) > 1e-6 * length
                                                                                            * wallVector.m_Length())
            continue;
        const CRealPoint d = point - edge->m_GetStartPoint();
        const double along = (d.m_x * v.m_x + d.m_y * v.m_y) / length;
        const double across = std::fabs(d.m_x * v.m_y - d.m_y * v.m_x) / length;
        if (across > 300.0 || along < 0.0 || along > length)
            continue;
        int32_t type = 0;
        for (const auto& section : edge->m_heatLossSections)
            if (static_cast<double>(section.m_start) <= along)
                type = section.m_heatLossType;
        return type;
    }
    return -1;
}

std::vector<CMPoint> WallStarts(const CRoom& room)
{
    std::vector<CMPoint> starts;
    for (const auto& wall : room.m_walls)
        starts.push_back(wall->m_start);
    return starts;
}

TEST(RoomCreatorFinish, TheTickMakesTheRoomWithItsClosingCornersAndAnUndoStep)
{
    FinishScene s;
    s.fromWall();
    s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
    EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
    ASSERT_EQ(s.floor->m_rooms.size(), 2u);
    const auto made = s.newestRoom();
    EXPECT_EQ(made->m_walls.size(), 4u);
    EXPECT_EQ(s.plan->m_GetCurrentRoom(), made);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
    EXPECT_EQ(s.undoCount(), 2u);
    EXPECT_EQ(s.editor.m_state->m_lastRoomMethod, 1);
    EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    // The external thickness is the plan's own again.
    EXPECT_EQ(s.plan->m_GetThicknesses().external, 250);
}

TEST(RoomCreatorFinish, TheTickOnARoomThatFailsTheCheckLeavesTheCreatorOpen)
{
    FinishScene s;
    s.fromWall();
    s.editor.m_state->m_lastRoomMethod = 0;
    s.c().m_roomSideFlag = !s.c().m_roomSideFlag;
    const size_t entries = s.c().m_chosenCorners.size();
    s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
    EXPECT_TRUE(s.editor.m_IsRoomCreatorRunning());
    EXPECT_EQ(s.floor->m_rooms.size(), 1u);
    EXPECT_EQ(s.c().m_chosenCorners.size(), entries);
    EXPECT_EQ(s.editor.m_state->m_lastRoomMethod, 0);
    EXPECT_EQ(s.undoCount(), 1u);
}

TEST(RoomCreatorFinish, AClosedOutlineDropsItsDuplicateCornerAndAddsNone)
{
    FinishScene s;
    s.fromScratch();
    s.placeAll({CMPoint(-50, -2950), CMPoint(2050, -2950)});
    // Closing on the first corner queues the finish.
    s.c().m_CloseRoomAt(s.editor, CMPoint(2050, 50));
    s.editor.m_RunScheduledPasses();
    EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
    ASSERT_EQ(s.floor->m_rooms.size(), 1u);
    const auto made = s.newestRoom();
    EXPECT_EQ(made->m_walls.size(), 4u);
    for (const CMPoint& start : WallStarts(*made))
        EXPECT_TRUE(start.m_x == 0 || start.m_x == 2000) << start.m_x;
    EXPECT_EQ(s.topUndoLabel(), "Create room");
}

TEST(RoomCreatorFinish, AUserDefinedStartOnTheStartWallBecomesACornerOfTheRoom)
{
    FinishScene s;
    s.fromWall();
    CRCChosenCorner& start = *s.c().m_chosenCorners[size_t(FirstRealCornerIndex(s.c().m_chosenCorners))];
    const CMPoint inner = start.m_innerPoint;
    start.m_onStartWall = true;
    const auto held = s.held();
    const auto made = RoomCreatorFinish::CreateRoom(s.editor, *held);
    ASSERT_TRUE(made);
    EXPECT_FALSE(start.m_onStartWall);
    const std::vector<CMPoint> starts = WallStarts(*made);
    EXPECT_NE(std::find(starts.begin(), starts.end(), inner), starts.end());
}

// Corners on the centre lines of an L-shaped room of three vertical and
// three horizontal walls; no closing corner is added.
void LayOutLShape(RoomCreator& creator)
{
    RoomCreatorFixture::setRealCorners(creator, {CMPoint(0, 0), CMPoint(3000, 0), CMPoint(3000, 2000),
                                                 CMPoint(1500, 2000), CMPoint(1500, 3000), CMPoint(0, 3000)});
    creator.m_preview->m_corners.clear();
    creator.m_preview->m_wallOutlines.clear();
    creator.m_roomSideFlag = creator.m_ComputeRoomSide(s_ft);
    creator.m_UpdateCornerWalls(s_ft);
    UpdateChosenWallVectors(creator.m_chosenCorners);
}

TEST(RoomCreatorFinish, OneLengthPerAxisIsLeftFree)
{
    // Index of each corner's wall in the L: 1, 3 and 5 vertical.
    struct Row {
        const char* name;
        std::vector<size_t> typed;
        std::vector<size_t> freed;
    } rows[] = {
        {"one vertical wall typed: the last untyped vertical wall is free", {1}, {5}},
        {"two horizontal walls typed: the last untyped one is free", {0, 2}, {4}},
        {"all vertical walls typed: none is freed", {1, 3, 5}, {}},
        {"none typed: none is freed", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FinishScene s;
        s.fromScratch();
        RoomCreator& c = s.c();
        LayOutLShape(c);
        for (size_t i = 0; i < c.m_chosenCorners.size(); ++i) {
            c.m_chosenCorners[i]->m_userLength = 1234;
            c.m_chosenCorners[i]->m_lengthTyped = false;
        }
        for (const size_t i : row.typed)
            c.m_chosenCorners[i]->m_lengthTyped = true;
        const auto held = s.held();
        RoomCreatorFinish::CreateRoom(s.editor, *held);
        for (size_t i = 0; i < 6; ++i) {
            const bool freed = std::find(row.freed.begin(), row.freed.end(), i) != row.freed.end();
            EXPECT_EQ(c.m_chosenCorners[i]->m_userLength, freed ? 0 : 1234) << i;
        }
    }
}

TEST(RoomCreatorFinish, TheStartWallsRoomGivesItsOutsideFlagAndHeight)
{
    FinishScene s;
    s.fromWall();
    s.room->m_outside = 1;
    s.room->m_ceilingHeight = 2600;
    s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
    ASSERT_EQ(s.floor->m_rooms.size(), 2u);
    EXPECT_EQ(s.newestRoom()->m_outside, 1);
    EXPECT_EQ(std::abs(s.newestRoom()->m_ceilingHeight), 2600);
}

TEST(RoomCreatorFinish, TheOutsideWallARoomIsDrawnAgainstKeepsItsHeatLossSections)
{
    struct Row {
        const char* name;
        // The corner placed after the first two; none: the tick closes the
        // room along the whole wall.
        std::vector<CMPoint> corners;
    } rows[] = {
        {"a room 2 m wide from the wall's left end: the wall's edge is split", {CMPoint(2050, 4150)}},
        {"a room along the whole wall", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FinishScene s;
        s.fromWall();
        // The start wall (from (4000, 3000) to (0, 3000)) carries three
        // heat-loss sections; its edge runs from x 4050 to x -50.
        const auto wall = s.room->m_walls[2];
        const auto edge = wall->m_GetMeshEdgeAt(2000);
        ASSERT_TRUE(edge);
        edge->m_heatLossSections = {{0, 1, false, 0}, {1000, 4, true, 2400}, {3000, 2, false, 0}};
        const std::vector<int32_t> along = {300, 1100, 1900, 2100, 2900, 3100, 3700};
        std::vector<int32_t> before;
        for (const int32_t distance : along)
            before.push_back(HeatLossTypeAlongWall(*s.floor, *s.room, *wall, distance));
        ASSERT_EQ(before, (std::vector<int32_t>{1, 4, 4, 4, 4, 2, 2}));

        s.placeAll(row.corners);
        s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
        ASSERT_EQ(s.floor->m_rooms.size(), 2u);
        ASSERT_EQ(s.topUndoLabel(), "Create room");
        std::vector<int32_t> after;
        for (const int32_t distance : along)
            after.push_back(HeatLossTypeAlongWall(*s.floor, *s.room, *wall, distance));
        EXPECT_EQ(after, before);
        EXPECT_TRUE(s.floor->m_mesh->m_IsValid());
    }
}

TEST(RoomCreatorFinish, ARoomTheMeshCannotHoldIsTakenBackAndUndoStillWorks)
{
    FinishScene s;
    s.fromWall();
    s.meshService.invalid = true;
    s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
    s.meshService.invalid = false;
    // Saved, then taken back: the plan as it was, one undo step.
    EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 1u);
    EXPECT_EQ(s.undoCount(), 1u);
    EXPECT_EQ(s.topUndoLabel(), "Initial load");

    // The next room is kept, and Ctrl+Z takes it back.
    // The plan was loaded again: its floor is a new one.
    const auto floor = s.plan->m_GetCurrentFloor();
    const auto wall = floor->m_rooms.front()->m_walls[2];
    InstallRoomCreator(s.editor, RoomCreator::m_CreateFromWall(s.editor, wall, 2000, nullptr, false));
    s.firstTap();
    s.queue(std::make_shared<finish::RoomCreatorComplete>(&s.c()));
    ASSERT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 2u);
    EXPECT_EQ(s.topUndoLabel(), "Create room");
    s.queue(std::make_shared<Undo::UndoStep>());
    EXPECT_EQ(s.plan->m_GetCurrentFloor()->m_rooms.size(), 1u);
    EXPECT_EQ(s.undoCount(), 1u);
}

TEST(RoomCreatorFinish, AFailedSnapshotNeverTakesBackTheStepBefore)
{
    FinishScene s;
    s.fromWall();
    s.meshService.invalid = true;
    // A step before the room, which an unbound take-back would undo.
    Undo::m_SaveUndo(s.editor.m_undo, s.editor, "Previous step");
    // The finish queues the snapshot and the take-back; the snapshot then
    // cannot be taken.
    RoomCreatorFinish::FinishRoom(s.editor, s.held());
    s.plan->m_loading = 1;
    s.editor.m_RunScheduledPasses();
    s.plan->m_loading = 0;
    s.meshService.invalid = false;
    EXPECT_EQ(s.undoCount(), 2u);
    EXPECT_EQ(s.topUndoLabel(), "Previous step");
    // The room stays (no plan was loaded again): there is no snapshot of it
    // to step back from.
    EXPECT_EQ(s.plan->m_GetCurrentFloor(), s.floor);
    EXPECT_EQ(s.floor->m_rooms.size(), 2u);
}

TEST(RoomCreatorFinish, ClosingOnTheFirstCornerBuildsFromTheChosenCornersUnlessTheyCross)
{
    {
        SCOPED_TRACE("the check fails (wrong way round), the room is built from the corners alone");
        FinishScene s;
        s.fromScratch();
        s.placeAll({CMPoint(-50, -2950), CMPoint(2050, -2950)});
        s.c().m_roomSideFlag = !s.c().m_roomSideFlag;
        s.queue(std::make_shared<finish::AutoCompleteAndCreateRoomNoValidation>(&s.c()));
        EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
        ASSERT_EQ(s.floor->m_rooms.size(), 1u);
        EXPECT_EQ(s.newestRoom()->m_walls.size(), 4u);
        EXPECT_EQ(s.topUndoLabel(), "Create room");
    }
    {
        SCOPED_TRACE("the corners' own walls cross: nothing is built, the creator stays");
        FinishScene s;
        s.fromScratch();
        RoomCreatorFixture::setRealCorners(s.c(), {CMPoint(0, 0), CMPoint(2000, 2000), CMPoint(2000, 0),
                                                   CMPoint(0, 2000), CMPoint(0, 0)});
        s.c().m_UpdateCornerWalls(s_ft);
        UpdateChosenWallVectors(s.c().m_chosenCorners);
        const size_t entries = s.c().m_chosenCorners.size();
        s.queue(std::make_shared<finish::AutoCompleteAndCreateRoomNoValidation>(&s.c()));
        EXPECT_TRUE(s.editor.m_IsRoomCreatorRunning());
        EXPECT_TRUE(s.floor->m_rooms.empty());
        EXPECT_EQ(s.c().m_chosenCorners.size(), entries);
        EXPECT_EQ(s.undoCount(), 1u);
    }
}

TEST(RoomCreatorFinish, AFinishingActionAfterItsCreatorWentDoesNothing)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by a new creator" : "cancelled");
        FinishScene s;
        s.fromWall();
        RoomCreator* gone = &s.c();
        s.editor.m_QueueActionWithSource(std::make_shared<finish::RoomCreatorComplete>(gone), "test");
        s.editor.m_QueueActionWithSource(std::make_shared<finish::AutoCompleteAndCreateRoomNoValidation>(gone), "test");
        s.tools->m_CloseRoomCreator(s.editor);
        if (replaced)
            InstallRoomCreator(s.editor,
                               RoomCreator::m_CreateFromWall(s.editor, s.room->m_walls[1], 1500, nullptr, false));
        s.editor.m_RunScheduledPasses();
        EXPECT_EQ(s.floor->m_rooms.size(), 1u);
        EXPECT_EQ(s.undoCount(), 1u);
        EXPECT_EQ(s.editor.m_IsRoomCreatorRunning(), replaced);
    }
}

TEST(RoomCreatorFinish, CancellingTheFirstRoomWithThePadOpenClosesThePad)
{
    FinishScene s;
    s.fromScratch();
    // The main floor is empty: the close does not tidy the view.
    ASSERT_TRUE(s.floor->m_rooms.empty());
    s.ui->m_OpenNumberPad(s.editor, std::make_unique<Tarvex::editor::ui::RCChosenNumberPad>(s.editor, &s.c()));
    ASSERT_NE(s.ui->m_GetNumberPadModel(), nullptr);
    s.tools->m_CloseRoomCreator(s.editor);
    EXPECT_FALSE(s.editor.m_IsRoomCreatorRunning());
    EXPECT_EQ(s.ui->m_GetNumberPadModel(), nullptr);
    EXPECT_EQ(s.ui->m_GetNumberPadUi(), nullptr);
    // A frame after it reads nothing freed.
    s.editor.m_RunEvent();
    s.ui->m_CheckNumberPad(s.editor);
}

TEST(RoomCreatorFinish, APadLeftOpenPastItsCreatorHasNoTarget)
{
    FinishScene s;
    s.fromScratch();
    Tarvex::editor::ui::RCChosenNumberPad pad(s.editor, &s.c());
    EXPECT_TRUE(pad.m_IsTargetAlive());
    s.tools->m_SetRoomCreator(nullptr);
    EXPECT_FALSE(pad.m_IsTargetAlive());
    EXPECT_EQ(pad.m_GetTargetRect(s.editor, s.mapping()), CMRect());
    EXPECT_EQ(pad.m_GetTargetDirection(), std::make_pair(0, 0));
}

TEST(RoomCreatorFinish, TheViewGoesBackWhenTheFloorReachesTheOuterTenth)
{
    struct Row {
        const char* name;
        // Where the floor's room lies (plan units; 10 per pixel, plan
        // (0, 0) at pixel (100, 100), the view 1024 x 768).
        int32_t left;
        bool restored;
    } rows[] = {
        {"within the middle of the view", 1000, false},
        {"reaching the right tenth", 8500, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FinishScene s;
        s.room = s.addRectangle(row.left, 1000, 1000, 1000);
        s.buildMesh();
        auto made = RoomCreator::m_CreateFromWall(s.editor, s.room->m_walls[2], 500, nullptr, false);
        InstallRoomCreator(s.editor, made);
        // The view when the drawing began.
        made->m_mapping.m_planCentre = CMPoint(777, 555);
        const CQVRMapping before = s.plan->m_mapping;
        s.tools->m_CloseRoomCreator(s.editor);
        EXPECT_EQ(s.plan->m_mapping.m_planCentre, row.restored ? CMPoint(777, 555) : before.m_planCentre);
    }
}

} // namespace

namespace {

// Drawn from the lower wall of a room (0, 0 to 4000, 3000), the first wall
// runs down from the wall's left end and the second across to the right; a
// second room stands below (0, 6000 to 4000, 9000). The third wall is dragged
// down and to the left to end on the band of the second room's outside top
// wall: square to it or steep it may end there, within 30 degrees of it not.
// The rule takes the wall's direction against the side the new room lies on:
// run down to the right instead, at the same shallow angle, it may end there.
TEST(RoomCreatorFinish, AWallEndingOnAnOutsideWallWithinThirtyDegreesOfItIsInvalid)
{
    struct Case {
        const char* name;
        double degrees;
        bool leftwards;
        bool valid;
    } cases[] = {
        {"square to the wall", 90.0, true, true},
        {"at 60 degrees", 60.0, true, true},
        {"at 35 degrees", 35.0, true, true},
        {"at 25 degrees", 25.0, true, false},
        {"at 28 degrees", 28.0, true, false},
        {"at 25 degrees, down to the right", 25.0, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FinishScene s;
        s.room = s.addRectangle(0, 0, 4000, 3000);
        const auto below = s.addRectangle(0, 6000, 4000, 3000);
        s.buildMesh();
        InstallRoomCreator(s.editor, RoomCreator::m_CreateFromWall(s.editor, s.room->m_walls[2], 2000, nullptr, false));
        s.firstTap();
        RoomCreator& c = s.c();
        ASSERT_EQ(CountRealCorners(c.m_chosenCorners), 2);
        if (test.leftwards)
            s.place(CMPoint(3950, 4150));
        const CMPoint from = c.m_chosenCorners[size_t(LastRealCornerIndex(c.m_chosenCorners))]->m_position;
        // Within the band of the second room's top wall.
        const int32_t bandY = 6000 - below->m_walls[0]->m_GetThicknessAt(2000, s.plan->m_GetThicknesses()) / 2;
        const double across = (bandY - from.m_y) / std::tan(test.degrees * std::acos(-1.0) / 180.0);
        const CMPoint end(from.m_x + int32_t(std::lround(test.leftwards ? -across : across)), bandY);
        s.place(end);
        const CMPoint last = c.m_chosenCorners[size_t(LastRealCornerIndex(c.m_chosenCorners))]->m_position;
        EXPECT_LE(std::abs(last.m_x - end.m_x) + std::abs(last.m_y - end.m_y), 2);
        EXPECT_EQ(c.m_IsLastCornerValid(s_ft), test.valid);
    }
}

} // namespace
