#include "editor/rooms/RoomCreatorFinish.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/UndoData.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RCChosenNumberPad.h"
#include "editor/rooms/RoomCalculatorEditor.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorPreview.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/FloorMeshService.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "model/PlanChangeRecord.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItemTitle.h"
#include "ui/CQVRIfcUI.h"

namespace Tarvex::editor::roomcreator {

namespace createroom {

// The undo snapshot of an edit that marked what it changed in the plan's
// change record: the snapshot's note that the plan changed marks nothing
// more.
class MarkedEditSnapshot : public CAction {
public:
    explicit MarkedEditSnapshot(std::shared_ptr<Undo::SaveUndo> snapshot) : m_snapshot(std::move(snapshot)) { }
    bool RunAction(CurrentCycle& cycle) override
    {
        CQVRData* plan = cycle.m_GetApp().m_GetData();
        if (plan == nullptr)
            return m_snapshot->RunAction(cycle);
        const PlanChangeRecord::ExactEdit exact(plan->m_changes);
        return m_snapshot->RunAction(cycle);
    }

private:
    std::shared_ptr<Undo::SaveUndo> m_snapshot;
};

} // namespace createroom

namespace {

RoomTools* FinishTools(CQVRBaseApp_Edit& editor) { return dynamic_cast<RoomTools*>(&editor.m_GetRoomToolServices()); }

// The creator the editor's room tools hold, when it is the one given (the
// same object, not merely one at the same address).
std::shared_ptr<RoomCreator> HeldCreator(CQVRBaseApp_Edit& editor, const std::weak_ptr<RoomCreator>& held)
{
    RoomTools* tools = FinishTools(editor);
    const auto creator = held.lock();
    if (tools == nullptr || !creator || tools->m_GetRoomCreator() != creator)
        return nullptr;
    return creator;
}

std::weak_ptr<RoomCreator> FinishWeakCreator(RoomCreator* creator)
{
    return creator != nullptr ? creator->weak_from_this() : std::weak_ptr<RoomCreator>();
}

// Runs the check of the held creator on the plan's current floor.
AutoCompleteResult CheckHeldCreator(CQVRBaseApp_Edit& editor, RoomCreator& creator)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan->m_GetCurrentFloor();
    return creator.m_preview->m_CheckAutoComplete(editor, creator, plan->m_mapping, floor.get(),
                                                  plan->m_GetThicknesses().internal);
}

// The chosen corners' own outline (without the duplicate closing corner):
// its walls crossing one another or a corner inside a room; empty when
// neither.
std::string ProblemWithChosenOutline(const RoomCreator& creator, const CFloor* floor)
{
    const ChosenCorners& corners = creator.m_chosenCorners;
    CMPolygon outline = GetChosenInnerPolygon(corners);
    const int32_t first = FirstRealCornerIndex(corners);
    const int32_t last = LastRealCornerIndex(corners);
    if (first >= 0 && first != last && outline.m_GetCount() > 1
        && corners[static_cast<size_t>(first)]->m_position == corners[static_cast<size_t>(last)]->m_position) {
        std::vector<CMPoint> points = outline.m_GetPoints();
        points.pop_back();
        outline = CMPolygon(points);
    }
    std::string problem = CheckOutlineCrossings(nullptr, outline);
    if (problem.empty())
        problem = CheckCornersInsideRooms(floor, outline);
    return problem;
}

bool FinishIsAxis(int32_t delta) { return delta == 0; }

// The rooms whose mesh faces share an edge with the room's face.
std::vector<std::shared_ptr<CRoom>> RoomsAcrossFace(const mesh::MeshFace& face, const CRoom& room)
{
    std::vector<std::shared_ptr<CRoom>> across;
    for (const auto& edge : face.m_GetEdges()) {
        const auto opposite = edge ? edge->m_GetOpposite() : nullptr;
        const auto other = opposite ? opposite->m_GetFace() : nullptr;
        const auto owner = other ? other->m_room.lock() : nullptr;
        if (owner && owner.get() != &room && std::find(across.begin(), across.end(), owner) == across.end())
            across.push_back(owner);
    }
    return across;
}

} // namespace

