// The room item menu base on the headless editor: an item's menu opened
// through the item-menu role, its Delete row run by key and undone, the
// Delete action once its item has gone, and where the menu goes beside an
// item on each wall.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/UndoData.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/RoomItemMenu.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/support/FakeRoomItem.h"

namespace {

using namespace Tarvex::editor;
using tarvex_test::DrainQueue;
using tarvex_test::ItemsScene;

// A room item menu of the shared Delete row only.
class DeleteOnlyMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override
    {
        m_AddTitle("Item");
        m_AddDeleteCommand(editor, m_item.lock());
    }
};

std::shared_ptr<CRoomItem> AddWallItem(ItemsScene& scene, size_t wall)
{
    auto item = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
    item->m_SetWall(scene.room->m_walls.at(wall));
    item->m_onSide = 1000;
    item->m_size = 800;
    item->m_RecalculatePosition();
    scene.room->m_items.push_back(item);
    return item;
}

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
    auto* menu = dynamic_cast<RoomItemMenu*>(scene.editor.m_itemMenu->m_menu.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_item.lock(), item);
    EXPECT_EQ(menu->GetItemRect(scene.editor), item->m_GetDeviceRect(scene.plan.m_mapping));
    // The base menu has no rows yet: keys and presses go on as without a menu.
    EXPECT_EQ(scene.editor.m_GetItemMenuServices().m_GetItemMenu(scene.editor), nullptr);
    EXPECT_TRUE(menu->IsValid());
    scene.room->m_items.clear();
    item.reset();
    EXPECT_FALSE(menu->IsValid());
}

TEST(RoomItemMenu, DeleteRowRunByKeyAndUndone)
{
    ItemsScene scene;
    InstallItemMenus(scene.editor);
    auto item = AddWallItem(scene, 0);
    Undo::m_SaveUndo(scene.editor.m_undo, scene.editor, "start");
    OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(item), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 item);
    ASSERT_EQ(scene.editor.m_itemMenu->m_menu->m_rows.size(), 2u);

    EXPECT_TRUE(PressKey(scene, KeyboardState::Delete));
    auto queued = DrainQueue(scene.editor);
    ASSERT_EQ(queued.size(), 1u);
    scene.run(queued[0]);
    EXPECT_TRUE(scene.room->m_items.empty());
    EXPECT_FALSE(scene.editor.m_itemMenu);
    EXPECT_TRUE(scene.editor.m_state->m_menuItem.expired());
    ASSERT_FALSE(scene.undoLabels().empty());
    EXPECT_EQ(scene.undoLabels().back(), "Delete item");

    Undo::m_Undo(scene.editor.m_undo, scene.editor);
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
    auto action = std::make_shared<RoomItemMenu::DeleteItem>(scene.room, item);
    scene.room->m_items.erase(scene.room->m_items.begin());
    item.reset();
    OpenItemMenu(scene.editor, std::make_shared<DeleteOnlyMenu>(other), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 other);
    const auto labelsBefore = scene.undoLabels();

    tarvex_test::HeadlessCycle cycle(scene.editor, false);
    EXPECT_TRUE(action->RunAction(cycle)) << "handled";
    EXPECT_EQ(scene.room->m_items.size(), 1u);
    EXPECT_TRUE(scene.editor.m_itemMenu) << "the other item's menu stays";
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), other);
    EXPECT_EQ(scene.undoLabels(), labelsBefore);
}

TEST(RoomItemMenu, ArrowKeysMoveAWallItemByTheWallsDirection)
{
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
        layout.m_placed = true;
        EXPECT_TRUE(PressKey(scene, c.key)) << c.name;
        EXPECT_EQ(item->m_onSide - before, c.moved) << c.name;
        EXPECT_FALSE(layout.m_placed) << c.name << ": the menu follows the item";
    }

    // A free item only lets its menu follow it.
    ItemsScene scene;
    auto free = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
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
    for (const int32_t fromWall : {0, 200}) {
        item->m_fromWall = fromWall;
        DeleteOnlyMenu menu(item);
        menu.m_AddAttachCommand(scene.editor, item);
        ASSERT_EQ(menu.m_rows.size(), 1u);
        EXPECT_EQ(menu.m_rows[0]->GetText(), "On wall");
        EXPECT_TRUE(menu.m_hasIconColumn);
        tarvex_test::ImageRecordingDrawing drawing;
        menu.m_rows[0]->m_drawer->Draw(drawing, false, 18, 28, CMRect(0, 0, 100, 40), 12, CMRect(0, 4, 100, 32), 0,
                                       false);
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
    auto back = std::make_shared<MainMenu>(item);
    {
        tarvex_test::HeadlessCycle cycle(scene.editor, false);
        EXPECT_TRUE(back->RunAction(cycle));
    }
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_EQ(scene.editor.m_state->m_menuItem.lock(), item);

    // Once the item has gone the action does nothing.
    scene.editor.m_CloseItemMenu();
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
    for (size_t wall = 0; wall < 4; ++wall)
        EXPECT_EQ(GetItemMenuPlacement(AddWallItem(scene, wall)), expected[wall]) << wall;
    auto free = std::make_shared<tarvex_test::FakeRoomItem>(scene.room, &scene.plan);
    EXPECT_EQ(GetItemMenuPlacement(free), 0);
    EXPECT_EQ(GetItemMenuPlacement(nullptr), 0);
}

} // namespace
