// The room title menus on the headless editor: the main menu's rows by the
// view's height, the room's group and its areas, the title's text size
// steps, the plan-wide text size, the size format written as the defaults,
// the square-area group menu, deleting a title or a room as undo steps, and
// actions run after their room has gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomTitleMenus.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemTitle.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemFactory.h"
#include "tests/editor/items/ItemsTestScene.h"

namespace {

using namespace Tarvex::editor;

// Each test drives the menus as the editor does: run carries out an action that opens or rebuilds
// the menu held in editor.m_itemMenu, Rows and Has read that menu back as text, and Click finds a
// row's action by its text and runs it. Both rooms get titles at the start because the menus are
// reached through a room's title.
struct TitleMenuScene : tarvex_test::ItemsScene {
    TitleMenuScene()
    {
        InstallItemMenus(editor);
        other = fixture.addRectangle(4000, 0, 3000, 3000);
        // The rooms' main areas titled by the editor's own factory.
        for (const auto& each : {room, other})
            Entitle(*each->m_namedAreas.front());
    }
    // The floor's mesh with a face for each room.
    void BuildMesh()
    {
        // Tests that delete a whole room call this after the rooms exist. With the mesh reset, as
        // in RoomWithoutAFaceStaysWithTheProblemAlert, the deletion leaves the room in place.
        fixture.floor->m_mesh = Tarvex::mesh::BuildMeshFromFloor(*fixture.floor, plan.m_GetThicknesses());
    }
    void Entitle(CNamedArea& area)
    {
        // Replaces whatever title the area had. The editor's factory makes the title class that
        // TitleSize casts to.
        area.m_titleItem = editor.m_CreateItemFactory()->m_CreateRoomTitle(&area);
    }
    std::shared_ptr<CRoomItem> Title(const std::shared_ptr<CRoom>& of, std::size_t area = 0) const
    {
        // Area 0 is the room's main area. An index past the last area throws from at() and so
        // fails the test.
        return of->m_namedAreas.at(area)->m_titleItem;
    }
    void OpenMain(const std::shared_ptr<CRoom>& of) { run(MakeRoomTitleMenuAction(of)); }
    // Each row's text; "[x]" marks a ticked box, "(o)" a selected radio row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> texts;
        // With no menu open the list is empty, so Has answers false for every text.
        if (!editor.m_itemMenu)
            return texts;
        for (const auto& row : editor.m_itemMenu->m_menu->m_rows) {
            std::string text = row->IsSeparator() ? "--" : row->GetText();
            // The mark becomes part of the row's text, so a ticked box and an unticked one read as
            // different rows. A row without a drawer gives a null cast and stays unmarked.
            if (auto* box = dynamic_cast<MenuBarDrawCheckbox*>(row->m_drawer.get()); box && box->m_ticked)
                text += " [x]";
            if (auto* radio = dynamic_cast<MenuRadioButtonBarDraw*>(row->m_drawer.get()); radio && radio->m_selected)
                text += " (o)";
            texts.push_back(text);
        }
        return texts;
    }
    bool Has(const std::string& text) const
    {
        // The whole text must match, marks included: "Show in description" is found only while the
        // box is unticked, and "Show in description [x]" only while it is ticked.
        for (const std::string& row : Rows())
            if (row == text)
                return true;
        return false;
    }
    std::shared_ptr<CAction> ActionOf(const std::string& text) const
    {
        if (editor.m_itemMenu)
            for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
                if (auto* command = dynamic_cast<CItemMenuCommand*>(row.get()); command && command->m_text == text)
                    return command->m_action;
        return nullptr;
    }
    void Click(const std::string& text)
    {
        // Held by its own shared pointer, because running the action may rebuild or close the menu
        // whose row it came from.
        std::shared_ptr<CAction> action = ActionOf(text);
        // A missing row ends only this helper, not the calling test, which goes on with its next
        // line after the failure is recorded.
        ASSERT_TRUE(action) << text;
        run(action);
    }
    // A strong reference: a test that wants the room really gone must reset it as well as take the
    // room off the floor.
    std::shared_ptr<CRoom> other;
};

