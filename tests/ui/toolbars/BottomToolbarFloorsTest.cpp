// The floor arrows and new floors of the bottom toolbar, and the rotate and
// flip sub-toolbars' actions on a plan with real floor meshes: the question
// at the top or bottom, the titles and undo step of new floors, the start of
// the first room's drawing, quarter turns and mirror images that come back
// to where they began, the heat-loss warning, and the undo steps.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/CRealPoint.h"
#include "core/CurveControl.h"
#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanHost.h"
#include "model/items/CRoomItem.h"
#include "model/RoomCalculator.h"
#include "strings/Strings.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/ui/toolbars/BottomToolbarFixture.h"
#include "ui/toolbars/BottomSubToolbars.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// ---- floors ------------------------------------------------------------------------------------------

class FloorArrowsTest : public tarvex_test::BottomToolbarFixture {
public:
    // Labels run from the oldest undo step to the newest, so back() is the latest one. The list is
    // empty when the editor holds no undo data, and a caller that takes back() needs a saved step
    // first.
    std::vector<std::string> UndoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
    // The floor name the host gives the level (level 0 is the fourth).
    std::string TitleForLevel(int level) const
    {
        // The host's names start at level -3, so the index is the level plus 3: level -2 reads
        // entry 1 and level 1 reads entry 4. A level outside the list makes at() throw, which
        // fails the test instead of reading past the end.
        const std::vector<std::string> names = fixture.plan->m_services.host->m_GetFloorNames();
        return names.at(static_cast<std::size_t>(level + 3));
    }
    static std::string TitleOf(const CFloor& floor)
    {
        // A floor without a title item gives a text that no floor title matches, so the comparison
        // fails with a readable message and no null pointer is followed.
        return floor.m_titleItem ? floor.m_titleItem->m_description : "(no title item)";
    }
    // Floors are stored from the lowest up, so index 0 is the lowest floor and a floor made below
    // moves the others up by one.
    int CurrentIndex() const { return fixture.plan->m_IndexOfFloor(fixture.plan->m_GetCurrentFloor().get()); }
};

TEST_F(FloorArrowsTest, UpOnTheTopFloorAsksAndOkMakesTheFloorAboveWithItsTitleAndUndoStep)
{
    const Strings& strings = editor.m_GetStringsTable();
    // Run also carries out the passes the action schedules, so the question is already on show
    // when the next line looks for it.
    Run("bt_floorup.png");
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_EQ(editor.m_ShownAlert()->m_text, strings.m_CreateNewFloorAboveOne());
    editor.m_AnswerAlert(true);
    ASSERT_EQ(fixture.plan->m_floors.size(), 2U);
    // The new floor goes after the main one in the list and becomes current, hence index 1.
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(TitleOf(*fixture.plan->m_floors[1]), TitleForLevel(1));
    EXPECT_EQ(UndoLabels().back(), "Add floor");
    // An empty floor: its first room is drawn with QuickDraw.
    EXPECT_EQ(roomTools->quickDrawStarts, 1);
    // On the empty floor both arrows are off and do nothing.
    EXPECT_FALSE(Enabled("bt_floorup.png"));
    EXPECT_FALSE(Enabled("bt_floordown.png"));
}

TEST_F(FloorArrowsTest, FloorsBelowTheMainFloorCountDownAndTheLidarStartsAfterALidarRoom)
{
    // With the value 2 the first room of a new floor is started by lidar; left at its default, as
    // in the test before, it is started by QuickDraw.
    editor.m_state->m_lastRoomMethod = 2;
    Run("bt_floordown.png");
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_EQ(editor.m_ShownAlert()->m_text, editor.m_GetStringsTable().m_CreateNewFloorBelowOne());
    editor.m_AnswerAlert(true);
    ASSERT_EQ(fixture.plan->m_floors.size(), 2U);
    // The floor below is inserted at index 0, and the main floor moves to index 1.
    EXPECT_EQ(TitleOf(*fixture.plan->m_floors[0]), TitleForLevel(-1));
    EXPECT_EQ(roomTools->lidarStarts, 1);
    EXPECT_EQ(roomTools->quickDrawStarts, 0);
    // Below the new lowest floor: level -2.
    RunAction(std::make_shared<UIBottomToolbarCpp::NewFloor>(editor, 1));
    // NewFloor takes 1 for below and 0 for above. Run directly it puts no question, so there is no
    // alert to answer. The list now holds levels -2, -1 and 0 in that order.
    ASSERT_EQ(fixture.plan->m_floors.size(), 3U);
    EXPECT_EQ(TitleOf(*fixture.plan->m_floors[0]), TitleForLevel(-2));
}

