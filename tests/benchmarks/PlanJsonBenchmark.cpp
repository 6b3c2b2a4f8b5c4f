// Writing and reading generated plans beside the JSON library's own floor,
// measured in the same run so that the ratio holds on a busy machine:
//  - save: m_SaveDataToText (the plan's text written without a whole tree),
//    against dump() of the same document's tree;
//  - open: parse + m_LoadDataFromJson + freeing the tree, against parse() of
//    the same text (its tree is freed outside the timed part).
// Each room is an outline of 8 walls with three items on its walls; rooms of
// a row share a wall with their neighbours. The plans grow in floors (1, 4,
// 16 floors of 40 rooms) and in rooms per floor (40, 160, 640 on one floor).
// The counters give the thread's processor milliseconds per plan of both and
// their ratio; the open also gives its parse, load and freeing times and the
// heap it holds per byte of text. The open variant with meshes stores each
// floor's mesh, which the reader links back to the rooms.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using tarvex_test::GeneratedPlan;

// The thread's processor time (user and system): other work on a busy
// machine does not count.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    [[maybe_unused]] static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};
using Clock = ThreadClock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Bytes the heap holds in use (glibc's count of allocated blocks).
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Counters of the project's and the library's time per plan and their ratio.
void ReportRatio(benchmark::State& state, double project, double floor, size_t bytes)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["project_ms"] = project / runs;
    state.counters["floor_ms"] = floor / runs;
    state.counters["ratio"] = floor > 0 ? project / floor : 0.0;
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SavePlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const nlohmann::json document = generated.plan->m_SaveDataToJson();
    double project = 0;
    double floor = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            const std::string text = generated.plan->m_SaveDataToText();
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        }
        const Clock::time_point middle = Clock::now();
        {
            const std::string text = document.dump();
            benchmark::DoNotOptimize(text.data());
        }
        const Clock::time_point end = Clock::now();
        project += Milliseconds(middle - start);
        floor += Milliseconds(end - middle);
    }
    ReportRatio(state, project, floor, bytes);
}

void BM_OpenPlanJson(benchmark::State& state)
{
    GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string text = generated.plan->m_SaveDataToJson().dump();
    // The heap in use while opening, once before the timed runs, in bytes
    // per byte of text: the parsed tree alone, and the tree with the plan
    // read from it, just before the tree is freed (the least the open's
    // peak can be).
    {
        auto target = std::make_unique<GeneratedPlan>();
        const double before = HeapInUse();
        auto document = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        const double tree = HeapInUse() - before;
        target->plan->m_LoadDataFromJson(*document);
        const double open = HeapInUse() - before;
        const double size = static_cast<double>(text.size());
        state.counters["tree_x"] = tree / size;
        state.counters["open_heap_x"] = open / size;
    }
    double project = 0;
    double floor = 0;
    // The open's three steps, which make up project_ms.
    double parse = 0;
    double load = 0;
    double release = 0;
    for (auto _ : state) {
        // The empty plan is made before and dropped after the timed part.
        auto target = std::make_unique<GeneratedPlan>();
        const Clock::time_point start = Clock::now();
        Clock::time_point parsedAt;
        Clock::time_point loadedAt;
        {
            const nlohmann::json document = nlohmann::json::parse(text);
            parsedAt = Clock::now();
            target->plan->m_LoadDataFromJson(document);
            loadedAt = Clock::now();
        }
        const Clock::time_point middle = Clock::now();
        auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        const Clock::time_point end = Clock::now();
        // The raw parse's tree is freed outside the timed part.
        benchmark::DoNotOptimize(parsed->size());
        parsed.reset();
        benchmark::DoNotOptimize(target->plan->m_floors.size());
        project += Milliseconds(middle - start);
        floor += Milliseconds(end - middle);
        parse += Milliseconds(parsedAt - start);
        load += Milliseconds(loadedAt - parsedAt);
        release += Milliseconds(middle - loadedAt);
    }
    ReportRatio(state, project, floor, text.size());
    const double runs = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse / runs;
    state.counters["load_ms"] = load / runs;
    state.counters["free_ms"] = release / runs;
}

// The open of a plan whose floors store their meshes, which the reader links
// back to the rooms (the mesh geometry's own service).
void BM_OpenPlanJsonWithMeshes(benchmark::State& state)
{
    Tarvex::mesh::MeshService meshes;
    GeneratedPlan generated;
    generated.plan->m_services.meshService = &meshes;
    generated.m_Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Tarvex::RoomCalculator calculator;
    for (const auto& built : generated.plan->m_floors) {
        built->m_RecalculateRooms(calculator, false, generated.plan->m_mapping);
        built->m_RebuildMesh();
    }
    const std::string text = generated.plan->m_SaveDataToJson().dump();
    double project = 0;
    double floor = 0;
    for (auto _ : state) {
        auto target = std::make_unique<GeneratedPlan>();
        target->plan->m_services.meshService = &meshes;
        const Clock::time_point start = Clock::now();
        target->plan->m_LoadDataFromJson(nlohmann::json::parse(text));
        const Clock::time_point middle = Clock::now();
        auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(parsed->size());
        parsed.reset();
        if (!target->plan->m_loadIssue.empty())
            state.SkipWithError(target->plan->m_loadIssue.c_str());
        project += Milliseconds(middle - start);
        floor += Milliseconds(end - middle);
    }
    ReportRatio(state, project, floor, text.size());
}

// {floors, rooms per floor}: growing in floors, then in rooms per floor.
void PlanSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"floors", "rooms"});
    for (const int floors : {1, 4, 16})
        benchmark->Args({floors, 40});
    for (const int rooms : {160, 640})
        benchmark->Args({1, rooms});
}

} // namespace

BENCHMARK(BM_SavePlanJson)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlanJson)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlanJsonWithMeshes)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
