// One step of a door's drag along its wall and one step of a drag of its far
// end's handle, through the base item editor as the trackers run them, on
// generated floors of 200, 800 and 3200 rooms. The drag step moves the door
// to the pointer, fits it to its wall, places it again (its display list)
// and prepares it for the frame; the handle step widens the door, keeps it
// on its wall and places it again. Beside each, in the same iteration, the
// raw twin projects the pointer onto the wall line and sets the position;
// the counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

tarvex_test::HeadlessOptions DragEditorOptions()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, kViewWidth, kViewHeight);
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

struct DragScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CRoomItem> door;
    std::shared_ptr<CWall> wall;
    std::shared_ptr<Tarvex::editor::ItemHandle> handle;
    Tarvex::editor::RoomItemExtenderEditor* typeEditor = nullptr;

    explicit DragScene(int rooms) : grid(rooms, false), editor(DragEditorOptions())
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        Tarvex::editor::InstallItemEditors(editor);
        const auto room = grid.currentRoom;
        wall = room->m_walls.front();
        Tarvex::editor::ItemFactoryForTarvex factory(editor);
        door = factory.m_CreateItemOnWall(editor.m_GetItemContext(), 6, 0, "", wall,
                                          wall->m_start + CMPoint(wall->m_GetRealSize() / 2, 0));
        room->m_items.push_back(door);
        door->m_RecalculatePosition();
        typeEditor = &Tarvex::editor::GetItemEditor(editor, *door);
        Tarvex::editor::ItemHandleMap& handles = Tarvex::editor::GetItemHandles(editor);
        handles.m_UpdateHandles(editor, door, {{CMPoint(door->m_size / 2, 0), 1}});
        handle = handles.m_FindHandle(*door, 1);
    }
    ~DragScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // The pointer over the wall, a little inside the room, alternating.
    CMPoint m_Pointer(int64_t step) const
    {
        return wall->m_start + CMPoint(1200 + int32_t(step % 2) * 600, 40);
    }
    [[gnu::noinline]] void m_DragStep(const CMPoint& pointer)
    {
        const CQVRMapping& mapping = editor.m_GetData()->m_mapping;
        typeEditor->m_MoveToPoint(*door, pointer, pointer);
        typeEditor->m_FitItemToWall(editor, *door, mapping);
        typeEditor->m_RebuildDrawing(editor, door);
        Tarvex::editor::PrepareDraggedItem(editor, door, false);
    }
    [[gnu::noinline]] void m_HandleStep(const CMPoint& pointer)
    {
        door->m_onSide = 2000;
        door->m_size = 762;
        typeEditor->m_OnHandleDrag(editor, *handle, pointer + CMPoint(1600, 0));
    }
    // The raw twin: the pointer projected onto the wall line sets the position.
    [[gnu::noinline]] void m_RawStep(const CMPoint& pointer)
    {
        door->m_onSide = wall->m_GetLine().m_DistanceAlong(pointer);
        benchmark::DoNotOptimize(door->m_onSide);
    }
};

DragScene& KeptDragScene(int rooms)
{
    static std::map<int, std::unique_ptr<DragScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<DragScene>(rooms);
    return *entry;
}

template <typename Step> void Measure(benchmark::State& state, DragScene& scene, Step step, const char* name)
{
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [&](int64_t n) { return scene.m_Pointer(n); }, [&](const CMPoint& p) { step(p); },
        [&](const CMPoint& p) { scene.m_RawStep(p); });
    tarvex_bench::ReportPaired(state, times, name);
}

void BM_DoorDragStep(benchmark::State& state)
{
    DragScene& scene = KeptDragScene(static_cast<int>(state.range(0)));
    Measure(state, scene, [&](const CMPoint& pointer) { scene.m_DragStep(pointer); }, "drag_ms");
}

void BM_DoorHandleStep(benchmark::State& state)
{
    DragScene& scene = KeptDragScene(static_cast<int>(state.range(0)));
    Measure(state, scene, [&](const CMPoint& pointer) { scene.m_HandleStep(pointer); }, "handle_ms");
}

} // namespace

BENCHMARK(BM_DoorDragStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoorHandleStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
