// The two link panels above the bottom toolbar in the energy view: the
// extension links ("All Main Ext1 ... Totals...") and, at the right end, the
// current room's name with "EPC Settings". Neither covers the other, in the
// window as it opens and in a window too narrow for them side by side; the
// room's panel stands aside while a dialog is open and comes back after it.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/Platforms/Gtk/EndToEnd/EpcDialogs.h"

using namespace tarvex_e2e;

namespace EnergyLinksEndToEndTest {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The link colour (dark blue), away from the glyphs' smoothed edges.
bool IsLinkBlue(uint32_t pixel)
{
    return (pixel >> 16) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) >= 0x70;
}

// The bold black of the room's name.
bool IsLabelBlack(uint32_t pixel)
{
    return (pixel >> 16) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

// What the band above the bottom toolbar shows.
struct LinkBands {
    // The bottom-right panel: its white box (left, top, bottom) and the right
    // end of the room's name in it; left -1 without the panel.
    int boxLeft = -1;
    int boxTop = -1;
    int boxBottom = -1;
    int labelLeft = -1;
    int labelRight = -1;
    // Link pixels of the extension links (outside the box), and link pixels
    // lying over the box from its left edge to the name's right end.
    int extensionLinkPixels = 0;
    int coveringPixels = 0;
};

LinkBands ReadLinkBands(ProgramSession& session, int width, int height)
{
    LinkBands bands;
    // The panel's box is pure white at the window's right edge, the lowest
    // such run above the bottom toolbar.
    const int x = width - 3;
    int y = height - 1;
    while (y > height / 2 && session.m_Pixel(x, y) != 0xFFFFFF)
        --y;
    if (y <= height / 2)
        return bands;
    bands.boxBottom = y + 1;
    while (y > height / 2 && session.m_Pixel(x, y) == 0xFFFFFF)
        --y;
    bands.boxTop = y + 1;
    if (bands.boxBottom - bands.boxTop < 30)
        return bands;
    // Its top rows are not crossed by the extension links' row at the
    // toolbar; the box's left edge is read there.
    const std::vector<uint32_t> top = session.m_Row(0, bands.boxTop + 2, width);
    int left = width - 3;
    while (left > 0 && top[std::size_t(left - 1)] == 0xFFFFFF)
        --left;
    bands.boxLeft = left;
    for (int row = bands.boxTop; row < bands.boxBottom; ++row) {
        const std::vector<uint32_t> pixels = session.m_Row(0, row, width);
        for (int column = bands.boxLeft; column < width; ++column)
            if (IsLabelBlack(pixels[std::size_t(column)])) {
                bands.labelLeft = bands.labelLeft < 0 ? column : std::min(bands.labelLeft, column);
                bands.labelRight = std::max(bands.labelRight, column);
            }
    }
    // The extension links stand on the toolbar's row, beside the box or, in
    // a narrow window, above it.
    for (int row = bands.boxTop - 40; row < bands.boxBottom; ++row) {
        const std::vector<uint32_t> pixels = session.m_Row(0, row, width);
        for (int column = 0; column < width; ++column) {
            if (!IsLinkBlue(pixels[std::size_t(column)]))
                continue;
            const bool inBox = row >= bands.boxTop && column >= bands.boxLeft - 4;
            if (!inBox)
                ++bands.extensionLinkPixels;
            else if (column <= bands.labelRight)
                ++bands.coveringPixels;
        }
    }
    return bands;
}

} // namespace EnergyLinksEndToEndTest

namespace {

using namespace EnergyLinksEndToEndTest;

// The two-room plan's energy view, its first room current: the extension
// links and the bottom-right panel with "Unnamed:" and "EPC Settings", in
// the window as it opens (room for both on the row: the extension links move
// left of the panel) and in one 620 pixels wide (no room: they stand above
// it). The room's name is whole and no link is drawn over it.
TEST_F(ProgramEndToEnd, EnergyViewsExtensionLinksLeaveTheRoomsLinkPanelClear)
{
    struct Case {
        const char* name;
        int width; // 0: as the window opens
    };
    for (const Case& c : {Case{"energy-links-open-width", 0}, Case{"energy-links-narrow", 620}}) {
        SCOPED_TRACE(c.name);
        ProgramSession session;
        ASSERT_TRUE(session.m_Ready());
        Child program;
        session.m_Start(program, {session.m_WritePlan(tarvex_test::TwoRoomPlanJsonWithoutMeshes())});
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        if (c.width > 0) {
            const std::string window = std::to_string(session.m_ProgramWindows().front());
            const int openHeight = WindowSize(session).second;
            session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window,
                           std::to_string(c.width), std::to_string(openHeight)});
            const auto sizeEnd = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < sizeEnd && WindowSize(session).first != c.width)
                Pause(100);
        }
        const auto [width, height] = WindowSize(session);
        ASSERT_GT(width, 579);

        // The bottom-right panel shows once the plan is up.
        LinkBands bands;
        auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end && (bands.boxLeft < 0 || bands.labelRight < 0)) {
            Pause(300);
            bands = ReadLinkBands(session, width, height);
        }
        ASSERT_GE(bands.labelRight, 0) << session.m_SaveScreenshot(std::string(c.name) + "-plan");

        // The energy view's switch on the bottom toolbar.
        const int share = (width - 579) / 8;
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(386 + 5 * share), std::to_string(height - 22),
                       "sleep", "0.3", "click", "1", "mousemove", std::to_string(width / 2), std::to_string(60)});
        end = Clock::now() + std::chrono::seconds(20);
        bands = {};
        while (Clock::now() < end && bands.extensionLinkPixels < 200) {
            Pause(300);
            bands = ReadLinkBands(session, width, height);
        }
        Pause(500);
        bands = ReadLinkBands(session, width, height);
        const std::string shot = session.m_SaveScreenshot(c.name);
        ASSERT_GE(bands.boxLeft, 0) << shot;
        // The extension links are drawn, and none over the room's name.
        EXPECT_GE(bands.extensionLinkPixels, 200) << shot;
        EXPECT_EQ(bands.coveringPixels, 0) << shot;
        // The name ("Unnamed:") starts 8 pixels into the box and is whole.
        EXPECT_NEAR(bands.labelLeft, bands.boxLeft + 8, 3) << shot;
        EXPECT_GT(bands.labelRight - bands.labelLeft, 50) << shot;
    }
}

