// One plan image: a generated floor of 200 or 800 rooms drawn by the plan
// image renderer as a 1024 x 768 PNG (the plan opened in the renderer's own
// editor, the floor prepared and painted, the image encoded), beside its raw
// twin: the same floor's painting, taken down once, drawn with plain Cairo
// and Pango calls on a bare image and encoded as a PNG.
//
// One floor of many: the image of one floor of the 16-floor plan of 40
// rooms a floor, painted from the plan opened once, beside the same floor
// as a plan of its own, opened once too ("ratio" should stay within 2).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The plan text of one generated floor, made once per size.
const std::string& PlanText(int rooms)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[rooms];
    if (text.empty()) {
        tarvex_test::GeneratedPlan generated;
        generated.m_Generate(1, rooms);
        text = generated.plan->m_SaveDataToJson().dump();
    }
    return text;
}

Tarvex::editor::PlanImageRequest Request()
{
    Tarvex::editor::PlanImageRequest request;
    request.m_width = kWidth;
    request.m_height = kHeight;
    request.m_format = 1;
    request.m_floor = 0;
    return request;
}

void BM_PlanImagePng(benchmark::State& state)
{
    const std::string& text = PlanText(static_cast<int>(state.range(0)));
    const Tarvex::editor::PlanImageRequest request = Request();

    // The painting taken down once, through the renderer itself.
    PlanImageRendererGtk capturing;
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    capturing.m_paintTarget = [&](DrawingEditorGtk& surface) -> Tarvex::Drawing& {
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        return *capture;
    };
    std::string error;
    capturing.m_RenderToBytes(text, request, error);
    if (!error.empty() || !capture || capture->m_primitives.empty()) {
        state.SkipWithError(("the capture failed: " + error).c_str());
        return;
    }

    tarvex_bench::RawCairoPainter raw(kWidth, kHeight);
    size_t ownBytes = 0;
    size_t twinBytes = 0;
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state,
        [&] {
            // A renderer of its own each time: the plan is opened each time.
            const std::string bytes = PlanImageRendererGtk().m_RenderToBytes(text, request, error);
            ownBytes = bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        },
        [&] {
            raw.m_Paint(capture->m_primitives);
            const std::string bytes = raw.m_EncodePng();
            twinBytes = bytes.size();
            benchmark::DoNotOptimize(bytes.data());
        });
    if (!error.empty())
        state.SkipWithError(error.c_str());
    tarvex_bench::ReportPaired(state, times, "image_ms");
    state.counters["primitives"] = static_cast<double>(capture->m_primitives.size());
    state.counters["untwinned"] = capture->m_untwinned;
    state.counters["png_kb"] = static_cast<double>(ownBytes) / 1024.0;
    state.counters["twin_png_kb"] = static_cast<double>(twinBytes) / 1024.0;
}

BENCHMARK(BM_PlanImagePng)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

std::string GeneratedPlanText(int floors, int rooms)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(floors, rooms);
    return generated.plan->m_SaveDataToJson().dump();
}

void BM_OneFloorOfSixteen(benchmark::State& state)
{
    const int floor = static_cast<int>(state.range(0));
    OpenedPlanImages many;
    OpenedPlanImages alone;
    std::string error = many.m_Open(GeneratedPlanText(16, 40));
    if (error.empty())
        error = alone.m_Open(GeneratedPlanText(1, 40));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Tarvex::editor::PlanImageRequest ofMany = Request();
    ofMany.m_floor = floor;
    ofMany.m_cropped = 1;
    Tarvex::editor::PlanImageRequest ofOne = Request();
    ofOne.m_cropped = 1;
    std::string manyError;
    std::string aloneError;
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state,
        [&] {
            const std::string bytes = many.m_RenderToBytes(ofMany, manyError);
            benchmark::DoNotOptimize(bytes.data());
        },
        [&] {
            const std::string bytes = alone.m_RenderToBytes(ofOne, aloneError);
            benchmark::DoNotOptimize(bytes.data());
        });
    if (!manyError.empty() || !aloneError.empty())
        state.SkipWithError((manyError + aloneError).c_str());
    tarvex_bench::ReportPaired(state, times, "floor_of_16_ms", "floor_alone_ms");
}

BENCHMARK(BM_OneFloorOfSixteen)->Arg(0)->Arg(7)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace
