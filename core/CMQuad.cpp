#include "core/CMQuad.h"

#include "core/IntegerGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

bool OnSegment(const CMPoint& a, const CMPoint& b, const CMPoint& p)
{
    return CrossProductSign(a, b, p) == 0 && p.m_x >= std::min(a.m_x, b.m_x) && p.m_x <= std::max(a.m_x, b.m_x)
        && p.m_y >= std::min(a.m_y, b.m_y) && p.m_y <= std::max(a.m_y, b.m_y);
}

} // namespace

bool CMQuad::m_ContainsPoint(const CMPoint& point) const
{
    // Even-odd crossings of a ray to the right, with the outline itself
    // counting as inside. This also answers for a concave or twisted quad.
    bool inside = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const CMPoint& a = m_corners[i];
        const CMPoint& b = m_corners[(i + 1) % 4];
        if (OnSegment(a, b, point))
            return true;
        if ((a.m_y > point.m_y) != (b.m_y > point.m_y)) {
            // The crossing lies right of the point when the turn a -> b -> point
            // has the sign of the edge's upward or downward run.
            const int side = CrossProductSign(a, b, point);
            if ((b.m_y > a.m_y && side > 0) || (b.m_y < a.m_y && side < 0))
                inside = !inside;
        }
    }
    return inside;
}

CMRect CMQuad::m_GetBoundingRect() const { return BoundingRectOfCorners(m_corners); }
