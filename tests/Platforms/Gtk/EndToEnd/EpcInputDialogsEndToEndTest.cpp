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

} // namespace EpcInputDialogsEndToEndTest

namespace {

using namespace EpcInputDialogsEndToEndTest;

// The two-room plan with its window 1000 wide in the first room's top wall:
// the window's menu, "EPC Data...", "Double", then the close button.
TEST_F(ProgramEndToEnd, WindowEpcDataDoubleGlazingIsSavedAndTheWindowsMenuComesBack)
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

    // The close button at the title bar's right end: the dialog goes and the
    // window's menu is back.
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
    nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& json) {
        return json.contains("floors") && json["floors"][0]["rooms"][0].value("lightsLowEnergy", 0) == 3;
    });
    const std::string ledShot = session.m_SaveScreenshot("epc-lights-led3");
    ASSERT_TRUE(saved.contains("floors")) << ledShot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(saved["floors"][0]["rooms"][0].value("lightsLowEnergy", -1), 3) << ledShot;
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
    saved = WaitForSave(session, [](const nlohmann::json& json) {
        return json.contains("floors") && json["floors"][0]["rooms"][0].value("extension", 0) == 1;
    });
    const std::string chosenShot = session.m_SaveScreenshot("epc-extension-1");
    ASSERT_TRUE(saved.contains("floors")) << chosenShot;
    EXPECT_EQ(saved["floors"][0]["rooms"][0].value("extension", -1), 1) << chosenShot;
    EXPECT_GE(WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true).top, 0) << "the dialog stays\n" << chosenShot;
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace
