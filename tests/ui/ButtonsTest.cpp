// Image buttons, toolbar buttons that run on hover, add-item buttons, check
// boxes, radio buttons and their sets, and the drop-down's band.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CatalogueServices.h"
#include "editor/ItemDragServices.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::ItemAdder;
using Tarvex::editor::NewItemSettings;
using tarvex_test::TestAction;

// The sizes expected below follow from this style: a caption is bytes times size divided by 10
// wide and as high as its size, so 30 bytes at 20 points measure 60 x 20.
TextStyle CaptionStyle(double size)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = size;
    return style;
}

// An item adder that records what the add-item buttons hand it.
class RecordingAdder : public ItemAdder {
public:
    // Keeps only the latest button but every phase, so that a test can check the order of the
    // calls: a press followed by a click leaves 2, 1.
    void m_SetPressedButton(std::weak_ptr<CQVRObject> button, int32_t phase) override
    {
        pressed = button;
        phases.push_back(phase);
    }
    void m_OnButtonClicked(Tarvex::editor::CurrentCycle& /*cycle*/, const CMPoint& pixel, const CMPoint& plan) override
    {
        clicks.push_back({pixel, plan});
    }
    void m_AddItemUsingSettings(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<NewItemSettings>& settings) override
    {
        started.push_back(settings);
    }

    // Weak, so that recording a press does not keep the button alive.
    std::weak_ptr<CQVRObject> pressed;
    std::vector<int32_t> phases;
    // The pixel comes first and the plan point second.
    std::vector<std::pair<CMPoint, CMPoint>> clicks;
    std::vector<std::shared_ptr<NewItemSettings>> started;
};

// A catalogue of one entry, "door_single.png", and the recording adder;
// every look-up is counted.
class OneEntryCatalogue : public Tarvex::editor::CatalogueServices {
public:
    OneEntryCatalogue()
    {
        door->m_iconName = "door_single.png";
        door->m_shortcut = "D,D;default=1";
    }
    // Hands out the same object each time, so a test can change the door's shortcut beforehand and
    // compare pointers afterwards. Any other key gives null.
    std::shared_ptr<NewItemSettings> m_FindCatalogueEntry(CQVRBaseApp_Edit& /*editor*/, const std::string& key) override
    {
        lookups.push_back(key);
        return key == door->m_iconName ? door : nullptr;
    }
    // The pointer stays good while the catalogue lives. Assigning a fresh RecordingAdder to the
    // member clears the records without changing the address.
    ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit& /*editor*/) override { return &adder; }

    std::shared_ptr<NewItemSettings> door = std::make_shared<NewItemSettings>();
    RecordingAdder adder;
    std::vector<std::string> lookups;
};

// Adds the helpers that turn a laid-out root into click targets and rectangles. The tests lay the
// root out first, then collect the targets.
class UiButtons : public tarvex_test::UiFixture {
public:
    // Only the name and the kind vary, so a difference between two toolbars in a test comes from
    // the kind.
    std::shared_ptr<CppUIToolbar> MakeToolbar(int32_t kind, const std::string& name = "tb")
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        return std::make_shared<CppUIToolbar>(editor, name, 1024, 60, 0, 1, style, kind);
    }

    // The click targets of the root, in order.
    // The widgets' targets (the panel's own target, under them, left out).
    std::vector<std::shared_ptr<Tarvex::editor::ClickItem>> Targets(CppUIMain2& root)
    {
        Tarvex::editor::CClickList list;
        root.m_AddClickItems(editor, list);
        std::vector<std::shared_ptr<Tarvex::editor::ClickItem>> widgets;
        for (const auto& item : list.m_GetItems())
            if (!dynamic_cast<const CppUIPanelClickItem*>(item.get()))
                widgets.push_back(item);
        return widgets;
    }

    static CMRect RectOf(const Tarvex::editor::ClickItem& item)
    {
        // A cast to a reference throws std::bad_cast when the target is not a pixel rectangle, so
        // a wrong type fails the test instead of giving a false rectangle.
        return dynamic_cast<const Tarvex::editor::ClickItemPixels&>(item).m_rect;
    }
};

