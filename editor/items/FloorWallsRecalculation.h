#pragma once

// The passes that bring a floor's walls and rooms up to date after walls
// changed, each over every room before the next begins: wall corners, the
// room calculation, section links, wall connections, dimensioned walls.

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::editor {

// The room calculation is the editor's; its section search looks walls up
// in an index of the floor's walls kept for the pass. Marks the floor
// calculated.
void RecalculateWallsAndRooms(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor);

} // namespace Tarvex::editor
