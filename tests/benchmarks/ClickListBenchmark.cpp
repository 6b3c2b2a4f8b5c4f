// The click list of generated floors of 200, 800 and 3200 rooms (rooms of
// eight walls with three items each): rebuilding it, and 1000 hit tests at
// random points over the floor, which is what hover costs at each pointer
// move. The counters give microseconds per room and per hit test.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

struct ClickListFloor {
    tarvex_test::GeneratedPlan generated;
    tarvex_test::HeadlessEditor editor;
    CMRect floorPixels;

    explicit ClickListFloor(int rooms)
    {
        generated.m_Generate(1, rooms);
        CQVRData& plan = *generated.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = generated.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = plan.m_floors.front();
        editor.m_RunEvent();
        plan.m_mapping.m_SetScales(0.02, 1.0);
        plan.m_mapping.m_deviceOrigin = CMPoint();
        plan.m_mapping.m_planCentre = CMPoint();
        const int32_t rows = (rooms + 7) / 8;
        floorPixels = plan.m_mapping.m_PlanToScreenRect(CMRect(0, 0, 8 * 5000, rows * 6000));
    }
    ~ClickListFloor()
    {
        editor.m_data.reset();
        generated.plan->m_services.host = nullptr;
    }
};

void BM_RebuildClickList(benchmark::State& state)
{
    ClickListFloor floor(static_cast<int>(state.range(0)));
    Tarvex::editor::CClickList& list = floor.editor.m_GetClickList();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list.m_Rebuild(floor.editor);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(list.m_GetItems().size());
    }
    state.counters["targets"] = static_cast<double>(list.m_GetItems().size());
    state.counters["us_per_room"]
        = seconds * 1e6 / static_cast<double>(state.range(0)) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RebuildClickList)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

void BM_HitTests(benchmark::State& state)
{
    ClickListFloor floor(static_cast<int>(state.range(0)));
    Tarvex::editor::CClickList& list = floor.editor.m_GetClickList();
    list.m_Rebuild(floor.editor);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> x(floor.floorPixels.m_left, floor.floorPixels.m_right);
    std::uniform_int_distribution<int32_t> y(floor.floorPixels.m_top, floor.floorPixels.m_bottom);
    std::vector<CMPoint> points;
    for (int i = 0; i < 1000; ++i)
        points.emplace_back(x(random), y(random));
    const CQVRMapping& mapping = floor.generated.plan->m_mapping;
    int found = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const CMPoint& point : points)
            found += list.m_FindItemAt(floor.editor, nullptr, mapping, point) ? 1 : 0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(found);
    state.counters["us_per_hit_test"] = seconds * 1e6 / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTests)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
