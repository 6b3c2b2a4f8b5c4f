#pragma once

// Finishing the room drawn wall by wall: the actions that the tick, Enter
// and a close on the first corner queue, the making of the room with its
// undo step, and the count of slanted mesh edges that tells whether the new
// room bent the walls of others.

#include <memory>

#include "editor/CAction.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;
class CRoom;

namespace Tarvex::mesh {
class Mesh;
} // namespace Tarvex::mesh

namespace Tarvex::editor::roomcreator {

class RoomCreator;

namespace finish {

// The tick or Enter: finishes only when the check succeeds. The creator is
// held weakly; the action acts only while the editor's room tools still hold
// that creator (a cancel, a plan load or a new creator may have freed it, and
// a new creator may take the freed one's address).
class RoomCreatorComplete : public CAction {
public:
    explicit RoomCreatorComplete(RoomCreator* creator);
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<RoomCreator> m_creator;
};

// A close on the first corner: the room is finished whatever the check
// says, with its completing corners only when it succeeded; but never from
// an outline whose own walls cross or whose corners lie inside a room.
class AutoCompleteAndCreateRoomNoValidation : public CAction {
public:
    explicit AutoCompleteAndCreateRoomNoValidation(RoomCreator* creator);
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<RoomCreator> m_creator;
};

} // namespace finish

class RoomCreatorFinish {
public:
    // Creates the room and closes the creator.
    static void FinishRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<RoomCreator>& creator);
    // The new room with the undo step "Create room" queued (and taken back
    // behind it when the floor's mesh no longer holds); empty with fewer
    // than two real corners.
    static std::shared_ptr<CRoom> CreateRoom(CQVRBaseApp_Edit& editor, RoomCreator& creator);
};

// After a room was made on the floor (and joined into its mesh as it was
// made): marks the room, the rooms across its walls and the floor in the
// plan's change record, and keeps the joined mesh with its edges matched to
// the walls' sections again; where the join left no face for the room or a
// mesh that is not sound, or the caller asks for it, the floor's mesh is
// built again from its rooms keeping its heat-loss sections. True when the
// joined mesh was kept.
bool JoinOrRebuildFloorMesh(CQVRData& plan, CFloor& floor, CRoom& room, bool rebuild);

// The mesh edges that are neither level nor plumb, of faces with a room
// other than the one given (any room when none is given).
int CountSlantedMeshEdges(const Tarvex::mesh::Mesh* mesh, const CRoom* room);

} // namespace Tarvex::editor::roomcreator
