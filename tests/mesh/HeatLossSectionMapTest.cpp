/*
 * Tests how the heat-loss runs of a floor become numbered sections kept per mesh edge, and the
 * look-ups built on those sections. The mesh tests draw rooms, build the floor, put type-change
 * entries on an edge, then take the runs from info() and turn them into a map from edge to pieces.
 * That order matters, because the entries have to be on the edge before the runs are made. The
 * run-order and comparison tests skip the floor and use hand-made runs, vertices and edges, so
 * that tolerances can be probed with exact coordinates. The last tests look up the piece under an
 * item and the glazing gap text.
 */
#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/FloorHeatLossInfo.h"
#include "mesh/HeatLossSectionMap.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeRoomItem.h"
#include "model/items/ItemTypes.h"
#include "tests/support/MeshBuilder.h"

namespace tarvex_test {
namespace heat_loss_section_map_test {

using Tarvex::EdgeHeatLossPiece;
using Tarvex::EdgeHeatLossPieces;
using Tarvex::mesh::HeatLossRuns;
using Tarvex::mesh::HeatLossStraight;
using Tarvex::mesh::MeshEdge;
using Tarvex::mesh::MeshEdgeHeatLossSection;
using Tarvex::mesh::MeshHeatLossInfo;

// Rooms of a real floor mesh, drawn by their inner faces; the edges of an
// outside wall lie 50 outside them.
struct Floor : RealMeshPlan {
    // Hides the base method of the same name, so rooms drawn through Floor also get room type 1 on
    // their first named area. Call it before build(), as the tests with a mesh do.
    std::shared_ptr<CRoom> rectangle(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        auto room = RealMeshPlan::rectangle(left, top, width, height);
        room->m_namedAreas.front()->m_roomType = 1;
        return room;
    }
    std::unique_ptr<Tarvex::FloorHeatLossQueries> info() { return service.m_MakeFloorHeatLossInfo(*floor, nullptr, {}); }
    std::shared_ptr<MeshEdge> edge(const CRealPoint& from, const CRealPoint& to)
    {
        // A missing edge is reported here and null is still returned: a gtest ASSERT needs a
        // function returning void, so this one can only use EXPECT.
        auto found = FindEdge(mesh(), from, to);
        EXPECT_TRUE(found) << from.m_x << "," << from.m_y << " to " << to.m_x << "," << to.m_y;
        return found;
    }
};

// One expected piece of an edge: its heat-loss type, its length along the room's inner face, and
// its number across the whole floor. The number does not restart at each edge.
struct Expected {
    int32_t type;
    int32_t length;
    int32_t id;
};

// Compares the pieces of one edge in order. An empty expected list means the edge must have no
// entry in the map, so an entry holding an empty list would fail. The ASSERTs leave this helper
// but not the calling test; they keep the iterator and the indexes below valid.
void ExpectSections(const EdgeHeatLossPieces& map, const MeshEdge* edge, const std::vector<Expected>& expected,
                    const std::string& name)
{
    const auto found = map.find(edge);
    if (expected.empty()) {
        EXPECT_TRUE(found == map.end()) << name;
        return;
    }
    ASSERT_TRUE(found != map.end()) << name;
    ASSERT_EQ(found->second.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found->second[i].heatLossType, expected[i].type) << name << " section " << i;
        EXPECT_EQ(found->second[i].length, expected[i].length) << name << " section " << i;
        EXPECT_EQ(found->second[i].heatLossId, expected[i].id) << name << " section " << i;
    }
}

// One room of 5000 by 4000 with entries on its bottom side: the sections of
// the bottom edge and their numbers across the floor (straights ordered by
// their start points' x, then y).
TEST(HeatLossSectionMap, SectionsOfOneRoomFollowTheTypeChangesAndAreNumberedAcrossTheFloor)
{
    struct Case {
        const char* name;
        std::vector<MeshEdgeHeatLossSection> entries;
        std::vector<Expected> bottom;
        std::vector<Expected> left;
    };
    // An entry starts with its position along the side and its type, and runs to the next entry or
    // the side's end: changes at 1000 and 4500 on 5000 give lengths 1000, 3500 and 500. For the
    // numbers, the starts sort as (0, 0), (0, 4000) for the left side, (1000, 0) and (4500, 0),
    // giving 0, 1, 2 and 3. That is why the second bottom piece is 2 and not 1.
    const Case cases[] = {
        {"no type change: one heat-loss section as long as the side", {}, {{0, 5000, 0}}, {{0, 4000, 1}}},
        {"one entry gives its type", {{0, 1, false, 0}}, {{1, 5000, 0}}, {{0, 4000, 1}}},
        {"a change at 2000 splits the side; the second run starts at 2000 and numbers after the left side",
         {{0, 0, false, 0}, {2000, 1, false, 0}},
         {{0, 2000, 0}, {1, 3000, 2}},
         {{0, 4000, 1}}},
        {"three types",
         {{0, 2, false, 0}, {1000, 0, false, 0}, {4500, 3, false, 0}},
         {{2, 1000, 0}, {0, 3500, 2}, {3, 500, 3}},
         {{0, 4000, 1}}},
    };
    for (const auto& c : cases) {
        Floor floor;
        floor.rectangle(0, 0, 5000, 4000);
        floor.build();
        auto bottom = floor.edge({-50, -50}, {5050, -50});
        auto left = floor.edge({-50, 4050}, {-50, -50});
        ASSERT_TRUE(bottom && left) << c.name;
        // Set before info() is called, so that the runs and the pieces made from them see the
        // entries.
        bottom->m_heatLossSections = c.entries;
        const auto info = floor.info();
        ASSERT_TRUE(info) << c.name;
        const EdgeHeatLossPieces map = floor.service.m_BuildEdgeHeatLossPieces(*info, floor.mesh());
        ExpectSections(map, bottom.get(), c.bottom, c.name);
        ExpectSections(map, left.get(), c.left, c.name);
        // Every section has a number of its own, from 0.
        std::vector<int32_t> ids;
        for (const auto& [edge, sections] : map)
            for (const auto& section : sections)
                ids.push_back(section.heatLossId);
        // Once sorted, the numbers must equal their indexes, which catches both repeats and gaps:
        // 0, 1, 1, 3 would fail at index 2.
        std::sort(ids.begin(), ids.end());
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], static_cast<int32_t>(i)) << c.name;
        // A section carries its run's straight from start to end.
        const auto& first = map.at(bottom.get()).front();
        // The straight lies on the room's inner face, so it starts at (0, 0) although the edge
        // itself starts at (-50, -50). With a type change, the first piece ends at its own length,
        // for example at x 2000.
        EXPECT_NEAR(first.start.m_x, 0.0, 1e-6) << c.name;
        EXPECT_NEAR(first.start.m_y, 0.0, 1e-6) << c.name;
        EXPECT_NEAR(first.end.m_x, c.bottom.size() == 1 ? 5000.0 : c.bottom.front().length, 1e-6) << c.name;
    }
}

