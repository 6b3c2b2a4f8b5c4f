// Dialogs and the dialog stack on the headless editor: the dimming and its
// click target, the order of a dialog's targets, the Enter/Cancel row, the
// title bars, the labelled row; opening and closing with the platform
// controls shown only on top, the centred message (replaced, cleared, timed)
// and the dialogs closed on a new extent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CClickList.h"
#include "editor/KeyboardState.h"
#include "tests/support/PlanFixture.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::CClickList;
using Tarvex::editor::KeyboardState;
using tarvex_test::TestAction;

// A dialog that counts its saves; closes on a new extent when asked to.
class TestDialog : public CppUIDialog2 {
public:
    using CppUIDialog2::CppUIDialog2;
    // The save-and-close tests read this count: 1 when the closing action still finds its dialog
    // on the stack, 0 when the dialog has already been taken off.
    void m_Save(CQVRBaseApp_Edit& /*app*/) override { ++saves; }
    // The field is read at the time of the call, so a test can set it after the dialog is built,
    // as long as it does so before asking the editor to close dialogs on a new extent.
    bool m_ClosesOnResize() const override { return closesOnResize; }
    int saves = 0;
    bool closesOnResize = false;
};

// A plan host that counts the plan's view refreshes.
struct RefreshCountingHost : tarvex_test::RecordingHost {
    // The room itself is ignored; being called at all is what counts as one refresh of the plan's
    // view.
    void m_SetCurrentRoom(const std::shared_ptr<CRoom>& /*room*/) override { ++refreshes; }
    int refreshes = 0;
};

// Shares one editor, one UI and one control factory among the helpers below. Tests that need
// another language, or a toolbar in some cases but not in others, build a local editor and UI
// instead, so that nothing carries over between their cases.
class Dialogs : public tarvex_test::UiFixture {
public:
    // Returns a reference to the UI's own stack, so what a test opens or closes here is what the
    // editor sees as its top dialog.
    CUIGroupDialogs& group() { return ui->m_GetDialogGroup(); }

    // The dialog is neither opened nor laid out; the caller does both once its rows are added. No
    // background action is passed, so the dialog gets its default one, a ClearFocus.
    std::shared_ptr<TestDialog> MakeDialog(const std::string& name = "dialog", int32_t width = 400,
                                           int32_t height = 200)
    {
        CppUIStyle style;
        GetDialogStyle(style);
        return std::make_shared<TestDialog>(editor, name, width, height, style);
    }

    // A dialog with one text box in a row; the box's stand-in control.
    tarvex_test::StandInTextBox* AddTextBox(TestDialog& dialog)
    {
        // Adding the text box creates its control through the factory at once, which is why the
        // factory's newest entry is the right one to return. The pointer is a plain one and does
        // not keep the control alive.
        dialog.m_root->m_AddRowSet()->m_AddRow(30)->m_AddTextBox(editor, "box", "", "", false);
        return factory->textBoxes.back();
    }

    // A bottom toolbar 60 high along the view's bottom, laid out.
    void AddBottomToolbar()
    {
        auto toolbar = MakeRoot(1024, 60, 0, 2, "bottom");
        toolbar->m_root->m_AddRowSet()->m_AddRow(60);
        toolbar->m_Layout(editor);
        ui->m_SetBottomToolbar(editor, toolbar);
    }

    // Keeps the list's order, so index 0 is the target added first, the one lying beneath the
    // others. An item of another type yields a null entry rather than being skipped, which keeps
    // the indices in step with the list. The pointers are borrowed: the list must outlive them.
    static std::vector<CppUIElementClickItem2*> Targets(const CClickList& list)
    {
        std::vector<CppUIElementClickItem2*> targets;
        for (const auto& item : list.m_GetItems())
            targets.push_back(dynamic_cast<CppUIElementClickItem2*>(item.get()));
        return targets;
    }
};

