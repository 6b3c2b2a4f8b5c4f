// Per-drag-event steps of the door and window editors on generated floors of
// 200, 800 and 3200 rooms: one handle step of an angled bay (its layout and
// outline rebuilt) and one move step of a single door along its wall, each
// through the type's own editor and, in the same iteration, through the base
// editor on the same item; the counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/RealItemCreator.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

// Times door and bay drag steps by running the same step on the same item through two editors, the
// item's own and a plain base editor, so that the difference between the two times comes from the
// editor alone. A scene puts the grid's plan into a headless editor, hangs both items on the
// current room's first wall and keeps the editors found for them. Scenes are kept per room count
// and shared by both benchmarks, so the items carry their state from one step, and one run, to the
// next.
tarvex_test::HeadlessOptions OpeningEditorOptions()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, tarvex_bench::kViewWidth, tarvex_bench::kViewHeight);
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

struct OpeningScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CWall> wall;
    std::shared_ptr<CRoomItem> door;
    std::shared_ptr<CRoomItem> bay;
    std::shared_ptr<Tarvex::editor::ItemHandle> bayHandle;
    // Not owned: the addresses of the editors that GetItemEditor returns by reference.
    Tarvex::editor::RoomItemExtenderEditor* doorEditor = nullptr;
    Tarvex::editor::RoomItemExtenderEditor* bayEditor = nullptr;
    Tarvex::editor::ItemEditorBase baseEditor;

    explicit OpeningScene(int rooms) : grid(rooms, false), editor(OpeningEditorOptions())
    {
        CQVRData& plan = *grid.plan;
        // The host comes from the data the editor started with, so it has to be read before the
        // next line replaces that data.
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        // Set after the event has run, so that this mapping is the one m_MoveStep hands to
        // m_FitItemToWall.
        plan.m_mapping = grid.fitMapping;
        Tarvex::editor::InstallItemEditors(editor);
        const auto room = grid.currentRoom;
        wall = room->m_walls.front();
        Tarvex::RealItemCreator creator(wall);
        door = creator.m_CreateDoorSingle(0);
        door->m_onSide = 1000;
        door->m_size = 762;
        door->m_depth = 762;
        bay = creator.m_CreateWindowAngledBay();
        bay->m_onSide = wall->m_GetRealSize() / 2;
        bay->m_size = 1800;
        bay->m_depth = 600;
        for (const auto& item : {door, bay}) {
            room->m_items.push_back(item);
            item->m_RecalculatePosition();
        }
        doorEditor = &Tarvex::editor::GetItemEditor(editor, *door);
        bayEditor = &Tarvex::editor::GetItemEditor(editor, *bay);
        bayEditor->m_RebuildDrawing(editor, bay);
        bayHandle = Tarvex::editor::GetItemHandles(editor).m_FindHandle(*bay, 1);
    }
    // The grid is declared before the editor and so outlives it; the plan gives up the host it
    // borrowed from the editor before the editor goes.
    ~OpeningScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // Alternates between two points 300 apart, so that consecutive steps differ: step 0 gives the
    // wall's start plus (1200, 40), step 1 plus (1500, 40).
    CMPoint m_Pointer(int64_t step) const { return wall->m_start + CMPoint(1200 + int32_t(step % 2) * 300, 40); }

    [[gnu::noinline]] void m_MoveStep(Tarvex::editor::RoomItemExtenderEditor& typeEditor, const CMPoint& pointer)
    {
        typeEditor.m_MoveToPoint(*door, pointer, pointer);
        typeEditor.m_FitItemToWall(editor, *door, editor.m_GetData()->m_mapping);
        typeEditor.m_RebuildDrawing(editor, door);
    }
    [[gnu::noinline]] void m_HandleStep(Tarvex::editor::RoomItemExtenderEditor& typeEditor, const CMPoint& pointer)
    {
        // Size and place are put back first, so that the drags do not add up and both editors
        // start from a centred bay 1800 wide.
        bay->m_size = 1800;
        bay->m_onSide = wall->m_GetRealSize() / 2;
        // With the pointer at the wall's start plus (1200, 40), the handle is dragged to the bay's
        // position plus (2300, 40). Without a handle the step only rebuilds the drawing.
        if (bayHandle)
            typeEditor.m_OnHandleDrag(editor, *bayHandle, bay->m_position + CMPoint(1100, 0) + (pointer - wall->m_start));
        typeEditor.m_RebuildDrawing(editor, bay);
    }
};

OpeningScene& KeptOpeningScene(int rooms)
{
    // The library may call a benchmark function several times to settle its iteration count; the
    // map keeps the floor from being generated again each time.
    static std::map<int, std::unique_ptr<OpeningScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<OpeningScene>(rooms);
    return *entry;
}

template <typename Own, typename Base>
void MeasureAgainstBase(benchmark::State& state, OpeningScene& scene, Own own, Base base, const char* name)
{
    // The point is made from the step number in a callback of its own, apart from the two timed
    // ones.
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [&](int64_t n) { return scene.m_Pointer(n); }, [&](const CMPoint& p) { own(p); },
        [&](const CMPoint& p) { base(p); });
    tarvex_bench::ReportPaired(state, times, name, "base_ms");
}

void BM_DoorMoveStep(benchmark::State& state)
{
    OpeningScene& scene = KeptOpeningScene(static_cast<int>(state.range(0)));
    MeasureAgainstBase(
        state, scene, [&](const CMPoint& p) { scene.m_MoveStep(*scene.doorEditor, p); },
        [&](const CMPoint& p) { scene.m_MoveStep(scene.baseEditor, p); }, "door_ms");
}

void BM_BayHandleStep(benchmark::State& state)
{
    OpeningScene& scene = KeptOpeningScene(static_cast<int>(state.range(0)));
    MeasureAgainstBase(
        state, scene, [&](const CMPoint& p) { scene.m_HandleStep(*scene.bayEditor, p); },
        [&](const CMPoint& p) { scene.m_HandleStep(scene.baseEditor, p); }, "bay_ms");
}

} // namespace

// The unit applies to the library's own time columns, not to the counters.
BENCHMARK(BM_DoorMoveStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BayHandleStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
