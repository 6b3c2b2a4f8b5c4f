// Platform controls hosted in the toolkit: the text set only when it
// changes, native hiding only on a change of the flag, placing once, the
// routing of the user's changes, the text box without a factory, and the word
// rule of "FirstUpper".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace {

using namespace Tarvex::editor::ui;
using tarvex_test::StandInDropDown;
using tarvex_test::StandInTextBox;
using tarvex_test::TestAction;

// A dialog that counts what its controls tell it.
class ListeningRoot : public CppUIDialog2 {
public:
    using CppUIDialog2::CppUIDialog2;
    void m_OnTextBoxChanged(Tarvex::editor::CurrentCycle&, UIEltPlatformControl& control) override
    {
        textBoxes.push_back(&control);
    }
    void m_OnDropDownChanged(Tarvex::editor::CurrentCycle&, UIEltPlatformControl& control) override
    {
        dropDowns.push_back(&control);
    }
    std::vector<UIEltPlatformControl*> textBoxes;
    std::vector<UIEltPlatformControl*> dropDowns;
};

class UiControls : public tarvex_test::UiFixture {
public:
    std::shared_ptr<ListeningRoot> MakeDialog()
    {
        CppUIStyle style;
        GetDialogStyle(style);
        return std::make_shared<ListeningRoot>(editor, "dialog", 300, 200, style);
    }
};

TEST_F(UiControls, TextIsSetOnlyWhenItDiffers)
{
    StandInTextBox box;
    box.m_text = "abc";
    box.m_SetTextIfChanged("abc");
    EXPECT_EQ(box.record.m_Count("setText"), 0);
    box.m_SetTextIfChanged("abcd");
    box.m_SetTextIfChanged("");
    EXPECT_EQ(box.record.events, (std::vector<std::string>{"setText abcd", "setText "}));

    // A drop-down selects the first equal item; a text not among them
    // selects nothing and leaves the selection.
    StandInDropDown list;
    list.m_items = {"one", "two", "two"};
    EXPECT_EQ(list.m_GetText(), "");
    list.m_SetTextIfChanged("two");
    EXPECT_EQ(list.m_selected, 1);
    list.m_SetTextIfChanged("three");
    EXPECT_EQ(list.m_GetText(), "two");
    EXPECT_EQ(list.m_GetHeight(), 24);
    EXPECT_EQ(box.m_GetHeight(), 18);
}

