// The picture while a wall or a corner of the plan is dragged, and what a
// drag of a few coarse pointer moves leaves: the program started on the
// two-room plan, driven with xdotool, screenshots taken while the button is
// still held.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace drag_picture_end_to_end_test {

using namespace tarvex_e2e;

// The row through both rooms along which the fitted plan is measured.
constexpr int kRow = 365;

bool IsDark(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20;
}

// The plan fitted in the window: along the row through both rooms its dark
// walls reach from plan x -200 to 7300 (outside walls 200 thick), and the
// first dark row of the top wall is plan y -200.
struct Fitted {
    int first = -1;
    int last = -1;
    int top = -1;
    double scale = 0.0;
    int X(double planX) const { return first + int(std::lround((planX + 200) * scale)); }
    int Y(double planY) const { return top + int(std::lround((planY + 200) * scale)); }
};

// Waits until the row shows the plan fitted (its walls centred in the
// window, the same on two looks 300 ms apart).
Fitted FindFitted(ProgramSession& session)
{
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t at = geometry.find("WIDTH=");
    if (at == std::string::npos)
        return {};
    const int width = std::atoi(geometry.c_str() + at + 6);
    Fitted seen;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        const std::vector<uint32_t> row = session.m_Row(0, kRow, width);
        int first = 0;
        while (first < width && !IsDark(row[std::size_t(first)]))
            ++first;
        int last = width - 1;
        while (last > first && !IsDark(row[std::size_t(last)]))
            --last;
        // (The bare screen is black, as dark as a wall.)
        const bool centred = first > 10 && last < width - 10 && std::abs(first + last - width) <= 6;
        if (centred && first == seen.first && last == seen.last) {
            seen.scale = double(last - first) / 7500.0;
            const int column = seen.X(5600);
            seen.top = 0;
            while (seen.top < kRow && !IsDark(session.m_Pixel(column, seen.top)))
                ++seen.top;
            return seen;
        }
        seen = Fitted{};
        if (centred) {
            seen.first = first;
            seen.last = last;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return {};
}

// The two-room plan (rooms (0, 0)-(4000, 3000) and (4100, 0)-(7100, 3000),
// a door and a window on the first room's top wall), written and opened in
// the program.
Fitted StartOnTwoRooms(ProgramSession& session, Child& program, const std::string& name)
{
    const std::string path = session.m_Work() + "/" + name;
    std::ofstream(path) << tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump();
    session.m_Start(program, {path});
    if (!session.m_WaitForWindows(1))
        return {};
    return FindFitted(session);
}

// A block of the screen, row by row.
struct Block {
    int x = 0;
    int y = 0;
    std::vector<std::vector<uint32_t>> rows;
};

// The block between two plan points of the fitted plan.
Block ReadPlanBlock(ProgramSession& session, const Fitted& fitted, double left, double top, double right,
                    double bottom)
{
    Block block{fitted.X(left), fitted.Y(top), {}};
    for (int row = block.y; row < fitted.Y(bottom); ++row)
        block.rows.push_back(session.m_Row(block.x, row, fitted.X(right) - block.x));
    return block;
}

// The share of the block's pixels that the screen shows the same now.
double SameShare(ProgramSession& session, const Block& before)
{
    int same = 0;
    int all = 0;
    for (std::size_t r = 0; r < before.rows.size(); ++r) {
        const std::vector<uint32_t> now = session.m_Row(before.x, before.y + int(r), int(before.rows[r].size()));
        for (std::size_t i = 0; i < now.size() && i < before.rows[r].size(); ++i) {
            ++all;
            same += now[i] == before.rows[r][i] ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : double(same) / all;
}

// Pixels of exactly the colour (0xRRGGBB) in the rectangle of the screen.
int CountColour(ProgramSession& session, int x, int y, int width, int height, uint32_t colour)
{
    int count = 0;
    for (int row = y; row < y + height; ++row)
        for (const uint32_t pixel : session.m_Row(x, row, width))
            count += pixel == colour ? 1 : 0;
    return count;
}

// xdotool: a press at the point, then the moves, each after a short pause;
// the button stays down.
std::vector<std::string> PressAndMove(int x, int y, const std::vector<std::pair<int, int>>& moves)
{
    std::vector<std::string> command{"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y),
                                     "mousedown", "1"};
    for (const auto& [mx, my] : moves)
        command.insert(command.end(), {"sleep", "0.05", "mousemove", std::to_string(mx), std::to_string(my)});
    return command;
}

void Release(ProgramSession& session) { session.m_Run({"/usr/bin/xdotool", "sleep", "0.1", "mouseup", "1"}); }

// The dark grey of the rooms' outlines during a drag, the green of an
// angle label's box at a right angle and the grey of one at another angle.
constexpr uint32_t kOutlineGrey = 0x404040;
constexpr uint32_t kSquareAngleGreen = 0x008000;
constexpr uint32_t kAngleGrey = 0x808080;

// While the shared wall of the two rooms is dragged 40 pixels into the
// second room (the button still down), both rooms are drawn as they stand:
// their fills, the second room's title and the window on the first room's
// top wall show as before the press, not covered by a dark shape, and the
// rooms' new outlines are drawn, the moved wall where the pointer is.
TEST_F(ProgramEndToEnd, ASharedWallDraggedShowsBothRoomsAsTheyStand)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Fitted fitted = StartOnTwoRooms(session, program, "Shared wall.json");
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    ASSERT_GT(fitted.scale, 0.02);
    ASSERT_LT(fitted.top, kRow);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Away from the walls, their labels and the drag's reach.
    const Block firstRoom = ReadPlanBlock(session, fitted, 600, 600, 3400, 2400);
    const Block secondRoom = ReadPlanBlock(session, fitted, 5000, 600, 6700, 2400);
    const Block window = ReadPlanBlock(session, fitted, 1250, -200, 1750, 300);
    session.m_SaveScreenshot("shared-wall-before");

    const int column = fitted.X(4050);
    ASSERT_TRUE(IsDark(session.m_Pixel(column, kRow)));
    std::vector<std::pair<int, int>> moves;
    for (int step = 1; step <= 4; ++step)
        moves.emplace_back(column + 10 * step, kRow);
    session.m_Run(PressAndMove(column, kRow, moves));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::string shot = session.m_SaveScreenshot("shared-wall-dragged");
    EXPECT_GT(SameShare(session, firstRoom), 0.97) << shot;
    EXPECT_GT(SameShare(session, secondRoom), 0.97) << shot;
    EXPECT_GT(SameShare(session, window), 0.6) << shot;
    // The moved wall's outline crosses the row at the pointer (within the
    // snapping), the second room's right wall's where it stands.
    EXPECT_GT(CountColour(session, column + 30, kRow, 21, 1, kOutlineGrey), 3) << shot;
    EXPECT_GT(CountColour(session, fitted.X(7150) - 5, kRow, 11, 1, kOutlineGrey), 3) << shot;
    Release(session);
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// While the second room's outside top-right corner is dragged 30 pixels out
// along the top wall (the button still down), the room is outlined with the
// corner at the pointer and the angles at the corner and beside it are
// labelled: the top-left corner's right angle in green, the slanted
// corners' in grey.
TEST_F(ProgramEndToEnd, ACornerDraggedShowsItsAngles)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Fitted fitted = StartOnTwoRooms(session, program, "Corner.json");
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    ASSERT_LT(fitted.top, kRow);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int left = fitted.X(3800);
    const int width = fitted.X(7800) - left;
    const int top = fitted.Y(-600);
    const int height = fitted.Y(3400) - top;
    ASSERT_EQ(CountColour(session, left, top, width, height, kSquareAngleGreen), 0);
    session.m_SaveScreenshot("corner-before");

    // The mesh's corner (7150, -50): half an inside wall out of the room's.
    const int pressX = fitted.X(7150);
    const int pressY = fitted.Y(-50);
    session.m_Run(PressAndMove(pressX, pressY, {{pressX + 10, pressY}, {pressX + 20, pressY}, {pressX + 30, pressY}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::string shot = session.m_SaveScreenshot("corner-dragged");
    EXPECT_GT(CountColour(session, left, top, width, height, kSquareAngleGreen), 20) << shot;
    EXPECT_GT(CountColour(session, fitted.X(7150), top, width + left - fitted.X(7150), height, kAngleGrey), 40)
        << shot;
    // The slanted right wall's outline runs from the moved corner.
    EXPECT_GT(CountColour(session, pressX + 20, pressY, 20, 3, kOutlineGrey), 3) << shot;
    Release(session);
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The right end of the second room in the newest auto-save once it is
// another than 7100, within 20 seconds (7100 when none came).
int SecondRoomRightOnceMoved(ProgramSession& session)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty() && saved["floors"][0]["rooms"].size() == 2) {
            int right = 0;
            for (const auto& wall : saved["floors"][0]["rooms"][1]["walls"])
                if (wall.contains("corner"))
                    right = std::max(right, wall["corner"]["x"].get<int>());
            if (right != 7100)
                return right;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 7100;
}

// The second room's outside right wall pushed left past the room's far
// side, as three coarse moves (each already past it) and as twelve fine
// ones: either drag moves the wall, as far as the room allows, to the same
// place within a pixel (the auto-save shows the room narrowed to well under
// a metre).
TEST_F(ProgramEndToEnd, ThreeCoarseMovesOfAnOutsideWallApplyTheDrag)
{
    std::vector<int> rights;
    double pixel = 0.0;
    for (const int steps : {3, 12}) {
        ProgramSession session;
        ASSERT_TRUE(session.m_Ready());
        Child program;
        const Fitted fitted = StartOnTwoRooms(session, program, "Outside wall.json");
        ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
        const int column = fitted.X(7200);
        ASSERT_TRUE(IsDark(session.m_Pixel(column, kRow)));
        // The room is 3000 wide: every coarse move goes past its far side.
        const int far = fitted.X(3900) - column;
        std::vector<std::pair<int, int>> moves;
        for (int step = 1; step <= steps; ++step)
            moves.emplace_back(column + (steps == 3 ? far * (19 + step) / 20 : far * step / steps), kRow);
        session.m_Run(PressAndMove(column, kRow, moves));
        Release(session);
        const int right = SecondRoomRightOnceMoved(session);
        EXPECT_LT(right, 5100) << steps << " moves\n" << session.m_SaveScreenshot("outside-wall-" + std::to_string(steps));
        EXPECT_GT(right, 4100) << steps << " moves";
        rights.push_back(right);
        pixel = 1.0 / fitted.scale;
        session.m_RequestClose(session.m_ProgramWindows().front());
    }
    ASSERT_EQ(rights.size(), 2u);
    EXPECT_NEAR(rights[0], rights[1], pixel);
}

// The share of the screen's pixels in the rectangle that are not black
// (the bare screen under a picture painted in part is black).
double PaintedShare(ProgramSession& session, int x, int y, int width, int height)
{
    int painted = 0;
    int all = 0;
    for (const uint32_t pixel : session.m_Rect(x, y, width, height)) {
        ++all;
        painted += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return all == 0 ? 0.0 : double(painted) / all;
}

// The first and the last dark pixel of the row through both rooms.
std::pair<int, int> DarkEnds(ProgramSession& session, int width)
{
    const std::vector<uint32_t> row = session.m_Row(0, kRow, width);
    int first = 0;
    while (first < width && !IsDark(row[std::size_t(first)]))
        ++first;
    int last = width - 1;
    while (last > first && !IsDark(row[std::size_t(last)]))
        --last;
    return {first, last};
}

// The key of an item (W a window, D a door) pressed with the pointer over
// the first room: while the item's ghost follows the pointer the plan
// stands beneath it as before the key, its walls and the grid around them,
// and where the bottom toolbar was (it is hidden while the ghost lives) the
// grid shows, not a black screen.
TEST_F(ProgramEndToEnd, AnItemBeingAddedShowsThePlanBeneathIt)
{
    for (const std::string key : {"w", "d"}) {
        SCOPED_TRACE("key " + key);
        ProgramSession session;
        ASSERT_TRUE(session.m_Ready());
        Child program;
        const Fitted fitted = StartOnTwoRooms(session, program, "Item " + key + ".json");
        ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
        ASSERT_LT(fitted.top, kRow);
        const std::pair<int, int> size = WindowSize(session);
        const int width = size.first;
        const int height = size.second;
        ASSERT_GT(height, fitted.Y(4000));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        session.m_SaveScreenshot("item-" + key + "-before");
        // The second room's top wall and the grid above it; the grid under
        // the first room, above the bottom toolbar; the window's bottom
        // band, where the toolbar is.
        const Block topWall = ReadPlanBlock(session, fitted, 4500, -900, 6700, -50);
        const Block grid = ReadPlanBlock(session, fitted, -500, 3300, 3500, 4000);
        const int bandTop = height - height / 12;
        const std::pair<int, int> walls = DarkEnds(session, width);
        ASSERT_EQ(walls.first, fitted.first);

        // The ghost shows once the first room's middle changes.
        const Block middle = ReadPlanBlock(session, fitted, 1000, 1000, 3000, 2000);
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fitted.X(2000)),
                       std::to_string(fitted.Y(1500)), "sleep", "0.3", "key", key});
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end && SameShare(session, middle) > 0.999)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string shot = session.m_SaveScreenshot("item-" + key + "-ghost");
        ASSERT_LT(SameShare(session, middle), 0.999) << "no ghost\n" << shot;
        EXPECT_GT(SameShare(session, topWall), 0.95) << shot;
        EXPECT_GT(SameShare(session, grid), 0.95) << shot;
        // The outside walls end where they did, the grid beside them.
        EXPECT_EQ(DarkEnds(session, width), walls) << shot;
        EXPECT_GT(PaintedShare(session, 0, kRow - 50, walls.first - 2, 100), 0.95) << shot;
        EXPECT_GT(PaintedShare(session, walls.second + 2, kRow - 50, width - walls.second - 2, 100), 0.95) << shot;
        EXPECT_GT(PaintedShare(session, 0, bandTop, width, height - bandTop), 0.95) << shot;
        session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
        session.m_RequestClose(session.m_ProgramWindows().front());
    }
}

// Dark grey text of an angle (0x404040) and its anti-aliased edges over the
// white room floor: a grey of equal parts, darker than the grid's lines and
// the wall size labels.
bool IsAngleTextPixel(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return std::abs(r - g) < 8 && std::abs(g - b) < 8 && r >= 0x30 && r <= 0x90;
}

// The first room (inside 0, 0 to 4000, 3000) as the screen shows it now:
// its inside faces found from the shared wall's band along the row and the
// top and bottom walls above and below it.
struct FirstRoom {
    int right = -1;
    int top = -1;
    int bottom = -1;
    double scale = 0.0;
    int X(double planX) const { return right - int(std::lround((4000 - planX) * scale)); }
    int Y(double planY) const { return top + int(std::lround(planY * scale)); }
};

FirstRoom FindFirstRoom(ProgramSession& session, int width)
{
    // Below the current room's side labels, which stand at mid-height.
    const int rowY = kRow + 80;
    const std::vector<uint32_t> row = session.m_Row(0, rowY, width);
    FirstRoom room;
    // The first dark band with the white of a floor on both sides, beyond
    // its anti-aliased edges: the shared wall.
    for (int x = 3; x + 3 < width && room.right < 0; ++x)
        if (IsDark(row[std::size_t(x)]) && row[std::size_t(x - 3)] == 0xFFFFFFu) {
            int after = x;
            while (after + 2 < width && IsDark(row[std::size_t(after)]))
                ++after;
            if (row[std::size_t(after + 2)] == 0xFFFFFFu)
                room.right = x;
        }
    if (room.right < 0)
        return {};
    const int column = room.right - 8;
    room.top = rowY;
    while (room.top > 0 && !IsDark(session.m_Pixel(column, room.top - 1)))
        --room.top;
    room.bottom = rowY;
    while (room.bottom < 1500 && !IsDark(session.m_Pixel(column, room.bottom)))
        ++room.bottom;
    room.scale = double(room.bottom - room.top) / 3000.0;
    return room;
}

// Angle-text pixels of the screen in the rectangle that were not there in
// the earlier picture of it.
int NewAngleTextPixels(const std::vector<uint32_t>& before, const std::vector<uint32_t>& now)
{
    int count = 0;
    for (std::size_t i = 0; i < before.size() && i < now.size(); ++i)
        count += now[i] != before[i] && IsAngleTextPixel(now[i]) ? 1 : 0;
    return count;
}

// The pointer brought to rest at the point: the last steps a pixel each and
// slow, as a hand settles, since a fast pointer moves over the plan without
// hovering anything.
void RestAt(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x - 2), std::to_string(y), "sleep", "0.25",
                   "mousemove", std::to_string(x - 1), std::to_string(y), "sleep", "0.25", "mousemove",
                   std::to_string(x), std::to_string(y), "sleep", "0.3"});
}

