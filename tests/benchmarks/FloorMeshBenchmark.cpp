// A floor's mesh built from its rooms, written, read and linked back to the
// rooms, for generated floors of 40, 160 and 640 rooms of eight walls (rows
// of eight rooms a wall apart, so that neighbours share edges), and the
// build for 3,200 rooms, whose rows run beyond the range in which wall lines
// cross (about half the rooms cannot be meshed and are left out). The
// counter gives the milliseconds per room of each step, in the benchmark
// thread's CPU time.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/PlanFixture.h"

namespace {

using tarvex_bench::ThreadSeconds;

struct ServiceHolder {
    Tarvex::mesh::MeshService service;
};

struct MeshFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;

    explicit MeshFloor(int rooms) : FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r) {
            const int32_t x = (r % 8) * 5100;
            const int32_t y = (r / 8) * 5100;
            addRoom(*floor, tarvex_test::NotchedRoomCorners(x, y));
        }
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
    }
};

void PerRoom(benchmark::State& state, double seconds)
{
    state.counters["ms_per_room"] = benchmark::Counter(
        seconds * 1000.0 / static_cast<double>(state.range(0)) / static_cast<double>(state.iterations()));
}

void BM_BuildFloorMesh(benchmark::State& state)
{
    MeshFloor plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        plan.floor->m_RebuildMesh();
        seconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(plan.floor->m_mesh->m_faces.size());
    }
    PerRoom(state, seconds);
}

void BM_WriteFloorMesh(benchmark::State& state)
{
    MeshFloor plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const std::string text = plan.floor->m_mesh->m_WriteJson().dump();
        seconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(text.data());
    }
    PerRoom(state, seconds);
}

void BM_ReadAndLinkFloorMesh(benchmark::State& state)
{
    MeshFloor plan(static_cast<int>(state.range(0)));
    const nlohmann::json stored = plan.floor->m_mesh->m_WriteJson();
    double seconds = 0;
    for (auto _ : state) {
        auto mesh = std::make_shared<Tarvex::mesh::Mesh>(plan.floor.get());
        const double start = ThreadSeconds();
        mesh->m_ReadJson(stored);
        plan.floor->m_mesh = mesh;
        const bool linked = plan.service.m_AfterLoadMeshFromJson(*plan.floor);
        seconds += ThreadSeconds() - start;
        if (!linked)
            state.SkipWithError("the stored mesh did not link");
    }
    PerRoom(state, seconds);
}

} // namespace

BENCHMARK(BM_BuildFloorMesh)->Arg(40)->Arg(160)->Arg(640)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloorMesh)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndLinkFloorMesh)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
