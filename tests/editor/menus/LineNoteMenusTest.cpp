// The line and note menus on the headless editor: their rows, the steps of
// thickness and text size at their limits and snaps, the colour bars, the
// see-through note box, the picture menu behind its feature flag, each
// change as one undo step copied into the remembered style, and actions run
// after their item was deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include <nlohmann/json.hpp>

#include "editor/UndoData.h"
#include "editor/items/MarkupItemEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/LineNoteMenus.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/editor/menus/MenuTestSupport.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemsScene;

// Adds to the item scene what the menu tests share: installed menus, an undo history with a first
// entry, makers for a line and a note, and helpers that read and click the open menu. A click here
// takes the row's own road: the row queues its action, the queue is drained and each action is
// run.
struct MenuScene : ItemsScene {
    MenuScene()
    {
        InstallItemMenus(editor);
        // Gives the history a snapshot from before the test's own changes, so a label found at the
        // end of undoLabels() can be told from this one.
        Undo::m_SaveUndo(editor.m_undo, editor, "start");
    }

    // Puts a line straight into the room's list without saving an undo step; a test that wants to
    // undo back to the line must save one itself, as the last test does. The position is
    // recalculated once the wall, anchor and end are set.
    std::shared_ptr<Tarvex::RoomItemLine> addLine()
    {
        auto line = std::make_shared<Tarvex::RoomItemLine>(room, &plan, 0);
        line->m_id = plan.m_TakeItemId();
        line->m_SetWall(room->m_walls.front());
        line->m_absAnchor = CMPoint(500, 1000);
        line->m_SetEndFromAnchor(CMPoint(2000, 0));
        line->m_RecalculatePosition();
        room->m_items.push_back(line);
        return line;
    }
    std::shared_ptr<RoomItemNote> addNote()
    {
        auto note = std::make_shared<RoomItemNote>(room, &plan, 0);
        note->m_id = plan.m_TakeItemId();
        note->m_SetWall(room->m_walls.front());
        note->m_absAnchor = CMPoint(2000, 2000);
        note->m_RecalculatePosition();
        room->m_items.push_back(note);
        return note;
    }
    // Null when no menu is open. The pointer is borrowed from the host, so it goes stale once the
    // host or its menu is replaced; tests compare it to see whether the menu object stayed the
    // same.
    CItemMenu* openMenu() { return editor.m_itemMenu ? editor.m_itemMenu->m_menu.get() : nullptr; }
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        if (CItemMenu* menu = openMenu())
            for (const auto& row : menu->m_rows)
                texts.push_back(row->IsSeparator() ? "-" : row->GetText());
        return texts;
    }
    // Clicks the row with the text and runs what it queued.
    void click(const std::string& text)
    {
        CItemMenu* menu = openMenu();
        // ASSERT_NE leaves this helper but not the test that called it, which goes on to its next
        // line.
        ASSERT_NE(menu, nullptr);
        for (const auto& row : menu->m_rows)
            if (!row->IsSeparator() && row->GetText() == text) {
                row->m_OnClick(editor);
                for (auto& action : tarvex_test::DrainQueue(editor))
                    run(action);
                // The return has to follow at once: an action may rebuild the menu's rows or
                // replace the menu, and then neither the row nor the loop's iterators can be used
                // again.
                return;
            }
        FAIL() << "no row " << text << " in " << ::testing::PrintToString(rowTexts());
    }
};

bool Contains(const std::vector<std::string>& rows, const std::string& text)
{
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// ---- the line menu ------------------------------------------------------------------------------

TEST(LineMenu, RowsAndSpecifyOnlyWithShowSize)
{
    MenuScene scene;
    auto line = scene.addLine();
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, line);
    ASSERT_NE(dynamic_cast<RoomItemLineMenu*>(scene.openMenu()), nullptr);
    EXPECT_EQ(scene.rowTexts(),
              (std::vector<std::string>{"Line", "-", "Arrows...", "Colour...", "-", "Thicker", "Thinner", "-",
                                        "Show size", "Specify...", "-", "Show on:", "Marketing plan", "EPC plan", "-",
                                        "Delete"}));
    // The line starts with showSize on, so this click turns it off. The texts are read again
    // afterwards because the Specify... row goes when the menu is rebuilt.
    scene.click("Show size");
    EXPECT_FALSE(line->m_style.showSize);
    EXPECT_FALSE(Contains(scene.rowTexts(), "Specify...")) << "the rebuilt menu drops the row";
    EXPECT_EQ(scene.undoLabels().back(), "Change line size visibility");
    EXPECT_FALSE(scene.editor.m_state->m_lineStyle.showSize) << "remembered";
}

