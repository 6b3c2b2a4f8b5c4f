// The start screen as a user meets it: the program started without a plan
// shows it (its two buttons in their colours, the logo at the top right)
// from its first seconds on; a click on "Start a new plan" starts QuickDraw
// and a drag draws a room that the auto-save then holds. With "allowLidar"
// the new-plan dialog asks first, and its wall-by-wall button starts the
// room creator. After a typed room, the add-room hint's Wall-by-Wall
// shows the yellow hint bar while the start wall is chosen, and its Cancel
// leaves no sub-toolbar open once the pointer moves away. A plan file that
// cannot be opened ends at the start screen too. Offline, "Open a plan"
// lists an offline file, and a click on its line opens its plan.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace start_screen_end_to_end_test {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        Pause(100);
    }
    return done();
}

// The buttons' fills as the screen shows them (0xRRGGBB).
constexpr uint32_t kNewPlanFill = 0x2D8DD6;
constexpr uint32_t kOpenPlanFill = 0xB77166;

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1"});
}

// Where the start screen's buttons stand in a window of the size: the rows
// above and below the two 60-high buttons and the 30-high gap share the
// rest; each button is centred. A point on each button's fill above its
// caption.
struct StartButtons {
    int x = 0;
    int newPlanY = 0;
    int openPlanY = 0;
};
StartButtons ButtonsFor(int width, int height)
{
    const int free = (height - 150) / 2;
    return {width / 2, free + 8, free + 90 + 8};
}

class StartScreenEndToEnd : public ProgramEndToEnd {
protected:
    void Start(ProgramSession& session, Child& program, const std::vector<std::string>& arguments)
    {
        ASSERT_TRUE(session.m_Ready());
        session.m_Start(program, arguments);
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        std::tie(width, height) = WindowSize(session);
        ASSERT_GT(height, 300);
        buttons = ButtonsFor(width, height);
    }
    bool StartScreenShows(ProgramSession& session)
    {
        return session.m_Pixel(buttons.x, buttons.newPlanY) == kNewPlanFill
               && session.m_Pixel(buttons.x, buttons.openPlanY) == kOpenPlanFill;
    }

    int width = 0;
    int height = 0;
    StartButtons buttons;
};

TEST_F(StartScreenEndToEnd, WithoutAPlanTheStartScreenShowsAndStartANewPlanDrawsARoom)
{
    ProgramSession session;
    Child program;
    Start(session, program, {});
    ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000))
        << session.m_SaveScreenshot("start-screen-missing") << "\n" << session.m_Diagnostics();
    // It stays: no later frame goes back to the placeholder.
    for (int second = 0; second < 3; ++second) {
        Pause(1000);
        EXPECT_TRUE(StartScreenShows(session)) << second;
    }
    session.m_SaveScreenshot("start-screen");
    // The logo at the top right, 16 pixels in, differs from the picture
    // beside it; the log-in bar along the bottom is not dimmed picture.
    const uint32_t logo = session.m_Pixel(width - 16 - 91, 16 + 30);
    const uint32_t beside = session.m_Pixel(width - 16 - 182 - 60, 16 + 30);
    EXPECT_NE(logo, beside);

    Click(session, buttons.x, buttons.newPlanY + 20);
    ASSERT_TRUE(WaitFor([&] { return !StartScreenShows(session); }, 5000)) << session.m_Diagnostics();
    Pause(800);
    session.m_SaveScreenshot("start-screen-quickdraw");
    const int fromX = width / 2 - 150;
    const int fromY = height / 2 - 100;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.3",
                   "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(fromX + 100),
                   std::to_string(fromY + 80), "sleep", "0.2", "mousemove", std::to_string(fromX + 300),
                   std::to_string(fromY + 200), "sleep", "0.3", "mouseup", "1"});
    Pause(1000);
    session.m_SaveScreenshot("start-screen-first-room");
    nlohmann::json saved;
    ASSERT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
            return saved.is_object() && saved.contains("floors") && !saved["floors"].empty()
                   && saved["floors"][0].contains("rooms") && saved["floors"][0]["rooms"].size() == 1;
        },
        15000))
        << saved.dump().substr(0, 400) << "\n" << session.m_Diagnostics();
    program.m_Stop();
}

