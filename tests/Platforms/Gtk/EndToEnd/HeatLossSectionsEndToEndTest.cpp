// The heat-loss sections of a plan in the energy view: each outside wall's
// run has its length label, filled in its heat-loss type's colour.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

namespace HeatLossSectionsEndToEndTest {

// The label fills on the screen (red, green, blue): heat loss dark red,
// party wall dark blue, alternative dark green.
constexpr uint32_t s_heatLossFill = 0x800000;
constexpr uint32_t s_partyFill = 0x000080;
constexpr uint32_t s_alternativeFill = 0x008000;

// Pixels of the window's rows above `rows` of exactly the colour.
int CountPixels(ProgramSession& session, int width, int rows, uint32_t colour)
{
    int count = 0;
    for (int y = 0; y < rows; ++y)
        for (const uint32_t pixel : session.m_Row(0, y, width))
            count += (pixel & 0xFFFFFF) == colour ? 1 : 0;
    return count;
}

} // namespace HeatLossSectionsEndToEndTest

namespace {

using namespace HeatLossSectionsEndToEndTest;

// The two-room plan whose walls still carry an older release's perimeter
// records (read as the plan opens): the first room's first wall a party
// wall, the second room's third wall an alternative wall, every other
// outside wall heat loss. Turned to the energy view by the bottom toolbar's
// switch, the view shows a label of each colour.
TEST_F(ProgramEndToEnd, TheEnergyViewLabelsEachOutsideWallInItsTypesColour)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    rooms[0]["walls"][0]["wallPerimeterInfo"] = nlohmann::json::parse(R"([[{"start":0,"heatLossType":1}]])");
    rooms[1]["walls"][2]["wallPerimeterInfo"] = nlohmann::json::parse(R"([[{"start":0,"heatLossType":2}]])");
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    // The energy-view switch of the bottom toolbar (as in the energy view's
    // own test).
    const int share = (width - 579) / 8;
    const int switchX = 386 + 5 * share;
    const int switchY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(switchX), std::to_string(switchY), "sleep", "0.3",
                   "click", "1", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});

    const int rows = height - 60;
    int heatLoss = 0;
    int party = 0;
    int alternative = 0;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        heatLoss = CountPixels(session, width, rows, s_heatLossFill);
        party = CountPixels(session, width, rows, s_partyFill);
        alternative = CountPixels(session, width, rows, s_alternativeFill);
        if (heatLoss > 0 && party > 0 && alternative > 0)
            break;
    }
    const std::string shot = session.m_SaveScreenshot("heat-loss-sections");
    // The two end walls heat loss, the top side party wall and the bottom
    // side alternative (each side one straight across both rooms), each a
    // label of some hundred pixels.
    EXPECT_GT(heatLoss, 2 * 100) << shot << "\n" << session.m_Diagnostics();
    EXPECT_GT(party, 100) << shot;
    EXPECT_GT(alternative, 100) << shot;
}

} // namespace
