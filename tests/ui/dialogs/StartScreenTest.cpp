// The start screen: where its picture goes, its captions, sizes and buttons
// for the editor's state, its appearance through the editor's start-screen
// action, and "Open a plan" offline, logged in and logged out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "editor/CQVRBaseApp.h"
#include "editor/KeyboardState.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/ui/dialogs/DialogsFixture.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgLogin2.h"
#include "ui/dialogs/UIDlgNewPlan.h"
#include "ui/dialogs/UIDlgStart2.h"

namespace StartScreenTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using dialogs_fixture::DialogsFixture;
using dialogs_fixture::TestCall;

TEST(StartBackground, CoversTheRectangleAtLeastAtItsNaturalSizeCentred)
{
    struct Case {
        const char* name;
        CMRect rect;
        CMRect expected;
    };
    // The picture's natural size is 1280 x 621, as the "offset" case shows, where the rectangle
    // has just that size. For 2560 x 800 the scale is 2, so the height is 1242 and the overflow
    // (1242 - 800) / 2 = 221 above and below. For 1000 x 1000 the height decides: the width
    // becomes 2061, and half the overflow of 1061 is cut to 530 on the left, with 531 on the
    // right.
    const Case cases[] = {
        // Smaller both ways: the natural size, overflowing every side.
        {"smaller", CMRect(0, 0, 800, 400), CMRect(-240, -110, 1040, 511)},
        // Wider: scaled with the width, overflowing at the top and bottom.
        {"wider", CMRect(0, 0, 2560, 800), CMRect(0, -221, 2560, 1021)},
        // Taller: stretched to the height, overflowing at the sides.
        {"taller", CMRect(0, 0, 1000, 1000), CMRect(-530, 0, 1531, 1000)},
        // Not at the origin: centred on the rectangle itself.
        {"offset", CMRect(100, 50, 1380, 671), CMRect(100, 50, 1380, 671)},
        {"offset and taller", CMRect(10, 20, 1290, 1020), CMRect(-380, 20, 1681, 1020)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMRect got = StartBackgroundRect(c.rect);
        EXPECT_EQ(got.m_left, c.expected.m_left);
        EXPECT_EQ(got.m_top, c.expected.m_top);
        EXPECT_EQ(got.m_right, c.expected.m_right);
        EXPECT_EQ(got.m_bottom, c.expected.m_bottom);
    }
}

class StartScreen : public DialogsFixture {
protected:
    // Builds the screen directly, without the dialog stack. The client rectangle is set first
    // because the sizes can depend on the window's height, and any call, flag or switch a test
    // needs must also be in place before this runs.
    std::shared_ptr<UIDlgStart2> Build(const CMRect& client)
    {
        editor->m_clientRect = client;
        auto screen = std::make_shared<UIDlgStart2>(*editor);
        screen->m_BuildContents(*editor);
        return screen;
    }
    // Finds a button through its caption, as the caption's text element is a child of the button.
    // Gives null both when the text is absent and when its parent is something other than a
    // button, so callers check before they use it.
    static CppUIButton* ButtonOf(UIDlgStart2& screen, const std::string& caption)
    {
        CppUIText2* text = screen.m_root->m_FindText(caption);
        return text ? dynamic_cast<CppUIButton*>(text->m_parent) : nullptr;
    }
    // Measures as the screen itself does, through the editor's measurer. The cast is unchecked and
    // relies on the fixture having given the editor a FixedWidthMeasurer.
    double Width(const std::string& text, double size)
    {
        return static_cast<tarvex_test::FixedWidthMeasurer*>(editor->m_GetTextMeasurer())->m_WidthOf(text, size);
    }
};

TEST_F(StartScreen, CaptionsAndSizesFollowTheCallTheWindowAndTheTestImagesFlag)
{
    struct Case {
        const char* name;
        bool call;
        int32_t height;
        bool testImages;
        int32_t font;
        int32_t row;
        int32_t gap;
        std::vector<std::string> captions;
        bool logo;
        bool notice;
    };
    const std::vector<std::string> normal = {"Start a new plan", "Open a plan"};
    const std::vector<std::string> partner = {"Start from scratch", "Use an existing plan", "Cancel"};
    // Only a call makes the height matter, and the limit is 500: at 499 the font, button row and
    // gap shrink to 14, 50 and 10, while at 500 they are still 20, 60 and 30.
    const Case cases[] = {
        {"normal", false, 768, false, 20, 60, 30, normal, true, false},
        // The ordinary screen ignores the window's height.
        {"normal, short window", false, 400, false, 20, 60, 30, normal, true, false},
        {"scheme-3 call, tall window", true, 768, false, 20, 60, 30, partner, true, false},
        {"scheme-3 call, short window", true, 499, false, 14, 50, 10, partner, true, false},
        {"scheme-3 call, exactly 500 high", true, 500, false, 20, 60, 30, partner, true, false},
        {"test images", false, 768, true, 20, 60, 30, normal, false, true},
        {"test images with a call", true, 768, true, 20, 60, 30, partner, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is shared by all cases, so the call of the case before has to go first.
        // Otherwise "test images with a call" and the like would leak into any case added after
        // them.
        editor->m_integrationCall.reset();
        if (c.call)
            GiveCall();
        dialogs->m_testImages = c.testImages;
        const auto screen = Build(CMRect(0, 0, 1024, c.height));
        const UIDlgStart2::Choice& choice = screen->m_choice;
        EXPECT_EQ(choice.fontSize, c.font);
        EXPECT_EQ(choice.buttonRowHeight, c.row);
        EXPECT_EQ(choice.gapRowHeight, c.gap);
        EXPECT_EQ(choice.captions, c.captions);
        // The test images flag hides the logo with or without a call, but the notice that explains
        // this appears only on the ordinary screen. This is why the last case expects neither.
        EXPECT_EQ(screen->m_FindImage("tarvex_logo_start_dialog.png") != nullptr, c.logo);
        EXPECT_EQ(screen->m_root->m_FindText("(Background and logo are hidden to keep test image sizes down)")
                      != nullptr,
                  c.notice);
        // The heading and the address belong to the call, so both must be there with one and both
        // absent without one.
        EXPECT_EQ(screen->m_root->m_FindText("You are about to create a floor plan for") != nullptr, c.call);
        EXPECT_EQ(screen->m_root->m_FindText("4 Call Lane") != nullptr, c.call);
        // Every button as wide as the widest caption plus 36, as high as its row.
        double widest = 0;
        for (const std::string& caption : c.captions)
            widest = std::max(widest, Width(caption, c.font));
        for (const std::string& caption : c.captions) {
            CppUIButton* button = ButtonOf(*screen, caption);
            ASSERT_NE(button, nullptr) << caption;
            // All buttons share one width, taken from the widest caption at the chosen font size.
            // The measured width is cut to whole pixels before the 36 is added, and the expected
            // value has to do the same.
            EXPECT_EQ(button->m_fixedWidth, static_cast<int32_t>(widest) + 36) << caption;
            EXPECT_EQ(button->m_fixedHeight, c.row) << caption;
        }
    }
}

TEST_F(StartScreen, TheFirstButtonStartsQuickDrawOrAsksHowWithTheLidarSwitch)
{
    for (const bool lidar : {false, true}) {
        SCOPED_TRACE(lidar ? "allowLidar" : "no switch");
        // The switch is looked up by its first word, so the test does not depend on its position
        // in the table. Both rounds write the value, so the second does not rest on what the first
        // left behind.
        for (std::size_t index = 0; index < CQVRBaseApp::s_featureSwitchCount; ++index) {
            const auto words = CQVRBaseApp::m_GetSwitchWords(index);
            if (!words.empty() && words.front() == "allowLidar")
                editor->m_featureSwitches[index] = lidar;
        }
        // A new screen for each round, since the first button gets its action while the contents
        // are built.
        const auto screen = Build(CMRect(0, 0, 1024, 768));
        CppUIButton* first = ButtonOf(*screen, "Start a new plan");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_shortcut, "N");
        // With the switch on, the button opens the dialog that asks for the method. With it off,
        // there is nothing to ask, and the button carries the confirmed action with quick draw
        // already chosen.
        if (lidar) {
            EXPECT_NE(dynamic_cast<UIDlgFinished::OpenUIDlgNewPlan*>(first->m_action.get()), nullptr);
        } else {
            auto* confirmed = dynamic_cast<UIDlgFinished::NewPlanConfirmed*>(first->m_action.get());
            ASSERT_NE(confirmed, nullptr);
            EXPECT_EQ(confirmed->m_method, kNewPlanQuickDraw);
        }
        CppUIButton* open = ButtonOf(*screen, "Open a plan");
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->m_shortcut, "O");
        EXPECT_NE(dynamic_cast<UIDlgStart2::OpenAPlan*>(open->m_action.get()), nullptr);
    }
}