// The box of the plan's walls between the toolbars (left, top, right,
// bottom; right < left when none): the rows and columns holding a dark run
// of at least 60 pixels, read from one frame of the screen.
std::array<int, 4> WallBox(ProgramSession& session, int width, int height)
{
    const int top = 64;
    const int rows = height - 50 - top;
    const std::vector<uint32_t> pixels = session.m_Rect(0, top, width, rows);
    std::array<int, 4> box{width, height, -1, -1};
    if (pixels.size() != std::size_t(width) * std::size_t(rows))
        return box;
    const auto dark = [&](int x, int y) {
        return IsWallPixel(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0, run = 0; x < width; ++x) {
            run = dark(x, y) ? run + 1 : 0;
            if (run == 60) {
                box[1] = std::min(box[1], top + y);
                box[3] = std::max(box[3], top + y);
            }
        }
    for (int x = 0; x < width; ++x)
        for (int y = 0, run = 0; y < rows; ++y) {
            run = dark(x, y) ? run + 1 : 0;
            if (run == 60) {
                box[0] = std::min(box[0], x);
                box[2] = std::max(box[2], x);
            }
        }
    return box;
}

// Whether the box is a room of about 4.50 by 3.80 (its walls' thickness
// taken into the outer sizes).
bool IsTypedRoom(const std::array<int, 4>& box)
{
    const int across = box[2] - box[0];
    const int down = box[3] - box[1];
    if (across < 100 || down < 80)
        return false;
    const double ratio = double(across) / double(down);
    return ratio > 1.05 && ratio < 1.35;
}

// The number of rooms on the first floor of the newest auto-save; -1 while
// there is none with a floor.
int SavedRooms(ProgramSession& session)
{
    const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
    if (!saved.is_object() || !saved.contains("floors") || saved["floors"].empty())
        return -1;
    const nlohmann::json& floor = saved["floors"][0];
    return floor.contains("rooms") ? int(floor["rooms"].size()) : 0;
}

class TypedRoomEndToEnd : public StartScreenEndToEnd {
protected:
    // The surveyor's first room on a new plan: "Start a new plan", the sizes
    // typed into QuickDraw ("4.5x3.8" and Return), the pointer brought to
    // the middle in two moves, as a hand brings it (the room follows it),
    // and a click there; the auto-save then holds the room.
    void PutDownTypedRoom(ProgramSession& session, Child& program)
    {
        ASSERT_NO_FATAL_FAILURE(Start(session, program, {}));
        ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000)) << session.m_Diagnostics();
        Click(session, buttons.x, buttons.newPlanY + 20);
        ASSERT_TRUE(WaitFor([&] { return !StartScreenShows(session); }, 5000)) << session.m_Diagnostics();
        Pause(800);
        session.m_Run({"/usr/bin/xdotool", "type", "--delay", "60", "4.5x3.8"});
        session.m_Run({"/usr/bin/xdotool", "key", "Return"});
        Pause(500);
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 - 2), std::to_string(height / 2 + 2),
                       "sleep", "0.3", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});
        EXPECT_TRUE(WaitFor([&] { return IsTypedRoom(WallBox(session, width, height)); }, 5000))
            << session.m_SaveScreenshot("typed-room-not-following");
        session.m_SaveScreenshot("typed-room-following");

        session.m_Run({"/usr/bin/xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
        ASSERT_TRUE(WaitFor([&] { return SavedRooms(session) == 1; }, 15000))
            << tarvex_test::NewestAutoSave(session.m_Work() + "/data").dump().substr(0, 400) << "\n"
            << session.m_Diagnostics();
    }
};

// A room typed into QuickDraw ("4.5x3.8" and Return) follows the pointer
// once it moves and, put down by a click, shows its walls without the
// pointer moving again.
TEST_F(TypedRoomEndToEnd, ATypedRoomShowsAsItIsPutDownWithoutThePointerMoving)
{
    ProgramSession session;
    Child program;
    ASSERT_NO_FATAL_FAILURE(PutDownTypedRoom(session, program));
    // The room stands where it was put down, around the pointer.
    std::array<int, 4> box;
    ASSERT_TRUE(WaitFor(
        [&] {
            box = WallBox(session, width, height);
            return IsTypedRoom(box);
        },
        5000))
        << box[0] << "," << box[1] << " - " << box[2] << "," << box[3] << " "
        << session.m_SaveScreenshot("typed-room-unseen");
    session.m_SaveScreenshot("typed-room-put-down");
    EXPECT_LT(box[0], width / 2);
    EXPECT_GT(box[2], width / 2);
    EXPECT_LT(box[1], height / 2);
    EXPECT_GT(box[3], height / 2);
    program.m_Stop();
}

