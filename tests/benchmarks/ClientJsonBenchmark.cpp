// The client JSON of generated plans (what a calling partner app receives as
// its result's data) beside its raw twin in the same run: the plan's own JSON
// written and dumped for the same plan.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/partner/ClientJson.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/PlanFixture.h"

namespace {

using tarvex_bench::ThreadSeconds;

struct ServiceHolder {
    Tarvex::mesh::MeshService service;
};

// One floor of rows of eight notched rooms a wall apart, each with a wall
// item and a note on it; the outline edges hold party, alternative and
// heat-loss sections.
struct ClientJsonPlan : ServiceHolder, tarvex_test::FakePlan {
    tarvex_test::FakeDescriber describer;
    DescriptionSources sources;
    std::shared_ptr<CFloor> floor;

    explicit ClientJsonPlan(int rooms) : FakePlan(&service)
    {
        plan->m_services.describer = &describer;
        sources.programVersion = "9.6.4.23643";
        floor = plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r) {
            auto room = addRoom(*floor, tarvex_test::NotchedRoomCorners((r % 8) * 5100, (r / 8) * 5100));
            room->m_namedAreas.front()->m_roomType = 1;
            room->m_ceilingHeight = 2400;
            auto item = addItem(*room, 0, 1500);
            auto note = std::make_shared<tarvex_test::NoteItem>(room, plan.get());
            note->m_id = plan->m_TakeItemId();
            note->text = "Check the frame";
            note->target = item->m_id;
            room->m_items.push_back(note);
        }
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
        int32_t n = 0;
        for (const auto& edge : floor->m_mesh->m_edges)
            if (!edge->m_GetOpposite())
                edge->m_heatLossSections = {{0, n++ % 3, false, 0}, {1000, 0, true, 2500}};
    }
};

void PerRoom(benchmark::State& state, double seconds)
{
    state.counters["ms_per_room"] = benchmark::Counter(seconds * 1000.0 / static_cast<double>(state.range(0))
                                                       / static_cast<double>(state.iterations()));
}

void BM_BuildClientJson(benchmark::State& state)
{
    ClientJsonPlan plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const std::string text =
            Tarvex::partner::ClientJsonText(Tarvex::partner::BuildClientJson(plan.sources, *plan.plan));
        seconds += ThreadSeconds() - start;
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    PerRoom(state, seconds);
}

// The raw twin: the same plan's own JSON, written and dumped.
void BM_RawPlanJsonWrite(benchmark::State& state)
{
    ClientJsonPlan plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const std::string text = plan.plan->m_SaveDataToJson().dump();
        seconds += ThreadSeconds() - start;
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    PerRoom(state, seconds);
}

} // namespace

BENCHMARK(BM_BuildClientJson)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPlanJsonWrite)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);
