// Dialogs and the number pad in the program's window (with-display.sh gives
// the test its own Xvfb), on the plan of two rooms whose first room holds a
// door: a dialog darkens the plan under it and Escape typed by xdotool
// closes it; the width pad opened on the door as its menu opens it takes the
// keys xdotool types, and the plan's JSON and the newest auto-save show the
// new width.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor::ui;

using tarvex_window_test::RunUntil;

class DialogWindowGtk : public tarvex_window_test::EditorWindowTest { };

// The room items of the open plan whose saved type code is the code.
std::vector<std::shared_ptr<CRoomItem>> ItemsWithCode(CQVRData& plan, int32_t code)
{
    std::vector<std::shared_ptr<CRoomItem>> found;
    for (const auto& floor : plan.m_floors)
        for (const auto& room : floor->m_rooms)
            for (const auto& item : room->m_items)
                if (item && item->m_GetItemTypeCode() == code)
                    found.push_back(item);
    return found;
}

// Every item object of the plan's JSON with the saved type code.
void FindItemsInJson(const nlohmann::json& json, int code, std::vector<const nlohmann::json*>& found)
{
    if (json.is_object()) {
        if (auto type = json.find("itemType");
            type != json.end() && type->is_number_integer() && *type == code && json.contains("size"))
            found.push_back(&json);
        for (const auto& [key, value] : json.items())
            FindItemsInJson(value, code, found);
    } else if (json.is_array()) {
        for (const auto& value : json)
            FindItemsInJson(value, code, found);
    }
}

// The width of the one door in the plan's JSON; -1 when there is not one.
int DoorWidthInJson(const nlohmann::json& json)
{
    std::vector<const nlohmann::json*> doors;
    FindItemsInJson(json, 6, doors);
    if (doors.size() != 1 || !(*doors[0])["size"].is_number_integer())
        return -1;
    return (*doors[0])["size"].get<int>();
}

// Each channel darkened by the dimming (black at 50/255): c * 205 / 255.
bool IsDimmed(uint32_t before, uint32_t after)
{
    for (int shift : {16, 8, 0}) {
        const int b = int((before >> shift) & 0xFF);
        const int a = int((after >> shift) & 0xFF);
        if (std::abs(a - b * 205 / 255) > 3)
            return false;
    }
    return true;
}

TEST_F(DialogWindowGtk, ADialogDarkensTheRoomsAndEscapeClosesIt)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    CQVRData* plan = m_view->m_GetData();
    ASSERT_TRUE(plan && !plan->m_floors.empty() && !plan->m_floors.front()->m_rooms.empty());

    // A dialog 300 x 100 in the middle of the view with an Enter/Cancel row.
    CppUIStyle style;
    GetDialogStyle(style);
    auto dialog = std::make_shared<CppUIDialog2>(*m_view, "test dialog", 300, 100, style);
    auto rows = dialog->m_root->m_AddRowSet();
    rows->m_AddRow(0);
    dialog->m_AddEnterCancelButtons(*rows, "OK", std::make_shared<CppUIDialog2::CloseOneDialog>(),
                                    style.m_normalButtons);
    const CMRect client = m_view->m_GetClientRect();
    const CMRect panel((client.m_Width() - 300) / 2, (client.m_Height() - 100) / 2, (client.m_Width() + 300) / 2,
                       (client.m_Height() + 100) / 2);

    // Points a quarter of the way from each corner of every room to its
    // middle, away from the dialog's panel.
    std::vector<CMPoint> samples;
    for (const auto& room : plan->m_floors.front()->m_rooms) {
        int64_t sx = 0;
        int64_t sy = 0;
        for (const auto& wall : room->m_walls) {
            sx += wall->m_start.m_x;
            sy += wall->m_start.m_y;
        }
        const auto count = static_cast<int64_t>(room->m_walls.size());
        const CMPoint middle(int32_t(sx / count), int32_t(sy / count));
        for (const auto& wall : room->m_walls) {
            const CMPoint corner = wall->m_start;
            const CMPoint plan4(corner.m_x + (middle.m_x - corner.m_x) / 4, corner.m_y + (middle.m_y - corner.m_y) / 4);
            const CMPoint pixel = plan->m_mapping.m_PlanToScreen(plan4);
            if (pixel.m_x > 2 && pixel.m_y > 2 && pixel.m_x < client.m_right - 2 && pixel.m_y < client.m_bottom - 2
                && !(pixel.m_x >= panel.m_left - 2 && pixel.m_x < panel.m_right + 2 && pixel.m_y >= panel.m_top - 2
                     && pixel.m_y < panel.m_bottom + 2))
                samples.push_back(pixel);
        }
    }
    ASSERT_GE(samples.size(), 3U);
    std::vector<uint32_t> before;
    for (const CMPoint& point : samples)
        before.push_back(m_ScreenColour(point));

    ui->m_GetDialogGroup().m_OpenDialog(*m_view, dialog);
    m_view->m_GetEvents().m_RunEvent();
    const auto allDimmed = [&] {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (!IsDimmed(before[i], m_ScreenColour(samples[i])))
                return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(allDimmed, 3000)) << std::hex << before[0] << " -> " << m_ScreenColour(samples[0]);

    // Escape, with the pointer on the window away from the rooms.
    const CMPoint aside = m_ScreenPoint(CMPoint(4, client.m_bottom - 4));
    ASSERT_TRUE(m_RunXdotool(
        {"mousemove", std::to_string(aside.m_x), std::to_string(aside.m_y), "sleep", "0.2", "key", "Escape"}));
    EXPECT_TRUE(RunUntil([&] { return ui->m_GetDialogGroup().m_IsEmpty(); }, 3000));
    const auto allBack = [&] {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (m_ScreenColour(samples[i]) != before[i])
                return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(allBack, 3000));
}

TEST_F(DialogWindowGtk, TheWidthPadOnADoorTakesTypedKeys)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    const auto doors = ItemsWithCode(*plan, 6);
    ASSERT_EQ(doors.size(), 1U);
    const std::shared_ptr<CRoomItem> door = doors.front();
    ASSERT_NE(door->m_size, 1200);

    // As the door's menu opens it. The plan is in metres: 1.2 is 1200 (the
    // keys 1, 2, 0, 0 would ask for 1200 m, held to the wall's length).
    UINumberPadCpp* pad = ui->m_OpenNumberPad(*m_view, std::make_unique<ItemWidthNumberPad>(door, nullptr));
    pad->m_showCurrentValue = 1;
    m_view->m_GetEvents().m_RunEvent();

    const CMRect client = m_view->m_GetClientRect();
    const CMPoint aside = m_ScreenPoint(CMPoint(4, client.m_bottom - 4));
    ASSERT_TRUE(m_RunXdotool({"mousemove", std::to_string(aside.m_x), std::to_string(aside.m_y), "sleep", "0.2", "key",
                              "--delay", "50", "1", "period", "2", "Return"}));
    EXPECT_TRUE(RunUntil([&] { return door->m_size == 1200 && !ui->m_IsNumberPadOpen(*m_view); }, 3000))
        << door->m_size;
    EXPECT_EQ(DoorWidthInJson(plan->m_SaveDataToJson()), 1200);
    int saved = -1;
    RunUntil(
        [&] {
            saved = DoorWidthInJson(tarvex_test::NewestAutoSave(m_folder + "/data"));
            return saved == 1200;
        },
        5000);
    EXPECT_EQ(saved, 1200);
}

} // namespace
