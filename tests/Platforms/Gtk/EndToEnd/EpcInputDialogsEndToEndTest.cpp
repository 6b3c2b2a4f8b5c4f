// The EPC input dialogs as the surveyor reaches them: a window's menu,
// "EPC Data...", "Double" and the close button; the "EPC Settings" link's
// "Lights..." with LED 3, and its "Extension etc..." with "Extension 1". Each
// choice shows in the newest auto-save snapshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CMRect.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/EpcDialogs.h"

namespace EpcInputDialogsEndToEndTest {

using namespace tarvex_e2e;
using namespace tarvex_e2e::epc_dialogs;

// A click as quick as a surveyor's: the button goes down and up at once, so
// that the release reaches the program before it has drawn again.
void QuickClickAt(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x - 1), std::to_string(y), "sleep", "0.3",
                   "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1", "sleep", "0.3",
                   "mousemove", "5", "5"});
}

// The first room's stored value of the key; -1 without one.
int FirstRoomValue(const nlohmann::json& plan, const char* key)
{
    return plan.contains("floors") ? plan["floors"][0]["rooms"][0].value(key, -1) : -1;
}

// The auto-save in which the first room's key holds the value (the last one
// read when none did within the wait).
nlohmann::json WaitForFirstRoom(ProgramSession& session, const char* key, int value)
{
    return WaitForSave(session, [key, value](const nlohmann::json& json) { return FirstRoomValue(json, key) == value; });
}

// The plan's entry of the extension number; null without one.
const nlohmann::json* ExtensionEntry(const nlohmann::json& plan, int number)
{
    if (!plan.contains("extensions") || !plan["extensions"].is_array())
        return nullptr;
    for (const auto& entry : plan["extensions"])
        if (entry.value("number", -1) == number)
            return &entry;
    return nullptr;
}

// The extension's stored construction or insulation; -1 without an entry.
int ExtensionValue(const nlohmann::json& plan, int number, const char* key)
{
    const nlohmann::json* entry = ExtensionEntry(plan, number);
    return entry ? entry->value(key, -1) : -1;
}

// The first window item of the plan JSON (the one holding the window
// members); null without one.
const nlohmann::json* FirstWindow(const nlohmann::json& json)
{
    if (json.is_object() && json.contains("roomItemWindow"))
        return &json;
    if (json.is_structured())
        for (const auto& child : json)
            if (const nlohmann::json* found = FirstWindow(child))
                return found;
    return nullptr;
}

// A member found depth first under the item; -1 without one.
int MemberOf(const nlohmann::json& json, const std::string& key)
{
    if (json.is_object())
        if (auto found = json.find(key); found != json.end() && found->is_number_integer())
            return found->get<int>();
    if (json.is_structured())
        for (const auto& child : json) {
            const int value = MemberOf(child, key);
            if (value != -1)
                return value;
        }
    return -1;
}

// Whether a light mark stands on a dark ground in the box (left, top, right,
// bottom), as the white close cross does on its backing: rows in which a
// light pixel lies between dark ones, at least 5 of them (the cross is 6
// pixels high), whose light pixels spread over at least 5 columns (its two
// strokes, not a dot).
bool LightCrossOnDarkShows(ProgramSession& session, int left, int top, int right, int bottom)
{
    const auto dark = [](uint32_t pixel) {
        return (pixel & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && ((pixel >> 16) & 0xFF) < 0x50;
    };
    const auto light = [](uint32_t pixel) {
        return (pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) > 0xC0;
    };
    int rows = 0;
    int lightLeft = right;
    int lightRight = left;
    for (int y = top; y < bottom; ++y) {
        const std::vector<uint32_t> pixels = session.m_Row(left, y, right - left);
        int firstDark = -1;
        int lastDark = -1;
        for (int x = 0; x < int(pixels.size()); ++x)
            if (dark(pixels[std::size_t(x)])) {
                firstDark = firstDark < 0 ? x : firstDark;
                lastDark = x;
            }
        bool enclosed = false;
        for (int x = firstDark + 1; firstDark >= 0 && x < lastDark; ++x)
            if (light(pixels[std::size_t(x)])) {
                enclosed = true;
                lightLeft = std::min(lightLeft, left + x);
                lightRight = std::max(lightRight, left + x);
            }
        rows += enclosed ? 1 : 0;
    }
    return rows >= 5 && lightRight - lightLeft >= 4;
}

} // namespace EpcInputDialogsEndToEndTest