TEST_F(StartScreen, TheCallsAddressRowIsAsHighAsItsLines)
{
    struct Case {
        const char* address;
        int32_t lines;
    };
    // A line break may be "\n", "\r" or "\r\n", and the pair counts once. "12 High
    // Street\r\nLeeds\r\nLS1 1AA" is therefore three lines, not five, and at font size 20 its row
    // is 60 high.
    const Case cases[] = {
        {"4 Call Lane", 1},
        {"12 High Street\nLeeds", 2},
        {"12 High Street\r\nLeeds\r\nLS1 1AA", 3},
        {"12 High Street\rLeeds", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        GiveCall().address = c.address;
        const auto screen = Build(CMRect(0, 0, 1024, 768));
        // The search uses the whole address with its breaks, so it also shows that the text
        // element keeps them unchanged.
        CppUIText2* text = screen->m_root->m_FindText(c.address);
        ASSERT_NE(text, nullptr);
        const auto* row = dynamic_cast<const CppUIRow*>(text->m_parent);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_height, screen->m_choice.fontSize * c.lines);
    }
}

TEST_F(StartScreen, ThePartnerCallsCancelButtonRunsTheCallsCancelAction)
{
    TestCall& call = GiveCall();
    const auto screen = Build(CMRect(0, 0, 1024, 768));
    CppUIButton* cancel = ButtonOf(*screen, "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_shortcut, "Esc");
    // Compares the pointers: the button must hold the very action object that came with the call,
    // not another one of the same kind.
    EXPECT_EQ(cancel->m_action, call.cancel);
}

TEST_F(StartScreen, TheEditorsStartScreenActionShowsItWithTheLogInBarOverWhateverWasOpen)
{
    EXPECT_FALSE(dialogs->m_HasShownStartScreen());
    // Gives the action something to clear away. The start screen has to end up alone on the stack,
    // not on top of the log-in dialog.
    Stack().m_OpenDialog(*editor, UIDlgLogin2::m_Make(*editor, "", nullptr, ""));
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgStart2"});
    EXPECT_NE(std::dynamic_pointer_cast<UIBottomToolbarLogin>(ui->m_GetBottomToolbar()), nullptr);
    // Together with the check at the start, this shows that it is the action that sets the flag.
    EXPECT_TRUE(dialogs->m_HasShownStartScreen());
    // It leaves the log-in bar usable: no dimming over it, nothing hidden.
    auto* screen = dynamic_cast<UIDlgStart2*>(Stack().m_GetTop());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_dimEverything, 0);
    EXPECT_EQ(screen->m_hideMenuTargets, 0);
    EXPECT_EQ(screen->m_panelTarget, 0);
}

