// Opening a downloaded plan in each form the service hands plans back in,
// beside the plain way of opening the same plan, measured in the same run so
// that the ratio holds on a busy machine. The plan is the generated plan of
// the plan JSON benchmark (floors of 40 rooms of 8 walls with three items
// each), opened by the headless editor:
//  - form: the editor's reading of the text (container, plan JSON, packed
//    plan JSON, a container holding packed JSON);
//  - twin: the plan JSON parsed and loaded into the editor directly.
// The counters give the thread's processor milliseconds per plan of both,
// their ratio and the text's size.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using tarvex_bench::ThreadMilliseconds;

std::string FormText(int form, const std::string& json)
{
    switch (form) {
    case 0:
        return "<plan><main /><qvrfile>" + json + "</qvrfile>\r\n</plan>";
    case 1:
        return json;
    case 2:
        return Base64EncodeString(CompressString(json));
    default:
        return "<plan><main /><qvrfile>" + Base64EncodeString(CompressString(json)) + "</qvrfile>\r\n</plan>";
    }
}

void BM_OpenPlanForm(benchmark::State& state)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(1)), 40);
    const std::string json = generated.plan->m_SaveDataToJson().dump();
    const std::string text = FormText(static_cast<int>(state.range(0)), json);

    tarvex_test::FakeItemFactory factory;
    tarvex_test::FakeMeshService meshes;
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan = *editor.m_GetData();
    plan.m_services.itemFactory = &factory;
    plan.m_services.meshService = &meshes;
    factory.plan = &plan;

    double form = 0;
    double twin = 0;
    for (auto _ : state) {
        // Form, twin, twin, form: each follows the other as often as itself,
        // so that neither pays more often for freeing the plan before it.
        bool opened = true;
        bool loaded = true;
        for (const bool isForm : {true, false, false, true}) {
            const double start = ThreadMilliseconds();
            if (isForm) {
                opened = editor.m_OpenFromString(text) && opened;
                form += ThreadMilliseconds() - start;
            } else {
                loaded = editor.m_LoadDataFromJson(plan, nlohmann::json::parse(json)) && loaded;
                twin += ThreadMilliseconds() - start;
            }
        }
        if (!opened || !loaded) {
            state.SkipWithError("the generated plan does not open");
            return;
        }
    }
    const double runs = 2.0 * static_cast<double>(state.iterations());
    state.counters["form_ms"] = form / runs;
    state.counters["twin_ms"] = twin / runs;
    state.counters["ratio"] = twin > 0 ? form / twin : 0.0;
    state.counters["bytes"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(BM_OpenPlanForm)
    ->ArgNames({"form", "floors"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 4}})
    ->Unit(benchmark::kMillisecond);
