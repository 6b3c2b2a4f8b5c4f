#pragma once

// The recalculations of a floor after its mesh or its rooms' walls changed,
// in their fixed order.

class CFloor;
class CQVRBaseApp_Edit;
namespace Tarvex {
class FloorRoomsState;
}

namespace Tarvex::editor {

// The walls and rooms of the floor of the plan's current room (or, without
// one, of the current floor's first room): extent, view and plan refresh,
// the room's links and toolbars, the overlay redrawn, then for every room in
// turn the wall corners, the room calculation, the section links, the wall
// connections and the dimensioned walls; a floor title the user placed that
// now overlaps a room is no longer counted as placed by the user. Nothing
// without a room.
void RecalculateRooms(CQVRBaseApp_Edit& editor);
// The same after an edit of some rooms of that floor, its rooms as they were
// before the edit given: the rooms' part only for the rooms the edit can
// change (RecalculateWallsAndRoomsAround).
void RecalculateRoomsAround(CQVRBaseApp_Edit& editor, const Tarvex::FloorRoomsState& before);

// The whole floor, its mesh geometry, outlines and automatic rooms included,
// then the plan refresh.
void RecalculateFloor(CQVRBaseApp_Edit& editor, CFloor& floor);

} // namespace Tarvex::editor
