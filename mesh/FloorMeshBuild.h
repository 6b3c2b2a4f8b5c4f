#pragma once

// Building a floor's mesh from its rooms: rooms joined through shared walls
// are built group by group, so that a room whose wall adjoins a room already
// built puts its edge on that neighbour's edge line and the two edges become
// opposites. Walls and sections are then matched to the edges, near-equal
// coordinates made equal and the walls moved onto their edges.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// The line a wall's mesh edge is to lie on, and its distance from the
// room's wall face; an all-zero value (offset not above 0) stands for none.
struct MeshWallLine {
    CMLine m_line;
    double m_offset = 0.0;
};

// The thickness a wall is meshed with: the smallest of its sections' values
// (the custom thickness of the section across when set, else the internal
// thickness), with a flag telling that a custom thickness was taken. A wall
// without sections meshes at the internal thickness.
std::pair<int32_t, bool> GetWallMeshThickness(const CWall& wall, int32_t internalThickness);

// The floor's rooms in groups joined through the walls on their sections'
// other side, depth first, in room-list order.
std::vector<std::vector<std::shared_ptr<CRoom>>> GroupConnectedRooms(const CFloor& floor);
// The same grouping searching a queue of the rooms for each neighbour met:
// slower by far on large floors, kept as the reference for the grouping and
// taken by BuildMeshFromFloorWalkingLists.
std::vector<std::vector<std::shared_ptr<CRoom>>> GroupConnectedRoomsWalkingQueue(const CFloor& floor);

namespace MeshConversion {
MeshWallLine GetLineForWallInExistingRoom(const CWall& wall, const std::vector<std::shared_ptr<CRoom>>& added,
                                          int32_t internalThickness);
}

// The room's face through the corners of its wall lines; null when a wall
// yields no line or no corner is found.
std::shared_ptr<MeshFace> AddRoomFaceFromWalls(const std::shared_ptr<CRoom>& room, Mesh& mesh,
                                               const std::vector<std::shared_ptr<CRoom>>& added,
                                               StandardThicknesses thicknesses);

// A standard thickness of 0 or less replaced by its default (100 internal,
// 200 external); the flag tells that one was replaced.
std::pair<StandardThicknesses, bool> UsableThicknesses(StandardThicknesses thicknesses);

// A new mesh of the floor's rooms. A room that cannot be made into a face
// stays in the floor without a face: the mesh is built again without it, the
// room is named in the log and, while a plan is read, recorded as a load
// issue.
std::shared_ptr<Mesh> BuildMeshFromFloor(CFloor& floor, StandardThicknesses thicknesses);
// The same build with every search of the mesh walking its whole lists
// instead of the edge index, without leaving out faces the last edits did
// not near, with the vertex snapping and coordinate alignment walking every
// pair of vertices, the rooms grouped by GroupConnectedRoomsWalkingQueue and
// the mesh built again for each room left without a face: slower by far on
// large floors, kept as the reference the indexed build must equal edge for
// edge.
std::shared_ptr<Mesh> BuildMeshFromFloorWalkingLists(CFloor& floor, StandardThicknesses thicknesses);

// What the join leaves to its caller: nothing, or the mesh's outlines and
// square-area groups, for a caller that settles the faces around the new one
// and calculates them then (a floor with excluded rooms has them at once, for
// its heat-loss mesh).
enum class JoinedMeshOutlines { calculated, leftToCaller };

// Adds a newly made room as a face of its floor's mesh; null without a floor
// or mesh or when no face could be made. The geometry is calculated again for
// the faces the join reached: the new face, the faces across its edges and
// those at its corners and at the vertices the join changed.
std::shared_ptr<MeshFace> AddRoomToFloorMesh(const std::shared_ptr<CRoom>& room, StandardThicknesses thicknesses,
                                             JoinedMeshOutlines outlines = JoinedMeshOutlines::calculated);

} // namespace Tarvex::mesh
