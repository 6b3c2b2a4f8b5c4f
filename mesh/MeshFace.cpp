/*
 * Walks the ring of edges around a room face and derives from it the corners, the straight runs,
 * the validity verdict and the polygon. A face holds just one weak edge; the rest is reached
 * through next links, and the mesh's edge count bounds the walks so that broken links cannot loop
 * forever. For the geometry, each edge gives an offset line, neighbouring lines meet in corners
 * stored on the edges as outline and curve points, and the polygon is then read back from those
 * points. The corner step therefore has to run before the polygon step.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Angles.h"
#include "core/DefaultCurveControls.h"
#include "core/RealGeometry.h"
#include "mesh/EdgeRuns.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"

namespace Tarvex::mesh {

namespace {

// Corner limit of the stricter check, pi/8 or 22.5 degrees.
constexpr double kFoldBackLimit = 0.39269908169872414;
// A corner sharper than this (radians, about half a degree: a room 1 cm
// wide 1 m from its corner) is an edge turning back on itself, or a stored
// corner far away from the rooms; no drawn room has one, while it may well
// have a corner sharper than the editor's limit above.
constexpr double kLoadFoldBackLimit = 0.01;
// A direction component smaller than this counts as zero, which makes the line upright or level
// for the distance test in CalculateFaceCorners.
constexpr double kDirectionZero = 1.1920928955078125e-7;

// Upper bound for a walk, as a sound ring has no more edges than its mesh. Without a mesh it is 0,
// so the walks do not start and the ring check fails.
std::size_t StepLimit(const MeshFace& face)
{
    const Mesh* mesh = face.m_GetMesh();
    return mesh ? mesh->m_edges.size() : 0;
}

} // namespace

// The mesh is known only through the stored edge, so a face whose edge has expired has no mesh
// either. The pointer does not own the mesh.
Mesh* MeshFace::m_GetMesh() const
{
    auto edge = m_edge.lock();
    return edge ? edge->m_mesh : nullptr;
}

std::vector<std::shared_ptr<MeshEdge>> CollectRingFromEdge(const std::shared_ptr<MeshEdge>& edge)
{
    std::vector<std::shared_ptr<MeshEdge>> ring;
    if (!edge)
        return ring;
    const std::size_t limit = edge->m_mesh ? edge->m_mesh->m_edges.size() : 0;
    auto current = edge;
    // The size test matters when the links come back to an edge other than the first: with A to B
    // to C to B in a mesh of 5 edges, the result is A, B, C, B, C instead of an endless loop.
    while (current && ring.size() < limit) {
        ring.push_back(current);
        auto next = current->m_GetNext();
        if (!next || next == current || next == edge)
            break;
        current = next;
    }
    return ring;
}

std::vector<std::shared_ptr<MeshEdge>> MeshFace::m_GetEdges() const
{
    std::vector<std::shared_ptr<MeshEdge>> ring;
    // Room in one allocation for the rings of most rooms.
    ring.reserve(16);
    // The callback returns true to go on to the next edge and false to stop the walk.
    m_ForEachEdge([&ring](const std::shared_ptr<MeshEdge>& edge) {
        ring.push_back(edge);
        return true;
    });
    return ring;
}

std::vector<CRealPoint> MeshFace::m_GetVertexPoints() const
{
    std::vector<CRealPoint> points;
    for (const auto& edge : m_GetEdges())
        points.push_back(edge->m_GetStartPoint());
    return points;
}

// Compares each following edge with the direction of the stored edge, not with its predecessor, so
// a slow bend made of small turns also ends in a corner. If the stored edge lies mid-wall, with
// edges at 0, 0 and 90 degrees, the third one is returned. Null means no corner or a broken link.
std::shared_ptr<MeshEdge> MeshFace::m_FindFirstCornerEdge() const
{
    auto first = m_edge.lock();
    if (!first)
        return nullptr;
    const double direction = MeshEdgeDirection(*first);
    auto current = first;
    for (std::size_t i = 0, limit = StepLimit(*this); i < limit; ++i) {
        auto next = current->m_GetNext();
        if (!next || next == current)
            return nullptr;
        if (!DirectionsAgree(MeshEdgeDirection(*next), direction, kOneDegree))
            return next;
        current = next;
    }
    return nullptr;
}

std::vector<std::vector<std::weak_ptr<MeshEdge>>> MeshFace::m_GetEdgeRuns() const
{
    std::vector<std::vector<std::weak_ptr<MeshEdge>>> runs;
    // A face whose edges all run one way has no corner, so no runs.
    auto corner = m_FindFirstCornerEdge();
    if (!corner)
        return runs;
    // Starting at a real corner keeps a wall in one run even when the face's stored edge lies in
    // the middle of it. Each later run starts at the edge after the last one of the run before,
    // until the first corner comes round again.
    auto start = corner;
    for (std::size_t i = 0, limit = StepLimit(*this); i < limit; ++i) {
        EdgeRun run = CollectStraightRunFrom(start);
        auto last = run.back().lock();
        runs.push_back(std::move(run));
        auto next = last ? last->m_GetNext() : nullptr;
        if (!next || next == last || next == corner)
            break;
        start = next;
    }
    return runs;
}

// One point for each straight run, so joints inside a wall drop out: a rectangle with one wall
// split in two has 5 vertex points but 4 corner points.
std::vector<CRealPoint> MeshFace::m_GetCornerPoints() const
{
    std::vector<CRealPoint> corners;
    for (const auto& run : m_GetEdgeRuns())
        if (auto first = run.front().lock())
            corners.push_back(first->m_GetStartPoint());
    return corners;
}

// The searches of the ring walk it as m_GetEdges does and stop at the first
// edge found, without collecting the ring.
std::shared_ptr<MeshEdge> MeshFace::m_FindEdgeEndingAtVertex(const MeshVertex* vertex) const
{
    // Vertices are compared by identity, not by position; a different vertex at the same place
    // does not match.
    std::shared_ptr<MeshEdge> found;
    m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        if (edge->m_GetEndVertex() != vertex)
            return true;
        found = edge;
        return false;
    });
    return found;
}

std::shared_ptr<MeshEdge> MeshFace::m_FindEdgeStartingAtVertex(const MeshVertex* vertex) const
{
    std::shared_ptr<MeshEdge> found;
    m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        if (edge->m_start != vertex)
            return true;
        found = edge;
        return false;
    });
    return found;
}

bool MeshFace::m_HasEdge(const MeshEdge* edge) const
{
    bool found = false;
    m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& e) {
        found = e.get() == edge;
        return !found;
    });
    return found;
}

// The result is a plain pointer that outlives the collected list, so it stays valid only as long
// as something else owns the edge. Expired sections are skipped, hence a null section matches
// nothing.
MeshEdge* MeshFace::m_FindEdgeForWallSection(const CWallSection* section) const
{
    for (const auto& edge : m_GetEdges())
        if (auto s = edge->m_wallSection.lock(); s && s.get() == section)
            return edge.get();
    return nullptr;
}

// The line's direction is compared with the whole edge vector, length included. A line running the
// other way, or covering only part of the edge, finds nothing.
std::shared_ptr<MeshEdge> MeshFace::m_FindEdgeForLine(const CRealLine& line) const
{
    for (const auto& edge : m_GetEdges()) {
        const CRealPoint s = edge->m_GetStartPoint();
        const CRealPoint v = edge->m_GetVector();
        if (std::fabs(s.m_x - line.m_origin.m_x) < kMeshEpsilon && std::fabs(s.m_y - line.m_origin.m_y) < kMeshEpsilon
            && std::fabs(v.m_x - line.m_direction.m_x) < kMeshEpsilon
            && std::fabs(v.m_y - line.m_direction.m_y) < kMeshEpsilon)
            return edge;
    }
    return nullptr;
}

// Adding each result to the used list and calling again yields the remaining outline edges in ring
// order, then null.
std::shared_ptr<MeshEdge> MeshFace::m_FindUnusedOutlineEdge(const std::vector<std::shared_ptr<MeshEdge>>& used) const
{
    for (const auto& edge : m_GetEdges()) {
        if (!IsOutlineEdgeOfBlock(*edge, edge->m_IsOnExternalFace()))
            continue;
        if (std::find(used.begin(), used.end(), edge) == used.end())
            return edge;
    }
    return nullptr;
}

std::vector<MeshFace*> MeshFace::m_GetNeighbourFaces() const
{
    std::vector<MeshFace*> result;
    m_ForEachNeighbourFace([&result](MeshFace* face) { result.push_back(face); });
    return result;
}

bool MeshFace::m_IsRoomExternal() const
{
    // A face whose room is gone counts as not external.
    auto room = m_room.lock();
    return room && room->m_isExternal != 0;
}

namespace {

// The ring test of the validity check; in its form for loading, edges a few
// units off the axes and sharp corners are allowed, and only a corner that no
// drawn room has fails.
bool CheckEdgeRing(const MeshFace& face, bool forLoading)
{
    const double foldBackLimit = forLoading ? kLoadFoldBackLimit : kFoldBackLimit;
    auto first = face.m_edge.lock();
    if (!first)
        return false;
    std::size_t visited = 0;
    auto a = first;
    for (std::size_t i = 0, limit = StepLimit(face); i < limit && a; ++i) {
        ++visited;
        auto b = a->m_GetNext();
        // A missing next link ends the walk; an edge that is its own next
        // makes the shape invalid.
        if (!b)
            break;
        if (b == a)
            return false;
        const CRealPoint va = a->m_GetVector();
        const CRealPoint vb = b->m_GetVector();
        // An edge without length has no direction, so the corner test is left out for it.
        if (va.m_Length() > 0.0 && vb.m_Length() > 0.0) {
            // The angle between the two edges at their joint: going straight on gives pi, and
            // turning right back gives 0, which falls below either limit.
            const double turn = NormaliseAnglePositive(VectorDirection(va) - VectorDirection(vb) + kPi);
            if (turn < foldBackLimit)
                return false;
        }
        const double dx = std::fabs(va.m_x);
        const double dy = std::fabs(va.m_y);
        // Outside loading, an edge must lie along an axis or leave it by at least 50 units: (3000,
        // 0) and (3000, 50) pass, (3000, 20) fails.
        if (!forLoading && ((dx > kMeshEpsilon && dx < 50.0) || (dy > kMeshEpsilon && dy < 50.0)))
            return false;
        if (b == first)
            break;
        a = b;
    }
    // Fewer than three edges enclose no area.
    return visited >= 3;
}

} // namespace

bool MeshFace::m_CheckEdgeRing() const { return CheckEdgeRing(*this, false); }

bool MeshFace::m_CheckEdgeRingForLoading() const { return CheckEdgeRing(*this, true); }

bool MeshFaceLess(const MeshFace* a, const MeshFace* b)
{
    // Returning false for a face compared with itself is what sorting requires. The order reads
    // the stored polygons, so these must be calculated beforehand; faces with an empty polygon
    // come first.
    if (!a || !b || a == b)
        return false;
    if (a->m_polygon.size() != b->m_polygon.size())
        return a->m_polygon.size() < b->m_polygon.size();
    // The sizes are equal here, so testing one polygon covers both.
    if (!a->m_polygon.empty()) {
        const CRealPoint& pa = a->m_polygon.front();
        const CRealPoint& pb = b->m_polygon.front();
        if (std::fabs(pa.m_x - pb.m_x) >= kMeshEpsilon)
            return pa.m_x < pb.m_x;
        if (std::fabs(pa.m_y - pb.m_y) >= kMeshEpsilon)
            return pa.m_y < pb.m_y;
    }
    // Faces alike: their order in the mesh's face list.
    const Mesh* meshA = a->m_GetMesh();
    // A face that has lost its edge yields no mesh; the other face's mesh then supplies the
    // positions.
    const Mesh* meshB = b->m_GetMesh();
    const Mesh* mesh = meshA ? meshA : meshB;
    if (!mesh)
        return false;
    return mesh->m_IndexOfFace(a) < mesh->m_IndexOfFace(b);
}

// The lines keep the ring order, which CalculateFaceCorners needs to pair each line with its
// neighbours. The edge pointers do not own the edges.
std::vector<FaceEdgeLine> MakeFaceInnerLines(const MeshFace& face, StandardThicknesses thicknesses)
{
    std::vector<FaceEdgeLine> lines;
    for (const auto& edge : face.m_GetEdges())
        lines.push_back({edge->m_GetOffsetLine(thicknesses), edge.get()});
    return lines;
}

void CalculateFaceCorners(const std::vector<FaceEdgeLine>& lines)
{
    const std::size_t n = lines.size();
    for (const auto& line : lines) {
        // Clearing first means that giving up further down leaves no outline points, and
        // m_CalculateFacePolygon answers that with an empty polygon rather than one built from old
        // corners.
        line.m_edge->m_outlinePoints.clear();
        if (line.m_edge->m_GetCurvedWall())
            line.m_edge->m_curvePoints.clear();
    }
    if (n == 0)
        return;
    std::vector<FaceCornerPoint> corners;
    corners.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CRealLine& current = lines[i].m_line;
        const CRealLine& previous = lines[(i + n - 1) % n].m_line;
        // Used as it stands when the two lines are parallel or when this origin is already within
        // 0.5 of the previous line; an intersection is calculated only beyond that.
        CRealPoint corner = current.m_origin;
        if (!AreVectorsParallel(previous.m_direction, current.m_direction)) {
            const CRealPoint d = previous.m_direction;
            const CRealPoint offset = current.m_origin - previous.m_origin;
            double distance;
            if (std::fabs(d.m_x) < kDirectionZero)
                distance = std::fabs(offset.m_x);
            else if (std::fabs(d.m_y) < kDirectionZero)
                distance = std::fabs(offset.m_y);
            else
                distance = std::fabs(offset.m_x * d.m_y - offset.m_y * d.m_x) / d.m_Length();
            if (distance > 0.5 && !current.m_Intersect(previous, corner))
                return;
        }
        corners.push_back({corner, lines[i].m_edge});
    }
    for (std::size_t k = 0; k < n; ++k) {
        MeshEdge& edge = *corners[k].m_edge;
        // Corner k is where line k meets the line before it, so it starts edge k, and corner k + 1
        // ends it. The modulo closes the ring.
        const CRealPoint start = corners[k].m_point;
        const CRealPoint end = corners[(k + 1) % n].m_point;
        // The end is stored before the start; m_CalculateFacePolygon relies on this order.
        edge.m_outlinePoints = {end, start};
        auto wall = edge.m_GetCurvedWall();
        if (!wall) {
            edge.m_curvePoints = edge.m_outlinePoints;
            continue;
        }
        const CRealPoint previous = corners[(k + n - 1) % n].m_point;
        const CRealPoint next = corners[(k + 2) % n].m_point;
        auto [c1, c2] = DefaultCurveControls(CRealLine(start, end - start), CRealLine(previous, start - previous),
                                             CRealLine(end, next - end));
        // The cast below is valid only for this wall kind. Other kinds, and walls whose curve has
        // no sampler, keep the default controls.
        if (wall->m_GetWallKind() == 1) {
            const auto& curve = static_cast<const CNormalWall&>(*wall).m_curve;
            if (curve && curve->m_HasSampler()) {
                c1 = curve->m_control1.m_ApplyReal(c1);
                c2 = curve->m_control2.m_ApplyReal(c2);
            }
        }
        const CRealPoint p0 = start;
        const CRealPoint p1 = start + c1;
        const CRealPoint p2 = end + c2;
        const CRealPoint p3 = end;
        // Turns the four control points into the coefficients of a t^3 + b t^2 + c t + p0. In one
        // dimension, 0, 1, 2, 3 give c = 3, b = 0, a = 0, a steady run from 0 to 3.
        const CRealPoint c = (p1 - p0) * 3.0;
        const CRealPoint b = (p2 - p1) * 3.0 - c;
        const CRealPoint a = p3 - p0 - c - b;
        const std::vector<CRealPoint> samples = SampleRealCubic(a, b, c, p0);
        edge.m_curvePoints.clear();
        edge.m_curvePoints.push_back(end);
        // Samples run from start to end but are stored reversed, like the outline points, with the
        // exact corners in place of the outermost samples. Five samples become end, 3, 2, 1,
        // start. The unsigned index needs at least two samples.
        for (std::size_t s = samples.size() - 2; s >= 1; --s)
            edge.m_curvePoints.push_back(samples[s]);
        edge.m_curvePoints.push_back(start);
    }
}

void MeshFace::m_CalculateFacePolygon()
{
    if (Mesh* mesh = m_GetMesh())
        mesh->m_NoteChanged();
    // Both lists are filled and cleared together: flag i tells whether polygon point i is a curve
    // sample rather than a corner.
    m_polygon.clear();
    m_polygonCurveFlags.clear();
    auto first = m_edge.lock();
    if (!first)
        return;
    // Every edge of the ring is visited once, however many the room has; the
    // mesh's edge count bounds a broken ring.
    auto a = first;
    for (std::size_t visited = 0, limit = StepLimit(*this); visited < limit && a; ++visited) {
        auto b = a->m_GetNext();
        if (!b || a->m_outlinePoints.size() < 2 || b->m_outlinePoints.size() < 2) {
            m_polygon.clear();
            m_polygonCurveFlags.clear();
            return;
        }
        const CRealPoint dA = a->m_outlinePoints[0] - a->m_outlinePoints[1];
        const CRealPoint dB = b->m_outlinePoints[0] - b->m_outlinePoints[1];
        // A joint between parallel edges adds no point, except that the first joint visited is
        // taken whatever its angle.
        if (m_polygon.empty() || !AreVectorsParallel(dA, dB)) {
            if (a->m_GetCurvedWall() && a->m_curvePoints.size() >= 2) {
                // Counting down undoes the reversed storage, so the samples follow the ring; both
                // end points are left out because the corners supply them.
                for (std::size_t i = a->m_curvePoints.size() - 2; i >= 1; --i) {
                    m_polygon.push_back(a->m_curvePoints[i]);
                    m_polygonCurveFlags.push_back(true);
                }
            }
            // The start of the next edge is the corner shared with this one, so the polygon begins
            // at the end of the stored edge, not at its start.
            m_polygon.push_back(b->m_outlinePoints[1]);
            m_polygonCurveFlags.push_back(false);
        }
        if (b == first)
            break;
        a = b;
    }
}

// Point j of the result belongs to point j of the input. The square (0,0), (10,0), (10,10), (0,10)
// moved by 1 has its first side at y = -1 and its last at x = -1, so the first corner becomes (-1,
// -1).
std::vector<CRealPoint> OffsetRealPolygon(const std::vector<CRealPoint>& points, double distance)
{
    const std::size_t n = points.size();
    std::vector<CRealLine> sides;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint d = points[(i + 1) % n] - points[i];
        sides.emplace_back(points[i] + ScaledRealVector(CRealPoint(d.m_y, -d.m_x), distance), d);
    }
    std::vector<CRealPoint> result;
    for (std::size_t j = 0; j < n; ++j) {
        const CRealLine& before = sides[(j + n - 1) % n];
        const CRealLine& side = sides[j];
        CRealPoint crossing;
        // Parallel neighbours have no single crossing; the midpoint between the end of one and the
        // start of the other stands in, which keeps the number of points unchanged.
        if (before.m_Intersect(side, crossing))
            result.push_back(crossing);
        else
            result.push_back((before.m_GetEnd() + side.m_origin) * 0.5);
    }
    return result;
}

StandardThicknesses FaceThicknesses(const MeshFace& face, StandardThicknesses thicknesses)
{
    // The pair was passed by value, so the caller's thicknesses stay as they were.
    if (face.m_IsRoomExternal())
        thicknesses.external = thicknesses.internal;
    return thicknesses;
}

void CalculateFaceGeometry(MeshFace& face, StandardThicknesses thicknesses)
{
    // Must come first, since the polygon is built from the outline and curve points written here.
    CalculateFaceCorners(MakeFaceInnerLines(face, FaceThicknesses(face, thicknesses)));
    face.m_CalculateFacePolygon();
}

} // namespace Tarvex::mesh
