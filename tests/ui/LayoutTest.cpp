// The widget tree's layout rules, searches, hover, button drawing, hint texts
// and click targets, on a UI root of the headless editor.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CatalogueServices.h"
#include "editor/KeyboardState.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::KeyboardState;
using tarvex_test::TestAction;

// Adds a button helper to the shared UI fixture. The roots, the headless editor and the queue of
// actions that the tests look at come from that base, so each test begins with widgets of its own.
class UiLayout : public tarvex_test::UiFixture {
public:
    // A button of the size in the container, with an action of its own whose
    // widget references are set as the factories set them.
    std::shared_ptr<CppUIButton> AddButton(CppUIBasicContainer& container, int32_t width, int32_t height,
                                           const std::string& shortcut = "", int32_t horizontalMode = 0,
                                           int32_t verticalMode = 0)
    {
        // The action comes first because the button's constructor takes it, and its reference back
        // to the widget can only be set once the button exists.
        auto action = std::make_shared<TestAction>();
        auto button = std::make_shared<CppUIButton>(&container, "button", CppUIButtonStyle(0x1F1F1F, 0x3C3C3C, 1, 0),
                                                    width, height, horizontalMode, verticalMode, action, shortcut);
        action->m_element = button;
        // The constructor is only told its parent; the entry in the child list is made here by
        // hand. Both must name the same container, or searches and layout would not agree with the
        // parent pointer.
        container.m_children.push_back(button);
        return button;
    }
};

// A row height of 0 means a share of what is left. Of 101 pixels the fixed row takes 40, and the
// two shared rows get 61 / 2 = 30 each in whole pixels. The odd pixel is given to no row, so the
// last one ends at 100.
TEST_F(UiLayout, RowsShareWhatTheFixedRowsLeaveAndLoseTheRemainder)
{
    auto root = MakeRoot(200, 101);
    auto rows = root->m_root->m_AddRowSet();
    auto first = rows->m_AddRow(0);
    auto fixed = rows->m_AddRow(40);
    auto last = rows->m_AddRow(0);
    root->m_Layout(editor);
    EXPECT_EQ(root->m_GetElementRect(first.get()), CMRect(0, 0, 200, 30));
    EXPECT_EQ(root->m_GetElementRect(fixed.get()), CMRect(0, 30, 200, 70));
    // One pixel stays empty at the bottom.
    EXPECT_EQ(root->m_GetElementRect(last.get()), CMRect(0, 70, 200, 100));
    // Row sets answer no rectangle of their own.
    EXPECT_TRUE(rows->GetRect(editor, CMPoint()).m_IsEmpty());
}

// The height of a row set has three sources in turn: the sum of rows and padding while the rows
// are all fixed, then the set's own fixed height, then the height of the content it is placed in.
TEST_F(UiLayout, RowSetOfFixedRowsIsAsHighAsItsRowsAndPadding)
{
    auto root = MakeRoot(300, 400);
    auto rows = root->m_root->m_AddRowSet();
    rows->m_padding = CMRect(0, 5, 0, 7);
    rows->m_fixedHeight = 100;
    const CMRect content(0, 0, 300, 400);
    // No rows: the padding alone.
    EXPECT_EQ(rows->m_GetSize(editor, content, nullptr), (CppUISize{300, 12}));
    // Rows of 20 and 30 with the padding of 5 above and 7 below make 62.
    rows->m_AddRow(20);
    rows->m_AddRow(30);
    // Its own fixed height is not used while every row is fixed.
    EXPECT_EQ(rows->m_GetSize(editor, content, nullptr), (CppUISize{300, 62}));
    // A single row of height 0 has no height to add up, so the set falls back on its fixed height.
    // The 100 is taken as it is, without the padding of 12 on top.
    rows->m_AddRow(0);
    EXPECT_EQ(rows->m_GetSize(editor, content, nullptr), (CppUISize{300, 100}));
    // With no fixed height either, the set fills the content, here 400.
    rows->m_fixedHeight = 0;
    EXPECT_EQ(rows->m_GetSize(editor, content, nullptr), (CppUISize{300, 400}));
}

