// The menus of fittings and symbols on the headless editor: the rows by
// item and state (corner basin, bath sub types and mixers, fireplace types
// with their two "- with boiler" rows, custom symbols with and without
// "Dimensions...", the floor title before and after its reset), the compass
// edited and deleted (the deletion recorded and undone), and the actions
// once their item has gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/UndoData.h"
#include "editor/menus/FittingMenus.h"
#include "editor/menus/ItemMenus.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "tests/editor/menus/ItemMenuScene.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::ItemMenuScene;
using Rows = std::vector<std::string>;
using MakeItem = std::function<std::shared_ptr<CRoomItem>(Tarvex::RealItemCreator&)>;

// Adds two item makers to the shared menu scene. make() is for items created on a wall and placed
// in a room. compass() is for the one item that hangs on the plan itself, so it does not go
// through place().
struct SymbolScene : ItemMenuScene {
    // The parameter hides the method of the same name, so the call inside runs the caller's lambda
    // and does not recurse. The script name is set before place(), so the item already carries it
    // when the scene takes it in. at(0) throws if left has no wall.
    std::shared_ptr<CRoomItem> make(const MakeItem& make, const std::string& scriptName = std::string())
    {
        Tarvex::RealItemCreator creator(left->m_walls.at(0));
        auto item = make(creator);
        item->m_scriptName = scriptName;
        return place(item, left, 2000, 800);
    }
    // The plan's compass, made as the plan makes it.
    std::shared_ptr<CRoomItem> compass()
    {
        // Replaces any compass the plan held. The plan and the caller share ownership, so a test
        // that keeps the result still holds the object after the plan has dropped it.
        plan->m_compass = std::make_shared<CRoomItemCompass>(plan.get());
        plan->m_compass->m_size = 500;
        return plan->m_compass;
    }
};

} // namespace

// Compares the whole row list, so a row that is missing, extra or out of order fails. In the
// expected text [x] is a ticked row and (o) the chosen one of a group. Mixer 1 has no row in the
// bath's group, so neither "None" nor "Over Bath" is marked there; sub type 2 loses "Swap ends".
TEST(FittingMenus, RowsByItemAndState)
{
    const struct {
        const char* name;
        MakeItem make;
        const char* scriptName;
        int32_t subType;
        int32_t mixer;
        Rows rows;
    } cases[] = {
        {"corner basin", [](auto& c) { return c.m_CreateBasin(0, false); }, "basin_corner", 0, 0,
         {"Basin", "-", "Swap sides", "[x] On wall", "-", "Delete"}},
        {"small corner basin", [](auto& c) { return c.m_CreateBasin(0, false); }, "basin_corner_small", 0, 0,
         {"Basin", "-", "[x] On wall", "-", "Delete"}},
        {"bath", [](auto& c) { return c.m_CreateBath(0); }, "", 0, 0,
         {"Bath", "-", "[x] On wall", "Swap ends", "-", "Mixer:", "(o) None", "( ) Over Bath", "-", "Delete"}},
        {"bath of sub type 2", [](auto& c) { return c.m_CreateBath(2); }, "", 2, 2,
         {"Bath", "-", "[x] On wall", "-", "Mixer:", "( ) None", "(o) Over Bath", "-", "Delete"}},
        {"bath with an in-cubicle mixer", [](auto& c) { return c.m_CreateBath(0); }, "", 0, 1,
         {"Bath", "-", "[x] On wall", "Swap ends", "-", "Mixer:", "( ) None", "( ) Over Bath", "-", "Delete"}},
        {"airing cupboard", [](auto& c) { return c.m_CreateCupboardNormal(1); }, "", 1, 0,
         {"( ) (Storage)", "(o) Airing", "( ) Boiler", "( ) Wardrobe", "-", "Delete"}},
        {"free wall", [](auto& c) { return c.m_CreateWall(); }, "", 0, 0, {"Freehand Wall", "-", "Delete"}},
        {"garage door", [](auto& c) { return c.m_CreateGarageDoor(); }, "", 0, 0, {"Garage Door", "-", "Delete"}},
        {"hob", [](auto& c) { return c.m_CreateHob(0); }, "", 0, 0, {"Hob", "-", "[x] On wall", "-", "Delete"}},
    };
    for (const auto& c : cases) {
        // A scene per case keeps items, open menu and undo records of one case out of the next.
        SymbolScene scene;
        const auto item = scene.make(c.make, c.scriptName);
        // Written after the item is made, so these values replace whatever the creator chose, and
        // before open(), so the menu is built from them.
        item->m_subType = c.subType;
        item->m_mixerType = c.mixer;
        scene.open(item);
        EXPECT_EQ(scene.rows(), c.rows) << c.name;
    }
}

