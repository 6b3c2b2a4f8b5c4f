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

// A window wide enough for the link panel to stand centred beside the
// room's link panel at the right end (a narrower one moves it left).
void WidenWindow(ProgramSession& session)
{
    const std::string window = std::to_string(session.m_ProgramWindows().front());
    session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, "1200", "900"});
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && WindowSize(session).first != 1200)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
    WidenWindow(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_EQ(width, 1200);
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

namespace EpcTotalsEndToEndTest {

// The two-room plan with both rooms counted: the left room (4.00 by 3.00) is
// the main house, 2.40 high; the right one (3.00 by 3.00) is extension 1,
// 2.60 high.
nlohmann::json TwoExtensionPlan()
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    auto& rooms = plan["floors"][0]["rooms"];
    const int extensions[] = {0, 1};
    const int heights[] = {2400, 2600};
    for (std::size_t i = 0; i < 2; ++i) {
        rooms[i]["extension"] = extensions[i];
        rooms[i]["ceilingHeight"] = heights[i];
        rooms[i]["namedAreas"][0]["roomType"] = 5;
    }
    return plan;
}

// Clicks a point of the window and parks the pointer at its left edge.
void ClickAt(ProgramSession& session, int x, int y, int height)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1",
                   "mousemove", "10", std::to_string(height / 2)});
}

TitleBar WaitForTitleBar(ProgramSession& session, int width, int height, bool shown)
{
    TitleBar bar = FindTitleBar(session, width, height);
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end && (bar.y >= 0) != shown) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        bar = FindTitleBar(session, width, height);
    }
    return bar;
}

} // namespace EpcTotalsEndToEndTest

namespace {

using namespace EpcTotalsEndToEndTest;

// A floor of two extensions: the floor totals dialog counts both rooms, and
// the figures of extension 1 open that extension's own dialog.
TEST_F(ProgramEndToEnd, FloorOfTwoExtensionsShowsFloorTotalsAndTheSecondExtensionsFigures)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {session.m_WritePlan(TwoExtensionPlan())});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    WidenWindow(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_EQ(width, 1200);
    EnergyViewOn(session, width, height);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    ClickAt(session, width / 2 + 175, height - 58, height);
    TitleBar bar = WaitForTitleBar(session, width, height, true);
    const std::string floorShot = session.m_SaveScreenshot("epc-two-extensions-floor-totals");
    ASSERT_GE(bar.y, 0) << floorShot << "\n" << session.m_Diagnostics();
    ClickAt(session, bar.right - 22, bar.y + 14, height);
    bar = WaitForTitleBar(session, width, height, false);
    ASSERT_EQ(bar.y, -1) << session.m_SaveScreenshot("epc-two-extensions-floor-closed");

    // "Ext1" follows "All" and "Main" in the link panel.
    ClickAt(session, width / 2 - 123, height - 58, height);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const std::string links = session.m_SaveScreenshot("epc-two-extensions-ext1-links");
    ASSERT_EQ(FindTitleBar(session, width, height).y, -1) << links;

    // The panel now holds "<<", "Ext1" and the extension's figures; the area
    // link opens the extension's dialog, 420 wide and centred.
    ClickAt(session, width / 2 - 61, height - 58, height);
    bar = WaitForTitleBar(session, width, height, true);
    const std::string extensionShot = session.m_SaveScreenshot("epc-two-extensions-ext1-totals");
    ASSERT_GE(bar.y, 0) << extensionShot << "\n" << session.m_Diagnostics();
    EXPECT_NEAR(bar.right, width / 2 + 210, 10) << extensionShot;
    ClickAt(session, bar.right - 22, bar.y + 14, height);
    bar = WaitForTitleBar(session, width, height, false);
    EXPECT_EQ(bar.y, -1) << session.m_SaveScreenshot("epc-two-extensions-ext1-closed");
}

} // namespace
