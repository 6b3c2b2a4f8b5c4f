#pragma once

// What the in-process window tests use to look at and act on the window as
// a user would: the colour of the screen at a point of a widget, and
// xdotool run while the main loop turns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "core/CMPoint.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"

namespace tarvex_window_test {

// The screen point of a point of the widget.
inline CMPoint ScreenPoint(GtkWidget* widget, const CMPoint& point)
{
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return CMPoint(x + point.m_x, y + point.m_y);
}

// The colour (0xRRGGBB) of the screen at a point of the widget; 0xFFFFFFFF
// when it cannot be read.
inline uint32_t ScreenColour(GtkWidget* widget, const CMPoint& point)
{
    const CMPoint at = ScreenPoint(widget, point);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.m_x, at.m_y, 1, 1);
    if (!shot)
        return 0xFFFFFFFF;
    const guchar* pixel = gdk_pixbuf_get_pixels(shot);
    const uint32_t colour = (uint32_t(pixel[0]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[2];
    g_object_unref(shot);
    return colour;
}

// Runs /usr/bin/xdotool with the arguments while the main loop turns; true
// when it ended well within the time.
inline bool RunXdotool(const std::vector<std::string>& arguments, int timeoutMs = 5000)
{
    std::vector<gchar*> argv;
    static char program[] = "/usr/bin/xdotool";
    argv.push_back(program);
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
    RunUntil([&] { return result->done; }, timeoutMs);
    return result->done && result->status == 0;
}

// Moves the pointer to the widget's point, waits a little and clicks.
inline bool ClickWithXdotool(GtkWidget* widget, const CMPoint& point)
{
    const CMPoint at = ScreenPoint(widget, point);
    return RunXdotool({"mousemove", std::to_string(at.m_x), std::to_string(at.m_y), "sleep", "0.2", "click", "1"});
}

} // namespace tarvex_window_test
