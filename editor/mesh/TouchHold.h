#pragma once

// The end of a drag tracker's touch hold and the mark of a changed drag
// picture, shared by the mesh drags.

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class Tracker;

// Nothing unless the tracker is still the active one with its hold pending;
// then the hold ends and, with the pointer still within 6 pixels of the
// press, the overlay is drawn again.
void EndTouchHold(CQVRBaseApp_Edit& editor, const Tracker* tracker, bool& pending);

// A move changed what the drag draws: the next frame prepares the tracker's
// drawing again (its labels and shapes follow the move) and paints the
// overlay.
void MarkMeshDragChanged(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