TEST(LineMenu, ThicknessStepsWithinTheirLimitsAndTheSnapTo20)
{
    // The expected values agree with a factor of 1.5 and limits of 5 and 150: 130 would reach 195
    // and stops at 150, 6 would drop to 4 and stops at 5. Results close to 20 land on it: 14 gives
    // 21 and becomes 20, and the steps 20, 13, 20 return to where they began.
    const struct {
        int32_t from;
        const char* row;
        int32_t to;
    } cases[] = {
        {20, "Thicker", 30}, {100, "Thicker", 150}, {130, "Thicker", 150}, {150, "Thicker", 150},
        {13, "Thicker", 20}, {14, "Thicker", 20}, {20, "Thinner", 13}, {30, "Thinner", 20},
        {6, "Thinner", 5},   {5, "Thinner", 5},      {8, "Thinner", 5},
    };
    for (const auto& c : cases) {
        MenuScene scene;
        auto line = scene.addLine();
        line->m_style.thickness = c.from;
        scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, line);
        CItemMenu* before = scene.openMenu();
        scene.click(c.row);
        EXPECT_EQ(line->m_style.thickness, c.to) << c.from << " " << c.row;
        EXPECT_EQ(scene.editor.m_state->m_lineStyle.thickness, c.to);
        EXPECT_EQ(scene.openMenu(), before) << "the open menu stays as it is";
        // This holds at the limits too: Thicker at 150 leaves the value alone but still saves an
        // undo step with this label.
        EXPECT_EQ(scene.undoLabels().back(), "Change line thickness");
    }
}

TEST(LineMenu, ArrowsReturnToTheMainMenuAndTheNextLineTakesThem)
{
    MenuScene scene;
    auto line = scene.addLine();
    line->m_style.arrows = 0;
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, line);
    scene.click("Arrows...");
    ASSERT_NE(dynamic_cast<RoomItemLineMenuStyles*>(scene.openMenu()), nullptr);
    EXPECT_EQ(scene.rowTexts(), (std::vector<std::string>{"Arrows", "-", "Both", "One", "None", "-", "Middle",
                                                          "Double middle", "-", "< Back"}));
    scene.click("Both");
    EXPECT_EQ(line->m_style.arrows, 2);
    EXPECT_NE(dynamic_cast<RoomItemLineMenu*>(scene.openMenu()), nullptr) << "back in the line's menu";
    EXPECT_EQ(scene.undoLabels().back(), "Change line style");

    auto next = std::make_shared<Tarvex::RoomItemLine>(scene.room, &scene.plan, 0);
    // This line never joins the room and starts without arrows, so the 2 checked below comes from
    // the style remembered by the click on Both, not from its own settings.
    next->m_style.arrows = 0;
    GetItemEditor(scene.editor, *next).m_ApplySettingsText(scene.editor, *next, CMPoint(0, 0), CMPoint(0, 0), false,
                                                           nullptr);
    EXPECT_EQ(next->m_style.arrows, 2) << "the next line drawn has arrows at both ends";
}

TEST(LineMenu, ColourBarsAndAColourNotInTheTable)
{
    MenuScene scene;
    auto line = scene.addLine();
    // Colours carry red in the low byte and blue in the high one: Red has BD (189) at the low end,
    // and Blue below, 0xEEAE00, has EE (238) at the high end.
    line->m_style.colour = 0x0D32BD; // "Red"
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, line);
    scene.click("Colour...");
    auto* colours = dynamic_cast<RoomItemLineMenuColours*>(scene.openMenu());
    ASSERT_NE(colours, nullptr);
    std::vector<std::string> marks;
    // Each table entry adds one mark: its name when its bar draws the selected radio image, an
    // empty string otherwise. Comparing the whole list thus checks both that Red is selected and
    // that the other seven are not.
    for (const MenuTableEntry& entry : RoomItemLineMenuColours::m_GetColourTable()) {
        tarvex_test::ImageRecordingDrawing surface;
        RoomItemLineMenuColours::RoomItemLineMenuColourBarDraw bar(colours, uint32_t(entry.value));
        EXPECT_TRUE(bar.Draw(surface, false, 20, 24, CMRect(0, 0, 200, 300), 12, CMRect(0, 40, 200, 60), 0, false));
        EXPECT_EQ(bar.m_GetName(), entry.name);
        marks.push_back(surface.m_Count("image radioselected.png") == 1 ? entry.name : "");
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"", "", "", "Red", "", "", "", ""}));
    RoomItemLineMenuColours::RoomItemLineMenuColourBarDraw odd(colours, 0x123456);
    EXPECT_EQ(odd.m_GetName(), "Black") << "a colour not in the table is named by the first entry";

    // The action is given a name, not a value, so an unknown name is no error. The line is Red
    // beforehand, which makes the change to black visible.
    scene.run(std::make_shared<RoomItemLineMenuColours::SetLineColour>(line, "Purple"));
    EXPECT_EQ(line->m_style.colour, 0x000000u) << "a name not in the table gives black";
    EXPECT_NE(dynamic_cast<RoomItemLineMenu*>(scene.openMenu()), nullptr) << "back in the line's menu";
    scene.click("Colour...");
    scene.click("Blue");
    EXPECT_EQ(line->m_style.colour, 0xEEAE00u);
    EXPECT_EQ(scene.editor.m_state->m_lineStyle.colour, 0xEEAE00u);
}

// ---- the note menu ------------------------------------------------------------------------------

TEST(NoteMenu, TextSizeStepsWithinTheirLimitsAndTheSnapTo190)
{
    // Larger agrees with a factor of 1.2 and Smaller with 0.8, so the two are not exact opposites.
    // The limits are 19 and 760: 20 would drop to 16, 700 would reach 840. The snap makes up for
    // the difference near 190: 190 goes down to 152, and 152 * 1.2 = 182.4 becomes 190 again. 230
    // gives 184 and also snaps, while 168, from 210, is far enough away to stay.
    const struct {
        float from;
        const char* row;
        float to;
    } cases[] = {
        {190.0f, "Larger", 228.0f}, {700.0f, "Larger", 760.0f}, {20.0f, "Smaller", 19.0f},
        {230.0f, "Smaller", 190.0f}, {210.0f, "Smaller", 168.0f}, {152.0f, "Larger", 190.0f},
        {190.0f, "Smaller", 152.0f},
    };
    for (const auto& c : cases) {
        MenuScene scene;
        auto note = scene.addNote();
        note->m_textSize = c.from;
        scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, note);
        CItemMenu* before = scene.openMenu();
        scene.click(c.row);
        // Compared with a tolerance of a few rounding steps, since the size is a float reached by
        // multiplying.
        EXPECT_FLOAT_EQ(note->m_textSize, c.to) << c.from << " " << c.row;
        EXPECT_FLOAT_EQ(scene.editor.m_state->m_noteStyle.textSize, c.to);
        EXPECT_EQ(scene.openMenu(), before);
        EXPECT_EQ(scene.undoLabels().back(), "Change note text size");
    }
}

TEST(NoteMenu, SemiTransparentStaysInTheColoursAndASchemeMakesItOpaque)
{
    MenuScene scene;
    auto note = scene.addNote();
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, note);
    EXPECT_EQ(scene.rowTexts(),
              (std::vector<std::string>{"Note", "-", "Edit text...", "Colour...", "-", "Larger", "Smaller", "-",
                                        "Show on:", "Marketing plan", "EPC plan", "-", "Delete"}));
    scene.click("Colour...");
    auto* colours = dynamic_cast<RoomItemNoteMenuColours*>(scene.openMenu());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->m_schemes.size(), 9u);
    // The click changes the note but keeps the same menu object, so the colours pointer can still
    // be used for the bars made below.
    scene.click("Semi-transparent");
    EXPECT_EQ(note->m_backgroundAlpha, 128);
    EXPECT_EQ(scene.openMenu(), colours) << "the colour menu is built again in place";
    EXPECT_EQ(scene.undoLabels().back(), "Change note alpha");
    // No scheme is selected for a see-through note.
    int selected = 0;
    for (const NoteColourScheme& scheme : colours->m_schemes) {
        RoomItemNoteMenuColours::RoomItemNoteMenuColourBarDraw bar(colours, scheme);
        selected += bar.m_IsSelected() ? 1 : 0;
    }
    EXPECT_EQ(selected, 0);

    // A scheme sets text colour, box colour and alpha together, so choosing one is also a way back
    // from see-through: 128 becomes 255.
    scene.click("White on Red");
    EXPECT_EQ(note->m_backgroundAlpha, 255);
    EXPECT_EQ(note->m_textColour, 0xFFFFFFu);
    EXPECT_EQ(note->m_boxColour, 0x0D32BDu);
    EXPECT_NE(dynamic_cast<RoomItemNoteMenu*>(scene.openMenu()), nullptr) << "back in the note's menu";
    EXPECT_EQ(scene.undoLabels().back(), "Change note colour");
    EXPECT_EQ(scene.editor.m_state->m_noteStyle, note->m_GetStyle());

    // An unknown name falls back to the first scheme in the list handed to the action, much as an
    // unknown line colour falls back to black.
    scene.run(std::make_shared<RoomItemNoteMenuColours::SetNoteColour>(note, MakeNoteColourSchemes(scene.editor),
                                                                        "Pink on Pink"));
    EXPECT_EQ(note->m_boxColour, 0x8AD451u) << "the first scheme";
}

TEST(NoteMenu, ThePictureRowOnlyWithItsFlagAndNoCameraOnWinOrMacCatalyst)
{
    // Kinds 1 and 6 get no camera row, 0 and 2 do. The Image... row itself hangs on the switch and
    // shows for all four.
    const struct {
        int32_t deviceKind;
        bool camera;
    } cases[] = {{1, false}, {6, false}, {0, true}, {2, true}};
    for (const auto& c : cases) {
        MenuScene scene;
        auto note = scene.addNote();
        scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, note);
        EXPECT_FALSE(Contains(scene.rowTexts(), "Image..."));
        scene.editor.m_featureSwitches[13] = true;
        scene.editor.m_deviceKind = c.deviceKind;
        // The menu opened above was built before the switch and the device kind were set, so it is
        // opened afresh for its rows to take them into account.
        scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, note);
        ASSERT_TRUE(Contains(scene.rowTexts(), "Image..."));
        scene.click("Image...");
        ASSERT_NE(dynamic_cast<RoomItemNoteMenuImage*>(scene.openMenu()), nullptr);
        EXPECT_EQ(Contains(scene.rowTexts(), "From camera..."), c.camera) << c.deviceKind;
        // Taken after the click on Image..., so the comparisons cover just the two picture rows
        // clicked next.
        const auto labels = scene.undoLabels();
        const Tarvex::NoteStyle before = note->m_GetStyle();
        scene.click("Photo page");
        scene.click("From gallery...");
        EXPECT_EQ(scene.undoLabels(), labels) << "the picture's rows change nothing";
        EXPECT_EQ(note->m_GetStyle(), before);
        EXPECT_NE(dynamic_cast<RoomItemNoteMenuImage*>(scene.openMenu()), nullptr) << "the menu stays open";
    }
}

// ---- actions after their item went -----------------------------------------------------------------

TEST(LineNoteMenus, ActionsOfADeletedItemDoNothing)
{
    MenuScene scene;
    auto line = scene.addLine();
    auto note = scene.addNote();
    // These are copies, not references, so a change that an action made to the remembered styles
    // would show in the comparison at the end.
    const Tarvex::LineStyle lineStyle = scene.editor.m_state->m_lineStyle;
    const Tarvex::NoteStyle noteStyle = scene.editor.m_state->m_noteStyle;
    // The actions are built while their items are alive and run after the items went. Between them
    // they set values, toggle flags and open menus, for the line as well as the note.
    std::vector<std::shared_ptr<CAction>> actions{
        std::make_shared<RoomItemLineMenu::ChangeLineThickness>(line, 1.5),
        std::make_shared<RoomItemLineMenu::ToggleLineFlag>(line, RoomItemLineMenu::LineFlag::EPCPlan),
        std::make_shared<RoomItemLineMenu::OpenLineMenu>(line, 1),
        std::make_shared<RoomItemLineMenuStyles::SetLineStyle>(line, 4),
        std::make_shared<RoomItemLineMenuColours::SetLineColour>(line, "Red"),
        std::make_shared<RoomItemNoteMenu::ChangeNoteTextSize>(note, 1.2f),
        std::make_shared<RoomItemNoteMenu::ToggleNoteFlag>(note, RoomItemNoteMenu::NoteFlag::MarketingPlan),
        std::make_shared<RoomItemNoteMenu::OpenNoteMenu>(note, 1),
        std::make_shared<RoomItemNoteMenuColours::SetNoteColour>(note, MakeNoteColourSchemes(scene.editor), "x"),
        std::make_shared<RoomItemNoteMenuColours::ToggleNoteTransparency>(note),
    };
    // The room's list and the two locals share ownership of the items, so the list and both locals
    // have to let go before the items can be destroyed.
    scene.room->m_items.clear();
    line.reset();
    note.reset();
    const auto labels = scene.undoLabels();
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(action->RunAction(cycle)) << "handled";
    }
    // Lets the editor work off whatever the actions may have queued before the state is compared;
    // without it a late effect could be missed.
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.undoLabels(), labels);
    EXPECT_EQ(scene.editor.m_state->m_lineStyle, lineStyle);
    EXPECT_EQ(scene.editor.m_state->m_noteStyle, noteStyle);
    EXPECT_EQ(scene.openMenu(), nullptr);
}

TEST(LineNoteMenus, ChangesAreUndoneStepByStepWithTheirLabels)
{
    MenuScene scene;
    auto line = scene.addLine();
    // Saves the plan with the untouched line in it. Without this entry the second undo would go
    // back to the "start" snapshot, taken before the line was added, and newest() would give {0,
    // 0}.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Add line");
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, line);
    scene.click("Thicker");
    scene.click("Colour...");
    scene.click("Green");
    auto labels = scene.undoLabels();
    // The index labels.size() - 2 is unsigned and would wrap round with fewer than two entries, so
    // the test stops here first.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[labels.size() - 2], "Change line thickness");
    EXPECT_EQ(labels.back(), "Change line colour");

    // The line as each snapshot holds it: its thickness and colour.
    const auto savedLine = [&](const UndoEntry& entry) -> std::pair<int, uint32_t> {
        // Returns the first item whose itemType is 46, the type that carries the line object read
        // here. A missing itemType counts as 0 and is passed over. A snapshot without a line gives
        // {0, 0}, which equals none of the expected pairs.
        const nlohmann::json snapshot = nlohmann::json::parse(*entry.m_snapshot);
        for (const auto& floor : snapshot["floors"])
            for (const auto& room : floor["rooms"])
                for (const auto& item : room["items"])
                    if (item.value("itemType", 0) == 46)
                        return {item["line"]["thickness"].get<int>(), item["line"]["colour"].get<uint32_t>()};
        return {0, 0};
    };
    // Evaluated anew at each call, so it follows the history as undo shortens it. An entry holds
    // the plan as it was after the change it names, so the last entry matches the plan's current
    // state.
    const auto newest = [&] { return savedLine(scene.editor.m_undo->m_GetEntries().back()); };
    EXPECT_EQ(newest(), std::make_pair(30, uint32_t(0x008000)));
    const std::size_t count = scene.editor.m_undo->m_Count();
    // Undo removes the newest entry and the one before it becomes the last. The first undo drops
    // the colour change and leaves 30, which is 20 * 1.5, with 0x404040; the second drops the
    // thickness change and leaves the 20 saved under "Add line".
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    EXPECT_EQ(scene.editor.m_undo->m_Count(), count - 1);
    EXPECT_EQ(scene.undoLabels().back(), "Change line thickness");
    EXPECT_EQ(newest(), std::make_pair(30, uint32_t(0x404040))) << "the plan goes back to the thicker grey line";
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    EXPECT_EQ(newest(), std::make_pair(20, uint32_t(0x404040)));
}

} // namespace
