/*
 * Geometry on vectors and polygons of doubles, from direction tests and rotation to area, centroid
 * and self-crossing. Polygons are plain corner lists closed implicitly, the last point joining the
 * first, so the loops wrap round instead of expecting a repeated point. No state is kept between
 * calls; the in-place functions change only what they are handed. The larger queries build on the
 * smaller ones: the centroid checks the signed area before dividing by it, and the search for an
 * inside point starts with the containment test and ends with the bounding box.
 */
#include "core/RealGeometry.h"

#include "core/Angles.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kZero = 0.001;

int SignWithTolerance(double v)
{
    // The bound is strict, so a component of exactly 0.001 still has a sign.
    if (std::fabs(v) < kZero)
        return 0;
    return v > 0.0 ? 1 : -1;
}

double Cross(const CRealPoint& a, const CRealPoint& b) { return a.m_x * b.m_y - a.m_y * b.m_x; }

double Distance(const CRealPoint& a, const CRealPoint& b) { return std::hypot(a.m_x - b.m_x, a.m_y - b.m_y); }

// Crossing of two segments p1-p2 and q1-q2 that are not parallel; false
// when they do not meet.
bool SegmentCrossing(const CRealPoint& p1, const CRealPoint& p2, const CRealPoint& q1, const CRealPoint& q2,
                     CRealPoint& crossing)
{
    const CRealPoint r = p2 - p1;
    const CRealPoint s = q2 - q1;
    // Zero for parallel sides and for a segment without length; leaving then also keeps the two
    // divisions below defined.
    const double denominator = Cross(r, s);
    if (denominator == 0.0)
        return false;
    const CRealPoint qp = q1 - p1;
    // t and u are the fractions along p1-p2 and q1-q2 where the two lines meet; both must lie in 0
    // to 1, ends included. For (0,0)-(4,0) and (1,-1)-(1,3) the denominator is 16, t and u are
    // both 4/16 = 0.25, and the crossing is (1,0).
    const double t = Cross(qp, s) / denominator;
    const double u = Cross(qp, r) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    crossing = p1 + r * t;
    return true;
}

// Overlap length of two collinear segments (0 when they are not collinear).
double CollinearOverlap(const CRealPoint& p1, const CRealPoint& p2, const CRealPoint& q1, const CRealPoint& q2)
{
    const CRealPoint r = p2 - p1;
    const double length = r.m_Length();
    if (length == 0.0)
        return 0.0;
    // Cross product over length is the distance of a point from the line through p1 and p2, so
    // both ends of q must lie within 1e-9 of that line.
    if (std::fabs(Cross(r, q1 - p1)) / length > 1e-9 || std::fabs(Cross(r, q2 - p1)) / length > 1e-9)
        return 0.0;
    auto along = [&](const CRealPoint& p) { return ((p.m_x - p1.m_x) * r.m_x + (p.m_y - p1.m_y) * r.m_y) / length; };
    const double a0 = std::min(along(q1), along(q2));
    const double a1 = std::max(along(q1), along(q2));
    // Positions are measured along p1-p2 from p1. Collinear segments with a gap give a negative
    // result: 0 to 10 against 12 to 15 gives 10 - 12 = -2, so compare with a positive bound.
    return std::min(a1, length) - std::max(a0, 0.0);
}

} // namespace

bool AreVectorsSameDirection(const CRealPoint& a, const CRealPoint& b)
{
    const int sax = SignWithTolerance(a.m_x);
    const int say = SignWithTolerance(a.m_y);
    if (sax != SignWithTolerance(b.m_x) || say != SignWithTolerance(b.m_y))
        return false;
    // On an axis the matching signs already settle the direction, and the ratio below would divide
    // by a value near 0. Two vectors that both count as zero are the same direction by this rule.
    if (sax == 0 || say == 0)
        return true;
    // Compares slopes without computing either: (1,2) against (2,4) gives 4/4 = 1 and passes,
    // against (2,5) it gives 5/4 = 1.25 and fails.
    const double ratio = (a.m_x * b.m_y) / (a.m_y * b.m_x);
    return std::fabs(ratio - 1.0) <= 0.1;
}

