// The heat-loss section menu in the window: a click on an outside wall's
// length label in the energy view opens it; a type chosen there, a length
// typed for a section and a wall height typed on the pad reach the plan's
// auto-save and the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

// After the plan's headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/EpcDialogs.h"

using namespace tarvex_e2e;

namespace HeatLossMenuEndToEndTest {

// The label fills on the screen (red, green, blue): heat loss dark red,
// party wall dark blue, alternative dark green.
constexpr uint32_t s_heatLossFill = 0x800000;
constexpr uint32_t s_partyFill = 0x000080;
constexpr uint32_t s_alternativeFill = 0x008000;

struct LabelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int pixels = 0;
    int m_CentreX() const { return (left + right) / 2; }
    int m_CentreY() const { return (top + bottom) / 2; }
};

// The boxes of the connected areas of exactly the colour above `rows`, of
// at least 60 pixels (a label's fill), top to bottom, then left to right.
std::vector<LabelBox> ColourBoxes(ProgramSession& session, int width, int rows, uint32_t colour)
{
    std::vector<std::vector<uint32_t>> screen;
    for (int y = 0; y < rows; ++y)
        screen.push_back(session.m_Row(0, y, width));
    std::vector<char> seen(std::size_t(width) * std::size_t(rows), 0);
    const auto is = [&](int x, int y) { return (screen[std::size_t(y)][std::size_t(x)] & 0xFFFFFF) == colour; };
    std::vector<LabelBox> boxes;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[std::size_t(y) * std::size_t(width) + std::size_t(x)] || !is(x, y))
                continue;
            LabelBox box{x, y, x, y, 0};
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++box.pixels;
                box.left = std::min(box.left, px);
                box.right = std::max(box.right, px);
                box.top = std::min(box.top, py);
                box.bottom = std::max(box.bottom, py);
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= rows)
                        continue;
                    char& mark = seen[std::size_t(ny) * std::size_t(width) + std::size_t(nx)];
                    if (!mark && is(nx, ny)) {
                        mark = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            if (box.pixels >= 60)
                boxes.push_back(box);
        }
    std::sort(boxes.begin(), boxes.end(), [](const LabelBox& a, const LabelBox& b) {
        if (std::abs(a.top - b.top) > 5)
            return a.top < b.top;
        return a.left < b.left;
    });
    return boxes;
}

// Pixels of exactly the colour inside the box.
int PixelsIn(ProgramSession& session, const LabelBox& box, uint32_t colour)
{
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (const uint32_t pixel : session.m_Row(box.left, y, box.right - box.left + 1))
            count += (pixel & 0xFFFFFF) == colour ? 1 : 0;
    return count;
}

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1"});
}

// Starts the program on the plan, turns the energy view on with the bottom
// toolbar's switch and waits for the heat-loss labels; the window's size.
std::pair<int, int> StartInEnergyView(ProgramSession& session, Child& program, const nlohmann::json& plan,
                                      const std::vector<std::string>& switches = {})
{
    std::vector<std::string> arguments{session.m_WritePlan(plan)};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    session.m_Start(program, arguments);
    if (!session.m_WaitForWindows(1))
        return {0, 0};
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto [width, height] = WindowSize(session);
    if (width < 580)
        return {0, 0};
    const int share = (width - 579) / 8;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(386 + 5 * share), std::to_string(height - 22),
                   "sleep", "0.3", "click", "1", "mousemove", std::to_string(width / 2), std::to_string(height - 80)});
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!ColourBoxes(session, width, height - 60, s_heatLossFill).empty())
            break;
    }
    return {width, height};
}

// Every heat-loss entry list ("hli") in the plan's JSON.
void CollectEntryLists(const nlohmann::json& json, std::vector<nlohmann::json>& lists)
{
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() == "hli" && it.value().is_array())
                lists.push_back(it.value());
            else
                CollectEntryLists(it.value(), lists);
        }
    } else if (json.is_array()) {
        for (const auto& element : json)
            CollectEntryLists(element, lists);
    }
}

