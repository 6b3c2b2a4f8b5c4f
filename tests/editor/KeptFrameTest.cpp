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
#include "mesh/Mesh.h"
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
    // The current floor's record of the last frame.
    const Tarvex::editor::DrawDataForFloorInEditor* FloorRecord()
    {
        if (!editor.m_drawData)
            return nullptr;
        for (const auto& record : editor.m_drawData->m_floors)
            if (record && record->m_floor.lock() == Floor())
                return dynamic_cast<const Tarvex::editor::DrawDataForFloorInEditor*>(record.get());
        return nullptr;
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

// Edits of the first room's part of the floor's mesh in place, inside an
// exact edit that marks no room or only the current one (never the floor),
// so that the frame after keeps the first room: the mesh's version alone
// tells it that the marks it made from the mesh are out of date.
Tarvex::mesh::MeshFace& FirstRoomFace(KeptFrameFixture& f)
{
    const auto face = f.Floor()->m_mesh->m_FindFaceForRoom(f.Room(0).get());
    EXPECT_TRUE(face);
    return *face;
}

// An outside wall of the first room split in two where it runs on straight:
// the split shows as a mark across the wall.
void SplitOutsideWallOfFirstRoom(KeptFrameFixture& f)
{
    Tarvex::mesh::Mesh& mesh = *f.Floor()->m_mesh;
    std::shared_ptr<Tarvex::mesh::MeshEdge> outside;
    FirstRoomFace(f).m_ForEachEdge([&](const std::shared_ptr<Tarvex::mesh::MeshEdge>& edge) {
        if (edge->m_GetOpposite() == nullptr && edge->m_GetLength() > 1000.0)
            outside = edge;
        return outside == nullptr;
    });
    ASSERT_TRUE(outside);
    mesh.m_SplitEdgeAtPoint(*outside, outside->m_GetMidPoint());
    mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
    mesh.m_CalculateOutlines();
}

// A corner of the first room alone moved off the square: its face's corners
// get angle labels.
void MoveOwnCornerOfFirstRoom(KeptFrameFixture& f)
{
    Tarvex::mesh::Mesh& mesh = *f.Floor()->m_mesh;
    Tarvex::mesh::MeshVertex* corner = nullptr;
    FirstRoomFace(f).m_ForEachEdge([&](const std::shared_ptr<Tarvex::mesh::MeshEdge>& edge) {
        if (mesh.m_GetFacesAtVertex(edge->m_start).size() == 1)
            corner = edge->m_start;
        return corner == nullptr;
    });
    ASSERT_NE(corner, nullptr);
    corner->m_point = corner->m_point + CRealPoint(120.0, 70.0);
    mesh.m_RecalculateAroundVertices({corner}, mesh.m_GetThicknesses());
}

TEST_F(KeptFrameFixture, AMeshChangedInPlaceWithoutAFloorMarkShowsTheMarksOfTheMeshAsItIsNow)
{
    struct Case {
        std::string name;
        void (*edit)(KeptFrameFixture&);
        bool marksCurrentRoom;
    };
    const std::vector<Case> cases = {
        {"wall split, nothing marked", SplitOutsideWallOfFirstRoom, false},
        {"wall split, the current room marked", SplitOutsideWallOfFirstRoom, true},
        {"corner moved, nothing marked", MoveOwnCornerOfFirstRoom, false},
        {"corner moved, the current room marked", MoveOwnCornerOfFirstRoom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSession();
        Paint();
        Paint();
        ASSERT_NE(FloorRecord(), nullptr);
        ASSERT_TRUE(FloorRecord()->m_overlaysKept) << "a frame after a frame keeps the mesh's marks";
        const std::size_t splitsBefore = FloorRecord()->m_splitMarks.size();
        const std::size_t anglesBefore = FloorRecord()->m_cornerAngleLabels.size();
        {
            Tarvex::PlanChangeRecord::ExactEdit edit(Plan().m_changes);
            c.edit(*this);
            if (c.marksCurrentRoom)
                Plan().m_changes.m_MarkRoom(*Room(1), ChangeKind::Stored);
            editor.m_SetChanged("Mesh edit");
        }
        EXPECT_EQ(ExpectKeptFrameAsEverythingChanged(), 1u);
        // The edit changed what the marks show, so the comparison above
        // would have caught marks kept from before it.
        EXPECT_NE(std::make_pair(FloorRecord()->m_splitMarks.size(), FloorRecord()->m_cornerAngleLabels.size()),
                  std::make_pair(splitsBefore, anglesBefore));
    }
}

} // namespace KeptFrameTest
} // namespace tarvex_test
