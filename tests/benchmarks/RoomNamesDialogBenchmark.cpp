// The large room-name dialog over the headless editor in a 1920 x 1080 view,
// in British English and in German. The dialog is drawn again 20 ms after
// each key typed in its box; each iteration here does more than that: the
// whole dialog is built (the sorted names, their letter headings, the five
// columns measured through Pango and every link made), laid out and painted
// on the Cairo surface; beside it, the raw twin draws the same primitives
// (taken down once from a paint) with plain Cairo and Pango.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRMapping.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"
#include "ui/CQVRIfcUI.h"
#include "ui/dialogs/RoomNameDialogs.h"

namespace {

using namespace Tarvex::editor;
using Tarvex::editor::ui::UIDlgRoomNamesLarge;
using tarvex_bench::ThreadMicroseconds;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

struct NamesScene {
    tarvex_test::PlanFixture fixture;
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)};
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<CNamedArea> area;
    std::shared_ptr<UIDlgRoomNamesLarge> dialog;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kViewWidth, kViewHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;

    explicit NamesScene(int32_t language)
    {
        editor.m_SetUiServices(ui);
        editor.m_language = language;
        area = fixture.addRectangle(0, 0, 4000, 3000)->m_namedAreas.front();
        m_Build();
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        m_Draw(*capture);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kViewWidth, kViewHeight);
        // One paint of each before the timing: the first pays for the
        // image's pages, the fonts and the text layouts.
        m_Draw(surface);
        raw->m_Paint(capture->m_primitives);
    }

    // The dialog made and laid out.
    [[gnu::noinline]] void m_Build()
    {
        dialog = UIDlgRoomNamesLarge::m_Make(editor, area);
        dialog->m_Layout(editor);
    }
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing) { dialog->m_Draw(editor, drawing, 1, 1, 0); }
};

NamesScene& Kept(int32_t language)
{
    static std::map<int32_t, std::unique_ptr<NamesScene>> kept;
    auto& entry = kept[language];
    if (!entry)
        entry = std::make_unique<NamesScene>(language);
    return *entry;
}

void BM_RoomNamesLarge(benchmark::State& state)
{
    NamesScene& scene = Kept(static_cast<int32_t>(state.range(0)));
    if (!scene.dialog || !scene.dialog->m_GetLayoutList()) {
        state.SkipWithError("the dialog was not laid out");
        return;
    }
    double build = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_Build();
        const double t1 = ThreadMicroseconds();
        scene.m_Draw(scene.surface);
        const double t2 = ThreadMicroseconds();
        scene.raw->m_Paint(scene.capture->m_primitives);
        const double t3 = ThreadMicroseconds();
        build += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["dialog_us"] = (build + draw) / runs;
    state.counters["build_layout_us"] = build / runs;
    state.counters["draw_us"] = draw / runs;
    state.counters["raw_us"] = rawDraw / runs;
    state.counters["ratio"] = rawDraw > 0 ? (build + draw) / rawDraw : 0.0;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["widgets"] = static_cast<double>(scene.dialog->m_GetLayoutList()->size());
    state.counters["untwinned"] = scene.capture->m_untwinned;
}

} // namespace

// 0: British English; 1: German.
BENCHMARK(BM_RoomNamesLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
