// The room item menu base on the headless editor: an item's menu opened
// through the item-menu role, its Delete row run by key and undone, the
// Delete action once its item has gone, the Description row, the Set actions
// and the size pads' openers, the glazing depth, the arrow keys at the angle
// limits, and where the menu goes beside an item on each wall.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/KeyboardState.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomItemMenu.h"
#include "model/items/RoomItemNote.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/support/FakeRoomItem.h"
#include "ui/CQVRIfcUI.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::DrainQueue;
using tarvex_test::ItemsScene;

// A room item menu of the shared Delete row only.
class DeleteOnlyMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    // The title and the Delete row make two rows, the number the delete test checks before it
    // presses a key.
    void BuildMenu(CQVRBaseApp_Edit& editor) override
    {
        m_AddTitle("Item");
        m_AddDeleteCommand(editor, m_item.lock());
    }
};

// Puts an item 1000 along the given wall with size 800. The room and the returned pointer both own
// it, so a test that needs the item gone must take it out of the room and also reset its own
// pointer.
std::shared_ptr<CRoomItem> AddWallItem(ItemsScene& scene, size_t wall)
{
    auto item = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
    item->m_SetWall(scene.room->m_walls.at(wall));
    item->m_onSide = 1000;
    item->m_size = 800;
    // The position follows from the wall, the offset and the size, so it is worked out after all
    // three are set.
    item->m_RecalculatePosition();
    scene.room->m_items.push_back(item);
    return item;
}

// An action that counts its runs.
class CountingAction : public CAction {
public:
    // Returning true reports the action as handled. The counter tells a follow-up that ran from
    // one that was only queued.
    bool RunAction(CurrentCycle& /*cycle*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

// Descriptions with the sections the test names.
class SectionDescriptions : public ItemEditor::ItemDescriptions {
public:
    std::string m_GetItemText(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/) override { return {}; }
    std::string m_GetSubTypeName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/) override { return {}; }
    // The answer depends only on the names in sections, so a test can add or withhold the section
    // of an item's type between two calls.
    bool m_HasSection(CQVRBaseApp_Edit& /*editor*/, const std::string& key) override { return sections.count(key) > 0; }
    // Records the key instead of showing a dialog, so the test can see which section was asked
    // for.
    void m_OpenDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                      const std::string& key, bool /*typed*/) override
    {
        opened.push_back(key);
    }
    std::set<std::string> sections;
    std::vector<std::string> opened;
};

// Sends one key to the open menu and returns whether the menu took it. A menu must be open, as
// m_itemMenu is used without a check. An action chosen by the key is left on the queue, and the
// test has to drain and run it.
bool PressKey(ItemsScene& scene, KeyboardState::Kind kind)
{
    KeyboardState key;
    key.m_kind = kind;
    tarvex_test::HeadlessCycle cycle(scene.editor, false);
    return scene.editor.m_itemMenu->m_OnKey(cycle, key);
}

TEST(RoomItemMenu, OpenedThroughTheRoleForTheItem)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    scene.editor.m_GetItemMenuServices().m_OpenItemMenu(scene.editor, item);
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), item);
    // The role opens a menu through the base type, so the cast checks that a plain wall item gets
    // a RoomItemMenu.
    auto* menu = dynamic_cast<RoomItemMenu*>(scene.editor.m_itemMenu->m_menu.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_item.lock(), item);
    // The menu's target is the item's rectangle in device coordinates, taken through the plan's
    // mapping.
    EXPECT_EQ(menu->GetItemRect(scene.editor), item->m_GetDeviceRect(scene.plan.m_mapping));
    // The base menu has no rows yet: keys and presses go on as without a menu.
    EXPECT_EQ(scene.editor.m_GetItemMenuServices().m_GetItemMenu(scene.editor), nullptr);
    EXPECT_TRUE(menu->IsValid());
    // Clearing the room alone would leave the item alive through the local pointer. Only once both
    // are gone does the menu's reference expire and IsValid turn false.
    scene.room->m_items.clear();
    item.reset();
    EXPECT_FALSE(menu->IsValid());
}

