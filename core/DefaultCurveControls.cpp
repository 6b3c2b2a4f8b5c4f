/*
 * Works out the two control vectors of a cubic from its chord and the neighbouring sides, once in
 * doubles and once in whole units. Both versions first measure the turn between the neighbours.
 * Below kWideTurn the vectors aim at the point where the neighbours' lines cross; otherwise, or
 * without a crossing, they run along the neighbours. The versions are not interchangeable: only
 * the real one turns the next side for narrow angles, and only the integer one truncates the
 * lengths.
 */
#include "core/DefaultCurveControls.h"

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "core/RealGeometry.h"

#include <cmath>
#include <cstdint>

namespace {

// Three quarters and one quarter of a half turn.
constexpr double kWideTurn = 2.356194490192345;
constexpr double kNarrowTurn = 0.7853981633974483;

bool IsNearlyZero(const CRealPoint& v) { return std::fabs(v.m_x) < 0.001 && std::fabs(v.m_y) < 0.001; }

double Direction(const CRealPoint& v) { return std::atan2(v.m_y, v.m_x); }

// A side's direction scaled to length; a side without direction borrows the
// chord's, so a missing neighbour still gives a control along the wall.
CRealPoint ScaledAlong(const CRealPoint& side, const CRealPoint& chord, double length)
{
    CRealPoint v = IsNearlyZero(side) ? chord : side;
    if (IsNearlyZero(v))
        return CRealPoint(0.0, 0.0);
    SetRealVectorLength(v, length);
    return v;
}

} // namespace

std::pair<CRealPoint, CRealPoint> DefaultCurveControls(const CRealLine& chord, const CRealLine& previousSide,
                                                       const CRealLine& nextSide)
{
    const CRealPoint start = chord.m_origin;
    const CRealPoint end = chord.m_GetEnd();
    const double turn
        = std::fabs(NormaliseAngle(Direction(nextSide.m_direction) - Direction(previousSide.m_direction)));
    if (turn < kWideTurn) {
        CRealLine target = nextSide;
        // Sides that run nearly the same way cross far off or not at all, so a line square to the
        // next side is used. For a chord from (0, 0) to (100, 50) with both sides along (1, 0),
        // the crossing is (100, 0), and the controls are about (72.4, 0) and (0, -36.2).
        if (turn < kNarrowTurn)
            RotateRealVector(target.m_direction, kPi / 2.0);
        CRealPoint crossing;
        if (previousSide.m_Intersect(target, crossing))
            return {(crossing - start) * kDefaultCurveControlFactor, (crossing - end) * kDefaultCurveControlFactor};
    }
    const double length = kDefaultCurveControlFactor * chord.m_direction.m_Length();
    // The second vector starts at the chord's end and leads back, so both its side and its
    // substitute chord are negated.
    return {ScaledAlong(previousSide.m_direction, chord.m_direction, length),
            ScaledAlong(-nextSide.m_direction, -chord.m_direction, length)};
}

namespace {

// trunc(k x length), the length of a control vector for a distance.
int32_t ControlLength(double distance)
{
    // The inner truncation matters: 100.9 becomes 100 and then 72, whereas 100.9 times the factor
    // is 73.04 and would give 73.
    const double whole = std::trunc(distance);
    return CMPoint::m_TruncateToCoordinate(kDefaultCurveControlFactor * whole);
}

// The vector from the point towards the target, trunc(k x trunc(distance))
// long.
CMPoint ControlTowards(const CMPoint& from, const CMPoint& target)
{
    // The difference of two 32-bit coordinates may not fit in 32 bits. The clamped vector supplies
    // only the direction; the distance below uses the full differences.
    const int64_t dx = int64_t(target.m_x) - from.m_x;
    const int64_t dy = int64_t(target.m_y) - from.m_y;
    CMPoint vector(CMPoint::m_ClampCoordinate(dx), CMPoint::m_ClampCoordinate(dy));
    if (vector.m_IsZero())
        return vector;
    SetVectorLength(vector, ControlLength(std::hypot(double(dx), double(dy))));
    return vector;
}

CMPoint ScaledDirection(CMPoint direction, int32_t length)
{
    // SetVectorLength would turn a zero vector into one along the negative y axis, so it is
    // returned as it is.
    if (direction.m_IsZero())
        return direction;
    SetVectorLength(direction, length);
    return direction;
}

} // namespace

std::pair<CMPoint, CMPoint> CalcDefaultCurveControls(const CMLine& wall, const CMLine& previous, const CMLine& next)
{
    const CMPoint start = wall.m_origin;
    const CMPoint end = wall.m_GetEnd();
    const CMPoint before = previous.m_IsNull() ? wall.m_direction : previous.m_direction;
    const CMPoint after = next.m_IsNull() ? wall.m_direction : next.m_direction;
    const double turn = std::fabs(NormaliseAngle(GetVectorAngle(after) - GetVectorAngle(before)));
    // The cross product is zero for parallel directions, whose lines have no single crossing. That
    // includes the case of two null neighbours, where before and after are both the wall's own
    // direction.
    const bool crossing = int64_t(before.m_x) * after.m_y - int64_t(before.m_y) * after.m_x != 0;
    if (turn < kWideTurn && crossing) {
        const CMPoint x = CMLine(previous.m_origin, before).m_Intersect(CMLine(next.m_origin, after));
        return {ControlTowards(start, x), ControlTowards(end, x)};
    }
    int32_t chord = wall.m_Length();
    if (chord == 0)
        chord = 1;
    const int32_t length = ControlLength(chord);
    return {ScaledDirection(before, length), ScaledDirection(-after, length)};
}
