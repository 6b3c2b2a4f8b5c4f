// The energy settings, ceiling height and description menus on the headless
// editor (the description rows by area type, ticked when described): the
// heights a floor offers, the rows' ticks and greyed rows for external and
// not habitable rooms, the habitable and room-in-roof toggles as undo
// steps, and a chosen height given to the rooms of the floor without one.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/menus/DescriptionMenu.h"
#include "editor/menus/EpcSettingsMenus.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/support/FakeRoomItem.h"

namespace {

using namespace Tarvex::editor;

struct EpcScene : tarvex_test::ItemsScene {
    EpcScene()
    {
        // Installs the services that a later test asks for a room menu action; that test relies on
        // this call.
        InstallItemMenus(editor);
        // The area's types are fixed before the room becomes current. With them, a room whose
        // m_habitable is -1 counts as habitable, which the expected ticks and the first toggle
        // depend on.
        room->m_namedAreas.front()->m_roomType = 1;
        room->m_namedAreas.front()->m_areaType = 6;
        editor.m_SetCurrentRoom(plan, room, false);
    }
    // Each row: its text, "[x]" when ticked, "(off)" when greyed.
    std::vector<std::string> Rows(CItemMenu& menu) const
    {
        std::vector<std::string> texts;
        for (const auto& row : menu.m_rows) {
            std::string text = row->IsSeparator() ? "--" : row->GetText();
            // The tick belongs to the row's drawer, not to the row. Rows drawn in another way give
            // a null cast and no mark.
            if (auto* box = dynamic_cast<MenuBarDrawCheckbox*>(row->m_drawer.get()); box && box->m_ticked)
                text += " [x]";
            // A row is marked as greyed when it has an action that reports itself disabled. A row
            // without an action, such as a heading, gets no mark. A ticked and greyed row would
            // read "[x] (off)".
            if (auto* command = dynamic_cast<CItemMenuCommand*>(row.get());
                command && command->m_action && !command->m_action->IsEnabled())
                text += " (off)";
            texts.push_back(text);
        }
        return texts;
    }
    std::vector<std::string> EpcRows()
    {
        // Builds a new menu on every call without showing it, so the rows reflect the scene as it
        // is now and no menu is left open in the editor.
        Tarvex::EpcSettingsMenu menu(CMRect(900, 700, 1000, 720));
        menu.m_BuildRows(editor);
        return Rows(menu);
    }
    std::vector<std::string> CeilingRows()
    {
        Tarvex::CeilingHeightMenu menu(CMRect(900, 700, 1000, 720));
        menu.m_BuildRows(editor);
        return Rows(menu);
    }
};

} // namespace

// Heights are offered once each, ascending, without their sign and without zeros: -2400 and 2400
// give a single 2400. Of seven different heights the five largest stay, so 2100 and 2200 drop out.
// INT32_MIN has no positive counterpart in 32 bits and is left out.
TEST(EpcSettingsMenus, FloorCeilingHeights)
{
    struct Case {
        std::vector<int32_t> heights;
        std::vector<int32_t> offered;
    };
    const std::vector<Case> cases = {
        {{2400, 2400, 2500, 0}, {2400, 2500}},
        {{2700, 2100, 2300, 2200, 2600, 2400, 2500}, {2300, 2400, 2500, 2600, 2700}},
        {{-2400, 2400, 2300}, {2300, 2400}},
        {{INT32_MIN, 0}, {}},
        {{2600, 2500, 2400, 2300, 2200}, {2200, 2300, 2400, 2500, 2600}},
    };
    for (const Case& c : cases) {
        tarvex_test::PlanFixture fixture;
        int32_t left = 0;
        for (const int32_t height : c.heights) {
            // The rooms are placed side by side, each 1000 further along, so that they do not
            // overlap.
            fixture.addRectangle(left, 0, 1000, 1000)->m_ceilingHeight = height;
            left += 1000;
        }
        EXPECT_EQ(Tarvex::GetFloorCeilingHeights(*fixture.floor), c.offered) << c.heights.size();
    }
}

// Three states of the same room. Without a ceiling height one row offers to set it; with 2400 that
// row becomes a heading with the value, followed by "Change...". An external room has its
// habitable, heated and room in roof rows greyed.
TEST(EpcSettingsMenus, RowsOfAnOrdinaryAnExternalAndAHeaterOnlyRoom)
{
    {
        EpcScene scene;
        const std::vector<std::string> expected = {"Extension etc... (off)", "--", "Habitable [x]", "Heated", "--",
                                                   "Ceiling height...", "--", "Lights... (off)", "Room in roof"};
        EXPECT_EQ(scene.EpcRows(), expected) << "the dialogs not built yet are greyed";
    }
    {
        EpcScene scene;
        scene.room->m_isExternal = 1;
        scene.room->m_heated = 1;
        scene.room->m_ceilingHeight = 2400;
        const std::vector<std::string> expected
            = {"Extension etc... (off)", "--",         "Habitable (off)", "Heated (off)",         "--",
               "Ceiling height: 2.40m",  "Change...", "--",              "Lights... (off)", "Room in roof (off)"};
        EXPECT_EQ(scene.EpcRows(), expected);
    }
    {
        EpcScene scene;
        scene.room->m_habitable = 0;
        scene.room->m_heated = 1;
        const std::vector<std::string> rows = scene.EpcRows();
        ASSERT_GT(rows.size(), 3u);
        // The stored heated flag is 1, yet the row shows no tick: a greyed row does not reveal the
        // value behind it.
        EXPECT_EQ(rows[3], "Heated (off)") << "heated but not habitable";
    }
}

// The room starts at -1, meaning that the area type decides. The rule gives habitable here, so the
// first toggle stores 0 and the second stores 1; neither returns to -1.
TEST(EpcSettingsMenus, HabitableTogglesFromTheAreaTypeRule)
{
    EpcScene scene;
    ASSERT_EQ(scene.room->m_habitable, -1);
    scene.run(std::make_shared<Tarvex::EpcSettingsMenu::Habitable>());
    EXPECT_EQ(scene.room->m_habitable, 0);
    scene.run(std::make_shared<Tarvex::EpcSettingsMenu::Habitable>());
    EXPECT_EQ(scene.room->m_habitable, 1);
    scene.run(std::make_shared<Tarvex::EpcSettingsMenu::RoomInRoof>());
    EXPECT_EQ(scene.room->m_isRoomInRoof, 1);
    const std::vector<std::string> labels = scene.undoLabels();
    // Looks for the labels anywhere in the list, so neither their order nor other steps matter.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Change room habitable status"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Change room in roof status"), labels.end());
}

// A negative height marks one that a room was given and did not choose itself. Choosing 2500
// stores 2500 in the current room and -2500 in the fourth, which had 0. The third keeps its -2400,
// since it already has a height.
TEST(EpcSettingsMenus, AChosenHeightGoesToTheRoomsWithoutOne)
{
    EpcScene scene;
    const auto second = scene.fixture.addRectangle(4000, 0, 2000, 3000);
    const auto third = scene.fixture.addRectangle(6000, 0, 2000, 3000);
    const auto fourth = scene.fixture.addRectangle(8000, 0, 2000, 3000);
    second->m_ceilingHeight = 2500;
    third->m_ceilingHeight = -2400;
    fourth->m_ceilingHeight = 0;
    scene.room->m_ceilingHeight = 0;
    // 2.40m comes from the third room's -2400 and 2.50m from the second room. Nothing is ticked
    // while the current room's height is 0.
    const std::vector<std::string> before = {"Ceiling height: ", "2.40m", "2.50m", "Other...", "--", "< Back"};
    EXPECT_EQ(scene.CeilingRows(), before);
    scene.run(std::make_shared<Tarvex::CeilingHeightMenu::ChooseCeilingHeight>(2500));
    EXPECT_EQ(scene.room->m_ceilingHeight, 2500);
    EXPECT_EQ(fourth->m_ceilingHeight, -2500);
    EXPECT_EQ(third->m_ceilingHeight, -2400);
    // The list keeps its two heights, because the fourth room's -2500 is the same height as 2500.
    const std::vector<std::string> after = {"Ceiling height: ", "2.40m", "2.50m [x]", "Other...", "--", "< Back"};
    EXPECT_EQ(scene.CeilingRows(), after);
    const std::vector<std::string> labels = scene.undoLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "Change ceiling height");
}

