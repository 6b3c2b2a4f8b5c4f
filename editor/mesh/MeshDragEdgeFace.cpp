/*
 * Holds the geometry of dragging one edge of a face and works out the outlines that result,
 * without changing a mesh. MeshDragEdgeFace is prepared once when the edge is pressed, with the
 * rails its ends slide on, the band between them and the region the face may not grow into. For a
 * pointer position m_CalculateNewLine then gives the snapped line, and ShrinkFaceOutline,
 * GrowFaceOutline or m_MoveSharedEdge turn a line or point into outlines. An empty outline means
 * the move is refused. The polygon operations run in Clipper units measured from one origin, so
 * paths can be combined only if they were converted from that same origin.
 */
#include "editor/mesh/MeshDragEdgeFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Angles.h"
#include "core/RealGeometry.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/TextLabel.h"
#include "mesh/FloorEditApply.h"
#include "mesh/MeshDirection.h"
#include "mesh/Snapping.h"
#include "model/CWall.h"

namespace Tarvex::editor::mesh_editor::drag_edge {

using mesh::Mesh;
using mesh::MeshEdge;
using mesh::MeshFace;
using mesh::MeshVertex;

namespace {

// Below this a direction's component counts as zero in DistanceAcrossLine, which then takes a
// plain coordinate difference.
constexpr double kTiny = 1.1920928955078125e-7;
// The tolerance on each axis within which SamePoint takes two points as one.
constexpr double kSame = 0.001;

// A quarter turn that keeps the length: (1, 0) becomes (0, 1). For an edge's direction this is the
// side its own face lies on.
CRealPoint FaceSide(const CRealPoint& d) { return CRealPoint(-d.m_y, d.m_x); }
// The opposite quarter turn, away from the face: (1, 0) becomes (0, -1).
CRealPoint Outward(const CRealPoint& d) { return CRealPoint(d.m_y, -d.m_x); }

// The test is a box and not a circle: points 0.0009 apart on both axes are the same although their
// distance is about 0.0013.
bool SamePoint(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) < kSame && std::fabs(a.m_y - b.m_y) < kSame;
}

// Whether the lines meet is not passed on, so callers have to rule out parallel lines where these
// can occur, as m_GetInnerCorners does.
CRealPoint Crossing(const CRealLine& a, const CRealLine& b)
{
    CRealPoint crossing;
    a.m_Intersect(b, crossing);
    return crossing;
}

// The origin and the end change places: a line from (0, 0) to (10, 0) becomes one from (10, 0)
// back to (0, 0).
CRealLine Reversed(const CRealLine& line) { return CRealLine(line.m_GetEnd(), -line.m_direction); }

// The paths cleaned, those left with fewer than three points dropped.
std::vector<ClipperUnitsPath> Cleaned(std::vector<ClipperUnitsPath> paths)
{
    // Cleaning comes before the size test because it can take points away and so leave a path too
    // small to enclose an area.
    CleanClipperUnitsPaths(paths, kDragCleanDistance);
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const ClipperUnitsPath& p) { return p.size() < 3; }),
                paths.end());
    return paths;
}

// An edge without a face gives an empty ring, which callers meet as nothing found.
std::vector<std::shared_ptr<MeshEdge>> FaceEdges(const MeshEdge& edge)
{
    const auto face = edge.m_GetFace();
    return face ? face->m_GetEdges() : std::vector<std::shared_ptr<MeshEdge>>{};
}

std::shared_ptr<MeshEdge> EdgeEndingAt(const MeshEdge& edge, const MeshVertex* vertex)
{
    const auto face = edge.m_GetFace();
    return face ? face->m_FindEdgeEndingAtVertex(vertex) : nullptr;
}

// The first vertex of the list within the distance of the point on both axes.
const MeshVertex* FindVertexNear(const std::vector<std::shared_ptr<MeshVertex>>& vertices, const CRealPoint& point,
                                 double distance)
{
    // The order of the list decides and not the distance, so a nearer vertex further down is
    // passed over. VertexLookup::m_FindFirstNear keeps to the same rule.
    for (const auto& vertex : vertices)
        if (std::fabs(vertex->m_point.m_x - point.m_x) < distance
            && std::fabs(vertex->m_point.m_y - point.m_y) < distance)
            return vertex.get();
    return nullptr;
}

} // namespace

// Keeps the vertices as pairs of x and list index, sorted by x, so a search need look only at a
// narrow strip. The lookup holds a pointer to the mesh and a snapshot of its x values, so it has
// to be built anew once vertices are moved, added or removed, and must not outlive the mesh.
VertexLookup::VertexLookup(const Mesh& mesh) : m_mesh(&mesh)
{
    m_byX.reserve(mesh.m_vertices.size());
    for (std::size_t i = 0; i < mesh.m_vertices.size(); ++i)
        m_byX.emplace_back(mesh.m_vertices[i]->m_point.m_x, i);
    std::sort(m_byX.begin(), m_byX.end());
}

