// Dragging a corner shared by three rooms over generated floors of 200, 800
// and 3200 rooms of 4000 x 3000 in rows of 20 (meshes from the rooms'
// corners; one room of the second row left out, so that the corner at its
// top left is shared by the three rooms around the gap), open in a headless
// editor: one pointer move of the drag (the solver, the moved-edge tests and
// the trial of the move). In the same run a raw twin moves the corner in the
// three faces' outlines and tests their sides for crossings. The counters
// give microseconds per move, per raw move and their ratio. The parts of a
// move (the solver, the moved-edge test, the trial) are timed apart, the
// trial also on a copy of the whole floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/CRealLine.h"
#include "drawing/CQVRMapping.h"
#include "editor/mesh/MeshDragVertex.h"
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
using Tarvex::editor::mesh_editor::drag_vertex::MeshDragVertex;

constexpr int s_vertexDragRowLength = 20;
// The room left out: the middle of the second row.
constexpr int s_vertexDragGap = s_vertexDragRowLength + s_vertexDragRowLength / 2;

struct VertexDragServiceHolder {
    MeshService service;
};

struct VertexDragFloor : VertexDragServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<MeshVertex> corner;

    explicit VertexDragFloor(int rooms) : tarvex_test::FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        tarvex_bench::BuildRoomGridMesh(*this, *floor, rooms, s_vertexDragRowLength, s_vertexDragGap);
        Mesh& mesh = *floor->m_mesh;
        const CRealPoint gapCorner((s_vertexDragGap % s_vertexDragRowLength) * 4000.0,
                                   (s_vertexDragGap / s_vertexDragRowLength) * 3000.0);
        for (const auto& vertex : mesh.m_vertices)
            if (std::abs(vertex->m_point.m_x - gapCorner.m_x) < 0.5 && std::abs(vertex->m_point.m_y - gapCorner.m_y) < 0.5)
                corner = vertex;

        plan->m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editor.m_RunEvent();
        plan->m_mapping.m_SetScales(0.1, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan->m_mapping.m_planCentre = CMPoint();
        editor.m_undoEnabled = false;
        Tarvex::editor::InstallMeshEditor(editor);
    }
    ~VertexDragFloor()
    {
        editor.m_ClearTracker();
        editor.m_data.reset();
        plan->m_services.host = nullptr;
    }
    VertexDragFloor(const VertexDragFloor&) = delete;
    VertexDragFloor& operator=(const VertexDragFloor&) = delete;
};

bool VertexDragSidesCross(const CRealPoint& a, const CRealPoint& b, const CRealPoint& c, const CRealPoint& d)
{
    const CRealLine first(a, b - a);
    const CRealLine second(c, d - c);
    CRealPoint at;
    if (!first.m_Intersect(second, at))
        return false;
    const double t = first.m_DistanceAlong(at);
    const double u = second.m_DistanceAlong(at);
    return t > 0.1 && t < first.m_Length() - 0.1 && u > 0.1 && u < second.m_Length() - 0.1;
}

// The raw twin: the corner moved in the outlines of the faces at it, and
// every two sides of those outlines tested for a crossing.
double RawVertexMove(const std::vector<std::vector<CRealPoint>>& outlines, const CRealPoint& from, const CRealPoint& to)
{
    const auto t0 = tarvex_bench::ThreadClock::now();
    int crossings = 0;
    std::vector<CRealPoint> sides;
    for (const auto& outline : outlines)
        for (const CRealPoint& p : outline)
            sides.push_back(std::abs(p.m_x - from.m_x) < 0.001 && std::abs(p.m_y - from.m_y) < 0.001 ? to : p);
    std::size_t start = 0;
    std::vector<std::pair<CRealPoint, CRealPoint>> segments;
    for (const auto& outline : outlines) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i)
            segments.emplace_back(sides[start + i], sides[start + (i + 1) % n]);
        start += n;
    }
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j)
            crossings += VertexDragSidesCross(segments[i].first, segments[i].second, segments[j].first,
                                              segments[j].second)
                ? 1
                : 0;
    benchmark::DoNotOptimize(crossings);
    return std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
}