// The script name decides whether "Dimensions..." is offered. A name that matches no symbol, or an
// empty one, gives the same menu as a symbol of fixed size.
TEST(FittingMenus, CustomSymbolsOfferDimensionsOnlyWhenTheySize)
{
    const struct {
        const char* scriptName;
        bool dimensions;
    } cases[] = {
        {"basin_oval", true}, // a symbol that sizes
        {"basin", false},     // a symbol of fixed size
        {"no_such_symbol", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SymbolScene scene;
        const auto item = scene.make([](auto& m) { return m.m_CreateCustom(0); }, c.scriptName);
        // The caption is the title row of a custom symbol, so it must be set before the menu
        // opens.
        item->m_caption = "Armchair";
        scene.open(item);
        const Rows expected = c.dimensions ? Rows{"Armchair", "-", "Dimensions...", "[x] On wall", "-", "Delete"}
                                           : Rows{"Armchair", "-", "[x] On wall", "-", "Delete"};
        EXPECT_EQ(scene.rows(), expected) << c.scriptName;
    }
}

// Row order and type numbers are independent: row 4 is type 9, row 0 is type 1. A change to the
// row order must therefore carry the type along with its text.
TEST(FittingMenus, FireplaceTypesRunInTheirScreenOrder)
{
    SymbolScene scene;
    const auto fireplace = scene.make([](auto& c) { return c.m_CreateFireplace(0); });
    // The cast to a reference throws if the creator returned another class, which ends the test
    // here. own stays valid because fireplace holds the item.
    auto& own = dynamic_cast<CRoomItemFireplace&>(*fireplace);
    own.m_fireplaceType = 9;
    scene.open(fireplace);
    EXPECT_EQ(scene.rows(),
              (Rows{"( ) Open", "( ) Closed", "( ) Gas fire", "( ) Stove", "(o) Fixed electric fire",
                    "( ) Open fire in grate", "( ) - with boiler", "( ) Closed room heater", "( ) - with boiler", "-",
                    "Delete"}));
    // The "- with boiler" under "Closed room heater" is type 8, the one
    // under "Open fire in grate" type 6.
    const struct {
        std::size_t row;
        int32_t type;
    } choices[] = {{8, 8}, {6, 6}, {0, 1}};
    for (const auto& choice : choices) {
        // Picked by index because two rows read "- with boiler" and their text cannot tell them
        // apart.
        const auto& row = scene.editor.m_itemMenu->m_menu->m_rows.at(choice.row);
        scene.run(row->m_action);
        EXPECT_EQ(own.m_fireplaceType, choice.type) << choice.row;
        // The mark has to follow the new type. As the same index is read again, this also shows
        // that the row has kept its place after the change.
        EXPECT_EQ(scene.rows().at(choice.row).substr(0, 3), "(o)") << "the menu again, " << choice.row;
    }
    // Three choices leave three undo records; changes made in a row are not merged into one.
    EXPECT_EQ(scene.undoLabels(), (Rows{"Change radiator type", "Change radiator type", "Change radiator type"}));
}

// Two conditions shape this menu: "Reset Position" depends on m_movedByUser, and "Change Title..."
// on whether the m_openFloorNamesDialog slot is filled. The first half runs with the slot empty,
// so that command shows as (off).
TEST(FittingMenus, TheFloorTitleResetIsRecordedAndItsDialogWaitsForItsSlot)
{
    SymbolScene scene;
    auto title = std::make_shared<CRoomItemTitleFloor>(scene.floor.get(), scene.plan.get());
    scene.floor->m_titleItem = title;
    // Without this flag the reset row would not be there to click.
    title->m_movedByUser = 1;
    scene.open(title);
    EXPECT_EQ(scene.rows(), (Rows{"(off) Change Title...", "-", "Reset Position"}));
    scene.click("Reset Position");
    EXPECT_EQ(title->m_movedByUser, 0);
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.undoLabels(), Rows{"Reset title position"});
    EXPECT_FALSE(scene.plan->m_saved);
    // With the flag back at 0 the reset row is not added, which leaves the separator before it as
    // the last row. rows() still lists that separator.
    scene.open(title);
    // The trailing separator is dropped by the layout: one command.
    EXPECT_EQ(scene.rows(), (Rows{"(off) Change Title...", "-"}));

    // Collects what the slot is called with, so that both the number of calls and the item passed
    // can be checked.
    std::vector<std::shared_ptr<CRoomItem>> opened;
    FindItemMenus(scene.editor)->m_openFloorNamesDialog
        = [&opened](CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>& item) { opened.push_back(item); };
    // Opened again now that the slot is filled, so that the command can be clicked.
    scene.open(title);
    scene.click("Change Title...");
    // Stops the test here if nothing was opened, since the next line reads the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], title);
    EXPECT_FALSE(scene.editor.m_itemMenu) << "the menu closes for the dialog";
}

