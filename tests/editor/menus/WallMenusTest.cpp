// The wall menus and the wall size entry on the headless editor with a real
// floor mesh: the main menu's rows by where the wall lies, the separate-edge
// tests, the thickness menus' rows and changes, the typed size on the pad
// (units, truncation, clearing, typos, pending entries), locked walls, and
// the actions once their wall has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/KeyboardState.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "editor/menus/HeatLossWallHeightMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/WallMenus.h"
#include "editor/menus/WallSizeEntry.h"
#include "editor/menus/WallThicknessMenus.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshBuilder.h"
#include "ui/CQVRIfcUI.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::DrainQueue;

// Records the walls the room tool was asked to start a room from.
class RecordingRoomTool : public RoomToolServices {
public:
    // Only records the request and makes no room, so a test sees what the menu passed on while the
    // plan stays as it was. The piece is reduced to whether one was given, and the edge itself is
    // not kept.
    void m_StartRoomFromWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CWall>& wall, int32_t position,
                             const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece) override
    {
        starts.push_back({wall, position, piece != nullptr});
    }
    // Holds the wall by shared pointer, so a recorded start keeps its wall alive for as long as
    // the tool lives.
    struct Start {
        std::shared_ptr<CWall> wall;
        int32_t position = 0;
        bool withPiece = false;
    };
    std::vector<Start> starts;
};

// One room of 4000 x 3000 at (0, 0) (walls clockwise on screen from the top
// one), and, when asked, a second room of 3000 x 3000 beside it across a
// wall of the standard interior thickness, on a real floor mesh; the item
// menus, the toolkit's UI object and a recording room tool installed.
struct WallScene : tarvex_test::RealMeshPlan {
    // The plan and floor come from the base, which is destroyed after the members here, so they
    // outlast the editor and the UI object.
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<RecordingRoomTool> tool = std::make_shared<RecordingRoomTool>();
    std::shared_ptr<CRoom> left, right;

    // The plan goes into the editor before the menus and services are installed, and both
    // rectangles are drawn before build() makes the mesh. A room added later by a test needs
    // another build() before its walls have mesh edges. The second room starts at x 4100, leaving
    // a gap of 100 for the shared wall.
    explicit WallScene(bool twoRooms = false)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        editor.m_SetRoomToolServices(tool);
        left = rectangle(0, 0, 4000, 3000);
        if (twoRooms)
            right = rectangle(4100, 0, 3000, 3000);
        build();
        floor->m_CalcExtent(true);
        plan->m_SetCurrentRoom(left);
    }
    // Takes down the pad while the editor still has its plan, since deleting it goes through the
    // editor, then drops the menu and last the plan.
    ~WallScene()
    {
        ui->m_DeleteNumberPad(editor);
        editor.m_itemMenu.reset();
        editor.m_data.reset();
    }
    WallScene(const WallScene&) = delete;
    WallScene& operator=(const WallScene&) = delete;

    // Index 0 is the top wall, 1 the right, 2 the bottom and 3 the left. The lookup is
    // bounds-checked, so a wrong index throws rather than reading past the list.
    std::shared_ptr<CNormalWall> wall(size_t index) const { return left->m_walls.at(index); }

    // Separators read as "-", so one comparison covers both the texts and the grouping of the
    // rows. With no menu open the list is empty, which a test must tell apart from a menu without
    // the row it seeks.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                texts.push_back(row->IsSeparator() ? std::string("-") : row->GetText());
        return texts;
    }
    // The same reading for a menu the test holds itself, whether or not it is the one open in the
    // editor.
    std::vector<std::string> rowsOf(CItemMenu& menu) const
    {
        std::vector<std::string> texts;
        for (const auto& row : menu.m_rows)
            texts.push_back(row->IsSeparator() ? std::string("-") : row->GetText());
        return texts;
    }
    // The open menu's row of the text, run as a click on it would.
    void click(const std::string& text)
    {
        ASSERT_TRUE(editor.m_itemMenu) << text;
        for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
            if (!row->IsSeparator() && row->GetText() == text) {
                // A failed assertion here leaves only this helper, not the test that called it, so
                // the test goes on to its own checks.
                ASSERT_TRUE(row->m_action) << text;
                // The action may close or replace the menu whose rows are being walked, so the
                // loop must not go on after this. run() takes its own copy of the pointer, which
                // keeps the action alive even if its row is destroyed.
                run(row->m_action);
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }
    // Goes through the queue and the scheduled passes instead of calling RunAction directly, so
    // whatever the action queues in turn gets its chance to run as well.
    void run(std::shared_ptr<CAction> action)
    {
        editor.m_QueueAction(std::move(action));
        editor.m_RunScheduledPasses();
    }
    void key(int32_t kind, char character = 0)
    {
        // Each key gets a cycle of its own, as separate presses would.
        tarvex_test::HeadlessCycle cycle(editor, false);
        editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(kind, uint16_t(character), 0));
    }
    // Runs no scheduled passes, so the text stays pending on the pad until enter() or a click on
    // another size.
    void type(const std::string& text)
    {
        for (char c : text)
            key(KeyboardState::Character, c);
    }
    void enter()
    {
        // The key alone is not the whole of it: the event and the scheduled passes are run
        // afterwards, so callers can check the wall and the closed pad straight after this
        // returns.
        key(KeyboardState::Enter);
        editor.m_RunEvent();
        editor.m_RunScheduledPasses();
    }
    void clickSize(const std::shared_ptr<CNormalWall>& wall)
    {
        // Runs the passes after the click, so anything it queued is gone on return. Tests that
        // want to look at the queued actions call the service themselves and drain the queue.
        editor.m_GetItemMenuServices().m_OnClickWallSize(editor, wall);
        editor.m_RunScheduledPasses();
    }
    std::vector<std::string> undoLabels() const
    {
        // Tests read the last label as the newest. Before anything is saved there may be no undo
        // object at all, and the list is then empty, so check that before calling back().
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
};