TEST_F(FloorArrowsTest, CancelAndTheEnergyViewLeaveTheFloorsAlone)
{
    Run("bt_floorup.png");
    ASSERT_TRUE(editor.m_ShownAlert());
    // The answer also closes the alert; left open, it would be mistaken below for a question put
    // in the energy view.
    editor.m_AnswerAlert(false);
    EXPECT_EQ(fixture.plan->m_floors.size(), 1U);
    editor.m_energyView = true;
    Run("bt_floorup.png");
    EXPECT_FALSE(editor.m_ShownAlert());
    EXPECT_EQ(fixture.plan->m_floors.size(), 1U);
}

TEST_F(FloorArrowsTest, ArrowsMoveBetweenFloorsWithoutACurrentRoomAndANewFloorTowardsOneOnlyMovesThere)
{
    // The second floor is appended by hand, which places it above the main floor, and it gets a
    // room so that it does not count as empty. The current floor is still index 0.
    const std::shared_ptr<CFloor> upper = CFloor::m_Create(*fixture.plan);
    fixture.plan->m_floors.push_back(upper);
    fixture.addRectangle(0, 0, 2000, 2000, upper.get());
    Run("bt_floorup.png");
    EXPECT_EQ(fixture.plan->m_GetCurrentFloor(), upper);
    EXPECT_FALSE(editor.m_ShownAlert());
    Run("bt_floordown.png");
    EXPECT_EQ(CurrentIndex(), 0);

    // Counted before the action, because moving to a floor that exists must not add an undo step.
    const std::size_t undoSteps = UndoLabels().size();
    RunAction(std::make_shared<UIBottomToolbarCpp::NewFloor>(editor, 0));
    EXPECT_EQ(fixture.plan->m_GetCurrentFloor(), upper);
    EXPECT_EQ(fixture.plan->m_floors.size(), 2U);
    EXPECT_EQ(UndoLabels().size(), undoSteps);
    // A floor of one room: that room becomes current, shown at 0.8 of the fit.
    EXPECT_EQ(fixture.plan->m_GetCurrentRoom(), upper->m_rooms.front());
    EXPECT_DOUBLE_EQ(fixture.plan->m_mapping.m_zoomFactor, 0.8);
    // The floor already has a room, so no drawing of a first room is started.
    EXPECT_EQ(roomTools->quickDrawStarts, 0);
}

TEST_F(FloorArrowsTest, InThreeDFlooringTheArrowsOnlyMoveBetweenExistingFloors)
{
    editor.m_state->m_3dFlooringOpen = true;
    // With a single floor the arrow is off here, whereas in the plan view it would offer to make a
    // floor.
    EXPECT_FALSE(Enabled("bt_floorup.png"));
    const std::shared_ptr<CFloor> upper = CFloor::m_Create(*fixture.plan);
    fixture.plan->m_floors.push_back(upper);
    // The enabled state is worked out from the plan at the time of asking, so the added floor
    // counts without a new layout. The current floor is the lower of the two, which leaves the
    // down arrow with nowhere to go.
    EXPECT_TRUE(Enabled("bt_floorup.png"));
    EXPECT_FALSE(Enabled("bt_floordown.png"));
}

TEST_F(FloorArrowsTest, ANewFloorWithRoomsClosesTheRoomCreator)
{
    const std::shared_ptr<CFloor> upper = CFloor::m_Create(*fixture.plan);
    fixture.plan->m_floors.push_back(upper);
    fixture.addRectangle(0, 0, 2000, 2000, upper.get());
    // The recording services clear this flag when they are asked to close the room creator and
    // count the request, so a count of 1 means it was closed exactly once.
    roomTools->roomCreator = true;
    RunAction(std::make_shared<UIBottomToolbarCpp::NewFloor>(editor, 0));
    EXPECT_EQ(roomTools->roomCreatorCloses, 1);
}

// ---- rotate and flip ------------------------------------------------------------------------------------

// Walls, free walls and mesh vertices of every floor, to compare.
struct FloorShape {
    // Two entries for a wall, its start and then its vector, in the order of floors, rooms and
    // walls. Comparing two shapes therefore also compares the order of the walls.
    std::vector<CMPoint> walls;
    // Three entries for a free wall: start, vector and far corner.
    std::vector<CMPoint> extraWalls;
    std::vector<CRealPoint> vertices;
};

// Everything is copied by value, so a shape taken before an action stays as it was while the plan
// is changed or put back by undo.
FloorShape ShapeOf(const CQVRData& plan)
{
    FloorShape shape;
    for (const auto& floor : plan.m_floors) {
        for (const auto& room : floor->m_rooms) {
            for (const auto& wall : room->m_walls) {
                shape.walls.push_back(wall->m_start);
                shape.walls.push_back(wall->m_vector);
            }
            for (const auto& wall : room->m_extraWalls) {
                shape.extraWalls.push_back(wall->m_start);
                shape.extraWalls.push_back(wall->m_vector);
                shape.extraWalls.push_back(wall->m_farCorner);
            }
        }
        // A floor without a mesh adds no vertices. A test that relies on them has to check that
        // the list is not empty, or two empty lists would compare as equal.
        if (floor->m_mesh)
            for (const auto& vertex : floor->m_mesh->m_vertices)
                shape.vertices.push_back(vertex->m_point);
    }
    return shape;
}

class TurnTest : public tarvex_test::ToolbarFixture {
public:
    // The order matters: the rooms and the free wall come first, then the mesh built from them,
    // and the undo snapshot last, so that "Open" holds the finished plan and later steps can be
    // undone down to it.
    TurnTest()
    {
        editor.m_data = meshPlan.plan;
        meshPlan.plan->m_documentOpen = 1;
        meshPlan.plan->m_currentFloor = meshPlan.floor;
        first = meshPlan.rectangle(0, 0, 4000, 3000);
        // The second room starts at x = 4000, where the first one ends, so the two share a side.
        meshPlan.rectangle(4000, 0, 3000, 3000);
        const std::shared_ptr<CExtraWall> free = first->m_CreateExtraWall(meshPlan.plan->m_services.itemFactory);
        free->m_start = CMPoint(1000, 1000);
        free->m_vector = CMPoint(1500, 0);
        // The far corner has to agree with the start and the vector: 1000 + 1500 = 2500, at the
        // same y.
        free->m_farCorner = CMPoint(2500, 1000);
        meshPlan.build();
        meshPlan.plan->m_SetCurrentRoom(first);
        Undo::m_SaveUndo(editor.m_undo, editor, "Open");
    }
    // meshPlan is a member here and is destroyed before the editor of the base class, so the
    // editor lets go of the plan first.
    ~TurnTest() override { editor.m_data.reset(); }

