#pragma once

// An integer plan point, or a vector between two plan points, in plan units
// (millimetres).
//
// Sums, differences and negations that do not fit in 32 bits are replaced by
// 100000 per coordinate, the same substitute the rest of the integer geometry
// uses, so that a corrupted plan gives odd geometry instead of undefined
// behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

class CMPoint {
public:
    // Substitute for a coordinate that left the 32-bit range.
    static constexpr int32_t s_overflowValue = 100000;

    int32_t m_x = 0;
    int32_t m_y = 0;

    constexpr CMPoint() = default;
    constexpr CMPoint(int32_t x, int32_t y) : m_x(x), m_y(y) { }

    friend constexpr bool operator==(const CMPoint&, const CMPoint&) = default;

    // A 64-bit result narrowed to a coordinate, or the substitute.
    static constexpr int32_t m_ClampCoordinate(int64_t value)
    {
        if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
            return s_overflowValue;
        return static_cast<int32_t>(value);
    }

    // A double result narrowed to a coordinate, truncated toward zero, or the
    // substitute when it does not fit (NaN included).
    static int32_t m_TruncateToCoordinate(double value)
    {
        if (!(value >= -2147483648.0 && value < 2147483648.0))
            return s_overflowValue;
        return static_cast<int32_t>(value);
    }

    // The same, rounded to the nearest unit (halves away from zero) first.
    static int32_t m_RoundToCoordinate(double value) { return m_TruncateToCoordinate(std::round(value)); }

    constexpr CMPoint operator+(const CMPoint& other) const
    {
        return CMPoint(m_ClampCoordinate(int64_t(m_x) + other.m_x), m_ClampCoordinate(int64_t(m_y) + other.m_y));
    }

    constexpr CMPoint operator-(const CMPoint& other) const
    {
        return CMPoint(m_ClampCoordinate(int64_t(m_x) - other.m_x), m_ClampCoordinate(int64_t(m_y) - other.m_y));
    }

    constexpr CMPoint operator-() const
    {
        return CMPoint(m_ClampCoordinate(-int64_t(m_x)), m_ClampCoordinate(-int64_t(m_y)));
    }

    CMPoint& operator+=(const CMPoint& other) { return *this = *this + other; }
    CMPoint& operator-=(const CMPoint& other) { return *this = *this - other; }

    constexpr bool m_IsZero() const { return m_x == 0 && m_y == 0; }
};
