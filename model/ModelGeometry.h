#pragma once

// Small integer-geometry helpers the model uses internally. They work in
// 64-bit or double arithmetic so that plan-sized coordinates never overflow.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/IntegerGeometry.h"

namespace Tarvex::model_geometry {

// Untruncated length; CMLine::m_Length gives the truncated integer one.
inline double Length(const CMPoint& v) { return std::sqrt(double(v.m_x) * v.m_x + double(v.m_y) * v.m_y); }

inline int64_t Cross(const CMPoint& a, const CMPoint& b) { return int64_t(a.m_x) * b.m_y - int64_t(a.m_y) * b.m_x; }
inline int64_t Dot(const CMPoint& a, const CMPoint& b) { return int64_t(a.m_x) * b.m_x + int64_t(a.m_y) * b.m_y; }

// Truncated to a coordinate, else the 100000 substitute. Unlike core's own
// narrowing, 2147483647 and above, and -2147483648 itself, are out of range.
inline int32_t Clamp32(double value)
{
    if (!(value < 2147483647.0) || !(value > -2147483648.0))
        return CMPoint::s_overflowValue;
    return static_cast<int32_t>(value);
}

// The vector scaled to the length (truncated); a zero vector stays zero.
// Unlike SetVectorLength: a double length and no exact axis-parallel case.
inline CMPoint ScaledTo(const CMPoint& v, double length)
{
    const double current = Length(v);
    if (current == 0.0)
        return CMPoint();
    return CMPoint(Clamp32(v.m_x * length / current), Clamp32(v.m_y * length / current));
}

// Signed distance from the line's origin to the foot of the perpendicular;
// CMLine::m_DistanceAlong is the same distance truncated to an integer.
inline double AlongReal(const CMLine& line, const CMPoint& point)
{
    const double length = Length(line.m_direction);
    if (length == 0.0)
        return 0.0;
    return double(Dot(point - line.m_origin, line.m_direction)) / length;
}

// Signed perpendicular distance (positive to the left of the direction).
inline double SideReal(const CMLine& line, const CMPoint& point)
{
    const double length = Length(line.m_direction);
    if (length == 0.0)
        return Length(point - line.m_origin);
    return double(Cross(line.m_direction, point - line.m_origin)) / length;
}

// Distance from the point to the segment origin..origin + direction.
inline double DistanceToSegment(const CMLine& line, const CMPoint& point)
{
    const double length = Length(line.m_direction);
    const double along = AlongReal(line, point);
    if (length == 0.0 || along <= 0.0)
        return Length(point - line.m_origin);
    if (along >= length)
        return Length(point - line.m_GetEnd());
    return std::fabs(SideReal(line, point));
}

// Direction of the vector in [0, 2*pi); 0 for the zero vector. Unlike
// GetVectorAngle: double-precision atan2 and 0 (not pi) for the zero vector.
inline double AngleOf(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return NormaliseAnglePositive(std::atan2(dy, dx));
}

inline double AngleOf(const CMPoint& v) { return AngleOf(v.m_x, v.m_y); }

// Into (-pi, pi]. Unlike NormaliseAngle: no 1e-6 snapping to 0 or pi, so an
// angle just above -pi stays negative.
inline double NormaliseAngleNoSnap(double angle)
{
    angle = std::fmod(angle, 2.0 * kPi);
    if (angle > kPi)
        angle -= 2.0 * kPi;
    if (angle <= -kPi)
        angle += 2.0 * kPi;
    return angle;
}

// Twice the signed shoelace area, 64-bit, of the count points that pointAt(i)
// gives (for points held elsewhere than in a list of their own).
template <typename PointAt> int64_t DoubleAreaOf(size_t count, PointAt pointAt)
{
    if (count < 3)
        return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const CMPoint& a = pointAt(i);
        const CMPoint& b = pointAt((i + 1) % count);
        sum += int64_t(a.m_x) * b.m_y - int64_t(b.m_x) * a.m_y;
    }
    return sum;
}

// Twice the signed shoelace area, 64-bit.
inline int64_t DoubleArea(const std::vector<CMPoint>& points)
{
    return DoubleAreaOf(points.size(), [&points](size_t i) -> const CMPoint& { return points[i]; });
}

// Even-odd test; with onEdge a point on an edge counts as inside. Unlike
// IsPointInsideOrOnPolygon: a point within half a unit of an edge counts as on
// it, the ray is unbounded, and fewer than three points give false.
inline bool PointInPolygon(const std::vector<CMPoint>& points, const CMPoint& point, bool onEdge)
{
    const size_t count = points.size();
    if (count < 3)
        return false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const CMPoint& a = points[i];
        const CMPoint& b = points[j];
        if (DistanceToSegment(CMLine(a, b - a), point) < 0.5)
            return onEdge;
    }
    // Half a unit or more from every edge, the exact ray test decides.
    return IsPointInsidePolygon(points, point);
}

// Crossing of two infinite lines; false when parallel or a direction is zero.
// Unlike CMLine::m_Intersect: rounded to the nearest unit, parallel lines
// reported, and far crossings get the 100000 substitute instead of +-999999.
inline bool IntersectLines(const CMLine& a, const CMLine& b, CMPoint& crossing)
{
    const double denominator = double(Cross(a.m_direction, b.m_direction));
    if (denominator == 0.0)
        return false;
    const CMPoint diff = b.m_origin - a.m_origin;
    const double t = double(Cross(diff, b.m_direction)) / denominator;
    crossing = CMPoint(Clamp32(std::round(a.m_origin.m_x + t * a.m_direction.m_x)),
                       Clamp32(std::round(a.m_origin.m_y + t * a.m_direction.m_y)));
    return true;
}

inline bool IsAxisParallel(const CMPoint& v) { return v.m_x == 0 || v.m_y == 0; }

} // namespace Tarvex::model_geometry
