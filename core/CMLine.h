#pragma once

// An integer line: an origin and a direction, both in plan units. It is the
// infinite line through the origin along the direction, or the segment from
// the origin to origin + direction. A zero direction means "no line".

#include "core/CMPoint.h"

#include <cstdint>

class CMLine {
public:
    // Substitute for an intersection coordinate that lies too far away.
    static constexpr int32_t s_farLimit = 1000000;
    static constexpr int32_t s_farValue = 999999;

    CMPoint m_origin;
    CMPoint m_direction;

    constexpr CMLine() = default;
    constexpr CMLine(const CMPoint& origin, const CMPoint& direction) : m_origin(origin), m_direction(direction) { }
    constexpr CMLine(int32_t x, int32_t y, int32_t dx, int32_t dy) : m_origin(x, y), m_direction(dx, dy) { }

    friend constexpr bool operator==(const CMLine&, const CMLine&) = default;

    constexpr bool m_IsNull() const { return m_direction.m_IsZero(); }

    // origin + direction.
    CMPoint m_GetEnd() const { return m_origin + m_direction; }

    // Signed distance from the origin to the foot of the perpendicular from
    // the point; negative behind the origin, 0 for a zero direction.
    int32_t m_DistanceAlong(const CMPoint& point) const;

    // Unsigned perpendicular distance from the point to the infinite line.
    int32_t m_DistanceToPoint(const CMPoint& point) const;

    // Crossing of the two infinite lines. This line's origin when either
    // direction is zero or the directions are the same or exactly opposite.
    // Coordinates beyond 1000000 in magnitude become 999999 with their sign.
    CMPoint m_Intersect(const CMLine& other) const;

    // Crossing of the two lines when it lies within this segment's bounding
    // box (one unit of margin) and, when bothSegments is 1, within the other
    // segment's box too.
    bool m_IntersectSegments(const CMLine& other, CMPoint& crossing, int bothSegments) const;

    // Length of the direction, truncated.
    int32_t m_Length() const;

    // The point minus the foot of its perpendicular on the infinite line.
    CMPoint m_OffsetFromLine(const CMPoint& point) const;

    // The point at that distance from the origin along the direction.
    CMPoint m_PointAtDistance(int32_t distance) const;
};
