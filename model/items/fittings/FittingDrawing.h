#pragma once

// Small helpers of the fittings' own drawings: item-local points and
// rectangles computed in 64 bits and narrowed to plan coordinates (a value
// that does not fit becomes the coordinate substitute).

#include <cstdint>

#include "core/CMPoint.h"
#include "core/CMRect.h"

namespace Tarvex::fittings {

inline CMPoint LocalPoint(int64_t x, int64_t y)
{
    return CMPoint(CMPoint::m_ClampCoordinate(x), CMPoint::m_ClampCoordinate(y));
}

inline CMRect LocalRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return CMRect(CMPoint::m_ClampCoordinate(left), CMPoint::m_ClampCoordinate(top),
                  CMPoint::m_ClampCoordinate(right), CMPoint::m_ClampCoordinate(bottom));
}

// The square around a circle.
inline CMRect CircleSquare(int64_t centreX, int64_t centreY, int64_t radius)
{
    return LocalRect(centreX - radius, centreY - radius, centreX + radius, centreY + radius);
}

} // namespace Tarvex::fittings
