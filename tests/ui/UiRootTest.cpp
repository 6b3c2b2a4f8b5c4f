// The UI root: placement with and without the raise for text entry, when it
// needs a rebuild, the dialog keys, the repaint of an updated text, the Tab
// order and the first focus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CClickList.h"
#include "editor/KeyboardState.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::KeyboardState;
using tarvex_test::TestAction;

class UiRoot : public tarvex_test::UiFixture {
public:
    // A text box needs both steps: as a child of the container it gets a place in the layout, and
    // registered with the root it takes part in the Tab order and the first focus. The
    // registration does not keep the box alive; the container and the returned pointer do.
    std::shared_ptr<CppUITextBox2> AddTextBox(CppUIMain2& root, CppUIBasicContainer& container,
                                              const std::string& name)
    {
        auto box = std::make_shared<CppUITextBox2>(&container, editor, name, name + " text", "", false);
        container.m_children.push_back(box);
        root.m_RegisterTextBox(box);
        return box;
    }

    // The shortcut also serves as the button's name. Buttons are appended, so the order of the
    // calls decides which of two equal shortcuts comes first.
    std::shared_ptr<CppUIButton> AddButton(CppUIBasicContainer& container, const std::string& shortcut,
                                           std::shared_ptr<TestAction> action)
    {
        auto button = std::make_shared<CppUIButton>(&container, shortcut, CppUIButtonStyle(0, 0, 1, 0), 20, 20, 1,
                                                    1, action, shortcut);
        container.m_children.push_back(button);
        return button;
    }
};

TEST_F(UiRoot, DialogWithTextBoxIsRaisedOnlyWithTheModeFlag)
{
    struct Case {
        CMRect view;
        bool touch;
        int32_t expectedTop;
    };
    const Case cases[] = {
        {CMRect(0, 0, 1024, 900), false, 300}, // centred: (900 - 300) / 2
        {CMRect(0, 0, 1024, 900), true, 75},   // 900 / 4 - 150
        {CMRect(0, 0, 1024, 400), true, 4},    // -50 is held at 4
    };
    for (const Case& c : cases) {
        // The view and the touch mode have to be set before the layout, which works out the origin
        // from them.
        editor.m_clientRect = c.view;
        editor.m_touchMode = c.touch;
        auto root = MakeRoot(400, 300, 0, 0);
        auto rows = root->m_root->m_AddRowSet();
        auto row = rows->m_AddRow(35);
        AddTextBox(*root, *row, "name");
        root->m_Layout(editor);
        // With the raise, the middle of the dialog moves to a quarter of the view's height. For
        // 900 that is 225, less half of the 300, which gives 75; for 400 it is 100 - 150 = -50,
        // and the limit of 4 takes over.
        EXPECT_EQ(root->m_GetOrigin().m_y, c.expectedTop) << c.view.m_bottom << c.touch;
        // The stored screen rectangle is the one without the raise.
        EXPECT_EQ(root->m_root->m_screenRect.m_top, (c.view.m_bottom - 300) / 2);
    }
}

TEST_F(UiRoot, NeedsRebuildUntilLaidOutForTheSameView)
{
    auto root = MakeRoot(200, 100);
    const CMRect view = editor.m_GetClientRect();
    // No widgets: always.
    root->m_Layout(editor);
    // The layout has just run for this very view, yet a root without widgets still asks to be
    // built.
    EXPECT_TRUE(root->m_NeedsRebuild(editor, view));
    root->m_ClearLayout();
    // Clearing also removes the children, so a widget has to be added before this layout can
    // count.
    root->m_root->m_AddRowSet();
    root->m_Layout(editor);
    EXPECT_FALSE(root->m_NeedsRebuild(editor, view));
    // The layout is tied to the view it was made for: 800 x 600 differs from the 1024 x 768 of the
    // fixture, so it no longer fits.
    EXPECT_TRUE(root->m_NeedsRebuild(editor, CMRect(0, 0, 800, 600)));
    root->m_ClearLayout();
    EXPECT_TRUE(root->m_NeedsRebuild(editor, view));
    EXPECT_TRUE(root->m_GetElementRect(root->m_root.get()).m_IsEmpty());
}

TEST_F(UiRoot, EmptyUiDrawsAndTargetsNothing)
{
    auto root = MakeRoot(200, 100);
    tarvex_test::UiRecordingDrawing drawing;
    // Not even the background and frame of the toolbar style are drawn while the root has no
    // layout.
    root->m_Draw(editor, drawing, 0, 1, 0);
    EXPECT_TRUE(drawing.calls.empty());
    Tarvex::editor::CClickList list;
    root->m_AddClickItems(editor, list);
    EXPECT_TRUE(list.m_IsEmpty());
}

