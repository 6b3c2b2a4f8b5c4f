// The host of the open item menu: row heights by view and device, placement
// beside the target and its arrow, which presses keep the menu open, its
// keys, and a menu opened, clicked and closed on the headless editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/ActionQueue.h"
#include "editor/AppState.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/KeyboardState.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::MenuLayoutBottomRight;
using Tarvex::MenuLayoutFloating;
using tarvex_test::HeadlessEditor;
using tarvex_test::DrainQueue;
using tarvex_test::NeverEnabled;
using tarvex_test::TestItemMenu;

// The key in a cycle of its own that runs no queued action, so that the
// test sees what the key queued.
bool PressKey(HeadlessEditor& editor, ItemMenu& host, const KeyboardState& key)
{
    tarvex_test::HeadlessCycle cycle(editor, false);
    return host.m_OnKey(cycle, key);
}

// One whole frame, as the paint handler draws it after a full redraw.
void Frame(HeadlessEditor& editor)
{
    // Asks for all the work on the main sub layers, including new click lists. Without those, a
    // pointer press after the frame would be tested against outdated areas.
    for (auto& sub : editor.m_layers->m_main.m_subLayers)
        sub.prepare = sub.repaint = sub.clickList = true;
    editor.m_layers->m_overlay.m_prepare = editor.m_layers->m_overlay.m_repaint = true;
    tarvex_test::RecordingDrawing surface;
    // The false keeps queued actions from running, so a frame drawn here shows the effect of
    // drawing alone.
    tarvex_test::HeadlessCycle cycle(editor, false);
    cycle.m_DrawFrame(surface, *editor.m_GetTextMeasurer());
}

// Joins the points in order into one string, so a comparison covers the number of points, their
// order and the starting corner, and a failure prints the whole outline.
std::string PointsText(const std::vector<CRealPoint>& points)
{
    std::string text;
    for (const CRealPoint& p : points)
        text += tarvex_test::PointText(p.m_x, p.m_y);
    return text;
}

// Puts a separator after each of the first commands, as many as asked for. With 10 commands and 3
// separators the menu has 13 rows and ends in a command; with equal numbers it would end in a
// separator, which the layout drops.
std::shared_ptr<TestItemMenu> MenuOfCommands(int commands, int separators = 0)
{
    auto menu = std::make_shared<TestItemMenu>();
    for (int i = 0; i < commands; ++i) {
        menu->m_AddCommand("Row", std::make_shared<CAction>());
        if (i < separators)
            menu->m_AddSeparator();
    }
    return menu;
}

// A touch device gets 36 high rows once the view is 1180 wide or 752 high; one of the two is
// enough. Otherwise rows are 28 and shrink to fit. The shrinking cases fit a reserve of 16: (216 -
// 16) / 10 = 20, and with three separators (230 - 16 - 24) / 10 = 19. A view 100 high would give
// 8, so the lower limit of 18 applies.
TEST(ItemMenuHost, RowHeightsByViewAndDevice)
{
    struct Case {
        const char* name;
        bool touch;
        CMRect client;
        int commands;
        int separators;
        int rowHeight;
    };
    const Case cases[] = {
        {"large screen by width", true, CMRect(0, 0, 1180, 700), 3, 0, 36},
        {"large screen by height", true, CMRect(0, 0, 800, 752), 3, 0, 36},
        {"just below both limits", true, CMRect(0, 0, 1179, 751), 3, 0, 28},
        {"no large layout without the device", false, CMRect(0, 0, 1400, 900), 3, 0, 28},
        {"shrinks to fit", false, CMRect(0, 0, 800, 216), 10, 0, 20},
        {"separators take their 8 first", true, CMRect(0, 0, 800, 230), 10, 3, 19},
        {"never below 18", false, CMRect(0, 0, 800, 100), 10, 0, 18},
    };
    for (const Case& c : cases) {
        HeadlessEditor editor;
        editor.m_touchMode = c.touch;
        editor.m_clientRect = c.client;
        auto menu = MenuOfCommands(c.commands, c.separators);
        ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
        host.m_Layout(editor);
        // The first row starts 4 below the menu's top and the rows follow without gaps, so each
        // top is the sum of the heights before it plus 4.
        int32_t y = 4;
        for (const auto& row : menu->m_rows) {
            EXPECT_EQ(row->m_top, y) << c.name;
            EXPECT_EQ(row->m_height, row->IsSeparator() ? 8 : c.rowHeight) << c.name;
            y += row->m_height;
        }
    }
}

