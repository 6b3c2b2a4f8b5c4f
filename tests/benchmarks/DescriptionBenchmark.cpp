// The tag-text side of a save on the generated plans of the plan JSON
// benchmark (1, 4 and 16 floors of 40 rooms), each beside a reference measured
// in the same run, so that the ratio holds on a busy machine:
//  - pack: PackBytes of the plan's JSON text, against CompressString of the
//    same bytes (zlib alone);
//  - unpack: m_Tag2Buffer of that payload, against InflateString of the
//    same stream;
//  - description, short and full form: WriteDescriptionXml, against writing
//    the plan's JSON text (m_SaveDataToJson + dump);
//  - the full form again with the property descriptions as the plan's
//    describer (room blocks, contents sentences, bullets), as a save writes
//    it, against the same JSON text.
// The generated plans have no meshes, so the full form has no room EPC block.
// The counters give the milliseconds per plan of both and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "core/Compression.h"
#include "editor/descriptions/Descriptions.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void ReportRatio(benchmark::State& state, double project, double reference, size_t bytes)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["project_ms"] = project / runs;
    state.counters["reference_ms"] = reference / runs;
    state.counters["ratio"] = reference > 0 ? project / reference : 0.0;
    state.counters["bytes"] = static_cast<double>(bytes);
}

std::string PlanText(int floors)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(floors, 40);
    return generated.plan->m_SaveDataToJson().dump();
}

void BM_PackPlan(benchmark::State& state)
{
    const std::string text = PlanText(static_cast<int>(state.range(0)));
    double project = 0;
    double reference = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::string packed = PackBytes(text.data(), static_cast<std::uint32_t>(text.size()));
        const Clock::time_point middle = Clock::now();
        const std::string compressed = CompressString(text, Z_DEFAULT_COMPRESSION);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(packed.data());
        benchmark::DoNotOptimize(compressed.data());
        bytes = packed.size();
        project += Milliseconds(middle - start);
        reference += Milliseconds(end - middle);
    }
    ReportRatio(state, project, reference, bytes);
}

void BM_UnpackPlan(benchmark::State& state)
{
    const std::string text = PlanText(static_cast<int>(state.range(0)));
    const std::string packed = PackBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::string compressed = CompressString(text, Z_DEFAULT_COMPRESSION);
    double project = 0;
    double reference = 0;
    for (auto _ : state) {
        CTagBuffer buffer{"<qvrfile>" + packed + "</qvrfile>"};
        const Clock::time_point start = Clock::now();
        const std::uint32_t count = buffer.m_Tag2Buffer("qvrfile");
        const Clock::time_point middle = Clock::now();
        const std::string inflated = InflateString(compressed);
        const Clock::time_point end = Clock::now();
        if (count != text.size() || inflated.size() != text.size())
            state.SkipWithError("the plan did not unpack");
        project += Milliseconds(middle - start);
        reference += Milliseconds(end - middle);
    }
    ReportRatio(state, project, reference, packed.size());
}

void Description(benchmark::State& state, bool shortForm, bool described = false)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), 40);
    Tarvex::editor::Descriptions descriptions(nullptr);
    if (described)
        generated.plan->m_services.describer = &descriptions;
    DescriptionSources sources;
    sources.programVersion = "9.6.4.0";
    double project = 0;
    double reference = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CTagBuffer buffer;
        WriteDescriptionXml(buffer, sources, *generated.plan, "2025.05.26.0", shortForm);
        const Clock::time_point middle = Clock::now();
        const std::string json = generated.plan->m_SaveDataToJson().dump();
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(json.data());
        bytes = buffer.m_GetText().size();
        project += Milliseconds(middle - start);
        reference += Milliseconds(end - middle);
    }
    ReportRatio(state, project, reference, bytes);
}

void BM_DescriptionShort(benchmark::State& state) { Description(state, true); }
void BM_DescriptionFull(benchmark::State& state) { Description(state, false); }
void BM_DescriptionFullDescribed(benchmark::State& state) { Description(state, false, true); }

void Floors(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"floors"});
    for (const int floors : {1, 4, 16})
        benchmark->Args({floors});
}

} // namespace

BENCHMARK(BM_PackPlan)->Apply(Floors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackPlan)->Apply(Floors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionShort)->Apply(Floors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionFull)->Apply(Floors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionFullDescribed)->Apply(Floors)->Unit(benchmark::kMillisecond);