const MeshVertex* VertexLookup::m_FindFirstNear(const CRealPoint& point, double distance) const
{
    // Pairing the lower bound with the largest index skips entries lying exactly at that x, in
    // keeping with the strict comparison below. For x = 100 and a distance of 10 the walk takes in
    // x values above 90 and below 110.
    auto it = std::upper_bound(m_byX.begin(), m_byX.end(), std::make_pair(point.m_x - distance, SIZE_MAX));
    std::size_t best = SIZE_MAX;
    for (; it != m_byX.end() && it->first < point.m_x + distance; ++it) {
        const CRealPoint& p = m_mesh->m_vertices[it->second]->m_point;
        // The strip is walked in x order, but the lowest list index is kept, so the result is the
        // vertex a scan through the mesh's own list would meet first.
        if (it->second < best && std::fabs(p.m_x - point.m_x) < distance && std::fabs(p.m_y - point.m_y) < distance)
            best = it->second;
    }
    return best == SIZE_MAX ? nullptr : m_mesh->m_vertices[best].get();
}

// Gives the first edge of the working mesh on the same line as the dragged one, or null. Edges
// without a start vertex or a next edge are passed over, since their vector cannot be formed.
const MeshEdge* FindEdgeAlongDraggedEdge(const MeshEdge& edge, const Mesh& workingMesh)
{
    const CRealLine own(edge.m_GetStartPoint(), edge.m_GetVector());
    for (const auto& e : workingMesh.m_edges)
        if (e->m_start && e->m_GetNext() && CRealLine(e->m_GetStartPoint(), e->m_GetVector()).m_IsSameLine(own))
            return e.get();
    return nullptr;
}

// The distance is never negative, so it does not tell the two sides of the line apart. The
// direction need not have unit length.
double DistanceAcrossLine(const CRealPoint& start, const CRealPoint& direction, const CRealPoint& point)
{
    const CRealPoint v = point - start;
    if (std::fabs(direction.m_x) < kTiny)
        return std::fabs(v.m_x);
    if (std::fabs(direction.m_y) < kTiny)
        return std::fabs(v.m_y);
    const double length = direction.m_Length();
    // The cross product divided by the length is the perpendicular distance: for direction (3, 4)
    // from (0, 0) and the point (5, 0) it is 20 / 5 = 4. A zero direction has already left through
    // the first test, so the length is not zero here.
    return std::fabs(v.m_x * direction.m_y - v.m_y * direction.m_x) / length;
}

// ---- preparation --------------------------------------------------------------------

std::shared_ptr<MeshEdge> FindOppositeFaceEdge(const MeshEdge& edge)
{
    // Looks for the ring vertex farthest to the face side and then chooses between the two edges
    // that meet there. Gives null when the edge has no face or no vertex lies on that side.
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    const CRealLine across(start, FaceSide(d));
    std::shared_ptr<MeshEdge> candidate;
    double farthest = 0.0;
    const auto ring = FaceEdges(edge);
    // The ring from the edge on, walked once.
    const auto from = std::find_if(ring.begin(), ring.end(), [&edge](const auto& e) { return e.get() == &edge; });
    if (from == ring.end())
        return nullptr;
    // The walk starts at the edge itself and wraps round the ring. Only a strictly greater
    // distance replaces the candidate, so of equally far vertices the first one after the pressed
    // edge is kept.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& e = ring[(static_cast<std::size_t>(from - ring.begin()) + i) % ring.size()];
        const double distance = across.m_DistanceAlong(e->m_GetStartPoint());
        if (distance > farthest) {
            farthest = distance;
            candidate = e;
        }
    }
    if (!candidate)
        return nullptr;
    const auto before = EdgeEndingAt(edge, candidate->m_start);
    if (!before)
        return candidate;
    // The farthest vertex is the start of candidate and the end of before, and the one whose
    // middle lies farther is the better opposite. With the edge (0, 0) to (400, 0) of a face 300
    // deep, the candidate from (400, 300) to (0, 300) has its middle at 300 and the side before it
    // at 150, so the candidate wins.
    const double candidateDistance = DistanceAcrossLine(start, d, candidate->m_GetMidPoint());
    const double beforeDistance = DistanceAcrossLine(start, d, before->m_GetMidPoint());
    return candidateDistance > beforeDistance ? candidate : before;
}

// Gives the two lines along which the ends of the edge slide. By default they stand square on the
// edge, 500 long to the face side. A neighbouring edge that is not parallel takes the place of its
// default, so the corner moves along that wall.
EdgeEndRails GetEdgeEndRails(const MeshEdge& edge)
{
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint end = edge.m_GetEndPoint();
    const CRealPoint d = end - start;
    const CRealPoint p500 = ScaledRealVector(FaceSide(d), 500.0);
    EdgeEndRails rails{CRealLine(start, p500), CRealLine(end, p500)};
    if (const auto previous = EdgeEndingAt(edge, edge.m_start)) {
        const CRealPoint v = previous->m_GetVector();
        if (!AreVectorsParallel(d, v)) {
            const CRealLine line(previous->m_GetStartPoint(), v);
            // The way a rail points also depends on the neighbour's length. For a start at (0, 0),
            // a neighbour from (0, 1000) has the test point (0, 500) ahead of its origin and is
            // kept, while one from (0, 300) has it behind and is turned round. Code that needs a
            // fixed direction has to turn the rails itself, as m_PrepareGeometry does.
            rails.startRail = line.m_DistanceAlong(start + p500) > 0.0 ? line : CRealLine(start, -v);
        }
    }
    if (const auto next = edge.m_GetNext()) {
        const CRealPoint v = next->m_GetVector();
        if (!AreVectorsParallel(d, v)) {
            const CRealLine line(end, v);
            rails.endRail = line.m_DistanceAlong(end + p500) > 0.0 ? line : CRealLine(next->m_GetEndPoint(), -v);
        }
    }
    return rails;
}

