#pragma once

// A room's corner cut off by a short straight wall, or rounded by a curved
// one: the wall is inserted between the corner's two walls a third of the
// shorter one back along each, the floor's mesh follows by an edit of the
// room's face (the faces around it keep their heat-loss sections and
// creation records), and the change is one undo step, "Add angled wall",
// for both kinds. The default shape of a curved wall is
// CalcDefaultCurveControls (core/DefaultCurveControls.h).

#include <memory>

class CNormalWall;
class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::editor::RoomEditor {

// Cuts the corner at the end of the room's wall with a straight wall; the new
// wall, or none when the room or the wall has gone or the wall is not the
// room's.
std::shared_ptr<CNormalWall> m_MakeAngledCorner(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                const std::shared_ptr<CNormalWall>& wall);

// The same cut with a wall given the default curve between its neighbours.
std::shared_ptr<CNormalWall> m_MakeCurvedCorner(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                                const std::shared_ptr<CNormalWall>& wall);

// The floor's mesh after the corner wall was inserted: the edge of the wall
// before it ends where the corner wall's edge begins, a new edge stands for
// the corner wall, and the faces at the corner take the change. Without an
// edge for the wall before it, the room's face is made again from its walls.
void m_UpdateMeshForCornerWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& cornerWall);

// Marks cleared, walls of no length removed, the plan refreshed, the undo
// step "Add angled wall" named and the room's floor recalculated.
void m_FinishCornerChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

} // namespace Tarvex::editor::RoomEditor
