// Room titles in the window after the plan is opened, turned, flipped and an
// undo: each room's title (its name and size lines, drawn in green) stands
// in the middle of its room, none stands outside the rooms, and the sizes
// the titles read are the rooms' own from the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemSvg.h"
#include "core/CMRect.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

using namespace tarvex_e2e;

namespace fresh_labels_end_to_end_test {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The window's pixels, row by row, as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Picture TakePicture(ProgramSession& session, int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        if (int(row.size()) != width)
            return {};
        picture.pixels.insert(picture.pixels.end(), row.begin(), row.end());
    }
    return picture;
}

bool IsWall(uint32_t pixel) { return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20; }

// The green of the titles' letters (and of the items' symbols), drawn over
// white or grey.
bool IsGreenInk(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return g >= r + 60 && g >= b + 60;
}

// The rooms' insides on screen: the white areas of at least 40 by 40
// pixels (a pixel's width in from the walls) with a wall just beyond their
// left or right side (a window or door on a wall joins the white inside its
// symbol to the room's; the link panel at the bottom right, white too,
// stands on grey), each as the box of its pixels, green letters and symbols
// on it included.
std::vector<CMRect> RoomInsides(const Picture& picture)
{
    std::vector<CMRect> rooms;
    std::vector<char> seen(picture.pixels.size(), 0);
    // White or green with no wall beside it: the white cores of a size
    // label's letters written across a wall do not join two rooms.
    const auto inside = [&](int x, int y) {
        const uint32_t pixel = picture.at(x, y);
        if (pixel != 0xFFFFFF && !IsGreenInk(pixel))
            return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height && IsWall(picture.at(nx, ny)))
                    return false;
            }
        return true;
    };
    for (int y0 = 0; y0 < picture.height; ++y0)
        for (int x0 = 0; x0 < picture.width; ++x0) {
            const std::size_t start = std::size_t(y0) * std::size_t(picture.width) + std::size_t(x0);
            if (seen[start] || picture.pixels[start] != 0xFFFFFF || !inside(x0, y0))
                continue;
            CMRect box(x0, y0, x0 + 1, y0 + 1);
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[start] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                box = CMRect(std::min(box.m_left, x), std::min(box.m_top, y), std::max(box.m_right, x + 1),
                             std::max(box.m_bottom, y + 1));
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                        continue;
                    const std::size_t i = std::size_t(ny) * std::size_t(picture.width) + std::size_t(nx);
                    if (!seen[i] && inside(nx, ny)) {
                        seen[i] = 1;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
            if (box.m_Width() < 40 || box.m_Height() < 40 || box.m_left < 4 || box.m_right > picture.width - 4)
                continue;
            const int middle = int((int64_t(box.m_top) + box.m_bottom) / 2);
            if (IsWall(picture.at(box.m_left - 3, middle)) || IsWall(picture.at(box.m_right + 2, middle)))
                rooms.push_back(box);
        }
    return rooms;
}

int GreenInkIn(const Picture& picture, const CMRect& area)
{
    int count = 0;
    for (int y = std::max(0, area.m_top); y < std::min(picture.height, area.m_bottom); ++y)
        for (int x = std::max(0, area.m_left); x < std::min(picture.width, area.m_right); ++x)
            count += IsGreenInk(picture.at(x, y)) ? 1 : 0;
    return count;
}