// Builds the area between two rails, reaching x behind and x ahead of each origin. Rails at (0, 0)
// and (400, 0) pointing to (0, -1) with x = 1000 give (0, 1000), (0, -1000), (400, -1000), (400,
// 1000).
std::vector<CRealPoint> MakeRailBand(double x, const CRealLine& rail1, const CRealLine& rail2)
{
    const CRealPoint u1 = ScaledRealVector(rail1.m_direction, 1.0);
    const CRealPoint u2 = ScaledRealVector(rail2.m_direction, 1.0);
    const CRealPoint a1 = rail1.m_origin - u1 * x;
    const CRealPoint b1 = rail1.m_origin + u1 * x;
    const CRealPoint a2 = rail2.m_origin - u2 * x;
    const CRealPoint b2 = rail2.m_origin + u2 * x;
    const CRealLine first(a1, b1 - a1);
    CRealPoint crossing;
    if (first.m_Intersect(CRealLine(a2, b2 - a2), crossing)) {
        const double along = first.m_DistanceAlong(crossing);
        // Rails that cross within the reach of the first would make the quad cross itself, so a
        // triangle is returned instead. A crossing ahead of the first rail's origin keeps the part
        // behind it, any other keeps the part ahead.
        if (along >= 0.0 && along <= (b1 - a1).m_Length()) {
            if (rail1.m_DistanceAlong(crossing) > 0.0)
                return {a1, crossing, a2};
            return {crossing, b1, b2};
        }
    }
    return {a1, b1, b2, a2};
}

// Collects the area the face may not grow into. It starts from a large square without the band
// between the rails, adds the whole face side of the edge except the face itself, then adds the
// outer outlines of the given mesh and takes out the holes of the edge's own mesh.
std::vector<ClipperUnitsPath> BuildBlockedRegion(const MeshEdge& edge, const Mesh& mesh, double distance,
                                                 const std::vector<CRealPoint>& band, const CRealPoint& origin)
{
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    const CRealPoint u = ScaledRealVector(d, 1.0);
    const CRealPoint n = ScaledRealVector(FaceSide(d), 1.0);
    const double D = distance;
    // The square reaches D from the origin of the conversions, which lies
    // within the floor: everything the drag can reach.
    const std::vector<CRealPoint> square{origin + CRealPoint(-D, -D), origin + CRealPoint(D, -D),
                                         origin + CRealPoint(D, D), origin + CRealPoint(-D, D)};
    std::vector<ClipperUnitsPath> region{RealPolygonToClipperUnitsFrom(square, origin)};
    region = Cleaned(DifferenceOfClipperUnitsPaths(region, {RealPolygonToClipperUnitsFrom(band, origin)}));
    // The strip covers the face side of the edge's line, 2D long and D deep, so the free area
    // starts at the edge and opens outward. The edge's own face is cut out again right after.
    const std::vector<CRealPoint> strip{start - u * D, start + u * D, start + u * D + n * D, start - u * D + n * D};
    region = Cleaned(UnionOfClipperUnitsPaths(region, {RealPolygonToClipperUnitsFrom(strip, origin)}));
    if (const auto face = edge.m_GetFace())
        region = Cleaned(
            DifferenceOfClipperUnitsPaths(region, {RealPolygonToClipperUnitsFrom(face->m_GetVertexPoints(), origin)}));
    // The outlines go in after the face was cut out, so an outline of the given mesh lying over
    // the face would block it again.
    std::vector<ClipperUnitsPath> outlines;
    for (const auto& loop : mesh.m_GetOuterOutlines()) {
        std::vector<CRealPoint> points;
        for (const auto& e : loop)
            if (e)
                points.push_back(e->m_GetStartPoint());
        if (points.size() < 3)
            continue;
        ClipperUnitsPath path = RealPolygonToClipperUnitsFrom(points, origin);
        // The outlines are brought to one winding before the union, whichever way their loops run
        // in the mesh.
        if (!ClipperUnitsOrientation(path))
            std::reverse(path.begin(), path.end());
        outlines.push_back(std::move(path));
    }
    if (!outlines.empty())
        region = Cleaned(UnionOfClipperUnitsPaths(region, outlines));
    // The holes come from the mesh the edge belongs to, which can be another one than the mesh
    // whose outlines were added. They go last, so that the outlines cannot cover them again.
    if (const Mesh* own = edge.m_mesh)
        mesh::SubtractMeshHoles(region, *own, origin);
    // Snapping moves points and can leave paths with points that fall together, so the region is
    // cleaned once more after it.
    mesh::SnapPolygonCoordinates(region);
    return Cleaned(std::move(region));
}

// A null edge leaves a record without geometry. The methods that read the edge, such as
// m_CalculateNewLine, must not be called on it.
MeshDragEdgeFace::MeshDragEdgeFace(const std::shared_ptr<MeshEdge>& pressed, const Mesh& mesh, double distance,
                                   const CRealPoint& conversionOrigin)
    : face(pressed ? pressed->m_face : std::weak_ptr<MeshFace>()), edge(pressed), origin(conversionOrigin)
{
    if (edge)
        m_PrepareGeometry(mesh, distance);
}