TEST_F(UiRoot, ElementOutsideTheLayoutHasAnEmptyRectangle)
{
    auto root = MakeRoot(200, 100);
    auto rows = root->m_root->m_AddRowSet();
    // Has no parent and is never added to the root, so it stays unknown to the layout even after
    // the layout has run.
    CppUIText2 stray(nullptr, "x", TextStyle(), 0, 0);
    EXPECT_TRUE(root->m_GetElementRect(rows.get()).m_IsEmpty()); // not laid out yet
    root->m_Layout(editor);
    EXPECT_FALSE(root->m_GetElementRect(rows.get()).m_IsEmpty());
    EXPECT_TRUE(root->m_GetElementRect(&stray).m_IsEmpty());
    // A null element is a permitted question and gets the same empty answer as an unknown one.
    EXPECT_TRUE(root->m_GetElementRect(nullptr).m_IsEmpty());
}

TEST_F(UiRoot, EscAndEnterClickTheFirstMatchingWidgetAndCtrlVPastes)
{
    auto root = MakeRoot(300, 100);
    auto close = std::make_shared<TestAction>();
    auto cancel = std::make_shared<TestAction>();
    auto enter = std::make_shared<TestAction>();
    // Two buttons share Esc. The first one added must win, so close is expected in the queue and
    // cancel never is.
    AddButton(*root->m_root, "Esc", close);
    AddButton(*root->m_root, "Esc", cancel);
    AddButton(*root->m_root, "Enter", enter);
    root->m_Layout(editor);

    struct Case {
        KeyboardState key;
        bool used;
        std::shared_ptr<TestAction> queued;
    };
    // The result says whether the key was used, which is not the same as an action being queued:
    // Ctrl+V is used but queues nothing, while a plain V and Delete are left for others.
    const Case cases[] = {
        {KeyboardState(KeyboardState::Escape, 0, 0), true, close},
        {KeyboardState(KeyboardState::Enter, 0, 0), true, enter},
        {KeyboardState(KeyboardState::Character, 'V', KeyboardState::s_ctrl), true, nullptr},
        {KeyboardState(KeyboardState::Character, 'V', 0), false, nullptr},
        {KeyboardState(KeyboardState::Delete, 0, 0), false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->m_OnKey(editor, c.key), c.used) << c.key.m_kind;
        // Takes the actions off the queue, so each case sees just what its own key has queued.
        const auto queued = Queued();
        if (c.queued) {
            ASSERT_EQ(queued.size(), 1U);
            EXPECT_EQ(queued[0], c.queued);
        } else {
            EXPECT_TRUE(queued.empty());
        }
    }
    // A dialog without the widget swallows the key.
    auto bare = MakeRoot(300, 100);
    bare->m_root->m_AddRowSet();
    bare->m_Layout(editor);
    // The key counts as used although no button carries Esc, and nothing is queued.
    EXPECT_TRUE(bare->m_OnKey(editor, KeyboardState(KeyboardState::Escape, 0, 0)));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(UiRoot, UpdatedTextRepaintsTheUnionOfItsOldAndNewRectangles)
{
    auto root = MakeRoot(400, 100, 1, 1);
    TextStyle style;
    style.m_size = 10; // a byte 1 pixel wide, a line 10 high
    auto text = std::make_shared<CppUIText2>(root->m_root.get(), "abcd", style, 0, 0);
    root->m_root->m_children.push_back(text);
    root->m_Layout(editor);
    // Four bytes are 4 pixels wide and centred on 200, which gives 198 to 202; the line of 10 is
    // centred on 50, which gives 45 to 55.
    ASSERT_EQ(root->m_GetElementRect(text.get()), CMRect(198, 45, 202, 55));
    // Empties the pending repaint so that what is found later comes from m_UpdateText alone.
    editor.m_pendingRepaint = {};
    tarvex_test::HeadlessCycle cycle(editor, false);
    root->m_UpdateText(cycle, *text, "abcdefghijkl");
    EXPECT_EQ(text->m_text, "abcdefghijkl");
    EXPECT_EQ(root->m_GetElementRect(text.get()), CMRect(194, 45, 206, 55));
    EXPECT_TRUE(editor.m_pendingRepaint.m_pending);
    EXPECT_FALSE(editor.m_pendingRepaint.m_full);
    // Twelve bytes reach from 194 to 206 and cover the old 198 to 202, so the union equals the new
    // rectangle.
    EXPECT_EQ(editor.m_pendingRepaint.m_rect, CMRect(194, 45, 206, 55));
    // The text shrinks to 2 pixels, but the area it leaves must be painted over as well, so the
    // pending rectangle stays at the larger size.
    root->m_UpdateText(cycle, *text, "ab");
    EXPECT_EQ(editor.m_pendingRepaint.m_rect, CMRect(194, 45, 206, 55));
}

TEST_F(UiRoot, TabWrapsThroughTheTextBoxesOnly)
{
    auto root = MakeRoot(300, 200);
    auto rows = root->m_root->m_AddRowSet();
    auto first = AddTextBox(*root, *rows->m_AddRow(30), "first");
    auto second = AddTextBox(*root, *rows->m_AddRow(30), "second");
    auto third = AddTextBox(*root, *rows->m_AddRow(30), "third");
    root->m_Layout(editor);
    // The controls are asked for after the layout; the assertion below stops the test if one of
    // them is missing.
    UIEltPlatformControl* a = first->m_GetControl();
    UIEltPlatformControl* b = second->m_GetControl();
    UIEltPlatformControl* c = third->m_GetControl();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(root->m_NextPlatformControl(a), b);
    EXPECT_EQ(root->m_NextPlatformControl(c), a);
    EXPECT_EQ(root->m_PreviousPlatformControl(a), c);
    EXPECT_EQ(root->m_PreviousPlatformControl(b), a);
    // A control that belongs to no text box of this root has no neighbour, so the answer is null
    // and not the first box.
    tarvex_test::StandInTextBox outsider;
    EXPECT_EQ(root->m_NextPlatformControl(&outsider), nullptr);
    // A removed text box drops out of the cycle.
    rows->m_rows[1]->m_children.clear();
    // The row's list and this local both own the box, so both have to let go before it ends. After
    // that the root skips its entry and goes from the first box straight to the third.
    second.reset();
    EXPECT_EQ(root->m_NextPlatformControl(a), c);
}

TEST_F(UiRoot, FirstTextBoxGetsTheFocusOnceOnly)
{
    auto root = MakeRoot(300, 200);
    auto rows = root->m_root->m_AddRowSet();
    AddTextBox(*root, *rows->m_AddRow(30), "first");
    AddTextBox(*root, *rows->m_AddRow(30), "second");
    root->m_Layout(editor);
    ASSERT_EQ(factory->textBoxes.size(), 2U);
    // The factory lists its text boxes in the order they were made, so index 0 is the first box of
    // the layout.
    EXPECT_EQ(factory->textBoxes[0]->record.m_Count("focus"), 1);
    EXPECT_EQ(factory->textBoxes[1]->record.m_Count("focus"), 0);
    // Laid out again after a clear: the focus is not given again.
    root->m_ClearLayout();
    auto again = root->m_root->m_AddRowSet();
    AddTextBox(*root, *again->m_AddRow(30), "third");
    root->m_Layout(editor);
    // The third box is the first one in the new layout and still gets no focus: the root remembers
    // across a clear that it has given it. The index is 2 because the factory keeps its earlier
    // entries.
    EXPECT_EQ(factory->textBoxes[2]->record.m_Count("focus"), 0);
}

TEST_F(UiRoot, ToolbarEdgeMarginFollowsTheLayoutMode)
{
    for (int32_t mode = 0; mode < 9; ++mode) {
        editor.m_layoutMode = mode;
        // The margin is 8 for modes 3 to 6 and 0 on both sides of that range; the loop covers 0 to
        // 8, so both ends of the range are checked.
        EXPECT_EQ(GetToolbarEdgeMargin(editor), mode >= 3 && mode <= 6 ? 8 : 0) << mode;
    }
}

TEST_F(UiRoot, PanelBackgroundsFollowTheStyle)
{
    struct Case {
        // A pointer to the function that fills the style, so one loop can run through different
        // looks.
        CppUIStyle& (*fill)(CppUIStyle&);
        uint8_t noShadow;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Rounded: shadowed fill unless the switch is set; no frame.
        {GetDialogStyle, 0, {"shadowRoundRect colour 1315860 (0,0)(100,50) opacity 1 corners 1"}},
        {GetDialogStyle, 1, {"fillRoundRect colour 1315860 (0,0)(100,50) opacity 1 corners 1"}},
        // The message look: no background and no frame.
        {GetMessageDialogStyle, 0, {}},
    };
    for (const Case& c : cases) {
        CppUIStyle style;
        c.fill(style);
        // Set before the draw, where it decides between the shadowed and the plain fill.
        editor.m_displaySwitches.m_noShadow = c.noShadow;
        auto root = std::make_shared<CppUIMain2>(editor, "panel", 100, 50, 1, 1, style);
        // Without a widget the root would draw nothing at all, and the message look would pass for
        // the wrong reason.
        root->m_root->m_AddRowSet();
        root->m_Layout(editor);
        tarvex_test::UiRecordingDrawing drawing;
        root->m_Draw(editor, drawing, 0, 1, 0);
        EXPECT_EQ(drawing.calls, c.expected);
    }
    // Gradient backgrounds: horizontal for kind 1, vertical for kind 2.
    for (int32_t kind : {1, 2}) {
        CppUIStyle style;
        GetToolbarStyle(style);
        style.m_backgroundKind = kind;
        style.m_backgroundColour2 = 0x00FF00;
        auto root = std::make_shared<CppUIMain2>(editor, "panel", 100, 50, 1, 1, style);
        root->m_root->m_AddRowSet();
        root->m_Layout(editor);
        tarvex_test::UiRecordingDrawing drawing;
        root->m_Draw(editor, drawing, 0, 1, 0);
        // The gradient comes first and is followed by one more call from the toolbar style; only
        // the gradient is compared.
        ASSERT_EQ(drawing.calls.size(), 2U);
        // The colours are recorded in decimal: 65280 is the 0x00FF00 set above. Kind 1 gives
        // vertical 0 and kind 2 gives vertical 1, hence kind - 1.
        EXPECT_EQ(drawing.calls[0], "rectGradient 12566463 65280 (0,0)(100,50) vertical " + std::to_string(kind - 1));
    }
}

} // namespace
