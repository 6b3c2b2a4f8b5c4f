// The on-screen number pad and the value pads on the headless editor: the
// pad's height and widget tree, its keys, the label and the connector at the
// target, the anchor, a vanishing target, the queued deletion, the units key;
// the conversion of typed text (also under a German locale), the item pads'
// width, height and depth, values refused, the ceiling-height pad of a room
// and the unlocking of wall sizes.
// A 4000 x 3000 room, 100 pixels per 1000 plan units, plan (0, 0) at pixel
// (100, 100).

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/KeyboardState.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "tests/support/FakeRoomItem.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/PlanFixture.h"
#include "tests/ui/UiTestFixture.h"
#include "tests/ui/support/UiRecordingDrawing.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIWidgets.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::KeyboardState;
using tarvex_test::TestAction;

// A value pad with a target the test places; it records Enter and closing.
class TestPad : public NumberPad {
public:
    // The counter belongs to the test and must outlive the pad. Tests that do not watch the
    // deletion pass none.
    explicit TestPad(int* destroyed = nullptr) : m_destroyed(destroyed) { }
    ~TestPad() override
    {
        // Counts in the destructor so that a test can tell the model is gone without touching a
        // pointer that may no longer be valid.
        if (m_destroyed)
            ++*m_destroyed;
    }
    // A kind of its own: the pads for rooms and items tested below answer 1 to 4.
    int m_GetKind() const override { return 0; }
    std::pair<int32_t, int32_t> m_GetTargetDirection() override { return direction; }
    int32_t m_GetCurrentValue() override { return current; }
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& /*app*/, const CQVRMapping& /*mapping*/) override { return target; }
    bool m_IsTargetAlive() override { return alive; }
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/, bool flag,
                                          int32_t internalThickness) override
    {
        // The number comes from the text of the pad that is open in the UI, not from this model,
        // and is noted in plan units: 2.5 typed in metres gives 2500.
        entered.push_back(m_GetTypedValue(app));
        enterFlag = flag;
        thickness = internalThickness;
        // Goes back to the caller, which has it run after the pad is deleted. Null means there is
        // nothing to run.
        return followUp;
    }
    // Counts the notice only. The deletion itself is a separate step, so the model is still there
    // when the count is read.
    void m_OnClose(CQVRBaseApp_Edit& /*app*/) override { ++closes; }

    // How the target runs in x and y. Only the proportion of the two matters to the connector:
    // more across than down counts as flat.
    std::pair<int32_t, int32_t> direction{0, 0};
    int32_t current = 0;
    CMRect target = CMRect(300, 300, 400, 320);
    // Cleared by a test to stand for a target that has gone from the plan.
    bool alive = true;
    std::vector<int32_t> entered;
    // Starts as true so that the false passed by Enter can be told from a value never set.
    bool enterFlag = true;
    int32_t thickness = 0;
    int closes = 0;
    std::shared_ptr<CAction> followUp;

private:
    int* m_destroyed = nullptr;
};

// Says whether the room creator runs.
class RoomTools : public Tarvex::editor::RoomToolServices {
public:
    // The answer changes when Backspace and Escape may close the pad.
    bool m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const override { return creator; }
    bool creator = false;
};

// An item editor that records the width the pad gives it and answers a
// fixed label rectangle.
class RecordingItemEditor : public Tarvex::editor::RoomItemExtenderEditor {
public:
    using RoomItemExtenderEditor::m_SetWidthClamped;
    void m_SetWidthClamped(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width,
                           const CQVRMapping& mapping) override
    {
        // Noted before the base class clamps it, so the list shows what the pad asked for and the
        // item shows what came of it.
        widths.push_back(width);
        RoomItemExtenderEditor::m_SetWidthClamped(editor, item, width, mapping);
    }
    CMRect m_GetRectOnWall(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/,
                           const CQVRMapping& /*mapping*/) override
    {
        // Numbers no real item here would give, so a pad that answers them must have asked its
        // item editor.
        return CMRect(10, 20, 30, 40);
    }
    std::vector<int32_t> widths;
};

// Gives one and the same recording editor for whichever item is asked about. It is handed out by
// reference, so this object has to live as long as the editor uses it.
class RecordingItemEditors : public Tarvex::editor::ItemEditorServices {
public:
    Tarvex::editor::RoomItemExtenderEditor& m_GetItemEditor(CQVRBaseApp_Edit& /*editor*/,
                                                            const CRoomItem& /*item*/) override
    {
        return itemEditor;
    }
    RecordingItemEditor itemEditor;
};

// A surface that keeps the points of the curves drawn.
class CurveDrawing : public tarvex_test::UiRecordingDrawing {
public:
    void m_DrawBezier(const CRealPoint& start, const CRealPoint& control1, const CRealPoint& control2,
                      const CRealPoint& end, int colour, float width, float opacity) override
    {
        // Kept in the order start, first control point, second control point, end; the connector
        // test reads them by these places.
        curves.push_back({start, control1, control2, end});
        // Passed on as well, so that the curve also appears among the recorded calls that are
        // counted by text.
        UiRecordingDrawing::m_DrawBezier(start, control1, control2, end, colour, width, opacity);
    }
    std::vector<std::vector<CRealPoint>> curves;
};

// Puts a plan with one room and one item on its first wall into the headless editor and opens pads
// on it. The helpers type keys as a user would, and what those keys queue waits until a test takes
// it or lets it run.
class NumberPads : public tarvex_test::UiFixture {
public:
    // The plan reference is taken from the fixture, which must therefore stay declared before it:
    // members are made in the order of their declaration.
    NumberPads() : plan(*fixture.plan)
    {
        tarvex_test::OpenPlanInEditor(editor, fixture);
        room = fixture.addRectangle(0, 0, 4000, 3000);
        item = fixture.addItem(room, room->m_walls.front(), 2000);
        item->m_size = 1000;
        // The size was changed directly, so the item's position has to be worked out again to
        // match it.
        item->m_RecalculatePosition();
        editor.m_SetRoomToolServices(tools);
        editor.m_SetItemEditorServices(itemEditors);
    }
    ~NumberPads() override
    {
        // The pad goes first, while the plan that its model refers to is still open.
        ui->m_DeleteNumberPad(editor);
        tarvex_test::ClosePlanInEditor(editor, fixture);
    }

