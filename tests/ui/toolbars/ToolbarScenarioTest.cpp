// The item toolbars driven through the headless platform as a window
// delivers moves, presses and taps: hover opens and closes sub-toolbars, a
// click on an add-item button starts the item adder, and the toolbar role
// puts the main toolbar up when a plan is opened or a mode ends. After every
// event the test lays the toolbars out as the frame does, runs the passes
// the event scheduled and builds the click list again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/AppState.h"
#include "editor/GhostTracker.h"
#include "editor/ItemMenuServices.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/toolbars/ToolbarTables.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// Makes the add-item toolbar as a named toolkit root, and records the hints
// it was asked for.
class RecordingPanels : public CataloguePanels {
public:
    std::shared_ptr<FramePanel> m_MakeAddItemToolbar(CQVRBaseApp_Edit& editor,
                                                     const std::vector<std::string>& hints) override
    {
        asked.push_back(hints);
        CppUIStyle style;
        GetToolbarStyle(style);
        return std::make_shared<CppUIToolbar>(editor, s_addItemToolbarName, 300, 62, 1, 1, style, 0);
    }
    std::vector<std::vector<std::string>> asked;
};

// Where the buttons are in a 1024-pixel view: the main toolbar's doors,
// windows and stairs buttons, and the chooser's one-turn group button.
const CMPoint s_doors(27, 30);
const CMPoint s_windows(82, 30);
const CMPoint s_stairs(137, 30);
const CMRect s_oneTurnButton(96, 68, 144, 116);

// A plan with one room (pixels 100..500 by 100..400) open in the editor, the
// main toolbar made by the toolbar role.
class ToolbarScene : public tarvex_test::ToolbarFixture {
public:
    ToolbarScene()
    {
        tarvex_test::OpenPlanInEditor(editor, fixture);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        fixture.plan->m_SetCurrentRoom(room);
        panels = std::make_shared<RecordingPanels>();
        tools->m_SetPanels(panels);
        CreateToolbars(editor);
        Frame();
    }
    ~ToolbarScene() override { tarvex_test::ClosePlanInEditor(editor, fixture); }

    std::shared_ptr<UITopToolbarCpp> Main() const
    {
        return std::dynamic_pointer_cast<UITopToolbarCpp>(ui->m_GetTopToolbar());
    }
    std::string OpenName() const
    {
        const auto main = Main();
        return main && main->m_GetSubToolbar() ? main->m_GetSubToolbar()->m_name : std::string();
    }

    // The frame: the main toolbar laid out (a hovered button runs), the
    // passes that queued, the click list built again.
    void Frame()
    {
        for (int round = 0; round < 3; ++round) {
            if (const auto main = Main())
                Lay(*main);
            if (editor.m_RunScheduledPasses() == 0)
                break;
        }
        editor.m_GetClickList().m_Rebuild(editor);
    }
    void MoveTo(const CMPoint& pixel)
    {
        editor.m_PointerMove(pixel, false);
        Frame();
    }
    void Click(const CMPoint& pixel)
    {
        editor.m_PointerPress(pixel);
        Frame();
        editor.m_PointerRelease(pixel);
        Frame();
    }

    tarvex_test::PlanFixture fixture;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<RecordingPanels> panels;
};

TEST_F(ToolbarScene, FromDoorsDownIntoItsPanelAndOnToWindows)
{
    ASSERT_TRUE(Main());
    EXPECT_EQ(OpenName(), "");
    MoveTo(s_doors);
    ASSERT_EQ(OpenName(), "UITTSubDoorsCpp");
    const auto doors = Main()->m_GetSubToolbar();
    EXPECT_EQ(doors->m_root->m_screenRect, CMRect(0, 55, 360, 355));
    // Down into the panel: the same panel stays.
    for (const CMPoint& point : {CMPoint(27, 50), CMPoint(27, 60), CMPoint(250, 300)}) {
        MoveTo(point);
        EXPECT_EQ(Main()->m_GetSubToolbar(), doors) << point.m_x << "," << point.m_y;
    }
    // Back up over the doors button: on a desktop the open panel is kept,
    // the one its action made again is dropped.
    MoveTo(CMPoint(30, 40));
    EXPECT_EQ(Main()->m_GetSubToolbar(), doors);

    // Straight across to Windows: the windows panel takes its place.
    MoveTo(CMPoint(50, 30));
    MoveTo(s_windows);
    EXPECT_EQ(OpenName(), "UITTSubWindowsCpp");
    // Out of the toolbar and the panel onto the plan: closed.
    MoveTo(CMPoint(700, 600));
    EXPECT_EQ(OpenName(), "");
}

