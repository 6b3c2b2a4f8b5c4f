// The description dialogs in the window: a door's "Description" opens the
// phrase chooser, a phrase clicked turns navy and OK stores the description
// (seen in the newest auto-save) and closes the chooser; "Edit" types over
// the description. The floor title's "Change Title..." names the floor. The
// "Description" link's "Outside" opens the outside chooser; the add-room
// hint's QuickDraw button starts the drawing of a room.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/DescriptionChooser.h"

namespace DescriptionDialogsEndToEndTest {

using namespace tarvex_e2e;
using namespace tarvex_e2e::description_dialogs;

TEST_F(ProgramEndToEnd, ADoorsDescriptionIsChosenStoredAndTypedOver)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    // The first room's door (on its top wall, its middle 500 along) made
    // wide enough to click.
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& item : plan["floors"][0]["rooms"][0]["items"])
        if (item.value("itemType", -1) == 6)
            item["size"] = 800;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    Pause(1500);
    // The first room's top wall: the first mostly dark row; the door stands
    // on it about an eighth of the way along.
    int wallTop = 70;
    for (; wallTop < height; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(0, wallTop, width);
        if (std::count_if(row.begin(), row.end(), [](uint32_t p) { return (p & 0xFFFFFF) < 0x202020; }) > width / 3)
            break;
    }
    ASSERT_LT(wallTop, height) << session.m_SaveScreenshot("description-start");
    int left = 0;
    for (const std::vector<uint32_t> row = session.m_Row(0, wallTop + 2, width);
         left < width && (row[std::size_t(left)] & 0xFFFFFF) >= 0x202020; ++left) {
    }
    int right = width - 1;
    for (const std::vector<uint32_t> row = session.m_Row(0, wallTop + 2, width);
         right > left && (row[std::size_t(right)] & 0xFFFFFF) >= 0x202020; --right) {
    }
    const double scale = double(right - left) / 7100.0;
    const int doorX = left + int(500 * scale);
    const int doorY = wallTop + 4;

    const std::array<int, 4> bar = OpenDoorDescription(session, width, height, doorX, doorY);
    const std::string chooser = session.m_SaveScreenshot("description-chooser");
    ASSERT_GT(bar[2], bar[0]) << chooser;

    // The door's own phrase shows chosen; a phrase of the row above it is
    // clicked and turns navy.
    EXPECT_TRUE(ClickThePhraseAboveTheChosenOne(session, bar)) << session.m_SaveScreenshot("description-clicked");

    // OK: the first of the bar's three buttons, centred 100 apart.
    Click(session, (bar[0] + bar[2]) / 2 - 100, bar[3] - 24);
    const std::array<int, 4> gone = WaitForBar(session, width, height, false);
    const std::string closed = session.m_SaveScreenshot("description-closed");
    EXPECT_LT(gone[2], gone[0]) << closed;
    nlohmann::json door;
    for (int i = 0; i < 50; ++i) {
        door = SavedDoor(session);
        if (door.is_object() && !door.value("contentsMarked", std::string()).empty())
            break;
        Pause(300);
    }
    ASSERT_TRUE(door.is_object()) << closed;
    EXPECT_NE(door.value("contentsMarked", std::string()), "") << door.dump();
    EXPECT_NE(door.value("description", std::string()), "") << door.dump();

    // "Edit": the chooser again, then its third button; a line typed, OK.
    const std::array<int, 4> again = OpenDoorDescription(session, width, height, doorX, doorY);
    ASSERT_GT(again[2], again[0]) << session.m_SaveScreenshot("description-again");
    Click(session, (again[0] + again[2]) / 2 + 100, again[3] - 24);
    const std::array<int, 4> editor = WaitForBar(session, width, height, true);
    Pause(500);
    const std::string editing = session.m_SaveScreenshot("description-editor");
    ASSERT_GT(editor[2], editor[0]) << editing;
    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+a", "sleep", "0.2", "type", "--delay", "30", "Oak door"});
    Pause(500);
    session.m_SaveScreenshot("description-typed");
    Click(session, (editor[0] + editor[2]) / 2 - 100, editor[3] - 24);
    WaitForBar(session, width, height, false);
    for (int i = 0; i < 50; ++i) {
        door = SavedDoor(session);
        if (door.is_object() && door.value("hasTypedDescription", 0) == 1)
            break;
        Pause(300);
    }
    session.m_SaveScreenshot("description-typed-closed");
    ASSERT_TRUE(door.is_object());
    EXPECT_EQ(door.value("hasTypedDescription", 0), 1) << door.dump();
    EXPECT_EQ(door.value("description", std::string()), "Oak door") << door.dump();
}

