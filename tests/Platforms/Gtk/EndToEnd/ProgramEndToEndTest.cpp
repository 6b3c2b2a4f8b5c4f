// The program as the user starts it: each test gets a display (Xvfb), a
// session bus and data, configuration and runtime folders of its own, starts
// `tarvex` and drives it with xdotool; screenshots are read from the display.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

using namespace tarvex_e2e;

namespace {

// ---- one copy per user ---------------------------------------------------------------------

TEST_F(ProgramEndToEnd, ASecondStartExitsAtOnceWithAndWithoutABus)
{
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "with a session bus" : "without a session bus");
        ProgramSession session(withBus);
        ASSERT_TRUE(session.m_Ready());
        Child first;
        session.m_Start(first, {});
        ASSERT_TRUE(session.m_WaitForWindows(1));

        Child second;
        session.m_Start(second, {});
        EXPECT_EQ(second.m_Wait(15000), std::optional<int>(0));
        EXPECT_TRUE(first.m_Running());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(session.m_ProgramWindows().size(), 1u);
    }
}

// ---- closing -------------------------------------------------------------------------------

TEST_F(ProgramEndToEnd, ClosingOverAnUnchangedPlanClosesAndKeepsThePlacement)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0)) << session.m_Diagnostics();
    EXPECT_NE(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

TEST_F(ProgramEndToEnd, UnderAFileSizeLimitWritesFailAndTheProgramLives)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string plan = session.m_WritePlan();
    Child program;
    // Too small for the settings, the logs and the program's own output:
    // each write past it fails instead of ending the program.
    session.m_Start(program, {plan}, "C.UTF-8", {}, 16);
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0)) << session.m_Diagnostics();
    // The placement did not fit: the settings were not written.
    EXPECT_EQ(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

// A room moved by a held press changes the plan: closing the window then asks
// first.
TEST_F(ProgramEndToEnd, ClosingAfterARoomMoveAsksNoKeepsItYesQuits)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {"/allowRoomDragging", session.m_WritePlan(tarvex_test::TwoRoomPlanJsonWithMovableRoom())});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const Window window = session.m_ProgramWindows().front();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The second room held for more than a second, then dragged a little way
    // down, away from the first: a change.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "520", "365", "mousedown", "1", "sleep", "1.5", "mousemove", "520",
                   "385", "mousemove", "520", "405", "sleep", "0.2", "mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session.m_RequestClose(window);
    // The question is a second window of the program.
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    const auto windows = session.m_ProgramWindows();
    const Window question = windows.front() == window ? windows.back() : windows.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(question)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+n"});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    EXPECT_TRUE(program.m_Running());

    session.m_RequestClose(window);
    ASSERT_TRUE(session.m_WaitForWindows(2));
    const auto again = session.m_ProgramWindows();
    const Window second = again.front() == window ? again.back() : again.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(second)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0));
    EXPECT_NE(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

TEST_F(ProgramEndToEnd, StartsAndClosesUnderAGermanLocale)
{
    if (!HaveProgram("locale") || std::system("locale -a 2>/dev/null | grep -qix 'de_DE\\.utf-\\?8'") != 0)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {}, "de_DE.UTF-8");
    ASSERT_TRUE(session.m_WaitForWindows(1));
    session.m_RequestClose(session.m_ProgramWindows().front());
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0));
    // The placement is written with plain digits whatever the locale.
    const std::string settings = session.m_ReadData("settings.txt");
    const std::size_t at = settings.find("window");
    ASSERT_NE(at, std::string::npos);
    const std::string line = settings.substr(at, settings.find('\n', at) - at);
    EXPECT_EQ(line.find_first_not_of("window=:\" 0123456789,\r"), std::string::npos) << line;
}

// ---- painting --------------------------------------------------------------------------------

TEST_F(ProgramEndToEnd, APlanOnTheCommandLineShowsItsRoomFills)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The window sits at the top-left corner of the bare display; the two
    // rooms fill the middle of its width, the corner shows the background.
    const uint32_t background = session.m_Pixel(5, 5);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{260, 365}, {520, 365}})
        EXPECT_NE(session.m_Pixel(x, y), background) << x << "," << y;
}

TEST_F(ProgramEndToEnd, TheWheelZoomsAboutThePointer)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // From a point inside a room, the distance to the room's edge along the
    // row grows by the zoom step (1.2) when the wheel turns there.
    const int x = 260;
    const int y = 365;
    const uint32_t fill = session.m_Pixel(x, y);
    const auto edgeDistance = [&] {
        int d = 0;
        while (d < 600 && session.m_Pixel(x + d, y) == fill)
            ++d;
        return d;
    };
    const int before = edgeDistance();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "4"});
    // A busy machine may take a while over the redraw: wait for it.
    const auto end = Clock::now() + std::chrono::seconds(10);
    int after = edgeDistance();
    while (after == before && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        after = edgeDistance();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(session.m_Pixel(x, y), fill);
    EXPECT_NEAR(edgeDistance(), before * 1.2, 3);
}

// ---- the frame -------------------------------------------------------------------------------

// The first pixel of the row, from the left, as dark as a wall; -1 when none.
int FirstWallPixel(const std::vector<uint32_t>& row)
{
    for (std::size_t x = 0; x < row.size(); ++x)
        if (IsWallPixel(row[x]))
            return int(x);
    return -1;
}

// The row's first wall pixel once the plan is painted fitted to the window
// (`length` pixels wide from the screen's left edge): its walls are then
// centred on the window, with the background on either side. -1 when that
// does not happen within 20 seconds.
int FittedWallPixel(ProgramSession& session, int y, int length)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    int fitted = -1;
    while (Clock::now() < end) {
        const std::vector<uint32_t> row = session.m_Row(0, y, length);
        const int first = FirstWallPixel(row);
        int last = length - 1;
        while (last > first && !IsWallPixel(row[std::size_t(last)]))
            --last;
        // (The bare screen is black, as dark as a wall.)
        const bool centred = first > 10 && last < length - 10 && std::abs(first + last - length) <= 6;
        // Fitted the same on two looks 300 ms apart (a late size fits again).
        if (centred && first == fitted)
            return first;
        fitted = centred ? first : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return -1;
}

// A pan of 50 steps of 4 pixels on a full-HD window, the steps sent as fast
// as they go: the time from the last step until the window shows the plan
// where the pointer left it (printed, and recorded as "pan_lag"). Every
// frame the display server spends on adds to it; the bound leaves room for
// a loaded machine and a sanitizer build.
TEST_F(ProgramEndToEnd, APanOnAFullHdWindowCatchesUpWithThePointer)
{
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const std::string window = std::to_string(session.m_ProgramWindows().front());
    session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1920", "1080"});
    // The plan fills the middle of the window; its left wall crosses row 550
    // and the grey beside it at (300, 900) is free of rooms: a press there
    // pans the plan.
    const int row = 550;
    const int start = FittedWallPixel(session, row, 1920);
    ASSERT_GT(start, 300) << session.m_Diagnostics();
    ASSERT_LT(start, 1400);
    constexpr int kSteps = 50;
    constexpr int kStep = 4;
    std::vector<std::string> pan{"/usr/bin/xdotool", "mousemove", "300", "900", "mousedown", "1"};
    for (int step = 1; step <= kSteps; ++step)
        pan.insert(pan.end(), {"mousemove", std::to_string(300 + kStep * step), "900"});
    session.m_Run(pan);
    const auto lastStep = Clock::now();
    int edge = FirstWallPixel(session.m_Row(0, row, 1920));
    while (edge != start + kSteps * kStep && Clock::now() - lastStep < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        edge = FirstWallPixel(session.m_Row(0, row, 1920));
    }
    const double lag = std::chrono::duration<double>(Clock::now() - lastStep).count();
    session.m_Run({"/usr/bin/xdotool", "mouseup", "1"});
    EXPECT_EQ(edge, start + kSteps * kStep) << session.m_Diagnostics();
    const std::string shown = std::to_string(int(lag * 1000)) + " ms";
    RecordProperty("pan_lag", shown);
    std::cout << "[ pan lag  ] " << shown << std::endl;
    EXPECT_LT(lag, 5.0);
}

// How many times the colour changes along the row.
int ColourChanges(const std::vector<uint32_t>& row)
{
    int changes = 0;
    for (std::size_t x = 1; x < row.size(); ++x)
        if (row[x] != row[x - 1])
            ++changes;
    return changes;
}

// Opening a large plan, as a surveyor opens one: a floor of 160 rooms in
// rows of 8 (eight walls and three items each, shared walls, no stored mesh,
// so the floor's mesh is built on opening), from the program's start until
// the full-HD window shows the rooms (a row across the upper part of the
// window crosses the walls of a row of rooms, and still does on every look
// for 300 ms after), its first paint included. The time is printed and recorded as
// "open_160_rooms" (under a second in a release build, a few seconds with
// the sanitizers). The rooms must show within a minute: an open that grew
// faster than the plan again would take minutes.
TEST_F(ProgramEndToEnd, APlanOf160RoomsOpensAndShowsItsRooms)
{
    ProgramSession session(true, "1920x1080");
    ASSERT_TRUE(session.m_Ready());
    const std::string path = session.m_Work() + "/160 rooms.json";
    {
        tarvex_test::GeneratedPlan generated;
        generated.m_Generate(1, 160);
        nlohmann::json plan = generated.plan->m_SaveDataToJson();
        for (auto& floor : plan["floors"])
            floor.erase("mesh");
        std::ofstream(path) << plan.dump();
    }
    Child program;
    const auto start = Clock::now();
    session.m_Start(program, {path});
    const auto shown = [&session] {
        for (const int y : {250, 290, 330, 370})
            if (ColourChanges(session.m_Row(0, y, 1920)) >= 12)
                return true;
        return false;
    };
    bool sized = false;
    // Whether the rooms show on every look since firstSeen, and whether they
    // did so for 300 ms.
    bool showing = false;
    bool seen = false;
    Clock::time_point firstSeen = start;
    while (Clock::now() - start < std::chrono::minutes(1) && program.m_Running()) {
        if (!sized) {
            const auto windows = session.m_ProgramWindows();
            if (!windows.empty()) {
                const std::string window = std::to_string(windows.front());
                session.m_Run(
                    {"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1920", "1080"});
                sized = true;
            }
        } else if (shown()) {
            const auto now = Clock::now();
            if (!showing) {
                showing = true;
                firstSeen = now;
            } else if (now - firstSeen >= std::chrono::milliseconds(300)) {
                seen = true;
                break;
            }
        } else {
            showing = false;
        }
        // Looks 50 ms apart, so that the time is read to about that.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(seen) << session.m_Diagnostics();
    const double seconds = std::chrono::duration<double>(firstSeen - start).count();
    const std::string text = std::to_string(int(seconds * 1000)) + " ms";
    RecordProperty("open_160_rooms", text);
    std::cout << "[ open 160 ] " << text << std::endl;
}

// At double scale (GDK_SCALE=2) the frame is drawn at the screen's
// resolution, not drawn at half and scaled up: a line one unit wide is two
// exact screen rows of its grey (an upscaled frame smears it over rows of
// mixed greys), and
// the left wall's edge goes from the background to black in at most one
// mixed pixel (an upscaled frame takes several).
TEST_F(ProgramEndToEnd, AtDoubleScaleTheFrameIsDrawnAtTheScreensResolution)
{
    ProgramSession session(true, "2560x1600");
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()}, "C.UTF-8", {{"GDK_SCALE", "2"}});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    // The window's middle row (the window is 730 units high).
    const int wall = FittedWallPixel(session, 730, 1560);
    ASSERT_GT(wall, 10) << session.m_Diagnostics();

    // The main item toolbar (62 units high) covers the window's top edge:
    // its outline, one unit wide along its bottom edge, is two exact screen
    // rows of its grey between the toolbar's grey and the background.
    std::vector<uint32_t> column;
    for (int y = 122; y < 126; ++y)
        column.push_back(session.m_Pixel(1500, y));
    EXPECT_EQ(column, (std::vector<uint32_t>{0xBFBFBF, 0xA0A0A0, 0xA0A0A0, 0xC8C8C8}));

    const std::vector<uint32_t> row = session.m_Row(0, 730, 1560);
    int mixed = 0;
    for (int x = wall - 10; x < wall; ++x)
        if (row[std::size_t(x)] < 0xA0A0A0)
            ++mixed;
    EXPECT_LE(mixed, 1) << "the wall's edge is blurred";
}

// ---- the item editors ------------------------------------------------------------------------

// Pixels of a handle's square in the column x between the rows.
int HandlePixelsInColumn(ProgramSession& session, int x, int top, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        if (IsHandlePixel(session.m_Pixel(x, y)))
            ++count;
    return count;
}