// Fills the fields that stay fixed during the drag. The order matters: the rails are needed for
// the band, and the band for the blocked region.
void MeshDragEdgeFace::m_PrepareGeometry(const Mesh& mesh, double D)
{
    const CRealPoint start = edge->m_GetStartPoint();
    const CRealPoint end = edge->m_GetEndPoint();
    const CRealPoint d = end - start;
    const CRealPoint u = ScaledRealVector(d, 1.0);

    oppositeEdge = FindOppositeFaceEdge(*edge);
    const EdgeEndRails rails = GetEdgeEndRails(*edge);
    startRail = rails.startRail;
    endRail = rails.endRail;
    if (const auto own = edge->m_GetFace()) {
        faceOutline = own->m_GetVertexPoints();
        faceCorners = own->m_GetCornerPoints();
    }
    if (oppositeEdge) {
        const CRealPoint f = oppositeEdge->m_GetVector();
        const CRealPoint beyond = ScaledRealVector(CRealPoint(f.m_y, -f.m_x), 100000.0);
        // The line runs against the pressed edge, far beyond the opposite one. For the edge (0, 0)
        // to (400, 0) and an opposite edge running back, it goes from (100000, 100000) to
        // (-100000, 100000). Without an opposite edge it stays as it was, and GrowFaceOutline
        // stops before using it.
        farLine = CRealLine(start + u * 100000.0 + beyond, u * -200000.0);
    }

    // The rails turned to point to the outward side.
    const CRealLine outward(start, Outward(d));
    CRealLine g1 = startRail;
    // A rail whose origin lies farther outward than its end is reversed: one from (0, 0) to (0,
    // 300) becomes one from (0, 300) to (0, 0). MakeRailBand and the points below count on this,
    // because they go against the direction to reach the face side.
    if (outward.m_DistanceAlong(g1.m_origin) > outward.m_DistanceAlong(g1.m_GetEnd()))
        g1 = Reversed(g1);
    else if (SamePoint(g1.m_GetEnd(), start))
        g1 = CRealLine(start, g1.m_direction);
    CRealLine g2 = endRail;
    if (outward.m_DistanceAlong(g2.m_origin) > outward.m_DistanceAlong(g2.m_GetEnd()))
        g2 = Reversed(g2);

    bandPolygon = MakeRailBand(D, g1, g2);
    band = RealPolygonToClipperUnitsFrom(bandPolygon, origin);
    blocked = BuildBlockedRegion(*edge, mesh, D, bandPolygon, origin);
    // The area between the rails on the face side, bounded by the edge itself. What the face has
    // outside it, such as a wing reaching past a neighbouring wall, becomes keptParts, which
    // CutFaceOutline joins back after a cut.
    const std::vector<CRealPoint> between{g1.m_origin - ScaledRealVector(g1.m_direction, D), start, end,
                                          g2.m_origin - ScaledRealVector(g2.m_direction, D)};
    keptParts = Cleaned(DifferenceOfClipperUnitsPaths({RealPolygonToClipperUnitsFrom(faceOutline, origin)},
                                                      {RealPolygonToClipperUnitsFrom(between, origin)}));
}

// ---- the new line -------------------------------------------------------------------