// The drawn dimming and its click target are checked against the same bottom edge, because a
// mismatch would leave a strip that looks dimmed but lets clicks through, or the reverse.
TEST_F(Dialogs, DimmingStopsAtTheBottomToolbarOnlyWhenNotDimmingEverything)
{
    struct Case {
        uint8_t dimEverything;
        bool toolbar;
        int32_t bottom;
    };
    // The view is 768 high and the toolbar 60, so the dimming ends at 768 - 60 = 708 in the last
    // case; in the other three it reaches the full 768.
    const Case cases[] = {{1, false, 768}, {1, true, 768}, {0, false, 768}, {0, true, 708}};
    for (const Case& c : cases) {
        // A fresh editor and UI for each case, since a toolbar set in one case would otherwise
        // still be there in the next.
        tarvex_test::HeadlessEditor local;
        auto localUi = std::make_shared<CQVRIfcUI>();
        local.m_SetUiServices(localUi);
        if (c.toolbar) {
            CppUIStyle style;
            GetToolbarStyle(style);
            auto toolbar = std::make_shared<CppUIMain2>(local, "bottom", 1024, 60, 0, 2, style);
            toolbar->m_root->m_AddRowSet()->m_AddRow(60);
            toolbar->m_Layout(local);
            localUi->m_SetBottomToolbar(local, toolbar);
        }
        CppUIStyle style;
        GetDialogStyle(style);
        auto dialog = std::make_shared<TestDialog>(local, "dialog", 400, 200, style);
        dialog->m_dimEverything = c.dimEverything;
        dialog->m_root->m_AddRowSet()->m_AddRow(40);
        dialog->m_Layout(local);

        tarvex_test::UiRecordingDrawing drawing;
        dialog->m_Draw(local, drawing, 1, 1, 0);
        // Stops the test here when nothing was drawn, as front() on an empty vector is undefined.
        ASSERT_FALSE(drawing.calls.empty());
        // Searching backwards from position 0 can match at the very start only, so this is a
        // prefix test and the opacity that follows the rectangle is not compared. Using the first
        // call also checks that the dimming is drawn before the panel.
        EXPECT_EQ(drawing.calls.front().rfind("fillRectangle colour 0 (0,0)(1024," + std::to_string(c.bottom) + ")", 0),
                  0U)
            << drawing.calls.front();

        CClickList list;
        dialog->m_AddClickItems(local, list);
        const auto targets = Targets(list);
        ASSERT_GE(targets.size(), 2U);
        EXPECT_EQ(targets[0]->m_rect, CMRect(0, 0, 1024, c.bottom));
        // The target holds its action weakly and the dialog owns it, so the action can be locked
        // as long as the dialog lives.
        EXPECT_EQ(targets[0]->m_action.lock(), dialog->m_backgroundAction);
    }
}

TEST_F(Dialogs, NoDimmingWithoutTheFlagOrWithZeroOpacity)
{
    // The first pass clears the flag and keeps the opacity, the second does the opposite; either
    // one alone must be enough to stop the dimming. Both are changed after the layout, so they
    // have to be read when drawing.
    for (int i = 0; i < 2; ++i) {
        auto dialog = MakeDialog();
        dialog->m_root->m_AddRowSet()->m_AddRow(40);
        dialog->m_Layout(editor);
        if (i == 0)
            dialog->m_dim = 0;
        else
            dialog->m_dimOpacity = 0;
        tarvex_test::UiRecordingDrawing drawing;
        dialog->m_Draw(editor, drawing, 1, 1, 0);
        // The text ends before the opacity, so a dimming fill of whatever opacity would be
        // counted.
        EXPECT_EQ(drawing.m_Count("fillRectangle colour 0 (0,0)(1024,768)"), 0) << i;
    }
}

TEST_F(Dialogs, TargetsAreTheDimmedViewThePanelThenTheWidgets)
{
    auto dialog = MakeDialog("dialog", 400, 200);
    auto rows = dialog->m_root->m_AddRowSet();
    auto enter = std::make_shared<TestAction>();
    CppUIStyle style;
    GetDialogStyle(style);
    dialog->m_AddEnterCancelButtons(*rows, "OK", enter, style.m_normalButtons);
    dialog->m_Layout(editor);

    CClickList list;
    dialog->m_AddClickItems(editor, list);
    const auto targets = Targets(list);
    ASSERT_EQ(targets.size(), 4U);
    EXPECT_EQ(targets[0]->m_rect, CMRect(0, 0, 1024, 768));
    EXPECT_EQ(targets[0]->m_action.lock(), dialog->m_backgroundAction);
    // The dialog was made without a background action, so this is the default: a click beside the
    // panel takes the focus from a text box and leaves the dialog open.
    EXPECT_NE(std::dynamic_pointer_cast<CppUIDialog2::ClearFocus>(dialog->m_backgroundAction), nullptr);
    // The panel is centred in the 1024 by 768 view: left (1024 - 400) / 2 = 312 and top (768 -
    // 200) / 2 = 284, then 400 and 200 further for right and bottom.
    EXPECT_EQ(targets[1]->m_rect, CMRect(312, 284, 712, 484));
    // The panel has a ClearFocus of its own, so a click on an empty part of the dialog drops the
    // focus too.
    EXPECT_NE(std::dynamic_pointer_cast<CppUIDialog2::ClearFocus>(targets[1]->m_action.lock()), nullptr);
    EXPECT_EQ(targets[2]->m_action.lock(), enter);
    EXPECT_NE(std::dynamic_pointer_cast<CppUIDialog2::CloseOneDialog>(targets[3]->m_action.lock()), nullptr);

    // Without the flags the panel's own target, which does nothing, lies
    // under the widgets', so that nothing beneath the dialog takes clicks.
    dialog->m_dim = 0;
    // With both flags off the two ClearFocus targets are gone, and three items remain: the panel's
    // own target, Enter and Cancel.
    dialog->m_panelTarget = 0;
    CClickList bare;
    dialog->m_AddClickItems(editor, bare);
    ASSERT_EQ(bare.m_GetItems().size(), 3U);
    EXPECT_NE(dynamic_cast<const CppUIPanelClickItem*>(bare.m_GetItems()[0].get()), nullptr);
    // The cast is to a reference, so an item of the wrong type throws and fails the test instead
    // of giving a null pointer to read through.
    EXPECT_EQ(dynamic_cast<const Tarvex::editor::ClickItemPixels&>(*bare.m_GetItems()[0]).m_rect, CMRect(312, 284, 712, 484));
}