// Sets the plan's single door as the door tests use it: 900 wide and deep,
// a single door at 2000 along the first room's top wall.
void SetTheDoor(nlohmann::json& plan, std::vector<nlohmann::json*>& doors)
{
    FindItems(plan, 6, doors);
    for (nlohmann::json* door : doors) {
        (*door)["onSide"] = 2000;
        (*door)["size"] = 900;
        (*door)["depth"] = 900;
        (*door)["subType"] = 0;
    }
}

// The plan as the program's window shows it fitted: the window's width, the
// first and last wall pixels along the row, and the pixels per plan unit
// for a plan that wide between those walls (first -1 when not fitted).
struct FittedPlan {
    int width = 0;
    int first = -1;
    int last = -1;
    double scale = 0.0;
};

FittedPlan FindFittedPlan(ProgramSession& session, int row, double planWidth)
{
    FittedPlan fitted;
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t widthAt = geometry.find("WIDTH=");
    if (widthAt == std::string::npos)
        return fitted;
    fitted.width = std::atoi(geometry.c_str() + widthAt + 6);
    fitted.first = FittedWallPixel(session, row, fitted.width);
    if (fitted.first < 0)
        return fitted;
    const std::vector<uint32_t> pixels = session.m_Row(0, row, fitted.width);
    fitted.last = fitted.width - 1;
    while (fitted.last > fitted.first && !IsWallPixel(pixels[std::size_t(fitted.last)]))
        --fitted.last;
    fitted.scale = double(fitted.last - fitted.first) / planWidth;
    return fitted;
}

// The id of the wall of the room's JSON whose corner is the point; -1 when
// none.
int WallIdAtCorner(const nlohmann::json& room, int x, int y)
{
    for (const auto& wall : room["walls"])
        if (wall["corner"]["x"] == x && wall["corner"]["y"] == y)
            return wall["id"].get<int>();
    return -1;
}

// Writes the plan under the name, starts the program on it and finds the
// plan fitted in its window along row 365, the plan being that wide there
// (first -1 when the window did not show).
FittedPlan StartOnPlan(ProgramSession& session, Child& program, const nlohmann::json& plan, const std::string& name,
                       double planWidth)
{
    const std::string path = session.m_Work() + "/" + name;
    std::ofstream(path) << plan.dump();
    session.m_Start(program, {path});
    if (!session.m_WaitForWindows(1))
        return {};
    return FindFittedPlan(session, 365, planWidth);
}

// A plan with a single door 900 wide in the middle of the first room's first
// wall: a click on it draws it selected with its end handles, and a drag of
// 60 pixels along the wall moves it, as the newest auto-save shows.
// The pixel column of the two rooms' shared wall (plan x 4000 to 4100) in
// the row, found as the dark band nearest to where the fitted plan puts it;
// -1 when there is none.
int SharedWallColumn(ProgramSession& session, int row, int first, double scale)
{
    const int expected = first + int(4050 * scale);
    const int reach = std::max(6, int(300 * scale));
    const std::vector<uint32_t> pixels = session.m_Row(expected - reach, row, 2 * reach + 1);
    int from = -1;
    int to = -1;
    for (int i = 0; i < int(pixels.size()); ++i)
        if (IsWallPixel(pixels[std::size_t(i)])) {
            if (from < 0)
                from = i;
            to = i;
        }
    return from < 0 ? -1 : expected - reach + (from + to) / 2;
}

// A press on the shared wall of the two rooms, a move of the pixels across
// it in steps and a release.
void DragTheSharedWall(ProgramSession& session, int column, int row, int pixels)
{
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(column), std::to_string(row),
                                  "mousedown", "1"};
    for (int step = 1; step <= 4; ++step)
        drag.insert(drag.end(),
                    {"sleep", "0.05", "mousemove", std::to_string(column + pixels * step / 4), std::to_string(row)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);
}

TEST_F(ProgramEndToEnd, ClosingOverAChangedPlanAsksNoKeepsItYesQuits)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const Window window = session.m_ProgramWindows().front();
    const int row = 365;
    const FittedPlan fitted = FindFittedPlan(session, row, 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const int column = SharedWallColumn(session, row, fitted.first, fitted.scale);
    ASSERT_GT(column, 0);
    // The shared wall dragged across: a change.
    DragTheSharedWall(session, column, row, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session.m_RequestClose(window);
    // The question is a second window of the program.
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    const auto windows = session.m_ProgramWindows();
    const Window question = windows.front() == window ? windows.back() : windows.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(question)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+n"});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    EXPECT_TRUE(program.m_Running());

    session.m_RequestClose(window);
    ASSERT_TRUE(session.m_WaitForWindows(2));
    const auto again = session.m_ProgramWindows();
    const Window second = again.front() == window ? again.back() : again.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(second)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
    EXPECT_EQ(program.m_Wait(15000), std::optional<int>(0));
    EXPECT_NE(session.m_ReadData("settings.txt").find("window"), std::string::npos);
}

// The two-room plan with custom wall thicknesses (100 on every wall section)
// and a heat-loss section on every mesh edge; the shared wall pressed and
// moved 40 pixels across: the newest auto-save has the wall that far along
// in both rooms (the pixels in plan units by the fitted scale), the
// thicknesses and heat-loss sections kept; the screen shows the wall's dark
// band at its new place and the room fill where it stood.
nlohmann::json TwoRoomsWithWallData()
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJson();
    for (auto& floor : plan["floors"]) {
        for (auto& room : floor["rooms"])
            for (auto& wall : room["walls"])
                if (wall.contains("sections"))
                    for (auto& section : wall["sections"])
                        section["customThickness"] = 100;
        if (floor.contains("mesh"))
            for (auto& edge : floor["mesh"]["edges"])
                edge["hli"] = nlohmann::json::array(
                    {{{"start", 0}, {"heatLossType", 2}, {"hasUserSetSize", true}, {"wallHeight", 2400}}});
    }
    return plan;
}

// The x of the corners of the room's walls, in the room's order.
std::vector<int> WallCornerXs(const nlohmann::json& room)
{
    std::vector<int> xs;
    for (const auto& wall : room["walls"])
        if (wall.contains("corner"))
            xs.push_back(wall["corner"]["x"].get<int>());
    return xs;
}

// Sections with the custom thickness, and mesh edges with a heat-loss list.
std::pair<int, int> WallDataCounts(const nlohmann::json& plan)
{
    int thick = 0;
    int withSections = 0;
    const nlohmann::json none = nlohmann::json::array();
    for (const auto& floor : plan.value("floors", none)) {
        for (const auto& room : floor.value("rooms", none))
            for (const auto& wall : room.value("walls", none))
                for (const auto& section : wall.value("sections", none))
                    thick += section.value("customThickness", 0) == 100 ? 1 : 0;
        for (const auto& edge : floor.value("mesh", nlohmann::json::object()).value("edges", none))
            withSections += !edge.value("hli", none).empty() ? 1 : 0;
    }
    return {thick, withSections};
}

// The first room's fill on screen: the width between the first two wall
// bands of the row over the height between the wall bands of the column
// through its middle; 0 when they are not found.
double FirstRoomAspect(ProgramSession& session, int row, int width)
{
    auto bands = [](const std::vector<uint32_t>& pixels) {
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < int(pixels.size()); ++i) {
            if (!IsWallPixel(pixels[std::size_t(i)]))
                continue;
            if (!found.empty() && found.back().second == i - 1)
                found.back().second = i;
            else
                found.emplace_back(i, i);
        }
        return found;
    };
    const auto across = bands(session.m_Row(0, row, width));
    if (across.size() < 2)
        return 0.0;
    const int left = across[0].second + 1;
    const int right = across[1].first;
    const int middle = (left + right) / 2;
    std::vector<uint32_t> column;
    for (int y = 0; y < 1000; ++y)
        column.push_back(session.m_Pixel(middle, y));
    const auto down = bands(column);
    for (std::size_t i = 0; i + 1 < down.size(); ++i)
        if (down[i].second < row && down[i + 1].first > row)
            return double(right - left) / double(down[i + 1].first - down[i].second - 1);
    return 0.0;
}

TEST_F(ProgramEndToEnd, ASharedWallDraggedMovesInBothRooms)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json plan = TwoRoomsWithWallData();
    const std::string path = session.m_Work() + "/Walls.json";
    std::ofstream(path) << plan.dump();
    Child program;
    session.m_Start(program, {path});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    const int row = 365;
    const FittedPlan fitted = FindFittedPlan(session, row, 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    ASSERT_GT(fitted.scale, 0.02);
    const int column = SharedWallColumn(session, row, fitted.first, fitted.scale);
    ASSERT_GT(column, 0) << session.m_Diagnostics();
    EXPECT_TRUE(IsWallPixel(session.m_Pixel(column, row)));
    EXPECT_FALSE(IsWallPixel(session.m_Pixel(column + 40, row)));

    const double before = FirstRoomAspect(session, row, fitted.width);
    EXPECT_NEAR(before, 4000.0 / 3000.0, 0.04);
    DragTheSharedWall(session, column, row, 40);
    nlohmann::json saved;
    const auto end = Clock::now() + std::chrono::seconds(20);
    std::vector<int> left;
    std::vector<int> right;
    while (Clock::now() < end) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty() && saved["floors"][0]["rooms"].size() == 2) {
            left = WallCornerXs(saved["floors"][0]["rooms"][0]);
            right = WallCornerXs(saved["floors"][0]["rooms"][1]);
            if (std::find(left.begin(), left.end(), 4000) == left.end())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(left.empty()) << session.m_Diagnostics();
    const double expected = 40.0 / fitted.scale;
    const int leftRight = *std::max_element(left.begin(), left.end());
    const int rightLeft = *std::min_element(right.begin(), right.end());
    // Both rooms' sides along the wall moved by the same distance, 40 pixels'
    // worth (the fitted scale is read off the screen to a pixel or two).
    EXPECT_NEAR(leftRight - 4000, rightLeft - 4100, 1.0);
    EXPECT_NEAR(leftRight - 4000, expected, expected * 0.08) << session.m_Diagnostics();
    EXPECT_EQ(WallDataCounts(saved), WallDataCounts(plan));

    // On screen the first room's fill keeps to its walls: its width against
    // its height is that of the saved room (the view may have been fitted
    // anew after the change).
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const double after = FirstRoomAspect(session, row, fitted.width);
    EXPECT_NEAR(after, leftRight / 3000.0, 0.04) << "before " << before << "\n" << session.m_Diagnostics();
    session.m_RequestClose(session.m_ProgramWindows().front());
}

TEST_F(ProgramEndToEnd, ADoorIsSelectedByAClickAndMovedByADragAlongItsWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    SetTheDoor(plan, doors);
    ASSERT_EQ(doors.size(), 1u);
    const std::string path = session.m_Work() + "/Door.json";
    std::ofstream(path) << plan.dump();
    Child program;
    session.m_Start(program, {path});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    // The plan's walls along a row through both rooms: room one's left wall
    // (plan x 0) to room two's right wall (plan x 7100).
    const int row = 365;
    const FittedPlan fitted = FindFittedPlan(session, row, 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    // The first wall runs along the room's top: its dark band in a column
    // away from the door.
    const auto [top, bottom] = WallBandInColumn(session, first + int(500 * scale), 0, row);
    ASSERT_LT(top, row);
    const int wallY = (top + bottom) / 2;
    const int doorX = first + int(2000 * scale);
    const int span = int(900 * scale);
    const int leftEnd = doorX - span / 2;
    const int rightEnd = doorX + span / 2;
    const int bandTop = std::max(0, top - span);
    const int bandBottom = bottom + span;
    EXPECT_EQ(HandlePixelsInColumn(session, leftEnd, bandTop, bandBottom), 0)
        << "no handles before the click; see " << session.m_SaveScreenshot("door-before-click");

    // A click on the door: it is drawn selected (red) with its end handles.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int red = 0;
    for (const uint32_t pixel : session.m_Row(leftEnd, wallY, span))
        if ((pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60)
            ++red;
    int redAround = red;
    for (int y = bandTop; y <= bandBottom && redAround == 0; y += 2)
        for (const uint32_t pixel : session.m_Row(leftEnd, y, span))
            if ((pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60)
                ++redAround;
    EXPECT_GT(redAround, 0) << "the door is drawn selected\n" << session.m_Diagnostics();
    int leftHandle = 0;
    int rightHandle = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        leftHandle += HandlePixelsInColumn(session, leftEnd + dx, bandTop, bandBottom);
        rightHandle += HandlePixelsInColumn(session, rightEnd + dx, bandTop, bandBottom);
    }
    EXPECT_GT(leftHandle, 0) << "the start end's handle";
    EXPECT_GT(rightHandle, 0) << "the far end's handle";

    // A press on the door and a move of 60 pixels along its wall.
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY),
                                  "mousedown", "1"};
    for (int step = 1; step <= 6; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(doorX + 10 * step), std::to_string(wallY)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);
    const auto end = Clock::now() + std::chrono::seconds(20);
    int moved = 2000;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1 && (*found[0])["onSide"].is_number_integer())
            moved = (*found[0])["onSide"].get<int>();
        if (moved != 2000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_NEAR(moved, 2000 + 60.0 / scale, 10.0 / scale) << session.m_Diagnostics();
}

