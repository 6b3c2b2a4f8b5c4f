#pragma once

// Small integer-geometry helpers shared by the room creator's files.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/IntegerGeometry.h"

namespace Tarvex::editor::roomcreator::math {

// Euclidean distance, in doubles.
inline double Distance(const CMPoint& a, const CMPoint& b)
{
    const double dx = double(a.m_x) - b.m_x;
    const double dy = double(a.m_y) - b.m_y;
    return std::sqrt(dx * dx + dy * dy);
}

// The entry after and the entry before the index, round the ring of count
// entries (count > 0).
inline size_t NextInRing(size_t index, size_t count) { return index + 1 < count ? index + 1 : 0; }
inline size_t PreviousInRing(size_t index, size_t count) { return index == 0 ? count - 1 : index - 1; }

inline bool IsDiagonal(const CMPoint& v) { return v.m_x != 0 && v.m_y != 0; }

// Same direction or opposite.
inline bool IsParallel(const CMPoint& a, const CMPoint& b)
{
    return IsSameDirection(a, b) || IsOppositeDirection(a, b);
}

// The perpendicular (dy, -dx).
inline CMPoint Perpendicular(const CMPoint& v) { return CMPoint(v.m_y, -v.m_x); }

inline CMPoint Scaled(CMPoint vector, int32_t length)
{
    SetVectorLength(vector, length);
    return vector;
}

// The foot of the perpendicular from the point on the infinite line.
inline CMPoint Foot(const CMLine& line, const CMPoint& point) { return point - line.m_OffsetFromLine(point); }

inline CMPoint Midpoint(const CMPoint& a, const CMPoint& b)
{
    return CMPoint(CMPoint::m_ClampCoordinate((int64_t(a.m_x) + b.m_x) / 2),
                   CMPoint::m_ClampCoordinate((int64_t(a.m_y) + b.m_y) / 2));
}

// The distance of the point from the infinite line: exact across an
// axis-parallel line.
inline double OffsetFromLine(const CMLine& line, const CMPoint& point)
{
    if (line.m_direction.m_x == 0)
        return std::fabs(double(point.m_x) - line.m_origin.m_x);
    if (line.m_direction.m_y == 0)
        return std::fabs(double(point.m_y) - line.m_origin.m_y);
    const double dx = line.m_direction.m_x;
    const double dy = line.m_direction.m_y;
    const double cross = dx * (double(point.m_y) - line.m_origin.m_y) - dy * (double(point.m_x) - line.m_origin.m_x);
    return std::fabs(cross) / std::sqrt(dx * dx + dy * dy);
}

} // namespace Tarvex::editor::roomcreator::math
