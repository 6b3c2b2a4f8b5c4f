#pragma once

// A rectangle of doubles (left, top, right, bottom).

#include "core/CMRect.h"
#include "core/CRealPoint.h"

class CRealRect {
public:
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;

    constexpr CRealRect() = default;
    constexpr CRealRect(double left, double top, double right, double bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    friend constexpr bool operator==(const CRealRect&, const CRealRect&) = default;

    double m_Width() const { return m_right - m_left; }
    double m_Height() const { return m_bottom - m_top; }

    // Inside or on an edge; reversed corners are normalised first.
    bool m_ContainsPoint(const CRealPoint& point) const;

    // Every side rounded to the nearest integer (halves away from zero).
    CMRect m_Round() const;
};
