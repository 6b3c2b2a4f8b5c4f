/*
 * Two separate jobs share the code here. The polygon functions work on each coordinate axis alone,
 * collecting close pairs of values and then moving the path's points onto the grid values among
 * them. The edge snap, FindSnapPoints, gathers the edges near a point and tries a vertex, then
 * alignment in x, then in y, then a position on an edge, returning early once a stage settles the
 * result. It reaches the lists only through SnapSearch, which SnapListWalk answers by scanning. An
 * alignment changes the caller's point, so later stages work from the moved position.
 */
#include "mesh/Snapping.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/CRealLine.h"

namespace Tarvex::mesh {

namespace {

// Clipper units: coordinates closer than this are pulled together, onto a
// multiple of the grid.
constexpr int64_t kSnapReach = 50000;
// At 1024 Clipper units to a plan unit, the reach is about 48.8 plan units and the grid about
// 0.98.
constexpr int64_t kSnapGrid = 1000;
// Plan units: the margin of the wider search for an edge near the point.
constexpr double kWideMargin = 10000.0;

bool Same(double a, double b) { return std::fabs(a - b) < kMeshEpsilon; }

// The accessor returns a reference, so one body both reads and writes x or y. Targets are gathered
// from the untouched path before anything moves; otherwise earlier moves would change which pairs
// count as close.
template <typename Coordinate> void SnapAxis(ClipperUnitsPath& path, Coordinate coordinate)
{
    std::vector<int64_t> targets;
    for (std::size_t i = 0; i < path.size(); ++i)
        for (std::size_t j = i + 1; j < path.size(); ++j) {
            const int64_t a = coordinate(path[i]);
            const int64_t b = coordinate(path[j]);
            // Equal values are no pair: they already agree, and alone they give no target.
            if (a != b && (a > b ? a - b : b - a) < kSnapReach) {
                targets.push_back(a);
                targets.push_back(b);
            }
        }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    // Values off the grid are dropped as targets but can still be moved. With 100000 and 100730
    // only 100000 remains, and both points end there; with 100300 and 100730 no target remains and
    // both stay. Negative multiples pass too, since their remainder is also 0.
    std::erase_if(targets, [](int64_t value) { return value % kSnapGrid != 0; });
    // Targets run in ascending order over values already moved, so a chain ends on its highest
    // target. For 0, 40000 and 80000, target 0 pulls 40000 down, target 40000 gathers all three,
    // and target 80000 then takes them all to 80000, although 0 and 80000 were never a close pair.
    for (const int64_t target : targets)
        for (ClipperUnitsPoint& point : path) {
            int64_t& value = coordinate(point);
            if ((value > target ? value - target : target - value) < kSnapReach)
                value = target;
        }
}

// The foot of the perpendicular from the point on the edge's line, when the
// point is not on it already.
void AddFootOnEdge(std::vector<SnapCandidate>& candidates, MeshEdge& edge, const CRealPoint& point, int32_t tag)
{
    const CRealPoint offset = CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()).m_OffsetFromLine(point);
    // A point already on the line gets no candidate, as the foot would only repeat its position.
    if (std::fabs(offset.m_x) < kMeshEpsilon && std::fabs(offset.m_y) < kMeshEpsilon)
        return;
    candidates.push_back({point - offset, nullptr, &edge, tag, SnapCandidate::s_onEdge});
}

// The edge's line crossed with the line through the point in the direction.
bool AddCrossingOnEdge(std::vector<SnapCandidate>& candidates, MeshEdge& edge, const CRealPoint& point,
                       const CRealPoint& direction, int32_t tag)
{
    // Holds a usable point only when the intersection succeeds; on failure the candidate list is
    // left untouched and the caller carries on with its other stages.
    CRealPoint crossing;
    if (!CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()).m_Intersect(CRealLine(point, direction), crossing))
        return false;
    candidates.push_back({crossing, nullptr, &edge, tag, SnapCandidate::s_onEdge});
    return true;
}