bool JoinOrRebuildFloorMesh(CQVRData& plan, CFloor& floor, CRoom& room, bool rebuild)
{
    // The room was joined into the floor's mesh when it was made; the floor
    // keeps that mesh (and so every heat-loss section of its edges) unless
    // the join left no face for the room, a mesh that is not sound, or walls
    // the join could not know (a thickness taken over from across).
    FloorMeshService* meshes = plan.m_services.meshService;
    const mesh::Mesh* mesh = floor.m_mesh.get();
    const auto face = mesh && !rebuild ? mesh->m_FindFaceForRoom(&room) : nullptr;
    const bool joined = meshes != nullptr && face != nullptr && meshes->m_IsValid(*mesh);
    PlanChangeRecord& changes = plan.m_changes;
    changes.m_MarkRoom(room, ChangeKind::Stored);
    if (face)
        for (const auto& other : RoomsAcrossFace(*face, room))
            changes.m_MarkRoom(*other, ChangeKind::Stored);
    changes.m_MarkFloor(floor, ChangeKind::Stored);
    if (!joined) {
        floor.m_RebuildMeshKeepingData();
        return false;
    }
    // The floor's pass gave the walls their sections again: the edges are
    // matched to them as after a recalculation that keeps the mesh. The
    // rooms the join changed were marked above; the others are noted by the
    // digests they kept.
    meshes->m_RelinkAfterRecalculation(floor);
    floor.m_NoteMeshMatchesMarkedRooms();
    return true;
}

int CountSlantedMeshEdges(const Tarvex::mesh::Mesh* mesh, const CRoom* room)
{
    if (mesh == nullptr)
        return 0;
    int count = 0;
    for (const auto& edge : mesh->m_edges) {
        const auto face = edge ? edge->m_GetFace() : nullptr;
        const auto owner = face ? face->m_room.lock() : nullptr;
        if (!owner || owner.get() == room || edge->m_start == nullptr)
            continue;
        const CRealPoint start = edge->m_start->m_point;
        const CRealPoint end = edge->m_GetEndPoint();
        if (std::fabs(end.m_x - start.m_x) >= 0.001 && std::fabs(end.m_y - start.m_y) >= 0.001)
            ++count;
    }
    return count;
}

namespace finish {

RoomCreatorComplete::RoomCreatorComplete(RoomCreator* creator) : m_creator(FinishWeakCreator(creator)) { }

AutoCompleteAndCreateRoomNoValidation::AutoCompleteAndCreateRoomNoValidation(RoomCreator* creator)
    : m_creator(FinishWeakCreator(creator))
{
}

bool RoomCreatorComplete::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto creator = HeldCreator(app, m_creator);
    if (!creator || app.m_GetData() == nullptr)
        return true;
    if (!CheckHeldCreator(app, *creator).ok)
        return true;
    if (app.m_state)
        app.m_state->m_lastRoomMethod = 1;
    RoomCreatorFinish::FinishRoom(app, creator);
    return true;
}

bool AutoCompleteAndCreateRoomNoValidation::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto creator = HeldCreator(app, m_creator);
    CQVRData* plan = app.m_GetData();
    if (!creator || plan == nullptr)
        return true;
    const AutoCompleteResult result = CheckHeldCreator(app, *creator);
    if (!result.ok) {
        // Built from the chosen corners alone, unless their own outline
        // would make a room the floor's mesh cannot hold.
        const auto floor = plan->m_GetCurrentFloor();
        const std::string problem = ProblemWithChosenOutline(*creator, floor.get());
        if (!problem.empty()) {
            app.m_AddToLog("Room not closed: " + result.text + " - " + problem + "\r\n");
            return true;
        }
    }
    RoomCreatorFinish::FinishRoom(app, creator);
    return true;
}

} // namespace finish

void RoomCreatorFinish::FinishRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomCreator>& creator)
{
    if (!creator)
        return;
    const std::shared_ptr<CRoom> room = CreateRoom(editor, *creator);
    CQVRData* plan = editor.m_GetData();
    if (room) {
        room->m_FlagChangedWallSizes();
        if (!editor.m_GetClickList().m_GetItems().empty() && editor.m_layers)
            editor.m_layers->m_main.m_subLayers[0].repaint = true;
        const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
        auto* title = floor ? dynamic_cast<CRoomItemTitle*>(floor->m_titleItem.get()) : nullptr;
        if (title != nullptr && title->m_movedByUser != 0 && !floor->m_IsTitleClearOfRooms()) {
            // The title now overlaps a room: it is placed again.
            title->m_movedByUser = 0;
            title->m_ClearCachedDrawing();
        }
    }
    creator->m_numberPadWanted = true;
    InvalidateWholeView(editor);
    RoomTools* tools = FinishTools(editor);
    if (tools != nullptr && tools->m_GetRoomCreator()) {
        RoomCreator::m_CloseRoomCreator(tools->m_GetRoomCreator(), editor);
        editor.m_UpdateToolbarAndHint();
        InvalidateWholeView(editor);
    }
}

std::shared_ptr<CRoom> RoomCreatorFinish::CreateRoom(CQVRBaseApp_Edit& editor, RoomCreator& creator)
{
    CQVRData* plan = editor.m_GetData();
    if (plan == nullptr)
        return nullptr;
    ChosenCorners& corners = creator.m_chosenCorners;
    // 1-3. Only real corners at the end; a start set on the start wall is
    // a corner of the room.
    while (!corners.empty() && !corners.back()->m_IsReal())
        corners.pop_back();
    if (corners.size() >= 2) {
        CRCChosenCorner& first = corners[0]->m_isAutomatic ? *corners[1] : *corners[0];
        first.m_onStartWall = false;
    }
    if (CountRealCorners(corners) < 2)
        return nullptr;
    const int32_t t = plan->m_GetThicknesses().internal;
    creator.m_AppendCompletionCorners(t, std::vector<CMPoint>(creator.m_preview->m_corners));

    // 5. One free length per axis, so that the room can close.
    std::vector<size_t> real;
    for (size_t i = 0; i < corners.size(); ++i)
        if (corners[i]->m_IsReal())
            real.push_back(i);
    for (const bool vertical : {true, false}) {
        int typed = 0;
        int walls = 0;
        size_t lastUntyped = corners.size();
        for (size_t k = 0; k < real.size(); ++k) {
            const CRCChosenCorner& from = *corners[real[k]];
            const CRCChosenCorner& to = *corners[real[(k + 1) % real.size()]];
            const int32_t dx = to.m_innerPoint.m_x - from.m_innerPoint.m_x;
            const int32_t dy = to.m_innerPoint.m_y - from.m_innerPoint.m_y;
            const bool onAxis = vertical ? FinishIsAxis(dx) : (!FinishIsAxis(dx) && FinishIsAxis(dy));
            if (!onAxis)
                continue;
            ++walls;
            if (from.m_lengthTyped)
                ++typed;
            else
                lastUntyped = real[k];
        }
        if (typed > 0 && typed < walls && lastUntyped < corners.size())
            corners[lastUntyped]->m_userLength = 0;
    }

    const std::vector<RoomEditor::WallCornerRecord> specs = creator.m_GetWallSpecs();
    std::shared_ptr<CRoom> startRoom;
    if (const auto wall = creator.m_startWall.lock())
        startRoom = wall->m_GetRoom();
    const auto floor = plan->m_GetCurrentFloor();
    if (!floor)
        return nullptr;
    const int before = CountSlantedMeshEdges(floor->m_mesh.get(), nullptr);
    const FloorRoomsState roomsBefore(*floor);
    if (editor.m_state && editor.m_state->m_savedExternalThickness > 0)
        plan->m_SetExternalThickness(editor.m_state->m_savedExternalThickness);

    // The edit marks what it changes itself: the new room, the rooms whose
    // walls it joins and the floor.
    const PlanChangeRecord::ExactEdit exact(plan->m_changes);
    auto room = RoomEditor::m_CreateRoomFromWallCorners(editor, *floor, startRoom, specs);
    if (!room)
        return nullptr;
    // 11. A wall across with a custom thickness gives it to the new side.
    bool thicknessTaken = false;
    for (const auto& wall : room->m_walls)
        for (const auto& section : wall->m_sections)
            if (const auto opposite = section ? section->m_GetOppositeSection() : nullptr)
                if (opposite->m_customThickness > 0) {
                    section->m_SetCustomThickness(opposite->m_customThickness);
                    thicknessTaken = true;
                }
    if (!room->m_namedAreas.empty() && room->m_namedAreas.front()) {
        room->m_namedAreas.front()->m_showSizeInParticulars = -1;
        room->m_namedAreas.front()->m_showSizeOnFloorPlan = -1;
    }
    // The rooms the create changed, those within reach of them and those
    // naming their walls are calculated again; the others are as the last
    // pass left them.
    if (auto calculator = editor.m_CreateRoomCalculator()) {
        std::vector<const CRoom*> changed;
        if (roomsBefore.m_ChangedRooms(*floor, changed))
            calculator->m_CalculateRoomsAround(*floor, changed, plan->m_mapping);
        else
            calculator->m_CalculateFloor(*floor, plan->m_mapping, 0);
    }

    plan->m_ResetCurrentRoom();
    if (!floor->m_rooms.empty() && editor.m_IsQuickDrawRunning())
        editor.m_GetRoomToolServices().m_CloseQuickDraw(editor);
    floor->m_currentRoom = room;
    floor->m_CalcExtent(true);
    // A kept joined mesh was found sound just now: matching its edges to the
    // sections again moves no vertex and changes no face's ring or outline,
    // which is all the check below looks at.
    const bool keptSoundMesh = JoinOrRebuildFloorMesh(*plan, *floor, *room, thicknessTaken);
    const mesh::Mesh* checkedMesh = keptSoundMesh ? floor->m_mesh.get() : nullptr;
    plan->m_heldObject.reset();
    plan->m_RefreshCurrentFloor();
    editor.m_SetCurrentRoom(*plan, room, false);
    if (plan->m_fitPending)
        editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                           plan->m_fitOptions.m_noExtent);
    editor.m_InitHypers(room);

    // 17-18. The undo step; taken back behind it (once saved) when the new
    // room broke the mesh or slanted the walls of other rooms.
    auto snapshot = std::make_shared<Undo::SaveUndo>("Create room");
    editor.m_QueueActionWithSource(std::make_shared<createroom::MarkedEditSnapshot>(snapshot), "RoomCreatorFinish::CreateRoom-1");
    editor.m_WakeUp();
    const mesh::Mesh* mesh = floor->m_mesh.get();
    FloorMeshService* meshes = plan->m_services.meshService;
    const bool valid
        = mesh == nullptr || mesh == checkedMesh || (meshes ? meshes->m_IsValid(*mesh) : mesh->m_IsValid());
    if (!valid || CountSlantedMeshEdges(mesh, room.get()) > before) {
        editor.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(snapshot->m_outcome),
                                       "RoomCreatorFinish::CreateRoom-2");
        editor.m_WakeUp();
    }
    return room;
}