TEST_F(UiControls, NativeControlIsHiddenOrShownOnlyWhenTheFlagChanges)
{
    StandInTextBox box;
    box.m_SetHidden(false);
    box.m_SetHidden(true);
    box.m_SetHidden(true);
    box.m_SetHidden(false);
    box.m_SetHidden(false);
    EXPECT_EQ(box.record.events, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(box.m_hidden, 0);
}

TEST_F(UiControls, ControlIsPlacedOnceInsideItsFrame)
{
    auto root = MakeRoot(300, 200, 1, 1);
    auto rows = root->m_root->m_AddRowSet();
    rows->m_AddRow(200);
    auto row = rows->m_AddRow(35);
    auto box = std::make_shared<CppUITextBox2>(row.get(), editor, "name", "start", "", false);
    row->m_children.push_back(box);
    root->m_RegisterTextBox(box);
    ASSERT_EQ(factory->textBoxes.size(), 1U);
    StandInTextBox& control = *factory->textBoxes[0];
    EXPECT_EQ(control.record.events, (std::vector<std::string>{"create", "setText start"}));

    // A row 35 high at y = 200: the box's 18 pixels lie from 208 to 226.
    root->m_root->m_fixedHeight = 235;
    root->m_Layout(editor);
    EXPECT_EQ(box->m_controlRect, CMRect(0, 208, 300, 226));
    EXPECT_EQ(control.m_nativeRect, CMRect(0, 208, 300, 226));
    EXPECT_EQ(control.m_placed, 0);

    tarvex_test::UiRecordingDrawing drawing;
    root->m_Draw(editor, drawing, 0, 1, 0);
    root->m_Draw(editor, drawing, 0, 1, 0);
    EXPECT_EQ(control.record.m_Count("place"), 1);
    EXPECT_EQ(control.record.events.back(), "place 1,209-299,225");
    // Background, then the frame one pixel further out on the left and top.
    EXPECT_EQ(drawing.m_Count("fillRectangle colour 16777215 (0,208)(300,226) opacity 1"), 2);
    EXPECT_EQ(drawing.m_Count("drawRectangle colour 0 (-1,207)(300,226) dash 0 width 1"), 2);

    // A later move only stores the rectangle.
    control.m_SetRect(CMRect(5, 5, 50, 23), 96);
    root->m_Draw(editor, drawing, 0, 1, 0);
    EXPECT_EQ(control.record.m_Count("place"), 1);
}

TEST_F(UiControls, MultiLineTextBoxTakesTheWholeRow)
{
    auto root = MakeRoot(300, 100, 1, 1);
    auto rows = root->m_root->m_AddRowSet();
    auto row = rows->m_AddRowWithPadding(100, 4, 4, 4, 4);
    auto box = std::make_shared<CppUITextBox2>(row.get(), editor, "notes", "", "", true);
    row->m_children.push_back(box);
    root->m_Layout(editor);
    // The row's content: the row less its padding of 4 on every side.
    EXPECT_EQ(box->m_controlRect, CMRect(4, 4, 296, 96));
    ASSERT_EQ(factory->textBoxes.size(), 1U);
    EXPECT_EQ(factory->textBoxes[0]->m_wrap, "Wrap");
}

// The widget's own layout entry, which hover, presses and focus go by, is
// the control's band, as the control itself is placed: a single-line box
// 18 high in a row 35 high at y = 200 lies from 208 to 226 across the
// row's content, whatever its own size and alignment; a multi-line box
// takes the whole content.
TEST_F(UiControls, TextBoxLayoutEntryIsItsBandNotTheWholeRow)
{
    struct Case {
        const char* name;
        bool multiLine;
        CMRect expected;
    };
    const Case cases[] = {
        {"single line", false, CMRect(10, 208, 290, 226)},
        {"multi-line", true, CMRect(10, 200, 290, 235)},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot(300, 235, 1, 1);
        auto rows = root->m_root->m_AddRowSetWithPadding(10, 0, 10, 0);
        rows->m_AddRow(200);
        auto row = rows->m_AddRow(35);
        auto box = row->m_AddTextBox(editor, "name", "start", "", c.multiLine);
        ASSERT_NE(box, nullptr) << c.name;
        box->m_fixedWidth = 50; // neither size nor alignment is used
        box->m_horizontalMode = 2;
        root->m_Layout(editor);
        EXPECT_EQ(root->m_GetElementRect(box.get()), c.expected) << c.name;
        EXPECT_EQ(box->m_controlRect, c.expected) << c.name;
    }
}

TEST_F(UiControls, ChangesGoToTheActionOrTheTopDialog)
{
    StandInTextBox box;
    StandInDropDown list;
    list.m_items = {"a", "b"};
    tarvex_test::HeadlessCycle cycle(editor, false);

    // No dialog open and no action: nothing is told, the change is logged.
    box.m_Type(cycle, "typed");
    EXPECT_EQ(box.m_text, "typed");
    EXPECT_TRUE(Queued().empty());
    EXPECT_NE(editor.m_GetLogText().find("no dialog open"), std::string::npos);

    auto lower = MakeDialog();
    auto upper = MakeDialog();
    ui->m_GetDialogGroup().m_OpenDialog(editor, lower);
    ui->m_GetDialogGroup().m_OpenDialog(editor, upper);
    box.m_Type(cycle, "again");
    list.m_OnChanged(cycle, "b");
    EXPECT_EQ(upper->textBoxes, (std::vector<UIEltPlatformControl*>{&box}));
    EXPECT_EQ(upper->dropDowns, (std::vector<UIEltPlatformControl*>{&list}));
    EXPECT_TRUE(lower->textBoxes.empty());
    EXPECT_EQ(list.m_GetText(), "b");

    // With an action: queued, and the dialog is not told.
    auto action = std::make_shared<TestAction>();
    box.m_changeAction = action;
    const int wakeUps = editor.m_wakeUps.load();
    box.m_Type(cycle, "third");
    EXPECT_EQ(Queued(), (std::vector<std::shared_ptr<CAction>>{action}));
    EXPECT_GT(editor.m_wakeUps.load(), wakeUps);
    EXPECT_EQ(upper->textBoxes.size(), 1U);
    ui->m_GetDialogGroup().m_CloseOneDialog(editor);
    ui->m_GetDialogGroup().m_CloseOneDialog(editor);
}

TEST_F(UiControls, WithoutAFactoryTheTextBoxOnlyDrawsItsFrame)
{
    tarvex_test::HeadlessEditor bare;
    auto noFactory = std::make_shared<CQVRIfcUI>();
    bare.m_SetUiServices(noFactory);
    CppUIStyle style;
    GetToolbarStyle(style);
    auto root = std::make_shared<CppUIMain2>(bare, "dialog", 300, 30, 1, 1, style);
    auto rows = root->m_root->m_AddRowSet();
    auto row = rows->m_AddRow(30);
    auto box = std::make_shared<CppUITextBox2>(row.get(), bare, "name", "start", "", false);
    row->m_children.push_back(box);
    root->m_RegisterTextBox(box);
    EXPECT_EQ(box->m_GetControl(), nullptr);
    root->m_Layout(bare); // the first focus finds no control
    EXPECT_EQ(root->m_NextPlatformControl(nullptr), nullptr);
    tarvex_test::UiRecordingDrawing drawing;
    root->m_Draw(bare, drawing, 0, 1, 0);
    EXPECT_EQ(drawing.m_Count("fillRectangle colour 16777215 (0,6)(300,24) opacity 1"), 1);
    EXPECT_EQ(drawing.m_Count("drawRectangle colour 0 (-1,5)(300,24)"), 1);
}

TEST(UiCapitaliseWords, EachWordOfTwoLettersOrMoreStartsWithACapital)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"high street", "High Street"},
        {"a b", "a b"},
        {"on a", "On a"},
        {"ab  cd ", "Ab  Cd "},
        {"ab   ", "Ab "},
        {"", ""},
        {" ", " "},
        {"x", "x"},
        {"12 main road", "12 Main Road"},
        // Only ASCII letters change; a word led by a multi-byte character
        // stays whole.
        {"\xc3\xa9" "cole rue", "\xc3\xa9" "cole Rue"},
        // Trailing tabs and line ends go; one blank is kept when the text
        // ended with one.
        {"ab\t", "Ab"},
        {"ab\r\n", "Ab"},
        {"ab \t ", "Ab "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapitaliseWords(c.text), c.expected) << c.text;
}

} // namespace