TEST_F(Dialogs, AClickOnTheDimmedViewRunsTheBackgroundActionNotThePlan)
{
    auto background = std::make_shared<TestAction>();
    CppUIStyle style;
    GetDialogStyle(style);
    // The action handed to the constructor takes the place of the default ClearFocus.
    auto dialog = std::make_shared<TestDialog>(editor, "dialog", 200, 100, style, background);
    dialog->m_root->m_AddRowSet()->m_AddRow(40);
    group().m_OpenDialog(editor, dialog);
    editor.m_Paint();
    // The panel, 200 by 100 and centred, covers (412,334) to (612,434), so (100,600) lies on the
    // dimmed view well outside it.
    editor.m_PointerPress(CMPoint(100, 600));
    editor.m_PointerRelease(CMPoint(100, 600));
    editor.m_RunScheduledPasses();
    EXPECT_EQ(background->runs, 1);
}

TEST_F(Dialogs, EnterAndCancelRowInEveryLanguage)
{
    // The Enter caption is the caller's text and is used as given; the Cancel caption is the
    // dialog's own and reads the same under both settings.
    for (int32_t language : {0, 1}) {
        tarvex_test::HeadlessOptions options;
        options.language = language;
        tarvex_test::HeadlessEditor local(options);
        auto localUi = std::make_shared<CQVRIfcUI>();
        local.m_SetUiServices(localUi);
        CppUIStyle style;
        GetDialogStyle(style);
        auto dialog = std::make_shared<TestDialog>(local, "dialog", 400, 100, style);
        auto rows = dialog->m_root->m_AddRowSet();
        auto enter = std::make_shared<TestAction>();
        const auto buttons = dialog->m_AddEnterCancelButtons(*rows, "Weiter", enter, style.m_normalButtons);
        dialog->m_Layout(local);

        ASSERT_TRUE(buttons.enter && buttons.cancel);
        EXPECT_EQ(dialog->m_enterButton, buttons.enter);
        EXPECT_EQ(dialog->m_cancelButton, buttons.cancel);
        EXPECT_EQ(buttons.enter->m_GetShortcutText(), "Enter");
        EXPECT_EQ(buttons.cancel->m_GetShortcutText(), "Esc");
        EXPECT_NE(buttons.enter->m_FindText("Weiter"), nullptr);
        EXPECT_NE(buttons.cancel->m_FindText("Cancel"), nullptr) << language;
        // The action's container is its column.
        auto column = enter->m_container.lock();
        // The action refers to its container weakly, so the lock succeeds only while the row set
        // still owns the column.
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(buttons.enter->m_parent, column.get());
        auto cancel = std::dynamic_pointer_cast<ClickableAction>(buttons.cancel->m_action);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->m_container.lock().get(), buttons.cancel->m_parent);

        // The Enter button ends 10 pixels left of the middle, Cancel starts
        // 10 pixels right of it.
        const CMPoint origin = dialog->m_GetOrigin();
        // Element rectangles are in view coordinates, so the dialog's origin is subtracted below
        // to get positions within the dialog. Its middle is 400 / 2 = 200, hence 190 for the end
        // of Enter and 210 for the start of Cancel.
        const CMRect enterRect = dialog->m_GetElementRect(buttons.enter.get());
        const CMRect cancelRect = dialog->m_GetElementRect(buttons.cancel.get());
        EXPECT_EQ(enterRect.m_right - origin.m_x, 190);
        EXPECT_EQ(cancelRect.m_left - origin.m_x, 210);
        EXPECT_EQ(enterRect.m_bottom - enterRect.m_top, style.m_normalButtons.m_height);
    }
}

TEST_F(Dialogs, EnterAndEscPressTheRowsButtons)
{
    auto dialog = MakeDialog();
    auto rows = dialog->m_root->m_AddRowSet();
    auto enter = std::make_shared<TestAction>();
    CppUIStyle style;
    GetDialogStyle(style);
    dialog->m_AddEnterCancelButtons(*rows, "OK", enter, style.m_normalButtons);
    group().m_OpenDialog(editor, dialog);
    dialog->m_Layout(editor);
    // The key is handed to whichever dialog is on top at that moment, inside an event because the
    // handler needs a cycle. The button's action runs by way of the queue, so the scheduled passes
    // are run before the result is checked.
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        editor.m_GetTopDialog()->m_OnKey(cycle, KeyboardState(KeyboardState::Enter, 0, 0));
    });
    editor.m_RunScheduledPasses();
    // The Enter action merely counts its runs and does not close the dialog, so the dialog is
    // still on top to receive the Esc below.
    EXPECT_EQ(enter->runs, 1);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        editor.m_GetTopDialog()->m_OnKey(cycle, KeyboardState(KeyboardState::Escape, 0, 0));
    });
    editor.m_RunScheduledPasses();
    EXPECT_TRUE(group().m_IsEmpty());
}

