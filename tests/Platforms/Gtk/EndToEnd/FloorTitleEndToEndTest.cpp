// The program opens a plan whose floor has a title: the title shows the
// floor's name and, below it, the floor's area line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace FloorTitleEndToEndTest {

using namespace tarvex_e2e;

TEST_F(ProgramEndToEnd, AFloorTitleShowsItsAreaLineBelowItsName)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& floor = plan["floors"][0];
    ASSERT_TRUE(floor.contains("titleItem") && floor["titleItem"].is_object()) << floor.dump().substr(0, 400);
    floor["titleItem"]["description"] = "Ground Floor";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string shot = session.m_SaveScreenshot("floor-title");

    // The plan's outer wall: the first row below the toolbar that is mostly
    // black in the middle of the window.
    int wallTop = 70;
    for (; wallTop < 700; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(100, wallTop, 400);
        if (std::count(row.begin(), row.end(), 0u) > 300)
            break;
    }
    ASSERT_LT(wallTop, 700) << shot;
    // Above it, in the columns of the title (clear of the wall items' symbols
    // that stand out over the wall), the name and below it the area line.
    const auto bands = DarkBands(session, 230, 620, 70, wallTop - 12);
    ASSERT_EQ(bands.size(), 2u) << shot;
    const int nameHeight = bands[0].second - bands[0].first;
    const int areaHeight = bands[1].second - bands[1].first;
    EXPECT_GT(bands[1].first, bands[0].second + 1) << shot;
    EXPECT_GT(areaHeight, 4) << shot;
    EXPECT_LT(areaHeight, nameHeight) << shot;
}

} // namespace FloorTitleEndToEndTest
