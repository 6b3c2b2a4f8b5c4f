/*
 * Computes distances, crossings and offsets for lines whose direction is not normalised. Dot and
 * cross products are therefore divided by the direction's length wherever a distance is wanted.
 * Degenerate directions are handled before any division, and near-axis directions take their own
 * branches to keep coordinates exact.
 */
#include "core/CRealLine.h"

#include "core/RealGeometry.h"

#include <cmath>

namespace {

constexpr double kZero = 0.001;
// Below this a direction component counts as exactly zero (the float epsilon).
constexpr double kAxisEpsilon = 1.1920928955078125e-7;

double Cross(const CRealPoint& a, const CRealPoint& b) { return a.m_x * b.m_y - a.m_y * b.m_x; }

double Dot(const CRealPoint& a, const CRealPoint& b) { return a.m_x * b.m_x + a.m_y * b.m_y; }

bool IsNearlyZero(const CRealPoint& v) { return std::fabs(v.m_x) < kZero && std::fabs(v.m_y) < kZero; }

// Exactly 1000000 passes unchanged, while 1000000.5 becomes 999999. NaN fails both comparisons and
// passes through, so m_Intersect tests for it later.
double ClampFar(double value)
{
    if (value > CRealLine::s_farLimit)
        return CRealLine::s_farValue;
    if (value < -CRealLine::s_farLimit)
        return -CRealLine::s_farValue;
    return value;
}

} // namespace

double CRealLine::m_DistanceAlong(const CRealPoint& point) const
{
    const double length = m_direction.m_Length();
    if (length == 0.0)
        return 0.0;
    const double along = Dot(point - m_origin, m_direction) / length;
    // A tiny negative result such as -0.0004 becomes 0.0004, so rounding noise at the origin does
    // not read as behind it.
    if (std::fabs(along) < kZero)
        return std::fabs(along);
    return along;
}

bool CRealLine::m_Intersect(const CRealLine& other, CRealPoint& crossing) const
{
    // Set before the tests so that each early false return leaves (0, 0).
    crossing = CRealPoint(0.0, 0.0);
    const CRealPoint& d1 = m_direction;
    const CRealPoint& d2 = other.m_direction;
    if (IsNearlyZero(d1) || IsNearlyZero(d2) || AreVectorsParallel(d1, d2))
        return false;
    // For a vertical and a horizontal line the crossing is read straight from the origins, with no
    // division or rounding.
    if (d1.m_x == 0.0 && d2.m_y == 0.0) {
        crossing = CRealPoint(m_origin.m_x, other.m_origin.m_y);
        return true;
    }
    if (d1.m_y == 0.0 && d2.m_x == 0.0) {
        crossing = CRealPoint(other.m_origin.m_x, m_origin.m_y);
        return true;
    }
    const double denominator = Cross(d1, d2);
    if (denominator == 0.0)
        return false;
    // Crossing both sides with d2 removes the other line's parameter. From (0,0) along (4,0)
    // against (1,-1) along (2,2), t = 4 / 8 = 0.5 and the crossing is (2,0).
    const double t = Cross(other.m_origin - m_origin, d2) / denominator;
    double x = ClampFar(m_origin.m_x + t * d1.m_x);
    double y = ClampFar(m_origin.m_y + t * d1.m_y);
    // A line along an axis fixes that coordinate exactly.
    if (std::fabs(d1.m_x) < kZero)
        x = m_origin.m_x;
    else if (std::fabs(d2.m_x) < kZero)
        x = other.m_origin.m_x;
    if (std::fabs(d1.m_y) < kZero)
        y = m_origin.m_y;
    else if (std::fabs(d2.m_y) < kZero)
        y = other.m_origin.m_y;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    crossing = CRealPoint(x, y);
    return true;
}

bool CRealLine::m_IsNearSegment(const CRealPoint& point, double tolerance, double margin) const
{
    const CRealPoint v = point - m_origin;
    const double length = m_direction.m_Length();
    double distance = 0.0;
    double along = 0.0;
    // Without a direction the segment is a single point: along stays 0, so the margin must be
    // above 0 for a match.
    if (length == 0.0) {
        distance = v.m_Length();
    } else {
        distance = std::fabs(Cross(v, m_direction)) / length;
        along = Dot(v, m_direction) / length;
    }
    return distance < tolerance && along > -margin && along < length + margin;
}

// Compares the stored values, so the same segment run backwards, or one of another length, does
// not match.
bool CRealLine::m_IsSameLine(const CRealLine& other) const
{
    return std::fabs(m_origin.m_x - other.m_origin.m_x) < kZero && std::fabs(m_origin.m_y - other.m_origin.m_y) < kZero
        && std::fabs(m_direction.m_x - other.m_direction.m_x) < kZero
        && std::fabs(m_direction.m_y - other.m_direction.m_y) < kZero;
}

CRealPoint CRealLine::m_OffsetFromLine(const CRealPoint& point) const
{
    if (std::fabs(m_direction.m_x) < kAxisEpsilon)
        return CRealPoint(point.m_x - m_origin.m_x, 0.0);
    if (std::fabs(m_direction.m_y) < kAxisEpsilon)
        return CRealPoint(0.0, point.m_y - m_origin.m_y);
    // Turn the offset so the line runs along x, drop the part along the
    // line and turn the rest back.
    const double angle = std::atan2(m_direction.m_y, m_direction.m_x);
    // For direction (1,1) and offset (2,0), the turned vector is about (1.41,-1.41); dropping x
    // and turning back gives (1,-1).
    CRealPoint v = point - m_origin;
    RotateRealVector(v, -angle);
    v.m_x = 0.0;
    RotateRealVector(v, angle);
    return v;
}
