#pragma once

// Conversion between real polygons and the integer paths of the Clipper
// library, whose units are plan units times 1024. Only the path type is
// named here; include <polyclipping/clipper.hpp> where the paths are used.

#include "core/CRealPoint.h"

#include <memory>
#include <vector>

namespace ClipperLib {
struct IntPoint;
}

// Clipper units per plan unit.
inline constexpr double kClipperScale = 1024.0;

// Each coordinate times 1024, rounded half away from zero. A coordinate
// outside -2097152 to 2097151.999 (or not finite) throws std::out_of_range
// "Clipper conversion out of range".
std::vector<ClipperLib::IntPoint> RealPolygonToClipperPath(const std::vector<CRealPoint>& points);

// Each coordinate divided by 1024.
std::vector<CRealPoint> ClipperPathToRealPolygon(const std::vector<ClipperLib::IntPoint>& path);

// ---- intersections ------------------------------------------------------------
// Plan points relative to an origin, and boolean operations on the paths.
// Geometry tests that only compare polygons with one another can take their
// coordinates relative to a point of the drawing: the results are the same,
// and drawings far from the plan's origin stay within the integer range.

// Each coordinate minus the origin's, times 1024, rounded half away from
// zero; throws std::out_of_range as RealPolygonToClipperPath does when a
// difference is beyond the range.
std::vector<ClipperLib::IntPoint> RealPolygonToClipperPathFrom(const std::vector<CRealPoint>& points,
                                                               const CRealPoint& origin);

// Each coordinate divided by 1024, plus the origin.
std::vector<CRealPoint> ClipperPathToRealPolygonFrom(const std::vector<ClipperLib::IntPoint>& path,
                                                     const CRealPoint& origin);

// The intersection of the closed subject paths with the closed clip paths,
// non-zero fill for both.
std::vector<std::vector<ClipperLib::IntPoint>>
IntersectClipperPaths(const std::vector<std::vector<ClipperLib::IntPoint>>& subjects,
                      const std::vector<std::vector<ClipperLib::IntPoint>>& clips);

// One closed subject path intersected with a growing set of closed clip
// paths (non-zero fill), in one clipping engine: each added clip path joins
// those added before it.
class ClipperAccumulatingIntersection {
public:
    explicit ClipperAccumulatingIntersection(const std::vector<ClipperLib::IntPoint>& subject);
    ~ClipperAccumulatingIntersection();
    ClipperAccumulatingIntersection(const ClipperAccumulatingIntersection&) = delete;
    ClipperAccumulatingIntersection& operator=(const ClipperAccumulatingIntersection&) = delete;

    // Adds the clip path; the intersection of the subject with every clip
    // path added so far.
    std::vector<std::vector<ClipperLib::IntPoint>> m_AddClipAndIntersect(const std::vector<ClipperLib::IntPoint>& clip);

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
