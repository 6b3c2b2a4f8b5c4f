#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/FloorHeatLossInfo.h"
#include "model/EpcTotals.h"
#include "model/items/RealItemCreator.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanJsonFixtures.h"

#include <nlohmann/json.hpp>

namespace tarvex_test {
namespace floor_heat_loss_info_test {

using Tarvex::FloorHeatLossInfo;
using Tarvex::mesh::HeatLossStraight;
using Tarvex::mesh::HeatLossStraightSection;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshEdgeHeatLossSection;

// A wall item that adds outside wall length, as bay and bow windows do.
class FakeBay : public FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    bool m_IsBayWindow() const override { return true; }
    int32_t m_GetAddedWallLength() const override { return extra; }
    int32_t extra = 0;
};

// Rooms of a real floor mesh. Rooms are drawn by their inner faces; the mesh
// edges of an outside wall lie 50 outside them.
struct Floor : RealMeshPlan {
    // A room with a room type (a room without one counts as excluded).
    std::shared_ptr<CRoom> rectangle(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        auto room = RealMeshPlan::rectangle(left, top, width, height);
        room->m_namedAreas.front()->m_roomType = 1;
        return room;
    }
    std::unique_ptr<FloorHeatLossInfo> info(std::optional<int32_t> extension = std::nullopt)
    {
        auto made = service.m_MakeFloorHeatLossInfo(*floor, nullptr, extension);
        return std::unique_ptr<FloorHeatLossInfo>(static_cast<FloorHeatLossInfo*>(made.release()));
    }
    std::shared_ptr<MeshEdge> edge(const CRealPoint& from, const CRealPoint& to)
    {
        auto found = FindEdge(mesh(), from, to);
        EXPECT_TRUE(found) << from.m_x << "," << from.m_y << " to " << to.m_x << "," << to.m_y;
        return found;
    }
    template <typename Item = FakeRoomItem>
    std::shared_ptr<Item> item(const std::shared_ptr<CRoom>& room, std::size_t wall, int32_t onSide)
    {
        auto made = std::make_shared<Item>(room, plan.get());
        made->m_wall = room->m_walls[wall];
        made->m_onSide = onSide;
        made->m_id = ++ids;
        room->m_items.push_back(made);
        return made;
    }
    int32_t ids = 100;
};

// The straight whose first edge is the edge.
std::shared_ptr<HeatLossStraight> StraightOf(const FloorHeatLossInfo& info, const std::shared_ptr<MeshEdge>& edge)
{
    for (const auto& straight : info.m_straights)
        if (!straight->m_edges.empty() && straight->m_edges.front().lock() == edge)
            return straight;
    return nullptr;
}

// The summed lengths of the straight's runs.
double StraightRunLength(const FloorHeatLossInfo& info, const std::shared_ptr<HeatLossStraight>& straight)
{
    double length = 0.0;
    for (const auto& run : info.m_GetRuns())
        if (run->m_straight.lock() == straight)
            length += run->m_GetLength();
    return length;
}

struct Section {
    int32_t start;
    int32_t type;
    CRealPoint point;
};

void ExpectSections(const HeatLossStraight& straight, const std::vector<Section>& expected, const std::string& name)
{
    ASSERT_EQ(straight.m_sections.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const HeatLossStraightSection& got = straight.m_sections[i];
        EXPECT_EQ(got.m_start, expected[i].start) << name << " section " << i;
        EXPECT_EQ(got.m_heatLossType, expected[i].type) << name << " section " << i;
        EXPECT_NEAR(got.m_point.m_x, expected[i].point.m_x, 1e-6) << name << " section " << i;
        EXPECT_NEAR(got.m_point.m_y, expected[i].point.m_y, 1e-6) << name << " section " << i;
    }
}

// The sections of the bottom side of two rooms side by side (0 to 3000 and
// 3100 to 5100, one straight of two edges): from the entries of both edges.
TEST(FloorHeatLossInfo, SectionsFollowTheEntriesOfTheStraightsEdges)
{
    struct Case {
        const char* name;
        std::vector<MeshEdgeHeatLossSection> first;
        std::vector<MeshEdgeHeatLossSection> second;
        std::vector<Section> expected;
    };
    const Case cases[] = {
        {"no entries: one heat-loss section at the side's corner", {}, {}, {{0, 0, {0, 0}}}},
        {"equal types give one section",
         {{0, 1, false, 0}, {1000, 1, true, 0}, {2000, 0, false, 0}},
         {},
         {{0, 1, {0, 0}}, {2000, 0, {2000, 0}}}},
        {"a later start-0 entry on the second edge is dropped; its other entries measure from the corner",
         {{0, 1, false, 0}},
         {{0, 2, false, 0}, {3500, 0, false, 0}},
         {{0, 1, {0, 0}}, {3500, 0, {3500, 0}}}},
        {"the first entry at a start gives its type", {{0, 2, false, 0}, {0, 1, false, 0}}, {}, {{0, 2, {0, 0}}}},
        {"hostile starts: unsorted, negative and far beyond the side",
         {{7000000, 1, false, 0}, {-300, 2, false, 0}, {0, 4, false, 0}},
         {},
         {{7000000, 1, {7000000, 0}}, {-300, 2, {-300, 0}}, {0, 4, {0, 0}}}},
    };
    for (const auto& c : cases) {
        Floor floor;
        floor.rectangle(0, 0, 3000, 2000);
        floor.rectangle(3100, 0, 2000, 2000);
        floor.build();
        auto first = floor.edge({-50, -50}, {3050, -50});
        auto second = floor.edge({3050, -50}, {5150, -50});
        first->m_heatLossSections = c.first;
        second->m_heatLossSections = c.second;
        const auto info = floor.info();
        const auto straight = StraightOf(*info, first);
        ASSERT_TRUE(straight) << c.name;
        EXPECT_EQ(straight->m_edges.size(), 2u) << c.name;
        ExpectSections(*straight, c.expected, c.name);
        EXPECT_EQ(info->m_straights.size(), 4u) << c.name;
        // Every run of the side has a finite length.
        for (const auto& run : info->m_GetRuns())
            EXPECT_TRUE(std::isfinite(run->m_GetLength())) << c.name;
    }
}

// A second room against the upper part of the first room's right wall (as
// QuickDraw makes it from the first room's top-right outer corner): the
// outside side below it is only the lower part of that wall. Its section
// begins at its own corner, under the second room's lower wall, not at the
// wall's start above; every run lies along its side, none across a room.
TEST(FloorHeatLossInfo, ASideStartingPartWayAlongItsWallBeginsAtItsCorner)
{
    Floor floor;
    floor.rectangle(0, 0, 4500, 3800);
    floor.rectangle(4600, 0, 2560, 2474);
    floor.build();
    const auto lower = floor.edge({4550, 2524}, {4550, 3850});
    const auto info = floor.info();
    const auto straight = StraightOf(*info, lower);
    ASSERT_TRUE(straight);
    ExpectSections(*straight, {{0, 0, {4500, 2474}}}, "the lower part of the first room's right wall");
    ASSERT_EQ(info->m_GetRuns().size(), 6u);
    for (const auto& run : info->m_GetRuns()) {
        ASSERT_EQ(run->m_points.size(), 4u);
        const CRealPoint near = run->m_points[1] - run->m_points[0];
        EXPECT_TRUE(std::fabs(near.m_x) < 1e-6 || std::fabs(near.m_y) < 1e-6)
            << "a run from " << run->m_points[0].m_x << "," << run->m_points[0].m_y << " to " << run->m_points[1].m_x
            << "," << run->m_points[1].m_y;
    }
    EXPECT_NEAR(StraightRunLength(*info, straight), 3800.0 - 2474.0, 1e-6);
}

// Two consecutive straights in one direction (split because the rooms'
// extensions differ): the second starts midway between the inner faces'
// ends, where the parallel lines give no crossing.
TEST(FloorHeatLossInfo, StraightsSplitOnOneLineStartMidwayBetweenTheirFaces)
{
    Floor floor;
    floor.rectangle(0, 0, 3000, 2000);
    floor.rectangle(3100, 0, 2000, 2000)->m_extension = 1;
    floor.build();
    auto first = floor.edge({-50, -50}, {3050, -50});
    auto second = floor.edge({3050, -50}, {5150, -50});
    second->m_heatLossSections = {{0, 1, false, 0}, {1000, 2, false, 0}};
    const auto info = floor.info();
    ASSERT_TRUE(StraightOf(*info, first));
    EXPECT_EQ(StraightOf(*info, first)->m_edges.size(), 1u);
    const auto straight = StraightOf(*info, second);
    ASSERT_TRUE(straight);
    // Midway between (3000, 0) and (3100, 0); 1000 along the wall from the
    // corner's foot on it.
    ExpectSections(*straight, {{0, 1, {3050, 0}}, {1000, 2, {4050, 0}}}, "split side");
}

// The room rules on the types of a room's entries.
TEST(FloorHeatLossInfo, EffectiveTypesFollowTheRoomInTheRoofAndConservatoryRules)
{
    struct Case {
        const char* name;
        int32_t roomInRoof;
        int32_t extension;
        int32_t roomType;
        int32_t entered;
        int32_t effective;
    };
    const Case cases[] = {
        {"room in the roof: party wall excluded", 1, 0, 1, 1, 5},
        {"room in the roof: heat loss excluded", 1, 0, 1, 0, 5},
        {"room in the roof: alternative stays", 1, 0, 1, 2, 2},
        {"conservatory keeps glazed", 0, 7, 1, 6, 6},
        {"glazed elsewhere is heat loss", 0, 0, 1, 6, 0},
        {"glazed in a conservatory without room type is heat loss", 0, 7, 0, 6, 0},
        {"other types unchanged", 0, 0, 1, 3, 3},
    };
    for (const auto& c : cases) {
        Floor floor;
        auto room = floor.rectangle(0, 0, 4000, 3000);
        room->m_isRoomInRoof = c.roomInRoof;
        room->m_extension = c.extension;
        room->m_namedAreas.front()->m_roomType = c.roomType;
        floor.build();
        auto bottom = floor.edge({-50, -50}, {4050, -50});
        bottom->m_heatLossSections = {{0, c.entered, false, 0}};
        const auto info = floor.info();
        const auto straight = StraightOf(*info, bottom);
        ASSERT_TRUE(straight) << c.name;
        ExpectSections(*straight, {{0, c.effective, {0, 0}}}, c.name);
        EXPECT_EQ(Tarvex::mesh::GetEffectiveHeatLossType(c.entered, *room->m_walls[0]), c.effective) << c.name;
    }
    // A wall without a live room keeps the type.
    std::shared_ptr<CWall> orphan;
    {
        Floor floor;
        orphan = floor.rectangle(0, 0, 1000, 1000)->m_walls[0];
    }
    EXPECT_EQ(Tarvex::mesh::GetEffectiveHeatLossType(6, *orphan), 6);
}

// Alternative walls: length, area (rooms in the roof count in the area
// only) and the area text in its three forms.
TEST(FloorHeatLossInfo, AlternativeWallLengthAreaAndText)
{
    struct Case {
        const char* name;
        int32_t bottomType;
        int32_t roomInRoof;
        int32_t ceilingHeight;
        int64_t windowArea;
        double length;
        int64_t area;
        std::string text;
    };
    const Case cases[] = {
        {"no alternative wall", 0, 0, 3100, 0, 0.0, 0, "(No alternative walls)"},
        {"rooms without height", 2, 0, 0, 0, 4000.0, 0, "** Please check room heights **"},
        // 4000 x 3100 less a window of 54,322 mm2 leaves 12,345,678 mm2.
        {"net area", 2, 0, 3100, 54322, 4000.0, 12400000, "12.35m\u00B2"},
        {"negative ceiling height counts by its size", 2, 0, -3100, 54322, 4000.0, 12400000, "12.35m\u00B2"},
        {"room in the roof counts in the area only", 2, 1, 3100, 0, 0.0, 12400000, "12.40m\u00B2"},
    };
    for (const auto& c : cases) {
        Floor floor;
        auto room = floor.rectangle(0, 0, 4000, 3000);
        room->m_isRoomInRoof = c.roomInRoof;
        room->m_ceilingHeight = c.ceilingHeight;
        floor.build();
        floor.edge({-50, -50}, {4050, -50})->m_heatLossSections = {{0, c.bottomType, false, 0}};
        if (c.windowArea > 0) {
            auto window = floor.item(room, 0, 1000);
            window->openingArea = c.windowArea;
            window->window = true;
            // A door on the top wall stands on no alternative run.
            floor.item(room, 2, 1000)->openingArea = 2000000;
        }
        const auto info = floor.info();
        EXPECT_DOUBLE_EQ(info->m_GetAlternativeWallLength(), c.length) << c.name;
        EXPECT_EQ(info->m_GetAlternativeWallArea(), c.area) << c.name;
        EXPECT_EQ(info->m_GetAlternativeWallAreaText(floor.plan->m_GetThicknesses()), c.text) << c.name;
        const auto openings = info->m_GetAlternativeWallOpeningAreas(0);
        EXPECT_EQ(openings.first, c.bottomType == 2 ? c.windowArea : 0) << c.name;
        EXPECT_EQ(openings.second, 0) << c.name;
        EXPECT_EQ(info->m_GetAlternativeWallOpeningAreas(1).first, 0) << c.name;
    }
}

// A bay adds its extra length to the type of the run it stands on, within
// 0.01 of the run's ends; other items add nothing, and an item on two runs
// counts for the first only.
TEST(FloorHeatLossInfo, BayLengthsByTypeOfTheRunTheyStandOn)
{
    Floor floor;
    auto room = floor.rectangle(0, 0, 4000, 3000);
    floor.build();
    floor.edge({-50, -50}, {4050, -50})->m_heatLossSections = {{0, 0, false, 0}, {2000, 4, false, 0}};
    auto bay = floor.item<FakeBay>(room, 0, 2000);
    bay->extra = 600;
    auto door = floor.item(room, 0, 1000);
    door->openingArea = 1800000;
    const auto info = floor.info();
    auto sums = info->m_GetBayLengthsByHeatLossType();
    EXPECT_EQ(sums[0], 600);
    EXPECT_EQ(sums[4], 0);
    EXPECT_DOUBLE_EQ(info->m_CountOpeningsByHeatLossType(0), 600.0);
    EXPECT_EQ(door->m_GetBayExtraLength(0), 0);
    EXPECT_EQ(bay->m_GetBayExtraLength(3), 600);

    // The first run of the bottom side ending short of the bay.
    std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo> firstRun;
    for (const auto& run : info->m_GetRuns())
        if (run->m_sectionStart == 0 && std::fabs(run->m_points[0].m_y) < 1e-6 && run->m_points[0].m_x < 1.0
            && std::fabs(run->m_points[1].m_y) < 1e-6)
            firstRun = run;
    ASSERT_TRUE(firstRun);
    struct Case {
        double short_;
        int32_t added;
    };
    for (const Case c : {Case{0.005, 600}, Case{0.011, 0}}) {
        FloorHeatLossInfo shortened;
        auto run = std::make_shared<Tarvex::mesh::MeshHeatLossInfo>(*firstRun);
        run->m_points[1] = CRealPoint(2000.0 - c.short_, 0.0);
        shortened.m_infos = {run};
        EXPECT_EQ(shortened.m_GetBayLengthsByHeatLossType()[0], c.added) << c.short_;
    }
}

// The extension filter keeps every straight and the runs of its rooms.
TEST(FloorHeatLossInfo, ExtensionFilterKeepsStraightsAndTheRunsOfItsRooms)
{
    Floor floor;
    floor.rectangle(0, 0, 3000, 2000);
    auto second = floor.rectangle(3100, 0, 2000, 2000);
    second->m_extension = 1;
    floor.build();
    const auto all = floor.info();
    const auto one = floor.info(1);
    EXPECT_EQ(one->m_straights.size(), all->m_straights.size());
    ASSERT_FALSE(one->m_GetRuns().empty());
    EXPECT_LT(one->m_GetRuns().size(), all->m_GetRuns().size());
    for (const auto& run : one->m_GetRuns())
        EXPECT_EQ(run->m_GetRoom(), second);

    // The runs of an edge and of a wall; the walls of the runs, each once.
    auto bottom = floor.edge({3050, -50}, {5150, -50});
    EXPECT_EQ(Tarvex::mesh::FilterHeatLossInfosByEdge(all->m_GetRuns(), bottom.get()).size(), 1u);
    EXPECT_EQ(all->m_GetInfosForWall(*bottom->m_wall.lock()).size(), 1u);
    const auto walls = all->m_GetWalls();
    EXPECT_EQ(walls.size(), all->m_GetRuns().size());
}

// An outline with an edge that lost its wall adds nothing; the other
// outline is built.
TEST(FloorHeatLossInfo, AFailedOutlineAddsNothingAndTheOthersAreBuilt)
{
    Floor floor;
    floor.rectangle(0, 0, 3000, 2000);
    floor.rectangle(10000, 0, 2000, 2000);
    floor.build();
    const auto before = floor.info();
    ASSERT_EQ(before->m_straights.size(), 8u);
    floor.edge({-50, -50}, {3050, -50})->m_wall.reset();
    const auto after = floor.info();
    EXPECT_EQ(after->m_straights.size(), 4u);
    EXPECT_EQ(after->m_GetRuns().size(), 4u);
    for (const auto& run : after->m_GetRuns())
        EXPECT_GT(run->m_points[0].m_x, 9000.0);
}

// Older plans' perimeter records on the walls give the same straights.
TEST(FloorHeatLossInfo, StraightsFromWallPerimeterRecords)
{
    Floor floor;
    auto room = floor.rectangle(0, 0, 4000, 3000);
    floor.build();
    auto bottom = floor.edge({-50, -50}, {4050, -50});
    bottom->m_heatLossSections = {{0, 2, false, 0}};
    WallPerimeterInfo party;
    party.entries = {{0, 1, false, 0}, {1200, 0, false, 0}, {2500, 0, false, 0}};
    WallPerimeterInfo empty;
    struct Case {
        const char* name;
        std::vector<const WallPerimeterInfo*> infos;
        std::vector<Section> expected;
    };
    const Case cases[] = {
        {"entries", {&party}, {{0, 1, {0, 0}}, {1200, 0, {1200, 0}}}},
        {"an empty record takes the edge's type at 0", {&empty}, {{0, 2, {0, 0}}}},
    };
    const auto loop = floor.mesh().m_outlines.front().m_GetOuterLoopEdges();
    const auto map = Tarvex::mesh::MakeIdentityHeatLossEdgeMap(floor.mesh());
    for (const auto& c : cases) {
        Tarvex::mesh::WallInfoMap infos;
        infos[room->m_walls[0].get()] = c.infos;
        const auto straights = Tarvex::mesh::BuildHeatLossStraightsFromWallInfo(loop, map, infos);
        ASSERT_EQ(straights.size(), 4u) << c.name;
        std::shared_ptr<HeatLossStraight> found;
        for (const auto& straight : straights)
            if (straight->m_edges.front().lock() == bottom)
                found = straight;
        ASSERT_TRUE(found) << c.name;
        ExpectSections(*found, c.expected, c.name);
        // A wall without records gets the default section.
        for (const auto& straight : straights) {
            if (straight != found) {
                EXPECT_EQ(straight->m_sections.size(), 1u) << c.name;
            }
        }
    }
}

// The EPC totals of a conservatory floor: the four lengths from the runs and
// the bay's extra length.
TEST(FloorHeatLossInfo, EpcTotalsHaveTheFourLengths)
{
    Floor floor;
    auto room = floor.rectangle(0, 0, 4000, 3000);
    room->m_extension = 7;
    floor.build();
    floor.edge({-50, -50}, {4050, -50})->m_heatLossSections = {{0, 1, false, 0}};
    floor.edge({4050, -50}, {4050, 3050})->m_heatLossSections = {{0, 6, false, 0}};
    floor.edge({4050, 3050}, {-50, 3050})->m_heatLossSections = {{0, 2, false, 0}};
    floor.item<FakeBay>(room, 3, 1500)->extra = 700;
    const auto info = floor.info();
    EpcTotals totals;
    floor.floor->m_AddToEpcTotals(totals, *info);
    EXPECT_EQ(totals.m_partyWallPerimeter, 4000);
    EXPECT_EQ(totals.m_glazedPerimeter, 3000);
    EXPECT_EQ(totals.m_uhCorridorAltWallPerimeter, 4000);
    EXPECT_EQ(totals.m_heatLossPerimeter, 3000 + 700);
}

// Windows are counted by their glazing where they stand on a run of the
// floor's heat-loss information that reaches their room, except on a run of
// the glazed type (6, kept in an extension), where they count without one.
TEST(FloorHeatLossInfo, EpcTotalsCountWindowsByGlazingAlongTheRuns)
{
    Floor floor;
    auto room = floor.rectangle(0, 0, 4000, 3000);
    room->m_extension = 7;
    floor.build();
    floor.edge({4050, -50}, {4050, 3050})->m_heatLossSections = {{0, 6, false, 0}};
    const auto window = [&](std::size_t wall, int32_t onSide, int32_t glazed) {
        Tarvex::RealItemCreator creator(room->m_walls[wall]);
        auto item = creator.m_CreateWindowNormal();
        item->m_onSide = onSide;
        item->m_size = 1000;
        dynamic_cast<CRoomItemWindow&>(*item).m_glazed = glazed;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
    };
    window(0, 1000, 5);
    window(0, 3000, 5);
    window(3, 1500, 4);
    window(1, 1500, 6);
    const auto info = floor.info();
    EpcTotals totals;
    floor.floor->m_AddToEpcTotals(totals, *info);
    EXPECT_EQ(totals.m_GetWindowCount(5), 2);
    EXPECT_EQ(totals.m_GetWindowCount(4), 1);
    EXPECT_EQ(totals.m_GetWindowCount(6), 0) << "the glazed side's window counts without a glazing";
    EXPECT_EQ(totals.m_GetWindowCount(0), 1);
}

} // namespace floor_heat_loss_info_test
} // namespace tarvex_test