namespace {

using namespace EpcInputDialogsEndToEndTest;

// The two-room plan with its window 1000 wide in the first room's top wall:
// the window's menu, "EPC Data...", "Double", then the close button, which
// shows on the light dialog.
TEST_F(ProgramEndToEnd, WindowEpcDataDoubleGlazingIsSavedItsCloseShowsAndTheWindowsMenuComesBack)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& item : plan["floors"][0]["rooms"][0]["items"])
        if (item.value("itemType", -1) == 0)
            item["size"] = 1000;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);

    // The top wall's band below the window's middle, 1500 along the first
    // room's 7100-wide plan: found from the plan's dark walls on a row.
    const int row = 365;
    const std::vector<uint32_t> across = session.m_Row(0, row, width);
    int left = -1;
    int right = -1;
    for (int x = 0; x < width; ++x)
        if (IsWallPixel(across[std::size_t(x)])) {
            left = left < 0 ? x : left;
            right = x;
        }
    ASSERT_GT(left, 5) << session.m_SaveScreenshot("epc-window-plan");
    const int windowX = left + int(1500.0 * double(right - left) / 7100.0);
    const auto [wallTop, wallBottom] = WallBandInColumn(session, left + int(3000.0 * (right - left) / 7100.0), 0, row);
    ClickAt(session, windowX, (wallTop + wallBottom) / 2);
    std::array<int, 4> box = WaitForMenu(session, width, height, 20, 15);
    const std::string menuShot = session.m_SaveScreenshot("epc-window-menu");
    ASSERT_TRUE(MenuShows(box)) << menuShot << "\n" << session.m_Diagnostics();
    const std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 3u) << menuShot;
    // "EPC Data..." is the command before "Delete".
    const TextBand& epcData = bands[bands.size() - 2];
    ClickAt(session, epcData.left + 20, (epcData.top + epcData.bottom) / 2);

    Bar bar = WaitForBar(session, width, height, 540, 330, true);
    const std::string dialogShot = session.m_SaveScreenshot("epc-window-dialog");
    ASSERT_GE(bar.top, 0) << dialogShot << "\n" << session.m_Diagnostics();
    // "Double", the second glazing row: under the 32-high title bar, the
    // separator (9), a spacer (8), the "Glazing Type" title (20) and the
    // "Single" row (23), in the first column 8 in from its left.
    ClickAt(session, bar.left + 4 + 8 + 6, bar.top + 32 + 9 + 8 + 20 + 23 + 11);
    const nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& json) {
        const nlohmann::json* window = FirstWindow(json);
        return window && MemberOf(*window, "glazed") == 5;
    });
    const std::string doubleShot = session.m_SaveScreenshot("epc-window-double");
    const nlohmann::json* window = FirstWindow(saved);
    ASSERT_TRUE(window) << doubleShot;
    EXPECT_EQ(MemberOf(*window, "glazed"), 5) << doubleShot;
    EXPECT_EQ(MemberOf(*window, "draftProofing"), 3) << doubleShot;

    // The close button at the title bar's right end shows on the light
    // dialog (its white cross on a dark backing); clicked, the dialog goes
    // and the window's menu is back.
    EXPECT_TRUE(LightCrossOnDarkShows(session, bar.right - 40, bar.top, bar.right, bar.top + 32)) << doubleShot;
    ClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, 540, 330, false);
    box = WaitForMenu(session, width, height, 20, 15);
    const std::string closedShot = session.m_SaveScreenshot("epc-window-closed");
    EXPECT_EQ(bar.top, -1) << closedShot;
    EXPECT_TRUE(MenuShows(box)) << closedShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The EPC settings menu of the current room: "Lights..." and LED 3, closed,