// Waits up to 20 seconds for an auto-save with an entry list that passes
// the test; the lists of the newest auto-save read.
std::vector<nlohmann::json> WaitForEntries(ProgramSession& session,
                                           const std::function<bool(const nlohmann::json&)>& wanted)
{
    std::vector<nlohmann::json> lists;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        lists.clear();
        CollectEntryLists(tarvex_test::NewestAutoSave(session.m_Work() + "/data"), lists);
        if (std::any_of(lists.begin(), lists.end(), wanted))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return lists;
}

std::string Dump(const std::vector<nlohmann::json>& lists)
{
    std::string text;
    for (const auto& list : lists)
        text += list.dump() + "\n";
    return text;
}

// The current room (the plan's first) into a part with its link panel's
// "EPC Settings" → "Extension etc...", the part's row (0 the Main House, 1
// Extension 1) and the dialog's ×; empty once the plan is saved with the
// room in the part, else what went wrong (with the screenshot's path).
std::string MoveFirstRoomToPart(ProgramSession& session, int width, int height, int part, int extension,
                                const std::string& shotName)
{
    using namespace tarvex_e2e::epc_dialogs;
    const auto [linkX, linkY] = LinkIn(session, CMRect(width - 120, height - 110, width, height - 40));
    if (linkX < 0)
        return "no EPC Settings link: " + session.m_SaveScreenshot(shotName + "-no-link");
    ClickAt(session, linkX, linkY);
    const std::array<int, 4> settings = WaitForMenu(session, width, height, 60, 15);
    const std::string settingsShot = session.m_SaveScreenshot(shotName + "-settings");
    if (!MenuShows(settings, 60))
        return "no settings menu: " + settingsShot;
    const std::vector<TextBand> bands = CommandBands(session, settings);
    if (bands.empty())
        return "an empty settings menu: " + settingsShot;
    ClickAt(session, bands.front().left + 15, (bands.front().top + bands.front().bottom) / 2);
    const Bar bar = WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, true);
    if (bar.top < 0)
        return "no extension dialog: " + session.m_SaveScreenshot(shotName + "-extension");
    const auto [partX, partY] = PartChoice(bar, part);
    ClickAt(session, partX, partY);
    const nlohmann::json saved = WaitForSave(session, [extension](const nlohmann::json& json) {
        return json.contains("floors") && json["floors"][0]["rooms"][0].value("extension", -1) == extension;
    });
    if (!saved.contains("floors") || saved["floors"][0]["rooms"][0].value("extension", -1) != extension)
        return "the room was not saved in the part: " + session.m_SaveScreenshot(shotName + "-part");
    ClickAt(session, bar.right - 18, bar.top + 14);
    WaitForBar(session, width, height, kExtensionDialogWidth, kExtensionDialogHeight, false);
    return {};
}

// The joined top side of the two-room plan: heat loss from its corner, the
// party wall from midway between the rooms (4050).
bool IsJoinedList(const nlohmann::json& list)
{
    return list.size() == 2 && list[0].value("start", -1) == 0 && list[0].value("heatLossType", -1) == 0
        && list[1].value("start", -1) == 4050 && list[1].value("heatLossType", -1) == 1;
}

// The two-room plan with both rooms of a counted type, the first (the
// current room) in Extension 1 so that each room's top side is a side of its
// own; habitable and unheated when asked.
nlohmann::json TwoRoomsInTwoParts(bool habitableUnheated)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    for (auto& room : plan["floors"][0]["rooms"]) {
        room["namedAreas"][0]["roomType"] = 5;
        if (habitableUnheated) {
            room["habitable"] = 1;
            room["heated"] = 0;
        }
    }
    plan["floors"][0]["rooms"][0]["extension"] = 1;
    return plan;
}

// In the energy view of that plan: the second room's top-side label clicked
// and "Party Wall" chosen, until a saved side passes `party`. The second
// room's label is given back; screenshots are named after `name`.
void ChoosePartyWallForTheSecondRoom(ProgramSession& session, int width, int height, const std::string& name,
                                     const std::function<bool(const nlohmann::json&)>& party, LabelBox& second)
{
    const auto labels = ColourBoxes(session, width, height - 60, s_heatLossFill);
    const std::string startShot = session.m_SaveScreenshot(name + "-start");
    ASSERT_GE(labels.size(), 2u) << startShot;
    ASSERT_LE(std::abs(labels[0].top - labels[1].top), 5) << "two labels on the top row: " << startShot;
    second = labels[1];

    Click(session, second.m_CentreX(), second.m_CentreY());
    const auto box = WaitForMenu(session, width, height, 60);
    const std::string menuShot = session.m_SaveScreenshot(name + "-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    const auto rows = CommandBands(session, box);
    ASSERT_GE(rows.size(), 2u) << menuShot;
    Click(session, rows[1].left + 20, (rows[1].top + rows[1].bottom) / 2);
    const auto lists = WaitForEntries(session, party);
    ASSERT_TRUE(std::any_of(lists.begin(), lists.end(), party)) << Dump(lists) << session.m_Diagnostics();
}

// The top row shows a heat-loss label on the left and one party-wall label,
// over the second room.
void ExpectOnePartyLabelOverTheSecondRoom(ProgramSession& session, int width, int height, const LabelBox& second,
                                          const std::string& shotName)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::string shot = session.m_SaveScreenshot(shotName);
    const auto heatLoss = ColourBoxes(session, width, height - 60, s_heatLossFill);
    const auto parties = ColourBoxes(session, width, height - 60, s_partyFill);
    ASSERT_FALSE(heatLoss.empty()) << shot;
    ASSERT_EQ(parties.size(), 1u) << "one party-wall label: " << shot;
    EXPECT_LE(std::abs(parties.front().top - heatLoss.front().top), 5) << "both on the top row: " << shot;
    EXPECT_LT(heatLoss.front().m_CentreX(), parties.front().m_CentreX()) << shot;
    EXPECT_GT(parties.front().m_CentreX(), second.left) << "the party wall over the second room: " << shot;
}

} // namespace HeatLossMenuEndToEndTest

namespace {

using namespace HeatLossMenuEndToEndTest;

// All outside walls heat loss: the top side's label opens the menu, and
// "Party Wall" makes that side a party wall, saved and drawn in the party
// wall's colour.
TEST_F(ProgramEndToEnd, AHeatLossLabelsMenuMakesItsSideAPartyWall)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const auto [width, height] = StartInEnergyView(session, program, tarvex_test::TwoRoomPlanJsonWithoutMeshes());
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto labels = ColourBoxes(session, width, height - 60, s_heatLossFill);
    ASSERT_FALSE(labels.empty()) << session.m_SaveScreenshot("heat-loss-menu-no-labels");
    const LabelBox top = labels.front();
    EXPECT_EQ(PixelsIn(session, top, s_partyFill), 0);

    Click(session, top.m_CentreX(), top.m_CentreY());
    const auto box = WaitForMenu(session, width, height, 60);
    const std::string menuShot = session.m_SaveScreenshot("heat-loss-menu-open");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    // Heat Loss, Party Wall, Alternative, Heated corridor, U/H corr. + alt
    // wall, Excluded, Split.
    const auto rows = CommandBands(session, box);
    ASSERT_EQ(rows.size(), 7u) << menuShot;
    Click(session, rows[1].left + 20, (rows[1].top + rows[1].bottom) / 2);

    const auto lists = WaitForEntries(session, [](const nlohmann::json& list) {
        return list.size() == 1 && list[0].value("heatLossType", -1) == 1;
    });
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(),
                            [](const nlohmann::json& list) {
                                return list.size() == 1 && list[0].value("heatLossType", -1) == 1;
                            }))
        << Dump(lists) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::string shot = session.m_SaveScreenshot("heat-loss-menu-party-wall");
    EXPECT_GT(PixelsIn(session, top, s_partyFill), top.pixels / 2) << shot;
    EXPECT_EQ(PixelsIn(session, top, s_heatLossFill), 0) << shot;
    EXPECT_FALSE(MenuShows(MenuBox(session, width, height), 60)) << "the menu closes: " << shot;
}

