#pragma once

// The program's window with an editor in this process (with-display.sh
// gives the test its own Xvfb): a fixture that makes the view and the frame
// as the program does, in a temporary folder, opens a plan of two rooms and
// lets the start-up settle; the screen's colour at a view point; xdotool
// driven while the main loop turns.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "core/CMPoint.h"
#include "core/SettingsSource.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/support/PlanJsonFixtures.h"

namespace tarvex_window_test {

class EditorWindowTest : public ::testing::Test {
protected:
    // The deployment configuration the program reads (empty by default).
    virtual void m_Configure(Tarvex::MapSettingsSource& /*configuration*/) { }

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
        auto configuration = std::make_shared<Tarvex::MapSettingsSource>();
        m_Configure(*configuration);
        arguments.configuration = std::move(configuration);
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

    // Saves what the view shows as "<name>.png" in the current folder (the
    // test program's); returns its path, or "" when nothing was shown.
    std::string m_SaveViewPng(const std::string& name)
    {
        GdkWindow* area = gtk_widget_get_window(m_frame->m_GetDrawingArea());
        GdkPixbuf* shot
            = gdk_pixbuf_get_from_window(area, 0, 0, gdk_window_get_width(area), gdk_window_get_height(area));
        if (!shot)
            return {};
        const std::string path = (std::filesystem::current_path() / (name + ".png")).string();
        gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
        g_object_unref(shot);
        return path;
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
        const CMPoint screen = m_ScreenPoint(viewPoint);
        return m_RunXdotool({"mousemove", std::to_string(screen.m_x), std::to_string(screen.m_y), "sleep", "0.2",
                             "click", "1"});
    }

    // The screen point of a view point.
    CMPoint m_ScreenPoint(const CMPoint& viewPoint) const
    {
        GdkWindow* area = gtk_widget_get_window(m_frame->m_GetDrawingArea());
        int x = 0;
        int y = 0;
        gdk_window_get_origin(area, &x, &y);
        return CMPoint(x + viewPoint.m_x, y + viewPoint.m_y);
    }

    // Runs xdotool with the arguments while the main loop turns; true when it
    // ended well.
    bool m_RunXdotool(const std::vector<std::string>& arguments)
    {
        std::vector<gchar*> argv;
        argv.push_back(const_cast<gchar*>("/usr/bin/xdotool"));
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
        RunUntil([&] { return result->done; }, 5000);
        return result->done && result->status == 0;
    }

    std::string m_folder;
    std::unique_ptr<CQVRView> m_view;
    std::unique_ptr<Tarvex::gtk::CMainFrame> m_frame;
};

} // namespace tarvex_window_test
