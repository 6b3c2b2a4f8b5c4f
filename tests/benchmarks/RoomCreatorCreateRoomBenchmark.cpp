// The paint preparation of the wall-by-wall room creator (below), and its
// "Create room" on generated floors of 200, 800 and 3200 rooms of
// 4000 x 3000 inside in rows of 20, an internal wall apart (so that neighbours share their walls), with real floor meshes: a
// room 1000 deep along the whole lower wall of a room of the last row, its
// corners laid on the walls' centre lines as the creator leaves them, is
// made (RoomCreatorFinish::CreateRoom: the room from its corners joined into
// the floor's mesh, the floor's pass and the mesh's checks). Each iteration
// takes another room of the last row (every second one, so the new rooms do
// not touch). In the same run, timed apart: the build of the floor's mesh
// from its rooms keeping its heat-loss sections (the step "Create room" took
// on top of the join before it kept the joined mesh), the creator's close
// (the floor's recalculation and the view) and the undo snapshot queued by
// the edit, what is bound to grow with the plan. Counters: milliseconds per
// create, per mesh build, per close and per snapshot; times are the
// thread's processor time.
// The second series makes its rooms one after another on the mesh each
// create leaves (as the editor keeps the joined mesh), without the build in
// between: its first create is the first on a mesh just built (as after an
// open) and pays the passes that start over a whole mesh; the counter
// create_after_first_ms gives the creates after it.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorFinish.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "render/DrawDataInEditor.h"
#include "tests/benchmarks/CreatorBenchmarkScene.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/editor/rooms/RealMeshCreatorScene.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;

constexpr int kRoomsPerRow = 20;
constexpr int32_t kWidth = 4000;
constexpr int32_t kDepth = 3000;
constexpr int kCreates = 10;

struct CreateScene : tarvex_test::RealMeshCreatorScene {
    int rows = 0;
    int made = 0;

    explicit CreateScene(int rooms)
    {
        rows = (rooms + kRoomsPerRow - 1) / kRoomsPerRow;
        for (int r = 0; r < rooms; ++r)
            addRectangle((r % kRoomsPerRow) * (kWidth + thickness), (r / kRoomsPerRow) * (kDepth + thickness), kWidth,
                         kDepth);
        buildMesh();
        Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
    }

    // A creator from scratch with the corners of a room 1000 deep below
    // the k-th room of the last row, along its whole lower wall.
    bool start(int k)
    {
        const size_t index = static_cast<size_t>((rows - 1) * kRoomsPerRow + (2 * k) % kRoomsPerRow);
        const auto& rooms = plan->m_GetCurrentFloor()->m_rooms;
        if (index >= rooms.size())
            return false;
        const auto wall = rooms[index]->m_walls[2];
        const CMPoint right = wall->m_start + CMPoint(thickness / 2, thickness / 2);
        const CMPoint left = wall->m_start + wall->m_vector + CMPoint(-thickness / 2, thickness / 2);
        return layOut({left, right, right + CMPoint(0, 1000 + thickness), left + CMPoint(0, 1000 + thickness)})
            != nullptr;
    }
};

CreateScene& KeptCreateScene(int rooms, bool buildBetween)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<CreateScene>> kept;
    auto& entry = kept[{rooms, buildBetween}];
    if (!entry)
        entry = std::make_unique<CreateScene>(rooms);
    return *entry;
}

void RunCreates(benchmark::State& state, bool buildBetween)
{
    CreateScene& scene = KeptCreateScene(static_cast<int>(state.range(0)), buildBetween);
    double create = 0;
    double afterFirst = 0;
    double build = 0;
    double close = 0;
    double snapshot = 0;
    int made = 0;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = scene.start(k++);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the creator did not start");
            return;
        }
        const auto creator = scene.held();
        const double t0 = tarvex_bench::ThreadMicroseconds();
        const auto room = RoomCreatorFinish::CreateRoom(scene.editor, *creator);
        const double t1 = tarvex_bench::ThreadMicroseconds();
        if (buildBetween)
            scene.floor->m_RebuildMeshKeepingData();
        const double t2 = tarvex_bench::ThreadMicroseconds();
        RoomCreator::m_CloseRoomCreator(creator, scene.editor);
        const double t3 = tarvex_bench::ThreadMicroseconds();
        scene.editor.m_RunScheduledPasses();
        const double t4 = tarvex_bench::ThreadMicroseconds();
        made += room ? 1 : 0;
        create += t1 - t0;
        if (k > 1)
            afterFirst += t1 - t0;
        build += t2 - t1;
        close += t3 - t2;
        snapshot += t4 - t3;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["create_ms"] = create / runs / 1e3;
    if (runs > 1)
        state.counters["create_after_first_ms"] = afterFirst / (runs - 1) / 1e3;
    if (buildBetween)
        state.counters["mesh_build_ms"] = build / runs / 1e3;
    state.counters["close_ms"] = close / runs / 1e3;
    state.counters["snapshot_ms"] = snapshot / runs / 1e3;
    state.counters["made"] = made / runs;
    state.counters["rooms"] = static_cast<double>(scene.plan->m_GetCurrentFloor()->m_rooms.size());
}

void BM_RoomCreatorCreateRoom(benchmark::State& state) { RunCreates(state, true); }

void BM_RoomCreatorCreateRoomOnKeptMesh(benchmark::State& state) { RunCreates(state, false); }

// The creator's paint preparation (RoomTools::m_PrepareRoomCreatorDraw) on
// the benchmarks' generated floors of 200, 800 and 3200 rooms, the creator
// started from a wall of the middle room with one corner drawn: into the
// same floor draw data every time (as when frames keep their draw data), and
// into new draw data made (untimed) before each preparation, as each full
// frame makes it today. Counters: milliseconds per preparation of each kind.
void BM_RoomCreatorPaintPreparation(benchmark::State& state)
{
    tarvex_bench::CreatorBenchmarkScene scene(static_cast<int>(state.range(0)));
    const auto& room = scene.floor->m_rooms[scene.floor->m_rooms.size() / 2];
    scene.creator = RoomCreator::m_CreateFromWall(scene.editor, room->m_walls[0], 2500, nullptr, false);
    InstallRoomCreator(scene.editor, scene.creator);
    scene.creator->m_OnFirstTap(scene.editor, room->m_walls[0]->m_start + CMPoint(2500, -50), nullptr);
    const CQVRMapping mapping = scene.plan->m_mapping;
    const auto keptData = std::make_shared<DrawDataInEditor>(*scene.plan);
    const auto kept = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(keptData->m_GetDrawDataForFloor(scene.floor));
    scene.tools->m_PrepareRoomCreatorDraw(scene.editor, kept.get(), mapping, true);
    double keptTime = 0;
    double freshTime = 0;
    for (auto _ : state) {
        const double t0 = tarvex_bench::ThreadMicroseconds();
        scene.tools->m_PrepareRoomCreatorDraw(scene.editor, kept.get(), mapping, true);
        const double t1 = tarvex_bench::ThreadMicroseconds();
        const auto freshData = std::make_shared<DrawDataInEditor>(*scene.plan);
        const auto fresh
            = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(freshData->m_GetDrawDataForFloor(scene.floor));
        const double t2 = tarvex_bench::ThreadMicroseconds();
        scene.tools->m_PrepareRoomCreatorDraw(scene.editor, fresh.get(), mapping, true);
        const double t3 = tarvex_bench::ThreadMicroseconds();
        keptTime += t1 - t0;
        freshTime += t3 - t2;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["kept_data_ms"] = keptTime / runs / 1e3;
    state.counters["new_data_ms"] = freshTime / runs / 1e3;
}

BENCHMARK(BM_RoomCreatorPaintPreparation)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RoomCreatorCreateRoom)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Iterations(kCreates)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RoomCreatorCreateRoomOnKeptMesh)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Iterations(kCreates)
    ->Unit(benchmark::kMillisecond);

} // namespace