int32_t TitleSize(const std::shared_ptr<CRoomItem>& title)
{
    // A size of 0 means that the title has none of its own; the menu then has no "Reset" row. The
    // cast to a reference throws if the item is some other kind of title.
    return dynamic_cast<CRoomItemTitle&>(*title).m_customTitleSize;
}

} // namespace

TEST(RoomTitleMenus, TitleRowOnlyAboveA375PixelView)
{
    struct Case {
        int32_t height;
        bool titleRow;
    };
    // The two heights sit on either side of the limit: 375 still hides the "Title:" row and 376 is
    // the first to show it.
    for (const Case& c : {Case{375, false}, Case{376, true}}) {
        TitleMenuScene scene;
        // Set before the menu is opened, since the rows are chosen while it is being built.
        scene.editor.m_clientRect = CMRect(0, 0, 1024, c.height);
        scene.OpenMain(scene.room);
        EXPECT_EQ(scene.Has("Title:"), c.titleRow) << c.height;
        EXPECT_TRUE(scene.Has("Delete room"));
        EXPECT_FALSE(scene.Has("Move room")) << "room dragging is off";
    }
}

TEST(RoomTitleMenus, GroupRowsByTheRoomsGroup)
{
    struct Case {
        int32_t group;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // Groups 1 to 6 are built in and custom ones count on from 7. With "Loft" as the one custom
    // group, 4 is Annex, 7 is Loft, and 9 has no name, so the box is ticked but no group row
    // follows. Group 0 means that the room is left out of the square area.
    const std::vector<Case> cases = {
        {4, {"Include in square area [x]", "Group: Annex..."}, {"(Marketing plan only)"}},
        {7, {"Include in square area [x]", "Group: Loft..."}, {}},
        {9, {"Include in square area [x]"}, {"Group: Loft...", "(Marketing plan only)"}},
        {0, {"Include in square area", "(Marketing plan only)"}, {"Include in square area [x]"}},
    };
    for (const Case& c : cases) {
        TitleMenuScene scene;
        scene.plan.m_customSquareAreaGroups = {"Loft"};
        scene.room->m_squareAreaGroup = c.group;
        scene.OpenMain(scene.room);
        for (const std::string& row : c.expected)
            EXPECT_TRUE(scene.Has(row)) << c.group << " " << row;
        for (const std::string& row : c.absent)
            EXPECT_FALSE(scene.Has(row)) << c.group << " " << row;
        if (c.group == 9) {
            // Looks for a group row of whatever name, not just the ones listed as absent.
            // Searching backwards from position 0 can match only at the very start of the row.
            for (const std::string& row : scene.Rows())
                EXPECT_NE(row.rfind("Group: ", 0), 0u) << "a group beyond the last custom one: " << row;
        }
    }
}

TEST(RoomTitleMenus, TitleSizeStepsSnapAndCap)
{
    struct Case {
        int32_t current;
        int32_t step;
        int32_t expected;
    };
    // The figures fit a step of one tenth, cut to a whole number, from the base of 214, which also
    // stands in for 0. Up from 0 gives 235.4, so 235; up from 400 gives 440, held at 428, twice
    // the base. Down from 235 gives 211, close enough to the base to become 0 again; down from 110
    // gives 99, raised to 107, half the base.
    for (const Case& c : {Case{0, 1, 235}, Case{235, 1, 258}, Case{400, 1, 428}, Case{428, 1, 428}, Case{0, -1, 192},
                          Case{235, -1, 0}, Case{110, -1, 107}, Case{100, -1, 107}})
        EXPECT_EQ(StepTitleSize(c.current, 214, c.step), c.expected) << c.current << " " << c.step;
}

TEST(RoomTitleMenus, LargerSmallerAndResetFromTheMenu)
{
    TitleMenuScene scene;
    scene.OpenMain(scene.room);
    EXPECT_FALSE(scene.Has("Reset"));
    scene.Click("Larger");
    // The title starts at 0, so the first step is taken from the plan's 214.
    EXPECT_EQ(TitleSize(scene.Title(scene.room)), 235);
    EXPECT_TRUE(scene.Has("Reset")) << "the menu is rebuilt in place";
    scene.Click("Smaller");
    // Falling back to 0 ties the title to the plan's size again, which is why "Reset" goes too.
    EXPECT_EQ(TitleSize(scene.Title(scene.room)), 0) << "211 is within 10 of 214";
    EXPECT_FALSE(scene.Has("Reset"));
    const std::vector<std::string> labels = scene.undoLabels();
    // Searched for in the whole list, because the click on "Smaller" came later and the label need
    // not be the last.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Made title text larger"), labels.end());
}

TEST(RoomTitleMenus, PlanTextSizeAroundItsLowerLimit)
{
    struct Case {
        int32_t stored;
        const char* text;
        int32_t expected;
    };
    // Down from 111 would give 99.9, under 100, so the size stays; 112 gives 100.8, stored as 101.
    // Going up, 50 counts as 100 and becomes 110, while 0 counts as the default 214 and becomes
    // 235. A text other than the two directions leaves the size alone.
    for (const Case& c : {Case{111, "smaller", 111}, Case{112, "smaller", 101}, Case{50, "larger", 110},
                          Case{0, "larger", 235}, Case{300, "other", 300}}) {
        TitleMenuScene scene;
        scene.plan.m_settings.baseTextHeight = c.stored;
        scene.run(std::make_shared<FontOptions>(c.text));
        EXPECT_EQ(scene.plan.m_settings.baseTextHeight, c.expected) << c.stored << " " << c.text;
    }
}

TEST(RoomTitleMenus, NeverShowWritesBothDefaultsAndUnticksTheSizes)
{
    TitleMenuScene scene;
    scene.OpenMain(scene.room);
    scene.Click("Global options...");
    EXPECT_TRUE(scene.Has("Metres and feet (o)"));
    scene.Click("(Never show)");
    // The choice is stored as two separate settings, and "never" is both of them at "0", so each
    // has to be checked.
    EXPECT_EQ(scene.editor.m_profile["Settings/FPShowsFeet"], "0");
    EXPECT_EQ(scene.editor.m_profile["Settings/FPShowsMetres"], "0");
    EXPECT_TRUE(scene.Has("(Never show) (o)"));
    // Going back builds the main menu anew, so its tick boxes reflect the format just chosen.
    scene.Click("< Back");
    EXPECT_TRUE(scene.Has("Show in description")) << "unticked while sizes are never shown";
    EXPECT_FALSE(scene.Has("Show in description [x]"));
}

TEST(RoomTitleMenus, SolidWallsBothWays)
{
    TitleMenuScene scene;
    scene.OpenMain(scene.room);
    scene.Click("Solid walls");
    EXPECT_EQ(scene.room->m_isExternal, 1);
    // Solid walls also take the room out of the square area: group 0, whose row in the main menu
    // is "(Marketing plan only)".
    EXPECT_EQ(scene.room->m_squareAreaGroup, 0);
    EXPECT_TRUE(scene.Has("(Marketing plan only)")) << "the main menu reopens";
    scene.Click("Solid walls");
    EXPECT_EQ(scene.room->m_isExternal, 0);
    // Switching solid walls off puts the room in group 1, Main, and the group row returns with it.
    EXPECT_EQ(scene.room->m_squareAreaGroup, 1);
    EXPECT_TRUE(scene.Has("Group: Main..."));
    const std::vector<std::string> labels = scene.undoLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Change solid walls"), labels.end());
}

TEST(RoomTitleMenus, SquareAreaGroupMenuSelectsAndChanges)
{
    TitleMenuScene scene;
    scene.plan.m_customSquareAreaGroups = {"Loft", "Studio"};
    scene.room->m_squareAreaGroup = 4;
    scene.OpenMain(scene.room);
    scene.Click("Group: Annex...");
    // The order of the rows is the numbering: Main is 1, Annex 4, Roof Terrace 6, then the custom
    // groups Loft 7 and Studio 8. Comparing the full list also pins the heading, the separator and
    // the place of "Other...".
    const std::vector<std::string> expected = {"Square Area Group:", "Main", "Garages", "Outbuildings", "Annex (o)",
                                               "Balconies", "Roof Terrace", "Loft", "Studio", "Other...", "--",
                                               "< Back"};
    EXPECT_EQ(scene.Rows(), expected);
    scene.Click("Studio");
    EXPECT_EQ(scene.room->m_squareAreaGroup, 8);
    EXPECT_TRUE(scene.Has("Studio (o)")) << "the menu stays open with the new selection";
    // A number beyond the last group, 8 here, set directly on the room. The main menu must still
    // treat the room as included, so that one click on the box takes it out and leaves 0.
    scene.room->m_squareAreaGroup = 12;
    scene.Click("< Back");
    scene.Click("Include in square area");
    EXPECT_EQ(scene.room->m_squareAreaGroup, 0);
}

TEST(RoomTitleMenus, DeleteRoomIsOneUndoStep)
{
    TitleMenuScene scene;
    scene.BuildMesh();
    // Gives the undo a step with both rooms to return to.
    ASSERT_TRUE(Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Two rooms"));
    scene.OpenMain(scene.other);
    scene.Click("Delete room");
    // Stops the test here if the count is wrong, since front() below needs a room.
    ASSERT_EQ(scene.fixture.floor->m_rooms.size(), 1u);
    EXPECT_EQ(scene.fixture.floor->m_rooms.front(), scene.room);
    // The menu belonged to the deleted room's title, so it has to close with it.
    EXPECT_FALSE(scene.editor.m_itemMenu);
    const std::vector<std::string> labels = scene.undoLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "Delete room");
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // Undo restores the plan from a snapshot, so the result is read through the editor and not
    // through the scene's own room pointers, which belong to the time before.
    const CQVRData* data = scene.editor.m_GetData();
    ASSERT_TRUE(data && data->m_GetCurrentFloor());
    EXPECT_EQ(data->m_GetCurrentFloor()->m_rooms.size(), 2u) << "one undo brings the room back";
}

TEST(RoomTitleMenus, DeleteTitleOfASecondAreaOnly)
{
    TitleMenuScene scene;
    // The new area needs a title of its own, because the menu below is opened from that title and
    // not from the room.
    scene.Entitle(*scene.room->m_AddNamedArea(&scene.fixture.factory, 14, "Store"));
    ASSERT_EQ(scene.room->m_namedAreas.size(), 2u);
    scene.run(std::make_shared<ShowMainMenu>(scene.Title(scene.room, 1)));
    EXPECT_FALSE(scene.Has("Sizes:")) << "only the main area has the size rows";
    scene.Click("Delete title");
    // Deleting a second area's title removes the area too, while the room and its main area stay.
    EXPECT_EQ(scene.room->m_namedAreas.size(), 1u);
    EXPECT_EQ(scene.fixture.floor->m_rooms.size(), 2u);
    const std::vector<std::string> labels = scene.undoLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "Delete title");
}

