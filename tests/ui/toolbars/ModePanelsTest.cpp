// The mode panels as built: what they read from the left, their widths by
// text and with the larger texts of tablets, the switch group with and
// without "allowLidar", which key runs which action, and the drawing
// panels' links while an outline is dragged.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "editor/menus/FittingMenus.h"
#include "editor/rooms/QuickDraw.h"
#include "tests/ui/toolbars/ModePanelFixture.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using tarvex_test::PanelTestMeasurer;
using tarvex_test::ReadPanel;
using Texts = std::vector<std::string>;

// A byte of a 12-point text is 3 pixels wide, of an 18-point one 4.5.
int32_t W(const std::string& text, double size = 12, bool bold = false)
{
    // The width is cut to whole pixels once per text, not per byte: "LiDAR" in bold is 5 * 12 / 4
    // * 1.5 = 22.5 and gives 22. Texts a panel measures separately must therefore be added up
    // separately here too.
    return PanelTestMeasurer::Width(text, size, bold);
}

// Builds panels on their own, without making them the top toolbar, and looks at what they hold
// after layout or at the actions they put in the queue. The tests never run those actions, so one
// set-up can serve many panels. Tools the panels refer to have to be started first.
struct Panels : tarvex_test::ModePanelScene {
    // A floor with a room, its mesh built, QuickDraw running on it.
    quickdraw::QuickDraw& StartQuickDraw()
    {
        addRectangle(0, 0, 4000, 3000);
        buildMesh();
        tools->m_StartQuickDraw(editor);
        // The tools own this object; the reference does not keep it alive, so it may be used only
        // while that QuickDraw stays installed.
        return *tools->m_GetQuickDraw();
    }
    void LargerTexts()
    {
        // Changes the test's editor for good, so panels laid out afterwards are measured with
        // 18-point texts; sizes meant for 12 points have to be checked before this call.
        editor.m_touchMode = true;
        editor.m_featureSwitches[tarvex_test::s_testLargerToolbarsSwitch] = true;
    }
    template <class Panel, class... Args> std::shared_ptr<Panel> Laid(Args&&... args)
    {
        // The editor always goes first to the constructor and the remaining arguments follow.
        // LayPanel then builds those panels that need it before the layout, so the result can be
        // read at once.
        auto panel = std::make_shared<Panel>(editor, std::forward<Args>(args)...);
        tarvex_test::LayPanel(editor, *panel);
        return panel;
    }
    std::vector<std::shared_ptr<CAction>> Queued()
    {
        // Takes the actions off without running them, so they can be examined and nothing changes
        // in the editor. The queue is empty afterwards.
        std::vector<std::shared_ptr<CAction>> taken;
        std::shared_ptr<CAction> action;
        while (editor.m_actionQueue->m_TryPopFront(action))
            taken.push_back(action);
        return taken;
    }
};

TEST_F(Panels, QuickDrawReadsFromTheLeftAndIsAsWideAsItsTexts)
{
    auto& quickDraw = StartQuickDraw();
    const std::string hint = "Click and hold to start, or type sizes";
    const auto panel = Laid<UITTQuickDraw>(quickDraw);
    EXPECT_EQ(panel->m_name, "UITTQuickDraw");
    // With 12-point texts this is 114 + 20 + 66 + 20 + 18 = 238 plus the frame, where each 20 is
    // the room taken by a bullet.
    EXPECT_EQ(ReadPanel(*panel), (Texts{hint, "*", "[Switch to wall-by-wall]", "*", "[Cancel]"}));
    EXPECT_EQ(panel->m_root->m_fixedWidth,
              W(hint) + 20 + W("Switch to wall-by-wall") + 20 + W("Cancel") + s_panelFrameWidth);
    EXPECT_EQ(panel->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 12 + 18);

    // With "allowLidar": the four fixed words measured bold, the LiDAR link
    // built but disabled on a device without the sensor.
    editor.m_featureSwitches[tarvex_test::s_testAllowLidarSwitch] = true;
    // A new panel is laid out after each change of a switch, so its links and widths are made
    // under the new setting.
    const auto lidar = Laid<UITTQuickDraw>(quickDraw);
    EXPECT_EQ(ReadPanel(*lidar),
              (Texts{hint, "*", "Switch to ", "[LiDAR]", " or ", "[Wall-by-Wall]", "*", "[Cancel]"}));
    // The group adds 45 + 22 + 18 + 54 = 139, so the whole is 114 + 20 + 139 + 20 + 18 = 311 plus
    // the frame. Cancel is outside the group and keeps its normal weight.
    EXPECT_EQ(lidar->m_root->m_fixedWidth,
              W(hint) + 20 + W("Switch to ", 12, true) + W("LiDAR", 12, true) + W(" or ", 12, true)
                  + W("Wall-by-Wall", 12, true) + 20 + W("Cancel") + s_panelFrameWidth);
    EXPECT_FALSE(tarvex_test::LinkOf(*lidar, "LiDAR")->m_IsEnabled(editor));
    EXPECT_TRUE(tarvex_test::LinkOf(*lidar, "Wall-by-Wall")->m_IsEnabled(editor));

    // Texts of tablets half as large again: wider and higher (and on a
    // touch screen QuickDraw asks for a tap).
    LargerTexts();
    editor.m_featureSwitches[tarvex_test::s_testAllowLidarSwitch] = false;
    const auto large = Laid<UITTQuickDraw>(quickDraw);
    EXPECT_EQ(ReadPanel(*large).front(), "Tap and hold to start");
    // At 18 points the hint is 21 * 4.5 = 94.5, cut to 94, which gives 94 + 20 + 99 + 20 + 27 =
    // 260 plus the frame. The bullets keep their 20 pixels.
    EXPECT_EQ(large->m_root->m_fixedWidth,
              W("Tap and hold to start", 18) + 20 + W("Switch to wall-by-wall", 18) + 20 + W("Cancel", 18)
                  + s_panelFrameWidth);
    EXPECT_EQ(large->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 18 + 18);
}

// The same panel is laid out twice, before and during the drag, since the hint, the width and the
// enabled links all have to follow the tool's state. Cancel stays usable so that the user can
// still get out.
TEST_F(Panels, QuickDrawShowsTheDragHintAndDisablesBothSwitchesWhileAnOutlineIsDragged)
{
    auto& quickDraw = StartQuickDraw();
    editor.m_featureSwitches[tarvex_test::s_testAllowLidarSwitch] = true;
    const auto panel = Laid<UITTQuickDraw>(quickDraw);
    // The point lies away from the room at the origin, so the press starts a new outline; the
    // assertion after it makes sure that it did.
    tools->m_QuickDrawPress(editor, CMPoint(6000, 6000));
    ASSERT_TRUE(quickDraw.m_pressed);
    // The layout builds the panel again, which is why the links are looked up afresh below instead
    // of being kept from before.
    tarvex_test::LayPanel(editor, *panel);
    EXPECT_EQ(ReadPanel(*panel).front(), "Drag to size");
    // The width follows the shorter hint: 36 + 20 + 139 + 20 + 18 = 233 plus the frame.
    EXPECT_EQ(panel->m_root->m_fixedWidth,
              W("Drag to size") + 20 + W("Switch to ", 12, true) + W("LiDAR", 12, true) + W(" or ", 12, true)
                  + W("Wall-by-Wall", 12, true) + 20 + W("Cancel") + s_panelFrameWidth);
    EXPECT_FALSE(tarvex_test::LinkOf(*panel, "Wall-by-Wall")->m_IsEnabled(editor));
    EXPECT_FALSE(tarvex_test::LinkOf(*panel, "LiDAR")->m_IsEnabled(editor));
    EXPECT_TRUE(tarvex_test::LinkOf(*panel, "Cancel")->m_IsEnabled(editor));
}

// This panel has no hint; its first entry is itself a link. The switch names QuickDraw as the
// other tool, where QuickDraw's own panel names wall-by-wall.
TEST_F(Panels, RoomCreatorReadsFromTheLeftWithAndWithoutLidar)
{
    fromScratch();
    const auto panel = Laid<UITTRoomCreator>(c());
    EXPECT_EQ(panel->m_name, "tt_roomcreator");
    EXPECT_EQ(ReadPanel(*panel), (Texts{"[Undo last corner]", "*", "[Switch to QuickDraw]", "*", "[Cancel]"}));
    // Here 48 + 20 + 57 + 20 + 18 = 163 plus the frame.
    EXPECT_EQ(panel->m_root->m_fixedWidth,
              W("Undo last corner") + 20 + W("Switch to QuickDraw") + 20 + W("Cancel") + s_panelFrameWidth);

    editor.m_featureSwitches[tarvex_test::s_testAllowLidarSwitch] = true;
    const auto lidar = Laid<UITTRoomCreator>(c());
    EXPECT_EQ(ReadPanel(*lidar),
              (Texts{"[Undo last corner]", "*", "Switch to ", "[LiDAR]", " or ", "[QuickDraw]", "*", "[Cancel]"}));
    EXPECT_FALSE(tarvex_test::LinkOf(*lidar, "LiDAR")->m_IsEnabled(editor));
}

// textWidth covers the texts and the bullets between them, but neither the gap before the button
// nor the button, which the test adds for every row.
struct AddItemRow {
    Texts texts;
    Texts read;
    int32_t textWidth;
};

// One to three texts are shown with a bullet between neighbours. None at all or a fourth one
// leaves just the button, so too long a list is dropped whole and not cut to three.
TEST_F(Panels, AddItemShowsOneToThreeTextsAndAlwaysCancel)
{
    const std::vector<AddItemRow> rows = {
        {{}, {"<Cancel>"}, 0},
        {{"Door"}, {"Door", "<Cancel>"}, W("Door")},
        {{"Door", "Drag"}, {"Door", "*", "Drag", "<Cancel>"}, W("Door") + 20 + W("Drag")},
        {{"Door", "Drag", "Drop"},
         {"Door", "*", "Drag", "*", "Drop", "<Cancel>"},
         W("Door") + 20 + W("Drag") + 20 + W("Drop")},
        {{"Door", "Drag", "Drop", "Turn"}, {"<Cancel>"}, 0},
    };
    for (const AddItemRow& row : rows) {
        const auto panel = Laid<UITTAddItem>(row.texts);
        // The button's caption is measured in the panel's own button style, not at the 12 points
        // of the texts, so the expected width follows a change of that style.
        const TextStyle caption = panel->m_GetStyle().m_normalButtons.m_captionStyle;
        const int32_t button = W("Cancel", caption.m_size, caption.m_weight == 1) + 16;
        EXPECT_EQ(panel->m_name, "tt_withcancel");
        EXPECT_EQ(ReadPanel(*panel), row.read) << row.texts.size();
        // The gap of 8 before the button is there even with no text. For three four-letter texts
        // the first term is 12 + 20 + 12 + 20 + 12 = 76.
        EXPECT_EQ(panel->m_root->m_fixedWidth, row.textWidth + 8 + button + s_panelFrameWidth) << row.texts.size();
        EXPECT_EQ(panel->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 30);
    }
}

// Both variants carry the same name and the same copy links but size themselves differently: the
// QuickDraw one adds up its texts, the wall-by-wall one has a fixed width.
TEST_F(Panels, NewFloorPanelsReadFromTheLeftAndKeepTheirSizes)
{
    auto& quickDraw = StartQuickDraw();
    const std::string hint = "Click to start or type sizes";
    const Texts copy = {"Copy floor:", "[Whole floor]", "or", "[Choose rooms]"};
    const auto quick = Laid<UITTNewFloorQuickDraw>(quickDraw);
    EXPECT_EQ(quick->m_name, "UITTRoomAdderNewFloor");
    Texts read = {hint, "*"};
    read.insert(read.end(), copy.begin(), copy.end());
    read.insert(read.end(), {"*", "[Switch to wall-by-wall]", "*", "[Cancel]"});
    EXPECT_EQ(ReadPanel(*quick), read);
    // The four words of the copy a space apart.
    const int32_t width = W(hint) + 20 + W("Copy floor:") + W("Whole floor") + W("or") + W("Choose rooms") + 3 * W(" ")
        + 20 + W("Switch to wall-by-wall") + 20 + W("Cancel") + s_panelFrameWidth;
    EXPECT_EQ(quick->m_root->m_fixedWidth, width);
    EXPECT_EQ(quick->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 30);

    // The wall-by-wall panels need a creator to refer to, so one has to run before c() is handed
    // to them.
    fromScratch();
    const auto wallByWall = Laid<UITTNewFloorWallByWall>(c());
    EXPECT_EQ(wallByWall->m_name, "UITTRoomAdderNewFloor");
    read = {"Choose a start point", "*"};
    read.insert(read.end(), copy.begin(), copy.end());
    read.insert(read.end(), {"*", "[Switch to QuickDraw]", "*", "[Cancel]"});
    EXPECT_EQ(ReadPanel(*wallByWall), read);
    EXPECT_EQ(wallByWall->m_root->m_fixedWidth, 650);

    // Larger texts: the QuickDraw variant grows in width only, the
    // wall-by-wall one keeps its 650 pixels; neither has a LiDAR link there.
    LargerTexts();
    const auto largeQuick = Laid<UITTNewFloorQuickDraw>(quickDraw);
    // Only growth is asked for; the height check after it shows that the row stays at 30 whatever
    // the text size.
    EXPECT_GT(largeQuick->m_root->m_fixedWidth, width);
    EXPECT_EQ(largeQuick->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 30);
    editor.m_featureSwitches[tarvex_test::s_testAllowLidarSwitch] = true;
    const auto largeWallByWall = Laid<UITTNewFloorWallByWall>(c());
    EXPECT_EQ(largeWallByWall->m_root->m_fixedWidth, 650);
    EXPECT_FALSE(tarvex_test::LinkOf(*largeWallByWall, "LiDAR"));
}

TEST_F(Panels, ModePanelsReadFromTheLeft)
{
    // The size check works on one particular room, so the fixture's room is set before that panel
    // is built.
    room = addRectangle(0, 0, 4000, 3000);
    EXPECT_EQ(ReadPanel(*Laid<UITTCheckSizes>(room)),
              (Texts{"Drag arrow heads to the right places to set the measurements shown in the room", "<Done>"}));
    EXPECT_EQ(ReadPanel(*Laid<UITTCompass>()),
              (Texts{"Drag the N to set the direction", "*", "The compass will show beside the plan", "<Done>"}));
    EXPECT_EQ(ReadPanel(*Laid<UITTEmptyFloor>()), (Texts{"[Add a room]", "*", "[Delete this floor]"}));
    EXPECT_EQ(ReadPanel(*Laid<UITTFloorViewEnergy>()),
              (Texts{"Energy view - tap a size for options, or a room to set extensions", "<Done>"}));
    fromScratch();
    const auto copy = Laid<UITTCopyRoomBelow>(c());
    EXPECT_EQ(ReadPanel(*copy), (Texts{"Tap on the rooms you want to copy", "<Finish>"}));
    // The vector's element type lets two different panels share the size checks; both are fixed at
    // 650 and do not follow their texts.
    for (const auto& panel : std::vector<std::shared_ptr<TopPanel>>{copy, Laid<UITTEmptyFloor>()}) {
        EXPECT_EQ(panel->m_root->m_fixedWidth, 650);
        EXPECT_EQ(panel->m_root->m_fixedHeight, GetToolbarEdgeMargin(editor) + 30);
    }
}

// Which key presses which element of which panel: the action it queues, or
// none. (Esc on the energy panel: the scenarios, since its switch is
// disabled while a room tool runs.)
struct KeyRow {
    // isExpected is given the first action queued by the key, or null when the key queued nothing,
    // so one table can hold both kinds of row.
    const char* panel;
    const char* key;
    std::function<bool(const CAction*)> isExpected;
};

template <class Action> std::function<bool(const CAction*)> Is()
{
    // typeid compares the exact class, so an action derived from the expected one does not pass.
    // The null test must come first, because typeid on a null pointer's target throws.
    return [](const CAction* action) { return action != nullptr && typeid(*action) == typeid(Action); };
}
std::function<bool(const CAction*)> Nothing()
{
    return [](const CAction* action) { return action == nullptr; };
}

