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

// With the first room current the view is fitted to it, the two rooms fill
// the window's width and stand so close below the top toolbar that the title
// above them, where the plan puts it, would lie partly under the toolbar. The title shows whole below the
// toolbar: the rows just below the toolbar's bottom hold none of its text,
// and below them come its name and its area line.
TEST_F(ProgramEndToEnd, AFloorTitleAboveRoomsCloseBelowTheToolbarShowsWholeBelowIt)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["titleItem"]["description"] = "Ground Floor";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);
    // A click in the first room makes it the current room (its menu opens,
    // and Esc closes it): the view is fitted to that room.
    session.m_Run({"/usr/bin/xdotool", "mousemove", "150", "460", "click", "1", "sleep", "1", "key", "Escape",
                   "mousemove", "5", "5"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string shot = session.m_SaveScreenshot("floor-title-below-toolbar");

    // The toolbar's bottom: its fill runs down the window's right edge from
    // the top, then its edge line.
    const std::vector<uint32_t> edge = session.m_Rect(width - 20, 0, 1, 120);
    int toolbarBottom = 0;
    while (toolbarBottom + 1 < int(edge.size()) && edge[std::size_t(toolbarBottom + 1)] == edge[0])
        ++toolbarBottom;
    ASSERT_GT(toolbarBottom, 20) << shot;
    ASSERT_LT(toolbarBottom, 100) << shot;
    // The plan's outer wall: the first row below the toolbar that is mostly
    // black in the middle of the window.
    int wallTop = toolbarBottom + 4;
    for (; wallTop < 700; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(100, wallTop, 400);
        if (std::count(row.begin(), row.end(), 0u) > 300)
            break;
    }
    ASSERT_LT(wallTop, 700) << shot;
    const auto bands = DarkBands(session, 230, 620, toolbarBottom + 3, wallTop - 12);
    ASSERT_EQ(bands.size(), 2u) << shot;
    // A gap of rows without text below the toolbar's edge (its line and
    // shadow take the first two rows), then the name.
    EXPECT_GT(bands[0].first, toolbarBottom + 4) << shot;
    EXPECT_GT(bands[1].first, bands[0].second + 1) << shot;
    EXPECT_GT(bands[0].second - bands[0].first, bands[1].second - bands[1].first) << shot;
}

} // namespace FloorTitleEndToEndTest
