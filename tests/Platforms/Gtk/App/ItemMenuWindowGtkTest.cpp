// An item menu in the program's window (with-display.sh gives the test its
// own Xvfb), on the plan of two rooms whose first room holds a door: a room
// item menu of the three shared rows opened for the door fills its rectangle
// on screen; a click typed by xdotool on "Delete" takes the door out of the
// plan's JSON and of the newest auto-save; after an undo brings the door back,
// Escape closes its reopened menu.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/AppState.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/RoomItemMenu.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"

namespace {

using namespace Tarvex::editor;
using tarvex_window_test::RunUntil;

class ItemMenuWindowGtk : public tarvex_window_test::EditorWindowTest { };

// The menu of the shared rows: Description, On wall and Delete.
class SharedRowsMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;
    void BuildMenu(CQVRBaseApp_Edit& editor) override
    {
        const std::shared_ptr<CRoomItem> item = m_item.lock();
        m_AddDescriptionCommand(editor, item);
        m_AddAttachCommand(editor, item);
        m_AddSeparator();
        m_AddDeleteCommand(editor, item);
    }
};

// Descriptions with one section, the door's: the Description row shows.
class OneSectionDescriptions : public ItemEditor::ItemDescriptions {
public:
    explicit OneSectionDescriptions(std::string section) : m_section(std::move(section)) { }
    std::string m_GetItemText(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/) override { return {}; }
    std::string m_GetSubTypeName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/) override { return {}; }
    bool m_HasSection(CQVRBaseApp_Edit& /*editor*/, const std::string& key) override { return key == m_section; }
    void m_OpenDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                      const std::string& /*key*/, bool /*typed*/) override
    {
    }
    std::string m_section;
};

// The doors (saved type code 6) of the open plan.
std::vector<std::shared_ptr<CRoomItem>> Doors(CQVRData& plan)
{
    std::vector<std::shared_ptr<CRoomItem>> found;
    for (const auto& floor : plan.m_floors)
        for (const auto& room : floor->m_rooms)
            for (const auto& item : room->m_items)
                if (item && item->m_GetItemTypeCode() == 6)
                    found.push_back(item);
    return found;
}

// The number of door objects in a plan's JSON; -1 for no JSON.
int DoorsInJson(const nlohmann::json& json)
{
    if (json.is_null())
        return -1;
    int count = 0;
    if (json.is_object()) {
        if (auto type = json.find("itemType"); type != json.end() && type->is_number_integer() && *type == 6)
            ++count;
        for (const auto& [key, value] : json.items())
            count += std::max(DoorsInJson(value), 0);
    } else if (json.is_array()) {
        for (const auto& value : json)
            count += std::max(DoorsInJson(value), 0);
    }
    return count;
}

TEST_F(ItemMenuWindowGtk, TheMenuFillsItsRectangleDeleteRemovesTheDoorAndEscapeClosesIt)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    auto doors = Doors(*plan);
    ASSERT_EQ(doors.size(), 1U);
    std::shared_ptr<CRoomItem> door = doors.front();
    // The snapshot the program's own opening of a plan takes, the undo's
    // start.
    m_view->m_AfterInitialLoad();
    ItemEditors* editors = FindItemEditors(*m_view);
    ASSERT_NE(editors, nullptr);
    editors->m_SetDescriptions(
        std::make_shared<OneSectionDescriptions>(door->m_GetTypeName(m_view->m_GetItemContext())));

    const auto open = [&](const std::shared_ptr<CRoomItem>& item) {
        OpenItemMenu(*m_view, std::make_shared<SharedRowsMenu>(item),
                     std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)), item);
        m_view->m_GetEvents().m_RunEvent();
        return RunUntil([&] { return m_view->m_itemMenu && !m_view->m_itemMenu->m_menu->m_menuRect.m_IsEmpty(); },
                        3000);
    };
    ASSERT_TRUE(open(door));
    CItemMenu& menu = *m_view->m_itemMenu->m_menu;
    ASSERT_EQ(menu.m_rows.size(), 4U);
    // In the editor's language (the tests run in German too).
    const Strings* strings = m_view->m_GetStrings();
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(menu.m_rows[0]->GetText(), strings->m_Description2());
    EXPECT_EQ(menu.m_rows[1]->GetText(), strings->m_Wall2());
    EXPECT_EQ(menu.m_rows[3]->GetText(), strings->m_Delete());
    const CMRect rect = menu.m_menuRect;
    const CMRect client = m_view->m_GetClientRect();
    ASSERT_GE(rect.m_left, 0);
    ASSERT_LE(rect.m_right, client.m_right);

    // The menu's fill (red 240, green 240, blue 255) at its right edge beside
    // every row but the separator (clear of the texts) and just above its
    // bottom.
    std::vector<CMPoint> samples;
    for (const auto& row : menu.m_rows) {
        if (row->IsSeparator())
            continue;
        const CMRect screen = row->m_GetScreenRect(rect);
        samples.emplace_back(rect.m_right - 3, (screen.m_top + screen.m_bottom) / 2);
    }
    samples.emplace_back((rect.m_left + rect.m_right) / 2, rect.m_bottom - 2);
    const auto allFilled = [&] {
        for (const CMPoint& point : samples)
            if (m_ScreenColour(point) != 0xF0F0FF)
                return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(allFilled, 3000)) << std::hex << m_ScreenColour(samples.front());

    // A click on Delete: the menu goes, and the door with it.
    const CMRect deleteRow = menu.m_rows[3]->m_GetScreenRect(rect);
    std::weak_ptr<CRoomItem> weakDoor = door;
    door.reset();
    doors.clear();
    ASSERT_TRUE(m_ClickWithXdotool(
        CMPoint((deleteRow.m_left + deleteRow.m_right) / 2, (deleteRow.m_top + deleteRow.m_bottom) / 2)));
    EXPECT_TRUE(RunUntil([&] { return !m_view->m_itemMenu && Doors(*m_view->m_GetData()).empty(); }, 3000));
    EXPECT_TRUE(m_view->m_state->m_menuItem.expired());
    EXPECT_EQ(DoorsInJson(m_view->m_GetData()->m_SaveDataToJson()), 0);
    int saved = -1;
    RunUntil(
        [&] {
            saved = DoorsInJson(tarvex_test::NewestAutoSave(m_folder + "/data"));
            return saved == 0;
        },
        5000);
    EXPECT_EQ(saved, 0) << "the newest auto-save has no door";

    // Undone, the door is back; its menu reopened goes with Escape.
    Undo::m_Undo(m_view->m_undo, *m_view);
    m_view->m_GetEvents().m_RunEvent();
    doors = Doors(*m_view->m_GetData());
    ASSERT_EQ(doors.size(), 1U);
    ASSERT_TRUE(open(doors.front()));
    const CMPoint aside = m_ScreenPoint(CMPoint(4, client.m_bottom - 4));
    ASSERT_TRUE(m_RunXdotool(
        {"mousemove", std::to_string(aside.m_x), std::to_string(aside.m_y), "sleep", "0.2", "key", "Escape"}));
    EXPECT_TRUE(RunUntil([&] { return !m_view->m_itemMenu; }, 3000));
    EXPECT_TRUE(m_view->m_state->m_menuItem.expired());
    EXPECT_EQ(Doors(*m_view->m_GetData()).size(), 1U) << "Escape deletes nothing";
}

} // namespace