// A plan of one 4000 x 3000 room with a door 900 wide in the middle of its
// top wall: the door pressed and dragged across the room onto the bottom
// wall stands on that wall where it was dropped, as the newest auto-save
// shows, with its width and on the room's side of the wall.
TEST_F(ProgramEndToEnd, ADoorDraggedAcrossTheRoomGoesOntoTheOppositeWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    rooms.erase(1);
    // Only the door stays on the room's walls.
    auto& items = rooms[0]["items"];
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].is_object() && items[i].value("itemType", -1) != 6)
            items.erase(i);
    std::vector<nlohmann::json*> doors;
    SetTheDoor(plan, doors);
    ASSERT_EQ(doors.size(), 1u);
    const int bottomWallId = WallIdAtCorner(rooms[0], 4000, 3000);
    ASSERT_NE(bottomWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    // The room's left and right walls along a row through it.
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Door in one room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    // The top and bottom walls' dark bands in a column away from the door.
    const int column = first + int(500 * scale);
    const auto [top, topEnd] = WallBandInColumn(session, column, 0, row);
    ASSERT_LT(top, row);
    constexpr int kScreenBottom = 1000;
    const auto [bottom, bottomEnd] = WallBandInColumn(session, column, topEnd + 5, kScreenBottom);
    ASSERT_LT(bottom, kScreenBottom) << session.m_Diagnostics();
    const int wallY = (top + topEnd) / 2;
    const int dropY = (bottom + bottomEnd) / 2;
    const int doorX = first + int(2000 * scale);
    const int dropX = first + int(1500 * scale);

    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY),
                                  "mousedown", "1"};
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove",
                                 std::to_string(doorX + (dropX - doorX) * step / kSteps),
                                 std::to_string(wallY + (dropY - wallY) * step / kSteps)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);

    const auto end = Clock::now() + std::chrono::seconds(20);
    nlohmann::json door;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1 && (*found[0]).value("wallId", -1) == bottomWallId) {
            door = *found[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(door.is_object()) << "the door is on the bottom wall\n" << session.m_Diagnostics();
    // The bottom wall runs from (4000, 3000) to (0, 3000): the drop at plan
    // x 1500 is 2500 along it.
    EXPECT_NEAR(door["onSide"].get<int>(), 2500, 10.0 / scale);
    EXPECT_EQ(door["size"].get<int>(), 900);
    EXPECT_EQ(door["isOuter"].get<int>(), 0);
}

// ---- rooms -----------------------------------------------------------------------------------

// The corners of the room's walls in the plan's JSON, in wall order.
std::vector<std::pair<int, int>> WallCorners(const nlohmann::json& room)
{
    std::vector<std::pair<int, int>> corners;
    if (room.is_object() && room.contains("walls") && room["walls"].is_array())
        for (const auto& wall : room["walls"])
            if (wall.is_object() && wall.contains("corner"))
                corners.emplace_back(wall["corner"].value("x", 0), wall["corner"].value("y", 0));
    return corners;
}

// The floor mesh's vertex positions from the floor's JSON ("x,y,edge"
// entries separated by spaces).
std::vector<std::pair<double, double>> MeshVertexPositions(const nlohmann::json& floor)
{
    std::vector<std::pair<double, double>> positions;
    if (!floor.contains("mesh") || !floor["mesh"].contains("vertices"))
        return positions;
    const std::string text = floor["mesh"]["vertices"].get<std::string>();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(at, end - at);
        at = end + 1;
        const std::size_t comma = entry.find(',');
        const std::size_t second = entry.find(',', comma + 1);
        if (comma == std::string::npos || second == std::string::npos)
            continue;
        double x = 0.0;
        double y = 0.0;
        std::from_chars(entry.data(), entry.data() + comma, x);
        std::from_chars(entry.data() + comma + 1, entry.data() + second, y);
        positions.emplace_back(x, y);
    }
    return positions;
}

// The two-room plan; a press on the second room's outside top-right corner
// (away from the toolbars at the window's left), a move of 30 pixels outward
// in x and y and a release: the newest auto-save has that corner moved by the
// pixels' plan units (both walls meeting there ending at the same place), the
// room's other corners and the other room unchanged, and the screen shows
// room fill where the corner's walls stood.
TEST_F(ProgramEndToEnd, AnOutsideCornerDraggedOutMovesItsWalls)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json plan = tarvex_test::TwoRoomPlanJson();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Corner.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    ASSERT_GT(fitted.scale, 0.02);
    // The room's inside corner (plan 7100, 0): the inner edges of the right
    // wall along the row and of the top wall down a column through the room.
    int insideX = fitted.last;
    while (insideX > fitted.first && IsWallPixel(session.m_Pixel(insideX, row)))
        --insideX;
    const auto [top, insideY] = WallBandInColumn(session, fitted.first + int(5600 * fitted.scale), 0, row);
    ASSERT_LT(top, row) << session.m_Diagnostics();
    // Sample points on the diagonal out of the corner, inside the walls.
    std::vector<std::pair<int, int>> samples;
    for (int k = 3; k <= 12; ++k)
        if (IsWallPixel(session.m_Pixel(insideX + k, insideY - k)))
            samples.emplace_back(insideX + k, insideY - k);
    ASSERT_FALSE(samples.empty()) << session.m_Diagnostics();

    // The mesh's corner lies half an inside wall out of the room's corner.
    const int pressX = insideX + int(std::lround(50 * fitted.scale));
    const int pressY = insideY - int(std::lround(50 * fitted.scale));
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(pressX), std::to_string(pressY),
                                  "mousedown", "1"};
    for (int step = 1; step <= 3; ++step)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(pressX + 10 * step),
                                 std::to_string(pressY - 10 * step)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    session.m_Run(drag);

    const auto before = WallCorners(plan["floors"][0]["rooms"][1]);
    const auto otherBefore = WallCorners(plan["floors"][0]["rooms"][0]);
    ASSERT_NE(std::find(before.begin(), before.end(), std::pair{7100, 0}), before.end());
    nlohmann::json saved;
    std::vector<std::pair<int, int>> after;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty() && saved["floors"][0]["rooms"].size() == 2) {
            after = WallCorners(saved["floors"][0]["rooms"][1]);
            if (std::find(after.begin(), after.end(), std::pair{7100, 0}) == after.end())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(after.size(), before.size()) << session.m_Diagnostics();
    // The floor mesh's corner (half an inside wall out of the room's corner)
    // moved by the pixels' plan units out in x and in y (the vertex goes to
    // the pointer, which was pressed up to a pixel or two off it): both walls
    // meeting there end at the one moved vertex. Every other vertex stayed.
    const auto vertices = MeshVertexPositions(saved["floors"][0]);
    const double expected = 30.0 / fitted.scale;
    int moved = 0;
    for (const auto& [x, y] : vertices) {
        if (std::fabs(x - 7150.0) < 0.5 && std::fabs(y + 50.0) < 0.5)
            ADD_FAILURE() << "the corner stayed";
        if (x < 7150.5)
            continue;
        ++moved;
        EXPECT_NEAR(x - 7150.0, -50.0 - y, 2.0 / fitted.scale);
        EXPECT_NEAR(x - 7150.0, expected, expected * 0.08 + 1.0 / fitted.scale) << session.m_Diagnostics();
        EXPECT_NEAR(-50.0 - y, expected, expected * 0.08 + 1.0 / fitted.scale) << session.m_Diagnostics();
    }
    EXPECT_EQ(moved, 1) << session.m_Diagnostics();
    // The room's corner took the move (its inner corner, inset from the
    // slanted walls, moves a little differently).
    EXPECT_EQ(std::count(after.begin(), after.end(), std::pair{7100, 0}), 0);
    EXPECT_EQ(WallCorners(saved["floors"][0]["rooms"][0]), otherBefore);

    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    int filled = 0;
    for (const auto& [x, y] : samples)
        filled += IsWallPixel(session.m_Pixel(x, y)) ? 0 : 1;
    EXPECT_GT(filled, 0) << session.m_Diagnostics();
    session.m_RequestClose(session.m_ProgramWindows().front());
}

constexpr int kScreenHeight = 1024;

// Of a block of pixels around the point, how many have the colour.
int PixelsOfColour(ProgramSession& session, int x, int y, uint32_t colour)
{
    int count = 0;
    for (int row = y - 4; row <= y + 4; ++row)
        for (const uint32_t pixel : session.m_Row(x - 4, row, 9))
            count += pixel == colour ? 1 : 0;
    return count;
}

// With "/allowRoomDragging", the second room of the plan, which keeps the
// outline it was drawn from, is held for 1.5 s and dragged 1000 plan units
// down: the room editor makes it again there. The newest auto-save holds its
// walls moved by the drag (within the snapping), and the window shows its
// fill at the new place and the background at the old.
TEST_F(ProgramEndToEnd, ARoomHeldAndDraggedIsMadeAgainWhereItWasDropped)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {"/allowRoomDragging", session.m_WritePlan(tarvex_test::TwoRoomPlanJsonWithMovableRoom())});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int row = 365;
    const FittedPlan fitted = FindFittedPlan(session, row, 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const auto planX = [&](double x) { return fitted.first + int(x * scale); };
    // The second room's top wall in a column through it: plan y 0 is the
    // row under its band.
    const int column = planX(5000);
    const auto [top, topEnd] = WallBandInColumn(session, column, 0, row);
    ASSERT_LT(top, row);
    const auto planY = [&, topEnd = topEnd](double y) { return topEnd + int(y * scale); };
    const uint32_t fill = session.m_Pixel(column, planY(400));
    ASSERT_NE(fill, session.m_Pixel(5, 5));

    const int pressX = planX(5600);
    const int pressY = planY(1500);
    const int drop = int(1000 * scale);
    std::vector<std::string> drag{"/usr/bin/xdotool", "mousemove", std::to_string(pressX), std::to_string(pressY),
                                  "mousedown", "1", "sleep", "1.5"};
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(pressX), std::to_string(pressY + drop * step / kSteps),
                                 "sleep", "0.05"});
    drag.insert(drag.end(), {"sleep", "0.3", "mouseup", "1"});
    session.m_Run(drag);

    const auto end = Clock::now() + std::chrono::seconds(20);
    std::vector<std::pair<int, int>> moved;
    while (Clock::now() < end) {
        const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.is_object() && saved.contains("floors"))
            for (const auto& room : saved["floors"][0]["rooms"]) {
                const auto corners = WallCorners(room);
                if (corners.size() == 4 && corners.front().first == 4100 && corners.front().second != 0)
                    moved = corners;
            }
        if (!moved.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(moved.size(), 4u) << "the room was made again at its new place\n" << session.m_Diagnostics();
    // The drag's length in plan units, within the snapping (71 pixels' worth
    // of plan units at most, 10 pixels here).
    const int dy = moved.front().second;
    EXPECT_NEAR(dy, 1000, 10.0 / scale);
    const std::vector<std::pair<int, int>> expected{{4100, dy}, {7100, dy}, {7100, dy + 3000}, {4100, dy + 3000}};
    EXPECT_EQ(moved, expected);

    // The window is fitted to the moved room, the current room now. The
    // first room stays where it was: its top and bottom walls in a column
    // near the window's left give the new scale, its right wall the place.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const int left = 100;
    const auto [topStart, firstTop] = WallBandInColumn(session, left, 0, kScreenHeight);
    const int firstBottom = WallBandInColumn(session, left, firstTop + 5, kScreenHeight).first;
    ASSERT_LT(firstBottom, kScreenHeight) << session.m_Diagnostics();
    const double after = double(firstBottom - firstTop) / 3000.0;
    ASSERT_GT(after, 0.02);
    const auto afterY = [&, firstTop = firstTop](double y) { return firstTop + int(y * after); };
    // Along the row at plan y 500, right of the first room's right wall.
    const std::vector<uint32_t> pixels = session.m_Row(0, afterY(500), fitted.width);
    // The wall is the first run of dark pixels at least five wide (text is
    // thinner).
    int wall = left;
    int run = 0;
    for (; wall < fitted.width && run < 5; ++wall)
        run = IsWallPixel(pixels[std::size_t(wall)]) ? run + 1 : 0;
    ASSERT_LT(wall, fitted.width - 1) << session.m_Diagnostics();
    const int oldPlace = wall + int(1000 * after);
    // Where its top was, the plan's background (greys lighter or darker
    // with the offers drawn over it), none of the room's fill; below the
    // first room, the fill.
    EXPECT_EQ(PixelsOfColour(session, oldPlace, afterY(500), fill), 0) << "the background at the old place";
    const uint32_t old = session.m_Pixel(oldPlace, afterY(500));
    EXPECT_TRUE((old >> 16) == (old & 0xFF) && (old & 0xFF) > 0x80) << "a grey, not " << old;
    EXPECT_GT(PixelsOfColour(session, oldPlace, afterY(dy + 2500), fill), 60) << "the fill at the new place";
}

// ---- the item catalogue ----------------------------------------------------------------------

// Pixels that differ between two runs of the same screen rows.
int ChangedPixels(const std::vector<std::vector<uint32_t>>& before, const std::vector<std::vector<uint32_t>>& after)
{
    int changed = 0;
    for (std::size_t row = 0; row < before.size() && row < after.size(); ++row)
        for (std::size_t i = 0; i < before[row].size() && i < after[row].size(); ++i)
            if (before[row][i] != after[row][i])
                ++changed;
    return changed;
}

// The two-room plan cut to its first room (4000 x 3000), without items.
nlohmann::json OneRoomPlanWithoutItems()
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    rooms.erase(1);
    rooms[0]["items"] = nlohmann::json::array();
    return plan;
}

// The only door of the newest auto-save once there is one, within 20
// seconds; null when none came.
nlohmann::json WaitForTheOnlyDoor(ProgramSession& session)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1)
            return *found[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return nullptr;
}

// The screen rows under a wall (its band ending at topEnd) where a door
// `span` pixels wide centred at x swings into the room, every third row.
std::vector<std::vector<uint32_t>> DoorSwingRows(ProgramSession& session, int x, int topEnd, int span)
{
    std::vector<std::vector<uint32_t>> rows;
    for (int y = topEnd + 2; y < topEnd + span; y += 3)
        rows.push_back(session.m_Row(x - span / 2, y, span));
    return rows;
}

// A plan of one 4000 x 3000 room without items: with the pointer over the
// room, the key D starts a single door; moved onto the top wall it shows
// there, and a click puts it on that wall at the click, as wide as the
// single-door default, as the newest auto-save shows; it is drawn there.
TEST_F(ProgramEndToEnd, TheKeyDAddsASingleDoorWhereTheWallIsClicked)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json plan = OneRoomPlanWithoutItems();
    const nlohmann::json& room = plan["floors"][0]["rooms"][0];
    const int topWallId = WallIdAtCorner(room, 0, 0);
    ASSERT_NE(topWallId, -1) << room["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "One room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const int column = first + int(500 * scale);
    const std::pair<int, int> band = WallBandInColumn(session, column, 0, row);
    ASSERT_LT(band.first, row);
    const int topEnd = band.second;
    const int wallY = (band.first + topEnd) / 2;
    const int doorX = first + int(2000 * scale);
    const int span = int(762 * scale);
    // The rows under the wall where the door swings into the room.
    const auto sample = [&] { return DoorSwingRows(session, doorX, topEnd, span); };
    const auto before = sample();

    // The pointer over the middle of the room, the key D, then a move onto
    // the top wall (the ghost shows the door there) and a click.
    const int middleY = wallY + int(1500 * scale);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(middleY), "sleep", "0.3",
                   "key", "d", "sleep", "0.5"});
    std::vector<std::string> move{"/usr/bin/xdotool"};
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(doorX),
                                 std::to_string(middleY + (wallY + 2 - middleY) * step / kSteps), "sleep", "0.05"});
    move.insert(move.end(), {"sleep", "0.5", "click", "1"});
    session.m_Run(move);

    const nlohmann::json door = WaitForTheOnlyDoor(session);
    ASSERT_TRUE(door.is_object()) << "a door was added\n" << session.m_Diagnostics();
    EXPECT_EQ(door.value("subType", -1), 0) << door.dump();
    EXPECT_EQ(door.value("wallId", -1), topWallId) << door.dump();
    EXPECT_NEAR(door["onSide"].get<int>(), 2000, 10.0 / scale) << door.dump();
    EXPECT_EQ(door["size"].get<int>(), 762) << door.dump();
    // Its drawing: the door's pixels under the wall have changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(ChangedPixels(before, sample()), span / 2) << session.m_Diagnostics();
}

// ---- the item toolbar ------------------------------------------------------------------------

// The item toolbars' background.
constexpr uint32_t kToolbarGrey = 0xBFBFBF;

// A plan of one 4000 x 3000 room without items: the main item toolbar runs
// across the top of the window. The pointer resting on its doors button
// opens the doors sub-toolbar under it; a click on the single door there and
// then a click on the room's top wall put a single door on that wall, as the
// newest auto-save shows, and it is drawn there.
TEST_F(ProgramEndToEnd, TheDoorsButtonOpensItsPanelAndItsSingleDoorGoesOntoTheClickedWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json plan = OneRoomPlanWithoutItems();
    const nlohmann::json& room = plan["floors"][0]["rooms"][0];
    const int topWallId = WallIdAtCorner(room, 0, 0);
    ASSERT_NE(topWallId, -1) << room["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "One room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);

    // The toolbar: 62 pixels high across the window, its empty last column
    // beyond the groups' 667 pixels.
    EXPECT_EQ(session.m_Pixel(700, 30), kToolbarGrey) << session.m_Diagnostics();
    EXPECT_EQ(session.m_Pixel(fitted.width - 5, 58), kToolbarGrey);
    EXPECT_NE(session.m_Pixel(fitted.width - 5, 70), kToolbarGrey);

    // Points of the doors panel (0..360 by 55..355 in the window) that no
    // button covers.
    const std::vector<std::pair<int, int>> panel = {{5, 70}, {355, 200}, {180, 128}, {10, 350}, {300, 345}};
    for (const auto& [x, y] : panel)
        EXPECT_NE(session.m_Pixel(x, y), kToolbarGrey) << "before: " << x << "," << y;
    // The pointer rests on the doors button.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "20", "40", "sleep", "0.1", "mousemove", "27", "30", "sleep",
                   "1"});
    for (const auto& [x, y] : panel)
        EXPECT_EQ(session.m_Pixel(x, y), kToolbarGrey) << "the doors panel at " << x << "," << y << "\n"
                                                       << session.m_Diagnostics();

    // The room's top wall, below the panel's reach: its dark band in a
    // column right of the panel.
    const int doorX = fitted.first + int(3000 * scale);
    ASSERT_GT(doorX, 400) << "the wall is clear of the doors panel";
    const std::pair<int, int> band = WallBandInColumn(session, doorX + int(300 * scale), 70, row);
    ASSERT_LT(band.first, row) << session.m_Diagnostics();
    const int topEnd = band.second;
    const int wallY = (band.first + topEnd) / 2;
    const int span = int(762 * scale);
    const auto sample = [&] { return DoorSwingRows(session, doorX, topEnd, span); };
    const auto before = sample();

    // Down into the panel, a click on the single door (row 1, cell 1), then
    // the door's ghost over the room and onto the wall, and a click there.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "27", "60", "sleep", "0.1", "mousemove", "60", "92", "sleep",
                   "0.3", "click", "1", "sleep", "0.3"});
    const int middleY = wallY + int(1500 * scale);
    std::vector<std::string> move{"/usr/bin/xdotool"};
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(60 + (doorX - 60) * step / kSteps),
                                 std::to_string(92 + (middleY - 92) * step / kSteps), "sleep", "0.05"});
    for (int step = 1; step <= kSteps / 2; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(doorX),
                                 std::to_string(middleY + (wallY + 2 - middleY) * step / (kSteps / 2)), "sleep",
                                 "0.05"});
    move.insert(move.end(), {"sleep", "0.5", "click", "1"});
    session.m_Run(move);

    const nlohmann::json door = WaitForTheOnlyDoor(session);
    ASSERT_TRUE(door.is_object()) << "a door was added\n" << session.m_Diagnostics();
    EXPECT_EQ(door.value("subType", -1), 0) << door.dump();
    EXPECT_EQ(door.value("wallId", -1), topWallId) << door.dump();
    EXPECT_NEAR(door["onSide"].get<int>(), 3000, 10.0 / scale) << door.dump();
    // Its drawing: the door's pixels under the wall have changed; the panel
    // has closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(ChangedPixels(before, sample()), span / 2) << session.m_Diagnostics();
    EXPECT_NE(session.m_Pixel(355, 200), kToolbarGrey);
}

// ---- lines and SVG items ------------------------------------------------------------------------

// One 4000 x 3000 room with a "fire-door" SVG item in the middle of its top
// wall and a line across the room's lower half, from (500, 2200) to
// (2000, 2200), 20 thick.
nlohmann::json LineAndSignPlan()
{
    tarvex_test::FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto room = p.addRectangle(*floor, 0, 0, 4000, 3000);
    auto line = std::make_shared<Tarvex::RoomItemLine>(room, p.plan.get(), 0);
    line->m_id = p.plan->m_TakeItemId();
    line->m_SetWall(room->m_walls.front());
    line->m_absAnchor = CMPoint(500, 2200);
    line->m_SetEndFromAnchor(CMPoint(1500, 0));
    line->m_RecalculatePosition();
    room->m_items.push_back(line);
    auto sign = std::make_shared<RoomItemSvg>(room, p.plan.get(), nullptr, "fire-door");
    sign->m_id = p.plan->m_TakeItemId();
    sign->m_SetWall(room->m_walls.front());
    sign->m_onSide = 2000;
    sign->m_size = 637;
    sign->m_depth = 641;
    sign->m_RecalculatePosition();
    room->m_items.push_back(sign);
    nlohmann::json plan = p.plan->m_SaveDataToJson();
    for (auto& stored : plan["floors"])
        stored.erase("mesh");
    return plan;
}

// The sign's dark blue disc (0x000D86) as the screen shows it.
bool IsSignPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 60 && g < 70 && b > 100;
}

// The line's default dark grey (0x404040) on the room's white, softened at
// its edges.
bool IsLinePixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 0xA0 && std::abs(r - g) < 16 && std::abs(g - b) < 16;
}

// Dark text or rules on the light menu.
bool IsInkPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r + g + b < 360;
}

// The menu's fill (0xF0F0FF).
bool IsMenuPixel(uint32_t pixel) { return pixel == 0xF0F0FF; }

// The thickness of the line in the newest auto-save (0 while none).
int SavedLineThickness(ProgramSession& session)
{
    nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
    std::vector<nlohmann::json*> lines;
    FindItems(saved, 46, lines);
    if (lines.size() != 1 || !lines[0]->contains("line"))
        return 0;
    return (*lines[0])["line"].value("thickness", 0);
}

// The plan's "fire-door" sign is drawn from its symbol: its disc shows under
// the top wall. A click on the line opens the line's menu beside it, and its
// "Thicker" row makes the line 30 thick, as the newest auto-save shows.
TEST_F(ProgramEndToEnd, ASignIsDrawnAndALineIsMadeThickerThroughItsMenu)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const FittedPlan fitted = StartOnPlan(session, program, LineAndSignPlan(), "Sign and line.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const int first = fitted.first;
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The top wall's band in a column away from the sign.
    const auto [top, bottom] = WallBandInColumn(session, first + int(500 * scale), 0, 365);
    ASSERT_LT(top, 365);
    const int wallY = (top + bottom) / 2;

    // The disc, 636 across with its centre about 320 below the wall: sample
    // columns across its middle, each with the disc's blue a little below
    // the wall (the white letters lie above and below its middle).
    int columnsWithSign = 0;
    for (const int dx : {-200, -100, 0, 100, 200}) {
        const int x = first + int((2000 + dx) * scale);
        int found = 0;
        for (int y = wallY; y < wallY + int(700 * scale); ++y)
            if (IsSignPixel(session.m_Pixel(x, y)))
                ++found;
        if (found > int(100 * scale))
            ++columnsWithSign;
    }
    EXPECT_EQ(columnsWithSign, 5) << "the fire-door sign's disc\n" << session.m_Diagnostics();

    // The line as drawn (0x404040): its row in a column a quarter of the way
    // along it (the size label sits in its middle), and its right end.
    const int lineX = first + int(875 * scale);
    int lineY = -1;
    for (int y = wallY + int(1800 * scale); y < wallY + int(2600 * scale) && lineY < 0; ++y)
        if (IsLinePixel(session.m_Pixel(lineX, y)))
            lineY = y;
    ASSERT_GE(lineY, 0) << "the line is drawn\n" << session.m_Diagnostics();
    int lineEndX = lineX;
    for (int x = lineX; x < lineX + int(2000 * scale); ++x)
        if (IsLinePixel(session.m_Pixel(x, lineY)))
            lineEndX = x;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(lineX), std::to_string(lineY), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The menu stands to the right of the line: its left edge, then its rows.
    int menuLeft = -1;
    for (int x = lineEndX; x < lineEndX + 200 && menuLeft < 0; ++x) {
        int fill = 0;
        for (int y = 0; y < 1000; y += 4)
            if (IsMenuPixel(session.m_Pixel(x, y)))
                ++fill;
        if (fill > 30)
            menuLeft = x;
    }
    ASSERT_GE(menuLeft, 0) << "the line's menu\n" << session.m_Diagnostics();
    // Its first and last rows in a column right of the texts (the tick
    // boxes' images stand out at its left; separators cross it).
    const int inside = menuLeft + 100;
    int menuTop = -1;
    int menuBottom = -1;
    for (int y = 0; y < 1000; ++y)
        if (IsMenuPixel(session.m_Pixel(inside, y))) {
            if (menuTop < 0)
                menuTop = y;
            menuBottom = y;
        }
    // Bands of ink at least four rows high are the rows' texts: "Line",
    // "Arrows...", "Colour...", then "Thicker".
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = menuTop; y <= menuBottom + 1; ++y) {
        bool ink = false;
        if (y <= menuBottom)
            for (const uint32_t pixel : session.m_Row(menuLeft + 28, y, 40))
                if (IsInkPixel(pixel)) {
                    ink = true;
                    break;
                }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            if (y - start >= 4)
                bands.emplace_back(start, y);
            start = -1;
        }
    }
    ASSERT_GE(bands.size(), 4u) << menuTop << ".." << menuBottom;
    EXPECT_NE(SavedLineThickness(session), 30) << "not thicker yet";
    const int thickerY = (bands[3].first + bands[3].second) / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(menuLeft + 40), std::to_string(thickerY), "sleep",
                   "0.3", "click", "1"});
    const auto end = Clock::now() + std::chrono::seconds(20);
    int thickness = 0;
    while (Clock::now() < end && thickness != 30) {
        thickness = SavedLineThickness(session);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(thickness, 30) << session.m_Diagnostics();
}

