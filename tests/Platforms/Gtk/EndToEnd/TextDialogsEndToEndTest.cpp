// The dialogs in which the plan's own texts are typed, in the program's
// window over the two-room plan (with a note in the first room): two taps on
// the second room open its title menu, whose "Choose..." opens the room-name
// dialog, where a click on "Kitchen" names the room and gives it the kitchen
// room type; the note's "Edit text..." takes two typed lines and Ctrl+Enter
// stores them; the bottom toolbar's address button opens the address form,
// where a town is typed and Enter accepts it. Each shows in the newest
// auto-save. A name typed in the room-name dialog keeps the room inside (its
// walls drawn, its area counted) and shows in the room's link panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/RoomItemNote.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanFixture.h"

// After the plan's headers: it includes X11.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace TextDialogsEndToEndTest {

using namespace tarvex_e2e;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run(
        {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click", "1"});
}

bool IsDarkDialog(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x141414; }
bool IsWhite(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

// The note's text and its box centre in plan units.
constexpr const char* kNoteText = "Meter";
constexpr int kNoteX = 1000;
constexpr int kNoteY = 1700;

// Two rooms side by side (0 to 4000 and 4100 to 7100, 3000 deep) with one
// line of address and a note in the first room; no meshes (the program
// makes them).
nlohmann::json PlanWithANote()
{
    tarvex_test::FakePlan fake;
    auto floor = fake.plan->m_AddFloor(0);
    auto first = fake.addRectangle(*floor, 0, 0, 4000, 3000);
    fake.addRectangle(*floor, 4100, 0, 3000, 3000);
    auto note = std::make_shared<RoomItemNote>(first, fake.plan.get(), 0);
    note->m_id = fake.plan->m_TakeItemId();
    note->m_SetWall(first->m_walls.front());
    note->m_absAnchor = CMPoint(kNoteX, kNoteY + 500);
    note->m_boxCenterFromAnchor = CMPoint(0, -500);
    note->m_text = kNoteText;
    first->m_items.push_back(note);
    fake.plan->m_address = "1 High Street";
    nlohmann::json plan = fake.plan->m_SaveDataToJson();
    for (auto& each : plan["floors"])
        each.erase("mesh");
    return plan;
}

// Where the plan lies: the first mostly dark row below the toolbar (the top
// wall), the wall's left and right ends along it and the pixels per plan
// unit; scale 0 when not found.
struct Placement {
    int wallTop = 0;
    int left = 0;
    double scale = 0.0;
    int X(int planX) const { return left + int(planX * scale); }
    int Y(int planY) const { return wallTop + int(planY * scale); }
};

Placement FindPlacement(ProgramSession& session, int width, int height)
{
    Placement placement;
    int wallTop = 70;
    for (; wallTop < height; ++wallTop) {
        const std::vector<uint32_t> row = session.m_Row(0, wallTop, width);
        if (std::count_if(row.begin(), row.end(), [](uint32_t p) { return (p & 0xFFFFFF) < 0x202020; }) > width / 3)
            break;
    }
    if (wallTop >= height)
        return placement;
    const std::vector<uint32_t> row = session.m_Row(0, wallTop + 2, width);
    int left = 0;
    while (left < width && (row[std::size_t(left)] & 0xFFFFFF) >= 0x202020)
        ++left;
    int right = width - 1;
    while (right > left && (row[std::size_t(right)] & 0xFFFFFF) >= 0x202020)
        --right;
    placement.wallTop = wallTop;
    placement.left = left;
    placement.scale = double(right - left) / 7100.0;
    return placement;
}

// The box (left, top, right, bottom) of the rows holding a run of the dark
// dialog colour of at least the length; right < left while none shows.
std::array<int, 4> DarkBox(ProgramSession& session, int width, int height, int minimumRun)
{
    std::array<int, 4> box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = IsDarkDialog(row[std::size_t(x)]) ? run + 1 : 0;
            if (run >= minimumRun) {
                box[0] = std::min(box[0], x - run + 1);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
        }
    }
    return box;
}

std::array<int, 4> WaitForDarkBox(ProgramSession& session, int width, int height, int minimumRun, bool shown)
{
    std::array<int, 4> box{};
    for (const auto end = Clock::now() + std::chrono::seconds(15); Clock::now() < end;) {
        Pause(300);
        box = DarkBox(session, width, height, minimumRun);
        if ((box[2] > box[0]) == shown)
            break;
    }
    return box;
}

// The open menu's box once it shows and has stayed where it is for half a
// second (on a busy machine a menu may be read while it is still placed).
std::array<int, 4> SettledMenu(ProgramSession& session, int width, int height)
{
    std::array<int, 4> box = WaitForMenu(session, width, height, 40);
    for (int i = 0; i < 20 && MenuShows(box, 40); ++i) {
        Pause(500);
        const std::array<int, 4> again = MenuBox(session, width, height);
        if (again == box)
            break;
        box = again;
    }
    return box;
}

// Waits for the newest auto-save to pass the test; the last one read.
nlohmann::json WaitForSave(ProgramSession& session, const std::function<bool(const nlohmann::json&)>& passes)
{
    nlohmann::json saved;
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        if (saved.is_object() && passes(saved))
            break;
        Pause(300);
    }
    return saved;
}

struct Started {
    int width = 0;
    int height = 0;
    Placement at;
};

// With a size ("1600x1000") the window is moved to the screen's corner and
// given that size first.
Started Start(ProgramSession& session, Child& program, const std::string& size = std::string())
{
    session.m_Start(program, {session.m_WritePlan(PlanWithANote())});
    Started started;
    if (!session.m_WaitForWindows(1))
        return started;
    if (!size.empty()) {
        const std::string window = std::to_string(session.m_ProgramWindows().front());
        const std::size_t x = size.find('x');
        session.m_Run({"/usr/bin/xdotool", "windowmove", window, "0", "0", "windowsize", window, size.substr(0, x),
                       size.substr(x + 1)});
        Pause(1000);
    }
    std::tie(started.width, started.height) = WindowSize(session);
    Pause(1500);
    started.at = FindPlacement(session, started.width, started.height);
    return started;
}

// ---- the tests ------------------------------------------------------------------------------

TEST_F(ProgramEndToEnd, TheSecondRoomIsNamedKitchenFromItsNamesDialog)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Started started = Start(session, program);
    ASSERT_GT(started.at.scale, 0.02) << session.m_SaveScreenshot("text-dialogs-room-start");
    const int tapX = started.at.X(4700);
    const int tapY = started.at.Y(2000);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(tapX), std::to_string(tapY), "click", "1", "sleep",
                   "0.8", "click", "1"});
    const std::array<int, 4> menu = SettledMenu(session, started.width, started.height);
    const std::string menuShot = session.m_SaveScreenshot("text-dialogs-title-menu");
    ASSERT_TRUE(MenuShows(menu, 40)) << menuShot;
    // "Choose..." is the menu's first command (the room has no name).
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_FALSE(rows.empty()) << menuShot;
    Click(session, rows.front().left + 15, (rows.front().top + rows.front().bottom) / 2);

    // The dialog's dark bar across its top: 60 high in the large dialog, 40
    // in the small one that a window lower than 770 pixels gets.
    const std::array<int, 4> bar = WaitForDarkBox(session, started.width, started.height, 550, true);
    Pause(500);
    const std::string dialogShot = session.m_SaveScreenshot("text-dialogs-room-names");
    ASSERT_GT(bar[2], bar[0]) << dialogShot;
    const bool large = bar[3] - bar[1] + 1 > 50;
    EXPECT_EQ(large, started.height >= 770) << dialogShot;
    // The list below it: five columns of text, each starting where text
    // begins after a gap. "Kitchen" is the eleventh of 23 rows of the
    // large dialog's third column (rows 667 / 23 = 29 apart), or the sixth
    // row of the fifth column of the small dialog's first page (30 apart);
    // the rows start 8 below the bar.
    const int listTop = bar[3] + 1;
    const int pitch = large ? 29 : 30;
    std::vector<bool> inked(std::size_t(bar[2] - bar[0] + 1), false);
    for (int y = listTop + 8; y < listTop + 8 + (large ? 667 : 300); ++y) {
        const std::vector<uint32_t> row = session.m_Row(bar[0], y, bar[2] - bar[0] + 1);
        for (std::size_t x = 0; x < row.size(); ++x)
            if ((row[x] & 0xFFFFFF) != (row[0] & 0xFFFFFF))
                inked[x] = true;
    }
    std::vector<int> columnStarts;
    int gap = 100;
    for (std::size_t x = 0; x < inked.size(); ++x) {
        if (inked[x] && gap >= 8)
            columnStarts.push_back(bar[0] + int(x));
        gap = inked[x] ? 0 : gap + 1;
    }
    ASSERT_EQ(columnStarts.size(), 5u) << dialogShot;
    const int kitchenX = columnStarts[large ? 2 : 4] + 12;
    const int kitchenY = listTop + 8 + (large ? 10 : 5) * pitch + pitch / 2;
    Click(session, kitchenX, kitchenY);

    const nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& plan) {
        return plan["floors"][0]["rooms"][1]["namedAreas"][0].value("roomType", -1) == 45;
    });
    const std::string namedShot = session.m_SaveScreenshot("text-dialogs-room-named");
    ASSERT_TRUE(saved.is_object()) << namedShot;
    const auto& area = saved["floors"][0]["rooms"][1]["namedAreas"][0];
    EXPECT_EQ(area.value("roomType", -1), 45) << namedShot;
    EXPECT_EQ(area["titleItem"].value("description", std::string()), "Kitchen") << area.dump().substr(0, 600);
    const std::array<int, 4> closedBox = WaitForDarkBox(session, started.width, started.height, 550, false);
    const std::string afterShot = session.m_SaveScreenshot("text-dialogs-room-after");
    EXPECT_LT(closedBox[2], 0) << "the dialog closed\n" << afterShot;
}

