// Text boxes and drop-down lists of a toolkit dialog as GTK controls in the
// program's window (with-display.sh gives the test its own Xvfb): where
// they are placed, focus and Tab, what typing gives with each format, Enter
// and Escape reaching the dialog, choices in a drop-down, texts set by the
// program, and the controls going with their widgets.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/NativeControlsGtk.h"
#include "editor/CAction.h"
#include "editor/CurrentCycle.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::CurrentCycle;
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

// A drop-down host for the test's dialog (the toolkit's own drop-down
// widget makes its control the same way, through the UI object's factory).
class DropDownHost : public CppUIPlatformControlHost {
public:
    DropDownHost(CppUIElement2* parent, CQVRBaseApp_Edit& app, const std::vector<std::string>& items,
                     const std::string& selected)
        : CppUIPlatformControlHost(parent, false)
    {
        m_control = GetEditorUi(app)->m_GetFactory()->m_CreateDropDown(app, "", "list", items, selected);
        m_control->m_Create(app);
    }
    UIEltPlatformControl* m_GetControl() const override { return m_control.get(); }
    int32_t m_DefaultBandHeight() const override { return 24; }

    std::unique_ptr<UIEltDropDownBase> m_control;
};

class EnterCounter : public ClickableAction {
public:
    bool RunAction(CurrentCycle& /*cycle*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

// A dialog 400 x 300 in the middle of the view: one box per row (the rows'
// texts and formats given), drop-downs, and an Enter/Cancel row whose Enter
// counts its runs (Escape closes the dialog). It records the changes it is
// told of.
class ControlsDialog : public CppUIDialog2 {
public:
    ControlsDialog(CQVRBaseApp_Edit& app, const CppUIStyle& style) : CppUIDialog2(app, "test dialog", 400, 300, style)
    {
        m_rows = m_root->m_AddRowSet();
    }

    void m_OnTextBoxChanged(CurrentCycle& /*cycle*/, UIEltPlatformControl& control) override
    {
        changes.push_back(control.m_GetText());
    }
    void m_OnDropDownChanged(CurrentCycle& /*cycle*/, UIEltPlatformControl& control) override
    {
        choices.push_back(control.m_GetText());
    }

    std::shared_ptr<CppUITextBox2> m_AddBox(const std::string& name, const std::string& text, bool multiLine,
                                            int32_t height = 30)
    {
        auto row = m_rows->m_AddRowWithPadding(height, 20, 4, 20, 4);
        auto box = std::make_shared<CppUITextBox2>(row.get(), *m_app, name, text, "", multiLine);
        row->m_children.push_back(box);
        m_RegisterTextBox(box);
        return box;
    }

    std::shared_ptr<DropDownHost> m_AddDropDown(const std::vector<std::string>& items, const std::string& selected)
    {
        auto row = m_rows->m_AddRowWithPadding(34, 20, 4, 20, 4);
        auto list = std::make_shared<DropDownHost>(row.get(), *m_app, items, selected);
        row->m_children.push_back(list);
        m_RegisterDropDown(list);
        return list;
    }

    void m_AddButtons()
    {
        m_AddEnterCancelButtons(*m_rows, "OK", enter, m_style.m_normalButtons);
    }

    std::shared_ptr<CppUIRowSet> m_rows;
    std::shared_ptr<EnterCounter> enter = std::make_shared<EnterCounter>();
    std::vector<std::string> changes;
    std::vector<std::string> choices;
};

