// Dragging a wall over generated floors of 200, 800 and 3200 rooms of 4000 x
// 3000 in rows of 20 (meshes from the rooms' corners), open in a headless
// editor: the press (the drag made: the copies of the mesh and each face's
// geometry), one pointer move (the new line and the faces' outlines) of a
// shared wall and of an outside wall, and the release (the new shape carried
// into the rooms; undo snapshots off). In the same run a raw twin translates
// the outlines of the two faces beside the edge. The counters give
// microseconds per step, per raw translation and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/mesh/MeshDragEdge.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/MeshService.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "tests/benchmarks/RoomGridMesh.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::mesh;
using Tarvex::editor::mesh_editor::drag_edge::MeshDragEdge;

constexpr int s_roomsPerRow = 20;

struct ServiceHolder {
    MeshService service;
};

struct DragFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;
    tarvex_test::HeadlessEditor editor;

    explicit DragFloor(int rooms) : tarvex_test::FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        tarvex_bench::BuildRoomGridMesh(*this, *floor, rooms, s_roomsPerRow);
        room = floor->m_rooms[s_roomsPerRow / 2];

        plan->m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editor.m_RunEvent();
        setMapping();
        editor.m_undoEnabled = false;
        Tarvex::editor::InstallMeshEditor(editor);
    }
    ~DragFloor()
    {
        editor.m_ClearTracker();
        editor.m_data.reset();
        plan->m_services.host = nullptr;
    }
    DragFloor(const DragFloor&) = delete;
    // 0.1 pixel per plan unit: the pixel snap reaches 20 plan units.
    void setMapping()
    {
        plan->m_mapping.m_SetScales(0.1, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan->m_mapping.m_planCentre = CMPoint();
    }
    DragFloor& operator=(const DragFloor&) = delete;

    // The room's edge along the x axis: the outside one (first row), or the
    // shared one across the room.
    std::shared_ptr<MeshEdge> edge(bool shared) const
    {
        for (const auto& e : floor->m_mesh->m_FindFaceForRoom(room.get())->m_GetEdges())
            if (std::abs(e->m_GetVector().m_y) < 0.001 && static_cast<bool>(e->m_GetOpposite()) == shared)
                return e;
        return nullptr;
    }
    std::shared_ptr<MeshDragEdge> press(const std::shared_ptr<MeshEdge>& pressed)
    {
        const CRealPoint middle = pressed->m_GetMidPoint();
        return std::make_shared<MeshDragEdge>(editor, pressed,
                                              CMPoint(static_cast<int32_t>(middle.m_x), static_cast<int32_t>(middle.m_y)),
                                              plan->m_GetThicknesses(), plan->m_mapping, editor.m_GetClientRect(),
                                              false, false);
    }
};

// The raw twin: the outlines of the faces beside the edge translated.
double RawTranslate(const MeshEdge& edge, const CRealPoint& shift)
{
    const auto t0 = tarvex_bench::ThreadClock::now();
    std::vector<std::vector<CRealPoint>> outlines;
    const std::shared_ptr<MeshEdge> opposite = edge.m_GetOpposite();
    for (const MeshEdge* e : {&edge, static_cast<const MeshEdge*>(opposite.get())})
        if (e)
            if (auto face = e->m_GetFace()) {
                std::vector<CRealPoint> points = face->m_GetVertexPoints();
                for (CRealPoint& p : points)
                    p = p + shift;
                outlines.push_back(std::move(points));
            }
    benchmark::DoNotOptimize(outlines);
    return std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
}

CRealPoint Outward(const MeshEdge& edge, double distance)
{
    const CRealPoint v = edge.m_GetVector();
    return ScaledRealVector(CRealPoint(v.m_y, -v.m_x), distance);
}

void Report(benchmark::State& state, double stepSeconds, double rawSeconds)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["step_us"] = stepSeconds / runs * 1e6;
    state.counters["raw_us"] = rawSeconds / runs * 1e6;
    state.counters["step_per_raw"] = rawSeconds > 0.0 ? stepSeconds / rawSeconds : 0.0;
}

void BM_EdgeDragPress(benchmark::State& state)
{
    DragFloor floor(static_cast<int>(state.range(0)));
    const auto edge = floor.edge(state.range(1) != 0);
    double step = 0.0;
    double raw = 0.0;
    for (auto _ : state) {
        const auto t0 = tarvex_bench::ThreadClock::now();
        auto tracker = floor.press(edge);
        step += std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
        if (!tracker->m_IsUsable()) {
            state.SkipWithError("the drag could not be prepared");
            break;
        }
        raw += RawTranslate(*edge, CRealPoint(0, 300));
    }
    Report(state, step, raw);
}

void BM_EdgeDragMove(benchmark::State& state)
{
    DragFloor floor(static_cast<int>(state.range(0)));
    const auto edge = floor.edge(state.range(1) != 0);
    auto tracker = floor.press(edge);
    tracker->m_ClearTouchHold();
    double step = 0.0;
    double raw = 0.0;
    int i = 0;
    for (auto _ : state) {
        // Out and in, by 200 to 700.
        const double distance = (i % 2 == 0 ? 1.0 : -1.0) * (200.0 + 100.0 * (i % 6));
        ++i;
        const CRealPoint target = edge->m_GetMidPoint() + Outward(*edge, distance);
        const auto t0 = tarvex_bench::ThreadClock::now();
        tracker->m_MoveEdgeTo(floor.editor, target);
        step += std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
        raw += RawTranslate(*edge, Outward(*edge, distance));
    }
    if (tracker->m_GetDraggedFace()->newOutline.empty())
        state.SkipWithError("no move was accepted");
    Report(state, step, raw);
}

void BM_EdgeDragRelease(benchmark::State& state)
{
    DragFloor floor(static_cast<int>(state.range(0)));
    const bool shared = state.range(1) != 0;
    double step = 0.0;
    double raw = 0.0;
    double distance = 300.0;
    if (!floor.floor->m_mesh->m_IsValid())
        state.SkipWithError("the generated floor's mesh is invalid");
    for (auto _ : state) {
        state.PauseTiming();
        // The release fits the view anew; each drag starts at the same scale.
        floor.setMapping();
        const auto edge = floor.edge(shared);
        if (!edge) {
            state.SkipWithError("no edge");
            break;
        }
        auto tracker = floor.press(edge);
        tracker->m_ClearTouchHold();
        const CRealPoint target = edge->m_GetMidPoint() + Outward(*edge, distance);
        tracker->m_MoveEdgeTo(floor.editor, target);
        distance = -distance;
        state.ResumeTiming();
        // The release alone, in a cycle without a pass of its own (the pass
        // of an event may recalculate the generated floor first).
        tarvex_test::HeadlessCycle cycle(floor.editor, false);
        const auto t0 = tarvex_bench::ThreadClock::now();
        const bool applied = tracker->OnTrackerMouseUp(
            cycle, floor.plan->m_mapping, CMPoint(static_cast<int32_t>(target.m_x), static_cast<int32_t>(target.m_y)));
        step += std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
        if (!applied) {
            state.SkipWithError("the release applied nothing");
            break;
        }
        raw += RawTranslate(*floor.edge(shared), CRealPoint(0, 300));
    }
    Report(state, step, raw);
}

BENCHMARK(BM_EdgeDragPress)->ArgsProduct({{200, 800, 3200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeDragMove)->ArgsProduct({{200, 800, 3200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeDragRelease)->ArgsProduct({{200, 800, 3200}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
