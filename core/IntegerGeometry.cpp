/*
 * Plan geometry on 32-bit integer points: angles, turning and scaling of vectors, direction tests,
 * point-in-polygon tests and distances across a line. The side, on-segment and ray-crossing tests
 * are settled exactly in wide integers. Other angles and lengths pass through floating point and
 * are then rounded by RotateVector but truncated by SetVectorLength, so the order of such steps
 * can change a result. The functions keep no state between calls.
 */
#include "core/IntegerGeometry.h"

#include "core/Angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Parallel within the component ratio used for integer directions: with all
// four components non-zero, (a.x * b.y) / (a.y * b.x) strictly between 0.98
// and 1.02.
bool RatioNearOne(const CMPoint& a, const CMPoint& b)
{
    // For (100, 50) and (101, 50) the ratio is 5000 / 5050 = 0.990 and passes; for (100, 50) and
    // (103, 50) it is 0.971 and fails. A zero component could make the divisor zero, so
    // IsDirection rules those out first.
    const double ratio = static_cast<double>(int64_t(a.m_x) * b.m_y) / static_cast<double>(int64_t(a.m_y) * b.m_x);
    return ratio > 0.98 && ratio < 1.02;
}

// Direction test shared by IsSameDirection (sign +1) and
// IsOppositeDirection (sign -1).
bool IsDirection(const CMPoint& a, const CMPoint& b, int sign)
{
    if (a.m_y == 0 && b.m_y == 0)
        return a.m_x != 0 && b.m_x != 0 && Sign(a.m_x) == sign * Sign(b.m_x);
    if (a.m_x == 0 && b.m_x == 0)
        return a.m_y != 0 && b.m_y != 0 && Sign(a.m_y) == sign * Sign(b.m_y);
    // Here one vector lies on an axis and the other does not, or one is zero. There is no
    // tolerance in this case: (1000, 1) does not count as the direction of (1000, 0).
    if (a.m_x == 0 || a.m_y == 0 || b.m_x == 0 || b.m_y == 0)
        return false;
    // The ratio alone cannot tell a vector from its reverse; the signs do.
    if (Sign(a.m_x) != sign * Sign(b.m_x) || Sign(a.m_y) != sign * Sign(b.m_y))
        return false;
    return RatioNearOne(a, b);
}

// Whether p lies on the segment a-b, exactly.
bool OnSegment(const CMPoint& a, const CMPoint& b, const CMPoint& p)
{
    return CrossProductSign(a, b, p) == 0 && p.m_x >= std::min(a.m_x, b.m_x) && p.m_x <= std::max(a.m_x, b.m_x)
        && p.m_y >= std::min(a.m_y, b.m_y) && p.m_y <= std::max(a.m_y, b.m_y);
}

// Whether the edge a-b crosses the ray from p to the right of length
// rayLength (rayLength < 0: unbounded). Half-open in y, so a ray through a
// vertex counts the vertex once.
bool EdgeCrossesRay(const CMPoint& a, const CMPoint& b, const CMPoint& p, int64_t rayLength)
{
    // An end level with p counts as not above it. Horizontal edges therefore drop out here, which
    // also keeps den below from being zero.
    if ((a.m_y > p.m_y) == (b.m_y > p.m_y))
        return false;
    // Crossing x - p.x = num / den, exactly.
    const __int128 den = int64_t(b.m_y) - a.m_y;
    // Coordinate differences can need 33 bits and their products more than 64, hence the 128-bit
    // arithmetic.
    const __int128 num = static_cast<__int128>(int64_t(a.m_x) - p.m_x) * den
        + static_cast<__int128>(int64_t(p.m_y) - a.m_y) * (int64_t(b.m_x) - a.m_x);
    // The sign of num / den is read without dividing. A point exactly on the edge has num 0 and
    // does not count as a crossing.
    const bool right = den > 0 ? num > 0 : num < 0;
    if (!right)
        return false;
    if (rayLength < 0)
        return true;
    // Multiplying the limit by a negative den reverses the comparison.
    return den > 0 ? num <= rayLength * den : num >= rayLength * den;
}

} // namespace