// which brings the menu back; then "Extension etc..." and "Extension 1".
TEST_F(ProgramEndToEnd, LightsAndExtensionFromTheEpcSettingsMenuAreSaved)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"])
        room["namedAreas"][0]["roomType"] = 5;
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);

    std::array<int, 4> box = OpenEpcSettings(session, width, height);
    const std::string menuShot = session.m_SaveScreenshot("epc-settings-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    std::vector<TextBand> bands = CommandBands(session, box);
    // The rows' texts, top to bottom: "Extension etc...", "Habitable",
    // "Heated", "Ceiling height...", "Lights...", "Room in roof".
    ASSERT_GE(bands.size(), 3u) << menuShot;
    const TextBand lights = bands[bands.size() - 2];
    ClickAt(session, lights.left + 15, (lights.top + lights.bottom) / 2);
    const int lightsWidth = LightsDialogWidth(width);
    Bar bar = WaitForBar(session, width, height, lightsWidth, kLightsDialogHeight, true);
    const std::string lightsShot = session.m_SaveScreenshot("epc-lights-dialog");
    ASSERT_GE(bar.top, 0) << lightsShot << "\n" << session.m_Diagnostics();
    // LED, the middle panel: "3".
    const auto [ledX, ledY] = LedChoice(bar, 3);
    ClickAt(session, ledX, ledY);
    nlohmann::json saved = WaitForFirstRoom(session, "lightsLowEnergy", 3);
    const std::string ledShot = session.m_SaveScreenshot("epc-lights-led3");
    ASSERT_TRUE(saved.contains("floors")) << ledShot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(FirstRoomValue(saved, "lightsLowEnergy"), 3) << ledShot;
    ClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, lightsWidth, kLightsDialogHeight, false);
    // The EPC settings menu comes back by itself.
    box = WaitForMenu(session, width, height, 60, 15);
    const std::string backShot = session.m_SaveScreenshot("epc-lights-closed");
    ASSERT_EQ(bar.top, -1) << backShot;
    ASSERT_TRUE(MenuShows(box, 60)) << "the EPC settings menu again\n" << backShot;

    // "Extension etc..." is the menu's first command.
    bands = CommandBands(session, box);
    ASSERT_FALSE(bands.empty()) << backShot;
    ClickAt(session, bands.front().left + 15, (bands.front().top + bands.front().bottom) / 2);
    bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true);
    const std::string extensionShot = session.m_SaveScreenshot("epc-extension-dialog");
    ASSERT_GE(bar.top, 0) << extensionShot << "\n" << session.m_Diagnostics();
    // "Extension 1": the second radio of the left column.
    const auto [partX, partY] = PartChoice(bar, 1);
    ClickAt(session, partX, partY);
    saved = WaitForFirstRoom(session, "extension", 1);
    const std::string chosenShot = session.m_SaveScreenshot("epc-extension-1");
    ASSERT_TRUE(saved.contains("floors")) << chosenShot;
    EXPECT_EQ(FirstRoomValue(saved, "extension"), 1) << chosenShot;
    EXPECT_GE(WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true).top, 0) << "the dialog stays\n" << chosenShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// Quick clicks, each the first after the EPC settings menu (left open beneath
// the dialog it opened) or the dialog itself appeared: "LED" 3 in Lights...,
// the "EPC Settings" link after Lights closed, "Cavity" in Extension etc...
// for the room's main house, which counts no rooms in a plan that never set
// it. Each takes at once and is saved; then the road on which the program
// once vanished: "External", "Extension 1", "Cavity".
TEST_F(ProgramEndToEnd, FirstQuickClicksInTheEpcDialogsTakeAndTheMainHouseKeepsItsConstruction)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"])
        room["namedAreas"][0]["roomType"] = 5;
    plan.erase("extensions");
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 600);

    std::array<int, 4> box = OpenEpcSettings(session, width, height);
    const std::string menuShot = session.m_SaveScreenshot("epc-quick-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 3u) << menuShot;
    const TextBand extensionRow = bands.front();
    const TextBand lights = bands[bands.size() - 2];
    ClickAt(session, lights.left + 15, (lights.top + lights.bottom) / 2);
    const int lightsWidth = std::clamp(width - 16, 650, 960);
    Bar bar = WaitForBar(session, width, height, lightsWidth, 310, true);
    const std::string lightsShot = session.m_SaveScreenshot("epc-quick-lights");
    ASSERT_GE(bar.top, 0) << lightsShot << "\n" << session.m_Diagnostics();
    const int panel = (bar.right - bar.left + 1) / 3;
    const int share = (panel - 28 - 8) / 5;
    const int gridRow = (310 - 32 - 32 - 4) / 4;
    QuickClickAt(session, bar.left + panel + 28 + 3 * share + 6, bar.top + 32 + 32 + gridRow / 2);
    nlohmann::json saved = WaitForFirstRoom(session, "lightsLowEnergy", 3);
    const std::string ledShot = session.m_SaveScreenshot("epc-quick-led3");
    ASSERT_TRUE(saved.contains("floors")) << ledShot;
    ASSERT_EQ(FirstRoomValue(saved, "lightsLowEnergy"), 3) << "the first click took\n" << ledShot;

    // Closed with its close button: the menu comes back. A quick click on
    // the link opens it again (a lost one would leave it closed, and the
    // click on "Extension etc..." after it would land on the plan).
    ClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, lightsWidth, 310, false);
    box = WaitForMenu(session, width, height, 60, 15);
    const std::string backShot = session.m_SaveScreenshot("epc-quick-menu-back");
    ASSERT_TRUE(MenuShows(box, 60)) << backShot;
    const auto [linkX, linkY] = LinkIn(session, CMRect(std::max(0, width - 260), height - 110, width, height - 40));
    ASSERT_GE(linkX, 0) << backShot;
    QuickClickAt(session, linkX, linkY);
    ClickAt(session, extensionRow.left + 15, (extensionRow.top + extensionRow.bottom) / 2);
    bar = WaitForBar(session, width, height, 500, 300, true);
    const std::string extensionShot = session.m_SaveScreenshot("epc-quick-extension");
    ASSERT_GE(bar.top, 0) << "the link's menu opened the dialog\n" << extensionShot << "\n" << session.m_Diagnostics();

    // The right column, 200 in: the heading (32), the column titles (32),
    // then rows 26 high; "Cavity" the fifth construction, "External" the
    // second insulation, their radios 222 and 357 in from the dialog's left.
    const int constructionX = bar.left + 222;
    const int insulationX = bar.left + 357;
    const int firstRow = bar.top + 32 + 32 + 32 + 13;
    QuickClickAt(session, constructionX, firstRow + 4 * 26);
    saved = WaitForSave(session, [](const nlohmann::json& json) { return ExtensionValue(json, 0, "construction") == 4; });
    const std::string cavityShot = session.m_SaveScreenshot("epc-quick-cavity");
    EXPECT_EQ(ExtensionValue(saved, 0, "construction"), 4) << cavityShot;
    ClickAt(session, insulationX, firstRow + 26);
    saved = WaitForSave(session, [](const nlohmann::json& json) { return ExtensionValue(json, 0, "insulation") == 1; });
    const std::string externalShot = session.m_SaveScreenshot("epc-quick-external");
    EXPECT_EQ(ExtensionValue(saved, 0, "insulation"), 1) << externalShot;
    // Drawn again, the dialog still shows the choices (a fresh drawing read
    // "Unknown" back for an extension without rooms).
    const std::vector<uint32_t> cavityRow = session.m_Row(constructionX - 4, firstRow + 4 * 26, 12);
    const std::vector<uint32_t> unknownRow = session.m_Row(constructionX - 4, firstRow, 12);
    const auto blue = [](uint32_t pixel) { return (pixel & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) < 0x80; };
    EXPECT_TRUE(std::any_of(cavityRow.begin(), cavityRow.end(), blue)) << externalShot;
    EXPECT_FALSE(std::any_of(unknownRow.begin(), unknownRow.end(), blue)) << externalShot;

    // "Extension 1", then "Cavity" for it: the program stays and saves both.
    ClickAt(session, bar.left + 24 + 6, bar.top + 32 + 32 + 26 + 13);
    saved = WaitForFirstRoom(session, "extension", 1);
    ClickAt(session, constructionX, firstRow + 4 * 26);
    saved = WaitForSave(session, [](const nlohmann::json& json) { return ExtensionValue(json, 1, "construction") == 4; });
    const std::string roadShot = session.m_SaveScreenshot("epc-quick-extension1-cavity");
    EXPECT_TRUE(program.m_Running()) << session.m_Diagnostics();
    EXPECT_EQ(FirstRoomValue(saved, "extension"), 1) << roadShot;
    EXPECT_EQ(ExtensionValue(saved, 1, "construction"), 4) << roadShot;
    EXPECT_EQ(ExtensionValue(saved, 0, "construction"), 4) << "the main house keeps its own\n" << roadShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The road on which the program once vanished, in the energy view and at a
// surveyor's pace: the current room's "Lights...", LED 6, closed with its
// close button; the "EPC Settings" link again, "Extension etc...", "Cavity"
// three times, "External", "Extension 1", "Cavity"; then a radio and the
// close button clicked in one go, and the dialog opened and closed again
// with clicks on its radios meanwhile. The program stays and every choice
// is in the newest auto-save.
TEST_F(ProgramEndToEnd, TheEnergyViewRoadThroughLightsAndExtensionKeepsTheProgramAndItsChoices)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"]) {
        room["namedAreas"][0]["roomType"] = 5;
        room["habitable"] = 1;
    }
    plan.erase("extensions");
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 650);
    // The bottom toolbar's energy-view switch, then the view's links.
    ClickAt(session, 386 + 5 * ((width - 579) / 8), height - 22);
    const CMRect links(width - 120, height - 110, width, height - 40);
    std::pair<int, int> link{-1, -1};
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && link.first < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        link = LinkIn(session, links);
    }
    const std::string viewShot = session.m_SaveScreenshot("epc-road-energy-view");
    ASSERT_GE(link.first, 0) << viewShot << "\n" << session.m_Diagnostics();

    // "Lights...", LED 6 (the second grid row's second count), closed.
    ClickAt(session, link.first, link.second);
    std::array<int, 4> box = WaitForMenu(session, width, height, 60, 15);
    const std::string menuShot = session.m_SaveScreenshot("epc-road-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_GE(bands.size(), 3u) << menuShot;
    const TextBand extensionRow = bands.front();
    const TextBand lights = bands[bands.size() - 2];
    QuickClickAt(session, lights.left + 15, (lights.top + lights.bottom) / 2);
    const int lightsWidth = LightsDialogWidth(width);
    Bar bar = WaitForBar(session, width, height, lightsWidth, kLightsDialogHeight, true);
    const std::string lightsShot = session.m_SaveScreenshot("epc-road-lights");
    ASSERT_GE(bar.top, 0) << lightsShot << "\n" << session.m_Diagnostics();
    const auto [ledX, ledY] = LedChoice(bar, 1);
    const int gridRow = (kLightsDialogHeight - 32 - 32 - 4) / 4;
    QuickClickAt(session, ledX, ledY + gridRow);
    nlohmann::json saved = WaitForFirstRoom(session, "lightsLowEnergy", 6);
    const std::string ledShot = session.m_SaveScreenshot("epc-road-led6");
    ASSERT_TRUE(saved.contains("floors")) << ledShot << "\n" << session.m_Diagnostics();
    ASSERT_EQ(FirstRoomValue(saved, "lightsLowEnergy"), 6) << ledShot;
    QuickClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, lightsWidth, kLightsDialogHeight, false);
    box = WaitForMenu(session, width, height, 60, 15);
    const std::string backShot = session.m_SaveScreenshot("epc-road-menu-back");
    ASSERT_TRUE(MenuShows(box, 60)) << backShot;

    // The link again (the menu stays open), "Extension etc...".
    QuickClickAt(session, link.first, link.second);
    box = WaitForMenu(session, width, height, 60, 15);
    if (!MenuShows(box, 60)) {
        QuickClickAt(session, link.first, link.second);
        box = WaitForMenu(session, width, height, 60, 15);
    }
    ASSERT_TRUE(MenuShows(box, 60)) << session.m_SaveScreenshot("epc-road-menu-again");
    QuickClickAt(session, extensionRow.left + 15, (extensionRow.top + extensionRow.bottom) / 2);
    bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true);
    const std::string extensionShot = session.m_SaveScreenshot("epc-road-extension");
    ASSERT_GE(bar.top, 0) << extensionShot << "\n" << session.m_Diagnostics();

    // "Cavity" three times, "External", "Extension 1", "Cavity", each click
    // as quick as a surveyor's and the next one sent at once.
    const int constructionX = bar.left + 222;
    const int insulationX = bar.left + 357;
    const int firstRow = bar.top + 32 + 32 + 32 + 13;
    const auto [part1X, part1Y] = PartChoice(bar, 1);
    const auto quick = [&session](const std::vector<std::pair<int, int>>& points) {
        std::vector<std::string> command{"/usr/bin/xdotool"};
        for (const auto& [x, y] : points)
            for (const std::string& word : {std::string("mousemove"), std::to_string(x), std::to_string(y),
                                            std::string("click"), std::string("1"), std::string("sleep"),
                                            std::string("0.15")})
                command.push_back(word);
        session.m_Run(command);
    };
    quick({{constructionX, firstRow + 4 * 26},
           {constructionX, firstRow + 4 * 26},
           {constructionX, firstRow + 4 * 26},
           {insulationX, firstRow + 26},
           {part1X, part1Y},
           {constructionX, firstRow + 4 * 26}});
    saved = WaitForSave(session, [](const nlohmann::json& json) {
        return FirstRoomValue(json, "extension") == 1
               && ExtensionValue(json, 1, "construction") == 4;
    });
    const std::string roadShot = session.m_SaveScreenshot("epc-road-extension1-cavity");
    ASSERT_TRUE(program.m_Running()) << roadShot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(FirstRoomValue(saved, "extension"), 1) << roadShot;
    EXPECT_EQ(ExtensionValue(saved, 0, "construction"), 4) << roadShot;
    EXPECT_EQ(ExtensionValue(saved, 0, "insulation"), 1) << roadShot;
    EXPECT_EQ(ExtensionValue(saved, 1, "construction"), 4) << roadShot;

    // "Solid brick" and the close button in one go: the dialog goes with the
    // choice kept.
    quick({{constructionX, firstRow + 3 * 26}, {bar.right - 18, bar.top + 14}});
    EXPECT_EQ(WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, false).top, -1)
        << session.m_SaveScreenshot("epc-road-closed");
    saved = WaitForSave(session, [](const nlohmann::json& json) { return ExtensionValue(json, 1, "construction") == 3; });
    const std::string closedShot = session.m_SaveScreenshot("epc-road-solid-brick");
    ASSERT_TRUE(program.m_Running()) << closedShot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(ExtensionValue(saved, 1, "construction"), 3) << closedShot;

    // Opened and closed again five times with clicks on its radios between.
    for (int round = 0; round < 5; ++round) {
        const auto [x, y] = LinkIn(session, links);
        if (x < 0)
            break;
        QuickClickAt(session, x, y);
        box = WaitForMenu(session, width, height, 60, 15);
        if (!MenuShows(box, 60))
            continue;
        bands = CommandBands(session, box);
        if (bands.empty())
            continue;
        QuickClickAt(session, bands.front().left + 15, (bands.front().top + bands.front().bottom) / 2);
        bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true);
        if (bar.top < 0)
            continue;
        quick({{insulationX, firstRow + 2 * 26}, {constructionX, firstRow + (round % 3) * 26},
               {bar.right - 18, bar.top + 14}});
        WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, false);
    }
    saved = WaitForSave(session, [](const nlohmann::json& json) { return ExtensionValue(json, 1, "insulation") == 2; });
    const std::string endShot = session.m_SaveScreenshot("epc-road-end");
    EXPECT_TRUE(program.m_Running()) << endShot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(ExtensionValue(saved, 1, "insulation"), 2) << endShot;
    EXPECT_EQ(FirstRoomValue(saved, "lightsLowEnergy"), 6) << endShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// In the energy view the current room's title (its part and name over its
