// The plan's recalculation of an unchanged floor of 40, 160 and 640 rooms
// (rows of eight rooms of eight walls, a wall apart) with a real mesh, as
// the save path runs it twice per save: once with the change record showing
// nothing changed since the mesh was noted (the rooms are not described),
// and its twin in the same run, where the plan is first noted as changed by
// an edit that does not say what it changed, so the rooms are described
// and compared with the note before and after the recalculation. The
// counter gives the milliseconds per room, in the benchmark thread's CPU
// time.

#include <benchmark/benchmark.h>

#include <memory>

#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/PlanFixture.h"

namespace RecalculationBenchmark {

using tarvex_bench::ThreadSeconds;

struct ServiceHolder {
    Tarvex::mesh::MeshService service;
};

struct MeshFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;

    explicit MeshFloor(int rooms) : FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r)
            addRoom(*floor, tarvex_test::NotchedRoomCorners((r % 8) * 5100, (r / 8) * 5100));
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
        // Settled: the first recalculation gives the walls their sections.
        plan->m_RecalculatePlan(plan->m_mapping, false);
    }
};

void Run(benchmark::State& state, bool describe)
{
    MeshFloor plan(static_cast<int>(state.range(0)));
    const auto mesh = plan.floor->m_mesh;
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        if (describe)
            plan.plan->m_SetPlanChanged();
        plan.plan->m_RecalculatePlan(plan.plan->m_mapping, false);
        seconds += ThreadSeconds() - start;
    }
    if (plan.floor->m_mesh != mesh)
        state.SkipWithError("the unchanged floor's mesh was rebuilt");
    state.counters["ms_per_room"] = benchmark::Counter(
        seconds * 1000.0 / static_cast<double>(state.range(0)) / static_cast<double>(state.iterations()));
}

void BM_RecalculateUnchangedAskingTheRecord(benchmark::State& state) { Run(state, false); }
void BM_RecalculateUnchangedDescribingTheRooms(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_RecalculateUnchangedAskingTheRecord)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalculateUnchangedDescribingTheRooms)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

} // namespace RecalculationBenchmark