// The 32 x 32 button stands at (100, 20), so its own rectangle ends at (132, 52). A margin of 4
// moves each edge out by 4, to (96, 16, 136, 56). A margin of -3 must act like 0 and not shrink
// the target.
TEST_F(UiButtons, ImageButtonTargetGrowsByAPositiveHitMarginOnly)
{
    struct Case {
        int32_t margin;
        CMRect target;
    };
    const Case cases[] = {{4, CMRect(96, 16, 136, 56)}, {0, CMRect(100, 20, 132, 52)}, {-3, CMRect(100, 20, 132, 52)}};
    for (const Case& c : cases) {
        auto root = MakeRoot(1024, 768);
        auto action = std::make_shared<TestAction>();
        auto button = root->m_root->m_AddImageButton("tick.png", 32, 32, 1, 1, action, "", c.margin);
        button->m_margins = CMRect(100, 20, 0, 0);
        root->m_Layout(editor);
        // The element's own rectangle stays the same for every margin; only the click target below
        // may differ.
        ASSERT_EQ(root->m_GetElementRect(button.get()), CMRect(100, 20, 132, 52));
        const auto targets = Targets(*root);
        ASSERT_EQ(targets.size(), 1U) << c.margin;
        EXPECT_EQ(RectOf(*targets[0]), c.target) << c.margin;
        // The image button is not hovered by a layout, and finds its image.
        EXPECT_FALSE(button->IsClickable());
        EXPECT_EQ(button->m_FindImage("tick.png"), button->m_image.get());
        EXPECT_EQ(button->m_FindByName("tick.png"), button->m_image.get());
        EXPECT_EQ(button->m_FindImage("other.png"), nullptr);
    }
}

TEST_F(UiButtons, CheckBoxIsAsWideAsBoxAndCaptionWithoutTheCaptionPadding)
{
    for (const bool ticked : {true, false}) {
        auto root = MakeRoot(300, 40, 1, 1);
        // 30 bytes at 20 points: a caption 60 x 20.
        auto box = root->m_root->m_AddCheckbox(editor, std::string(30, 'a'), CaptionStyle(20), 1, 0, ticked, nullptr);
        // 13 pixels of tick image plus 60 of caption. The 8 pixels between them are not counted,
        // which is why the caption later ends at 81, 8 beyond the box.
        EXPECT_EQ(box->m_fixedWidth, 73);
        EXPECT_EQ(box->m_fixedHeight, 20);
        root->m_Layout(editor);
        // The box is 20 high in a root of 40, so it starts at (40 - 20) / 2 = 10. Inside it the 13
        // pixel image starts 3 lower, at 13, the half pixel being dropped.
        EXPECT_EQ(root->m_GetElementRect(box.get()), CMRect(0, 10, 73, 30));
        // The tick image: 13 x 13, left, vertically centred.
        EXPECT_EQ(root->m_GetElementRect(box->m_image.get()), CMRect(0, 13, 13, 26));
        EXPECT_EQ(box->m_image->m_imageName, ticked ? "tickboxticked.png" : "tickboxunticked.png");
        // The caption starts after the column's 8 pixels and ends beyond the box.
        EXPECT_EQ(root->m_GetElementRect(box->m_caption.get()), CMRect(21, 10, 81, 30));
        EXPECT_EQ(box->m_FindText(std::string(30, 'a')), box->m_caption.get());
        EXPECT_EQ(box->m_FindText("b"), nullptr);
    }
}

