// Whole frames of the editor for generated floors of 200, 800 and 3200 rooms
// (a grid with shared walls built through the model and the mesh, a door and
// two windows of their default sizes on the walls of each room, made and
// painted by the editor's own item factory and item editors as in the
// program, the whole floor fitted into 1920 x 1080), prepared and painted by
// the headless editor's frame on the Cairo image surface:
// - a full frame: every layer marked changed, as after an edit;
// - a frame under a drag: a tracker is set and moved, so the frame repaints
//   only the overlay over the picture saved when the plan was last painted.
// - a full frame after a one-room edit: the door of a room other than
//   the current one moved along its wall and back, as the editor's exact
//   edits make it (its room marked in the plan's change record), so the
//   frame prepares that room again and keeps what the frame before prepared
//   for the others.
// Beside each, in the same iteration, the raw twin draws the primitives the
// same frame drew (taken down once through the same editor) with plain Cairo
// and Pango calls; the counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/NumberFormat.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/Tracker.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanChangeRecord.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"
#include "model/CWall.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "tests/benchmarks/GridFloorPlan.h"
#include "tests/benchmarks/MeasuredView.h"
#include "tests/benchmarks/PairedTiming.h"
#include "tests/benchmarks/ProgramItems.h"
#include "tests/benchmarks/RawCairoTwin.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_bench::kViewHeight;
using tarvex_bench::kViewWidth;

// Drags the outline of a room: the outline follows the pointer on the
// overlay, with the room's wall lengths beside it; the plan stays as it is.
class RoomOutlineDragTracker : public Tarvex::editor::Tracker {
public:
    explicit RoomOutlineDragTracker(const std::shared_ptr<CRoom>& room) : m_room(room) { }

    void m_DrawOverlay(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* /*measurer*/,
                       bool /*energyView*/, Tarvex::editor::CClickList& /*clickList*/) override
    {
        auto room = m_room.lock();
        if (!room)
            return;
        std::vector<CRealPoint> outline;
        for (const auto& wall : room->m_walls)
            outline.emplace_back(wall->m_start.m_x + m_offset.m_x, wall->m_start.m_y + m_offset.m_y);
        {
            Tarvex::ScopedDrawingTransform transform(surface);
            surface.m_FillAndDrawPolygonSkia(outline, true, 0xFFE0C0, 0.5f, 0x804000, Tarvex::DashDashes,
                                             static_cast<float>(surface.m_mapping.m_PixelsToPlanReal(2.0)), 1.0f);
        }
        TextStyle style;
        style.m_fontId = 1;
        style.m_size = 12;
        for (size_t i = 0; i < outline.size(); ++i) {
            const CRealPoint& a = outline[i];
            const CRealPoint& b = outline[(i + 1) % outline.size()];
            const CMPoint middle = surface.m_mapping.m_PlanToScreen(
                CMPoint(static_cast<int32_t>((a.m_x + b.m_x) / 2), static_cast<int32_t>((a.m_y + b.m_y) / 2)));
            surface.m_DrawTextSkia(nullptr, CRealPoint(middle.m_x, middle.m_y),
                                   FormatMeasurement(room->m_walls[i]->m_GetLength(), kMeasurementMetres, false), style,
                                   0.0, 1.0f, 0xFFFFFF);
        }
    }
    void m_PrepareDraw(CQVRBaseApp_Edit& /*editor*/, bool /*energyView*/,
                       Tarvex::editor::DrawDataInEditor& /*drawData*/) override
    {
    }
    void m_AddClickItems(Tarvex::editor::CClickList& /*clickList*/) override { }
    bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& /*mapping*/, const CMPoint& plan) override
    {
        m_offset = plan;
        editor.m_layers->m_overlay.m_prepare = true;
        editor.m_layers->m_overlay.m_repaint = true;
        return true;
    }

private:
    std::weak_ptr<CRoom> m_room;
    CMPoint m_offset;
};

// A floor opened in a headless editor, with the surface a frame is painted on.
struct FrameScene {
    tarvex_bench::GridFloorPlan grid;
    tarvex_bench::ProgramItemsEditor editor;
    tarvex_test::HeadlessCycle cycle;
    DrawingEditorGtk surface;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    std::shared_ptr<RoomOutlineDragTracker> tracker;
    bool moved = false;
    bool itemMoved = false;

    explicit FrameScene(int rooms)
        : grid(rooms),
          editor(tarvex_bench::MeasuredViewOptions(kViewWidth, kViewHeight)),
          cycle(editor, false),
          surface(&cycle, grid.fitMapping, kViewWidth, kViewHeight, nullptr, nullptr, tarvex_bench::ViewSurfaceSettings(kViewWidth, kViewHeight)),
          measurer(surface.m_CreateTextMeasurer()),
          tracker(std::make_shared<RoomOutlineDragTracker>(grid.currentRoom))
    {
        CQVRData& plan = *grid.plan;
        plan.m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = grid.plan;
        plan.m_documentOpen = 1;
        plan.m_currentFloor = grid.floor;
        grid.floor->m_currentRoom = grid.currentRoom;
        m_AddItems();
        editor.m_RunEvent();
        // The view as fitted, whatever the first pass made of it.
        plan.m_mapping = grid.fitMapping;
        surface.m_SetMapping(plan.m_mapping);
    }
    ~FrameScene()
    {
        editor.m_data.reset();
        grid.plan->m_services.host = nullptr;
    }

    // A door on the first wall of each room and a window on each of the next
    // two, 500 along the wall, made through the walls' creators as the
    // editor makes them; then the rooms recalculated with their openings.
    void m_AddItems()
    {
        CQVRData& plan = *grid.plan;
        Tarvex::editor::ItemFactoryForTarvex factory(editor);
        for (const auto& room : grid.floor->m_rooms)
            for (size_t i = 0; i < 3; ++i) {
                const std::shared_ptr<CWall>& wall = room->m_walls[i];
                auto item = factory.m_CreateItemOnWallWithDefaults(editor.m_GetItemContext(), i == 0 ? 6 : 0, 0, "",
                                                                   wall, wall->m_start);
                if (!item)
                    continue;
                item->m_id = plan.m_TakeItemId();
                item->m_onSide = 500;
                room->m_items.push_back(item);
                item->m_RecalculatePosition();
            }
        Tarvex::RoomCalculator calculator;
        grid.floor->m_RecalculateRooms(calculator, false, plan.m_mapping);
    }
    // The number of rooms without their three items.
    size_t m_RoomsWithoutItems() const
    {
        size_t without = 0;
        for (const auto& room : grid.floor->m_rooms)
            without += room->m_items.size() < 3 ? 1 : 0;
        return without;
    }

    // A frame after a change of the plan: every layer repainted.
    [[gnu::noinline]] void m_FullFrame(Tarvex::Drawing& drawing)
    {
        Tarvex::editor::FullRedraw(editor);
        cycle.m_DrawFrame(drawing, *measurer);
    }
    // The item of a room away from the current one, moved by 10 along its
    // wall and back on alternate calls, its room marked as the exact edits
    // of the editor mark theirs.
    void m_EditOneRoom(bool exact = true)
    {
        CQVRData& plan = *grid.plan;
        const auto& rooms = grid.floor->m_rooms;
        const std::shared_ptr<CRoom>& room = rooms[rooms.size() / 3];
        const std::shared_ptr<CRoomItem>& item = room->m_items.front();
        std::optional<Tarvex::PlanChangeRecord::ExactEdit> edit;
        if (exact)
            edit.emplace(plan.m_changes);
        itemMoved = !itemMoved;
        item->m_onSide += itemMoved ? 10 : -10;
        item->m_RecalculatePosition();
        item->m_ClearCachedDrawing();
        plan.m_changes.m_MarkRoom(*room, Tarvex::ChangeKind::Stored);
        editor.m_SetChanged("Move item");
    }
    [[gnu::noinline]] void m_FrameAfterEdit(Tarvex::Drawing& drawing, bool exact = true)
    {
        m_EditOneRoom(exact);
        m_FullFrame(drawing);
    }
    void m_StartDrag(Tarvex::Drawing& drawing)
    {
        editor.m_SetTracker(tracker);
        m_FullFrame(drawing);
    }
    // A pointer move of the drag, by a pixel back and forth, and its frame.
    [[gnu::noinline]] void m_DragFrame(Tarvex::Drawing& drawing)
    {
        moved = !moved;
        const double step = grid.fitMapping.m_PixelsToPlanReal(1.0);
        tracker->m_OnTrackerMouseMove(editor, grid.plan->m_mapping, CMPoint(moved ? static_cast<int32_t>(step) : 0, 0));
        cycle.m_DrawFrame(drawing, *measurer);
    }
};

// A floor in its editor and the primitives of its frames, taken down once
// through the same editor: a full frame after a first one, the first frame
// under the drag and a frame of its movement. The editor keeps nothing of
// the surface it painted on but the drag's saved picture, which goes with
// the tracker.
struct FrameBench {
    FrameScene scene;
    tarvex_bench::RawPaintCapture capture;
    std::span<const tarvex_bench::RawPrimitive> full;
    std::span<const tarvex_bench::RawPrimitive> afterEdit;
    std::span<const tarvex_bench::RawPrimitive> dragStart;
    std::span<const tarvex_bench::RawPrimitive> drag;

    explicit FrameBench(int rooms) : scene(rooms), capture(scene.surface)
    {
        auto& list = capture.m_primitives;
        scene.m_FullFrame(capture);
        const size_t a = list.size();
        scene.m_FullFrame(capture);
        const size_t b = list.size();
        scene.m_FrameAfterEdit(capture);
        const size_t c = list.size();
        scene.m_FrameAfterEdit(capture);
        const size_t b2 = list.size();
        scene.m_StartDrag(capture);
        scene.m_DragFrame(capture);
        scene.m_DragFrame(capture);
        const size_t d = list.size();
        scene.m_DragFrame(capture);
        const size_t e = list.size();
        scene.editor.m_ClearTracker();
        full = std::span(list).subspan(a, b - a);
        afterEdit = std::span(list).subspan(b, c - b);
        dragStart = std::span(list).subspan(b2, d - b2);
        drag = std::span(list).subspan(d, e - d);
    }
};

// Each floor is built once and kept for every run: Google Benchmark calls a
// benchmark several times while it settles the iteration count, and building
// the mesh of the large floors takes a while.
FrameBench& Kept(int rooms)
{
    static std::map<int, std::unique_ptr<FrameBench>> kept;
    auto& entry = kept[rooms];
    if (!entry)
        entry = std::make_unique<FrameBench>(rooms);
    return *entry;
}

// Times the editor's frame against the raw twin painting the frame's
// primitives, and reports both with the number of primitives.
template <typename Frame>
void TimeAgainstTwin(benchmark::State& state, FrameScene& scene, tarvex_bench::RawCairoPainter& raw, Frame&& frame,
                     std::span<const tarvex_bench::RawPrimitive> primitives)
{
    const tarvex_bench::PairedTimes times
        = tarvex_bench::TimePaired(state, std::forward<Frame>(frame), [&] { raw.m_Paint(primitives); });
    if (!scene.surface.m_IsHealthy())
        state.SkipWithError("the surface's Cairo context failed");
    if (scene.m_RoomsWithoutItems() != 0)
        state.SkipWithError("rooms were left without their door and windows");
    tarvex_bench::ReportPaired(state, times, "frame_ms");
    state.counters["primitives"] = static_cast<double>(primitives.size());
}

void BM_FullFrame(benchmark::State& state)
{
    const int rooms = static_cast<int>(state.range(0));
    FrameBench& twin = Kept(rooms);
    FrameScene& scene = twin.scene;
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    // One paint of each before the timing: the first pays for the image's
    // pages, the fonts and the text layouts.
    scene.editor.m_ClearTracker();
    scene.m_FullFrame(scene.surface);
    raw.m_Paint(twin.full);
    TimeAgainstTwin(state, scene, raw, [&] { scene.m_FullFrame(scene.surface); }, twin.full);
}

// With TARVEX_FRAME_PNG_DIR set, the frames after the edit and after the
// edit back, as PNG files named by the size and the kind of edit, so that
// two builds' frames can be compared pixel by pixel.
void WriteFramesAfterEdit(FrameScene& scene, int rooms, bool exact)
{
    const char* dir = std::getenv("TARVEX_FRAME_PNG_DIR");
    if (dir == nullptr || *dir == '\0')
        return;
    for (int i = 0; i < 2; ++i) {
        scene.m_FrameAfterEdit(scene.surface, exact);
        const std::string name = std::string(dir) + "/after_edit_" + std::to_string(rooms)
            + (exact ? "_exact" : "_everything") + (scene.itemMoved ? "_moved" : "_back") + ".png";
        scene.surface.m_WritePng(name);
    }
}

// The full frame after a one-room edit. With `exact` the edit names its
// room, so the other rooms keep their prepared drawing; without it the
// edit is made as every edit was before edits named their rooms: the plan's
// "changed" note marks everything and every room is prepared again (the
// frame the kept rooms are measured against).
void FullFrameAfterOneRoomEdit(benchmark::State& state, bool exact)
{
    const int rooms = static_cast<int>(state.range(0));
    FrameBench& twin = Kept(rooms);
    FrameScene& scene = twin.scene;
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    scene.editor.m_ClearTracker();
    scene.m_FullFrame(scene.surface);
    scene.m_FrameAfterEdit(scene.surface, exact);
    raw.m_Paint(twin.afterEdit);
    TimeAgainstTwin(state, scene, raw, [&] { scene.m_FrameAfterEdit(scene.surface, exact); }, twin.afterEdit);
    WriteFramesAfterEdit(scene, rooms, exact);
    // The rooms the last frame kept from the frame before it.
    const auto* tree = dynamic_cast<const Tarvex::editor::DrawDataInEditor*>(scene.editor.m_drawData.get());
    state.counters["kept_rooms"] = tree ? static_cast<double>(tree->m_keptRooms.size()) : 0.0;
    // 1 when the last frame took the mesh's split marks, corner angles and
    // walls out of line over from the frame before.
    bool overlaysKept = false;
    if (tree)
        for (const auto& record : tree->m_floors)
            if (const auto* floor = dynamic_cast<const Tarvex::editor::DrawDataForFloorInEditor*>(record.get()))
                overlaysKept = overlaysKept || floor->m_overlaysKept;
    state.counters["kept_overlays"] = overlaysKept ? 1.0 : 0.0;
}

void BM_FullFrameAfterOneRoomEditMarkingEverything(benchmark::State& state) { FullFrameAfterOneRoomEdit(state, false); }

void BM_FullFrameAfterOneRoomEdit(benchmark::State& state) { FullFrameAfterOneRoomEdit(state, true); }

void BM_DragFrame(benchmark::State& state)
{
    const int rooms = static_cast<int>(state.range(0));
    FrameBench& twin = Kept(rooms);
    FrameScene& scene = twin.scene;
    tarvex_bench::RawCairoPainter raw(kViewWidth, kViewHeight);
    scene.m_StartDrag(scene.surface);
    scene.m_DragFrame(scene.surface);
    raw.m_Paint(twin.dragStart);
    TimeAgainstTwin(state, scene, raw, [&] { scene.m_DragFrame(scene.surface); }, twin.drag);
    scene.editor.m_ClearTracker();
    // 1 when the drag frame put the saved picture back instead of painting
    // the plan again.
    state.counters["restores"] = static_cast<double>(
        std::count_if(twin.drag.begin(), twin.drag.end(), [](const tarvex_bench::RawPrimitive& p) {
            return p.kind == tarvex_bench::RawPrimitive::Kind::RestoreScreen;
        }));
}

} // namespace

BENCHMARK(BM_FullFrame)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameAfterOneRoomEditMarkingEverything)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameAfterOneRoomEdit)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