// The shared search of FindSnapVertexX and FindSnapVertexY: axis 0 is x.
MeshVertex* FindSnapVertex(const std::vector<std::shared_ptr<MeshEdge>>& edges, const CRealPoint& point,
                           double tolerance, double secondTolerance, const MeshEdge* dragged, int axis)
{
    MeshVertex* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& edge : edges) {
        // An edge needs a next edge and a start vertex here, because its vector is read below and
        // its start vertex is the result.
        if (!edge->m_GetNext() || !edge->m_start)
            continue;
        // The exclusion runs across the alignment: a search in x skips edges starting at the
        // height of the dragged edge's ends, a search in y those starting at their across
        // position.
        if (axis == 0 ? IsEdgeInDraggedEdgeRow(*edge, dragged) : IsEdgeInDraggedEdgeColumn(*edge, dragged))
            continue;
        const CRealPoint start = edge->m_GetStartPoint();
        const CRealPoint v = edge->m_GetVector();
        const double distance = axis == 0 ? std::fabs(start.m_x - point.m_x) : std::fabs(start.m_y - point.m_y);
        bool candidate = false;
        if (edge->m_GetOpposite()) {
            candidate = distance < tolerance;
        } else if (distance < secondTolerance) {
            // An outside wall along the axis also draws points on its outer
            // side from the wider distance.
            const bool alongAxis = std::fabs(axis == 0 ? v.m_x : v.m_y) < kMeshEpsilon;
            // The direction (v.y, -v.x) is the edge's vector turned a quarter, so a positive
            // distance means the outer side. With tolerance 100, second tolerance 300 and an
            // outside edge running from (0, 0) by (0, 1000), a point at x = 200 is drawn, but one
            // at x = -200 is not.
            candidate = distance < tolerance
                || (alongAxis && CRealLine(start, CRealPoint(v.m_y, -v.m_x)).m_DistanceAlong(point) > 0.0);
        }
        // The strict comparison keeps the earliest edge of the list on a tie, so the result
        // depends on list order.
        if (candidate && (!best || distance < bestDistance)) {
            best = edge->m_start;
            bestDistance = distance;
        }
    }
    return best;
}

// Only the start of the tested edge is compared, with both ends of the dragged one. For a dragged
// edge from (0, 0) to (4000, 0), the row takes in an edge starting at (9000, 0) but not one
// starting at (9000, 3000); the column takes in starts at x = 0 or x = 4000. Without a dragged
// edge nothing is excluded.
bool InDraggedEdgeLine(const MeshEdge& edge, const MeshEdge* dragged, bool row)
{
    if (!dragged)
        return false;
    auto coordinate = [row](const CRealPoint& p) { return row ? p.m_y : p.m_x; };
    const double start = coordinate(edge.m_GetStartPoint());
    if (&edge == dragged || Same(start, coordinate(dragged->m_GetStartPoint()))
        || Same(start, coordinate(dragged->m_GetEndPoint())))
        return true;
    if (auto opposite = dragged->m_GetOpposite())
        return opposite.get() == &edge || Same(start, coordinate(opposite->m_GetStartPoint()))
            || Same(start, coordinate(opposite->m_GetEndPoint()));
    return false;
}

} // namespace

void SnapPolygonCoordinates(std::vector<ClipperUnitsPath>& paths)
{
    // Each path is snapped by itself, so close coordinates in two different paths do not pull each
    // other.
    for (auto& path : paths) {
        SnapAxis(path, [](ClipperUnitsPoint& p) -> int64_t& { return p.X; });
        SnapAxis(path, [](ClipperUnitsPoint& p) -> int64_t& { return p.Y; });
    }
}

void SnapRealPolygonCoordinates(std::vector<std::vector<CRealPoint>>& polygons)
{
    for (auto& polygon : polygons) {
        std::vector<ClipperUnitsPath> paths;
        try {
            // The conversion throws before the polygon is assigned, so a polygon out of range
            // keeps its points and the loop goes on to the next one.
            paths.push_back(RealPolygonToClipperUnits(polygon));
        } catch (const std::out_of_range&) {
            // Beyond the integer range the polygon stays as it is.
            continue;
        }
        SnapPolygonCoordinates(paths);
        polygon = ClipperUnitsToRealPolygon(paths.front());
    }
}

// Keeps the order of the input, which FindSnapPoints relies on when it takes the front edge or the
// first match. Null entries and edges without a next edge are left out before the distance test.
std::vector<std::shared_ptr<MeshEdge>> FilterEdgesNearPoint(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                            const CRealPoint& point, double tolerance, double margin)
{
    std::vector<std::shared_ptr<MeshEdge>> result;
    for (const auto& edge : edges)
        if (edge && edge->m_GetNext() && edge->m_IsNearPoint(point, tolerance, margin))
            result.push_back(edge);
    return result;
}

bool IsEdgeInDraggedEdgeRow(const MeshEdge& edge, const MeshEdge* dragged)
{
    return InDraggedEdgeLine(edge, dragged, true);
}

bool IsEdgeInDraggedEdgeColumn(const MeshEdge& edge, const MeshEdge* dragged)
{
    return InDraggedEdgeLine(edge, dragged, false);
}

MeshVertex* FindSnapVertexX(const std::vector<std::shared_ptr<MeshEdge>>& edges, const CRealPoint& point,
                            double tolerance, double secondTolerance, const MeshEdge* dragged)
{
    return FindSnapVertex(edges, point, tolerance, secondTolerance, dragged, 0);
}

MeshVertex* FindSnapVertexY(const std::vector<std::shared_ptr<MeshEdge>>& edges, const CRealPoint& point,
                            double tolerance, double secondTolerance, const MeshEdge* dragged)
{
    return FindSnapVertex(edges, point, tolerance, secondTolerance, dragged, 1);
}

namespace {

// The searches as walks over the lists.
class SnapListWalk final : public SnapSearch {
public:
    // The lists are held by reference and the dragged edge by plain pointer, so the object must
    // not outlive them.
    SnapListWalk(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                 const std::vector<std::shared_ptr<MeshEdge>>& otherEdges, const MeshEdge* dragged)
        : m_edges(edges), m_otherEdges(otherEdges), m_dragged(dragged)
    {
    }
    std::vector<std::shared_ptr<MeshEdge>> m_EdgesNearPoint(const CRealPoint& point, double tolerance,
                                                            double margin) const override
    {
        return FilterEdgesNearPoint(m_edges, point, tolerance, margin);
    }
    MeshVertex* m_SnapVertex(bool secondList, const CRealPoint& point, double tolerance, double secondTolerance,
                             int axis) const override
    {
        // Passing null as the dragged edge switches the exclusion off for the second list.
        return secondList ? FindSnapVertex(m_otherEdges, point, tolerance, secondTolerance, nullptr, axis)
                          : FindSnapVertex(m_edges, point, tolerance, secondTolerance, m_dragged, axis);
    }
    bool m_HasSecondList() const override { return !m_otherEdges.empty(); }

private:
    const std::vector<std::shared_ptr<MeshEdge>>& m_edges;
    const std::vector<std::shared_ptr<MeshEdge>>& m_otherEdges;
    const MeshEdge* m_dragged;
};

} // namespace

std::vector<SnapCandidate> FindSnapPointsForEdge(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                 const std::vector<std::shared_ptr<MeshEdge>>& otherEdges,
                                                 CRealPoint& point, const MeshEdge* dragged, double tolerance,
                                                 double secondTolerance, int32_t tag)
{
    // The walk is a temporary that lives until the call returns, which is long enough because the
    // candidates hold no reference to it.
    return FindSnapPoints(SnapListWalk(edges, otherEdges, dragged), point, tolerance, secondTolerance, tag);
}