TEST_F(UiButtons, RadioButtonIsTheUnionOfImageAndCaption)
{
    auto root = MakeRoot(300, 30, 1, 1);
    // 50 bytes at 16 points: a caption 80 x 16.
    auto radio = root->m_root->m_AddRadioButtonWithStyle(std::string(50, 'r'), CaptionStyle(16));
    root->m_Layout(editor);
    // The caption runs from 20 to 100 and is 16 high, centred in 30 at 7 to 23. The image is 13
    // high and sits at 8 to 21, so the union takes its left edge from the image and the other
    // three from the caption.
    EXPECT_EQ(root->m_GetElementRect(radio.get()), CMRect(0, 7, 100, 23));
    EXPECT_EQ(root->m_GetElementRect(radio->m_image.get()), CMRect(0, 8, 13, 21));
    EXPECT_EQ(root->m_GetElementRect(radio->m_caption.get()), CMRect(20, 7, 100, 23));
    EXPECT_EQ(radio->m_image->m_shownImageName, "radiounselected.png");
    radio->m_Select();
    EXPECT_EQ(radio->m_image->m_shownImageName, "radioselected.png");
    radio->m_Deselect();
    EXPECT_EQ(radio->m_image->m_shownImageName, "radiounselected.png");
    // Its target grows up and down by the vertical hit margin only.
    radio->m_verticalHitMargin = 5;
    // 7 - 5 = 2 and 23 + 5 = 28, with left and right unchanged. The margin was set after the
    // layout, so it takes effect when the targets are collected.
    const auto targets = Targets(*root);
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(RectOf(*targets[0]), CMRect(0, 2, 100, 28));
}

TEST_F(UiButtons, CheckBoxesRadioButtonsAndLinksAnswerTheirOwnRectangleWithThePointerOutside)
{
    auto root = MakeRoot(300, 90, 1, 1);
    auto rows = root->m_root->m_AddRowSet();
    auto box = rows->m_AddRow(30)->m_AddCheckbox(editor, "box", CaptionStyle(10), 1, 0, false, nullptr);
    auto radio = rows->m_AddRow(30)->m_AddRadioButton("radio");
    auto link = rows->m_AddRow(30)->m_AddHyperlink("link", CaptionStyle(10), 1, 0, std::make_shared<TestAction>(), "");
    // Far outside the 300 x 90 root, so the layout finds no widget under the pointer.
    editor.m_pointerEvents.m_currentPixel = CMPoint(900, 900);
    root->m_Layout(editor);
    const CMPoint outside(900, 900);
    const std::vector<std::shared_ptr<CppUIElement2>> widgets = {box, radio, link};
    for (const auto& widget : widgets) {
        const CMRect own = root->m_GetElementRect(widget.get());
        // Without this check an empty rectangle on both sides would let the comparison pass and
        // prove nothing.
        ASSERT_FALSE(own.m_IsEmpty());
        EXPECT_EQ(widget->GetRectAt(editor, outside), own);
    }
    // Neither the check box nor the radio button becomes hovered through it,
    // even with the pointer on it.
    ui->m_hoveredElement.reset();
    // The rows are 30 high, so y 15 and y 45 are the middles of the first and the second. The
    // hover was cleared just before, so an element found afterwards could only come from these two
    // calls.
    box->GetRectAt(editor, CMPoint(5, 15));
    radio->GetRectAt(editor, CMPoint(5, 45));
    EXPECT_EQ(ui->m_hoveredElement.lock(), nullptr);
}

