#pragma once

// Painting the mesh layer of the editor view: the fills of outline groups and
// faces (floor coverings when textures are on), vertex dots, wall split
// marks, corner angle labels, the out-of-line warning, the guide lines of a
// dragged vertex and the developer's mesh-detail overlays. Everything is
// drawn in plan units (the caller applies the mapping transform), except the
// warning's message boxes, which are laid out in pixels. Routines that size
// anything by the mapping's scale draw nothing while it is 0 or less.

#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"
#include "render/CornerAngleLabels.h"
#include "render/DrawDataInEditor.h"

class CPNGCreator;
class CRoom;

namespace Tarvex {

class Drawing;

// A group is external when the room of its first face is external.
bool IsExternalOutlineGroup(const mesh::MeshOutline& group);

// External groups filled white, their holes left open.
void FillExternalFacesWhite(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups);
// The outer outline of every external group in black, 1 wide.
void DrawExternalFaceOutlines(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups);
// The other groups filled black, their holes left open.
void FillNonExternalFaces(Drawing& drawing, const std::vector<mesh::MeshOutline>& groups);

// The flooring type whose texture a room's face shows: the room's own type
// when it is not 0; else the floor's default, replaced by the area type of
// the room's first named area (2 or 3 bathroom, 4 garage, 5 bathroom except
// on the plan's main floor, 7 kitchen, 8 conservatory).
int GetFaceFlooringType(const CRoom& room);

// How DrawFaceFloors paints: with floor textures (loaded through the loader
// into the surface's image store) or white with a border; the current room's
// face gets a 3-pixel yellow border unless highlighting is off.
struct FaceFloorOptions {
    bool textures = false;
    CPNGCreator* loader = nullptr;
    const CRoom* currentRoom = nullptr;
    bool noHighlight = false;
};

// Each face textured by its flooring type, or white with a border. A face
// whose flooring type has no image, or whose image does not load, is painted
// as without textures.
void DrawFaceFloors(Drawing& drawing, const std::vector<mesh::MeshFace*>& faces, const FaceFloorOptions& options);

// A grey dot of radius 30 on every vertex.
void DrawMeshVertexMarkers(Drawing& drawing, const mesh::Mesh& mesh);
// At each mark's split vertex a black dot with a white centre (a ring where
// the edge has an opposite), and the white line across the wall.
void DrawWallSplitMarks(Drawing& drawing, const std::vector<editor::WallSplitMark>& marks);
// Every corner angle label at a margin of 75.
void DrawAngleLabels(Drawing& drawing, const std::vector<AngleLabel>& labels);
// Each edge red, with a message box pointing at its two ends.
void DrawOutOfLineWarning(Drawing& drawing, const std::vector<const mesh::MeshEdge*>& edges);
// A green guide from the vertex to the point with a dot at each end.
void DrawGuideLine(Drawing& drawing, const CRealPoint& point, const CRealPoint& vertex);
void DrawGuideLines(Drawing& drawing, const std::vector<CRealPoint>& vertices, const CRealPoint& point);

// True when a side runs nearly but not exactly along an axis: 0.001 < |dx| <
// 50 or 0.001 < |dy| < 50.
bool IsNearlyAlignedSide(const CRealPoint& from, const CRealPoint& to);
// Red marks along the nearly aligned sides of the closed polygon.
void MarkNearlyAlignedSides(Drawing& drawing, const std::vector<CRealPoint>& polygon);
// Edge and face numbers, edge lines and the marks of edges without a wall.
void DrawMeshDetails(Drawing& drawing, const mesh::Mesh& mesh);
// The colour of the room at a position of its floor's room list.
int GetRoomOutlineColour(int roomPosition);
// Every wall outline of the mesh's floor in its room's colour.
void DrawWallOutlinesByRoom(Drawing& drawing, const mesh::Mesh& mesh);
// The coordinates of every point of the closed list, on a short leader.
void DrawPointCoordinates(Drawing& drawing, const std::vector<CRealPoint>& points);

} // namespace Tarvex