TEST_F(Dialogs, TitleBarsCentredAndDocked)
{
    struct Case {
        const char* what;
        int32_t horizontalMode;
        bool withBack;
        bool touch;
        int32_t closeRightInset; // from the bar's right end; -1: no close button
        int32_t margin;
    };
    const Case cases[] = {
        {"bar", 0, false, false, 16, 4},
        {"bar on a touch screen", 0, false, true, 16, 8},
        {"centred with back", 0, true, false, 12, 4},
        {"docked with back", 1, true, false, -1, 0},
    };
    for (const Case& c : cases) {
        // Set before the title bar is added, because the close button's hit margin depends on it:
        // 8 on a touch screen, 4 otherwise. Setting it for each case also undoes the previous one.
        editor.m_touchMode = c.touch;
        CppUIStyle style;
        GetLightDialogStyle(style);
        auto dialog = std::make_shared<TestDialog>(editor, "dialog", 300, 200, style);
        dialog->m_root->m_horizontalMode = c.horizontalMode;
        auto rows = dialog->m_root->m_AddRowSet();
        auto close = std::make_shared<TestAction>();
        if (c.withBack)
            dialog->m_AddTitleBarWithBack(editor, *rows, "Title", 32, close);
        else
            dialog->m_AddTitleBar(editor, *rows, "Title", close);
        dialog->m_Layout(editor);
        const CMRect bar = dialog->m_GetElementRect(rows->m_rows.front().get());
        // The name belongs to the picture, and the button is the picture's parent. A docked dialog
        // with a back link has no such picture, so the lookup may give null and must not be
        // followed blindly.
        auto* image = dynamic_cast<CppUIImageButton*>(dialog->m_FindByName("close_light.png") != nullptr
                                                          ? dialog->m_FindByName("close_light.png")->m_parent
                                                          : nullptr);
        if (c.closeRightInset < 0) {
            EXPECT_EQ(image, nullptr) << c.what;
            // The back link: "< Back" measured at 11 points (1.1 a byte) and 16.
            auto* back = dynamic_cast<CppUIButton*>(dialog->m_root->m_FindText("< Back")->m_parent);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->m_GetShortcutText(), "Esc");
            // The link carries the caller's action itself, not a wrapper around it.
            EXPECT_EQ(back->m_action, close);
            const CMRect column = dialog->m_GetElementRect(back->m_parent);
            // The caption has 6 bytes at 1.1 each, 6.6 in all, which is cut to 6 before the 16
            // pixels are added: a column 22 wide.
            EXPECT_EQ(column.m_right - column.m_left, 6 + 16) << c.what;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.what;
        const CMRect rect = dialog->m_GetElementRect(image);
        EXPECT_EQ(bar.m_right - rect.m_right, c.closeRightInset) << c.what;
        EXPECT_EQ(rect.m_top - bar.m_top, 8) << c.what;
        EXPECT_EQ(rect.m_right - rect.m_left, 12) << c.what;
        EXPECT_EQ(image->m_hitMargin, c.margin) << c.what;
        EXPECT_EQ(image->m_GetShortcutText(), "Esc");
        // Only the plain bar is dark whatever the dialog's style.
        auto* background = dynamic_cast<CppUIRectangle*>(rows->m_rows.front()->m_children.front().get());
        // For a bar with a back link the first child is no rectangle and the cast gives null,
        // which is the expected result there; the colour is checked for the plain bar alone.
        EXPECT_EQ(background != nullptr, !c.withBack) << c.what;
        if (background) {
            EXPECT_EQ(background->m_fillColour, 0x141414);
        }
    }
}

TEST_F(Dialogs, SaveAndCloseTitleBarSavesThenClosesAndForgetsAClosedDialog)
{
    auto other = MakeDialog("other");
    group().m_OpenDialog(editor, other);

    // Open: saved once, then closed.
    auto open = MakeDialog();
    auto openRows = open->m_root->m_AddRowSet();
    CppUIDialog2::m_AddTitleBarWithBackSaveAndClose(open, editor, *openRows, "Title");
    group().m_OpenDialog(editor, open);
    open->m_Layout(editor);
    auto* close = dynamic_cast<CppUIClickableElement2*>(open->m_FindByName("close_light.png")->m_parent);
    ASSERT_NE(close, nullptr);
    // Queues the button's own action directly, which tests the save and close without depending on
    // where the button lies.
    editor.m_QueueAction(close->m_action);
    editor.m_RunEvent();
    EXPECT_EQ(open->saves, 1);
    EXPECT_EQ(group().m_GetTop(), other.get());

    // Another queued action closes the dialog first: its save-and-close
    // finds it gone and leaves the dialog beneath open.
    auto dialog = MakeDialog();
    auto rows = dialog->m_root->m_AddRowSet();
    CppUIDialog2::m_AddTitleBarSaveAndClose(dialog, editor, *rows, "Title");
    group().m_OpenDialog(editor, dialog);
    dialog->m_Layout(editor);
    auto* button = dynamic_cast<CppUIClickableElement2*>(dialog->m_FindByName("close_light.png")->m_parent);
    ASSERT_NE(button, nullptr);
    // A copy is needed because the button goes away with its dialog; after the close below the raw
    // pointer to the button must not be used.
    const std::shared_ptr<CAction> action = button->m_action;
    std::weak_ptr<TestDialog> weak = dialog;
    // From here the stack is the dialog's owner, so taking it off the stack destroys it.
    dialog.reset();
    // The order matters: the plain close runs first and removes the dialog, so the save-and-close
    // queued after it meets a dialog that no longer exists.
    editor.m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
    editor.m_QueueAction(action);
    editor.m_RunEvent();
    // The save-and-close action is still held by this test, so the dialog can be gone only if the
    // action refers to it weakly. A strong reference would form a cycle, as the dialog owns the
    // button and the button owns the action.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(group().m_GetTop(), other.get());
}

