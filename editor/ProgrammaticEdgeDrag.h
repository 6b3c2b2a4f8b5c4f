#pragma once

// A drag of a floor-mesh edge carried out by program, so that a one-click
// change of a wall gets the validation and the undo step ("Drag edge") of a
// drag by hand: the mesh editor's edge drag is started at the edge's
// midpoint, moved once to a target and released there.

#include <memory>

#include "core/CRealPoint.h"

class CQVRBaseApp_Edit;
class CQVRMapping;

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class CurrentCycle;

// What the mesh editor's edge-drag tracker offers beside the tracker
// protocol, for a drag driven by program.
class ProgrammaticEdgeDrag {
public:
    virtual ~ProgrammaticEdgeDrag() = default;
    // Drops the touch hold, so that the move is not ignored.
    virtual void m_ClearTouchHold() = 0;
    // Works the new edge line and face outlines out for the target (plan
    // units); a target without a valid shape is refused.
    virtual bool m_MoveEdgeTo(CQVRBaseApp_Edit& editor, const CRealPoint& target) = 0;
};

// Starts the edge drag at the edge's midpoint (rounded, in pixels), moves it
// to the target, releases it at the target rounded, drops the tracker and
// marks the overlay. True when a drag ran; false when no edge drag started
// (no mesh editor) or the drag failed (the tracker is dropped, the failure
// logged: nothing is thrown).
bool RunProgrammaticEdgeDrag(CurrentCycle& cycle, const std::shared_ptr<mesh::MeshEdge>& edge,
                             const CQVRMapping& mapping, const CRealPoint& target);

} // namespace Tarvex::editor