// ---- windows and the water cylinder -----------------------------------------------------------

// A plan of one 4000 x 3000 room without items: the key W starts the
// ordinary window; moved onto the room's top wall (an outer wall) and
// clicked, the window stands there with the window editor's width for the
// free stretch (3800 between the end clearances, longer than 2500: the
// window's own 1000, centred at the click), as the newest auto-save shows;
// the screenshot shows it drawn.
TEST_F(ProgramEndToEnd, TheKeyWPlacesAWindowAsWideAsItsEditorGivesTheFreeStretch)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    rooms.erase(1);
    rooms[0]["items"] = nlohmann::json::array();
    const int topWallId = WallIdAtCorner(rooms[0], 0, 0);
    ASSERT_NE(topWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Window room.json", 4000.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const std::pair<int, int> band = WallBandInColumn(session, fitted.first + int(500 * scale), 0, row);
    ASSERT_LT(band.first, row);
    const int wallY = (band.first + band.second) / 2;
    const int windowX = fitted.first + int(1800 * scale);
    const int span = int(1000 * scale);
    // The wall band where the window is drawn.
    const auto sample = [&] {
        std::vector<std::vector<uint32_t>> rows;
        for (int y = band.first; y < band.second; ++y)
            rows.push_back(session.m_Row(windowX - span / 2, y, span));
        return rows;
    };
    const auto before = sample();

    const int middleY = wallY + int(1500 * scale);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(windowX), std::to_string(middleY), "sleep", "0.3",
                   "key", "w", "sleep", "0.5"});
    std::vector<std::string> move{"/usr/bin/xdotool"};
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move.insert(move.end(), {"mousemove", std::to_string(windowX),
                                 std::to_string(middleY + (wallY - middleY) * step / kSteps), "sleep", "0.05"});
    move.insert(move.end(), {"sleep", "0.5", "click", "1"});
    session.m_Run(move);

    const auto end = Clock::now() + std::chrono::seconds(20);
    nlohmann::json window;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 0, found);
        if (found.size() == 1) {
            window = *found[0];
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(window.is_object()) << "a window was added\n" << session.m_Diagnostics();
    EXPECT_EQ(window.value("subType", -1), 0) << window.dump();
    EXPECT_EQ(window.value("wallId", -1), topWallId) << window.dump();
    EXPECT_EQ(window["size"].get<int>(), 1000) << window.dump();
    EXPECT_NEAR(window["onSide"].get<int>(), 1800, 10.0 / scale) << window.dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(ChangedPixels(before, sample()), span / 2) << session.m_Diagnostics();
}

namespace {

int MenuFillPixels(ProgramSession& session, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; y += 2)
        for (const uint32_t pixel : session.m_Row(left, y, width))
            if ((pixel & 0xFFFFFF) == s_menuFillOnScreen)
                ++count;
    return count;
}

} // namespace

// A water cylinder standing in the room against its top wall: a click on it
// opens its menu, Enter runs the menu's first command ("Capacity..."), the
// capacity pad opens and xdotool types 1, 2, 0 and Enter: the newest
// auto-save holds 120 litres in thousandths, and the menu opens again (its
// fill on the screenshot).
TEST_F(ProgramEndToEnd, TheCylindersCapacityIsTypedOnItsPadAndTheMenuReopens)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    FindItems(plan, 6, doors);
    ASSERT_FALSE(doors.empty());
    // The first door becomes the cylinder: same wall and id, its own kind.
    nlohmann::json& cylinder = *doors.front();
    cylinder.erase("roomItemDoor");
    cylinder["itemType"] = 48;
    cylinder["subType"] = -1;
    cylinder["onSide"] = 2000;
    cylinder["size"] = 800;
    cylinder["depth"] = 800;
    cylinder["fromWall"] = 0;
    cylinder["showOnPlanType"] = 0;
    cylinder["scriptName"] = "energy_watercyl";
    cylinder["capacity"] = 0;
    cylinder["specificHeatLoss"] = 0;
    const int id = cylinder["id"].get<int>();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Cylinder.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const std::pair<int, int> band = WallBandInColumn(session, fitted.first + int(500 * scale), 0, row);
    ASSERT_LT(band.first, row);
    const int x = fitted.first + int(2000 * scale);
    const int y = band.second + int(400 * scale);
    const int areaLeft = std::min(fitted.width - 1, x + int(450 * scale));
    const int areaWidth = std::max(1, std::min(fitted.width - areaLeft, 300));
    EXPECT_LT(MenuFillPixels(session, areaLeft, band.first, areaWidth, 200), 20) << "no menu yet";

    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1", "sleep", "1.0", "key", "Return", "sleep", "1.0", "key", "1", "key", "2", "key", "0", "sleep",
                   "0.3", "key", "Return"});

    const auto end = Clock::now() + std::chrono::seconds(20);
    int capacity = -1;
    while (Clock::now() < end) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 48, found);
        for (nlohmann::json* item : found)
            if (item->value("id", -1) == id)
                capacity = item->value("capacity", -1);
        if (capacity == 120000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string items;
    {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 48, found);
        for (nlohmann::json* item : found)
            items += item->dump() + "\n";
        if (found.empty())
            items = saved.is_null() ? "no auto-save" : "no cylinder in the auto-save";
    }
    EXPECT_EQ(capacity, 120000) << items << "\n" << session.m_Diagnostics();
    // The menu opened again beside the cylinder.
    const auto menuEnd = Clock::now() + std::chrono::seconds(5);
    int fill = 0;
    while (Clock::now() < menuEnd && fill < 500) {
        fill = MenuFillPixels(session, areaLeft, band.first, areaWidth, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(fill, 500) << session.m_Diagnostics();
}

// ---- scripts/run.sh --------------------------------------------------------------------------

// The script changes to the checkout's folder before it starts the editor,
// so a plan named relative to the caller's folder is made absolute first.
// It runs here from a copy in a checkout of stand-ins (install, compiler
// cache, cmake and the editor, which writes down its arguments).
// ---- stairs ----------------------------------------------------------------------------------

// A plan of one floor whose second room holds stairs leading up: a click on
// the stairs opens their menu, a click on its first row ("Go upstairs...")
// walks up. The floor above is made (the newest auto-save holds two floors)
// and shown: the rooms' fills are no longer where they were.
TEST_F(ProgramEndToEnd, GoingUpstairsFromStairsMakesTheFloorAbove)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const FittedPlan fitted = StartOnPlan(session, program, tarvex_test::TwoRoomPlanWithStairsJson(), "Stairs.json",
                                          7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const double scale = fitted.scale;
    const auto [top, bottom] = WallBandInColumn(session, fitted.first + int(500 * scale), 0, 365);
    ASSERT_LT(top, 365);
    const int wallY = (top + bottom) / 2;
    const auto screen = [&](int x, int y) {
        return std::make_pair(fitted.first + int(x * scale), wallY + int(y * scale));
    };
    // Sample points in the rooms, clear of the stairs and the items.
    std::vector<std::pair<int, int>> samples = {screen(2000, 2000), screen(3000, 1200), screen(4700, 2000)};
    std::vector<uint32_t> fills;
    for (const auto& [x, y] : samples)
        fills.push_back(session.m_Pixel(x, y));

    // Blue that shows before the menu opens (the room's links above the
    // bottom toolbar) is not the menu's.
    std::vector<std::vector<uint32_t>> before;
    for (int y = 0; y < 1000; ++y)
        before.push_back(session.m_Row(0, y, fitted.width));
    const auto [stairsX, stairsY] = screen(6070, 1250);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(stairsX), std::to_string(stairsY), "click", "1"});
    // The menu opens beside the stairs: its topmost command row is the walk.
    int rowY = -1;
    int rowX = -1;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && rowY < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int y = 0; y < 1000 && rowY < 0; ++y) {
            const std::vector<uint32_t> row = session.m_Row(0, y, fitted.width);
            const std::vector<uint32_t>& earlier = before[std::size_t(y)];
            for (std::size_t x = 0; x < row.size(); ++x)
                if (IsMenuCommandPixel(row[x]) && !(x < earlier.size() && IsMenuCommandPixel(earlier[x]))) {
                    rowY = y;
                    rowX = int(x);
                    break;
                }
        }
    }
    ASSERT_GE(rowY, 0) << "the stairs' menu shows\n" << session.m_Diagnostics();
    // The middle of the row's text: a few pixels below the text's top.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rowX + 10), std::to_string(rowY + 4), "click", "1"});

    std::size_t floors = 1;
    const auto saved = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < saved && floors < 2) {
        nlohmann::json plan = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (plan.is_object() && plan.contains("floors") && plan["floors"].is_array())
            floors = plan["floors"].size();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(floors, 2u) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NE(session.m_Pixel(samples[i].first, samples[i].second), fills[i])
            << "sample " << i << " still shows the room below";
}

// ---- room title menus ------------------------------------------------------------------------

// Clicks the band's text.
void ClickBand(ProgramSession& session, const TextBand& band)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(band.left + 10),
                   std::to_string((band.top + band.bottom) / 2), "click", "1"});
}

