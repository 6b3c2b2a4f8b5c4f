// The phrase chooser of a description as end-to-end tests reach it: its
// dark button bar, an item's menu row "Description" that opens it, and a
// phrase clicked in it. Included after ProgramSession.h.

#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace description_dialogs {

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click",
                   "1"});
}

inline bool IsDarkBar(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x141414; }
// A marked phrase's box: navy.
inline bool IsNavy(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x000080; }
// A phrase's text (dark grey on white).
inline bool IsPhraseText(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 0x70 && g < 0x70 && b < 0x70;
}

inline int Count(ProgramSession& session, int left, int top, int right, int bottom, bool (*test)(uint32_t))
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (const uint32_t pixel : session.m_Row(left, y, right - left))
            count += test(pixel) ? 1 : 0;
    return count;
}

// The dialog's dark button bar (50 high at its bottom; a dark dialog is
// dark throughout): the box of the rows holding a run of its colour of at
// least the length, right < left while none shows.
inline std::array<int, 4> ButtonBar(ProgramSession& session, int width, int height, int minimumRun = 300)
{
    std::array<int, 4> bar{width, height, -1, -1};
    for (int y = 0; y < height; y += 2) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = IsDarkBar(row[std::size_t(x)]) ? run + 1 : 0;
            if (run >= minimumRun) {
                bar[0] = std::min(bar[0], x - run + 1);
                bar[1] = std::min(bar[1], y);
                bar[2] = std::max(bar[2], x);
                bar[3] = std::max(bar[3], y);
            }
        }
    }
    return bar;
}

inline std::array<int, 4> WaitForBar(ProgramSession& session, int width, int height, bool shown)
{
    std::array<int, 4> bar{};
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end) {
        Pause(300);
        bar = ButtonBar(session, width, height);
        if ((bar[2] > bar[0]) == shown)
            break;
    }
    return bar;
}

// The first door of the newest auto-save's rooms; null when none.
inline nlohmann::json SavedDoor(ProgramSession& session)
{
    const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
    if (!saved.is_object() || !saved.contains("floors"))
        return nullptr;
    for (const auto& room : saved["floors"][0]["rooms"])
        for (const auto& item : room.value("items", nlohmann::json::array()))
            if (item.value("itemType", -1) == 6)
                return item;
    return nullptr;
}

// Opens the door's menu and clicks its "Description" row; the chooser's bar.
inline std::array<int, 4> OpenDoorDescription(ProgramSession& session, int width, int height, int doorX, int doorY)
{
    Click(session, doorX, doorY);
    const std::array<int, 4> menu = WaitForMenu(session, width, height, 20, 10);
    session.m_SaveScreenshot("description-door-menu");
    if (!MenuShows(menu))
        return {0, 0, -1, -1};
    const std::vector<TextBand> rows = CommandBands(session, menu);
    if (rows.size() < 2)
        return {0, 0, -1, -1};
    // "Description" stands above "Delete", the door menu's last row.
    const TextBand& description = rows[rows.size() - 2];
    Click(session, description.left + 20, (description.top + description.bottom) / 2);
    return WaitForBar(session, width, height, true);
}

// The chooser of the bar open, the item's own phrase marked (a navy box): a
// phrase of the row above it (its text found along that row) clicked, which
// turns navy. Whether it did.
inline bool ClickThePhraseAboveTheChosenOne(ProgramSession& session, const std::array<int, 4>& bar)
{
    const int dialogLeft = bar[0];
    const int dialogRight = bar[2];
    int navyTop = -1;
    int navyBottom = -1;
    for (int y = 0; y < bar[1]; ++y) {
        const std::vector<uint32_t> row = session.m_Row(dialogLeft, y, dialogRight - dialogLeft);
        if (std::count_if(row.begin(), row.end(), IsNavy) > 10) {
            navyTop = navyTop < 0 ? y : navyTop;
            navyBottom = y;
        }
    }
    if (navyTop < 0)
        return false;
    const int phraseY = (navyTop + navyBottom) / 2 - 5 * (navyBottom - navyTop + 1) / 4;
    int phraseX = -1;
    const std::vector<uint32_t> above = session.m_Row(dialogLeft + 12, phraseY, dialogRight - dialogLeft - 24);
    for (std::size_t x = 0; x < above.size() && phraseX < 0; ++x)
        if (IsPhraseText(above[x]))
            phraseX = dialogLeft + 12 + int(x) + 8;
    if (phraseX < 0)
        return false;
    const int navyBefore = Count(session, phraseX - 40, phraseY - 15, phraseX + 60, phraseY + 15, IsNavy);
    Click(session, phraseX, phraseY);
    Pause(600);
    session.m_SaveScreenshot("description-phrase-clicked");
    return Count(session, phraseX - 40, phraseY - 15, phraseX + 60, phraseY + 15, IsNavy) > navyBefore + 20;
}

} // namespace description_dialogs
} // namespace tarvex_e2e