    // Direction 0 turns (x, y) into (-y, x) and direction 1 turns it back. The actions are run
    // directly, without a toolbar button.
    void Rotate(bool all, int32_t direction)
    {
        std::shared_ptr<CAction> action;
        if (all)
            action = std::make_shared<UISubToolbarRotate::RotateAllFloors>(direction);
        else
            action = std::make_shared<UISubToolbarRotate::RotateOneFloor>(direction);
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        editor.m_RunScheduledPasses();
    }
    // On a floor with heat-loss data this returns with the question still open and the floor
    // untouched; the flip follows only when the test answers Yes.
    void Flip(const std::shared_ptr<CAction>& action)
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        editor.m_RunScheduledPasses();
    }
    // Read through the editor and not through meshPlan, so that after an undo the tests see the
    // plan the editor then holds.
    CQVRData& Plan() { return *editor.m_GetData(); }
    std::string NewestUndoLabel() const { return editor.m_undo->m_GetEntries().back().m_label; }

    tarvex_test::RealMeshPlan meshPlan;
    std::shared_ptr<CRoom> first;
};

TEST_F(TurnTest, AQuarterTurnThereAndBackAndFourQuarterTurnsReturnEveryPoint)
{
    const FloorShape before = ShapeOf(Plan());
    ASSERT_FALSE(before.vertices.empty());
    Rotate(false, 0);
    const FloorShape turned = ShapeOf(Plan());
    EXPECT_NE(turned.walls, before.walls);
    // (x, y) -> (-y, x).
    ASSERT_EQ(turned.walls.size(), before.walls.size());
    // The same formula serves starts and vectors, because the turn is about the origin: a start
    // (4000, 0) becomes (0, 4000) and a vector (0, 3000) becomes (-3000, 0).
    for (std::size_t i = 0; i < before.walls.size(); ++i)
        EXPECT_EQ(turned.walls[i], CMPoint(-before.walls[i].m_y, before.walls[i].m_x)) << i;
    // The opposite turn swaps the coordinates back and restores the sign. Neither step rounds, so
    // the points are compared for equality, without a tolerance.
    Rotate(false, 1);
    EXPECT_EQ(ShapeOf(Plan()).walls, before.walls);
    EXPECT_EQ(ShapeOf(Plan()).extraWalls, before.extraWalls);
    EXPECT_EQ(ShapeOf(Plan()).vertices, before.vertices);
    // Four turns of every floor go (x, y), (-y, x), (-x, -y), (y, -x) and back to (x, y).
    for (int turn = 0; turn < 4; ++turn)
        Rotate(true, 0);
    EXPECT_EQ(ShapeOf(Plan()).walls, before.walls);
    EXPECT_EQ(ShapeOf(Plan()).extraWalls, before.extraWalls);
    EXPECT_EQ(ShapeOf(Plan()).vertices, before.vertices);
}

TEST_F(TurnTest, TheSmallestCoordinateTurnsAsTheSubstitute)
{
    CNormalWall wall(first);
    wall.m_start = CMPoint(std::numeric_limits<int32_t>::min(), 5);
    wall.m_Rotate90(0);
    // Direction 0 moves the old x into y. The 5 becomes -5, while the smallest int32 arrives as
    // s_overflowValue; its negation, 2147483648, does not fit in 32 bits.
    EXPECT_EQ(wall.m_start, CMPoint(-5, CMPoint::s_overflowValue));
}

TEST_F(TurnTest, ARotationIsOneUndoStepThatTheAutoSaveSees)
{
    const FloorShape before = ShapeOf(Plan());
    // A change tick of 0 stands for an unchanged plan, so the clock is set to another value to
    // make the recorded tick tell the two apart.
    editor.m_SetClock(5000);
    Rotate(false, 0);
    EXPECT_EQ(NewestUndoLabel(), "Rotate floor");
    EXPECT_NE(Plan().m_firstChangeTick, 0);
    Rotate(true, 1);
    EXPECT_EQ(NewestUndoLabel(), "Rotate all floors");
    // The first undo takes back the turn of all floors and the second the turn of one floor, which
    // leaves the "Open" snapshot.
    editor.m_RunEvent([&](CurrentCycle&) { Undo::m_Undo(editor.m_undo, editor); });
    editor.m_RunEvent([&](CurrentCycle&) { Undo::m_Undo(editor.m_undo, editor); });
    EXPECT_EQ(ShapeOf(Plan()).walls, before.walls);
}