TEST_F(UiButtons, RadioSetValuesSelectionAndClicks)
{
    auto root = MakeRoot(300, 90);
    auto rows = root->m_root->m_AddRowSet();
    auto change = std::make_shared<TestAction>();
    auto set = std::make_shared<CppUIRadioButtonSet>(change);
    std::vector<std::shared_ptr<CppUIRadioButton>> buttons;
    for (const char* caption : {"a", "b", "c"}) {
        buttons.push_back(rows->m_AddRow(30)->m_AddRadioButton(caption));
        // Values are given in order of adding, from 0: "a" is 0, "b" is 1, "c" is 2.
        set->m_AddButtonNext(buttons.back());
    }
    for (int32_t value = 0; value < 3; ++value)
        EXPECT_EQ(set->m_GetButton(value), buttons[value]);
    EXPECT_EQ(set->m_GetButton(3), nullptr);
    // With nothing selected the value is 0, the same as for the first button. The value alone
    // cannot tell the two apart, so the test also looks at the images through shown.
    EXPECT_EQ(set->m_GetValue(), 0);

    // One character per button, "*" for selected and "-" for not, so "--*" means that only the
    // third is selected.
    const auto shown = [&] {
        std::string images;
        for (const auto& button : buttons)
            images += button->m_image->m_shownImageName == "radioselected.png" ? '*' : '-';
        return images;
    };
    set->m_SetValue(2);
    EXPECT_EQ(shown(), "--*");
    EXPECT_EQ(set->m_GetValue(), 2);
    // No value of the set: nothing selected.
    set->m_SetValue(5);
    EXPECT_EQ(shown(), "---");
    EXPECT_EQ(set->m_GetValue(), 0);
    // Setting a value queues nothing.
    EXPECT_TRUE(Queued().empty());

    // A click on the second button: selected, the change action queued, the
    // view redrawn.
    editor.m_pendingRepaint = {};
    // The click only queues an action; the scheduled passes run it, and the change action it
    // queues in turn. Checks on the selection have to come after both calls. The repaint request
    // was emptied first, so a full one must stem from this click.
    buttons[1]->m_OnClick(editor);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(shown(), "-*-");
    EXPECT_EQ(set->m_GetValue(), 1);
    EXPECT_EQ(change->runs, 1);
    EXPECT_TRUE(editor.m_pendingRepaint.m_full);
    // Again on the selected button: nothing queued.
    buttons[1]->m_OnClick(editor);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(change->runs, 1);
    // The selected button gone: the value is 0.
    set->m_entries.erase(set->m_entries.begin() + 1);
    // The row and the local vector each hold a strong reference, so both must let go of the button
    // before the value is read again.
    rows->m_rows[1]->m_children.clear();
    buttons.erase(buttons.begin() + 1);
    EXPECT_EQ(set->m_GetValue(), 0);
}

// Each case clicks the same button twice. An ordinary button runs the change action for the first
// click only, a reselectable one for both.
TEST_F(UiButtons, ReselectableButtonsQueueTheChangeAgain)
{
    struct Case {
        bool reselectable;
        int runsAfterSecondClick;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        auto root = MakeRoot(300, 30);
        auto change = std::make_shared<TestAction>();
        auto set = std::make_shared<CppUIRadioButtonSet>(change);
        auto button = root->m_root->m_AddRadioButton("a");
        if (c.reselectable)
            set->m_AddButtonReselectable(7, button);
        else
            set->m_AddButton(7, button);
        button->m_OnClick(editor);
        editor.m_RunScheduledPasses();
        button->m_OnClick(editor);
        editor.m_RunScheduledPasses();
        EXPECT_EQ(change->runs, c.runsAfterSecondClick) << c.reselectable;
        // The value given when adding comes back, whatever the button's place in the set: 7 for
        // the only button here.
        EXPECT_EQ(set->m_GetValue(), 7);
    }
}

TEST_F(UiButtons, RadioSetWithoutChangeActionStillSwitchesAndIsAlwaysEnabled)
{
    auto root = MakeRoot(300, 30);
    auto set = std::make_shared<CppUIRadioButtonSet>(nullptr);
    auto button = root->m_root->m_AddRadioButton("a");
    set->m_AddButtonNext(button);
    // There is no change action to ask, so the button's own action has to report itself enabled.
    EXPECT_TRUE(button->m_action->IsEnabled());
    editor.m_pendingRepaint = {};
    button->m_OnClick(editor);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(button->m_image->m_shownImageName, "radioselected.png");
    EXPECT_TRUE(editor.m_pendingRepaint.m_full);
    // With a change action the buttons follow its enabled state.
    auto change = std::make_shared<TestAction>();
    change->enabled = false;
    set->m_changeAction = change;
    // The change action was put into the set after the button had been added, so the button's
    // action must look it up through the set when asked and cannot hold a copy from earlier.
    EXPECT_FALSE(button->m_action->IsEnabled());
}

