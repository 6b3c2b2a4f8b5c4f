// One wall length typed on the number pad and entered
// (NormalWallNumberPad::m_ChangeWallSize with the pad open: the wall
// resized, its room and floor recalculated, the floor's mesh rebuilt keeping
// its data, the changed walls checked, the change marked) on generated floors
// of 200, 800 and 3200 rooms of 3900 x 2900 in rows of 20, each sharing its
// walls with its neighbours. The wall is the first room's outside top wall,
// typed alternately 3899 and 3900 long. In the same run the floor's rooms
// are only recalculated (CFloor::m_RecalculateRooms with the editor's room
// calculator). The counters give milliseconds per entry, per recalculation,
// and the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "editor/ActionQueue.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/menus/ItemMenus.h"
#include "editor/menus/WallSizeEntry.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"
#include "tests/benchmarks/ThreadTime.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "ui/CQVRIfcUI.h"

namespace {

constexpr int kRoomsPerRow = 20;

struct GridFloor : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();

    explicit GridFloor(int rooms)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        Tarvex::editor::InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        for (int r = 0; r < rooms; ++r)
            rectangle((r % kRoomsPerRow) * 4000, (r / kRoomsPerRow) * 3000, 3900, 2900);
        build();
        floor->m_CalcExtent(true);
        plan->m_SetCurrentRoom(floor->m_rooms.front());
    }
    ~GridFloor()
    {
        ui->m_DeleteNumberPad(editor);
        editor.m_data.reset();
    }
    GridFloor(const GridFloor&) = delete;
    GridFloor& operator=(const GridFloor&) = delete;

    void drainQueue()
    {
        std::shared_ptr<CAction> action;
        while (editor.m_actionQueue->m_TryPopFront(action)) {
        }
    }
};

using Seconds = std::chrono::duration<double>;

void BM_WallSizeEnter(benchmark::State& state)
{
    GridFloor grid(static_cast<int>(state.range(0)));
    const std::shared_ptr<CNormalWall> wall = grid.floor->m_rooms.front()->m_walls.front();
    Tarvex::editor::WallNormalClickSize::m_OpenNumberPad(grid.editor, wall);
    grid.drainQueue();
    double enterSeconds = 0.0;
    double recalcSeconds = 0.0;
    int32_t size = 3899;
    for (auto _ : state) {
        auto t0 = tarvex_bench::ThreadClock::now();
        Tarvex::editor::ui::NormalWallNumberPad::m_ChangeWallSize(grid.editor, wall, size);
        auto t1 = tarvex_bench::ThreadClock::now();
        enterSeconds += Seconds(t1 - t0).count();
        state.PauseTiming();
        grid.drainQueue();
        size = size == 3899 ? 3900 : 3899;
        const std::unique_ptr<Tarvex::RoomCalculator> calculator = grid.editor.m_CreateRoomCalculator();
        state.ResumeTiming();
        t0 = tarvex_bench::ThreadClock::now();
        grid.floor->m_RecalculateRooms(*calculator, false, grid.plan->m_mapping);
        t1 = tarvex_bench::ThreadClock::now();
        recalcSeconds += Seconds(t1 - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["enter_ms"] = 1000.0 * enterSeconds / n;
    state.counters["recalc_ms"] = 1000.0 * recalcSeconds / n;
    state.counters["ratio"] = recalcSeconds > 0.0 ? enterSeconds / recalcSeconds : 0.0;
    state.counters["length"] = wall->m_GetLength();
}

BENCHMARK(BM_WallSizeEnter)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
