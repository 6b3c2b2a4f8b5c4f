// The item menu's rows: appending them, their margins, how their drawers
// paint them, and where a click on a command row goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/ActionQueue.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "editor/menus/ItemMenuRows.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ImageRecordingDrawing;
using tarvex_test::HeadlessEditor;
using tarvex_test::DrainQueue;
using tarvex_test::NeverEnabled;
using tarvex_test::TestItemMenu;

// A separator asked for on an empty menu, or straight after another one, is dropped without an
// error. A trailing one is kept: Door and one separator make 2 rows, and Delete with a separator
// after it makes 4.
TEST(ItemMenuRows, SeparatorsNeverLeadOrRepeat)
{
    TestItemMenu menu;
    menu.m_AddSeparator();
    EXPECT_TRUE(menu.m_rows.empty());
    menu.m_AddText("Door");
    menu.m_AddSeparator();
    menu.m_AddSeparator();
    ASSERT_EQ(menu.m_rows.size(), 2u);
    EXPECT_TRUE(menu.m_rows[1]->IsSeparator());
    EXPECT_EQ(menu.m_rows[1]->m_owner, &menu);
    menu.m_AddCommand("Delete", {});
    menu.m_AddSeparator();
    EXPECT_EQ(menu.m_rows.size(), 4u);
}

TEST(ItemMenuRows, IconRowsTurnOnTheIconColumnForGood)
{
    struct Case {
        const char* name;
        void (*append)(CItemMenu&);
        bool iconColumn;
    };
    const Case cases[] = {
        {"title", [](CItemMenu& m) { m.m_AddTitle("T"); }, false},
        {"text", [](CItemMenu& m) { m.m_AddText("T"); }, false},
        {"command", [](CItemMenu& m) { m.m_AddCommand("T", {}); }, false},
        {"separator", [](CItemMenu& m) { m.m_AddSeparator(); }, false},
        {"tick box", [](CItemMenu& m) { m.m_AddCheckbox("T", true, {}); }, true},
        {"radio", [](CItemMenu& m) { m.m_AddRadioButton("T", false, {}); }, true},
        {"drawn command",
         [](CItemMenu& m) { m.m_AddCommandWithDrawer("T", {}, std::make_shared<MenuBarDrawSeparator>()); }, true},
    };
    for (const Case& c : cases) {
        TestItemMenu menu;
        // The text row has to come first because a separator is dropped on an empty menu; without
        // it the separator case would append nothing and prove nothing about the column.
        menu.m_AddText("first");
        c.append(menu);
        EXPECT_EQ(menu.m_hasIconColumn, c.iconColumn) << c.name;
        // Clearing removes the rows but leaves the flag as it was, in both directions: false stays
        // false and true stays true.
        menu.m_ClearRows();
        EXPECT_EQ(menu.m_hasIconColumn, c.iconColumn) << c.name << ": clearing keeps the column";
    }
}

TEST(ItemMenuRows, MarginsByDrawerTextAndIconColumn)
{
    struct Case {
        const char* name;
        std::shared_ptr<Tarvex::IMenuBarDraw> drawer;
        std::pair<int, int> plain;
        std::pair<int, int> icon;
    };
    // With w at 100 a command gives {12, 84} and a single blank {4, 92}. Just the text " " counts
    // as blank; two spaces get the margins of ordinary text. With the icon column the kinds agree
    // on {0, 96}, except the separator, which keeps the full {0, 100} in both cases.
    const int w = 100;
    const Case cases[] = {
        {"command", std::make_shared<MenuBarDrawCommand>("Delete"), {12, w - 16}, {0, w - 4}},
        {"command blank", std::make_shared<MenuBarDrawCommand>(" "), {4, w - 8}, {0, w - 4}},
        {"command two blanks", std::make_shared<MenuBarDrawCommand>("  "), {12, w - 16}, {0, w - 4}},
        {"tick box", std::make_shared<MenuBarDrawCheckbox>("On", true), {0, w - 16}, {0, w - 4}},
        {"tick box blank", std::make_shared<MenuBarDrawCheckbox>(" ", false), {0, w - 8}, {0, w - 4}},
        {"radio", std::make_shared<MenuRadioButtonBarDraw>("A", true), {0, w - 16}, {0, w - 4}},
        {"radio blank", std::make_shared<MenuRadioButtonBarDraw>(" ", true), {0, w - 8}, {0, w - 4}},
        {"text", std::make_shared<MenuBarDrawText>("x"), {4, w - 8}, {0, w - 4}},
        {"title", std::make_shared<MenuTitleBarDraw>("x"), {4, w - 8}, {0, w - 4}},
        {"separator", std::make_shared<MenuBarDrawSeparator>(), {0, w}, {0, w}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drawer->GetTextMargins(w, false), c.plain) << c.name;
        EXPECT_EQ(c.drawer->GetTextMargins(w, true), c.icon) << c.name;
    }
}

TEST(ItemMenuRows, RowKindsAnswerAsTheirKind)
{
    TestItemMenu menu;
    menu.m_AddTitle("Door");
    menu.m_AddCommand("Delete", {});
    menu.m_AddCommand("Löschen", {});
    menu.m_AddCommand(" ", {});
    menu.m_AddSeparator();
    menu.m_AddText("Delete");
    // The indexes below follow the order of the calls above: 0 is the title, 1 and 2 the two
    // delete texts, 3 the blank command, 4 the separator and 5 the text row.
    const auto& rows = menu.m_rows;
    EXPECT_EQ(rows[0]->GetTextColour(), 0u);
    EXPECT_EQ(rows[1]->GetTextColour(), 0x802020u);
    EXPECT_TRUE(rows[1]->IsDeleteRow());
    EXPECT_FALSE(rows[2]->IsDeleteRow()) << "only the English text is the delete row";
    // The insets are the first numbers of the command drawer's margins without an icon column: 12
    // for a text and 4 for the single blank.
    EXPECT_EQ(rows[1]->GetTextInset(), 12);
    EXPECT_EQ(rows[3]->GetTextInset(), 4);
    // A separator answers 8 instead of the 28 it is given, while a command hands back the height
    // passed in. Code that adds up a menu's height must thus ask each row rather than multiply one
    // height by the row count.
    EXPECT_EQ(rows[4]->GetHeight(28), 8);
    EXPECT_EQ(rows[1]->GetHeight(28), 28);
    EXPECT_EQ(rows[4]->GetText(), "");
    EXPECT_TRUE(rows[5]->IsDeleteRow()) << "a text row may be a delete row; its click does nothing";
    HeadlessEditor editor;
    // False means the click was not handled, and the empty queue shows that the Delete text alone
    // starts nothing. A command row without an action answers true instead, as the click test
    // below checks.
    EXPECT_FALSE(rows[5]->m_OnClick(editor));
    EXPECT_TRUE(DrainQueue(editor).empty());
}