// Ctrl+Z as xdotool types it ("key ctrl+z": Ctrl goes up before Z, as a
// quick hand may let them go too) right after the typed room was put down
// takes the room back: it leaves the screen and the auto-save.
TEST_F(TypedRoomEndToEnd, CtrlZWithCtrlLetGoFirstTakesTheTypedRoomBack)
{
    ProgramSession session;
    Child program;
    ASSERT_NO_FATAL_FAILURE(PutDownTypedRoom(session, program));
    ASSERT_TRUE(WaitFor([&] { return IsTypedRoom(WallBox(session, width, height)); }, 5000))
        << session.m_SaveScreenshot("typed-room-undo-unseen");
    session.m_SaveScreenshot("typed-room-undo-put-down");

    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+z"});
    const bool gone = WaitFor([&] { return SavedRooms(session) == 0; }, 10000);
    std::array<int, 4> box;
    const bool wallsGone = WaitFor(
        [&] {
            box = WallBox(session, width, height);
            return box[2] < 0;
        },
        5000);
    const std::string undone = session.m_SaveScreenshot("typed-room-undo-undone");
    EXPECT_TRUE(gone) << SavedRooms(session) << " rooms saved\n" << undone << "\n" << session.m_Diagnostics();
    EXPECT_TRUE(wallsGone) << box[0] << "," << box[1] << " - " << box[2] << "," << box[3] << " " << undone;
    program.m_Stop();
}

// A pale yellow pixel, as the drawing tools' panels across the top are.
bool IsPanelYellow(uint32_t pixel)
{
    return (pixel >> 16) > 0xE0 && ((pixel >> 8) & 0xFF) > 0xE0 && (pixel & 0xFF) < 0xB0;
}

TEST_F(StartScreenEndToEnd, WithTheLidarSwitchTheNewPlanDialogAsksAndWallByWallStartsTheCreator)
{
    ProgramSession session;
    Child program;
    Start(session, program, {"-allowLidar"});
    ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000)) << session.m_Diagnostics();
    Click(session, buttons.x, buttons.newPlanY + 20);
    // The dialog (500 by 300, centred): the title bar of 32, a gap of 14,
    // then the rows of 84, 78 and 78 with their 60-high buttons centred.
    const int top = (height - 300) / 2 + 32 + 14;
    const int lidarTop = top + 12;
    const int wallByWallTop = top + 84 + 9;
    const int quickDrawTop = top + 84 + 78 + 9;
    // Off the buttons, so that none shows its hovered look.
    Pause(1000);
    session.m_Run({"/usr/bin/xdotool", "mousemove", "5", "5"});
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(width / 2, lidarTop + 3) == 0x66AA99; }, 5000))
        << session.m_SaveScreenshot("start-screen-new-plan-missing") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("start-screen-new-plan-dialog");
    EXPECT_EQ(session.m_Pixel(width / 2, wallByWallTop + 3), 0xFF8580u);
    EXPECT_EQ(session.m_Pixel(width / 2, quickDrawTop + 3), 0x8960FFu);

    Click(session, width / 2, wallByWallTop + 30);
    ASSERT_TRUE(WaitFor([&] { return IsPanelYellow(session.m_Pixel(width / 2, 8)); }, 5000))
        << session.m_SaveScreenshot("start-screen-wall-by-wall-missing") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("start-screen-wall-by-wall");
    EXPECT_FALSE(StartScreenShows(session));
    EXPECT_NE(session.m_Pixel(width / 2, wallByWallTop + 3), 0xFF8580u);
    program.m_Stop();
}

// The hint bar across the top of the view, read from one frame of its first
// rows: the box of its pale yellow (left, top, right, bottom; right < left
// when none), the longest run of black along one of those rows, and the
// dark text and the blue link pixels inside the yellow box.
struct TopHintBar {
    std::array<int, 4> yellow{0, 0, -1, -1};
    int longestBlack = 0;
    int textPixels = 0;
    int linkPixels = 0;
};

// A link's blue (0x0000FF), anti-aliased over the yellow.
bool IsLinkBlue(uint32_t pixel)
{
    return (pixel & 0xFF) > 0xC0 && (pixel >> 16) < 0x90 && ((pixel >> 8) & 0xFF) < 0x90;
}

TopHintBar ReadTopHintBar(ProgramSession& session, int width)
{
    // The bar is 30 rows high; the floor's title and walls stand lower.
    constexpr int rows = 36;
    TopHintBar bar;
    bar.yellow = {width, rows, -1, -1};
    const std::vector<uint32_t> pixels = session.m_Rect(0, 0, width, rows);
    if (pixels.size() != std::size_t(width) * std::size_t(rows))
        return bar;
    const auto at = [&](int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0, run = 0; x < width; ++x) {
            run = IsWallPixel(at(x, y)) ? run + 1 : 0;
            bar.longestBlack = std::max(bar.longestBlack, run);
            if (IsPanelYellow(at(x, y)))
                bar.yellow = {std::min(bar.yellow[0], x), std::min(bar.yellow[1], y), std::max(bar.yellow[2], x),
                              std::max(bar.yellow[3], y)};
        }
    for (int y = std::max(bar.yellow[1], 0); y <= bar.yellow[3]; ++y)
        for (int x = std::max(bar.yellow[0], 0); x <= bar.yellow[2]; ++x) {
            bar.textPixels += IsDarkTextPixel(at(x, y)) ? 1 : 0;
            bar.linkPixels += IsLinkBlue(at(x, y)) ? 1 : 0;
        }
    return bar;
}

// The surveyor's first room typed and put down, then the add-room hint's
// Wall-by-Wall: while the wall to start from is chosen, the bar across the
// top is the drawing tools' yellow one with its instruction in dark text
// and its blue Cancel link, not a black band.
TEST_F(TypedRoomEndToEnd, ChoosingTheWallToStartFromShowsTheYellowHintBar)
{
    ProgramSession session;
    Child program;
    ASSERT_NO_FATAL_FAILURE(PutDownTypedRoom(session, program));
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 + 40), std::to_string(height / 2 + 40)});
    std::array<int, 4> wallByWall{};
    ASSERT_TRUE(WaitFor(
        [&] {
            wallByWall = PixelBox(session, width, height, IsWallByWallButton);
            return wallByWall[2] > wallByWall[0];
        },
        10000))
        << session.m_SaveScreenshot("choose-wall-no-hint") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("choose-wall-before");

    Click(session, (wallByWall[0] + wallByWall[2]) / 2, (wallByWall[1] + wallByWall[3]) / 2);
    // The add-room hint goes as the choice opens; then its bar is read once
    // it shows its yellow across most of its 560 pixels.
    ASSERT_TRUE(WaitFor([&] { return PixelBox(session, width, height, IsWallByWallButton)[2] < 0; }, 5000))
        << session.m_SaveScreenshot("choose-wall-not-opened") << "\n" << session.m_Diagnostics();
    TopHintBar bar;
    const bool yellow = WaitFor(
        [&] {
            bar = ReadTopHintBar(session, width);
            return bar.yellow[2] - bar.yellow[0] > 400;
        },
        5000);
    const std::string shot = session.m_SaveScreenshot("choose-wall-hint-bar");
    EXPECT_TRUE(yellow) << bar.yellow[0] << "," << bar.yellow[1] << " - " << bar.yellow[2] << "," << bar.yellow[3]
                        << " " << shot;
    EXPECT_LT(bar.longestBlack, 40) << shot;
    EXPECT_GE(bar.yellow[3] - bar.yellow[1], 20) << shot;
    EXPECT_GT(bar.textPixels, 150) << shot;
    EXPECT_GT(bar.linkPixels, 20) << shot;
    program.m_Stop();
}

// The box of the hint bar's blue link (left, top, right, bottom; right <
// left when none), read from one frame of the view's first rows.
std::array<int, 4> TopLinkBox(ProgramSession& session, int width)
{
    constexpr int rows = 36;
    std::array<int, 4> box{width, rows, -1, -1};
    const std::vector<uint32_t> pixels = session.m_Rect(0, 0, width, rows);
    if (pixels.size() != std::size_t(width) * std::size_t(rows))
        return box;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (IsLinkBlue(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]))
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

// The pixels of a sub-toolbar's grey (0xBFBFBF) in the band of the view
// under the main toolbar, where an item group's sub-toolbar opens; the plan
// and its grid show next to none of it.
int SubToolbarGreyUnderToolbar(ProgramSession& session, int width)
{
    constexpr int top = 64;
    constexpr int rows = 240;
    int count = 0;
    for (const uint32_t pixel : session.m_Rect(0, top, width, rows))
        count += pixel == 0xBFBFBF ? 1 : 0;
    return count;
}

// The wall choice's Cancel brings the main toolbar back under the pointer,
// which, not having moved, stands on the hob group's button and opens its
// sub-toolbar. One quick move down onto the plan closes it, as a move off
// any sub-toolbar does.
TEST_F(TypedRoomEndToEnd, ASubToolbarOpenedUnderTheCancelOfTheWallChoiceClosesWhenThePointerLeaves)
{
    ProgramSession session;
    Child program;
    ASSERT_NO_FATAL_FAILURE(PutDownTypedRoom(session, program));
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 + 40), std::to_string(height / 2 + 40)});
    std::array<int, 4> wallByWall{};
    ASSERT_TRUE(WaitFor(
        [&] {
            wallByWall = PixelBox(session, width, height, IsWallByWallButton);
            return wallByWall[2] > wallByWall[0];
        },
        10000))
        << session.m_SaveScreenshot("cancel-choice-no-hint") << "\n" << session.m_Diagnostics();
    Click(session, (wallByWall[0] + wallByWall[2]) / 2, (wallByWall[1] + wallByWall[3]) / 2);
    std::array<int, 4> cancel{};
    ASSERT_TRUE(WaitFor(
        [&] {
            cancel = TopLinkBox(session, width);
            return cancel[2] - cancel[0] > 20 && IsPanelYellow(session.m_Pixel(width / 2, 8));
        },
        5000))
        << session.m_SaveScreenshot("cancel-choice-no-bar") << "\n" << session.m_Diagnostics();

    Click(session, (cancel[0] + cancel[2]) / 2, (cancel[1] + cancel[3]) / 2);
    ASSERT_TRUE(WaitFor([&] { return SubToolbarGreyUnderToolbar(session, width) > 20000; }, 5000))
        << SubToolbarGreyUnderToolbar(session, width) << " "
        << session.m_SaveScreenshot("cancel-choice-no-sub-toolbar") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("cancel-choice-sub-toolbar-open");

    // Down to the plan's lower left in one move: far enough to be a quick
    // move even when the machine was slow to show the sub-toolbar.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "150", std::to_string(height - 120)});
    int grey = 0;
    const bool closed = WaitFor(
        [&] {
            grey = SubToolbarGreyUnderToolbar(session, width);
            return grey < 1000;
        },
        3000);
    const std::string shot = session.m_SaveScreenshot("cancel-choice-pointer-left");
    EXPECT_TRUE(closed) << grey << " grey pixels " << shot;
    program.m_Stop();
}

TEST_F(StartScreenEndToEnd, APlanFileThatCannotBeOpenedEndsAtTheStartScreen)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string path = session.m_Work() + "/broken.json";
    std::ofstream(path) << "{\"floors\": [";
    Child program;
    session.m_Start(program, {path});
    // The problem is said in a box of its own (which may show before the
    // main window); behind it waits the start screen.
    ASSERT_TRUE(session.m_WaitForWindows(2, 30000)) << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("start-screen-broken-file-said");
    // Return answers the box; over the start screen it does nothing.
    for (const Window window : session.m_ProgramWindows()) {
        session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
        session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "Return"});
    }
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    std::tie(width, height) = WindowSize(session);
    buttons = ButtonsFor(width, height);
    ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000))
        << session.m_SaveScreenshot("start-screen-after-broken-file") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("start-screen-after-broken-file");
    program.m_Stop();
}

TEST_F(StartScreenEndToEnd, OfflineOpenAPlanListsAnOfflineFileAndOpensIt)
{
    ProgramSession session;
    // No service configured; the surveyor chooses to work offline. The
    // offline file carries the two-room plan.
    const std::string offline = session.m_Work() + "/data/offline";
    std::filesystem::create_directories(offline);
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "7 Offline Row";
    std::ofstream(offline + "/20250101120000 - 7 Offline Row.offline-json")
        << nlohmann::json{{"accountId", 0}, {"address", "7 Offline Row"}, {"planGuid", "g-1"},
                          {"planId", 0},    {"saveType", 0},              {"xml", plan.dump()}}
               .dump();
    Child program;
    Start(session, program, {});
    ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000)) << session.m_Diagnostics();
    const uint32_t before = session.m_Pixel(260, 365);
    // The log-in bar's "go offline" (its 120-wide column at the right).
    Click(session, width - 60, height - 22);
    Pause(1000);
    Click(session, buttons.x, buttons.openPlanY + 20);
    Pause(1500);
    session.m_SaveScreenshot("start-screen-offline-list");
    // The list (667 by 360, centred): the title bar of 32, the heading of 20,
    // then ten rows sharing the rest but the footer of 40; the first line's
    // link starts 18 pixels in.
    const int listLeft = (width - 667) / 2;
    const int listTop = (height - 360) / 2;
    const int rowHeight = (360 - 32 - 20 - 40) / 10;
    ASSERT_EQ(session.m_Pixel(listLeft + 600, listTop + 32 + 20 + rowHeight / 2), 0x1E1E1Eu)
        << session.m_Diagnostics();
    Click(session, listLeft + 10 + 8 + 30, listTop + 32 + 20 + rowHeight / 2);
    Pause(2000);
    session.m_SaveScreenshot("start-screen-offline-opened");
    EXPECT_FALSE(StartScreenShows(session));
    // The rooms fill the middle of the window.
    EXPECT_NE(session.m_Pixel(260, 365), before) << session.m_Diagnostics();
    EXPECT_NE(session.m_Pixel(520, 365), before);
    program.m_Stop();
}

// The greatest x of the corners of the walls of the second room of the
// plan's first floor; INT_MIN when the plan has no such room.
int SecondRoomRightmostCorner(const nlohmann::json& plan)
{
    int rightmost = std::numeric_limits<int>::min();
    if (!plan.is_object() || !plan.contains("floors") || plan["floors"].empty()
        || plan["floors"][0]["rooms"].size() < 2)
        return rightmost;
    for (const auto& wall : plan["floors"][0]["rooms"][1]["walls"])
        if (wall.contains("corner"))
            rightmost = std::max(rightmost, wall["corner"]["x"].get<int>());
    return rightmost;
}

// The window's rightmost wall pixel in the row; -1 when there is none.
int RightmostWallPixel(ProgramSession& session, int width, int row)
{
    const std::vector<uint32_t> pixels = session.m_Row(0, row, width);
    for (int x = int(pixels.size()) - 1; x >= 0; --x)
        if (IsWallPixel(pixels[std::size_t(x)]))
            return x;
    return -1;
}

