#pragma once

// Carrying the end of a vertex drag into the plan: the vertex is moved on a
// fresh copy of the floor's mesh (merged with a vertex already at its new
// place, joined into the wall across, or simply moved), the copy is cleaned up and validated; then the
// faces at the vertex in the floor's mesh follow the copy face by face, so
// that walls, wall sections and edge data survive, and the rooms, walls and
// items around the vertices the change touched are recalculated.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/EdgeMatching.h"
#include "mesh/Mesh.h"
#include "model/StandardThicknesses.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::mesh_editor::drag_vertex {

inline constexpr const char* kDragVertexUndoLabel = "Drag vertex";

// The first edge of the list whose start or end lies at the position (both
// coordinates within 0.001); null when none does.
std::shared_ptr<mesh::MeshEdge> FindEdgeWithEndAt(const CRealPoint& position,
                                                  const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges);

// The first edge of the list (edges at the vertex) that leaves the vertex
// within one degree of the direction to the position; null when none does.
std::shared_ptr<mesh::MeshEdge> FindEdgeInDirection(const mesh::MeshVertex& vertex, const CRealPoint& position,
                                                    const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges);

// Moves the vertex of its mesh to the position: onto the far end of one of
// its own edges, or onto another vertex within 0.1 (the vertex goes and the
// edges that became invalid are removed), or a plain move. Answers the
// vertices the move touched (the vertex merged into, once per edge moved to
// it, or the moved vertex); beside another wall than its own, a corner of at
// most two edges slid along its own wall into the shared wall that meets
// that wall's far end is joined into it (the vertex on that wall twice and
// the end of the wall's new piece). Empty when the move cannot be made: a
// vertex without an owning mesh, or any other position beside another wall.
std::vector<mesh::MeshVertex*> MoveMeshVertex(mesh::MeshVertex& vertex, const CRealPoint& position);

// The clean-up after a move on a copy: vertex links fixed, invalid edges
// removed (their entries in affected set to null), straight joints merged,
// opposites found again; at most eleven passes, stopping at the first that
// changes nothing.
void CleanUpAfterVertexMove(mesh::Mesh& copy, std::vector<mesh::MeshVertex*>& affected);

// The move made on the copy, cleaned up; true when the copy is then a valid
// mesh. Throws what the mesh edits throw.
bool MoveVertexOnCopy(mesh::Mesh& copy, std::size_t vertexIndex, const CRealPoint& position);

// One correspondence per edge of the face's counterpart in the copy: the run
// of identical edges keeps its floor edges, the copy edges at the moved
// vertex take the floor edges at the dragged vertex (or, when the clean-up
// took the moved vertex away, the floor edges starting or ending at the same
// place); empty when nothing could be matched.
std::vector<mesh::EdgeCorrespondence> MatchFaceEdgesAfterVertexDrag(const mesh::Mesh& floor, const mesh::Mesh& copy,
                                                                    const mesh::MeshFace& face,
                                                                    const mesh::MeshVertex& dragged,
                                                                    const CRealPoint& position);

// The move carried over to the floor: false, with nothing changed and nothing
// recorded, when the cleaned copy is not valid; else the faces at the vertex
// follow the copy, the floor's rooms, walls and items are recalculated
// around the touched vertices, and the undo step "Drag vertex" is queued
// (taken back at once when the floor's mesh is not valid afterwards).
bool EndDragVertexWithMove(CQVRBaseApp_Edit& editor, mesh::MeshVertex& vertex, mesh::Mesh& copy,
                           const CRealPoint& position, StandardThicknesses thicknesses);

} // namespace Tarvex::editor::mesh_editor::drag_vertex
