// Stretches of an older plan's stored perimeter carried onto the perimeter
// built from the walls, and written into the walls' perimeter records.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Perimeter.h"
#include "model/WallPerimeterInfo.h"
#include "tests/support/PlanFixture.h"

namespace perimeter_carry_over_test {

// One stretch of a stored perimeter wall. An end of 0 leaves it open, and in the tables below each
// kept list closes with such an end.
struct Stretch {
    int32_t start;
    int32_t end;
    int32_t type;
};

// Adds the wall to the perimeter and fills in the stretches as given, without ordering or closing
// them, so a case can hand over gaps and overlaps. The wall gets no sections here, which the start
// point test relies on.
std::shared_ptr<CPerimeterWall> LoadedWall(CPerimeter& perimeter, const std::vector<Stretch>& stretches)
{
    auto wall = perimeter.m_AddWall();
    for (const Stretch& s : stretches)
        wall->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(s.start, s.end, s.type));
    return wall;
}

// Flattens the wall's perimeter records into start and type pairs in stored order. How the entries
// are spread over the records is lost, so a case compares only their sequence.
std::vector<std::pair<int32_t, int32_t>> Entries(const CNormalWall& wall)
{
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (const auto& info : wall.m_wallPerimeterInfo)
        for (const auto& entry : info.entries)
            entries.emplace_back(entry.start, entry.heatLossType);
    return entries;
}

// The first start becomes 0, each later start moves to the end before it and the last end becomes
// 0. With 300-900 and 1000-500 loaded, 300 turns into 0, 1000 into 900 and 500 into 0.
TEST(PerimeterCarryOver, StretchesBecomeContiguousEntriesOfTheFirstSectionsWall)
{
    struct Case {
        const char* name;
        std::vector<Stretch> loaded;
        std::vector<Stretch> kept;
        // A single stretch of type 0 yields no entries, while a single stretch of type 2 yields
        // one at 0.
        std::vector<std::pair<int32_t, int32_t>> entries;
        // The expected return value, false in just those cases of this table that leave no
        // entries.
        bool changed;
    };
    const Case cases[] = {
        {"party then heat loss", {{0, 1200, 1}, {1200, 0, 0}}, {{0, 1200, 1}, {1200, 0, 0}}, {{0, 1}, {1200, 0}}, true},
        {"one default stretch", {{0, 0, 0}}, {{0, 0, 0}}, {}, false},
        {"gaps and overlaps closed",
         {{300, 900, 1}, {1000, 500, 2}},
         {{0, 900, 1}, {900, 0, 2}},
         {{0, 1}, {900, 2}},
         true},
        {"one typed stretch", {{0, 0, 2}}, {{0, 0, 2}}, {{0, 2}}, true},
        {"nothing loaded", {}, {{0, 0, 0}}, {}, false},
    };
    for (const auto& c : cases) {
        tarvex_test::PlanFixture fixture;
        auto room = fixture.addRectangle(0, 0, 4000, 3000);
        auto wall = room->m_walls[0];
        ASSERT_FALSE(wall->m_sections.empty()) << c.name;
        CPerimeter built(fixture.floor.get());
        auto target = built.m_AddWall();
        target->m_sections.emplace_back(wall, 0);
        CPerimeter loaded(fixture.floor.get());
        auto source = LoadedWall(loaded, c.loaded);
        EXPECT_EQ(target->m_TakeHeatLossInfos(*source, 200), c.changed) << c.name;
        // Sizes must agree before the loop indexes both lists.
        ASSERT_EQ(target->m_heatLossInfos.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(target->m_heatLossInfos[i]->m_start, c.kept[i].start) << c.name << " " << i;
            EXPECT_EQ(target->m_heatLossInfos[i]->m_end, c.kept[i].end) << c.name << " " << i;
            EXPECT_EQ(target->m_heatLossInfos[i]->m_heatLossType, c.kept[i].type) << c.name << " " << i;
        }
        EXPECT_EQ(Entries(*wall), c.entries) << c.name;
    }
}

// A perimeter wall without sections keeps the stretches it takes and
// writes no entries; the result is still given.
TEST(PerimeterCarryOver, AWallWithoutSectionsKeepsItsStretches)
{
    tarvex_test::PlanFixture fixture;
    CPerimeter built(fixture.floor.get());
    auto target = built.m_AddWall();
    CPerimeter loaded(fixture.floor.get());
    auto source = LoadedWall(loaded, {{0, 700, 1}, {700, 0, 0}});
    EXPECT_TRUE(target->m_TakeHeatLossInfos(*source, 200));
    ASSERT_EQ(target->m_heatLossInfos.size(), 2u);
    EXPECT_EQ(target->m_heatLossInfos[1]->m_start, 700);
}

// Perimeters of different wall counts match walls by start point; a wall
// with no match keeps what it has.
TEST(PerimeterCarryOver, DifferentWallCountsMatchByStartPoint)
{
    tarvex_test::PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CPerimeter built(fixture.floor.get());
    auto first = built.m_AddWall();
    first->m_sections.emplace_back(room->m_walls[0], 0);
    auto second = built.m_AddWall();
    second->m_sections.emplace_back(room->m_walls[1], 0);
    // A stretch of type 3 sits here beforehand, so both a reset to the default and a carry by
    // position would show: by position this wall would take type 4.
    second->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(0, 0, 3));

    CPerimeter loaded(fixture.floor.get());
    // Three loaded walls without sections start at (0, 0): the first wall
    // of the room starts there too.
    LoadedWall(loaded, {{0, 1000, 2}, {1000, 0, 1}});
    LoadedWall(loaded, {{0, 0, 4}});
    LoadedWall(loaded, {{0, 0, 6}});
    ASSERT_EQ(first->m_GetStartPoint(), CMPoint(0, 0));
    ASSERT_NE(second->m_GetStartPoint(), CMPoint(0, 0));
    built.m_TakeHeatLossFrom(loaded, 200);
    // All three loaded walls start at (0, 0), and the first of them wins: its two stretches
    // arrive, where the last would have brought one of type 6.
    ASSERT_EQ(first->m_heatLossInfos.size(), 2u);
    EXPECT_EQ(first->m_heatLossInfos[0]->m_heatLossType, 2);
    ASSERT_EQ(second->m_heatLossInfos.size(), 1u);
    EXPECT_EQ(second->m_heatLossInfos[0]->m_heatLossType, 3);
}

} // namespace perimeter_carry_over_test
