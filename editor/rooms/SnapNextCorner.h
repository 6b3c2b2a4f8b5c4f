#pragma once

// Snapping the next corner of the room being drawn: every pointer position
// that may become a corner passes through SnapNextCorner, which places it by
// the first wall's default, the last and first corners, the previous wall,
// the start wall, horizontal and vertical locks, candidate corners, chosen
// corners, the last wall's line, the snap directions and guide lines through
// candidate corners, in that order.
//
// Kinds of the result: 0 free (or a rejected snap), 1 at an end of the start
// wall or x aligned with a candidate, 2 y aligned with a candidate, 3 x
// aligned with a chosen corner or onto the first corner, 4 y aligned with a
// chosen corner, 5 back onto the last corner along the last wall, 6 where a
// direction or guide crosses a diagonal wall at a candidate, 7 on a snap
// direction, 8 on a guide line, 9 on a guide line at an axis lock, 10 onto a
// candidate corner.

#include <cstdint>

#include "core/CMPoint.h"
#include "editor/rooms/RoomCreatorCorners.h"

class CQVRMapping;

namespace Tarvex::editor::roomcreator {

class RoomCreator;

// lastIndex: the index of the last real corner in the chosen corners (-1
// when none), or of the entry before a dragged corner that is snapped again.
// Reads the creator and returns a new record; its target is one of the
// creator's corners.
CornerSnap SnapNextCorner(const RoomCreator& creator, const CQVRMapping& mapping, const CMPoint& pointer,
                          int32_t lastIndex, int32_t thickness);

} // namespace Tarvex::editor::roomcreator
