// Frames of the headless editor over generated floors of 200, 800 and 3200
// rooms (as in the editor-frame benchmark) with a dialog open (a title bar,
// three labelled rows and the Enter/Cancel row over the dimmed plan) and with
// the number pad open on an item of the current room (its label and
// connector at the item). Each iteration paints the whole frame and, beside
// it, the raw twin draws the same primitives with plain Cairo and Pango; a
// second pair times the toolkit's part alone: the panel's own paint against
// the twin of the primitives that paint drew.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "model/CRoom.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIWidgets.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"

namespace {

using tarvex_bench::ThreadMilliseconds;

using namespace Tarvex::editor::ui;
using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

enum class Panel { Dialog, NumberPad };

// A floor opened in a headless editor whose UI is the toolkit's, with the
// panel open, and the primitives of its frame and of the panel's own paint.
struct PanelScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<CppUIMain2> panel;
    tarvex_bench::RawPaintCapture capture;
    std::span<const tarvex_bench::RawPrimitive> frame;
    std::span<const tarvex_bench::RawPrimitive> own;

    PanelScene(int rooms, Panel kind)
        : grid(rooms, true),
          editor(tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)),
          cycle(editor, false),
          surface(&cycle, grid.fitMapping, kViewWidth, kViewHeight, nullptr, nullptr, tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight)),
          measurer(surface.m_CreateTextMeasurer()),
          capture(surface)
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        grid.floor->m_currentRoom = grid.currentRoom;
        editor.m_SetUiServices(ui);
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        surface.m_SetMapping(plan.m_mapping);
        editor.m_pointerEvents.m_currentPixel = CMPoint(-100, -100);

        if (kind == Panel::Dialog) {
            CppUIStyle style;
            GetDialogStyle(style);
            auto dialog = std::make_shared<CppUIDialog2>(editor, "benchmark dialog", 420, 300, style);
            auto rows = dialog->m_root->m_AddRowSet();
            CppUIDialog2::m_AddTitleBarSaveAndClose(dialog, editor, *rows, "Room details");
            for (const char* label : {"Name", "Height", "Floor"})
                dialog->m_AddLabelledRow(*rows, label)->m_AddTextDefaultStyle(label, 1, 0);
            rows->m_AddRow(0);
            dialog->m_AddEnterCancelButtons(*rows, "OK", std::make_shared<CppUIDialog2::CloseOneDialog>(),
                                            style.m_normalButtons);
            ui->m_GetDialogGroup().m_OpenDialog(editor, dialog);
            panel = dialog;
        } else {
            std::shared_ptr<CRoomItem> item
                = grid.currentRoom->m_items.empty() ? nullptr : grid.currentRoom->m_items.front();
            UINumberPadCpp* pad = ui->m_OpenNumberPad(editor, std::make_unique<ItemWidthNumberPad>(item, nullptr));
            pad->m_showCurrentValue = 1;
            pad->m_BuildTree(editor);
            ui->m_CheckNumberPad(editor);
            panel = ui->m_GetUi(editor)->numberPad
                ? std::dynamic_pointer_cast<CppUIMain2>(ui->m_GetUi(editor)->numberPad)
                : nullptr;
        }
        auto& list = capture.m_primitives;
        m_Frame(capture);
        const size_t a = list.size();
        m_Frame(capture);
        const size_t b = list.size();
        m_Panel(capture);
        const size_t c = list.size();
        frame = std::span(list).subspan(a, b - a);
        own = std::span(list).subspan(b, c - b);
    }
    ~PanelScene()
    {
        ui->m_DeleteNumberPad(editor);
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // A frame after a change: every layer repainted, the panel on top.
    [[gnu::noinline]] void m_Frame(Tarvex::Drawing& drawing)
    {
        Tarvex::editor::FullRedraw(editor);
        if (ui->m_GetNumberPadUi())
            ui->m_CheckNumberPad(editor);
        cycle.m_DrawFrame(drawing, *measurer);
    }
    // The toolkit's part: the panel's own paint.
    [[gnu::noinline]] void m_Panel(Tarvex::Drawing& drawing)
    {
        if (panel)
            panel->m_Draw(editor, drawing, 1, 1, 0);
    }
};

PanelScene& Kept(int rooms, Panel kind)
{
    static std::map<std::pair<int, Panel>, std::unique_ptr<PanelScene>> kept;
    auto& entry = kept[{rooms, kind}];
    if (!entry)
        entry = std::make_unique<PanelScene>(rooms, kind);
    return *entry;
}

void Run(benchmark::State& state, Panel kind)
{
    PanelScene& scene = Kept(static_cast<int>(state.range(0)), kind);
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the text layouts.
    scene.m_Frame(scene.surface);
    raw.m_Paint(scene.frame);
    raw.m_Paint(scene.own);
    double frame = 0;
    double rawFrame = 0;
    double panel = 0;
    double rawPanel = 0;
    for (auto _ : state) {
        const double t0 = ThreadMilliseconds();
        scene.m_Frame(scene.surface);
        const double t1 = ThreadMilliseconds();
        raw.m_Paint(scene.frame);
        const double t2 = ThreadMilliseconds();
        scene.m_Panel(scene.surface);
        const double t3 = ThreadMilliseconds();
        raw.m_Paint(scene.own);
        const double t4 = ThreadMilliseconds();
        frame += t1 - t0;
        rawFrame += t2 - t1;
        panel += t3 - t2;
        rawPanel += t4 - t3;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    if (!scene.panel)
        state.SkipWithError("the panel is not open");
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / runs;
    state.counters["raw_frame_ms"] = rawFrame / runs;
    state.counters["frame_ratio"] = rawFrame > 0 ? frame / rawFrame : 0.0;
    state.counters["ui_ms"] = panel / runs;
    state.counters["raw_ui_ms"] = rawPanel / runs;
    state.counters["ui_ratio"] = rawPanel > 0 ? panel / rawPanel : 0.0;
    state.counters["frame_primitives"] = static_cast<double>(scene.frame.size());
    state.counters["ui_primitives"] = static_cast<double>(scene.own.size());
}

void BM_FrameWithDialog(benchmark::State& state) { Run(state, Panel::Dialog); }
void BM_FrameWithNumberPad(benchmark::State& state) { Run(state, Panel::NumberPad); }

} // namespace

BENCHMARK(BM_FrameWithDialog)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithNumberPad)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