// Fixed columns of 100 and 50 leave 250 of the 400 pixels, and half of that, 125, goes to the left
// of the first. As soon as one column has width 0 nothing is left over to centre, so the row of
// columns starts at 0.
TEST_F(UiLayout, FixedColumnsAreCentredAndSharedOnesStartAtTheLeft)
{
    auto root = MakeRoot(400, 50);
    auto columns = root->m_root->m_AddColumnSet();
    auto wide = columns->m_AddColumn(100);
    auto narrow = columns->m_AddColumn(50);
    root->m_Layout(editor);
    EXPECT_EQ(root->m_GetElementRect(wide.get()), CMRect(125, 0, 225, 50));
    EXPECT_EQ(root->m_GetElementRect(narrow.get()), CMRect(225, 0, 275, 50));

    auto second = MakeRoot(400, 50);
    auto shared = second->m_root->m_AddColumnSet();
    auto fixed = shared->m_AddColumn(100);
    // The first argument is the width, the other four are the padding in the order left, top,
    // right, bottom. The padding is for the column's content: its own rectangle still runs the
    // full 300 pixels from 100 to 400.
    auto rest = shared->m_AddColumnWithPadding(0, 1, 2, 3, 4);
    second->m_Layout(editor);
    EXPECT_EQ(second->m_GetElementRect(fixed.get()), CMRect(0, 0, 100, 50));
    EXPECT_EQ(second->m_GetElementRect(rest.get()), CMRect(100, 0, 400, 50));
    EXPECT_EQ(rest->m_padding, CMRect(1, 2, 3, 4));
}

// The row's padding of 10 and 2 is taken off once for the row's content and once more for a child
// without a size. So the left edge goes 0, 10, 20 and the right edge 200, 190, 180; the top and
// bottom end at 4 and 56.
TEST_F(UiLayout, ChildOfSizeZeroLosesTheParentsPaddingTwice)
{
    auto root = MakeRoot(200, 60);
    auto rows = root->m_root->m_AddRowSet();
    auto row = rows->m_AddRowWithPadding(60, 10, 2, 10, 2);
    auto button = AddButton(*row, 0, 0);
    root->m_Layout(editor);
    EXPECT_EQ(root->m_GetElementRect(row.get()), CMRect(0, 0, 200, 60));
    EXPECT_EQ(root->m_GetElementRect(button.get()), CMRect(20, 4, 180, 56));
}

// Modes 0, 1 and 2 centre the widget, put it at the left or top, or put it at the right or bottom
// of the content. Margins count only for the edge the widget is placed against.
TEST_F(UiLayout, AlignmentModesPlaceTheWidgetInTheContent)
{
    struct Case {
        int32_t horizontal;
        int32_t vertical;
        CMRect expected;
    };
    // The content runs from 100 to 300 and from 100 to 200. Centred, 40 by 20 lies around (200,
    // 150) and ignores the margins. Mode 1 adds the left and top margins, 100 + 3 and 100 + 4;
    // mode 2 takes off the right and bottom ones, so it ends at 300 - 5 and 200 - 6.
    const Case cases[] = {
        {0, 0, CMRect(180, 140, 220, 160)}, {1, 1, CMRect(103, 104, 143, 124)}, {2, 2, CMRect(255, 174, 295, 194)},
        // Unknown modes centre; so do 5 and 6 while their toolbar is missing.
        {9, 9, CMRect(180, 140, 220, 160)}, {0, 5, CMRect(180, 140, 220, 160)}, {0, 6, CMRect(180, 140, 220, 160)},
    };
    const CMRect content(100, 100, 300, 200);
    for (const Case& c : cases) {
        CppUIBasicContainer widget(nullptr, nullptr, c.horizontal, c.vertical, 40, 20, CMRect());
        widget.m_margins = CMRect(3, 4, 5, 6);
        EXPECT_EQ(widget.m_CalcRect(editor, content, nullptr), c.expected) << c.horizontal << "/" << c.vertical;
    }

    // With the toolbars: above the bottom one, below the top one.
    auto top = MakeRoot(1024, 50, 0, 1, "top");
    auto bottom = MakeRoot(1024, 68, 0, 2, "bottom");
    top->m_root->m_AddRowSet();
    bottom->m_root->m_AddRowSet();
    top->m_Layout(editor);
    bottom->m_Layout(editor);
    ui->m_SetTopToolbar(editor, top);
    ui->m_SetBottomToolbar(editor, bottom);
    // Modes 5 and 6 take their vertical place from the toolbars and not from the content. The
    // bottom toolbar begins at 768 - 68 = 700, so the widget spans 680 to 700; the top one ends at
    // 50, so the other spans 50 to 70. Horizontally both stay centred in the content.
    CppUIBasicContainer above(nullptr, nullptr, 0, 5, 40, 20, CMRect());
    CppUIBasicContainer below(nullptr, nullptr, 0, 6, 40, 20, CMRect());
    EXPECT_EQ(above.m_CalcRect(editor, content, nullptr), CMRect(180, 680, 220, 700));
    EXPECT_EQ(below.m_CalcRect(editor, content, nullptr), CMRect(180, 50, 220, 70));
}

