/*
 * Sorts a mesh's edges, vertices and faces into tables in the constructor, then answers each query
 * from those tables without changing them. Queries along one axis scan groups of equal coordinates
 * outward from the point, box queries take candidates from m_index and put them through the exact
 * test, and face queries read one cell of a grid. The tables hold list positions rather than
 * pointers, so a lower number means earlier in the list and ties are settled by comparing numbers.
 * A position is only meaningful with the list it was taken from.
 */
#include "editor/rooms/QuickDrawSearch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "core/RealGeometry.h"
#include "mesh/Mesh.h"

namespace Tarvex::editor::quickdraw {

namespace {

// Stands for no entry. It is greater than a real position, but the code tests for it explicitly
// before comparing positions.
constexpr uint32_t kQuickDrawSearchNone = UINT32_MAX;
// Added to the boxes searched so that rounding in the distance tests never
// leaves out an entry the walk would find.
constexpr double kQuickDrawSearchSlack = 1.0;

double QuickDrawSearchCoordinate(const CRealPoint& p, int axis) { return axis == 0 ? p.m_x : p.m_y; }

// The entry the walk over the list would keep: the least distance on the
// axis from the point's coordinate, the first in the list among equals. The
// groups are taken outward from the point on each side (their distances grow
// there) until they are farther than the limit or than the best found; the
// pick gives a group's entry at its distance, or none.
template <typename Groups, typename Pick>
uint32_t QuickDrawSearchOutward(const Groups& groups, double coordinate, double limit, Pick pick)
{
    uint32_t best = kQuickDrawSearchNone;
    double bestDistance = 0.0;
    auto visit = [&](const auto& group) {
        const double distance = std::fabs(group.m_coordinate - coordinate);
        // An equal distance does not end the scan, because the group on the other side may hold an
        // earlier entry. A distance equal to the limit also passes, so a strict bound is left to
        // the pick.
        if (distance > limit || (best != kQuickDrawSearchNone && distance > bestDistance))
            return false;
        const uint32_t entry = pick(group, distance);
        // With the point at 10, a group at 13 giving entry 5 and one at 7 giving entry 2, the
        // right side is taken first and keeps 5. The left side then ties at distance 3 and
        // replaces it with 2.
        if (entry != kQuickDrawSearchNone
            && (best == kQuickDrawSearchNone || distance < bestDistance || (distance == bestDistance && entry < best))) {
            best = entry;
            bestDistance = distance;
        }
        // The scan goes on even when the pick gave none, since a farther group may still hold an
        // entry that counts.
        return true;
    };
    // Needs the groups ascending and a coordinate that is a number. A group exactly at the
    // coordinate becomes the split and is visited by the rightward pass at distance 0.
    const auto split = std::lower_bound(groups.begin(), groups.end(), coordinate,
                                        [](const auto& group, double value) { return group.m_coordinate < value; });
    for (auto it = split; it != groups.end() && visit(*it); ++it) {
    }
    // The decrement comes before the visit, so the split group is not visited twice and an empty
    // table is never read.
    for (auto it = split; it != groups.begin();)
        if (!visit(*--it))
            break;
    return best;
}

// Entries (coordinate, position, with an opposite edge or a vertex) grouped
// by their exact coordinate.
template <typename Group>
std::vector<Group> QuickDrawSearchGroup(std::vector<std::tuple<double, uint32_t, bool>> entries)
{
    // Sorts by coordinate, then by position, which leaves the positions within a group ascending.
    // A NaN would break the ordering the sort relies on, so callers drop those first.
    std::sort(entries.begin(), entries.end());
    std::vector<Group> groups;
    for (const auto& [coordinate, position, first] : entries) {
        // The comparison is exact: coordinates that differ only by rounding form separate groups,
        // while 0.0 and -0.0 share one.
        if (groups.empty() || groups.back().m_coordinate != coordinate)
            groups.push_back(Group{coordinate, kQuickDrawSearchNone, {}});
        Group& group = groups.back();
        // Positions 1 and 4 without the flag and 3 and 7 with it give m_outside {1, 4} and m_first
        // 3. Position 7 can be dropped, because at the same distance 3 comes before it.
        if (!first)
            group.m_outside.push_back(position);
        else if (group.m_first == kQuickDrawSearchNone)
            group.m_first = position;
    }
    return groups;
}

} // namespace

QuickDrawSearch::QuickDrawSearch(const mesh::Mesh& mesh,
                                 const std::vector<std::shared_ptr<mesh::MeshEdge>>& referenceCorners)
    : m_mesh(mesh), m_referenceCorners(referenceCorners), m_index(mesh)
{
    // Null edges are left out, so positions in m_edgeGroups index m_meshEdges and not the mesh's
    // own list. The order is kept, which is what ties depend on.
    m_meshEdges.reserve(mesh.m_edges.size());
    for (const auto& edge : mesh.m_edges)
        if (edge)
            m_meshEdges.push_back(edge);
    for (int axis = 0; axis < 2; ++axis) {
        m_edgeGroups[axis] = SnapGroups(m_meshEdges, axis);
        m_cornerGroups[axis] = SnapGroups(m_referenceCorners, axis);
        std::vector<std::tuple<double, uint32_t, bool>> entries;
        bool first = true;
        for (size_t i = 0; i < mesh.m_vertices.size(); ++i) {
            const auto& vertex = mesh.m_vertices[i];
            if (!vertex)
                continue;
            const double coordinate = QuickDrawSearchCoordinate(vertex->m_point, axis);
            // Null vertices are skipped before this, so the flag describes the first vertex a walk
            // would really look at.
            if (first)
                m_firstVertexUnordered[axis] = std::isnan(coordinate);
            first = false;
            // Infinite coordinates stay in, unlike in SnapGroups, because such a vertex is still
            // the answer when there is no nearer one. The position counts null vertices too, as it
            // indexes the mesh's list directly.
            if (!std::isnan(coordinate))
                entries.emplace_back(coordinate, static_cast<uint32_t>(i), true);
        }
        m_vertexGroups[axis] = QuickDrawSearchGroup<AxisGroup>(std::move(entries));
    }
    m_FileFaces();
}

// Works in two passes: the first measures the boxes and their common bounds, the second files the
// faces, since the cell size depends on both the bounds and the number of faces.
void QuickDrawSearch::m_FileFaces()
{
    // A face covering more cells than this is taken by every look-up.
    constexpr int64_t kWideFace = 64;
    struct Filed {
        uint32_t position;
        CRealRect box;
    };
    std::vector<Filed> filed;
    bool any = false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    for (size_t i = 0; i < m_mesh.m_faces.size(); ++i) {
        const auto& face = m_mesh.m_faces[i];
        if (!face)
            continue;
        const std::vector<CRealPoint> points = face->m_GetVertexPoints();
        const bool finite = std::all_of(points.begin(), points.end(), [](const CRealPoint& p) {
            return std::isfinite(p.m_x) && std::isfinite(p.m_y);
        });
        if (!finite || points.empty()) {
            // The polygon's crossings need not lie within its finite corners.
            m_everyLookUpFaces.push_back(static_cast<uint32_t>(i));
            continue;
        }
        const CRealRect box = GetRealBoundingBox(points);
        // The first box replaces the initial zeros, otherwise a floor far from the origin would
        // have its grid stretched back to it.
        left = any ? std::min(left, box.m_left) : box.m_left;
        top = any ? std::min(top, box.m_top) : box.m_top;
        right = any ? std::max(right, box.m_right) : box.m_right;
        bottom = any ? std::max(bottom, box.m_bottom) : box.m_bottom;
        any = true;
        filed.push_back(Filed{static_cast<uint32_t>(i), box});
    }
    // Finite bounds can still have an infinite difference, as with 1.5e308 and -1.5e308, and no
    // cell size could be derived from that.
    if (!std::isfinite(right - left) || !std::isfinite(bottom - top)) {
        // A floor too wide for a grid: every face for every look-up.
        for (const Filed& face : filed)
            m_everyLookUpFaces.push_back(face.position);
        filed.clear();
    }
    // m_faceCells stays empty here, which m_FirstFaceHolding takes as having no grid.
    if (filed.empty()) {
        std::sort(m_everyLookUpFaces.begin(), m_everyLookUpFaces.end());
        return;
    }
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(filed.size()))));
    // The origin lies one slack outside the bounds, so a box widened by the slack starts at index
    // 0 or above and the casts below round down.
    m_faceLeft = left - kQuickDrawSearchSlack;
    m_faceTop = top - kQuickDrawSearchSlack;
    // Cells are square and their number follows the number of faces, not the floor's size. Ten
    // faces over 300 by 90 give side 4, a cell of 300 / 4 + 1 = 76, then 302 / 76 for 4 columns
    // and 92 / 76 for 2 rows.
    m_faceCell = std::max(1.0, std::max(right - left, bottom - top) / static_cast<double>(side) + 1.0);
    m_faceColumns = static_cast<int64_t>((right + kQuickDrawSearchSlack - m_faceLeft) / m_faceCell) + 1;
    m_faceRows = static_cast<int64_t>((bottom + kQuickDrawSearchSlack - m_faceTop) / m_faceCell) + 1;
    m_faceCells.assign(static_cast<size_t>(m_faceColumns * m_faceRows), {});
    for (const Filed& face : filed) {
        // A polygon holds a point only within its box (the slack takes the
        // rounding of its crossings).
        const auto x0 = static_cast<int64_t>((face.box.m_left - kQuickDrawSearchSlack - m_faceLeft) / m_faceCell);
        // Both ends are included. With left at 0 and a cell of 76, a box from 70 to 80 gives x0 =
        // 70 / 76 = 0 and x1 = 82 / 76 = 1, so the face is filed in both columns.
        const auto x1 = static_cast<int64_t>((face.box.m_right + kQuickDrawSearchSlack - m_faceLeft) / m_faceCell);
        const auto y0 = static_cast<int64_t>((face.box.m_top - kQuickDrawSearchSlack - m_faceTop) / m_faceCell);
        const auto y1 = static_cast<int64_t>((face.box.m_bottom + kQuickDrawSearchSlack - m_faceTop) / m_faceCell);
        // Limits how many cells one face can fill: 8 by 8 is still filed, 9 by 8 is not.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kWideFace) {
            m_everyLookUpFaces.push_back(face.position);
            continue;
        }
        // The clamping keeps the index inside the grid. Faces come in list order, so each cell's
        // positions are ascending, as the merge in m_FirstFaceHolding requires.
        for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min(y1, m_faceRows - 1); ++y)
            for (int64_t x = std::max<int64_t>(x0, 0); x <= std::min(x1, m_faceColumns - 1); ++x)
                m_faceCells[static_cast<size_t>(y * m_faceColumns + x)].push_back(face.position);
    }
    // Wide faces were appended after the non-finite ones, so the list may read {9, 3} here, and
    // the merge needs it ascending.
    std::sort(m_everyLookUpFaces.begin(), m_everyLookUpFaces.end());
}

mesh::MeshFace* QuickDrawSearch::m_FirstFaceHolding(const CRealPoint& point) const
{
    // The null test matters for the fallback below, which lists every position of the mesh, empty
    // ones included.
    auto holds = [this, &point](uint32_t position) {
        const auto& face = m_mesh.m_faces[position];
        return face && IsPointInRealPolygon(face->m_GetVertexPoints(), point);
    };
    std::vector<uint32_t> candidates = m_everyLookUpFaces;
    // A point that is not finite has no cell, so each face is tested in turn.
    if (!std::isfinite(point.m_x) || !std::isfinite(point.m_y)) {
        candidates.clear();
        for (size_t i = 0; i < m_mesh.m_faces.size(); ++i)
            candidates.push_back(static_cast<uint32_t>(i));
    } else if (!m_faceCells.empty()) {
        // The indices stay doubles until the range is checked, because casting a value too large
        // for int64_t is undefined. Flooring also turns -0.3 into -1, where a cast would give 0
        // and let the point into the first cell.
        const double column = std::floor((point.m_x - m_faceLeft) / m_faceCell);
        const double row = std::floor((point.m_y - m_faceTop) / m_faceCell);
        // Outside the grid no filed face can hold the point, and only the faces taken by every
        // look-up remain.
        if (column >= 0.0 && row >= 0.0 && column < static_cast<double>(m_faceColumns)
            && row < static_cast<double>(m_faceRows)) {
            const auto& cell
                = m_faceCells[static_cast<size_t>(static_cast<int64_t>(row) * m_faceColumns + static_cast<int64_t>(column))];
            std::vector<uint32_t> merged;
            // Keeps list order across both sources: {3, 9} and {4, 7} become {3, 4, 7, 9}. A face
            // is in one source or the other, so none is tested twice.
            std::merge(candidates.begin(), candidates.end(), cell.begin(), cell.end(), std::back_inserter(merged));
            candidates = std::move(merged);
        }
    }
    // Candidates are ascending, so the first one that holds the point is also the first in the
    // mesh's list.
    for (const uint32_t position : candidates)
        if (holds(position))
            return m_mesh.m_faces[position].get();
    return nullptr;
}

