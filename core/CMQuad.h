#pragma once

// Four integer corners, in order; the quadrilateral is the closed outline
// through them. Used for item outlines after rotation.

#include "core/CMPoint.h"
#include "core/CMRect.h"

#include <algorithm>
#include <array>

class CMQuad {
public:
    std::array<CMPoint, 4> m_corners{};

    constexpr CMQuad() = default;
    constexpr CMQuad(const CMPoint& a, const CMPoint& b, const CMPoint& c, const CMPoint& d) : m_corners{a, b, c, d} { }

    friend constexpr bool operator==(const CMQuad&, const CMQuad&) = default;

    // True when the point lies inside the quadrilateral or on its outline.
    bool m_ContainsPoint(const CMPoint& point) const;

    // The rectangle holding the four corners.
    CMRect m_GetBoundingRect() const;
};

// The rectangle holding four corners, taken straight from them (no
// quadrilateral or polygon made for it: wall and section boxes are worked out
// for every wall on every frame).
inline CMRect BoundingRectOfCorners(const std::array<CMPoint, 4>& corners)
{
    CMRect rect(corners[0].m_x, corners[0].m_y, corners[0].m_x, corners[0].m_y);
    for (const CMPoint& p : corners) {
        rect.m_left = std::min(rect.m_left, p.m_x);
        rect.m_top = std::min(rect.m_top, p.m_y);
        rect.m_right = std::max(rect.m_right, p.m_x);
        rect.m_bottom = std::max(rect.m_bottom, p.m_y);
    }
    return rect;
}