// A UI opened by a widget of another UI (as sub-toolbars are).
class OpenedRoot : public CppUIMain2 {
public:
    using CppUIMain2::CppUIMain2;
    // Answers whatever widget the test has set last, so one opened UI can be tried against several
    // openers.
    std::shared_ptr<CppUIElement2> m_GetOpener() override { return opener; }
    // Null until a test sets it. The shared pointer keeps the target alive even when its own UI
    // has dropped it.
    std::shared_ptr<CppUIElement2> opener;
};

// Horizontal mode 3 centres the child on the opener and then holds it inside the content. Vertical
// mode 3 puts it above the opener and mode 4 below it.
TEST_F(UiLayout, OpenerModesFollowTheOpenerAndStayInside)
{
    auto owner = MakeRoot(1024, 768, 1, 1, "owner");
    CppUIStyle style;
    GetToolbarStyle(style);
    auto opened = std::make_shared<OpenedRoot>(editor, "opened", 1024, 768, 1, 1, style);
    auto child = std::make_shared<CppUIBasicContainer>(opened->m_root.get(), opened->m_root.get(), 3, 3, 100, 40,
                                                       CMRect());
    opened->m_root->m_children.push_back(child);
    const CMRect content(0, 0, 1024, 768);

    struct Case {
        CMRect opener;
        int32_t vertical;
        CMRect expected;
    };
    // The first opener has its middle at 420, so a child 100 wide spans 370 to 470. In mode 3 its
    // bottom is the opener's top plus one, 501, which overlaps the opener by a pixel. The last
    // opener's middle is 1012, which would end the child at 1062; it is moved back to 1024 and so
    // starts at 924.
    const Case cases[] = {
        // Centred under the opener's middle.
        {CMRect(400, 500, 440, 540), 3, CMRect(370, 461, 470, 501)},
        // Near the left edge: held at 0; near the right edge: ends at the right.
        {CMRect(0, 500, 20, 540), 3, CMRect(0, 461, 100, 501)},
        {CMRect(1000, 500, 1024, 540), 4, CMRect(924, 540, 1024, 580)},
    };
    for (const Case& c : cases) {
        owner->m_ClearLayout();
        auto target = std::make_shared<CppUIBasicContainer>(owner->m_root.get(), owner->m_root.get(), 1, 1,
                                                            c.opener.m_right - c.opener.m_left,
                                                            c.opener.m_bottom - c.opener.m_top, CMRect());
        // Modes 1 and 1 with margins equal to the wanted position put the target exactly on the
        // case's rectangle.
        target->m_margins = CMRect(c.opener.m_left, c.opener.m_top, 0, 0);
        owner->m_root->m_children.push_back(target);
        owner->m_Layout(editor);
        // The expected values hold only if the opener really lies where the case says, so a
        // failure here ends the test before the child is compared.
        ASSERT_EQ(owner->m_GetElementRect(target.get()), c.opener);
        opened->opener = target;
        // The same child serves all three cases; only its vertical mode and the opener change, and
        // the rectangle is worked out afresh at each call.
        child->m_verticalMode = c.vertical;
        EXPECT_EQ(child->m_CalcRect(editor, content, nullptr), c.expected);
    }
}