// A dialog opened over one whose close was already queued (a message shown
// by an earlier action) stays: the close takes its own dialog out of the
// stack, wherever it stands, and saves it; it did close whatever was on top.
// A dialog no longer on the stack is not saved.
TEST_F(Dialogs, SaveAndCloseClosesItsOwnDialogNotTheOneAboveIt)
{
    auto other = MakeDialog("other");
    group().m_OpenDialog(editor, other);
    auto dialog = MakeDialog();
    auto rows = dialog->m_root->m_AddRowSet();
    CppUIDialog2::m_AddTitleBarSaveAndClose(dialog, editor, *rows, "Title");
    group().m_OpenDialog(editor, dialog);
    dialog->m_Layout(editor);
    auto* button = dynamic_cast<CppUIClickableElement2*>(dialog->m_FindByName("close_light.png")->m_parent);
    ASSERT_NE(button, nullptr);
    auto message = MakeDialog("message");
    // Opened before the close is queued, so that when the action runs its dialog is in the middle
    // of the stack, with one dialog beneath and one above.
    group().m_OpenDialog(editor, message);
    editor.m_QueueAction(button->m_action);
    editor.m_RunEvent();
    EXPECT_EQ(dialog->saves, 1);
    EXPECT_FALSE(group().m_Contains(dialog.get()));
    EXPECT_EQ(group().m_GetTop(), message.get());
    // Three dialogs were open and one was taken out from between the others, which leaves the base
    // dialog and the message.
    EXPECT_EQ(group().m_GetCount(), 2u);

    // Taken off by a Cancel before its close runs: not saved, and the
    // message stays.
    auto cancelled = MakeDialog();
    auto cancelledRows = cancelled->m_root->m_AddRowSet();
    CppUIDialog2::m_AddTitleBarSaveAndClose(cancelled, editor, *cancelledRows, "Title");
    group().m_OpenDialog(editor, cancelled);
    cancelled->m_Layout(editor);
    auto* cross = dynamic_cast<CppUIClickableElement2*>(cancelled->m_FindByName("close_light.png")->m_parent);
    ASSERT_NE(cross, nullptr);
    editor.m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
    editor.m_QueueAction(cross->m_action);
    editor.m_RunEvent();
    // Unlike the closed dialog in the test above, this one is still alive, held by the test's own
    // pointer. What prevents the save is therefore that it is missing from the stack, not that the
    // weak reference has expired.
    EXPECT_EQ(cancelled->saves, 0);
    EXPECT_EQ(group().m_GetTop(), message.get());
}

