// A one-edge change carried back to generated floors of 200, 800 and 3200
// rooms of 4000 x 3000 in rows of 20 (meshes from the rooms' corners): the
// outside wall of a room in the middle of the first row is dragged 300 out
// and, the next time, back in. Each change is made on a copy of the floor's
// mesh, matched with the floor, applied, cleaned up around the vertices it
// touched, the walls rebuilt with the items re-placed, and the spans
// applied. In the same run a raw twin moves the two vertices of the same
// edge of a second copy and recomputes the geometry of its face alone. The
// counters give microseconds of the thread's processor time per carry-back,
// per copy (made when a drag starts, with the floor's edge index; not part
// of the carry-back), per raw change, and the ratio of a carry-back to a raw
// change.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/RealGeometry.h"
#include "mesh/EdgeMatching.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
#include "mesh/MeshCopy.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/MeshService.h"
#include "mesh/WallMatching.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "tests/benchmarks/RoomGridMesh.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/support/FakeRoomUpdateHost.h"
#include "tests/support/PlanFixture.h"

namespace {

using namespace Tarvex::mesh;

constexpr int s_roomsPerRow = 20;

struct ServiceHolder {
    MeshService service;
};

struct EditedFloor : ServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;

    explicit EditedFloor(int rooms) : tarvex_test::FakePlan(&service)
    {
        floor = plan->m_AddFloor(0);
        tarvex_bench::BuildRoomGridMesh(*this, *floor, rooms, s_roomsPerRow);
        room = floor->m_rooms[s_roomsPerRow / 2];
    }

    // The room's outside edge running along the x axis.
    std::shared_ptr<MeshEdge> outsideEdge() const
    {
        for (const auto& edge : floor->m_mesh->m_FindFaceForRoom(room.get())->m_GetEdges())
            if (!edge->m_GetOpposite() && std::abs(edge->m_GetVector().m_y) < 0.001)
                return edge;
        return nullptr;
    }
};

// The edge's shift away from the face (its right side) by the distance.
CRealPoint Outward(const MeshEdge& edge, double distance)
{
    const CRealPoint v = edge.m_GetVector();
    return ScaledRealVector(CRealPoint(v.m_y, -v.m_x), distance);
}

void CarryBack(EditedFloor& floor, tarvex_test::FakeRoomUpdateHost& host, const std::shared_ptr<MeshEdge>& edge,
               const MeshCopy& copy)
{
    Mesh& mesh = *floor.floor->m_mesh;
    const StandardThicknesses thicknesses = floor.plan->m_GetThicknesses();
    const ItemSpans spans = CalculateItemsForDraggedEdges(host, mesh, *copy.m_mesh, edge, nullptr, thicknesses);
    const auto list = MatchFaceEdgesAfterEdgeDrag(mesh, *copy.m_mesh, *edge->m_GetFace(), edge);
    const auto face = edge->m_GetFace();
    std::vector<std::shared_ptr<MeshEdge>> made;
    std::vector<MeshVertex*> touched;
    ApplyEdgeCorrespondences(*floor.plan, list, made, thicknesses, &touched);
    mesh.m_CleanUpAfterEdit(face.get(), touched);
    mesh.m_RecalculateAroundVertices(touched, thicknesses);
    ApplyItemPositions(host, *floor.plan, mesh, *face, edge, nullptr, thicknesses,
                       CollectFacesAroundVertices(mesh, face.get(), touched));
    ApplyWallItemSpans(host, mesh, spans.m_wallItems);
    ApplyFreeItemSpans(host, mesh, spans.m_freeItems);
}

void BM_OneEdgeCarriedBack(benchmark::State& state)
{
    EditedFloor floor(static_cast<int>(state.range(0)));
    tarvex_test::FakeRoomUpdateHost host;
    MeshCopy twin = CopyMesh(*floor.floor->m_mesh);
    const StandardThicknesses thicknesses = floor.plan->m_GetThicknesses();
    double copySeconds = 0.0;
    double carrySeconds = 0.0;
    double rawSeconds = 0.0;
    double distance = 300.0;
    for (auto _ : state) {
        Mesh& mesh = *floor.floor->m_mesh;
        const auto edge = floor.outsideEdge();
        if (!edge) {
            state.SkipWithError("no outside edge");
            break;
        }
        const CRealPoint shift = Outward(*edge, distance);
        const auto t0 = tarvex_bench::ThreadClock::now();
        // What the drag makes when it starts: the floor's edge index, kept
        // until the change is carried back, and the copy.
        HeldMeshSearchIndex index(floor.floor->m_mesh);
        MeshCopy copy = CopyMesh(mesh);
        auto copyEdge = copy.m_mesh->m_edges[mesh.m_IndexOfEdge(edge.get())];
        copyEdge->m_start->m_point = copyEdge->m_start->m_point + shift;
        copyEdge->m_GetEndVertex()->m_point = copyEdge->m_GetEndVertex()->m_point + shift;
        const auto t1 = tarvex_bench::ThreadClock::now();
        CarryBack(floor, host, edge, copy);
        const auto t2 = tarvex_bench::ThreadClock::now();
        // The raw twin: the same edge of the twin moved, its face's geometry
        // recomputed.
        auto twinEdge = twin.m_mesh->m_edges[std::min(mesh.m_IndexOfEdge(edge.get()), twin.m_mesh->m_edges.size() - 1)];
        twinEdge->m_start->m_point = twinEdge->m_start->m_point + shift;
        twinEdge->m_GetEndVertex()->m_point = twinEdge->m_GetEndVertex()->m_point + shift;
        if (auto face = twinEdge->m_GetFace())
            CalculateFaceGeometry(*face, thicknesses);
        benchmark::ClobberMemory();
        const auto t3 = tarvex_bench::ThreadClock::now();
        // The drag's end drops the index, as it drops the copy.
        index.m_Release();
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        carrySeconds += std::chrono::duration<double>(t2 - t1).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        distance = -distance;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["carry_us"] = carrySeconds / runs * 1e6;
    state.counters["copy_us"] = copySeconds / runs * 1e6;
    state.counters["raw_us"] = rawSeconds / runs * 1e6;
    state.counters["carry_per_raw"] = rawSeconds > 0.0 ? carrySeconds / rawSeconds : 0.0;
}

BENCHMARK(BM_OneEdgeCarriedBack)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
