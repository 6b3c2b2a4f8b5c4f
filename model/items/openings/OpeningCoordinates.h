#pragma once

// Short forms for the opening layouts and drawers. Sizes come from plan
// files: sums are taken in 64 bits and narrowed to a coordinate (100000 when
// out of range), and doubles are truncated the same way.

#include <cstdint>

#include "core/CMPoint.h"
#include "core/CMRect.h"

namespace Tarvex::openings {

inline int32_t C(int64_t value) { return CMPoint::m_ClampCoordinate(value); }
inline int32_t T(double value) { return CMPoint::m_TruncateToCoordinate(value); }
inline CMPoint P(int64_t x, int64_t y) { return CMPoint(C(x), C(y)); }
inline CMRect R(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return CMRect(C(left), C(top), C(right), C(bottom));
}

} // namespace Tarvex::openings