// Panels with a closing button or a Cancel of their own answer one key, and the other key must do
// nothing. Both QuickDraw panels leave Esc alone even though they show a Cancel link.
TEST_F(Panels, EscAndEnterRunTheirPanelsActions)
{
    auto& quickDraw = StartQuickDraw();
    room = floor->m_rooms.front();
    fromScratch();
    // The makers capture by reference and run once per row, so each key meets a fresh panel, and
    // the room and tools set up above have to last through the loop.
    const std::map<std::string, std::function<std::shared_ptr<CppUIMain2>()>> makers = {
        {"add item", [&] { return Laid<UITTAddItem>(Texts{"Door"}); }},
        {"check sizes", [&] { return Laid<UITTCheckSizes>(room); }},
        {"compass", [&] { return Laid<UITTCompass>(); }},
        {"copy rooms", [&] { return Laid<UITTCopyRoomBelow>(c()); }},
        {"room creator", [&] { return Laid<UITTRoomCreator>(c()); }},
        {"new floor wall by wall", [&] { return Laid<UITTNewFloorWallByWall>(c()); }},
        {"quickdraw", [&] { return Laid<UITTQuickDraw>(quickDraw); }},
        {"new floor quickdraw", [&] { return Laid<UITTNewFloorQuickDraw>(quickDraw); }},
        {"empty floor", [&] { return Laid<UITTEmptyFloor>(); }},
    };
    const std::vector<KeyRow> rows = {
        {"add item", "Esc", Is<UITTAddItem::AddItemCancel>()},
        {"add item", "Enter", Nothing()},
        {"check sizes", "Enter", Is<UITTCheckSizes::Finish>()},
        {"check sizes", "Esc", Nothing()},
        {"compass", "Enter", Is<RoomItemCompassMenu::EditCompass>()},
        {"copy rooms", "Enter", Is<roomcreator::RoomCreator::CloseRoomCreator>()},
        {"room creator", "Esc", Is<UITTRoomCreator::Cancel>()},
        {"new floor wall by wall", "Esc", Is<UITTNewFloorWallByWall::Cancel>()},
        {"quickdraw", "Esc", Nothing()},
        {"new floor quickdraw", "Esc", Nothing()},
        {"empty floor", "Esc", Nothing()},
        {"empty floor", "Enter", Nothing()},
    };
    for (const KeyRow& row : rows) {
        // Empties the queue before the key is pressed, so an action left by the set-up cannot be
        // taken for the key's own.
        Queued();
        const auto panel = makers.at(row.panel)();
        panel->m_ClickByShortcut(editor, row.key);
        const auto queued = Queued();
        EXPECT_TRUE(row.isExpected(queued.empty() ? nullptr : queued.front().get())) << row.panel << " " << row.key;
        // A key may reach one element at the most; two actions would mean that a single press
        // fired twice.
        EXPECT_LE(queued.size(), 1U) << row.panel << " " << row.key;
    }
}

// Every panel's words, bullets, links and buttons, laid out, stand side by
// side inside its frame (the row's padding of 10 on each side), none over
// another: the add-item panel's text is not covered by its Cancel.
TEST_F(Panels, EveryPanelsWordsStandInsideItsFrameWithoutOverlapping)
{
    // The tool has to run for the whole test, because two of the makers below build panels that
    // refer to it.
    auto& quickDraw = StartQuickDraw();
    const std::map<std::string, std::function<std::shared_ptr<CppUIMain2>()>> makers = {
        {"add item", [&] { return Laid<UITTAddItem>(Texts{"Tap a wall to add at standard size"}); }},
        {"add item 3",
         [&] {
             return Laid<UITTAddItem>(
                 Texts{"Tap a wall to add at standard size", "Double tap to fill it", "Drag along wall"});
         }},
        {"quickdraw", [&] { return Laid<UITTQuickDraw>(quickDraw); }},
        {"new floor quickdraw", [&] { return Laid<UITTNewFloorQuickDraw>(quickDraw); }},
    };
    for (const auto& [name, make] : makers) {
        const auto panel = make();
        std::vector<CMRect> leaves;
        for (const auto& entry : *panel->m_GetLayoutList()) {
            const std::shared_ptr<CppUIElement2> widget = entry.element.lock();
            // A caption lies within its link or button, which is collected itself; counting both
            // would report every clickable as overlapping.
            if (dynamic_cast<CppUITextWithinClickable*>(widget.get()))
                continue;
            if (dynamic_cast<CppUIText2*>(widget.get()) || dynamic_cast<CppUIImage2*>(widget.get())
                || dynamic_cast<CppUIButton*>(widget.get()) || dynamic_cast<CppUIHyperlink2*>(widget.get()))
                leaves.push_back(entry.rect);
        }
        // Guards front and back against an empty list, and with two or more entries the overlap
        // loop has at least one pair to compare.
        ASSERT_GE(leaves.size(), 2U) << name;
        // Sorted by left edge, so comparing neighbours is enough: if each one starts at or after
        // the end of the one before, no two can overlap.
        std::sort(leaves.begin(), leaves.end(), [](const CMRect& a, const CMRect& b) { return a.m_left < b.m_left; });
        EXPECT_GE(leaves.front().m_left, 10) << name;
        // The rightmost start is also the rightmost end as long as nothing overlaps, which the
        // loop below checks.
        EXPECT_LE(leaves.back().m_right, panel->m_root->m_fixedWidth - 10) << name;
        // Touching edges are allowed: a widget ending at 50 and the next starting at 50 pass, a
        // start at 49 fails.
        for (std::size_t i = 1; i < leaves.size(); ++i)
            EXPECT_GE(leaves[i].m_left, leaves[i - 1].m_right) << name << " widget " << i;
    }
}

} // namespace