namespace tarvex_test {
namespace floor_heat_loss_info_test {

// The rewrite at each recalculation: the first edge of a straight takes its
// own sections in their effective types, merged; a later edge of the
// straight and a side of heat loss all along keep what they held; a loop
// that cannot be built keeps its entries.
TEST(FloorHeatLossInfo, RecalculationRewritesTheEntriesOfEachStraightsFirstEdge)
{
    Floor floor;
    floor.rectangle(0, 0, 3000, 2000);
    floor.rectangle(3100, 0, 2000, 2000);
    floor.rectangle(10000, 0, 2000, 2000);
    floor.build();
    auto first = floor.edge({-50, -50}, {3050, -50});
    auto second = floor.edge({3050, -50}, {5150, -50});
    auto left = floor.edge({-50, 2050}, {-50, -50});
    auto apart = floor.edge({9950, -50}, {12050, -50});
    first->m_heatLossSections = {{0, 1, true, 2500}, {800, 1, true, 0}, {1500, 6, false, 2700}, {2000, 2, true, 0}};
    second->m_heatLossSections = {{0, 4, false, 0}, {4000, 0, false, 0}};
    left->m_heatLossSections = {{0, 0, false, 0}};
    apart->m_heatLossSections = {{0, 3, true, 0}, {900, 3, false, 0}};
    const std::vector<MeshEdgeHeatLossSection> apartBefore = apart->m_heatLossSections;
    // The loop apart cannot be built: an edge of it lost its wall.
    auto apartTop = floor.edge({12050, 2050}, {9950, 2050});
    apartTop->m_wall.reset();

    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    EXPECT_EQ(first->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 1, true, 2500}, {1500, 0, false, 2700}, {2000, 2, true, 0}}));
    EXPECT_EQ(second->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 4, false, 0}, {4000, 0, false, 0}}));
    EXPECT_TRUE(left->m_heatLossSections.empty());
    EXPECT_EQ(apart->m_heatLossSections, apartBefore);

    // A second rewrite changes nothing.
    const std::vector<MeshEdgeHeatLossSection> once = first->m_heatLossSections;
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    EXPECT_EQ(first->m_heatLossSections, once);
}