TEST(ItemMenuRows, RowTextColoursUnderlineAndGrey)
{
    struct Case {
        const char* name;
        std::shared_ptr<Tarvex::IMenuBarDraw> drawer;
        bool highlighted;
        bool disabled;
        std::string expected;
    };
    // The drawn colours are decimal: 8396832 is 0x802020, 8388608 is 0x800000 for a highlighted
    // row, 8421504 is 0x808080 for a disabled one and 291 is the 0x123 passed in. Text and title
    // rows use the passed colour even when highlighted and disabled; commands and the tick box
    // bring their own. The leading blank and tab are cut from the text and move it 8 px right,
    // from 16 to 24.
    const Case cases[] = {
        {"command", std::make_shared<MenuBarDrawCommand>("Go"), false, false,
         "text Go at (16,42) size 12 font 0 bold 0 centred 0 colour 8396832"},
        {"command highlighted", std::make_shared<MenuBarDrawCommand>("Go"), true, false,
         "text Go at (16,42) size 12 font 0 bold 0 centred 0 colour 8388608 underlined"},
        {"command disabled", std::make_shared<MenuBarDrawCommand>("Go"), false, true,
         "text Go at (16,42) size 12 font 0 bold 0 centred 0 colour 8421504"},
        {"command leading blank", std::make_shared<MenuBarDrawCommand>(" \tGo"), false, false,
         "text Go at (24,42) size 12 font 0 bold 0 centred 0 colour 8396832"},
        {"text keeps its colour", std::make_shared<MenuBarDrawText>("Go"), true, true,
         "text Go at (16,42) size 12 font 0 bold 0 centred 0 colour 291"},
        {"title is bold", std::make_shared<MenuTitleBarDraw>("Go"), true, true,
         "text Go at (16,42) size 12 font 0 bold 1 centred 0 colour 291"},
        {"tick box", std::make_shared<MenuBarDrawCheckbox>("Go", true), true, false,
         "text Go at (16,42) size 12 font 0 bold 0 centred 0 colour 8388608 underlined"},
    };
    for (const Case& c : cases) {
        ImageRecordingDrawing drawing;
        // Row (10,40)-(110,56): centre 48, text 12 high, top 48 - 6; the
        // text starts at the offset 6 from the row's left.
        EXPECT_TRUE(c.drawer->Draw(drawing, c.highlighted, 18, 6, CMRect(10, 30, 110, 100), 12,
                                   CMRect(10, 40, 110, 56), 0x123, c.disabled))
            << c.name;
        // Stops here if nothing was drawn, because front() on an empty vector is undefined. The
        // first call is the one compared since a tick box draws its text before its image.
        ASSERT_FALSE(drawing.calls.empty()) << c.name;
        EXPECT_EQ(drawing.calls.front(), c.expected) << c.name;
    }
}

TEST(ItemMenuRows, SeparatorLineAndIconCentring)
{
    ImageRecordingDrawing drawing;
    // The row is 9 high, so its middle at 44.5 becomes 44, and the line stops 1 px short of each
    // side: 11 to 109 in a row from 10 to 110. Although highlighted, disabled and given 0x123, it
    // is drawn in 12632256, which is 0xC0C0C0.
    MenuBarDrawSeparator().Draw(drawing, true, 18, 6, CMRect(0, 0, 100, 100), 12, CMRect(10, 40, 110, 49), 0x123,
                                true);
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0], "line (11,44)-(109,44) colour 12632256 dash 0 width 1");

    // The icon goes in a cell as wide as the text offset at the menu's left
    // edge, its natural size centred there: 14 px from the edge with the icon
    // column's offset of 28. A missing image draws nothing and fails nothing.
    drawing.calls.clear();
    MenuRadioButtonBarDraw("A", false)
        .Draw(drawing, false, 18, 28, CMRect(200, 30, 300, 100), 12, CMRect(200, 40, 300, 68), 0, false);
    ASSERT_EQ(drawing.calls.size(), 2u);
    EXPECT_EQ(drawing.calls[1], "image radiounselected.png in (200,40,228,68) natural");
    drawing.calls.clear();
    // The cell's width follows the offset: 6 here makes it 200 to 206, where 28 above made it 200
    // to 228.
    DrawMenuRowIcon(drawing, 6, CMRect(200, 30, 300, 100), CMRect(200, 40, 300, 58), "tickboxticked.png");
    EXPECT_EQ(drawing.calls.back(), "image tickboxticked.png in (200,40,206,58) natural");
}