    UINumberPadCpp& Open(std::unique_ptr<NumberPad> model)
    {
        UINumberPadCpp* pad = ui->m_OpenNumberPad(editor, std::move(model));
        // Throws away whatever opening the pad has queued, so that a test counts only the actions
        // its own keys cause.
        Queued();
        return *pad;
    }
    TestPad& OpenTestPad()
    {
        auto model = std::make_unique<TestPad>();
        // The reference is taken before ownership moves to the UI. It is good only until the pad
        // is closed or another one is opened.
        TestPad& made = *model;
        Open(std::move(model));
        return made;
    }
    // The key as the editor's key dispatch hands it to the pad; what it
    // queues waits.
    bool Key(int32_t kind, char character = 0)
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        // Answers whether the pad used the key, not whether anything changed.
        return editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(kind, uint16_t(character), 0));
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            Key(KeyboardState::Character, c);
    }
    // Types the text and presses Enter; the queued actions run.
    void Enter(const std::string& text)
    {
        Type(text);
        // Enter applies the value at once but only queues the deletion of the pad. The event and
        // the scheduled passes below carry that out and run the follow-up, so after this helper
        // the pad is closed.
        Key(KeyboardState::Enter);
        editor.m_RunEvent();
        editor.m_RunScheduledPasses();
    }
    // The label of the change marked in this cycle, else of the last snapshot.
    std::string UndoLabel() const
    {
        // A change that is marked but not yet saved has its label in the state. Only when that is
        // empty does the last saved entry count, so tests that expect no label clear the state
        // first.
        if (!editor.m_state->m_undoLabel.empty())
            return editor.m_state->m_undoLabel;
        return UndoCount() > 0 ? editor.m_undo->m_GetEntries().back().m_label : std::string();
    }
    // The undo data may not exist yet, which counts as no entries.
    std::size_t UndoCount() const { return editor.m_undo ? editor.m_undo->m_GetEntries().size() : 0; }

    tarvex_test::PlanFixture fixture;
    CQVRData& plan;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<tarvex_test::FakeRoomItem> item;
    // Shared with the editor, so a test can change its flag after the editor has been given it.
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    std::shared_ptr<RecordingItemEditors> itemEditors = std::make_shared<RecordingItemEditors>();
};

// From a view height of 650 on there is room for an extra row of 25, which makes 320 into 345. One
// pixel less and the pad has a single row.
TEST_F(NumberPads, HeightFollowsTheViewsHeight)
{
    struct Case {
        int32_t viewHeight;
        int32_t padHeight;
        std::size_t rows;
    };
    const Case cases[] = {{649, 320, 1}, {650, 345, 2}};
    for (const Case& c : cases) {
        // Set before the pad is opened, because the height is already checked before the tree is
        // built.
        editor.m_clientRect = CMRect(0, 0, 1024, c.viewHeight);
        UINumberPadCpp& pad = Open(std::make_unique<TestPad>());
        EXPECT_EQ(pad.m_root->m_fixedHeight, c.padHeight);
        EXPECT_EQ(pad.m_root->m_fixedWidth, 186);
        pad.m_BuildTree(editor);
        auto* rows = dynamic_cast<CppUIRowSet*>(pad.m_root->m_children.front().get());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->m_rows.size(), c.rows) << c.viewHeight;
        if (c.rows == 2) {
            EXPECT_EQ(rows->m_rows.front()->m_height, 25);
        }
        // Right-aligned and centred; without a bottom toolbar the whole view
        // is available.
        const CMRect rect = pad.m_GetRect();
        // At 650 the top is (650 - 345) / 2 = 152 and the bottom 497; at 649 it is (649 - 320) / 2
        // = 164 and 484.
        EXPECT_EQ(
            rect,
            CMRect(1024 - 186, (c.viewHeight - c.padHeight) / 2, 1024, (c.viewHeight - c.padHeight) / 2 + c.padHeight));
    }
}

TEST_F(NumberPads, ThePadEndsAboveTheBottomToolbar)
{
    // A toolbar of 68 on the view of 768 begins at 700, which becomes the lower limit for the pad.
    auto toolbar = MakeRoot(1024, 68, 0, 2, "bottom");
    toolbar->m_root->m_AddRowSet()->m_AddRow(68);
    toolbar->m_Layout(editor);
    ui->m_SetBottomToolbar(editor, toolbar);
    UINumberPadCpp& pad = Open(std::make_unique<TestPad>());
    pad.m_BuildTree(editor);
    // Between 0 and 700: (700 - 345) / 2.
    EXPECT_EQ(pad.m_GetRect().m_top, 177);
    ui->m_SetBottomToolbar(editor, nullptr);
}

// Looks the keys up by the text on their face and goes from there to the button, its parent. Face
// and shortcut are checked apart because they differ for some keys.
TEST_F(NumberPads, WidgetTree)
{
    UINumberPadCpp& pad = Open(std::make_unique<TestPad>());
    pad.m_BuildTree(editor);
    EXPECT_NE(pad.m_root->m_FindText("Enter size"), nullptr);
    for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        // Works only while nothing has been typed: a typed digit would be shown in the title's
        // place and could be found before the key.
        auto* text = pad.m_root->m_FindText(digit);
        ASSERT_NE(text, nullptr) << digit;
        auto* key = dynamic_cast<CppUIButton*>(text->m_parent);
        ASSERT_NE(key, nullptr) << digit;
        EXPECT_EQ(key->m_GetShortcutText(), digit);
        auto action = std::dynamic_pointer_cast<UINumberPadCpp::OnNumPadDigit>(key->m_action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->m_digit, digit);
        EXPECT_EQ(key->m_look.m_fillColour, 0xFFFFFF);
        EXPECT_EQ(key->m_look.m_frameWidth, 2);
        // Building the tree also lays it out, so rectangles can be asked for without drawing.
        const CMRect rect = pad.m_GetElementRect(key);
        EXPECT_EQ(rect.m_right - rect.m_left, 50);
        EXPECT_EQ(rect.m_bottom - rect.m_top, 50);
    }
    auto* dot = dynamic_cast<CppUIButton*>(pad.m_root->m_FindText("\xC2\xB7")->m_parent);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->m_GetShortcutText(), ".");
    struct Named {
        const char* name;
        const char* shortcut;
    };
    for (const Named& n : {Named{"units", "f"}, Named{"Backspace", "Backspace"}, Named{"Enter", "Enter"}}) {
        auto* button = dynamic_cast<CppUIButton*>(pad.m_FindByName(n.name));
        ASSERT_NE(button, nullptr) << n.name;
        EXPECT_EQ(button->m_GetShortcutText(), n.shortcut);
    }
    // The units key's face: metres in force, bold and black.
    auto* metres = pad.m_root->m_FindText("Metres");
    auto* feet = pad.m_root->m_FindText("Feet");
    ASSERT_TRUE(metres && feet);
    EXPECT_EQ(metres->m_style.m_weight, 1);
    EXPECT_EQ(metres->m_style.m_colour, 0x000000U);
    EXPECT_EQ(feet->m_style.m_weight, 0);
    EXPECT_EQ(feet->m_style.m_colour, 0x404040U);
    EXPECT_NE(pad.m_FindImage("backspace.png"), nullptr);
    EXPECT_NE(pad.m_FindImage("enter.png"), nullptr);
    // The name sits on the picture inside the button, so the button itself is reached through the
    // parent.
    auto* close = dynamic_cast<CppUIImageButton*>(pad.m_FindByName("close_light.png")->m_parent);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->m_GetShortcutText(), "Esc");
    EXPECT_EQ(close->m_hitMargin, 4);

    // The typed text replaces the title at the next build.
    Type("12");
    pad.m_BuildTree(editor);
    EXPECT_EQ(pad.m_root->m_FindText("Enter size"), nullptr);
    EXPECT_NE(pad.m_root->m_FindText("12"), nullptr);
}