// A side of two edges (two rooms side by side, 0 to 3000 and 3100 to 5100):
// with two or more changes, an edge with no change point on it and none at
// its end gives no section; with one, every edge has its section.
TEST(HeatLossSectionMap, EdgesOfAStraightOfTwoEdges)
{
    struct Case {
        const char* name;
        std::vector<MeshEdgeHeatLossSection> entries;
        std::vector<Expected> first;
        std::vector<Expected> second;
    };
    // The edges meet at 3050, halfway through the wall from 3000 to 3100, and the side ends at
    // 5100. A change at 4000 therefore leaves 4000 - 3050 = 950 of the old type on the second edge
    // and 5100 - 4000 = 1100 of the new one. Pieces of one run share the run's start (0, 0), so
    // their edges' start vertices order them: they take 0 and 1, ahead of the left side, which
    // starts at (0, 2000) and takes 2.
    const Case cases[] = {
        {"no change: each edge to the midpoint of the wall between", {}, {{0, 3050, 0}}, {{0, 2050, 1}}},
        {"a change on the second edge", {{0, 1, false, 0}, {4000, 2, false, 0}}, {{1, 3050, 0}}, {{1, 950, 1}, {2, 1100, 3}}},
        {"both changes on the first edge: the second edge lies beyond them and gives nothing",
         {{0, 1, false, 0}, {1000, 2, false, 0}},
         {{1, 1000, 0}, {2, 2050, 2}},
         {}},
    };
    for (const auto& c : cases) {
        Floor floor;
        floor.rectangle(0, 0, 3000, 2000);
        floor.rectangle(3100, 0, 2000, 2000);
        floor.build();
        auto first = floor.edge({-50, -50}, {3050, -50});
        auto second = floor.edge({3050, -50}, {5150, -50});
        ASSERT_TRUE(first && second) << c.name;
        // The first edge carries the entries for the whole side. Positions count from the start of
        // the side, so 4000 is valid here though it lies beyond this edge's own end.
        first->m_heatLossSections = c.entries;
        const auto info = floor.info();
        ASSERT_TRUE(info) << c.name;
        const EdgeHeatLossPieces map = floor.service.m_BuildEdgeHeatLossPieces(*info, floor.mesh());
        ExpectSections(map, first.get(), c.first, c.name);
        ExpectSections(map, second.get(), c.second, c.name);
    }
}

