// One hover move of a new item's ghost, as the ghost tracker runs it while a
// single door is being added: the probe door made through the catalogue
// entry's creator, the wall under the pointer found by the door's editor,
// and the door as it would stand there made and set up; on generated floors
// of 200, 800 and 3200 rooms. Beside it, in the same iteration, the raw twin
// projects the pointer onto each wall line of the current room and takes
// the nearest; the counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

#include "core/CMLine.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/GhostTracker.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

tarvex_test::HeadlessOptions GhostEditorOptions()
{
    tarvex_test::HeadlessOptions options;
    options.clientRect = CMRect(0, 0, kViewWidth, kViewHeight);
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

struct GhostScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<Tarvex::editor::CatalogueTools> tools;
    std::shared_ptr<Tarvex::editor::GhostTracker> ghost;
    std::unique_ptr<tarvex_test::HeadlessCycle> cycle;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CWall> wall;
    int32_t rawOnSide = 0;

    explicit GhostScene(int rooms) : grid(rooms, false), editor(GhostEditorOptions())
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        Tarvex::editor::InstallItemEditors(editor);
        tools = Tarvex::editor::InstallCatalogueTools(editor, nullptr);
        room = grid.currentRoom;
        plan.m_SetCurrentRoom(room);
        wall = room->m_walls.front();
        const auto entry = Tarvex::editor::FindCatalogueEntry(tools->m_GetCatalogue(), "door_single.png");
        editor.m_state->m_addingByShortcut = true;
        tools->m_GetAdder().m_AddItemUsingSettings(editor, entry);
        ghost = std::make_shared<Tarvex::editor::GhostTracker>(editor, entry, -1);
        editor.m_SetTracker(ghost);
        cycle = std::make_unique<tarvex_test::HeadlessCycle>(editor, false);
    }
    ~GhostScene()
    {
        cycle.reset();
        editor.m_ClearTracker();
        ghost.reset();
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // The pointer over the current room's first wall, a little inside the
    // room, alternating along it.
    CMPoint m_Pointer(int64_t step) const
    {
        return wall->m_start + CMPoint(1200 + int32_t(step % 2) * 600, 40);
    }
    [[gnu::noinline]] void m_HoverStep(const CMPoint& pointer)
    {
        ghost->m_OnTrackerHover(*cycle, pointer);
        benchmark::DoNotOptimize(ghost->m_ghostItem.get());
    }
    // The raw twin: the nearest wall line of the current room and the
    // position along it.
    [[gnu::noinline]] void m_RawStep(const CMPoint& pointer)
    {
        double best = std::numeric_limits<double>::max();
        for (const auto& candidate : room->m_walls) {
            const CMLine line = candidate->m_GetLine();
            const double length = std::hypot(double(line.m_direction.m_x), double(line.m_direction.m_y));
            if (length <= 0)
                continue;
            const double along = ((double(pointer.m_x) - line.m_origin.m_x) * line.m_direction.m_x
                                  + (double(pointer.m_y) - line.m_origin.m_y) * line.m_direction.m_y)
                / length;
            const double across = std::fabs((double(pointer.m_x) - line.m_origin.m_x) * line.m_direction.m_y
                                            - (double(pointer.m_y) - line.m_origin.m_y) * line.m_direction.m_x)
                / length;
            if (along >= 0 && along <= length && across < best) {
                best = across;
                rawOnSide = int32_t(along);
            }
        }
        benchmark::DoNotOptimize(rawOnSide);
    }
};

GhostScene& KeptGhostScene(int rooms)
{
    static std::map<int, std::unique_ptr<GhostScene>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<GhostScene>(rooms);
    return *entry;
}

void BM_GhostHoverMove(benchmark::State& state)
{
    GhostScene& scene = KeptGhostScene(static_cast<int>(state.range(0)));
    const tarvex_bench::PairedTimes times = tarvex_bench::TimePairedOver(
        state, [&](int64_t n) { return scene.m_Pointer(n); }, [&](const CMPoint& p) { scene.m_HoverStep(p); },
        [&](const CMPoint& p) { scene.m_RawStep(p); });
    if (!scene.ghost->m_ghostItem)
        state.SkipWithError("the ghost found no wall");
    tarvex_bench::ReportPaired(state, times, "hover_ms");
}

} // namespace

BENCHMARK(BM_GhostHoverMove)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