// The left side (one wall, drawn upwards) holds two sections, alternative
// and then party wall from 1500 (as an older release's perimeter records): the first label's "Measure..." and a length
// of 1 m typed move the second section's start to 1000 and mark the first
// as typed.
TEST_F(ProgramEndToEnd, AMeasuredSectionMovesTheNextSectionsStart)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["floors"][0]["rooms"][0]["walls"][3]["wallPerimeterInfo"]
        = nlohmann::json::parse(R"([[{"start":0,"heatLossType":2},{"start":1500,"heatLossType":1}]])");
    Child program;
    const auto [width, height] = StartInEnergyView(session, program, plan);
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto labels = ColourBoxes(session, width, height - 60, s_alternativeFill);
    ASSERT_EQ(labels.size(), 1u) << session.m_SaveScreenshot("heat-loss-measure-labels");
    const LabelBox first = labels.front();

    Click(session, first.m_CentreX(), first.m_CentreY());
    const auto box = WaitForMenu(session, width, height, 60);
    const std::string menuShot = session.m_SaveScreenshot("heat-loss-measure-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    // "Measure..." first.
    const auto rows = CommandBands(session, box);
    ASSERT_EQ(rows.size(), 8u) << menuShot;
    Click(session, rows[0].left + 20, (rows[0].top + rows[0].bottom) / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::string padShot = session.m_SaveScreenshot("heat-loss-measure-pad");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "150", "1"});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    const auto wanted = [](const nlohmann::json& list) {
        return list.size() == 2 && list[0].value("heatLossType", -1) == 2 && list[0].value("hasUserSetSize", false)
            && list[1].value("start", -1) == 1000 && list[1].value("heatLossType", -1) == 1;
    };
    const auto lists = WaitForEntries(session, wanted);
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), wanted))
        << Dump(lists) << padShot << "\n" << session.m_Diagnostics();
    // The pad has closed and the first section's label is shorter, its
    // neighbour's longer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::string shot = session.m_SaveScreenshot("heat-loss-measured");
    const auto after = ColourBoxes(session, width, height - 60, s_alternativeFill);
    ASSERT_EQ(after.size(), 1u) << shot;
    EXPECT_GT(after.front().top, first.top) << "the label moved down to the shorter section's middle: " << shot;
}

// With "showHeatLossWallHeights": "Wall height..." and 2.4 typed store the
// height on the section, and the wall-height menu shows.
TEST_F(ProgramEndToEnd, AWallHeightTypedOnThePadIsSavedAndItsMenuShows)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const auto [width, height]
        = StartInEnergyView(session, program, tarvex_test::TwoRoomPlanJsonWithoutMeshes(), {"showHeatLossWallHeights"});
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto labels = ColourBoxes(session, width, height - 60, s_heatLossFill);
    ASSERT_FALSE(labels.empty()) << session.m_SaveScreenshot("heat-loss-height-no-labels");
    const LabelBox top = labels.front();

    Click(session, top.m_CentreX(), top.m_CentreY());
    const auto box = WaitForMenu(session, width, height, 60);
    const std::string menuShot = session.m_SaveScreenshot("heat-loss-height-menu");
    ASSERT_TRUE(MenuShows(box, 60)) << menuShot << "\n" << session.m_Diagnostics();
    // The types, "Split" and "Wall height..." last.
    const auto rows = CommandBands(session, box);
    ASSERT_EQ(rows.size(), 8u) << menuShot;
    Click(session, rows.back().left + 20, (rows.back().top + rows.back().bottom) / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    session.m_SaveScreenshot("heat-loss-height-pad");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "150", "2.4"});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    const auto wanted = [](const nlohmann::json& list) {
        return list.size() == 1 && list[0].value("wallHeight", 0) == 2400;
    };
    const auto lists = WaitForEntries(session, wanted);
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), wanted)) << Dump(lists) << session.m_Diagnostics();
    const auto after = WaitForMenu(session, width, height, 40);
    const std::string shot = session.m_SaveScreenshot("heat-loss-height-menu-after");
    EXPECT_TRUE(MenuShows(after, 40)) << "the wall-height menu: " << shot;
    // "Change height..." and "Reset" (the copy rows are greyed).
    EXPECT_EQ(CommandBands(session, after).size(), 2u) << shot;
}


// Two rooms side by side, the first (the current room) in Extension 1, so
// that each room's top side is a side of its own: "Party Wall" chosen for
// the second room's top side stays on that side when the first room is
// moved into the Main House (Extension etc...) and the two sides become
// one. The saved side holds heat loss from its corner and the party wall
// from midway between the rooms (4050), and the top row shows a heat-loss
// label on the left and a party-wall label on the right.
TEST_F(ProgramEndToEnd, APartyWallChosenForOneRoomsSideStaysThereWhenTheNeighbourJoinsItsPart)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const auto [width, height] = StartInEnergyView(session, program, TwoRoomsInTwoParts(false));
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto party = [](const nlohmann::json& list) {
        return list.size() == 1 && list[0].value("heatLossType", -1) == 1;
    };
    LabelBox second;
    ASSERT_NO_FATAL_FAILURE(ChoosePartyWallForTheSecondRoom(session, width, height, "heat-loss-join", party, second));

    // The first room into the Main House.
    const std::string moved = MoveFirstRoomToPart(session, width, height, 0, 0, "heat-loss-join");
    ASSERT_TRUE(moved.empty()) << moved;

    auto lists = WaitForEntries(session, IsJoinedList);
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), IsJoinedList)) << Dump(lists) << session.m_Diagnostics();
    EXPECT_FALSE(std::any_of(lists.begin(), lists.end(), party))
        << "no side is a party wall all along: " << Dump(lists);

    ExpectOnePartyLabelOverTheSecondRoom(session, width, height, second, "heat-loss-join-joined");
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
}


// Two rooms side by side, the first (the current room) in Extension 1:
// "Party Wall" chosen for the second room's top side, the first room moved
// into the Main House (the two sides become one, the party wall on the
// second room's stretch) and back into Extension 1, which cuts the side in
// two again. Each room's side keeps its own stretch: the second room's side
// is saved as a party wall from its own corner, the first room's side holds
// nothing at or past its end (4050), and the top row shows a heat-loss label
// on the left and a party-wall label over the second room.
TEST_F(ProgramEndToEnd, APartyWallOnOneRoomsStretchStaysThereWhenTheJoinedSideIsCutAgain)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const auto [width, height] = StartInEnergyView(session, program, TwoRoomsInTwoParts(false));
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto party = [](const nlohmann::json& list) {
        return list.size() == 1 && list[0].value("start", -1) == 0 && list[0].value("heatLossType", -1) == 1;
    };
    LabelBox second;
    ASSERT_NO_FATAL_FAILURE(ChoosePartyWallForTheSecondRoom(session, width, height, "heat-loss-cut", party, second));

    std::string moved = MoveFirstRoomToPart(session, width, height, 0, 0, "heat-loss-cut-join");
    ASSERT_TRUE(moved.empty()) << moved;
    auto lists = WaitForEntries(session, IsJoinedList);
    ASSERT_TRUE(std::any_of(lists.begin(), lists.end(), IsJoinedList)) << Dump(lists) << session.m_Diagnostics();
    session.m_SaveScreenshot("heat-loss-cut-joined");

    moved = MoveFirstRoomToPart(session, width, height, 1, 1, "heat-loss-cut-again");
    ASSERT_TRUE(moved.empty()) << moved;
    lists = WaitForEntries(session, party);
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), party))
        << "the second room's side is a party wall again: " << Dump(lists) << session.m_Diagnostics();
    const auto pastTheFirstSide = [](const nlohmann::json& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const nlohmann::json& entry) { return entry.value("start", -1) >= 4000; });
    };
    EXPECT_FALSE(std::any_of(lists.begin(), lists.end(), pastTheFirstSide))
        << "nothing at or past the first room's side's end: " << Dump(lists);

    ExpectOnePartyLabelOverTheSecondRoom(session, width, height, second, "heat-loss-cut-again");
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
}

