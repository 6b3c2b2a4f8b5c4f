// Clicks and menus in the window as a user meets them: a click on the
// bottom toolbar over a plan that reaches under it, a room's title menu
// beside its title, a window's menu at a click on the window, and the text
// of a menu's tick-box rows beside their images.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CMRect.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemSvg.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers (also those the other end-to-end files, compiled
// in the same unit, include): it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace clicks_and_menus_e2e {

using namespace tarvex_e2e;

bool IsDark(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20;
}

// The plan as the window shows it: the dark bands (walls) of a pixel row or
// column, each its first and last pixel.
std::vector<std::pair<int, int>> DarkBands(const std::vector<uint32_t>& pixels)
{
    std::vector<std::pair<int, int>> bands;
    for (int i = 0; i < int(pixels.size()); ++i) {
        if (!IsDark(pixels[std::size_t(i)]))
            continue;
        if (!bands.empty() && bands.back().second == i - 1)
            bands.back().second = i;
        else
            bands.emplace_back(i, i);
    }
    return bands;
}

std::vector<uint32_t> Column(ProgramSession& session, int x, int top, int bottom)
{
    std::vector<uint32_t> pixels;
    for (int y = top; y < bottom; ++y)
        pixels.push_back(session.m_Pixel(x, y));
    return pixels;
}

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click",
                   "1"});
}

// The two-room plan fitted in the window: the screen point of a plan point
// from the first room's top-left wall corner, found from the dark wall
// bands once the picture has settled.
struct Fitted {
    int width = 0;
    int height = 0;
    // Screen x of plan x 0 and of plan x 7100 (outer faces of the walls).
    int left = -1;
    int right = -1;
    // Screen y of plan y 0 (the top wall's outer face).
    int top = -1;
    double scale = 0.0;

    std::pair<int, int> m_At(int x, int y) const
    {
        return {left + int(x * scale + 0.5), top + int(y * scale + 0.5)};
    }
};

// Finds the plan along the row, the plan being planWidth wide there (0 at
// its left wall's outer face); waits until two looks agree.
Fitted FindPlan(ProgramSession& session, int row, double planWidth)
{
    Fitted fitted;
    std::tie(fitted.width, fitted.height) = WindowSize(session);
    if (fitted.width <= 0)
        return fitted;
    const auto end = Clock::now() + std::chrono::seconds(20);
    Fitted last;
    while (Clock::now() < end) {
        const auto bands = DarkBands(session.m_Row(0, row, fitted.width));
        Fitted look = fitted;
        if (bands.size() >= 2 && bands.front().first > 10) {
            look.left = bands.front().first;
            look.right = bands.back().second;
            look.scale = double(look.right - look.left) / planWidth;
            const int column = look.left + int(500 * look.scale);
            // The top wall: the last dark band above the row (the floor's
            // title may stand higher up).
            const auto down = DarkBands(Column(session, column, 0, row));
            if (!down.empty())
                look.top = down.back().first;
        }
        if (look.top >= 0 && look.left == last.left && look.right == last.right && look.top == last.top)
            return look;
        last = look;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return fitted;
}


// The plan's walls along a pixel row and down a pixel column of the window.
std::vector<std::pair<int, int>> WallsAlongRow(ProgramSession& session, int y, int width)
{
    return DarkBands(session.m_Row(0, y, width));
}
std::vector<std::pair<int, int>> WallsDownColumn(ProgramSession& session, int x, int height)
{
    return DarkBands(Column(session, x, 0, height));
}

// The newest auto-save's first room's largest wall corner x; -1 when none.
int FirstRoomRight(ProgramSession& session)
{
    const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
    if (!saved.is_object() || !saved.contains("floors") || saved["floors"].empty()
        || saved["floors"][0]["rooms"].size() != 2)
        return -1;
    int right = -1;
    for (const auto& wall : saved["floors"][0]["rooms"][0]["walls"])
        if (wall.contains("corner"))
            right = std::max(right, wall["corner"]["x"].get<int>());
    return right;
}

// A press at the point, a move of (dx, dy) in steps and a release.
void Drag(ProgramSession& session, int x, int y, int dx, int dy, int steps = 8)
{
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y),
                                  "mousedown", "1"};
    for (int step = 1; step <= steps; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(x + dx * step / steps),
                                 std::to_string(y + dy * step / steps)});
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1"});
    session.m_Run(drag);
}

