#pragma once

// New rooms built from a shape and joined into their floor's mesh so that
// their neighbours stay joined: a room from the wall-by-wall corners of the
// room creator, a room from an outline (QuickDraw, an automatic room, a
// moved room), the settling of the mesh after a face changed, and the walls
// that follow a curved wall across. No undo step of their own: the calling
// tool names the step.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "model/StandardThicknesses.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;
class CRoom;

namespace Tarvex::mesh {
class MeshFace;
}

namespace Tarvex::editor::RoomEditor {

// One corner of the room creator: the start of a wall and the size the user
// typed for it (0: none).
struct WallCornerRecord {
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_userSize = 0;
};

// A new room on the floor with a wall starting at each corner. A template
// room gives its "outside" flag and its ceiling height (taken over,
// negative). Empty, with the floor as it was, when the floor has gone or the
// corners give no face in the floor's mesh.
std::shared_ptr<CRoom> m_CreateRoomFromWallCorners(CQVRBaseApp_Edit& editor, CFloor& floor,
                                                   const std::shared_ptr<CRoom>& templateRoom,
                                                   const std::vector<WallCornerRecord>& corners);

// Gives the room (already on its floor, without walls) its walls from the
// corners, joins it into the floor's mesh and lets the mesh settle. False
// when no face could be made (the room keeps its walls, without a face).
bool m_BuildRoomFromCorners(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                            const std::vector<WallCornerRecord>& corners);

// A new room on the floor from an outline (the face's corners), the corners
// of its walls and their typed sizes (one each, 0: none); the room keeps the
// three lists as its creation record. Empty, with the floor as it was, when
// the outline gives no face in the floor's mesh.
std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit& editor, CFloor& floor,
                                               const std::vector<CRealPoint>& points,
                                               const std::vector<CRealPoint>& wallCorners,
                                               const std::vector<int32_t>& userSizes);

// Gives the room its walls at the wall corners (rounded half away from
// zero), adds its face from the points and links each straight side of the
// face to its wall, then lets the mesh settle. False when no face could be
// made or the face was merged away.
bool m_BuildRoomFromOutline(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                            const std::vector<CRealPoint>& points, const std::vector<CRealPoint>& wallCorners,
                            const std::vector<int32_t>& userSizes);

// After the face was added to (or changed in) its mesh: invalid edges go,
// the rooms of the face and of the faces around it get walls rebuilt from
// their faces, sections matched to their edges and their walls moved onto
// them, items checked; then the mesh's geometry, outlines, square-area
// groups and the automatic-room offers. Faces away from the face are not
// touched. Returns the faces the removal of invalid edges touched.
std::vector<mesh::MeshFace*> m_SettleMeshAfterFaceChange(CQVRBaseApp_Edit& editor, StandardThicknesses thicknesses,
                                                         mesh::MeshFace& face);

// Each wall of the room with a single section shared with a curved wall
// follows that wall's curve.
void m_FollowCurvedNeighbours(CRoom& room, CQVRData& plan);

} // namespace Tarvex::editor::RoomEditor

namespace Tarvex::editor {

// The room becomes the floor's and the editor's current room, is
// recalculated with the editor's room calculator and the plan refreshed.
// Nothing when the room has gone or has no floor.
void AdoptNewRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

} // namespace Tarvex::editor