TEST_F(TurnTest, FlippingTwiceRestoresTheFloorAndEachFlipIsAnUndoStep)
{
    const FloorShape before = ShapeOf(Plan());
    const CRealRect bounds = Plan().m_GetCurrentFloor()->m_mesh->m_GetOuterCornersBounds();
    Flip(std::make_shared<UISubToolbarFlipHorizontal::FlipOneHorizontal>());
    EXPECT_EQ(NewestUndoLabel(), "Flip floor");
    const FloorShape flipped = ShapeOf(Plan());
    EXPECT_NE(flipped.walls, before.walls);
    // The top-left mesh corner stays.
    const CRealRect after = Plan().m_GetCurrentFloor()->m_mesh->m_GetOuterCornersBounds();
    EXPECT_NEAR(after.m_left, bounds.m_left, 1.0);
    EXPECT_NEAR(after.m_top, bounds.m_top, 1.0);
    // The free wall that no item refits is mirrored with its room.
    EXPECT_NE(flipped.extraWalls, before.extraWalls);
    // A flip moves the floor by an offset cut to whole units, so flipping back is checked to
    // within 1, where the rotations above are checked exactly.
    Flip(std::make_shared<UISubToolbarFlipHorizontal::FlipOneHorizontal>());
    const FloorShape back = ShapeOf(Plan());
    ASSERT_EQ(back.walls.size(), before.walls.size());
    // The same walls, in the same order, within the offset's truncation.
    for (std::size_t i = 0; i < before.walls.size(); ++i) {
        EXPECT_NEAR(back.walls[i].m_x, before.walls[i].m_x, 1) << i;
        EXPECT_NEAR(back.walls[i].m_y, before.walls[i].m_y, 1) << i;
    }
    EXPECT_EQ(back.extraWalls.size(), before.extraWalls.size());
    for (std::size_t i = 0; i < before.extraWalls.size() && i < back.extraWalls.size(); ++i) {
        EXPECT_NEAR(back.extraWalls[i].m_x, before.extraWalls[i].m_x, 1) << i;
        EXPECT_NEAR(back.extraWalls[i].m_y, before.extraWalls[i].m_y, 1) << i;
    }
    Flip(std::make_shared<UISubToolbarFlipVertical::FlipAllVertical>());
    EXPECT_EQ(NewestUndoLabel(), "Flip all floors");
    // One undo takes the last flip back.
    editor.m_RunEvent([&](CurrentCycle&) { Undo::m_Undo(editor.m_undo, editor); });
    // Compared with the state after the second flip, not with the first shape, and exactly, since
    // undo restores a snapshot and calculates nothing anew.
    const FloorShape undone = ShapeOf(Plan());
    ASSERT_EQ(undone.walls.size(), back.walls.size());
    for (std::size_t i = 0; i < back.walls.size(); ++i)
        EXPECT_EQ(undone.walls[i], back.walls[i]) << i;
}

TEST_F(TurnTest, AnItemOnAWallStaysAtItsMirroredPlace)
{
    const std::shared_ptr<CNormalWall> wall = first->m_walls.front();
    const auto item = meshPlan.addItem(*first, 0, 1000);
    item->m_wall = wall;
    item->m_onSide = 1000;
    // The item sits 1000 along the wall; its point in the plan is noted, because the distance
    // along the wall need not survive the flip.
    const CMPoint before = wall->m_GetPointAt(item->m_onSide);
    const CRealRect bounds = Plan().m_GetCurrentFloor()->m_mesh->m_GetOuterCornersBounds();
    const std::unique_ptr<Tarvex::RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    ASSERT_TRUE(calculator);
    editor.m_RunEvent(
        [&](CurrentCycle&) { FlipFloor(editor, *Plan().m_GetCurrentFloor(), *calculator, Plan().m_mapping, 0); });
    // Wall and distance are both read again through the item: on a wall whose ends have changed
    // places, 1000 from one end of 4000 is 3000 from the other.
    const CMPoint after = item->m_wall.lock()->m_GetPointAt(item->m_onSide);
    // The mirror image of x within the mesh bounds is left + right - x. With edges at -100 and
    // 7100, for example, 1000 goes to 6000. A flip with mode 0 leaves y as it was, and the 2 units
    // allow for rounding.
    EXPECT_NEAR(after.m_x, bounds.m_left + bounds.m_right - before.m_x, 2);
    EXPECT_NEAR(after.m_y, before.m_y, 2);
    EXPECT_EQ(item->m_isMirrorImage, 1);
}

