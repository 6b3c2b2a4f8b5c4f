#pragma once

// How normal stairs turn their anchor, rotation, width and control vectors
// into segments: the shape, the list of flights, quarter turns and half
// landings, where the two break lines fall and which layout each segment
// gets on each floor.
//
// Shapes: 0 straight, 1 L-shaped, 2 U-shaped, 3 T-shaped or incomplete
// (a turn with nothing after it), 4 T-shaped with returns.

#include <cstdint>
#include <memory>
#include <utility>

#include "model/items/stairs/StairSegment.h"

namespace Tarvex {

class RoomItemStairsNormal;

struct StairShape {
    int32_t shape = 0;
    StairSegmentList segments;
};

// A break position: the segment holding it and the distance within that
// segment; index -1 when no segment holds it.
struct StairBreak {
    int32_t index = -1;
    double distance = 0.0;
};

// The segments of the stairs and their shape, without layouts. The
// segments link to the stairs through the given weak pointer (which may be
// empty: the geometry reads only the values of the item).
StairShape BuildStairSegmentGeometry(const RoomItemStairsNormal& stairs,
                                     const std::weak_ptr<RoomItemStairsNormal>& link);

// Where a break at the walking distance falls; a negative distance asks for
// the default place.
StairBreak FindStairBreak(const StairSegmentList& segments, double distance, bool isTShaped, bool forOtherFloor);

// The segments with their indices and both layouts of each, and the shape.
StairShape BuildStairSegments(const RoomItemStairsNormal& stairs, const std::weak_ptr<RoomItemStairsNormal>& link);

} // namespace Tarvex
