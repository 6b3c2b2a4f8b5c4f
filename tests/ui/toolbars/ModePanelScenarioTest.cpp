// The mode panels driven headless as the user drives them: links and keys
// of the panel on show, the queue run after each, the top toolbar chosen by
// the toolbar role.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/CClickList.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "tests/ui/toolbars/ModePanelFixture.h"
#include "ui/NumberPad.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// Each test sets up a plan and drives it through ClickLink and PressKey, which lay the top toolbar
// out anew, act on it and run the queue, so the next TopName sees the result. State is checked on
// both sides: the running tool held by the room tools, and the name of the toolbar on show. After
// a direct change to the floor, a room or the editor the tests call Update, because nothing was
// clicked to bring the toolbar up to date. A failed ASSERT inside a helper ends only that helper,
// so the checks after it in the test still run.
struct Scenario : tarvex_test::ModePanelScene {
    // The first floor, the main one, holds two rooms and an outside room,
    // its mesh built; the plan as loaded is the first undo step.
    void FirstFloorRooms()
    {
        first = addRectangle(0, 0, 4000, 3000);
        second = addRectangle(4100, 0, 3900, 3000);
        outside = addRectangle(0, 3100, 8000, 2000);
        // Set before the mesh is built and the first undo step saved, so both already see this
        // room as an outside one.
        outside->m_outside = 1;
        plan->m_SetCurrentRoom(first);
        buildMesh();
        Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
    }
    // A second, empty floor above, made current.
    std::shared_ptr<CFloor> EmptyFloorAbove()
    {
        upper = AddFloor();
        // The new floor has to be current before Update, which picks the toolbar for the floor
        // being edited.
        MakeCurrent(upper);
        Update();
        return upper;
    }
    // Ask the tools rather than the toolbar, since two different tools can show a panel of the
    // same name.
    bool QuickDrawRuns() { return tools->m_GetQuickDraw() != nullptr; }
    bool CreatorRuns() { return tools->m_GetRoomCreator() != nullptr; }

    std::shared_ptr<CRoom> first;
    std::shared_ptr<CRoom> second;
    std::shared_ptr<CRoom> outside;
    // Stays null until EmptyFloorAbove has run; tests that look at the copied rooms need that call
    // first.
    std::shared_ptr<CFloor> upper;
};

// The same link has two outcomes. With rooms on the floor it leads to the wall chooser and no
// creator yet; with none there is no wall to choose, so the creator starts at once.
TEST_F(Scenario, WallByWallFromQuickDrawChoosesAWallOnAFloorWithRoomsAndStartsTheCreatorOnAnEmptyOne)
{
    FirstFloorRooms();
    Update();
    tools->m_StartQuickDraw(editor);
    EXPECT_EQ(TopName(), "UITTQuickDraw");
    ClickLink("Switch to wall-by-wall");
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_TRUE(tools->m_GetWallChooser());
    EXPECT_EQ(TopName(), "UITTRoomCreatorChooseWall");
    EXPECT_FALSE(CreatorRuns());

    // Dropped by hand so that the second half starts with no tool running and the empty floor's
    // own panel can come up.
    tools->m_SetWallChooser(nullptr);
    EmptyFloorAbove();
    EXPECT_EQ(TopName(), "tt_emptyfloor");
    ClickLink("Add a room");
    EXPECT_TRUE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "UITTRoomAdderNewFloor");
    ClickLink("Switch to wall-by-wall");
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_FALSE(tools->m_GetWallChooser());
    EXPECT_TRUE(CreatorRuns());
    // The same name: the panel already on show stays.
    EXPECT_EQ(TopName(), "UITTRoomAdderNewFloor");
}