// Two habitable rooms side by side, the first (the current room) in
// Extension 1: "Party Wall" chosen for the second room's top side, the
// first room moved into the Main House (the two sides become one, the party
// wall on the second room's stretch), then the first room's "EPC Settings"
// -> "Heated". The first room's own stretch starts afresh; the party wall
// on the second room's stretch stays: the saved side still holds heat loss
// from its corner and the party wall from 4050, and the top row still shows
// a party-wall label over the second room.
TEST_F(ProgramEndToEnd, APartyWallOnTheNeighboursStretchStaysWhenARoomIsMadeHeated)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    const auto [width, height] = StartInEnergyView(session, program, TwoRoomsInTwoParts(true));
    ASSERT_GT(width, 0) << session.m_Diagnostics();
    const auto party = [](const nlohmann::json& list) {
        return list.size() == 1 && list[0].value("start", -1) == 0 && list[0].value("heatLossType", -1) == 1;
    };
    LabelBox second;
    ASSERT_NO_FATAL_FAILURE(
        ChoosePartyWallForTheSecondRoom(session, width, height, "heat-loss-heated", party, second));

    const std::string moved = MoveFirstRoomToPart(session, width, height, 0, 0, "heat-loss-heated-join");
    ASSERT_TRUE(moved.empty()) << moved;
    auto lists = WaitForEntries(session, IsJoinedList);
    ASSERT_TRUE(std::any_of(lists.begin(), lists.end(), IsJoinedList)) << Dump(lists) << session.m_Diagnostics();

    // "EPC Settings" -> "Heated" (its rows: "Extension etc...", "Habitable",
    // "Heated", ...).
    {
        using namespace tarvex_e2e::epc_dialogs;
        const auto [linkX, linkY] = LinkIn(session, CMRect(width - 120, height - 110, width, height - 40));
        ASSERT_GE(linkX, 0) << "no EPC Settings link: " << session.m_SaveScreenshot("heat-loss-heated-no-link");
        ClickAt(session, linkX, linkY);
        const std::array<int, 4> settings = WaitForMenu(session, width, height, 60, 15);
        const std::string settingsShot = session.m_SaveScreenshot("heat-loss-heated-settings");
        ASSERT_TRUE(MenuShows(settings, 60)) << settingsShot;
        const std::vector<TextBand> bands = CommandBands(session, settings);
        ASSERT_GE(bands.size(), 3u) << settingsShot;
        ClickAt(session, bands[2].left + 15, (bands[2].top + bands[2].bottom) / 2);
        const nlohmann::json saved = WaitForSave(session, [](const nlohmann::json& json) {
            return json.contains("floors") && json["floors"][0]["rooms"][0].value("heated", -1) == 1;
        });
        ASSERT_EQ(saved["floors"][0]["rooms"][0].value("heated", -1), 1)
            << "the first room was not made heated: " << session.m_SaveScreenshot("heat-loss-heated-flag");
    }
    lists.clear();
    CollectEntryLists(tarvex_test::NewestAutoSave(session.m_Work() + "/data"), lists);
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), IsJoinedList))
        << "the party wall on the second room's stretch stays: " << Dump(lists) << session.m_Diagnostics();

    // The pointer off the settings menu, which stays open at the bottom
    // right, then the labels.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height - 80)});
    ExpectOnePartyLabelOverTheSecondRoom(session, width, height, second, "heat-loss-heated-after");
    EXPECT_TRUE(program.m_Running());
    session.m_RequestClose(session.m_ProgramWindows().front());
}

} // namespace