// ---- the size entry -------------------------------------------------------------------------------

TEST(WallSizeEntry, TypedSizeInMetresAndFeetIsTruncated)
{
    struct Case {
        bool metres;
        const char* typed;
        int32_t userSize;
    };
    // Sizes are cut to whole millimetres, never rounded: 3.4567 m is 3456.7 mm and gives 3456. A
    // foot is 304.8 mm, so 10 feet 6 inches is 3200.4 and gives 3200, and 13 feet is 3962.4 and
    // gives 3962. Inches stop at 11: 10.13 gives the same 3327 as 10.11, not 11 feet 1 inch.
    const Case cases[] = {
        {true, "3.4567", 3456}, {true, "2.5", 2500}, {true, "3.9999", 3999}, {true, "4", 4000},
        // In feet the pad's point key types the foot mark.
        {false, "10.6", 3200},  {false, "10.11", 3327}, {false, "10.13", 3327}, {false, "13", 3962},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so a size typed before cannot lock walls or leave undo
        // entries for the next one.
        WallScene scene;
        scene.plan->m_editInMetresOrFeet = c.metres ? 1 : 0;
        const auto wall = scene.wall(0);
        scene.clickSize(wall);
        ASSERT_NE(scene.ui->m_GetNumberPadModel(), nullptr) << c.typed;
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), 0);
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetCurrentValue(), 4000) << "the drawn length is offered";
        for (const auto& each : scene.left->m_walls)
            EXPECT_EQ(each->m_mark, 1) << c.typed << ": the room's walls are marked";
        scene.type(c.typed);
        scene.enter();
        EXPECT_EQ(wall->m_userSize, c.userSize) << c.typed;
        // The type goes with the size: 1 while a typed size is set, 0 once it has been cleared, as
        // the next test checks.
        EXPECT_EQ(wall->m_wallSizeType, 1) << c.typed;
        EXPECT_EQ(wall->m_GetLength(), c.userSize) << c.typed << ": the wall resized";
        EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor)) << c.typed;
        EXPECT_EQ(scene.undoLabels().back(), "Change wall size") << c.typed;
    }
}

TEST(WallSizeEntry, ZeroByTheEnterKeyClearsTheSizeAndTextWithoutANumberChangesNothing)
{
    struct Case {
        const char* typed;
        bool metres;
        bool clears;
    };
    // A typed zero counts as a number and clears in either unit, while a lone point holds no
    // number and must leave the stored size alone.
    const Case cases[] = {
        {"0", true, true}, {"0.0", true, true}, {".", true, false}, {".", false, false}, {"0.0", false, true},
    };
    for (const Case& c : cases) {
        WallScene scene;
        scene.plan->m_editInMetresOrFeet = c.metres ? 1 : 0;
        const auto wall = scene.wall(0);
        // Not locked to the sizes of the other walls: no wall is typed, so
        // opening the pad after setting one would remeasure; set it behind.
        scene.clickSize(wall);
        // 3800 is neither 0 nor the drawn 4000, so a size left alone cannot be mistaken for one
        // cleared or measured again.
        wall->m_userSize = 3800;
        wall->m_wallSizeType = 1;
        wall->m_movedTooFar = 1;
        scene.type(c.typed);
        scene.enter();
        EXPECT_EQ(wall->m_userSize, c.clears ? 0 : 3800) << c.typed;
        EXPECT_EQ(wall->m_wallSizeType, c.clears ? 0 : 1) << c.typed;
        EXPECT_EQ(wall->m_movedTooFar, c.clears ? 0 : 1) << c.typed;
        EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor)) << c.typed << ": the pad closes as after any Enter";
    }
}

