/*
 * Checks what a named area tells about itself: whether it has a typed title, whether its size is
 * shown, and its size text and item descriptions. It also covers the measure captions and measure
 * lines that belong to sizes. Tests take the main area of a fixture room, set its fields directly
 * and compare the answers, often from a table of cases. Rebuilding descriptions and counting wall
 * items go through the describer set in the plan's services, so a recording describer shows which
 * plan was asked and how often.
 */
#include <gtest/gtest.h>

#include "model/CMeasureLine.h"
#include "model/MeasureLinePair.h"
#include "model/Measures.h"
#include "model/RoomDescriber.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

namespace {

// Records what the plan asks of its description code.
struct RecordingDescriber : Tarvex::RoomDescriber {
    std::string m_BuildRoomDescriptionBlock(const CRoom&) override { return {}; }
    // Notes the item and leaves the counts untouched, so a caller need not supply meaningful
    // counts.
    void m_AddWallItemToCounts(RoomDescriptionCounts&, CRoomItem& item) override { counted.push_back(&item); }
    // Records the area without changing its descriptions, so the tests see the request and not a
    // rebuild.
    void m_RebuildHypers(CNamedArea& area) override { rebuilt.push_back(&area); }
    // Plain pointers that own nothing; they serve only to compare identity with the objects in the
    // test.
    std::vector<const CRoomItem*> counted;
    std::vector<const CNamedArea*> rebuilt;
};

} // namespace

TEST(NamedArea, UserTitle)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CNamedArea& area = *room->m_GetMainArea();
    // Both placeholder names and the empty text count as no title; other text counts as typed by
    // the user.
    const std::pair<const char*, bool> cases[]
        = {{"(New_Room)", false}, {"(No_Title)", false}, {"", false}, {"Kitchen", true}};
    for (const auto& [name, expected] : cases) {
        area.m_titleItem->m_description = name;
        EXPECT_EQ(area.m_HasUserTitle(), expected) << name;
    }
    // A room title answers with its own room name.
    auto title = std::make_shared<CRoomItemTitleRoom>(&area, room, fixture.plan.get());
    area.m_titleItem = title;
    // A new room title holds no typed name yet, so replacing the item alone gives the area no
    // title.
    EXPECT_FALSE(area.m_HasUserTitle());
    title->m_description = "Lounge";
    EXPECT_TRUE(area.m_HasUserTitle());
    // Marking the room as a cupboard does not take away a title that was already typed.
    room->m_isCupboard = 1;
    EXPECT_TRUE(area.m_HasUserTitle());
    // Without a title item the area's own name counts.
    area.m_titleItem.reset();
    area.m_titleText = "(New_Room)";
    EXPECT_FALSE(area.m_HasUserTitle());
}

TEST(NamedArea, ShowsSizeOfPlainRectangles)
{
    struct Case {
        // 1 shows the size whatever the flags and shape, 0 hides it, and -1 decides by shape and
        // flags. The value 2 hides it in the case below.
        int32_t setting;
        int32_t width;
        int32_t height;
        int extraWalls;
        bool metres;
        bool feet;
        bool expected;
    };
    // With -1 the sides may differ by up to 1500: 5500 - 4000 = 1500 is shown and 5501 is not.
    // Likewise 15 extra walls are accepted and 16 are not. At least one of the two unit flags must
    // be set.
    const Case cases[] = {
        {1, 4000, 5500, 0, false, false, true},   {0, 4000, 4000, 0, true, true, false},
        {-1, 4000, 5500, 0, true, false, true},   {-1, 4000, 5501, 0, true, false, false},
        {-1, 4000, 5500, 15, false, true, true},  {-1, 4000, 5500, 16, true, true, false},
        {-1, 4000, 5500, 0, false, false, false}, {2, 4000, 4000, 0, true, true, false},
    };
    for (const Case& c : cases) {
        PlanFixture fixture;
        auto room = fixture.addRectangle(0, 0, c.width, c.height);
        for (int i = 0; i < c.extraWalls; ++i)
            room->m_CreateExtraWall(&fixture.factory);
        CNamedArea& area = *room->m_GetMainArea();
        area.m_showSizeOnFloorPlan = c.setting;
        EXPECT_EQ(area.m_ShowsSize(c.metres, c.feet), c.expected)
            << c.setting << " " << c.width << "x" << c.height << " " << c.extraWalls;
    }
    // A room with a sloping wall is no plain rectangle.
    PlanFixture fixture;
    // The left side ends at 1499 instead of 3000, so the wall back from (4000, 3000) slopes and
    // two corners are not right angles.
    auto skewed = fixture.addRoom({{0, 0}, {4000, 0}, {4000, 3000}, {0, 1499}});
    EXPECT_FALSE(skewed->m_GetMainArea()->m_ShowsSize(true, true));
    auto square = fixture.addRoom({{10000, 0}, {14000, 0}, {14000, 3000}, {10000, 3000}});
    square->m_GetMainArea()->m_showSizeOnFloorPlan = -1;
    // The sides differ by 1000 and the corners are square, so this room passes where the sloping
    // one failed.
    EXPECT_TRUE(square->m_GetMainArea()->m_ShowsSize(true, false));
}

// A rectangle turned on the plan is as rectangular as one along the axes;
// corners rounded to whole millimetres still count as right angles.
TEST(NamedArea, ShowsSizeOfTurnedRectangles)
{
    struct Case {
        const char* name;
        std::vector<CMPoint> corners;
        bool expected;
    };
    // The angle test needs some slack. In the 45 degree case the sides (2121, 2121) and (-2121,
    // 2122) have a dot product of 2121, not 0, yet must pass. A slope of 50 on 4000 must already
    // fail. A wall of no length has no direction and fails as well.
    const Case cases[] = {
        // 4000 x 3000 along the direction (4, 3): exact corners.
        {"3-4-5", {{0, 0}, {3200, 2400}, {1400, 4800}, {-1800, 2400}}, true},
        // 4000 x 3000 turned by 30 degrees, corners rounded.
        {"30 degrees", {{0, 0}, {3464, 2000}, {1964, 4598}, {-1500, 2598}}, true},
        // 3000 x 3000 turned by 45 degrees, corners rounded.
        {"45 degrees", {{0, 0}, {2121, 2121}, {0, 4243}, {-2121, 2121}}, true},
        // Counter-clockwise turn, small room.
        {"small", {{0, 0}, {866, -500}, {1366, 366}, {500, 866}}, true},
        // Turned, but the sides differ by more than 1500.
        {"long", {{0, 0}, {4800, 3600}, {3600, 5200}, {-1200, 1600}}, false},
        // No right angles.
        {"parallelogram", {{0, 0}, {4000, 0}, {5000, 3000}, {1000, 3000}}, false},
        {"rhombus", {{0, 0}, {3000, 1000}, {6000, 0}, {3000, -1000}}, false},
        // Off by 50 on 4000: no longer a rectangle.
        {"nearly", {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3050}}, false},
        // A wall of no length.
        {"degenerate", {{0, 0}, {0, 0}, {4000, 0}, {4000, 3000}}, false},
    };
    for (const Case& c : cases) {
        PlanFixture fixture;
        auto room = fixture.addRoom(c.corners);
        // Makes sure the room really has four walls, including the one of no length, so a refusal
        // comes from the shape and not from the wall count.
        ASSERT_EQ(room->m_walls.size(), 4u) << c.name;
        EXPECT_EQ(room->m_GetMainArea()->m_ShowsSize(true, false), c.expected) << c.name;
    }
}

TEST(NamedArea, SizeTextIgnoresTheLocale)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CNamedArea& area = *room->m_GetMainArea();
    // The text is taken from the measure lines, not from the room's 4000 x 3000, so the sizes are
    // set here.
    area.m_mainMeasures->m_lines.m_width->m_size = 3200;
    area.m_mainMeasures->m_lines.m_length->m_size = 4550;
    GermanLocale german;
    // If the locale is not installed the number format stays as it was, and the checks below would
    // prove nothing.
    if (!german.m_active)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    EXPECT_EQ(area.m_GetSizeText(false), "3.20m x 4.55m");
    // The flag asks for one decimal instead of two. 4550 then becomes 4.5, not 4.6.
    EXPECT_EQ(area.m_GetSizeText(true), "3.2m x 4.5m");
}

