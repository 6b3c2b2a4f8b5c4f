/*
 * Turns a Bezier curve into polynomial coefficients and a row of samples, then answers geometric
 * questions from those samples rather than from the cubic. The constructor fills both; a
 * default-constructed object has no samples, so it yields zero normals, no nearest segment and an
 * empty outline. The outline is built separately from the samples and their segment normals.
 */
#include "core/CCurves.h"

#include "core/RealGeometry.h"

#include <cmath>
#include <limits>

CCurves::CCurves(const CRealPoint& start, const CRealPoint& end, const CRealPoint& control1, const CRealPoint& control2)
{
    // Bezier points P0 = start, P1 = start + control1, P2 = end + control2,
    // P3 = end, written as a polynomial in u.
    const CRealPoint p1 = start + control1;
    const CRealPoint p2 = end + control2;
    // The order matters, as each coefficient uses the ones before it. In one dimension, start 0,
    // end 30 and controls 10 and -10 give p1 = 10, p2 = 20, hence c = 30, b = 0, a = 0: an evenly
    // travelled straight line.
    m_c = (p1 - start) * 3.0;
    m_b = (p2 - p1) * 3.0 - m_c;
    m_a = end - start - m_c - m_b;
    m_start = start;
    m_samples = SampleRealCubic(m_a, m_b, m_c, m_start);
}

CRealPoint CCurves::m_PointAt(double u) const
{
    return CRealPoint(((m_a.m_x * u + m_b.m_x) * u + m_c.m_x) * u + m_start.m_x,
                      ((m_a.m_y * u + m_b.m_y) * u + m_c.m_y) * u + m_start.m_y);
}

CRealPoint CCurves::m_GetSegmentNormal(int index) const
{
    // Negative values are refused before the cast, which would make them huge. The segment needs a
    // sample at both ends, so 15 samples allow 0 to 13.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= m_samples.size())
        return CRealPoint(0.0, 0.0);
    const CRealPoint d = m_samples[index + 1] - m_samples[index];
    const double length = d.m_Length();
    if (length == 0.0)
        return CRealPoint(0.0, 0.0);
    return CRealPoint(d.m_y / length, -d.m_x / length);
}

int CCurves::m_FindNearestSegment(const CRealPoint& point, double& distance) const
{
    distance = 0.0;
    if (m_samples.size() < 2)
        return -1;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < m_samples.size(); ++i) {
        const CRealPoint& a = m_samples[i];
        const CRealPoint d = m_samples[i + 1] - a;
        const CRealPoint v = point - a;
        const double lengthSquared = d.m_x * d.m_x + d.m_y * d.m_y;
        double t = lengthSquared > 0.0 ? (v.m_x * d.m_x + v.m_y * d.m_y) / lengthSquared : 0.0;
        // Clamping keeps the foot between the two samples; beyond an end, the distance is measured
        // to that end.
        t = std::fmin(1.0, std::fmax(0.0, t));
        const double dist = (v - d * t).m_Length();
        // On a tie the lower index stays, as for a point nearest to a sample shared by two
        // segments.
        if (dist < bestDistance) {
            bestDistance = dist;
            best = static_cast<int>(i);
        }
    }
    distance = bestDistance;
    return best;
}

namespace {

CMPoint RoundPoint(const CRealPoint& p)
{
    auto round = [](double v) {
        const double r = std::round(v);
        // Written as a negated range test so that NaN fails it too; casting such a value would be
        // undefined.
        if (!(r >= -2147483648.0 && r < 2147483648.0))
            return CMPoint::s_overflowValue;
        return static_cast<int32_t>(r);
    };
    return CMPoint(round(p.m_x), round(p.m_y));
}

} // namespace

void CCurves::m_CalculateOutline(double thickness)
{
    m_outline.m_Clear();
    const int n = static_cast<int>(m_samples.size());
    if (n < 2)
        return;
    for (int k = 0; k < n; ++k)
        m_outline.m_SetPoint(m_outline.m_GetCount(), RoundPoint(m_samples[k]));
    // Each sample moves out along the mean normal of the segments meeting
    // at it, so the outer face keeps the wall's thickness around the bend.
    for (int k = n - 1; k >= 0; --k) {
        // The last sample has no segment after it and borrows the one before.
        CRealPoint normal = m_GetSegmentNormal(k == n - 1 ? k - 1 : k);
        if (k > 0 && k < n - 1)
            normal = normal + m_GetSegmentNormal(k - 1);
        const double length = normal.m_Length();
        // Only the direction of the sum counts: normals (1, 0) and (0, 1) with thickness 100 move
        // the sample by about (70.7, 70.7). A zero sum leaves the point on the sample.
        if (length > 0.0)
            normal = normal * (thickness / length);
        m_outline.m_SetPoint(m_outline.m_GetCount(), RoundPoint(m_samples[k] + normal));
    }
}