// What a button left by the pointer asks to be redrawn: nothing while the
// pointer is on the open sub-toolbar (or, for a sub-toolbar's button, on its
// own panel), so the button and the panel stay steady; else its rectangle.
TEST_F(ToolbarScene, AButtonLeftForTheOpenPanelAsksForNoRedraw)
{
    MoveTo(s_doors);
    const auto doors = Main()->m_GetSubToolbar();
    ASSERT_TRUE(doors);
    const auto mainDoors = ButtonShowing(*Main(), "door_single.png");
    const auto mainWindows = ButtonShowing(*Main(), "window_normal.png");
    const auto doubleDoor = ButtonShowing(*doors, "door_double.png");
    struct Case {
        std::shared_ptr<CppUIToolbarImageButton> button;
        CMPoint pointer;
        CMRect redrawn;
    };
    const Case cases[] = {
        {mainDoors, CMPoint(100, 200), CMRect()},
        {mainWindows, CMPoint(100, 200), CMRect()},
        {mainDoors, CMPoint(700, 600), CMRect(11, 7, 43, 55)},
        {mainDoors, CMPoint(500, 30), CMRect(11, 7, 43, 55)},
        {doubleDoor, CMPoint(300, 300), CMRect()},
        {doubleDoor, CMPoint(700, 600), CMRect(152, 68, 208, 116)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tarvex_test::ImageOf(*c.button) + " at " + std::to_string(c.pointer.m_x) + ","
                     + std::to_string(c.pointer.m_y));
        EXPECT_EQ(c.button->GetRect(editor, c.pointer), c.redrawn);
    }
}

TEST_F(ToolbarScene, LeavingAStairsGroupSidewaysThroughTheLowerAndUpperHalfOfItsButton)
{
    struct Case {
        CMPoint inside;
        CMPoint beside;
        bool layoutsStay;
    };
    // The one-turn button's middle line is at y = 92; its layouts start at
    // y = 116 under it, wider than the button.
    const Case cases[] = {{CMPoint(120, 110), CMPoint(150, 110), true}, {CMPoint(120, 75), CMPoint(150, 75), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layoutsStay ? "lower half" : "upper half");
        MoveTo(CMPoint(700, 600));
        MoveTo(s_stairs);
        ASSERT_EQ(OpenName(), "UITTSubStairsCpp");
        const auto chooser = Main()->m_GetSubToolbar();
        MoveTo(CMPoint(137, 60));
        MoveTo(c.inside);
        ASSERT_TRUE(chooser->m_GetSubToolbar());
        EXPECT_EQ(chooser->m_GetSubToolbar()->m_name, "UITTSubStairs2Cpp");
        MoveTo(c.beside);
        EXPECT_EQ(Main()->m_GetSubToolbar(), chooser);
        EXPECT_EQ(chooser->m_GetSubToolbar() != nullptr, c.layoutsStay);
    }
}

TEST_F(ToolbarScene, PassingOverTheGroupsShowsEachInTurnAndTheTShapeAtTheLeftEdge)
{
    MoveTo(s_stairs);
    MoveTo(CMPoint(137, 60));
    MoveTo(CMPoint(40, 92)); // the straight stairs button
    const auto chooser = Main()->m_GetSubToolbar();
    ASSERT_TRUE(chooser && chooser->m_GetSubToolbar());
    EXPECT_EQ(chooser->m_GetSubToolbar()->m_name, "UITTSubStairs1Cpp");
    // Along the chooser's row to the T-shape button: replaced without a click.
    for (const int32_t x : {100, 150, 200, 250, 280})
        MoveTo(CMPoint(x, 92));
    ASSERT_TRUE(chooser->m_GetSubToolbar());
    EXPECT_EQ(chooser->m_GetSubToolbar()->m_name, "UITTSubStairs4Cpp");
    EXPECT_EQ(chooser->m_GetSubToolbar()->m_root->m_screenRect.m_left, 0);
    // Out of both: the chooser closes with its layouts.
    MoveTo(CMPoint(700, 600));
    EXPECT_EQ(OpenName(), "");
}

TEST_F(ToolbarScene, AClickOnStairsOnlyOpensTheChooser)
{
    Click(s_stairs);
    EXPECT_EQ(OpenName(), "UITTSubStairsCpp");
    EXPECT_FALSE(tools->m_GetAdder().m_settings);
    EXPECT_FALSE(editor.m_state->m_tracker);
    EXPECT_TRUE(panels->asked.empty());
}

TEST_F(ToolbarScene, AClickOnDoorsStartsDraggingASingleDoor)
{
    Click(s_doors);
    EXPECT_EQ(tools->m_GetAdder().m_settings, tools->m_FindCatalogueEntry(editor, "door_single.png"));
    ASSERT_EQ(panels->asked.size(), 1U);
    // The ghost follows the pointer onto the plan.
    MoveTo(CMPoint(300, 250));
    EXPECT_TRUE(dynamic_cast<GhostTracker*>(editor.m_state->m_tracker.get()));
}

TEST_F(ToolbarScene, AnItemButtonStartsTheAdderWithItsAddItemToolbar)
{
    MoveTo(s_doors);
    MoveTo(CMPoint(27, 80));
    // The double door: row 1, cell 2.
    Click(CMPoint(180, 92));
    const auto entry = tools->m_FindCatalogueEntry(editor, "door_double.png");
    EXPECT_EQ(tools->m_GetAdder().m_settings, entry);
    ASSERT_EQ(panels->asked.size(), 1U);
    EXPECT_EQ(panels->asked[0], entry->m_hints);
    EXPECT_EQ(ui->m_GetUi(editor)->topToolbar->m_GetName(), "tt_withcancel");

    // The addition cancelled: the toolbar role puts a new main toolbar up.
    const std::shared_ptr<CAction> cancel = tools->m_GetAdder().m_MakeCancelAddingItem();
    editor.m_RunEvent([&](CurrentCycle&) { editor.m_QueueAction(cancel); });
    Frame();
    EXPECT_FALSE(tools->m_GetAdder().m_settings);
    EXPECT_EQ(ui->m_GetUi(editor)->topToolbar->m_GetName(), "tt_main");
    EXPECT_EQ(ui->m_GetUi(editor)->topToolbar, ui->m_GetTopToolbar());
}

TEST_F(ToolbarScene, TouchTapsOpenAGroupAndASecondTapClosesIt)
{
    editor.m_touchMode = true;
    Click(s_doors);
    EXPECT_EQ(OpenName(), "UITTSubDoorsCpp");
    EXPECT_FALSE(tools->m_GetAdder().m_settings);
    Click(s_doors);
    EXPECT_EQ(OpenName(), "");
    // An image button the same way.
    Click(s_stairs);
    EXPECT_EQ(OpenName(), "UITTSubStairsCpp");
    const auto chooser = Main()->m_GetSubToolbar();
    const CMPoint oneTurn((s_oneTurnButton.m_left + s_oneTurnButton.m_right) / 2, 92);
    Click(oneTurn);
    ASSERT_TRUE(chooser->m_GetSubToolbar());
    EXPECT_EQ(chooser->m_GetSubToolbar()->m_name, "UITTSubStairs2Cpp");
    Click(oneTurn);
    EXPECT_FALSE(chooser->m_GetSubToolbar());
    EXPECT_EQ(Main()->m_GetSubToolbar(), chooser);
}