bool AreVectorsParallel(const CRealPoint& a, const CRealPoint& b)
{
    return AreVectorsSameDirection(a, b) || AreVectorsSameDirection(a, -b);
}

void SetRealVectorLength(CRealPoint& vector, double length)
{
    // A zero vector lands here and becomes (0, -length), since its y is not above 0. The last
    // branch is reached only with both components at least 0.001 in size, so its division by the
    // length is defined.
    if (std::fabs(vector.m_x) < kZero) {
        vector.m_y = vector.m_y > 0.0 ? length : -length;
    } else if (std::fabs(vector.m_y) < kZero) {
        vector.m_x = vector.m_x > 0.0 ? length : -length;
    } else {
        const double factor = length / vector.m_Length();
        vector.m_x *= factor;
        vector.m_y *= factor;
    }
}

CRealPoint ScaledRealVector(CRealPoint vector, double length)
{
    SetRealVectorLength(vector, length);
    return vector;
}

void RotateRealVector(CRealPoint& vector, double angle)
{
    const double a = NormaliseAngle(angle);
    // Both old components are needed for each new one, so they are copied before anything is
    // written.
    const double x = vector.m_x;
    const double y = vector.m_y;
    if (std::fabs(a) < 0.01)
        return;
    // Swapping components avoids the rounding of sine and cosine, so a vector along an axis stays
    // exactly on an axis after a quarter turn.
    if (std::fabs(a - kPi / 2.0) < 0.01) {
        vector.m_x = -y;
        vector.m_y = x;
        return;
    }
    if (std::fabs(a + kPi / 2.0) < 0.01) {
        vector.m_x = y;
        vector.m_y = -x;
        return;
    }
    // Both signs are tested so a half turn is caught whichever one the normalised angle carries.
    if (std::fabs(a - kPi) < 0.01 || std::fabs(a + kPi) < 0.01) {
        vector.m_x = -x;
        vector.m_y = -y;
        return;
    }
    const double c = std::cos(a);
    const double s = std::sin(a);
    vector.m_x = x * c - y * s;
    vector.m_y = x * s + y * c;
}

double GetRealPolygonSignedArea(const std::vector<CRealPoint>& points)
{
    const std::size_t n = points.size();
    if (n < 3)
        return 0.0;
    double twice = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint& a = points[i];
        const CRealPoint& b = points[(i + 1) % n];
        // Each side adds twice the signed area of the triangle it forms with the origin. The
        // square (0,0), (2,0), (2,2), (0,2) adds 0, 4, 4 and 0, which halves to 4.
        twice += a.m_x * b.m_y - b.m_x * a.m_y;
    }
    return twice / 2.0;
}

bool IsPointInRealPolygon(const std::vector<CRealPoint>& points, const CRealPoint& point)
{
    bool inside = false;
    const std::size_t n = points.size();
    // j trails i by one and starts at the last point, which covers the closing side. With an empty
    // list n - 1 wraps, but the loop body does not run.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CRealPoint& a = points[i];
        const CRealPoint& b = points[j];
        // One end must be strictly beyond the point's y and the other not. A corner exactly on the
        // line is thus not counted twice where the outline passes through it, and horizontal sides
        // are skipped, which keeps the division below from dividing by 0.
        if ((a.m_y > point.m_y) != (b.m_y > point.m_y)) {
            const double x = a.m_x + (point.m_y - a.m_y) * (b.m_x - a.m_x) / (b.m_y - a.m_y);
            // Only crossings to the right of the point count; an odd number of them means inside.
            if (point.m_x < x)
                inside = !inside;
        }
    }
    return inside;
}

CRealRect GetRealBoundingBox(const std::vector<CRealPoint>& points)
{
    CRealRect box(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest());
    for (const CRealPoint& p : points) {
        box.m_left = std::min(box.m_left, p.m_x);
        box.m_top = std::min(box.m_top, p.m_y);
        box.m_right = std::max(box.m_right, p.m_x);
        box.m_bottom = std::max(box.m_bottom, p.m_y);
    }
    return box;
}