TEST(RoomItemMenu, DeleteRowRunByKeyAndUndone)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    // Saves the plan with the item still in it, which gives the undo below a state to go back to.
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "start");
    OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(item), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 item);
    ASSERT_EQ(scene.editor.m_itemMenu->m_menu->m_rows.size(), 2u);

    // The key only queues the Delete action. The item is still in the room until the drained
    // action is run, so the two steps are checked apart.
    EXPECT_TRUE(PressKey(scene, KeyboardState::Delete));
    auto queued = DrainQueue(scene.editor);
    ASSERT_EQ(queued.size(), 1u);
    scene.run(queued[0]);
    EXPECT_TRUE(scene.room->m_items.empty());
    // Deleting the item closes its menu and also clears the editor's record of the menu's item.
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired());
    ASSERT_FALSE(scene.undoLabels().empty());
    EXPECT_EQ(scene.undoLabels().back(), "Delete item");

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    // The plan is fetched from the editor again after the undo and the item is looked up from
    // there, so the check does not rely on the scene's earlier room and item pointers.
    const CQVRData* plan = scene.editor.m_GetData();
    ASSERT_NE(plan, nullptr);
    ASSERT_FALSE(plan->m_floors.empty());
    ASSERT_FALSE(plan->m_floors.front()->m_rooms.empty());
    EXPECT_EQ(plan->m_floors.front()->m_rooms.front()->m_items.size(), 1u) << "the undo brings the item back";
}

TEST(RoomItemMenu, DeleteAfterTheItemWentDoesNothing)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    auto other = AddWallItem(scene, 1);
    // The action is made for the first item while it is still there, and is run after that item
    // has left the room by another way.
    auto action = std::make_shared<RoomItemMenu::DeleteItem>(scene.room, item);
    // The first entry is the item under test, as it was added before the other one.
    scene.room->m_items.erase(scene.room->m_items.begin());
    item.reset();
    // A menu for the remaining item is opened so that the test would notice a late delete that
    // closes whichever menu is showing.
    OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(other), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 other);
    // The labels are compared before and after, since a delete that removed nothing must not add
    // an undo step either.
    const auto labelsBefore = scene.undoLabels();

    tarvex_test::HeadlessCycle cycle(scene.editor, false);
    EXPECT_TRUE(action->RunAction(cycle)) << "handled";
    EXPECT_EQ(scene.room->m_items.size(), 1u);
    EXPECT_TRUE(scene.editor.m_itemMenu) << "the other item's menu stays";
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), other);
    EXPECT_EQ(scene.undoLabels(), labelsBefore);
}

// An item that others link to by id (the plan's last EPC window, a note's
// target) is deleted: the links go with it, as the next open of the written
// plan would drop them, and the undo brings item and links back.
TEST(RoomItemMenu, DeletingAnItemDropsTheLinksToIt)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto window = AddWallItem(scene, 0);
    auto kept = AddWallItem(scene, 1);
    // Two notes, one linked to the item to be deleted and one to an item that stays, show that
    // only matching links are cleared.
    auto toWindow = std::make_shared<RoomItemNote>(scene.room, &scene.plan);
    auto toKept = std::make_shared<RoomItemNote>(scene.room, &scene.plan);
    toWindow->m_targetItemId = window->m_id;
    toKept->m_targetItemId = kept->m_id;
    scene.room->m_items.push_back(toWindow);
    scene.room->m_items.push_back(toKept);
    scene.plan.m_previousWindowIdForEpcData = window->m_id;
    // The id is copied because the window's pointer is reset before the undo is checked.
    const int32_t windowId = window->m_id;
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "start");

    scene.run(std::make_shared<RoomItemMenu::DeleteItem>(scene.room, window));
    window.reset();
    // The room held two wall items and two notes, so three are left: the note whose target went is
    // kept and only loses its link.
    ASSERT_EQ(scene.room->m_items.size(), 3u);
    // A value of -1 stands for no linked item, in the plan's field as well as in a note's.
    EXPECT_EQ(scene.plan.m_previousWindowIdForEpcData, -1);
    EXPECT_EQ(toWindow->m_targetItemId, -1);
    EXPECT_EQ(toKept->m_targetItemId, kept->m_id) << "a link to an item still there stays";

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
    const CQVRData* plan = scene.editor.m_GetData();
    ASSERT_NE(plan, nullptr);
    // Read from the plan the editor holds after the undo, where the link must have its old id
    // again and not -1.
    EXPECT_EQ(plan->m_previousWindowIdForEpcData, windowId) << "the undo brings the link back";
}

