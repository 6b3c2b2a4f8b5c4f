// The per-drag-event path of QuickDraw's panel and the whole-floor copy,
// over a generated floor of 200, 800 or 3,200 rooms in a 1920 x 1080 view:
// at each drag step QuickDraw's hint changes (the typed size of the room
// follows the step), and the panel "UITTQuickDraw" is built again with it,
// laid out and painted on the Cairo surface, beside the raw Cairo twin of
// the same primitives (taken down once from a paint). Then "Whole floor":
// the floor's rooms copied onto an empty floor above it, with the
// recalculation, the mesh and the undo step, per room copied.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "drawing/CQVRMapping.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"
#include "ui/CQVRIfcUI.h"
#include "ui/toolbars/TopToolbarChoice.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UITTNewFloor.h"
#include "ui/toolbars/UITTRoomDrawing.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

constexpr int kPanelViewWidth = 1920;
constexpr int kPanelViewHeight = 1080;

// The generated floor open in an editor with the toolbars, the room tools
// and the mode panels; QuickDraw running on it, its outline being dragged.
struct PanelScene {
    Tarvex::mesh::MeshService meshService;
    tarvex_test::GeneratedPlan generated;
    tarvex_test::HeadlessEditor editor{tarvex_bench::MeasuredViewOptions(kPanelViewWidth, kPanelViewHeight)};
    std::shared_ptr<CQVRIfcUI> ui = std::make_shared<CQVRIfcUI>();
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<quickdraw::QuickDraw> quickDraw;
    std::shared_ptr<UITTQuickDraw> panel;
    CQVRMapping mapping;
    DrawingEditorGtk surface{mapping, kPanelViewWidth, kPanelViewHeight};
    std::unique_ptr<tarvex_bench::RawPaintCapture> capture;
    std::unique_ptr<tarvex_bench::RawCairoPainter> raw;

    explicit PanelScene(int rooms)
    {
        generated.m_Generate(1, rooms);
        CQVRData& plan = *generated.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        plan.m_services.meshService = &meshService;
        editor.m_SetUiServices(ui);
        editor.m_SetRoomToolServices(tools);
        InstallToolbars(editor);
        InstallModePanels(editor);
        floor = plan.m_floors.front();
        floor->m_isMainFloor = true;
        // QuickDraw reads the floor's mesh; the panel does not, so an empty
        // one serves (building the mesh of 3,200 rooms takes minutes).
        floor->m_mesh = std::make_shared<Tarvex::mesh::Mesh>(floor.get());
        editor.m_data = generated.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = floor;
        editor.m_RunEvent();
        quickDraw = std::make_shared<quickdraw::QuickDraw>(editor, floor, floor->m_mesh);
        quickDraw->m_pressed = true;
        tools->m_SetQuickDraw(quickDraw);
        panel = std::make_shared<UITTQuickDraw>(editor, *quickDraw);
        m_Step(0);
        capture = std::make_unique<tarvex_bench::RawPaintCapture>(surface);
        panel->m_Draw(editor, *capture, 0, 1, 0);
        raw = std::make_unique<tarvex_bench::RawCairoPainter>(kPanelViewWidth, kPanelViewHeight);
        // One paint of each before the timing: the first pays for the
        // image's pages, the fonts and the text layouts.
        panel->m_Draw(editor, surface, 0, 1, 0);
        raw->m_Paint(capture->m_primitives);
    }
    ~PanelScene()
    {
        tools->m_SetQuickDraw(nullptr);
        editor.m_data.reset();
        generated.plan->m_services.host = nullptr;
    }

    // The drag step n: the room's size follows the pointer, and with it the
    // hint.
    void m_SetStep(int64_t n)
    {
        quickDraw->m_typedWidth = 2000.0 + static_cast<double>(n % 997) * 10.0;
        quickDraw->m_typedHeight = 3000.0;
    }
    void m_Step(int64_t n)
    {
        m_SetStep(n);
        panel->m_Build(editor);
        panel->m_Layout(editor);
        panel->m_Draw(editor, surface, 0, 1, 0);
    }
};

PanelScene& PanelSceneOf(int rooms)
{
    static std::map<int, std::unique_ptr<PanelScene>> scenes;
    auto& scene = scenes[rooms];
    if (!scene)
        scene = std::make_unique<PanelScene>(rooms);
    return *scene;
}

void BM_QuickDrawPanelDragStep(benchmark::State& state)
{
    PanelScene& scene = PanelSceneOf(static_cast<int>(state.range(0)));
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [](int64_t n) { return n; },
        [&](int64_t n) {
            scene.m_SetStep(n);
            scene.panel->m_Build(scene.editor);
            scene.panel->m_Layout(scene.editor);
            scene.panel->m_Draw(scene.editor, scene.surface, 0, 1, 0);
        },
        [&](int64_t) { scene.raw->m_Paint(scene.capture->m_primitives); }, tarvex_bench::ThreadMicroseconds);
    tarvex_bench::ReportPaired(state, times, "stage_us", "raw_us");
    state.counters["rooms"] = static_cast<double>(state.range(0));
    state.counters["primitives"] = static_cast<double>(scene.capture->m_primitives.size());
    state.counters["width"] = scene.panel->m_root->m_fixedWidth;
    state.counters["widgets"]
        = scene.panel->m_GetLayoutList() ? static_cast<double>(scene.panel->m_GetLayoutList()->size()) : 0.0;
    state.counters["untwinned"] = scene.capture->m_untwinned;
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
}

// "Whole floor": an empty floor above the generated one, the copy run (the
// floor taken away again outside the timing). The floor below has no mesh,
// so the copy builds the new floor's own.
void BM_CopyWholeFloor(benchmark::State& state)
{
    PanelScene& scene = PanelSceneOf(static_cast<int>(state.range(0)));
    CQVRData& plan = *scene.generated.plan;
    double milliseconds = 0;
    std::size_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<CFloor> upper = plan.m_AddFloor(plan.m_floors.size());
        plan.m_currentFloor = upper;
        state.ResumeTiming();
        const double start = tarvex_bench::ThreadMilliseconds();
        CopyWholeFloorToCurrent(scene.editor);
        milliseconds += tarvex_bench::ThreadMilliseconds() - start;
        state.PauseTiming();
        copied += upper->m_rooms.size();
        plan.m_RemoveFloor(upper.get());
        plan.m_currentFloor = scene.floor;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = milliseconds / runs;
    state.counters["rooms_copied"] = static_cast<double>(copied) / runs;
    state.counters["ms_per_room"] = copied ? milliseconds / static_cast<double>(copied) : 0.0;
    if (copied != static_cast<std::size_t>(state.range(0)) * state.iterations())
        state.SkipWithError("not every room was copied");
}

} // namespace

BENCHMARK(BM_QuickDrawPanelDragStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeFloor)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond)->Iterations(1);