// The summed length of the straight's runs of the type.
double RunLengthOfType(const FloorHeatLossInfo& info, const std::shared_ptr<HeatLossStraight>& straight, int32_t type)
{
    double length = 0.0;
    for (const auto& run : info.m_GetRuns())
        if (run->m_straight.lock() == straight && run->m_heatLossType == type)
            length += run->m_GetLength();
    return length;
}

// Two rooms side by side on one line, 2900 and 4500 wide, the second in
// another part: their top sides are straights of their own (measured on the
// rooms' side of the wall, the first from its corner at x 0, the second
// from midway between the rooms, at x 2950). A party wall chosen for one of
// the sides stays on that side when the neighbour joins the part and the
// two become one straight: the other side, which had no entry (heat loss
// all along), stays heat loss.
TEST(FloorHeatLossInfo, ATypeChosenForOneSideStaysOnItWhenTheSidesBecomeOneStraight)
{
    struct Case {
        const char* name;
        bool partyOnFirst;
        std::vector<Section> merged;
    } cases[] = {
        {"party on the first side", true, {{0, 1, {0, 0}}, {2950, 0, {2950, 0}}}},
        {"party on the second side", false, {{0, 0, {0, 0}}, {2950, 1, {2950, 0}}}},
    };
    for (const Case& c : cases) {
        Floor floor;
        floor.rectangle(0, 0, 2900, 3000);
        auto neighbour = floor.rectangle(3000, 0, 4500, 3000);
        neighbour->m_extension = 1;
        floor.build();
        auto first = floor.edge({-50, -50}, {2950, -50});
        auto second = floor.edge({2950, -50}, {7550, -50});
        // The recalculation after drawing, the type chosen in the section
        // menu and the recalculation after it.
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        (c.partyOnFirst ? first : second)->m_heatLossSections = {{0, 1, false, 0}};
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        // The neighbour moves into the first room's part.
        neighbour->m_extension = 0;
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        const auto info = floor.info();
        const auto straight = StraightOf(*info, first);
        ASSERT_TRUE(straight) << c.name;
        EXPECT_EQ(straight->m_edges.size(), 2u) << c.name;
        ExpectSections(*straight, c.merged, c.name);
        EXPECT_TRUE(second->m_heatLossSections.empty()) << c.name;
        EXPECT_NEAR(RunLengthOfType(*info, straight, 1), c.partyOnFirst ? 2950.0 : 4550.0, 1.0) << c.name;
        // A second recalculation changes nothing.
        const std::vector<MeshEdgeHeatLossSection> once = first->m_heatLossSections;
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        EXPECT_EQ(first->m_heatLossSections, once) << c.name;
    }
}

