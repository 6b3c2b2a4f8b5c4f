// Recording one undo snapshot in the editor (the plan as JSON, compressed,
// the auto-save file and its address file replaced on disk) beside the plain
// JSON write of the same plan (m_SaveDataToJson + dump), measured in the same
// run so that the ratio holds on a busy machine. The plans are the generated
// plans of the plan JSON benchmark at 1, 4 and 16 floors of 40 rooms. The
// counters give the thread's processor milliseconds per snapshot and per
// plain write and their ratio; the file writes' waiting for the disk is not
// processor time, so the wall-clock time is reported beside them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using tarvex_bench::ThreadMilliseconds;

double WallMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_RecordUndoSnapshot(benchmark::State& state)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const nlohmann::json document = generated.plan->m_SaveDataToJson();

    tarvex_test::FakeItemFactory factory;
    tarvex_test::FakeMeshService meshes;
    tarvex_test::HeadlessEditor editor;
    CQVRData& plan = *editor.m_GetData();
    plan.m_services.itemFactory = &factory;
    plan.m_services.meshService = &meshes;
    factory.plan = &plan;
    if (!editor.m_LoadDataFromJson(plan, document)) {
        state.SkipWithError("the generated plan does not open");
        return;
    }
    // A changed plan with rooms: every snapshot also writes the auto-save.
    plan.m_firstChangeTick = 1;
    editor.m_workOffline = true;

    double snapshot = 0;
    double plain = 0;
    double snapshotWall = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        double start = ThreadMilliseconds();
        const double wallStart = WallMilliseconds();
        Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Drag edge");
        // A full store drops its oldest snapshot with each new one: one tree
        // is freed per snapshot, as the plain write frees its own.
        editor.m_undo.reset();
        snapshot += ThreadMilliseconds() - start;
        snapshotWall += WallMilliseconds() - wallStart;

        start = ThreadMilliseconds();
        {
            const std::string text = plan.m_SaveDataToJson().dump();
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        }
        plain += ThreadMilliseconds() - start;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["snapshot_ms"] = snapshot / runs;
    state.counters["snapshot_wall_ms"] = snapshotWall / runs;
    state.counters["json_write_ms"] = plain / runs;
    state.counters["ratio"] = plain > 0 ? snapshot / plain : 0.0;
    state.counters["json_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_RecordUndoSnapshot)->Args({1, 40})->Args({4, 40})->Args({16, 40})->Unit(benchmark::kMillisecond);

} // namespace
