// The energy view as the user turns it on from the bottom toolbar: the rooms
// tinted by extension, each opening's size label beside it on its wall, the
// radiators light grey, the room titles with their energy lines and the
// titles of habitable rooms framed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

using namespace tarvex_e2e;

namespace EnergyViewEndToEndTest {

// Dark as text: each channel below 0x60.
bool IsDark(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel >> 16) < 0x60;
}

// Pure green, as the current room's outline is drawn.
bool IsOutlineGreen(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) > 0xE0 && (pixel >> 16) < 0x40;
}

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool m_Valid() const { return right > left + 20 && bottom > top + 20; }
};

// A heat-loss run's red as the energy view paints it.
bool IsRunRed(uint32_t pixel)
{
    return (pixel >> 16) > 0xA0 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50;
}

// The light grey the energy view draws walls in.
bool IsWallLightGrey(uint32_t pixel)
{
    const auto near = [](uint32_t channel) { return channel >= 0xD8 && channel <= 0xEA; };
    return near(pixel >> 16 & 0xFF) && near(pixel >> 8 & 0xFF) && near(pixel & 0xFF);
}

// The box of the green pixels of the screen above the row `rows`.
Box GreenOutline(ProgramSession& session, int width, int rows)
{
    Box box;
    for (int y = 0; y < rows; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        for (int x = 0; x < int(row.size()); ++x)
            if (IsOutlineGreen(row[std::size_t(x)])) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    }
    return box;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1"});
}

// The number of rooms on the first floor of the newest auto-save, once it
// holds `count` of them within the time; else what it held last.
std::size_t WaitForSavedRooms(ProgramSession& session, std::size_t count, int timeoutMs)
{
    std::size_t rooms = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        const nlohmann::json saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.is_object() && saved.contains("floors") && !saved["floors"].empty())
            rooms = saved["floors"][0]["rooms"].size();
        if (rooms == count)
            break;
        Pause(200);
    }
    return rooms;
}

// The energy-view switch of the bottom toolbar: the toolbar's fixed columns
// take 579 pixels, its eight flexible ones share the rest; the switch's
// 26-pixel column follows the fifth flexible one.
void ClickEnergyViewSwitch(ProgramSession& session, int width, int height)
{
    const int share = (width - 579) / 8;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(386 + 5 * share), std::to_string(height - 22),
                   "sleep", "0.3", "click", "1", "mousemove", std::to_string(width / 2), std::to_string(height - 80)});
}

// The current room's green outline, once the energy view shows it.
Box WaitForGreenOutline(ProgramSession& session, int width, int height)
{
    Box room;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        Pause(300);
        room = GreenOutline(session, width, height - 100);
        if (room.m_Valid())
            break;
    }
    return room;
}

} // namespace EnergyViewEndToEndTest

namespace {

using namespace EnergyViewEndToEndTest;

// The two-room plan, its first room with a door 900 wide 500 along its top
// wall, a window 1200 by 1000 at 1500 and a radiator 600 by 500 at 3000,
// and habitable; turned to the energy view by the bottom toolbar's switch.
// Above the door, outside the wall, stands its size label with its leader:
// dark text where the plain view has only the grid.
TEST_F(ProgramEndToEnd, TheEnergyViewShowsTheDoorsSizeLabel)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    std::vector<nlohmann::json*> doors;
    std::vector<nlohmann::json*> windows;
    FindItems(plan, 6, doors);
    FindItems(plan, 0, windows);
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    (*doors.front())["size"] = 900;
    (*windows.front())["size"] = 1200;
    (*windows.front())["actualHeight"] = 1000;
    nlohmann::json radiator = *doors.front();
    radiator["itemType"] = 2;
    radiator["id"] = 901;
    radiator["onSide"] = 3000;
    radiator["size"] = 600;
    radiator["depth"] = 70;
    radiator["actualHeight"] = 500;
    auto& rooms = plan["floors"][0]["rooms"];
    rooms[0]["items"].push_back(radiator);
    rooms[0]["habitable"] = 1;
    rooms[1]["habitable"] = 0;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    // The toolbar's fixed columns take 579 pixels, its eight flexible ones
    // share the rest; the energy-view switch's 26-pixel column follows the
    // fifth flexible one.
    const int share = (width - 579) / 8;
    const int switchX = 386 + 5 * share;
    const int switchY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(switchX), std::to_string(switchY), "sleep", "0.3",
                   "click", "1", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});

    // The current (first) room's green outline, once the energy view shows.
    Box room;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        room = GreenOutline(session, width, height - 100);
        if (room.m_Valid())
            break;
    }
    const std::string shot = session.m_SaveScreenshot("energy-view");
    ASSERT_TRUE(room.m_Valid()) << shot << "\n" << session.m_Diagnostics();
    // The room is 4000 wide; the door's label stands 400 to 800 plan units
    // above its top wall, over the door at 500 along it.
    const double scale = double(room.right - room.left) / 4000.0;
    ASSERT_GT(scale, 0.02);
    const int labelTop = std::max(0, room.top - int(800 * scale));
    const int labelBottom = room.top - int(250 * scale);
    const int labelLeft = std::max(0, room.left - int(300 * scale));
    const int labelRight = room.left + int(1100 * scale);
    session.m_SaveScreenshot("energy-view-door-label", labelLeft, labelTop, labelRight - labelLeft,
                             labelBottom - labelTop);
    // The room's top with its items, labels and title, to look at.
    session.m_SaveScreenshot("energy-view-top-wall", labelLeft, labelTop, std::min(width, room.right) - labelLeft,
                             std::min(height, room.top + int(1200 * scale)) - labelTop);
    int dark = 0;
    for (int y = labelTop; y < labelBottom; ++y)
        for (const uint32_t pixel : session.m_Row(labelLeft, y, labelRight - labelLeft))
            dark += IsDark(pixel) ? 1 : 0;
    EXPECT_GT(dark, 40) << "dark pixels of the door's size label\n" << shot;
}

} // namespace

namespace {

using namespace EnergyViewEndToEndTest;

// A new plan in a 1200 x 900 window: a first room typed as 4.5 x 3.8 m with
// QuickDraw, then "Add a Room" -> QuickDraw and a second room dragged from
// the first room's outer top-right corner down and right.
struct CornerRooms {
    int width = 0;
    int height = 0;
    double scale = 0.0;
    std::string firstShot;
};

void DrawCornerRooms(ProgramSession& session, Child& program, CornerRooms& rooms)
{
    session.m_Start(program, {});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    // A window wide enough for both rooms beside each other.
    const std::string window = std::to_string(session.m_ProgramWindows().front());
    session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1200", "900"});
    const auto sizeEnd = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < sizeEnd && WindowSize(session).first != 1200)
        Pause(100);
    std::tie(rooms.width, rooms.height) = WindowSize(session);
    const int width = rooms.width;
    const int height = rooms.height;
    ASSERT_EQ(width, 1200);
    ASSERT_EQ(height, 900);
    // The start screen's "Start a new plan" button, centred above "Open a
    // plan" (two 60-high buttons 30 apart, centred in the window).
    const int buttonX = width / 2;
    const int newPlanY = (height - 150) / 2 + 8;
    const auto startEnd = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < startEnd && session.m_Pixel(buttonX, newPlanY) != 0x2D8DD6)
        Pause(200);
    ASSERT_EQ(session.m_Pixel(buttonX, newPlanY), 0x2D8DD6u) << session.m_SaveScreenshot("corner-room-start");
    Click(session, buttonX, newPlanY + 20);
    const auto quickDrawEnd = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < quickDrawEnd && session.m_Pixel(buttonX, newPlanY) == 0x2D8DD6)
        Pause(200);
    Pause(500);

    // The first room: its size typed, then placed by a click (a typed size
    // follows the pointer).
    const int placeX = width / 2;
    const int placeY = height / 2;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(placeX), std::to_string(placeY), "sleep", "0.2",
                   "type", "--delay", "80", "4.5x3.8"});
    session.m_Run({"/usr/bin/xdotool", "key", "Return", "sleep", "0.3", "mousemove", std::to_string(placeX + 10),
                   std::to_string(placeY + 10), "sleep", "0.3", "mousemove", std::to_string(placeX),
                   std::to_string(placeY), "sleep", "0.3", "click", "1"});
    ASSERT_EQ(WaitForSavedRooms(session, 1, 15000), 1u)
        << session.m_SaveScreenshot("corner-room-first") << "\n" << session.m_Diagnostics();
    Pause(800);
    const std::string first = session.m_SaveScreenshot("corner-room-first");
    rooms.firstShot = first;

    // The first room's right and top walls, found from the view's middle,
    // which the view fitted to the room holds.
    const std::vector<uint32_t> middleRow = session.m_Row(0, height / 2, width);
    int innerRight = width / 2;
    while (innerRight < width && !IsWallPixel(middleRow[std::size_t(innerRight)]))
        ++innerRight;
    int outerRight = innerRight;
    while (outerRight + 1 < width && IsWallPixel(middleRow[std::size_t(outerRight + 1)]))
        ++outerRight;
    int innerLeft = width / 2;
    while (innerLeft > 0 && !IsWallPixel(middleRow[std::size_t(innerLeft)]))
        --innerLeft;
    int innerTop = height / 2;
    while (innerTop > 0 && !IsWallPixel(session.m_Pixel(width / 2, innerTop)))
        --innerTop;
    int outerTop = innerTop;
    while (outerTop > 0 && IsWallPixel(session.m_Pixel(width / 2, outerTop - 1)))
        --outerTop;
    ASSERT_LT(innerRight, width) << first;
    ASSERT_GT(innerRight - innerLeft, 200) << first;
    ASSERT_GT(outerRight - innerRight, 2) << first;
    const double scale = double(innerRight - innerLeft - 1) / 4500.0;
    rooms.scale = scale;

    // "Add a Room" -> QuickDraw, then the drag from the outer corner.
    const std::array<int, 4> quickDraw = PixelBox(session, width, height, IsQuickDrawButton);
    ASSERT_GT(quickDraw[2], quickDraw[0]) << first;
    Click(session, (quickDraw[0] + quickDraw[2]) / 2, (quickDraw[1] + quickDraw[3]) / 2);
    Pause(1000);
    const int toX = outerRight + int(2560 * scale);
    const int toY = outerTop + int(2650 * scale);
    ASSERT_LT(toY, height - 120) << first;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(outerRight), std::to_string(outerTop), "sleep",
                   "0.3", "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string((outerRight + toX) / 2),
                   std::to_string((outerTop + toY) / 2), "sleep", "0.2", "mousemove", std::to_string(toX),
                   std::to_string(toY), "sleep", "0.3", "mouseup", "1"});
    ASSERT_EQ(WaitForSavedRooms(session, 2, 15000), 2u)
        << session.m_SaveScreenshot("corner-room-second") << "\n" << session.m_Diagnostics();
    Pause(800);
    session.m_SaveScreenshot("corner-room-second");
}

