// The mesh of a generated floor made of blocks of 40 rooms (a 7 by 7 grid of
// 3000 by 3000 rooms round a courtyard of 3 by 3, four curved outside walls,
// the rooms in two square-area groups), with 1, 4 and 16 blocks side by side:
// face and edge geometry, outlines, and the rebuild of the square-area groups,
// each reported as time per room too.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/CWallCurve.h"
#include "mesh/Mesh.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace {

constexpr int kGrid = 7;
constexpr double kCell = 3000.0;

struct GeneratedFloor {
    tarvex_test::PlanFixture plan;
    std::unique_ptr<Tarvex::mesh::Mesh> mesh;
    int rooms = 0;

    explicit GeneratedFloor(int blocks)
    {
        tarvex_test::TestMeshBuilder builder(plan.floor.get());
        for (int block = 0; block < blocks; ++block) {
            const double left = block * (kGrid + 1) * kCell;
            for (int row = 0; row < kGrid; ++row)
                for (int column = 0; column < kGrid; ++column) {
                    if (row >= 2 && row <= 4 && column >= 2 && column <= 4)
                        continue;
                    auto room = plan.addRectangle(0, 0, 1000, 1000);
                    room->m_squareAreaGroup = column < kGrid / 2 ? 1 : 2;
                    std::vector<std::shared_ptr<CWall>> walls(room->m_walls.begin(), room->m_walls.end());
                    // The bottom wall of the bottom row's corner rooms and the
                    // top wall of the top row's are curved.
                    const bool corner = column == 0 || column == kGrid - 1;
                    if (corner && row == 0)
                        room->m_walls[0]->m_curve = std::make_shared<CWallCurve>();
                    if (corner && row == kGrid - 1)
                        room->m_walls[2]->m_curve = std::make_shared<CWallCurve>();
                    builder.addFace(tarvex_test::RectangleCorners(left + column * kCell, row * kCell, kCell, kCell),
                                    room, walls);
                    ++rooms;
                }
        }
        mesh = builder.finish();
        mesh->m_CalculateGeometry(plan.plan->m_GetThicknesses());
        mesh->m_CalculateOutlines();
    }
};

void PerRoom(benchmark::State& state, int rooms)
{
    state.counters["rooms"] = rooms;
    state.counters["per_room"]
        = benchmark::Counter(rooms, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MeshGeometry(benchmark::State& state)
{
    GeneratedFloor floor(static_cast<int>(state.range(0)));
    const auto thicknesses = floor.plan.plan->m_GetThicknesses();
    for (auto _ : state)
        floor.mesh->m_CalculateGeometry(thicknesses);
    PerRoom(state, floor.rooms);
}

void BM_MeshOutlines(benchmark::State& state)
{
    GeneratedFloor floor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        floor.mesh->m_CalculateOutlines();
    PerRoom(state, floor.rooms);
}

void BM_SquareAreaGroupRebuild(benchmark::State& state)
{
    GeneratedFloor floor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        floor.mesh->m_RebuildSquareAreaGroupOutlines();
    PerRoom(state, floor.rooms);
}

} // namespace

BENCHMARK(BM_MeshGeometry)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshOutlines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquareAreaGroupRebuild)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