TEST_F(ToolbarScene, AnOpeningActionWhoseButtonHasGoneDoesNothing)
{
    MoveTo(s_stairs);
    std::shared_ptr<CAction> action;
    {
        const auto chooser = Main()->m_GetSubToolbar();
        ASSERT_TRUE(chooser);
        action = ButtonShowing(*chooser, "stairstshape.png")->m_action;
    }
    // The chooser goes before the group's queued action runs.
    MoveTo(CMPoint(700, 600));
    ASSERT_EQ(OpenName(), "");
    auto* forButton = dynamic_cast<ActionForToolbarButton*>(action.get());
    ASSERT_TRUE(forButton);
    EXPECT_TRUE(forButton->m_toolbarButton.expired());
    editor.m_RunEvent([&](CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
    Frame();
    EXPECT_EQ(OpenName(), "");
}

TEST_F(ToolbarScene, TheCompassButtonRunsTheItemMenusCompassEditing)
{
    // The item-menu role's compass editing, counted.
    class CountingEdit : public CAction {
    public:
        explicit CountingEdit(int& runs) : m_runs(runs) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override
        {
            ++m_runs;
            app.m_state->m_editingCompass = true;
            return true;
        }
        int& m_runs;
    };
    class CompassMenus : public ItemMenuServices {
    public:
        std::shared_ptr<CAction> m_MakeEditCompass(CQVRBaseApp_Edit&, bool flag) override
        {
            flags.push_back(flag);
            return std::make_shared<CountingEdit>(runs);
        }
        std::vector<bool> flags;
        int runs = 0;
    };
    // Without a role offering it the button does nothing.
    MoveTo(CMPoint(550, 30)); // "more"
    ASSERT_EQ(OpenName(), "UITTSubMoreCpp");
    const auto compass = ButtonShowing(*Main()->m_GetSubToolbar(), "compass.png");
    ASSERT_TRUE(compass);
    const CMRect rect = Main()->m_GetSubToolbar()->m_GetElementRect(compass.get());
    const CMPoint centre((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    MoveTo(CMPoint(550, 70));
    MoveTo(centre);
    EXPECT_FALSE(editor.m_state->m_editingCompass);
    Click(centre);
    EXPECT_FALSE(editor.m_state->m_editingCompass);

    auto menus = std::make_shared<CompassMenus>();
    editor.m_SetItemMenuServices(menus);
    Click(centre);
    EXPECT_EQ(menus->runs, 1);
    EXPECT_EQ(menus->flags, std::vector<bool>{true});
    EXPECT_TRUE(editor.m_state->m_editingCompass);
}

// ---- the toolbar role ------------------------------------------------------------------------

TEST_F(ToolbarScene, UpdatingKeepsTheMainToolbarAndItsOpenSubToolbar)
{
    MoveTo(s_doors);
    const auto main = Main();
    const auto doors = main->m_GetSubToolbar();
    ASSERT_TRUE(doors);
    editor.m_UpdateTopToolbar();
    editor.m_UpdateTopToolbar();
    EXPECT_EQ(Main(), main);
    EXPECT_EQ(main->m_GetSubToolbar(), doors);
}

TEST_F(ToolbarScene, UpdatingPutsTheMainToolbarUpInPlaceOfAnotherOrNone)
{
    CppUIStyle style;
    GetToolbarStyle(style);
    struct Case {
        const char* shown;
        bool replaced;
    };
    const Case cases[]
        = {{nullptr, true}, {"tt_withcancel", true}, {"tt_compass", true}, {"UITopToolbarAddress", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown ? c.shown : "none");
        std::shared_ptr<CppUIMain2> other;
        if (c.shown)
            other = std::make_shared<CppUIToolbar>(editor, c.shown, 300, 62, 1, 1, style, 0);
        ui->m_SetTopToolbar(editor, other);
        editor.m_UpdateTopToolbar();
        if (c.replaced) {
            ASSERT_TRUE(Main());
            EXPECT_EQ(ui->m_GetUi(editor)->topToolbar, Main());
        } else {
            EXPECT_EQ(ui->m_GetTopToolbar(), other);
        }
    }
}

class ToolbarRole : public tarvex_test::ToolbarFixture { };

TEST_F(ToolbarRole, WithNoPlanOpenUpdatingChangesNothing)
{
    ASSERT_FALSE(editor.m_IsPlanOpen());
    editor.m_UpdateTopToolbar();
    EXPECT_FALSE(ui->m_GetTopToolbar());
}

TEST_F(ToolbarRole, OpeningAPlanResetsTheUiToAFreshMainToolbar)
{
    tarvex_test::ToolbarFixture& f = *this;
    ASSERT_TRUE(editor.m_LoadDataFromJson(*editor.m_GetData(), tarvex_test::TwoRoomPlanJsonWithoutMeshes()));
    const auto first = std::dynamic_pointer_cast<UITopToolbarCpp>(f.ui->m_GetTopToolbar());
    ASSERT_TRUE(first);
    EXPECT_EQ(f.ui->m_GetUi(editor)->topToolbar, first);

    // A sub-toolbar open, a dialog, a hint and a number pad on show.
    f.Lay(*first);
    f.OpenFromMain(*first, "door_single.png");
    ASSERT_TRUE(first->m_GetSubToolbar());
    f.ui->m_GetDialogGroup().m_ShowCentredMessageAndClose(editor, "a message", 1000);
    ASSERT_EQ(f.ui->m_GetDialogCount(), 1U);
    f.ui->m_SetAddRoomHint(f.MakeRoot(100, 40));

    ASSERT_TRUE(editor.m_LoadDataFromJson(*editor.m_GetData(), tarvex_test::TwoRoomPlanJsonWithoutMeshes()));
    const auto second = std::dynamic_pointer_cast<UITopToolbarCpp>(f.ui->m_GetTopToolbar());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->m_GetSubToolbar());
    EXPECT_EQ(f.ui->m_GetDialogCount(), 0U);
    EXPECT_FALSE(f.ui->m_GetUi(editor)->addRoomHint);
    EXPECT_FALSE(editor.m_IsNumberPadOpen());
}

} // namespace
