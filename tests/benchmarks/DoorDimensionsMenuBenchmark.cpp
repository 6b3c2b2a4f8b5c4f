// Opening a door's dimensions menu (and, beside it, the door's main menu) on
// generated floors of 200, 800 and 3200 rooms with three single doors each,
// in the headless editor with the item editors and the item menus: the menu
// is made, its rows built (the recent widths and heights gathered from
// every door of the plan) and put in the editor's menu slot. Thread
// processor time per opening.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/DimensionsMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "model/CRoom.h"
#include "model/items/RealItemCreator.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using namespace Tarvex::editor;
using tarvex_bench::ThreadMilliseconds;

// A generated floor opened in a headless editor, three single doors on the
// walls of every room, widths and heights varying from door to door.
struct DoorScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    std::shared_ptr<CRoomItem> door;

    explicit DoorScene(int rooms) : grid(rooms), cycle(editor, false)
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        int n = 0;
        for (const auto& room : grid.floor->m_rooms)
            for (std::size_t wall = 0; wall < 3 && wall < room->m_walls.size(); ++wall) {
                Tarvex::RealItemCreator creator(room->m_walls[wall]);
                auto item = creator.m_CreateDoorSingle(0);
                item->m_room = room;
                item->m_onSide = 1200;
                item->m_size = 686 + 38 * (n % 7);
                item->m_actualHeight = n % 3 == 0 ? 0 : 1981 + 51 * (n % 4);
                item->m_id = plan.m_TakeItemId();
                item->m_RecalculatePosition();
                room->m_items.push_back(item);
                ++n;
            }
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        grid.floor->m_currentRoom = grid.currentRoom;
        InstallItemEditors(editor);
        InstallItemMenus(editor);
        editor.m_RunEvent();
        door = grid.currentRoom->m_items.front();
    }
    ~DoorScene()
    {
        editor.m_CloseItemMenu();
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    [[gnu::noinline]] void m_OpenDimensions() { RoomItemDimensionsMenu::OpenDimensionsMenu(door).RunAction(cycle); }
    [[gnu::noinline]] void m_OpenMain() { editor.m_GetItemMenuServices().m_OpenItemMenu(editor, door); }
    std::size_t m_Rows() const { return editor.m_itemMenu ? editor.m_itemMenu->m_menu->m_rows.size() : 0; }
};

DoorScene& Kept(int rooms)
{
    static std::map<int, std::unique_ptr<DoorScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<DoorScene>(rooms);
    return *entry;
}

// Times one opening by the scene's member, after one untimed opening.
void TimeOpening(benchmark::State& state, void (DoorScene::*open)())
{
    DoorScene& scene = Kept(static_cast<int>(state.range(0)));
    (scene.*open)();
    if (scene.m_Rows() < 8) {
        state.SkipWithError("the menu did not open");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double t0 = ThreadMilliseconds();
        (scene.*open)();
        total += ThreadMilliseconds() - t0;
    }
    state.counters["thread_ms"] = total / double(state.iterations());
    state.counters["rows"] = double(scene.m_Rows());
}

void BM_OpenDoorDimensionsMenu(benchmark::State& state) { TimeOpening(state, &DoorScene::m_OpenDimensions); }
void BM_OpenDoorMainMenu(benchmark::State& state) { TimeOpening(state, &DoorScene::m_OpenMain); }

BENCHMARK(BM_OpenDoorDimensionsMenu)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDoorMainMenu)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