// Runs whose chains start at given points, for the run-order look-ups.
struct SyntheticRuns {
    // Kept in the order of the given starts, so a test can name the straight it expects by index.
    std::vector<std::shared_ptr<HeatLossStraight>> chains;
    HeatLossRuns runs;
    explicit SyntheticRuns(const std::vector<CRealPoint>& starts)
    {
        for (const auto& start : starts) {
            auto chain = std::make_shared<HeatLossStraight>();
            // The start is given both to the straight's first section and to the run's first
            // point, so the two agree.
            chain->m_sections.push_back({0, 0, start});
            chains.push_back(chain);
            auto run = std::make_shared<MeshHeatLossInfo>();
            run->m_straight = chain;
            run->m_points = {start, start + CRealPoint(100, 0), start, start};
            runs.push_back(run);
        }
    }
};

// The search begins after the given position and wraps round, and yields null when no run starts
// elsewhere. Starts 0.0005 apart count as one and starts 0.001 apart do not, so the cases pin the
// tolerance from both sides.
TEST(HeatLossSectionMap, NextRunWithOtherStartGoesRoundTheListAndSkipsRunsStartingAlike)
{
    struct Case {
        const char* name;
        std::vector<CRealPoint> starts;
        std::size_t position;
        int expected; // index of the chain found, -1 for none
    };
    const Case cases[] = {
        {"the next run", {{0, 0}, {10, 0}, {20, 0}}, 0, 1},
        {"round from the end", {{0, 0}, {10, 0}, {20, 0}}, 2, 0},
        {"runs of the same chain start are skipped", {{0, 0}, {0, 0}, {20, 0}}, 0, 2},
        {"a start 0.0005 away counts as the same", {{0, 0}, {0.0005, 0}, {20, 0}}, 0, 2},
        {"a start 0.001 away in y is another", {{0, 0}, {0, 0.001}, {20, 0}}, 0, 1},
        {"a single run has none", {{0, 0}}, 0, -1},
        {"runs all starting at one point have none", {{5, 5}, {5, 5}, {5, 5}}, 1, -1},
        {"a position beyond the list has none", {{0, 0}, {10, 0}}, 7, -1},
    };
    for (const auto& c : cases) {
        SyntheticRuns runs(c.starts);
        const auto found = Tarvex::mesh::FindNextRunWithOtherStart(runs.runs, c.position);
        if (c.expected < 0) {
            EXPECT_FALSE(found) << c.name;
        } else {
            // Compares pointers: the result must be the very straight of the expected run, not one
            // with equal values.
            EXPECT_EQ(found, runs.chains[static_cast<std::size_t>(c.expected)]) << c.name;
        }
    }
}