// The same text stands in both columns, so the order of the search shows: the left column is
// finished before the right one is entered. The single search gives the first match, the
// collecting one gives both in that order.
TEST_F(UiLayout, SearchesGoDepthFirstInOrderAndSetsWalkTheirColumns)
{
    auto root = MakeRoot(400, 100);
    auto columns = root->m_root->m_AddColumnSet();
    auto left = columns->m_AddColumn(0);
    auto right = columns->m_AddColumn(0);
    auto firstText = left->m_Append(std::make_shared<CppUIText2>(left.get(), "A", TextStyle(), 0, 0));
    auto secondText = right->m_Append(std::make_shared<CppUIText2>(right.get(), "A", TextStyle(), 0, 0));
    auto image = right->m_Append(std::make_shared<CppUIImage2>(right.get(), "tick.png", 10, 10, 0, 0));
    auto button = AddButton(*right, 10, 10);
    button->m_name = "ok";

    EXPECT_EQ(root->m_root->m_FindText("A"), firstText.get());
    std::vector<CppUIText2*> texts;
    root->m_root->m_CollectTexts("A", texts);
    EXPECT_EQ(texts, (std::vector<CppUIText2*>{firstText.get(), secondText.get()}));
    EXPECT_EQ(root->m_FindByName("ok"), button.get());
    EXPECT_EQ(root->m_FindByName("none"), nullptr);
    EXPECT_EQ(root->m_FindImage("tick.png"), image.get());
    // Images are found by the name they show now, not by the one they were made with. Changing it
    // hides the image from a search for the old name and opens it to a search for the new one.
    image->m_shownImageName = "grabber.png";
    EXPECT_EQ(root->m_FindImage("tick.png"), nullptr);
    std::vector<CppUIImage2*> images;
    root->m_root->m_CollectImages("grabber.png", images);
    EXPECT_EQ(images.size(), 1U);
    // Turns a plain pointer into the owning pointer by way of the column's child list, where the
    // button was put.
    EXPECT_EQ(right->m_FindShared(button.get()), button);
    // Sets search their child list for shared pointers, not their columns.
    EXPECT_EQ(columns->m_FindShared(button.get()), nullptr);
    EXPECT_EQ(root->m_root->m_FindShared(columns.get()), columns);
}

// Hovering is worked out during layout from the pointer's current pixel, so the pixel has to be
// set before the layout call. The UI keeps the hovered widget by a weak reference, which is why
// the test locks it.
TEST_F(UiLayout, LayoutMarksTheClickableUnderThePointerAsHovered)
{
    auto root = MakeRoot(200, 100, 1, 1);
    auto button = AddButton(*root->m_root, 50, 20, "", 1, 1);
    editor.m_pointerEvents.m_currentPixel = CMPoint(10, 10);
    root->m_Layout(editor);
    EXPECT_EQ(ui->m_hoveredElement.lock(), button);

    // A later layout with the pointer outside the UI clears it.
    editor.m_pointerEvents.m_currentPixel = CMPoint(500, 500);
    root->m_Layout(editor);
    EXPECT_EQ(ui->m_hoveredElement.lock(), nullptr);

    // With the mode flag and no pointer down nothing is marked.
    editor.m_touchMode = true;
    editor.m_pointerEvents.m_currentPixel = CMPoint(10, 10);
    root->m_ClearLayout();
    auto again = AddButton(*root->m_root, 50, 20, "", 1, 1);
    root->m_Layout(editor);
    EXPECT_EQ(ui->m_hoveredElement.lock(), nullptr);
    // A container asked at a point inside it marks itself.
    EXPECT_EQ(again->GetRectAt(editor, CMPoint(10, 10)), CMRect(0, 0, 50, 20));
    EXPECT_EQ(ui->m_hoveredElement.lock(), again);
    EXPECT_TRUE(again->GetRectAt(editor, CMPoint(60, 10)).m_IsEmpty());
}

// The numbers fit a fixed share of the way to 255, cut to a whole number. The fill moves a fifth,
// 31 + 224 / 5 = 75, and the frame a half, 60 + 195 / 2 = 157. A disabled button ignores the
// pointer.
TEST(UiButtonColours, HoverLightensAndDisabledHalvesTheFrame)
{
    const CppUIButtonStyle look(0x1F1F1F, 0x3C3C3C, 1, 1);
    struct Case {
        bool enabled;
        bool hovered;
        int32_t fill;
        int32_t frame;
    };
    const Case cases[] = {
        {true, false, 0x1F1F1F, 0x3C3C3C},
        {true, true, 0x4B4B4B, 0x9D9D9D},  // 31 -> 75, 60 -> 157
        {false, false, 0x0F0F0F, 0x1E1E1E}, // the disabled fill; 60 -> 30
        {false, true, 0x0F0F0F, 0x1E1E1E},
    };
    for (const Case& c : cases) {
        const ButtonColours colours = ButtonDrawColours(look, c.enabled, c.hovered);
        EXPECT_EQ(colours.fill, c.fill) << c.enabled << c.hovered;
        EXPECT_EQ(colours.frame, c.frame) << c.enabled << c.hovered;
    }
    // Channels are lightened one by one.
    CppUIButtonStyle mixed(0x00FF10, 0xFF0000, 1, 1);
    EXPECT_EQ(ButtonDrawColours(mixed, true, true).fill, 0x33FF3F);
    EXPECT_EQ(ButtonDrawColours(mixed, true, true).frame, 0xFF7F7F);
}

// A corner radius other than 0 chooses the rounded drawing, and the opacity byte counts only for
// the square one: 51 / 255 = 0.2. The recorded calls also fix the order: the panel first, then the
// buttons in the order they were added.
TEST_F(UiLayout, ButtonsDrawRoundedOrSquare)
{
    auto root = MakeRoot(200, 100);
    auto rounded = AddButton(*root->m_root, 40, 20, "", 1, 1);
    rounded->m_look = CppUIButtonStyle(0x1F1F1F, 0x3C3C3C, 2, 3);
    rounded->m_look.m_opacity = 128;
    auto square = AddButton(*root->m_root, 40, 20, "", 2, 2);
    square->m_look.m_opacity = 51;
    // The pointer is kept well away from the root, since a hovered button would be drawn in
    // lightened colours.
    editor.m_pointerEvents.m_currentPixel = CMPoint(900, 900);
    root->m_Layout(editor);
    tarvex_test::UiRecordingDrawing drawing;
    root->m_Draw(editor, drawing, 0, 1, 0);
    const std::vector<std::string> expected = {
        // The toolbar panel and its frame.
        "fillRectangle colour 12566463 (0,0)(200,100) opacity 1",
        "drawRectangle colour 10526880 (0,0)(200,100) dash 0 width 1",
        // Rounded: the opacity byte is not used.
        "fillRoundRect colour 2039583 (0,0)(40,20) opacity 1 corners 3",
        "drawRoundRect colour 3947580 (0,0)(40,20) width 2 corners 3",
        "fillRectangle colour 2039583 (160,80)(200,100) opacity 0.2",
        "drawRectangle colour 3947580 (160,80)(200,100) dash 0 width 1",
    };
    EXPECT_EQ(drawing.calls, expected);
}

// What follows the semicolon is never shown. It does matter for a doubled key, though: with
// default=1 the pair D,D is shown as a single D, while with default=2 both stay. Two different
// keys are shown in full either way, and an empty key part gives no hint at all.
TEST(UiHints, ShortcutTextsGiveTheirHint)
{
    struct Case {
        const char* shortcut;
        const char* hint;
    };
    const Case cases[] = {
        {"Esc", "Shortcut: Esc"}, {"D,D;default=1", "Shortcut: D"}, {"D,W;default=1", "Shortcut: D,W"},
        {"D,D;default=2", "Shortcut: D,D"}, {"", ""}, {";default=1", ""}, {"Ctrl-V", "Shortcut: Ctrl-V"},
    };
    for (const Case& c : cases) {
        CppUIClickableElement2 clickable(nullptr, nullptr, c.shortcut, 0, 0, 0, 0, CMRect());
        EXPECT_EQ(clickable.GetHintText(0), c.hint) << c.shortcut;
        // The hint is made for display only; the shortcut itself is kept whole, with its default
        // part.
        EXPECT_EQ(clickable.m_GetShortcutText(), c.shortcut);
    }
}