// Each row gives the text before, one key, and what must follow. Enter needs some text, but a text
// worth zero is still entered and closes the pad. While the room creator runs, deleting the last
// character closes the pad, and Escape is refused as long as nothing is typed.
TEST_F(NumberPads, Keys)
{
    struct Case {
        const char* what;
        bool roomCreator;
        std::string before;
        int32_t kind;
        char character;
        bool used;
        std::string after;
        int enters;
        int closes;
    };
    const Case cases[] = {
        {"digit", false, "1", KeyboardState::Character, '7', true, "17", 0, 0},
        {"point", false, "1", KeyboardState::Character, '.', true, "1.", 0, 0},
        {"two points", false, ".", KeyboardState::Character, '.', true, "..", 0, 0},
        {"other character", false, "1", KeyboardState::Character, 'x', false, "1", 0, 0},
        {"Enter without text", false, "", KeyboardState::Enter, 0, false, "", 0, 0},
        {"Enter with zero", false, "0", KeyboardState::Enter, 0, true, "0", 1, 1},
        {"Enter with a point only", false, ".", KeyboardState::Enter, 0, true, ".", 1, 1},
        {"Enter", false, "2.5", KeyboardState::Enter, 0, true, "2.5", 1, 1},
        {"Backspace", false, "25", KeyboardState::Backspace, 0, true, "2", 0, 0},
        {"Backspace without text", false, "", KeyboardState::Backspace, 0, false, "", 0, 0},
        {"Backspace to empty", false, "2", KeyboardState::Backspace, 0, true, "", 0, 0},
        {"Backspace to empty in the creator", true, "2", KeyboardState::Backspace, 0, true, "", 0, 1},
        {"Escape", false, "", KeyboardState::Escape, 0, true, "", 0, 1},
        {"Escape blocked in the creator", true, "", KeyboardState::Escape, 0, false, "", 0, 0},
        {"Escape with text in the creator", true, "3", KeyboardState::Escape, 0, true, "3", 0, 1},
        {"Delete", false, "3", KeyboardState::Delete, 0, false, "3", 0, 0},
    };
    for (const Case& c : cases) {
        tools->creator = c.roomCreator;
        // A new pad for each case, so that its counts start at zero. Opening it also replaces the
        // one left by the case before.
        TestPad& model = OpenTestPad();
        UINumberPadCpp& pad = *ui->m_GetNumberPadUi();
        // Set directly and not typed, so that a case depends on the one key it is about.
        pad.m_entryText = c.before;
        EXPECT_EQ(Key(c.kind, c.character), c.used) << c.what;
        EXPECT_EQ(pad.m_entryText, c.after) << c.what;
        EXPECT_EQ(static_cast<int>(model.entered.size()), c.enters) << c.what;
        EXPECT_EQ(model.closes, c.closes) << c.what;
        // A close is queued, never done at once.
        EXPECT_TRUE(ui->m_IsNumberPadOpen(editor)) << c.what;
        // Taking the queue also keeps the deletion from running, so the pad stays until the next
        // case replaces it.
        const auto queued = Queued();
        const bool deleteQueued
            = !queued.empty() && std::dynamic_pointer_cast<UINumberPadCpp::DeleteNumpad>(queued.front()) != nullptr;
        EXPECT_EQ(deleteQueued, c.closes > 0) << c.what;
    }
    tools->creator = false;
}

// These are the rules for the pad's buttons, which are stricter than the keys in one point: Enter
// is enabled only for a value above zero, while the key accepts a bare 0.
TEST_F(NumberPads, ButtonsEnabledByTextAndValue)
{
    tools->creator = true;
    UINumberPadCpp& pad = Open(std::make_unique<TestPad>());
    // The actions are made by hand and find the open pad through the editor. They read its text at
    // each question, so one set serves all the cases.
    UINumberPadCpp::Enter enter(editor);
    UINumberPadCpp::Backspace backspace(editor);
    UINumberPadCpp::CloseNumberPad close(editor);
    struct Case {
        std::string text;
        bool enter;
        bool backspace;
        bool close;
    };
    // In metres 0.001 is one plan unit and just enough for Enter. Both 0 and two points are worth
    // zero, and -2 lies below it. Backspace needs only some text, and so does closing while the
    // room creator runs.
    const Case cases[] = {{"", false, false, false},
                          {"0", false, true, true},
                          {"..", false, true, true},
                          {"0.001", true, true, true},
                          {"-2", false, true, true}};
    for (const Case& c : cases) {
        pad.m_entryText = c.text;
        EXPECT_EQ(enter.IsEnabled(), c.enter) << c.text;
        EXPECT_EQ(backspace.IsEnabled(), c.backspace) << c.text;
        EXPECT_EQ(close.IsEnabled(), c.close) << c.text;
    }
    tools->creator = false;
}