// The first room's bottom-left wall corner on the screen (the middle of
// its left wall's band across, of its bottom wall's band down), worked out
// from the row through the room, which shows its left and shared walls
// `inner` plan units apart, and from its top wall, as the bottom wall may
// lie under the bottom toolbar (the room is 3000 high). (-1, -1) when the
// walls are not found.
std::pair<int, int> FirstRoomBottomLeft(ProgramSession& session, int row, int width, int inner)
{
    const auto across = WallsAlongRow(session, row, width);
    if (across.size() < 2 || across[0].first < 4)
        return {-1, -1};
    const int x = (across[0].first + across[0].second) / 2;
    const double scale = double(across[1].first - across[0].second - 1) / inner;
    const auto down = WallsDownColumn(session, across[0].second + 8, row);
    if (down.empty() || scale <= 0.0)
        return {-1, -1};
    const auto& top = down.back();
    const int band = top.second - top.first + 1;
    return {x, top.second + 1 + int(3000 * scale + 0.5) + band / 2};
}

// Pans the plan (a drag on the background left of it) so that the first
// room's bottom-left corner comes to the target point; the corner after.
// The row must cross the first room.
std::pair<int, int> PanCornerTo(ProgramSession& session, int row, int width, int inner, int targetX, int targetY)
{
    std::pair<int, int> corner = FirstRoomBottomLeft(session, row, width, inner);
    for (int attempt = 0; attempt < 3 && corner.first >= 0; ++attempt) {
        const int dx = targetX - corner.first;
        const int dy = targetY - corner.second;
        if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
            break;
        const auto across = WallsAlongRow(session, row, width);
        Drag(session, across.front().first / 2, row, dx, dy);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // The row goes on crossing the room where the plan went.
        row += dy;
        corner = FirstRoomBottomLeft(session, row, width, inner);
    }
    return corner;
}

// ---- the tests ------------------------------------------------------------------------------