// What is wrong with the titles on the picture, empty when nothing: a room
// without green letters in the middle third of its inside, or green beyond
// the rooms (more than 25 pixels out from their insides, within 150 pixels
// of the plan, the toolbars and the link panel left out).
std::string TitlesOutOfPlace(const Picture& picture, std::size_t roomCount)
{
    const std::vector<CMRect> rooms = RoomInsides(picture);
    std::string wrong;
    if (rooms.size() != roomCount) {
        wrong += std::to_string(rooms.size()) + " rooms on screen:";
        for (const CMRect& room : rooms)
            wrong += " " + std::to_string(room.m_left) + "," + std::to_string(room.m_top) + " to "
                + std::to_string(room.m_right) + "," + std::to_string(room.m_bottom);
        wrong += "\n";
    }
    CMRect plan = rooms.empty() ? CMRect() : rooms.front();
    for (const CMRect& room : rooms) {
        const CMRect middle(int(room.m_left + room.m_Width() / 3), int(room.m_top + room.m_Height() / 3),
                            int(room.m_right - room.m_Width() / 3), int(room.m_bottom - room.m_Height() / 3));
        if (GreenInkIn(picture, middle) < 10)
            wrong += "no title in the middle of the room at " + std::to_string(room.m_left) + ","
                + std::to_string(room.m_top) + " to " + std::to_string(room.m_right) + ","
                + std::to_string(room.m_bottom) + "\n";
        plan.m_Union(room);
    }
    int outside = 0;
    for (int y = std::max(65, plan.m_top - 150); y < std::min(picture.height - 50, plan.m_bottom + 150); ++y)
        for (int x = std::max(0, plan.m_left - 150); x < std::min(picture.width, plan.m_right + 150); ++x) {
            if (x > picture.width - 230 && y > picture.height - 100)
                continue;
            bool nearRoom = false;
            for (const CMRect& room : rooms)
                nearRoom = nearRoom
                    || (x >= room.m_left - 25 && x < room.m_right + 25 && y >= room.m_top - 25
                        && y < room.m_bottom + 25);
            if (!nearRoom && IsGreenInk(picture.at(x, y)))
                ++outside;
        }
    if (outside > 0)
        wrong += std::to_string(outside) + " green pixels outside the rooms\n";
    return wrong;
}

// The program on the two-room plan (rooms 4000 and 3000 wide by 3000, side
// by side, whose measures and titles were never laid out: all at (0, 0)),
// with the places of its window's bottom-toolbar buttons.
struct TwoRoomWindow {
    ProgramSession& session;
    Child program;
    int width = 0;
    int height = 0;

    explicit TwoRoomWindow(ProgramSession& s) : session(s)
    {
        session.m_Start(program, {session.m_WritePlan()});
        if (!session.m_WaitForWindows(1))
            return;
        const std::string geometry = session.m_Run(
            {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
        const std::size_t widthAt = geometry.find("WIDTH=");
        const std::size_t heightAt = geometry.find("HEIGHT=");
        if (widthAt == std::string::npos || heightAt == std::string::npos)
            return;
        width = std::atoi(geometry.c_str() + widthAt + 6);
        height = std::atoi(geometry.c_str() + heightAt + 7);
        Settle();
    }
    bool ready() const { return width > 200 && height > 200; }

    // Waits until two looks at the window 400 ms apart are the same (at
    // most 10 seconds).
    void Settle()
    {
        Picture before = TakePicture(session, width, height);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            Pause(400);
            Picture after = TakePicture(session, width, height);
            if (after.pixels == before.pixels)
                return;
            before = std::move(after);
        }
    }
    Picture Look() { return TakePicture(session, width, height); }
    std::string Screenshot(const std::string& name) { return session.m_SaveScreenshot(name, 0, 0, width, height); }

    // The bottom toolbar's fixed columns take 579 pixels and its eight
    // flexible ones share the rest: the undo button stands in the fourth
    // column, the rotate and flip buttons in the eleventh to the thirteenth.
    int Share() const { return std::max(0, (width - 579) / 8); }
    int ButtonRow() const { return height - 22; }
    // The pointer off the toolbars and their panels (which close), over the
    // plan's background near the top.
    void Away()
    {
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), "150", "sleep", "0.3", "mousemove",
                       std::to_string(width / 2 + 6), "156", "sleep", "0.3"});
    }

    // Rests on the button until its panel opens, then clicks the panel's
    // button at the offset from the opening button's middle (the panel
    // stands on the toolbar, 110 pixels high).
    void FromPanel(int buttonX, int dx, int dy)
    {
        const int y = ButtonRow();
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(buttonX - 1), std::to_string(y), "sleep",
                       "0.3", "mousemove", std::to_string(buttonX), std::to_string(y), "sleep", "0.6"});
        const int panelBottom = height - 46;
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(buttonX), std::to_string(panelBottom - 20),
                       "sleep", "0.2", "mousemove", std::to_string(buttonX + dx), std::to_string(panelBottom + dy),
                       "sleep", "0.3", "click", "1"});
        Away();
        Settle();
    }
    // One floor a quarter turn clockwise (the rotate panel's upper left).
    void Rotate() { FromPanel(272 + 3 * Share(), -27, -82); }
    // One floor mirrored left to right (the flip panel's upper button).
    void FlipAcross() { FromPanel(312 + 3 * Share(), 0, -82); }
    void Undo()
    {
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(111 + Share()), std::to_string(ButtonRow()),
                       "sleep", "0.3", "click", "1"});
        Away();
        Settle();
    }
    // An undo keeps the view as it was: the wheel turned back at the plan
    // area's left edge until both rooms show whole (at most four turns).
    void ShowBothRooms()
    {
        for (int turn = 0; turn < 4 && RoomInsides(Look()).size() < 2; ++turn) {
            session.m_Run({"/usr/bin/xdotool", "mousemove", "15", std::to_string(height / 2), "click", "5"});
            Away();
            Settle();
        }
    }
};

// The sizes of the main measures of each room of the plan's first floor:
// width, then length.
std::vector<std::pair<int, int>> MeasureSizes(const nlohmann::json& plan)
{
    std::vector<std::pair<int, int>> sizes;
    if (!plan.is_object() || !plan.contains("floors") || plan["floors"].empty())
        return sizes;
    for (const auto& room : plan["floors"][0]["rooms"]) {
        const auto& measures = room["namedAreas"][0]["mainMeasures"];
        sizes.emplace_back(measures["mlWidth"].value("size", -1), measures["mlLength"].value("size", -1));
    }
    return sizes;
}

} // namespace fresh_labels_end_to_end_test

using namespace fresh_labels_end_to_end_test;

// The opened plan's titles stand in the middle of their rooms with their
// rooms' sizes ("3.00m x 4.00m" and "3.00m x 3.00m" with their feet and
// inches on the screenshot): the measures they read were laid across the
// rooms when the plan was opened, as the first auto-save (written after a
// quarter turn, which lays no measure) shows.
TEST_F(ProgramEndToEnd, TheTwoRoomPlansTitlesGiveTheirSizesAtOnce)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    TwoRoomWindow window(session);
    ASSERT_TRUE(window.ready()) << session.m_Diagnostics();
    const std::string opened = window.Screenshot("fresh-labels-opened");
    EXPECT_EQ(TitlesOutOfPlace(window.Look(), 2), "") << opened;

    window.Rotate();
    std::vector<std::pair<int, int>> sizes;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        sizes = MeasureSizes(tarvex_test::NewestAutoSave(session.m_Work() + "/data"));
        if (!sizes.empty())
            break;
        Pause(200);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4000, 3000}, {3000, 3000}})) << session.m_Diagnostics();
}

// A quarter turn, its undo, a flip and its undo: after each, every room's
// title (its size lines with it) stands in the middle of its room and none
// outside the rooms.
TEST_F(ProgramEndToEnd, AfterATurnAFlipAndTheirUndosEveryTitleLiesInsideItsRoom)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    TwoRoomWindow window(session);
    ASSERT_TRUE(window.ready()) << session.m_Diagnostics();

    window.Rotate();
    std::string shot = window.Screenshot("fresh-labels-turned");
    EXPECT_EQ(TitlesOutOfPlace(window.Look(), 2), "") << shot;

    window.Undo();
    window.ShowBothRooms();
    shot = window.Screenshot("fresh-labels-turned-and-undone");
    EXPECT_EQ(TitlesOutOfPlace(window.Look(), 2), "") << shot;

    window.FlipAcross();
    window.ShowBothRooms();
    shot = window.Screenshot("fresh-labels-flipped");
    EXPECT_EQ(TitlesOutOfPlace(window.Look(), 2), "") << shot;

    window.Undo();
    window.ShowBothRooms();
    shot = window.Screenshot("fresh-labels-flipped-and-undone");
    EXPECT_EQ(TitlesOutOfPlace(window.Look(), 2), "") << shot;
}
