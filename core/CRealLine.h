#pragma once

// A line of doubles: an origin and a direction that is not normalised. Read
// as a segment it runs from the origin to origin + direction, so its length
// is the direction's length; a line made from a mesh edge spans the edge.

#include "core/CRealPoint.h"

class CRealLine {
public:
    // Beyond this magnitude an intersection coordinate becomes 999999.
    static constexpr double s_farLimit = 1000000.0;
    static constexpr double s_farValue = 999999.0;

    CRealPoint m_origin;
    CRealPoint m_direction;

    CRealLine() = default;
    CRealLine(const CRealPoint& origin, const CRealPoint& direction) : m_origin(origin), m_direction(direction) { }
    CRealLine(double x, double y, double dx, double dy) : m_origin(x, y), m_direction(dx, dy) { }

    CRealPoint m_GetEnd() const { return m_origin + m_direction; }
    double m_Length() const { return m_direction.m_Length(); }

    // Signed distance from the origin to the foot of the perpendicular from
    // the point: negative when the foot lies behind the origin. Distances
    // below 0.001 are returned unsigned.
    double m_DistanceAlong(const CRealPoint& point) const;

    // Crossing of the two infinite lines. False, with (0, 0), when either
    // direction is (nearly) zero or the directions are parallel. Coordinates
    // beyond 1000000 in magnitude become 999999 with their sign.
    bool m_Intersect(const CRealLine& other, CRealPoint& crossing) const;

    // True when the point lies closer than tolerance to the line and its foot
    // lies more than -margin and less than length + margin along it. A
    // negative margin keeps the point away from both ends.
    bool m_IsNearSegment(const CRealPoint& point, double tolerance, double margin) const;

    // Origins and directions equal within 0.001 per component.
    bool m_IsSameLine(const CRealLine& other) const;

    // The vector from the foot of the perpendicular to the point; its length
    // is the point's distance from the line.
    CRealPoint m_OffsetFromLine(const CRealPoint& point) const;
};