TEST_F(Dialogs, TitleAndLabelledRows)
{
    auto dialog = MakeDialog("dialog", 400, 200);
    auto rows = dialog->m_root->m_AddRowSet();
    auto title = dialog->m_AddTitleRow(*rows, "Heading");
    // The returned column is the part to the right of the label; the caller fills it with the
    // controls of its choice.
    auto control = dialog->m_AddLabelledRow(*rows, "Name");
    auto buttonColumns = control->m_AddColumnSet();
    auto button = dialog->m_AddTextButtonColumn(*buttonColumns, "Go");
    dialog->m_Layout(editor);

    EXPECT_EQ(title->m_height, 32);
    auto* heading = dialog->m_root->m_FindText("Heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->m_horizontalMode, 0);
    EXPECT_EQ(heading->m_style.m_size, dialog->m_style.m_titleTextStyle.m_size);

    // Index 0 is the title row added first, index 1 the labelled row.
    const CMRect row = dialog->m_GetElementRect(rows->m_rows[1].get());
    EXPECT_EQ(row.m_bottom - row.m_top, 35);
    auto* label = dialog->m_root->m_FindText("Name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_horizontalMode, 2);
    const CMRect labelColumn = dialog->m_GetElementRect(label->m_parent);
    EXPECT_EQ(labelColumn.m_right - labelColumn.m_left, 60);
    const CMRect controlRect = dialog->m_GetElementRect(control.get());
    // The control column starts exactly where the 60 pixels of the label column end, without a
    // gap.
    EXPECT_EQ(controlRect.m_left, labelColumn.m_right);
    // Inset alike on both sides.
    EXPECT_GT(labelColumn.m_left, row.m_left);
    EXPECT_EQ(row.m_right - controlRect.m_right, labelColumn.m_left - row.m_left);
    // The caption at the button set's size (a tenth a byte) and 16.
    const double size = dialog->m_style.m_normalButtons.m_captionStyle.m_size;
    // The measured width is cut to whole pixels before the padding is added. At a size of 15, for
    // example, the 2 bytes of "Go" would measure 3 and the button would be 19 wide.
    EXPECT_EQ(button->m_width, static_cast<int32_t>(size * 0.1 * 2) + 16);
}

// ---- the stack ------------------------------------------------------------------------------

TEST_F(Dialogs, OnlyTheTopDialogShowsItsControls)
{
    auto a = MakeDialog("A");
    auto b = MakeDialog("B");
    auto* boxA = AddTextBox(*a);
    auto* boxB = AddTextBox(*b);
    group().m_OpenDialog(editor, a);
    group().m_OpenDialog(editor, b);
    // Opening B hides what A shows. The boxes were added before their dialogs were opened, so the
    // stack already finds A's control when B covers it.
    EXPECT_EQ(boxA->record.m_Count("hide"), 1);
    EXPECT_EQ(boxB->record.m_Count("hide"), 0);
    EXPECT_EQ(editor.m_GetTopDialog()->m_GetName(), "B");
    ASSERT_EQ(ui->m_GetUi(editor)->dialogs.size(), 2U);
    // The dialogs are listed from the bottom up, so the last one is on top.
    EXPECT_EQ(ui->m_GetUi(editor)->dialogs.back(), b);

    group().m_CloseOneDialog(editor);
    EXPECT_EQ(boxA->record.m_Count("show"), 1);
    EXPECT_EQ(editor.m_GetTopDialog()->m_GetName(), "A");
    EXPECT_EQ(ui->m_GetUi(editor)->dialogs.size(), 1U);
}

TEST_F(Dialogs, ClosingTheLastDialogEmptiesTheClickListAndRefreshesThePlan)
{
    tarvex_test::PlanFixture fixture;
    RefreshCountingHost host;
    // The plan stores a plain pointer to this local host, so the plan must not be used through the
    // editor once the test has ended; the reset on the last line drops the editor's reference.
    fixture.plan->m_services.host = &host;
    editor.m_data = fixture.plan;
    // Put in by hand so that there is something to lose: without it the list could be empty from
    // the start and the check after the last close would prove nothing.
    editor.m_GetClickList().m_AddItem(
        std::make_unique<CppUIElementClickItem2>(std::make_shared<TestAction>(), CMRect(0, 0, 5, 5), ""));

    group().m_OpenDialog(editor, MakeDialog("A"));
    group().m_OpenDialog(editor, MakeDialog("B"));
    group().m_CloseOneDialog(editor);
    EXPECT_FALSE(editor.m_GetClickList().m_IsEmpty());
    // A is still open, so closing B neither empties the click list nor refreshes the plan.
    EXPECT_EQ(host.refreshes, 0);
    // Drops the redraws requested so far, so that the check below sees those of the last close
    // alone.
    editor.m_invalidations.clear();
    group().m_CloseOneDialog(editor);
    EXPECT_TRUE(editor.m_GetClickList().m_IsEmpty());
    EXPECT_EQ(host.refreshes, 1);
    editor.m_RunEvent();
    EXPECT_FALSE(editor.m_invalidations.empty());

    // An empty stack: only a redraw.
    group().m_CloseOneDialog(editor);
    EXPECT_EQ(host.refreshes, 1);
    editor.m_data.reset();
}

TEST_F(Dialogs, TheSameDialogTwiceNeedsTwoCloses)
{
    auto a = MakeDialog("A");
    group().m_OpenDialog(editor, a);
    group().m_OpenDialog(editor, a);
    EXPECT_EQ(group().m_GetCount(), 2U);
    group().m_CloseOneDialog(editor);
    // The stack does not merge duplicates: each opening adds an entry and each close removes one,
    // so the dialog stays on top until its second entry is gone.
    EXPECT_EQ(group().m_GetTop(), a.get());
    group().m_CloseOneDialog(editor);
    EXPECT_TRUE(group().m_IsEmpty());
}

TEST_F(Dialogs, ACentredMessageIsReplacedThenCleared)
{
    auto a = MakeDialog("A");
    group().m_OpenDialog(editor, a);
    group().m_ShowCentredMessage(editor, "first", nullptr);
    group().m_ShowCentredMessage(editor, "second", nullptr);
    // The second message took the first one's place instead of being stacked on it, so the count
    // is A plus one message.
    ASSERT_EQ(group().m_GetCount(), 2U);
    EXPECT_EQ(group().m_Dialogs.front(), a);
    auto* message = dynamic_cast<UIDlgCenteredMessage*>(group().m_GetTop());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->m_text, "second");
    EXPECT_FALSE(message->m_IsOpaque());
    EXPECT_TRUE(a->m_IsOpaque());

    // Beneath another dialog the message stays; on top it goes.
    auto b = MakeDialog("B");
    group().m_OpenDialog(editor, b);
    editor.m_QueueAction(std::make_shared<CUIGroupDialogs::ClearCentredMessage>());
    editor.m_RunEvent();
    // B is on top when the clearing action runs, so A, the message and B are all still there. Once
    // B is closed the same action finds the message on top and removes it.
    EXPECT_EQ(group().m_GetCount(), 3U);
    group().m_CloseOneDialog(editor);
    editor.m_QueueAction(std::make_shared<CUIGroupDialogs::ClearCentredMessage>());
    editor.m_RunEvent();
    EXPECT_EQ(group().m_GetCount(), 1U);
    EXPECT_EQ(group().m_GetTop(), a.get());
}

TEST_F(Dialogs, AMessageRunsItsFollowUpOnAnyClickOrNothingWithout)
{
    for (bool withFollowUp : {true, false}) {
        auto followUp = std::make_shared<TestAction>();
        group().m_ShowCentredMessage(editor, "Saved", withFollowUp ? followUp : nullptr);
        editor.m_Paint();
        CClickList list;
        group().m_GetTop()->m_AddClickItems(editor, list);
        // One target over the whole view, none over the message's panel.
        ASSERT_EQ(list.m_GetItems().size(), 1U);
        // The middle of the 1024 by 768 view, where a panel with a target of its own would have
        // caught the click.
        editor.m_PointerPress(CMPoint(512, 384));
        editor.m_PointerRelease(CMPoint(512, 384));
        editor.m_RunScheduledPasses();
        EXPECT_EQ(followUp->runs, withFollowUp ? 1 : 0);
        // A click leaves the message open whether or not it has a follow-up, so the stack is
        // emptied here for the next pass.
        group().m_CloseAllDialogs();
    }
}

TEST_F(Dialogs, CentredMessageLinesAreCentredTwentyPixelsApart)
{
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Puts the middle of the view at (500,300). The block of lines is centred on it at 20 pixels a
    // line: two lines start at 300 - 20 = 280, a single one at 300 - 10 = 290. A trailing line end
    // counts as a second, empty line, which is why "Ends" stands at 280 although no second text is
    // drawn.
    editor.m_clientRect = CMRect(0, 0, 1000, 600);
    const Case cases[] = {
        {"Line one\r\nLine two", {"text Line one at (500,280)", "text Line two at (500,300)"}},
        {"Alone", {"text Alone at (500,290)"}},
        {"Ends\r\n", {"text Ends at (500,280)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The message is laid out and drawn directly, without being put on the stack, so no other
        // dialog can add calls to the recording.
        UIDlgCenteredMessage message(editor, c.text, nullptr);
        message.m_Layout(editor);
        tarvex_test::UiRecordingDrawing drawing;
        message.m_Draw(editor, drawing, 1, 1, 0);
        std::vector<std::string> texts;
        int dimmings = 0;
        for (const std::string& call : drawing.calls) {
            if (call.rfind("text ", 0) == 0)
                texts.push_back(call.substr(0, call.find(" size")));
            if (call.rfind("fillRectangle colour 0 (0,0)(1000,600)", 0) == 0)
                ++dimmings;
        }
        EXPECT_EQ(texts, c.expected) << c.text;
        // Two black fills over the whole view are expected whatever the text, even when it is
        // empty and no line is drawn.
        EXPECT_EQ(dimmings, 2) << c.text;
    }
}

TEST_F(Dialogs, ATimedMessageClosesItselfNotTheDialogAboveIt)
{
    auto a = MakeDialog("A");
    group().m_OpenDialog(editor, a);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& /*cycle*/) {
        group().m_ShowCentredMessageForTwoSecondsAndClose(editor, "Done");
    });
    auto login = MakeDialog("login");
    auto* box = AddTextBox(*login);
    group().m_OpenDialog(editor, login);
    // Past the message's 2000 milliseconds. The message lies beneath the log-in dialog by then,
    // and closing simply the top one would have removed the log-in dialog instead.
    editor.m_AdvanceClock(2100);
    ASSERT_EQ(group().m_GetCount(), 2U);
    EXPECT_EQ(group().m_GetTop(), login.get());
    EXPECT_EQ(group().m_Dialogs.front(), a);
    // The log-in dialog stayed on top with its controls shown.
    EXPECT_EQ(box->record.m_Count("hide"), 0);

    // On top, it closes; gone already, nothing happens.
    group().m_CloseOneDialog(editor);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& /*cycle*/) {
        group().m_ShowCentredMessageForTwoSecondsAndClose(editor, "Done");
    });
    // The two steps straddle the limit: at 1000 the message is still open, at 1000 + 1100 = 2100
    // it has closed itself.
    editor.m_AdvanceClock(1000);
    EXPECT_EQ(group().m_GetCount(), 2U);
    editor.m_AdvanceClock(1100);
    EXPECT_EQ(group().m_GetTop(), a.get());
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& /*cycle*/) {
        editor.m_GetUiServices().m_ShowCentredMessage(editor, "Once more", 500);
    });
    // Replaces the timed message before its 500 milliseconds are over. At 600 its timer fires,
    // finds its own message gone and must leave the replacement alone, so A and the new message
    // remain.
    group().m_ShowCentredMessage(editor, "replaced", nullptr);
    editor.m_AdvanceClock(600);
    EXPECT_EQ(group().m_GetCount(), 2U);
}

