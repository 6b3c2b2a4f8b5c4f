#pragma once

// Rooms given their shape from other rooms: the ceiling height a new room
// takes from its neighbours, and copies of rooms onto a floor. No undo step
// of their own: the calling tool names the step.

#include <cstdint>
#include <memory>
#include <vector>

class CFloor;
class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::mesh {
class MeshFace;
}

namespace Tarvex::editor::RoomEditor {

// The ceiling height most of the face's neighbouring rooms have (heights
// without sign; on a tie the smallest); without neighbours that of the first
// room of the face's floor, or 0 when the face has no room.
int32_t m_GetNeighbourCeilingHeight(const mesh::MeshFace& face);

// The target room's walls are replaced by walls starting at the source
// room's wall corners; a curved wall of the source gives the target's wall
// at its place the same curve controls.
void m_CopyRoomShape(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& target, const CRoom& source);

// A new room on the floor with the source's shape, fully recalculated; when
// the floor has another room, it takes that room's ceiling height (marked as
// taken over, negative). Empty when no room could be made.
std::shared_ptr<CRoom> m_CopyRoomToFloor(CQVRBaseApp_Edit& editor, CFloor& floor, const CRoom& source);

} // namespace Tarvex::editor::RoomEditor

namespace Tarvex::editor {

// The rooms of the floor a whole-floor copy takes, in list order: all but
// outside and external rooms.
std::vector<std::shared_ptr<CRoom>> GetRoomsToCopy(const CFloor& floor);

} // namespace Tarvex::editor
