#pragma once

// Carrying matched edges of an edited face from the working copy into the
// floor's mesh: the floor face takes the copy's corners (reusing floor
// vertices within 1 unit), edges are made where the copy has edges the floor
// face lacks, the face's edges are linked in the copy's order, edges that
// fell out of the face are removed, and the face's room gets walls and
// sections for its edges again (new walls from the plan's item factory).

#include <memory>
#include <vector>

#include "mesh/EdgeMatching.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// Applies the correspondences of one face; every floor edge made is
// appended to newEdges (kept by the caller across the faces of one edit).
// The vertices the change touched (moved from, moved to, made) are appended
// to touched when given, for the local recalculation and clean-up.
void ApplyEdgeCorrespondences(CQVRData& plan, const std::vector<EdgeCorrespondence>& correspondences,
                              std::vector<std::shared_ptr<MeshEdge>>& newEdges, StandardThicknesses thicknesses,
                              std::vector<MeshVertex*>* touched = nullptr);

// Gives the listed floor edges of the room's face that lack a wall a wall:
// the wall of their straight run, a section of an in-line neighbour's wall,
// or a new wall inserted after the wall before them.
void AttachWallsToNewEdges(CQVRData& plan, CRoom& room, const std::vector<EdgeCorrespondence>& correspondences,
                           const std::vector<std::shared_ptr<MeshEdge>>& edges);

// Removes the former edges of the face that its ring no longer holds.
void RemoveEdgesLeftOutOfFace(MeshFace& face, const std::vector<std::shared_ptr<MeshEdge>>& formerEdges);

// Removes the room's walls that no run's first edge carries (their sections
// emptied; their items go onto the previous wall); a room that would fall
// below 4 walls keeps them.
void DeleteWallsWithoutEdgeRuns(const std::vector<std::vector<std::weak_ptr<MeshEdge>>>& runs, CRoom& room);

} // namespace Tarvex::mesh