TEST(RoomItemMenu, ArrowKeysMoveAWallItemByTheWallsDirection)
{
    // The signed change of the item's offset along its wall for one arrow key. Left takes an item
    // on the top wall from 1000 to 900, but one on the bottom wall from 1000 to 1100, since that
    // wall runs the other way on screen.
    struct Case {
        const char* name;
        size_t wall;
        KeyboardState::Kind key;
        int32_t moved;
    };
    // The top wall runs at angle 0, the bottom one at a half turn (leftward
    // on screen), the others at a quarter and three quarters.
    const Case cases[] = {
        {"top, Left", 0, KeyboardState::Left, -100},   {"top, Right", 0, KeyboardState::Right, 100},
        {"bottom, Left", 2, KeyboardState::Left, 100}, {"bottom, Right", 2, KeyboardState::Right, -100},
        {"right-hand, Left", 1, KeyboardState::Left, -100}, {"left-hand, Right", 3, KeyboardState::Right, 100},
    };
    for (const Case& c : cases) {
        ItemsScene scene;
        InstallItemMenus(scene.editor);
        auto item = AddWallItem(scene, c.wall);
        const int32_t before = item->m_onSide;
        OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(item),
                     std::make_unique<Tarvex::MenuLayoutFloating>(0), item);
        auto& layout = dynamic_cast<Tarvex::MenuLayoutFloating&>(*scene.editor.m_itemMenu->m_layout);
        // The layout is marked as placed by hand, so finding it unplaced afterwards shows that the
        // key asked for a new placement.
        layout.m_placed = true;
        EXPECT_TRUE(PressKey(scene, c.key)) << c.name;
        // The difference is taken from the offset before the key, so the case does not depend on
        // where AddWallItem puts the item.
        EXPECT_EQ(item->m_onSide - before, c.moved) << c.name;
        EXPECT_FALSE(layout.m_placed) << c.name << ": the menu follows the item";
    }

    // A free item only lets its menu follow it.
    ItemsScene scene;
    auto free = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
    // The fake is told it is not a wall item. Its offset of 500 must then survive the key, as
    // there is no wall to move it along.
    free->wallItem = false;
    free->m_onSide = 500;
    scene.room->m_items.push_back(free);
    OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(free), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 free);
    PressKey(scene, KeyboardState::Right);
    EXPECT_EQ(free->m_onSide, 500);
}

TEST(RoomItemMenu, OnWallIsTickedWhileTheItemLiesOnItsWall)
{
    ItemsScene scene;
    auto item = AddWallItem(scene, 0);
    // A distance of 0 from the wall means the item lies on it and the box is ticked; 200 means it
    // stands off and the box is empty.
    for (const int32_t fromWall : {0, 200}) {
        item->m_fromWall = fromWall;
        // The row is added to a menu that is never opened, so it can be checked and drawn without
        // a layout.
        DeleteOnlyMenu menu(item);
        menu.m_AddAttachCommand(scene.editor, item);
        ASSERT_EQ(menu.m_rows.size(), 1u);
        EXPECT_EQ(menu.m_rows[0]->GetText(), "On wall");
        EXPECT_TRUE(menu.m_hasIconColumn);
        tarvex_test::ImageRecordingDrawing drawing;
        // The tick shows only in the image the row draws, so it is drawn to the recording surface.
        // The expected box (0,4,28,32) is a square of side 28 at the left end of the row's
        // rectangle (0,4,100,32).
        menu.m_rows[0]->m_drawer->Draw(drawing, false, 18, 28, CMRect(0, 0, 100, 40), 12, CMRect(0, 4, 100, 32), 0,
                                       false);
        // Only the last recorded call is compared. The word natural means that the image was drawn
        // with fit false.
        EXPECT_EQ(drawing.calls.back(),
                  std::string("image ") + (fromWall == 0 ? "tickboxticked.png" : "tickboxunticked.png")
                      + " in (0,4,28,32) natural")
            << fromWall;
    }
}