class ChoiceCountingAction : public CAction {
public:
    bool RunAction(CurrentCycle& /*cycle*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

class NativeControlsGtk : public tarvex_window_test::EditorWindowTest {
protected:
    std::shared_ptr<ControlsDialog> m_OpenDialog(int32_t frameWidth = 1)
    {
        CppUIStyle style;
        GetDialogStyle(style);
        style.m_controlFrameWidth = frameWidth;
        style.m_controlBackgroundColour = 0xFFFFFF;
        style.m_controlTextColour = 0x000000;
        auto dialog = std::make_shared<ControlsDialog>(*m_view, style);
        return dialog;
    }

    // Shows the dialog and lets it be laid out, drawn and its controls placed.
    void m_Show(const std::shared_ptr<ControlsDialog>& dialog)
    {
        GetEditorUi(*m_view)->m_GetDialogGroup().m_OpenDialog(*m_view, dialog);
        m_Redraw();
        RunUntil([&] { return m_view->m_IsQueueEmpty(); }, 1000);
        RunFor(200);
    }

    void m_CloseTop()
    {
        m_view->m_GetEvents().m_RunEvent(
            [](CurrentCycle& cycle) { GetEditorUi(cycle.m_GetApp())->m_GetDialogGroup().m_CloseOneDialog(cycle.m_GetApp()); });
        m_Redraw();
    }

    void m_Redraw()
    {
        m_view->m_GetEvents().m_RunEvent([](CurrentCycle& cycle) { Tarvex::editor::FullRedraw(cycle.m_GetApp()); });
    }

    static UIEltTextBoxGtk& Native(const std::shared_ptr<CppUITextBox2>& box)
    {
        return dynamic_cast<UIEltTextBoxGtk&>(*box->m_control);
    }
    static GtkWidget* Entry(const std::shared_ptr<CppUITextBox2>& box)
    {
        return Native(box).m_GetNative()->m_GetInput();
    }
    static GtkAllocation Allocation(GtkWidget* widget)
    {
        GtkAllocation allocation{};
        gtk_widget_get_allocation(widget, &allocation);
        return allocation;
    }

    // Types with xdotool into whatever has the focus.
    bool m_Type(const std::string& text) { return m_RunXdotool({"type", "--delay", "20", text}); }
    bool m_Key(const std::string& key) { return m_RunXdotool({"key", key}); }
};

TEST_F(NativeControlsGtk, ControlsArePlacedOnceInsideTheirFrameAndShownOnlyOnAChange)
{
    for (const int32_t frameWidth : {1, 2}) {
        SCOPED_TRACE(frameWidth);
        auto dialog = m_OpenDialog(frameWidth);
        auto box = dialog->m_AddBox("first", "", false);
        auto list = dialog->m_AddDropDown({"one", "two"}, "two");
        // As the container factories give the style's frame to the control.
        box->m_control->m_frameWidth = frameWidth;
        list->m_control->m_frameWidth = frameWidth;
        m_Show(dialog);
        ASSERT_TRUE(box->m_control->m_placed);
        GtkWidget* entry = Entry(box);
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(entry); }));
        RunUntil([&] { return Allocation(entry).width > 1; });
        const CMRect native = box->m_control->m_nativeRect;
        const GtkAllocation placed = Allocation(entry);
        EXPECT_EQ(placed.x, native.m_left + frameWidth);
        EXPECT_EQ(placed.width, native.m_Width() - 2 * frameWidth);
        EXPECT_EQ(placed.y, native.m_top + frameWidth);
        // A line of text needs a few pixels more than the band gives.
        const int32_t inner = native.m_Height() - 2 * frameWidth;
        EXPECT_GE(placed.height, inner);
        EXPECT_LE(placed.height, inner + 8);
        GtkWidget* combo = dynamic_cast<UIEltDropDownGtk&>(*list->m_control).m_GetNative()->m_GetWidget();
        EXPECT_TRUE(gtk_widget_get_mapped(combo));
        const GtkAllocation comboPlaced = Allocation(combo);
        EXPECT_EQ(comboPlaced.x, list->m_control->m_nativeRect.m_left + frameWidth);

        // A later rectangle does not move a placed control.
        box->m_control->m_SetRect(CMRect(0, 0, 50, 20), 96);
        m_view->m_GetEvents().m_RunEvent();
        RunFor(100);
        EXPECT_EQ(Allocation(entry).x, placed.x);

        // Hidden and shown only when the flag changes.
        box->m_control->m_SetHidden(true);
        RunFor(50);
        EXPECT_FALSE(gtk_widget_get_visible(entry));
        gtk_widget_show(entry);
        box->m_control->m_SetHidden(true);
        EXPECT_TRUE(gtk_widget_get_visible(entry)) << "the same flag again does nothing";
        box->m_control->m_SetHidden(false);
        EXPECT_TRUE(gtk_widget_get_visible(entry));
        m_CloseTop();
    }
}

TEST_F(NativeControlsGtk, TheFirstBoxTakesTheFocusAndTabWrapsRoundTheBoxesOnly)
{
    auto dialog = m_OpenDialog();
    auto first = dialog->m_AddBox("first", "", false);
    dialog->m_AddDropDown({"one", "two"}, "one");
    auto second = dialog->m_AddBox("second", "", false);
    m_Show(dialog);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_has_focus(Entry(first)); }));

    ASSERT_TRUE(m_Key("Tab"));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(Entry(second)); })) << "the drop-down is skipped";
    ASSERT_TRUE(m_Key("Tab"));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(Entry(first)); })) << "round to the first";
    ASSERT_TRUE(m_Key("shift+Tab"));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(Entry(second)); })) << "back round to the last";
    EXPECT_EQ(Native(first).m_GetText(), "");
    EXPECT_EQ(Native(second).m_GetText(), "") << "Tab is never inserted";

    // A click on the dimmed editor beside the dialog gives the keyboard back
    // to the canvas.
    ASSERT_TRUE(m_ClickWithXdotool(CMPoint(10, 10)));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(m_frame->m_GetDrawingArea()); }));
}

TEST_F(NativeControlsGtk, TypingReachesTheDialogInEachFormatAndEnterAndEscapeAreTheDialogsKeys)
{
    auto dialog = m_OpenDialog();
    auto plain = dialog->m_AddBox("plain", "", false);
    auto words = dialog->m_AddBox("words", "", false);
    words->m_control->m_SetFormat("FirstUpper");
    auto capitals = dialog->m_AddBox("capitals", "", false);
    capitals->m_control->m_SetFormat("Upper");
    auto secret = dialog->m_AddBox("secret", "", false);
    secret->m_control->m_password = true;
    auto notes = dialog->m_AddBox("notes", "", true, 80);
    dialog->m_AddButtons();
    m_Show(dialog);

    // Each typed character tells the dialog of the whole text.
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_has_focus(Entry(plain)); }));
    ASSERT_TRUE(m_Type("ab"));
    EXPECT_TRUE(RunUntil([&] { return dialog->changes.size() == 2; }));
    EXPECT_EQ(dialog->changes, (std::vector<std::string>{"a", "ab"}));

    // Enter is the dialog's Enter (its Enter button runs); nothing is typed.
    ASSERT_TRUE(m_Key("Return"));
    EXPECT_TRUE(RunUntil([&] { return dialog->enter->runs == 1; }));
    EXPECT_EQ(Native(plain).m_GetText(), "ab");

    // "FirstUpper": each word gets its capital as it is typed; the caret
    // stays at the end.
    Native(words).m_SetNativeFocus();
    ASSERT_TRUE(m_Type("flat 2 main street"));
    EXPECT_TRUE(RunUntil([&] { return Native(words).m_GetText() == "Flat 2 Main Street"; }))
        << Native(words).m_GetText();
    EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(Entry(words))), 18);
    EXPECT_EQ(dialog->changes.back(), "Flat 2 Main Street");

    // "Upper": every letter a capital, typed or pasted.
    Native(capitals).m_SetNativeFocus();
    ASSERT_TRUE(m_Type("ab1c"));
    EXPECT_TRUE(RunUntil([&] { return Native(capitals).m_GetText() == "AB1C"; })) << Native(capitals).m_GetText();

    // A password box shows bullets while its text is the typed one.
    Native(secret).m_SetNativeFocus();
    ASSERT_TRUE(m_Type("pw"));
    EXPECT_TRUE(RunUntil([&] { return Native(secret).m_GetText() == "pw"; }));
    EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(Entry(secret))));
    EXPECT_EQ(gtk_entry_get_invisible_char(GTK_ENTRY(Entry(secret))), 0x2022U);

    // A box that keeps Enter takes a line break; Ctrl+Enter confirms.
    Native(notes).m_SetNativeFocus();
    ASSERT_TRUE(m_Type("x"));
    ASSERT_TRUE(m_Key("Return"));
    ASSERT_TRUE(m_Type("y"));
    EXPECT_TRUE(RunUntil([&] { return Native(notes).m_GetText() == "x\ny"; })) << Native(notes).m_GetText();
    EXPECT_EQ(dialog->enter->runs, 1);
    ASSERT_TRUE(m_Key("ctrl+Return"));
    EXPECT_TRUE(RunUntil([&] { return dialog->enter->runs == 2; }));
    EXPECT_EQ(Native(notes).m_GetText(), "x\ny");

    // Escape is the dialog's Cancel: the dialog closes.
    ASSERT_TRUE(m_Key("Escape"));
    EXPECT_TRUE(RunUntil([&] { return GetEditorUi(*m_view)->m_GetDialogGroup().m_GetCount() == 0; }));
}

// One typed character in a "FirstUpper" box that holds 5,000 characters:
// the whole text is capitalised again and the dialog told; the time is
// reported (a frame only stores a control's rectangle, so typing is the
// controls' cost that grows with the text).
TEST_F(NativeControlsGtk, ACharacterTypedIntoALongFirstUpperBoxTakesLittleTime)
{
    auto dialog = m_OpenDialog();
    auto box = dialog->m_AddBox("long", "", false);
    box->m_control->m_SetFormat("FirstUpper");
    m_Show(dialog);
    std::string text;
    while (text.size() < 5000)
        text += "word ";
    text.resize(5000);
    Native(box).m_SetText(text);
    GtkEditable* editable = GTK_EDITABLE(Entry(box));
    gint position = static_cast<gint>(text.size());
    const auto start = std::chrono::steady_clock::now();
    gtk_editable_insert_text(editable, " x", 2, &position);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    RecordProperty("typed_character_us", static_cast<int>(ms * 1000.0));
    std::printf("one typed character in a FirstUpper box of 5000 characters: %d us\n", static_cast<int>(ms * 1000.0));
    ASSERT_EQ(dialog->changes.size(), 1U);
    EXPECT_EQ(dialog->changes.back().size(), 5002U);
    EXPECT_EQ(dialog->changes.back().substr(0, 10), "Word Word ");
    EXPECT_LT(ms, 250.0);
}

TEST_F(NativeControlsGtk, OnlyTheTopDialogShowsItsControlsAndTheOneBeneathShowsThemAgainWhenItCloses)
{
    auto lower = m_OpenDialog();
    auto lowerBox = lower->m_AddBox("lower", "", false);
    m_Show(lower);
    GtkWidget* lowerEntry = Entry(lowerBox);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(lowerEntry); }));

    auto upper = m_OpenDialog();
    auto upperBox = upper->m_AddBox("upper", "", false);
    m_Show(upper);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(Entry(upperBox)); }));
    EXPECT_FALSE(gtk_widget_get_visible(lowerEntry)) << "a covered dialog's box is hidden";

    m_CloseTop();
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(lowerEntry); })) << "shown again on top";
    m_CloseTop();
}

TEST_F(NativeControlsGtk, ProgramTextsAreNeverReportedAndReachGtkAsValidText)
{
    auto dialog = m_OpenDialog();
    auto box = dialog->m_AddBox("box", "Größe 3½", false);
    auto notes = dialog->m_AddBox("notes", "", true, 80);
    m_Show(dialog);
    EXPECT_EQ(Native(box).m_GetText(), "Größe 3½") << "text beyond ASCII round-trips";

    Native(box).m_SetText("first");
    Native(box).m_SetTextIfChanged("second");
    Native(notes).m_SetText("line 1\nline 2");
    RunFor(100);
    EXPECT_TRUE(dialog->changes.empty());
    EXPECT_EQ(Native(notes).m_GetText(), "line 1\nline 2");

    // Bytes that are not UTF-8 become replacement characters; the rest
    // stays.
    Native(box).m_SetText(std::string("a\xff" "b"));
    EXPECT_EQ(Native(box).m_GetText(), "a\xEF\xBF\xBD" "b");
}

TEST_F(NativeControlsGtk, AChoiceQueuesTheChangeActionOrTellsTheDialog)
{
    auto dialog = m_OpenDialog();
    auto told = dialog->m_AddDropDown({"one", "two", "three"}, "two");
    auto acted = dialog->m_AddDropDown({"red", "green"}, "blue");
    auto action = std::make_shared<ChoiceCountingAction>();
    acted->m_control->m_changeAction = action;
    m_Show(dialog);

    EXPECT_EQ(told->m_control->m_GetText(), "two");
    EXPECT_EQ(acted->m_control->m_GetText(), "") << "a stored text that is no item selects nothing";
    GtkWidget* toldCombo = dynamic_cast<UIEltDropDownGtk&>(*told->m_control).m_GetNative()->m_GetWidget();
    GtkWidget* actedCombo = dynamic_cast<UIEltDropDownGtk&>(*acted->m_control).m_GetNative()->m_GetWidget();
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(actedCombo)), -1);

    // The user's choices, as GTK reports them.
    gtk_combo_box_set_active(GTK_COMBO_BOX(toldCombo), 2);
    EXPECT_TRUE(RunUntil([&] { return dialog->choices.size() == 1; }));
    EXPECT_EQ(dialog->choices, std::vector<std::string>{"three"});
    gtk_combo_box_set_active(GTK_COMBO_BOX(actedCombo), 1);
    EXPECT_TRUE(RunUntil([&] { return action->runs == 1; }));
    EXPECT_EQ(dialog->choices.size(), 1U) << "with a change action the dialog is not told";
    EXPECT_EQ(acted->m_control->m_GetText(), "green");

    // Set by the program: not a choice.
    told->m_control->m_SetText("one");
    told->m_control->m_SetText("four");
    RunFor(100);
    EXPECT_EQ(told->m_control->m_GetText(), "one");
    EXPECT_EQ(dialog->choices.size(), 1U);
}

TEST_F(NativeControlsGtk, ControlsGoWithTheirWidgetsAndTheDialogIsSeenOnScreen)
{
    GtkFixed* layer = m_frame->m_GetControlLayer();
    ASSERT_NE(layer, nullptr);
    auto countChildren = [&] {
        GList* children = gtk_container_get_children(GTK_CONTAINER(layer));
        const guint count = g_list_length(children);
        g_list_free(children);
        return count;
    };
    const guint before = countChildren();
    {
        auto dialog = m_OpenDialog();
        auto box = dialog->m_AddBox("box", "", false);
        dialog->m_AddDropDown({"one"}, "one");
        m_Show(dialog);
        EXPECT_EQ(countChildren(), before + 2);

        // The box's background shows inside its frame; the dialog's panel
        // around it; the canvas takes clicks beside the controls.
        const CMRect native = box->m_control->m_nativeRect;
        const CMPoint inBox(native.m_left + 6, (native.m_top + native.m_bottom) / 2);
        EXPECT_TRUE(RunUntil([&] { return m_ScreenColour(inBox) == 0xFFFFFFU; })) << std::hex << m_ScreenColour(inBox);
        const CMPoint besideBox(native.m_left - 10, native.m_top - 3);
        EXPECT_NE(m_ScreenColour(besideBox), 0xFFFFFFU);

        m_CloseTop();
        RunFor(50);
    }
    EXPECT_EQ(countChildren(), before) << "destroying the widgets destroyed their controls";
}

} // namespace
