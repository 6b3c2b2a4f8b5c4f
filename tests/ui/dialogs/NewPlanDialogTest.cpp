// The new-plan dialog: its fixed English texts for a desktop without lidar,
// its equal buttons, the lidar page it opens instead of a scan, and the
// confirmation that throws the old plan and dialogs away and starts the
// chosen drawing tool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CQVRData.h"
#include "tests/ui/dialogs/DialogsFixture.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/dialogs/UIDlgNewPlan.h"
#include "ui/dialogs/UIDlgStart2.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace NewPlanDialogTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using dialogs_fixture::DialogsFixture;
using dialogs_fixture::TestCall;

// Drives the new-plan dialog on a headless editor and checks what comes out: button texts and
// sizes, opened addresses, dialog names, started drawing methods and plan fields. The fixture's
// editor gets its web site address from the options built here, because the lidar page's address
// is made from it; one test takes a plain editor instead to check the case without an address.
// Actions go through the fixture's Run, and the open dialogs are read back from its stack. The
// confirming test reuses one editor and one plan object for its cases, so each round sets up its
// own call, method record and plan fields first.
tarvex_test::HeadlessOptions WithWebSite()
{
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("WebSiteAddress", "https://site.example/");
    return options;
}

class NewPlanDialog : public DialogsFixture {
protected:
    NewPlanDialog() : DialogsFixture(WithWebSite()) { }

    // Gives null both for an unknown name and for an element that is no button, so callers assert
    // on the result before using it.
    static CppUIButton* Button(UIDlgNewPlan& dialog, const char* name)
    {
        return dynamic_cast<CppUIButton*>(dialog.m_FindByName(name));
    }
    static std::vector<std::string> TextsOf(CppUIButton& button)
    {
        std::vector<std::string> texts;
        // The result follows the order of this list, not the button's layout, so expected texts
        // must be written in the same order. A text missing from the list would go unnoticed.
        for (const char* text : {"LiDAR Lumivane", "Wall-by-Wall", "QuickDraw", "Your device doesn't support LiDAR.",
                                 "Tap for more information", "Best alternative for touch devices", "Best for desktop"})
            if (button.m_FindText(text))
                texts.emplace_back(text);
        return texts;
    }
};

TEST_F(NewPlanDialog, OnADesktopTheLidarButtonSaysSoAndAllThreeAreAsWide)
{
    UIDlgNewPlan dialog(*editor);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {UIDlgNewPlan::s_lidarButton,
         {"LiDAR Lumivane", "Your device doesn't support LiDAR.", "Tap for more information"}},
        {UIDlgNewPlan::s_wallByWallButton, {"Wall-by-Wall", "Best alternative for touch devices"}},
        {UIDlgNewPlan::s_quickDrawButton, {"QuickDraw", "Best for desktop"}},
    };
    // The widest text is the line for touch devices: 34 bytes at 11 points.
    EXPECT_EQ(dialog.m_buttonWidth, 37 + 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CppUIButton* button = Button(dialog, c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(TextsOf(*button), c.texts);
        // The buttons are equal because each takes the dialog's one shared width, 53 here,
        // whatever its own text needs.
        EXPECT_EQ(button->m_fixedWidth, dialog.m_buttonWidth);
        EXPECT_EQ(button->m_fixedHeight, 60);
    }
}

TEST_F(NewPlanDialog, TheLidarButtonOpensTheWebSitesLidarPageAndKeepsTheDialog)
{
    // Opened on the stack, not as a local object as above, so that the names at the end can show
    // the dialog is still there.
    Stack().m_OpenDialog(*editor, std::make_shared<UIDlgNewPlan>(*editor));
    auto* dialog = dynamic_cast<UIDlgNewPlan*>(Stack().m_GetTop());
    ASSERT_NE(dialog, nullptr);
    CppUIButton* lidar = Button(*dialog, UIDlgNewPlan::s_lidarButton);
    ASSERT_NE(lidar, nullptr);
    EXPECT_TRUE(lidar->m_action->IsEnabled());
    Run(lidar->m_action);
    // Work the click left for a later pass, such as closing the dialog, would happen here, before
    // the checks.
    editor->m_RunScheduledPasses();
    EXPECT_EQ(editor->m_openedUrls, std::vector<std::string>{"https://site.example/lidar"});
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgNewPlan"});
    EXPECT_TRUE(editor->startedMethods.empty());
}

