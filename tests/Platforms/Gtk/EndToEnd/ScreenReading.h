// What the end-to-end tests read off the screen and the plan file alike: the
// program window's size, the open item menu's box and its command rows,
// item handles, and the items of a plan's JSON by type.

#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {

// The item menu's fill on the screen (red 240, green 240, blue 255).
constexpr uint32_t s_menuFillOnScreen = 0xF0F0FF;

// Dark text (the grid's lines are light): each channel under 0x50.
inline bool IsDarkTextPixel(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50;
}

// The bands of rows (first, last), top down, in which some pixel of the
// columns from left to right passes the test.
inline std::vector<std::pair<int, int>> RowBands(ProgramSession& session, int left, int right, int top, int bottom,
                                                 bool (*test)(uint32_t))
{
    std::vector<std::pair<int, int>> bands;
    for (int y = top; y < bottom; ++y) {
        const std::vector<uint32_t> row = session.m_Row(left, y, right - left);
        if (std::none_of(row.begin(), row.end(), test))
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

// The bands of rows, top down, in which some pixel of the columns from left
// to right is dark text.
inline std::vector<std::pair<int, int>> DarkBands(ProgramSession& session, int left, int right, int top, int bottom)
{
    return RowBands(session, left, right, top, bottom, IsDarkTextPixel);
}

// The program's window: its width and height; (0, 0) when they cannot be read.
inline std::pair<int, int> WindowSize(ProgramSession& session)
{
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t width = geometry.find("WIDTH=");
    const std::size_t height = geometry.find("HEIGHT=");
    if (width == std::string::npos || height == std::string::npos)
        return {0, 0};
    return {std::atoi(geometry.c_str() + width + 6), std::atoi(geometry.c_str() + height + 7)};
}

// Every item object of the plan's JSON whose saved type code is the code.
inline void FindItems(nlohmann::json& json, int typeCode, std::vector<nlohmann::json*>& found)
{
    if (json.is_object()) {
        if (auto type = json.find("itemType"); type != json.end() && type->is_number_integer() && *type == typeCode
            && json.contains("onSide"))
            found.push_back(&json);
        for (auto& [key, value] : json.items())
            FindItems(value, typeCode, found);
    } else if (json.is_array()) {
        for (auto& value : json)
            FindItems(value, typeCode, found);
    }
}

// Translucent red over a light background: a handle's square. Red stands
// well above green and blue, so the light greys of an anti-aliased edge of
// white on grey or black are not taken for one.
inline bool IsHandlePixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 200 && g > 80 && g < 230 && r - g > 30 && std::abs(g - b) < 20;
}

// A command row's text (dark blue, 0x202080, anti-aliased over the menu).
inline bool IsMenuCommandPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return b > 0x60 && b > r + 0x30 && b > g + 0x30;
}

// The bounding box of the open menu's fill on the screen (left, top, right,
// bottom); right < left while no menu shows.
inline std::array<int, 4> MenuBox(ProgramSession& session, int width, int height)
{
    std::array<int, 4> box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        for (int x = 0; x < int(row.size()); ++x)
            if ((row[std::size_t(x)] & 0xFFFFFF) == s_menuFillOnScreen) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    }
    return box;
}

// A menu box wider than 40 pixels and higher than the minimum height.
inline bool MenuShows(const std::array<int, 4>& box, int minimumHeight = 20)
{
    return box[2] - box[0] > 40 && box[3] - box[1] > minimumHeight;
}

// Waits up to the seconds for a menu of at least the height to show; its box.
inline std::array<int, 4> WaitForMenu(ProgramSession& session, int width, int height, int minimumHeight = 20,
                                      int seconds = 20)
{
    std::array<int, 4> box{};
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        box = MenuBox(session, width, height);
        if (MenuShows(box, minimumHeight))
            break;
    }
    return box;
}

// The rows of command text inside the menu box, top to bottom: each the
// first and last pixel row of a run of rows holding command text, with the
// leftmost text pixel's column.
struct TextBand {
    int top = 0;
    int bottom = 0;
    int left = 0;
};
inline std::vector<TextBand> CommandBands(ProgramSession& session, const std::array<int, 4>& box)
{
    std::vector<TextBand> bands;
    bool open = false;
    for (int y = box[1]; y <= box[3]; ++y) {
        const std::vector<uint32_t> row = session.m_Row(box[0], y, box[2] - box[0] + 1);
        int left = -1;
        for (std::size_t x = 0; x < row.size() && left < 0; ++x)
            if (IsMenuCommandPixel(row[x]))
                left = box[0] + int(x);
        if (left >= 0 && !open) {
            bands.push_back({y, y, left});
            open = true;
        } else if (left >= 0) {
            bands.back().bottom = y;
            bands.back().left = std::min(bands.back().left, left);
        } else {
            open = false;
        }
    }
    return bands;
}

// The add-room hint's QuickDraw button (filled 0xFF6089 as 0x00BBGGRR) and
// its Wall-by-Wall button (0x8085FF), as the screen shows them (0xRRGGBB).
inline bool IsQuickDrawButton(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x8960FF; }
inline bool IsWallByWallButton(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFF8580; }

// The box (left, top, right, bottom) of the window's pixels passing the
// test; right < left while none shows.
inline std::array<int, 4> PixelBox(ProgramSession& session, int width, int height, bool (*test)(uint32_t))
{
    std::array<int, 4> box{width, height, -1, -1};
    // One reading of the whole window: read row by row, a frame painted
    // meanwhile would give a box of two frames.
    const std::vector<uint32_t> pixels = session.m_Rect(0, 0, width, height);
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        return box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (test(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]))
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

// The add-room hint's box: from the window's top to a little below its
// Wall-by-Wall button, from a little left of its buttons to the window's
// right edge (its white panel, title and frame lie there); right < left
// while the hint does not show.
inline std::array<int, 4> AddRoomHintBox(ProgramSession& session, int width, int height)
{
    const std::array<int, 4> quickDraw = PixelBox(session, width, height, IsQuickDrawButton);
    const std::array<int, 4> wallByWall = PixelBox(session, width, height, IsWallByWallButton);
    if (quickDraw[2] < quickDraw[0] || wallByWall[2] < wallByWall[0])
        return {width, height, -1, -1};
    return {std::min(quickDraw[0], wallByWall[0]) - 16, 0, width - 1, std::max(quickDraw[3], wallByWall[3]) + 48};
}

// Which pixels are black (each channel below 0x40) in the band above the
// bottom toolbar's right end, where the room's link panel stands: its name
// is bold black there, and stays black under a dialog's dimming.
inline std::vector<bool> LinkPanelBlackMask(ProgramSession& session, int width, int height)
{
    const std::vector<uint32_t> band = session.m_Rect(width - 260, height - 110, 260, 70);
    std::vector<bool> mask;
    mask.reserve(band.size());
    for (const uint32_t pixel : band)
        mask.push_back((pixel >> 16 & 0xFF) < 0x40 && (pixel >> 8 & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40);
    return mask;
}

// The black pixels of the band: their number, or the number of places where
// two readings differ.
inline int LinkPanelTextPixels(ProgramSession& session, int width, int height)
{
    const std::vector<bool> mask = LinkPanelBlackMask(session, width, height);
    return int(std::count(mask.begin(), mask.end(), true));
}
inline int MaskDifference(const std::vector<bool>& first, const std::vector<bool>& second)
{
    if (first.size() != second.size())
        return int(std::max(first.size(), second.size()));
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differing += first[i] != second[i] ? 1 : 0;
    return differing;
}

} // namespace tarvex_e2e