// The first room's outside top-left corner dragged 40 pixels out along its
// top wall and let go leaves its left wall slanted. With the pointer resting
// on that wall its two angle texts show near the wall's start, one inside the
// room and one outside the wall; with the pointer back in the room's middle
// they are gone.
TEST_F(ProgramEndToEnd, AHoveredSlantedWallShowsItsAngles)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Fitted fitted = StartOnTwoRooms(session, program, "Slanted.json");
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    ASSERT_LT(fitted.top, kRow);
    const int width = WindowSize(session).first;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int pressX = fitted.X(-50);
    const int pressY = fitted.Y(-50);
    session.m_Run(PressAndMove(pressX, pressY, {{pressX - 10, pressY}, {pressX - 25, pressY}, {pressX - 40, pressY}}));
    Release(session);
    // The pointer in the room's middle, once the moved room has settled.
    FirstRoom room;
    FirstRoom seen;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        seen = FindFirstRoom(session, width);
        if (seen.right > 0 && seen.right == room.right && seen.top == room.top && seen.bottom == room.bottom)
            break;
        room = seen;
    }
    ASSERT_GT(room.scale, 0.02) << session.m_SaveScreenshot("slanted-released");
    RestAt(session, room.X(2500), room.Y(1500));
    // The slanted wall's inside face along a row below its size label.
    const int middleY = room.Y(2200);
    int face = room.X(2000);
    while (face > 0 && !IsDark(session.m_Pixel(face - 1, middleY)))
        --face;
    ASSERT_LT(face, room.X(0) - 5) << "the left wall is not slanted\n" << session.m_SaveScreenshot("slanted-away");
    // The wall and 80 pixels on either side, from above the room to below.
    const int boxLeft = std::max(0, face - 100);
    const int boxTop = room.Y(-400);
    const int boxWidth = 200;
    const int boxHeight = room.Y(3400) - boxTop;
    const std::vector<uint32_t> away = session.m_Rect(boxLeft, boxTop, boxWidth, boxHeight);
    session.m_SaveScreenshot("slanted-away");

    // Hovered: the texts show, on both sides of the wall's line.
    RestAt(session, face - 4, middleY);
    std::vector<uint32_t> hovered;
    const auto shown = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < shown) {
        hovered = session.m_Rect(boxLeft, boxTop, boxWidth, boxHeight);
        if (NewAngleTextPixels(away, hovered) > 40)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const std::string shot = session.m_SaveScreenshot("slanted-hovered");
    // Each row's first dark band in the picture without the texts is the
    // slanted wall: its left edge the outside face, its right edge the room's.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < boxHeight; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(boxWidth);
        int outer = 0;
        while (outer < boxWidth && !IsDark(away[row + std::size_t(outer)]))
            ++outer;
        int inner = outer;
        while (inner < boxWidth && IsDark(away[row + std::size_t(inner)]))
            ++inner;
        for (int x = 0; x < boxWidth && outer < boxWidth; ++x) {
            const std::size_t i = row + std::size_t(x);
            if (hovered[i] != away[i] && IsAngleTextPixel(hovered[i]))
                inside += x >= inner ? 1 : 0;
            outside += hovered[i] != away[i] && IsAngleTextPixel(hovered[i]) && x < outer ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 15) << shot;
    EXPECT_GT(outside, 15) << shot;
    // Gone again once the pointer rests in the room's middle.
    RestAt(session, room.X(2500), room.Y(1500));
    std::vector<uint32_t> left;
    const auto gone = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < gone) {
        left = session.m_Rect(boxLeft, boxTop, boxWidth, boxHeight);
        if (NewAngleTextPixels(away, left) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(NewAngleTextPixels(away, left), 0) << session.m_SaveScreenshot("slanted-left");
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace drag_picture_end_to_end_test
