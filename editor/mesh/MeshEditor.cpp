/*
 * Connects the editor's mesh-editor role to the functions that do the work, and builds the click
 * targets for measure mode and for wall size labels. Most methods only forward their arguments.
 * Those with steps of their own look up the plan, floor, room or face first and return without a
 * change when one is missing. What they need is read from the editor, the floor and the frame's
 * draw data on each call, so calls do not depend on one another through this object.
 */
#include "editor/mesh/MeshEditor.h"

#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "editor/AppState.h"
#include "editor/InputServices.h"
#include "editor/PlanClickItems.h"
#include "editor/mesh/FloorRecalculation.h"
#include "editor/mesh/MeasureLines.h"
#include "editor/mesh/MeshDragEdge.h"
#include "editor/mesh/MeshDragVertex.h"
#include "editor/mesh/WallSplitAt.h"
#include "mesh/FloorEditApply.h"
#include "mesh/FloorMeshBuild.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

void MeshEditor::m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor,
                                  const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData)
{
    // A step other than these four adds nothing. The size check and the wall labels work from the
    // current room, the mesh steps from the floor.
    if (step == PlanTargetStep::SizeCheckMeasures)
        AddSizeCheckTargets(editor, list, currentRoom);
    else if (step == PlanTargetStep::MeshEdges)
        clicklist::AddMeshEdgeClickItems(editor, list, floor);
    else if (step == PlanTargetStep::MeshVertices)
        clicklist::AddMeshVertexClickItems(editor, list, floor);
    else if (step == PlanTargetStep::WallSizeLabels)
        AddWallSizeClickItems(list, currentRoom, floorData);
}

void AddSizeCheckTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = editor.m_GetData();
    // A room without a main area has nothing to measure and is treated like no room.
    CNamedArea* area = room ? room->m_GetMainArea() : nullptr;
    if (!plan || !area)
        return;
    // Mode 2 places kind 2 and any other mode places kind 1, while GetShownMeasures below is given
    // the mode itself.
    const int kind = room->m_checkSizesMode == 2 ? 2 : 1;
    // Placed before the targets are made, so that they are built from this frame's mapping.
    room->m_PlaceMeasures(*area, plan->m_mapping, kind);
    Measures* measures = GetShownMeasures(*area, room->m_checkSizesMode);
    if (!measures)
        return;
    // The lock is held in a local so that the raw pointer passed on stays valid during the call.
    const std::shared_ptr<CQVRObject> hovered = editor.m_state->m_hoverItem.lock();
    AddMeasureClickItems(editor, list, *measures, hovered.get(), plan->m_GetEditorSizeFormat(), area->m_titleRect);
}

void MeshEditor::m_DrawMeasureLines(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CNamedArea& area,
                                    const CMeasurePoint* active)
{
    DrawMeasureLines(editor, surface, area, active);
}

void AddWallSizeClickItems(CClickList& list, const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData)
{
    // The cast gives null for absent draw data as well as for data of another kind; neither
    // carries run labels.
    const auto* editorData = dynamic_cast<const DrawDataForFloorInEditor*>(floorData);
    if (!currentRoom || !editorData)
        return;
    // One target per labelled wall run, in the labels' order: the wall of the
    // run's first edge, at the middle of the label's box.
    for (const WallRunLabel& label : editorData->m_runLabels) {
        // The labels hold their edges weakly, so an edge or its wall may be gone by now. Such a
        // run is skipped, as is one whose wall is not a CNormalWall.
        const auto edge = label.edges.empty() ? nullptr : label.edges.front().lock();
        const auto wall = edge ? std::dynamic_pointer_cast<CNormalWall>(edge->m_wall.lock()) : nullptr;
        if (!wall)
            continue;
        const CMRect& rect = wall->m_sizeLabelRect;
        // An empty or reversed rectangle means there is no label box to press.
        if (rect.m_right <= rect.m_left || rect.m_bottom <= rect.m_top)
            continue;
        // The sum is made in 64 bits: 2000000000 + 2100000000 does not fit in 32, though the half,
        // 2050000000, does.
        const CMPoint centre(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                             static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2));
        list.m_AddItem(std::make_unique<WallSizeClickItem>(wall, centre));
    }
}

void MeshEditor::m_StartMeshEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshEdge>& edge,
                                     const CQVRMapping& mapping, const CMPoint& pixel)
{
    mesh_editor::drag_edge::StartMeshEdgeDrag(cycle, edge, mapping, pixel);
}

void MeshEditor::m_ApplyMeshFaceChange(CQVRBaseApp_Edit& editor, CFloor& floor, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan || !floor.m_mesh || !room)
        return;
    // The mesh is searched by the room's address; a room without a face in it has no change to
    // apply.
    const auto face = floor.m_mesh->m_FindFaceForRoom(room.get());
    if (!face)
        return;
    EditorRoomUpdateHost host(editor);
    mesh::ApplyMeshFaceChange(host, *plan, *face);
}

// The repair loop walks a copy of the room list, so that a change to the floor's own list while
// faces are added cannot upset the iteration. On a floor without a mesh the repair is skipped, but
// the recalculation still runs.
void MeshEditor::m_RecalculateCurrentFloor(CQVRBaseApp_Edit& editor)
{
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    const auto floor = plan->m_GetCurrentFloor();
    if (!floor)
        return;
    // A room whose face left the mesh and that stayed on the floor (a moved
    // room that could not be made at its new place) gets its face again, so
    // that no room of the floor is left without one.
    if (floor->m_mesh)
        for (const auto& room : std::vector<std::shared_ptr<CRoom>>(floor->m_rooms))
            if (room && !floor->m_mesh->m_FindFaceForRoom(room.get()))
                mesh::AddRoomToFloorMesh(room, plan->m_GetThicknesses());
    // Comes after the repair, so that faces given back are part of this recalculation.
    RecalculateFloor(editor, *floor);
}

void MeshEditor::m_RecalculateRooms(CQVRBaseApp_Edit& editor) { RecalculateRooms(editor); }

void MeshEditor::m_RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState& before)
{
    RecalculateRoomsAround(editor, before);
}

bool MeshEditor::m_SplitWallAt(CQVRBaseApp_Edit& editor, const CMPoint& plan) { return SplitWallAt(editor, plan); }

std::shared_ptr<MeshEditor> InstallMeshEditor(CQVRBaseApp_Edit& editor)
{
    auto made = std::make_shared<MeshEditor>();
    // The editor receives the object as its role, and the caller gets the same object under its
    // full type.
    editor.m_SetMeshEditorServices(made);
    return made;
}

} // namespace Tarvex::editor