// The surveyor's road: a new plan, a first room typed as 4.5x3.8 and placed,
// then "Add a Room" -> QuickDraw and a second room dragged down and right
// from the first room's outer top-right corner; then the energy view. The
// second room (the current one, outlined green) is tinted all over, with no
// heat-loss red across it; the red runs lie along the outside walls: under
// the second room and down the part of the first room's right wall below it.
// The wall the rooms share is drawn light grey as a straight band.
TEST_F(ProgramEndToEnd, AQuickDrawRoomFromTheFirstRoomsCornerIsTintedWholeInTheEnergyView)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    CornerRooms rooms;
    ASSERT_NO_FATAL_FAILURE(DrawCornerRooms(session, program, rooms));
    const int width = rooms.width;
    const int height = rooms.height;

    ClickEnergyViewSwitch(session, width, height);
    const Box room = WaitForGreenOutline(session, width, height);
    const std::string shot = session.m_SaveScreenshot("corner-room-energy-view");
    ASSERT_TRUE(room.m_Valid()) << shot << "\n" << session.m_Diagnostics();
    // The green outline is the second room's, right of the first room (the
    // view was fitted again to both).
    ASSERT_GT(room.left, width / 3) << shot;

    // Inside the second room (its title's middle band left out): no red.
    const int insetX = (room.right - room.left) / 10;
    const int insetY = (room.bottom - room.top) / 10;
    const int insideWidth = room.right - room.left - 2 * insetX;
    const int insideHeight = room.bottom - room.top - 2 * insetY;
    const std::vector<uint32_t> inside
        = session.m_Rect(room.left + insetX, room.top + insetY, insideWidth, insideHeight);
    ASSERT_EQ(inside.size(), std::size_t(insideWidth) * std::size_t(insideHeight));
    const auto red = std::count_if(inside.begin(), inside.end(), IsRunRed);
    EXPECT_LT(red, std::ptrdiff_t(inside.size() / 100)) << "heat-loss red inside the second room\n" << shot;

    // Red runs under the second room (as thick as an outside wall; its
    // length label stands in the middle) and down the part of the first
    // room's right wall below it, whose band begins a shared wall's
    // thickness left of the second room.
    int thickness = 0;
    while (thickness < 60 && IsRunRed(session.m_Pixel(room.left + insetX, room.bottom + 3 + thickness)))
        ++thickness;
    EXPECT_GT(thickness, 4) << "the run under the second room\n" << shot;
    const std::vector<uint32_t> under = session.m_Row(room.left + insetX, room.bottom + 3 + thickness / 2, insideWidth);
    EXPECT_GT(std::count_if(under.begin(), under.end(), IsRunRed), std::ptrdiff_t(under.size() * 3 / 4))
        << "the run under the second room\n" << shot;
    const std::vector<uint32_t> down = session.m_Row(room.left - 2 * thickness, room.bottom + 3 * thickness, 4 * thickness);
    EXPECT_GT(std::count_if(down.begin(), down.end(), IsRunRed), std::ptrdiff_t(thickness * 3 / 4))
        << "the run down the first room's right wall\n" << shot;

    // The wall the two rooms share, light grey beside the second room's
    // outline, is a straight band: as wide near the second room's bottom as
    // near its top (the first room's wall goes on outside below it).
    const auto sharedBand = [&session, &room](int y) {
        const std::vector<uint32_t> row = session.m_Row(room.left - 40, y, 80);
        return std::count_if(row.begin(), row.end(), IsWallLightGrey);
    };
    const auto nearTop = sharedBand(room.top + insetY);
    const auto nearBottom = sharedBand(room.bottom - insetY);
    EXPECT_GT(nearTop, 2) << "the shared wall's band\n" << shot;
    EXPECT_NEAR(double(nearBottom), double(nearTop), 1.0) << "the shared wall's band\n" << shot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The green of an automatic room's "+" (its dashed outline is drawn half