QuickDrawSearch::AxisGroups QuickDrawSearch::SnapGroups(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                                        int axis)
{
    std::vector<std::tuple<double, uint32_t, bool>> entries;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto& edge = edges[i];
        // Skipped edges still use up their position, so the stored positions index the given list
        // as it stands. The test for m_start also means a found edge has a vertex to return.
        if (!edge || !edge->m_GetNext() || !edge->m_start)
            continue;
        // An edge that is no finite distance away is never a candidate.
        const double coordinate = QuickDrawSearchCoordinate(edge->m_GetStartPoint(), axis);
        if (std::isfinite(coordinate))
            entries.emplace_back(coordinate, static_cast<uint32_t>(i), edge->m_GetOpposite() != nullptr);
    }
    return QuickDrawSearchGroup<AxisGroup>(std::move(entries));
}

std::vector<std::shared_ptr<mesh::MeshEdge>> QuickDrawSearch::m_EdgesNearPoint(const CRealPoint& point,
                                                                               double tolerance, double margin) const
{
    // Taking magnitudes keeps a negative margin from shrinking the box: tolerance 10 and margin -2
    // reach 13. The box only gathers candidates, and the filter decides.
    const double reach = std::fabs(tolerance) + std::fabs(margin) + kQuickDrawSearchSlack;
    return m_index.m_EdgesMeeting(mesh::MeshBox::Around(point, reach), [&](const mesh::MeshEdge& edge) {
        return edge.m_GetNext() && edge.m_IsNearPoint(point, tolerance, margin);
    });
}

