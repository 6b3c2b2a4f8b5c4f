/*
 * Tests points against a rectangle with corners in either order, and rounds its sides to int32.
 */
#include "core/CRealRect.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t RoundSide(double value)
{
    const double r = std::round(value);
    // The negated test also catches NaN, which fails both comparisons. The upper bound is
    // exclusive because 2147483648 is one above the int32 maximum.
    if (!(r >= -2147483648.0 && r < 2147483648.0))
        return CMPoint::s_overflowValue;
    return static_cast<int32_t>(r);
}

} // namespace

bool CRealRect::m_ContainsPoint(const CRealPoint& point) const
{
    return point.m_x >= std::min(m_left, m_right) && point.m_x <= std::max(m_left, m_right)
        && point.m_y >= std::min(m_top, m_bottom) && point.m_y <= std::max(m_top, m_bottom);
}

CMRect CRealRect::m_Round() const
{
    return CMRect(RoundSide(m_left), RoundSide(m_top), RoundSide(m_right), RoundSide(m_bottom));
}