TEST(NamedArea, HyperDescriptions)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CNamedArea& area = *room->m_GetMainArea();
    // Adds one description of the given kind; the order of the calls is the order in the area's
    // list.
    auto add = [&](int32_t kind, const char* text, int32_t preRoom) {
        auto hyper = std::make_shared<FakeRoomItem>(room, fixture.plan.get(), kind);
        hyper->m_description = text;
        hyper->m_isPreRoom = preRoom;
        area.m_hypers.push_back(hyper);
    };
    add(2, "Carpet  ", 0);
    add(3, "Papered", 0);
    add(2, "", 0);
    add(2, "Skirting", 1);
    add(2, "Laminate\t", 0);
    // Of the four entries of kind 2, the empty one and the one marked as pre-room are skipped.
    // Trailing blanks and tabs are cut, and each entry brings its own leading comma, even the
    // first.
    EXPECT_EQ(area.m_ListItemDescriptions(2), ", Carpet, Laminate");
    EXPECT_EQ(area.m_ListItemDescriptions(9), "");
    EXPECT_EQ(area.m_GetHyperDescription(3), "Papered");
    // Here the first match is returned as typed, with its trailing blanks, unlike in the joined
    // list.
    EXPECT_EQ(area.m_GetHyperDescription(2), "Carpet  ");
    EXPECT_EQ(area.m_GetHyperDescription(7), "");
    // Without a rebuilder a new area type keeps the typed descriptions.
    area.m_SetAreaType(7);
    EXPECT_EQ(area.m_areaType, 7);
    // Nothing was rebuilt, so the five entries added above are still there, the empty one
    // included.
    EXPECT_EQ(area.m_hypers.size(), 5u);
    // The plan's describer rebuilds them when the type changes.
    RecordingDescriber describer;
    fixture.plan->m_services.describer = &describer;
    area.m_SetAreaType(7);
    // The type was already 7, so the call before asks for nothing. Only this change to 8 reaches
    // the describer, which leaves one record.
    area.m_SetAreaType(8);
    EXPECT_EQ(describer.rebuilt, (std::vector<const CNamedArea*>{&area}));
}

// Two plans in one process, each with its own describer: the named areas and
// walls of each reach only their own, and a plan without one is left alone.
TEST(PlanServices, EachPlanUsesItsOwnDescriber)
{
    // Three plans for two describers: the last plan keeps none, to cover the case without one.
    PlanFixture plans[3];
    RecordingDescriber describers[2];
    plans[0].plan->m_services.describer = &describers[0];
    plans[1].plan->m_services.describer = &describers[1];
    std::vector<CNamedArea*> areas;
    std::vector<std::shared_ptr<FakeRoomItem>> items;
    for (PlanFixture& fixture : plans) {
        auto room = fixture.addRectangle(0, 0, 4000, 3000);
        const auto& wall = room->m_walls[0];
        // Gives the wall a section over its whole length if it has none, with no wall on the other
        // side, before an item is placed on it.
        if (wall->m_sections.empty())
            wall->m_AddSection(nullptr, 0, wall->m_GetLength());
        areas.push_back(room->m_GetMainArea());
        items.push_back(fixture.addItem(room, wall, 1000));
    }
    // Taken before the type changes, to show later that the third plan's descriptions were left
    // alone.
    const size_t hypersOfTheThird = areas[2]->m_hypers.size();
    areas[0]->m_SetAreaType(7);
    // The second plan gets two real changes and the first only one, so a request sent to the wrong
    // describer would show in the lists.
    areas[1]->m_SetAreaType(1);
    areas[1]->m_SetAreaType(2);
    areas[2]->m_SetAreaType(5);
    alignas(std::max_align_t) unsigned char storage[64] = {};
    auto& counts = *reinterpret_cast<RoomDescriptionCounts*>(storage);
    for (const auto& item : items)
        item->m_AddToRoomCounts(counts);

    EXPECT_EQ(describers[0].rebuilt, (std::vector<const CNamedArea*>{areas[0]}));
    EXPECT_EQ(describers[1].rebuilt, (std::vector<const CNamedArea*>{areas[1], areas[1]}));
    EXPECT_EQ(describers[0].counted, (std::vector<const CRoomItem*>{items[0].get()}));
    EXPECT_EQ(describers[1].counted, (std::vector<const CRoomItem*>{items[1].get()}));
    // Without a describer the new type is still stored; only the rebuild is left out.
    EXPECT_EQ(areas[2]->m_areaType, 5);
    EXPECT_EQ(areas[2]->m_hypers.size(), hypersOfTheThird);
}