TEST(HeatLossSectionMap, SectionOrderComparesStartsThenTheEdgesStartVertices)
{
    // The edges point at these vertices without owning them, so the vertices are declared first
    // and outlive the edges.
    Tarvex::mesh::MeshVertex v1(CRealPoint(0, 0));
    Tarvex::mesh::MeshVertex v2(CRealPoint(0, 500));
    Tarvex::mesh::MeshVertex v3(CRealPoint(0.005, 0));
    MeshEdge e1(nullptr), e2(nullptr), e3(nullptr);
    e1.m_start = &v1;
    e2.m_start = &v2;
    e3.m_start = &v3;
    // The pieces differ in nothing but their start, so a comparison can be settled only by the
    // start or by the edges passed beside it.
    auto section = [](double x, double y) { return EdgeHeatLossPiece{0, 100, -1, CRealPoint(x, y), CRealPoint()}; };
    struct Case {
        const char* name;
        EdgeHeatLossPiece a;
        const MeshEdge* aEdge;
        EdgeHeatLossPiece b;
        const MeshEdge* bEdge;
        bool less;
        bool greater;
    };
    // In the third case the starts count as equal, so e2's vertex at (0, 500) puts a after e1's at
    // (0, 0). A null edge leaves nothing to compare and has to end in a tie.
    const Case cases[] = {
        {"smaller x first", section(0, 900), &e1, section(10, 0), &e1, true, false},
        {"x within 0.01: smaller y first", section(0.009, 0), &e1, section(0, 10), &e1, true, false},
        {"starts within 0.01: the edges' start vertices decide", section(0, 0), &e2, section(0.005, 0.005), &e1, false,
         true},
        {"the same edge ties", section(0, 0), &e1, section(0, 0), &e1, false, false},
        {"start vertices within 0.01 tie", section(0, 0), &e1, section(0, 0), &e3, false, false},
        {"a dead edge ties", section(0, 0), nullptr, section(0, 0), &e1, false, false},
    };
    // Asked both ways round, because a tie shows only as false in both directions.
    for (const auto& c : cases) {
        EXPECT_EQ(Tarvex::mesh::ExportedHeatLossSectionLess(c.a, c.aEdge, c.b, c.bEdge), c.less) << c.name;
        EXPECT_EQ(Tarvex::mesh::ExportedHeatLossSectionLess(c.b, c.bEdge, c.a, c.aEdge), c.greater) << c.name;
    }
}

// A floor of one run (the other runs left out of the list): the run ends
// where its own straight ends, and gives its section.
TEST(HeatLossSectionMap, ARunWithoutAnotherStartEndsAtItsOwnStraight)
{
    Floor floor;
    floor.rectangle(0, 0, 5000, 4000);
    floor.build();
    auto bottom = floor.edge({-50, -50}, {5050, -50});
    const auto info = floor.info();
    ASSERT_TRUE(info);
    HeatLossRuns one;
    for (const auto& run : info->m_GetRuns())
        if (run->m_edge.lock() == bottom)
            one.push_back(run);
    // Stops the test here if the filter found no run or several, since one.front() is used below.
    ASSERT_EQ(one.size(), 1u);
    const EdgeHeatLossPieces map = Tarvex::mesh::BuildHeatLossSectionMap(one);
    ExpectSections(map, bottom.get(), {{0, 5000, 0}}, "single run");
    // Four copies of that run: all start at one point.
    HeatLossRuns same(4, one.front());
    // The list holds one run object four times, so no other start can be found and the length must
    // still come from the run's own straight. How many pieces result is left open; each must be
    // 5000 long.
    const EdgeHeatLossPieces four = Tarvex::mesh::BuildHeatLossSectionMap(same);
    ASSERT_EQ(four.count(bottom.get()), 1u);
    for (const auto& section : four.at(bottom.get()))
        EXPECT_EQ(section.length, 5000);
    // A dead chain is skipped.
    auto dead = std::make_shared<MeshHeatLossInfo>(*one.front());
    // Done on a copy of the run, so the original keeps its straight.
    dead->m_straight.reset();
    EXPECT_TRUE(Tarvex::mesh::BuildHeatLossSectionMap({dead}).empty());
}