TEST_F(UiButtons, ClickQueuedBeforeItsSetWasFreedDoesNothingAndIsHandled)
{
    auto root = MakeRoot(300, 30);
    auto set = std::make_shared<CppUIRadioButtonSet>(std::make_shared<TestAction>());
    auto button = root->m_root->m_AddRadioButton("a");
    set->m_AddButtonNext(button);
    button->m_OnClick(editor);
    // Queued also empties the queue, so the action runs only where the test calls it below.
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1U);
    // The dialog closes: the set goes before the queued click runs.
    set.reset();
    tarvex_test::HeadlessCycle cycle(editor, false);
    // The set's only owner has let go by now. If the queued action held the set strongly, the
    // button would turn selected; it must find the set gone, change nothing and still return true,
    // so that it counts as handled.
    EXPECT_TRUE(queued[0]->RunAction(cycle));
    EXPECT_TRUE(queued[0]->IsEnabled());
    EXPECT_EQ(button->m_image->m_shownImageName, "radiounselected.png");
    EXPECT_TRUE(Queued().empty());
}

TEST_F(UiButtons, DropDownSpansTheContentWidthCentredInItsRow)
{
    struct Case {
        int32_t controlHeight;
        CMRect expected;
    };
    // The stand-in control is 24 high (the drop-down's own height) unless
    // told otherwise.
    for (const Case& c : {Case{22, CMRect(10, 106, 290, 128)}, Case{24, CMRect(10, 105, 290, 129)}}) {
        // The padding of 10 on both sides leaves 10 to 290. The drop-down's row starts at 100 and
        // is 35 high: a control of 22 starts (35 - 22) / 2 = 6 lower, at 106, and one of 24 starts
        // 5 lower, at 105.
        auto root = MakeRoot(300, 135, 1, 1);
        auto rows = root->m_root->m_AddRowSetWithPadding(10, 0, 10, 0);
        rows->m_AddRow(100);
        auto row = rows->m_AddRow(35);
        auto change = std::make_shared<TestAction>();
        auto dropDown = row->m_AddDropDown(editor, "kind", {"one", "two"}, "two", change);
        ASSERT_NE(dropDown->m_control, nullptr);
        dropDown->m_fixedWidth = 50; // neither size nor alignment is used
        dropDown->m_horizontalMode = 2;
        // The cast relies on the fixture's controls being StandInDropDown objects.
        if (c.controlHeight != 24)
            static_cast<tarvex_test::StandInDropDown&>(*dropDown->m_control).m_height = c.controlHeight;
        root->m_Layout(editor);
        EXPECT_EQ(root->m_GetElementRect(dropDown.get()), c.expected);
        EXPECT_EQ(dropDown->m_control->m_controlRect, c.expected);
        EXPECT_EQ(dropDown->m_control->m_changeAction, change);
        // The root keeps a weak reference to the drop-down, found here without a separate
        // registration by the test.
        ASSERT_EQ(root->m_dropDowns.size(), 1U);
        EXPECT_EQ(root->m_dropDowns[0].lock(), dropDown);
    }
}

TEST_F(UiButtons, RunOnHoverQueuesTheActionAtEachLayoutUnderThePointer)
{
    auto toolbar = MakeToolbar(0);
    auto row = toolbar->m_AddMainRow(editor);
    auto action = std::make_shared<Tarvex::editor::ui::ActionForToolbarButton>();
    auto button = row->m_AddToolbarImageButton(toolbar.get(), "door_single.png", 40, 40, 1, 0, action, "", true);
    auto quiet = std::make_shared<Tarvex::editor::ui::ActionForToolbarButton>();
    auto still = row->m_AddToolbarImageButton(toolbar.get(), "window.png", 40, 40, 2, 0, quiet, "", false);
    // Over the first button, which stands at the left end; the second stands at the right end of
    // the 1024 pixel toolbar and is reached with x 1000 further down.
    editor.m_pointerEvents.m_currentPixel = CMPoint(20, 30);
    for (int layout = 0; layout < 3; ++layout) {
        // Dropping the old layout makes each round a layout of its own. The pointer does not move
        // between rounds, yet the action is expected once in each: it is being over the button
        // that counts, not entering it.
        toolbar->m_layout.reset();
        editor.m_pendingRepaint = {};
        toolbar->m_Layout(editor);
        const auto queued = Queued();
        ASSERT_EQ(queued.size(), 1U) << layout;
        EXPECT_EQ(queued[0], action);
        EXPECT_TRUE(editor.m_pendingRepaint.m_full);
        EXPECT_EQ(ui->m_hoveredElement.lock(), button);
    }
    // Over the button without the flag: hovered, nothing queued.
    editor.m_pointerEvents.m_currentPixel = CMPoint(1000, 30);
    toolbar->m_layout.reset();
    toolbar->m_Layout(editor);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(ui->m_hoveredElement.lock(), still);
    // A disabled action is not queued; on a touch screen nothing is hovered.
    struct DisabledAction : Tarvex::editor::ui::ActionForToolbarButton {
        // Only the enabled state differs from the ordinary action, so an empty queue must come
        // from that.
        bool IsEnabled() override { return false; }
    };
    button->m_action = std::make_shared<DisabledAction>();
    editor.m_pointerEvents.m_currentPixel = CMPoint(20, 30);
    toolbar->m_layout.reset();
    toolbar->m_Layout(editor);
    EXPECT_TRUE(Queued().empty());
    // The enabled action goes back in before touch mode is set, so that touch mode alone explains
    // the empty queue that follows.
    button->m_action = action;
    editor.m_touchMode = true;
    toolbar->m_layout.reset();
    toolbar->m_Layout(editor);
    EXPECT_TRUE(Queued().empty());
}

class UiAddItemButtons : public UiButtons {
public:
    // The member catalogue is initialised before this body runs, although it is declared below.
    // The fixture keeps its own reference, through which tests change the door and read the
    // adder's records.
    UiAddItemButtons() { editor.m_SetCatalogueServices(catalogue); }

    std::shared_ptr<OneEntryCatalogue> catalogue = std::make_shared<OneEntryCatalogue>();
};

