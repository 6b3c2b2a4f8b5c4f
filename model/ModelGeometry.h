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

namespace Tarvex::model_geometry {

inline double Length(const CMPoint& v)
{
    return std::sqrt(double(v.m_x) * v.m_x + double(v.m_y) * v.m_y);
}

inline int32_t LengthInt(const CMPoint& v) { return static_cast<int32_t>(Length(v)); }

inline int64_t Cross(const CMPoint& a, const CMPoint& b) { return int64_t(a.m_x) * b.m_y - int64_t(a.m_y) * b.m_x; }
inline int64_t Dot(const CMPoint& a, const CMPoint& b) { return int64_t(a.m_x) * b.m_x + int64_t(a.m_y) * b.m_y; }

inline int32_t Clamp32(double value)
{
    if (!(value < 2147483647.0) || !(value > -2147483648.0))
        return CMPoint::s_overflowValue;
    return static_cast<int32_t>(value);
}

// The vector scaled to the length (truncated); a zero vector stays zero.
inline CMPoint ScaledTo(const CMPoint& v, double length)
{
    const double current = Length(v);
    if (current == 0.0)
        return CMPoint();
    return CMPoint(Clamp32(v.m_x * length / current), Clamp32(v.m_y * length / current));
}

// Signed distance from the line's origin to the foot of the perpendicular.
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

inline int32_t DistanceToLine(const CMLine& line, const CMPoint& point)
{
    return Clamp32(std::fabs(SideReal(line, point)));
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

// Twice the signed shoelace area, 64-bit.
inline int64_t DoubleArea(const std::vector<CMPoint>& points)
{
    const size_t count = points.size();
    if (count < 3)
        return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const CMPoint& a = points[i];
        const CMPoint& b = points[(i + 1) % count];
        sum += int64_t(a.m_x) * b.m_y - int64_t(b.m_x) * a.m_y;
    }
    return sum;
}

// Even-odd test; with onEdge a point on an edge counts as inside.
inline bool PointInPolygon(const std::vector<CMPoint>& points, const CMPoint& point, bool onEdge)
{
    const size_t count = points.size();
    if (count < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const CMPoint& a = points[i];
        const CMPoint& b = points[j];
        if (DistanceToSegment(CMLine(a, b - a), point) < 0.5)
            return onEdge;
        if ((a.m_y > point.m_y) != (b.m_y > point.m_y)) {
            const double x = a.m_x + double(point.m_y - a.m_y) * double(b.m_x - a.m_x) / double(b.m_y - a.m_y);
            if (point.m_x < x)
                inside = !inside;
        }
    }
    return inside;
}

inline CMRect BoundsOf(const std::vector<CMPoint>& points)
{
    if (points.empty())
        return CMRect();
    CMRect rect(points[0].m_x, points[0].m_y, points[0].m_x, points[0].m_y);
    for (const CMPoint& p : points) {
        if (p.m_x < rect.m_left)
            rect.m_left = p.m_x;
        if (p.m_x > rect.m_right)
            rect.m_right = p.m_x;
        if (p.m_y < rect.m_top)
            rect.m_top = p.m_y;
        if (p.m_y > rect.m_bottom)
            rect.m_bottom = p.m_y;
    }
    return rect;
}

inline bool RectContains(const CMRect& rect, const CMPoint& p)
{
    if (rect.m_IsEmpty())
        return false;
    const int32_t left = rect.m_left < rect.m_right ? rect.m_left : rect.m_right;
    const int32_t right = rect.m_left < rect.m_right ? rect.m_right : rect.m_left;
    const int32_t top = rect.m_top < rect.m_bottom ? rect.m_top : rect.m_bottom;
    const int32_t bottom = rect.m_top < rect.m_bottom ? rect.m_bottom : rect.m_top;
    return p.m_x >= left && p.m_x <= right && p.m_y >= top && p.m_y <= bottom;
}

// Crossing of two infinite lines; false when parallel or a direction is zero.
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