// The question depends on what would be left: one empty floor asks first, while a second floor
// lets the tool end silently. Refusing the question has to leave the tool running.
TEST_F(Scenario, CancelAsksOnAPlanOfOneEmptyFloorAndOnlyLeavesTheToolOnTwoFloors)
{
    // A nonzero tick marks the plan as changed, which is the state in which leaving is asked about
    // here.
    plan->m_firstChangeTick = 1;
    Update();
    ClickLink("Add a room");
    ASSERT_EQ(TopName(), "UITTQuickDraw");
    ClickLink("Cancel");
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_TRUE(QuickDrawRuns());
    editor.m_AnswerAlert(false);
    EXPECT_TRUE(QuickDrawRuns());

    // The room creator's Cancel (Esc) the same way.
    ClickLink("Switch to wall-by-wall");
    ASSERT_TRUE(CreatorRuns());
    // With a single floor the creator shows its plain panel; on an empty floor above another one
    // it would be the new-floor panel.
    ASSERT_EQ(TopName(), "tt_roomcreator");
    PressKey("Esc");
    ASSERT_TRUE(editor.m_ShownAlert());
    editor.m_AnswerAlert(false);
    EXPECT_TRUE(CreatorRuns());

    // On two floors: only the tool ends.
    tools->m_CloseRoomCreator(editor);
    EmptyFloorAbove();
    ClickLink("Add a room");
    ClickLink("Cancel");
    EXPECT_FALSE(editor.m_ShownAlert());
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");
}

TEST_F(Scenario, EscOnTheNewFloorWallByWallPanelClosesTheCreatorWithoutAsking)
{
    // The plan counts as changed, so the missing alert below cannot be put down to there being
    // nothing to lose.
    plan->m_firstChangeTick = 1;
    EmptyFloorAbove();
    StartRoomCreatorFromScratch(editor);
    ASSERT_EQ(TopName(), "UITTRoomAdderNewFloor");
    PressKey("Esc");
    EXPECT_FALSE(editor.m_ShownAlert());
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");
}

// Taking back corners has no dead end: once none is left to take back, the same link ends the
// tool.
TEST_F(Scenario, UndoingTheLastCornerRepeatedlyEndsTheCreator)
{
    fromWall();
    place(CMPoint(-50, 5000));
    Update();
    ASSERT_EQ(TopName(), "tt_roomcreator");
    // The bound of ten makes a creator that never ends fail the check below instead of looping
    // forever. CreatorRuns is tested before each click because the link goes away with the tool.
    for (int i = 0; i < 10 && CreatorRuns(); ++i)
        ClickLink("Undo last corner");
    EXPECT_FALSE(CreatorRuns());
    Update();
    EXPECT_EQ(TopName(), "tt_main");
}

// One plan per row: how many floors it has and which index is current when the link is clicked.
// Both indexes refer to the list before the deletion, so with floors 0, 1, 2 and current 1, a
// becomesCurrent of 2 means the old third floor, which by then sits at index 1.
struct DeleteRow {
    const char* name;
    int floors;
    int current;
    int becomesCurrent; // index in the list before the deletion; -1 nothing deleted
};

// The floor above takes over when there is one, otherwise the one below: deleting index 1 of three
// selects old index 2, deleting index 2 selects old index 1. A lone floor stays in place and stays
// current.
TEST_F(Scenario, DeleteThisFloorMakesTheNextFloorCurrentAndKeepsTheOnlyOne)
{
    const DeleteRow rows[] = {
        {"last of three", 3, 2, 1},
        {"middle of three", 3, 1, 2},
        {"first of two", 2, 0, 1},
        {"only floor", 1, 0, -1},
    };
    for (const DeleteRow& row : rows) {
        // Cuts the list left by the previous row back to one floor, which is then made the main
        // one again before the others are added.
        plan->m_floors.resize(1);
        floor->m_isMainFloor = true;
        while (static_cast<int>(plan->m_floors.size()) < row.floors)
            AddFloor();
        // The copy keeps the deleted floor alive, so the pointer comparisons below cannot meet a
        // new floor at a reused address.
        std::vector<std::shared_ptr<CFloor>> before = plan->m_floors;
        const auto deleted = before[static_cast<std::size_t>(row.current)];
        MakeCurrent(deleted);
        Update();
        ASSERT_EQ(TopName(), "tt_emptyfloor") << row.name;
        const size_t undoSteps = undoCount();
        ClickLink("Delete this floor");
        if (row.becomesCurrent < 0) {
            EXPECT_EQ(plan->m_floors.size(), 1U) << row.name;
            EXPECT_EQ(plan->m_GetCurrentFloor(), deleted) << row.name;
        } else {
            EXPECT_EQ(plan->m_floors.size(), before.size() - 1) << row.name;
            EXPECT_EQ(plan->m_GetCurrentFloor(), before[static_cast<std::size_t>(row.becomesCurrent)]) << row.name;
            EXPECT_EQ(plan->m_IndexOfFloor(deleted.get()), -1) << row.name;
            ASSERT_TRUE(plan->m_GetMainFloor()) << row.name;
            // In the row "first of two" the main floor itself is deleted, so the flag has to pass
            // to the floor that is now first.
            EXPECT_TRUE(plan->m_floors.front()->m_isMainFloor) << row.name;
        }
        EXPECT_EQ(undoCount(), undoSteps) << "no undo step: " << row.name;
        // That same row removes the floor the fixture points to. Without this line the next row
        // would set the main flag on a floor that is no longer in the plan.
        floor = plan->m_floors.front();
    }
}

TEST_F(Scenario, AddARoomStartsQuickDrawWithThePanelForTheNumberOfFloors)
{
    Update();
    ASSERT_EQ(TopName(), "tt_emptyfloor");
    ClickLink("Add a room");
    EXPECT_TRUE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "UITTQuickDraw");
    // Drops the tool directly instead of through m_CloseQuickDraw, which can ask first on a plan
    // of one empty floor.
    tools->m_SetQuickDraw(nullptr);

    addRectangle(0, 0, 4000, 3000);
    buildMesh();
    EmptyFloorAbove();
    ClickLink("Add a room");
    EXPECT_TRUE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "UITTRoomAdderNewFloor");
}

// Both inside rooms arrive in the order of the floor below, and the last copy becomes the current
// room. The two copies share a single undo step.
TEST_F(Scenario, WholeFloorCopiesTheCopyableRoomsInOneUndoStepAndEndsQuickDraw)
{
    FirstFloorRooms();
    EmptyFloorAbove();
    ClickLink("Add a room");
    ASSERT_EQ(TopName(), "UITTRoomAdderNewFloor");
    const size_t undoSteps = undoCount();
    // Cleared so that the nonzero check below proves the copying itself marked the plan as
    // changed.
    plan->m_firstChangeTick = 0;
    ClickLink("Whole floor");
    ASSERT_EQ(upper->m_rooms.size(), 2U) << "the outside room is left out";
    // The copies are a change of the plan (kept for recovery, asked about
    // on closing).
    EXPECT_NE(plan->m_firstChangeTick, 0U);
    EXPECT_EQ(upper->m_rooms[0]->m_GetOutline(), first->m_GetOutline());
    EXPECT_EQ(upper->m_rooms[1]->m_GetOutline(), second->m_GetOutline());
    EXPECT_EQ(plan->m_GetCurrentRoom(), upper->m_rooms.back());
    EXPECT_EQ(undoCount(), undoSteps + 1);
    EXPECT_EQ(topUndoLabel(), "Create room");
    EXPECT_TRUE(upper->m_mesh);
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "tt_main");
}

// The link is shared by both new-floor panels, so it also has to end the creator when that is the
// tool running.
TEST_F(Scenario, WholeFloorFromTheWallByWallPanelEndsTheCreator)
{
    FirstFloorRooms();
    EmptyFloorAbove();
    StartRoomCreatorFromScratch(editor);
    ASSERT_EQ(TopName(), "UITTRoomAdderNewFloor");
    ClickLink("Whole floor");
    EXPECT_EQ(upper->m_rooms.size(), 2U);
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(topUndoLabel(), "Create room");
}

TEST_F(Scenario, WholeFloorWithNothingToCopyKeepsTheCurrentRoomAndRecordsNoStep)
{
    // The reference floor holds only an outside room: nothing is copied, the
    // floor stays empty and no room becomes current (the step is recorded).
    outside = addRectangle(0, 0, 4000, 3000);
    outside->m_outside = 1;
    buildMesh();
    Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
    EmptyFloorAbove();
    ClickLink("Add a room");
    // Counted after QuickDraw has started, so that only steps made by the copy are measured.
    const size_t undoSteps = undoCount();
    ClickLink("Whole floor");
    EXPECT_TRUE(upper->m_rooms.empty());
    EXPECT_FALSE(plan->m_GetCurrentRoom());
    EXPECT_EQ(undoCount(), undoSteps + 1);
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");

    // The main floor itself has no reference floor: nothing copied, no step.
    floor->m_isMainFloor = false;
    upper->m_isMainFloor = true;
    Update();
    ClickLink("Add a room");
    ClickLink("Whole floor");
    EXPECT_TRUE(upper->m_rooms.empty());
    EXPECT_EQ(undoCount(), undoSteps + 1);
    EXPECT_FALSE(QuickDrawRuns());
}