// The same two heights in both units. In feet, 2400 mm is about 94.5 inches and shows as 7'10",
// and 2500 mm is about 98.4 inches and shows as 8'2".
TEST(EpcSettingsMenus, CeilingHeightsAreOfferedInThePlansUnit)
{
    struct Case {
        int32_t metresOrFeet;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {1, {"Ceiling height: ", "2.40m [x]", "2.50m", "Other...", "--", "< Back"}},
        {0, {"Ceiling height: ", "7'10\" [x]", "8'2\"", "Other...", "--", "< Back"}},
    };
    for (const Case& c : cases) {
        EpcScene scene;
        scene.plan.m_editInMetresOrFeet = c.metresOrFeet;
        scene.room->m_ceilingHeight = 2400;
        scene.fixture.addRectangle(4000, 0, 2000, 3000)->m_ceilingHeight = 2500;
        EXPECT_EQ(scene.CeilingRows(), c.rows) << c.metresOrFeet;
    }
}

TEST(EpcSettingsMenus, TheEnergyViewsRepeatedTapOpensTheSettings)
{
    EpcScene scene;
    // Asks the installed services directly, with the flag for the energy view set, instead of
    // imitating the repeated tap.
    const std::shared_ptr<CAction> action
        = scene.editor.m_GetItemMenuServices().m_MakeRoomMenuAction(scene.editor, scene.room, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<Tarvex::OpenEPCSettingsMenu>(action));
    // Without the link on the screen nothing opens.
    scene.run(action);
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

// The area type decides the first rows: type 7 adds Units and Appliances, type 4 has Garage in
// place of Floor, and type 14 adds nothing of its own. A described item ticks the row of its kind,
// as kind 3 does for Walls.
TEST(DescriptionMenu, RowsByAreaTypeTickedWhenDescribed)
{
    struct Case {
        int32_t areaType;
        int32_t describedKind;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {7, 3, {"Units", "Appliances", "Floor", "Walls [x]", "Ceiling", "Shape", "Other", "--", "Outside (off)"}},
        {4, -1, {"Garage", "Walls", "Ceiling", "Shape", "Other", "--", "Outside (off)"}},
        {1, -1, {"Suite", "Floor", "Walls", "Ceiling", "Shape", "Other", "--", "Outside (off)"}},
        {14, 2, {"Floor [x]", "Walls", "Ceiling", "Shape", "Other", "--", "Outside (off)"}},
    };
    for (const Case& c : cases) {
        EpcScene scene;
        const std::shared_ptr<CNamedArea> area = scene.room->m_namedAreas.front();
        area->m_areaType = c.areaType;
        // A describedKind of -1 leaves the area without an added item, which covers the menu with
        // no ticks.
        if (c.describedKind >= 0) {
            auto hyper = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan, c.describedKind);
            hyper->m_description = "Described";
            area->m_hypers.push_back(hyper);
        }
        Tarvex::DescriptionMenu menu(CMRect(900, 700, 1000, 720));
        Tarvex::BuildDescriptionMenu(scene.editor, menu, area);
        EXPECT_EQ(scene.Rows(menu), c.rows) << c.areaType;
        // Room for the ticks is kept only when there is one to draw, so the flag follows whether
        // an item was described.
        EXPECT_EQ(menu.m_hasIconColumn, c.describedKind >= 0) << c.areaType;
    }
}
