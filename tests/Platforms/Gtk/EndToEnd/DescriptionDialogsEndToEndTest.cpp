// The description dialogs in the window: a door's "Description" opens the
// phrase chooser, a phrase clicked turns navy and OK stores the description
// (seen in the newest auto-save) and closes the chooser; "Edit" types over
// the description. The floor title's "Change Title..." names the floor. The
// "Description" link's "Outside" opens the outside chooser; the add-room
// hint's QuickDraw button starts the drawing of a room. The chooser's
// phrases stay within its width, a word space apart.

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

// The first room's door of the two-room plan, on the rooms' top wall (the
// first mostly dark row) 500 along the 7100-wide plan; y is -1 when no wall
// shows.
std::pair<int, int> DoorOnTopWall(ProgramSession& session, int width, int height)
{
    int wallTop = 70;
    for (; wallTop < height; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(0, wallTop, width);
        if (std::count_if(row.begin(), row.end(), [](uint32_t p) { return (p & 0xFFFFFF) < 0x202020; }) > width / 3)
            break;
    }
    if (wallTop >= height)
        return {0, -1};
    int left = 0;
    for (const std::vector<uint32_t> row = session.m_Row(0, wallTop + 2, width);
         left < width && (row[std::size_t(left)] & 0xFFFFFF) >= 0x202020; ++left) {
    }
    int right = width - 1;
    for (const std::vector<uint32_t> row = session.m_Row(0, wallTop + 2, width);
         right > left && (row[std::size_t(right)] & 0xFFFFFF) >= 0x202020; --right) {
    }
    const double scale = double(right - left) / 7100.0;
    return {left + int(500 * scale), wallTop + 4};
}

// The bottom-right links' navy text: the lowest rows holding it in the right
// half, above the bottom toolbar; "Description" is the leftmost link there.
// The leftmost text pixel of the band's middle row; y is -1 when none shows.
std::pair<int, int> DescriptionLink(ProgramSession& session, int width, int height)
{
    int linkY = -1;
    for (int y = height - 60; y > height / 2 && linkY < 0; --y) {
        const std::vector<uint32_t> row = session.m_Row(width / 2, y, width / 2);
        if (std::any_of(row.begin(), row.end(), IsMenuCommandPixel))
            linkY = y - 4;
    }
    if (linkY < 0)
        return {0, -1};
    const std::vector<uint32_t> band = session.m_Row(width / 2, linkY, width / 2);
    const auto first = std::find_if(band.begin(), band.end(), IsMenuCommandPixel);
    if (first == band.end())
        return {0, -1};
    return {width / 2 + int(first - band.begin()), linkY};
}

// What is wrong with the phrases of the open chooser whose button bar is
// `bar`; empty when nothing is. Phrase boxes are white (navy or green when
// chosen) on the dialog's 0xFAFAFA. No box may show beside the dialog, and
// along the rows of the boxes' upper edges (no text there, no frame: the
// frames stand 8 in from the dialog's sides) the boxes of a row stand at
// least 4 pixels apart (a word space) instead of touching.
std::string PhraseLayoutFaults(ProgramSession& session, int width, const std::array<int, 4>& bar)
{
    const auto isBox = [](uint32_t pixel) {
        pixel &= 0xFFFFFF;
        return pixel == 0xFFFFFF || pixel == 0x000080 || pixel == 0x008000;
    };
    const auto isBackground = [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFAFAFA; };
    // The dialog's top: the highest of the rows above the bar in which at
    // least half the pixels across it are the dialog's background or a
    // phrase box (the dimmed plan around it is neither; a frame's line
    // between them is not either), with no gap of more than 4 rows.
    const auto inDialog = [&](int y) {
        const std::vector<uint32_t> row = session.m_Row(bar[0], y, bar[2] - bar[0] + 1);
        return 2 * std::count_if(row.begin(), row.end(), [&](uint32_t p) { return isBox(p) || isBackground(p); })
            >= std::ptrdiff_t(row.size());
    };
    int top = bar[1];
    for (int y = bar[1] - 1; y >= 0 && y >= top - 5; --y)
        if (inDialog(y))
            top = y;
    if (bar[1] - top < 300)
        return "no dialog above the bar";
    std::string faults;
    int outside = 0;
    int boxRows = 0;
    int closest = 1000;
    for (int y = top; y < bar[1]; ++y) {
        const int leftFrom = std::max(0, bar[0] - 120);
        for (const uint32_t pixel : session.m_Row(leftFrom, y, bar[0] - leftFrom))
            outside += isBox(pixel) ? 1 : 0;
        const int rightTo = std::min(width, bar[2] + 121);
        for (const uint32_t pixel : session.m_Row(bar[2] + 1, y, rightTo - bar[2] - 1))
            outside += isBox(pixel) ? 1 : 0;
        const std::vector<uint32_t> row = session.m_Row(bar[0] + 10, y, bar[2] - bar[0] - 20);
        if (!std::all_of(row.begin(), row.end(), [&](uint32_t p) { return isBox(p) || isBackground(p); }))
            continue;
        // Gaps between boxes: a run of the background, or none where two
        // boxes of different colours meet.
        int boxes = 0;
        int gap = 0;
        bool inBox = false;
        uint32_t last = 0;
        for (const uint32_t pixel : row) {
            if (isBackground(pixel)) {
                ++gap;
                inBox = false;
                continue;
            }
            const uint32_t colour = pixel & 0xFFFFFF;
            if (!inBox) {
                if (boxes > 0)
                    closest = std::min(closest, gap);
                ++boxes;
            } else if (colour != last) {
                closest = 0;
                ++boxes;
            }
            inBox = true;
            gap = 0;
            last = colour;
        }
        boxRows += boxes > 1 ? 1 : 0;
    }
    if (outside > 0)
        faults += std::to_string(outside) + " phrase-box pixels beside the dialog; ";
    if (boxRows == 0)
        faults += "no row of several phrase boxes; ";
    if (closest < 4)
        faults += "phrase boxes only " + std::to_string(closest) + " pixels apart; ";
    return faults;
}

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
    const auto [doorX, doorY] = DoorOnTopWall(session, width, height);
    ASSERT_GE(doorY, 0) << session.m_SaveScreenshot("description-start");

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
    // From 200 below the rooms, 2500 across and up to 1000 down, clear of
    // the bottom toolbar (the view keeps the floor's title above the rooms
    // in sight, so the space below them depends on the window's height).
    const int fromX = left + int(1000 * scale);
    const int fromY = wallBottom + int(200 * scale);
    const int toX = fromX + int(2500 * scale);
    const int toY = std::min(fromY + int(1000 * scale), height - 70);
    ASSERT_GT(toY - fromY, int(500 * scale)) << started;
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
    const auto [linkX, linkY] = DescriptionLink(session, width, height);
    ASSERT_GE(linkY, 0) << start;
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

// A bedroom's floor description, then a door's: the chooser's rows of
// phrases stay within its 500-pixel width, going on below where a row is
// wider (the floor coverings, the door's "to ..." rooms), and the phrases of
// a row stand a word space apart, the door's chosen phrase among them.
TEST_F(ProgramEndToEnd, TheChoosersPhrasesStandWithinTheDialogAWordApart)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    // Bedrooms, each with the described parts a room is made with (floor,
    // walls, ceiling, shape, other).
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    int id = 900;
    for (auto& room : plan["floors"][0]["rooms"])
        for (auto& area : room["namedAreas"]) {
            area["areaType"] = 1;
            area["hypers"] = nlohmann::json::array();
            for (const int kind : {2, 3, 4, 16, 15})
                area["hypers"].push_back({{"caption", ""},
                                          {"contentsMarked", ""},
                                          {"description", ""},
                                          {"hasTypedDescription", 0},
                                          {"id", ++id},
                                          {"subType", kind},
                                          {"tags", ""}});
        }
    for (auto& item : plan["floors"][0]["rooms"][0]["items"])
        if (item.value("itemType", -1) == 6)
            item["size"] = 800;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const auto [width, height] = WindowSize(session);
    Pause(1500);
    const std::string start = session.m_SaveScreenshot("phrases-start");
    const auto [linkX, linkY] = DescriptionLink(session, width, height);
    ASSERT_GE(linkY, 0) << start;
    Click(session, linkX + 10, linkY);
    const std::array<int, 4> menu = WaitForMenu(session, width, height, 20, 10);
    const std::string menuShot = session.m_SaveScreenshot("phrases-description-menu");
    ASSERT_TRUE(MenuShows(menu)) << menuShot;
    // The description menu ends in "Floor", "Walls", "Ceiling", "Shape",
    // "Other" and "Outside" (a bedroom's "Suite" stands above them).
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_GE(rows.size(), 6U) << menuShot;
    const TextBand& floorRow = rows[rows.size() - 6];
    Click(session, floorRow.left + 20, (floorRow.top + floorRow.bottom) / 2);
    const std::array<int, 4> bar = WaitForBar(session, width, height, true);
    Pause(500);
    const std::string floor = session.m_SaveScreenshot("phrases-floor");
    ASSERT_GT(bar[2], bar[0]) << floor;
    EXPECT_NEAR(bar[2] - bar[0] + 1, 500, 4) << floor;
    EXPECT_EQ(PhraseLayoutFaults(session, width, bar), "") << floor;

    // Cancel, the bar's middle button; then the door's chooser.
    Click(session, (bar[0] + bar[2]) / 2, bar[3] - 24);
    ASSERT_LT(WaitForBar(session, width, height, false)[2], 0) << session.m_SaveScreenshot("phrases-cancelled");
    const auto [doorX, doorY] = DoorOnTopWall(session, width, height);
    ASSERT_GE(doorY, 0) << session.m_SaveScreenshot("phrases-no-wall");
    const std::array<int, 4> doorBar = OpenDoorDescription(session, width, height, doorX, doorY);
    Pause(500);
    const std::string door = session.m_SaveScreenshot("phrases-door");
    ASSERT_GT(doorBar[2], doorBar[0]) << door;
    EXPECT_EQ(PhraseLayoutFaults(session, width, doorBar), "") << door;
}

} // namespace DescriptionDialogsEndToEndTest
