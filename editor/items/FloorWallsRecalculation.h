#pragma once

// The passes that bring a floor's walls and rooms up to date after walls
// changed, each over every room before the next begins: wall corners, the
// room calculation, section links, wall connections, dimensioned walls.

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;
namespace Tarvex {
class FloorRoomsState;
}

namespace Tarvex::editor {

// The room calculation is the editor's; its section search looks walls up
// in an index of the floor's walls kept for the pass. Marks the floor
// calculated.
void RecalculateWallsAndRooms(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor);
// The same after an edit of some rooms of the floor, its rooms as they were
// before the edit given: only the rooms the edit can change, those within
// reach of them and those naming their walls (the whole floor when the
// rooms cannot be told apart so).
void RecalculateWallsAndRoomsAround(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor,
                                    const Tarvex::FloorRoomsState& before);

} // namespace Tarvex::editor