// Two rooms side by side in one part, 2900 and 4500 wide, their top sides
// one straight measured from its corner at x 0 (the second room's stretch
// begins midway between the rooms, at 2950). When the second room moves to
// another part the straight is cut in two: each side keeps the entries that
// lay on its own stretch, measured from its own start corner (the entry in
// force at the cut begins the second side), and nothing past its end. A
// mesh just read (no recalculation before the cut) is left as it is.
TEST(FloorHeatLossInfo, EachSideKeepsItsOwnStretchOfTheEntriesWhenAStraightIsCut)
{
    using Entries = std::vector<MeshEdgeHeatLossSection>;
    struct Case {
        const char* name;
        Entries before;
        Entries first;
        Entries second;
        double partyOnFirst;
        double partyOnSecond;
        bool recalculatedBefore = true;
    } cases[] = {
        {"party wall on the second room's stretch", {{0, 0, false, 0}, {2950, 1, false, 0}}, {}, {{0, 1, false, 0}},
         0.0, 4550.0},
        {"party wall on the first room's stretch", {{0, 1, false, 0}, {2950, 0, false, 0}}, {{0, 1, false, 0}}, {},
         2950.0, 0.0},
        {"party wall across the cut",
         {{0, 0, false, 0}, {2000, 1, true, 2400}, {4000, 0, false, 0}},
         {{0, 0, false, 0}, {2000, 1, true, 2400}},
         {{0, 1, true, 2400}, {1050, 0, false, 0}},
         950.0,
         1050.0},
        {"party wall from just past the cut", {{0, 0, false, 0}, {2980, 1, false, 0}}, {}, {{0, 1, false, 0}}, 0.0,
         4550.0},
        {"an entry past the straight's end", {{0, 2, false, 0}, {7480, 1, false, 0}}, {{0, 2, false, 0}},
         {{0, 2, false, 0}}, 0.0, 0.0},
        {"a mesh just read", {{0, 0, false, 0}, {2950, 1, false, 0}}, {{0, 0, false, 0}, {2950, 1, false, 0}}, {},
         0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        Floor floor;
        floor.rectangle(0, 0, 2900, 3000);
        auto neighbour = floor.rectangle(3000, 0, 4500, 3000);
        floor.build();
        auto first = floor.edge({-50, -50}, {2950, -50});
        auto second = floor.edge({2950, -50}, {7550, -50});
        // The recalculation after drawing, the types chosen in the section
        // menu and the recalculation after them.
        if (c.recalculatedBefore)
            Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        first->m_heatLossSections = c.before;
        if (c.recalculatedBefore) {
            Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
            ASSERT_EQ(first->m_heatLossSections, c.before) << c.name;
        }
        // The second room moves into another part.
        neighbour->m_extension = 1;
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        EXPECT_EQ(first->m_heatLossSections, c.first) << c.name;
        EXPECT_EQ(second->m_heatLossSections, c.second) << c.name;
        const auto info = floor.info();
        const auto firstStraight = StraightOf(*info, first);
        const auto secondStraight = StraightOf(*info, second);
        ASSERT_TRUE(firstStraight && secondStraight) << c.name;
        EXPECT_EQ(firstStraight->m_edges.size(), 1u) << c.name;
        if (c.recalculatedBefore) {
            EXPECT_NEAR(RunLengthOfType(*info, firstStraight, 1), c.partyOnFirst, 1.0) << c.name;
            EXPECT_NEAR(RunLengthOfType(*info, secondStraight, 1), c.partyOnSecond, 1.0) << c.name;
        }
        // A second recalculation changes nothing.
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        EXPECT_EQ(first->m_heatLossSections, c.first) << c.name;
        EXPECT_EQ(second->m_heatLossSections, c.second) << c.name;
    }
}

// A side made of three rooms' top sides cut in three when the middle room
// moves to another part, and joined again when it comes back: each cut
// side keeps its stretch, and the joined side is the one it was.
TEST(FloorHeatLossInfo, ASideCutInThreeAndJoinedAgainIsTheSideItWas)
{
    Floor floor;
    floor.rectangle(0, 0, 2900, 3000);
    auto middle = floor.rectangle(3000, 0, 2900, 3000);
    floor.rectangle(6000, 0, 2900, 3000);
    floor.build();
    auto first = floor.edge({-50, -50}, {2950, -50});
    auto second = floor.edge({2950, -50}, {5950, -50});
    auto third = floor.edge({5950, -50}, {8950, -50});
    const std::vector<MeshEdgeHeatLossSection> joined{
        {0, 0, false, 0}, {2000, 1, false, 0}, {4000, 2, false, 0}, {7000, 1, false, 0}};
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    first->m_heatLossSections = joined;
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    middle->m_extension = 1;
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    EXPECT_EQ(first->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 0, false, 0}, {2000, 1, false, 0}}));
    EXPECT_EQ(second->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 1, false, 0}, {1050, 2, false, 0}}));
    EXPECT_EQ(third->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 2, false, 0}, {1050, 1, false, 0}}));
    middle->m_extension = 0;
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    EXPECT_EQ(first->m_heatLossSections, joined);
    EXPECT_TRUE(second->m_heatLossSections.empty());
    EXPECT_TRUE(third->m_heatLossSections.empty());
}

