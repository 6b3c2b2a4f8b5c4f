// The surveyor's whole road in one run of the program, against the stand-in
// service on a TLS listener of this machine: the first start's "Start a new
// plan", two rooms typed into QuickDraw side by side, a door, a window and a
// radiator tapped onto their walls, the second room named by a name of its
// own, a door's description chosen, the energy view with a Lights and an
// Extension choice, Save while no one is logged in (an offline plan file),
// the program killed, its plan recovered at the next start, the log-in and
// the save to the service, the plan opened again from the online list, and
// its 2D image downloaded under "Next Steps" and read back as a PNG that
// shows the plan. The program runs under the test's own locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CMRect.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/standin/HeldPlans.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/StandIn.h"

// After the other headers: they include X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/DescriptionChooser.h"
#include "tests/Platforms/Gtk/EndToEnd/EpcDialogs.h"
#include "tests/Platforms/Gtk/EndToEnd/ListedPlanRun.h"
#include "tests/Platforms/Gtk/EndToEnd/OfflineFiles.h"
#include "tests/Platforms/Gtk/EndToEnd/PngImage.h"
#include "tests/Platforms/Gtk/EndToEnd/RecoveryQuestion.h"

namespace tarvex_e2e {
namespace surveyor_road_end_to_end_test {

using namespace tarvex_test::standin;
using listed_plan_run::Click;
using listed_plan_run::kPassword;
using listed_plan_run::ListedPlanRun;
using listed_plan_run::Pause;
using listed_plan_run::WaitFor;

// The rooms' sizes as typed into QuickDraw (millimetres).
constexpr int kFirstWidth = 4500;
constexpr int kSecondWidth = 2800;
constexpr int kDepth = 3800;
constexpr const char* kOwnName = "Snug";

// The top toolbar's add-item buttons (their middles on its 62-pixel row):
// door, window and radiator of the first group.
constexpr int kDoorToolX = 27;
constexpr int kWindowToolX = 82;
constexpr int kRadiatorToolX = 247;
constexpr int kToolY = 30;

// The locale the test runs under, for the program too.
std::string TestLocale()
{
    const char* locale = std::getenv("LC_ALL");
    return locale && *locale ? locale : "C.UTF-8";
}

nlohmann::json Newest(ProgramSession& session) { return tarvex_test::NewestAutoSave(session.m_Work() + "/data"); }

// The rooms of the newest snapshot's first floor (an empty array when none).
nlohmann::json SavedRooms(ProgramSession& session)
{
    const nlohmann::json saved = Newest(session);
    if (!saved.is_object() || !saved.contains("floors") || saved["floors"].empty()
        || !saved["floors"][0].contains("rooms"))
        return nlohmann::json::array();
    return saved["floors"][0]["rooms"];
}

// How many items of the type the rooms hold.
int ItemsOfType(const nlohmann::json& rooms, int type)
{
    int count = 0;
    for (const auto& room : rooms)
        for (const auto& item : room.value("items", nlohmann::json::array()))
            count += item.value("itemType", -1) == type ? 1 : 0;
    return count;
}

// The runs of dark pixels along a row of pixels (or of the screen),
// longer than `longest`, left to right: each its first column and the column
// after it.
std::vector<std::pair<int, int>> DarkRuns(const std::vector<uint32_t>& row, bool (*dark)(uint32_t), int longest)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < int(row.size()); ++x) {
        if (!dark(row[std::size_t(x)]))
            continue;
        if (runs.empty() || runs.back().second != x)
            runs.push_back({x, x + 1});
        else
            runs.back().second = x + 1;
    }
    // Shorter runs are text or an anti-aliased edge, not a wall.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [longest](const auto& run) { return run.second - run.first <= longest; }),
               runs.end());
    return runs;
}

std::vector<std::pair<int, int>> WallRuns(ProgramSession& session, int y, int width)
{
    return DarkRuns(session.m_Row(0, y, width), IsWallPixel, 4);
}

