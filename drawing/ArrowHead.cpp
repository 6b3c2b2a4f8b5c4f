// The triangle of an arrow head.

#include "drawing/ArrowHead.h"

#include <numbers>

#include "core/RealGeometry.h"

// Both sides start from their own copy of direction. With direction (1, 0) and length 10, the base
// corners lie about 7.07 along it and 7.07 to either side.
std::vector<CRealPoint> MakeArrowHead(const CRealPoint& tip, const CRealPoint& direction, double length)
{
    CRealPoint first = direction;
    RotateRealVector(first, std::numbers::pi / 4.0);
    SetRealVectorLength(first, length);
    CRealPoint second = direction;
    RotateRealVector(second, 7.0 * std::numbers::pi / 4.0);
    SetRealVectorLength(second, length);
    return {tip, tip + first, tip + second};
}