// Whatever the size of a tick box's or radio button's image, the row's text
// starts after it: an image that fits the icon column's cell (28 wide, the
// row's height) is centred there at its natural size; a larger one is
// scaled into the cell, 2 px clear of its sides, so it never reaches the
// text at the cell's right edge.
TEST(ItemMenuRows, RowTextStartsAfterItsImageWhateverTheImagesSize)
{
    struct Case {
        const char* name;
        CMPoint size;
        std::string expected;
    };
    // The cell is 28 by 18, from the offset 28 and the row's 40 to 58. An image of just that size
    // still counts as fitting, and being too large in one direction is enough to scale it: 20 by
    // 24 fits the width but not the height. The scaled image's cell is also 1 px clear at top and
    // bottom, 41 to 57.
    const Case cases[] = {
        {"small", CMPoint(16, 16), "image tickboxticked.png in (200,40,228,58) natural"},
        {"exactly the cell", CMPoint(28, 18), "image tickboxticked.png in (200,40,228,58) natural"},
        {"wider than the column", CMPoint(48, 48), "image tickboxticked.png in (202,41,226,57) fit"},
        {"taller than the row", CMPoint(20, 24), "image tickboxticked.png in (202,41,226,57) fit"},
    };
    for (const Case& c : cases) {
        ImageRecordingDrawing drawing;
        drawing.imageSizes["tickboxticked.png"] = c.size;
        MenuBarDrawCheckbox("Unspecified", true)
            .Draw(drawing, false, 18, 28, CMRect(200, 30, 300, 100), 12, CMRect(200, 40, 300, 58), 0, false);
        ASSERT_EQ(drawing.calls.size(), 2u) << c.name;
        // rfind with position 0 matches at the start of the string or not at all, so this checks
        // the text and its x, 200 + 28 = 228, and leaves the rest of the call open.
        EXPECT_EQ(drawing.calls[0].rfind("text Unspecified at (228,", 0), 0u) << c.name << ": " << drawing.calls[0];
        EXPECT_EQ(drawing.calls[1], c.expected) << c.name;
    }
}

TEST(ItemMenuRows, ClickRoadOfCommandRows)
{
    HeadlessEditor editor;
    TestItemMenu menu;
    int ran = 0;
    auto withCallback = std::make_shared<CAction>([&ran] { ++ran; });
    auto plain = std::make_shared<CAction>();
    menu.m_AddCommand("Callback", withCallback);
    menu.m_AddCommand("Plain", plain);
    menu.m_AddCommand("Nothing", {});

    // A callback is queued in a fresh action each click, never the row's own.
    ASSERT_TRUE(menu.m_rows[0]->m_OnClick(editor));
    ASSERT_TRUE(menu.m_rows[0]->m_OnClick(editor));
    auto queued = DrainQueue(editor);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_NE(queued[0], withCallback);
    EXPECT_NE(queued[0], queued[1]);
    EXPECT_EQ(queued[0]->m_source, "CAction::m_SendToQueue");
    // DrainQueue took the actions out without running them, so ran is still 0 here. Calling the
    // callback by hand shows that the fresh action carries the row's callback; the second queued
    // action is left unrun, hence 1.
    queued[0]->m_callback();
    EXPECT_EQ(ran, 1);

    // Read after the first row's clicks, so that just the plain row's click can account for the
    // rise checked below.
    const int wakeUps = editor.m_wakeUps.load();
    // An action without a callback is queued itself, not copied, and its m_source is set on that
    // shared object.
    ASSERT_TRUE(menu.m_rows[1]->m_OnClick(editor));
    queued = DrainQueue(editor);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], plain);
    EXPECT_EQ(plain->m_source, "CItemMenuCommand::m_OnClick-action");
    EXPECT_GT(editor.m_wakeUps.load(), wakeUps);

    EXPECT_TRUE(menu.m_rows[2]->m_OnClick(editor)) << "handled without an action";
    EXPECT_TRUE(DrainQueue(editor).empty());
}

TEST(ItemMenuRows, DisabledByActionOrOwnFlag)
{
    TestItemMenu menu;
    menu.m_AddCommand("Off", std::make_shared<NeverEnabled>());
    menu.m_AddCommand("On", std::make_shared<CAction>());
    menu.m_AddText("Flagged");
    menu.m_AddCommand("Flag ignored", std::make_shared<CAction>());
    // Row 2 is a text without an action, so its own flag decides. Row 3 has an action, and then
    // the action's answer counts: being enabled, it keeps the row enabled whatever the flag says.
    menu.m_rows[2]->m_disabled = true;
    menu.m_rows[3]->m_disabled = true;
    EXPECT_TRUE(menu.m_rows[0]->m_IsDisabled());
    EXPECT_FALSE(menu.m_rows[1]->m_IsDisabled());
    EXPECT_TRUE(menu.m_rows[2]->m_IsDisabled());
    EXPECT_FALSE(menu.m_rows[3]->m_IsDisabled()) << "the flag never overrides an action";
}

} // namespace