// A plain test, because the fixture would set the web site address.
TEST(NewPlanLidarPage, WithoutAWebSiteNothingIsOpened)
{
    tarvex_test::HeadlessEditor editor;
    const std::shared_ptr<CAction> action = MakeLidarPageAction(editor);
    ASSERT_NE(action, nullptr);
    editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    // The same action object runs twice: a repeated click without an address must be as quiet as
    // the first.
    editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    EXPECT_TRUE(editor.m_openedUrls.empty());
}

TEST_F(NewPlanDialog, OpenUIDlgNewPlanPutsTheDialogOverTheStartScreen)
{
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    Run(std::make_shared<UIDlgFinished::OpenUIDlgNewPlan>());
    // Names come bottom first, so the new-plan dialog is the one on top.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgStart2", "UIDlgNewPlan"}));
}

TEST_F(NewPlanDialog, ConfirmingStartsAFreshPlanWithTheMethodAndEmptiesTheStack)
{
    struct Case {
        int32_t method;
        bool scheme3Call;
    };
    // Method 7 shows that the number is handed on unchanged, and the last two cases repeat methods
    // 0 and 1 under an integration call.
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {7, false}, {0, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + (c.scheme3Call ? " with a scheme-3 call" : ""));
        // The editor is shared by all cases, so the call given in the fifth would still be there
        // in the sixth.
        editor->m_integrationCall.reset();
        std::shared_ptr<int> applied;
        if (c.scheme3Call)
            applied = GiveCall().applied;
        // Methods pile up in this list, and the check below wants exactly one.
        editor->startedMethods.clear();
        // The plan left open before: zoomed, with its own address and refs.
        CQVRData& plan = *editor->m_GetData();
        plan.m_address = "1 Old Road";
        plan.m_postCode = "AB1 2CD";
        plan.m_town = "Oldtown";
        plan.m_theirReference = "R42";
        plan.m_extappTheirId = "S9";
        plan.m_title = "Old plan";
        plan.m_callingApp = 5;
        plan.m_zoomLevel = 2.5;
        Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
        Run(std::make_shared<UIDlgFinished::OpenUIDlgNewPlan>());
        ASSERT_EQ(Stack().m_GetCount(), 2U);

        Run(std::make_shared<UIDlgFinished::NewPlanConfirmed>(c.method));
        EXPECT_TRUE(Stack().m_IsEmpty());
        EXPECT_EQ(editor->startedMethods, std::vector<int32_t>{c.method});
        EXPECT_TRUE(editor->m_IsPlanOpen());
        // Read through the reference taken before the confirmation, so the fresh plan has to fill
        // the same data object and not replace it.
        EXPECT_DOUBLE_EQ(plan.m_zoomLevel, 1.0);
        EXPECT_DOUBLE_EQ(plan.m_mapping.m_zoomFactor, 1.0);
        EXPECT_NE(std::dynamic_pointer_cast<UIBottomToolbarCpp>(ui->m_GetBottomToolbar()), nullptr);
        if (c.scheme3Call) {
            // Counts how often the call's details were applied: exactly once. The empty-field
            // checks are left to the other branch, as a call may fill those fields.
            EXPECT_EQ(*applied, 1);
        } else {
            EXPECT_EQ(plan.m_address, "");
            EXPECT_EQ(plan.m_postCode, "");
            EXPECT_EQ(plan.m_town, "");
            EXPECT_EQ(plan.m_theirReference, "");
            EXPECT_EQ(plan.m_extappTheirId, "");
            EXPECT_EQ(plan.m_title, "");
            EXPECT_EQ(plan.m_callingApp, 0);
        }
    }
}

} // namespace NewPlanDialogTest
