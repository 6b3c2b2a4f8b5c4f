// The release of a room move or of QuickDraw: a room made from its outline
// and joined into the floor's mesh (RoomEditor::m_CreateRoomFromOutline)
// beside generated floors of 200, 800 and 3200 rooms of 3900 x 2900 in rows
// of 20, each sharing its walls with its neighbours, into the gap one room
// of the middle row leaves. In the same run the same room, given walls at
// the same corners, is only added as a face of the floor's mesh
// (AddRoomToFloorMesh). Each iteration takes the new room out again
// (untimed). The counters give milliseconds per room from the outline, per
// face added, and the ratio of the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/mesh/MeshEditor.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"

namespace {

constexpr int kRoomsPerRow = 20;
constexpr int32_t kPitchX = 4000;
constexpr int32_t kPitchY = 3000;
constexpr int32_t kWidth = 3900;
constexpr int32_t kDepth = 2900;

struct OutlineFloor : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::vector<CRealPoint> points;
    std::vector<CRealPoint> corners;

    explicit OutlineFloor(int rooms)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallMeshEditor(editor);
        Tarvex::editor::InstallItemEditors(editor);
        const int rows = (rooms + kRoomsPerRow - 1) / kRoomsPerRow;
        const int gap = (rows / 2) * kRoomsPerRow + kRoomsPerRow / 2;
        for (int r = 0; r < rooms; ++r) {
            const int32_t x = (r % kRoomsPerRow) * kPitchX;
            const int32_t y = (r / kRoomsPerRow) * kPitchY;
            if (r == gap) {
                // The gap's wall corners, and its face's half an internal
                // wall further out.
                for (const auto& [cx, cy] : {std::pair{x, y}, std::pair{x + kWidth, y},
                                             std::pair{x + kWidth, y + kDepth}, std::pair{x, y + kDepth}}) {
                    corners.emplace_back(cx, cy);
                    points.emplace_back(cx + (cx == x ? -50 : 50), cy + (cy == y ? -50 : 50));
                }
                continue;
            }
            rectangle(x, y, kWidth, kDepth);
        }
        build();
    }
    ~OutlineFloor() { editor.m_data.reset(); }
    OutlineFloor(const OutlineFloor&) = delete;
    OutlineFloor& operator=(const OutlineFloor&) = delete;

    void takeOut(const std::shared_ptr<CRoom>& room)
    {
        if (!room)
            return;
        if (const auto face = mesh().m_FindFaceForRoom(room.get()))
            mesh().m_RemoveFace(face.get());
        std::erase(floor->m_rooms, room);
    }
    // A room with walls at the gap's corners, not yet in the mesh.
    std::shared_ptr<CRoom> walledRoom()
    {
        const auto room = floor->m_NewRoom();
        for (const CRealPoint& corner : corners)
            if (const auto wall = room->m_AppendWall(plan->m_services.itemFactory, room))
                wall->m_start = CMPoint(static_cast<int32_t>(corner.m_x), static_cast<int32_t>(corner.m_y));
        room->m_mainWall = room->m_walls.front();
        room->m_LinkWalls();
        room->m_CalcWallVectors();
        return room;
    }
};

using Seconds = std::chrono::duration<double>;

void BM_RoomFromOutline(benchmark::State& state)
{
    OutlineFloor floor(static_cast<int>(state.range(0)));
    const std::vector<int32_t> sizes(floor.corners.size(), 0);
    double outlineSeconds = 0.0;
    double faceSeconds = 0.0;
    int made = 0;
    for (auto _ : state) {
        auto t0 = tarvex_bench::ThreadClock::now();
        const auto room = Tarvex::editor::RoomEditor::m_CreateRoomFromOutline(floor.editor, *floor.floor, floor.points,
                                                                              floor.corners, sizes);
        auto t1 = tarvex_bench::ThreadClock::now();
        outlineSeconds += Seconds(t1 - t0).count();
        made += room ? 1 : 0;
        state.PauseTiming();
        floor.takeOut(room);
        const auto plain = floor.walledRoom();
        state.ResumeTiming();
        t0 = tarvex_bench::ThreadClock::now();
        const auto face = Tarvex::mesh::AddRoomToFloorMesh(plain, floor.plan->m_GetThicknesses());
        t1 = tarvex_bench::ThreadClock::now();
        faceSeconds += Seconds(t1 - t0).count();
        benchmark::DoNotOptimize(face);
        state.PauseTiming();
        floor.takeOut(plain);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["outline_ms"] = 1000.0 * outlineSeconds / n;
    state.counters["face_ms"] = 1000.0 * faceSeconds / n;
    state.counters["ratio"] = faceSeconds > 0.0 ? outlineSeconds / faceSeconds : 0.0;
    state.counters["made"] = made / n;
}

BENCHMARK(BM_RoomFromOutline)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