// A click passes its action on only if the action is enabled and has no callback. Queued hands
// over the waiting actions and empties the queue, so each check sees just what came after the one
// before.
TEST_F(UiLayout, ClicksQueueOnlyLiveEnabledActionsWithoutCallback)
{
    auto action = std::make_shared<TestAction>();
    CppUIClickableElement2 clickable(nullptr, action, "", 0, 0, 0, 0, CMRect());
    clickable.m_OnClick(editor);
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 1U);
    EXPECT_EQ(queued[0], action);
    // The clickable signs the action with its own label before it queues it.
    EXPECT_EQ(action->m_source, "CppUIClickableElement2::m_OnClick");

    action->enabled = false;
    EXPECT_FALSE(clickable.m_IsEnabled(editor));
    clickable.m_OnClick(editor);
    EXPECT_TRUE(Queued().empty());

    // An action that reports back through its callback is not queued.
    action->enabled = true;
    // An empty lambda is enough, because what counts is that a callback is set, not what it does.
    action->m_callback = [] { };
    clickable.m_OnClick(editor);
    EXPECT_TRUE(Queued().empty());

    // Without an action there is nothing to do, and the clickable is enabled.
    CppUIClickableElement2 bare(nullptr, nullptr, "", 0, 0, 0, 0, CMRect());
    EXPECT_TRUE(bare.m_IsEnabled(editor));
    bare.m_OnClick(editor);
    EXPECT_TRUE(Queued().empty());
    // This clickable was made without a parent, so there is no chain to a toolbar to follow, and
    // the call throws instead of answering null.
    EXPECT_THROW(bare.m_GetContainingToolbar(), std::runtime_error);
}

// The catalogue's shortcut table as a test sets it.
class ShortcutCatalogue : public Tarvex::editor::CatalogueServices {
public:
    // Notes the keys it was asked for and answers from the two flags, so a test decides what the
    // catalogue finds and can check afterwards what was looked up.
    bool m_StartItemByShortcut(CQVRBaseApp_Edit& /*editor*/, const std::vector<KeyboardState>& keys,
                               bool& several) override
    {
        asked.push_back(keys);
        several = askSecondKey;
        return found;
    }
    bool found = false;
    bool askSecondKey = false;
    // One entry for each lookup, holding its keys in the order they were handed over.
    std::vector<std::vector<KeyboardState>> asked;
};