// A side made of three rooms' top sides whose middle room goes: the floor's
// mesh is built again and the outer rooms' top sides are sides of their own,
// each starting at its room's face. Each keeps the entries on its stretch,
// measured from its own corner, so the party wall stays where it stood.
TEST(FloorHeatLossInfo, TheEntriesStayWhereTheyStoodWhenTheMiddleRoomOfASideGoes)
{
    Floor floor;
    floor.rectangle(0, 0, 2900, 3000);
    floor.rectangle(3000, 0, 2900, 3000);
    floor.rectangle(6000, 0, 2900, 3000);
    floor.build();
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    floor.edge({-50, -50}, {2950, -50})->m_heatLossSections
        = {{0, 0, false, 0}, {2000, 1, false, 0}, {4000, 2, false, 0}, {7000, 1, false, 0}};
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    floor.floor->m_rooms.erase(floor.floor->m_rooms.begin() + 1);
    Tarvex::RoomCalculator calculator;
    floor.floor->m_RecalculateRooms(calculator, false, floor.plan->m_mapping);
    floor.floor->m_RebuildMeshKeepingData();
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    auto first = floor.edge({-50, -50}, {2950, -50});
    auto third = floor.edge({5950, -50}, {8950, -50});
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 0, false, 0}, {2000, 1, false, 0}}));
    EXPECT_EQ(third->m_heatLossSections,
              (std::vector<MeshEdgeHeatLossSection>{{0, 2, false, 0}, {1000, 1, false, 0}}));
}

