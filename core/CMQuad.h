#pragma once

// Four integer corners, in order; the quadrilateral is the closed outline
// through them. Used for item outlines after rotation.

#include "core/CMPoint.h"
#include "core/CMRect.h"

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
