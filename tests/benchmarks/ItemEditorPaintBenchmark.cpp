// A frame's room items painted through their item editors on the Cairo
// surface, for generated floors of 200, 800 and 3200 rooms (a grid built
// through the model and the mesh) with a door, a window and a radiator on
// the walls of each room, the whole floor fitted into 1920 x 1080. Items are
// painted as the frame paints them: under the plan transform, each through
// the editor's item painter (its type editor replaying its display list
// through the meta-item editors). Beside it, in the same iteration, the raw
// twin draws the same primitives (taken down once) with plain Cairo calls;
// the counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "drawing/ScopedDrawingTransform.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemEditorServices.h"
#include "editor/items/ItemEditors.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "render/ItemPainter.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/ItemPaintTwin.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

struct ItemScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::vector<std::shared_ptr<CRoomItem>> items;

    explicit ItemScene(int rooms)
        : grid(rooms, false),
          editor(tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)),
          cycle(editor, false),
          surface(&cycle, grid.fitMapping, kViewWidth, kViewHeight, nullptr, nullptr, tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight))
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        editor.m_RunEvent();
        plan.m_mapping = grid.fitMapping;
        surface.m_SetMapping(plan.m_mapping);
        Tarvex::editor::InstallItemEditors(editor);
        for (const auto& room : grid.floor->m_rooms) {
            const auto& walls = room->m_walls;
            std::vector<std::shared_ptr<CRoomItem>> made{
                std::make_shared<CRoomItemDoorSingle>(walls[0]), std::make_shared<CRoomItemWindowNormal>(walls[1]),
                std::make_shared<CRoomItemRadiator>(room, &plan, 0)};
            made[2]->m_wall = walls[2];
            for (auto& item : made) {
                item->m_room = room;
                item->m_id = plan.m_TakeItemId();
                item->m_onSide = walls[0]->m_GetRealSize() / 2;
                item->m_size = 800;
                item->m_depth = 300;
                item->m_RecalculatePosition();
                room->m_items.push_back(item);
                // The display lists, made as the frame's preparation makes them.
                editor.m_GetItemEditorServices().m_PrepareItem(editor, nullptr, item, false, 0);
                items.push_back(item);
            }
        }
    }
    ~ItemScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    [[gnu::noinline]] void m_Paint(Tarvex::Drawing& drawing)
    {
        Tarvex::ItemPainter& painter = editor.m_GetItemPainter();
        Tarvex::ScopedDrawingTransform transform(drawing);
        for (const auto& item : items)
            painter.m_DrawItem(drawing, item, false);
    }
};

void BM_ItemsThroughEditors(benchmark::State& state) { tarvex_bench::PaintItemsAgainstTwin<ItemScene>(state); }

} // namespace

BENCHMARK(BM_ItemsThroughEditors)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