// A room drawn beside another whose top side was made a party wall: the
// floor's mesh is built again, and the new room's side, which joins the
// first's on one straight, is heat loss; the party wall keeps to the first
// room's side.
TEST(FloorHeatLossInfo, ATypeChosenForASideStaysOnItWhenARoomIsDrawnBeside)
{
    Floor floor;
    floor.rectangle(0, 0, 2900, 3000);
    floor.build();
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    floor.edge({-50, -50}, {2950, -50})->m_heatLossSections = {{0, 1, false, 0}};
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    floor.rectangle(3000, 0, 4500, 3000);
    Tarvex::RoomCalculator calculator;
    floor.floor->m_RecalculateRooms(calculator, false, floor.plan->m_mapping);
    floor.floor->m_RebuildMeshKeepingData();
    Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
    auto first = floor.edge({-50, -50}, {2950, -50});
    ASSERT_TRUE(first);
    const auto info = floor.info();
    const auto straight = StraightOf(*info, first);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->m_edges.size(), 2u);
    ExpectSections(*straight, {{0, 1, {0, 0}}, {2950, 0, {2950, 0}}}, "drawn beside");
    EXPECT_NEAR(RunLengthOfType(*info, straight, 1), 2950.0, 1.0);
}

// Two rooms side by side in one part, 2900 and 4500 wide, their top sides
// one straight measured from its corner at x 0 (the right room's stretch
// begins at 2950); the left room's left side is a straight of its own, and
// a room stands apart. Starting afresh a room's entries (its energy flags
// changed) makes its own stretches plain heat loss and leaves the entries
// on the other rooms' stretches where they stood; a side that is the
// room's alone loses all its entries. A mesh just read is cut by the
// straights' geometry too, and so is the floor's heat-loss mesh when a room
// is left out of it.
TEST(FloorHeatLossInfo, StartingAfreshARoomsEntriesClearsOnlyItsOwnStretches)
{
    using Entries = std::vector<MeshEdgeHeatLossSection>;
    enum class Cleared { left, right, apart };
    const Entries partyOnRight{{0, 0, false, 0}, {2950, 1, false, 0}};
    const Entries partyOnLeft{{0, 1, false, 0}, {2950, 0, false, 0}};
    struct Case {
        const char* name;
        Entries top;
        Cleared cleared;
        Entries expected;
        bool recalculatedBefore = true;
        bool excludedRoomApart = false;
    } cases[] = {
        {"party wall on the right room's stretch, the left room's cleared", partyOnRight, Cleared::left,
         partyOnRight},
        {"party wall on the left room's stretch, the left room's cleared", partyOnLeft, Cleared::left, {}},
        {"party wall on the left room's stretch, the right room's cleared", partyOnLeft, Cleared::right,
         partyOnLeft},
        {"party wall all along, the left room's cleared", {{0, 1, false, 0}}, Cleared::left, partyOnRight},
        {"party wall all along, the right room's cleared", {{0, 1, false, 0}}, Cleared::right, partyOnLeft},
        {"typed size and wall height on the right room's stretch, the left room's cleared",
         {{0, 2, true, 2500}, {2950, 1, true, 2400}, {5000, 3, false, 0}},
         Cleared::left,
         {{0, 0, false, 0}, {2950, 1, true, 2400}, {5000, 3, false, 0}}},
        {"an alternative wall across the corner, the right room's cleared",
         {{0, 0, false, 0}, {2000, 2, false, 2600}, {4000, 1, false, 0}},
         Cleared::right,
         {{0, 0, false, 0}, {2000, 2, false, 2600}, {2950, 0, false, 0}}},
        {"the room apart cleared", partyOnRight, Cleared::apart, partyOnRight},
        {"a mesh just read, the left room's cleared", partyOnRight, Cleared::left, partyOnRight, false},
        {"a room left out of the heat-loss mesh, the left room's cleared", partyOnRight, Cleared::left,
         partyOnRight, true, true},
    };
    for (const Case& c : cases) {
        Floor floor;
        auto left = floor.rectangle(0, 0, 2900, 3000);
        auto right = floor.rectangle(3000, 0, 4500, 3000);
        auto apart = c.excludedRoomApart ? floor.RealMeshPlan::rectangle(10000, 0, 2000, 2000)
                                         : floor.rectangle(10000, 0, 2000, 2000);
        floor.build();
        auto top = floor.edge({-50, -50}, {2950, -50});
        auto rightTop = floor.edge({2950, -50}, {7550, -50});
        auto leftSide = floor.edge({-50, 3050}, {-50, -50});
        auto apartTop = floor.edge({9950, -50}, {12050, -50});
        const Entries side{{0, 1, true, 2500}};
        const Entries apartEntries{{0, 3, false, 0}};
        // The recalculation after drawing, the types chosen in the section
        // menu and the recalculation after them.
        if (c.recalculatedBefore)
            Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        top->m_heatLossSections = c.top;
        leftSide->m_heatLossSections = side;
        apartTop->m_heatLossSections = apartEntries;
        if (c.recalculatedBefore)
            Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        const auto& room = c.cleared == Cleared::left ? left : c.cleared == Cleared::right ? right : apart;
        const auto face = floor.mesh().m_FindFaceForRoom(room.get());
        ASSERT_TRUE(face) << c.name;
        Tarvex::mesh::ClearFaceHeatLossEntries(*floor.floor, *face);
        Tarvex::mesh::UpdateHeatLossEntries(*floor.floor);
        EXPECT_EQ(top->m_heatLossSections, c.expected) << c.name;
        EXPECT_TRUE(rightTop->m_heatLossSections.empty()) << c.name;
        EXPECT_EQ(leftSide->m_heatLossSections, c.cleared == Cleared::left ? Entries{} : side) << c.name;
        EXPECT_EQ(apartTop->m_heatLossSections, c.cleared == Cleared::apart ? Entries{} : apartEntries) << c.name;
    }
}

} // namespace floor_heat_loss_info_test
} // namespace tarvex_test