// The floor title: its name's text, above the plan's top wall; the first
// common name of its names dialog becomes the floor's name.
TEST_F(ProgramEndToEnd, AFloorIsNamedFromItsTitlesNamesDialog)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    Pause(1500);
    int wallTop = 70;
    for (; wallTop < height; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(0, wallTop, width);
        if (std::count_if(row.begin(), row.end(), [](uint32_t p) { return (p & 0xFFFFFF) < 0x202020; }) > width / 3)
            break;
    }
    ASSERT_LT(wallTop, height);
    // The name's first text row from the top (below the toolbar), left of
    // the hint at the right; clicked at the middle of its dark pixels.
    int titleY = -1;
    int titleX = -1;
    for (int y = 70; y < wallTop - 4 && titleY < 0; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width - 160);
        int first = -1;
        int last = -1;
        for (int x = 0; x < int(row.size()); ++x)
            if ((row[std::size_t(x)] & 0xFFFFFF) < 0x303030) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first >= 0 && last - first > 40) {
            titleY = y + 6;
            titleX = (first + last) / 2;
        }
    }
    ASSERT_GE(titleY, 0) << session.m_SaveScreenshot("floor-names-start");
    Click(session, titleX, titleY);
    const std::array<int, 4> menu = WaitForMenu(session, width, height, 20, 10);
    const std::string menuShot = session.m_SaveScreenshot("floor-names-menu");
    ASSERT_TRUE(MenuShows(menu)) << menuShot;
    // "Change Title..." is the floor title menu's first command.
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_FALSE(rows.empty()) << menuShot;
    Click(session, rows.front().left + 20, (rows.front().top + rows.front().bottom) / 2);
    const std::array<int, 4> bar = WaitForBar(session, width, height, true);
    const std::string dialogShot = session.m_SaveScreenshot("floor-names-dialog");
    ASSERT_GT(bar[2], bar[0]) << dialogShot;
    // The common names stand in the 40-pixel row below the dark bar; the
    // first is "Ground Floor".
    int linkX = -1;
    int linkY = -1;
    for (int y = bar[3] + 4; y < bar[3] + 44 && linkY < 0; ++y) {
        // Blue link text, clear of the dialog's frame.
        const std::vector<uint32_t> row = session.m_Row(bar[0] + 12, y, bar[2] - bar[0] - 24);
        for (std::size_t x = 0; x < row.size(); ++x)
            if (IsMenuCommandPixel(row[x])) {
                linkX = bar[0] + 12 + int(x) + 10;
                linkY = y + 5;
                break;
            }
    }
    ASSERT_GE(linkY, 0) << dialogShot;
    Click(session, linkX, linkY);
    nlohmann::json saved;
    for (int i = 0; i < 50; ++i) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.is_object() && saved["floors"][0]["titleItem"].value("description", std::string()) == "Ground Floor")
            break;
        Pause(300);
    }
    const std::string named = session.m_SaveScreenshot("floor-names-named");
    ASSERT_TRUE(saved.is_object()) << named;
    EXPECT_EQ(saved["floors"][0]["titleItem"].value("description", std::string()), "Ground Floor") << named;
    EXPECT_LT(WaitForBar(session, width, height, false)[2], 0) << named;
}

// The add-room hint stands at the right under the main item toolbar; its
// QuickDraw button starts QuickDraw (the hint goes) and a drag below the
// rooms makes a third room, which the newest auto-save holds.
TEST_F(ProgramEndToEnd, TheAddRoomHintsQuickDrawButtonAndADragMakeARoom)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(tarvex_test::TwoRoomPlanJsonWithoutMeshes())});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    Pause(1500);
    const std::string shown = session.m_SaveScreenshot("add-room-hint");
    const std::array<int, 4> quickDraw = PixelBox(session, width, height, IsQuickDrawButton);
    const std::array<int, 4> wallByWall = PixelBox(session, width, height, IsWallByWallButton);
    ASSERT_GT(quickDraw[2], quickDraw[0]) << shown;
    ASSERT_GT(wallByWall[2], wallByWall[0]) << shown;
    // The panel behind them is white.
    const std::array<int, 4> hint = AddRoomHintBox(session, width, height);
    EXPECT_EQ(session.m_Pixel(quickDraw[0] - 4, (quickDraw[3] + wallByWall[1]) / 2) & 0xFFFFFF, 0xFFFFFFu) << shown;
    EXPECT_LT(hint[0], quickDraw[0]) << shown;
    // At the right, the two buttons one above the other, under the toolbar
    // (the toolbar's own rows are dark at the top).
    EXPECT_GT(quickDraw[0], width * 3 / 4) << shown;
    EXPECT_LT(width - quickDraw[2], 60) << shown;
    EXPECT_GT(wallByWall[1], quickDraw[3]) << shown;
    EXPECT_GT(quickDraw[1], 40) << shown;
    EXPECT_LT(quickDraw[1], height / 3) << shown;

    // The rooms' lower walls: the lowest mostly dark row.
    int wallBottom = height - 1;
    for (; wallBottom > 0; --wallBottom) {
        const std::vector<uint32_t> row = session.m_Row(0, wallBottom, width);
        if (std::count_if(row.begin(), row.end(), [](uint32_t p) { return (p & 0xFFFFFF) < 0x202020; }) > width / 3)
            break;
    }
    const std::vector<uint32_t> wall = session.m_Row(0, wallBottom, width);
    int left = 0;
    while (left < width && (wall[std::size_t(left)] & 0xFFFFFF) >= 0x202020)
        ++left;
    int right = width - 1;
    while (right > left && (wall[std::size_t(right)] & 0xFFFFFF) >= 0x202020)
        --right;
    ASSERT_GT(right - left, width / 3) << shown;
    const double scale = double(right - left) / 7100.0;

    Click(session, (quickDraw[0] + quickDraw[2]) / 2, (quickDraw[1] + quickDraw[3]) / 2);
    Pause(1000);
    const std::string started = session.m_SaveScreenshot("add-room-hint-quickdraw");
    EXPECT_LT(PixelBox(session, width, height, IsWallByWallButton)[2], 0) << "the hint goes\n" << started;
    // From 300 below the rooms, 2500 across and 1000 down, clear of the
    // bottom toolbar.
    const int fromX = left + int(1000 * scale);
    const int fromY = wallBottom + int(300 * scale);
    const int toX = fromX + int(2500 * scale);
    const int toY = fromY + int(1000 * scale);
    ASSERT_LT(toY, height - 60) << started;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1",
                   "sleep", "0.2", "mousemove", std::to_string((fromX + toX) / 2), std::to_string((fromY + toY) / 2),
                   "sleep", "0.2", "mousemove", std::to_string(toX), std::to_string(toY), "sleep", "0.3", "mouseup",
                   "1"});
    nlohmann::json saved;
    std::size_t rooms = 0;
    for (int i = 0; i < 60 && rooms != 3; ++i) {
        Pause(300);
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.is_object() && saved.contains("floors") && !saved["floors"].empty())
            rooms = saved["floors"][0]["rooms"].size();
    }
    const std::string drawn = session.m_SaveScreenshot("add-room-hint-room-drawn");
    ASSERT_EQ(rooms, 3U) << drawn << "\n" << session.m_Diagnostics();
    const auto& made = saved["floors"][0]["rooms"][2];
    ASSERT_TRUE(made.contains("createdFromPoints")) << made.dump();
    EXPECT_FALSE(made["createdFromPoints"].empty());
}

// The bottom-right links of a room whose main area is a bedroom: its
// "Description" link opens the description menu, whose last row, "Outside",
// opens the outside chooser.
TEST_F(ProgramEndToEnd, TheDescriptionLinksOutsideShowsTheOutsideChooser)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"])
        for (auto& area : room["namedAreas"])
            area["areaType"] = 1;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    Pause(1500);
    const std::string start = session.m_SaveScreenshot("outside-links");
    // The links' navy text: the lowest rows holding it in the right half,
    // above the bottom toolbar; "Description" is the leftmost link there.
    int linkY = -1;
    int linkX = width;
    for (int y = height - 60; y > height / 2 && linkY < 0; --y) {
        const std::vector<uint32_t> row = session.m_Row(width / 2, y, width / 2);
        for (std::size_t x = 0; x < row.size(); ++x)
            if (IsMenuCommandPixel(row[x])) {
                linkY = y - 4;
                linkX = std::min(linkX, width / 2 + int(x));
            }
    }
    ASSERT_GE(linkY, 0) << start;
    // The band's leftmost text along its middle row.
    linkX = width;
    const std::vector<uint32_t> band = session.m_Row(width / 2, linkY, width / 2);
    for (std::size_t x = 0; x < band.size() && linkX == width; ++x)
        if (IsMenuCommandPixel(band[x]))
            linkX = width / 2 + int(x);
    ASSERT_LT(linkX, width) << start;
    Click(session, linkX + 10, linkY);
    const std::array<int, 4> menu = WaitForMenu(session, width, height, 20, 10);
    const std::string menuShot = session.m_SaveScreenshot("outside-description-menu");
    ASSERT_TRUE(MenuShows(menu)) << menuShot;
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_GE(rows.size(), 2U) << menuShot;
    Click(session, rows.back().left + 20, (rows.back().top + rows.back().bottom) / 2);
    // The outside chooser: a dark dialog 260 wide and 210 high (Rear, Left,
    // Right and Front under its title); the menu has gone.
    std::array<int, 4> dialog{};
    for (int i = 0; i < 30; ++i) {
        Pause(300);
        dialog = ButtonBar(session, width, height, 200);
        if (dialog[2] > dialog[0])
            break;
    }
    const std::string chooser = session.m_SaveScreenshot("outside-chooser");
    ASSERT_GT(dialog[2], dialog[0]) << chooser;
    EXPECT_NEAR(dialog[2] - dialog[0] + 1, 260, 4) << chooser;
    EXPECT_NEAR(dialog[3] - dialog[1] + 1, 210, 6) << chooser;
    EXPECT_FALSE(MenuShows(MenuBox(session, width, height))) << chooser;
}

} // namespace DescriptionDialogsEndToEndTest
