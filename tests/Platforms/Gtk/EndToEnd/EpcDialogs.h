// The EPC dialogs and menus as end-to-end tests reach them: a click as a
// user makes it, a dialog centred in the window found by its title bar, the
// newest auto-save waited for, and the "EPC Settings" link at the bottom
// right with the menu it opens. Included after ProgramSession.h.

#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CMRect.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace epc_dialogs {

inline void ClickAt(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x - 1), std::to_string(y), "sleep", "0.3",
                   "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "mousedown", "1", "sleep",
                   "0.1", "mouseup", "1", "sleep", "0.3", "mousemove", "5", "5"});
}

// A dialog centred in the window at its size: its frame, and whether it
// shows (dark title text in the middle of its 32-pixel title row); top -1
// while it does not.
struct Bar {
    int top = -1;
    int left = -1;
    int right = -1;
};
inline Bar FindBar(ProgramSession& session, int width, int height, int dialogWidth, int dialogHeight)
{
    const int top = height / 2 - dialogHeight / 2;
    const int left = width / 2 - dialogWidth / 2;
    int dark = 0;
    for (int y = top + 4; y < top + 28; ++y)
        for (const uint32_t pixel : session.m_Row(width / 2 - 60, y, 120))
            dark += IsWallPixel(pixel) ? 1 : 0;
    if (dark < 20)
        return {};
    return {top, left, left + dialogWidth};
}
inline Bar WaitForBar(ProgramSession& session, int width, int height, int dialogWidth, int dialogHeight, bool shown)
{
    Bar bar = FindBar(session, width, height, dialogWidth, dialogHeight);
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end && (bar.top >= 0) != shown) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bar = FindBar(session, width, height, dialogWidth, dialogHeight);
    }
    return bar;
}

// Waits for the newest auto-save to pass the test; the last one read.
inline nlohmann::json WaitForSave(ProgramSession& session, const std::function<bool(const nlohmann::json&)>& test)
{
    nlohmann::json saved;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (test(saved))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return saved;
}

inline bool IsLinkPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 80 && g < 80 && b > 100;
}

// The middle of the link pixels in the rectangle; (-1, -1) without any.
inline std::pair<int, int> LinkIn(ProgramSession& session, const CMRect& area)
{
    CMRect box(area.m_right, area.m_bottom, area.m_left, area.m_top);
    for (int y = area.m_top; y < area.m_bottom; ++y) {
        const std::vector<uint32_t> row = session.m_Row(area.m_left, y, area.m_right - area.m_left);
        for (std::size_t i = 0; i < row.size(); ++i)
            if (IsLinkPixel(row[i])) {
                const int x = area.m_left + int(i);
                box = CMRect(std::min(box.m_left, x), std::min(box.m_top, y), std::max(box.m_right, x + 1),
                             std::max(box.m_bottom, y + 1));
            }
    }
    if (box.m_left >= box.m_right)
        return {-1, -1};
    return {(box.m_left + box.m_right) / 2, (box.m_top + box.m_bottom) / 2};
}

// Opens the EPC settings menu from its link at the bottom right; its box.
inline std::array<int, 4> OpenEpcSettings(ProgramSession& session, int width, int height)
{
    const auto [x, y] = LinkIn(session, CMRect(std::max(0, width - 260), height - 110, width, height - 40));
    if (x < 0)
        return {};
    ClickAt(session, x, y);
    return WaitForMenu(session, width, height, 60, 15);
}

// The Lights dialog: its width in a window of the width and its height.
inline int LightsDialogWidth(int width) { return std::clamp(width - 16, 650, 960); }
constexpr int kLightsDialogHeight = 310;

// The LED panel's choice of the count (0 to 4, the first of four grid rows):
// the middle panel, after an empty column 28 wide and `count` of the five
// shared columns.
inline std::pair<int, int> LedChoice(const Bar& bar, int count)
{
    const int panel = (bar.right - bar.left + 1) / 3;
    const int share = (panel - 28 - 8) / 5;
    const int gridTop = bar.top + 32 + 32;
    const int gridRow = (kLightsDialogHeight - 32 - 32 - 4) / 4;
    return {bar.left + panel + 28 + count * share + 6, gridTop + gridRow / 2};
}

// The extension dialog (500 by 300) and its left column's radio of the part
// (0 "Main House", 1 "Extension 1", ...): under the title bar (32) and
// "This room is in:" (32), a row of 26 each.
constexpr int kExtensionDialogWidth = 500;
constexpr int kExtensionDialogHeight = 300;
inline std::pair<int, int> PartChoice(const Bar& bar, int part)
{
    return {bar.left + 24 + 6, bar.top + 32 + 32 + 26 * part + 13};
}

} // namespace epc_dialogs
} // namespace tarvex_e2e
