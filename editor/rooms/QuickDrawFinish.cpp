#include "editor/rooms/QuickDrawFinish.h"

#include <cmath>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/UndoData.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorMeshService.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor::quickdraw {

namespace {

// Feature switch 15: "fineTunePlusMinus".
constexpr std::size_t kQuickDrawFineTuneSwitch = 15;

constexpr const char* kQuickDrawInvalidMessage = "QuickDraw room is invalid. See debug output for details.";

RoomTools* QuickDrawTools(CQVRBaseApp_Edit& editor) { return dynamic_cast<RoomTools*>(&editor.m_GetRoomToolServices()); }

// The view after the tool started or ended: toolbar, hint and a redraw.
void QuickDrawTidyView(CQVRBaseApp_Edit& editor)
{
    editor.m_DeleteNumberPad();
    editor.m_UpdateToolbarAndHint();
    if (CQVRData* plan = editor.m_GetData())
        if (const auto room = plan->m_GetCurrentRoom())
            editor.m_InitHypers(room);
}

bool QuickDrawMeshValid(CQVRData& plan, const mesh::Mesh* floorMesh)
{
    if (floorMesh == nullptr)
        return true;
    FloorMeshService* meshes = plan.m_services.meshService;
    return meshes ? meshes->m_IsValid(*floorMesh) : floorMesh->m_IsValid();
}

// The undo step "Create room", and its take-back (once saved) with the
// message when the floor's mesh no longer holds.
void QuickDrawSaveAndCheck(CQVRBaseApp_Edit& editor, CQVRData& plan, const mesh::Mesh* floorMesh,
                           const char* saveSender, const char* undoSender)
{
    auto snapshot = std::make_shared<Undo::SaveUndo>("Create room");
    editor.m_QueueActionWithSource(snapshot, saveSender);
    editor.m_WakeUp();
    if (!QuickDrawMeshValid(plan, floorMesh)) {
        editor.m_QueueActionWithSource(std::make_shared<Undo::UndoStep>(snapshot->m_outcome), undoSender);
        editor.m_WakeUp();
        if (editor.m_state)
            editor.m_state->m_validationMessages.emplace_back(kQuickDrawInvalidMessage);
    }
}

} // namespace

void StartQuickDrawTool(CQVRBaseApp_Edit& editor)
{
    RoomTools* tools = QuickDrawTools(editor);
    CQVRData* plan = editor.m_GetData();
    editor.m_energyView = false;
    if (tools == nullptr || plan == nullptr)
        return;
    const auto floor = plan->m_GetCurrentFloor();
    if (!floor)
        return;
    if (!floor->m_mesh && floor->m_rooms.empty())
        floor->m_mesh = std::make_shared<mesh::Mesh>(floor.get());
    if (!floor->m_mesh)
        return;
    auto quickDraw = std::make_shared<QuickDraw>(editor, floor, floor->m_mesh);
    const CRealPoint pointer = plan->m_mapping.m_ScreenToPlanReal(editor.m_pointerEvents.m_currentPixel);
    quickDraw->m_pointer = pointer;
    quickDraw->m_currentPoint = pointer;
    tools->m_SetQuickDraw(std::move(quickDraw));
    QuickDrawTidyView(editor);
    tools->m_UpdateQuickDrawToolbar(editor);
    editor.m_CloseItemMenu();
    editor.m_ClearClickList();
    InvalidateWholeView(editor);
}

void EndQuickDrawTool(CQVRBaseApp_Edit& editor)
{
    RoomTools* tools = QuickDrawTools(editor);
    if (tools == nullptr || !tools->m_GetQuickDraw())
        return;
    tools->m_SetQuickDraw(nullptr);
    QuickDrawTidyView(editor);
    InvalidateWholeView(editor);
}

void CloseQuickDrawTool(CQVRBaseApp_Edit& editor)
{
    RoomTools* tools = QuickDrawTools(editor);
    CQVRData* plan = editor.m_GetData();
    if (tools == nullptr || !tools->m_GetQuickDraw())
        return;
    if (plan != nullptr && plan->m_floors.size() == 1 && plan->m_floors.front() && plan->m_floors.front()->m_rooms.empty()) {
        // The only floor is still empty: ask whether to cancel the new plan
        // (when the panels offer the question); the tool stays open.
        auto followUp = std::make_shared<QuickDrawFinish::CloseQuickDraw>();
        if (auto question = tools->m_GetPanels().m_MakeConfirmAndCancelPlan(followUp)) {
            editor.m_QueueActionWithSource(std::move(question), "CQVRBaseApp_Edit::m_CloseQuickDraw");
            editor.m_WakeUp();
        }
        return;
    }
    EndQuickDrawTool(editor);
}

bool QuickDrawStart::RunAction(CurrentCycle& cycle)
{
    StartQuickDrawTool(cycle.m_GetApp());
    return true;
}

bool QuickDrawFinish::CloseQuickDraw::RunAction(CurrentCycle& cycle)
{
    EndQuickDrawTool(cycle.m_GetApp());
    return true;
}

std::shared_ptr<CRoom> QuickDrawFinish::CreateRoom(CQVRBaseApp_Edit& editor, QuickDraw& quickDraw)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !quickDraw.m_IsStillCurrent(editor))
        return nullptr;
    const std::vector<CRealPoint> corners(quickDraw.m_innerFace.rbegin(), quickDraw.m_innerFace.rend());
    auto room = RoomEditor::m_CreateRoomFromOutline(editor, *floor, quickDraw.m_outline, corners, quickDraw.m_typedSides);
    if (!room)
        return nullptr;
    if (const auto calculator = editor.m_CreateRoomCalculator())
        calculator->m_RecalculateRoom(*room, plan, plan->m_mapping, 0);
    editor.m_RefreshPlan();
    const mesh::Mesh* floorMesh = floor->m_mesh.get();
    const bool valid = QuickDrawMeshValid(*plan, floorMesh);
    QuickDrawSaveAndCheck(editor, *plan, floorMesh, "CreateRoom", "QuickDrawFinish::CreateRoom");
    if (valid && editor.m_HasFeature(kQuickDrawFineTuneSwitch) && floorMesh != nullptr && editor.m_state) {
        // The wall of the new room's edge at the release point is offered
        // for fine-tuning.
        const auto face = floorMesh->m_FindFaceForRoom(room.get());
        const mesh::MeshVertex* vertex = nullptr;
        for (const auto& candidate : floorMesh->m_vertices)
            if (candidate && std::fabs(candidate->m_point.m_x - quickDraw.m_currentPoint.m_x) <= 50.0
                && std::fabs(candidate->m_point.m_y - quickDraw.m_currentPoint.m_y) <= 50.0) {
                vertex = candidate.get();
                break;
            }
        if (face && vertex)
            if (const auto edge = face->m_FindEdgeStartingAtVertex(vertex))
                editor.m_state->m_fineTuneWall = edge->m_wall;
    }
    return room;
}

std::shared_ptr<CRoom> QuickDrawFinish::CreateRoomInRoom(CQVRBaseApp_Edit& /*editor*/, QuickDraw& /*quickDraw*/)
{
    return nullptr;
}

} // namespace Tarvex::editor::quickdraw