TEST(Measures, MaxTextWhenBothFlagsAreSet)
{
    struct Case {
        const char* text;
        // The two flags are applied to m_autoMax and m_isMaxSize below. The word "max" needs both
        // of them and an empty caption; a typed caption such as 3.2m wins.
        bool first;
        bool second;
        const char* expected;
    };
    const Case cases[] = {{"", true, true, "max"},
                          {"", true, false, ""},
                          {"", false, true, ""},
                          {"", false, false, ""},
                          {"3.2m", true, true, "3.2m"}};
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    Tarvex::Measures& measures = *room->m_GetMainArea()->m_mainMeasures;
    // Any other item shows its caption alone.
    std::shared_ptr<CRoomItem> plain = measures.m_widthItem;
    plain->m_SetCaption("typed");
    EXPECT_EQ(measures.m_GetWidthText(), "typed");
    plain->m_SetCaption("");
    EXPECT_EQ(measures.m_GetWidthText(), "");

    // The replacement by size items matters: the plain item above gave an empty text for an empty
    // caption, and only a size item can turn that into "max".
    auto width = std::make_shared<CRoomItemSize>(room, fixture.plan.get(), 18);
    auto length = std::make_shared<CRoomItemSize>(room, fixture.plan.get(), 18);
    measures.m_widthItem = width;
    measures.m_lengthItem = length;
    for (const Case& c : cases) {
        // Both labels get the same state, so the width and length texts can be held against one
        // expected value.
        for (const auto& label : {width, length}) {
            label->m_SetCaption(c.text);
            label->m_autoMax = c.first;
            label->m_isMaxSize = c.second;
        }
        EXPECT_EQ(measures.m_GetWidthText(), c.expected) << c.text << c.first << c.second;
        EXPECT_EQ(measures.m_GetLengthText(), c.expected) << c.text << c.first << c.second;
    }
    // Without label items the text is empty.
    Tarvex::Measures empty({}, nullptr, nullptr);
    EXPECT_EQ(empty.m_GetWidthText(), "");
}

TEST(MeasureLine, SizeBetweenWallsOrPoints)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CMeasureLine line;
    line.m_from->m_measurePoint = CMPoint(100, 1000);
    line.m_to->m_measurePoint = CMPoint(3900, 1000);
    // With no walls attached the size is the distance between the two points: 3900 - 100 = 3800.
    EXPECT_EQ(line.m_CalcSize(), 3800);
    // Attached to the left and right walls: the distance between the walls.
    line.m_from->m_wall = room->m_walls[3];
    line.m_to->m_wall = room->m_walls[1];
    // Once two different walls are attached, the stored points at 100 and 3900 no longer set the
    // size; the walls at x 0 and 4000 do.
    EXPECT_EQ(line.m_CalcSize(), 4000);
    EXPECT_EQ(line.m_from->m_GetWall(), room->m_walls[3].get());
    // Both on one wall: the straight distance.
    line.m_to->m_wall = room->m_walls[3];
    // A wall has no distance to itself, so the size goes back to the points.
    EXPECT_EQ(line.m_CalcSize(), 3800);
    // The line does not keep its wall alive. Once the room lets go of its walls, the lookup gives
    // null instead of an old pointer.
    room->m_walls.clear();
    EXPECT_EQ(line.m_from->m_GetWall(), nullptr);
}