// Black or nearly (a wall's fill), not the green of a room's size text.
bool IsDarkPixel(uint32_t p) { return ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50; }

// Dark pixels in the box (left, top, right, bottom).
int DarkPixels(ProgramSession& session, const std::array<int, 4>& box)
{
    const std::vector<uint32_t> pixels = session.m_Rect(box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1);
    return int(std::count_if(pixels.begin(), pixels.end(), IsDarkPixel));
}

// The wall met going right (or down) from the point: the run of dark pixels,
// 100 pixels long across the way; an empty box when none lies within the
// window.
std::array<int, 4> WallFrom(ProgramSession& session, int x, int y, bool right, int width, int height)
{
    const int stepX = right ? 1 : 0;
    const auto dark = [&](int at) { return IsDarkPixel(stepX ? session.m_Pixel(at, y) : session.m_Pixel(x, at)); };
    const int end = stepX ? width : height;
    int from = stepX ? x : y;
    while (from < end && !dark(from))
        ++from;
    int to = from;
    while (to + 1 < end && dark(to + 1))
        ++to;
    if (from >= end)
        return {0, 0, -1, -1};
    return stepX ? std::array<int, 4>{from, y - 50, to, y + 50} : std::array<int, 4>{x - 50, from, x + 50, to};
}

// A room's green texts (its title and its size).
bool IsRoomTextPixel(uint32_t p) { return ((p >> 8) & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

// The dark pixels of the walls met going right from the middle of the
// room's texts in the right half of the window (between the toolbars) and
// going down from below them; 0 for a way that meets no wall.
struct RoomWalls {
    int rightDark = 0;
    int bottomDark = 0;
};
RoomWalls FindRoomWalls(ProgramSession& session, int width, int height)
{
    std::array<int, 4> texts{width, height, -1, -1};
    const std::vector<uint32_t> pixels = session.m_Rect(0, 0, width, height);
    // Between the toolbars (the bottom one's energy icon is green too).
    for (int y = 70; y < height - 90 && pixels.size() == std::size_t(width) * std::size_t(height); ++y)
        for (int x = width / 2; x < width; ++x)
            if (IsRoomTextPixel(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]))
                texts = {std::min(texts[0], x), std::min(texts[1], y), std::max(texts[2], x), std::max(texts[3], y)};
    RoomWalls walls;
    if (texts[2] < texts[0])
        return walls;
    const int middleX = (texts[0] + texts[2]) / 2;
    const int middleY = (texts[1] + texts[3]) / 2;
    const std::array<int, 4> right = WallFrom(session, texts[2] + 2, middleY, true, width, height);
    const std::array<int, 4> bottom = WallFrom(session, middleX, texts[3] + 2, false, width, height);
    walls.rightDark = right[2] >= right[0] ? DarkPixels(session, right) : 0;
    walls.bottomDark = bottom[3] >= bottom[1] ? DarkPixels(session, bottom) : 0;
    return walls;
}

// The link panel's dark blue links (0x800000 as 0x00BBGGRR, anti-aliased).
bool IsPanelLinkPixel(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return b > 0x60 && r < 0x50 && g < 0x50;
}

// The bottom-right link panel as it reads on the screen: the runs of ink
// along its text band, left to right, each with whether it is a link. Runs
// closer than the gap belong to one text ("Study and Library"), and the
// walk stops at the first wider gap left of the panel's first text.
struct InkRun {
    int left = 0;
    int right = 0;
    bool link = false;
};
std::vector<InkRun> LinkPanelTexts(ProgramSession& session, int width, int height)
{
    // The band: the rows of the panel's 44 pixels above the bottom toolbar
    // (44 high) holding link pixels in the window's right half.
    int top = -1;
    int bottom = -1;
    for (int y = height - 88; y < height - 44; ++y) {
        const std::vector<uint32_t> row = session.m_Row(width / 2, y, width - width / 2);
        if (std::any_of(row.begin(), row.end(), IsPanelLinkPixel)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (top < 0)
        return {};
    std::vector<bool> ink(std::size_t(width), false);
    std::vector<bool> link(std::size_t(width), false);
    for (int y = top; y <= bottom; ++y) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        for (std::size_t x = std::size_t(width / 3); x < row.size(); ++x) {
            const uint32_t p = row[x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 0x240)
                ink[x] = true;
            if (IsPanelLinkPixel(p))
                link[x] = true;
        }
    }
    std::vector<InkRun> runs;
    for (int x = width - 1; x >= width / 3; --x) {
        if (!ink[std::size_t(x)])
            continue;
        if (!runs.empty() && runs.back().left - x <= 8) {
            runs.back().left = x;
        } else {
            if (!runs.empty() && runs.back().left - x > 30)
                break;
            runs.push_back({x, x, false});
        }
        runs.back().link = runs.back().link || link[std::size_t(x)];
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

// Two taps on the second room, "Choose...", a name typed in "Enter your
// own", then the dialog's OK: the "OK" link of the small dialog a window of
// the default size gets, or Enter in the large dialog of a 1600 x 1000
// window (the surveyor's road). The room takes the name and stays an inside
// room: its walls drawn as before, in its area group, and the link panel
// reads its name.
void TypedRoomNameRoad(const std::string& screen)
{
    const std::string tag = screen.empty() ? "typed-name" : "typed-name-large";
    ProgramSession session(true, screen.empty() ? std::string("1280x1024") : screen);
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Started started = Start(session, program, screen);
    ASSERT_GT(started.at.scale, 0.02) << session.m_SaveScreenshot(tag + "-start");
    const RoomWalls opened = FindRoomWalls(session, started.width, started.height);
    const int tapX = started.at.X(4700);
    const int tapY = started.at.Y(2000);
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(tapX), std::to_string(tapY), "click", "1", "sleep",
                   "0.8", "click", "1"});
    const std::array<int, 4> menu = SettledMenu(session, started.width, started.height);
    const std::string menuShot = session.m_SaveScreenshot(tag + "-title-menu");
    ASSERT_TRUE(MenuShows(menu, 40)) << menuShot;
    // The second room's walls right of and below its texts, as drawn with
    // the menu open in the default window (the view has moved to the room);
    // in the large window the view stays and the menu stands over the right
    // wall, so they are taken as the plan opened.
    const RoomWalls before = screen.empty() ? FindRoomWalls(session, started.width, started.height) : opened;
    ASSERT_GT(before.rightDark, 0) << menuShot;
    ASSERT_GT(before.bottomDark, 0) << menuShot;
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_FALSE(rows.empty()) << menuShot;
    Click(session, rows.front().left + 15, (rows.front().top + rows.front().bottom) / 2);

    // "Enter your own": the box is the bar's second column (120 pixels in,
    // starting empty for a room without a name); the large dialog takes
    // Enter, the small one its "OK" link in the third column.
    const std::array<int, 4> bar = WaitForDarkBox(session, started.width, started.height, 550, true);
    Pause(500);
    const std::string dialogShot = session.m_SaveScreenshot(tag + "-dialog");
    ASSERT_GT(bar[2], bar[0]) << dialogShot;
    const bool large = bar[3] - bar[1] + 1 > 50;
    EXPECT_EQ(large, !screen.empty()) << dialogShot;
    const int barY = (bar[1] + bar[3]) / 2;
    Click(session, bar[0] + 120 + 60, barY);
    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+a", "sleep", "0.2", "type", "--delay", "40", "Study and Library"});
    Pause(400);
    const std::string typedShot = session.m_SaveScreenshot(tag + "-typed");
    if (large)
        session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    else
        Click(session, bar[0] + 120 + 160 + 8 + 8, barY);

    const nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& plan) {
        return plan["floors"][0]["rooms"][1]["namedAreas"][0]["titleItem"].value("description", std::string())
            == "Study and Library";
    });
    ASSERT_TRUE(saved.is_object()) << typedShot;
    const auto& room = saved["floors"][0]["rooms"][1];
    EXPECT_EQ(room["namedAreas"][0]["titleItem"].value("description", std::string()), "Study and Library") << typedShot;
    // Still an inside room: the typed name kept the room type (0, that of
    // a room never named from the list), which is no balcony.
    EXPECT_EQ(room["namedAreas"][0].value("roomType", -1), 0);
    EXPECT_EQ(room.value("isExternal", -1), 0);
    EXPECT_EQ(room.value("squareAreaGroup", -1), 1);

    const std::array<int, 4> closedBox = WaitForDarkBox(session, started.width, started.height, 550, false);
    Pause(800);
    const std::string namedShot = session.m_SaveScreenshot(tag + "-named");
    ASSERT_LT(closedBox[2], 0) << "the dialog closed\n" << namedShot;
    // The walls are drawn as before (an outside area's walls are white).
    const RoomWalls after = FindRoomWalls(session, started.width, started.height);
    EXPECT_GE(after.rightDark, before.rightDark * 8 / 10) << namedShot;
    EXPECT_GE(after.bottomDark, before.bottomDark * 8 / 10) << namedShot;

    // The link panel: the name, then the two links "Description" and "EPC
    // Settings". The name is longer than "Description", so its text is
    // wider than that link (a lone ":" or "Unnamed:" is narrower).
    std::vector<InkRun> panel;
    for (const auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
        panel = LinkPanelTexts(session, started.width, started.height);
        if (panel.size() >= 3 && std::count_if(panel.begin(), panel.end(), [](const InkRun& r) { return r.link; }) >= 2)
            break;
        Pause(300);
    }
    const std::string panelShot = session.m_SaveScreenshot(
        tag + "-link-panel", started.width / 2, started.height - 140, started.width - started.width / 2, 140);
    ASSERT_GE(panel.size(), 3u) << panelShot << "\n" << namedShot;
    const InkRun& label = panel[panel.size() - 3];
    const InkRun& description = panel[panel.size() - 2];
    EXPECT_FALSE(label.link) << panelShot;
    EXPECT_TRUE(description.link) << panelShot;
    EXPECT_TRUE(panel.back().link) << panelShot;
    EXPECT_GT(label.right - label.left, (description.right - description.left) * 12 / 10)
        << "the label reads the room's name\n"
        << panelShot;
}