TEST(RoomTitleMenus, RoomWithoutAFaceStaysWithTheProblemAlert)
{
    TitleMenuScene scene;
    // Without a mesh no room has a face, which is the condition that must stop the deletion.
    scene.fixture.floor->m_mesh.reset();
    const std::size_t steps = scene.undoLabels().size();
    scene.OpenMain(scene.other);
    scene.editor.m_QueueAction(scene.ActionOf("Delete room"));
    scene.editor.m_RunScheduledPasses();
    EXPECT_EQ(scene.fixture.floor->m_rooms.size(), 2u);
    // A refused deletion must not leave a step behind, or the next undo would appear to do
    // nothing.
    EXPECT_EQ(scene.undoLabels().size(), steps);
}

TEST(RoomTitleMenus, ActionsOfADeletedRoomDoNothing)
{
    TitleMenuScene scene;
    scene.BuildMesh();
    scene.OpenMain(scene.other);
    // The actions are fetched while the menu is open and kept, because deleting the room closes
    // the menu that holds them.
    const std::shared_ptr<CAction> solid = scene.ActionOf("Solid walls");
    const std::shared_ptr<CAction> larger = scene.ActionOf("Larger");
    const std::shared_ptr<CAction> remove = scene.ActionOf("Delete room");
    ASSERT_TRUE(solid && larger && remove);
    scene.run(remove);
    ASSERT_EQ(scene.fixture.floor->m_rooms.size(), 1u);
    // Counted after the deletion, whose own step must not be taken for one made by the late
    // actions.
    const std::size_t steps = scene.undoLabels().size();
    // Drops the scene's own hold on the room. Otherwise the room would live on here and the
    // actions could still reach it.
    scene.other.reset();
    scene.run(solid);
    scene.run(remove);
    EXPECT_EQ(scene.undoLabels().size(), steps);
    EXPECT_EQ(scene.fixture.floor->m_rooms.size(), 1u);
}