TEST(WallSizeEntry, PendingEntryIsAppliedWhenAnotherSizeIsClicked)
{
    struct Case {
        const char* typed;
        int32_t first;
    };
    // The first wall has no typed size at the start, so the lone point leaves it at 0, while 3.2
    // is stored as 3200 without Enter ever being pressed.
    for (const Case c : {Case{"3.2", 3200}, Case{".", 0}}) {
        WallScene scene;
        const auto first = scene.wall(0);
        const auto second = scene.wall(1);
        scene.clickSize(first);
        scene.type(c.typed);
        scene.clickSize(second);
        EXPECT_EQ(first->m_userSize, c.first) << c.typed;
        // The pad open now must be a wall's pad, not just any number pad, before its wall can be
        // read.
        auto* pad = dynamic_cast<ui::NormalWallNumberPad*>(scene.ui->m_GetNumberPadModel());
        ASSERT_NE(pad, nullptr) << c.typed;
        EXPECT_EQ(pad->m_wall.lock(), second) << c.typed << ": the pad is the second wall's";
        // Text left over from the first wall would otherwise be applied to the second one on the
        // next Enter.
        EXPECT_EQ(ui::NumberPad::m_GetTypedText(scene.editor), "") << c.typed;
    }
}

TEST(WallSizeEntry, ASizeThatLeavesTheWallsInvalidIsUndoneAtOnce)
{
    // A U-shaped room whose notch bottom, made 3 m long, pushes the notch's
    // side across the room's far side.
    WallScene scene;
    // Wall 2 is the notch's bottom, from (1000, 7000) to (2000, 7000). At 3000 long it would end
    // at x 4000, beyond the far side at x 3000, so the outline would cross itself.
    const auto room = scene.addRoom(*scene.floor, {CMPoint(0, 5000), CMPoint(1000, 5000), CMPoint(1000, 7000),
                                                   CMPoint(2000, 7000), CMPoint(2000, 5000), CMPoint(3000, 5000),
                                                   CMPoint(3000, 8000), CMPoint(0, 8000)});
    // The room was added after the scene's own build, so the mesh is made again to include it.
    scene.build();
    // Gives the automatic undo a saved state to return to. It is taken after the room is added, so
    // going back to it keeps both rooms.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "start");
    scene.clickSize(room->m_walls.at(2));
    scene.type("3");
    scene.enter();
    const auto& messages = scene.editor.m_testMessages;
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Automatically undone."), messages.end());
    // The plan as before: the notch back at its drawn size, no typed size.
    const auto& rooms = scene.plan->m_GetCurrentFloor()->m_rooms;
    // The rooms are read again through the plan, not from the pointer taken before the edit, so
    // the checks see what the plan holds after the undo.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms.back()->m_walls.at(2)->m_GetLength(), 1000);
    EXPECT_EQ(rooms.back()->m_walls.at(2)->m_userSize, 0);
    EXPECT_EQ(rooms.back()->m_walls.at(3)->m_start, CMPoint(2000, 7000));
}

TEST(WallSizeEntry, LockedWallRemeasuresOrAsksToUnlock)
{
    // The deduced value is that of the clicked wall, and the other deduced value is put on wall 2
    // only.
    struct Case {
        const char* label;
        int32_t deduced;
        bool othersLocked;
        int32_t otherDeduced;
        bool asks;
    };
    // The question comes when the clicked wall's deduced value is above zero, or when it is zero,
    // all walls are typed and no other is deduced. In the other cases the size is dropped at once:
    // with 3 on wall 2, or with another wall untyped, the 4000 goes to 0. A negative value does
    // not ask even though all are typed.
    const Case cases[] = {
        {"deduced", 5, false, 0, true},
        {"all typed, none deduced", 0, true, 0, true},
        {"all typed, another deduced", 0, true, 3, false},
        {"another not typed", 0, false, 0, false},
        {"negative deduced", -1, true, 0, false},
    };
    for (const Case& c : cases) {
        WallScene scene;
        const auto wall = scene.wall(0);
        for (const auto& each : scene.left->m_walls) {
            each->m_userSize = c.othersLocked ? each->m_GetLength() : 0;
            each->m_deducedSize = each == scene.wall(2) ? c.otherDeduced : 0;
        }
        // The loop above also touched the clicked wall, so its values are set after it.
        wall->m_userSize = 4000;
        wall->m_wallSizeType = 1;
        wall->m_deducedSize = c.deduced;
        // Calls the service without running the passes, so a question to the user is still waiting
        // in the queue for the drain below.
        scene.editor.m_GetItemMenuServices().m_OnClickWallSize(scene.editor, wall);
        EXPECT_NE(scene.ui->m_GetNumberPadModel(), nullptr) << c.label << ": the pad opens";
        const auto queued = DrainQueue(scene.editor);
        bool alert = false;
        for (const auto& action : queued)
            if (dynamic_cast<CQVRBaseApp_Edit::CreateAlertBox*>(action.get()))
                alert = true;
        EXPECT_EQ(alert, c.asks) << c.label;
        EXPECT_EQ(wall->m_userSize, c.asks ? 4000 : 0) << c.label;
        const auto labels = scene.undoLabels();
        // Holds in both directions: where the question is asked there must be no newest
        // "Remeasure" entry, and an empty list satisfies that. Where it is not asked, the entry
        // must be there.
        EXPECT_EQ(!labels.empty() && labels.back() == "Remeasure", !c.asks) << c.label;
    }
}

TEST(WallSizeEntry, UnlockQuestionOkClearsParallelWallsAndCancelClosesThePad)
{
    for (const bool ok : {true, false}) {
        WallScene scene;
        for (const auto& each : scene.left->m_walls) {
            each->m_userSize = each->m_GetLength();
            each->m_wallSizeType = 1;
        }
        const auto wall = scene.wall(0);
        // A deduced value above zero is enough to bring up the question, as the cases of the test
        // before this one show.
        wall->m_deducedSize = 5;
        scene.editor.m_GetItemMenuServices().m_OnClickWallSize(scene.editor, wall);
        std::shared_ptr<CQVRBaseApp_Edit::CreateAlertBox> alert;
        // Taking the question off the queue lets the test run one of its two buttons directly,
        // without a dialog.
        for (const auto& action : DrainQueue(scene.editor))
            if (auto made = std::dynamic_pointer_cast<CQVRBaseApp_Edit::CreateAlertBox>(action))
                alert = made;
        ASSERT_TRUE(alert) << ok;
        EXPECT_EQ(alert->m_kind, 1);
        // The first action is the OK button's and the second the Cancel button's. Swapping them
        // would turn a refusal into the clearing of two typed sizes.
        scene.run(ok ? alert->m_firstAction : alert->m_secondAction);
        if (ok) {
            EXPECT_EQ(scene.wall(0)->m_userSize, 0);
            EXPECT_EQ(scene.wall(2)->m_userSize, 0) << "the parallel wall";
            EXPECT_NE(scene.wall(1)->m_userSize, 0) << "a wall across keeps its size";
            EXPECT_TRUE(scene.ui->m_IsNumberPadOpen(scene.editor)) << "the pad stays for the wall";
        } else {
            EXPECT_EQ(scene.wall(0)->m_userSize, 4000);
            EXPECT_EQ(scene.wall(2)->m_userSize, 4000);
            EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor));
        }
    }
}

// ---- the main menu --------------------------------------------------------------------------------

TEST(WallMainMenu, RowsByWhereTheWallLies)
{
    // These rows end the menu for any outside wall of standard thickness, 200 mm shown as 20cm.
    // The shared wall below has its own list, because its first thickness reads 10cm.
    const std::vector<std::string> thickness = {"-", "Thickness:", "This wall (20cm)...", "All interior (10cm)...",
                                                "All exterior (20cm)..."};
    {
        WallScene scene;
        scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(0), 2000);
        std::vector<std::string> expected = {"Create room", "Split wall", "Make curve"};
        expected.insert(expected.end(), thickness.begin(), thickness.end());
        EXPECT_EQ(scene.rows(), expected) << "a straight outside wall";
    }
    {
        // Wall 1 now has a room on either side, so there is no free side for "Create room", and
        // its thickness is the interior one.
        WallScene scene(true);
        scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(1), 1500);
        // Both ends of the shared edge meet three edges or more: no curve.
        const std::vector<std::string> expected = {"Split wall", "-", "Thickness:",
                                                   "This wall (10cm)...", "All interior (10cm)...",
                                                   "All exterior (20cm)..."};
        EXPECT_EQ(scene.rows(), expected) << "a straight shared wall";
    }
    {
        WallScene scene;
        // 105 mm is shown as 10cm, so the row cuts to whole centimetres and a custom thickness can
        // differ from what the menu says.
        scene.wall(0)->m_GetSectionAt(2000)->m_SetCustomThickness(105);
        scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(0), 2000);
        const auto rows = scene.rows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), "This wall (10cm)..."), rows.end());
    }
}

TEST(WallMainMenu, CurvedWallWithAWideTurnOffersNoRoomBeside)
{
    // The top wall of a rectangle, curved: from the left wall up to the
    // right wall down is a half turn, beyond three quarters of pi.
    WallScene scene;
    scene.wall(0)->m_MakeCurved(scene.plan->m_mapping, scene.plan.get());
    ASSERT_TRUE(scene.wall(0)->m_IsCurved());
    EXPECT_FALSE(scene.wall(0)->m_CanCreateRoomBeside());
    EXPECT_TRUE(scene.wall(1)->m_CanCreateRoomBeside()) << "a straight wall";
    scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(0),
                                                            scene.wall(0)->m_GetLength() / 2);
    const auto rows = scene.rows();
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "Create room"), rows.end());
    ASSERT_FALSE(rows.empty());
    // On a straight wall "Create room" and "Split wall" come before the curve row. With "Remove
    // curve" first, neither stands ahead of it.
    EXPECT_EQ(rows.front(), "Remove curve");
}

TEST(WallMainMenu, CopyRowByFloorOrder)
{
    for (const bool mainFirst : {true, false}) {
        WallScene scene;
        const auto other = scene.plan->m_AddFloor(1);
        // Both floors are still held by the local pointer and the scene, so the list can be
        // emptied and filled again in the order under test.
        scene.plan->m_floors.clear();
        if (mainFirst)
            scene.plan->m_floors = {other, scene.floor};
        else
            scene.plan->m_floors = {scene.floor, other};
        // The main flag stays on the other floor in both rounds, so only the order in the list can
        // change the row's wording: a floor earlier in the list is below, a later one above.
        other->m_isMainFloor = true;
        scene.floor->m_isMainFloor = false;
        // This room spreads past the small room on every side, so part of it lies beyond the top
        // wall, where the copy is to go.
        scene.addRectangle(*other, -3000, -3000, 10000, 9000);
        scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(0), 2000);
        const auto rows = scene.rows();
        const std::string copy = mainFirst ? "Copy room below..." : "Copy room above...";
        ASSERT_GE(rows.size(), 2u) << mainFirst;
        EXPECT_EQ(rows[1], copy) << mainFirst;
        scene.click(copy);
        // Two rooms are the one drawn by the scene and the copy. The other floor keeps its own.
        EXPECT_EQ(scene.floor->m_rooms.size(), 2u) << mainFirst << ": the room copied onto the wall's floor";
        EXPECT_EQ(scene.undoLabels().back(), "Create room") << mainFirst;
        EXPECT_FALSE(scene.editor.m_itemMenu) << mainFirst;
    }
}

TEST(WallMainMenu, MakeCurveReopensAtTheMiddleWithRemoveCurve)
{
    WallScene scene;
    // Opened at 500, well away from the middle, so the check of the reopened position cannot pass
    // with the old one merely carried over.
    scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(0), 500);
    scene.click("Make curve");
    ASSERT_TRUE(scene.wall(0)->m_IsCurved());
    auto* menu = scene.editor.m_itemMenu ? dynamic_cast<NormalWallMainMenu*>(scene.editor.m_itemMenu->m_menu.get())
                                         : nullptr;
    ASSERT_NE(menu, nullptr);
    // The length is that of the curve, not of the straight wall it replaced, so the middle is
    // measured only after the change.
    EXPECT_EQ(menu->m_position, scene.wall(0)->m_GetLength() / 2);
    const auto rows = scene.rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Remove curve"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "Make curve"), rows.end());
    EXPECT_EQ(scene.undoLabels().back(), "Make wall curved");
    scene.click("Remove curve");
    EXPECT_FALSE(scene.wall(0)->m_IsCurved());
    EXPECT_EQ(scene.undoLabels().back(), "Straighten wall");
    // Straightening closes the menu, whereas curving opens a new one.
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

TEST(WallMainMenu, CreateRoomStartsTheRoomToolFromTheWall)
{
    WallScene scene;
    scene.editor.m_GetItemMenuServices().m_OpenWallMainMenu(scene.editor, scene.wall(1), 1200);
    scene.click("Create room");
    ASSERT_EQ(scene.tool->starts.size(), 1u);
    EXPECT_EQ(scene.tool->starts[0].wall, scene.wall(1));
    EXPECT_EQ(scene.tool->starts[0].position, 1200);
    // The menu found the mesh edge at the position and handed it on with the wall, which needs the
    // floor's mesh to be built.
    EXPECT_TRUE(scene.tool->starts[0].withPiece);
}

// Records the points a wall split is asked for.
class RecordingSplits : public MeshEditorServices {
public:
    // Answers that the split was done but changes nothing, so the walls stay whole and only the
    // point is checked.
    bool m_SplitWallAt(CQVRBaseApp_Edit& /*editor*/, const CMPoint& plan) override
    {
        points.push_back(plan);
        return true;
    }
    std::vector<CMPoint> points;
};

TEST(WallMainMenu, SplitWallAsksForTheSplitHalfAWallAcross)
{
    // The wall's point at the position moved half its internal thickness
    // across, to the left of its direction.
    struct Case {
        size_t wall;
        int32_t position;
        CMPoint point;
    };
    // Half the internal thickness is 50. Wall 0 runs right along y 0, so 1000 along it is (1000,
    // 0), moved up to y -50. Wall 1 runs down at x 4000 and is moved to x 4050. Wall 2 runs left
    // from (4000, 3000), so 1000 along it is x 3000, moved down to y 3050. Each point lies outside
    // the room, and the half is of the internal thickness although these are outside walls.
    for (const Case c : {Case{0, 1000, CMPoint(1000, -50)}, Case{1, 500, CMPoint(4050, 500)},
                         Case{2, 1000, CMPoint(3000, 3050)}}) {
        WallScene scene;
        auto splits = std::make_shared<RecordingSplits>();
        scene.editor.m_SetMeshEditorServices(splits);
        scene.run(std::make_shared<NormalWallMainMenu::SplitWall>(scene.wall(c.wall), c.position));
        ASSERT_EQ(splits->points.size(), 1u) << c.wall;
        EXPECT_EQ(splits->points[0], c.point) << c.wall;
    }
}

TEST(WallMainMenu, ActionsAfterTheirWallWentDoNothing)
{
    WallScene scene;
    auto wall = scene.wall(0);
    // Made while the wall still exists, since the point is what they do when it goes between the
    // opening of the menu and the click.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<NormalWallMainMenu::Straighten>(wall, 10),
        std::make_shared<NormalWallMainMenu::MakeCurved>(wall, 10),
        std::make_shared<NormalWallMainMenu::SplitWall>(wall, 10),
        std::make_shared<NormalWallMainMenu::CreateRoom>(wall, 10, nullptr),
        std::make_shared<NormalWallMainMenu::CopyOtherRoom>(wall, 10),
        std::make_shared<NormalWallMainMenu::OneWallExteriorThickness>(wall, 10),
        std::make_shared<NormalWallMainMenu::OneWallInteriorThickness>(wall, 10),
        std::make_shared<NormalWallMainMenu::ShowInteriorThicknessMenu>(wall, 10),
        std::make_shared<NormalWallMainMenu::ShowExteriorThicknessMenu>(wall, 10),
        std::make_shared<RefreshMainMenu>(wall, 10),
        std::make_shared<SwitchDirection>(wall, 10),
    };
    auto menu = std::make_shared<NormalWallMainMenu>(scene.editor, wall, 10);
    EXPECT_TRUE(menu->IsValid());
    // From here the owners let go one after another: the room's list, the local pointer, the room
    // itself, the floor's list and the mesh. One left out could keep the wall alive, and the
    // actions would then run on a living wall.
    scene.left->m_walls.erase(scene.left->m_walls.begin());
    wall.reset();
    scene.left.reset();
    scene.plan->m_floors.front()->m_rooms.clear();
    scene.floor->m_mesh.reset();
    EXPECT_FALSE(menu->IsValid()) << "the menu of a wall gone";
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        // Each action must still report true with nothing left to work on.
        EXPECT_TRUE(action->RunAction(cycle));
    }
    EXPECT_TRUE(scene.tool->starts.empty());
    EXPECT_FALSE(scene.editor.m_itemMenu);
    // An action that saved its undo entry before looking for the wall would be caught here.
    EXPECT_TRUE(scene.undoLabels().empty());
}

// ---- the thickness menus ------------------------------------------------------------------------

