// The room creator's panel and the floor controls, headless with the panels
// the program installs: the creator's panel is installed and painted however
// the creator was started, its Cancel ends it; the energy view and the top
// panel follow each toggle; the floor arrows of an empty floor reach the
// floors that exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/PlanPainter.h"
#include "editor/UndoData.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/ui/toolbars/ModePanelFixture.h"
#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace creator_and_floor_panels_test {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

struct CreatorPanels : tarvex_test::ModePanelScene {
    // The main floor holds one room, its mesh built.
    void OneRoom()
    {
        room = addRectangle(0, 0, 4000, 3000);
        plan->m_SetCurrentRoom(room);
        buildMesh();
        Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
        Update();
    }
    // An empty floor above the main floor, made current as the floor-up
    // question's OK makes it (QuickDraw starts on it).
    void NewFloorAbove()
    {
        editor.m_QueueAction(std::make_shared<UIBottomToolbarCpp::NewFloor>(editor, 0));
        editor.m_WakeUp();
        Settle();
    }
    // The texts a frame painted.
    std::vector<std::string> PaintedTexts()
    {
        for (const auto& panel : {Top(), ui->m_GetUi(editor)->bottomToolbar})
            if (auto laid = std::dynamic_pointer_cast<CppUIMain2>(panel))
                tarvex_test::LayPanel(editor, *laid);
        tarvex_test::HeadlessCycle cycle(editor, false);
        tarvex_test::RecordingDrawing drawing;
        DrawEditorFrame(cycle, drawing, *editor.m_GetTextMeasurer(), editor.m_layers->m_main);
        std::vector<std::string> texts;
        for (const std::string& call : drawing.calls)
            if (call.rfind("text ", 0) == 0)
                texts.push_back(call.substr(5, call.find(" at ") - 5));
        return texts;
    }
    bool Painted(const std::string& text)
    {
        const std::vector<std::string> texts = PaintedTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool CreatorRuns() { return tools->m_GetRoomCreator() != nullptr; }
    bool QuickDrawRuns() { return tools->m_GetQuickDraw() != nullptr; }

    // The bottom toolbar's button showing the picture ("energy view": the
    // energy view's switch, whichever picture it shows), laid out.
    std::shared_ptr<CppUIImageButton> BottomButton(const std::string& image)
    {
        auto bottom = std::dynamic_pointer_cast<CppUIMain2>(ui->m_GetUi(editor)->bottomToolbar);
        if (!bottom)
            return {};
        tarvex_test::LayPanel(editor, *bottom);
        for (const auto& placed : tarvex_test::WidgetsOf<CppUIImageButton>(*bottom)) {
            if (image == "energy view"
                && std::dynamic_pointer_cast<UIBottomToolbarCpp::SwitchEpc>(placed.widget->m_action))
                return placed.widget;
            if (placed.widget->m_image && placed.widget->m_image->m_shownImageName == image)
                return placed.widget;
        }
        return {};
    }
    bool Enabled(const std::string& image)
    {
        const auto button = BottomButton(image);
        return button && button->m_IsEnabled(editor);
    }
    // A click on the button: its action runs in a pass when it is enabled.
    void Press(const std::string& image)
    {
        const auto button = BottomButton(image);
        ASSERT_TRUE(button) << image;
        if (!button->m_IsEnabled(editor))
            return;
        const std::shared_ptr<CAction> action = button->m_action;
        editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        Settle();
    }
    int CurrentFloorIndex() { return plan->m_IndexOfFloor(plan->m_GetCurrentFloor().get()); }

    std::shared_ptr<CRoom> room;
};

TEST_F(CreatorPanels, TheCreatorStartedFromAWallShowsAndPaintsItsPanelWhoseCancelEndsIt)
{
    OneRoom();
    ASSERT_EQ(TopName(), "tt_main");
    // As the wall menu's "Create room" starts it.
    tools->m_StartRoomFromWall(editor, room->m_walls[2], 2000, nullptr);
    ASSERT_TRUE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_roomcreator");
    EXPECT_TRUE(Painted("Undo last corner"));
    EXPECT_TRUE(Painted("Switch to QuickDraw"));
    EXPECT_TRUE(Painted("Cancel"));
    ClickLink("Cancel");
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_main");
}

TEST_F(CreatorPanels, APressOnThePanelsCancelGoesToThePanelNotToTheCreator)
{
    OneRoom();
    tools->m_StartRoomFromWall(editor, room->m_walls[2], 2000, nullptr);
    ASSERT_TRUE(CreatorRuns());
    editor.m_Paint();
    const auto top = LaidTop();
    ASSERT_TRUE(top);
    const auto link = tarvex_test::LinkOf(*top, "Cancel");
    ASSERT_TRUE(link);
    const CMRect rect = top->m_GetElementRect(link.get());
    const CMPoint centre((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    editor.m_PointerPress(centre);
    editor.m_PointerRelease(centre);
    Settle();
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_main");
}

TEST_F(CreatorPanels, OnANewFloorEachToolShowsItsOwnPanelWhoseCancelEndsIt)
{
    OneRoom();
    NewFloorAbove();
    ASSERT_TRUE(QuickDrawRuns());
    ASSERT_TRUE(std::dynamic_pointer_cast<UITTNewFloorQuickDraw>(Top()));
    ClickLink("Switch to wall-by-wall");
    ASSERT_TRUE(CreatorRuns());
    ASSERT_TRUE(std::dynamic_pointer_cast<UITTNewFloorWallByWall>(Top()));
    EXPECT_TRUE(Painted("Choose a start point"));
    EXPECT_TRUE(Painted("Switch to QuickDraw"));

    ClickLink("Switch to QuickDraw");
    ASSERT_TRUE(QuickDrawRuns());
    ASSERT_FALSE(CreatorRuns());
    ASSERT_TRUE(std::dynamic_pointer_cast<UITTNewFloorQuickDraw>(Top()));
    ClickLink("Cancel");
    EXPECT_FALSE(QuickDrawRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");

    // The creator again, from the empty floor's QuickDraw; Esc (its Cancel)
    // ends it.
    ClickLink("Add a room");
    ClickLink("Switch to wall-by-wall");
    ASSERT_TRUE(CreatorRuns());
    ASSERT_TRUE(std::dynamic_pointer_cast<UITTNewFloorWallByWall>(Top()));
    PressKey("Esc");
    EXPECT_FALSE(CreatorRuns());
    EXPECT_EQ(TopName(), "tt_emptyfloor");
}

// A floor without rooms would not be kept: until it has one, both arrows
// are off and a press on either changes nothing, whether QuickDraw still
// waits for the first room or was cancelled.
TEST_F(CreatorPanels, OnAnEmptyUpperFloorBothArrowsAreOffAndKeepTheFloor)
{
    for (const bool cancelFirst : {false, true}) {
        SCOPED_TRACE(cancelFirst ? "QuickDraw cancelled first" : "while QuickDraw waits for the first room");
        if (plan->m_floors.size() == 1)
            OneRoom();
        else
            MakeCurrent(plan->m_floors[0]);
        NewFloorAbove();
        ASSERT_EQ(plan->m_floors.size(), 2u);
        ASSERT_EQ(CurrentFloorIndex(), 1);
        ASSERT_TRUE(QuickDrawRuns());
        if (cancelFirst) {
            ClickLink("Cancel");
            ASSERT_FALSE(QuickDrawRuns());
            ASSERT_EQ(TopName(), "tt_emptyfloor");
        }
        const std::string panel = TopName();
        for (const char* arrow : {"bt_floorup.png", "bt_floordown.png"}) {
            SCOPED_TRACE(arrow);
            EXPECT_FALSE(Enabled(arrow));
            Press(arrow);
            EXPECT_FALSE(editor.m_ShownAlert());
            EXPECT_EQ(plan->m_floors.size(), 2u);
            EXPECT_EQ(CurrentFloorIndex(), 1);
            EXPECT_EQ(QuickDrawRuns(), !cancelFirst);
            EXPECT_EQ(TopName(), panel);
        }
        // Taken away again for the next round.
        MakeCurrent(plan->m_floors[0]);
        plan->m_floors.pop_back();
        Update();
    }
}

TEST_F(CreatorPanels, TheTopPanelFollowsEachToggleOfTheEnergyView)
{
    OneRoom();
    struct Row {
        const char* name;
        bool upperEmptyFloor;
        const char* off;
    } rows[] = {
        {"a floor with a room", false, "tt_main"},
        {"an empty upper floor", true, "tt_emptyfloor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.upperEmptyFloor) {
            NewFloorAbove();
            ClickLink("Cancel");
            ASSERT_FALSE(QuickDrawRuns());
        }
        ASSERT_EQ(TopName(), row.off);
        for (const char* expected : {"tt_floorviewenergy", row.off, "tt_floorviewenergy", row.off}) {
            ASSERT_TRUE(Enabled("energy view"));
            Press("energy view");
            EXPECT_EQ(TopName(), expected);
        }
    }
}

TEST_F(CreatorPanels, TheNewFloorPanelKeepsItsWordsASpaceApart)
{
    OneRoom();
    NewFloorAbove();
    const auto panel = std::dynamic_pointer_cast<UITTNewFloorQuickDraw>(LaidTop());
    ASSERT_TRUE(panel);
    // Each word's box, left to right; texts are right-aligned in columns
    // exactly their width, so the boxes show where the words are drawn.
    std::vector<CMRect> boxes;
    for (const char* word : {"Copy floor:", "Whole floor", "or", "Choose rooms"}) {
        CppUIElement2* element = nullptr;
        if (const auto link = tarvex_test::LinkOf(*panel, word))
            element = link.get();
        else
            element = panel->m_root->m_FindText(word);
        ASSERT_NE(element, nullptr) << word;
        boxes.push_back(panel->m_GetElementRect(element));
    }
    const int32_t space = tarvex_test::PanelTestMeasurer::Width(" ", 12, false);
    ASSERT_GT(space, 0);
    for (std::size_t i = 1; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].m_left - boxes[i - 1].m_right, space) << i;
}

} // namespace creator_and_floor_panels_test
