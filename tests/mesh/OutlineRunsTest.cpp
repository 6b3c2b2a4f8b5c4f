/*
 * Checks how an outline's outer edge loop is cut into straight runs, and how heat-loss runs
 * represent a curved outside wall. The run tests build a one-room mesh, calculate its geometry and
 * then its outlines, and pass the first outline's outer loop to the splitter. The curve test
 * builds its mesh by hand because the wall needs its curve before the face is added.
 */
#include <gtest/gtest.h>

#include "core/CMLine.h"
#include "core/CWallCurve.h"
#include "mesh/EdgeRuns.h"
#include "mesh/HeatLossRuns.h"
#include "tests/mesh/MeshTestFloor.h"

using namespace Tarvex::mesh;
using namespace tarvex_test;

namespace {

struct LoopFixture {
    // Declared before the mesh so that it is destroyed after it: the builder is given a raw
    // pointer to this plan's floor.
    MeshTestFloor plan;
    std::unique_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<MeshEdge>> loop;

    // One room through the corners, every edge on one of its walls (or on
    // the given rooms' walls, one room per edge).
    LoopFixture(const std::vector<CRealPoint>& corners, const std::vector<std::shared_ptr<CRoom>>& rooms = {})
    {
        auto room = plan.room(0, 1);
        std::vector<std::shared_ptr<CWall>> walls;
        // The index wraps round, so a room may have more corners than walls.
        for (std::size_t i = 0; i < corners.size(); ++i)
            walls.push_back(i < rooms.size() ? rooms[i]->m_walls[0] : room->m_walls[i % room->m_walls.size()]);
        TestMeshBuilder builder(plan.floor.get());
        builder.addFace(corners, room, walls);
        mesh = builder.finish();
        mesh->m_CalculateGeometry(Standard());
        mesh->m_CalculateOutlines();
        loop = mesh->m_outlines[0].m_GetOuterLoopEdges();
    }
};

} // namespace

TEST(OutlineRuns, RectangleGivesFourRunsFromItsFirstCorner)
{
    LoopFixture fixture(RectangleCorners(0, 0, 4000, 3000));
    ASSERT_EQ(fixture.loop.size(), 4u);
    const auto runs = SplitOutlineIntoStraightRuns(fixture.loop);
    ASSERT_EQ(runs.size(), 4u);
    // Splitting begins at the loop's second edge, so the first edge ends up in the last run.
    EXPECT_EQ(runs.front().front().lock(), fixture.loop[1]);
    EXPECT_EQ(runs.back().front().lock(), fixture.loop[0]);
}

TEST(OutlineRuns, RoomsOfDifferentExtensionsSplitAStraightSide)
{
    MeshTestFloor rooms;
    auto main = rooms.room(0, 1);
    auto extension = rooms.room(2, 1);
    const std::vector<CRealPoint> corners{{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    // The bottom side changes room at x = 2000, which makes two runs of it: 2 + 3 other sides = 5.
    // Edges of one room all carry its first wall, so the corners are found without a change of
    // wall.
    LoopFixture fixture(corners, {main, extension, main, main, main});
    const auto runs = SplitOutlineIntoStraightRuns(fixture.loop);
    EXPECT_EQ(runs.size(), 5u);
    // The same rooms: the side is one run.
    LoopFixture same(corners, {main, main, main, main, main});
    EXPECT_EQ(SplitOutlineIntoStraightRuns(same.loop).size(), 4u);
}

TEST(OutlineRuns, NoRunsWithoutWallsOrCorners)
{
    LoopFixture fixture(RectangleCorners(0, 0, 4000, 3000));
    // One edge without a wall empties the whole result, not just its own run.
    fixture.loop[2]->m_wall.reset();
    EXPECT_TRUE(SplitOutlineIntoStraightRuns(fixture.loop).empty());
    // This edge still has its wall; a lone edge simply has no corner to start from.
    EXPECT_EQ(FindFirstCornerOfOutline({fixture.loop[0]}), -1);
    EXPECT_TRUE(SplitOutlineIntoStraightRuns({fixture.loop[0]}).empty());
}

TEST(HeatLossRuns, CurvedOutsideWallGivesFourteenPiecesOneHoldingTheLength)
{
    MeshTestFloor plan;
    auto room = plan.room(0, 1);
    auto& curvedWall = *room->m_walls[1];
    // The three lines are the room's inner faces, 50 inside the corners: this wall, then the ones
    // before and after it, each given as a start and a vector. So 50 + 3900 = 3950, where the
    // curved wall starts.
    curvedWall.m_curve = std::make_shared<CWallCurve>(CMLine(3950, 50, 0, 2900), CMLine(50, 50, 3900, 0),
                                                      CMLine(3950, 2950, -3900, 0), CurveControl(), CurveControl());
    ASSERT_TRUE(curvedWall.m_curve->m_HasSampler());
    curvedWall.m_curve->m_curves->m_CalculateOutline(200);
    TestMeshBuilder builder(plan.floor.get());
    builder.addFace(RectangleCorners(0, 0, 4000, 3000), room, MeshTestFloor::walls(*room));
    auto mesh = builder.finish();
    mesh->m_CalculateGeometry(Standard());
    mesh->m_CalculateOutlines();
    const auto built = BuildTestHeatLossRuns(*mesh);
    int curved = 0;
    int holding = 0;
    double total = 0.0;
    for (const auto& run : built.runs) {
        // Number 0 marks runs that are not on a curve.
        if (run->m_curveNumber == 0)
            continue;
        ++curved;
        EXPECT_EQ(run->m_curveNumber, 1);
        if (run->m_GetLength() > 0.0) {
            ++holding;
            // Assigned, not summed: it is the wall's length only because one piece holds it, as
            // checked below.
            total = run->m_GetLength();
        }
    }
    EXPECT_EQ(curved, 14);
    EXPECT_EQ(holding, 1);
    // The curve must be longer than the straight inner face, 2950 - 50 = 2900.
    EXPECT_GT(total, 2900.0);
}