// Two taps on the second room open its title menu (its fill on the screen);
// a click on its last row, "Delete room", takes the room away: the newest
// auto-save holds one room and the room's fill is gone from the screen. Then
// the remaining room's group menu, "Other...", and "Annexe" typed into the
// dialog's text box with Enter: the auto-save holds the group with the room
// in it, and the dialog's pixels are gone.
TEST_F(ProgramEndToEnd, ARoomIsDeletedAndAnotherNamedIntoAGroupThroughItsTitleMenus)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const FittedPlan fitted
        = StartOnPlan(session, program, tarvex_test::TwoRoomPlanJsonWithoutMeshes(), "Two rooms.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const auto [top, bottom] = WallBandInColumn(session, fitted.first + int(500 * scale), 0, 365);
    ASSERT_LT(top, 365);
    const int wallY = (top + bottom) / 2;
    const auto screen = [&](int x, int y) {
        return std::make_pair(fitted.first + int(x * scale), wallY + int(y * scale));
    };
    // Sample points in the second room, clear of its title and items.
    const std::vector<std::pair<int, int>> planSamples = {{4700, 2000}, {4700, 700}, {6700, 2600}};
    std::vector<std::pair<int, int>> samples;
    for (const auto& [x, y] : planSamples)
        samples.push_back(screen(x, y));
    std::vector<uint32_t> fills;
    for (const auto& [x, y] : samples)
        fills.push_back(session.m_Pixel(x, y));
    const int height = std::min(kScreenHeight, 1000);
    ASSERT_LT(MenuBox(session, fitted.width, height)[2], 0) << "no menu yet";

    const auto [tapX, tapY] = samples.front();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(tapX), std::to_string(tapY), "click", "1", "sleep",
                   "0.8", "click", "1"});
    std::array<int, 4> box = WaitForMenu(session, fitted.width, height, 100);
    ASSERT_GT(box[3] - box[1], 100) << "the title menu shows\n" << session.m_Diagnostics();
    // Its last command row, "Delete room": the lowest text of a command.
    int rowY = -1;
    int rowX = -1;
    for (int y = box[3]; y > box[1] && rowY < 0; --y) {
        const std::vector<uint32_t> row = session.m_Row(box[0], y, box[2] - box[0] + 1);
        for (std::size_t x = 0; x < row.size(); ++x)
            if (IsMenuCommandPixel(row[x])) {
                rowY = y;
                rowX = box[0] + int(x);
                break;
            }
    }
    ASSERT_GE(rowY, 0) << session.m_Diagnostics();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rowX + 10), std::to_string(rowY - 4), "click", "1"});

    std::size_t rooms = 2;
    const auto saved = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < saved && rooms != 1) {
        nlohmann::json plan = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (plan.is_object() && plan.contains("floors") && plan["floors"].is_array() && !plan["floors"].empty()
            && plan["floors"][0].contains("rooms"))
            rooms = plan["floors"][0]["rooms"].size();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(rooms, 1u) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LT(MenuBox(session, fitted.width, height)[2], 0) << "the menu closed";
    // The view is fitted to the remaining room: where the deleted room's
    // samples fall now, the background, none of the fill.
    const FittedPlan after = FindFittedPlan(session, 365, 4000.0);
    ASSERT_GT(after.scale, 0.02) << session.m_Diagnostics();
    const auto [afterTop, afterBottom] = WallBandInColumn(session, after.first + int(500 * after.scale), 0, 365);
    ASSERT_LT(afterTop, 365);
    const int afterWallY = (afterTop + afterBottom) / 2;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = after.first + int(planSamples[i].first * after.scale);
        const int y = afterWallY + int(planSamples[i].second * after.scale);
        if (x >= after.width)
            continue;
        EXPECT_NE(session.m_Pixel(x, y), fills[i]) << "sample " << i << " still shows the deleted room";
    }

    // The remaining room's title menu, its group row ("Group: Main...", the
    // fourth command from the bottom, above "Solid walls", "Global
    // options..." and "Delete room"), then "Other..." of the group menu
    // (the second from the bottom, above "< Back").
    const int remainingX = after.first + int(1000 * after.scale);
    const int remainingY = afterWallY + int(2200 * after.scale);
    const uint32_t remainingFill = session.m_Pixel(remainingX, remainingY);
    // The room may be the current one already after the deletion: then the
    // first tap opens the menu.
    for (int tap = 0; tap < 2; ++tap) {
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(remainingX), std::to_string(remainingY),
                       "click", "1"});
        box = WaitForMenu(session, after.width, height, 100, 3);
        if (box[3] - box[1] > 100)
            break;
    }
    std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 4u) << session.m_Diagnostics();
    ClickBand(session, bands[bands.size() - 4]);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    box = WaitForMenu(session, after.width, height, 100);
    bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 8u) << "the group menu's radio rows\n" << session.m_Diagnostics();
    ClickBand(session, bands[bands.size() - 2]);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // The dialog dims the view: the room's fill changes under it.
    EXPECT_NE(session.m_Pixel(remainingX, remainingY), remainingFill) << "the dialog shows";
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "60", "Annexe"});
    session.m_Run({"/usr/bin/xdotool", "sleep", "0.3", "key", "Return"});

    bool named = false;
    std::string groups;
    const auto typed = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < typed && !named) {
        nlohmann::json plan = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (plan.is_object() && plan.contains("customSquareAreaGroups")) {
            groups = plan["customSquareAreaGroups"].dump();
            const auto& list = plan["customSquareAreaGroups"];
            for (std::size_t k = 0; k < list.size(); ++k)
                if (list[k] == "Annexe" && plan["floors"][0]["rooms"][0].value("squareAreaGroup", -1) == int(7 + k))
                    named = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(named) << groups << "\n" << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(session.m_Pixel(remainingX, remainingY), remainingFill) << "the dialog's pixels are gone";
}

TEST(RunScript, PathsRelativeToTheCallersFolderReachTheEditorWhole)
{
    std::filesystem::path source = TARVEX_TEST_DATA_DIR;
    while (!source.empty() && !std::filesystem::exists(source / "scripts" / "run.sh") && source != source.parent_path())
        source = source.parent_path();
    ASSERT_TRUE(std::filesystem::exists(source / "scripts" / "run.sh"));

    char folder[] = "/tmp/tarvex-run-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path work = folder;
    const std::filesystem::path checkout = work / "checkout";
    const std::filesystem::path caller = work / "caller";
    const std::filesystem::path standIns = work / "bin";
    for (const auto& made : {checkout / "scripts", checkout / "build/release/Platforms/Gtk", caller / "sub", standIns})
        std::filesystem::create_directories(made);
    std::filesystem::copy_file(source / "scripts" / "run.sh", checkout / "scripts" / "run.sh");
    std::ofstream(checkout / "scripts" / "install-deps.sh") << "true\n";
    std::ofstream(checkout / "scripts" / "ccache-env.sh") << "true\n";
    const auto writeProgram = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << "#!/bin/sh\n" << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    writeProgram(standIns / "cmake", "true\n");
    const std::filesystem::path received = work / "arguments";
    writeProgram(checkout / "build/release/Platforms/Gtk/tarvex",
                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + received.string() + "'; done\n");

    const std::string run = "cd '" + caller.string() + "' && PATH='" + standIns.string()
        + "':\"$PATH\" DISPLAY=:99 bash ../checkout/scripts/run.sh";
    // Without arguments the editor gets none.
    ASSERT_EQ(std::system((run + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(received));
    const std::string command
        = run + " plan.json 'sub/a plan.qvr' ../up.json /full/b.json german /german -x >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(received);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    const std::string from = caller.string() + "/";
    EXPECT_EQ(lines,
              (std::vector<std::string>{from + "plan.json", from + "sub/a plan.qvr", from + "../up.json",
                                        "/full/b.json", "german", "/german", "-x"}));
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

// ---- the wall size entry ---------------------------------------------------------------------

// A plan edited in metres: the first room is selected by a click inside it,
// then a click on its top wall's size label opens the number pad; 3, ".",
// 5 and Return make the wall 3.5 m long. The newest auto-save holds the
// wall's typed size and the room reshaped to it, and the window shows the
// top wall ending earlier.
TEST_F(ProgramEndToEnd, TypingAWallsLengthOnItsSizeLabelReshapesTheRoom)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["editInMetresOrFeet"] = 1;
    auto& rooms = plan["floors"][0]["rooms"];
    const int topWallId = WallIdAtCorner(rooms[0], 0, 0);
    ASSERT_NE(topWallId, -1) << rooms[0]["walls"].dump();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Wall size.json", 7100.0);
    ASSERT_GT(fitted.first, 0) << fitted.width << "\n" << session.m_Diagnostics();

    // A click inside the first room makes it the current room, whose sides
    // show their size labels. The plan opens with that room current, and a
    // tap on the current room opens its title menu over the labels, so a
    // click inside the second room comes first.
    for (const int clickX : {fitted.last - 100, fitted.first + 100}) {
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(clickX), std::to_string(row), "click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    // The room's inside along the row: from its left wall's inner face to
    // the shared wall (4000 plan units).
    const std::vector<uint32_t> pixels = session.m_Row(0, row, fitted.width);
    int x = 0;
    while (x < fitted.width && !IsWallPixel(pixels[std::size_t(x)]))
        ++x;
    while (x < fitted.width && IsWallPixel(pixels[std::size_t(x)]))
        ++x;
    const int innerLeft = x;
    while (x < fitted.width && !IsWallPixel(pixels[std::size_t(x)]))
        ++x;
    const int innerRight = x;
    ASSERT_LT(innerRight, fitted.width) << session.m_Diagnostics();
    const double scale = double(innerRight - innerLeft) / 4000.0;
    ASSERT_GT(scale, 0.02);
    // The top wall's dark band in a column right of the room's middle.
    const auto [top, bottom] = WallBandInColumn(session, innerLeft + int(3000 * scale), 0, row);
    ASSERT_LT(top, row);
    const int wallRowY = (top + bottom) / 2;
    const int rowFrom = std::max(0, innerLeft - 40);
    const std::vector<uint32_t> before = session.m_Row(rowFrom, wallRowY, innerRight - rowFrom);

    // The top wall's label: the first pixels below the wall, at the wall's
    // middle, that differ from the room's fill further down.
    const int middle = (innerLeft + innerRight) / 2;
    const uint32_t fill = session.m_Pixel(middle, bottom + 60);
    int labelY = -1;
    for (int y = bottom + 1; y < bottom + 50 && labelY < 0; ++y)
        if (session.m_Pixel(middle, y) != fill)
            labelY = y;
    ASSERT_GT(labelY, 0) << "no size label below the top wall\n" << session.m_Diagnostics();
    // Inside the label's box (about 18 pixels high).
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(middle), std::to_string(labelY + 6), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_Run({"/usr/bin/xdotool", "key", "--delay", "150", "3", "period", "5", "Return"});

    const auto end = Clock::now() + std::chrono::seconds(20);
    int userSize = 0;
    nlohmann::json saved;
    while (Clock::now() < end && userSize != 3500) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (!saved.is_object())
            continue;
        for (const auto& wall : saved["floors"][0]["rooms"][0]["walls"])
            if (wall.value("id", -1) == topWallId)
                userSize = wall.value("userSize", 0);
    }
    ASSERT_EQ(userSize, 3500) << session.m_Diagnostics();
    // The room reshaped: the top wall 3500 long, one end of it moved, so
    // the room's corners are no longer those drawn.
    const nlohmann::json& walls = saved["floors"][0]["rooms"][0]["walls"];
    std::vector<std::pair<int, int>> corners;
    for (const auto& wall : walls) {
        corners.emplace_back(wall["corner"]["x"].get<int>(), wall["corner"]["y"].get<int>());
        if (wall.value("id", -1) == topWallId) {
            EXPECT_EQ(wall["vector"]["x"], 3500) << walls.dump();
            EXPECT_EQ(wall["vector"]["y"], 0) << walls.dump();
        }
    }
    const std::vector<std::pair<int, int>> drawn{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    EXPECT_NE(corners, drawn) << walls.dump();

    // The window: the top wall's row changed where the wall no longer runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::vector<uint32_t> after = session.m_Row(rowFrom, wallRowY, innerRight - rowFrom);
    int changed = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            ++changed;
    EXPECT_GT(changed, int(300 * scale)) << session.m_Diagnostics();
}


// ---- door menus ------------------------------------------------------------------------------

// The command bands split where a separator lies between them (a gap
// clearly wider than between two rows of one group).
std::vector<std::vector<TextBand>> BandGroups(const std::vector<TextBand>& bands)
{
    std::vector<std::vector<TextBand>> groups;
    int step = 1 << 30;
    for (std::size_t i = 1; i < bands.size(); ++i)
        step = std::min(step, bands[i].top - bands[i - 1].top);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (groups.empty() || bands[i].top - bands[i - 1].top > step + 4)
            groups.emplace_back();
        groups.back().push_back(bands[i]);
    }
    return groups;
}

// A plan whose first room has a single door 900 wide in the middle of its
// top (outside) wall, opening into the room: a click on the door opens its
// menu; a click on "Opens in/out" (the last row of the group before the
// four door settings) swaps it: the newest auto-save holds the door with
// "isOuter" 1, and once the menu is closed the door's swing has left the
// room's side of the wall for the outside.
TEST_F(ProgramEndToEnd, OpensInOutInADoorsMenuSwapsTheSideItOpensTo)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    SetTheDoor(plan, doors);
    ASSERT_EQ(doors.size(), 1u);
    (*doors[0])["isOuter"] = 0;
    Child program;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Door.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << fitted.width << "\n" << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    const std::pair<int, int> band = WallBandInColumn(session, fitted.first + int(500 * scale), 0, 365);
    const int top = band.first;
    const int bottom = band.second;
    ASSERT_LT(top, 365);
    const int wallY = (top + bottom) / 2;
    const int doorX = fitted.first + int(2000 * scale);
    const int span = int(900 * scale);
    // The rows inside the room under the wall and outside above it, within
    // the door's span.
    const auto inside = [&] { return DoorSwingRows(session, doorX, bottom, span); };
    const auto outside = [&] {
        std::vector<std::vector<uint32_t>> rows;
        for (int y = std::max(0, top - span); y < top - 2; y += 3)
            rows.push_back(session.m_Row(doorX - span / 2, y, span));
        return rows;
    };
    const auto insideBefore = inside();
    const auto outsideBefore = outside();

    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(doorX), std::to_string(wallY), "click", "1"});
    const int height = std::min(kScreenHeight, 1000);
    const std::array<int, 4> box = WaitForMenu(session, fitted.width, height, 100);
    ASSERT_GT(box[3] - box[1], 100) << "the door's menu shows\n" << session.m_Diagnostics();
    const auto groups = BandGroups(CommandBands(session, box));
    std::size_t settings = 0;
    while (settings < groups.size() && groups[settings].size() != 4)
        ++settings;
    ASSERT_TRUE(settings > 0 && settings < groups.size()) << groups.size() << "\n" << session.m_Diagnostics();
    ClickBand(session, groups[settings - 1].back());

    int isOuter = 0;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && isOuter != 1) {
        nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        std::vector<nlohmann::json*> found;
        FindItems(saved, 6, found);
        if (found.size() == 1)
            isOuter = found[0]->value("isOuter", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(isOuter, 1) << session.m_Diagnostics();

    // Esc closes the menu; the door is drawn unselected again.
    session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_GT(ChangedPixels(insideBefore, inside()), span / 2) << "the swing left the room\n" << session.m_Diagnostics();
    EXPECT_GT(ChangedPixels(outsideBefore, outside()), span / 2) << "the swing is outside\n" << session.m_Diagnostics();
}

// Opens the wall-by-wall creator on the first room's lower outside wall, as
// a surveyor does: a press on the wall (in a column through the room's
// middle) without a move opens the wall's menu, Return runs its first row,
// "Create room", and a click on the wall's left end, on its centre line,
// places the room's first corners. Gives the column and the room's row.
struct CreatorOnLowerWall {
    int column = -1;
    int row = 365;
    int leftInner = -1;
    int wallY = -1;
    FittedPlan fitted;
};

void OpenCreatorOnLowerWall(ProgramSession& session, Child& program, const char* name, CreatorOnLowerWall& at)
{
    at.fitted = StartOnPlan(session, program, tarvex_test::TwoRoomPlanJson(), name, 7100.0);
    ASSERT_GT(at.fitted.first, 10) << session.m_Diagnostics();
    ASSERT_GT(at.fitted.scale, 0.02);
    // The first room's lower wall in the column, and the left wall's band
    // along the room's row.
    constexpr int kLowestRow = 1000;
    at.column = at.fitted.first + int(2100 * at.fitted.scale);
    const int topEnd = WallBandInColumn(session, at.column, 0, at.row).second;
    const auto [bottom, bottomEnd] = WallBandInColumn(session, at.column, topEnd + 5, kLowestRow);
    ASSERT_LT(bottomEnd, kLowestRow) << session.m_Diagnostics();
    at.leftInner = at.fitted.first;
    while (at.leftInner < at.column && IsWallPixel(session.m_Pixel(at.leftInner, at.row)))
        ++at.leftInner;
    at.wallY = (bottom + bottomEnd) / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(at.column), std::to_string(at.wallY), "mousedown",
                   "1", "sleep", "0.3", "mouseup", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string((at.fitted.first + at.leftInner) / 2),
                   std::to_string(at.wallY), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

// The first road to the wall-by-wall creator: a press on the first room's
// lower outside wall without a move opens the wall's menu, whose first row,
// "Create room", Return runs; a click on the wall's left end places the
// room's first corners, a length typed on the creator's pad the next one,
// and Return makes the room. The newest auto-save holds a third room, and
// its fill shows below the wall.
TEST_F(ProgramEndToEnd, ARoomIsDrawnWallByWallFromAWallsMenu)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    CreatorOnLowerWall at;
    ASSERT_NO_FATAL_FAILURE(OpenCreatorOnLowerWall(session, program, "Wall menu room.json", at));
    const int column = at.column;
    const int row = at.row;
    constexpr int kLowestRow = 1000;
    // 2 m for the wall away from the first room, then the room.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(column), std::to_string(row), "sleep", "0.2", "key",
                   "--delay", "150", "2", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    nlohmann::json saved;
    std::size_t rooms = 0;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && rooms != 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty())
            rooms = saved["floors"][0]["rooms"].size();
    }
    ASSERT_EQ(rooms, 3U) << session.m_Diagnostics();
    // The new room lies below the first room's lower wall (its inner face at
    // 3000): every corner of its walls at or below that wall.
    for (const auto& [x, y] : WallCorners(saved["floors"][0]["rooms"][2]))
        EXPECT_GE(y, 3000) << x;
    // On screen: the view may follow the new room (it becomes the current
    // room), so the column is read again: two room fills now stand on a
    // wall each (the first room's on the shared wall, the new room's on its
    // lower wall), where before there was one.
    const int windowHeight = WindowSize(session).second;
    const auto fillsOnWalls = [&] {
        int count = 0;
        bool white = false;
        for (int y = 62; y < kLowestRow && y < windowHeight - 60; ++y) {
            const uint32_t pixel = session.m_Pixel(column, y);
            if (pixel == 0xFFFFFFu) {
                white = true;
            } else if (IsWallPixel(pixel)) {
                count += white ? 1 : 0;
                white = false;
            }
        }
        return count;
    };
    const auto shown = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < shown && fillsOnWalls() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(fillsOnWalls(), 2) << "the new room's fill\n"
                                 << session.m_SaveScreenshot("wall-menu-room") << "\n"
                                 << session.m_Diagnostics();
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// A wall typed longer than the window shows: from the first room's lower
// wall's menu, "Create room", a click on the wall's left end, then 9 m typed
// for the wall away from the room (about 900 pixels at the fitted scale,
// more than the window's height below the wall). The view follows the wall
// being drawn: its far end stays on the screen.
TEST_F(ProgramEndToEnd, ALongTypedWallKeepsItsEndInView)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    CreatorOnLowerWall at;
    ASSERT_NO_FATAL_FAILURE(OpenCreatorOnLowerWall(session, program, "Long wall.json", at));
    const int column = at.column;
    const int row = at.row;
    const int leftInner = at.leftInner;
    const FittedPlan& fitted = at.fitted;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(column), std::to_string(row), "sleep", "0.2", "key",
                   "--delay", "150", "9", "Return"});

    // The new wall's column, down the window: the wall is the longest dark
    // band (the creator's wall ink), over 300 rows, whose far end shows, with
    // the plan's background in the 40 rows below it. Off the window, the band
    // runs on into the bottom toolbar.
    const int wallX = (fitted.first + leftInner) / 2;
    const int windowHeight = WindowSize(session).second;
    const auto isDark = [](uint32_t pixel) {
        return (pixel & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && ((pixel >> 16) & 0xFF) < 0x50;
    };
    struct WallEnd {
        int bandRows = 0;
        int backgroundBelow = 0;
    };
    const auto readWallEnd = [&] {
        WallEnd end;
        const std::vector<uint32_t> pixels = session.m_Rect(wallX, 0, 1, windowHeight);
        int last = -1;
        for (int y = 0, run = 0; y < windowHeight; ++y) {
            run = isDark(pixels[std::size_t(y)]) ? run + 1 : 0;
            if (run > end.bandRows) {
                end.bandRows = run;
                last = y;
            }
        }
        for (int y = last + 1; last >= 0 && y < std::min(windowHeight, last + 41); ++y)
            end.backgroundBelow += (pixels[std::size_t(y)] & 0xFFFFFF) == 0xC8C8C8 ? 1 : 0;
        return end;
    };
    WallEnd end;
    const auto shown = Clock::now() + std::chrono::seconds(10);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        end = readWallEnd();
    } while (Clock::now() < shown && (end.bandRows < 300 || end.backgroundBelow < 10));
    const std::string typedShot = session.m_SaveScreenshot("long-wall-typed");
    EXPECT_GE(end.bandRows, 300) << "a long wall\n" << typedShot;
    EXPECT_GE(end.backgroundBelow, 10) << "its end on the screen\n" << typedShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The most room fills stacked in one pixel column of the window: white runs
// of at least 8 rows, counted when background (0xC8C8C8) lies between them.
// Unaffected by where the view puts the plan. The add-room hint's white
// panel is left out: its box is passed over as if it were not there.
int MostStackedRoomFills(ProgramSession& session, int width, int height)
{
    const std::array<int, 4> hint = AddRoomHintBox(session, width, height);
    std::vector<std::vector<uint32_t>> rows;
    for (int y = 0; y < height; y += 2)
        rows.push_back(session.m_Row(0, y, width));
    int most = 0;
    for (int x = 0; x < width; x += 8) {
        int fills = 0;
        int run = 0;
        bool backgroundSinceFill = true;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& row = rows[r];
            const int y = int(r) * 2;
            if (x >= hint[0] && x <= hint[2] && y >= hint[1] && y <= hint[3])
                continue;
            const uint32_t pixel = std::size_t(x) < row.size() ? row[std::size_t(x)] : 0;
            if (pixel == 0xFFFFFF) {
                if (++run == 4 && backgroundSinceFill) {
                    ++fills;
                    backgroundSinceFill = false;
                }
            } else {
                run = 0;
                if (pixel == 0xC8C8C8)
                    backgroundSinceFill = true;
            }
        }
        most = std::max(most, fills);
    }
    return most;
}

// QuickDraw from the keyboard: "q" starts it; a press in the free space
// below the first room, a drag and a release draw a room there. The newest
// auto-save holds a third room made from its outline, and its fill shows.
TEST_F(ProgramEndToEnd, QStartsQuickDrawAndADragDrawsARoom)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json plan = tarvex_test::TwoRoomPlanJson();
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Quick draw room.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const double scale = fitted.scale;
    ASSERT_GT(scale, 0.02);
    constexpr int kLowestRow = 1000;
    const int column = fitted.first + int(1000 * scale);
    const int topEnd = WallBandInColumn(session, column, 0, row).second;
    const int bottomEnd = WallBandInColumn(session, column, topEnd + 5, kLowestRow).second;
    ASSERT_LT(bottomEnd, kLowestRow) << session.m_Diagnostics();
    // From 500 below the first room's lower wall, 2500 across and 2000 down.
    const int fromX = column;
    const int fromY = bottomEnd + int(500 * scale);
    const int toX = column + int(2500 * scale);
    const int toY = fromY + int(2000 * scale);
    const int sampleX = (fromX + toX) / 2;
    const int sampleY = (fromY + toY) / 2;
    // The rooms lie side by side: no column crosses two room fills yet (a
    // white panel of the bottom toolbar may lie under them in a column).
    const int stackedBefore = MostStackedRoomFills(session, fitted.width, kLowestRow);
    ASSERT_GE(stackedBefore, 1) << session.m_Diagnostics();
    ASSERT_LE(stackedBefore, 2) << session.m_Diagnostics();

    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.2", "key",
                   "q"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1",
                   "sleep", "0.2", "mousemove", std::to_string(sampleX), std::to_string(sampleY), "sleep", "0.2",
                   "mousemove", std::to_string(toX), std::to_string(toY), "sleep", "0.3", "mouseup", "1"});

    nlohmann::json saved;
    std::size_t rooms = 0;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && rooms != 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty())
            rooms = saved["floors"][0]["rooms"].size();
    }
    ASSERT_EQ(rooms, 3U) << session.m_Diagnostics();
    const auto& made = saved["floors"][0]["rooms"][2];
    ASSERT_TRUE(made.contains("createdFromPoints")) << made.dump();
    EXPECT_FALSE(made["createdFromPoints"].empty());
    for (const auto& [x, y] : WallCorners(made))
        EXPECT_GE(y, 3000) << x;
    // The new room's fill shows below the first room's (the view may have
    // been fitted to the larger plan).
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(MostStackedRoomFills(session, fitted.width, kLowestRow), stackedBefore + 1) << "the new room's fill\n"
                                                                         << session.m_Diagnostics();

    // "Create room" is the top undo step: one Ctrl+Z, typed with the pointer
    // where "q" was typed, takes the new room, and only it, back.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.2",
                   "keydown", "Control_L", "sleep", "0.1", "key", "z", "sleep", "0.1", "keyup", "Control_L"});
    const auto undoEnd = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < undoEnd && rooms != 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.contains("floors") && !saved["floors"].empty())
            rooms = saved["floors"][0]["rooms"].size();
    }
    EXPECT_EQ(rooms, 2U) << "one undo step takes the QuickDraw room back\n" << session.m_Diagnostics();
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace

namespace {

// The corners of every wall of the plan JSON's first floor, room by room.
std::vector<std::pair<int, int>> FirstFloorCorners(const nlohmann::json& plan)
{
    std::vector<std::pair<int, int>> corners;
    if (!plan.contains("floors") || plan["floors"].empty())
        return corners;
    for (const auto& room : plan["floors"][0]["rooms"])
        for (const auto& wall : room["walls"])
            if (wall.contains("corner"))
                corners.emplace_back(wall["corner"]["x"].get<int>(), wall["corner"]["y"].get<int>());
    return corners;
}

// The links' dark blue (0x000080) as drawn, the cores of its letters.
bool IsLinkPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 80 && g < 80 && b > 100;
}

// The box of the link pixels in the rectangle (left > right when none).
CMRect LinkPixelsIn(ProgramSession& session, const CMRect& area)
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
    return box;
}