CRealPoint GetRealPolygonCentroid(const std::vector<CRealPoint>& points)
{
    if (points.empty())
        return CRealPoint(0.0, 0.0);
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    // Open ring; the orientation does not change the centroid.
    bg::model::polygon<Point, true, false> polygon;
    for (const CRealPoint& p : points)
        bg::append(polygon.outer(), Point(p.m_x, p.m_y));
    // The area centroid divides by the area, so an outline with none goes straight to the mean of
    // its points. A tiny area can still give a non-finite result, which the check below sends the
    // same way.
    if (std::fabs(GetRealPolygonSignedArea(points)) > 0.0) {
        try {
            Point centroid(0.0, 0.0);
            bg::centroid(polygon, centroid);
            if (std::isfinite(centroid.x()) && std::isfinite(centroid.y()))
                return CRealPoint(centroid.x(), centroid.y());
        } catch (const bg::exception&) {
            // Falls through to the mean of the points.
        }
    }
    CRealPoint sum;
    for (const CRealPoint& p : points)
        sum += p;
    return sum * (1.0 / static_cast<double>(points.size()));
}

namespace {

// Middle of the widest inside stretch of the horizontal line at y; false
// when the line does not pass through the polygon's inside.
bool WidestStretchMiddle(const std::vector<CRealPoint>& points, double y, CRealPoint& middle)
{
    std::vector<double> xs;
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CRealPoint& a = points[i];
        const CRealPoint& b = points[j];
        // A closed outline changes sides of the line an even number of times, so the sorted
        // crossings pair up as entry and exit.
        if ((a.m_y > y) != (b.m_y > y))
            xs.push_back(a.m_x + (y - a.m_y) * (b.m_x - a.m_x) / (b.m_y - a.m_y));
    }
    std::sort(xs.begin(), xs.end());
    double bestWidth = 0.0;
    bool found = false;
    // Crossings 0, 2, 5, 9 give the stretches 0-2 and 5-9; the second is wider, so the middle is x
    // = 7. A stretch of zero width is not taken, and of equal widths the leftmost wins.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double width = xs[k + 1] - xs[k];
        if (width > bestWidth) {
            bestWidth = width;
            middle = CRealPoint((xs[k] + xs[k + 1]) / 2.0, y);
            found = true;
        }
    }
    return found;
}

} // namespace

CRealPoint GetPointInsideRealPolygon(const std::vector<CRealPoint>& points, const CRealPoint& point)
{
    if (points.size() < 3 || IsPointInRealPolygon(points, point))
        return point;
    CRealPoint middle;
    // The line at the point's own height is tried first, so the result keeps that y where it can;
    // the middle height of the box is used only when this line finds no inside stretch.
    if (WidestStretchMiddle(points, point.m_y, middle))
        return middle;
    const CRealRect box = GetRealBoundingBox(points);
    if (WidestStretchMiddle(points, (box.m_top + box.m_bottom) / 2.0, middle))
        return middle;
    return point;
}

bool RealPolygonSelfIntersects(const std::vector<CRealPoint>& points)
{
    const std::size_t n = points.size();
    // In a triangle each pair of sides shares a corner, so there is no separate pair that could
    // cross.
    if (n < 4)
        return false;
    constexpr double kEndTolerance = 0.1;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint& p1 = points[i];
        const CRealPoint& p2 = points[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            const CRealPoint& q1 = points[j];
            const CRealPoint& q2 = points[(j + 1) % n];
            // Neighbours share a corner, including the last side with the first. That corner is at
            // distance 0 from their ends, so the end tolerance dismisses it as a crossing.
            // Parallel sides yield no crossing point and are judged by how long they run on top of
            // each other, a test neighbours are spared.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            CRealPoint crossing;
            if (SegmentCrossing(p1, p2, q1, q2, crossing)) {
                const bool nearEnd = Distance(crossing, p1) < kEndTolerance || Distance(crossing, p2) < kEndTolerance
                    || Distance(crossing, q1) < kEndTolerance || Distance(crossing, q2) < kEndTolerance;
                if (!nearEnd)
                    return true;
            } else if (!adjacent && CollinearOverlap(p1, p2, q1, q2) > kEndTolerance) {
                return true;
            }
        }
    }
    return false;
}