namespace tarvex_test {
namespace floor_heat_loss_info_test {

// Every heat-loss entry list of the first floor's stored mesh.
nlohmann::json EntryLists(const nlohmann::json& plan)
{
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& edge : plan.at("floors").at(0).at("mesh").at("edges"))
        if (edge.contains("hli"))
            lists.push_back(edge.at("hli"));
    return lists;
}

// A plan text whose walls still carry perimeter records (which the writer
// drops) reads with them as heat-loss entries, once; a plan that has entries
// already keeps its own.
TEST(FloorHeatLossInfo, PerimeterRecordsOfAPlanTextBecomeEntriesOnce)
{
    for (const bool withEntries : {false, true}) {
        nlohmann::json text = TwoRoomPlanJsonWithoutMeshes();
        text["floors"][0]["rooms"][0]["walls"][0]["wallPerimeterInfo"]
            = nlohmann::json::parse(R"([[{"start":0,"heatLossType":1},{"start":1000,"heatLossType":2}]])");
        RealMeshPlan first;
        first.plan->m_LoadDataFromJson(text);
        nlohmann::json written = first.plan->m_SaveDataToJson();
        const nlohmann::json expected = nlohmann::json::parse(
            R"([[{"hasUserSetSize":false,"heatLossType":1,"start":0},{"hasUserSetSize":false,"heatLossType":2,"start":1000}]])");
        ASSERT_EQ(EntryLists(written), expected);
        EXPECT_EQ(written.dump().find("wallPerimeterInfo"), std::string::npos);
        if (withEntries) {
            // The records again beside the entries: nothing is added.
            written["floors"][0]["rooms"][0]["walls"][0]["wallPerimeterInfo"]
                = text["floors"][0]["rooms"][0]["walls"][0]["wallPerimeterInfo"];
        }
        RealMeshPlan again;
        again.plan->m_LoadDataFromJson(written);
        EXPECT_EQ(EntryLists(again.plan->m_SaveDataToJson()), expected) << withEntries;
    }
}

// A plain first section of an older wall's records is kept when other
// sections follow it: without it the straight would begin at the next
// section. Plain heat loss alone needs no entry.
TEST(FloorHeatLossInfo, APlainFirstSectionOfOlderRecordsIsKeptWhenOthersFollow)
{
    struct Case {
        const char* records;
        const char* entries;
    };
    const Case cases[] = {
        {R"([[{"start":0,"heatLossType":0},{"start":1000,"heatLossType":2}]])",
         R"([[{"hasUserSetSize":false,"heatLossType":0,"start":0},{"hasUserSetSize":false,"heatLossType":2,"start":1000}]])"},
        {R"([[{"start":0,"heatLossType":0}]])", R"([])"},
    };
    for (const Case& c : cases) {
        nlohmann::json text = TwoRoomPlanJsonWithoutMeshes();
        text["floors"][0]["rooms"][0]["walls"][0]["wallPerimeterInfo"] = nlohmann::json::parse(c.records);
        RealMeshPlan plan;
        plan.plan->m_LoadDataFromJson(text);
        EXPECT_EQ(EntryLists(plan.plan->m_SaveDataToJson()), nlohmann::json::parse(c.entries)) << c.records;
    }
}


} // namespace floor_heat_loss_info_test
} // namespace tarvex_test
