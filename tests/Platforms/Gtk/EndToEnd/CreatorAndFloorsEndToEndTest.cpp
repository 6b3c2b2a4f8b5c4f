// The room creator's panel and the floor controls in the program's window,
// driven with xdotool as a user drives them: the wall-by-wall creator shows
// its panel across the top whichever way it was started, and the panel's
// Cancel ends it; on an empty upper floor the floor arrows stay off; the
// new floor's panel reads with the spaces between its words.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace creator_and_floors_end_to_end_test {

using namespace tarvex_e2e;

bool IsWall(uint32_t pixel) { return (pixel & 0xFF) < 0x20 && ((pixel >> 8) & 0xFF) < 0x20 && (pixel >> 16) < 0x20; }

// The pale yellow of the mode panels.
bool IsPanel(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF);
    const int g = int(pixel >> 8 & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 0xE8 && g > 0xE8 && b > 0x60 && b < 0xB0;
}

// The program window's "WIDTH=" or "HEIGHT=" as xdotool gives it.
int WindowSize(ProgramSession& session, const char* key)
{
    const std::string geometry = session.m_Run(
        {"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(session.m_ProgramWindows().front())});
    const std::size_t at = geometry.find(key);
    return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + std::string(key).size());
}

// The plan fitted in the window: the first and last wall pixels of the row
// once two looks 300 ms apart agree and the walls are centred (-1 when that
// does not happen within 20 seconds).
std::pair<int, int> FittedWalls(ProgramSession& session, int row, int width)
{
    const auto end = Clock::now() + std::chrono::seconds(20);
    int seen = -1;
    while (Clock::now() < end) {
        const std::vector<uint32_t> pixels = session.m_Row(0, row, width);
        int first = 0;
        while (first < width && !IsWall(pixels[std::size_t(first)]))
            ++first;
        int last = width - 1;
        while (last > first && !IsWall(pixels[std::size_t(last)]))
            --last;
        const bool centred = first > 10 && last < width - 10 && std::abs(first + last - width) <= 6;
        if (centred && first == seen)
            return {first, last};
        seen = centred ? first : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return {-1, -1};
}

// The run of panel pixels along the row through the middle of the width:
// first and last column (-1 when the middle is not the panel's).
std::pair<int, int> PanelRun(ProgramSession& session, int row, int width)
{
    const std::vector<uint32_t> line = session.m_Row(0, row, width);
    const int middle = width / 2;
    if (line.size() != std::size_t(width) || !IsPanel(line[std::size_t(middle)]))
        return {-1, -1};
    int left = middle;
    while (left > 0 && IsPanel(line[std::size_t(left - 1)]))
        --left;
    int right = middle;
    while (right + 1 < width && IsPanel(line[std::size_t(right + 1)]))
        ++right;
    return {left, right};
}

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run(
        {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1"});
}

// Letters of the panels' links (blue) and of their texts (dark grey to
// black), anti-aliased edges included.
bool IsLinkInk(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF);
    const int g = int(pixel >> 8 & 0xFF);
    const int b = int(pixel & 0xFF);
    return b > 150 && r < 140 && g < 140;
}
bool IsTextInk(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF);
    const int g = int(pixel >> 8 & 0xFF);
    const int b = int(pixel & 0xFF);
    return r < 0xA0 && g < 0xA0 && b < 0xA0 && !IsLinkInk(pixel);
}

// What each pixel column of the panel's strip holds: 'l' link ink, 't' text
// ink, ' ' neither (rows 4 to 30 of the screen).
std::string InkColumns(ProgramSession& session, int left, int right)
{
    std::string columns(std::size_t(right - left), ' ');
    for (int y = 4; y < 30; ++y) {
        const std::vector<uint32_t> line = session.m_Row(left, y, right - left);
        for (std::size_t x = 0; x < line.size(); ++x) {
            if (IsLinkInk(line[x]))
                columns[x] = 'l';
            else if (IsTextInk(line[x]) && columns[x] == ' ')
                columns[x] = 't';
        }
    }
    return columns;
}

// The runs of ink columns of one kind (a word's letters a pixel or two
// apart make one run): start and end (exclusive) of each.
std::vector<std::pair<int, int>> InkRuns(const std::string& columns)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < int(columns.size()); ++x) {
        if (columns[std::size_t(x)] == ' ')
            continue;
        const bool sameKind = !runs.empty() && columns[std::size_t(x)] == columns[std::size_t(runs.back().second - 1)];
        if (sameKind && x - runs.back().second <= 1)
            runs.back().second = x + 1;
        else
            runs.emplace_back(x, x + 1);
    }
    return runs;
}

class CreatorAndFloors : public ProgramEndToEnd {
protected:
    // The program on the plan, fitted in its window: the window's size and
    // the walls' first and last pixel along row 365.
    void Start(ProgramSession& session, Child& program, const nlohmann::json& plan)
    {
        ASSERT_TRUE(session.m_Ready());
        session.m_Start(program, {session.m_WritePlan(plan)});
        ASSERT_TRUE(session.m_WaitForWindows(1));
        width = WindowSize(session, "WIDTH=");
        height = WindowSize(session, "HEIGHT=");
        std::tie(first, last) = FittedWalls(session, s_row, width);
        ASSERT_GT(first, 10) << session.m_Diagnostics();
        share = std::max(0, (width - 579) / 8);
    }
    // The pale yellow panel across the top, waited for (-1, -1 when none
    // shows within the seconds).
    std::pair<int, int> WaitForPanel(ProgramSession& session, int seconds = 10)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            const auto run = PanelRun(session, 3, width);
            if (run.first >= 0)
                return run;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {-1, -1};
    }
    // The floor-up question's OK: a new floor above, QuickDraw on it.
    void NewFloorAbove(ProgramSession& session)
    {
        Click(session, 475 + 7 * share, height - 22);
        ASSERT_TRUE(session.m_WaitForWindows(2)) << "the question\n" << session.m_Diagnostics();
        const Window window = session.m_ProgramWindows().front();
        const auto windows = session.m_ProgramWindows();
        const Window question = windows.front() == window ? windows.back() : windows.front();
        session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(question)});
        session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+o"});
        ASSERT_TRUE(session.m_WaitForWindows(1));
    }
    // The walls' dark pixels along the row, as the floor with the two rooms
    // shows them (the empty floor above shows the rooms below in pale green).
    int WallPixelsAlongRow(ProgramSession& session)
    {
        int count = 0;
        for (const uint32_t pixel : session.m_Row(0, s_row, width))
            count += IsWall(pixel) ? 1 : 0;
        return count;
    }

    static constexpr int s_row = 365;
    int width = 0;
    int height = 0;
    int first = -1;
    int last = -1;
    int share = 0;
};

