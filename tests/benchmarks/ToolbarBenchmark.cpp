// A toolbar of the widget toolkit with about 100 widgets (rows of buttons
// with captions, a separator line and an image each), 4 and 16 times as many
// in the same 1800 x 1000 panel: its layout, its click targets and its paint
// on the Cairo surface of the program. In each iteration the raw twin draws
// the same primitives (taken down once from a paint of the toolbar) with
// plain Cairo and Pango calls; the counters give each stage's time and its
// ratio to the twin's.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/NumberFormat.h"
#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 6;
// 5 rows of 20 widgets each and the row set: about 100 widgets at scale 1.
constexpr int kRowsPerScale = 5;

struct ToolbarScene {
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kWidth, kHeight)};
    std::shared_ptr<CppUIMain2> toolbar;
    std::vector<std::shared_ptr<ClickableAction>> actions;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kWidth, kHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;
    int widgets = 0;

    explicit ToolbarScene(int scale)
    {
        editor.m_SetUiServices(std::make_shared<CQVRIfcUI>());
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);
        CppUIStyle style;
        GetToolbarStyle(style);
        toolbar = std::make_shared<CppUIMain2>(editor, "benchmark toolbar", 1800, 1000, 0, 0, style);
        auto rows = toolbar->m_root->m_AddRowSet();
        ++widgets;
        const int rowCount = kRowsPerScale * scale;
        const int rowHeight = 1000 / rowCount;
        for (int r = 0; r < rowCount; ++r) {
            auto row = rows->m_AddRowWithPadding(rowHeight, 4, 1, 4, 1);
            auto columns = row->m_AddColumnSet();
            widgets += 2;
            for (int c = 0; c < kColumns; ++c) {
                auto column = columns->m_AddColumnWithPadding(0, 2, 0, 2, 0);
                auto action = std::make_shared<ClickableAction>();
                actions.push_back(action);
                auto button = column->m_Append(std::make_shared<CppUIButton>(
                    column.get(), "b", style.m_normalButtons.m_look, 0, 0, 0, 0, action, ""));
                action->m_element = button;
                button->m_Append(std::make_shared<CppUITextWithinClickable>(
                    button.get(), "Button " + FormatInt("%d", r * kColumns + c), style.m_normalButtons.m_captionStyle,
                    0, 0, style.m_normalButtons.m_disabledCaptionColour));
                widgets += 3;
            }
            columns->m_columns.back()->m_Append(
                std::make_shared<CppUILine>(columns->m_columns.back().get(), CMRect(0, 0, 0, 1), 0x404040, 1));
            ++widgets;
        }
        toolbar->m_Layout(editor);
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        toolbar->m_Draw(editor, *capture, 0, 1, 0);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kWidth, kHeight);
        // One paint of each before the timing: the first pays for the image's
        // pages, the fonts and the text layouts.
        toolbar->m_Draw(editor, surface, 0, 1, 0);
        raw->m_Paint(capture->m_primitives);
    }
};

ToolbarScene& SceneOf(int scale)
{
    static std::map<int, std::unique_ptr<ToolbarScene>> scenes;
    auto& scene = scenes[scale];
    if (!scene)
        scene = std::make_unique<ToolbarScene>(scale);
    return *scene;
}

// Runs the stage and the raw twin's paint in each iteration and reports
// both times and their ratio.
template <typename Stage> void TimeAgainstTwin(benchmark::State& state, ToolbarScene& scene, Stage stage)
{
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state, [&] { stage(); }, [&] { scene.raw->m_Paint(scene.capture->m_primitives); });
    tarvex_bench::ReportPaired(state, times, "stage_ms", "raw_paint_ms");
    state.counters["widgets"] = scene.widgets;
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
}

void BM_ToolbarLayout(benchmark::State& state)
{
    ToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(state, scene, [&] {
        scene.toolbar->m_layout.reset();
        scene.toolbar->m_Layout(scene.editor);
        benchmark::DoNotOptimize(scene.toolbar->m_GetLayoutList());
    });
}

void BM_ToolbarClickTargets(benchmark::State& state)
{
    ToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    Tarvex::editor::CClickList list;
    TimeAgainstTwin(state, scene, [&] {
        list.m_Clear();
        scene.toolbar->m_AddClickItems(scene.editor, list);
        benchmark::DoNotOptimize(list.m_GetItems().data());
    });
    state.counters["targets"] = static_cast<double>(list.m_GetItems().size());
}

void BM_ToolbarPaint(benchmark::State& state)
{
    ToolbarScene& scene = SceneOf(static_cast<int>(state.range(0)));
    TimeAgainstTwin(state, scene, [&] { scene.toolbar->m_Draw(scene.editor, scene.surface, 0, 1, 0); });
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
}

} // namespace

BENCHMARK(BM_ToolbarLayout)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolbarClickTargets)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolbarPaint)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
