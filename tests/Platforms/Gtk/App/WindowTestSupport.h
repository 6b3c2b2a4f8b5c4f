#pragma once

// What the in-process window tests share: one GTK application for the whole
// program (registered once, which starts GTK) and turning the main loop.

#include <chrono>
#include <functional>
#include <thread>

#include <gtk/gtk.h>

namespace tarvex_window_test {

// Null when there is no display.
inline GtkApplication* TestApplication()
{
    static GtkApplication* application = [] {
        if (!gtk_init_check(nullptr, nullptr))
            return static_cast<GtkApplication*>(nullptr);
        GtkApplication* made = gtk_application_new("Tarvex.WindowTests", G_APPLICATION_NON_UNIQUE);
        if (!g_application_register(G_APPLICATION(made), nullptr, nullptr))
            return static_cast<GtkApplication*>(nullptr);
        return made;
    }();
    return application;
}

// Turns the main loop until the condition holds or the time is up.
inline bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

} // namespace tarvex_window_test
