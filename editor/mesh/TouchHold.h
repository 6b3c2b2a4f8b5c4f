#pragma once

// The end of a drag tracker's touch hold, shared by the mesh drags.

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class Tracker;

// Nothing unless the tracker is still the active one with its hold pending;
// then the hold ends and, with the pointer still within 6 pixels of the
// press, the overlay is drawn again.
void EndTouchHold(CQVRBaseApp_Edit& editor, const Tracker* tracker, bool& pending);

} // namespace Tarvex::editor