TEST(RoomTitleMenus, AClickedTitleOpensTheMainMenuWhichIsUsedAndClosed)
{
    TitleMenuScene scene;
    // Goes through the item editors' general action for a clicked item, unlike the other tests,
    // which ask for the title menu directly.
    scene.run(std::make_shared<ItemEditor::ShowItemMenu>(scene.Title(scene.room)));
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_TRUE(std::dynamic_pointer_cast<RoomTitleMainMenu>(scene.editor.m_itemMenu->m_menu));
    scene.Click("Show in description");
    EXPECT_EQ(scene.room->m_namedAreas.front()->m_showSizeInParticulars, 1);
    EXPECT_TRUE(scene.Has("Show in description [x]")) << "the menu stays open, rebuilt";
    // Esc takes full effect only once the scheduled passes have run. The check then accepts either
    // no menu at all or one left without rows.
    scene.editor.m_itemMenu->m_OnKeyEsc(scene.editor);
    scene.editor.m_RunScheduledPasses();
    EXPECT_FALSE(scene.editor.m_itemMenu && scene.editor.m_itemMenu->m_HasRows());
}

// Each setting is one undo step: the snapshot holds it, and one undo takes
// back this setting alone, the step before intact.
TEST(RoomTitleMenus, EachSettingIsOneUndoStep)
{
    struct Case {
        const char* row;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"Solid walls", "Change solid walls"},
        {"Larger", "Made title text larger"},
        {"Include in square area", "Change square area group"},
        {"Show in description", "Change title and size display"},
        {"Delete title", "Delete title"},
    };
    for (const Case& c : cases) {
        TitleMenuScene scene;
        // The second area gives "Delete title" something to remove without touching the main
        // title, whose settings are compared below.
        scene.Entitle(*scene.room->m_AddNamedArea(&scene.fixture.factory, 14, "Store"));
        // The two "Before" marks go in just ahead of the saved step. An undo that went back too
        // far would lose them.
        scene.room->m_namedAreas.front()->m_titleItem->m_description = "Before";
        scene.plan.m_customSquareAreaGroups = {"Before"};
        ASSERT_TRUE(Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Step before"));
        // The menu of the main title, or of the second one for its deletion.
        scene.run(std::make_shared<ShowMainMenu>(scene.Title(scene.room, std::string(c.row) == "Delete title" ? 1 : 0)));
        scene.Click(c.row);
        const std::vector<std::string> labels = scene.undoLabels();
        ASSERT_FALSE(labels.empty());
        // The label must be the newest one, so a setting that saved a further step after its own
        // would be caught.
        EXPECT_EQ(labels.back(), c.label);
        Undo::m_Undo(scene.editor.m_undo, scene.editor);
        const CQVRData* data = scene.editor.m_GetData();
        ASSERT_TRUE(data && data->m_GetCurrentFloor()) << c.row;
        const auto& rooms = data->m_GetCurrentFloor()->m_rooms;
        ASSERT_EQ(rooms.size(), 2u) << c.row;
        const std::shared_ptr<CRoom> back = rooms.front();
        // From here on the values are those of an untouched room: no solid walls, group 1, two
        // areas, and -1 for a size display that was never chosen. Each case changes one of these
        // or the title size, so one list serves them all.
        EXPECT_EQ(back->m_isExternal, 0) << c.row;
        EXPECT_EQ(back->m_squareAreaGroup, 1) << c.row;
        ASSERT_EQ(back->m_namedAreas.size(), 2u) << c.row;
        EXPECT_EQ(back->m_namedAreas.front()->m_showSizeInParticulars, -1) << c.row;
        // The restored plan's titles are made by the plan's own factory.
        if (auto* title = dynamic_cast<CRoomItemTitle*>(back->m_namedAreas.front()->m_titleItem.get())) {
            EXPECT_EQ(title->m_customTitleSize, 0) << c.row;
        }
        EXPECT_EQ(back->m_namedAreas.front()->m_titleItem->m_description, "Before") << c.row;
        // The custom groups belong to the plan and not to the room, so this shows that the
        // snapshot covers plan-wide data as well.
        EXPECT_EQ(data->m_customSquareAreaGroups, std::vector<std::string>{"Before"}) << c.row;
    }
}

