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
#include <vector>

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
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIToolbar.h"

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

// The action of the test toolbar's button: opens a 300 x 200 sub-toolbar
// under the button that runs it.
class OpenTestSubToolbar : public ActionForToolbarButton {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override
    {
        const std::shared_ptr<CppUIElement2> button = m_toolbarButton.lock();
        auto* clickable = dynamic_cast<CppUIClickableElement2*>(button.get());
        if (clickable)
            clickable->m_GetContainingToolbar()->m_ToggleSubToolbar(
                app, std::make_shared<CppUISubToolbar>(app, button, "test sub", 300, 200, 3, 4));
        return true;
    }
};

// A toolbar laid out anew by each frame after the pointer moved, so that its
// button that runs on hover is asked under the pointer once per move.
class HoverTestToolbar : public CppUIToolbar {
public:
    using CppUIToolbar::CppUIToolbar;

    void m_BuildUI(CQVRBaseApp_Edit& app, Tarvex::editor::PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                   int /*dpi*/) override
    {
        const CMPoint pointer = app.m_pointerEvents.m_currentPixel;
        if (!(pointer == m_lastPointer))
            m_layout.reset();
        m_lastPointer = pointer;
        m_Layout(app);
    }

    CMPoint m_lastPointer;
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

    // The screen point of a view point, as xdotool's two arguments.
    std::vector<std::string> m_ScreenArguments(const CMPoint& viewPoint)
    {
        GdkWindow* area = gtk_widget_get_window(m_frame->m_GetDrawingArea());
        int x = 0;
        int y = 0;
        gdk_window_get_origin(area, &x, &y);
        return {std::to_string(x + viewPoint.m_x), std::to_string(y + viewPoint.m_y)};
    }

    // Runs xdotool with the arguments while the main loop turns; true when
    // it ended well.
    bool m_RunXdotool(const std::vector<std::string>& arguments)
    {
        std::vector<gchar*> argv = {const_cast<gchar*>("/usr/bin/xdotool")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<gchar*>(argument.c_str()));
        argv.push_back(nullptr);
        GPid pid = 0;
        if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr))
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
        RunUntil([&] { return result->done; }, 8000);
        return result->done && result->status == 0;
    }

    // Moves the pointer onto the view point, waits and clicks there.
    bool m_ClickWithXdotool(const CMPoint& viewPoint)
    {
        const std::vector<std::string> at = m_ScreenArguments(viewPoint);
        return m_RunXdotool({"mousemove", at[0], at[1], "sleep", "0.2", "click", "1"});
    }

    // Moves the pointer to one pixel before the view point, waits, then onto
    // it: the last step is slow enough for the editor to count it as a
    // hover.
    bool m_HoverWithXdotool(const CMPoint& viewPoint)
    {
        const std::vector<std::string> before = m_ScreenArguments(CMPoint(viewPoint.m_x - 1, viewPoint.m_y));
        const std::vector<std::string> at = m_ScreenArguments(viewPoint);
        return m_RunXdotool(
            {"mousemove", before[0], before[1], "sleep", "0.3", "mousemove", at[0], at[1], "sleep", "0.1"});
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

TEST_F(ToolkitWindowGtk, SubToolbarOpenedOnHoverStaysOverTheBridgeAndClosesWhenThePointerLeaves)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);

    // A toolbar 400 x 60, centred at the top; its button 40 x 40 from x = 180
    // opens a 300 x 200 sub-toolbar below it on hover.
    CppUIStyle style;
    GetToolbarStyle(style);
    auto toolbar = std::make_shared<HoverTestToolbar>(*m_view, "test toolbar", 400, 60, 0, 1, style, 0);
    auto action = std::make_shared<OpenTestSubToolbar>();
    auto button = toolbar->m_AddMainRow(*m_view)->m_AddToolbarImageButton(toolbar.get(), "doors.png", 40, 40, 1, 0,
                                                                          action, "", true);
    button->m_margins = CMRect(180, 0, 0, 0);
    ui->m_SetTopToolbar(*m_view, toolbar);
    m_view->m_GetEvents().m_RunEvent();

    const int width = static_cast<int>(m_view->m_GetClientRect().m_Width());
    const int left = (width - 400) / 2;
    ASSERT_TRUE(RunUntil([&] { return toolbar->m_GetScreenRect() == CMRect(left, 0, left + 400, 60); }, 3000));
    ASSERT_EQ(toolbar->m_GetElementRect(button.get()), CMRect(left + 180, 10, left + 220, 50));

    // Inside the sub-toolbar (left + 50, 50, left + 350, 250), away from the
    // pointer's path.
    const CMPoint samples[] = {CMPoint(left + 70, 230), CMPoint(left + 330, 230), CMPoint(left + 330, 70)};
    // Its background, lightened while it is the hovered widget.
    const auto background = [&](const CMPoint& point) {
        const uint32_t colour = m_ScreenColour(point);
        return colour == 0xBFBFBF || colour == 0xCBCBCB;
    };
    const auto shown = [&] {
        for (const CMPoint& point : samples)
            if (!background(point))
                return false;
        return true;
    };
    const auto hidden = [&] {
        for (const CMPoint& point : samples)
            if (background(point))
                return false;
        return true;
    };
    ASSERT_TRUE(hidden()) << std::hex << m_ScreenColour(samples[0]);

    // Onto the button: the sub-toolbar opens.
    ASSERT_TRUE(m_HoverWithXdotool(CMPoint(left + 200, 30)));
    ASSERT_TRUE(RunUntil(shown, 3000)) << std::hex << m_ScreenColour(samples[0]);
    auto sub = toolbar->m_GetSubToolbar();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_GetScreenRect(), CMRect(left + 50, 50, left + 350, 250));

    // Down the button, across the bridge, into the sub-toolbar: it stays.
    for (const CMPoint& point : {CMPoint(left + 200, 45), CMPoint(left + 150, 48), CMPoint(left + 120, 150)}) {
        ASSERT_TRUE(m_HoverWithXdotool(point));
        RunFor(200);
        EXPECT_EQ(toolbar->m_GetSubToolbar(), sub) << point.m_x - left << "," << point.m_y;
        EXPECT_TRUE(shown()) << point.m_x - left << "," << point.m_y;
    }

    // Out sideways: it closes and its background is gone from the screen.
    ASSERT_TRUE(m_HoverWithXdotool(CMPoint(left + 420, 150)));
    EXPECT_TRUE(RunUntil([&] { return toolbar->m_GetSubToolbar() == nullptr; }, 3000));
    EXPECT_TRUE(RunUntil(hidden, 3000)) << std::hex << m_ScreenColour(samples[0]);
}

} // namespace