// Enter gives the value to the model first and then queues a single action, the deletion, which
// carries the follow-up. So the follow-up runs only when the pad is gone.
TEST_F(NumberPads, EnterAppliesAndQueuesTheDeletionWithTheFollowUp)
{
    TestPad& model = OpenTestPad();
    auto followUp = std::make_shared<TestAction>();
    model.followUp = followUp;
    Type("2.5");
    Key(KeyboardState::Enter);
    ASSERT_EQ(model.entered, (std::vector<int32_t>{2500}));
    EXPECT_FALSE(model.enterFlag);
    // Enter hands the plan's own internal wall thickness to the model along with the value.
    EXPECT_EQ(model.thickness, plan.m_GetThicknesses().internal);
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1U);
    EXPECT_EQ(queued[0]->m_source, "NumberPad::m_OnButton/Enter");
    // Taking the queue has removed the deletion, so it must be put back before it can run.
    editor.m_QueueAction(queued[0]);
    editor.m_RunEvent();
    editor.m_RunScheduledPasses();
    EXPECT_FALSE(ui->m_IsNumberPadOpen(editor));
    EXPECT_EQ(ui->m_GetNumberPadModel(), nullptr);
    EXPECT_EQ(followUp->runs, 1);
}

// The first pad is never opened. Its value still comes from the text of the open pad, 3 for 3000,
// but since it is not the open model it neither closes itself nor queues a deletion.
TEST_F(NumberPads, EnterOfAPadNoLongerOpenAppliesButClosesNothing)
{
    auto stale = std::make_unique<TestPad>();
    TestPad* raw = stale.get();
    TestPad& open = OpenTestPad();
    Type("3");
    raw->m_OnButton(editor);
    EXPECT_EQ(raw->entered, (std::vector<int32_t>{3000}));
    EXPECT_EQ(raw->closes, 0);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(open.closes, 0);
}

// The deletion may run when the pad has already gone. It then passes its follow-up on to the queue
// and leaves the label that was set there.
TEST_F(NumberPads, QueuedDeletionWithoutAPadOnlyRunsItsFollowUp)
{
    auto followUp = std::make_shared<TestAction>();
    followUp->m_source = "mine";
    UINumberPadCpp::DeleteNumpad deletion(followUp);
    tarvex_test::HeadlessCycle cycle(editor, false);
    deletion.m_Run(cycle, editor);
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1U);
    EXPECT_EQ(queued[0], followUp);
    EXPECT_EQ(followUp->m_source, "mine");
}

TEST_F(NumberPads, TheCloseButtonDeletesAtOnce)
{
    int destroyed = 0;
    Open(std::make_unique<TestPad>(&destroyed));
    UINumberPadCpp::CloseNumberPad close(editor);
    tarvex_test::HeadlessCycle cycle(editor, false);
    // Unlike Escape and Enter, this action removes the pad within its own run, so no event has to
    // follow before the count is checked.
    close.m_Run(cycle, editor);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(ui->m_IsNumberPadOpen(editor));
}

// Only one pad can be open. A new one ends the old model and starts with an empty text.
TEST_F(NumberPads, OpeningAnotherPadDeletesThePreviousModel)
{
    int destroyed = 0;
    Open(std::make_unique<TestPad>(&destroyed));
    UINumberPadCpp* first = ui->m_GetNumberPadUi();
    // Text in the first pad makes sure that the empty text checked later is a fresh start and not
    // simply an unused pad.
    first->m_entryText = "12";
    Open(std::make_unique<TestPad>());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ui->m_GetNumberPadUi()->m_entryText, "");
    EXPECT_TRUE(ui->m_GetUi(editor)->numberPad);
}

// Typed text always wins in the label. The current value is shown only when nothing is typed and
// the pad is told to show it.
TEST_F(NumberPads, LabelTextInMetresAndFeet)
{
    struct Case {
        bool metres;
        std::string keys;
        bool showCurrent;
        std::string label;
    };
    // In feet the point key writes a foot mark, so 2.5 reads 2'5. The current 1000 units are 3.28
    // feet, which is 3 feet and 3 whole inches.
    const Case cases[] = {
        {true, "2.5", false, "2.5"}, {false, "2.5", false, "2'5"}, {true, "", false, ""},
        {true, "", true, "1.00m"},   {false, "", true, "3'3\""},   {true, "12", true, "12"},
    };
    for (const Case& c : cases) {
        // The unit must be set before typing, because it decides which character the point key
        // adds.
        plan.m_editInMetresOrFeet = c.metres ? 1 : 0;
        TestPad& model = OpenTestPad();
        model.current = 1000;
        UINumberPadCpp& pad = *ui->m_GetNumberPadUi();
        pad.m_showCurrentValue = c.showCurrent ? 1 : 0;
        Type(c.keys);
        EXPECT_EQ(pad.m_GetLabelText(model, c.metres ? 1 : 0), c.label) << c.keys;
    }
    plan.m_editInMetresOrFeet = 1;
}