// The plan's walls between the toolbars: the first and last rows mostly
// dark (the top wall's top and the bottom wall's bottom); -1 when none.
std::pair<int, int> WallRows(ProgramSession& session, int width, int height)
{
    int top = -1;
    int bottom = -1;
    for (int y = 64; y < height - 50; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        if (std::count_if(row.begin(), row.end(), IsWallPixel) > width / 4) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return {top, bottom};
}

// Where the plan stands on the screen: the middle row between its walls,
// the wall runs along it, and the top and bottom walls' bands above and
// below a column.
struct PlanOnScreen {
    int middle = -1;
    std::vector<std::pair<int, int>> runs;
    std::pair<int, int> topWall;
    std::pair<int, int> bottomWall;
};

PlanOnScreen ReadPlan(ProgramSession& session, int width, int height, int column)
{
    PlanOnScreen plan;
    const auto [top, bottom] = WallRows(session, width, height);
    if (top < 0)
        return plan;
    plan.middle = (top + bottom) / 2;
    plan.runs = WallRuns(session, plan.middle, width);
    plan.topWall = WallBandInColumn(session, column, top - 2, plan.middle);
    plan.bottomWall = WallBandInColumn(session, column, plan.middle + 20, bottom + 2);
    return plan;
}

// A click with the pointer brought there in two moves, as a hand brings it.
void Tap(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x - 2), std::to_string(y + 2), "sleep", "0.3",
                   "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "mousedown", "1", "sleep",
                   "0.1", "mouseup", "1"});
}

// Escape closes the open menu, if any; whether none shows afterwards.
bool CloseMenu(ProgramSession& session, int width, int height)
{
    if (!MenuShows(MenuBox(session, width, height)))
        return true;
    session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
    return WaitFor([&] { return !MenuShows(MenuBox(session, width, height)); }, 5000);
}

// QuickDraw waiting for a room: the sizes typed ("4.5x3.8") and Return.
void TypeSizes(ProgramSession& session, const std::string& sizes)
{
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "60", sizes});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    Pause(500);
}

// The typed room put down with its middle at the point; the rooms once the
// snapshot holds their count.
nlohmann::json PutDownARoom(ProgramSession& session, int x, int y, std::size_t rooms)
{
    Tap(session, x, y);
    nlohmann::json saved;
    WaitFor(
        [&] {
            saved = SavedRooms(session);
            return saved.size() == rooms;
        },
        15000);
    return saved;
}

// The item tool of the top toolbar, then a tap on a wall; the item's menu
// that opens is closed. Whether the snapshot then holds `count` items of the
// type.
bool AddItemOnWall(ProgramSession& session, int width, int height, int toolX, int x, int y, int type, int count)
{
    Click(session, toolX, kToolY);
    Pause(800);
    Tap(session, x, y);
    const bool added = WaitFor([&] { return ItemsOfType(SavedRooms(session), type) == count; }, 15000);
    WaitForMenu(session, width, height, 20, 5);
    return added && CloseMenu(session, width, height);
}

// The room holding the text, as the snapshot saved it; null when none.
nlohmann::json RoomWith(const nlohmann::json& rooms, const std::string& text)
{
    for (const auto& room : rooms)
        if (room.dump().find(text) != std::string::npos)
            return room;
    return nullptr;
}

// The room not holding the text, as the snapshot saved it; null when none.
nlohmann::json RoomWithout(const nlohmann::json& rooms, const std::string& text)
{
    for (const auto& room : rooms)
        if (room.dump().find(text) == std::string::npos)
            return room;
    return nullptr;
}

// The room type of the room's main area (0, none, while it was never named
// from the list).
int RoomType(const nlohmann::json& room)
{
    if (!room.is_object() || !room.contains("namedAreas") || room["namedAreas"].empty())
        return 0;
    return room["namedAreas"][0].value("roomType", 0);
}

// The names dialog's "Enter your own" box: the first long white run along
// the middle of the dark bar across its top (left end, right end, row);
// right < left while it does not show.
std::array<int, 3> OwnNameBox(ProgramSession& session, int width, int height)
{
    const std::array<int, 4> bar = description_dialogs::ButtonBar(session, width, height);
    if (bar[2] <= bar[0])
        return {0, -1, 0};
    const int y = (bar[1] + bar[3]) / 2;
    const std::vector<uint32_t> row = session.m_Row(bar[0], y, bar[2] - bar[0]);
    int run = 0;
    for (int x = 0; x < int(row.size()); ++x) {
        run = (row[std::size_t(x)] & 0xFFFFFF) == 0xFFFFFF ? run + 1 : 0;
        if (run >= 100 && (x + 1 == int(row.size()) || (row[std::size_t(x + 1)] & 0xFFFFFF) != 0xFFFFFF))
            return {bar[0] + x - run + 1, bar[0] + x, y};
    }
    return {0, -1, 0};
}

TEST_F(ProgramEndToEnd, TheSurveyorsRoadFromAFirstStartToTheDownloadedPlanImage)
{
    ListedPlanRun run;
    ProgramSession& session = run.session;
    const std::string locale = TestLocale();
    const std::string data = session.m_Work() + "/data";
    ASSERT_NO_FATAL_FAILURE(run.m_PrepareService());
    // The service lists, draws and gives an image set to every plan it
    // receives.
    HoldReceivedPlans(*run.service.m_State());
    ASSERT_NO_FATAL_FAILURE(run.m_StartProgram(locale));
    const int width = run.width;
    const int height = run.height;
    session.m_SaveScreenshot("road-01-start");
    session.m_SaveGuidePicture("start-screen");

    // 1. "Start a new plan" (above "Open a plan"): QuickDraw waits for a room.
    Click(session, run.buttonX, run.openPlanY - 90 + 20);
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(run.buttonX, run.openPlanY) != listed_plan_run::kOpenPlanFill; },
                        10000))
        << session.m_SaveScreenshot("road-no-quickdraw") << session.m_Diagnostics();
    Pause(800);

    // 2. The first room typed, 4.50 by 3.80, put down in the middle; it
    // shows once the pointer moves on.
    TypeSizes(session, "4.5x3.8");
    nlohmann::json rooms = PutDownARoom(session, width / 2, height / 2, 1);
    ASSERT_EQ(rooms.size(), 1U) << session.m_SaveScreenshot("road-no-first-room") << session.m_Diagnostics();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2 + 40), std::to_string(height / 2 + 40)});
    ASSERT_TRUE(WaitFor([&] { return WallRows(session, width, height).first >= 0; }, 10000))
        << session.m_SaveScreenshot("road-first-room-unseen");
    Pause(800);
    ASSERT_TRUE(CloseMenu(session, width, height)) << session.m_SaveScreenshot("road-first-room-menu");
    session.m_SaveScreenshot("road-02-first-room");

    // 3. "Add a Room" → QuickDraw, the second room typed, 2.80 by 3.80; the
    // view zoomed out by three turns of the wheel to make room for it, and
    // the room put down against the first room's right wall.
    const std::array<int, 4> quickDraw = PixelBox(session, width, height, IsQuickDrawButton);
    ASSERT_GT(quickDraw[2], quickDraw[0]) << session.m_SaveScreenshot("road-no-add-a-room");
    Click(session, (quickDraw[0] + quickDraw[2]) / 2, (quickDraw[1] + quickDraw[3]) / 2);
    Pause(1000);
    TypeSizes(session, "2.8x3.8");
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height / 2), "sleep",
                   "0.3", "click", "5", "sleep", "0.3", "click", "5", "sleep", "0.3", "click", "5"});
    Pause(1500);
    session.m_SaveScreenshot("road-03-zoomed-out");
    PlanOnScreen plan = ReadPlan(session, width, height, width / 2);
    ASSERT_GE(plan.runs.size(), 2U) << session.m_SaveScreenshot("road-first-room-walls");
    const double firstScale = double(plan.runs.back().first - plan.runs.front().second) / kFirstWidth;
    const int secondX = plan.runs.back().second + int(kSecondWidth / 2 * firstScale);
    ASSERT_LT(secondX + int(kSecondWidth / 2 * firstScale), width) << session.m_SaveScreenshot("road-no-space");
    rooms = PutDownARoom(session, secondX, plan.middle, 2);
    ASSERT_EQ(rooms.size(), 2U) << session.m_SaveScreenshot("road-no-second-room") << session.m_Diagnostics();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height - 80)});
    Pause(1500);
    ASSERT_TRUE(CloseMenu(session, width, height));
    session.m_SaveScreenshot("road-04-second-room");

    // The view shows the second room whole: along the middle row its shared
    // wall and its right wall are the last two runs.
    plan = ReadPlan(session, width, height, width / 2);
    ASSERT_GE(plan.runs.size(), 2U) << session.m_SaveScreenshot("road-second-room-walls");
    const std::pair<int, int> shared = plan.runs[plan.runs.size() - 2];
    const std::pair<int, int> right = plan.runs.back();
    const int secondMiddle = (shared.second + right.first) / 2;
    const int secondInside = right.first - shared.second;
    plan = ReadPlan(session, width, height, secondMiddle);
    ASSERT_LT(plan.topWall.first, plan.topWall.second) << session.m_SaveScreenshot("road-second-room-top");
    ASSERT_LT(plan.bottomWall.first, plan.bottomWall.second) << session.m_SaveScreenshot("road-second-room-bottom");
    const int topWallY = (plan.topWall.first + plan.topWall.second) / 2;
    const int bottomWallY = (plan.bottomWall.first + plan.bottomWall.second) / 2;
    // The rooms share that wall, as the snapshot says too: 2.80 m across.
    EXPECT_NEAR(double(secondInside) / double(plan.bottomWall.first - plan.topWall.second),
                double(kSecondWidth) / kDepth, 0.08);

    // 4. A door on the second room's top wall, a window on the first room's
    // and a radiator on the second room's bottom wall.
    ASSERT_TRUE(AddItemOnWall(session, width, height, kDoorToolX, secondMiddle, topWallY, 6, 1))
        << session.m_SaveScreenshot("road-no-door") << session.m_Diagnostics();
    ASSERT_TRUE(
        AddItemOnWall(session, width, height, kWindowToolX, shared.first - secondInside / 2, topWallY, 0, 1))
        << session.m_SaveScreenshot("road-no-window") << session.m_Diagnostics();
    ASSERT_TRUE(AddItemOnWall(session, width, height, kRadiatorToolX, secondMiddle + secondInside / 4,
                              bottomWallY, 2, 1))
        << session.m_SaveScreenshot("road-no-radiator") << session.m_Diagnostics();
    session.m_SaveScreenshot("road-05-items");
    session.m_SaveGuidePicture("floor-with-items");

    // 5. The second room named: its title's menu, "Choose...", a name of its
    // own typed into "Enter your own", OK. The room keeps its walls (dark,
    // not the white of an outside area) and is no outside area in the plan.
    std::array<int, 3> box{};
    std::array<int, 4> menu{};
    const auto namesShow = [&] {
        box = OwnNameBox(session, width, height);
        return box[1] > box[0];
    };
    // A tap on a room's title makes the room current; a tap on the current
    // room's title opens the names dialog while it was never named, and
    // otherwise the title's menu, whose first command is "Choose...".
    const auto openNames = [&](int x, int y) {
        const auto shows = [&] { return namesShow() || MenuShows(MenuBox(session, width, height), 60); };
        Tap(session, x, y);
        if (!WaitFor(shows, 3000)) {
            Tap(session, x, y);
            if (!WaitFor(shows, 10000))
                return false;
        }
        if (namesShow())
            return true;
        menu = WaitForMenu(session, width, height, 60, 10);
        const std::vector<TextBand> titleRows = CommandBands(session, menu);
        if (titleRows.empty())
            return false;
        Click(session, titleRows.front().left + 20, (titleRows.front().top + titleRows.front().bottom) / 2);
        return WaitFor(namesShow, 10000);
    };
    ASSERT_TRUE(openNames(secondMiddle, plan.middle)) << session.m_SaveScreenshot("road-no-names-dialog");
    session.m_SaveScreenshot("road-06-names");
    Click(session, (box[0] + box[1]) / 2, box[2]);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "60", kOwnName});
    Pause(300);
    // "OK" stands just right of the box.
    Click(session, box[1] + 16, box[2]);
    ASSERT_TRUE(WaitFor([&] { return RoomWith(SavedRooms(session), kOwnName).is_object(); }, 15000))
        << session.m_SaveScreenshot("road-not-named") << session.m_Diagnostics();
    Pause(800);
    const std::string namedShot = session.m_SaveScreenshot("road-07-named");
    const nlohmann::json named = RoomWith(SavedRooms(session), kOwnName);
    EXPECT_EQ(named.value("isExternal", -1), 0) << namedShot;
    EXPECT_NE(named.value("squareAreaGroup", 0), 0) << namedShot;
    EXPECT_TRUE(IsWallPixel(session.m_Pixel((right.first + right.second) / 2, plan.middle + 30)))
        << "the named room's right wall\n" << namedShot;

    // 6. The door's description: its menu's "Description", a phrase, OK.
    const std::array<int, 4> chooser
        = description_dialogs::OpenDoorDescription(session, width, height, secondMiddle, topWallY);
    ASSERT_GT(chooser[2], chooser[0]) << session.m_SaveScreenshot("road-no-chooser");
    session.m_SaveGuidePicture("description-dialog");
    EXPECT_TRUE(description_dialogs::ClickThePhraseAboveTheChosenOne(session, chooser));
    Click(session, (chooser[0] + chooser[2]) / 2 - 100, chooser[3] - 24);
    const std::array<int, 4> gone = description_dialogs::WaitForBar(session, width, height, false);
    EXPECT_LT(gone[2], gone[0]) << session.m_SaveScreenshot("road-chooser-stays");
    ASSERT_TRUE(WaitFor(
        [&] {
            const nlohmann::json door = description_dialogs::SavedDoor(session);
            return door.is_object() && !door.value("description", std::string()).empty();
        },
        15000))
        << session.m_SaveScreenshot("road-no-description");
    session.m_SaveScreenshot("road-08-description");

    // 7. The first room named from the names dialog's list: the fourth name
    // of its first column ("Bedroom" in English), a room type, which the EPC
    // settings ask for. It stays the current room.
    ASSERT_TRUE(CloseMenu(session, width, height));
    const int firstMiddle = shared.first - secondInside / 2;
    ASSERT_TRUE(openNames(firstMiddle, plan.middle)) << session.m_SaveScreenshot("road-no-names-dialog-again");
    const std::array<int, 4> namesBar = description_dialogs::ButtonBar(session, width, height);
    const std::vector<TextBand> firstColumn
        = CommandBands(session, {namesBar[0] + 8, namesBar[3] + 4, namesBar[0] + 70, namesBar[3] + 330});
    ASSERT_GE(firstColumn.size(), 4U) << session.m_SaveScreenshot("road-names-list");
    Click(session, firstColumn[3].left + 15, (firstColumn[3].top + firstColumn[3].bottom) / 2);
    ASSERT_TRUE(WaitFor([&] { return RoomType(RoomWithout(SavedRooms(session), kOwnName)) != 0; }, 15000))
        << session.m_SaveScreenshot("road-not-bedroom") << session.m_Diagnostics();
    Pause(800);
    ASSERT_TRUE(CloseMenu(session, width, height));
    session.m_SaveScreenshot("road-09-bedroom");

    // 8. The energy view. "EPC Settings" of the bedroom: "Lights..." (the
    // command before the last, "Room in roof") and LED 2, closed. Then the
    // named room tapped, "EPC Settings", "Extension etc..." (the first
    // command) and "Extension 1", closed.
    const int share = (width - 579) / 8;
    // The energy view shows its yellow bar across the top middle of the
    // window; the bottom toolbar's button turns it on and off. A click is
    // tried again while the view has not followed it (on a loaded machine a
    // click can land while a message still covers the window).
    const auto energyViewShows = [&] {
        const uint32_t pixel = session.m_Pixel(width / 2, 6);
        return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 170;
    };
    const auto turnEnergyView = [&](bool on) {
        for (int attempt = 0; attempt < 3 && energyViewShows() != on; ++attempt) {
            Click(session, 386 + 5 * share, height - 22);
            session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height / 2)});
            WaitFor([&] { return energyViewShows() == on; }, 5000);
        }
        return energyViewShows() == on;
    };
    ASSERT_TRUE(turnEnergyView(true)) << session.m_SaveScreenshot("road-no-energy-view") << session.m_Diagnostics();
    Pause(800);
    session.m_SaveScreenshot("road-10-energy-view");
    session.m_SaveGuidePicture("energy-view");
    const auto openEpcSettings = [&] {
        // The link right of the energy parts' row, which ends left of it.
        const auto [x, y] = epc_dialogs::LinkIn(session, CMRect(width - 180, height - 110, width, height - 52));
        if (x < 0)
            return std::array<int, 4>{};
        epc_dialogs::ClickAt(session, x, y);
        return WaitForMenu(session, width, height, 60, 10);
    };
    menu = openEpcSettings();
    ASSERT_TRUE(MenuShows(menu, 60)) << session.m_SaveScreenshot("road-no-epc-settings") << session.m_Diagnostics();
    session.m_SaveGuidePicture("epc-settings-menu");
    std::vector<TextBand> epcRows = CommandBands(session, menu);
    ASSERT_GE(epcRows.size(), 3U) << session.m_SaveScreenshot("road-epc-settings-rows");
    const TextBand lights = epcRows[epcRows.size() - 2];
    epc_dialogs::ClickAt(session, lights.left + 15, (lights.top + lights.bottom) / 2);
    const int lightsWidth = epc_dialogs::LightsDialogWidth(width);
    epc_dialogs::Bar bar
        = epc_dialogs::WaitForBar(session, width, height, lightsWidth, epc_dialogs::kLightsDialogHeight, true);
    ASSERT_GE(bar.top, 0) << session.m_SaveScreenshot("road-no-lights") << session.m_Diagnostics();
    const auto [ledX, ledY] = epc_dialogs::LedChoice(bar, 2);
    epc_dialogs::ClickAt(session, ledX, ledY);
    ASSERT_TRUE(
        WaitFor([&] { return RoomWithout(SavedRooms(session), kOwnName).value("lightsLowEnergy", 0) == 2; }, 15000))
        << session.m_SaveScreenshot("road-no-led") << session.m_Diagnostics();
    session.m_SaveScreenshot("road-11-lights");
    epc_dialogs::ClickAt(session, bar.right - 18, bar.top + 14);
    ASSERT_LT(
        epc_dialogs::WaitForBar(session, width, height, lightsWidth, epc_dialogs::kLightsDialogHeight, false).top, 0)
        << session.m_SaveScreenshot("road-lights-stay");
    Pause(800);
    ASSERT_TRUE(CloseMenu(session, width, height));

    Tap(session, secondMiddle, plan.middle + 40);
    Pause(800);
    session.m_SaveScreenshot("road-12-named-room-tapped");
    bar = epc_dialogs::FindBar(session, width, height, epc_dialogs::kExtensionDialogWidth,
                               epc_dialogs::kExtensionDialogHeight);
    if (bar.top < 0) {
        ASSERT_TRUE(CloseMenu(session, width, height));
        menu = openEpcSettings();
        ASSERT_TRUE(MenuShows(menu, 60)) << session.m_SaveScreenshot("road-no-epc-settings-again");
        epcRows = CommandBands(session, menu);
        ASSERT_FALSE(epcRows.empty()) << session.m_SaveScreenshot("road-epc-settings-rows-again");
        epc_dialogs::ClickAt(session, epcRows.front().left + 15,
                             (epcRows.front().top + epcRows.front().bottom) / 2);
        bar = epc_dialogs::WaitForBar(session, width, height, epc_dialogs::kExtensionDialogWidth,
                                      epc_dialogs::kExtensionDialogHeight, true);
    }
    ASSERT_GE(bar.top, 0) << session.m_SaveScreenshot("road-no-extension") << session.m_Diagnostics();
    const auto [partX, partY] = epc_dialogs::PartChoice(bar, 1);
    epc_dialogs::ClickAt(session, partX, partY);
    ASSERT_TRUE(
        WaitFor([&] { return RoomWith(SavedRooms(session), kOwnName).value("extension", 0) == 1; }, 15000))
        << session.m_SaveScreenshot("road-no-extension-1") << session.m_Diagnostics();
    session.m_SaveScreenshot("road-13-extension");
    epc_dialogs::ClickAt(session, bar.right - 18, bar.top + 14);
    ASSERT_LT(epc_dialogs::WaitForBar(session, width, height, epc_dialogs::kExtensionDialogWidth,
                                      epc_dialogs::kExtensionDialogHeight, false)
                  .top,
              0)
        << session.m_SaveScreenshot("road-extension-stays");
    Pause(800);
    ASSERT_TRUE(CloseMenu(session, width, height));

    // 9. Save while no one is logged in: the address typed, OK; the log-in
    // dialog closed with its ×: the plan is kept as an offline plan file.
    const int saveX = 90 + 1 + share + 40 + 20;
    Click(session, saveX, height - 22);
    const std::array<int, 4> address = description_dialogs::WaitForBar(session, width, height, true);
    ASSERT_GT(address[2], address[0]) << session.m_SaveScreenshot("road-no-address") << session.m_Diagnostics();
    session.m_SaveScreenshot("road-14-address");
    // The first address line has the focus; the postcode's box is the
    // second of the right-hand column.
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "40", "7 Road Lane"});
    Click(session, address[0] + 475, address[1] + 79);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "40", "RD1 1AA"});
    Pause(300);
    // "OK", the upper of the two buttons at the dialog's right.
    Click(session, address[2] - 46, address[1] + 40);
    Pause(2000);
    session.m_SaveScreenshot("road-15-log-in");
    session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
    ASSERT_TRUE(WaitFor([&] { return !OfflineFiles(data).empty(); }, 20000))
        << session.m_SaveScreenshot("road-no-offline-file") << session.m_Diagnostics();
    Pause(1200);
    session.m_SaveScreenshot("road-16-saved-offline");

    // 10. Work goes on: the energy view left, a radiator on the bedroom's
    // bottom wall. Then the program is killed; the next start asks to
    // recover the plan, Yes opens it as it was last, with both radiators.
    // The "Saved offline" message dims the window until it goes.
    WaitFor([&] { return (session.m_Pixel(4, height / 2) & 0xFF) > 0xA0; }, 10000);
    ASSERT_TRUE(turnEnergyView(false)) << session.m_SaveScreenshot("road-energy-view-stays") << session.m_Diagnostics();
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height - 80)});
    Pause(1500);
    ASSERT_TRUE(AddItemOnWall(session, width, height, kRadiatorToolX, firstMiddle, bottomWallY, 2, 2))
        << session.m_SaveScreenshot("road-no-second-radiator") << session.m_Diagnostics();
    session.m_SaveScreenshot("road-17-second-radiator");
    ::kill(run.program.pid, SIGKILL);
    run.program.m_Wait(5000);
    ASSERT_TRUE(recovery_question::StartAndAnswer(session, run.program, true, locale)) << session.m_Diagnostics();
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return WallRows(session, width, height).first >= 0; }, 15000))
        << session.m_SaveScreenshot("road-nothing-recovered") << session.m_Diagnostics();
    Pause(1500);
    session.m_SaveScreenshot("road-18-recovered");
    EXPECT_EQ(SavedRooms(session).size(), 2U);
    EXPECT_EQ(ItemsOfType(SavedRooms(session), 2), 2);

    // 11. Save: the log-in dialog, the password, and the save reaches the
    // service.
    Click(session, saveX, height - 22);
    Pause(1500);
    session.m_SaveScreenshot("road-19-log-in");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", kPassword});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !run.service.m_State()->m_Extension<ReceivedPlans>().m_received.empty(); },
                        20000))
        << session.m_SaveScreenshot("road-not-received") << session.m_Diagnostics();
    Pause(1500);
    session.m_SaveScreenshot("road-20-saved");
    std::int32_t planId = 0;
    {
        auto state = run.service.m_State();
        const auto& received = state->m_Extension<ReceivedPlans>().m_received;
        planId = received.back().second;
        // The account's 2D format: a PNG of 900 by 640 pixels, every floor
        // on it, the whole plan fitted.
        nlohmann::json& info = state->m_Extension<PlanStore>().m_plans[planId].m_info;
        ASSERT_TRUE(info.is_object());
        info["save2D"] = {{"AllFloors", true}, {"DPI", 96},   {"Width", 900},      {"Height", 640},
                          {"Format", "PNG"},   {"Cropped", 0}, {"StyleSettings", ""}};
    }

    // 12. The plan left for the start screen ("Cancel", Yes), "Open a plan":
    // the online list, whose first row opens the plan under "Next Steps".
    // A plan the service holds goes without a question; any question is
    // answered Yes.
    const std::vector<Window> before = session.m_ProgramWindows();
    Click(session, 45, height - 22);
    const auto startScreen = [&] { return session.m_Pixel(run.buttonX, run.openPlanY) == listed_plan_run::kOpenPlanFill; };
    ASSERT_TRUE(WaitFor([&] { return startScreen() || session.m_ProgramWindows().size() > before.size(); }, 10000))
        << session.m_SaveScreenshot("road-no-leaving") << session.m_Diagnostics();
    for (const auto window : session.m_ProgramWindows())
        if (std::find(before.begin(), before.end(), window) == before.end())
            recovery_question::Answer(session, window, true, locale);
    ASSERT_TRUE(WaitFor(startScreen, 15000)) << session.m_SaveScreenshot("road-no-start-screen") << session.m_Diagnostics();
    Click(session, run.buttonX, run.openPlanY + 20);
    ASSERT_NO_FATAL_FAILURE(run.m_WaitForList());
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstRowUnderNextSteps(planId));
    session.m_SaveScreenshot("road-21-next-steps");

    // 13. "Get 2D", the download: the file is a PNG showing the plan.
    const std::string chosen = session.m_Work() + "/road plan.png";
    const std::string bytes = run.m_SaveAllFloorsImage(chosen);
    ASSERT_GT(bytes.size(), 8U);
    ASSERT_EQ(bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)), 0);
    std::filesystem::copy_file(chosen, std::string(TARVEX_E2E_SCREENSHOT_DIR) + "/road-22-image.png",
                               std::filesystem::copy_options::overwrite_existing);
    ProgramSession::SaveGuideImage(chosen, "plan-image");
    const Image image = DecodePng(chosen);
    ASSERT_GT(image.width, 100);
    ASSERT_GT(image.height, 100);
    // The plan's walls: the box of the long dark runs across the picture
    // (the top and bottom walls; the texts' strokes are short) is as wide as
    // both rooms side by side and as deep as one, well inside the picture.
    int left = image.width, top = image.height, rightEdge = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        std::vector<uint32_t> line;
        for (int x = 0; x < image.width; ++x)
            line.push_back(image.At(x, y));
        for (const auto& [first, after] : DarkRuns(line, IsDark, image.width / 4)) {
            left = std::min(left, first);
            rightEdge = std::max(rightEdge, after - 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(rightEdge, left) << "no walls";
    const double boxWidth = rightEdge - left + 1;
    const double boxHeight = bottom - top + 1;
    EXPECT_GT(boxWidth, image.width / 3);
    EXPECT_NEAR(boxWidth / boxHeight, double(kFirstWidth + kSecondWidth) / kDepth, 0.35);
    // Along a row below the rooms' titles: the left wall, the shared wall
    // about 4.5/7.3 of the way across, and the right wall, with the rooms'
    // floors between.
    const int wallsRow = top + int(boxHeight * 0.62);
    std::vector<uint32_t> row;
    for (int x = 0; x < image.width; ++x)
        row.push_back(image.At(x, wallsRow));
    const std::vector<std::pair<int, int>> runs = DarkRuns(row, IsDark, 2);
    ASSERT_EQ(runs.size(), 3U) << "the walls across the rooms";
    const double sharedAt = (runs[1].first + runs[1].second) / 2.0 - left;
    EXPECT_NEAR(sharedAt / boxWidth, double(kFirstWidth) / (kFirstWidth + kSecondWidth), 0.06);
    EXPECT_FALSE(IsDark(image.At((runs[0].second + runs[1].first) / 2, top + int(boxHeight / 4))));
    // Each room's title (its name over its sizes, dark on the floor) stands
    // in the middle of its floor.
    const int middle = (top + bottom) / 2;
    const auto textAround = [&](int x) {
        int count = 0;
        for (int y = middle - int(boxHeight / 6); y < middle + int(boxHeight / 6); ++y)
            for (int dx = -40; dx <= 40; ++dx)
                count += IsDark(image.At(x + dx, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(textAround((runs[0].second + runs[1].first) / 2), 40) << "the bedroom's title";
    EXPECT_GT(textAround((runs[1].second + runs[2].first) / 2), 40) << "the snug's title";
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
    // No sanitizer spoke in either run of the program.
    const std::string said = session.m_Diagnostics();
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
    EXPECT_EQ(said.find("runtime error:"), std::string::npos) << said;
}

} // namespace surveyor_road_end_to_end_test
} // namespace tarvex_e2e
