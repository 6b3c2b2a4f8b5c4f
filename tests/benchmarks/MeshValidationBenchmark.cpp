// The opposite search over every face and the validity test of a generated
// floor made of blocks of 40 rooms (a 7 by 7 grid of 3000 by 3000 rooms round
// a courtyard of 3 by 3), with 1, 4 and 16 blocks side by side, each reported
// as time per room too. Every other room has its bottom wall split in the
// middle, so that the first search splits the wall below to match; the floor
// is measured after that first search, in the state a drag leaves it.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
                    auto corners = tarvex_test::RectangleCorners(left + column * kCell, row * kCell, kCell, kCell);
                    if ((row + column) % 2 == 1)
                        corners.insert(corners.begin() + 1, CRealPoint(left + column * kCell + kCell / 2, row * kCell));
                    builder.addFace(corners, plan.addRectangle(0, 0, 1000, 1000));
                    ++rooms;
                }
        }
        mesh = builder.finish();
        mesh->m_CalculateOpposites(mesh->m_faces.front().get());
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

void BM_CalculateOpposites(benchmark::State& state)
{
    GeneratedFloor floor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.mesh->m_CalculateOpposites(floor.mesh->m_faces.front().get()));
    PerRoom(state, floor.rooms);
}

void BM_IsValid(benchmark::State& state)
{
    GeneratedFloor floor(static_cast<int>(state.range(0)));
    bool valid = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(valid = floor.mesh->m_IsValid());
    if (!valid)
        state.SkipWithError("the generated floor is not valid");
    PerRoom(state, floor.rooms);
}

} // namespace

BENCHMARK(BM_CalculateOpposites)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsValid)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