// The connector leaves a flat target at the middle of its lower edge and a steep one at the side
// facing the pad. It arrives at the pad's left edge, 1024 - 186 = 838, at half its height, 211 +
// 172 = 383.
TEST_F(NumberPads, LabelAndConnectorAreDrawnAtTheTarget)
{
    struct Case {
        const char* what;
        std::pair<int32_t, int32_t> direction;
        CMRect target;
        CRealPoint start;
        CRealPoint first;
    };
    // The anchor is (838, 383) for the pad (211 to 556) on a 1024 x 768 view.
    const Case cases[] = {
        {"flat target", {100, 10}, CMRect(300, 300, 400, 320), CRealPoint(350, 320), CRealPoint(350, 420)},
        {"steep target left of the pad",
         {10, 100},
         CMRect(300, 300, 400, 320),
         CRealPoint(400, 310),
         CRealPoint(500, 310)},
        {"steep target right of the anchor",
         {0, 100},
         CMRect(900, 300, 1000, 320),
         CRealPoint(900, 310),
         CRealPoint(800, 310)},
    };
    for (const Case& c : cases) {
        TestPad& model = OpenTestPad();
        model.direction = c.direction;
        model.target = c.target;
        UINumberPadCpp& pad = *ui->m_GetNumberPadUi();
        pad.m_BuildTree(editor);
        // The tree is built and the pad checked before drawing, as for a frame; the anchor
        // compared next has to be in place by then.
        ui->m_CheckNumberPad(editor);
        ASSERT_EQ(pad.m_anchor, CMPoint(838, 383));
        // Without typed text there would be no label to look for.
        Type("1");
        CurveDrawing drawing;
        pad.m_Draw(editor, drawing, 0, 1, 0);
        ASSERT_EQ(drawing.curves.size(), 1U) << c.what;
        const auto& curve = drawing.curves[0];
        EXPECT_EQ(curve[0], c.start) << c.what;
        EXPECT_EQ(curve[1], c.first) << c.what;
        EXPECT_EQ(curve[2], CRealPoint(738, 383)) << c.what;
        EXPECT_EQ(curve[3], CRealPoint(838, 383)) << c.what;
        EXPECT_EQ(drawing.m_Count("bezier colour 8745062"), 1) << c.what; // 0x857066
        // The label: dark blue with white text, at the target.
        EXPECT_EQ(drawing.m_Count("fillRectangle colour 8388608"), 1) << c.what;
        const std::string centre = "(" + std::to_string((c.target.m_left + c.target.m_right) / 2) + ","
            + std::to_string((c.target.m_top + c.target.m_bottom) / 2) + ")";
        // The position tells the label from the key with the same digit, which is drawn inside the
        // pad.
        EXPECT_EQ(drawing.m_Count("text 1 at " + centre), 1) << c.what;
    }

    // A dialog on show: no label and no connector.
    TestPad& model = OpenTestPad();
    (void)model;
    UINumberPadCpp& pad = *ui->m_GetNumberPadUi();
    pad.m_BuildTree(editor);
    ui->m_CheckNumberPad(editor);
    Type("1");
    CppUIStyle style;
    GetDialogStyle(style);
    // An open dialog hides the label and the curve, though the pad is still open and has text.
    ui->m_GetDialogGroup().m_OpenDialog(editor, std::make_shared<CppUIDialog2>(editor, "d", 10, 10, style));
    CurveDrawing drawing;
    pad.m_Draw(editor, drawing, 0, 1, 0);
    EXPECT_TRUE(drawing.curves.empty());
    ui->m_GetDialogGroup().m_CloseAllDialogs();
}

// The check before a frame looks at the target and removes the pad on the spot. It does not go
// through the queue, as a frame in between would draw a pad for something that is gone.
TEST_F(NumberPads, AVanishingTargetDeletesThePadBeforeTheFrameWithoutAnAction)
{
    int destroyed = 0;
    auto model = std::make_unique<TestPad>(&destroyed);
    TestPad& made = *model;
    Open(std::move(model));
    // With a living target the check leaves the pad alone, so the deletion below is due to the
    // target.
    ui->m_CheckNumberPad(editor);
    EXPECT_TRUE(ui->m_IsNumberPadOpen(editor));
    made.alive = false;
    ui->m_CheckNumberPad(editor);
    // The model is destroyed by now, so the test asks the counter and no longer the reference it
    // held.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(ui->m_IsNumberPadOpen(editor));
    EXPECT_FALSE(ui->m_GetUi(editor)->numberPad);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(NumberPads, TheUnitsKeySwitchesThePlanAndWritesTheProfile)
{
    OpenTestPad();
    // The key shows f as its shortcut, and the capital letter works as well.
    EXPECT_TRUE(Key(KeyboardState::Character, 'F'));
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 1U);
    EXPECT_NE(std::dynamic_pointer_cast<UINumberPadCpp::ToggleUnits>(queued[0]), nullptr);
    EXPECT_EQ(queued[0]->m_source, "CNumberPad::m_OnButton-m-or-f");
    // The plan starts in metres, so the first switch goes to feet and writes 15, and the second
    // goes back and writes 14. The order of the two numbers is therefore fixed.
    for (int expected : {15, 14}) {
        // A new action each time, since the one queued by the key was taken out above.
        editor.m_QueueAction(std::make_shared<UINumberPadCpp::ToggleUnits>());
        editor.m_RunEvent();
        EXPECT_EQ(plan.m_editInMetresOrFeet, expected == 15 ? 0 : 1);
        EXPECT_EQ(editor.m_profile["Settings/MetresOrFeet"], std::to_string(expected));
    }
    // The decimal key follows the unit.
    plan.m_editInMetresOrFeet = 0;
    Key(KeyboardState::Character, '.');
    EXPECT_EQ(ui->m_GetNumberPadUi()->m_entryText, "'");
    plan.m_editInMetresOrFeet = 1;
    UINumberPadCpp::OnNumPadUnits units(editor);
    EXPECT_TRUE(units.IsEnabled());
}

// ---- typed values --------------------------------------------------------------------------------

TEST(TypedValues, ConvertedByTheUnitWhateverTheLocale)
{
    struct Case {
        const char* text;
        bool metres;
        int32_t value;
    };
    // Metres are multiplied by 1000 and cut towards zero, so 1.2345 gives 1234. Values too large
    // for 32 bits stop at the limits. Feet count 12 inches of 25.4 each: 12'6 is 150 inches, or
    // 3810, and 12 feet are 3657.6, cut to 3657. Inches stop at 11, so 0'13 gives 11 x 25.4 = 279.
    const Case cases[] = {
        {"2.5", true, 2500},
        {"2.5m", true, 2500},
        {"1.2345", true, 1234},
        {"0.0009", true, 0},
        {"-1.5", true, -1500},
        {".", true, 0},
        {"", true, 0},
        {"abc", true, 0},
        {"12345678901234567890", true, std::numeric_limits<int32_t>::max()},
        {"-12345678901234567890", true, std::numeric_limits<int32_t>::min()},
        {"2147483.647", true, 2147483647},
        {"1e999", true, std::numeric_limits<int32_t>::max()},
        {"12'6", false, 3810},
        {"12.6", false, 3810},
        {"12", false, 3657},
        {"0'13", false, 279},
        {"'", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertTypedValue(c.text, c.metres), c.value) << c.text;
    // German numbers have a comma before the decimals. A conversion that followed the locale would
    // stop at the point and read 2.5 as 2, so the same cases must give the same values again.
    tarvex_test::GermanLocale german;
    // Not each machine has the locale installed. The cases above have already run by then, so only
    // the repetition is skipped.
    if (!german.m_active)
        GTEST_SKIP() << "no German locale";
    for (const Case& c : cases)
        EXPECT_EQ(ConvertTypedValue(c.text, c.metres), c.value) << "German: " << c.text;
}

// ---- the item pads ---------------------------------------------------------------------------------

TEST_F(NumberPads, WidthGoesThroughTheItemEditorAndIsClampedToTheWall)
{
    // Width is the one size that goes through the item's editor, which knows the wall. The
    // recorded list shows the value typed, and the item's size shows the value after clamping.
    auto after = std::make_shared<TestAction>();
    Open(std::make_unique<ItemWidthNumberPad>(item, after));
    EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetKind(), 4);
    EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetCurrentValue(), 1000);
    // The rectangle is the item editor's own answer, handed on unchanged for the label and the
    // connector.
    EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetTargetRect(editor, plan.m_mapping), CMRect(10, 20, 30, 40));
    Enter("1.2");
    EXPECT_EQ(itemEditors->itemEditor.widths, (std::vector<int32_t>{1200}));
    EXPECT_EQ(item->m_size, 1200);
    EXPECT_EQ(UndoLabel(), "Item-ChangeWidthViaNumPad");
    EXPECT_EQ(after->runs, 1);
    EXPECT_EQ(after->m_source, "ItemWidthNumberPad::m_EnterValue-m_actionAfterEnter");
    EXPECT_FALSE(ui->m_IsNumberPadOpen(editor));

    // Longer than its 4000 wall: the wall's length.
    Open(std::make_unique<ItemWidthNumberPad>(item, nullptr));
    // 9 metres ask for 9000 on a wall of 4000. The value is not refused but cut to the wall's real
    // length.
    Enter("9");
    EXPECT_EQ(item->m_size, room->m_walls.front()->m_GetRealSize());
}

