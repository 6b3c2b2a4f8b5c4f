// The energy view as the user turns it on from the bottom toolbar: the rooms
// tinted by extension, each opening's size label beside it on its wall, the
// radiators light grey, the room titles with their energy lines and the
// titles of habitable rooms framed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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
