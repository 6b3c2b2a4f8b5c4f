#pragma once

// Conversion between real polygons and the integer paths of the Clipper
// library, whose units are plan units times 1024. Only the path type is
// named here; include <polyclipping/clipper.hpp> where the paths are used.

#include "core/CRealPoint.h"

#include <cstdint>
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

// ---- intersections and units relative to an origin --------------------------
// Geometry tests that only compare polygons with one another take their
// coordinates relative to a point of the drawing: the results are the same,
// and a drawing far from the plan's origin stays within the integer range.
// The Clipper header stays in the bridge's source: callers hand over real
// polygons, or plain 64-bit coordinates in Clipper units.

// Each coordinate minus the origin's, times 1024, rounded half away from
// zero; throws std::out_of_range as RealPolygonToClipperPath does when a
// difference is beyond the range.
std::vector<ClipperLib::IntPoint> RealPolygonToClipperPathFrom(const std::vector<CRealPoint>& points,
                                                               const CRealPoint& origin);

// Each coordinate divided by 1024, plus the origin.
std::vector<CRealPoint> ClipperPathToRealPolygonFrom(const std::vector<ClipperLib::IntPoint>& path,
                                                     const CRealPoint& origin);

// The intersection of the closed subject polygons with the closed clip
// polygons, non-zero fill for both, computed relative to the origin. Throws
// std::out_of_range for a point too far from the origin.
std::vector<std::vector<CRealPoint>> IntersectRealPolygons(const std::vector<std::vector<CRealPoint>>& subjects,
                                                           const std::vector<std::vector<CRealPoint>>& clips,
                                                           const CRealPoint& origin);

// True when every point of the polygon, taken relative to the origin, lies
// within the range of the integer paths: the conversions above (and the
// intersections below) throw std::out_of_range for the polygon otherwise.
bool RealPolygonFitsClipperFrom(const std::vector<CRealPoint>& points, const CRealPoint& origin);

// One closed subject polygon intersected with a growing set of closed clip
// polygons (non-zero fill), in one clipping engine: each added clip polygon
// joins those added before it. Coordinates are taken relative to the origin;
// a point too far from it throws std::out_of_range.
class ClipperAccumulatingIntersection {
public:
    ClipperAccumulatingIntersection(const std::vector<CRealPoint>& subject, const CRealPoint& origin);
    ~ClipperAccumulatingIntersection();
    ClipperAccumulatingIntersection(const ClipperAccumulatingIntersection&) = delete;
    ClipperAccumulatingIntersection& operator=(const ClipperAccumulatingIntersection&) = delete;

    // Adds the clip polygon; true when the subject meets the clip polygons
    // added so far in an area.
    bool m_AddClipAndIntersect(const std::vector<CRealPoint>& clip);

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    CRealPoint m_origin;
};

// A point of a Clipper path as plain 64-bit coordinates (Clipper units), for
// code that works on the integer paths without the library.
struct ClipperUnitsPoint {
    int64_t X = 0;
    int64_t Y = 0;
    friend bool operator==(const ClipperUnitsPoint&, const ClipperUnitsPoint&) = default;
};
using ClipperUnitsPath = std::vector<ClipperUnitsPoint>;

// RealPolygonToClipperPath and ClipperPathToRealPolygon in those terms.
ClipperUnitsPath RealPolygonToClipperUnits(const std::vector<CRealPoint>& points);
std::vector<CRealPoint> ClipperUnitsToRealPolygon(const ClipperUnitsPath& path);

// ---- intersection cleaned of near vertices ----------------------------------
// IntersectRealPolygons of one subject and one clip polygon, each resulting
// polygon cleaned of vertices closer than cleanDistance Clipper units to
// their neighbours (the library's polygon cleaning), as area comparisons
// between rooms want it. Throws std::out_of_range as IntersectRealPolygons.
std::vector<std::vector<CRealPoint>> IntersectAndCleanRealPolygons(const std::vector<CRealPoint>& subject,
                                                                   const std::vector<CRealPoint>& clip,
                                                                   const CRealPoint& origin, double cleanDistance);

// ---- union and clean ---------------------------------------------------------

// The union of closed polygons (fewer than 3 points are skipped) with the
// non-zero rule for subject and clip, computed in Clipper units; each result
// polygon is cleaned with Clipper's CleanPolygon at the distance given in
// Clipper units, then converted back. Clipper's order: outer polygons and
// holes as the library returns them. Coordinates out of range throw as
// RealPolygonToClipperPath does.
std::vector<std::vector<CRealPoint>> UnionRealPolygonsCleaned(const std::vector<std::vector<CRealPoint>>& polygons,
                                                             double cleanDistance);

// ---- union relative to an origin, kept in Clipper units ----------------------
// For code that works further on the integer paths (snapping) before it
// turns them back into plan units: coordinates are taken relative to the
// origin, which keeps a drawing far from the plan's origin within range.

// The non-zero union of closed polygons (fewer than 3 points are skipped),
// relative to the origin, in Clipper units: outer polygons and holes as the
// library returns them. Throws std::out_of_range for a point too far from the
// origin.
std::vector<ClipperUnitsPath> UnionRealPolygonsToUnitsFrom(const std::vector<std::vector<CRealPoint>>& polygons,
                                                           const CRealPoint& origin);

// The closed subject paths less the closed clip paths (Clipper's difference,
// non-zero fill for both), in Clipper units.
std::vector<ClipperUnitsPath> DifferenceOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                            const std::vector<ClipperUnitsPath>& clips);

// The union of the closed subject and clip paths, and their intersection
// (non-zero fill for both), in Clipper units.
std::vector<ClipperUnitsPath> UnionOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                       const std::vector<ClipperUnitsPath>& clips);
std::vector<ClipperUnitsPath> IntersectionOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                              const std::vector<ClipperUnitsPath>& clips);
// Clipper's orientation of the path: true for a positive area.
bool ClipperUnitsOrientation(const ClipperUnitsPath& path);
// RealPolygonToClipperPathFrom in Clipper units: each coordinate minus the
// origin's, times 1024; throws std::out_of_range beyond the range.
ClipperUnitsPath RealPolygonToClipperUnitsFrom(const std::vector<CRealPoint>& points, const CRealPoint& origin);

// Each path cleaned with Clipper's CleanPolygon at the distance (Clipper
// units).
void CleanClipperUnitsPaths(std::vector<ClipperUnitsPath>& paths, double cleanDistance);

// Each coordinate divided by 1024, plus the origin.
std::vector<CRealPoint> ClipperUnitsToRealPolygonFrom(const ClipperUnitsPath& path, const CRealPoint& origin);

// ---- a fixed area tested for overlap ------------------------------------------
// The union of closed polygons (even-odd fill), cleaned at the distance in
// Clipper units, kept in the library's own form and taken relative to the
// origin, so that many outlines can be tested against it one after another.
// Construction and tests throw std::out_of_range for a point too far from the
// origin.
class ClipperAreaOverlap {
public:
    ClipperAreaOverlap(const std::vector<std::vector<CRealPoint>>& polygons, const CRealPoint& origin,
                       double cleanDistance);
    ~ClipperAreaOverlap();
    ClipperAreaOverlap(const ClipperAreaOverlap&) = delete;
    ClipperAreaOverlap& operator=(const ClipperAreaOverlap&) = delete;

    // True when the closed outline meets the area in a polygon that survives
    // the cleaning (non-zero fill for both).
    bool m_Overlaps(const std::vector<CRealPoint>& outline) const;

private:
    struct Area;
    std::unique_ptr<Area> m_area;
    CRealPoint m_origin;
    double m_cleanDistance = 0.0;
};
