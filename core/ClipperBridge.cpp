/*
 * Turns real polygons into scaled integer paths, runs Clipper's boolean operations on them and
 * turns the results back. Conversions from plan units go through one range-checked rounding step,
 * so out-of-range input throws before the library sees it. Where an origin is given, it is
 * subtracted before scaling and added again after scaling back; results kept in Clipper units stay
 * relative to it, so the caller must use the same origin for the way back. Most operations build
 * an engine for a single call, while the accumulating intersection keeps its engine, and the
 * overlap test its prepared area, between calls.
 */
#include "core/ClipperBridge.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <stdexcept>

namespace {

// Plan coordinates that still fit a 32-bit Clipper coordinate after scaling.
constexpr double kLowest = -2097152.0;
// Times 1024 this is 2147483648, one more than a signed 32-bit integer holds, so the bound itself
// is excluded; kLowest gives -2147483648, which still fits.
constexpr double kBeyond = 2097152.0;

// Example: 1.25 becomes 1280, and 0.3 becomes 307 (from 307.2).
ClipperLib::cInt ToClipper(double value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, throws as well.
    if (!(value >= kLowest && value < kBeyond))
        throw std::out_of_range("Clipper conversion out of range");
    // llround rounds halves away from zero.
    return static_cast<ClipperLib::cInt>(std::llround(value * kClipperScale));
}

// The union of the closed polygons (fewer than 3 points skipped) under the
// fill rule, relative to the origin.
ClipperLib::Paths UnionFrom(const std::vector<std::vector<CRealPoint>>& polygons, const CRealPoint& origin,
                            ClipperLib::PolyFillType fill)
{
    ClipperLib::Clipper clipper;
    for (const std::vector<CRealPoint>& polygon : polygons) {
        // A skipped polygon is not converted either, so its coordinates cannot cause a range
        // error.
        if (polygon.size() >= 3)
            clipper.AddPath(RealPolygonToClipperPathFrom(polygon, origin), ClipperLib::ptSubject, true);
    }
    // With no clip path added, the union merges the subjects among themselves, and the fill rule
    // passed for the clips has nothing to act on.
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, fill, fill);
    return solution;
}

// Undoes, in place, the subtraction made before conversion. The points must already be in plan
// units, as the origin is.
void MoveByOrigin(std::vector<CRealPoint>& points, const CRealPoint& origin)
{
    for (CRealPoint& p : points) {
        p.m_x += origin.m_x;
        p.m_y += origin.m_y;
    }
}

} // namespace

std::vector<ClipperLib::IntPoint> RealPolygonToClipperPath(const std::vector<CRealPoint>& points)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const CRealPoint& p : points)
        path.emplace_back(ToClipper(p.m_x), ToClipper(p.m_y));
    return path;
}

std::vector<CRealPoint> ClipperPathToRealPolygon(const std::vector<ClipperLib::IntPoint>& path)
{
    std::vector<CRealPoint> points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        points.emplace_back(static_cast<double>(p.X) / kClipperScale, static_cast<double>(p.Y) / kClipperScale);
    return points;
}

// ---- intersections and units relative to an origin --------------------------

std::vector<ClipperLib::IntPoint> RealPolygonToClipperPathFrom(const std::vector<CRealPoint>& points,
                                                               const CRealPoint& origin)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    // Subtracting before scaling applies the range check to the difference: x = 3000000 alone
    // would throw, but with an origin at 2999000 it is 1000 and becomes 1024000.
    for (const CRealPoint& p : points)
        path.emplace_back(ToClipper(p.m_x - origin.m_x), ToClipper(p.m_y - origin.m_y));
    return path;
}

bool RealPolygonFitsClipperFrom(const std::vector<CRealPoint>& points, const CRealPoint& origin)
{
    // Must stay the same test as in ToClipper, or the answer no longer predicts whether the
    // conversion throws. NaN fails here too.
    const auto fits = [](double value) { return value >= kLowest && value < kBeyond; };
    for (const CRealPoint& p : points)
        if (!fits(p.m_x - origin.m_x) || !fits(p.m_y - origin.m_y))
            return false;
    return true;
}

std::vector<CRealPoint> ClipperPathToRealPolygonFrom(const std::vector<ClipperLib::IntPoint>& path,
                                                     const CRealPoint& origin)
{
    std::vector<CRealPoint> points = ClipperPathToRealPolygon(path);
    MoveByOrigin(points, origin);
    return points;
}

std::vector<std::vector<CRealPoint>> IntersectRealPolygons(const std::vector<std::vector<CRealPoint>>& subjects,
                                                           const std::vector<std::vector<CRealPoint>>& clips,
                                                           const CRealPoint& origin)
{
    ClipperLib::Clipper clipper;
    // The library declines closed paths with fewer than 3 distinct points, so a degenerate polygon
    // adds nothing to the operation.
    for (const auto& subject : subjects)
        clipper.AddPath(RealPolygonToClipperPathFrom(subject, origin), ClipperLib::ptSubject, true);
    for (const auto& clip : clips)
        clipper.AddPath(RealPolygonToClipperPathFrom(clip, origin), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    // Non-zero filling counts overlapping polygons of the same direction as one area, where
    // even-odd would cut their overlap out.
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<std::vector<CRealPoint>> result;
    result.reserve(solution.size());
    for (const auto& path : solution)
        result.push_back(ClipperPathToRealPolygonFrom(path, origin));
    return result;
}

// Defined here so that the header can hold the engine by pointer without including the library.
struct ClipperAccumulatingIntersection::Engine {
    ClipperLib::Clipper clipper;
};

ClipperAccumulatingIntersection::ClipperAccumulatingIntersection(const std::vector<CRealPoint>& subject,
                                                                 const CRealPoint& origin)
    : m_engine(std::make_unique<Engine>()), m_origin(origin)
{
    // Loaded once; the engine keeps the subject for the calls that follow.
    m_engine->clipper.AddPath(RealPolygonToClipperPathFrom(subject, origin), ClipperLib::ptSubject, true);
}

// Defaulted here because unique_ptr needs the complete Engine type to delete it.
ClipperAccumulatingIntersection::~ClipperAccumulatingIntersection() = default;

bool ClipperAccumulatingIntersection::m_AddClipAndIntersect(const std::vector<CRealPoint>& clip)
{
    // Execute leaves the loaded paths in the engine, so the third call tests against three clip
    // polygons. Conversion comes before the add: if it throws, the earlier clips remain as they
    // were.
    m_engine->clipper.AddPath(RealPolygonToClipperPathFrom(clip, m_origin), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    m_engine->clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return !solution.empty();
}

ClipperUnitsPath RealPolygonToClipperUnits(const std::vector<CRealPoint>& points)
{
    ClipperUnitsPath path;
    path.reserve(points.size());
    for (const CRealPoint& p : points)
        path.push_back({ToClipper(p.m_x), ToClipper(p.m_y)});
    return path;
}

std::vector<CRealPoint> ClipperUnitsToRealPolygon(const ClipperUnitsPath& path)
{
    std::vector<CRealPoint> points;
    points.reserve(path.size());
    for (const ClipperUnitsPoint& p : path)
        points.emplace_back(static_cast<double>(p.X) / kClipperScale, static_cast<double>(p.Y) / kClipperScale);
    return points;
}

// ---- intersection cleaned of near vertices ----------------------------------

std::vector<std::vector<CRealPoint>> IntersectAndCleanRealPolygons(const std::vector<CRealPoint>& subject,
                                                                   const std::vector<CRealPoint>& clip,
                                                                   const CRealPoint& origin, double cleanDistance)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(RealPolygonToClipperPathFrom(subject, origin), ClipperLib::ptSubject, true);
    clipper.AddPath(RealPolygonToClipperPathFrom(clip, origin), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // The distance is in Clipper units, so 1024 means one plan unit. A polygon that collapses is
    // left as an empty path, not removed, so the result can hold empty polygons.
    ClipperLib::CleanPolygons(solution, cleanDistance);
    std::vector<std::vector<CRealPoint>> result;
    result.reserve(solution.size());
    for (const auto& path : solution)
        result.push_back(ClipperPathToRealPolygonFrom(path, origin));
    return result;
}

// ---- union and clean ---------------------------------------------------------

std::vector<std::vector<CRealPoint>> UnionRealPolygonsCleaned(const std::vector<std::vector<CRealPoint>>& polygons,
                                                             double cleanDistance)
{
    // The way back below adds no origin, so this relies on a default CRealPoint lying at zero.
    const ClipperLib::Paths solution = UnionFrom(polygons, CRealPoint(), ClipperLib::pftNonZero);
    std::vector<std::vector<CRealPoint>> result;
    result.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        ClipperLib::Path cleaned;
        ClipperLib::CleanPolygon(path, cleaned, cleanDistance);
        // A path that cleaning collapses is still pushed, empty, which keeps the result in step
        // with the union's paths.
        result.push_back(ClipperPathToRealPolygon(cleaned));
    }
    return result;
}

// ---- union relative to an origin, kept in Clipper units ----------------------

namespace {

// Copies the coordinates unchanged: they are already in Clipper units, so nothing is scaled or
// rounded.
ClipperUnitsPath UnitsFromClipperPath(const ClipperLib::Path& path)
{
    ClipperUnitsPath units;
    units.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        units.push_back({p.X, p.Y});
    return units;
}

// Makes no range check, unlike the conversion from real points; the units must already be within
// what the library accepts.
ClipperLib::Path ClipperPathFromUnits(const ClipperUnitsPath& units)
{
    ClipperLib::Path path;
    path.reserve(units.size());
    for (const ClipperUnitsPoint& p : units)
        path.emplace_back(p.X, p.Y);
    return path;
}

} // namespace

std::vector<ClipperUnitsPath> UnionRealPolygonsToUnitsFrom(const std::vector<std::vector<CRealPoint>>& polygons,
                                                           const CRealPoint& origin)
{
    // The origin is not added back, so the resulting units stay relative to it.
    const ClipperLib::Paths solution = UnionFrom(polygons, origin, ClipperLib::pftNonZero);
    std::vector<ClipperUnitsPath> result;
    result.reserve(solution.size());
    for (const ClipperLib::Path& path : solution)
        result.push_back(UnitsFromClipperPath(path));
    return result;
}

namespace {

// Shared body of the three operations below. With no clips, a difference or union still returns
// the merged subjects, while an intersection returns nothing.
std::vector<ClipperUnitsPath> ExecuteOnClipperUnitsPaths(ClipperLib::ClipType operation,
                                                         const std::vector<ClipperUnitsPath>& subjects,
                                                         const std::vector<ClipperUnitsPath>& clips)
{
    ClipperLib::Clipper clipper;
    for (const ClipperUnitsPath& subject : subjects)
        clipper.AddPath(ClipperPathFromUnits(subject), ClipperLib::ptSubject, true);
    for (const ClipperUnitsPath& clip : clips)
        clipper.AddPath(ClipperPathFromUnits(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(operation, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<ClipperUnitsPath> result;
    result.reserve(solution.size());
    for (const ClipperLib::Path& path : solution)
        result.push_back(UnitsFromClipperPath(path));
    return result;
}

} // namespace

// The one operation of the three where swapping the two lists changes the area obtained.
std::vector<ClipperUnitsPath> DifferenceOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                            const std::vector<ClipperUnitsPath>& clips)
{
    return ExecuteOnClipperUnitsPaths(ClipperLib::ctDifference, subjects, clips);
}

// Windings are counted separately for subjects and clips, so paths of opposite direction in the
// two lists do not cancel each other out.
std::vector<ClipperUnitsPath> UnionOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                       const std::vector<ClipperUnitsPath>& clips)
{
    return ExecuteOnClipperUnitsPaths(ClipperLib::ctUnion, subjects, clips);
}

std::vector<ClipperUnitsPath> IntersectionOfClipperUnitsPaths(const std::vector<ClipperUnitsPath>& subjects,
                                                              const std::vector<ClipperUnitsPath>& clips)
{
    return ExecuteOnClipperUnitsPaths(ClipperLib::ctIntersection, subjects, clips);
}

bool ClipperUnitsOrientation(const ClipperUnitsPath& path)
{
    // Example: (0,0), (10,0), (10,10), (0,10) has area +100 and gives true; the reverse order
    // gives false. The library tests for zero or more, so an empty path gives true as well.
    return ClipperLib::Orientation(ClipperPathFromUnits(path));
}

ClipperUnitsPath RealPolygonToClipperUnitsFrom(const std::vector<CRealPoint>& points, const CRealPoint& origin)
{
    return UnitsFromClipperPath(RealPolygonToClipperPathFrom(points, origin));
}

void CleanClipperUnitsPaths(std::vector<ClipperUnitsPath>& paths, double cleanDistance)
{
    // Replaces each path in place. The number and order of paths stay the same, and one that
    // collapses becomes empty.
    for (ClipperUnitsPath& units : paths) {
        ClipperLib::Path cleaned;
        ClipperLib::CleanPolygon(ClipperPathFromUnits(units), cleaned, cleanDistance);
        units = UnitsFromClipperPath(cleaned);
    }
}

std::vector<CRealPoint> ClipperUnitsToRealPolygonFrom(const ClipperUnitsPath& path, const CRealPoint& origin)
{
    // Scaling back comes first because the origin is in plan units: 512 with an origin at 1000
    // gives 0.5, then 1000.5.
    std::vector<CRealPoint> points = ClipperUnitsToRealPolygon(path);
    MoveByOrigin(points, origin);
    return points;
}

// ---- a fixed area tested for overlap ------------------------------------------

struct ClipperAreaOverlap::Area {
    // Kept as library paths so that a test converts only its outline, not the area again.
    ClipperLib::Paths paths;
};

ClipperAreaOverlap::ClipperAreaOverlap(const std::vector<std::vector<CRealPoint>>& polygons, const CRealPoint& origin,
                                       double cleanDistance)
    : m_area(std::make_unique<Area>()), m_origin(origin), m_cleanDistance(cleanDistance)
{
    // Under even-odd filling a polygon lying inside another becomes a hole, whatever the
    // directions of the two.
    m_area->paths = UnionFrom(polygons, origin, ClipperLib::pftEvenOdd);
    ClipperLib::CleanPolygons(m_area->paths, cleanDistance);
}

// Needs the complete Area type, as with the Engine above.
ClipperAreaOverlap::~ClipperAreaOverlap() = default;

bool ClipperAreaOverlap::m_Overlaps(const std::vector<CRealPoint>& outline) const
{
    // A short outline returns before conversion, so it cannot throw a range error.
    if (m_area->paths.empty() || outline.size() < 3)
        return false;
    // A new engine for each test keeps outlines independent of one another, unlike the
    // accumulating intersection, and leaves the stored area unchanged.
    ClipperLib::Clipper clipper;
    clipper.AddPaths(m_area->paths, ClipperLib::ptSubject, true);
    clipper.AddPath(RealPolygonToClipperPathFrom(outline, m_origin), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    // Holes in the stored area survive non-zero filling because the library returns them in the
    // opposite direction to their outer polygons, so the windings inside a hole sum to 0.
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::CleanPolygons(solution, m_cleanDistance);
    // Cleaning leaves collapsed polygons behind as empty paths, so a test for an empty solution
    // would report slivers as overlaps; the point count tells them apart.
    for (const ClipperLib::Path& path : solution)
        if (path.size() >= 3)
            return true;
    return false;
}