// The section under an item: the lowest number among the sections whose
// straight holds the point of the item's wall.
TEST(HeatLossSectionMap, SectionUnderAnItem)
{
    Floor floor;
    auto room = floor.rectangle(0, 0, 5000, 4000);
    floor.build();
    auto bottom = floor.edge({-50, -50}, {5050, -50});
    bottom->m_heatLossSections = {{0, 0, false, 0}, {2000, 1, false, 0}};
    const auto info = floor.info();
    const EdgeHeatLossPieces map = floor.service.m_BuildEdgeHeatLossPieces(*info, floor.mesh());
    auto item = std::make_shared<FakeRoomItem>(room, floor.plan.get());
    item->m_wall = bottom->m_wall.lock();
    ASSERT_TRUE(item->m_HasWall());
    const CRealPoint wallStart = CRealPoint::m_FromIntPoint(item->m_GetWall()->m_GetPointAt(0));
    const CRealPoint wallEnd = CRealPoint::m_FromIntPoint(item->m_GetWall()->m_GetPointAt(5000));
    // An item's position counts from its wall's start, and the wall may run either way along the
    // side. If it runs right to left, 500 from the left becomes 5000 - 500 = 4500.
    const bool forward = wallStart.m_x < wallEnd.m_x;
    struct Case {
        int32_t fromLeft;
        int32_t id;
        int32_t type;
    };
    // At 2000 both sections hold the point: the lower number wins.
    const Case cases[] = {{500, 0, 0}, {2000, 0, 0}, {2001, 2, 1}, {4900, 2, 1}};
    for (const auto& c : cases) {
        item->m_onSide = forward ? c.fromLeft : 5000 - c.fromLeft;
        const auto found = floor.service.m_FindItemHeatLossPiece(map, *item);
        ASSERT_TRUE(found) << c.fromLeft;
        EXPECT_EQ(found->heatLossId, c.id) << c.fromLeft;
        EXPECT_EQ(found->heatLossType, c.type) << c.fromLeft;
    }
    // Off every straight: none.
    EXPECT_FALSE(Tarvex::mesh::FindHeatLossSectionAtPoint(map, CRealPoint(2500, 2000)));
    // Together with the next check this brackets the distance allowed off a straight: 0.009 is
    // still on it, 0.02 is not.
    EXPECT_FALSE(Tarvex::mesh::FindHeatLossSectionAtPoint(map, CRealPoint(2500, 0.02)));
    EXPECT_TRUE(Tarvex::mesh::FindHeatLossSectionAtPoint(map, CRealPoint(2500, 0.009)));
    // The allowance also holds just outside the corner (0, 0), where the bottom and left sides
    // meet.
    EXPECT_TRUE(Tarvex::mesh::FindHeatLossSectionAtPoint(map, CRealPoint(-0.009, 0)));
    // Without a wall: none.
    item->m_wall.reset();
    EXPECT_FALSE(floor.service.m_FindItemHeatLossPiece(map, *item));
}

TEST(HeatLossSectionMap, GlazingGapTexts)
{
    const std::pair<int32_t, const char*> cases[] = {{1, "6mm"},     {2, "12mm"},    {3, "16mm+"},
                                                     {0, "Unknown"}, {4, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(Tarvex::mesh::GlazingGapText(code), text) << code;
    // Only windows and doors have a glazing gap.
    Floor floor;
    // No build() is needed, as the text depends on the item alone.
    auto room = floor.rectangle(0, 0, 1000, 1000);
    FakeRoomItem item(room, floor.plan.get());
    item.m_glazedSecond = 3;
    item.typeCode = static_cast<int32_t>(Tarvex::ItemTypeCode::Window);
    EXPECT_EQ(floor.service.m_GetGlazingGapText(item), "16mm+");
    item.typeCode = static_cast<int32_t>(Tarvex::ItemTypeCode::Door);
    EXPECT_EQ(floor.service.m_GetGlazingGapText(item), "16mm+");
    // The gap code is still 3 here, so the empty text comes from the item's type. It differs from
    // "Unknown", which stands for a code outside 1 to 3.
    item.typeCode = static_cast<int32_t>(Tarvex::ItemTypeCode::Radiator);
    EXPECT_EQ(floor.service.m_GetGlazingGapText(item), "");
}

} // namespace heat_loss_section_map_test
} // namespace tarvex_test
