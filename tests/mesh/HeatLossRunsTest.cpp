#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "mesh/HeatLossRuns.h"
#include "mesh/MeshGeometry.h"
#include "model/EpcTotals.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

CMPoint Rounded(const CRealPoint& point)
{
    return CMPoint(static_cast<int32_t>(std::lround(point.m_x)), static_cast<int32_t>(std::lround(point.m_y)));
}

bool Near(const CRealPoint& a, const CRealPoint& b) { return (a - b).m_Length() < 1e-6; }

// A room's face, its walls on the face's inner faces (walls run along the
// room's side of the wall, as room walls do).
struct RoomOnMesh {
    MeshTestFloor plan;
    std::shared_ptr<CRoom> room;
    std::unique_ptr<Mesh> mesh;

    explicit RoomOnMesh(const std::vector<CRealPoint>& corners, std::vector<int> wallOfEdge = {})
    {
        room = plan.room(0, 1);
        if (wallOfEdge.empty())
            for (std::size_t i = 0; i < corners.size(); ++i)
                wallOfEdge.push_back(static_cast<int>(i));
        std::vector<std::shared_ptr<CWall>> walls;
        for (int index : wallOfEdge)
            walls.push_back(room->m_walls[static_cast<std::size_t>(index)]);
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace(corners, room, walls);
        mesh = builder.finish();
        calculate();
        // Each wall spans the inner faces of the edges linked to it.
        for (const auto& wall : room->m_walls) {
            std::shared_ptr<MeshEdge> first, last;
            for (const auto& edge : mesh->m_faces[0]->m_GetEdges())
                if (edge->m_wall.lock() == wall) {
                    if (!first)
                        first = edge;
                    last = edge;
                }
            if (!first)
                continue;
            wall->m_start = Rounded(first->m_outlinePoints[1]);
            wall->m_vector = Rounded(last->m_outlinePoints[0]) - wall->m_start;
        }
    }

    void calculate()
    {
        mesh->m_CalculateGeometry(Standard());
        mesh->m_CalculateOutlines();
    }

    std::shared_ptr<MeshEdge> edge(const CRealPoint& from, const CRealPoint& to) const
    {
        return FindEdge(*mesh, from, to);
    }
};

double TotalLength(const HeatLossRuns& runs)
{
    return std::accumulate(runs.begin(), runs.end(), 0.0,
                           [](double sum, const auto& run) { return sum + run->m_GetLength(); });
}

} // namespace

TEST(HeatLossRuns, DetachedRectangleHasFourRunsMeetingAtTheOuterCorners)
{
    RoomOnMesh fixture(RectangleCorners(0, 0, 4000, 3000));
    const auto built = BuildTestHeatLossRuns(*fixture.mesh);
    ASSERT_EQ(built.runs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& run = *built.runs[i];
        const auto& next = *built.runs[(i + 1) % 4];
        EXPECT_TRUE(Near(run.m_points[2], next.m_points[3])) << i;
        EXPECT_EQ(run.m_heatLossType, 0);
        EXPECT_DOUBLE_EQ(run.m_GetLength(), (run.m_points[1] - run.m_points[0]).m_Length());
        EXPECT_EQ(run.m_GetRoom(), fixture.room);
    }
    const auto& outer = fixture.mesh->m_outlines[0].m_outerCorners;
    for (const auto& run : built.runs) {
        const bool onCorner
            = std::any_of(outer.begin(), outer.end(), [&](const auto& p) { return Near(p, run->m_points[2]); });
        EXPECT_TRUE(onCorner);
    }
    EXPECT_DOUBLE_EQ(TotalLength(built.runs), 2 * 3900.0 + 2 * 2900.0);
}

TEST(HeatLossRuns, PartyWallSectionCutsItsWallIntoThreeRuns)
{
    RoomOnMesh fixture(RectangleCorners(0, 0, 4000, 3000));
    auto bottom = fixture.edge({0, 0}, {4000, 0});
    bottom->m_heatLossSections = {{0, 0, false, 0}, {1000, 1, true, 0}, {2000, 0, false, 0}};
    const auto built = BuildTestHeatLossRuns(*fixture.mesh);
    std::vector<std::shared_ptr<MeshHeatLossInfo>> along;
    for (const auto& run : built.runs)
        if (std::fabs(run->m_points[0].m_y - 50) < 1e-6 && std::fabs(run->m_points[1].m_y - 50) < 1e-6)
            along.push_back(run);
    ASSERT_EQ(along.size(), 3u);
    EXPECT_EQ(along[0]->m_heatLossType, 0);
    EXPECT_EQ(along[1]->m_heatLossType, 1);
    EXPECT_EQ(along[2]->m_heatLossType, 0);
    EXPECT_EQ(along[1]->m_sectionStart, 1000);
    EXPECT_DOUBLE_EQ(along[0]->m_GetLength(), 1000.0);
    EXPECT_DOUBLE_EQ(along[1]->m_GetLength(), 1000.0);
    EXPECT_DOUBLE_EQ(along[2]->m_GetLength(), 1900.0);
    // The party section's far side lies between the perpendiculars from its
    // ends.
    EXPECT_TRUE(Near(along[1]->m_points[3], {1050, -150}));
    EXPECT_TRUE(Near(along[1]->m_points[2], {2050, -150}));

    // The run at a position of the wall: before, inside and after the party
    // section; none on a wall that no run's edge links.
    const auto& wall = *bottom->m_wall.lock();
    struct Case {
        int32_t position;
        int32_t type;
        int32_t sectionStart;
    };
    for (const Case c : {Case{500, 0, 0}, Case{1500, 1, 1000}, Case{2500, 0, 2000}}) {
        const MeshHeatLossInfo found = FindHeatLossRunAt(built.runs, wall, c.position);
        EXPECT_EQ(found.m_heatLossType, c.type) << c.position;
        EXPECT_EQ(found.m_sectionStart, c.sectionStart) << c.position;
        EXPECT_EQ(found.m_GetRoom(), fixture.room) << c.position;
    }
    auto extra = fixture.room->m_CreateExtraWall(nullptr);
    if (!extra)
        extra = std::make_shared<CExtraWall>(fixture.room);
    extra->m_start = CMPoint(50, 50);
    extra->m_vector = CMPoint(3900, 0);
    const MeshHeatLossInfo none = FindHeatLossRunAt(built.runs, *extra, 1500);
    EXPECT_EQ(none.m_heatLossType, -1);
    EXPECT_EQ(none.m_GetRoom(), nullptr);
    EXPECT_TRUE(none.m_points.empty());
}

// A side of two edges along one wall whose size the user typed: each run is
// scaled part by part, so the runs add up to the side's corrected length and
// none goes below zero.
TEST(HeatLossRuns, TypedWallSizeScalesEachRunsOwnPart)
{
    struct Case {
        const char* name;
        std::vector<MeshEdgeHeatLossSection> sections;
        std::size_t runsAlong;
    };
    const Case cases[] = {
        {"one run", {}, 1},
        {"three sections", {{0, 0, false, 0}, {1000, 1, true, 0}, {2500, 0, false, 0}}, 3},
    };
    for (const auto& c : cases) {
        // Bottom side of two collinear edges, both along the room's first wall.
        RoomOnMesh fixture({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, {0, 0, 1, 2, 3});
        auto& wall = *fixture.room->m_walls[0];
        ASSERT_EQ(wall.m_GetRealSize(), 3900);
        wall.m_userSize = 1000;
        auto first = fixture.edge({0, 0}, {2000, 0});
        first->m_heatLossSections = c.sections;
        const auto built = BuildTestHeatLossRuns(*fixture.mesh);
        std::vector<std::shared_ptr<MeshHeatLossInfo>> along;
        for (const auto& run : built.runs)
            if (std::fabs(run->m_points[0].m_y - 50) < 1e-6 && std::fabs(run->m_points[1].m_y - 50) < 1e-6)
                along.push_back(run);
        ASSERT_EQ(along.size(), c.runsAlong) << c.name;
        const double factor = 1000.0 / 3900.0;
        // The plain result for a side in one run: near length - v + userSize * v / real
        // size for each of the two edges (inner lengths 1950 each).
        const double corrected = 3900.0 - 2 * 1950.0 + 2 * 1950.0 * factor;
        EXPECT_NEAR(TotalLength(along), corrected, 1e-6) << c.name;
        for (const auto& run : along) {
            EXPECT_GE(run->m_GetLength(), 0.0) << c.name;
            const double near = (run->m_points[1] - run->m_points[0]).m_Length();
            EXPECT_NEAR(run->m_GetLength(), near * factor, 1e-6) << c.name;
        }
    }
}

TEST(HeatLossRuns, FilterByExtension)
{
    RoomOnMesh fixture(RectangleCorners(0, 0, 4000, 3000));
    fixture.room->m_extension = 2;
    const auto built = BuildTestHeatLossRuns(*fixture.mesh);
    EXPECT_EQ(FilterHeatLossInfosByExtension(built.runs, std::nullopt).size(), 4u);
    EXPECT_EQ(FilterHeatLossInfosByExtension(built.runs, 2).size(), 4u);
    EXPECT_TRUE(FilterHeatLossInfosByExtension(built.runs, 0).empty());
    // Without a room type the room counts as extension 4.
    fixture.room->m_namedAreas.front()->m_roomType = 0;
    EXPECT_EQ(FilterHeatLossInfosByExtension(built.runs, 4).size(), 4u);
    EXPECT_TRUE(FilterHeatLossInfosByExtension(built.runs, 2).empty());
    // A run whose room cannot be reached counts as extension 4 too.
    fixture.room->m_namedAreas.front()->m_roomType = 1;
    auto lost = std::make_shared<MeshHeatLossInfo>(*built.runs[0]);
    lost->m_edge.reset();
    EXPECT_EQ(FilterHeatLossInfosByExtension({lost}, 4).size(), 1u);
    EXPECT_TRUE(FilterHeatLossInfosByExtension({lost}, 2).empty());
}

TEST(HeatLossRuns, EdgeMapNamesTheFloorMeshEdge)
{
    RoomOnMesh fixture(RectangleCorners(0, 0, 4000, 3000));
    HeatLossEdgeMap map;
    auto stand = std::make_shared<MeshEdge>(fixture.mesh.get());
    for (const auto& edge : fixture.mesh->m_edges)
        map[HeatLossEdgeKey(edge.get())] = stand;
    const auto built = BuildTestHeatLossRuns(*fixture.mesh, map);
    ASSERT_FALSE(built.runs.empty());
    for (const auto& run : built.runs)
        EXPECT_EQ(run->m_edge.lock(), stand);
}

// The test queries over runs built here fill the floor's four lengths.
TEST(HeatLossRuns, FloorEpcTotalsFromRunsOfARealFloor)
{
    RoomOnMesh fixture(RectangleCorners(0, 0, 4000, 3000));
    fixture.edge({0, 0}, {4000, 0})->m_heatLossSections = {{0, 1, false, 0}};
    fixture.edge({4000, 0}, {4000, 3000})->m_heatLossSections = {{0, 6, false, 0}};
    fixture.edge({4000, 3000}, {0, 3000})->m_heatLossSections = {{0, 2, false, 0}};
    TestFloorHeatLossQueries queries(BuildTestHeatLossRuns(*fixture.mesh));
    EpcTotals totals;
    fixture.plan.floor->m_AddToEpcTotals(totals, queries);
    EXPECT_EQ(totals.m_partyWallPerimeter, 3900);
    EXPECT_EQ(totals.m_glazedPerimeter, 2900);
    EXPECT_EQ(totals.m_uhCorridorAltWallPerimeter, 3900);
    EXPECT_EQ(totals.m_heatLossPerimeter, 2900);

    // The queries answer an opening's look-up with the mesh's own: the run
    // covering a position of a wall, nothing on a wall no run links.
    auto side = fixture.edge({4000, 0}, {4000, 3000})->m_wall.lock();
    ASSERT_NE(side, nullptr);
    const Tarvex::HeatLossRunAt glazed = queries.m_FindHeatLossRunAt(*side, 1500);
    EXPECT_TRUE(glazed.found);
    EXPECT_TRUE(glazed.reachesRoom);
    EXPECT_EQ(glazed.heatLossType, 6);
    auto extra = std::make_shared<CExtraWall>(fixture.room);
    extra->m_start = CMPoint(50, 50);
    extra->m_vector = CMPoint(3900, 0);
    const Tarvex::HeatLossRunAt none = queries.m_FindHeatLossRunAt(*extra, 1500);
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.reachesRoom);
    EXPECT_EQ(none.heatLossType, -1);
}