// energy lines, framed for a habitable room) stays written after the room
// is moved to "Extension 1" from Extension etc..., not an empty frame.
TEST_F(ProgramEndToEnd, AnEnergyViewTitleKeepsItsTextWhenItsRoomMovesToAnExtension)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"]) {
        room["namedAreas"][0]["roomType"] = 5;
        room["habitable"] = 1;
    }
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    // The bottom toolbar's energy-view switch: its fixed columns take 579
    // pixels, the switch follows the fifth of eight flexible ones.
    ClickAt(session, 386 + 5 * ((width - 579) / 8), height - 22);
    // The current (first) room's green outline, once the energy view shows.
    const auto green = [](uint32_t pixel) {
        return (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) > 0xE0 && (pixel >> 16) < 0x40;
    };
    CMRect room;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && room.m_right - room.m_left < 40) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        room = CMRect(width, height, -1, -1);
        for (int y = 0; y < height - 100; ++y) {
            const std::vector<uint32_t> row = session.m_Row(0, y, width);
            for (int x = 0; x < int(row.size()); ++x)
                if (green(row[std::size_t(x)]))
                    room = CMRect(std::min(room.m_left, x), std::min(room.m_top, y), std::max(room.m_right, x),
                                  std::max(room.m_bottom, y));
        }
    }
    const std::string viewShot = session.m_SaveScreenshot("epc-title-energy-view");
    ASSERT_GT(room.m_right - room.m_left, 40) << viewShot << "\n" << session.m_Diagnostics();
    // The title's text: dark pixels in the middle of the room (its frame is
    // light grey, the room's fill light).
    const CMRect middle(room.m_left + (room.m_right - room.m_left) / 4, room.m_top + (room.m_bottom - room.m_top) / 4,
                        room.m_right - (room.m_right - room.m_left) / 4,
                        room.m_bottom - (room.m_bottom - room.m_top) / 4);
    const auto darkInMiddle = [&session, &middle]() {
        int dark = 0;
        for (int y = middle.m_top; y < middle.m_bottom; ++y)
            for (const uint32_t pixel : session.m_Row(middle.m_left, y, middle.m_right - middle.m_left))
                dark += (pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel >> 16) < 0x60 ? 1 : 0;
        return dark;
    };
    ASSERT_GT(darkInMiddle(), 5) << "the title before\n" << viewShot;

    // The "EPC Settings" link at the right end (the energy view's own links
    // stand in the middle, and reach this far in a narrow window).
    const auto [linkX, linkY] = LinkIn(session, CMRect(width - 120, height - 110, width, height - 40));
    ASSERT_GE(linkX, 0) << viewShot;
    ClickAt(session, linkX, linkY);
    std::array<int, 4> box = WaitForMenu(session, width, height, 60, 15);
    const std::string menuShot = session.m_SaveScreenshot("epc-title-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot;
    const std::vector<TextBand> bands = CommandBands(session, box);
    ASSERT_FALSE(bands.empty()) << menuShot;
    ClickAt(session, bands.front().left + 15, (bands.front().top + bands.front().bottom) / 2);
    Bar bar = WaitForBar(session, width, height, 500, 300, true);
    ASSERT_GE(bar.top, 0) << session.m_SaveScreenshot("epc-title-extension");
    ClickAt(session, bar.left + 24 + 6, bar.top + 32 + 32 + 26 + 13);
    const nlohmann::json saved = WaitForFirstRoom(session, "extension", 1);
    ASSERT_TRUE(saved.contains("floors"));
    ClickAt(session, bar.right - 18, bar.top + 14);
    bar = WaitForBar(session, width, height, 500, 300, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::string movedShot = session.m_SaveScreenshot("epc-title-moved");
    ASSERT_EQ(bar.top, -1) << movedShot;
    EXPECT_GT(darkInMiddle(), 5) << "the title after the move\n" << movedShot;
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace
