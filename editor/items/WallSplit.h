#pragma once

// Cutting one room wall into two at a point: the room's walls, the wall
// items standing beyond the point, the room's face in the floor mesh and the
// floor's sections are kept consistent. No undo step of its own: the caller
// names the step.

#include <memory>

#include "core/CMPoint.h"

class CNormalWall;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

// A wall is never split nearer than this to either of its ends.
inline constexpr int32_t kWallSplitEndMargin = 250;

// Splits the wall at the point's position d along it when
// kWallSplitEndMargin <= d <= length - kWallSplitEndMargin: a new wall starts
// at the split point, the wall items at d or beyond move onto it (their
// position less d), the room's mesh edge for the wall is split there, the
// floor's rooms are recalculated with the editor's calculator (plain rooms
// only when asked) and the room's hashes renewed. True when the wall was
// split; false, with nothing changed, when the point is too near an end or
// the wall's room has gone.
bool SplitWallAtPosition(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, const CMPoint& point,
                         bool plainRoomsOnly);

// Splits a wall two rooms share at the foot of the point on it: the two mesh
// edges within 50 of the point (an edge whose start lies within 50 counts)
// are split there, each new piece becoming the twin of the other edge, and
// both rooms' walls are rebuilt from their faces. True when it split;
// false, with nothing changed, unless exactly two edges that are each
// other's opposites lie near the point and the foot keeps
// kWallSplitEndMargin from both ends of the edge, or when the wall's room
// has gone.
bool SplitSharedWallAt(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall, const CMPoint& point);

} // namespace Tarvex::editor
