#pragma once

// A room's walls rebuilt to follow its mesh face: one wall per straight run
// of the face's edges, in the face's order, starting at the inner corners,
// with one section per edge; then the sections and walls that no edge uses
// any more are taken away.

#include <memory>
#include <vector>

#include "mesh/Mesh.h"

namespace Tarvex::mesh {

using LockedEdgeRun = std::vector<std::shared_ptr<MeshEdge>>;

// The face's runs with their edges locked.
std::vector<LockedEdgeRun> LockedEdgeRuns(const MeshFace& face);

// Gives every run one wall: its own, the next wall of the run before it, or
// a wall inserted for it.
void MatchRunsToRoomWalls(const std::vector<LockedEdgeRun>& runs, CQVRData& plan, StandardThicknesses thicknesses);
// The edges of a run of two or more edges take one wall.
void AssignRunWall(const LockedEdgeRun& run, StandardThicknesses thicknesses);
// Inserts a wall after the wall of the edge for the run that follows it.
void InsertWallForRun(MeshEdge& edge, CQVRData& plan);
// Each run's wall starts at the inner corner of its first edge.
void PlaceWallsAtRunCorners(const std::vector<LockedEdgeRun>& runs, StandardThicknesses thicknesses);
// One section per edge of each run's wall, spanning the edge, with the
// custom thickness that the edge's offsets stand for.
void RebuildSectionsFromRuns(const std::vector<LockedEdgeRun>& runs, StandardThicknesses thicknesses);

// The custom thickness an edge's offsets stand for (the inverse of
// MeshEdge::m_SetOffsetsFromWall): twice the inner offset beside another
// room, the outer offset plus half the internal thickness outside, 0 when
// the offset is not set or when the thickness is the external one (whose
// offsets are the standard ones).
int32_t CustomThicknessFromOffsets(const MeshEdge& edge, StandardThicknesses thicknesses);

// Rebuilds the walls of the face's room from its runs; true when some edge
// of the face links another section than before.
bool RebuildRoomWallsFromFace(CQVRData& plan, MeshFace& face);
// The same with the face's ring (MeshFace::m_GetEdges) and runs
// (LockedEdgeRuns) given, for a caller that rebuilds a face again and again
// while neither changes: the rebuild changes walls and sections, not edges.
bool RebuildRoomWallsFromRuns(CQVRData& plan, const std::vector<std::shared_ptr<MeshEdge>>& ring,
                              const std::vector<LockedEdgeRun>& runs);

// Removes the sections no edge of the list links, then walls left without
// sections (their items relinked along the neighbouring walls or deleted),
// walls without sections that no edge carries among them, and the mesh edges
// of walls removed; true when a section or a wall was removed.
bool RemoveWallSectionsWithoutEdges(CRoom& room, const std::vector<std::shared_ptr<MeshEdge>>& edges);

} // namespace Tarvex::mesh
