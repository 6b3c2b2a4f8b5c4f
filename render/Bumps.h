#pragma once

// The bump offers of the current room: rectangles against the outer face of
// its outside walls that the user can click to push that stretch of wall out.

namespace Tarvex::editor {

class DrawDataForRoomInEditor;

// Replaces the room record's bump list with the bumps of its room: for every
// outside edge of the room's face longer than 1500 plan units, one on its
// middle third and one on each end third that meets a right-angled corner.
// Edges without a neighbour on the face, shared edges and edges whose
// outline is not computed get none.
void FindRoomBumps(DrawDataForRoomInEditor& roomData);

} // namespace Tarvex::editor