// A typed height above 10000 is cut to 10000, and 10000 itself is still allowed. The menu action
// is queued again after each value.
TEST_F(NumberPads, HeightIsHeldToTenMetresAndReopensTheMenu)
{
    struct Case {
        std::string typed;
        int32_t height;
    };
    const Case cases[] = {{"2.1", 2100}, {"10", 10000}, {"25", 10000}};
    for (const Case& c : cases) {
        auto menu = std::make_unique<TestAction>();
        // Ownership goes to the pad and from there to the queue, so only the plain address is left
        // to recognise the action by.
        TestAction* raw = menu.get();
        Open(std::make_unique<ItemHeightNumberPad>(item, std::move(menu)));
        EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetKind(), 3);
        Type(c.typed);
        Key(KeyboardState::Enter);
        const auto queued = Queued();
        ASSERT_GE(queued.size(), 1U) << c.typed;
        EXPECT_EQ(queued[0].get(), raw);
        EXPECT_EQ(queued[0]->m_source, "ItemHeightNumberPad::m_EnterValue-m_actionAfterEnter");
        EXPECT_EQ(item->m_actualHeight, c.height) << c.typed;
        EXPECT_EQ(UndoLabel(), "Item-ChangeHeightViaNumPad");
        // Everything taken from the queue is put back and run, so that the pad is closed before
        // the next case opens another.
        for (const auto& action : queued)
            editor.m_QueueAction(action);
        editor.m_RunScheduledPasses();
        editor.m_RunEvent();
    }
    // Height 0: the current value is the type's default height.
    item->m_actualHeight = 0;
    // The current value depends on the item alone, so the pad need not be open for this question.
    ItemHeightNumberPad pad(item, nullptr);
    EXPECT_EQ(pad.m_GetCurrentValue(), item->m_GetDefaultHeight());
}

TEST_F(NumberPads, DepthIsSetAndTheDimensionsMenuOpensAgain)
{
    auto menu = std::make_unique<TestAction>();
    TestAction* raw = menu.get();
    Open(std::make_unique<ItemDepthNumberPad>(item, std::move(menu)));
    EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetKind(), 2);
    Type("45");
    Key(KeyboardState::Enter);
    const auto queued = Queued();
    ASSERT_GE(queued.size(), 1U);
    EXPECT_EQ(queued[0].get(), raw);
    EXPECT_EQ(queued[0]->m_source,
              "ItemDepthNumberPad::m_EnterValue-editor::RoomItemDimensionsMenu::OpenDimensionsMenu");
    // The depth has no limit of 10 metres as the height has: 45 is taken as 45000.
    EXPECT_EQ(item->m_depth, 45000);
    EXPECT_EQ(UndoLabel(), "Item-ChangeDepthViaNumPad");
    for (const auto& action : queued)
        editor.m_QueueAction(action);
    editor.m_RunScheduledPasses();
    editor.m_RunEvent();
}

// Values that come to zero change nothing and leave no undo step, yet the pad closes. The third
// text is above zero as typed, but 0.0001 metres is a tenth of a plan unit and is cut to 0.
TEST_F(NumberPads, EachItemPadRefusesAValueNotAboveZero)
{
    for (const char* typed : {"0", ".", "0.0001"}) {
        for (int kind = 0; kind < 3; ++kind) {
            // The sizes are set again for each pad, so a wrongly accepted value cannot hide behind
            // the one before.
            item->m_size = 1000;
            item->m_actualHeight = 2000;
            item->m_depth = 600;
            const std::size_t snapshots = UndoCount();
            // Cleared because opening and entering must leave it empty; a label left from earlier
            // would look like a change.
            editor.m_state->m_undoLabel.clear();
            auto after = std::make_shared<TestAction>();
            if (kind == 0)
                Open(std::make_unique<ItemWidthNumberPad>(item, after));
            else if (kind == 1)
                Open(std::make_unique<ItemHeightNumberPad>(item, std::make_unique<TestAction>()));
            else
                Open(std::make_unique<ItemDepthNumberPad>(item, std::make_unique<TestAction>()));
            Enter(typed);
            EXPECT_EQ(item->m_size, 1000) << typed << kind;
            EXPECT_EQ(item->m_actualHeight, 2000) << typed << kind;
            EXPECT_EQ(item->m_depth, 600) << typed << kind;
            EXPECT_EQ(UndoCount(), snapshots) << typed << kind;
            EXPECT_EQ(editor.m_state->m_undoLabel, "") << typed << kind;
            EXPECT_EQ(after->runs, 0);
            // The pad closes as after any Enter.
            EXPECT_FALSE(ui->m_IsNumberPadOpen(editor)) << typed << kind;
        }
    }
}

