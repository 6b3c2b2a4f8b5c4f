#pragma once

// Bringing a floor back into agreement after its mesh was edited: the rooms
// of the changed faces get walls rebuilt from their edge runs, wall items are
// put back on the wall now under the foot of their old position, the changed
// rooms and the floor are recalculated, and a removed face's neighbours
// follow. Only the faces an edit changed are touched: callers hand in the
// vertices the edit touched, and a face whose edges, vertices and wall links
// came through unchanged is left as it was (its room keeps its creation
// record and gets no items-outside alert).

#include <memory>
#include <vector>

#include "core/ClipperBridge.h"
#include "mesh/Mesh.h"
#include "mesh/RoomFromFace.h"

namespace Tarvex::mesh {

// How often a room's walls are rebuilt from its face while the rebuild keeps
// reporting a change.
inline constexpr int kWallRebuildCalls = 11;

// The face first, then the other faces at the vertices, each once, in their
// order in the mesh's face list.
std::vector<MeshFace*> CollectFacesAroundVertices(const Mesh& mesh, MeshFace* face,
                                                  const std::vector<MeshVertex*>& vertices);

// Rebuilds the face's room's walls from its runs until the rebuild reports
// no change, at most kWallRebuildCalls calls (a rebuild that never settles
// leaves one "ForCoverage - " log line naming the room). A face none of whose
// edges carries a wall is not rebuilt (one log line). True when the first
// call reported a change. The rebuild is RebuildRoomWallsFromFace unless a
// caller gives another step (which answers, as it does, whether it changed
// the walls).
using WallRebuildStep = bool (*)(CQVRData& plan, MeshFace& face);
bool RebuildRoomWallsUntilSettled(CQVRData& plan, MeshFace& face, WallRebuildStep rebuild = nullptr);

// After an edit moved edges of the mesh: rebuilds the walls of the edit's
// face (and of otherEdge's face), of the other faces of the list that
// changed, re-places the wall items of the two faces at their feet on the
// new edges, recalculates the changed rooms and the floor, gives every edge
// a wall section again and flags walls drawn far off their typed size.
void ApplyItemPositions(RoomUpdateHost& host, CQVRData& plan, Mesh& mesh, MeshFace& face,
                        const std::shared_ptr<MeshEdge>& edge, const std::shared_ptr<MeshEdge>& otherEdge,
                        StandardThicknesses thicknesses, const std::vector<MeshFace*>& faces);

// Walls whose drawn length differs from the size the user typed by more than
// 400 plan units are flagged as moved too far.
void FlagChangedWallSizes(CRoom& room);

// The per-room step after its face changed: creation record cleared, plan's
// walls-changed flag set, derived data and curved walls recalculated, items
// and named areas adapted when the wall signature changed, and the room's
// item check.
void RecalculateRoomAfterFaceChange(RoomUpdateHost& host, CQVRData& plan, CRoom& room,
                                    StandardThicknesses thicknesses);

// After faces of the mesh changed in place: outlines and auto rooms, invalid
// edges removed, the faces' rooms rebuilt and recalculated, the floor's rooms
// recalculated and every edge given a wall section again.
void ApplyFaceChangesToRooms(RoomUpdateHost& host, CQVRData& plan, Mesh& mesh, const std::vector<MeshFace*>& faces);

// Takes the face out of its mesh and brings its neighbours up to date.
void ApplyMeshFaceChange(RoomUpdateHost& host, CQVRData& plan, MeshFace& face);

// Cuts the mesh's enclosed holes (the inner loops of its outlines) out of the
// paths (coordinates in 1/1024 plan units, relative to the origin); without
// holes the paths stay.
void SubtractMeshHoles(std::vector<ClipperUnitsPath>& paths, const Mesh& mesh, const CRealPoint& origin = CRealPoint());

} // namespace Tarvex::mesh