// Follows one compass through the editing mode, its deletion and the undo. The steps build on each
// other, so their order matters.
TEST(FittingMenus, TheCompassIsEditedAndDeletedWithTheDeletionUndone)
{
    SymbolScene scene;
    const auto compass = scene.compass();
    // Saved after the compass exists, so that there is an earlier state containing it for the undo
    // at the end to return to.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "Open");
    // Without the compass panel, the only way out of the editing mode, the
    // mode is not offered.
    scene.open(compass);
    EXPECT_EQ(scene.rows(), (Rows{"Compass", "-", "(off) Edit direction", "Delete"}));
    // Runs the action directly, past the greyed row: without the panel the action itself must also
    // refuse to enter the mode.
    scene.run(scene.editor.m_GetItemMenuServices().m_MakeEditCompass(scene.editor, true));
    EXPECT_FALSE(scene.editor.m_state->m_editingCompass);

    Tarvex::editor::FindItemMenus(scene.editor)->m_compassPanelInstalled = true;
    scene.open(compass);
    EXPECT_EQ(scene.rows(), (Rows{"Compass", "-", "Edit direction", "Delete"}));

    scene.click("Edit direction");
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_TRUE(scene.editor.m_state->m_editingCompass);
    const FrameUi* ui = scene.editor.m_GetUiServices().m_GetUi(scene.editor);
    // Both pointers are checked before the lines below read through them.
    ASSERT_TRUE(ui && ui->editedCompass);
    // A quarter of the smaller side of what is visible, in its middle.
    const CMRect visible = scene.plan->m_mapping.m_ScreenToPlanRect(scene.editor.m_GetClientRect());
    // The absolute values make the result independent of the direction in which the plan's axes
    // run. With a visible area of 1000 by 602 the smaller side is 602, and the expected size is
    // 602 / 4 = 150 in whole numbers.
    const int32_t smaller = std::min(std::abs(visible.m_right - visible.m_left), std::abs(visible.m_bottom - visible.m_top));
    EXPECT_EQ(ui->editedCompass->m_size, smaller / 4);
    EXPECT_EQ(ui->editedCompass->m_absAnchor,
              CMPoint((visible.m_left + visible.m_right) / 2, (visible.m_top + visible.m_bottom) / 2));
    scene.run(scene.editor.m_GetItemMenuServices().m_MakeEditCompass(scene.editor, false));
    EXPECT_FALSE(scene.editor.m_state->m_editingCompass);

    // Takes the compass from the plan again instead of the local pointer, so the menu opens on
    // whichever object the plan holds after the editing.
    scene.open(scene.plan->m_compass);
    scene.click("Delete");
    EXPECT_FALSE(scene.plan->m_compass);
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.undoLabels(), (Rows{"Open", "Delete compass"}));
    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // Looks at the plan the editor holds after the undo, which need not be the object scene.plan
    // points to.
    ASSERT_TRUE(scene.editor.m_data);
    EXPECT_TRUE(scene.editor.m_data->m_compass) << "the compass is back";
}

// An action can outlive its item, for instance when it is still queued. It must then report
// success and change nothing.
TEST(FittingMenus, ActionsOfADeletedItemDoNothing)
{
    SymbolScene scene;
    auto fireplace = scene.make([](auto& c) { return c.m_CreateFireplace(0); });
    auto title = std::make_shared<CRoomItemTitleFloor>(scene.floor.get(), scene.plan.get());
    title->m_movedByUser = 1;
    int opened = 0;
    // Built while both items are alive. The title has m_movedByUser set, so a reset that still
    // reached it would have something to do and would show up in the undo labels.
    const std::vector<std::shared_ptr<CAction>> actions = {
        std::make_shared<ChangeFireplaceType>(fireplace, 3),
        std::make_shared<RoomItemFloorTitleMenu::ResetFloorTitlePosition>(title),
        std::make_shared<RoomItemFloorTitleMenu::OpenFloorTitleDialog>(
            title, [&opened](CQVRBaseApp_Edit&, const std::shared_ptr<CRoomItem>&) { ++opened; }),
        std::make_shared<RoomItemCompassMenu::DeleteCompass>(),
    };
    scene.open(fireplace);
    scene.click("Delete");
    // The menu's Delete took the fireplace out of the scene; these resets drop the test's own
    // pointers. The title was never given to the floor, so nothing but the actions could still
    // hold it.
    fireplace.reset();
    title.reset();
    for (const auto& action : actions) {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        // True is expected although there is nothing left to act on.
        EXPECT_TRUE(action->RunAction(cycle));
    }
    EXPECT_EQ(opened, 0);
    // The one record comes from the click on Delete, so none of the four late actions added
    // another.
    EXPECT_EQ(scene.undoLabels(), Rows{"Delete item"});
}