std::vector<std::shared_ptr<mesh::MeshEdge>> QuickDrawSearch::m_FindEdgesNearPoint(const CRealPoint& point,
                                                                                   double distance, double margin) const
{
    const double reach = std::fabs(distance) + std::fabs(margin) + kQuickDrawSearchSlack;
    // Unlike m_EdgesNearPoint, this does not ask for a next edge and leaves the decision to
    // m_IsNearPoint alone.
    return m_index.m_EdgesMeeting(mesh::MeshBox::Around(point, reach), [&](const mesh::MeshEdge& edge) {
        return edge.m_IsNearPoint(point, distance, margin);
    });
}

mesh::MeshVertex* QuickDrawSearch::m_SnapVertex(bool secondList, const CRealPoint& point, double tolerance,
                                                double secondTolerance, int axis) const
{
    // The list and the groups must be chosen together, since the groups' positions index that
    // list.
    return secondList ? m_SnapVertexIn(m_referenceCorners, m_cornerGroups[axis], point, tolerance, secondTolerance, axis)
                      : m_SnapVertexIn(m_meshEdges, m_edgeGroups[axis], point, tolerance, secondTolerance, axis);
}

mesh::MeshVertex* QuickDrawSearch::m_SnapVertexIn(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                                  const AxisGroups& groups, const CRealPoint& point,
                                                  double tolerance, double secondTolerance, int axis) const
{
    const double coordinate = QuickDrawSearchCoordinate(point, axis);
    // From a point at no finite place no distance is below a tolerance.
    if (!std::isfinite(coordinate))
        return nullptr;
    // An edge with an opposite counts within the tolerance; an outside edge
    // within it, or, along the axis, within the second tolerance on its
    // outer side.
    auto outsideCandidate = [&](const mesh::MeshEdge& edge, double distance) {
        if (distance < tolerance)
            return true;
        const CRealPoint start = edge.m_GetStartPoint();
        const CRealPoint v = edge.m_GetVector();
        // On axis 0 this means the edge's x hardly changes, so its whole length lines up at the
        // group's coordinate.
        const bool alongAxis = std::fabs(axis == 0 ? v.m_x : v.m_y) < mesh::kMeshEpsilon;
        // The direction is the edge's vector turned by a right angle: (0, 5) becomes (5, 0). For
        // such an edge at x = 100 with tolerances 10 and 15, a point at x = 112 counts, while one
        // at 88, just as far away, does not.
        return alongAxis && CRealLine(start, CRealPoint(v.m_y, -v.m_x)).m_DistanceAlong(point) > 0.0;
    };
    auto pick = [&](const AxisGroup& group, double distance) {
        uint32_t entry = group.m_first != kQuickDrawSearchNone && distance < tolerance ? group.m_first
                                                                                        : kQuickDrawSearchNone;
        if (distance < secondTolerance)
            for (const uint32_t outside : group.m_outside) {
                // Outside positions ascend, so once past the entry none can come before it. With
                // m_first 4 and outside {2, 6}, only 2 is tested, and 4 stands if 2 is refused.
                if (entry != kQuickDrawSearchNone && outside > entry)
                    break;
                if (outsideCandidate(*edges[outside], distance)) {
                    entry = outside;
                    break;
                }
            }
        return entry;
    };
    // The larger tolerance only bounds the scan; the pick applies each one strictly, so an entry
    // exactly at the limit is not taken.
    const uint32_t found = QuickDrawSearchOutward(groups, coordinate, std::max(tolerance, secondTolerance), pick);
    return found == kQuickDrawSearchNone ? nullptr : edges[found]->m_start;
}

