/*
 * Carries QuickDraw from its start to the finished room. Starting puts a QuickDraw object into
 * RoomTools and ending takes it out; closing differs from ending in that a plan whose one floor
 * has no rooms gets a question first. CreateRoom hands the drawn outline straight to RoomEditor,
 * while CreateRoomInRoom first shapes the containing room's face on the tool's mesh copy, carries
 * the result over to the floor's mesh, and then makes the new room. Once the floor has changed,
 * both refresh the plan and call QuickDrawSaveAndCheck, which records the change and takes it back
 * if the mesh does not hold.
 */
#include "editor/rooms/QuickDrawFinish.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FrameServices.h"
#include "editor/UiServices.h"
#include "editor/UndoData.h"
#include "editor/EditorPainting.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/rooms/QuickDraw.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/EdgeMatching.h"
#include "mesh/FaceShapeUpdate.h"
#include "mesh/FloorEditApply.h"
#include "mesh/ItemSpans.h"
#include "mesh/MatchedEdgesApply.h"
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
    // A floor without a mesh has nothing to check and counts as valid. Otherwise the plan's mesh
    // service decides if there is one, and the mesh's own test stands in when there is none.
    if (floorMesh == nullptr)
        return true;
    FloorMeshService* meshes = plan.m_services.meshService;
    return meshes ? meshes->m_IsValid(*floorMesh) : floorMesh->m_IsValid();
}

// The undo step "Create room", and its take-back (once saved) with the
// message when the floor's mesh no longer holds or the change broke off
// half-way.
void QuickDrawSaveAndCheck(CQVRBaseApp_Edit& editor, CQVRData& plan, const mesh::Mesh* floorMesh,
                           const char* saveSender, const char* undoSender, bool brokenOff = false)
{
    // The snapshot stays in a local because the take-back below is built from its m_outcome. The
    // save is queued and the editor woken before the test, so that a take-back comes after the
    // save it undoes.
    auto snapshot = std::make_shared<Undo::SaveUndo>("Create room");
    editor.m_QueueActionWithSource(snapshot, saveSender);
    editor.m_WakeUp();
    if (brokenOff || !QuickDrawMeshValid(plan, floorMesh)) {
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
    // Only a floor without rooms gets a fresh mesh. One that has rooms but no mesh is left alone,
    // and the tool does not start on it.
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
    // RoomTools lets go of its shared pointer here, which can destroy the QuickDraw; a method of
    // the tool that leads here, as OnMouseUp does, must not touch its members afterwards. With no
    // tool set, the early return makes a second call do nothing.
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
    // Once the first room has been made this test fails and the tool ends directly; if the making
    // yielded no room, the floor is still empty and the question comes up.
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

// Goes to EndQuickDrawTool, not CloseQuickDrawTool: this is the follow-up to the question, and on
// a plan that is still empty closing would put the same question again.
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
    // QuickDrawSaveAndCheck reports nothing back, so the result is kept here: a room that is taken
    // back there must not have its wall offered for fine-tuning.
    const bool valid = QuickDrawMeshValid(*plan, floorMesh);
    QuickDrawSaveAndCheck(editor, *plan, floorMesh, "CreateRoom", "QuickDrawFinish::CreateRoom");
    if (valid && editor.m_HasFeature(kQuickDrawFineTuneSwitch) && floorMesh != nullptr && editor.m_state) {
        // The wall of the new room's edge at the release point is offered
        // for fine-tuning.
        const auto face = floorMesh->m_FindFaceForRoom(room.get());
        const mesh::MeshVertex* vertex = nullptr;
        // Takes the first vertex in list order, not the nearest, whose x and y each lie within 50
        // of the release point. For a release at (1000, 2000) a vertex at (1040, 1955) passes, one
        // at (1051, 2000) does not.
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

void ClearRepeatedLinks(std::vector<mesh::EdgeCorrespondence>& pairs)
{
    // With links A, B, A, B the first pass clears the third entry, the second pass the fourth, and
    // the last finds its entry already cleared and moves on. The pairs themselves stay in the
    // vector; just the repeated links go.
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const auto before = pairs[i - 1].m_floorEdge.lock();
        if (!before)
            continue;
        for (std::size_t j = i; j < pairs.size(); ++j)
            if (pairs[j].m_floorEdge.lock() == before)
                pairs[j].m_floorEdge.reset();
    }
}

std::vector<CRealPoint> RemainingOutlineOfFace(const std::vector<CRealPoint>& face,
                                               const std::vector<CRealPoint>& outline, const CRealPoint& origin)
{
    if (face.size() < 3 || outline.size() < 3)
        return {};
    try {
        std::vector<ClipperUnitsPath> rest = DifferenceOfClipperUnitsPaths(
            {RealPolygonToClipperUnitsFrom(face, origin)}, {RealPolygonToClipperUnitsFrom(outline, origin)});
        CleanClipperUnitsPaths(rest, kQuickDrawCleanDistance);
        // A 2000 by 1500 outline in the corner of a 5000 by 4000 face leaves one L-shaped piece. A
        // strip across the middle from wall to wall leaves two, and an outline covering the face
        // leaves none; both are refused.
        if (rest.size() != 1)
            return {};
        return ClipperUnitsToRealPolygonFrom(rest.front(), origin);
    } catch (const std::out_of_range&) {
        return {};
    }
}

namespace {

// The containing face's copy reshaped to what remains of it, the copy
// tidied; false (the floor untouched) when the copy cannot take the shape.
bool QuickDrawReshapeCopyFace(mesh::Mesh& copy, const std::shared_ptr<mesh::MeshFace>& copyFace,
                              const std::vector<CRealPoint>& rest)
{
    try {
        mesh::FaceShapeUpdate update(copy, copyFace, rest);
        update.ApplyNewShape();
        update.m_RelinkReplacedEdges();
        std::vector<mesh::MeshVertex*> touched;
        std::vector<mesh::MeshVertex*> removed;
        std::vector<mesh::MeshFace*> faces;
        copy.m_RemoveInvalidEdges(touched, removed, faces);
        copy.m_CalculateOppositesForFace(copyFace.get());
        if (copy.m_faces.size() >= 2)
            for (const auto& face : copy.m_faces)
                if (face && face != copyFace)
                    copy.m_CalculateOppositesForFace(face.get());
    } catch (const std::runtime_error&) {
        return false;
    }
    // Tidying can drop the face itself; the caller goes on to match edges against it, so it has to
    // be in the copy still.
    return std::find(copy.m_faces.begin(), copy.m_faces.end(), copyFace) != copy.m_faces.end();
}

} // namespace

std::shared_ptr<CRoom> QuickDrawFinish::CreateRoomInRoom(CQVRBaseApp_Edit& editor, QuickDraw& quickDraw)
{
    CQVRData* plan = editor.m_GetData();
    const auto floor = plan ? plan->m_GetCurrentFloor() : nullptr;
    if (!floor || !quickDraw.m_IsStillCurrent(editor))
        return nullptr;
    mesh::Mesh* floorMesh = quickDraw.m_mesh;
    mesh::Mesh* copy = quickDraw.m_meshCopy.m_mesh.get();
    mesh::MeshFace* containing = quickDraw.m_containingFace;
    if (floorMesh == nullptr || copy == nullptr || containing == nullptr)
        return nullptr;
    // The containing face is found in the copy by its index in the floor's mesh, so the two face
    // lists must keep the same order. A face that is no longer in the mesh gives an index past the
    // end and stops the work.
    const std::size_t index = floorMesh->m_IndexOfFace(containing);
    if (index >= floorMesh->m_faces.size() || index >= copy->m_faces.size())
        return nullptr;
    const std::shared_ptr<mesh::MeshFace> face = floorMesh->m_faces[index];

    // What remains of the outer room must be one piece.
    const std::vector<CRealPoint> rest
        = RemainingOutlineOfFace(face->m_GetVertexPoints(), quickDraw.m_outline, quickDraw.m_clipOrigin);
    if (rest.empty())
        return nullptr;
    const std::shared_ptr<mesh::MeshFace> copyFace = copy->m_faces[index];
    // Last exit without an undo step: a failure here may leave the copy half changed, but the
    // floor has not been touched.
    if (!copyFace || !QuickDrawReshapeCopyFace(*copy, copyFace, rest))
        return nullptr;

    // From here on the floor changes.
    const StandardThicknesses thicknesses = plan->m_GetThicknesses();
    EditorRoomUpdateHost host(editor);
    std::shared_ptr<CRoom> room;
    // After this point nothing returns early. A failure sets this flag or leaves room empty, and
    // the save at the end is then followed by its take-back.
    bool brokenOff = false;
    try {
        // The outer room's doors and windows by where they stand, before its
        // walls move.
        const std::vector<mesh::ItemSpan> wallItems = mesh::CalculateWallItemsForOneFace(host, *face, *copyFace, thicknesses);
        const std::vector<mesh::ItemSpan> freeItems = mesh::CollectFreeItemsOfFace(*face);

        std::vector<mesh::MeshVertex*> touched;
        std::vector<mesh::EdgeCorrespondence> pairs = mesh::MatchFaceEdgesAfterQuickDraw(*floorMesh, *copy, *face);
        if (!pairs.empty()) {
            // Must run before the pairs are applied, or one floor edge would be carried to the
            // place of two edges of the copy.
            ClearRepeatedLinks(pairs);
            std::vector<std::shared_ptr<mesh::MeshEdge>> made;
            mesh::ApplyEdgeCorrespondences(*plan, pairs, made, thicknesses, &touched);
        }
        floorMesh->m_CleanUpAfterEdit(face.get(), touched);

        const std::vector<CRealPoint> corners(quickDraw.m_innerFace.rbegin(), quickDraw.m_innerFace.rend());
        room = RoomEditor::m_CreateRoomFromOutline(editor, *floor, quickDraw.m_outline, corners, quickDraw.m_typedSides);

        std::vector<mesh::MeshVertex*> vertices;
        vertices.reserve(floorMesh->m_vertices.size());
        for (const auto& vertex : floorMesh->m_vertices)
            vertices.push_back(vertex.get());
        floorMesh->m_RecalculateAroundVertices(vertices, thicknesses);
        floorMesh->m_CalculateOutlines();
        // The outer room's face may have gone from the mesh during the edit; then there is nowhere
        // to put its items and the whole change is given up.
        if (floorMesh->m_IndexOfFace(face.get()) < floorMesh->m_faces.size()) {
            const std::vector<mesh::MeshFace*> faces = mesh::CollectFacesAroundVertices(*floorMesh, face.get(), vertices);
            mesh::ApplyItemPositions(host, *plan, *floorMesh, *face, face->m_edge.lock(), nullptr, thicknesses, faces);
        } else {
            brokenOff = true;
        }
        floorMesh->m_RebuildSquareAreaGroupOutlines();
        // The spans measured at the beginning are put back last, when the walls have reached their
        // new places.
        mesh::ApplyWallItemSpans(host, *floorMesh, wallItems);
        mesh::ApplyFreeItemSpans(host, *floorMesh, freeItems);
    } catch (const std::exception& error) {
        editor.m_AddToErrorLog(std::string("QuickDrawFinish::CreateRoomInRoom:\r\n") + error.what());
        brokenOff = true;
    }
    editor.m_RefreshPlan();
    QuickDrawSaveAndCheck(editor, *plan, floorMesh, "QuickDrawFinish:CreateRoomInRoom",
                          "QuickDrawFinish:CreateRoomInRoom", brokenOff || !room);
    return room;
}

} // namespace Tarvex::editor::quickdraw