TEST_F(TurnTest, AFlipKeepsACurvedWallCurved)
{
    const std::shared_ptr<CNormalWall> curved = first->m_walls.front();
    curved->m_MakeCurved(Plan().m_mapping, &Plan());
    ASSERT_TRUE(curved->m_IsCurved());
    // Bent out a little, so that its mirror image differs from it.
    curved->m_UpdateFromNeighbours(CurveControl(0.4, 1.0), CurveControl(-0.2, 1.2), Plan().m_GetThicknesses());
    const std::vector<CMPoint> before = curved->m_curvePoints;
    ASSERT_FALSE(before.empty());
    const CRealRect bounds = Plan().m_GetCurrentFloor()->m_mesh->m_GetOuterCornersBounds();
    Flip(std::make_shared<UISubToolbarFlipHorizontal::FlipOneHorizontal>());
    std::vector<CMPoint> after;
    // The curved wall is looked for by its shape, so the search does not depend on where the flip
    // leaves it in the lists. One wall was made curved, so there is one match.
    for (const auto& room : Plan().m_GetCurrentFloor()->m_rooms)
        for (const auto& wall : room->m_walls)
            if (wall->m_IsCurved())
                after = wall->m_curvePoints;
    ASSERT_EQ(after.size(), before.size());
    // The same curve, mirrored: the first sample of the reversed wall is the
    // mirror image of the last one before.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // With 10 samples, sample 0 before the flip is compared with sample 9 after it.
        const CMPoint& mirrored = after[after.size() - 1 - i];
        EXPECT_NEAR(mirrored.m_x, bounds.m_left + bounds.m_right - before[i].m_x, 3) << i;
        EXPECT_NEAR(mirrored.m_y, before[i].m_y, 3) << i;
    }
}

TEST_F(TurnTest, AFloorWithHeatLossDataAsksBeforeItIsFlippedAndNoLeavesIt)
{
    Tarvex::mesh::Mesh& mesh = *Plan().m_GetCurrentFloor()->m_mesh;
    ASSERT_FALSE(mesh.m_edges.empty());
    // One empty section on a single edge is enough for the floor to count as having heat-loss
    // data.
    mesh.m_edges.front()->m_heatLossSections.emplace_back();
    const FloorShape before = ShapeOf(Plan());
    const std::size_t steps = editor.m_undo->m_Count();
    Flip(std::make_shared<UISubToolbarFlipHorizontal::FlipOneHorizontal>());
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_EQ(editor.m_ShownAlert()->m_text,
              "Flipping this floor will reset your heat loss data.\r\n\r\nAre you sure?");
    editor.m_AnswerAlert(false);
    EXPECT_EQ(ShapeOf(Plan()).walls, before.walls);
    // An unchanged count shows that the refused flip left no undo step behind.
    EXPECT_EQ(editor.m_undo->m_Count(), steps);
    // All floors: the plan's question; Yes flips.
    Flip(std::make_shared<UISubToolbarFlipVertical::FlipAllVertical>());
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Flipping this plan will reset your heat loss data.\r\n\r\nAre you sure?");
    editor.m_AnswerAlert(true);
    EXPECT_NE(ShapeOf(Plan()).walls, before.walls);
    // Rotation gives no warning.
    Rotate(false, 0);
    EXPECT_FALSE(editor.m_ShownAlert());
}

} // namespace