TEST_F(Dialogs, TwoSecondMessageRunsItsActionAndIgnoresClicks)
{
    auto action = std::make_shared<TestAction>();
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& /*cycle*/) {
        group().m_ShowCentredMessageForTwoSeconds(editor, "Starting", action);
    });
    // Showing the message writes the name of the function that scheduled the action into the
    // action itself.
    EXPECT_EQ(action->m_source, "CUIGroupDialogs::m_ShowCentredMessageForTwoSeconds");
    editor.m_Paint();
    editor.m_PointerPress(CMPoint(100, 100));
    editor.m_PointerRelease(CMPoint(100, 100));
    // The message was given no action for clicks, so the click neither closes it nor starts the
    // action early.
    EXPECT_EQ(group().m_GetCount(), 1U);
    // Checks both sides of the 2000 milliseconds: nothing has run at 1999, and the action has run
    // once at 2001.
    editor.m_AdvanceClock(1999);
    EXPECT_EQ(action->runs, 0);
    editor.m_AdvanceClock(2);
    EXPECT_EQ(action->runs, 1);
}

TEST_F(Dialogs, ANewExtentClosesTheDialogsThatAskAndUncoversTheNewTop)
{
    auto a = MakeDialog("A");
    auto b = MakeDialog("B");
    auto* boxA = AddTextBox(*a);
    b->closesOnResize = true;
    group().m_OpenDialog(editor, a);
    group().m_OpenDialog(editor, b);
    // Asserted first because the "show" checked below means something only if A's control was
    // really hidden when B opened.
    ASSERT_EQ(boxA->record.m_Count("hide"), 1);
    editor.m_CloseDialogsOnResize();
    ASSERT_EQ(group().m_GetCount(), 1U);
    EXPECT_EQ(group().m_GetTop(), a.get());
    // Removing B this way has to do the same as an ordinary close: the dialog that becomes the top
    // one gets its controls back and the UI's list shrinks with the stack.
    EXPECT_EQ(boxA->record.m_Count("show"), 1);
    EXPECT_EQ(ui->m_GetUi(editor)->dialogs.size(), 1U);
    // The base dialog stays.
    editor.m_CloseDialogsOnResize();
    // A leaves closesOnResize at false, so the second call finds no dialog that asks to be closed.
    EXPECT_EQ(group().m_GetCount(), 1U);
}