TEST(ItemMenuHost, LayoutDropsATrailingSeparatorAndSetsMargins)
{
    HeadlessEditor editor;
    auto menu = std::make_shared<TestItemMenu>();
    menu->m_AddCommand("Delete", std::make_shared<CAction>());
    menu->m_AddSeparator();
    ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
    host.m_Layout(editor);
    // The separator is removed from the menu's own row list, not just left undrawn, so code that
    // keeps row indexes across a layout must allow for a shorter list.
    ASSERT_EQ(menu->m_rows.size(), 1u);
    // "Delete" is 7 px wide in the test measurer: W = 7 + 12 + 8.
    EXPECT_EQ(menu->m_menuRect.m_Width(), 27);
    EXPECT_EQ(menu->m_rows[0]->m_left, 12);
    // The row is 16 narrower than the menu: 11 of the 27.
    EXPECT_EQ(menu->m_rows[0]->m_width, 27 - 16);
    EXPECT_EQ(host.m_targetRect, menu->target);

    // An empty target leaves the last one the host knew.
    menu->target = CMRect();
    host.m_Layout(editor);
    // Compared with the literal rectangle because menu->target is empty by now. The menu thus
    // keeps a place to point at when its target has no area for the moment.
    EXPECT_EQ(host.m_targetRect, CMRect(100, 100, 140, 140));
}

// One command row 80 wide and 28 high: the menu is 100 by 32.
std::shared_ptr<TestItemMenu> PlacedMenu()
{
    // The sizes are written by hand because these tests call PlaceMenu without a layout, and so do
    // not depend on text measuring.
    auto menu = MenuOfCommands(1);
    auto& row = *menu->m_rows.front();
    row.m_top = 4;
    row.m_height = 28;
    row.m_width = 80;
    return menu;
}

// For the target (400,300)-(440,340), mode 0 puts the left side at 440 + 20 = 460 and centres on y
// 320, so the top is 320 - 16 = 304. Mode 1 centres on x 420 and ends 36 above the target, at 264.
// Mode 2 ends 20 left of it, at 380. An unknown mode gives an empty rectangle.
TEST(ItemMenuHost, PlacementAtEachViewEdge)
{
    struct Case {
        const char* name;
        int32_t mode;
        CMRect view;
        CMRect target;
        CMRect expected;
    };
    // Menus are kept 8 inside this view: a top of 5 - 16 = -11 becomes 8, and the lowest bottom is
    // 600 - 8 = 592. Mode 1 at the left edge is the exception and goes to 0. In mode 0 a target
    // ending at 940 would need 960 + 100 = 1060, beyond 1000, so the menu changes sides and starts
    // at 900 - 20 - 100 = 780.
    const CMRect view(0, 0, 1000, 600);
    const Case cases[] = {
        {"right of the target", 0, view, CMRect(400, 300, 440, 340), CMRect(460, 304, 560, 336)},
        {"right, kept below the top", 0, view, CMRect(400, 0, 440, 10), CMRect(460, 8, 560, 40)},
        {"right, kept above the bottom", 0, view, CMRect(400, 590, 440, 600), CMRect(460, 560, 560, 592)},
        {"right edge: left of the target", 0, view, CMRect(900, 0, 940, 10), CMRect(780, 8, 880, 40)},
        {"above the target", 1, view, CMRect(400, 300, 440, 340), CMRect(370, 232, 470, 264)},
        {"above, at the left edge", 1, view, CMRect(0, 300, 40, 340), CMRect(0, 232, 100, 264)},
        {"above, at the right edge", 1, view, CMRect(960, 300, 1000, 340), CMRect(892, 232, 992, 264)},
        {"left of the target", 2, view, CMRect(400, 300, 440, 340), CMRect(280, 304, 380, 336)},
        {"left, at the left edge", 2, view, CMRect(50, 300, 90, 340), CMRect(8, 304, 108, 336)},
        {"left, kept below the top", 2, view, CMRect(400, 0, 440, 10), CMRect(280, 8, 380, 40)},
        {"left, kept above the bottom", 2, view, CMRect(400, 590, 440, 600), CMRect(280, 560, 380, 592)},
        {"left, taller than the view: centred", 2, CMRect(0, 0, 1000, 40), CMRect(400, 0, 440, 10),
         CMRect(280, 4, 380, 36)},
        {"no such mode", 3, view, CMRect(400, 300, 440, 340), CMRect()},
    };
    for (const Case& c : cases) {
        auto menu = PlacedMenu();
        // A new layout per case, since a layout keeps its first placement and would return it for
        // the cases that follow.
        MenuLayoutFloating layout(c.mode);
        EXPECT_EQ(layout.PlaceMenu(*menu, nullptr, c.view, c.target, false), c.expected) << c.name;
    }
    // The icon column widens the menu by 28.
    auto menu = PlacedMenu();
    MenuLayoutFloating layout(0);
    EXPECT_EQ(layout.PlaceMenu(*menu, nullptr, view, CMRect(400, 300, 440, 340), true).m_Width(), 128);
}

// A target that moves while its menu is open must not drag the menu along; a new place is worked
// out after ResetPlacement.
TEST(ItemMenuHost, PlacementIsKeptUntilReset)
{
    for (int32_t mode : {0, 1, 2}) {
        auto menu = PlacedMenu();
        MenuLayoutFloating layout(mode);
        const CMRect view(0, 0, 1000, 600);
        const CMRect first = layout.PlaceMenu(*menu, nullptr, view, CMRect(400, 300, 440, 340), false);
        // Another target, yet the first rectangle is expected.
        EXPECT_EQ(layout.PlaceMenu(*menu, nullptr, view, CMRect(200, 100, 240, 140), false), first) << mode;
        layout.ResetPlacement();
        // In mode 0 the menu now goes from (460,304) to (260,104), beside the second target.
        EXPECT_NE(layout.PlaceMenu(*menu, nullptr, view, CMRect(200, 100, 240, 140), false), first) << mode;
    }
}

// The outline runs clockwise from the top left corner: four corners and three arrow points, with a
// base 16 wide and a tip 16 outside the edge. The tip aims at the target's centre but stays 32
// from a corner: centre 110 on a menu starting at 100 becomes 132. A side of 50 has no room for 32
// at both ends, so the tip goes to its middle, 125.
TEST(ItemMenuHost, ArrowKeepsClearOfCorners)
{
    struct Case {
        const char* name;
        int32_t mode;
        CMRect menu;
        CMRect target;
        std::string expected;
    };
    const Case cases[] = {
        {"above: limited 32 from the left corner", 1, CMRect(100, 100, 300, 150), CMRect(100, 200, 120, 220),
         "(100,100)(300,100)(300,150)(140,150)(132,166)(124,150)(100,150)"},
        {"above: narrow menu, middle", 1, CMRect(100, 100, 150, 150), CMRect(0, 200, 20, 220),
         "(100,100)(150,100)(150,150)(133,150)(125,166)(117,150)(100,150)"},
        {"right of target: arrow on the left edge", 0, CMRect(100, 100, 300, 300), CMRect(0, 110, 20, 130),
         "(100,100)(300,100)(300,300)(100,300)(100,140)(84,132)(100,124)"},
        {"left of target: arrow on the right edge", 2, CMRect(100, 100, 300, 300), CMRect(400, 190, 420, 210),
         "(100,100)(300,100)(300,192)(316,200)(300,208)(300,300)(100,300)"},
        {"low menu: middle of the side", 2, CMRect(100, 100, 300, 150), CMRect(400, 0, 420, 20),
         "(100,100)(300,100)(300,117)(316,125)(300,133)(300,150)(100,150)"},
    };
    for (const Case& c : cases) {
        MenuLayoutFloating layout(c.mode);
        EXPECT_EQ(PointsText(layout.GetPointerShape(c.menu, c.target)), c.expected) << c.name;
    }
    // The same menu and target as in the first case, but this layout leaves the tip at the
    // target's centre, 110, though that is 10 from the corner.
    MenuLayoutBottomRight bottomRight;
    EXPECT_EQ(PointsText(bottomRight.GetPointerShape(CMRect(100, 100, 300, 150), CMRect(100, 200, 120, 220))),
              "(100,100)(300,100)(300,150)(118,150)(110,166)(102,150)(100,150)")
        << "not limited";
}

// The decision goes by what was pressed and not by where: all the click items share one rectangle.
// The menu, its rows and its own target keep it open; another object, another menu or a row of
// another menu does not.
TEST(ItemMenuHost, PressesThatKeepTheMenuOpen)
{
    auto menu = MenuOfCommands(2);
    auto own = std::make_shared<CQVRObject>();
    auto other = std::make_shared<CQVRObject>();
    auto otherMenu = MenuOfCommands(1);
    // A plain pointer that owns nothing; own has to stay alive for as long as the host may compare
    // against it.
    menu->ownTarget = own.get();
    ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
    const CMRect rect(0, 0, 10, 10);
    EXPECT_TRUE(host.m_KeepsMenuOpen(ItemMenuClickItem(menu, rect)));
    EXPECT_TRUE(host.m_KeepsMenuOpen(MenuTextClickItem(menu->m_rows[1], rect)));
    EXPECT_TRUE(host.m_KeepsMenuOpen(ItemMenuClickItem(own, rect))) << "the menu's own target";
    EXPECT_FALSE(host.m_KeepsMenuOpen(ItemMenuClickItem(other, rect)));
    EXPECT_FALSE(host.m_KeepsMenuOpen(ItemMenuClickItem(otherMenu, rect)));
    EXPECT_FALSE(host.m_KeepsMenuOpen(MenuTextClickItem(otherMenu->m_rows[0], rect)));
}

// Disabled commands and separators get no click item of their own, so a press on one finds the
// menu's background underneath. The title does get one although it runs nothing here.
TEST(ItemMenuHost, ClickItemsOfEnabledRowsOnly)
{
    HeadlessEditor editor;
    auto menu = std::make_shared<TestItemMenu>();
    menu->m_AddTitle("Door");
    menu->m_AddCommand("Off", std::make_shared<NeverEnabled>());
    menu->m_AddSeparator();
    menu->m_AddCommand("On", std::make_shared<CAction>());
    ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
    host.m_Layout(editor);
    CClickList list;
    // Items are added from back to front: the background first, then the rows in menu order. The
    // row areas come from the layout, which therefore has to run before this.
    host.m_AddClickItems(editor, list);
    // The menu's background, the title and the enabled command.
    ASSERT_EQ(list.m_GetItems().size(), 3u);
    EXPECT_TRUE(list.m_GetItems()[0]->m_IsInMenu(menu.get()));
    EXPECT_TRUE(list.m_GetItems()[1]->m_IsForMenuRow(menu->m_rows[0].get()));
    EXPECT_TRUE(list.m_GetItems()[2]->m_IsForMenuRow(menu->m_rows[3].get()));
}

// used is what m_OnKey returns, kept apart from queued because a key can be taken by the menu
// without running anything.
struct KeyCase {
    const char* name;
    KeyboardState::Kind key;
    bool used;
    // Text of the row whose action is queued; empty: none.
    std::string queued;
};

