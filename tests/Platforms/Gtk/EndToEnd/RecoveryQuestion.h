// The question a start after a lost program asks ("... closed unexpectedly.
// Would you like to recover your last plan?") as end-to-end tests answer it:
// the program's windows by size, and the start that answers it. Included
// after ProgramSession.h.

#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace recovery_question {

struct Size {
    int width = 0;
    int height = 0;
};

inline Size WindowSize(ProgramSession& session, unsigned long window)
{
    const std::string geometry = session.m_Run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    const std::size_t widthAt = geometry.find("WIDTH=");
    const std::size_t heightAt = geometry.find("HEIGHT=");
    if (widthAt == std::string::npos || heightAt == std::string::npos)
        return {};
    return {std::atoi(geometry.c_str() + widthAt + 6), std::atoi(geometry.c_str() + heightAt + 7)};
}

// The largest window of the program is its main window.
inline unsigned long MainWindow(ProgramSession& session)
{
    unsigned long best = 0;
    int bestArea = -1;
    for (const auto window : session.m_ProgramWindows()) {
        const Size size = WindowSize(session, window);
        if (size.width * size.height > bestArea) {
            bestArea = size.width * size.height;
            best = window;
        }
    }
    return best;
}

// Answers the question of the window by its button's key: "_Yes", or "_Ja"
// where the toolkit's German texts are installed and the locale is German.
inline void Answer(ProgramSession& session, unsigned long window, bool yes, const std::string& locale)
{
    const std::vector<std::string> keys
        = yes ? (locale.rfind("de", 0) == 0 ? std::vector<std::string>{"alt+j", "alt+y"}
                                            : std::vector<std::string>{"alt+y"})
              : std::vector<std::string>{"alt+n"};
    for (const std::string& key : keys) {
        session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
        session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", key});
        for (int i = 0; i < 30; ++i) {
            const std::vector<Window> shown = session.m_ProgramWindows();
            if (std::find(shown.begin(), shown.end(), Window(window)) == shown.end())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

// Starts the program without a plan; true when its recovery question shows
// (a second window), which is then answered.
inline bool StartAndAnswer(ProgramSession& session, Child& program, bool yes, const std::string& locale = "C.UTF-8")
{
    session.m_Start(program, {}, locale);
    if (!session.m_WaitForWindows(2))
        return false;
    const unsigned long main = MainWindow(session);
    for (const auto window : session.m_ProgramWindows())
        if (window != main)
            Answer(session, window, yes, locale);
    return true;
}

} // namespace recovery_question
} // namespace tarvex_e2e