SnappedEdgeLine MeshDragEdgeFace::m_CalculateNewLine(const CRealPoint& pointer, double t,
                                                     const EdgeSnapTargets& targets, const Mesh& workingMesh) const
{
    // Tries the snaps in a fixed order and lets the first that applies decide: the edge's old
    // place, a vertex of the own mesh at the start, one at the end, a vertex of the reference mesh
    // at the end, and last the snap points of edges. The direction is not turned to fit a snap;
    // the line is shifted as a whole.
    const CRealPoint start = edge->m_GetStartPoint();
    const CRealPoint d = edge->m_GetVector();
    SnappedEdgeLine result;
    const CRealPoint offset = CRealLine(start, d).m_OffsetFromLine(pointer);
    // A pointer closer than t to the old line puts the edge back where it was, with no marks.
    if (offset.m_Length() < t) {
        result.line = CRealLine(start, d);
        return result;
    }
    CRealLine moved(start + offset, d);
    // The line through the pointer is slid along itself until it starts on the start rail. Its
    // vector is still that of the old edge here, so its end need not be on the end rail yet.
    const CRealPoint a = Crossing(moved, startRail);
    moved.m_origin = a;

    const Mesh* own = edge->m_mesh;
    // The prepared lookup is used when there is one and a plain scan when not. Both give the first
    // vertex in list order, so the lookup changes the speed and not the result.
    auto firstNear = [t](const VertexLookup* lookup, const Mesh& mesh, const CRealPoint& point) {
        return lookup ? lookup->m_FindFirstNear(point, t) : FindVertexNear(mesh.m_vertices, point, t);
    };
    if (own)
        if (const MeshVertex* vertex = firstNear(targets.ownVertices, *own, a)) {
            // A vertex already in place ends the search too, but without a shift and without a
            // mark.
            if (!SamePoint(vertex->m_point, a)) {
                moved.m_origin = vertex->m_point;
                result.marks.push_back({vertex->m_point, vertex, nullptr, 1, mesh::SnapCandidate::s_atVertex});
            }
            result.line = moved;
            return result;
        }

    const CRealPoint b = Crossing(moved, endRail);
    // Tests for a vertex near the point on the end rail and shifts the whole line so that its end
    // falls on that vertex. Returns false when there is none, so the caller can try the next mesh.
    auto snapEndTo = [&](const VertexLookup* lookup, const Mesh& mesh) {
        const MeshVertex* vertex = firstNear(lookup, mesh, b);
        if (!vertex)
            return false;
        if (!SamePoint(vertex->m_point, moved.m_GetEnd())) {
            moved.m_origin = moved.m_origin + (vertex->m_point - moved.m_GetEnd());
            result.marks.push_back({vertex->m_point, vertex, nullptr, 2, mesh::SnapCandidate::s_atVertex});
        }
        result.line = moved;
        return true;
    };
    if (own && snapEndTo(targets.ownVertices, *own))
        return result;
    // The mesh of the reference edges is taken from the first of them, so the list is expected to
    // come from one mesh.
    const auto* reference = targets.referenceCornerEdges;
    if (reference && !reference->empty() && reference->front()->m_mesh
        && snapEndTo(targets.referenceVertices, *reference->front()->m_mesh))
        return result;

    // Only now does the line get its true length between the rails, and its end becomes b. The
    // vertex snaps above return a line that still has the old edge's vector.
    moved.m_direction = b - a;
    const double T = targets.markTolerance;
    // The working mesh may hold an edge along the dragged one, and snapping to it would hold the
    // line at its old place. The search for it runs over the mesh's edges, so a caller that has
    // already done it sets excludedKnown, and null then counts as an answer as well.
    const MeshEdge* excluded
        = targets.excludedKnown ? targets.excluded : FindEdgeAlongDraggedEdge(*edge, workingMesh);
    // Stands in for lists that were not given. It is static so that references and pointers to it
    // stay valid.
    static const std::vector<std::shared_ptr<MeshEdge>> none;
    const auto& others = reference ? *reference : none;
    auto marksFor = [&](CRealPoint point, int32_t endKind) {
        const std::vector<std::shared_ptr<MeshEdge>>* edges = targets.snapEdges ? targets.snapEdges : &none;
        std::vector<std::shared_ptr<MeshEdge>> near;
        // The nearEdges callback takes precedence over the ready list. Its result is kept in a
        // local that lives until the snap search below has returned.
        if (targets.nearEdges) {
            near = targets.nearEdges(targets.nearEdgesContext, point, T);
            edges = &near;
        }
        return mesh::FindSnapPointsForEdge(*edges, others, point, excluded, T, T, endKind);
    };
    // The start goes first, and the end is looked at only when the start has no snap points, even
    // if the start already lies on its own. Of several points the last in the list is used.
    const auto startMarks = marksFor(a, 1);
    if (!startMarks.empty()) {
        const auto& last = startMarks.back();
        if (!SamePoint(last.m_point, a)) {
            result.marks.push_back({last.m_point, last.m_vertex, last.m_edge, 1, last.m_kind});
            moved.m_origin = last.m_point;
        }
    } else {
        const auto endMarks = marksFor(b, 2);
        if (!endMarks.empty()) {
            const auto& last = endMarks.back();
            // The end of the line is b at this point. The shift is added to the origin, so both
            // ends move by the same amount.
            if (!SamePoint(last.m_point, moved.m_GetEnd())) {
                result.marks.push_back({last.m_point, last.m_vertex, last.m_edge, 2, last.m_kind});
                moved.m_origin = moved.m_origin + (last.m_point - moved.m_GetEnd());
            }
        }
    }
    result.line = moved;
    return result;
}

// The comparison is strict, so a point on the edge's own line does not count as on the face side.
bool MeshDragEdgeFace::m_IsOnFaceSide(const CRealPoint& point) const
{
    return CRealLine(edge->m_GetStartPoint(), FaceSide(edge->m_GetVector())).m_DistanceAlong(point) > 0.0;
}

// Moves the sides of the new outline inward by half the width and gives the points where
// neighbouring ones cross. A width of 100 moves a side by 50. There can be fewer corners than
// outline points, and none for an empty outline, so the two lists must not be matched by index.
std::vector<CRealPoint> MeshDragEdgeFace::m_GetInnerCorners(int32_t width) const
{
    const std::size_t n = newOutline.size();
    std::vector<CRealLine> lines;
    lines.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint side = newOutline[(i + 1) % n] - newOutline[i];
        CRealPoint inward = side;
        RotateRealVector(inward, kPi / 2.0);
        lines.emplace_back(newOutline[i] + ScaledRealVector(inward, width * 0.5), side);
    }
    std::vector<CRealPoint> corners;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealLine& line = lines[i];
        const CRealLine& previous = lines[(i + n - 1) % n];
        // Parallel neighbours have no single crossing point, so a point in the middle of a
        // straight run gives no corner.
        if (AreVectorsParallel(line.m_direction, previous.m_direction))
            continue;
        // A side that begins within 0.5 of the line before it is taken as its continuation, and no
        // corner is made there.
        if (DistanceAcrossLine(previous.m_origin, previous.m_direction, line.m_origin) > 0.5)
            corners.push_back(Crossing(line, previous));
    }
    return corners;
}

// ---- face outlines ------------------------------------------------------------------

