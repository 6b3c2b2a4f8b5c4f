// A full frame keeps what the frame before prepared for the rooms the change
// record shows unchanged. Whatever the editing session did, it must paint
// exactly what a frame that prepares every room paints: each frame below is
// painted twice, first as the editor paints it (keeping what it may), then
// with everything marked drawn, and the two recordings are compared, polygon
// points included.

#include "tests/editor/FrameFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "core/CRealRect.h"
#include "core/TextStyle.h"
#include "editor/UndoData.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/PlanChangeRecord.h"
#include "render/DrawDataInEditor.h"

namespace tarvex_test {
namespace KeptFrameTest {

using Tarvex::ChangeKind;

// The recording surface that keeps every polygon's points too, so that walls
// drawn from stale corners show in the comparison.
class ShapeRecordingDrawing : public RecordingDrawing {
public:
    std::vector<std::vector<CRealPoint>> shapes;

    void m_DrawPolygonSkia(const std::vector<CRealPoint>& points, int colour, int dashKind, float width,
                           float opacity) override
    {
        RecordingDrawing::m_DrawPolygonSkia(points, colour, dashKind, width, opacity);
        shapes.push_back(points);
    }
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int kind, float opacity) override
    {
        RecordingDrawing::m_FillPolygonSkia(points, colour, kind, opacity);
        shapes.push_back(points);
    }
    void m_FillPolygonWithHoles(const std::vector<CRealPoint>& points,
                                const std::vector<std::vector<CRealPoint>>& holes, int colour, int kind,
                                float opacity) override
    {
        RecordingDrawing::m_FillPolygonWithHoles(points, holes, colour, kind, opacity);
        shapes.push_back(points);
        shapes.insert(shapes.end(), holes.begin(), holes.end());
    }
    void m_FillPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& curved, int colour,
                       float opacity) override
    {
        RecordingDrawing::m_FillPolygon(points, curved, colour, opacity);
        shapes.push_back(points);
    }
    void m_DrawPolygon(const std::vector<CRealPoint>& points, const std::vector<bool>& curved, int colour,
                       float width) override
    {
        RecordingDrawing::m_DrawPolygon(points, curved, colour, width);
        shapes.push_back(points);
    }
    // Where a text goes, so that a label kept from an earlier frame beside a
    // wall that moved since shows too.
    void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                          int alignment) override
    {
        RecordingDrawing::m_DrawTextInRect(rect, text, style, alignment);
        shapes.push_back({CRealPoint(rect.m_left, rect.m_top), CRealPoint(rect.m_right, rect.m_bottom)});
    }
};

struct PaintedFrame {
    std::vector<std::string> calls;
    std::vector<std::vector<CRealPoint>> shapes;
};

bool SameShapes(const std::vector<std::vector<CRealPoint>>& a, const std::vector<std::vector<CRealPoint>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].m_x != b[i][j].m_x || a[i][j].m_y != b[i][j].m_y)
                return false;
    }
    return true;
}

struct KeptFrameFixture : FrameFixture {
    ShapeRecordingDrawing recorder;

    // The two-room plan with a second floor, the second room current (so the
    // first, which holds a door and a window, is one the frame may keep) and
    // two undo steps to go back by.
    void OpenSession()
    {
        editor.m_undo.reset();
        editor.energyView = false;
        OpenTwoRooms();
        Plan().m_AddFloor(Plan().m_floors.size());
        MakeSecondRoomCurrent();
        ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "first"));
        Room(1)->m_walls.front()->m_start.m_y += 20;
        editor.m_SetChanged("Drag edge");
        ASSERT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "second"));
    }
    void MakeSecondRoomCurrent()
    {
        Floor()->m_currentRoom = Room(1);
        Plan().m_SetCurrentRoom(Room(1));
    }
    // A full frame as the platform paints it after a change.
    PaintedFrame Paint()
    {
        recorder.calls.clear();
        recorder.shapes.clear();
        MarkAllChanged();
        HeadlessCycle cycle(editor, false);
        cycle.m_DrawFrame(recorder, *editor.m_GetTextMeasurer());
        return {recorder.calls, recorder.shapes};
    }
    // The number of rooms the last frame kept.
    std::size_t KeptRooms() const
    {
        const auto* tree = dynamic_cast<const Tarvex::editor::DrawDataInEditor*>(editor.m_drawData.get());
        return tree ? tree->m_keptRooms.size() : 0;
    }
    // The frame as the editor paints it, against the same frame with every
    // room prepared; returns the number of rooms the first one kept.
    std::size_t ExpectKeptFrameAsEverythingChanged()
    {
        const PaintedFrame kept = Paint();
        const std::size_t keptRooms = KeptRooms();
        Plan().m_changes.m_MarkEverything(ChangeKind::Drawing);
        const PaintedFrame everything = Paint();
        EXPECT_EQ(KeptRooms(), 0u);
        EXPECT_FALSE(kept.calls.empty());
        EXPECT_EQ(kept.calls, everything.calls);
        EXPECT_TRUE(SameShapes(kept.shapes, everything.shapes));
        return keptRooms;
    }
};

// One step of the session, and whether the frame after it may keep the
// first room (it must keep it when nothing of it changed, so the comparison
// is not made between two frames that both prepared everything).
struct Step {
    std::string name;
    std::function<void(KeptFrameFixture&)> operation;
    bool keepsFirstRoom;
};

void MoveDoorOfFirstRoomExactly(KeptFrameFixture& f)
{
    CQVRData& plan = f.Plan();
    Tarvex::PlanChangeRecord::ExactEdit edit(plan.m_changes);
    const std::shared_ptr<CRoomItem> door = f.Room(0)->m_items.front();
    door->m_absAnchor.m_x += 300;
    door->m_RecalculatePosition();
    door->m_ClearCachedDrawing();
    plan.m_changes.m_MarkRoom(*f.Room(0), ChangeKind::Stored);
    f.editor.m_SetChanged("Move item");
}

void ZoomIn(KeptFrameFixture& f)
{
    CQVRMapping& mapping = f.Plan().m_mapping;
    mapping.m_SetScales(mapping.m_fitScale, mapping.m_zoomFactor * 2);
}

void SwitchFloorAndBack(KeptFrameFixture& f)
{
    const std::shared_ptr<CFloor> first = f.Floor();
    f.Plan().m_currentFloor = f.Plan().m_floors.back();
    f.Paint();
    f.Plan().m_currentFloor = first;
}

// The operations after which every room is prepared again: each of them
// changes what the first room's frame shows without anything of the room
// being marked, so a frame that skipped the record's answer would paint the
// first room as it was.
const std::vector<Step>& InvalidationSteps()
{
    static const std::vector<Step> steps = {
        {"undo",
         [](KeptFrameFixture& f) {
             Tarvex::editor::Undo::m_Undo(f.editor.m_undo, f.editor);
             f.MakeSecondRoomCurrent();
         },
         false},
        {"reload",
         [](KeptFrameFixture& f) {
             f.editor.m_ReloadDocument();
             f.UseRealMeshes();
             f.MakeSecondRoomCurrent();
         },
         false},
        {"floor switch and back", SwitchFloorAndBack, false},
        {"zoom", ZoomIn, false},
        {"pan", [](KeptFrameFixture& f) { f.Plan().m_mapping.m_planCentre.m_x += 250; }, false},
        {"energy view on, a frame, and off",
         [](KeptFrameFixture& f) {
             f.editor.energyView = true;
             f.Paint();
             f.editor.energyView = false;
         },
         false},
    };
    return steps;
}

TEST_F(KeptFrameFixture, EachInvalidationPreparesEveryRoomAndPaintsWhatEverythingChangedPaints)
{
    for (const Step& step : InvalidationSteps()) {
        SCOPED_TRACE(step.name);
        OpenSession();
        Paint();
        ASSERT_EQ(ExpectKeptFrameAsEverythingChanged(), 1u) << "a frame after a frame keeps the unchanged room";
        step.operation(*this);
        EXPECT_EQ(ExpectKeptFrameAsEverythingChanged(), 0u);
    }
}

TEST_F(KeptFrameFixture, AScriptedSessionPaintsEachFrameAsEverythingChangedWould)
{
    OpenSession();
    std::vector<Step> session = {
        {"the first frame", [](KeptFrameFixture&) { }, false},
        {"a frame again", [](KeptFrameFixture&) { }, true},
        {"the current room's wall dragged, marking its room",
         [](KeptFrameFixture& f) {
             Tarvex::PlanChangeRecord::ExactEdit edit(f.Plan().m_changes);
             f.Room(1)->m_walls.front()->m_start.m_y += 10;
             f.Plan().m_changes.m_MarkRoom(*f.Room(1), ChangeKind::Stored);
             f.editor.m_SetChanged("Drag edge");
         },
         true},
        {"the other room's door moved, marking its room", MoveDoorOfFirstRoomExactly, false},
        {"a frame after it", [](KeptFrameFixture&) { }, true},
        {"a wall of the other room typed far from its length, marking its room",
         [](KeptFrameFixture& f) {
             Tarvex::PlanChangeRecord::ExactEdit edit(f.Plan().m_changes);
             CNormalWall& wall = *f.Room(0)->m_walls.front();
             wall.m_userSize = wall.m_GetLength() + 900;
             f.Plan().m_changes.m_MarkRoom(*f.Room(0), ChangeKind::Stored);
             f.editor.m_SetChanged("Wall size");
         },
         false},
        {"a frame after the typed size", [](KeptFrameFixture&) { }, true},
        {"a wall of the other room moved, marking its room",
         [](KeptFrameFixture& f) {
             Tarvex::PlanChangeRecord::ExactEdit edit(f.Plan().m_changes);
             f.Room(0)->m_walls.back()->m_start.m_x -= 40;
             f.Plan().m_changes.m_MarkRoom(*f.Room(0), ChangeKind::Stored);
             f.editor.m_SetChanged("Drag edge");
         },
         false},
        {"a frame after the wall moved", [](KeptFrameFixture&) { }, true},
        {"a wall dragged by an edit that does not say what it changed",
         [](KeptFrameFixture& f) {
             f.Room(0)->m_walls.front()->m_start.m_y += 20;
             f.editor.m_SetChanged("Drag edge");
         },
         false},
        {"another current room", [](KeptFrameFixture& f) { f.Plan().m_SetCurrentRoom(f.Room(0)); }, false},
        {"the second room current again", [](KeptFrameFixture& f) { f.MakeSecondRoomCurrent(); }, false},
    };
    for (const Step& step : InvalidationSteps()) {
        session.push_back(step);
        session.push_back({"a frame after " + step.name, [](KeptFrameFixture&) { }, true});
    }
    for (const Step& step : session) {
        SCOPED_TRACE(step.name);
        step.operation(*this);
        EXPECT_EQ(ExpectKeptFrameAsEverythingChanged(), step.keepsFirstRoom ? 1u : 0u);
    }
}

} // namespace KeptFrameTest
} // namespace tarvex_test