TEST(WallThicknessMenus, ShownThicknessAndSteps)
{
    WallScene scene;
    scene.wall(0)->m_GetSectionAt(100)->m_SetCustomThickness(205);
    auto menu = std::make_shared<NormalWallThicknessMenuOneExterior>(scene.wall(0), 100);
    OpenThicknessMenu(scene.editor, menu);
    const std::vector<std::string> expected = {"Just this wall", "-", "  +10cm", "  +1cm", "Thickness: 20cm",
                                               "  -1cm", "  -10cm", "-", "Reset to standard", "-", "< Back"};
    EXPECT_EQ(scene.rowsOf(*menu), expected);
    std::vector<int32_t> steps;
    for (const auto& row : menu->m_rows)
        if (auto change = std::dynamic_pointer_cast<NormalWallThicknessMenu::ChangeThickness>(row->m_action))
            steps.push_back(change->m_thickness);
    // The steps start from the exact 205, not from the 20cm shown: 205 plus 100 is 305, plus 10 is
    // 215, minus 10 is 195 and minus 100 is 105. Rows of other kinds fail the cast and are passed
    // over.
    EXPECT_EQ(steps, (std::vector<int32_t>{305, 215, 195, 105}));
}

TEST(WallThicknessMenus, ChangesResetsAndRefusedValues)
{
    enum Kind { AllExterior, AllInterior, OneExterior, OneInterior };
    struct Case {
        Kind kind;
        int32_t thickness; // -1: reset to standard
        int32_t standardInternal, standardExternal, custom; // expected afterwards
        const char* label;
    };
    // Values below 50 or above 1000 are refused and leave the thicknesses and the undo label
    // untouched. The "all" kinds change the plan's standard and leave the section's custom value
    // at 0. The "one" kind stores a custom value such as 300, but choosing the standard 200 stores
    // 0, so that wall goes on following the standard.
    const Case cases[] = {
        {AllExterior, 250, 100, 250, 0, "Change global exterior wall thickness"},
        {AllExterior, -1, 100, 200, 0, "Change global exterior wall thickness"},
        {AllExterior, 49, 100, 200, 0, ""},
        {AllExterior, 1001, 100, 200, 0, ""},
        {AllInterior, 120, 120, 200, 0, "Change global internal wall thickness"},
        {AllInterior, -1, 100, 200, 0, "Change global internal wall thickness"},
        {AllInterior, 40, 100, 200, 0, ""},
        {AllInterior, 1010, 100, 200, 0, ""},
        {OneExterior, 300, 100, 200, 300, "Change one exterior wall thickness"},
        {OneExterior, 200, 100, 200, 0, "Change one exterior wall thickness"},
        {OneExterior, 49, 100, 200, 0, ""},
        {OneExterior, 1001, 100, 200, 0, ""},
        {OneInterior, 100, 100, 200, 0, ""},
        {OneInterior, 30, 100, 200, 0, ""},
        {OneInterior, 1100, 100, 200, 0, ""},
    };
    for (const Case& c : cases) {
        // Only the one-interior kind needs the second room, since wall 1 is an interior wall only
        // when a room lies on both sides.
        WallScene scene(c.kind == OneInterior);
        // A plan whose standards were changed before, so a reset shows.
        const auto wall = c.kind == OneInterior ? scene.wall(1) : scene.wall(0);
        std::shared_ptr<NormalWallThicknessMenu> menu;
        switch (c.kind) {
        case AllExterior: menu = std::make_shared<NormalWallThicknessMenuAllExterior>(wall, 100); break;
        case AllInterior: menu = std::make_shared<NormalWallThicknessMenuAllInterior>(wall, 100); break;
        case OneExterior: menu = std::make_shared<NormalWallThicknessMenuOneExterior>(wall, 100); break;
        case OneInterior: menu = std::make_shared<NormalWallThicknessMenuOneInterior>(wall, 100); break;
        }
        OpenThicknessMenu(scene.editor, menu);
        // Emptied after the menu opens, so an empty label afterwards means that the change itself
        // asked for no undo entry.
        scene.editor.m_pendingUndoLabel.clear();
        if (c.thickness < 0)
            menu->m_ChangeToStandard(scene.editor, 100);
        else
            menu->m_ChangeThickness(scene.editor, 100, c.thickness);
        const std::string label = std::to_string(int(c.kind)) + " " + std::to_string(c.thickness);
        EXPECT_EQ(scene.plan->m_GetThicknesses().internal, c.standardInternal) << label;
        EXPECT_EQ(scene.plan->m_GetThicknesses().external, c.standardExternal) << label;
        // Found through the menu's own wall and position, the place the change was applied to.
        const auto section = menu->m_wall.lock()->m_GetSectionAt(menu->m_position);
        ASSERT_TRUE(section) << label;
        EXPECT_EQ(section->m_customThickness, c.custom) << label;
        EXPECT_EQ(scene.editor.m_pendingUndoLabel, c.label) << label;
    }
}