// The pads do not keep their item alive. Once the room and the test have let go of it, the next
// check finds the target gone and closes the pad.
TEST_F(NumberPads, ItemPadsCloseWhenTheirItemIsGone)
{
    for (int kind = 0; kind < 3; ++kind) {
        auto doomed = fixture.addItem(room, room->m_walls[1], 1000);
        std::unique_ptr<NumberPad> model;
        if (kind == 0)
            model = std::make_unique<ItemWidthNumberPad>(doomed, nullptr);
        else if (kind == 1)
            model = std::make_unique<ItemHeightNumberPad>(doomed, nullptr);
        else
            model = std::make_unique<ItemDepthNumberPad>(doomed, nullptr);
        NumberPad& pad = *model;
        Open(std::move(model));
        EXPECT_TRUE(pad.m_IsTargetAlive());
        // The room's list and the test's pointer are the two owners, and both must go before the
        // item is destroyed.
        room->m_items.clear();
        doomed.reset();
        ui->m_CheckNumberPad(editor);
        EXPECT_FALSE(ui->m_IsNumberPadOpen(editor)) << kind;
        EXPECT_TRUE(Queued().empty());
    }
}

// ---- the ceiling height of a room ---------------------------------------------------------------------

// The pad entered the typed text and its follow-ups ran.
TEST_F(NumberPads, CeilingHeightInMetresAndFeetAndNothingForZero)
{
    struct Case {
        const char* name;
        bool metres;
        std::string typed;
        int32_t height; // 0: nothing entered
    };
    // In feet the typed point stands between feet and inches: 8.6 is 8 feet 6 inches, 102 x 25.4 =
    // 2590.8, cut to 2590. Plain 8 gives 2438.4, cut to 2438.
    const Case cases[] = {
        {"metres", true, "2.45", 2450},
        {"feet and inches", false, "8.6", 2590},
        {"whole feet", false, "8", 2438},
        {"zero", true, "0", 0},
        {"zero feet", false, "0", 0},
        {"the decimal mark alone", true, ".", 0},
    };
    for (const Case& c : cases) {
        plan.m_editInMetresOrFeet = c.metres ? 1 : 0;
        room->m_ceilingHeight = 0;
        // A room without a height of its own beside one that has its own: the first must follow
        // the typed value, the second must not.
        auto bare = fixture.addRectangle(5000, 0, 2000, 2000);
        auto high = fixture.addRectangle(8000, 0, 2000, 2000);
        high->m_ceilingHeight = 2600;
        editor.m_state->m_undoLabel.clear();
        const std::size_t snapshots = UndoCount();
        auto after = std::make_shared<TestAction>();
        Open(std::make_unique<RoomNumberPad>(room, after));
        EXPECT_EQ(ui->m_GetNumberPadModel()->m_GetKind(), 1);
        Enter(c.typed);
        EXPECT_FALSE(ui->m_IsNumberPadOpen(editor)) << c.name << ": closed as after any Enter";
        if (c.height > 0) {
            EXPECT_EQ(room->m_ceilingHeight, c.height) << c.name;
            // A negative number marks a height taken over from another room, so it can still be
            // told from one entered for the room itself. The getter answers it without the sign.
            EXPECT_EQ(bare->m_ceilingHeight, -c.height) << c.name << ": taken from another room";
            EXPECT_EQ(bare->m_GetCeilingHeight(), c.height) << c.name;
            EXPECT_EQ(UndoLabel(), "Change ceiling height") << c.name;
            // Two rooms change, but they must come back together, so there is a single entry.
            EXPECT_EQ(UndoCount(), snapshots + 1) << c.name << ": one undo step";
            EXPECT_EQ(after->runs, 1) << c.name;
        } else {
            EXPECT_EQ(room->m_ceilingHeight, 0) << c.name;
            EXPECT_EQ(bare->m_ceilingHeight, 0) << c.name;
            EXPECT_EQ(UndoCount(), snapshots) << c.name;
            EXPECT_EQ(editor.m_state->m_undoLabel, "") << c.name;
            EXPECT_EQ(after->runs, 0) << c.name;
        }
        EXPECT_EQ(high->m_ceilingHeight, 2600) << c.name << ": a height of its own stays";
        // The rooms of this case are taken out again. Otherwise the next case would start with
        // neighbours that already have a height.
        std::erase(fixture.floor->m_rooms, bare);
        std::erase(fixture.floor->m_rooms, high);
    }
}

// The entry also gives a height to the second room, so undoing has to reach a room the user never
// touched.
TEST_F(NumberPads, OneUndoTakesTheCeilingHeightBack)
{
    auto bare = fixture.addRectangle(5000, 0, 2000, 2000);
    // Saves the state before the change, so that there is something to go back to.
    Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "start");
    Open(std::make_unique<RoomNumberPad>(room, nullptr));
    Enter("2.7");
    ASSERT_EQ(room->m_ceilingHeight, 2700);
    ASSERT_EQ(UndoLabel(), "Change ceiling height");

    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    // The plan is asked for again after the undo, as the rooms held from before need not be the
    // ones now shown.
    const CQVRData* shown = editor.m_GetData();
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->m_floors.empty());
    const auto& rooms = shown->m_floors.front()->m_rooms;
    ASSERT_EQ(rooms.size(), 2U);
    for (const auto& each : rooms)
        EXPECT_EQ(each->m_ceilingHeight, 0) << "both heights back";
}

// The target is the title of the room's named area if that has a rectangle, else a box of 44 by 18
// around the room's middle. The middle is (300, 250) on screen, which gives 278 to 322 and 241 to
// 259.
TEST_F(NumberPads, CeilingPadPointsAtTheRoomsTitleOrItsMiddle)
{
    // The bounds have to be up to date, since the middle of the room is expected from them.
    room->m_CalcBounds();
    RoomNumberPad pad(room, nullptr);
    // The room on screen: (100, 100)-(500, 400).
    room->m_namedAreas.clear();
    EXPECT_EQ(pad.m_GetTargetRect(editor, plan.m_mapping), CMRect(278, 241, 322, 259)) << "no named area";

    auto area = std::make_shared<CNamedArea>(room);
    room->m_namedAreas.push_back(area);
    EXPECT_EQ(pad.m_GetTargetRect(editor, plan.m_mapping), CMRect(278, 241, 322, 259)) << "an area without title";
    area->m_titleItem = std::make_shared<tarvex_test::FakeRoomItem>(room, &plan);
    // A title without a plan rectangle: a 44 by 18 box at the middle still.
    EXPECT_EQ(pad.m_GetTargetRect(editor, plan.m_mapping), CMRect(278, 241, 322, 259));
    // The plan rectangle goes through the mapping, 100 pixels per 1000 units after an offset of
    // 100: 1000 becomes 200, 2000 becomes 300 and 1500 becomes 250.
    area->m_titleItem->m_bounds = CMRect(1000, 1000, 2000, 1500);
    EXPECT_EQ(pad.m_GetTargetRect(editor, plan.m_mapping), CMRect(200, 200, 300, 250));
}

