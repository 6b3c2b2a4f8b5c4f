#pragma once

// Starting the wall-by-wall room creator: from scratch, from a wall or from
// a door, and installing it in the editor's room tools in place of the one
// running before.

#include <memory>

#include "editor/CAction.h"
#include "editor/rooms/RoomCreator.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

// A creator from scratch on the current floor: the default first wall on a
// plan of one floor, no corner on several, unprepared without a floor.
// Installed; returns it (empty without room tools or a plan).
std::shared_ptr<roomcreator::RoomCreator> StartRoomCreatorFromScratch(CQVRBaseApp_Edit& editor);

// Makes the creator the editor's running one. A creator running before is
// dropped and the external thickness saved at its start put back.
std::shared_ptr<roomcreator::RoomCreator> InstallRoomCreator(CQVRBaseApp_Edit& editor,
                                                             std::shared_ptr<roomcreator::RoomCreator> creator);

// Saves the plan's external thickness for a start path, unless a creator
// runs: then the plan holds the running creator's temporary value and the
// saved one stays.
void SaveExternalThicknessForStart(CQVRBaseApp_Edit& editor);

namespace WallByWallStart {
// The new-floor choice's wall-by-wall start.
class StartRoomCreatorFromScratch : public CAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
};
} // namespace WallByWallStart

} // namespace Tarvex::editor