// ---- the separate-edge tests --------------------------------------------------------------------

TEST(WallMainMenu, SeparateOutsideEdgeAtTheOneDegreeLimit)
{
    // A face whose edge from (0, 0) to (4000, 0) runs on into one to
    // (5000, rise): under one degree the two outside edges count as one run,
    // seen from either (the next edge of the first, the previous of the
    // second); a twin on the second makes both separate.
    struct Case {
        double rise;
        bool twin;
        bool separate;
    };
    // atan(17 / 1000) is 0.974 degrees, atan(18 / 1000) 1.031.
    for (const Case c : {Case{17, false, false}, Case{18, false, true}, Case{-17, false, false},
                         Case{-18, false, true}, Case{17, true, true}}) {
        tarvex_test::TestMeshBuilder builder;
        builder.addFace({CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(5000, c.rise), CRealPoint(5000, 3000),
                         CRealPoint(0, 3000)});
        // The triangle's closing side runs from (5000, rise) back to (4000, 0), against the
        // direction of the first face's edge, and so becomes its twin.
        if (c.twin)
            builder.addFace({CRealPoint(4000, 0), CRealPoint(4500, -2000), CRealPoint(5000, c.rise)});
        const auto mesh = builder.finish();
        const auto first = tarvex_test::FindEdge(*mesh, CRealPoint(0, 0), CRealPoint(4000, 0));
        const auto second = tarvex_test::FindEdge(*mesh, CRealPoint(4000, 0), CRealPoint(5000, c.rise));
        ASSERT_TRUE(first && second) << c.rise;
        // Checks that the builder really paired the edges, as otherwise the twin case would test
        // the same thing as the plain one.
        ASSERT_EQ(second->m_GetOpposite() != nullptr, c.twin) << c.rise;
        EXPECT_EQ(first->m_IsSeparateOutsideEdge(), c.separate) << c.rise << (c.twin ? " twin" : "");
        // With a twin the second edge has a face on both sides and is no longer an outside edge,
        // so only the first is asked.
        if (!c.twin) {
            EXPECT_EQ(second->m_IsSeparateOutsideEdge(), c.separate) << c.rise;
        }
    }
}

// ---- the heat-loss wall height menu ------------------------------------------------------------

TEST(HeatLossWallHeightMenu, RowsByTheRoomsPartOfTheHouseAndPlacement)
{
    struct Case {
        int32_t extension;
        int32_t roomType;
        uint8_t kind;
        const char* copyRow;
        int32_t top;
    };
    // The copy row depends on two values: an extension other than 0 gives the extension wording,
    // and so does a room type of 0 with extension 0. For kind 1 the menu's top stays at the
    // label's 100, and for kind 0 it is 124, 4 below the label's lower edge at 120.
    const Case cases[] = {
        {0, 3, 1, "Copy to rest of main house", 100},
        {2, 3, 1, "Copy to rest of extension", 100},
        {0, 0, 0, "Copy to rest of extension", 124},
    };
    for (const Case& c : cases) {
        WallScene scene;
        CNamedArea* main = scene.left->m_GetMainArea();
        ASSERT_NE(main, nullptr);
        // Both values must be set before the rows are built, because the copy row's wording is
        // chosen from them.
        main->m_roomType = c.roomType;
        scene.left->m_extension = c.extension;
        HeatLossSectionLabel label;
        label.kind = c.kind;
        label.run.m_edge = scene.mesh().m_FindEdgeForWallSection(scene.wall(0)->m_GetSectionAt(100).get());
        // The label only watches the edge and does not own it, so the mesh must stay in place
        // while the menu is used.
        ASSERT_FALSE(label.run.m_edge.expired());
        Tarvex::HeatLossWallHeightMenu menu(CMRect(100, 100, 140, 120), label);
        // The menu is never opened in the editor, so its rows are built by hand here before
        // anything reads them.
        menu.m_BuildRows();
        EXPECT_EQ(menu.GetItemRect(scene.editor).m_top, c.top) << c.kind << ": a length label's menu goes below it";
        const std::vector<std::string> expected = {"Change height...", c.copyRow, "Copy to rest of floor", "-",
                                                   "Reset"};
        EXPECT_EQ(scene.rowsOf(menu), expected);
        EXPECT_FALSE(menu.m_rows[1]->m_action->IsEnabled()) << "copying is not built: the row is grey";
        EXPECT_FALSE(menu.m_rows[2]->m_action->IsEnabled());
        EXPECT_TRUE(menu.m_rows[0]->m_action->IsEnabled());
    }
}

} // namespace
