#pragma once

// Splitting the wall under a plan point (a double press, the bumps): the
// floor mesh's edges near the point tell which wall and whether it is an
// outside wall of one room.

#include <memory>

#include "core/CMPoint.h"

class CQVRBaseApp_Edit;
class CQVRMapping;

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

// Edges nearer than this to the point (across their line) are under it.
inline constexpr double kWallSplitSearchDistance = 99.0;

// The edges of the current floor's mesh near the point: exactly one, with no
// live opposite edge and a live wall, is an outside wall split through
// SplitOutsideWallAt; exactly two, the first with a live wall and the second
// its opposite, are a shared wall split through SplitSharedWallAt (a split
// marks the undo step "Split wall"). True in both cases, whether or not the
// wall was long enough to split. Anything else (no edge, one shared edge,
// two edges that are not opposites, three or more) answers false and
// changes nothing.
bool SplitWallAt(CQVRBaseApp_Edit& editor, const CMPoint& point);

// Splits the edge's wall at the point (SplitWallAtPosition, plain rooms only
// while the energy view is on) and brings the editor up to date. A split
// marks the plan changed as the undo step "Split wall"; a point too near an
// end of the wall changes nothing and records nothing.
void SplitOutsideWallAt(CQVRBaseApp_Edit& editor, const mesh::MeshEdge& edge, const CQVRMapping& mapping,
                        const CMPoint& point);

} // namespace Tarvex::editor
