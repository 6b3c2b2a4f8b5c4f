// The EPC totals dialogs as the user opens them from the energy view's link
// panel: "Totals..." opens the floor totals dialog, its close button closes
// it, and the main house's area link opens that extension's dialog.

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

namespace EpcTotalsEndToEndTest {

// Turns the energy view on with the bottom toolbar's switch.
void EnergyViewOn(ProgramSession& session, int width, int height)
{
    const int share = (width - 579) / 8;
    const int switchX = 386 + 5 * share;
    const int switchY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(switchX), std::to_string(switchY), "sleep", "0.3",
                   "click", "1", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});
}

// Near black, as a dialog's title bar is filled.
bool IsTitleBar(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x30 && ((pixel >> 8) & 0xFF) < 0x30 && (pixel >> 16) < 0x30;
}

// The title bar of a dialog centred in the window: its top row and its right
// end, found from the window's centre; -1 without one.
struct TitleBar {
    int y = -1;
    int right = -1;
};

TitleBar FindTitleBar(ProgramSession& session, int width, int height)
{
    const int x = width / 2 - 60;
    for (int y = 0; y < height / 2; ++y) {
        const std::vector<uint32_t> row = session.m_Row(x, y, width - x);
        int right = 0;
        while (right < int(row.size()) && IsTitleBar(row[std::size_t(right)]))
            ++right;
        if (right > 100)
            return {y, x + right};
    }
    return {};
}

} // namespace EpcTotalsEndToEndTest

namespace {

using namespace EpcTotalsEndToEndTest;

// The two-room plan in the energy view: "Totals..." at the right end of the
// link panel above the bottom toolbar opens the floor totals dialog, centred,
// under its dark title bar; its close button removes it.
TEST_F(ProgramEndToEnd, TotalsOpensTheFloorTotalsDialogAndTheMainHousesAreaLinkItsOwn)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    EnergyViewOn(session, width, height);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string links = session.m_SaveScreenshot("epc-totals-links");
    ASSERT_EQ(FindTitleBar(session, width, height).y, -1) << links;

    // The link panel is centred above the bottom toolbar; "Totals..." ends it.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 + 175), std::to_string(height - 58),
                   "sleep", "0.3", "click", "1", "mousemove", std::to_string(10), std::to_string(height / 2)});
    TitleBar bar;
    auto end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end && bar.y < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bar = FindTitleBar(session, width, height);
    }
    const std::string shot = session.m_SaveScreenshot("epc-floor-totals");
    ASSERT_GE(bar.y, 0) << shot << "\n" << session.m_Diagnostics();
    // The page: 19 lines of 12 pixels under a 32-pixel title bar, dark text
    // on the light panel below the bar.
    int textRows = 0;
    for (int y = bar.y + 48; y < bar.y + 48 + 19 * 12; ++y) {
        const std::vector<uint32_t> row = session.m_Row(width / 2 - 140, y, 280);
        bool dark = false;
        for (const uint32_t pixel : row)
            dark = dark || IsTitleBar(pixel);
        textRows += dark ? 1 : 0;
    }
    EXPECT_GT(textRows, 19 * 4) << shot;

    // The close button stands at the right end of the title bar.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(bar.right - 22), std::to_string(bar.y + 14), "sleep",
                   "0.3", "click", "1", "mousemove", std::to_string(10), std::to_string(height / 2)});
    end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && bar.y >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bar = FindTitleBar(session, width, height);
    }
    const std::string closed = session.m_SaveScreenshot("epc-floor-totals-closed");
    EXPECT_EQ(bar.y, -1) << closed;

    // "Main" shows the main house's figures; their area link opens the
    // extension's dialog, 420 wide and centred.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 - 163), std::to_string(height - 58),
                   "sleep", "0.3", "click", "1", "mousemove", std::to_string(10), std::to_string(height / 2)});
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const std::string main = session.m_SaveScreenshot("epc-main-links");
    ASSERT_EQ(FindTitleBar(session, width, height).y, -1) << main;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 - 59), std::to_string(height - 58),
                   "sleep", "0.3", "click", "1", "mousemove", std::to_string(10), std::to_string(height / 2)});
    end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end && bar.y < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bar = FindTitleBar(session, width, height);
    }
    const std::string extension = session.m_SaveScreenshot("epc-extension-totals");
    ASSERT_GE(bar.y, 0) << extension << "\n" << session.m_Diagnostics();
    // The bar's top row ends where its rounded corner begins.
    EXPECT_NEAR(bar.right, width / 2 + 210, 10) << extension;
}

} // namespace
