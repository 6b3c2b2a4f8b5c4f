#pragma once

// The triangle of an arrow head.

#include <vector>

#include "core/CRealPoint.h"

// The tip, then the tip plus the direction turned by a quarter of a half
// turn each way (pi/4, then 7 pi/4) and scaled to the length. The direction
// points from the tip into the arrow's body.
std::vector<CRealPoint> MakeArrowHead(const CRealPoint& tip, const CRealPoint& direction, double length);