int CrossProductSign(const CMPoint& a, const CMPoint& b, const CMPoint& p)
{
    // For a (0, 0), b (10, 0) and p (5, 3) this is 10 * 3 - 0 * 5 = 30, so the result is 1; it is
    // 0 when p lies on the line through a and b.
    const __int128 cross = static_cast<__int128>(int64_t(b.m_x) - a.m_x) * (int64_t(p.m_y) - a.m_y)
        - static_cast<__int128>(int64_t(b.m_y) - a.m_y) * (int64_t(p.m_x) - a.m_x);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

double GetVectorAngle(const CMPoint& vector)
{
    const int64_t x = vector.m_x;
    const int64_t y = vector.m_y;
    // Axis and diagonal directions return fixed constants, free of the single-precision error of
    // the atan2 below. A zero vector also ends here and gives kPi. Results run from 0 to below a
    // full turn.
    if (y == 0)
        return x > 0 ? 0.0 : kPi;
    if (x == 0)
        return y > 0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    if (x == y)
        return x > 0 ? kPi / 4.0 : 5.0 * kPi / 4.0;
    if (x == -y)
        return x > 0 ? 7.0 * kPi / 4.0 : 3.0 * kPi / 4.0;
    double angle = static_cast<double>(std::atan2(static_cast<float>(y), static_cast<float>(x)));
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

void RotateVector(CMPoint& vector, double angle)
{
    if (!std::isfinite(angle))
        return;
    const double a = NormaliseAnglePositive(angle);
    const int64_t x = vector.m_x;
    const int64_t y = vector.m_y;
    if (a < 0.01 || a > kTwoPi - 0.01)
        return;
    // Turns within 0.01 of a quarter step swap components instead of using sine and cosine, so
    // right angles stay exact: 1.575 turns (300, 0) into (0, 300). Negated components are clamped
    // because the smallest int32_t has no positive counterpart.
    if (std::fabs(a - kPi / 2.0) < 0.01) {
        vector = CMPoint(CMPoint::m_ClampCoordinate(-y), CMPoint::m_ClampCoordinate(x));
        return;
    }
    if (std::fabs(a - kPi) < 0.01) {
        vector = CMPoint(CMPoint::m_ClampCoordinate(-x), CMPoint::m_ClampCoordinate(-y));
        return;
    }
    if (std::fabs(a - 3.0 * kPi / 2.0) < 0.01) {
        vector = CMPoint(CMPoint::m_ClampCoordinate(y), CMPoint::m_ClampCoordinate(-x));
        return;
    }
    const double c = std::cos(a);
    const double s = std::sin(a);
    vector = CMPoint(CMPoint::m_RoundToCoordinate(double(x) * c - double(y) * s),
                     CMPoint::m_RoundToCoordinate(double(x) * s + double(y) * c));
}

CMPoint WithOverflowSubstitute(CMPoint vector)
{
    if (vector.m_x == std::numeric_limits<int32_t>::min())
        vector.m_x = CMPoint::s_overflowValue;
    if (vector.m_y == std::numeric_limits<int32_t>::min())
        vector.m_y = CMPoint::s_overflowValue;
    return vector;
}

// Returns the new y component, not the length. Truncation can leave the vector a little short: (1,
// 1) set to 100 becomes (70, 70).
int32_t SetVectorLength(CMPoint& vector, int32_t length)
{
    const int32_t negated = CMPoint::m_ClampCoordinate(-int64_t(length));
    // A zero vector takes this branch and becomes (0, negated), so callers that want it to stay
    // zero must test for it first.
    if (vector.m_x == 0) {
        vector = CMPoint(0, vector.m_y > 0 ? length : negated);
    } else if (vector.m_y == 0) {
        vector = CMPoint(vector.m_x > 0 ? length : negated, 0);
    } else {
        const double x = vector.m_x;
        const double y = vector.m_y;
        const double factor = static_cast<double>(length) / std::hypot(x, y);
        vector = CMPoint(CMPoint::m_TruncateToCoordinate(x * factor), CMPoint::m_TruncateToCoordinate(y * factor));
    }
    return vector.m_y;
}

bool IsSameDirection(const CMPoint& a, const CMPoint& b) { return IsDirection(a, b, 1); }

bool IsOppositeDirection(const CMPoint& a, const CMPoint& b) { return IsDirection(a, b, -1); }

bool IsPointInsideOrOnPolygon(const CMPoint* points, std::size_t count, const CMPoint& point, bool onEdge,
                              int32_t rayLength)
{
    if (points == nullptr || count == 0)
        return false;
    // Crossings farther to the right than this are not counted. Smaller values are raised, so 500
    // and -1 both become 10000, and the unbounded ray is not available here.
    const int64_t ray = std::max<int64_t>(rayLength, 10000);
    bool inside = false;
    for (std::size_t i = 0; i < count; ++i) {
        const CMPoint& a = points[i];
        const CMPoint& b = points[(i + 1) % count];
        // Tested on each edge before its crossing is counted; a point on the outline gets onEdge
        // whatever the crossings so far.
        if (OnSegment(a, b, point))
            return onEdge;
        if (EdgeCrossesRay(a, b, point, ray))
            inside = !inside;
    }
    return inside;
}

bool IsPointInsidePolygon(const std::vector<CMPoint>& points, const CMPoint& point)
{
    bool inside = false;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The ray is unbounded and the outline gets no test of its own. In a square from 0 to 10,
        // the point (0, 5) counts as inside and (10, 5) as outside.
        if (EdgeCrossesRay(points[i], points[(i + 1) % n], point, -1))
            inside = !inside;
    }
    return inside;
}

int32_t GetOffsetAlongItemNormal(const CMLine& frame, const CMPoint& point)
{
    const CMPoint offset = frame.m_OffsetFromLine(point);
    if (offset.m_IsZero())
        return 0;
    // This is the direction turned by a quarter: (1, 0) gives (0, 1). An offset to the other side
    // fails the test below and gives 0, just like a point on the line.
    const CMPoint normal(CMPoint::m_ClampCoordinate(-int64_t(frame.m_direction.m_y)), frame.m_direction.m_x);
    if (!IsSameDirection(offset, normal))
        return 0;
    return CMPoint::m_TruncateToCoordinate(std::hypot(double(offset.m_x), double(offset.m_y)));
}

int32_t MeasureDragAcrossItem(const CMLine& frame, const CMPoint& p, const CMPoint& q)
{
    const CMPoint& d = frame.m_direction;
    if (d.m_IsZero())
        return CMPoint::s_overflowValue;
    const double length = std::hypot(double(d.m_x), double(d.m_y));
    // Signed distance across the frame, positive on its right-hand side
    // (dy, -dx), the side to which a positive fromWall offset moves an item.
    auto across = [&](const CMPoint& point) {
        const double vx = double(int64_t(point.m_x) - frame.m_origin.m_x);
        const double vy = double(int64_t(point.m_y) - frame.m_origin.m_y);
        return (vx * d.m_y - vy * d.m_x) / length;
    };
    // The difference is truncated once, after the subtraction. With the direction (100, 0) from
    // the origin, p (10, -30) lies at 30 and q (10, 20) at -20, which gives 50.
    return CMPoint::m_TruncateToCoordinate(across(p) - across(q));
}