bool IsAcceptableFaceOutline(const std::vector<CRealPoint>& outline)
{
    // Rejects an empty or self-crossing outline, a side shorter than kShortestSide and a corner
    // sharper than kSmallestCorner. The angle test expects the winding the faces have, with the
    // inside on the FaceSide of the sides.
    if (outline.empty() || RealPolygonSelfIntersects(outline))
        return false;
    const std::size_t n = outline.size();
    // Running to n with indices taken modulo n covers the closing corner too: at i = n the point
    // is the first one and the one before it is the last.
    for (std::size_t i = 1; i <= n; ++i) {
        const CRealPoint& previous = outline[i - 1];
        const CRealPoint& point = outline[i % n];
        const CRealPoint& next = outline[(i + 1) % n];
        const CRealPoint in = point - previous;
        if (in.m_Length() < kShortestSide)
            return false;
        const CRealPoint out = next - point;
        // This is the inner angle between the arriving and the leaving side. Going along (1, 0)
        // and then (0, 1) gives 0 - 90 + 180 = 90 degrees, going straight on gives 180, and
        // doubling back gives 0, which is rejected as a spike.
        const double corner = NormaliseAnglePositive(std::atan2(in.m_y, in.m_x) - std::atan2(out.m_y, out.m_x) + kPi);
        if (corner < kSmallestCorner)
            return false;
    }
    return true;
}

std::shared_ptr<MeshEdge> FindFaceEdgeAlongSide(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                const MeshEdge* excluded, const CRealLine& side)
{
    const double length = side.m_Length();
    // The side is probed 100 in from each end and not at its corners, where neighbouring edges
    // would match as well. For a side of 1000 the probes are at 100 and 900.
    const CRealPoint first = side.m_origin + ScaledRealVector(side.m_direction, 100.0);
    const CRealPoint second = side.m_origin + ScaledRealVector(side.m_direction, length - 100.0);
    for (const auto& e : edges) {
        if (e.get() == excluded || !e->m_start || !e->m_GetNext())
            continue;
        const CRealLine line(e->m_GetStartPoint(), e->m_GetVector());
        const double edgeLength = line.m_Length();
        // One probe within 1.0 of the edge and strictly between its ends is enough, so a side that
        // covers just part of an edge still finds it. The first such edge wins.
        for (const CRealPoint& p : {first, second}) {
            const double along = line.m_DistanceAlong(p);
            if (line.m_OffsetFromLine(p).m_Length() < 1.0 && along > 0.0 && along < edgeLength)
                return e;
        }
    }
    return nullptr;
}

// Gives one thickness for each side of the outline, in the same order, entry i belonging to the
// side from point i to the next. IsInsetOutlineAcceptable relies on this pairing.
std::vector<double> GetSideWallThicknesses(const std::vector<CRealPoint>& outline, const MeshEdge& edge,
                                           const CRealLine& newLine, StandardThicknesses thicknesses)
{
    const auto edges = FaceEdges(edge);
    const CRealPoint d = edge.m_GetVector();
    const CRealLine own(edge.m_GetStartPoint(), d);
    const double direction = std::atan2(d.m_y, d.m_x);
    std::vector<double> result;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint side = outline[(i + 1) % n] - outline[i];
        const CRealPoint middle = outline[i] + side * 0.5;
        // A side belongs to the dragged edge when it runs its way within a degree and its middle
        // lies on the new line or on the old one. The old place counts too, because part of the
        // outline may still run there.
        const bool along = std::fabs(std::atan2(side.m_y, side.m_x) - direction) < mesh::kOneDegree
            && (newLine.m_IsNearSegment(middle, 1.0, 0.0) || own.m_IsNearSegment(middle, 1.0, 0.0));
        if (along) {
            result.push_back(edge.m_GetWallThickness(thicknesses));
            continue;
        }
        const auto source = FindFaceEdgeAlongSide(edges, &edge, CRealLine(outline[i], side));
        // Other sides take the thickness of the face edge they lie along. A side with no such edge
        // gets the standard internal thickness.
        result.push_back(source ? source->m_GetWallThickness(thicknesses) : thicknesses.internal);
    }
    return result;
}

// Checks that the outline still works once the walls are taken off: the sides are moved inward by
// their thicknesses, and the corners of the result must pass the same tests as a face outline.
bool IsInsetOutlineAcceptable(const std::vector<CRealPoint>& outline, const MeshEdge& edge, const CRealLine& newLine,
                              StandardThicknesses thicknesses)
{
    const std::vector<double> widths = GetSideWallThicknesses(outline, edge, newLine, thicknesses);
    const std::size_t n = outline.size();
    std::vector<CRealLine> lines;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint side = outline[(i + 1) % n] - outline[i];
        lines.emplace_back(outline[i] + ScaledRealVector(FaceSide(side), widths[i]), side);
    }
    std::vector<CRealPoint> inset;
    for (std::size_t i = 0; i < n; ++i) {
        CRealPoint crossing;
        const CRealLine& following = lines[(i + 1) % n];
        // Point i of the inset is the corner between side i and the next. Parallel sides have no
        // crossing, so the start of the following moved side is used and the number of points
        // stays that of the outline.
        inset.push_back(lines[i].m_Intersect(following, crossing) ? crossing : following.m_origin);
    }
    return IsAcceptableFaceOutline(inset);
}

// Gives the area between the rails from the new line outward, which is what a shrinking face
// loses. For the edge (0, 0) to (400, 0) moved to y = 100 it is (0, 100), (0, -4000), (400,
// -4000), (400, 100).
std::vector<CRealPoint> GetRegionBeyondLine(const MeshEdge& edge, const CRealLine& newLine, const CRealLine& startRail,
                                            const CRealLine& endRail)
{
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    // Ten edge lengths outward puts the far side well clear of the edge's old place.
    const CRealPoint q = ScaledRealVector(Outward(d), 10.0 * d.m_Length());
    const CRealLine far(start + q, d);
    std::vector<CRealPoint> quad{Crossing(startRail, newLine), Crossing(startRail, far), Crossing(endRail, far),
                                 Crossing(endRail, newLine)};
    CRealPoint meeting;
    // Rails that meet on the face side, short of the new line, make the quad cross itself. The
    // region is then the triangle from their meeting point to the far side.
    if (RealPolygonSelfIntersects(quad) && startRail.m_Intersect(endRail, meeting)
        && CRealLine(start, q).m_DistanceAlong(meeting) < 0.0)
        return {meeting, quad[1], quad[2]};
    return quad;
}

std::vector<CRealPoint> CutFaceOutline(const std::vector<CRealPoint>& region, const std::vector<CRealPoint>& outline,
                                       const std::vector<ClipperUnitsPath>& keptParts, const CRealPoint& origin)
{
    // Cuts the region out of the outline and gives an empty list when nothing is left or the
    // result is not acceptable.
    auto rest = Cleaned(DifferenceOfClipperUnitsPaths({RealPolygonToClipperUnitsFrom(outline, origin)},
                                                      {RealPolygonToClipperUnitsFrom(region, origin)}));
    if (rest.empty())
        return {};
    // The cut may also remove parts of the face beyond the rails, which the drag does not concern,
    // so they are joined back. The first path of the result is the one tested and returned.
    if (!keptParts.empty())
        rest = Cleaned(UnionOfClipperUnitsPaths(rest, keptParts));
    if (rest.empty())
        return {};
    std::vector<CRealPoint> result = ClipperUnitsToRealPolygonFrom(rest.front(), origin);
    return IsAcceptableFaceOutline(result) ? result : std::vector<CRealPoint>{};
}

std::vector<CRealPoint> ShrinkFaceOutline(const MeshDragEdgeFace& record, const CRealLine& newLine,
                                          StandardThicknesses thicknesses)
{
    // The record must have its edge here, so it cannot be one made from a null edge.
    const MeshEdge& edge = *record.edge;
    std::vector<CRealPoint> outline
        = CutFaceOutline(GetRegionBeyondLine(edge, newLine, record.startRail, record.endRail), record.faceOutline,
                         record.keptParts, record.origin);
    if (outline.empty())
        return {};
    // With a curved wall on the edge, an outline that has lost points is refused, as the cut has
    // then swallowed a corner of the face.
    if (edge.m_GetCurvedWall() && outline.size() < record.faceOutline.size())
        return {};
    if (!IsInsetOutlineAcceptable(outline, edge, newLine, thicknesses))
        return {};
    return outline;
}

// The quad spans the area from the line to its parallel through the point. With the line from
// (100000, 100000) to (-100000, 100000) and the point (0, -500) the offset is (0, -100500), and
// two corners lie at y = -500.
SweepQuad MakeSweepQuad(const CRealPoint& point, const CRealLine& line, const CRealPoint& refPoint)
{
    const CRealPoint o = line.m_OffsetFromLine(point);
    return SweepQuad{{line.m_GetEnd(), line.m_origin, line.m_origin + o, line.m_GetEnd() + o}, refPoint};
}

// Gives the part of the polygon left free by the paths that belongs to the point, or an empty list
// when nothing is left or the pieces include a hole.
std::vector<CRealPoint> GetFreePartNearPoint(const std::vector<CRealPoint>& polygon,
                                             const std::vector<ClipperUnitsPath>& paths, const CRealPoint& point,
                                             const CRealPoint& origin)
{
    ClipperUnitsPath subject = RealPolygonToClipperUnitsFrom(polygon, origin);
    // The subject is brought to a negative signed area whichever way the polygon was given, so the
    // difference starts from one known winding.
    if (GetRealPolygonSignedArea(polygon) >= 0.0)
        std::reverse(subject.begin(), subject.end());
    std::vector<ClipperUnitsPath> pieces = DifferenceOfClipperUnitsPaths({subject}, paths);
    mesh::SnapPolygonCoordinates(pieces);
    pieces = Cleaned(std::move(pieces));
    if (pieces.empty())
        return {};
    // A single piece is returned as it is, without a look at where the point lies.
    if (pieces.size() == 1)
        return ClipperUnitsToRealPolygonFrom(pieces.front(), origin);
    // Clipper winds holes against outer paths, so a piece with the other orientation means the
    // free area surrounds something. One outline cannot describe that.
    for (const auto& piece : pieces)
        if (!ClipperUnitsOrientation(piece))
            return {};
    // The point is rounded to the same integer grid as the pieces, so a corner at the point can be
    // found by exact comparison. Snapping may have moved that corner, and then the nearest one
    // decides below.
    const ClipperUnitsPoint target{std::llround((point.m_x - origin.m_x) * kClipperScale),
                                   std::llround((point.m_y - origin.m_y) * kClipperScale)};
    for (const auto& piece : pieces)
        if (std::find(piece.begin(), piece.end(), target) != piece.end())
            return ClipperUnitsToRealPolygonFrom(piece, origin);
    const ClipperUnitsPath* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& piece : pieces)
        for (const ClipperUnitsPoint& p : piece) {
            // The squares are formed in double because products of the integer coordinates could
            // overflow. Distances go to the corners of a piece and not to its sides.
            const double dx = static_cast<double>(p.X - target.X);
            const double dy = static_cast<double>(p.Y - target.Y);
            const double distance = dx * dx + dy * dy;
            if (distance < best) {
                best = distance;
                nearest = &piece;
            }
        }
    return nearest ? ClipperUnitsToRealPolygonFrom(*nearest, origin) : std::vector<CRealPoint>{};
}

