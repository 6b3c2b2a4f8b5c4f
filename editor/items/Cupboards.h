#pragma once

// A cupboard behind a door: a new room built against the far side of the
// door's wall, fitted to the walls around it, and joined into the floor's
// mesh. The room against a wall is also what a room started from a wall
// shows. No undo step of its own: the door menu's action names the step.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "model/StandardThicknesses.h"

class CNormalWall;
class CQVRBaseApp_Edit;
class CQVRData;
class CRoom;
class CWall;

namespace Tarvex::editor {

// The wall's line between the inner faces of the walls at its ends: cut by
// the internal thickness t at an end where the neighbour turns back into
// the room (the next wall three quarter turns on, the previous a quarter
// turn on, within 0.01).
CMLine GetWallInnerLine(const CNormalWall& wall, int32_t thickness);
// The same for the wall's section at the position when it has sections on
// both sides, with that section's thickness; else GetWallInnerLine.
CMLine GetWallInnerLineAt(const CNormalWall& wall, int32_t position, StandardThicknesses thicknesses);

// The candidate wall's line (or, back to back, its line moved out by the
// thickness of its first section) when it runs along the same axis as the
// line and lies strictly within the distance; the snapped point keeps the
// line's coordinate along the axis. None for a candidate of the other axis
// or a line that is not along an axis.
std::pair<std::shared_ptr<CWall>, CMPoint> SnapToAxisWall(const std::shared_ptr<CWall>& candidate, const CMLine& line,
                                                          int32_t distance, StandardThicknesses thicknesses);

// The room's walls made a rectangle on its first wall: the third starts
// the first wall's vector turned a quarter from the second's start, the
// fourth the first's vector back from the third's; recalculated.
void MakeSquareOnFirstWall(CRoom& room, CQVRData& plan);

} // namespace Tarvex::editor

namespace Tarvex::editor::RoomEditor {

// The cupboard room behind the door at the position along its wall: made on
// the wall's floor with the host room's "outside" flag and its ceiling
// height (taken over), built against the wall, fitted, given the host
// section's custom thickness, a curved host wall's curve mirrored, made
// current and joined into the floor's mesh. Empty when the wall's room or
// floor has gone.
std::shared_ptr<CRoom> m_CreateCupboardRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall,
                                            int32_t position);

// Builds the new room (on the floor, without walls) as a square on the far
// side of the wall at the position, merges a host wall running on in line,
// fits it to its surroundings when the wall is along an axis and the host
// is no outside room, and recalculates the floor's rooms. Returns the new
// room's outline.
std::vector<std::vector<CMPoint>> m_BuildRoomAgainstWall(CQVRData& plan, const std::shared_ptr<CNormalWall>& wall,
                                                         const std::shared_ptr<CRoom>& room, int32_t position,
                                                         int32_t thickness);

// Brings the room's far wall (and with fitWidth first its side walls) up
// to the walls around it; true when a wall moved.
bool m_FitRoomToSurroundings(CQVRData& plan, const std::shared_ptr<CRoom>& room, const CMPoint& doorPoint,
                             bool fitWidth);
bool m_FitCupboardWidth(CQVRData& plan, const std::shared_ptr<CRoom>& room, const CMPoint& doorPoint);

// The walls beside the marked wall (and the one after the next) that still
// face nothing snap onto a wall in line within 500.
void m_SnapMarkedWallNeighbours(CQVRData& plan, const std::shared_ptr<CRoom>& room);

// A wall in line with the given one: with ownLinkFirst the first wall across
// one of its sections (with the line's start); otherwise the first wall of
// the floor's rooms, then of the floor before it, with the same first
// section thickness, that SnapToAxisWall takes. None with the line's start
// when nothing is found.
std::pair<std::shared_ptr<CWall>, CMPoint> m_FindAdjoiningWall(const CRoom& room,
                                                               const std::shared_ptr<CNormalWall>& wall,
                                                               const CMLine& line, int32_t distance,
                                                               bool ownLinkFirst);

// The new room's section across the host wall at the position takes the
// host section's custom thickness.
void m_CopySectionThickness(const CNormalWall& wall, const std::shared_ptr<CRoom>& room, int32_t position);

} // namespace Tarvex::editor::RoomEditor
