// A panel of the widget toolkit in the program's window (with-display.sh
// gives the program its own Xvfb): shown as the top toolbar it is painted
// where its layout puts it, and a click of xdotool on its button runs the
// button's action.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "core/SettingsSource.h"
#include "model/CQVRData.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"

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
        GdkWindow* area = gtk_widget_get_window(m_frame->m_GetDrawingArea());
        int x = 0;
        int y = 0;
        gdk_window_get_origin(area, &x, &y);
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x + viewPoint.m_x,
                                                     y + viewPoint.m_y, 1, 1);
        if (!shot)
            return 0xFFFFFFFF;
        const guchar* pixel = gdk_pixbuf_get_pixels(shot);
        const uint32_t colour = (uint32_t(pixel[0]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[2];
        g_object_unref(shot);
        return colour;
    }

    // Runs xdotool on the screen point of a view point while the main loop
    // turns; true when it ended well.
    bool m_ClickWithXdotool(const CMPoint& viewPoint)
    {
        GdkWindow* area = gtk_widget_get_window(m_frame->m_GetDrawingArea());
        int x = 0;
        int y = 0;
        gdk_window_get_origin(area, &x, &y);
        const std::string sx = std::to_string(x + viewPoint.m_x);
        const std::string sy = std::to_string(y + viewPoint.m_y);
        gchar* argv[] = {const_cast<gchar*>("/usr/bin/xdotool"), const_cast<gchar*>("mousemove"),
                         const_cast<gchar*>(sx.c_str()),      const_cast<gchar*>(sy.c_str()),
                         const_cast<gchar*>("sleep"),         const_cast<gchar*>("0.2"),
                         const_cast<gchar*>("click"),         const_cast<gchar*>("1"),
                         nullptr};
        GPid pid = 0;
        if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr))
            return false;
        // The watch may outlive a call that gave up waiting: it holds the
        // result with the caller and frees its own hold.
        struct Result {
            bool done = false;
            gint status = -1;
        };
        auto result = std::make_shared<Result>();
        g_child_watch_add(
            pid,
            [](GPid child, gint childStatus, gpointer data) {
                auto* held = static_cast<std::shared_ptr<Result>*>(data);
                (*held)->done = true;
                (*held)->status = childStatus;
                delete held;
                g_spawn_close_pid(child);
            },
            new std::shared_ptr<Result>(result));
        RunUntil([&] { return result->done; }, 5000);
        return result->done && result->status == 0;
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