// A wall's menu, "Create room" (Return): the room creator runs and its panel
// (Undo last corner, Switch to QuickDraw, Cancel) is across the top with the
// bottom toolbar below. The panel's last link, Cancel, ends the creator: the
// walls are drawn as in editing again and the main toolbar is back.
TEST_F(CreatorAndFloors, TheCreatorsPanelIsOnScreenAndItsCancelEndsTheCreator)
{
    ProgramSession session;
    Child program;
    ASSERT_NO_FATAL_FAILURE(Start(session, program, tarvex_test::TwoRoomPlanJson()));
    const double scale = double(last - first) / 7100.0;
    // The first room's lower wall in a column through its middle.
    const int column = first + int(2100 * scale);
    int wallTop = s_row;
    while (wallTop < height && !IsWall(session.m_Pixel(column, wallTop)))
        ++wallTop;
    int wallBottom = wallTop;
    while (wallBottom < height && IsWall(session.m_Pixel(column, wallBottom)))
        ++wallBottom;
    ASSERT_LT(wallBottom, height - 60);
    const int wallsBefore = WallPixelsAlongRow(session);
    ASSERT_GT(wallsBefore, 0);
    EXPECT_LT(PanelRun(session, 3, width).first, 0) << "no panel while editing";

    Click(session, column, (wallTop + wallBottom) / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    const auto [left, right] = WaitForPanel(session);
    const std::string shot = session.m_SaveScreenshot("creator-panel-from-a-wall");
    ASSERT_GE(left, 0) << "the creator's panel (" << shot << ")\n" << session.m_Diagnostics();
    EXPECT_GT(right - left, 200);
    // The creator draws the walls in its own grey-green: none is black.
    EXPECT_EQ(WallPixelsAlongRow(session), 0);
    // The bottom toolbar is there too (its grey across the bottom).
    EXPECT_FALSE(IsWall(session.m_Pixel(width / 2, height - 5)));

    // Its links, left to right: Undo last corner, Switch to QuickDraw,
    // Cancel (each a run of blue letters; words within a link lie a space
    // apart, links a bullet apart).
    const std::string columns = InkColumns(session, left, right);
    int cancelRight = -1;
    for (const auto& [from, to] : InkRuns(columns))
        if (columns[std::size_t(from)] == 'l')
            cancelRight = to;
    ASSERT_GT(cancelRight, 0) << shot;
    int cancelLeft = cancelRight - 1;
    while (cancelLeft > 0 && columns[std::size_t(cancelLeft - 1)] == 'l')
        --cancelLeft;
    Click(session, left + (cancelLeft + cancelRight) / 2, 16);

    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && (PanelRun(session, 3, width).first >= 0 || WallPixelsAlongRow(session) == 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string after = session.m_SaveScreenshot("creator-panel-cancelled");
    EXPECT_LT(PanelRun(session, 3, width).first, 0) << "the panel has gone (" << after << ")";
    EXPECT_EQ(WallPixelsAlongRow(session), wallsBefore) << "the walls as in editing (" << after << ")";
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// Floor up and OK on the plan of one floor: an empty floor above, with
// QuickDraw waiting for its first room and the floor below as a pale ghost.
// The floor arrows stay off until the floor has a room (a floor left without
// rooms would not be kept): a click on the arrow down neither moves floors
// nor reaches the plan beneath the toolbar.
TEST_F(CreatorAndFloors, TheFloorArrowsOnAnEmptyUpperFloorAreOffAndKeepTheFloor)
{
    ProgramSession session;
    Child program;
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["isMainFloor"] = 1;
    ASSERT_NO_FATAL_FAILURE(Start(session, program, plan));
    ASSERT_GT(WallPixelsAlongRow(session), 0);
    ASSERT_NO_FATAL_FAILURE(NewFloorAbove(session));
    const std::pair<int, int> panel = WaitForPanel(session);
    ASSERT_GE(panel.first, 0) << "the new floor's panel";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string upper = session.m_SaveScreenshot("floor-empty-upper");
    ASSERT_EQ(WallPixelsAlongRow(session), 0) << "the empty floor (" << upper << ")";


    Click(session, 413 + 7 * share, height - 22);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string after = session.m_SaveScreenshot("floor-down-on-the-empty-floor");
    EXPECT_EQ(WallPixelsAlongRow(session), 0) << "still the empty floor (" << after << ")";
    EXPECT_EQ(WaitForPanel(session), panel) << "QuickDraw's panel stays (" << after << ")\n"
                                             << session.m_Diagnostics();
    EXPECT_EQ(session.m_ProgramWindows().size(), 1u) << "no question opened (" << after << ")";
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// The new floor's panel reads "... Copy floor: Whole floor or Choose rooms
// ...": the text "Copy floor:", the link "Whole floor", the text "or" and
// the link "Choose rooms" lie apart, as far at least as a space is wide.
TEST_F(CreatorAndFloors, TheNewFloorPanelsWordsLieASpaceApart)
{
    ProgramSession session;
    Child program;
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["isMainFloor"] = 1;
    ASSERT_NO_FATAL_FAILURE(Start(session, program, plan));
    ASSERT_NO_FATAL_FAILURE(NewFloorAbove(session));
    const auto [left, right] = WaitForPanel(session);
    ASSERT_GE(left, 0) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string shot = session.m_SaveScreenshot("new-floor-panel", left, 0, right - left + 1, 36);
    // Left to right the ink changes kind first where "Copy floor:" meets
    // "Whole floor", then at "or" and at "Choose rooms": the empty columns
    // at each change.
    const std::string columns = InkColumns(session, left, right + 1);
    std::vector<int> gaps;
    int lastInk = -1;
    for (int x = 0; x < int(columns.size()) && gaps.size() < 3; ++x) {
        if (columns[std::size_t(x)] == ' ')
            continue;
        if (lastInk >= 0 && columns[std::size_t(x)] != columns[std::size_t(lastInk)])
            gaps.push_back(x - lastInk - 1);
        lastInk = x;
    }
    ASSERT_EQ(gaps.size(), 3u) << columns << " (" << shot << ")";
    for (std::size_t k = 0; k < gaps.size(); ++k)
        EXPECT_GE(gaps[k], 2) << "join " << k << " of [" << columns << "] (" << shot << ")";
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace creator_and_floors_end_to_end_test
