// The per-drag-event path of stairs on generated floors of 200, 800 and 3200
// rooms. One step of the flight-end handle of L-shaped stairs through their
// editor (the drag rule with its pull onto the room's walls, the segments
// rebuilt and the drawing for the floor reached made sure of), beside the
// segments built alone for the same stairs in the same iteration: the
// counters give both times and their ratio. And the realignment of the
// floor the stairs reach when they were dragged there: the floor moved, the
// plan refreshed (written and read back) and the view restored.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/items/stairs/StairShapes.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;
using tarvex_bench::ThreadMilliseconds;

tarvex_test::HeadlessOptions StairsEditorOptions()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, kViewWidth, kViewHeight);
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

// L-shaped stairs in a room of the given floor, from the room's top wall.
std::shared_ptr<Tarvex::RoomItemStairsNormal> AddStairs(CQVRData& plan, const std::shared_ptr<CRoom>& room)
{
    auto stairs = std::make_shared<Tarvex::RoomItemStairsNormal>(room, &plan, 0);
    stairs->m_id = plan.m_TakeItemId();
    stairs->m_SetWall(room->m_walls.front());
    stairs->m_absAnchor = room->m_walls.front()->m_start + CMPoint(2500, 0);
    stairs->m_controls = {CMPoint(0, 2000), CMPoint(-1200, 0)};
    stairs->m_size = 2000;
    stairs->m_depth = 1200;
    room->m_items.push_back(stairs);
    stairs->m_RecalculatePosition();
    stairs->m_RebuildParts();
    stairs->m_AddToFloorStairs();
    return stairs;
}

struct StairsScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<Tarvex::RoomItemStairsNormal> stairs;
    std::shared_ptr<Tarvex::editor::ItemHandle> handle;
    Tarvex::editor::RoomItemExtenderEditor* typeEditor = nullptr;

    explicit StairsScene(int rooms) : grid(rooms, false), editor(StairsEditorOptions())
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        plan.m_services.itemFactory = editor.m_GetData()->m_services.itemFactory;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        editor.m_state->m_viewPositioned = true;
        Tarvex::editor::InstallItemEditors(editor);
        stairs = AddStairs(plan, grid.currentRoom);
        typeEditor = &Tarvex::editor::GetItemEditor(editor, *stairs);
        handle = std::make_shared<Tarvex::editor::ItemHandle>(stairs, CMPoint(), 1);
    }
    ~StairsScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // The pointer along the first flight, alternating between two lengths.
    CMPoint m_Pointer(int64_t step) const { return stairs->m_absAnchor + CMPoint(-400, 1800 + int32_t(step % 2) * 400); }
    [[gnu::noinline]] void m_HandleStep(const CMPoint& pointer)
    {
        typeEditor->m_OnHandleDrag(editor, *handle, pointer);
    }
    [[gnu::noinline]] void m_BuildSegments()
    {
        Tarvex::StairShape built = Tarvex::BuildStairSegments(*stairs, stairs);
        benchmark::DoNotOptimize(built.segments.data());
    }
};

StairsScene& KeptScene(int rooms)
{
    static std::map<int, std::unique_ptr<StairsScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<StairsScene>(rooms);
    return *entry;
}

void BM_StairsHandleStep(benchmark::State& state)
{
    StairsScene& scene = KeptScene(static_cast<int>(state.range(0)));
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [&](int64_t n) { return scene.m_Pointer(n); }, [&](const CMPoint& p) { scene.m_HandleStep(p); },
        [&](const CMPoint&) { scene.m_BuildSegments(); });
    tarvex_bench::ReportPaired(state, times, "handle_ms", "segments_ms");
}

// The floor the stairs reach is the generated one; the stairs stand on a
// floor of one room before it.
struct RealignScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;

    explicit RealignScene(int rooms) : grid(rooms, false), editor(StairsEditorOptions())
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        plan.m_services.itemFactory = editor.m_GetData()->m_services.itemFactory;
        auto lower = plan.m_AddFloor(0);
        auto room = grid.addRectangle(*lower, 0, 0, 6000, 4000);
        AddStairs(plan, room);
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        editor.m_state->m_viewPositioned = true;
        Tarvex::editor::InstallItemEditors(editor);
    }
    ~RealignScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }
    // The stairs, found again: a refresh reads the plan back as new objects.
    std::shared_ptr<CRoomItem> m_Stairs() const
    {
        const auto& floor = editor.m_GetData()->m_floors.front();
        return floor->m_rooms.front()->m_items.back();
    }
};

void BM_StairsRealignmentRefresh(benchmark::State& state)
{
    RealignScene scene(static_cast<int>(state.range(0)));
    int64_t count = 0;
    double total = 0;
    for (auto _ : state) {
        const std::shared_ptr<CRoomItem> stairs = scene.m_Stairs();
        const CMPoint start = stairs->m_absAnchor;
        stairs->m_absAnchor = start + CMPoint(count++ % 2 == 0 ? 300 : -300, 0);
        const double begin = ThreadMilliseconds();
        Tarvex::editor::GetItemEditor(scene.editor, *stairs).m_OnDragEnded(scene.editor, *stairs, start);
        scene.editor.m_RunScheduledPasses();
        total += ThreadMilliseconds() - begin;
    }
    state.counters["refresh_ms"] = total / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_StairsHandleStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StairsRealignmentRefresh)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond)->Iterations(5);
