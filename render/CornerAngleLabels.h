#pragma once

// Which corners of a polygon get an angle label in the editor, and in which
// colour: corners that are not a multiple of 45 degrees, orange when they
// are within 4 degrees of one (probably meant square), grey otherwise.

#include <vector>

#include "core/CRealPoint.h"

namespace Tarvex {

struct AngleLabel {
    // The point on the first arm, the corner and the point on the second arm.
    CRealPoint first;
    CRealPoint corner;
    CRealPoint second;
    int colour = 0;
};

// True when the degrees lie closer than the tolerance to one of 45, 90, ...
// 315 (0 and 360 are not among them).
bool IsNearMultipleOf45Degrees(double degrees, double tolerance);

// The labels of the closed polygon's corners. Corners next to (or at) a
// point sampled from a curve (curve flags, one per point; an empty list
// flags nothing), corners with an arm of 500 or less, and corners at a
// multiple of 45 degrees or at a spike (0 or 360 degrees) get none.
std::vector<AngleLabel> CollectCornerAngleLabels(const std::vector<CRealPoint>& points,
                                                 const std::vector<bool>& curveFlags);

} // namespace Tarvex