// The pad outlives its room here and is not checked before Enter, so entering itself has to cope
// with the missing target: no height, no undo label and no follow-up, but the pad closes.
TEST_F(NumberPads, CeilingPadOfARoomGoneEntersNothing)
{
    auto doomed = fixture.addRectangle(5000, 0, 2000, 2000);
    auto after = std::make_shared<TestAction>();
    auto model = std::make_unique<RoomNumberPad>(doomed, after);
    RoomNumberPad& pad = *model;
    Open(std::move(model));
    EXPECT_TRUE(pad.m_IsTargetAlive());
    // The floor and the test own the room; after both have let go, the pad's reference to it is
    // dead.
    std::erase(fixture.floor->m_rooms, doomed);
    doomed.reset();
    EXPECT_FALSE(pad.m_IsTargetAlive());
    EXPECT_EQ(pad.m_GetTargetRect(editor, plan.m_mapping), CMRect());
    editor.m_state->m_undoLabel.clear();
    Enter("2.5");
    EXPECT_FALSE(ui->m_IsNumberPadOpen(editor));
    // The other room must not receive the height in place of the one that is gone.
    EXPECT_EQ(room->m_ceilingHeight, 0);
    EXPECT_EQ(editor.m_state->m_undoLabel, "");
    EXPECT_EQ(after->runs, 0);
}

// ---- unlocking wall sizes ---------------------------------------------------------------------------

// Every wall of the room with a typed, deduced and moved size.
void LockSizes(CRoom& room)
{
    for (const auto& wall : room.m_walls) {
        // The numbers only have to differ from 0, so that each field shows whether it was cleared
        // or left.
        wall->m_userSize = 1234;
        wall->m_wallSizeType = 2;
        wall->m_deducedSize = 999;
        wall->m_movedTooFar = 1;
    }
}

// A nearly parallel wall is not enough. The test uses a room whose far wall drops by 100 over
// 4000, so only the wall that was clicked may be freed.
TEST_F(NumberPads, UnlockOtherFreesTheWallAndItsParallelsOnly)
{
    auto skewed = fixture.addRoom({CMPoint(10000, 0), CMPoint(14000, 0), CMPoint(14000, 3000), CMPoint(10000, 3100)});
    LockSizes(*skewed);
    auto& walls = skewed->m_walls;
    ASSERT_EQ(walls.size(), 4U);
    auto afterChange = std::make_shared<TestAction>();
    editor.m_QueueAction(std::make_shared<NumberPad::UnlockOther>(walls[0], afterChange));
    // The action does its work when the queue runs; the follow-up is only expected after the
    // scheduled passes.
    editor.m_RunEvent();
    editor.m_RunScheduledPasses();

    // The clicked wall: everything cleared.
    EXPECT_EQ(walls[0]->m_userSize, 0);
    EXPECT_EQ(walls[0]->m_wallSizeType, 0);
    EXPECT_EQ(walls[0]->m_deducedSize, 0);
    EXPECT_EQ(walls[0]->m_movedTooFar, 0);
    // The opposite wall (14000,3000)->(10000,3100): (-4000, 100) is not
    // parallel to (4000, 0); the sides are not either.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(walls[i]->m_wallSizeType, 2) << i;
        EXPECT_EQ(walls[i]->m_deducedSize, 999) << i;
    }
    EXPECT_EQ(afterChange->runs, 1);
    ASSERT_NE(editor.m_undo, nullptr);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Unlock other size");
}

// Walls run round the room, so the opposite sides of a rectangle point in contrary directions,
// (4000, 0) and (-4000, 0). Both count as parallel and are freed together.
TEST_F(NumberPads, UnlockOtherTakesWallsRunningEitherWay)
{
    LockSizes(*room);
    auto& walls = room->m_walls;
    // The follow-up may be missing; the sizes are freed all the same.
    editor.m_QueueAction(std::make_shared<NumberPad::UnlockOther>(walls[0], nullptr));
    editor.m_RunEvent();
    // Opposite: its typed size, the size type and the moved flag cleared
    // (the room then works its deduced sizes out again).
    EXPECT_EQ(walls[2]->m_userSize, 0);
    EXPECT_EQ(walls[2]->m_wallSizeType, 0);
    EXPECT_EQ(walls[2]->m_movedTooFar, 0);
    // The two sides stand at right angles to the clicked wall and keep their sizes.
    for (std::size_t i : {std::size_t(1), std::size_t(3)}) {
        EXPECT_EQ(walls[i]->m_userSize, 1234) << i;
        EXPECT_EQ(walls[i]->m_wallSizeType, 2) << i;
        EXPECT_EQ(walls[i]->m_movedTooFar, 1) << i;
    }
}

// The wall can vanish between queuing the action and running it. The action holds it weakly and
// then leaves out the change, the undo step and the follow-up alike.
TEST_F(NumberPads, UnlockOtherOfAWallGoneDoesNothing)
{
    std::weak_ptr<CNormalWall> gone;
    {
        // Owned only inside this block, so the weak reference is already dead when the action is
        // made.
        auto wall = std::make_shared<CNormalWall>(std::shared_ptr<CRoom>());
        gone = wall;
    }
    auto afterChange = std::make_shared<TestAction>();
    editor.m_QueueAction(std::make_shared<NumberPad::UnlockOther>(gone, afterChange));
    editor.m_RunEvent();
    editor.m_RunScheduledPasses();
    EXPECT_EQ(afterChange->runs, 0);
    // The undo data may not have been created at all; either way there must be no entry.
    EXPECT_TRUE(!editor.m_undo || editor.m_undo->m_GetEntries().empty());
}

} // namespace