std::vector<CRealPoint> RealRectToPolygon(const CRealRect& rect)
{
    return {CRealPoint(rect.m_left, rect.m_top), CRealPoint(rect.m_right, rect.m_top),
            CRealPoint(rect.m_right, rect.m_bottom), CRealPoint(rect.m_left, rect.m_bottom)};
}

std::vector<CRealPoint> OffsetPolylineCorners(const std::vector<CRealPoint>& points, double distance)
{
    std::vector<CRealPoint> result;
    // Writing the bound as i + 1 avoids an unsigned wrap for short lists; fewer than three points
    // give an empty result.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        CRealPoint a = points[i] - points[i - 1];
        CRealPoint b = points[i + 1] - points[i];
        SetRealVectorLength(a, distance);
        SetRealVectorLength(b, distance);
        // (-y, x) is a side turned a quarter, and the two are averaged. For (0,0), (10,0), (10,10)
        // and distance 2 the sides become (2,0) and (0,2), the shift is (-1,1) and the corner
        // moves to (9,1).
        result.push_back(points[i] + CRealPoint(-(a.m_y + b.m_y) / 2.0, (a.m_x + b.m_x) / 2.0));
    }
    return result;
}

std::vector<CRealPoint> SampleRealCubic(const CRealPoint& a, const CRealPoint& b, const CRealPoint& c,
                                        const CRealPoint& start)
{
    constexpr int kSamples = 15;
    std::vector<CRealPoint> samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / (kSamples - 1);
        // Nested form of the cubic, needing no powers of t; at t = 1 it comes to a + b + c +
        // start.
        samples.emplace_back(((a.m_x * t + b.m_x) * t + c.m_x) * t + start.m_x,
                             ((a.m_y * t + b.m_y) * t + c.m_y) * t + start.m_y);
    }
    return samples;
}

void SetIdentityMatrix3(double (&matrix)[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = r == c ? 1.0 : 0.0;
}

void SetIdentityMatrix3(std::array<double, 9>& matrix)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r * 3 + c] = r == c ? 1.0 : 0.0;
}

void AlignPointsToVertices(std::vector<CRealPoint>& points, const std::vector<CRealPoint>& vertices,
                           std::set<int>& aligned)
{
    constexpr double kReach = 200.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int index = static_cast<int>(i);
        if (aligned.count(index) != 0)
            continue;
        CRealPoint& p = points[i];
        double bestX = kReach;
        double bestY = kReach;
        double newX = p.m_x;
        double newY = p.m_y;
        bool xOnVertex = false;
        bool yOnVertex = false;
        // This pass must finish before the next one: a coordinate that matches some vertex exactly
        // has to stay, even when a different vertex lies close by.
        for (const CRealPoint& v : vertices) {
            xOnVertex = xOnVertex || v.m_x == p.m_x;
            yOnVertex = yOnVertex || v.m_y == p.m_y;
        }
        // x and y are matched separately and may come from different vertices. Point (100,100)
        // with vertices (110,400) and (350,95) takes x from the first and y from the second,
        // ending at (110,95).
        for (const CRealPoint& v : vertices) {
            const double dx = std::fabs(v.m_x - p.m_x);
            if (!xOnVertex && dx > 0.0 && dx < bestX) {
                bestX = dx;
                newX = v.m_x;
            }
            const double dy = std::fabs(v.m_y - p.m_y);
            if (!yOnVertex && dy > 0.0 && dy < bestY) {
                bestY = dy;
                newY = v.m_y;
            }
        }
        // Only moved points are recorded. A later call with the same set leaves them where they
        // are, while points that found no vertex in reach get another chance.
        if (newX != p.m_x || newY != p.m_y) {
            p.m_x = newX;
            p.m_y = newY;
            aligned.insert(index);
        }
    }
}