TEST(RoomItemMenu, MainMenuReopensTheItemsMenuWhileTheItemLives)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    // The same action object is run twice, first with its item alive and later with it gone, so
    // the difference comes from the item alone.
    auto back = std::make_shared<MainMenu>(item);
    {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(back->RunAction(cycle));
    }
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), item);

    // Once the item has gone the action does nothing.
    scene.editor.m_CloseItemMenu();
    // The menu is closed first and then both owners of the item are dropped. A menu found open
    // after the second run could only have come from the action.
    scene.room->m_items.clear();
    item.reset();
    {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(back->RunAction(cycle));
    }
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

TEST(RoomItemMenu, PlacementByWall)
{
    ItemsScene scene;
    // The walls run clockwise on screen from (0, 0): only the right-hand wall
    // runs downward, and the menus of its items open to their left.
    const int32_t expected[] = {0, 2, 0, 0};
    // Wall 1 is the right-hand one and gives 2. The other walls give 0, as do a free item and a
    // null item below.
    for (size_t wall = 0; wall < 4; ++wall)
        EXPECT_EQ(GetItemMenuPlacement(AddWallItem(scene, wall)), expected[wall]) << wall;
    auto free = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
    EXPECT_EQ(GetItemMenuPlacement(free), 0);
    EXPECT_EQ(GetItemMenuPlacement(nullptr), 0);
}

TEST(RoomItemMenu, DescriptionRowOnlyWhileTheDescriptionsHaveTheItemsSection)
{
    ItemsScene scene;
    auto item = AddWallItem(scene, 0);
    // The section is looked up by the item's type name, so the same string serves as the section
    // to install and as the key expected from the dialog.
    const std::string typeName = item->m_GetTypeName(scene.editor.m_GetItemContext());
    {
        // The row is tried in three stages: without descriptions, with descriptions that lack the
        // section, and with the section present. Each stage uses a new menu, so rows cannot carry
        // over.
        DeleteOnlyMenu menu(item);
        menu.m_AddDescriptionCommand(scene.editor, item);
        EXPECT_TRUE(menu.m_rows.empty()) << "no descriptions installed";
    }
    auto descriptions = std::make_shared<SectionDescriptions>();
    scene.editors->m_SetDescriptions(descriptions);
    {
        DeleteOnlyMenu menu(item);
        menu.m_AddDescriptionCommand(scene.editor, item);
        EXPECT_TRUE(menu.m_rows.empty()) << "no section named like the item's type";
    }
    descriptions->sections = {typeName};
    DeleteOnlyMenu menu(item);
    menu.m_AddDescriptionCommand(scene.editor, item);
    // A null item adds no row, which is why one row is expected after two calls.
    menu.m_AddDescriptionCommand(scene.editor, nullptr);
    ASSERT_EQ(menu.m_rows.size(), 1u);
    EXPECT_EQ(menu.m_rows[0]->GetText(), "Description");
    auto* command = dynamic_cast<CItemMenuCommand*>(menu.m_rows[0].get());
    ASSERT_NE(command, nullptr);
    // Running the row's action, not just finding the row, shows that it opens the section of the
    // right type.
    scene.run(command->m_action);
    EXPECT_EQ(descriptions->opened, std::vector<std::string>{typeName}) << "the section of the item's type";
}

TEST(RoomItemMenu, SetActionsStoreTheValueMarkTheChangeAndQueueTheFollowUp)
{
    enum class Size { Width, Height, Depth };
    struct Case {
        // Each case names the one field that may change, the undo label that marks the change, and
        // the source text written on the queued follow-up.
        Size size;
        const char* label;
        const char* source;
    };
    const Case cases[] = {
        {Size::Width, "Item-ChangeWidthViaMenu",
         "RoomItemMenu::SetItemWidthViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu"},
        {Size::Height, "Item-ChangeHeightViaMenu",
         "RoomItemMenu::SetItemHeightViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu"},
        {Size::Depth, "Item-ChangeDepthViaMenu",
         "RoomItemMenu::SetItemDepthViaMenu::RunAction-RoomItemDimensionsMenu::OpenDimensionsMenu"},
    };
    // Makes the action for the chosen size, so the same checks run over three classes. The return
    // type is spelled out because the branches return pointers to different classes.
    auto make = [](Size size, const std::shared_ptr<CRoomItem>& item, int32_t value,
                   std::shared_ptr<CAction> followUp) -> std::shared_ptr<CAction> {
        if (size == Size::Width)
            return std::make_shared<RoomItemMenu::SetItemWidthViaMenu>(item, value, std::move(followUp));
        if (size == Size::Height)
            return std::make_shared<RoomItemMenu::SetItemHeightViaMenu>(item, value, std::move(followUp));
        return std::make_shared<RoomItemMenu::SetItemDepthViaMenu>(item, value, std::move(followUp));
    };
    for (const Case& c : cases) {
        ItemsScene scene;
        auto item = AddWallItem(scene, 0);
        // The three sizes start at different values, 800, 2000 and 600, so a value of 1234 stored
        // in the wrong field fails the checks below.
        item->m_actualHeight = 2000;
        item->m_depth = 600;
        auto followUp = std::make_shared<CountingAction>();
        {
            tarvex_test::HeadlessCycle cycle(scene.editor, false);
            EXPECT_TRUE(make(c.size, item, 1234, followUp)->RunAction(cycle)) << c.label;
        }
        EXPECT_EQ(item->m_size, c.size == Size::Width ? 1234 : 800) << c.label;
        EXPECT_EQ(item->m_actualHeight, c.size == Size::Height ? 1234 : 2000) << c.label;
        EXPECT_EQ(item->m_depth, c.size == Size::Depth ? 1234 : 600) << c.label;
        // The change is only marked by its label in the editor's state; the test does not look for
        // a saved undo step here.
        EXPECT_EQ(scene.editor.m_state->m_undoLabel, c.label);
        auto queued = DrainQueue(scene.editor);
        ASSERT_EQ(queued.size(), 1u) << c.label;
        // The very object passed in must be on the queue. The action queues the follow-up and does
        // not run it itself.
        EXPECT_EQ(queued[0], followUp) << c.label;
        EXPECT_EQ(queued[0]->m_source, c.source);

        // After its item went the action does nothing and reports itself
        // handled: no change marked, nothing queued.
        auto late = make(c.size, item, 999, followUp);
        scene.room->m_items.clear();
        item.reset();
        // The first run left its label here, so it is emptied to let a second mark show. The queue
        // was emptied by the earlier drain for the same reason.
        scene.editor.m_state->m_undoLabel.clear();
        {
            tarvex_test::HeadlessCycle cycle(scene.editor, false);
            EXPECT_TRUE(late->RunAction(cycle)) << c.label;
        }
        EXPECT_EQ(scene.editor.m_state->m_undoLabel, "") << c.label;
        EXPECT_TRUE(DrainQueue(scene.editor).empty()) << c.label;
    }
}