// The tooltip shows everything before the first semicolon, the hint only the first key of it:
// "D,D;default=1" gives "D,D" and "D". With no keys before the semicolon both are empty, without
// the word "Shortcut".
TEST_F(UiAddItemButtons, TooltipShowsTheKeysBeforeTheFirstSemicolonAsTheyStand)
{
    struct Case {
        std::string shortcut;
        std::string tooltip;
        std::string hint;
    };
    const Case cases[] = {
        {"D,D;default=1", "Shortcut: D,D", "Shortcut: D"},
        {";default=1", "", ""},
        {"W", "Shortcut: W", "Shortcut: W"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        catalogue->door->m_shortcut = c.shortcut;
        auto toolbar = MakeToolbar(0);
        auto button = toolbar->m_AddMainRow(editor)->m_AddAddItemButton(editor, toolbar.get(), "door_single.png", 40,
                                                                        40, 1, 0, nullptr);
        // This is the entry's text in full, with what follows the semicolon.
        EXPECT_EQ(button->m_GetShortcutText(), c.shortcut);
        EXPECT_EQ(button->GetHintText(0), c.hint) << c.shortcut;
        toolbar->m_Layout(editor);
        auto targets = Targets(*toolbar);
        ASSERT_EQ(targets.size(), 1U);
        EXPECT_EQ(targets[0]->m_GetToolTip(0), c.tooltip) << c.shortcut;
        // The button gone: no tooltip.
        toolbar->m_ClearLayout();
        // The toolbar's layout and this pointer both have to let go before the button is freed.
        // The click target outlives it and must then answer with an empty text.
        button.reset();
        EXPECT_EQ(targets[0]->m_GetToolTip(0), "");
    }
}

TEST_F(UiAddItemButtons, ClickGoesToTheAdderOrQueuesTheActionByModeFlagAndToolbarKind)
{
    struct Case {
        bool touch;
        int32_t kind;
        bool toAdder;
    };
    // Without touch the click goes to the adder for both kinds tried. With touch it does so only
    // for kind 1, while kinds 0 and 2 queue the button's action.
    const Case cases[] = {{false, 0, true}, {false, 1, true}, {true, 0, false}, {true, 2, false}, {true, 1, true}};
    for (const Case& c : cases) {
        // Clears what the previous case recorded, so that the counts below belong to this case
        // alone.
        catalogue->adder = RecordingAdder();
        editor.m_touchMode = c.touch;
        auto toolbar = MakeToolbar(c.kind);
        auto action = std::make_shared<ActionForToolbarButton>();
        auto button = toolbar->m_AddMainRow(editor)->m_AddAddItemButton(editor, toolbar.get(), "door_single.png", 40,
                                                                        40, 1, 0, action);
        toolbar->m_Layout(editor);
        // Called for its effect: it empties the queue, so that anything found after the click was
        // put there by the click.
        Queued();
        auto targets = Targets(*toolbar);
        ASSERT_EQ(targets.size(), 1U);
        CQVRMapping mapping;
        // The click at (13, 25) is (3, 5) pixels from this origin. At 2 plan units a pixel that is
        // (6, 10), which added to the centre gives the (5006, 7010) expected below.
        mapping.m_deviceOrigin = CMPoint(10, 20);
        mapping.m_planCentre = CMPoint(5000, 7000);
        mapping.m_scale = 50000; // a pixel is 2 plan units
        tarvex_test::HeadlessCycle cycle(editor, false);
        targets[0]->m_OnMouseDown(cycle, mapping, CMPoint(13, 25));
        targets[0]->m_OnClick(cycle, mapping, CMPoint(13, 25));
        const auto queued = Queued();
        if (c.toAdder) {
            // Phase 2 comes from the press and 1 from the click. When the action is queued
            // instead, the adder still hears of the press but not of the click.
            EXPECT_EQ(catalogue->adder.phases, (std::vector<int32_t>{2, 1})) << c.touch << c.kind;
            ASSERT_EQ(catalogue->adder.clicks.size(), 1U);
            EXPECT_EQ(catalogue->adder.clicks[0].first, CMPoint(13, 25));
            EXPECT_EQ(catalogue->adder.clicks[0].second, CMPoint(5006, 7010));
            EXPECT_EQ(catalogue->adder.pressed.lock(), button);
            EXPECT_TRUE(queued.empty());
        } else {
            EXPECT_EQ(catalogue->adder.phases, (std::vector<int32_t>{2})) << c.touch << c.kind;
            EXPECT_TRUE(catalogue->adder.clicks.empty());
            ASSERT_EQ(queued.size(), 1U);
            EXPECT_EQ(queued[0], action);
        }
    }
}

TEST_F(UiAddItemButtons, ActivateStartsTheButtonsEntryByThePointer)
{
    auto toolbar = MakeToolbar(1);
    auto row = toolbar->m_AddMainRow(editor);
    auto known = row->m_AddAddItemButton(editor, toolbar.get(), "door_single.png", 40, 40, 1, 0, nullptr);
    auto unknown = row->m_AddAddItemButton(editor, toolbar.get(), "no_such.png", 40, 40, 2, 0, nullptr);
    tarvex_test::HeadlessCycle cycle(editor, false);
    // Set beforehand so that the false checked below shows that m_Activate cleared it.
    editor.m_state->m_addingByShortcut = true;
    known->m_Activate(cycle, CMPoint(), CMPoint());
    ASSERT_EQ(catalogue->adder.started.size(), 1U);
    // The very object of the catalogue is passed on, not a copy of its settings.
    EXPECT_EQ(catalogue->adder.started[0], catalogue->door);
    EXPECT_FALSE(editor.m_state->m_addingByShortcut);
    // A key the catalogue lacks: no shortcut, nothing started.
    EXPECT_EQ(unknown->m_GetShortcutText(), "");
    // The count stays at the 1 left by the known button, and the log names the missing key so that
    // the failure can be traced.
    unknown->m_Activate(cycle, CMPoint(), CMPoint());
    EXPECT_EQ(catalogue->adder.started.size(), 1U);
    EXPECT_NE(editor.m_GetLogText().find("no_such.png"), std::string::npos);
}

} // namespace
