/*
 * Measures and intersects integer lines by computing in 64-bit integers or doubles and narrowing
 * to 32-bit coordinates at the end. Both intersection methods share one crossing routine, which
 * refuses zero and parallel directions; they differ in what they do with a refusal and in whether
 * the crossing must lie near the segments. The distance methods treat a zero direction separately,
 * since they would otherwise divide by its length.
 */
#include "core/CMLine.h"

#include "core/IntegerGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double DirectionLength(const CMPoint& d) { return std::hypot(static_cast<double>(d.m_x), static_cast<double>(d.m_y)); }

// Far crossings are pinned to just inside one million, keeping their side.
double ClampFar(double value)
{
    // Exactly 1000000 passes unchanged, while 1000001 becomes 999999. The result always fits the
    // 32-bit cast that the callers make.
    if (value > CMLine::s_farLimit)
        return CMLine::s_farValue;
    if (value < -CMLine::s_farLimit)
        return -CMLine::s_farValue;
    return value;
}

// Exact crossing of two infinite lines in doubles; false when either
// direction is zero or the directions are the same or opposite.
bool CrossingInDoubles(const CMLine& a, const CMLine& b, double& x, double& y)
{
    const CMPoint& d1 = a.m_direction;
    const CMPoint& d2 = b.m_direction;
    if (d1.m_IsZero() || d2.m_IsZero())
        return false;
    // The products are formed in 64 bits, where even extreme 32-bit directions fit, so the test
    // for parallel lines is exact and needs no tolerance.
    const int64_t cross = int64_t(d1.m_x) * d2.m_y - int64_t(d1.m_y) * d2.m_x;
    if (cross == 0)
        return false;
    // A vertical line meeting a horizontal one crosses at exact coordinates.
    if (d1.m_x == 0 && d2.m_y == 0) {
        x = a.m_origin.m_x;
        y = b.m_origin.m_y;
        return true;
    }
    if (d1.m_y == 0 && d2.m_x == 0) {
        x = b.m_origin.m_x;
        y = a.m_origin.m_y;
        return true;
    }
    const double ox = double(int64_t(b.m_origin.m_x) - a.m_origin.m_x);
    const double oy = double(int64_t(b.m_origin.m_y) - a.m_origin.m_y);
    // t is the crossing's position in multiples of a's direction. For a = (0, 0) + (10, 10) and b
    // = (10, 0) + (-10, 10), cross is 200 and t = 100 / 200 = 0.5, giving (5, 5).
    const double t = (ox * d2.m_y - oy * d2.m_x) / static_cast<double>(cross);
    x = a.m_origin.m_x + t * d1.m_x;
    y = a.m_origin.m_y + t * d1.m_y;
    return true;
}

} // namespace

int32_t CMLine::m_DistanceAlong(const CMPoint& point) const
{
    if (m_direction.m_IsZero())
        return 0;
    const double vx = double(int64_t(point.m_x) - m_origin.m_x);
    const double vy = double(int64_t(point.m_y) - m_origin.m_y);
    // With origin (0, 0), direction (3, 4) and point (10, 0), the dot product 30 divided by length
    // 5 gives 6.
    const double dot = vx * m_direction.m_x + vy * m_direction.m_y;
    return CMPoint::m_TruncateToCoordinate(dot / DirectionLength(m_direction));
}

int32_t CMLine::m_DistanceToPoint(const CMPoint& point) const
{
    const double vx = double(int64_t(point.m_x) - m_origin.m_x);
    const double vy = double(int64_t(point.m_y) - m_origin.m_y);
    // Without a direction there is no line, only its origin.
    if (m_direction.m_IsZero())
        return CMPoint::m_TruncateToCoordinate(std::hypot(vx, vy));
    // For direction (3, 4) and an offset of (10, 0), the cross product 40 over length 5 gives 8.
    // Its sign only tells the side, so it is dropped.
    const double cross = vx * m_direction.m_y - vy * m_direction.m_x;
    return CMPoint::m_TruncateToCoordinate(std::fabs(cross) / DirectionLength(m_direction));
}

CMPoint CMLine::m_Intersect(const CMLine& other) const
{
    double x = 0.0;
    double y = 0.0;
    if (!CrossingInDoubles(*this, other, x, y))
        return m_origin;
    return CMPoint(static_cast<int32_t>(ClampFar(x)), static_cast<int32_t>(ClampFar(y)));
}

bool CMLine::m_IntersectSegments(const CMLine& other, CMPoint& crossing, int bothSegments) const
{
    double x = 0.0;
    double y = 0.0;
    if (!CrossingInDoubles(*this, other, x, y))
        return false;
    // The box is tested with the crossing before it is pinned or truncated; a pinned coordinate
    // could otherwise land in a box it does not belong to. Minimum and maximum are needed because
    // a direction may be negative.
    auto withinBox = [x, y](const CMLine& segment) {
        const double x0 = segment.m_origin.m_x;
        const double y0 = segment.m_origin.m_y;
        const double x1 = x0 + segment.m_direction.m_x;
        const double y1 = y0 + segment.m_direction.m_y;
        return x >= std::min(x0, x1) - 1.0 && x <= std::max(x0, x1) + 1.0 && y >= std::min(y0, y1) - 1.0
            && y <= std::max(y0, y1) + 1.0;
    };
    if (!withinBox(*this))
        return false;
    // Any value other than 1 leaves the other line infinite. On each false return crossing keeps
    // what the caller had in it.
    if (bothSegments == 1 && !withinBox(other))
        return false;
    crossing = CMPoint(static_cast<int32_t>(ClampFar(x)), static_cast<int32_t>(ClampFar(y)));
    return true;
}

int32_t CMLine::m_Length() const { return CMPoint::m_TruncateToCoordinate(DirectionLength(m_direction)); }

CMPoint CMLine::m_OffsetFromLine(const CMPoint& point) const
{
    const int64_t vx = int64_t(point.m_x) - m_origin.m_x;
    const int64_t vy = int64_t(point.m_y) - m_origin.m_y;
    if (m_direction.m_IsZero())
        return CMPoint(CMPoint::m_ClampCoordinate(vx), CMPoint::m_ClampCoordinate(vy));
    // Axis-parallel lines are answered from the integers alone, without rounding.
    if (m_direction.m_y == 0)
        return CMPoint(0, CMPoint::m_ClampCoordinate(vy));
    if (m_direction.m_x == 0)
        return CMPoint(CMPoint::m_ClampCoordinate(vx), 0);
    const double dx = m_direction.m_x;
    const double dy = m_direction.m_y;
    // t places the foot along the direction. For direction (3, 4) and an offset of (10, 0), t = 30
    // / 25 = 1.2, leaving (6.4, -4.8), rounded to (6, -5).
    const double t = (double(vx) * dx + double(vy) * dy) / (dx * dx + dy * dy);
    return CMPoint(CMPoint::m_RoundToCoordinate(double(vx) - t * dx),
                   CMPoint::m_RoundToCoordinate(double(vy) - t * dy));
}

CMPoint CMLine::m_PointAtDistance(int32_t distance) const
{
    if (distance == 0 || m_direction.m_IsZero())
        return m_origin;
    // SetVectorLength changes its argument, so it works on a copy and the line keeps its
    // direction.
    CMPoint step = m_direction;
    SetVectorLength(step, distance);
    return m_origin + step;
}
