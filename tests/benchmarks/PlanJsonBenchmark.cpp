// Writing and reading a large generated plan: 10 floors of 40 rooms, each
// room an outline of 8 walls with three items on its walls. Reports the time
// per plan and the size of the written JSON text.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/support/PlanFixture.h"

namespace {

// A plan of the tests' fake items, without meshes.
struct GeneratedPlan : tarvex_test::FakePlan {
    GeneratedPlan() : FakePlan(false) { }

    void m_Generate()
    {
        for (int f = 0; f < 10; ++f) {
            auto floor = plan->m_AddFloor(static_cast<size_t>(f));
            for (int r = 0; r < 40; ++r) {
                const int32_t x = (r % 8) * 6000;
                const int32_t y = (r / 8) * 6000;
                auto room = floor->m_NewRoom();
                // An outline of eight walls: a rectangle with one corner notched.
                const std::vector<CMPoint> corners = {{x, y},
                                                      {x + 5000, y},
                                                      {x + 5000, y + 3000},
                                                      {x + 4000, y + 3000},
                                                      {x + 4000, y + 4000},
                                                      {x + 2000, y + 4000},
                                                      {x + 2000, y + 5000},
                                                      {x, y + 5000}};
                for (const CMPoint& corner : corners)
                    room->m_AppendWall(&factory, room)->m_start = corner;
                room->m_mainWall = room->m_walls.front();
                for (int i = 0; i < 3; ++i) {
                    auto item = factory.make(room, i == 0 ? 6 : 0);
                    item->m_id = plan->m_TakeItemId();
                    item->m_wall = room->m_walls[static_cast<size_t>(i)];
                    item->m_onSide = 500;
                    room->m_items.push_back(item);
                }
                room->m_RecalculateAll(plan.get(), plan->m_mapping);
            }
        }
    }
};

void BM_WritePlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = generated.plan->m_SaveDataToJson().dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ReadPlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate();
    const std::string text = generated.plan->m_SaveDataToJson().dump();
    for (auto _ : state) {
        GeneratedPlan target;
        target.plan->m_LoadDataFromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(target.plan->m_floors.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_WritePlanJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlanJson)->Unit(benchmark::kMillisecond);
