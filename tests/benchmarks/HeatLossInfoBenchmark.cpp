// A floor's heat-loss information (built at each energy-view frame and each
// EPC links layout, with its queries) and the rewrite of the heat-loss
// entries (at each recalculation), beside a raw twin that walks the same
// outline edges and sums their lengths by the type they store.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "mesh/FloorHeatLossInfo.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "model/RoomCalculator.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/PlanFixture.h"

namespace {

using tarvex_bench::ThreadSeconds;

// A wall item that adds outside length, as a bay window does.
class BenchBay : public tarvex_test::FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    bool m_IsBayWindow() const override { return true; }
    int32_t m_GetAddedWallLength() const override { return 600; }
};

struct ServiceHolder {
    Tarvex::mesh::MeshService service;
};

// Rows of eight notched rooms a wall apart, each with a bay on its first
// wall; the outline edges hold sections of party, alternative and heat loss.
struct HeatLossFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;

    explicit HeatLossFloor(int rooms) : FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        for (int r = 0; r < rooms; ++r) {
            auto room = addRoom(*floor, tarvex_test::NotchedRoomCorners((r % 8) * 5100, (r / 8) * 5100));
            room->m_namedAreas.front()->m_roomType = 1;
            room->m_ceilingHeight = 2400;
            auto bay = std::make_shared<BenchBay>(room, plan.get());
            bay->m_wall = room->m_walls.front();
            bay->m_onSide = 1500;
            bay->m_id = 10000 + r;
            room->m_items.push_back(bay);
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

void BM_MakeFloorHeatLossInfoWithQueries(benchmark::State& state)
{
    HeatLossFloor plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const auto info = plan.service.m_MakeFloorHeatLossInfo(*plan.floor, nullptr, std::nullopt);
        EpcTotals totals;
        plan.floor->m_AddToEpcTotals(totals, *info);
        benchmark::DoNotOptimize(info->m_GetAlternativeWallArea());
        benchmark::DoNotOptimize(info->m_GetAlternativeWallOpeningAreas(0));
        seconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(totals.m_heatLossPerimeter);
    }
    PerRoom(state, seconds);
}

void BM_UpdateHeatLossEntries(benchmark::State& state)
{
    HeatLossFloor plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        plan.service.m_UpdateHeatLossEntries(*plan.floor);
        seconds += ThreadSeconds() - start;
    }
    PerRoom(state, seconds);
}

// The raw twin: the same outline loops walked, each edge's length summed by
// the type of its first stored section.
void BM_RawOutlineLengthsByStoredType(benchmark::State& state)
{
    HeatLossFloor plan(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        std::array<double, 7> lengths{};
        for (const auto& outline : plan.floor->m_mesh->m_outlines) {
            std::vector<std::vector<std::shared_ptr<Tarvex::mesh::MeshEdge>>> loops = outline.m_holeEdgeLoops;
            loops.push_back(outline.m_GetOuterLoopEdges());
            for (const auto& loop : loops)
                for (const auto& edge : loop) {
                    const int32_t type
                        = edge->m_heatLossSections.empty() ? 0 : edge->m_heatLossSections[0].m_heatLossType;
                    if (type >= 0 && type < 7)
                        lengths[static_cast<std::size_t>(type)] += edge->m_GetLength();
                }
        }
        seconds += ThreadSeconds() - start;
        benchmark::DoNotOptimize(lengths);
    }
    PerRoom(state, seconds);
}

} // namespace

BENCHMARK(BM_MakeFloorHeatLossInfoWithQueries)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateHeatLossEntries)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOutlineLengthsByStoredType)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);
