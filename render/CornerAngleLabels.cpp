/*
 * Goes round a closed polygon, measures the angle between the two arms at a corner and picks the
 * corners to label. The angle is rounded before it is tested, so the choice follows the rounded
 * figure and not the exact one.
 */
#include "render/CornerAngleLabels.h"

#include <cmath>

#include "core/Angles.h"

namespace Tarvex {

bool IsNearMultipleOf45Degrees(double degrees, double tolerance)
{
    for (int k = 45; k < 360; k += 45)
        if (std::fabs(degrees - k) < tolerance)
            return true;
    return false;
}

std::vector<AngleLabel> CollectCornerAngleLabels(const std::vector<CRealPoint>& points,
                                                 const std::vector<bool>& curveFlags)
{
    std::vector<AngleLabel> labels;
    const size_t n = points.size();
    if (n < 3)
        return labels;
    // A flag list shorter than the point list is allowed; points beyond its end count as not
    // flagged.
    const auto flagged = [&](size_t index) { return index < curveFlags.size() && curveFlags[index]; };
    for (size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping below zero at corner 0.
        const size_t prev = (i + n - 1) % n;
        const size_t next = (i + 1) % n;
        if (!curveFlags.empty() && (flagged(prev) || flagged(i) || flagged(next)))
            continue;
        const CRealPoint a = points[prev] - points[i];
        const CRealPoint b = points[next] - points[i];
        if (!(a.m_Length() > 500.0 && b.m_Length() > 500.0))
            continue;
        const double angle
            = NormaliseAnglePositive(std::atan2(a.m_y, a.m_x) - std::atan2(b.m_y, b.m_x));
        // Rounded to tenths, 89.96 becomes 90 and gets no label; 87.3 is labelled orange and 80
        // grey.
        const double degrees = std::round(angle * 360.0 / kTwoPi * 10.0) / 10.0;
        if (IsNearMultipleOf45Degrees(degrees, 0.001))
            continue;
        // A spike: its label would stand infinitely far from the corner.
        if (std::fabs(degrees) < 0.001 || std::fabs(degrees - 360.0) < 0.001)
            continue;
        const int colour = IsNearMultipleOf45Degrees(degrees, 4.0) ? 0x0066FF : 0x808080;
        labels.push_back(AngleLabel{points[prev], points[i], points[next], colour});
    }
    return labels;
}

} // namespace Tarvex
