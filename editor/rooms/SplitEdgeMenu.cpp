/*
 * Takes a mesh vertex from a click to its removal from the mesh. OpenSplitEdgeMenu wraps the
 * vertex in a menu, the menu's command hands the same weak pointer to DeleteSplits, and RunAction
 * locks it again when the command runs. The straightness test comes before the first change, so a
 * refused deletion leaves mesh and plan as they were. Once the edges are joined, the floor's rooms
 * are recalculated first, then the walls, geometry and rooms of the faces around the vertex.
 */
#include "editor/rooms/SplitEdgeMenu.h"

#include <algorithm>
#include <cmath>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/rooms/RoomCalculatorEditor.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/RoomWallsFromFace.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

bool SplitEdgesAgree(const mesh::MeshEdge& a, const mesh::MeshEdge& b)
{
    return mesh::DirectionsAgree(mesh::MeshEdgeDirection(a), mesh::MeshEdgeDirection(b), mesh::kOneDegree);
}

// The distinct faces of the edges leaving the vertex.
std::vector<mesh::MeshFace*> SplitFacesAround(const mesh::Mesh& mesh, const mesh::MeshVertex& vertex)
{
    std::vector<mesh::MeshFace*> faces;
    for (const auto& edge : mesh.m_GetEdgesStartingAtVertex(&vertex))
        if (const auto face = edge ? edge->m_GetFace() : nullptr)
            faces.push_back(face.get());
    // Two edges leaving the vertex can belong to one face. Sorting by address puts equal pointers
    // side by side, as std::unique needs; the order itself has no meaning.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

} // namespace

CMRect SplitEdgeMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const auto vertex = m_vertex.lock();
    CQVRData* plan = editor.m_GetData();
    if (!vertex || plan == nullptr)
        return CMRect();
    // Rounds to the nearest whole plan unit: 12.7 becomes 13, where a bare cast would give 12.
    const CMPoint at(static_cast<int32_t>(std::lround(vertex->m_point.m_x)),
                     static_cast<int32_t>(std::lround(vertex->m_point.m_y)));
    const CMPoint pixel = plan->m_mapping.m_PlanToScreen(at);
    return CMRect(pixel.m_x - 10, pixel.m_y - 10, pixel.m_x + 10, pixel.m_y + 10);
}

void SplitEdgeMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    m_AddCommand(editor.m_GetStringsTable().m_DeleteSplit(), std::make_shared<DeleteSplits>(m_vertex));
}

// An empty list, or one of null faces alone, counts as straight.
bool IsStraightThroughVertex(const std::vector<mesh::MeshFace*>& faces, const mesh::MeshVertex& vertex)
{
    for (const mesh::MeshFace* face : faces) {
        if (face == nullptr)
            continue;
        const auto before = face->m_FindEdgeEndingAtVertex(&vertex);
        const auto after = before ? before->m_GetNext() : nullptr;
        // A face that lacks either edge cannot be shown to be straight, so it rules out the whole
        // vertex.
        if (!before || !after)
            return false;
        if (!SplitEdgesAgree(*before, *after))
            return false;
        const auto beforeOpposite = before->m_GetOpposite();
        const auto afterOpposite = after->m_GetOpposite();
        // When either edge has no opposite, the face's own pair decides alone.
        if (beforeOpposite && afterOpposite && !SplitEdgesAgree(*beforeOpposite, *afterOpposite))
            return false;
    }
    return true;
}

bool DeleteSplits::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The locks keep the vertex and its edge alive through the removals below, even if the mesh
    // lets go of them.
    const auto vertex = m_vertex.lock();
    const auto link = vertex ? vertex->m_edge.lock() : nullptr;
    CQVRData* plan = editor.m_GetData();
    if (!vertex || !link || link->m_mesh == nullptr || plan == nullptr)
        return true;
    mesh::Mesh& mesh = *link->m_mesh;
    const std::vector<mesh::MeshFace*> faces = SplitFacesAround(mesh, *vertex);
    if (!IsStraightThroughVertex(faces, *vertex))
        return true;
    for (mesh::MeshFace* face : faces)
        if (const auto before = face->m_FindEdgeEndingAtVertex(vertex.get()))
            if (const auto after = before->m_GetNext())
                mesh.m_RemoveEdge(after);
    // Removing the edges may already have taken the vertex out, so it is looked for first.
    if (mesh.m_HasVertex(vertex.get()))
        mesh.m_RemoveVertex(vertex.get());
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    // A mesh with no floor skips this step, but the faces around the vertex are still rebuilt
    // below.
    if (CFloor* floor = mesh.m_floor) {
        RoomCalculatorEditor calculator(editor);
        floor->m_RecalculateRooms(calculator, editor.m_energyView, plan->m_mapping);
        for (const auto& room : floor->m_rooms)
            if (room)
                room->m_ReconnectWalls();
        floor->m_calculated = true;
        for (const auto& room : floor->m_rooms)
            if (room)
                room->m_UpdateDimensionedWalls(plan->m_mapping);
    }
    // The face pointers were gathered before the edges were removed and the rooms recalculated, so
    // each is looked up in the mesh again before use; an index below the face count means it is
    // still there.
    for (mesh::MeshFace* face : faces)
        if (face != nullptr && mesh.m_IndexOfFace(face) < mesh.m_faces.size())
            mesh::RebuildRoomWallsFromFace(*plan, *face);
    mesh.m_CalculateGeometry(plan->m_GetThicknesses());
    for (mesh::MeshFace* face : faces)
        if (face != nullptr && mesh.m_IndexOfFace(face) < mesh.m_faces.size())
            if (const auto room = face->m_room.lock())
                room->m_Recalculate(plan, plan->m_mapping);
    editor.m_RefreshPlan();
    // The mesh changed: the plan is marked changed so that the deletion is
    // one undo step and the auto-save takes it.
    editor.m_SetChanged("Delete split");
    InvalidateWholeView(editor);
    return true;
}

void OpenSplitEdgeMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<mesh::MeshVertex>& vertex)
{
    if (!vertex)
        return;
    if (editor.m_itemMenu)
        editor.m_state->m_ClearHover();
    OpenItemMenu(editor, std::make_shared<SplitEdgeMenu>(vertex), std::make_unique<Tarvex::MenuLayoutFloating>(0),
                 nullptr);
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