// The energy view of the two-room plan (rooms of a named type), the first
// room current: "EPC Settings" -> "Extension etc..." opens the room's EPC
// dialog, under which the view is dimmed and the room's link panel is not
// shown (no white box, no name); "Extension 1" moves the room and the close
// button shuts the dialog: the panel is back with the room's name.
TEST_F(ProgramEndToEnd, TheRoomsLinkPanelStandsAsideWhileItsExtensionDialogIsOpenAndComesBack)
{
    using namespace tarvex_e2e::epc_dialogs;
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"])
        room["namedAreas"][0]["roomType"] = 5;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 650);
    const auto waitForPanel = [&session, width = width, height = height](bool shown) {
        LinkBands bands = ReadLinkBands(session, width, height);
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end && (bands.labelRight >= 0) != shown) {
            Pause(300);
            bands = ReadLinkBands(session, width, height);
        }
        return bands;
    };
    ASSERT_GE(waitForPanel(true).labelRight, 0) << session.m_SaveScreenshot("link-panel-dialog-plan");

    // The energy view, then its extension links.
    ClickAt(session, 386 + 5 * ((width - 579) / 8), height - 22);
    LinkBands bands;
    const auto viewEnd = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < viewEnd && (bands.extensionLinkPixels < 200 || bands.labelRight < 0)) {
        Pause(300);
        bands = ReadLinkBands(session, width, height);
    }
    const std::string viewShot = session.m_SaveScreenshot("link-panel-dialog-energy-view");
    ASSERT_GE(bands.labelRight, 0) << viewShot;
    ASSERT_GT(LinkPanelTextPixels(session, width, height), 50) << viewShot;

    // "EPC Settings" (the panel's right end, clear of the extension links)
    // -> "Extension etc..." (the menu's first command).
    const auto [linkX, linkY] = LinkIn(session, CMRect(width - 120, height - 110, width, height - 40));
    ASSERT_GE(linkX, 0) << viewShot;
    ClickAt(session, linkX, linkY);
    const std::array<int, 4> menu = WaitForMenu(session, width, height, 60, 15);
    const std::string menuShot = session.m_SaveScreenshot("link-panel-dialog-menu");
    ASSERT_TRUE(MenuShows(menu, 60)) << menuShot << "\n" << session.m_Diagnostics();
    const std::vector<TextBand> commands = CommandBands(session, menu);
    ASSERT_FALSE(commands.empty()) << menuShot;
    ClickAt(session, commands.front().left + 15, (commands.front().top + commands.front().bottom) / 2);
    Bar bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true);
    const std::string dialogShot = session.m_SaveScreenshot("link-panel-dialog-open");
    ASSERT_GE(bar.top, 0) << dialogShot << "\n" << session.m_Diagnostics();
    Pause(800);
    const std::string openShot = session.m_SaveScreenshot("link-panel-dialog-open-later");
    EXPECT_EQ(LinkPanelTextPixels(session, width, height), 0) << "the room's link panel under the open dialog\n"
                                                              << openShot;

    // "Extension 1", then the close button: the panel is back.
    const auto [partX, partY] = PartChoice(bar, 1);
    ClickAt(session, partX, partY);
    const nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& json) {
        return json.contains("floors") && json["floors"][0]["rooms"][0].value("extension", -1) == 1;
    });
    const std::string movedShot = session.m_SaveScreenshot("link-panel-dialog-extension-1");
    ASSERT_TRUE(saved.contains("floors")) << movedShot;
    ASSERT_EQ(saved["floors"][0]["rooms"][0].value("extension", -1), 1) << movedShot;
    EXPECT_EQ(LinkPanelTextPixels(session, width, height), 0) << movedShot;
    ClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, false);
    ASSERT_EQ(bar.top, -1) << session.m_SaveScreenshot("link-panel-dialog-not-closed");
    bands = waitForPanel(true);
    const std::string closedShot = session.m_SaveScreenshot("link-panel-dialog-closed");
    ASSERT_GE(bands.labelRight, 0) << "the room's link panel after the dialog\n" << closedShot;
    EXPECT_NEAR(bands.labelLeft, bands.boxLeft + 8, 3) << closedShot;
    EXPECT_EQ(bands.coveringPixels, 0) << closedShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace
