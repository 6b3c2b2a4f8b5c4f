// The per-frame path of the wall-by-wall room creator: its preparation
// before each paint (RoomCreator::m_PrepareForDrawing: candidate squares, the
// wall-end check, the handles and the floor's draw data) and its drawing
// (RoomCreator::m_Draw) onto the Cairo surface, for a creator of 12 corners
// over generated floors of 200, 800 and 3200 rooms in a 1920 x 1080 view. In
// the same run the raw Cairo twin paints the primitives of one drawing taken
// down beforehand. Counters: milliseconds per preparation, per drawing and
// per raw paint, and the ratios to the raw paint; times are the thread's
// processor time.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/editor/rooms/HandLaidCorners.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;
using tarvex_bench::ThreadMicroseconds;

// A generated floor in a headless editor, a creator started from a wall of
// the middle room with 12 corners laid out below that room (a zigzag with a
// diagonal wall and a wall being dragged), a candidate at every section
// start of the floor, and a completion preview with its tick.
struct DrawScene : tarvex_test::GeneratedPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<RoomTools> tools = std::make_shared<RoomTools>();
    std::shared_ptr<RoomCreator> creator;
    std::shared_ptr<DrawDataForFloorInEditor> floorData;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    tarvex_bench::RawPaintCapture capture;
    std::span<const tarvex_bench::RawPrimitive> drawn;

    explicit DrawScene(int rooms)
        : editor(tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)),
          cycle(editor, false),
          surface(&cycle, CQVRMapping(), kViewWidth, kViewHeight, nullptr, nullptr, tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight)),
          measurer(surface.m_CreateTextMeasurer()),
          capture(surface)
    {
        m_Generate(1, rooms);
        const auto floor = plan->m_floors.front();
        floor->m_isMainFloor = true;
        plan->m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editor.m_SetRoomToolServices(tools);
        const auto& room = floor->m_rooms[floor->m_rooms.size() / 2];
        const CMPoint origin = room->m_walls[0]->m_start;
        // 0.1 px a millimetre, the middle room near the view's centre.
        plan->m_mapping.m_SetScales(0.1, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(kViewWidth / 2, kViewHeight / 2);
        plan->m_mapping.m_planCentre = origin + CMPoint(2500, 2500);
        creator = RoomCreator::m_CreateFromWall(editor, room->m_walls[0], 2500, nullptr, false);
        InstallRoomCreator(editor, creator);
        surface.m_SetMapping(plan->m_mapping);

        // Twelve corners above the room, the last wall dragged.
        const int32_t t = plan->m_GetThicknesses().internal;
        const CMPoint o = origin + CMPoint(0, -1200);
        const std::vector<CMPoint> points{{0, 0},         {4000, 0},     {4000, -2000}, {6000, -2000},
                                          {6000, -4000},  {8000, -6000}, {8000, -8000}, {4000, -8000},
                                          {4000, -10000}, {0, -10000},   {0, -6000},    {-2000, -6000}};
        std::vector<tarvex_test::CornerSpec> specs;
        for (const CMPoint& p : points)
            specs.push_back(tarvex_test::CornerSpec{o + p});
        specs.push_back(tarvex_test::CornerSpec{o + CMPoint(-2000, -2000), true});
        specs.push_back(tarvex_test::CornerSpec{o + CMPoint(-1000, -2000), false, true});
        tarvex_test::LayOutCornersByHand(*creator, plan->m_mapping, specs, t);
        creator->m_dragMode = -1;
        creator->m_drawingStarted = true;
        creator->m_proposedCorner = o + CMPoint(-2000, -1000);
        creator->m_wallsValid = true;
        auto preview = std::make_shared<RoomCreatorPreview>();
        preview->m_wallOutlines
            = {CMPolygon({o + CMPoint(-2000, -2000), o, o + CMPoint(100, 0), o + CMPoint(-1900, -2000)})};
        preview->m_tickPosition = o + CMPoint(2000, -5000);
        creator->m_preview = preview;

        // The frame's draw data, then one drawing taken down for the twin.
        FullRedraw(editor);
        cycle.m_DrawFrame(surface, *measurer);
        floorData
            = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(editor.m_drawData->m_GetDrawDataForFloor(floor));
        m_Prepare();
        m_Draw(capture);
        drawn = std::span(capture.m_primitives);
    }
    ~DrawScene()
    {
        editor.m_data.reset();
        plan->m_services.host = nullptr;
    }
    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;

    [[gnu::noinline]] void m_Prepare()
    {
        tools->m_PrepareRoomCreatorDraw(editor, floorData.get(), plan->m_mapping, true);
    }
    [[gnu::noinline]] void m_Draw(Tarvex::Drawing& drawing) { creator->m_Draw(editor, drawing, measurer.get(), true); }
};

DrawScene& KeptDrawScene(int rooms)
{
    static std::map<int, std::unique_ptr<DrawScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<DrawScene>(rooms);
    return *entry;
}

void BM_RoomCreatorFrame(benchmark::State& state)
{
    DrawScene& scene = KeptDrawScene(static_cast<int>(state.range(0)));
    if (CountRealCorners(scene.creator->m_chosenCorners) != 12 || !scene.floorData) {
        state.SkipWithError("the creator is not laid out");
        return;
    }
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    // One of each before the timing: the first pays for pages, fonts and
    // layouts.
    scene.m_Prepare();
    scene.m_Draw(scene.surface);
    raw.m_Paint(scene.drawn);
    double prepare = 0;
    double draw = 0;
    double rawDraw = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicroseconds();
        scene.m_Prepare();
        const double t1 = ThreadMicroseconds();
        scene.m_Draw(scene.surface);
        const double t2 = ThreadMicroseconds();
        raw.m_Paint(scene.drawn);
        const double t3 = ThreadMicroseconds();
        prepare += t1 - t0;
        draw += t2 - t1;
        rawDraw += t3 - t2;
    }
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] = prepare / runs / 1e3;
    state.counters["draw_ms"] = draw / runs / 1e3;
    state.counters["raw_ms"] = rawDraw / runs / 1e3;
    state.counters["prepare_ratio"] = rawDraw > 0 ? prepare / rawDraw : 0.0;
    state.counters["draw_ratio"] = rawDraw > 0 ? draw / rawDraw : 0.0;
    state.counters["primitives"] = static_cast<double>(scene.drawn.size());
    state.counters["untwinned"] = static_cast<double>(scene.capture.m_untwinned);
}

} // namespace

BENCHMARK(BM_RoomCreatorFrame)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