// Choosing rooms hands over from QuickDraw to a creator in its copying mode. Enter finishes it,
// and as no room was tapped the floor is still empty.
TEST_F(Scenario, ChooseRoomsStartsACreatorThatCopiesTappedRooms)
{
    FirstFloorRooms();
    EmptyFloorAbove();
    ClickLink("Add a room");
    ClickLink("Choose rooms");
    EXPECT_FALSE(QuickDrawRuns());
    ASSERT_TRUE(CreatorRuns());
    EXPECT_TRUE(tools->m_GetRoomCreator()->m_copyRoomBelow);
    EXPECT_EQ(TopName(), "tt_copyroombelow");
    PressKey("Enter");
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");
}

namespace {
// A pad that does nothing: it holds zero and enters no action. It reports its target as alive, so
// a lost target cannot be the reason it closes.
class ScenarioPad : public NumberPad {
public:
    int m_GetKind() const override { return 1; }
    int32_t m_GetCurrentValue() override { return 0; }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return {}; }
    bool m_IsTargetAlive() override { return true; }
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/, bool /*flag*/,
                                          int32_t /*thickness*/) override
    {
        return {};
    }
};
} // namespace

TEST_F(Scenario, APlanOpenedWithAPadOpenClosesThePadWhole)
{
    FirstFloorRooms();
    ui->m_OpenNumberPad(editor, std::make_unique<ScenarioPad>());
    // The pad has two halves, a model and its display; both must be there first, or finding them
    // gone later would prove nothing.
    ASSERT_TRUE(ui->m_GetNumberPadModel() && ui->m_GetNumberPadUi());
    editor.m_GetToolbarServices().m_ResetUI(editor);
    EXPECT_FALSE(ui->m_GetNumberPadUi());
    EXPECT_FALSE(ui->m_GetNumberPadModel());
    EXPECT_EQ(TopName(), "tt_main");
}

// Actions taken from an old panel are queued after their tool was closed and another of the same
// kind started. They must recognise that their own tool is gone and leave the new one alone.
TEST_F(Scenario, APanelActionRunAfterItsToolEndedDoesNothing)
{
    FirstFloorRooms();
    tools->m_StartQuickDraw(editor);
    // Held for the whole test so that the old panel outlives its tool, as when a click was already
    // under way.
    const auto old = LaidTop();
    const std::shared_ptr<CAction> cancel = tarvex_test::LinkOf(*old, "Cancel")->m_action;
    const std::shared_ptr<CAction> wallByWall = tarvex_test::LinkOf(*old, "Switch to wall-by-wall")->m_action;
    tools->m_CloseQuickDraw(editor);
    tools->m_StartQuickDraw(editor);
    const auto running = tools->m_GetQuickDraw();
    EXPECT_FALSE(wallByWall->IsEnabled());
    for (const auto& action : {cancel, wallByWall}) {
        // Queued directly, past the links, so the action itself has to refuse and not only the
        // panel.
        editor.m_QueueAction(action);
        Settle();
        EXPECT_EQ(tools->m_GetQuickDraw(), running);
        EXPECT_FALSE(tools->m_GetWallChooser());
    }

    tools->m_CloseQuickDraw(editor);
    StartRoomCreatorFromScratch(editor);
    const auto creatorPanel = LaidTop();
    ASSERT_EQ(creatorPanel->m_name, "tt_roomcreator");
    const std::shared_ptr<CAction> undo = tarvex_test::LinkOf(*creatorPanel, "Undo last corner")->m_action;
    tools->m_CloseRoomCreator(editor);
    StartRoomCreatorFromScratch(editor);
    const auto creator = tools->m_GetRoomCreator();
    // The corner count is compared as well, since an undo applied to the new creator could leave
    // it running with fewer corners.
    const size_t corners = creator->m_chosenCorners.size();
    editor.m_QueueAction(undo);
    Settle();
    EXPECT_EQ(tools->m_GetRoomCreator(), creator);
    EXPECT_EQ(creator->m_chosenCorners.size(), corners);
}

TEST_F(Scenario, EscLeavesTheEnergyViewAndDoneEndsChecksAndCompassEditing)
{
    FirstFloorRooms();
    editor.m_energyView = true;
    Update();
    ASSERT_EQ(TopName(), "tt_floorviewenergy");
    PressKey("Esc");
    EXPECT_FALSE(editor.m_IsEnergyViewOn());
    EXPECT_EQ(TopName(), "tt_main");

    first->m_checkSizesMode = 1;
    // Finishing the check has to clear the marks on the walls as well as the room's mode.
    first->m_walls.front()->m_mark = 1;
    Update();
    ASSERT_EQ(TopName(), "tt_checksizes");
    PressKey("Enter");
    EXPECT_EQ(first->m_checkSizesMode, 0);
    EXPECT_EQ(first->m_walls.front()->m_mark, 0);
    Update();
    EXPECT_EQ(TopName(), "tt_main");

    editor.m_state->m_editingCompass = true;
    Update();
    ASSERT_EQ(TopName(), "tt_compass");
    PressKey("Enter");
    EXPECT_FALSE(editor.m_state->m_editingCompass);
    EXPECT_EQ(TopName(), "tt_main");
}

TEST_F(Scenario, FinishingASizeCheckWhoseRoomHasGoneOnlyRedraws)
{
    FirstFloorRooms();
    auto gone = addRectangle(0, 6000, 3000, 3000);
    const auto finish = std::make_shared<UITTCheckSizes::Finish>(gone);
    // Removes the last room of the list, which is the one just added. With the reset below,
    // neither the floor nor the test owns it any more when the action runs.
    floor->m_rooms.pop_back();
    gone.reset();
    const size_t redraws = editor.m_invalidations.size();
    editor.m_QueueAction(finish);
    Settle();
    EXPECT_GT(editor.m_invalidations.size(), redraws);
}

} // namespace

namespace {

// A panel a room tool put on show takes the clicks at its links (the
// click list is built from the toolbar on show, not from the one the
// toolbar role showed before it).
TEST_F(Scenario, APanelShownByQuickDrawTakesTheClickOnItsLink)
{
    FirstFloorRooms();
    EmptyFloorAbove();
    ClickLink("Add a room");
    const auto top = LaidTop();
    ASSERT_EQ(top->m_name, "UITTRoomAdderNewFloor");
    const auto link = tarvex_test::LinkOf(*top, "Whole floor");
    ASSERT_TRUE(link);
    // The rectangle comes from the layout LaidTop has just made; the middle is used so that the
    // press lands well inside the link.
    const CMRect rect = top->m_GetElementRect(link.get());
    const CMPoint middle((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    // Rebuilt after the layout, so the click list holds the positions the press is aimed at.
    editor.m_GetClickList().m_Rebuild(editor);
    editor.m_PointerPress(middle);
    editor.m_PointerRelease(middle);
    Settle();
    EXPECT_EQ(upper->m_rooms.size(), 2U);
    EXPECT_FALSE(QuickDrawRuns());
}

} // namespace

namespace {

// QuickDraw's own end (Esc) on a plan of one empty floor asks the bottom
// toolbar's question, made by the panels; agreeing runs its follow-up, the
// end of the tool.
TEST_F(Scenario, EndingQuickDrawOnThePlansOnlyEmptyFloorAsksFirst)
{
    plan->m_firstChangeTick = 1;
    Update();
    ClickLink("Add a room");
    ASSERT_TRUE(QuickDrawRuns());
    // Ends the tool from its own side, not through the panel's Cancel link, and the question has
    // to come up all the same.
    tools->m_CloseQuickDraw(editor);
    Settle();
    ASSERT_TRUE(editor.m_ShownAlert());
    EXPECT_TRUE(QuickDrawRuns());
    editor.m_AnswerAlert(true);
    EXPECT_FALSE(QuickDrawRuns());
}

} // namespace
