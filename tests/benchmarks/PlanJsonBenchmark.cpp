// Writing and reading generated plans beside the JSON library's own floor,
// measured in the same run so that the ratio holds on a busy machine:
//  - save: m_SaveDataToText (the plan's text written without a whole tree),
//    against dump() of the tree parsed from the same text;
//  - open: m_LoadDataFromText (the text read a room at a time) of a plan
//    with the mesh geometry's service, as the editor opens a plan file,
//    against parse() of the same text (its tree is freed outside the timed
//    part).
// Each room is an outline of 8 walls with three items on its walls; rooms of
// a row share a wall with their neighbours. The plans grow in floors (1, 4,
// 16 floors of 40 rooms) and in rooms per floor (40, 160, 640 on one floor),
// without and with each floor's mesh stored (which the reader reads and links
// back to the rooms; without one, the reader builds each floor's mesh).
// The counters give the thread's processor milliseconds per plan of both and
// their ratio, and:
//  - read_ms and read_ratio: for plans without stored meshes, the same open
//    without a mesh service, which leaves out every mesh step (the build):
//    the text's parse, the reading and the repairs and recalculation after
//    it; for plans with stored meshes (which open only with the service)
//    the same open again;
//  - tree_ms: the open through the whole text's tree (parse, then
//    m_LoadDataFromJson), with a mesh service as read_ms has one or not;
//  - peak_x and tree_peak_x: the most heap the open holds at once beyond what
//    was held before it (the text), per byte of text, counted through the
//    program's operator new: the open as timed, and the open through the
//    whole tree.
// The parsers alone (BM_PlanTextParsers), each over the same whole text
// beside the library's parse into its tree (floor_ms): the library's event
// interface with a handler that keeps nothing (sax_ratio), simdjson's
// on-demand reader visiting every value without a tree (ondemand_ratio), and
// the plan reader's value parser, which puts simdjson's values into the
// library's tree (value_parser_ratio).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "model/json/JsonValueParser.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

// ---- the heap the program holds, counted through operator new -----------------

namespace {

using tarvex_bench::ThreadClock;

std::atomic<int64_t> g_heapHeld{0};
std::atomic<int64_t> g_heapPeak{0};

void* CountedAllocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const int64_t held = g_heapHeld += static_cast<int64_t>(malloc_usable_size(block));
    int64_t peak = g_heapPeak.load();
    while (held > peak && !g_heapPeak.compare_exchange_weak(peak, held)) { }
    return block;
}

void CountedFree(void* block) noexcept
{
    if (!block)
        return;
    g_heapHeld -= static_cast<int64_t>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

namespace {

using tarvex_test::GeneratedPlan;

using Clock = ThreadClock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The most heap held at once while work runs, beyond what was held before,
// per byte of a text of size bytes.
double PeakHeapPerByte(const std::function<void()>& work, std::size_t bytes)
{
    const int64_t before = g_heapHeld.load();
    g_heapPeak = before;
    work();
    return static_cast<double>(g_heapPeak.load() - before) / static_cast<double>(bytes);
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

// The generated plan, with each floor's mesh built from its rooms when asked.
struct SourcePlan {
    Tarvex::mesh::MeshService meshes;
    GeneratedPlan generated;

    SourcePlan(int floors, int rooms, bool withMeshes)
    {
        if (withMeshes)
            generated.plan->m_services.meshService = &meshes;
        generated.m_Generate(floors, rooms);
        if (!withMeshes)
            return;
        Tarvex::RoomCalculator calculator;
        for (const auto& built : generated.plan->m_floors) {
            built->m_RecalculateRooms(calculator, false, generated.plan->m_mapping);
            built->m_RebuildMesh();
        }
    }
};

void SavePlan(benchmark::State& state, bool withMeshes)
{
    SourcePlan source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), withMeshes);
    CQVRData& plan = *source.generated.plan;
    // The library's floor: dumping the tree parsed from the same text.
    const nlohmann::json document = nlohmann::json::parse(plan.m_SaveDataToText());
    double project = 0;
    double floor = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            const std::string text = plan.m_SaveDataToText();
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

void BM_SavePlanJson(benchmark::State& state) { SavePlan(state, false); }
void BM_SavePlanJsonWithMeshes(benchmark::State& state) { SavePlan(state, true); }

// A plan to open into, with the mesh geometry's service as the editor gives
// it, or without any.
struct OpenTarget {
    Tarvex::mesh::MeshService meshes;
    GeneratedPlan target;

    explicit OpenTarget(bool withService)
    {
        if (withService)
            target.plan->m_services.meshService = &meshes;
    }
};

void OpenPlan(benchmark::State& state, bool withMeshes)
{
    std::string text;
    {
        SourcePlan source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), withMeshes);
        text = source.generated.plan->m_SaveDataToText();
    }
    // The heap held while opening, once before the timed runs; the plan
    // opened is dropped outside the count.
    {
        auto target = std::make_unique<OpenTarget>(true);
        state.counters["peak_x"]
            = PeakHeapPerByte([&] { target->target.plan->m_LoadDataFromText(text); }, text.size());
        if (!target->target.plan->m_loadIssue.empty() && withMeshes)
            state.counters["load_issue"] = 1;
    }
    // A plan that stores its meshes cannot be opened without a mesh service
    // (a mesh it cannot link is built again from the rooms): its reads beside
    // the timed open have the service too.
    const bool readWithService = withMeshes;
    {
        auto target = std::make_unique<OpenTarget>(readWithService);
        state.counters["tree_peak_x"] = PeakHeapPerByte(
            [&] { target->target.plan->m_LoadDataFromJson(nlohmann::json::parse(text)); }, text.size());
    }
    double project = 0;
    double floor = 0;
    double read = 0;
    double tree = 0;
    for (auto _ : state) {
        // The empty plans are made before and dropped after the timed part.
        auto opened = std::make_unique<OpenTarget>(true);
        auto readOnly = std::make_unique<OpenTarget>(readWithService);
        auto fromTree = std::make_unique<OpenTarget>(readWithService);
        const Clock::time_point start = Clock::now();
        opened->target.plan->m_LoadDataFromText(text);
        const Clock::time_point middle = Clock::now();
        auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        const Clock::time_point end = Clock::now();
        // The raw parse's tree is freed outside the timed part.
        benchmark::DoNotOptimize(parsed->size());
        parsed.reset();
        const Clock::time_point readStart = Clock::now();
        readOnly->target.plan->m_LoadDataFromText(text);
        const Clock::time_point readEnd = Clock::now();
        fromTree->target.plan->m_LoadDataFromJson(nlohmann::json::parse(text));
        const Clock::time_point treeEnd = Clock::now();
        benchmark::DoNotOptimize(opened->target.plan->m_floors.size());
        project += Milliseconds(middle - start);
        floor += Milliseconds(end - middle);
        read += Milliseconds(readEnd - readStart);
        tree += Milliseconds(treeEnd - readEnd);
    }
    ReportRatio(state, project, floor, text.size());
    const double runs = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / runs;
    state.counters["read_ratio"] = floor > 0 ? read / floor : 0.0;
    state.counters["tree_ms"] = tree / runs;
}

void BM_OpenPlanJson(benchmark::State& state) { OpenPlan(state, false); }
void BM_OpenPlanJsonWithMeshes(benchmark::State& state) { OpenPlan(state, true); }

// The library's events, taken and dropped.
struct IgnoredEvents {
    using json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    template <typename Error> bool parse_error(std::size_t, const std::string&, const Error& error) { throw error; }
};

// Every value of a simdjson on-demand value visited (strings unescaped,
// numbers converted); the count of values.
std::size_t VisitOnDemand(simdjson::ondemand::value value)
{
    namespace ondemand = simdjson::ondemand;
    std::size_t count = 1;
    switch (value.type().value_unsafe()) {
    case ondemand::json_type::object:
        for (auto field : value.get_object().value_unsafe()) {
            benchmark::DoNotOptimize(field.unescaped_key().value_unsafe().size());
            count += VisitOnDemand(field.value().value_unsafe());
        }
        break;
    case ondemand::json_type::array:
        for (auto element : value.get_array().value_unsafe())
            count += VisitOnDemand(element.value_unsafe());
        break;
    case ondemand::json_type::string:
        benchmark::DoNotOptimize(value.get_string().value_unsafe().size());
        break;
    case ondemand::json_type::number: {
        ondemand::number number = value.get_number().value_unsafe();
        benchmark::DoNotOptimize(number);
        break;
    }
    case ondemand::json_type::boolean:
        benchmark::DoNotOptimize(value.get_bool().value_unsafe());
        break;
    case ondemand::json_type::null:
        benchmark::DoNotOptimize(value.is_null().value_unsafe());
        break;
    }
    return count;
}

void PlanTextParsers(benchmark::State& state, bool withMeshes)
{
    std::string text;
    {
        SourcePlan source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), withMeshes);
        text = source.generated.plan->m_SaveDataToText();
    }
    const simdjson::padded_string padded(text);
    simdjson::ondemand::parser onDemand;
    Tarvex::plan_json::JsonValueParser valueParser(text.size());
    double floor = 0;
    double sax = 0;
    double ondemand = 0;
    double values = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        const Clock::time_point parsedEnd = Clock::now();
        parsed.reset();
        const Clock::time_point saxStart = Clock::now();
        IgnoredEvents events;
        benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &events));
        const Clock::time_point saxEnd = Clock::now();
        simdjson::ondemand::document document = onDemand.iterate(padded).value_unsafe();
        benchmark::DoNotOptimize(VisitOnDemand(document.get_value().value_unsafe()));
        const Clock::time_point ondemandEnd = Clock::now();
        parsed = std::make_unique<nlohmann::json>(valueParser.m_Parse(text));
        const Clock::time_point valuesEnd = Clock::now();
        if (!valueParser.m_LastWasFast())
            state.SkipWithError("the value parser left the text to the library");
        parsed.reset();
        floor += Milliseconds(parsedEnd - start);
        sax += Milliseconds(saxEnd - saxStart);
        ondemand += Milliseconds(ondemandEnd - saxEnd);
        values += Milliseconds(valuesEnd - ondemandEnd);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / runs;
    state.counters["sax_ratio"] = floor > 0 ? sax / floor : 0.0;
    state.counters["ondemand_ratio"] = floor > 0 ? ondemand / floor : 0.0;
    state.counters["value_parser_ratio"] = floor > 0 ? values / floor : 0.0;
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_PlanTextParsers(benchmark::State& state) { PlanTextParsers(state, false); }
void BM_PlanTextParsersWithMeshes(benchmark::State& state) { PlanTextParsers(state, true); }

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
BENCHMARK(BM_SavePlanJsonWithMeshes)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlanJson)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlanJsonWithMeshes)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanTextParsers)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanTextParsersWithMeshes)->Apply(PlanSizes)->Unit(benchmark::kMillisecond);