// The two-room plan; its shared wall is dragged 40 pixels to the right (the
// newest auto-save has the first room wider), then the plan is panned so
// that the first room's bottom-left corner lies under the bottom toolbar's
// undo button. A click there undoes the drag: the newest auto-save has the
// shared wall back at 4000, and no menu opens. The plan panned there again,
// with nothing left to undo (the button disabled), a click on the button
// opens nothing either: the corner's menu stays shut.
TEST_F(ProgramEndToEnd, AnUndoClickWithARoomCornerUnderTheBottomToolbarUndoes)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const int row = 365;
    const Fitted fitted = FindPlan(session, row, 7100.0);
    ASSERT_GT(fitted.scale, 0.02) << session.m_Diagnostics();
    const int width = fitted.width;
    const int height = fitted.height;
    // The undo button's centre: fixed columns of 90, 1 and 40 pixels and one
    // eighth of what the fixed columns leave, in the 44 pixels high strip
    // along the window's bottom.
    const int undoX = 90 + 1 + (width - 579) / 8 + 20;
    const int undoY = height - 22;

    const auto walls = WallsAlongRow(session, row, width);
    ASSERT_EQ(walls.size(), 3u) << "outside, shared and outside walls";
    const int shared = (walls[1].first + walls[1].second) / 2;
    Drag(session, shared, row, 40, 0);
    int right = -1;
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        right = FirstRoomRight(session);
        if (right > 4000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GT(right, 4000) << "the shared wall moved\n" << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    const auto corner = PanCornerTo(session, row, width, right, undoX, undoY);
    session.m_SaveScreenshot("undo-corner-under-the-button");
    ASSERT_NEAR(corner.first, undoX, 4) << session.m_Diagnostics();
    ASSERT_NEAR(corner.second, undoY, 4);
    Click(session, undoX, undoY);
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        right = FirstRoomRight(session);
        if (right == 4000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(right, 4000) << "the click undid the drag\n" << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    session.m_SaveScreenshot("undo-after-the-click");
    EXPECT_FALSE(MenuShows(MenuBox(session, width, height))) << "no menu opened";

    // Again, with nothing to undo: the button is disabled and the click
    // still stays with the toolbar.
    const auto again = PanCornerTo(session, row, width, 4000, undoX, undoY);
    ASSERT_NEAR(again.first, undoX, 4) << session.m_Diagnostics();
    ASSERT_NEAR(again.second, undoY, 4);
    Click(session, undoX, undoY);
    const std::array<int, 4> box = WaitForMenu(session, width, height, 20, 3);
    session.m_SaveScreenshot("undo-disabled-click");
    EXPECT_FALSE(MenuShows(box)) << "the corner's menu opened through the toolbar";
    EXPECT_EQ(FirstRoomRight(session), 4000);
}

// Two taps on the second room open its title menu: it opens beside the
// room's title, in the middle of the room, its arrow on the title; not at
// the plan's origin, the first room's top-left corner. Its tick-box rows
// ("Show on floorplan", ...) start their text after their images: each
// row's text begins at the icon column's edge, 28 pixels into the menu.
TEST_F(ProgramEndToEnd, TheSecondRoomsTitleMenuOpensBesideItsTitleWithItsTextsClearOfTheirImages)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const int row = 365;
    const Fitted fitted = FindPlan(session, row, 7100.0);
    ASSERT_GT(fitted.scale, 0.02) << session.m_Diagnostics();
    const auto walls = WallsAlongRow(session, row, fitted.width);
    ASSERT_EQ(walls.size(), 3u);
    // The second room on the screen, inside its walls.
    const int roomLeft = walls[1].second + 1;
    const int roomRight = walls[2].first - 1;
    const auto down = WallsDownColumn(session, (roomLeft + roomRight) / 2, fitted.height);
    int roomTop = -1;
    int roomBottom = -1;
    for (const auto& band : down) {
        if (band.second < row)
            roomTop = band.second + 1;
        else if (band.first > row && roomBottom < 0)
            roomBottom = band.first - 1;
    }
    ASSERT_GT(roomTop, 0);
    ASSERT_GT(roomBottom, roomTop);

    const int tapX = roomLeft + (roomRight - roomLeft) / 5;
    const int tapY = roomTop + 2 * (roomBottom - roomTop) / 3;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(tapX), std::to_string(tapY), "click", "1", "sleep",
                   "0.8", "click", "1"});
    const std::array<int, 4> box = WaitForMenu(session, fitted.width, fitted.height, 20, 20);
    session.m_SaveScreenshot("second-room-title-menu");
    ASSERT_TRUE(MenuShows(box)) << session.m_Diagnostics();
    // The arrow stands 16 pixels out from the side facing the title, whose
    // box starts 20 pixels from the menu: that point lies in the room, and
    // the room's middle height lies within the menu's height.
    const int middleY = (roomTop + roomBottom) / 2;
    const int besideLeft = box[0] - 20;
    const int besideRight = box[2] + 20;
    const bool beside = (besideRight >= roomLeft && besideRight <= roomRight)
                        || (besideLeft >= roomLeft && besideLeft <= roomRight);
    EXPECT_TRUE(beside) << "menu from x " << box[0] << " to " << box[2] << ", room from " << roomLeft << " to "
                        << roomRight;
    EXPECT_LE(box[1], middleY);
    EXPECT_GE(box[3], middleY);

    // Every command row's text starts at the icon column's edge, whether
    // its row has an image or not.
    const std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 8u);
    for (const TextBand& band : bands)
        EXPECT_LE(band.left, box[0] + 32) << "the text of the row at y " << band.top << " starts at x " << band.left
                                          << ", the menu at " << box[0];
}

