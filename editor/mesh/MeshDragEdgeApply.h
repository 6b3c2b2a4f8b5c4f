#pragma once

// Carrying the end of an edge drag into the plan: the faces' new outlines are
// built into a fresh copy of the floor's mesh (its lists in the floor mesh's
// order), which is cleaned and validated; then the changed faces of the copy
// are carried back into the floor's own mesh face by face, so that walls,
// wall sections and edge data survive, and the rooms, walls and items around
// the vertices the change touched are recalculated.

#include <cstddef>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::mesh_editor::drag_edge {

// One face of a finished drag: its place in the floor mesh's face list, the
// place of its dragged edge in the edge list, and its new line and outline.
struct DraggedFaceShape {
    std::size_t faceIndex = 0;
    std::size_t edgeIndex = 0;
    CRealLine newLine;
    std::vector<CRealPoint> newOutline;
};

enum class DragApplyOutcome {
    // The copy could not take the outlines or was invalid: nothing changed.
    NotApplied,
    // The floor took part of the change and cannot keep it (the primary face
    // vanished and its room was removed, or the change failed half-way).
    Collapsed,
    Applied,
};

// Rotates the closed outline so that it starts where the line starts (or, at
// no such point, at the side through the line's middle); false, the outline
// unchanged, when there is neither.
bool RotateOutlineToLine(std::vector<CRealPoint>& outline, const CRealLine& line);

// Splits the straight runs next to the copy edge so that the new line's ends
// exist as vertices: the edge at the second point when its next edge runs on
// straight, and a short edge joining the edge before it to the first point.
void PrepareCopyEdge(mesh::Mesh& copy, const std::shared_ptr<mesh::MeshEdge>& copyEdge, const CRealPoint& first,
                     const CRealPoint& second);

// The new outlines built into the copy; true when it took them.
bool ApplyOutlinesToCopy(mesh::Mesh& copy, const DraggedFaceShape& primary, const DraggedFaceShape* secondary);

// The copy's changed faces carried into the floor mesh, the rooms, walls and
// items around them recalculated. The copy's lists are in the floor mesh's
// order.
DragApplyOutcome ApplyDraggedEdge(CQVRBaseApp_Edit& editor, mesh::Mesh& floorMesh, const DraggedFaceShape& primary,
                                  const DraggedFaceShape* secondary, mesh::Mesh& copy);

} // namespace Tarvex::editor::mesh_editor::drag_edge