// Limits the free area to the given path, which is the band between the rails, and joins it to the
// face's outline.
std::vector<CRealPoint> ExtendFaceOutline(const std::vector<CRealPoint>& polygon, const ClipperUnitsPath& path,
                                          const std::vector<CRealPoint>& outline, const CRealPoint& origin)
{
    auto within = Cleaned(IntersectionOfClipperUnitsPaths({RealPolygonToClipperUnitsFrom(polygon, origin)}, {path}));
    auto joined = Cleaned(UnionOfClipperUnitsPaths(within, {RealPolygonToClipperUnitsFrom(outline, origin)}));
    // More than one path means that the free area does not touch the face or that the union
    // encloses a hole; none means nothing is left. Neither makes a single face.
    if (joined.size() != 1)
        return {};
    return ClipperUnitsToRealPolygonFrom(joined.front(), origin);
}

// Grows the face outward to the parallel through newStart as far as the blocked region allows. The
// sweep starts far behind the opposite edge, and since the blocked region covers that side except
// for the face itself, what is left runs from the face outward.
std::vector<CRealPoint> GrowFaceOutline(const MeshDragEdgeFace& record, const CRealPoint& newStart,
                                        const Mesh& workingMesh)
{
    if (!record.oppositeEdge)
        return {};
    // The end of the opposite edge is a corner of the face, so it marks which free piece belongs
    // to the face when the sweep is broken into several.
    const CRealPoint reference = record.oppositeEdge->m_GetEndPoint();
    const SweepQuad quad = MakeSweepQuad(newStart, record.farLine, reference);
    // The sign shows that the sweep runs outward from farLine. A new start on that line or beyond
    // it flattens the quad or turns it over, and the growth is refused.
    if (GetRealPolygonSignedArea(quad.points) >= 0.0)
        return {};
    std::vector<CRealPoint> free = GetFreePartNearPoint(quad.points, record.blocked, reference, record.origin);
    for (std::size_t k = 0; k < free.size(); ++k)
        if (SamePoint(free[k], reference)) {
            // Puts the reference point last: with five points and the reference at 2 the order
            // becomes 3, 4, 0, 1, 2. The modulo covers a reference that is already last, where
            // nothing moves.
            std::rotate(free.begin(), free.begin() + static_cast<std::ptrdiff_t>((k + 1) % free.size()), free.end());
            break;
        }
    if (free.empty())
        return {};
    std::vector<CRealPoint> outline = ExtendFaceOutline(free, record.band, record.faceOutline, record.origin);
    if (outline.empty())
        return {};
    // A corner near a wall of another room must lie on it.
    for (const CRealPoint& p : outline)
        for (const auto& e : workingMesh.m_FindEdgesNearPoint(p, 100.0, 20.0))
            if (!e->m_IsNearPoint(p, 3.0, 20.0))
                return {};
    // The shape tests come after the wall check, so an outline returned here has passed both.
    return IsAcceptableFaceOutline(outline) ? outline : std::vector<CRealPoint>{};
}

// Moves an edge between two faces: this face shrinks to the line, and the other gets what is left
// of their joint outline. The joint outline must be in Clipper units measured from this record's
// origin.
bool MeshDragEdgeFace::m_MoveSharedEdge(const CRealLine& line, MeshDragEdgeFace& other,
                                        const ClipperUnitsPath& jointOutline, StandardThicknesses thicknesses)
{
    std::vector<CRealPoint> shrunk = ShrinkFaceOutline(*this, line, thicknesses);
    if (shrunk.empty())
        return false;
    auto rest = Cleaned(DifferenceOfClipperUnitsPaths({jointOutline}, {RealPolygonToClipperUnitsFrom(shrunk, origin)}));
    // The rest has to be one piece, since the other face can take only one outline. None left
    // means the shrunk face covers everything.
    if (rest.size() != 1)
        return false;
    std::vector<CRealPoint> grown = ClipperUnitsToRealPolygonFrom(rest.front(), origin);
    if (!IsAcceptableFaceOutline(grown))
        return false;
    // Both records are written only after the last test has passed, so a refused move leaves the
    // previous outlines and lines of both faces in place.
    newOutline = std::move(shrunk);
    newLine = line;
    other.newOutline = std::move(grown);
    // The shared wall runs the other way round in the neighbouring face, so its line is the same
    // one reversed.
    other.newLine = Reversed(line);
    return true;
}

void DrawSideLengthLabels(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Tarvex::Drawing& drawing,
                          int unitKind, const std::vector<CRealLine>& sides)
{
    // Sides of 100 or less get no label.
    for (const CRealLine& side : sides)
        if (side.m_Length() > 100.0)
            DrawLengthLabel(measurer, defaultFontSize, drawing, unitKind, side,
                            LabelColours{0xFFFFFF, 0x808080, 0x808080, 255});
}

} // namespace Tarvex::editor::mesh_editor::drag_edge