// The two-room plan with its window 1000 wide in the first room's top wall
// (an outside wall): a click in the wall where the window is drawn opens
// the window's menu and selects the window (its end handles show), not the
// wall's menu.
TEST_F(ProgramEndToEnd, AClickOnAWindowInAnOutsideWallOpensTheWindowsMenu)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& item : plan["floors"][0]["rooms"][0]["items"])
        if (item.value("itemType", -1) == 0)
            item["size"] = 1000;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const int row = 365;
    const Fitted fitted = FindPlan(session, row, 7100.0);
    ASSERT_GT(fitted.scale, 0.02) << session.m_Diagnostics();
    // The top wall's band, away from the window; the window's middle at
    // 1500 along it.
    const auto bands = WallsDownColumn(session, fitted.m_At(3000, 0).first, row);
    ASSERT_FALSE(bands.empty());
    const int wallTop = bands.back().first;
    const int wallBottom = bands.back().second;
    const int x = fitted.m_At(1500, 0).first;
    const int y = (wallTop + wallBottom) / 2;
    Click(session, x, y);
    const std::array<int, 4> box = WaitForMenu(session, fitted.width, fitted.height, 20, 10);
    session.m_SaveScreenshot("window-click");
    ASSERT_TRUE(MenuShows(box)) << session.m_Diagnostics();
    // The window selected: its handles' red pixels about its ends, near
    // the wall (the view may have been fitted to the room since).
    int handles = 0;
    for (int yy = 0; yy < fitted.height; ++yy)
        for (const uint32_t pixel : session.m_Row(0, yy, fitted.width))
            handles += IsHandlePixel(pixel) ? 1 : 0;
    EXPECT_GT(handles, 40) << "the window's handles show";
    // The wall's menu starts with "Create room" and holds seven commands;
    // the window's holds five ("Description", "On wall", "Dimensions...",
    // "EPC Data...", "Delete").
    EXPECT_LE(CommandBands(session, box).size(), 5u) << "the window's menu, not the wall's";
}

// The two-room plan with its window made a square bay 2000 wide standing 700
// out from the first room's top wall: a click on the bay's front frame opens
// the window's menu; a click into the bay's floor, between its frame and the
// wall, opens no window menu.
TEST_F(ProgramEndToEnd, ABayIsChosenByItsFrameNotByItsFloor)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& item : plan["floors"][0]["rooms"][0]["items"])
        if (item.value("itemType", -1) == 0) {
            item["subType"] = 1;
            item["onSide"] = 2500;
            item["size"] = 2000;
            item["depth"] = 700;
        }
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const int row = 365;
    const Fitted fitted = FindPlan(session, row, 7100.0);
    ASSERT_GT(fitted.scale, 0.02) << session.m_Diagnostics();
    // Fitted points count from the walls' outer faces: the room's inner
    // face lies 200 in. The bay's middle is 2500 along the wall; its floor
    // reaches 600 out from the inner face, its front frame 700 to 780.
    const int x = fitted.m_At(200 + 2500, 0).first;
    const int floorY = fitted.m_At(0, 200 - 400).second;
    const int frameY = fitted.m_At(0, 200 - 740).second;
    Click(session, x, floorY);
    const std::array<int, 4> none = WaitForMenu(session, fitted.width, fitted.height, 20, 3);
    session.m_SaveScreenshot("bay-floor-click");
    EXPECT_FALSE(MenuShows(none)) << "a click into the bay's floor opens no menu";
    Click(session, x, frameY);
    const std::array<int, 4> box = WaitForMenu(session, fitted.width, fitted.height, 20, 10);
    session.m_SaveScreenshot("bay-frame-click");
    ASSERT_TRUE(MenuShows(box)) << session.m_Diagnostics();
    int handles = 0;
    for (int yy = 0; yy < fitted.height; ++yy)
        for (const uint32_t pixel : session.m_Row(0, yy, fitted.width))
            handles += IsHandlePixel(pixel) ? 1 : 0;
    EXPECT_GT(handles, 40) << "the bay's handles show";
}

} // namespace clicks_and_menus_e2e
