#pragma once

// An integer rectangle (left, top, right, bottom). A rectangle whose four
// values are all zero is the empty rectangle: it contains nothing and is
// ignored when rectangles are joined.

#include "core/CMPoint.h"

#include <cstdint>

class CMRect {
public:
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;

    constexpr CMRect() = default;
    constexpr CMRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    friend constexpr bool operator==(const CMRect&, const CMRect&) = default;

    constexpr bool m_IsEmpty() const { return m_left == 0 && m_top == 0 && m_right == 0 && m_bottom == 0; }

    // The same rectangle with left <= right and top <= bottom.
    CMRect m_Normalised() const;

    int64_t m_Width() const { return int64_t(m_right) - m_left; }
    int64_t m_Height() const { return int64_t(m_bottom) - m_top; }

    // Inside or on the border; reversed corners are normalised first. The
    // empty rectangle contains nothing.
    bool m_ContainsPoint(const CMPoint& point) const;

    // Grows this rectangle to hold the other. An empty other changes nothing;
    // an empty rectangle takes the other. The result is normalised.
    void m_Union(const CMRect& other);

    // The smallest rectangle holding both, as m_Union but leaving this one
    // unchanged.
    CMRect m_UnionWith(const CMRect& other) const;
};