TEST_F(Dialogs, ClicksStopAtTheFirstDialogThatHidesThoseBeneath)
{
    auto a = MakeDialog("A");
    auto b = MakeDialog("B");
    a->m_root->m_AddRowSet()->m_AddRow(10);
    b->m_root->m_AddRowSet()->m_AddRow(10);
    group().m_OpenDialog(editor, a);
    group().m_OpenDialog(editor, b);
    const auto dialogs = ui->m_GetDialogs(editor);
    ASSERT_EQ(dialogs.size(), 2U);
    // A dialog dims by default, and dimming is enough to hide those beneath. The lines below show
    // that drawing alone is enough as well: with the dimming off the answer turns false, and
    // setting m_drawAlone makes it true again.
    EXPECT_TRUE(dialogs[1]->m_HidesDialogsBeneath());
    EXPECT_TRUE(dialogs[1]->m_BarsItemMenu());
    // The flags are changed while the dialog is open and the answers follow at once, so they are
    // worked out on each call and not stored when the dialog is opened.
    b->m_dim = 0;
    EXPECT_FALSE(dialogs[1]->m_HidesDialogsBeneath());
    b->m_drawAlone = true;
    EXPECT_TRUE(dialogs[1]->m_HidesDialogsBeneath());
    b->m_hideMenuTargets = 0;
    EXPECT_FALSE(dialogs[1]->m_BarsItemMenu());
    EXPECT_FALSE(b->m_HidesItemMenu());
}

TEST_F(Dialogs, ClearFocusAsksThePlatformOnlyWithALiveFirstTextBox)
{
    struct FocusCycle : tarvex_test::HeadlessCycle {
        using HeadlessCycle::HeadlessCycle;
        void m_ClearPlatformFocus() override { ++clears; }
        int clears = 0;
    };
    CppUIDialog2::ClearFocus action;
    // The first of three stages: no dialog open, then a dialog without a text box, then one with a
    // box. Each stage has its own cycle, so its count starts at 0.
    FocusCycle none(editor, false);
    action.RunAction(none);
    EXPECT_EQ(none.clears, 0);
    auto a = MakeDialog("A");
    group().m_OpenDialog(editor, a);
    FocusCycle withoutBox(editor, false);
    // The action reports success although there was no focus to clear.
    EXPECT_TRUE(action.RunAction(withoutBox));
    EXPECT_EQ(withoutBox.clears, 0);
    // The box is added after the dialog was opened, so the action has to look for it when it runs.
    AddTextBox(*a);
    FocusCycle withBox(editor, false);
    action.RunAction(withBox);
    EXPECT_EQ(withBox.clears, 1);
}

TEST_F(Dialogs, OpenNewDialogAction)
{
    auto a = MakeDialog("A");
    // The action carries the dialog and opens it when the queue runs it, not when it is queued.
    editor.m_QueueAction(std::make_shared<CppUIDialog2::OpenNewDialog>(a));
    editor.m_RunEvent();
    EXPECT_EQ(group().m_GetTop(), a.get());
    EXPECT_TRUE(group().m_Contains("A"));
    // The lookup by name distinguishes upper and lower case.
    EXPECT_FALSE(group().m_Contains("a"));
}

} // namespace