TEST_F(ProgramEndToEnd, ATypedRoomNameKeepsTheRoomsWallsAndShowsInItsLinkPanel)
{
    for (const std::string screen : {"", "1600x1000"}) {
        SCOPED_TRACE(screen.empty() ? "the default window, OK" : screen + ", Enter");
        TypedRoomNameRoad(screen);
    }
}

TEST_F(ProgramEndToEnd, ANotesTextIsEditedOverTwoLines)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Started started = Start(session, program);
    ASSERT_GT(started.at.scale, 0.02) << session.m_SaveScreenshot("text-dialogs-note-start");
    Click(session, started.at.X(kNoteX), started.at.Y(kNoteY));
    const std::array<int, 4> menu = SettledMenu(session, started.width, started.height);
    const std::string menuShot = session.m_SaveScreenshot("text-dialogs-note-menu");
    ASSERT_TRUE(MenuShows(menu, 40)) << menuShot;
    // "Edit text..." is the note menu's first command.
    const std::vector<TextBand> rows = CommandBands(session, menu);
    ASSERT_FALSE(rows.empty()) << menuShot;
    Click(session, rows.front().left + 15, (rows.front().top + rows.front().bottom) / 2);
    const std::array<int, 4> dialog = WaitForDarkBox(session, started.width, started.height, 450, true);
    ASSERT_GT(dialog[2], dialog[0]) << session.m_SaveScreenshot("text-dialogs-note-dialog");
    // The box of several lines: the white area in the dialog's middle.
    Click(session, (dialog[0] + dialog[2]) / 2, (dialog[1] + dialog[3]) / 2);
    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+a", "sleep", "0.2", "type", "--delay", "40", "Line one"});
    session.m_Run({"/usr/bin/xdotool", "key", "Return", "sleep", "0.2", "type", "--delay", "40", "Line two"});
    Pause(400);
    const std::string typedShot = session.m_SaveScreenshot("text-dialogs-note-typed");
    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+Return"});
    const nlohmann::json saved = WaitForSave(
        session, [](const nlohmann::json& plan) { return plan.dump().find("Line two") != std::string::npos; });
    const std::string closedShot = session.m_SaveScreenshot("text-dialogs-note-closed");
    ASSERT_TRUE(saved.is_object()) << closedShot;
    std::string text;
    for (const auto& item : saved["floors"][0]["rooms"][0]["items"])
        if (item.contains("note"))
            text = item["note"].value("text", std::string());
    EXPECT_NE(text.find("Line one"), std::string::npos) << text << "\n" << typedShot;
    EXPECT_NE(text.find("Line two"), std::string::npos) << text;
    EXPECT_GT(text.find("Line two"), text.find('\n')) << "two lines: " << text;
    EXPECT_EQ(text.find(kNoteText), std::string::npos) << "typed over: " << text;
    const std::array<int, 4> closedBox = WaitForDarkBox(session, started.width, started.height, 450, false);
    const std::string afterShot = session.m_SaveScreenshot("text-dialogs-note-after");
    EXPECT_LT(closedBox[2], 0) << "the dialog closed\n" << afterShot;
}