// The rooms' "heated" values of the plan JSON's first floor, in order.
std::vector<int> HeatedFlags(const nlohmann::json& plan)
{
    std::vector<int> flags;
    if (plan.contains("floors") && !plan["floors"].empty())
        for (const auto& room : plan["floors"][0]["rooms"])
            flags.push_back(room.value("heated", -1));
    return flags;
}

} // namespace

// The bottom toolbar's rotate button: the pointer resting on it opens its
// panel above it, whose one-floor clockwise button (upper left) turns every
// wall (x, y) -> (-y, x), as the newest auto-save shows; the plan on screen
// changes where its rooms were. Then the "EPC Settings" link at the bottom
// right opens the current room's energy settings above it, whose "Heated"
// row flips the room's heated flag in the newest auto-save.
TEST_F(ProgramEndToEnd, RestingOnRotateAndClickingItsClockwiseButtonTurnsTheFloor)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = TwoRoomsWithWallData();
    // Habitable rooms (their heated flag may be changed), not heated.
    for (auto& room : plan["floors"][0]["rooms"]) {
        room["habitable"] = 1;
        room["heated"] = 0;
    }
    Child program;
    const int row = 365;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "Turned.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t heightAt = geometry.find("HEIGHT=");
    ASSERT_NE(heightAt, std::string::npos);
    const int height = std::atoi(geometry.c_str() + heightAt + 7);
    ASSERT_GT(height, 200);

    // Inside the rooms on the row, before the turn.
    std::vector<std::pair<int, uint32_t>> samples;
    for (int x = fitted.first + 30; x < fitted.last - 10; x += 60)
        samples.emplace_back(x, session.m_Pixel(x, row));

    // The toolbar's fixed columns take 579 pixels, its eight flexible ones
    // share the rest; the rotate button's column is the eleventh.
    const int share = std::max(0, (fitted.width - 579) / 8);
    const int rotateX = 272 + 3 * share;
    const int rotateY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX - 1), std::to_string(rotateY), "sleep",
                   "0.3", "mousemove", std::to_string(rotateX), std::to_string(rotateY), "sleep", "0.6"});
    // The 110-pixel panel stands on the button (its picture 48 high in the
    // 44-pixel strip); its upper-left quarter turns one floor clockwise.
    const int panelBottom = height - 46;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX), std::to_string(panelBottom - 20),
                   "sleep", "0.2", "mousemove", std::to_string(rotateX - 27), std::to_string(panelBottom - 82),
                   "sleep", "0.3", "click", "1"});

    const std::vector<std::pair<int, int>> before = FirstFloorCorners(plan);
    ASSERT_FALSE(before.empty());
    std::vector<std::pair<int, int>> expected;
    for (const auto& [x, y] : before)
        expected.emplace_back(-y, x);
    std::vector<std::pair<int, int>> saved;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        saved = FirstFloorCorners(tarvex_test::NewestAutoSave(session.m_Work() + "/data"));
        if (saved == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(saved, expected) << session.m_Diagnostics();

    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    int changed = 0;
    for (const auto& [x, colour] : samples)
        changed += session.m_Pixel(x, row) != colour ? 1 : 0;
    EXPECT_GT(changed, 0) << "the screen at the rooms' sample points";

    // Off the rotate panel (it closes), then the link: the rightmost dark
    // blue of the room's panel standing on the bottom toolbar at the right
    // ("Unnamed:" beside it is black).
    const int width = fitted.width;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), "150", "sleep", "0.8"});
    const CMRect link = LinkPixelsIn(session, CMRect(std::max(0, width - 400), height - 110, width, height - 40));
    ASSERT_LT(link.m_left, link.m_right) << "the EPC Settings link\n" << session.m_Diagnostics();
    const int linkX = (link.m_left + link.m_right) / 2;
    const int linkY = (link.m_top + link.m_bottom) / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(linkX), std::to_string(linkY), "sleep", "0.3",
                   "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The menu above the link: its columns of fill, then its rows' texts
    // right of the tick boxes ("Extension etc...", "Habitable", "Heated",
    // ...; separators are thinner than a text).
    int menuLeft = -1;
    int menuRight = -1;
    for (int x = std::max(0, width - 600); x < width; x += 2) {
        int fill = 0;
        for (int y = 0; y < link.m_top; y += 4)
            if (IsMenuPixel(session.m_Pixel(x, y)))
                ++fill;
        if (fill > 10) {
            if (menuLeft < 0)
                menuLeft = x;
            menuRight = x;
        }
    }
    ASSERT_GE(menuLeft, 0) << "the EPC settings menu\n" << session.m_Diagnostics();
    const int inside = (menuLeft + menuRight) / 2;
    int menuTop = -1;
    int menuBottom = -1;
    for (int y = 0; y < link.m_top; ++y)
        if (IsMenuPixel(session.m_Pixel(inside, y))) {
            if (menuTop < 0)
                menuTop = y;
            menuBottom = y;
        }
    const auto isText = [](uint32_t pixel) {
        return int(pixel >> 16) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 600;
    };
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = menuTop; y <= menuBottom + 1; ++y) {
        bool ink = false;
        if (y <= menuBottom)
            for (const uint32_t pixel : session.m_Row(menuLeft + 40, y, std::max(10, menuRight - menuLeft - 50)))
                if (isText(pixel)) {
                    ink = true;
                    break;
                }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            if (y - start >= 4)
                bands.emplace_back(start, y);
            start = -1;
        }
    }
    ASSERT_GE(bands.size(), 3u) << menuLeft << ".." << menuRight << " x " << menuTop << ".." << menuBottom;
    const std::vector<int> heatedBefore = HeatedFlags(tarvex_test::NewestAutoSave(session.m_Work() + "/data"));
    ASSERT_EQ(heatedBefore, (std::vector<int>{0, 0}));
    const int heatedY = (bands[2].first + bands[2].second) / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(inside), std::to_string(heatedY), "sleep", "0.3",
                   "click", "1"});
    std::vector<int> heated;
    const auto heatedEnd = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < heatedEnd) {
        heated = HeatedFlags(tarvex_test::NewestAutoSave(session.m_Work() + "/data"));
        if (heated != heatedBefore)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The current room (the floor's first) is heated now, the other not.
    EXPECT_EQ(heated, (std::vector<int>{1, 0})) << session.m_Diagnostics();
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// ---- the new-floor panel ---------------------------------------------------------------------

namespace {

// The pale yellow of the mode panels.
bool IsPanelPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF);
    const int g = int(pixel >> 8 & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 0xE8 && g > 0xE8 && b > 0x60 && b < 0xB0;
}

// The corners of every copyable room (neither outside nor external) of the
// floor of the plan JSON, room by room.
std::vector<std::pair<int, int>> CopyableRoomCorners(const nlohmann::json& plan, std::size_t floor)
{
    std::vector<std::pair<int, int>> corners;
    if (!plan.contains("floors") || plan["floors"].size() <= floor)
        return corners;
    for (const auto& room : plan["floors"][floor]["rooms"]) {
        if (room.value("outside", 0) != 0 || room.value("isExternal", 0) != 0)
            continue;
        for (const auto& wall : room["walls"])
            if (wall.contains("corner"))
                corners.emplace_back(wall["corner"]["x"].get<int>(), wall["corner"]["y"].get<int>());
    }
    return corners;
}

} // namespace

// Floor up on the bottom toolbar of a one-floor plan asks whether to make a
// floor above; OK makes it and starts QuickDraw on it, whose panel across
// the top is the new floor's (pale yellow). Its first link, "Whole floor",
// copies the rooms of the floor below: the newest auto-save holds a second
// floor with the first floor's rooms, and the rooms' fills show again.
TEST_F(ProgramEndToEnd, WholeFloorOnTheNewFloorPanelCopiesTheRoomsOfTheFloorBelow)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    // Its floor is the main floor, so the new floor above copies from it.
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["isMainFloor"] = 1;
    const FittedPlan fitted = StartOnPlan(session, program, plan, "One floor.json", 7100.0);
    ASSERT_GT(fitted.first, 10) << session.m_Diagnostics();
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t heightAt = geometry.find("HEIGHT=");
    ASSERT_NE(heightAt, std::string::npos);
    const int height = std::atoi(geometry.c_str() + heightAt + 7);
    ASSERT_GT(height, 200);
    const int row = 365;
    // Sample points inside the rooms along the row, away from the walls.
    std::vector<int> samples;
    for (int x = fitted.first + 30; x < fitted.last - 10; x += 60)
        if (!IsWallPixel(session.m_Pixel(x, row)) && !IsWallPixel(session.m_Pixel(x - 6, row))
            && !IsWallPixel(session.m_Pixel(x + 6, row)))
            samples.push_back(x);
    ASSERT_FALSE(samples.empty());

    // The floor-up arrow: 462 fixed pixels and seven of the eight flexible
    // shares lie before its 26-pixel column.
    const int share = std::max(0, (fitted.width - 579) / 8);
    const int upX = 475 + 7 * share;
    const int upY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(upX), std::to_string(upY), "sleep", "0.3", "click",
                   "1"});
    ASSERT_TRUE(session.m_WaitForWindows(2)) << "the question\n" << session.m_Diagnostics();
    const Window window = session.m_ProgramWindows().front();
    const auto windows = session.m_ProgramWindows();
    const Window question = windows.front() == window ? windows.back() : windows.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(question)});
    session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+o"});
    ASSERT_TRUE(session.m_WaitForWindows(1));

    // The panel: pale yellow at the top in the middle of the view.
    const int middle = fitted.width / 2;
    int panelLeft = -1;
    int panelRight = -1;
    const auto shown = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < shown && panelLeft < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<uint32_t> top = session.m_Row(0, 3, fitted.width);
        if (top.size() == std::size_t(fitted.width) && IsPanelPixel(top[std::size_t(middle)])) {
            panelLeft = middle;
            while (panelLeft > 0 && IsPanelPixel(top[std::size_t(panelLeft - 1)]))
                --panelLeft;
            panelRight = middle;
            while (panelRight + 1 < fitted.width && IsPanelPixel(top[std::size_t(panelRight + 1)]))
                ++panelRight;
        }
    }
    ASSERT_GE(panelLeft, 0) << "the new floor's panel\n" << session.m_Diagnostics();
    EXPECT_GT(panelRight - panelLeft, 300);
    for (const int x : {panelLeft + 4, middle, panelRight - 4})
        EXPECT_TRUE(IsPanelPixel(session.m_Pixel(x, 3))) << x;
    // The empty floor shows none of the rooms' fills.
    std::vector<uint32_t> empty;
    for (const int x : samples)
        empty.push_back(session.m_Pixel(x, row));

    // Its first link is "Whole floor" (after the hint, a bullet and "Copy
    // floor:"): the first run of blue columns wider than a bullet.
    const int panelWidth = panelRight - panelLeft;
    std::vector<int> blueRows(std::size_t(panelWidth), -1);
    for (int y = 4; y < 34; ++y) {
        const std::vector<uint32_t> line = session.m_Row(panelLeft, y, panelWidth);
        for (std::size_t x = 0; x < line.size(); ++x)
            if (IsLinkPixel(line[x]) && blueRows[x] < 0)
                blueRows[x] = y;
    }
    int linkFrom = -1;
    int linkTo = -1;
    for (int x = 0; x < panelWidth && linkTo - linkFrom < 30; ++x) {
        if (blueRows[std::size_t(x)] < 0)
            continue;
        if (linkFrom < 0 || x - linkTo > 6)
            linkFrom = x;
        linkTo = x;
    }
    ASSERT_GE(linkTo - linkFrom, 30) << "a link in the panel";
    const int linkX = panelLeft + (linkFrom + linkTo) / 2;
    const int linkY = blueRows[std::size_t((linkFrom + linkTo) / 2)] + 4;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(linkX), std::to_string(linkY), "sleep", "0.3",
                   "click", "1"});

    nlohmann::json saved;
    std::vector<std::pair<int, int>> below;
    std::vector<std::pair<int, int>> copied;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        below = CopyableRoomCorners(saved, 0);
        copied = CopyableRoomCorners(saved, 1);
        if (!copied.empty() && copied.size() >= below.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(saved.is_object()) << session.m_Diagnostics();
    ASSERT_EQ(saved["floors"].size(), 2u) << session.m_Diagnostics();
    EXPECT_EQ(saved["floors"][1]["rooms"].size(), saved["floors"][0]["rooms"].size());
    EXPECT_FALSE(below.empty());
    EXPECT_EQ(copied, below);

    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    int filled = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        filled += session.m_Pixel(samples[i], row) != empty[i] ? 1 : 0;
    EXPECT_GT(filled, int(samples.size()) / 2) << "the copied rooms' fills";
    session.m_RequestClose(session.m_ProgramWindows().front());
}
