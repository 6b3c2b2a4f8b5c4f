// The per-frame paint of the items that mark up a plan, through their item
// editors on the Cairo surface, for generated floors of 200, 800 and 3200
// rooms (a grid built through the model and the mesh) with a line, a note
// and a "fire-door" SVG item in each room and the room's title, the whole
// floor fitted into 1920 x 1080. Items are painted as the frame paints them:
// under the plan transform, each through the editor's item painter. Beside
// it, in the same iteration, the raw twin draws the same primitives (taken
// down once) with plain Cairo calls; the counters give both times and their
// ratio.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "drawing/ScopedDrawingTransform.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemFactory.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/RoomItemSvg.h"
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

tarvex_test::HeadlessOptions EditorOptions()
{
    tarvex_test::HeadlessOptions options = tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight);
    // The editor's own item factory, which makes real room titles.
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

struct MarkupScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_test::HeadlessEditor editor;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::vector<std::shared_ptr<CRoomItem>> items;

    explicit MarkupScene(int rooms)
        : grid(rooms, false),
          editor(EditorOptions()),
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
            const CMPoint corner = walls[0]->m_start;
            auto line = std::make_shared<Tarvex::RoomItemLine>(room, &plan, 0);
            line->m_SetWall(walls[0]);
            line->m_absAnchor = CMPoint(corner.m_x + 500, corner.m_y + 2200);
            line->m_SetEndFromAnchor(CMPoint(1500, 0));
            auto note = std::make_shared<RoomItemNote>(room, &plan, 0);
            note->m_SetWall(walls[0]);
            note->m_absAnchor = CMPoint(corner.m_x + 3000, corner.m_y + 1500);
            note->m_text = "Boiler";
            auto sign = std::make_shared<RoomItemSvg>(room, &plan, editor.m_GetItemContext(), "fire-door");
            sign->m_SetWall(walls[0]);
            sign->m_onSide = walls[0]->m_GetRealSize() / 2;
            sign->m_size = 637;
            sign->m_depth = 641;
            for (const std::shared_ptr<CRoomItem>& item : {std::shared_ptr<CRoomItem>(line),
                                                           std::shared_ptr<CRoomItem>(note),
                                                           std::shared_ptr<CRoomItem>(sign)}) {
                item->m_room = room;
                item->m_id = plan.m_TakeItemId();
                item->m_RecalculatePosition();
                room->m_items.push_back(item);
            }
            std::vector<std::shared_ptr<CRoomItem>> made{line, note, sign};
            // The room's title, made by the editor's factory and named.
            CNamedArea* area = room->m_namedAreas.empty() ? nullptr : room->m_namedAreas.front().get();
            if (area)
                area->m_titleItem = editor.m_CreateItemFactory()->m_CreateRoomTitle(area);
            if (area && area->m_titleItem) {
                area->m_titleItem->m_description = "Kitchen";
                area->m_titleText = "Kitchen";
                area->m_titleItem->m_absAnchor = CMPoint(corner.m_x + 1500, corner.m_y + 1000);
                made.push_back(area->m_titleItem);
            }
            for (const auto& item : made) {
                // Laid out as the frame's preparation lays them out.
                editor.m_GetItemEditorServices().m_PrepareItem(editor, nullptr, item, false, 0);
                Tarvex::editor::GetItemEditor(editor, *item).m_RegisterWithRoom(editor, item, false);
                items.push_back(item);
            }
        }
    }
    ~MarkupScene()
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

void BM_MarkupItemsThroughEditors(benchmark::State& state) { tarvex_bench::PaintItemsAgainstTwin<MarkupScene>(state); }

} // namespace

BENCHMARK(BM_MarkupItemsThroughEditors)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