std::vector<SnapCandidate> FindSnapPoints(const SnapSearch& search, CRealPoint& point, double tolerance,
                                          double secondTolerance, int32_t tag)
{
    std::vector<SnapCandidate> candidates;
    // The diagonal of a square with the tolerance as its side: with tolerance 100 the reach is
    // about 141.4, so a point off by 99 in both x and y, 140 away, still snaps to the vertex.
    const double reach = tolerance * std::sqrt(2.0);
    const auto near = search.m_EdgesNearPoint(point, reach, reach);

    for (const auto& edge : near) {
        // The first vertex within reach in list order wins, not the nearest one, and it is the
        // only candidate returned. The caller's point keeps its value here.
        if ((point - edge->m_GetStartPoint()).m_Length() < reach) {
            candidates.push_back({edge->m_GetStartPoint(), edge->m_start, nullptr, tag, SnapCandidate::s_atVertex});
            return candidates;
        }
        if ((point - edge->m_GetEndPoint()).m_Length() < reach) {
            candidates.push_back(
                {edge->m_GetEndPoint(), edge->m_GetEndVertex(), nullptr, tag, SnapCandidate::s_atVertex});
            return candidates;
        }
    }

    // x, then y, lined up with a vertex; the point takes the coordinate.
    for (int axis = 0; axis < 2; ++axis) {
        auto coordinate = [axis](const CRealPoint& p) { return axis == 0 ? p.m_x : p.m_y; };
        MeshVertex* vertex = search.m_SnapVertex(false, point, tolerance, secondTolerance, axis);
        // The second list is asked only when the first gives no vertex or one the point already
        // lines up with, so a vertex that would move the point in the first list takes precedence.
        if ((!vertex || std::fabs(coordinate(point) - coordinate(vertex->m_point)) <= kMeshEpsilon)
            && search.m_HasSecondList())
            vertex = search.m_SnapVertex(true, point, tolerance, secondTolerance, axis);
        if (vertex && std::fabs(coordinate(point) - coordinate(vertex->m_point)) > kMeshEpsilon) {
            (axis == 0 ? point.m_x : point.m_y) = coordinate(vertex->m_point);
            // The point is changed before it is stored, so the candidate carries the aligned
            // position, and the y pass starts from the x already taken.
            candidates.push_back(
                {point, vertex, nullptr, tag, axis == 0 ? SnapCandidate::s_xOfVertex : SnapCandidate::s_yOfVertex});
        }
        const int32_t lined = axis == 0 ? SnapCandidate::s_xOfVertex : SnapCandidate::s_yOfVertex;
        // The kind of the last candidate tells whether this pass added an alignment; in the y pass
        // a leftover x alignment does not count.
        if (!near.empty() && !candidates.empty() && candidates.back().m_kind == lined) {
            MeshEdge& first = *near.front();
            const CRealPoint v = first.m_GetVector();
            const bool acrossAxis = std::fabs(axis == 0 ? v.m_x : v.m_y) >= kMeshEpsilon;
            // The guide of the alignment: the vertical through the point
            // after an x alignment, the horizontal after a y alignment; an
            // edge along the guide has no crossing with it.
            const CRealPoint direction = axis == 0 ? CRealPoint(0.0, 1000.0) : CRealPoint(1000.0, 0.0);
            // With the point at (1030, 500), a vertex at x = 1000 and a near edge along y = 480,
            // the candidates are (1000, 500) and then the crossing (1000, 480). Returning here
            // after the x pass means y is not aligned as well.
            if (acrossAxis && AddCrossingOnEdge(candidates, first, point, direction, tag))
                return candidates;
        }
    }

    // Two edges that are each other's opposite count as one edge, so the foot is taken on the
    // front one alone.
    const bool twins = near.size() == 2 && near[0]->m_GetOpposite() == near[1] && near[1]->m_GetOpposite() == near[0];
    if (near.size() == 1 || twins) {
        AddFootOnEdge(candidates, *near.front(), point, tag);
        return candidates;
    }
    // The first edge of the wide list, in its order, that lies beyond the
    // tolerance (within it with the wide margin, it would be on the list of
    // the closer ones): never chosen by object address, so every run gives
    // the same result.
    for (const auto& edge : near)
        if (!edge->m_IsNearPoint(point, tolerance, kWideMargin)) {
            // At most one foot is added, measured from the point as the alignments left it. When
            // no edge is near, or each passes the narrower test, the alignments found so far are
            // the whole result.
            AddFootOnEdge(candidates, *edge, point, tag);
            break;
        }
    return candidates;
}

} // namespace Tarvex::mesh
