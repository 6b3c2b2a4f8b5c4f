// The per-drag-event path of QuickDraw over generated floors of 200, 800
// and 3200 rooms (the grid floor of the painting benchmarks, fitted into a
// 1920 x 1080 view): QuickDraw::OnMouseDrag (snapping, the shape, the
// outline cut from the covered area and the wall faces) at 256 pointer
// positions of a drag that starts below the last row and reaches into it,
// beside its raw twin, the same difference of the shape and the covered area
// through the Clipper bridge directly; and DrawQuickDrawDrag onto the Cairo
// surface beside the raw Cairo twin of the primitives of one drawing. Times
// are the thread's processor time; the counters give milliseconds per event
// or drawing, per raw twin, and their ratio.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "core/ClipperBridge.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/QuickDrawDraw.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

constexpr int s_dragEvents = 256;
// Clipper's cleaning distance of QuickDraw's paths.
constexpr double s_cleanDistance = quickdraw::kQuickDrawCleanDistance;

// The grid floor in a headless editor with QuickDraw running and pressed
// below the first room of the last row; the drag path runs from there
// across and up into that row.
struct QuickDrawBenchScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    tarvex_bench::RawPaintCapture capture;
    std::span<const tarvex_bench::RawPrimitive> drawn;
    std::vector<CRealPoint> path;
    CRealPoint press;

    explicit QuickDrawBenchScene(int rooms)
        : grid(rooms),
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
        grid.floor->m_isMainFloor = true;
        editor.m_SetRoomToolServices(tools);
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        surface.m_SetMapping(plan.m_mapping);
        editor.m_undoEnabled = false;

        tools->m_StartQuickDraw(editor);
        const int32_t bottom = grid.rows * tarvex_bench::GridFloorPlan::kRoomDepth;
        const int32_t left = ((grid.rows - 1) % 2) * tarvex_bench::GridFloorPlan::kShift;
        press = CRealPoint(left + 500, bottom + 2500);
        // Across and up, the last third reaching into the row above.
        for (int i = 0; i < s_dragEvents; ++i) {
            const double t = static_cast<double>(i) / (s_dragEvents - 1);
            path.emplace_back(press.m_x + 1000 + 7000 * t, press.m_y - 500 - 4000 * t);
        }
        if (auto quickDraw = tools->m_GetQuickDraw()) {
            quickDraw->OnMouseDown(editor, press);
            quickDraw->OnMouseDrag(editor, path.back());
        }
        // The frame's draw data, then one drawing taken down for the twin.
        FullRedraw(editor);
        cycle.m_DrawFrame(surface, *measurer);
        m_Draw(capture);
        drawn = std::span(capture.m_primitives);
    }
    ~QuickDrawBenchScene()
    {
        tools->m_SetQuickDraw(nullptr);
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }
    QuickDrawBenchScene(const QuickDrawBenchScene&) = delete;
    QuickDrawBenchScene& operator=(const QuickDrawBenchScene&) = delete;

    quickdraw::QuickDraw* m_Tool() const { return tools->m_GetQuickDraw().get(); }
    [[gnu::noinline]] void m_Drag(const CRealPoint& pointer) { m_Tool()->OnMouseDrag(editor, pointer); }
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing)
    {
        quickdraw::DrawQuickDrawDrag(editor, *m_Tool(), drawing);
    }
    // The raw twin of one event: the rectangle from the press to the
    // pointer less the covered area, through the bridge.
    [[gnu::noinline]] std::size_t m_RawDifference(const CRealPoint& pointer) const
    {
        const quickdraw::QuickDraw& tool = *m_Tool();
        const std::vector<CRealPoint> shape{press, CRealPoint(pointer.m_x, press.m_y), pointer,
                                            CRealPoint(press.m_x, pointer.m_y)};
        std::vector<ClipperUnitsPath> rest = DifferenceOfClipperUnitsPaths(
            {RealPolygonToClipperUnitsFrom(shape, tool.m_clipOrigin)}, tool.m_coveredArea);
        CleanClipperUnitsPaths(rest, s_cleanDistance);
        return rest.size();
    }
};

QuickDrawBenchScene& KeptQuickDrawScene(int rooms)
{
    static std::map<int, std::unique_ptr<QuickDrawBenchScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<QuickDrawBenchScene>(rooms);
    return *entry;
}

void BM_QuickDrawDragEvent(benchmark::State& state)
{
    QuickDrawBenchScene& scene = KeptQuickDrawScene(static_cast<int>(state.range(0)));
    if (scene.m_Tool() == nullptr || !scene.m_Tool()->m_pressed) {
        state.SkipWithError("QuickDraw is not pressed");
        return;
    }
    std::size_t pieces = 0;
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [&](int64_t n) { return scene.path[static_cast<std::size_t>(n % s_dragEvents)]; },
        [&](const CRealPoint& pointer) { scene.m_Drag(pointer); },
        [&](const CRealPoint& pointer) { pieces += scene.m_RawDifference(pointer); });
    benchmark::DoNotOptimize(pieces);
    tarvex_bench::ReportPaired(state, times, "drag_ms");
    state.counters["outline_corners"] = static_cast<double>(scene.m_Tool()->m_outline.size());
}

void BM_QuickDrawDragDraw(benchmark::State& state)
{
    QuickDrawBenchScene& scene = KeptQuickDrawScene(static_cast<int>(state.range(0)));
    if (scene.m_Tool() == nullptr || scene.drawn.empty()) {
        state.SkipWithError("nothing drawn");
        return;
    }
    scene.m_Drag(scene.path.back());
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    // One of each before the timing: the first pays for pages and fonts.
    scene.m_Draw(scene.surface);
    raw.m_Paint(scene.drawn);
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state, [&] { scene.m_Draw(scene.surface); }, [&] { raw.m_Paint(scene.drawn); });
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    tarvex_bench::ReportPaired(state, times, "draw_ms");
    state.counters["primitives"] = static_cast<double>(scene.drawn.size());
    state.counters["untwinned"] = static_cast<double>(scene.capture.m_untwinned);
}

} // namespace

BENCHMARK(BM_QuickDrawDragEvent)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickDrawDragDraw)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
