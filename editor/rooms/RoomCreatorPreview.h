#pragma once

// The pieces of the auto-complete check that stand on their own: the
// crossing of two lines, the guides that close a room with two corners, and
// the two tests of a completed outline against itself and the floor.

#include <string>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMPolygon.h"

class CFloor;

namespace Tarvex::editor::roomcreator {

class RoomCreatorPreview;

// The crossing of the line through p2 along d2 with the line through p1
// along d1; p2 when they do not cross.
CMPoint IntersectLinesThrough(const CMPoint& p1, const CMPoint& d1, const CMPoint& p2, const CMPoint& d2);

// Two closing corners: where line B meets line A (left out when it is the
// last corner's inner point itself), then the end point.
struct ClosingGuide {
    CMLine m_a;
    CMLine m_b;
    CMPoint m_end;
    // q: the last real corner's inner point.
    void m_AddCorners(RoomCreatorPreview& preview, const CMPoint& q) const;
};

// Halfway along the start wall from the first real corner's inner point.
ClosingGuide MakeHalfwayClosingGuide(const CMPoint& firstInner, const CMLine& startWallLine, const CMPoint& q);
// Back to the first face line, halfway across towards the last corner.
ClosingGuide MakeFaceClosingGuide(const CMLine& face, const CMPoint& q, bool roomSide);
// Back to the first face line's origin, square to the start wall.
ClosingGuide MakeStartWallClosingGuide(const CMLine& startWallLine, const CMLine& face, const CMPoint& q);

// "Walls cross over" when two edges of the outline that do not meet cross,
// "Walls intersect ones in existing rooms" when an edge crosses a wall of
// the floor; else empty. Without a floor only the outline is tested.
std::string CheckOutlineCrossings(const CFloor* floor, const CMPolygon& outline);
// "New corners are within existing rooms" when a point lies inside the
// outline of the first room of the floor that holds it; else empty.
std::string CheckCornersInsideRooms(const CFloor* floor, const CMPolygon& outline);

} // namespace Tarvex::editor::roomcreator
