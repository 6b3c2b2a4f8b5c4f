#pragma once

// The mesh-editor role: the floor mesh's edge and vertex targets, wall size
// labels, measures, wall splits and edits carried back to the floor. The mesh
// editor fills it (editor/mesh/); by default none of it happens. Set by the
// composition root (CQVRBaseApp_Edit::m_SetMeshEditorServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CFloor;
namespace Tarvex {
class FloorRoomsState;
}
class CMeasurePoint;
class CNamedArea;
class CQVRBaseApp_Edit;
class CQVRMapping;
class CRoom;

namespace Tarvex {
class DrawDataForFloor;
class Drawing;
} // namespace Tarvex

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class CClickList;
class CurrentCycle;
enum class PlanTargetStep;

class MeshEditorServices {
public:
    MeshEditorServices();
    virtual ~MeshEditorServices();
    MeshEditorServices(const MeshEditorServices&) = delete;
    MeshEditorServices& operator=(const MeshEditorServices&) = delete;

    // ---- input: the mesh editor ------------------------------------------------
    // The plan's targets of the mesh editor's steps
    // (PlanTargetStep::SizeCheckMeasures, MeshEdges, WallSizeLabels and
    // MeshVertices).
    virtual void m_AddPlanTargets(PlanTargetStep /*step*/, CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/,
                                  CFloor& /*floor*/, const std::shared_ptr<CRoom>& /*currentRoom*/,
                                  DrawDataForFloor* /*floorData*/)
    {
    }
    // Presses on the mesh edge at the pixel point: the mesh editor's edge
    // drag becomes the active tracker (a tracker already active gets the
    // position instead). Nothing without a mesh editor.
    virtual void m_StartMeshEdgeDrag(CurrentCycle& /*cycle*/, const std::shared_ptr<mesh::MeshEdge>& /*edge*/,
                                     const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/)
    {
    }
    // Draws the named area's main measures: lines, arrow ends, guides and
    // size labels, the active point's end drawn as the one held.
    virtual void m_DrawMeasureLines(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/, CNamedArea& /*area*/,
                                    const CMeasurePoint* /*active*/)
    {
    }
    // Splits the wall under the plan point; true when it split.
    virtual bool m_SplitWallAt(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { return false; }
    // Moving a room (the new room is made by m_CreateRoomFromOutline): the
    // floor mesh takes the change of the room's face, and the current floor
    // is recalculated.
    virtual void m_ApplyMeshFaceChange(CQVRBaseApp_Edit& /*editor*/, CFloor& /*floor*/,
                                       const std::shared_ptr<CRoom>& /*room*/)
    {
    }
    virtual void m_RecalculateCurrentFloor(CQVRBaseApp_Edit& /*editor*/) { }
    // After a mesh edit: the walls and rooms of the current floor are
    // recalculated.
    virtual void m_RecalculateRooms(CQVRBaseApp_Edit& /*editor*/) { }
    // The same after an edit of some rooms of that floor (its rooms as they
    // were before it given): only the rooms the edit can change are
    // recalculated where that gives what the whole floor's would.
    virtual void m_RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState& /*before*/)
    {
        m_RecalculateRooms(editor);
    }
};

} // namespace Tarvex::editor