// The item scene with the toolkit's UI object, whose number pad the open
// actions use.
struct PadScene : ItemsScene {
    // The UI object is ready here although it is declared last, because members are initialised
    // before the constructor's body runs.
    PadScene()
    {
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
    }
    // The pad is deleted in the destructor's body, while the editor in the base class still
    // exists.
    ~PadScene() { ui->m_DeleteNumberPad(editor); }
    // Sends one key to the number pad through the editor's UI services, in a cycle of its own. The
    // character stays 0 for keys such as Enter that carry none.
    void Key(int32_t kind, char character = 0)
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        editor.m_GetUiServices().m_NumberPadOnKey(cycle, KeyboardState(kind, uint16_t(character), 0));
    }
    // Types the text as single characters, so "1.2" becomes three key presses, and then presses
    // Enter.
    void Enter(const std::string& text)
    {
        for (char c : text)
            Key(KeyboardState::Character, c);
        Key(KeyboardState::Enter);
        // Enter alone does not finish the work: the event and the scheduled passes are run so that
        // what the pad set off is done before the test looks at the item.
        editor.m_RunEvent();
        editor.m_RunScheduledPasses();
    }
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
};

TEST(RoomItemMenu, SizePadsOpenInPlaceOfTheMenuShowingTheCurrentValue)
{
    struct Case {
        int kind;
        const char* typed;
        // A pointer to the member the pad should change, so one check can read the width, height
        // or depth of the item.
        int32_t CRoomItem::*field;
        int32_t entered;
    };
    // The typed number is stored a thousand times larger, so "0.45" becomes 450. Each entered
    // value differs from the others.
    const Case cases[] = {
        {4, "1.2", &CRoomItem::m_size, 1200},
        {3, "2.1", &CRoomItem::m_actualHeight, 2100},
        {2, "0.45", &CRoomItem::m_depth, 450},
    };
    for (const Case& c : cases) {
        PadScene scene;
        auto item = AddWallItem(scene, 0);
        OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(item),
                     std::make_unique<Tarvex::MenuLayoutFloating>(0), item);
        // The width pad takes a finished follow-up action, while the height and depth pads take a
        // function that makes one for the item.
        auto afterEnter = std::make_shared<CountingAction>();
        std::vector<std::shared_ptr<CRoomItem>> madeFor;
        // The function notes the item it was called with. It holds madeFor by reference, so the
        // list must outlive the action.
        RoomItemMenu::MakeFollowUp make = [&madeFor](const std::shared_ptr<CRoomItem>& forItem) {
            madeFor.push_back(forItem);
            return std::make_unique<CountingAction>();
        };
        std::shared_ptr<CAction> open;
        if (c.kind == 4)
            open = std::make_shared<RoomItemMenu::OpenItemWidthNumPad>(item, afterEnter);
        else if (c.kind == 3)
            open = std::make_shared<RoomItemMenu::OpenItemHeightNumPad>(item, make);
        else
            open = std::make_shared<RoomItemMenu::OpenItemDepthNumPad>(item, make);
        scene.run(open);

        EXPECT_FALSE(scene.editor.m_itemMenu) << c.kind << ": the menu closed";
        ASSERT_NE(scene.ui->m_GetNumberPadModel(), nullptr) << c.kind;
        EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), c.kind);
        ASSERT_NE(scene.ui->m_GetNumberPadUi(), nullptr);
        EXPECT_EQ(scene.ui->m_GetNumberPadUi()->m_showCurrentValue, 1) << c.kind;
        if (c.kind != 4) {
            // The list must hold this item exactly once: the follow-up is made when the pad opens,
            // before anything is typed.
            EXPECT_EQ(madeFor, std::vector<std::shared_ptr<CRoomItem>>{item}) << "the follow-up made for the item";
        }

        scene.Enter(c.typed);
        EXPECT_EQ((*item).*(c.field), c.entered) << c.kind;
        EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor)) << c.kind;
        // Only the width case can count runs, because the test keeps that action. The others are
        // handed over as unique pointers and cannot be looked at afterwards.
        if (c.kind == 4) {
            EXPECT_EQ(afterEnter->runs, 1);
        }
    }
}

TEST(RoomItemMenu, SizePadsOfAnItemGoneOpenNothing)
{
    for (int kind = 2; kind <= 4; ++kind) {
        PadScene scene;
        auto item = AddWallItem(scene, 0);
        // Counts the follow-ups made. It must stay 0, so the action has to notice that the item
        // has gone before it calls the function.
        int made = 0;
        RoomItemMenu::MakeFollowUp make = [&made](const std::shared_ptr<CRoomItem>&) {
            ++made;
            return std::make_unique<CountingAction>();
        };
        std::shared_ptr<CAction> open;
        if (kind == 4)
            open = std::make_shared<RoomItemMenu::OpenItemWidthNumPad>(item, nullptr);
        else if (kind == 3)
            open = std::make_shared<RoomItemMenu::OpenItemHeightNumPad>(item, make);
        else
            open = std::make_shared<RoomItemMenu::OpenItemDepthNumPad>(item, make);
        // The opener already exists when the item goes, so its RunAction has to find out at run
        // time. It still returns true, and no pad opens.
        scene.room->m_items.clear();
        item.reset();
        {
            tarvex_test::HeadlessCycle cycle(scene.editor, false);
            EXPECT_TRUE(open->RunAction(cycle)) << kind;
        }
        EXPECT_FALSE(scene.ui->m_IsNumberPadOpen(scene.editor)) << kind;
        EXPECT_EQ(made, 0) << kind;
    }
}

TEST(RoomItemMenu, GlazingDepthIsSetAndTheMenuShownAgainWhileTheItemLives)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    // Kept in a variable because it is run again after the item has gone.
    auto change = std::make_shared<RoomItemMenu::ChangeGlazingDepth>(item, 2);
    scene.editor.m_state->m_undoLabel.clear();
    {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(change->RunAction(cycle));
    }
    EXPECT_EQ(item->m_glazedSecond, 2);
    // No menu was open before the action ran, so the action itself opened this one.
    ASSERT_TRUE(scene.editor.m_itemMenu) << "the item's menu again";
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), item);
    EXPECT_EQ(scene.editor.m_state->m_undoLabel, "") << "no change marked, as the glazing choices";

    scene.editor.m_CloseItemMenu();
    scene.room->m_items.clear();
    item.reset();
    {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        // Covers an action made from an item pointer that is already null, besides the one whose
        // item went later. Both return true, and neither may open a menu.
        EXPECT_TRUE(std::make_shared<RoomItemMenu::ChangeGlazingDepth>(item, 3)->RunAction(cycle));
        EXPECT_TRUE(change->RunAction(cycle)) << "its item gone";
    }
    EXPECT_FALSE(scene.editor.m_itemMenu);
}

TEST(RoomItemMenu, ArrowKeysAtTheAngleLimits)
{
    // A diamond, clockwise on screen from its top corner: its walls run at
    // a quarter, three quarters, five quarters and seven quarters of a half
    // turn. Only strictly between 3/4 and 5/4 does Left add: the limits
    // themselves subtract.
    struct Case {
        size_t wall;
        int32_t leftMoves;
    };
    // Walls 1 and 2 run exactly at the limits and walls 0 and 3 lie outside them, so Left
    // subtracts for all four. On a wall at a half turn, between the limits, it adds.
    const Case cases[] = {{0, -100}, {1, -100}, {2, -100}, {3, -100}};
    for (const Case& c : cases) {
        ItemsScene scene;
        auto diamond = scene.fixture.addRoom(
            {CMPoint(12000, 0), CMPoint(14000, 2000), CMPoint(12000, 4000), CMPoint(10000, 2000)});
        // The item is set up here by hand because AddWallItem works on the scene's own room, not
        // on the diamond. The steps and values are the same.
        auto item = std::make_shared<tarvex_test::FakeRoomItem>(diamond, &scene.plan);
        item->m_SetWall(diamond->m_walls.at(c.wall));
        item->m_onSide = 1000;
        item->m_size = 800;
        item->m_RecalculatePosition();
        diamond->m_items.push_back(item);
        OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(item),
                     std::make_unique<Tarvex::MenuLayoutFloating>(0), item);
        // The item starts at 1000 on a wall about 2828 long, so a move of 100 either way stays
        // well inside the wall and the ends play no part.
        const int32_t before = item->m_onSide;
        PressKey(scene, KeyboardState::Left);
        EXPECT_EQ(item->m_onSide - before, c.leftMoves) << c.wall;
    }
}

} // namespace
