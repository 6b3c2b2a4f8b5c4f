#pragma once

// Adding a floor next to another: walking stairs to a floor that does not
// exist yet makes it here, and the floor buttons of the bottom toolbar use
// the same routine.

#include <memory>

class CFloor;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

// A new floor of the editor's plan, inserted into the floor list right after
// the given floor (the floor above it) or, when below is set, right before it.
// It takes the given floor's 3D flooring type and the default title of its
// place counted from the main floor. A floor that is not in the list puts the
// new one at the top (or, below, at the bottom) of the list. Null without a
// plan.
std::shared_ptr<CFloor> InsertFloorNextTo(CQVRBaseApp_Edit& editor, const std::shared_ptr<CFloor>& floor, bool below);

} // namespace Tarvex::editor