// The rows are arranged so that the first match is the wrong one: Enter has to pass two disabled
// commands to reach "Open", and Delete has to pass a disabled "Delete" to reach the enabled one.
TEST(ItemMenuHost, KeysOnEnabledAndDisabledRows)
{
    const KeyCase cases[] = {
        {"Enter: first enabled command", KeyboardState::Enter, true, "Open"},
        {"Delete: first enabled delete row", KeyboardState::Delete, true, "Delete"},
        {"Backspace as Delete", KeyboardState::Backspace, true, "Delete"},
        {"Up is not the menu's", KeyboardState::Up, false, ""},
        {"Down is not the menu's", KeyboardState::Down, false, ""},
    };
    for (const KeyCase& c : cases) {
        HeadlessEditor editor;
        auto menu = std::make_shared<TestItemMenu>();
        menu->m_AddTitle("Door");
        menu->m_AddCommand("Greyed", std::make_shared<NeverEnabled>());
        menu->m_AddCommand("Delete", std::make_shared<NeverEnabled>());
        menu->m_AddCommand("Open", std::make_shared<CAction>());
        menu->m_AddCommand("Delete", std::make_shared<CAction>());
        ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
        KeyboardState key;
        key.m_kind = c.key;
        const bool used = PressKey(editor, host, key);
        EXPECT_EQ(used, c.used) << c.name;
        const auto queued = DrainQueue(editor);
        // Ends the case here, as the lookup below reads queued[0].
        if (c.queued.empty()) {
            EXPECT_TRUE(queued.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(queued.size(), 1u) << c.name;
        // Found by the action's identity, because two rows are called "Delete" and the text would
        // not tell which one was chosen.
        const auto found = std::find_if(menu->m_rows.begin(), menu->m_rows.end(), [&](const auto& row) {
            return row->m_action == queued[0];
        });
        ASSERT_NE(found, menu->m_rows.end()) << c.name;
        EXPECT_EQ((*found)->GetText(), c.queued) << c.name;
        EXPECT_FALSE((*found)->m_IsDisabled()) << c.name;
    }
}

// With nothing enabled to run, Enter still counts as used and so goes no further, while Delete is
// handed back to the caller.
TEST(ItemMenuHost, KeysWithOnlyDisabledRowsRunNothing)
{
    HeadlessEditor editor;
    auto menu = std::make_shared<TestItemMenu>();
    menu->m_AddCommand("Delete", std::make_shared<NeverEnabled>());
    ItemMenu host(menu, std::make_unique<MenuLayoutFloating>(0));
    for (KeyboardState::Kind kind : {KeyboardState::Enter, KeyboardState::Delete, KeyboardState::Left}) {
        KeyboardState key;
        key.m_kind = kind;
        const bool used = PressKey(editor, host, key);
        EXPECT_EQ(used, kind != KeyboardState::Delete) << kind;
        EXPECT_TRUE(DrainQueue(editor).empty()) << kind;
    }
    // Left is passed on to the menu itself; Enter and Delete do not reach its arrow handling.
    EXPECT_EQ(menu->arrowKeys, std::vector<KeyboardState::Kind>{KeyboardState::Left});
}

// Escape does not close the menu at once: it queues an action, and the menu is still open until
// that action runs.
TEST(ItemMenuHost, EscapeQueuesTheCloseThatDropsTheCurrentItem)
{
    HeadlessEditor editor;
    // The menu services have to be installed before a menu can be opened through the editor.
    InstallItemMenus(editor);
    auto menu = MenuOfCommands(1);
    OpenItemMenu(editor, menu, std::make_unique<MenuLayoutFloating>(0), nullptr);
    ASSERT_TRUE(editor.m_itemMenu);
    KeyboardState key;
    key.m_kind = KeyboardState::Escape;
    PressKey(editor, *editor.m_itemMenu, key);
    auto queued = DrainQueue(editor);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->m_source, "Menu::m_OnKeyEsc");
    EXPECT_TRUE(editor.m_itemMenu) << "the menu goes when the action runs";
    // PressKey ran no queued action and DrainQueue took this one out of the queue, so the test has
    // to run it by hand.
    tarvex_test::HeadlessCycle cycle(editor, false);
    EXPECT_TRUE(queued[0]->RunAction(cycle));
    EXPECT_FALSE(editor.m_itemMenu);
}

// Goes the whole way of a click: build, layout and drawing, press and release, scheduled passes,
// action.
TEST(ItemMenuHost, MenuOpenedClickedAndClosed)
{
    HeadlessEditor editor;
    InstallItemMenus(editor);
    int ran = 0;
    auto menu = std::make_shared<TestItemMenu>();
    // A row that must not survive the opening. If it did, the count below would be 3 instead of 2.
    menu->m_AddCommand("Left over", std::make_shared<CAction>());
    menu->build = [&ran](TestItemMenu& built) {
        built.m_AddTitle("Door");
        built.m_AddCommand("Run", std::make_shared<CAction>([&ran] { ++ran; }));
    };
    // Opening clears what the menu held before it builds its rows.
    OpenItemMenu(editor, menu, std::make_unique<MenuLayoutFloating>(0), nullptr);
    ASSERT_EQ(menu->m_rows.size(), 2u);
    // The frame places the menu and fills the click list; before it there is no rectangle to aim
    // at and nothing for a press to hit.
    Frame(editor);
    const CMRect rect = editor.m_GetItemMenuServices().m_GetItemMenuRect(editor);
    ASSERT_FALSE(rect.m_IsEmpty());
    EXPECT_EQ(rect.m_left, menu->target.m_right + 20);

    // A row's position is relative to its menu, so it needs the menu's rectangle to become a point
    // on the screen.
    const CMRect row = menu->m_rows[1]->m_GetScreenRect(rect);
    const CMPoint middle((row.m_left + row.m_right) / 2, (row.m_top + row.m_bottom) / 2);
    editor.m_PointerPress(middle);
    editor.m_PointerRelease(middle);
    // The press and release leave work scheduled; the effect is checked after these passes have
    // run.
    editor.m_RunScheduledPasses();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(editor.m_itemMenu) << "a click on a row keeps the menu";

    // A press on nothing closes it.
    editor.m_PointerPress(CMPoint(rect.m_right + 300, rect.m_bottom + 200));
    // The point lies 300 right of the menu and 200 below it, and the target is on the menu's left,
    // so neither of them is hit.
    editor.m_PointerRelease(CMPoint(rect.m_right + 300, rect.m_bottom + 200));
    editor.m_RunScheduledPasses();
    EXPECT_FALSE(editor.m_itemMenu);
}

// Nobody has to close a menu when its target disappears: the next frame notices that the menu is
// no longer valid and removes it.
TEST(ItemMenuHost, MenuOfAGoneTargetGoesAtTheNextFrame)
{
    HeadlessEditor editor;
    InstallItemMenus(editor);
    auto menu = MenuOfCommands(1);
    // Opening clears the row made by MenuOfCommands, so the callback has to supply it again.
    menu->build = [](TestItemMenu& built) { built.m_AddCommand("Row", std::make_shared<CAction>()); };
    OpenItemMenu(editor, menu, std::make_unique<MenuLayoutFloating>(0), nullptr);
    Frame(editor);
    // Shows that a frame alone does not close a valid menu, so the closing below is due to the
    // flag.
    ASSERT_TRUE(editor.m_itemMenu);
    menu->valid = false;
    Frame(editor);
    EXPECT_FALSE(editor.m_itemMenu);
}

// Guards against menu state shared between editors, such as a static: opening in one must leave
// the other without a menu.
TEST(ItemMenuHost, TwoEditorsKeepTheirOwnMenus)
{
    HeadlessEditor first;
    HeadlessEditor second;
    InstallItemMenus(first);
    InstallItemMenus(second);
    // Compares addresses, so two equal but separate service objects pass and one shared object
    // fails.
    EXPECT_NE(&first.m_GetItemMenuServices(), &second.m_GetItemMenuServices());
    auto menu = std::make_shared<TestItemMenu>();
    menu->build = [](TestItemMenu& built) { built.m_AddCommand("Row", std::make_shared<CAction>()); };
    OpenItemMenu(first, menu, std::make_unique<MenuLayoutFloating>(0), nullptr);
    EXPECT_NE(first.m_GetItemMenuServices().m_GetItemMenu(first), nullptr);
    EXPECT_EQ(second.m_GetItemMenuServices().m_GetItemMenu(second), nullptr);
}

} // namespace
