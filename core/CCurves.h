#pragma once

// The sampler of a curved wall: the cubic from the wall's start (u = 0) to
// its end (u = 1), its 15 samples along the wall's inner face, and the
// 30-point outline of the wall's two faces.

#include "core/CMPolygon.h"
#include "core/CRealPoint.h"

#include <vector>

class CCurves {
public:
    static constexpr int s_sampleCount = 15;
    static constexpr int s_outlineCount = 2 * s_sampleCount;

    // Polynomial coefficients: p(u) = a u^3 + b u^2 + c u + start.
    CRealPoint m_a;
    CRealPoint m_b;
    CRealPoint m_c;
    CRealPoint m_start;
    std::vector<CRealPoint> m_samples;
    // Inner face samples 0 to 14, then the outer face from the wall's end
    // back to its start, so point k of one face faces point 29 - k of the
    // other. Empty until m_CalculateOutline.
    CMPolygon m_outline;

    CCurves() = default;

    // The cubic through start and end whose control points are start +
    // control1 and end + control2.
    CCurves(const CRealPoint& start, const CRealPoint& end, const CRealPoint& control1, const CRealPoint& control2);

    CRealPoint m_PointAt(double u) const;

    // Unit normal of sample segment index (from sample index to index + 1),
    // pointing to the wall's outer face: (dy, -dx) of the segment. (0, 0) for
    // a segment of no length or an index out of range.
    CRealPoint m_GetSegmentNormal(int index) const;

    // Index of the sample segment nearest to the point and the distance to
    // it; -1 (distance 0) when there are fewer than two samples.
    int m_FindNearestSegment(const CRealPoint& point, double& distance) const;

    // Builds m_outline: the samples, then the samples moved by thickness
    // along their normals, in reverse order; coordinates rounded to integers.
    void m_CalculateOutline(double thickness);
};