// ---- "Open a plan" ---------------------------------------------------------------------------

TEST_F(StartScreen, OpenAPlanOfflineOpensTheOfflineList)
{
    // Only the offline flag is set here, with no e-mail address, so the offline list must open
    // without a request to log in.
    editor->m_workOffline = true;
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    Run(std::make_shared<UIDlgStart2::OpenAPlan>());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgStart2", "UIDlgOffline2"}));
}

TEST_F(StartScreen, OpenAPlanLoggedInOnTheStartScreenOpensTheOnlineList)
{
    // A filled e-mail address is what makes the editor count as logged in here. The start screen
    // stays on the stack below the list.
    editor->m_email = "a@b.com";
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    Run(std::make_shared<UIDlgStart2::OpenAPlan>());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgStart2", "UIDlgOnlinePlanList"}));
}

TEST_F(StartScreen, OpenAPlanLoggedInUnderAnotherDialogBringsTheStartScreenBackFirst)
{
    editor->m_email = "a@b.com";
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    // Puts another dialog on top, so that the action cannot open the list straight away and has to
    // show the start screen first.
    Stack().m_OpenDialog(*editor, UIDlgLogin2::m_Make(*editor, "", nullptr, ""));
    Run(std::make_shared<UIDlgStart2::OpenAPlan>());
    // The action does its work in two steps, and the second is only scheduled by the first.
    // Without this call the test would look at the stack before the list has been opened.
    editor->m_RunScheduledPasses();
    // The second OpenAPlan found the start screen on top.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgStart2", "UIDlgOnlinePlanList"}));
}

TEST_F(StartScreen, OpenAPlanLoggedOutAsksToLogInWithTheLastEmailAndComesBackAfterwards)
{
    // Has to be stored before the action runs, because the log-in dialog is filled from this
    // setting as it is made.
    editor->m_settings.m_Set("lastemail", "last@example.test");
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    Run(std::make_shared<UIDlgStart2::OpenAPlan>());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgStart2", "UIDlgLogin2(OpenAPlan)"}));
    auto* login = dynamic_cast<UIDlgLogin2*>(Stack().m_GetTop());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->m_emailText, "last@example.test");
    // The way back is the follow-up: the dialog holds another OpenAPlan to run after the log-in.
    // The test checks only that it is there and does not log in.
    EXPECT_NE(std::dynamic_pointer_cast<UIDlgStart2::OpenAPlan>(login->m_followUp), nullptr);
}

TEST_F(StartScreen, CtrlShiftKeysOfTheEmptyEditorStillWorkOverItButNotOverAnotherDialog)
{
    constexpr int32_t ctrlShift = KeyboardState::s_ctrl | KeyboardState::s_shift;
    Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
    // With just the start screen open, the key still reaches the editor and turns the overlay on.
    editor->m_KeyUp('I', ctrlShift);
    EXPECT_TRUE(editor->m_diagnosticOverlay);
    // A dialog over the start screen takes every key.
    Stack().m_OpenDialog(*editor, UIDlgLogin2::m_Make(*editor, "", nullptr, ""));
    editor->m_KeyUp('I', ctrlShift);
    // The overlay is still on, as the first key left it, so the second press under the log-in
    // dialog changed nothing.
    EXPECT_TRUE(editor->m_diagnosticOverlay);
}

TEST_F(StartScreen, TheDialogsRoleMakesTheStartScreensOpenAPlan)
{
    // Code that has only the dialogs role gets the same kind of action from it as the screen's own
    // button carries.
    EXPECT_NE(std::dynamic_pointer_cast<UIDlgStart2::OpenAPlan>(dialogs->m_MakeOpenAPlan(*editor)), nullptr);
}

} // namespace StartScreenTest