const mesh::MeshVertex* QuickDrawSearch::m_NearestVertexOnAxis(const CRealPoint& point, int axis) const
{
    const double coordinate = QuickDrawSearchCoordinate(point, axis);
    if (!std::isfinite(coordinate) || m_firstVertexUnordered[axis]) {
        // Every distance is none or endless: the walk keeps its first vertex
        // unless one is endless and a later one not.
        const mesh::MeshVertex* best = nullptr;
        double bestDistance = 0.0;
        for (const auto& vertex : m_mesh.m_vertices) {
            if (!vertex)
                continue;
            const double d = std::fabs(QuickDrawSearchCoordinate(vertex->m_point, axis) - coordinate);
            // A comparison with NaN is false, so a first vertex at no number is kept to the end
            // and a later one never replaces it. The groups leave such vertices out and could not
            // give this answer.
            if (!best || d < bestDistance) {
                best = vertex.get();
                bestDistance = d;
            }
        }
        return best;
    }
    // An endless limit still admits vertices at an infinite distance, so a table with entries
    // gives a result.
    const uint32_t found = QuickDrawSearchOutward(m_vertexGroups[axis], coordinate, HUGE_VAL,
                                                  [](const AxisGroup& group, double) { return group.m_first; });
    return found == kQuickDrawSearchNone ? nullptr : m_mesh.m_vertices[found].get();
}

const mesh::MeshVertex* QuickDrawSearch::m_FirstVertexNear(const CRealPoint& point, double distance) const
{
    // Returning the first match relies on m_VerticesIn giving vertices in the mesh's list order.
    // The test is a square, not a circle: with distance 5, a vertex 4 away on both axes is
    // accepted.
    for (const mesh::MeshVertex* vertex :
         m_index.m_VerticesIn(mesh::MeshBox::Around(point, distance + kQuickDrawSearchSlack)))
        if (std::fabs(vertex->m_point.m_x - point.m_x) < distance && std::fabs(vertex->m_point.m_y - point.m_y) < distance)
            return vertex;
    return nullptr;
}

const mesh::MeshVertex* QuickDrawSearch::m_FirstVertexNearSegment(const CRealLine& segment, double distance) const
{
    // The direction carries the segment's length, so origin plus direction is its far end. Without
    // the widening, a horizontal segment's box would have no height and would miss vertices just
    // beside it.
    const mesh::MeshBox box = mesh::MeshBox::Spanning(segment.m_origin, segment.m_origin + segment.m_direction)
                                  .m_Widened(distance + kQuickDrawSearchSlack);
    for (const mesh::MeshVertex* vertex : m_index.m_VerticesIn(box))
        if (segment.m_IsNearSegment(vertex->m_point, distance, 0.0))
            return vertex;
    return nullptr;
}

} // namespace Tarvex::editor::quickdraw