// The white runs of a row of the address form wide enough to be a box
// (over 60 pixels), as first and last column.
std::vector<std::pair<int, int>> WhiteBoxRuns(const std::vector<uint32_t>& row)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < int(row.size()); ++x) {
        if (!IsWhite(row[std::size_t(x)]))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    std::erase_if(runs, [](const auto& run) { return run.second - run.first < 60; });
    return runs;
}

// Opens the address form from the bottom toolbar, clicks its town box and
// types the town there ("newtown" unless given); a screenshot of the typed
// form (empty when the form or its box was not found, with the failure
// reported).
std::string TypeTownInAddressForm(ProgramSession& session, const Started& started,
                                  const std::string& typed = "newtown")
{
    // The address button: after the 90-wide cancel button, its separator,
    // an eighth of what the fixed columns leave, undo and save (40 each).
    const int addressX = 90 + 1 + (started.width - 579) / 8 + 40 + 40 + 20;
    const int addressY = started.height - 22;
    Click(session, addressX, addressY);
    const std::array<int, 4> form = WaitForDarkBox(session, started.width, started.height, 300, true);
    Pause(500);
    const std::string formShot = session.m_SaveScreenshot("text-dialogs-address-form");
    EXPECT_GT(form[2], form[0]) << formShot;
    if (form[2] <= form[0])
        return {};
    // The town box: the second white box along the form's first box row.
    int townX = -1;
    int rowY = -1;
    for (int y = form[1] + 8; y < form[1] + 60 && townX < 0; y += 2) {
        const std::vector<uint32_t> row = session.m_Row(form[0], y, form[2] - form[0] + 1);
        const std::vector<std::pair<int, int>> runs = WhiteBoxRuns(row);
        if (runs.size() >= 2) {
            townX = form[0] + (runs[1].first + runs[1].second) / 2;
            rowY = y + 6;
        }
    }
    EXPECT_GE(townX, 0) << formShot;
    if (townX < 0)
        return {};
    Click(session, townX, rowY);
    session.m_Run({"/usr/bin/xdotool", "key", "ctrl+a", "sleep", "0.2", "type", "--delay", "40", typed});
    Pause(400);
    return session.m_SaveScreenshot("text-dialogs-address-typed");
}

// The address form's first two boxes (the first address line and the town)
// as the screen shows them: each white panel's height at its right end
// (where no text reaches) and the dark text pixels in it. A box drawn
// darker than its panel leaves white rules a few rows high there instead.
// Also how far in from the panel's left end the text begins.
struct AddressBoxLooks {
    int panels = 0;
    std::array<int, 2> whiteHeight{};
    std::array<int, 2> textPixels{};
    std::array<int, 2> textInset{-1, -1};
};
AddressBoxLooks ReadAddressBoxes(ProgramSession& session)
{
    AddressBoxLooks looks;
    const auto [width, height] = WindowSize(session);
    const std::array<int, 4> form = DarkBox(session, width, height, 300);
    if (form[2] <= form[0])
        return looks;
    for (int y = form[1] + 4; y < form[1] + 60 && looks.panels < 2; ++y) {
        const std::vector<uint32_t> row = session.m_Row(form[0], y, form[2] - form[0] + 1);
        const std::vector<std::pair<int, int>> runs = WhiteBoxRuns(row);
        if (runs.size() < 2)
            continue;
        // y is the panels' top row.
        looks.panels = 2;
        for (std::size_t i = 0; i < 2; ++i) {
            const int right = form[0] + runs[i].second - 4;
            const std::vector<uint32_t> column = session.m_Rect(right, y, 1, 40);
            while (looks.whiteHeight[i] < int(column.size()) && IsWhite(column[std::size_t(looks.whiteHeight[i])]))
                ++looks.whiteHeight[i];
            for (int dy = 0; dy < 30; ++dy) {
                const std::vector<uint32_t> line
                    = session.m_Row(form[0] + runs[i].first, y + dy, runs[i].second - runs[i].first);
                for (std::size_t x = 0; x < line.size(); ++x) {
                    if (!IsDarkTextPixel(line[x]))
                        continue;
                    ++looks.textPixels[i];
                    // Within the panel's rows (below it lies the dialog's
                    // dark ground).
                    if (dy < looks.whiteHeight[i] && (looks.textInset[i] < 0 || int(x) < looks.textInset[i]))
                        looks.textInset[i] = int(x);
                }
            }
        }
    }
    return looks;
}