void BM_VertexDragMove(benchmark::State& state)
{
    VertexDragFloor floor(static_cast<int>(state.range(0)));
    if (!floor.corner) {
        state.SkipWithError("no corner at the gap");
        return;
    }
    const CRealPoint start = floor.corner->m_point;
    MeshDragVertex tracker(floor.corner, CMPoint(static_cast<int32_t>(start.m_x), static_cast<int32_t>(start.m_y)),
                           floor.plan->m_GetThicknesses(), floor.plan->m_mapping);
    std::vector<std::vector<CRealPoint>> outlines;
    for (MeshFace* face : floor.floor->m_mesh->m_GetFacesAtVertex(floor.corner.get()))
        outlines.push_back(face->m_GetVertexPoints());
    if (outlines.size() != 3) {
        state.SkipWithError("the corner is not shared by three rooms");
        return;
    }
    double step = 0.0;
    double raw = 0.0;
    int accepted = 0;
    int i = 0;
    for (auto _ : state) {
        // Into the gap, 230 to 730 across and 170 to 670 down.
        const CMPoint target(static_cast<int32_t>(start.m_x) + 230 + 100 * (i % 6),
                             static_cast<int32_t>(start.m_y) + 170 + 100 * ((i + 3) % 6));
        ++i;
        const auto t0 = tarvex_bench::ThreadClock::now();
        tracker.m_OnTrackerMouseMove(floor.editor, floor.plan->m_mapping, target);
        step += std::chrono::duration<double>(tarvex_bench::ThreadClock::now() - t0).count();
        if (std::abs(tracker.m_GetCurrentPoint().m_x - start.m_x) > 0.5)
            ++accepted;
        raw += RawVertexMove(outlines, start, CRealPoint(target.m_x, target.m_y));
    }
    if (accepted == 0)
        state.SkipWithError("no move was accepted");
    const double runs = static_cast<double>(state.iterations());
    state.counters["move_us"] = step / runs * 1e6;
    state.counters["raw_us"] = raw / runs * 1e6;
    state.counters["move_per_raw"] = raw > 0.0 ? step / raw : 0.0;
}

// For comparison: the trial alone, on the faces around the corner (what a
// move runs) and on a copy of the whole floor.
void BM_VertexDragTrial(benchmark::State& state)
{
    VertexDragFloor floor(static_cast<int>(state.range(0)));
    const bool whole = state.range(1) != 0;
    if (!floor.corner) {
        state.SkipWithError("no corner at the gap");
        return;
    }
    const CRealPoint start = floor.corner->m_point;
    MeshDragVertex tracker(floor.corner, CMPoint(static_cast<int32_t>(start.m_x), static_cast<int32_t>(start.m_y)),
                           floor.plan->m_GetThicknesses(), floor.plan->m_mapping);
    int accepted = 0;
    int i = 0;
    for (auto _ : state) {
        const CRealPoint target(start.m_x + 230 + 100 * (i % 6), start.m_y + 170 + 100 * ((i + 3) % 6));
        ++i;
        const bool ok = whole ? Tarvex::editor::mesh_editor::drag_vertex::VertexMoveTrial::TryOnWholeCopy(
                                    tracker.m_GetMeshCopy(), tracker.m_GetVertexIndex(), target)
                              : tracker.m_GetTrial().m_Try(target);
        accepted += ok ? 1 : 0;
    }
    if (accepted == 0)
        state.SkipWithError("no trial passed");
}

// The solver alone, and the moved-edge tests over the whole edge list (the
// free function; a move tests only the edges whose boxes meet the moved
// edge), for the same moves.
void BM_VertexDragParts(benchmark::State& state)
{
    VertexDragFloor floor(static_cast<int>(state.range(0)));
    const bool solver = state.range(1) == 0;
    if (!floor.corner) {
        state.SkipWithError("no corner at the gap");
        return;
    }
    const CRealPoint start = floor.corner->m_point;
    MeshDragVertex tracker(floor.corner, CMPoint(static_cast<int32_t>(start.m_x), static_cast<int32_t>(start.m_y)),
                           floor.plan->m_GetThicknesses(), floor.plan->m_mapping);
    const auto& inputs = tracker.m_GetInputs();
    int i = 0;
    for (auto _ : state) {
        const CMPoint target(static_cast<int32_t>(start.m_x) + 230 + 100 * (i % 6),
                             static_cast<int32_t>(start.m_y) + 170 + 100 * ((i + 3) % 6));
        ++i;
        if (solver) {
            benchmark::DoNotOptimize(Tarvex::editor::mesh_editor::drag_vertex::SolveVertexDrag(target, inputs));
        } else {
            bool clear = true;
            for (const auto& edge : inputs.vertexEdges)
                clear = Tarvex::editor::mesh_editor::drag_vertex::IsMovedEdgeClear(
                            *inputs.mesh, *floor.corner, *edge, inputs.vertexEdges, CRealPoint(target.m_x, target.m_y))
                    && clear;
            benchmark::DoNotOptimize(clear);
        }
    }
}

BENCHMARK(BM_VertexDragParts)->ArgsProduct({{200, 800, 3200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexDragMove)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexDragTrial)->ArgsProduct({{200, 800, 3200}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
