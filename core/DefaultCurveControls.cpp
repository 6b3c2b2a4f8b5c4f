#include "core/DefaultCurveControls.h"

#include "core/Angles.h"
#include "core/RealGeometry.h"

#include <cmath>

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
        if (turn < kNarrowTurn)
            RotateRealVector(target.m_direction, kPi / 2.0);
        CRealPoint crossing;
        if (previousSide.m_Intersect(target, crossing))
            return {(crossing - start) * kDefaultCurveControlFactor, (crossing - end) * kDefaultCurveControlFactor};
    }
    const double length = kDefaultCurveControlFactor * chord.m_direction.m_Length();
    return {ScaledAlong(previousSide.m_direction, chord.m_direction, length),
            ScaledAlong(-nextSide.m_direction, -chord.m_direction, length)};
}