// transparent).
bool IsOfferGreen(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x008000; }

// The two corner rooms leave a pocket below the second room, beside the
// first; its offer's "+" makes a third room there. The third room joins both
// neighbours: in the energy view the outside walls run on straight past it,
// its right wall in line with the second room's and its bottom wall with
// the first room's (the room made from the pocket stood out by the width of
// an outside wall, on its neighbours' walls, and its walls beside them were
// counted as outside walls too).
TEST_F(ProgramEndToEnd, AnOfferedRoomInTheCornerPocketLinesUpWithItsNeighbours)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    CornerRooms rooms;
    ASSERT_NO_FATAL_FAILURE(DrawCornerRooms(session, program, rooms));
    const int width = rooms.width;
    const int height = rooms.height;

    const std::array<int, 4> offer = PixelBox(session, width, height - 100, IsOfferGreen);
    const std::string second = session.m_SaveScreenshot("pocket-room-offer");
    ASSERT_GT(offer[2] - offer[0], 4) << second;
    ASSERT_GT(offer[3] - offer[1], 4) << second;
    Click(session, (offer[0] + offer[2]) / 2, (offer[1] + offer[3]) / 2);
    ASSERT_EQ(WaitForSavedRooms(session, 3, 15000), 3u)
        << session.m_SaveScreenshot("pocket-room-made") << "\n" << session.m_Diagnostics();
    Pause(800);
    session.m_SaveScreenshot("pocket-room-made");

    ClickEnergyViewSwitch(session, width, height);
    const Box room = WaitForGreenOutline(session, width, height);
    const std::string shot = session.m_SaveScreenshot("pocket-room-energy-view");
    ASSERT_TRUE(room.m_Valid()) << shot << "\n" << session.m_Diagnostics();
    // The last red pixel of the run met going right along a row (down a
    // column) from a point inside the plan.
    const auto redEndRight = [&session, width](int x, int y) {
        while (x < width && !IsRunRed(session.m_Pixel(x, y)))
            ++x;
        while (x + 1 < width && IsRunRed(session.m_Pixel(x + 1, y)))
            ++x;
        return x;
    };
    const auto redEndDown = [&session, height](int x, int y) {
        while (y < height && !IsRunRed(session.m_Pixel(x, y)))
            ++y;
        while (y + 1 < height && IsRunRed(session.m_Pixel(x, y + 1)))
            ++y;
        return y;
    };
    const int quarterX = (room.right - room.left) / 4;
    const int quarterY = (room.bottom - room.top) / 4;
    // The second room's right wall above the new room, the new room's below.
    const int secondRight = redEndRight(room.right - quarterX, room.top - 30);
    const int thirdRight = redEndRight(room.right - quarterX, room.top + quarterY);
    // The first room's bottom wall left of the new room, the new room's.
    const int firstBottom = redEndDown(room.left - 60, room.bottom - quarterY);
    const int thirdBottom = redEndDown(room.left + quarterX, room.bottom - quarterY);
    ASSERT_LT(secondRight, width - 1) << shot;
    ASSERT_LT(firstBottom, height - 1) << shot;
    EXPECT_NEAR(thirdRight, secondRight, 1) << shot;
    EXPECT_NEAR(thirdBottom, firstBottom, 1) << shot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace

namespace {

using namespace EnergyViewEndToEndTest;

// Text the plain view draws black and the energy view draws in grey: each
// channel below 0xA0 and the three within 0x20 of each other.
bool IsTitleText(uint32_t pixel)
{
    const int red = int(pixel >> 16) & 0xFF;
    const int green = int(pixel >> 8) & 0xFF;
    const int blue = int(pixel) & 0xFF;
    return red < 0xA0 && green < 0xA0 && blue < 0xA0 && std::abs(red - green) < 0x20 && std::abs(green - blue) < 0x20;
}

// The bands of rows, top down, holding title text in the columns given.
std::vector<std::pair<int, int>> TitleBands(ProgramSession& session, int left, int right, int top, int bottom)
{
    return RowBands(session, left, right, top, bottom, IsTitleText);
}

std::string BandsText(const std::vector<std::pair<int, int>>& bands)
{
    std::string text;
    for (const auto& [first, last] : bands)
        text += std::to_string(first) + "-" + std::to_string(last) + " ";
    return text;
}

// The floor's title, its name and its area line, shows whole when the
// energy view is turned on (below the view's banner) and again when it is
// turned off. Each time the floor's extent was worked out anew the title
// rose by its own height: under the banner in the energy view, off the
// window after it.
TEST_F(ProgramEndToEnd, TheFloorTitleStaysInViewThroughTheEnergyView)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["titleItem"]["description"] = "Ground Floor";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    Pause(2000);
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);
    // The outer wall's top: the first row below the toolbar mostly black in
    // the window's left part; the title stands above it.
    int wallTop = 70;
    for (; wallTop < 700; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(100, wallTop, 400);
        if (std::count(row.begin(), row.end(), 0u) > 300)
            break;
    }
    ASSERT_LT(wallTop, 700) << session.m_SaveScreenshot("title-energy-plain");
    const auto before = TitleBands(session, 230, 620, 70, wallTop - 12);
    ASSERT_EQ(before.size(), 2u) << BandsText(before) << session.m_SaveScreenshot("title-energy-plain");

    ClickEnergyViewSwitch(session, width, height);
    ASSERT_TRUE(WaitForGreenOutline(session, width, height).m_Valid())
        << session.m_SaveScreenshot("title-energy-on");
    Pause(500);
    const std::string energyShot = session.m_SaveScreenshot("title-energy-on");
    // The banner: pale yellow down the window's middle column from the top.
    const std::vector<uint32_t> middle = session.m_Rect(width / 2, 0, 1, 120);
    int bannerBottom = 0;
    for (int y = 0; y < int(middle.size()); ++y) {
        const uint32_t pixel = middle[std::size_t(y)];
        if (((pixel >> 16) & 0xFF) > 0xE0 && ((pixel >> 8) & 0xFF) > 0xE0 && (pixel & 0xFF) < 0xC0)
            bannerBottom = y;
    }
    ASSERT_GT(bannerBottom, 10) << energyShot;
    // The outer wall's top, now red.
    int redTop = bannerBottom + 1;
    for (; redTop < 700; ++redTop) {
        const std::vector<uint32_t> row = session.m_Row(100, redTop, 400);
        if (std::count_if(row.begin(), row.end(), [](uint32_t pixel) {
                return ((pixel >> 16) & 0xFF) > 0xA0 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
            }) > 300)
            break;
    }
    ASSERT_LT(redTop, 700) << energyShot;
    const auto energy = TitleBands(session, 230, 620, bannerBottom + 1, redTop - 12);
    ASSERT_EQ(energy.size(), 2u) << BandsText(energy) << " below " << bannerBottom << "\n" << energyShot;
    EXPECT_GT(energy[0].first, bannerBottom + 2) << energyShot;

    ClickEnergyViewSwitch(session, width, height);
    std::vector<std::pair<int, int>> after;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        Pause(300);
        if (GreenOutline(session, width, height - 100).m_Valid())
            continue;
        // The room clicked in the energy view is current now and the view
        // is fitted to it: the wall's top is found again.
        wallTop = 70;
        for (; wallTop < 700; ++wallTop) {
            const std::vector<uint32_t> row = session.m_Row(100, wallTop, 400);
            if (std::count(row.begin(), row.end(), 0u) > 300)
                break;
        }
        after = TitleBands(session, 230, 620, 66, wallTop - 12);
        if (after.size() == 2)
            break;
    }
    const std::string plainShot = session.m_SaveScreenshot("title-energy-off");
    ASSERT_EQ(after.size(), 2u) << BandsText(after) << plainShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace
