// The editor's overlays of generated floors of 200, 800 and 3200 rooms (a
// grid with shared walls, built through the model and the mesh, the whole
// floor fitted into 1920 x 1080): building them (the current room's side
// labels and bumps, the wall split marks, the size labels of every other
// wall, the corner angle labels), and painting the faces, the room walls and
// the labels on the Cairo image surface. Beside the paint, in the same
// iteration, its raw twin draws the same primitives (taken down once from a
// paint of the same overlays) with plain Cairo and Pango calls; the counters
// give both times and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "core/NumberFormat.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/ScopedDrawingTransform.h"
#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "render/Bumps.h"
#include "render/CornerAngleLabels.h"
#include "render/DrawDataInEditor.h"
#include "render/FloorOverlays.h"
#include "render/MeshFacePainting.h"
#include "render/PlanLabels.h"
#include "render/RoomPainting.h"
#include "render/WallPainting.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/benchmarks/PairedTiming.h"

namespace {

using namespace Tarvex;
using namespace Tarvex::editor;

constexpr double kLabelFontSize = 12.0;
constexpr int kWallFill = 0x404040;
constexpr int kWallOutline = 0x000000;

// Room walls as the editor paints them.
class OverlayWallPainter : public WallPainter {
public:
    void m_DrawWall(const std::shared_ptr<CWall>& wall, Drawing& drawing, int outlineColour, float outlineWidth,
                    bool fill, int fillColour) override
    {
        if (const auto* normal = dynamic_cast<const CNormalWall*>(wall.get()))
            DrawEditorWall(*normal, drawing, outlineColour, outlineWidth, fill, fillColour);
    }
    void m_DrawRoomWall(const std::shared_ptr<CWall>& wall, Drawing& drawing, int outlineColour, bool fill,
                        int fillColour) override
    {
        if (const auto* normal = dynamic_cast<const CNormalWall*>(wall.get()))
            DrawEditorRoomWall(*normal, drawing, outlineColour, fill, fillColour);
    }
    void m_DrawCurveHandles(const CNormalWall& wall, const CQVRMapping& mapping, Drawing& drawing) override
    {
        wall.m_DrawCurveHandles(mapping, drawing);
    }
};

struct OverlayScene {
    tarvex_bench::GridFloorPlan plan;
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    DrawDataForFloorInEditor floorData;
    std::shared_ptr<DrawDataForRoomInEditor> currentData;
    std::vector<mesh::MeshFace*> faces;
    OverlayWallPainter walls;
    RoomPaintContext context;

    explicit OverlayScene(int rooms)
        : plan(rooms),
          surface(plan.plan->m_mapping, tarvex_bench::kViewWidth, tarvex_bench::kViewHeight),
          measurer(surface.m_CreateTextMeasurer()),
          floorData(nullptr, plan.floor),
          currentData(std::make_shared<DrawDataForRoomInEditor>(plan.currentRoom, &floorData)),
          faces(plan.m_Faces())
    {
        context.walls = &walls;
    }

    // What the frame's preparation builds for the floor.
    [[gnu::noinline]] void m_BuildOverlays()
    {
        floorData.m_runLabels.clear();
        floorData.m_labelledWalls.clear();
        floorData.m_cornerAngleLabels.clear();
        const mesh::Mesh& mesh = *plan.floor->m_mesh;
        SizeLabelMetrics metrics;
        metrics.mapping = plan.plan->m_mapping;
        metrics.measurer = measurer.get();
        metrics.fontSize = kLabelFontSize;
        const StandardThicknesses thicknesses = plan.plan->m_GetThicknesses();
        if (auto face = mesh.m_FindFaceForRoom(plan.currentRoom.get())) {
            std::vector<SideRun> runs = CollectSideRuns(*face);
            std::stable_sort(runs.begin(), runs.end(), CompareSideRuns);
            DropOppositeEqualSides(runs);
            BuildWallRunLabels(floorData, metrics, kMeasurementMetres, thicknesses, runs);
            SeparateOverlappingRunLabels(floorData, thicknesses);
            StoreRunLabelRects(floorData);
        }
        floorData.m_splitMarks = CollectWallSplitMarks(mesh);
        floorData.m_wallSizeLabels
            = BuildWallSizeLabels(*measurer, plan.plan->m_mapping, floorData, plan.currentRoom.get(),
                                  kMeasurementMetres, floorData.m_labelledWalls);
        for (const mesh::MeshFace* face : faces) {
            auto labels = CollectCornerAngleLabels(face->m_polygon, {});
            floorData.m_cornerAngleLabels.insert(floorData.m_cornerAngleLabels.end(), labels.begin(), labels.end());
        }
        FindRoomBumps(*currentData);
    }

    // The floor's faces, the room walls and the labels.
    [[gnu::noinline]] void m_Paint(Drawing& drawing)
    {
        const CQVRMapping& mapping = plan.plan->m_mapping;
        drawing.m_ResetTransform();
        drawing.m_PaintBackground();
        DrawPlanGrid(drawing, mapping);
        {
            ScopedDrawingTransform transform(drawing);
            const mesh::Mesh& mesh = *plan.floor->m_mesh;
            FillExternalFacesWhite(drawing, mesh.m_outlines);
            FillNonExternalFaces(drawing, mesh.m_outlines);
            DrawExternalFaceOutlines(drawing, mesh.m_outlines);
            FaceFloorOptions options;
            options.currentRoom = plan.currentRoom.get();
            DrawFaceFloors(drawing, faces, options);
            DrawWallSplitMarks(drawing, floorData.m_splitMarks);
            DrawAngleLabels(drawing, floorData.m_cornerAngleLabels);
        }
        for (const auto& room : plan.floor->m_rooms)
            DrawRoomWalls(*room, drawing, kWallFill, kWallOutline, context);
        {
            ScopedDrawingTransform transform(drawing);
            DrawWallSizeLabelTexts(drawing, floorData.m_wallSizeLabels);
        }
        for (const WallRunLabel& label : floorData.m_runLabels)
            DrawWallRunLabel(label, drawing, mapping, kLabelFontSize);
        drawing.m_ResetTransform();
    }
};

// Each floor is built once and kept for every run of every benchmark:
// Google Benchmark calls a benchmark several times while it settles the
// iteration count, and building the mesh of the large floors takes a while.
OverlayScene& SceneOf(int rooms)
{
    static std::map<int, std::unique_ptr<OverlayScene>> scenes;
    auto& scene = scenes[rooms];
    if (!scene)
        scene = std::make_unique<OverlayScene>(rooms);
    return *scene;
}

void BM_BuildFloorOverlays(benchmark::State& state)
{
    OverlayScene& scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.m_BuildOverlays();
        benchmark::DoNotOptimize(scene.floorData.m_wallSizeLabels.data());
    }
    state.counters["size_labels"] = static_cast<double>(scene.floorData.m_wallSizeLabels.size());
    state.counters["split_marks"] = static_cast<double>(scene.floorData.m_splitMarks.size());
    state.counters["run_labels"] = static_cast<double>(scene.floorData.m_runLabels.size());
    state.counters["bumps"] = static_cast<double>(scene.currentData->m_bumps.size());
}

// The paint through the surface and its raw twin in each iteration, one
// after the other, with their times and ratio as counters.
void BM_PaintFloorOverlays(benchmark::State& state)
{
    OverlayScene& scene = SceneOf(static_cast<int>(state.range(0)));
    scene.m_BuildOverlays();
    tarvex_bench::RawPaintCapture capture(scene.surface);
    scene.m_Paint(capture);
    if (capture.m_primitives.empty())
        state.SkipWithError("the paint drew nothing");
    tarvex_bench::RawCairoPainter raw(tarvex_bench::kViewWidth, tarvex_bench::kViewHeight);
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the text layouts.
    scene.m_Paint(scene.surface);
    raw.m_Paint(capture.m_primitives);
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePaired(
        state, [&] { scene.m_Paint(scene.surface); }, [&] { raw.m_Paint(capture.m_primitives); });
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    tarvex_bench::ReportPaired(state, times, "surface_ms");
    state.counters["primitives"] = static_cast<double>(capture.m_primitives.size());
    state.counters["untwinned"] = capture.m_untwinned;
}

} // namespace

BENCHMARK(BM_BuildFloorOverlays)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFloorOverlays)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