namespace {

// Counts the starts of QuickDraw.
class QuickDrawStarts : public RoomToolServices {
public:
    void m_StartQuickDraw(CQVRBaseApp_Edit& /*editor*/) override { ++starts; }
    int starts = 0;
};

} // namespace

TEST(RoomTitleMenus, DeletingTheLastRoomStartsQuickDraw)
{
    TitleMenuScene scene;
    // Kept here under its own type, so that the count can be read after the editor has taken it as
    // plain RoomToolServices.
    auto tools = std::make_shared<QuickDrawStarts>();
    scene.editor.m_SetRoomToolServices(tools);
    // Built once for both deletions; the test does not rebuild it after the first room has gone.
    scene.BuildMesh();
    scene.OpenMain(scene.other);
    scene.Click("Delete room");
    EXPECT_EQ(tools->starts, 0) << "a room is left";
    scene.OpenMain(scene.room);
    scene.Click("Delete room");
    EXPECT_TRUE(scene.fixture.floor->m_rooms.empty());
    // Exactly one start: the first deletion left a room and added none.
    EXPECT_EQ(tools->starts, 1);
}

TEST(RoomTitleMenus, MoveRoomOnlyForAnEmptyRoomMadeFromPoints)
{
    struct Case {
        const char* what;
        bool withItem;
        bool withPoints;
        bool onlyRoom;
        bool expected;
    };
    // The first case meets every condition, and each of the others breaks a single one, so a
    // failure names the rule that went wrong.
    for (const Case& c : {Case{"movable", false, true, false, true}, Case{"holds an item", true, true, false, false},
                          Case{"no points", false, false, false, false},
                          Case{"only room of the main floor", false, true, true, false}}) {
        TitleMenuScene scene;
        // Room dragging is off unless this switch is given; TitleRowOnlyAboveA375PixelView checks
        // that the row is then missing.
        scene.editor.m_ApplyCommandLine({"/allowRoomDragging"});
        if (c.onlyRoom)
            scene.fixture.floor->m_rooms.pop_back();
        if (c.withPoints)
            scene.room->m_createdFromPoints = {CRealPoint(0, 0), CRealPoint(4000, 0), CRealPoint(4000, 3000)};
        if (c.withItem)
            scene.fixture.addItem(scene.room, scene.room->m_walls.front(), 1000);
        scene.OpenMain(scene.room);
        EXPECT_EQ(scene.Has("Move room"), c.expected) << c.what;
    }
}