TEST_F(ProgramEndToEnd, TheAddressButtonTakesATown)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Started started = Start(session, program);
    ASSERT_GT(started.at.scale, 0.02) << session.m_SaveScreenshot("text-dialogs-address-start");
    const std::string typedShot = TypeTownInAddressForm(session, started);
    ASSERT_FALSE(typedShot.empty());
    // Each box is one white field, its panel's full height (above 20 rows),
    // with its text dark on it ("1 High Street", "Newtown").
    const AddressBoxLooks looks = ReadAddressBoxes(session);
    ASSERT_EQ(looks.panels, 2) << typedShot;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GT(looks.whiteHeight[i], 20) << i << "\n" << typedShot;
        EXPECT_GT(looks.textPixels[i], 30) << i << "\n" << typedShot;
        // The text keeps off the panel's left end (it began at its edge).
        EXPECT_GE(looks.textInset[i], 3) << i << ": " << looks.textInset[i] << "\n" << typedShot;
    }
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    const nlohmann::json saved
        = WaitForSave(session, [](const nlohmann::json& plan) { return plan.value("town", std::string()) != ""; });
    const std::string closedShot = session.m_SaveScreenshot("text-dialogs-address-closed");
    ASSERT_TRUE(saved.is_object()) << closedShot;
    // Each word typed gets its capital.
    EXPECT_EQ(saved.value("town", std::string()), "Newtown") << typedShot;
    EXPECT_EQ(saved.value("address", std::string()), "1 High Street");
    const std::array<int, 4> closedBox = WaitForDarkBox(session, started.width, started.height, 300, false);
    const std::string afterShot = session.m_SaveScreenshot("text-dialogs-address-after");
    EXPECT_LT(closedBox[2], 0) << "the dialog closed\n" << afterShot;
}

// The keys go back to the plan once the box that had them is gone: Ctrl+Z
// straight after the form closed, with no click on the plan, takes the
// second town typed back to the first.
TEST_F(ProgramEndToEnd, CtrlZRightAfterTheAddressFormClosedUndoesTheTown)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const Started started = Start(session, program);
    ASSERT_GT(started.at.scale, 0.02) << session.m_SaveScreenshot("text-dialogs-undo-start");
    for (const std::string typed : {"newtown", "oldtown"}) {
        ASSERT_FALSE(TypeTownInAddressForm(session, started, typed).empty());
        session.m_Run({"/usr/bin/xdotool", "key", "Return"});
        // Each word typed gets its capital.
        const std::string town = typed == "newtown" ? "Newtown" : "Oldtown";
        const nlohmann::json saved = WaitForSave(
            session, [&town](const nlohmann::json& plan) { return plan.value("town", std::string()) == town; });
        ASSERT_EQ(saved.value("town", std::string()), town) << session.m_SaveScreenshot("text-dialogs-undo-typed");
        const std::array<int, 4> closedBox = WaitForDarkBox(session, started.width, started.height, 300, false);
        ASSERT_LT(closedBox[2], 0) << session.m_SaveScreenshot("text-dialogs-undo-closed");
    }
    Pause(300);
    // Z goes up before Ctrl, as a hand lets them go (the plan reads the
    // shortcut at the key's release).
    session.m_Run({"/usr/bin/xdotool", "keydown", "ctrl", "keydown", "z", "sleep", "0.1", "keyup", "z", "keyup", "ctrl"});
    const nlohmann::json saved = WaitForSave(
        session, [](const nlohmann::json& plan) { return plan.value("town", std::string()) == "Newtown"; });
    const std::string undoneShot = session.m_SaveScreenshot("text-dialogs-undo-undone");
    EXPECT_EQ(saved.value("town", std::string()), "Newtown") << undoneShot;
}

} // namespace TextDialogsEndToEndTest
