#pragma once

// The mesh editor's object behind the editor's mesh-editor role: one per
// editor, holding no state, so that two editors in one process never share
// anything.

#include <memory>

#include "editor/MeshEditorServices.h"

namespace Tarvex::editor {

class MeshEditor : public MeshEditorServices {
public:
    // The press targets of a room in measure mode
    // (PlanTargetStep::SizeCheckMeasures), of the floor mesh's edges
    // (MeshEdges) and vertices (MeshVertices), and of the current room's wall
    // size labels (WallSizeLabels).
    void m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor,
                          const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData) override;
    // DrawMeasureLines: the measuring lines of a room in measure mode.
    void m_DrawMeasureLines(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CNamedArea& area,
                            const CMeasurePoint* active) override;
    // The edge drag (StartMeshEdgeDrag).
    void m_StartMeshEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshEdge>& edge,
                             const CQVRMapping& mapping, const CMPoint& pixel) override;
    // The room's face leaves the floor's mesh and the neighbouring rooms
    // follow (their walls rebuilt from their faces, the floor's rooms
    // recalculated).
    void m_ApplyMeshFaceChange(CQVRBaseApp_Edit& editor, CFloor& floor, const std::shared_ptr<CRoom>& room) override;
    // RecalculateFloor of the plan's current floor; a room of it without a
    // face in the mesh first gets its face again.
    void m_RecalculateCurrentFloor(CQVRBaseApp_Edit& editor) override;
    // RecalculateRooms.
    void m_RecalculateRooms(CQVRBaseApp_Edit& editor) override;
    // RecalculateRoomsAround.
    void m_RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState& before) override;
    // SplitWallAt: the outside wall under the point is split.
    bool m_SplitWallAt(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
};

// The targets of a room in measure mode: its main named area's measures
// placed for the mode, then their six targets around the hovered point.
void AddSizeCheckTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room);

// The size labels of the current room's sides, placed this frame (their
// rectangles kept on the walls), as click targets that open the wall's size
// entry.
void AddWallSizeClickItems(CClickList& list, const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData);

// Makes a MeshEditor the editor's mesh-editor role and returns it.
std::shared_ptr<MeshEditor> InstallMeshEditor(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