// A plan opened from the offline list: the surveyor's first edit, a drag of
// the right room's outside wall to the left, can be undone at once with
// Ctrl+Z: the wall goes back on the screen and in the auto-save.
TEST_F(StartScreenEndToEnd, TheFirstEditOfAPlanOpenedFromTheOfflineListCanBeUndone)
{
    ProgramSession session;
    const std::string offline = session.m_Work() + "/data/offline";
    std::filesystem::create_directories(offline);
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "9 Undo Lane";
    const int drawnRight = SecondRoomRightmostCorner(plan);
    ASSERT_GT(drawnRight, std::numeric_limits<int>::min());
    std::ofstream(offline + "/20250101120000 - 9 Undo Lane.offline-json")
        << nlohmann::json{{"accountId", 0}, {"address", "9 Undo Lane"}, {"planGuid", "g-2"},
                          {"planId", 0},    {"saveType", 0},            {"xml", plan.dump()}}
               .dump();
    Child program;
    Start(session, program, {});
    ASSERT_TRUE(WaitFor([&] { return StartScreenShows(session); }, 10000)) << session.m_Diagnostics();
    // "go offline", "Open a plan", the list's first line (as above).
    Click(session, width - 60, height - 22);
    Pause(1000);
    Click(session, buttons.x, buttons.openPlanY + 20);
    const int listLeft = (width - 667) / 2;
    const int listTop = (height - 360) / 2;
    const int rowHeight = (360 - 32 - 20 - 40) / 10;
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(listLeft + 600, listTop + 32 + 20 + rowHeight / 2) == 0x1E1E1E; },
                        10000))
        << session.m_SaveScreenshot("offline-undo-list") << "\n" << session.m_Diagnostics();
    Click(session, listLeft + 10 + 8 + 30, listTop + 32 + 20 + rowHeight / 2);
    ASSERT_TRUE(WaitFor([&] { return !StartScreenShows(session); }, 10000)) << session.m_Diagnostics();

    // The rooms' top and bottom walls in the window's middle column, then
    // the right room's outside wall a quarter down (clear of its size label).
    std::pair<int, int> top{height, height};
    ASSERT_TRUE(WaitFor(
        [&] {
            top = WallBandInColumn(session, width / 2, 60, height - 60);
            return top.first < height - 60;
        },
        10000))
        << session.m_SaveScreenshot("offline-undo-opened") << "\n" << session.m_Diagnostics();
    Pause(1000);
    top = WallBandInColumn(session, width / 2, 60, height - 60);
    const std::pair<int, int> bottom = WallBandInColumn(session, width / 2, top.second + 5, height - 60);
    const std::string opened = session.m_SaveScreenshot("offline-undo-opened");
    ASSERT_LT(bottom.first, height - 60) << opened;
    const int row = top.second + (bottom.first - top.second) / 4;
    const int outer = RightmostWallPixel(session, width, row);
    int inner = outer;
    while (inner > 0 && IsWallPixel(session.m_Pixel(inner - 1, row)))
        --inner;
    ASSERT_GT(outer - inner, 3) << opened;

    const int pressX = (inner + outer) / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(pressX), std::to_string(row), "sleep", "0.3",
                   "mousedown", "1", "sleep", "0.3", "mousemove", std::to_string(pressX - 20), std::to_string(row),
                   "sleep", "0.2", "mousemove", std::to_string(pressX - 40), std::to_string(row), "sleep", "0.2",
                   "mousemove", std::to_string(pressX - 60), std::to_string(row), "sleep", "0.3", "mouseup", "1"});
    // The edit's undo step writes the auto-save (the view may fit itself to
    // the smaller plan meanwhile).
    nlohmann::json saved;
    ASSERT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
            return SecondRoomRightmostCorner(saved) < drawnRight - 100;
        },
        10000))
        << session.m_SaveScreenshot("offline-undo-dragged") << "\n" << session.m_Diagnostics();
    Pause(500);
    const std::string dragged = session.m_SaveScreenshot("offline-undo-dragged");
    ASSERT_NE(RightmostWallPixel(session, width, row), outer) << dragged;

    // Ctrl+Z, the pointer over the plan: the wall goes back, and the view
    // fits the plan as it did when the plan opened.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(row), "sleep", "0.2",
                   "keydown", "Control_L", "sleep", "0.1", "key", "z", "sleep", "0.1", "keyup", "Control_L"});
    const bool back = WaitFor([&] { return std::abs(RightmostWallPixel(session, width, row) - outer) <= 2; }, 10000);
    const std::string undone = session.m_SaveScreenshot("offline-undo-undone");
    EXPECT_TRUE(back) << "the wall at " << RightmostWallPixel(session, width, row) << ", opened at " << outer << "\n"
                      << undone;
    EXPECT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
            return SecondRoomRightmostCorner(saved) == drawnRight;
        },
        10000))
        << SecondRoomRightmostCorner(saved) << " instead of " << drawnRight << "\n" << undone;
    program.m_Stop();
}

} // namespace start_screen_end_to_end_test
} // namespace tarvex_e2e
