// Panels of the widget toolkit in the program's window (with-display.sh
// gives the program its own Xvfb): shown as the top toolbar a panel is
// painted where its layout puts it, and a click of xdotool on its button runs
// the button's action; a dialog darkens the plan and Escape typed by xdotool
// closes it; the width pad opened on a door takes the typed width.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/Platforms/Gtk/App/XdotoolSupport.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "core/SettingsSource.h"
#include "model/CQVRData.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using namespace Tarvex::editor::ui;

using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;
using tarvex_window_test::TestApplication;

// The button's action: counts its runs.
class CountingAction : public ClickableAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& /*app*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

class ToolkitWindowGtk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestApplication())
            GTEST_SKIP() << "no display: run through with-display.sh";
        if (!std::filesystem::exists("/usr/bin/xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        char folder[] = "/tmp/tarvex-toolkit-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
        // The arguments as the program makes them, in a folder of the test's.
        Tarvex::gtk::EditorArguments arguments = Tarvex::gtk::MakeEditorArguments(96);
        arguments.dataFolder = m_folder + "/data";
        arguments.configuration = std::make_shared<Tarvex::MapSettingsSource>();
        m_view = std::make_unique<CQVRView>(std::move(arguments));
        m_view->m_Initialise();
        m_frame = std::make_unique<Tarvex::gtk::CMainFrame>(*m_view, TestApplication());
        m_frame->m_Show();
        m_view->m_InitialiseForGtk(*m_frame);
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(m_frame->m_GetDrawingArea()); }));
        RunUntil([&] { return m_view->m_GetPlatformTimers().empty() && m_view->m_IsQueueEmpty(); }, 1000);
        ASSERT_TRUE(m_view->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        ASSERT_TRUE(RunUntil([&] { return m_view->m_GetClientRect().m_Width() > 0; }));
        RunFor(300);
        RunUntil([&] { return m_view->m_IsQueueEmpty() && m_view->m_GetPlatformTimers().empty(); }, 1000);
    }

    void TearDown() override
    {
        m_frame.reset();
        m_view.reset();
        RunFor(20);
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }

    // The colour (0xRRGGBB) of the screen at a point of the view.
    uint32_t m_ScreenColour(const CMPoint& viewPoint)
    {
        return tarvex_window_test::ScreenColour(m_frame->m_GetDrawingArea(), viewPoint);
    }

    // Runs xdotool on the screen point of a view point while the main loop
    // turns; true when it ended well.
    bool m_ClickWithXdotool(const CMPoint& viewPoint)
    {
        return tarvex_window_test::ClickWithXdotool(m_frame->m_GetDrawingArea(), viewPoint);
    }

    std::string m_folder;
    std::unique_ptr<CQVRView> m_view;
    std::unique_ptr<Tarvex::gtk::CMainFrame> m_frame;
};

TEST_F(ToolkitWindowGtk, TopToolbarPanelIsPaintedAndItsButtonRunsItsAction)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr) << "the program sets the toolkit's UI object as the UI role";

    // A panel 300 x 60, centred at the top, holding a red button 100 x 40 in
    // its middle.
    CppUIStyle style;
    GetToolbarStyle(style);
    auto panel = std::make_shared<CppUIMain2>(*m_view, "test panel", 300, 60, 0, 1, style);
    auto action = std::make_shared<CountingAction>();
    auto button = std::make_shared<CppUIButton>(panel->m_root.get(), "red", CppUIButtonStyle(0x0000FF, 0, 1, 0), 100,
                                                40, 0, 0, action, "");
    action->m_element = button;
    panel->m_root->m_children.push_back(button);
    ui->m_SetTopToolbar(*m_view, panel);
    m_view->m_GetEvents().m_RunEvent();

    const int width = static_cast<int>(m_view->m_GetClientRect().m_Width());
    const int left = (width - 300) / 2;
    const CMPoint inButton(left + 150, 30);
    const CMPoint inPanel(left + 20, 30);
    const CMPoint belowPanel(left + 150, 120);
    ASSERT_TRUE(RunUntil([&] { return m_ScreenColour(inButton) == 0xFF0000; }, 3000))
        << std::hex << m_ScreenColour(inButton);
    EXPECT_EQ(panel->m_GetScreenRect(), CMRect(left, 0, left + 300, 60));
    EXPECT_EQ(m_ScreenColour(inPanel), 0xBFBFBFU);
    EXPECT_NE(m_ScreenColour(belowPanel), 0xBFBFBFU);
    EXPECT_NE(m_ScreenColour(belowPanel), 0xFF0000U);

    ASSERT_TRUE(m_ClickWithXdotool(inButton));
    EXPECT_TRUE(RunUntil([&] { return action->runs == 1; }, 3000));
    RunFor(100);
    EXPECT_EQ(action->runs, 1);

    // A click on the panel beside the button runs nothing.
    ASSERT_TRUE(m_ClickWithXdotool(inPanel));
    RunFor(300);
    EXPECT_EQ(action->runs, 1);
}

} // namespace

namespace {

// ---- dialogs and the number pad in the window ----------------------------------------------------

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
        if (auto type = json.find("itemType"); type != json.end() && type->is_number_integer() && *type == code
            && json.contains("size"))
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

TEST_F(ToolkitWindowGtk, ADialogDarkensTheRoomsAndEscapeClosesIt)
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
    dialog->m_AddEnterCancelButtons(*rows, "OK", std::make_shared<CountingAction>(), style.m_normalButtons);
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
    const CMPoint aside = tarvex_window_test::ScreenPoint(m_frame->m_GetDrawingArea(),
                                                          CMPoint(4, client.m_bottom - 4));
    ASSERT_TRUE(tarvex_window_test::RunXdotool(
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

TEST_F(ToolkitWindowGtk, TheWidthPadOnADoorTakesTypedKeys)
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
    const CMPoint aside = tarvex_window_test::ScreenPoint(m_frame->m_GetDrawingArea(),
                                                          CMPoint(4, client.m_bottom - 4));
    ASSERT_TRUE(tarvex_window_test::RunXdotool({"mousemove", std::to_string(aside.m_x), std::to_string(aside.m_y),
                                                "sleep", "0.2", "key", "--delay", "50", "1", "period", "2",
                                                "Return"}));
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