void RoomCreator::m_AppendCompletionCorners(int32_t t, const std::vector<CMPoint>& newCorners)
{
    const int32_t first = FirstRealCornerIndex(m_chosenCorners);
    const int32_t last = LastRealCornerIndex(m_chosenCorners);
    if (first < 0)
        return;
    if (m_chosenCorners[static_cast<size_t>(first)]->m_position == m_chosenCorners[static_cast<size_t>(last)]->m_position) {
        // Closed by hand: the closing corner repeats the first.
        if (first != last)
            m_chosenCorners.pop_back();
        return;
    }
    if (m_preview->m_wallOutlines.size() <= 1)
        return;
    for (const CMPoint& point : newCorners) {
        auto corner = m_MakeChosenCorner(point, t);
        corner->m_innerPoint = point;
        corner->m_outerPoint = point;
        m_chosenCorners.push_back(std::move(corner));
    }
}

std::vector<RoomEditor::WallCornerRecord> RoomCreator::m_GetWallSpecs() const
{
    std::vector<RoomEditor::WallCornerRecord> specs;
    for (const auto& [corner, length] : GetRoomCornersInOrder(m_chosenCorners))
        specs.push_back(RoomEditor::WallCornerRecord{corner.m_innerPoint.m_x, corner.m_innerPoint.m_y, length});
    return specs;
}

namespace {

// The floor's rooms recalculated whole, as the creator's close leaves them.
// A create notes the floor's mesh as matching the rooms with the sections
// its join gave them; the floor's pass can end those sections elsewhere (at
// the rooms' corners rather than at the mesh's vertices). When the change
// record vouched for the note before the pass, the rooms the pass changed are
// marked and the mesh is noted again from the marked rooms: the note stays
// true, so the next edit that compares the rooms with it keeps the mesh
// instead of building it again. (The edges take the new sections at the
// next recalculation that keeps the mesh, as before.)
void RecalculateFloorKeepingMeshNote(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor, bool plainRoomsOnly)
{
    FloorMeshService* meshes = plan.m_services.meshService;
    const bool vouched = meshes != nullptr && floor.m_RecordShowsRoomsUnchanged();
    const FloorRoomsState before(floor);
    RoomCalculatorEditor calculator(editor);
    floor.m_RecalculateRooms(calculator, plainRoomsOnly, plan.m_mapping);
    if (vouched && MarkRoomsChangedSince(floor, before))
        floor.m_NoteMeshMatchesMarkedRooms();
}

} // namespace

void RoomCreator::m_CloseRoomCreator(const std::shared_ptr<RoomCreator>& creator, CQVRBaseApp_Edit& editor)
{
    RoomTools* tools = FinishTools(editor);
    const bool held = tools != nullptr && creator && tools->m_GetRoomCreator() == creator;
    CQVRData* plan = editor.m_GetData();
    bool tidy = held && plan != nullptr;
    if (tidy && !plan->m_floors.empty()) {
        const auto current = plan->m_GetCurrentFloor();
        if (current && current == plan->m_GetMainFloor() && current->m_rooms.empty())
            tidy = false;
    }
    const int32_t saved = editor.m_state ? editor.m_state->m_savedExternalThickness : 0;
    if (tidy) {
        if (editor.m_state)
            editor.m_state->m_ClearHover();
        editor.m_DeleteNumberPad();
        editor.m_UpdateAddRoomHint();
        // A saved value of 0 means none was saved: the plan keeps its own.
        if (saved > 0)
            plan->m_SetExternalThickness(saved);
        if (!plan->m_floors.empty()) {
            const auto current = plan->m_GetCurrentFloor();
            const bool plainRoomsOnly = editor.m_IsEnergyViewOn();
            if (current) {
                RecalculateFloorKeepingMeshNote(editor, *plan, *current, plainRoomsOnly);
                if (current->m_titleItem)
                    current->m_titleItem->m_ClearCachedDrawing();
                for (size_t i = 1; i < plan->m_floors.size(); ++i)
                    if (plan->m_floors[i] == current && plan->m_floors[i - 1])
                        RecalculateFloorKeepingMeshNote(editor, *plan, *plan->m_floors[i - 1], plainRoomsOnly);
                // The view goes back to where it was when the drawing began
                // when the floor reaches into the outer tenth of the view.
                const CMRect floorRect = plan->m_mapping.m_PlanToScreenRect(current->m_CalcDrawExtent(plan->m_mapping));
                const CMRect area = editor.m_GetPlanArea();
                const int32_t dx = area.m_Width() / 10;
                const int32_t dy = area.m_Height() / 10;
                if (floorRect.m_left > area.m_right - dx || floorRect.m_right < area.m_left + dx
                    || floorRect.m_top > area.m_bottom - dy || floorRect.m_bottom < area.m_top + dy) {
                    const CQVRMapping& before = creator->m_mapping;
                    CQVRMapping& mapping = plan->m_mapping;
                    mapping.m_deviceOrigin = before.m_deviceOrigin;
                    mapping.m_planCentre = before.m_planCentre;
                    mapping.m_fitScale = before.m_fitScale;
                    mapping.m_zoomFactor = before.m_zoomFactor;
                    mapping.m_effectiveScale = before.m_fitScale * before.m_zoomFactor;
                    mapping.m_scale = static_cast<int64_t>(mapping.m_effectiveScale * 100000.0);
                    editor.m_RefreshPlan();
                }
            }
        }
        editor.m_SetCursorKind(0);
        editor.m_DeleteNumberPad();
    }
    if (!held)
        return;
    // The pad of this creator goes with it, whether or not the view was
    // tidied: left open it would read a freed creator at the next frame.
    if (auto* ifc = ui::GetEditorUi(editor)) {
        const auto* pad = dynamic_cast<const ui::RCChosenNumberPad*>(ifc->m_GetNumberPadModel());
        if (pad != nullptr && pad->m_creator == creator.get())
            editor.m_DeleteNumberPad();
    }
    if (saved > 0 && plan != nullptr)
        plan->m_SetExternalThickness(saved);
    tools->m_SetRoomCreator(nullptr);
}

} // namespace Tarvex::editor::roomcreator