// A target takes a key in steps: it must match the shortcut, then the catalogue is asked, and only
// if that finds nothing is the action queued. The steps below build on each other through the
// pending key, so their order matters.
TEST_F(UiLayout, TargetsClickAndTakeKeys)
{
    auto catalogue = std::make_shared<ShortcutCatalogue>();
    editor.m_SetCatalogueServices(catalogue);
    auto container = std::make_shared<CppUIContainer>(nullptr, nullptr, 0, 0, 0, 0, CMRect());
    auto action = std::make_shared<TestAction>();
    action->m_container = container;
    CppUIElementClickItem2 target(action, CMRect(10, 10, 50, 30), "D");
    EXPECT_EQ(target.m_GetKind(), 2);
    // Called without an editor this answers false although the action is enabled. The click and
    // the key below work all the same, so it is not what decides about them.
    EXPECT_FALSE(target.m_IsEnabled());
    EXPECT_EQ(target.m_GetObject(), container.get());
    tarvex_test::HeadlessCycle cycle(editor, false);
    const CQVRMapping mapping;
    const KeyboardState d(KeyboardState::Character, 'D', 0);
    const KeyboardState e(KeyboardState::Character, 'E', 0);

    // A click queues the action (no sender label is set here).
    target.m_OnClick(cycle, mapping, CMPoint(20, 20));
    EXPECT_EQ(Queued().size(), 1U);
    EXPECT_EQ(action->m_source, "(unknown)");

    // The shortcut not in the catalogue: the action is queued.
    EXPECT_FALSE(target.m_Flag9(cycle, e));
    EXPECT_TRUE(target.m_Flag9(cycle, d));
    EXPECT_EQ(Queued().size(), 1U);
    // One lookup after two keys: E does not match the shortcut and is turned away before the
    // catalogue is asked.
    ASSERT_EQ(catalogue->asked.size(), 1U);
    EXPECT_FALSE(editor.m_state->m_addingByShortcut);

    // Found, asking for a second key: the key is kept as the pending one.
    catalogue->found = true;
    catalogue->askSecondKey = true;
    EXPECT_TRUE(target.m_Flag9(cycle, d));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(editor.m_state->m_addingByShortcut);
    ASSERT_TRUE(editor.m_state->m_pendingShortcutKey);
    EXPECT_EQ(editor.m_state->m_pendingShortcutKey->m_char, 'D');

    // With a pending first key both keys are looked up, and the pending one
    // stays as it was.
    EXPECT_TRUE(target.m_Flag9(cycle, d));
    ASSERT_EQ(catalogue->asked.back().size(), 2U);
    EXPECT_EQ(catalogue->asked.back()[0].m_char, 'D');

    // Disabled or dead actions neither click nor take keys.
    action->enabled = false;
    target.m_OnClick(cycle, mapping, CMPoint(20, 20));
    EXPECT_FALSE(target.m_Flag9(cycle, d));
    EXPECT_TRUE(Queued().empty());
    // Enabled again first, so that in the next checks it is only the missing action that stops the
    // click and the key.
    action->enabled = true;
    // The target does not keep its action alive. The queue was emptied above, so this lets go of
    // the last owner. The container still lives, but the target reaches it only through the action
    // and answers null from now on.
    action.reset();
    target.m_OnClick(cycle, mapping, CMPoint(20, 20));
    EXPECT_FALSE(target.m_Flag9(cycle, d));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(target.m_GetObject(), nullptr);
    EXPECT_EQ(target.m_GetSharedObject(), nullptr);
}

// Both buttons cover the same 100 by 50 pixels, so the answer shows the order of the search: from
// the target added last back to the first, skipping disabled ones.
TEST_F(UiLayout, DisabledButtonIsPassedOverByTheClickList)
{
    auto root = MakeRoot(200, 100);
    auto below = AddButton(*root->m_root, 100, 50, "", 1, 1);
    auto above = AddButton(*root->m_root, 100, 50, "", 1, 1);
    root->m_Layout(editor);
    Tarvex::editor::CClickList list;
    root->m_AddClickItems(editor, list);
    // The panel's own target first, then the two buttons'.
    ASSERT_EQ(list.m_GetItems().size(), 3U);
    const CQVRMapping mapping;
    const auto found = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), mapping, CMPoint(10, 10));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_GetSharedObject(), above);
    std::static_pointer_cast<TestAction>(above->m_action)->enabled = false;
    // The list is not built again. Whether a target is enabled is asked at each lookup, so a
    // change to the action counts at once.
    const auto passed = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), mapping, CMPoint(10, 10));
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->m_GetSharedObject(), below);
    // Both disabled: the panel itself, never what lies beneath it.
    std::static_pointer_cast<TestAction>(below->m_action)->enabled = false;
    const auto panel = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), mapping, CMPoint(10, 10));
    ASSERT_TRUE(panel);
    EXPECT_NE(dynamic_cast<const Tarvex::editor::ui::CppUIPanelClickItem*>(panel.get()), nullptr);
    // Outside both buttons but on the panel: the panel; outside the panel:
    // nothing.
    const auto beside = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), mapping, CMPoint(150, 80));
    ASSERT_TRUE(beside);
    EXPECT_NE(dynamic_cast<const Tarvex::editor::ui::CppUIPanelClickItem*>(beside.get()), nullptr);
    EXPECT_FALSE(list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), mapping, CMPoint(250, 80)));
}

} // namespace
