// The body of a "ReceivePlan" post for a large generated plan (its text
// escaped as the phone and tablet kinds send it, or as it stands, put with
// the other keys and the log into the body and serialised), beside a raw
// twin that serialises the same plan text alone as a JSON string, in the
// same run. The counters give the thread's processor milliseconds of each
// per body, their ratio and the plan text's size. The editor makes the plan's
// items as the program does (its own item factory and item editors), so that
// neither the plan text nor the log carries items kept unread.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/cloud/SaveToServer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/ProgramItems.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

namespace SaveToServer = Tarvex::editor::SaveToServer;

void BM_ReceivePlanBody(benchmark::State& state)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), 40);
    tarvex_bench::ProgramItemsEditor editor;
    editor.m_deviceKind = static_cast<int32_t>(state.range(1));
    // Opened in the editor as a plan file is, then written as a save
    // writes it: the container with its packed plan.
    if (!editor.m_OpenFromString(generated.plan->m_SaveDataToJson().dump())) {
        state.SkipWithError("the plan could not be opened");
        return;
    }
    if (tarvex_bench::ItemsKeptUnread(editor) != 0) {
        state.SkipWithError("items of the plan were kept as unread text, not made");
        return;
    }
    editor.m_GetData()->m_documentOpen = 1;
    std::string planXml
        = editor.m_GetDocumentAsXml(*editor.m_GetData(), true, SaveToServer::kPlanXmlVersion, false);
    if (planXml.find("<qvrfile>") == std::string::npos) {
        state.SkipWithError("the plan could not be written");
        return;
    }
    // Apostrophes and line breaks for the escape to find, as addresses and
    // notes bring them.
    planXml += "<note>O'Neil's\r\nflat</note>";

    size_t bodyBytes = 0;
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state,
        [&] {
            const std::string body
                = SaveToServer::MakeReceivePlanBody(editor, planXml, 0, "UIBottomToolbarCpp::SaveAndFinish").dump();
            bodyBytes = body.size();
            benchmark::DoNotOptimize(body.data());
        },
        [&] {
            const std::string text = nlohmann::json(planXml).dump();
            benchmark::DoNotOptimize(text.data());
        });
    const double rounds = double(state.iterations());
    state.counters["body_ms"] = times.own / rounds;
    state.counters["raw_ms"] = times.twin / rounds;
    state.counters["ratio"] = times.twin > 0 ? times.own / times.twin : 0;
    state.counters["plan_kb"] = double(planXml.size()) / 1024.0;
    state.counters["body_kb"] = double(bodyBytes) / 1024.0;
}

// Floors of 40 rooms; device kind 1 sends the text as it stands, 3 escaped.
BENCHMARK(BM_ReceivePlanBody)->Args({1, 1})->Args({4, 1})->Args({4, 3})->Unit(benchmark::kMillisecond);

} // namespace
