/*
 * Works out what a mesh edge needs from its neighbours: wall distances, inner corners, the wall
 * outline, the link to its opposite and whether it runs straight on. Edges form a ring through
 * m_next, so an edge's end is known through the edge after it, and the one before is looked up
 * through the face. Opposite links are kept on both sides and must be updated together, with the
 * search index told when the mesh holds one. Free functions below pair, order and split edges.
 */
#include <cmath>

#include "core/Angles.h"
#include "core/RealGeometry.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CRoom.h"
#include "model/CWall.h"

namespace Tarvex::mesh {

// Gives the edge's own list by reference, so changes land in it directly;
// Mesh::m_ClearOppositeLinksTo relies on that list to find the links naming an edge it removes.
std::vector<MeshEdge*>& EdgesNamingEdge(MeshEdge& edge) { return edge.m_edgesNamingThis; }

namespace {

// An offset of zero counts as not given and falls back to the defaults, while a negative one
// counts as set.
bool IsSet(double value) { return std::fabs(value) > kMeshEpsilon; }

// The default distance to a wall's outer face on the edge's side.
double SideDefault(const MeshEdge& edge, StandardThicknesses thicknesses)
{
    return edge.m_IsOnExternalFace() ? thicknesses.internal : thicknesses.external;
}

// The edge of the same face that ends at this edge's start.
std::shared_ptr<MeshEdge> PreviousEdge(const MeshEdge& edge)
{
    auto face = edge.m_GetFace();
    return face ? face->m_FindEdgeEndingAtVertex(edge.m_start) : nullptr;
}

} // namespace

std::shared_ptr<MeshVertex> MakeMeshVertex(const CRealPoint& point) { return std::make_shared<MeshVertex>(point); }

// Null when the edge has no mesh or is not in its list, so a newly made edge has no shared pointer
// here until it is listed.
std::shared_ptr<MeshEdge> MeshEdge::m_GetSharedPtr() const
{
    if (!m_mesh)
        return nullptr;
    if (m_mesh->m_searchIndex)
        return m_mesh->m_searchIndex->m_GetShared(this);
    for (const auto& edge : m_mesh->m_edges)
        if (edge.get() == this)
            return edge;
    return nullptr;
}

bool MeshEdge::m_IsOnExternalFace() const
{
    auto face = m_GetFace();
    return face && face->m_IsRoomExternal();
}

std::shared_ptr<CWall> MeshEdge::m_GetCurvedWall() const
{
    auto wall = m_wall.lock();
    return wall && wall->m_IsCurved() ? wall : nullptr;
}

bool MeshEdge::m_IsNearPoint(const CRealPoint& point, double tolerance, double margin) const
{
    const CRealPoint start = m_GetStartPoint();
    // Without a margin, a point close to the start is accepted by plain distance before the
    // segment test is asked.
    if (margin < kMeshEpsilon && (point - start).m_Length() < tolerance)
        return true;
    return CRealLine(start, m_GetVector()).m_IsNearSegment(point, tolerance, margin);
}

// The distance from the edge to its inner face. With thicknesses of 100 internal and 300 external
// and no offsets set, a room edge gets 50; an external-face edge opposite it takes that edge's
// m_GetOffsets, 300 - 50 = 250, so the two sides together make 300.
double MeshEdge::m_GetWallThickness(StandardThicknesses thicknesses) const
{
    if (IsSet(m_innerOffset))
        return m_innerOffset;
    if (m_IsOnExternalFace()) {
        auto opposite = m_GetOpposite();
        if (opposite && !opposite->m_IsOnExternalFace())
            return opposite->m_GetOffsets(thicknesses);
    }
    return thicknesses.internal * 0.5;
}

double MeshEdge::m_GetOffsets(StandardThicknesses thicknesses) const
{
    // A set outer offset is where the wall's outer face lies, as the outline
    // draws it.
    if (IsSet(m_outerOffset))
        return m_outerOffset;
    const double outer = SideDefault(*this, thicknesses);
    // A set inner offset replaces the internal thickness before halving: with an external default
    // of 300 and an inner offset of 120 the result is 300 - 60 = 240.
    const double inner = IsSet(m_innerOffset) ? m_innerOffset : thicknesses.internal;
    return outer - inner * 0.5;
}

CRealLine MeshEdge::m_GetOffsetLine(StandardThicknesses thicknesses) const
{
    const CRealPoint v = m_GetVector();
    // The normal points left of the edge's direction, (0, 1) for an edge along (1, 0);
    // m_CalculateOutline steps the opposite way to reach the outer side.
    return CRealLine(m_GetStartPoint() + ScaledRealVector(CRealPoint(-v.m_y, v.m_x), m_GetWallThickness(thicknesses)),
                     v);
}

CRealPoint MeshEdge::m_GetInnerStartCorner(StandardThicknesses thicknesses) const
{
    return m_GetInnerStartCornerAfter(PreviousEdge(*this).get(), thicknesses);
}

CRealPoint MeshEdge::m_GetInnerStartCornerAfter(const MeshEdge* previous, StandardThicknesses thicknesses) const
{
    const CRealLine line = m_GetOffsetLine(thicknesses);
    if (!previous)
        return line.m_origin;
    CRealPoint corner;
    // Where two offset lines meet is the corner: an edge leaving (0, 0) along x after one coming
    // down the y axis, both 50 thick, gives (50, 50). Lines that do not meet fall back to this
    // edge's own offset start.
    if (line.m_Intersect(previous->m_GetOffsetLine(thicknesses), corner))
        return corner;
    return line.m_origin;
}

bool MeshEdge::m_SharesVertexWith(const MeshEdge& other) const
{
    // Vertices are compared as objects, not by position. A missing end is null and is kept out of
    // the comparisons, or two edges without ends would seem to share one.
    const MeshVertex* end = m_GetEndVertex();
    const MeshVertex* otherEnd = other.m_GetEndVertex();
    return m_start == other.m_start || (otherEnd && m_start == otherEnd) || (end && other.m_start == end)
        || (end && end == otherEnd);
}

void MeshEdge::m_DropStaleOpposite()
{
    if (m_mesh)
        m_mesh->m_NoteChanged();
    auto opposite = m_GetOpposite();
    if (!opposite)
        return;
    const bool listed = m_mesh
        && (m_mesh->m_searchIndex ? m_mesh->m_searchIndex->m_IsListed(opposite.get())
                                  : m_mesh->m_IndexOfEdge(opposite.get()) < m_mesh->m_edges.size());
    // An edge without a mesh has nothing to be listed in, so its link goes too. Two edges without
    // faces also count as being on the same face. Only this side is cleared; the other edge keeps
    // its own link.
    if (!listed || opposite->m_GetFace() == m_GetFace()) {
        m_opposite.reset();
        if (m_mesh && m_mesh->m_searchIndex)
            m_mesh->m_searchIndex->m_NoteLinkChange();
    }
}

bool MeshEdge::m_UpdateOpposite()
{
    if (m_mesh)
        m_mesh->m_NoteChanged();
    m_DropStaleOpposite();
    bool result = false;
    if (auto opposite = m_GetOpposite()) {
        // Ends still matching crosswise mean the pair holds, and no search is needed.
        if (opposite->m_start == m_GetEndVertex() && opposite->m_GetEndVertex() == m_start)
            return false;
        // The former partner must lose its link before it searches for itself: with none left it
        // skips this branch, so the recursion goes one level deep.
        opposite->m_opposite.reset();
        if (m_mesh && m_mesh->m_searchIndex)
            m_mesh->m_searchIndex->m_NoteLinkChange();
        result = opposite->m_UpdateOpposite();
    }
    std::shared_ptr<MeshEdge> found;
    if (m_mesh) {
        // The twin starts at this edge's end.
        const MeshVertex* end = m_GetEndVertex();
        const auto face = m_GetFace();
        // The box only narrows the search; the vertex and face tests decide.
        const MeshBox box = MeshBox::Around(m_GetEndPoint(), 1.0);
        found = m_mesh->m_FindFirstEdge(&box, [&](const MeshEdge& edge) {
            return edge.m_start == end && edge.m_GetEndVertex() == m_start && edge.m_GetFace() != face;
        });
    }
    if (found) {
        auto foundOpposite = found->m_GetOpposite();
        // A twin still naming some other edge is turned to this one, so that it does not stay tied
        // to a former partner.
        if (foundOpposite && foundOpposite.get() != this) {
            found->m_opposite = m_GetSharedPtr();
            result = true;
        }
    }
    if (m_GetOpposite() != found) {
        m_opposite = found;
        result = true;
    }
    return result;
}

// InvalidEdgeAt takes the next edge for superfluous when this is true, so loosening it makes the
// clean-up merge more edges. Two edges with nothing across them count as having the same
// neighbour. With equal offsets, a bend of 3 degrees still continues, one of 6 does not.
bool MeshEdge::m_ContinuesStraightIntoNext() const
{
    auto next = m_GetNext();
    if (!next)
        return false;
    auto acrossThis = m_GetOpposite();
    auto acrossNext = next->m_GetOpposite();
    auto faceThis = acrossThis ? acrossThis->m_GetFace() : nullptr;
    auto faceNext = acrossNext ? acrossNext->m_GetFace() : nullptr;
    return faceThis == faceNext && std::fabs(m_innerOffset - next->m_innerOffset) < kMeshEpsilon
        && DirectionsAgree(MeshEdgeDirection(*this), MeshEdgeDirection(*next), kFiveDegrees);
}

// Both the edge and its opposite must stand alone in their rings; a neighbour within one degree on
// either side of the wall is enough to fail.
bool MeshEdge::m_IsSeparateSideOnBothFaces() const
{
    auto opposite = m_GetOpposite();
    if (!opposite)
        return false;
    auto continues = [](const MeshEdge& reference) {
        const double direction = MeshEdgeDirection(reference);
        auto next = reference.m_GetNext();
        if (next && DirectionsAgree(MeshEdgeDirection(*next), direction, kOneDegree))
            return true;
        auto previous = PreviousEdge(reference);
        return previous && DirectionsAgree(MeshEdgeDirection(*previous), direction, kOneDegree);
    };
    return !continues(*this) && !continues(*opposite);
}

bool MeshEdge::m_IsSeparateOutsideEdge() const
{
    const double direction = MeshEdgeDirection(*this);
    auto runsOn = [direction](const std::shared_ptr<MeshEdge>& neighbour) {
        // A neighbour with an opposite does not count even if it is in line, so the edge is still
        // separate where the outside wall runs on as a wall between two faces.
        return neighbour && !neighbour->m_GetOpposite()
            && DirectionsAgree(MeshEdgeDirection(*neighbour), direction, kOneDegree);
    };
    return !runsOn(m_GetNext()) && !runsOn(PreviousEdge(*this));
}

void MeshEdge::m_ClearOutlinePoints()
{
    if (m_mesh)
        m_mesh->m_NoteChanged();
    m_outlinePoints.clear();
    m_outlinePoints.reserve(4);
}

void MeshEdge::m_CalculateOutline(StandardThicknesses thicknesses)
{
    if (m_mesh)
        m_mesh->m_NoteChanged();
    // Needs exactly the inner end corner and the inner start corner, in that order. The outer
    // start and end are appended, giving a closed walk of four points; a second call finds four
    // and changes nothing until the points are cleared and refilled.
    if (m_outlinePoints.size() != 2)
        return;
    const bool curved = m_GetCurvedWall() != nullptr;
    auto opposite = m_GetOpposite();
    if (opposite && opposite->m_outlinePoints.size() >= 2) {
        // The opposite runs the other way, so its end corner comes first and lies at this edge's
        // start, which keeps the walk in order.
        m_outlinePoints.push_back(opposite->m_outlinePoints[0]);
        m_outlinePoints.push_back(opposite->m_outlinePoints[1]);
        if (curved) {
            // The opposite's own samples run from this edge's start to its
            // end; once the opposite is completed they are the first half of
            // its list.
            const auto& points = opposite->m_curvePoints;
            const std::size_t own = opposite->m_outlinePoints.size() == 2 ? points.size() : points.size() / 2;
            m_curvePoints.insert(m_curvePoints.end(), points.begin(), points.begin() + static_cast<long>(own));
        }
    } else {
        const double inner = m_GetWallThickness(thicknesses);
        // With no outer offset the total comes to the side default whatever the inner part: 50 +
        // (300 - 50) = 300. The step is measured from the inner corners, hence the sum.
        const double outer = IsSet(m_outerOffset) ? m_outerOffset : SideDefault(*this, thicknesses) - inner;
        const double total = inner + outer;
        const CRealPoint v = m_GetVector();
        const CRealPoint n = ScaledRealVector(CRealPoint(v.m_y, -v.m_x), total);
        const CRealPoint endCorner = m_outlinePoints[0];
        const CRealPoint startCorner = m_outlinePoints[1];
        m_outlinePoints.push_back(startCorner + n);
        m_outlinePoints.push_back(endCorner + n);
        if (curved) {
            // The outer samples are taken before anything is appended, since they derive from the
            // inner ones alone, and are added in reverse so that the curve returns from start to
            // end.
            std::vector<CRealPoint> outerSamples = OffsetPolylineCorners(m_curvePoints, total);
            m_curvePoints.push_back(startCorner + n);
            m_curvePoints.insert(m_curvePoints.end(), outerSamples.rbegin(), outerSamples.rend());
            m_curvePoints.push_back(endCorner + n);
        }
    }
    if (!curved)
        m_curvePoints = m_outlinePoints;
}

// Tests direction, length and face only, not position, so callers must pass edges already known to
// lie near. If either edge is shorter than 500 the pair may be up to five degrees off: 3 degrees
// passes at a length of 400, but not when both are 800 long.
bool IsOppositeCandidate(const MeshEdge& candidate, const MeshEdge& edge)
{
    const double length = edge.m_GetLength();
    if (length < kMeshEpsilon || candidate.m_GetFace() == edge.m_GetFace())
        return false;
    const double wanted = NormaliseAngle(MeshEdgeDirection(edge) + kPi);
    const bool shortPair = length < 500.0 || candidate.m_GetLength() < 500.0;
    return DirectionsAgree(MeshEdgeDirection(candidate), wanted, shortPair ? kFiveDegrees : kOneDegree);
}

std::shared_ptr<MeshEdge> FindOppositeCandidate(const std::vector<std::shared_ptr<MeshEdge>>& edges,
                                                const MeshEdge& edge)
{
    // The first match wins, not the best aligned, so the order of the list matters.
    for (const auto& candidate : edges)
        if (IsOppositeCandidate(*candidate, edge))
            return candidate;
    return nullptr;
}

bool MeshEdgeLess(const MeshEdge& a, const MeshEdge& b)
{
    const double values[2][4]
        = {{a.m_GetStartPoint().m_x, a.m_GetStartPoint().m_y, a.m_GetEndPoint().m_x, a.m_GetEndPoint().m_y},
           {b.m_GetStartPoint().m_x, b.m_GetStartPoint().m_y, b.m_GetEndPoint().m_x, b.m_GetEndPoint().m_y}};
    for (int i = 0; i < 4; ++i) {
        // Coordinates closer than the tolerance tie and the next one decides: (0, 0) to (5, 0)
        // comes before (0, 0) to (7, 0) by the end's x.
        if (std::fabs(values[0][i] - values[1][i]) < kMeshEpsilon)
            continue;
        return values[0][i] < values[1][i];
    }
    return false;
}

// The edge keeps the part up to the distance and the returned edge takes the rest: 300 along a
// length of 1000 leaves 300 and 700. Null when there is an opposite, whose side would need the
// same split, or no mesh.
std::shared_ptr<MeshEdge> SplitOutsideEdgeAtDistance(MeshFace& face, MeshEdge& edge, double distance,
                                                     StandardThicknesses)
{
    if (edge.m_GetOpposite() || !edge.m_mesh)
        return nullptr;
    Mesh& mesh = *edge.m_mesh;
    const CRealPoint point = edge.m_GetStartPoint() + ScaledRealVector(edge.m_GetVector(), distance);
    auto vertex = mesh.m_AddVertex(point);
    auto split = std::make_shared<MeshEdge>(&mesh);
    split->m_start = vertex.get();
    // Must be read before edge.m_next is redirected below, or the rest of the ring would be lost.
    split->m_next = edge.m_next;
    // The shared owner of the face is needed for the link; a face not in the mesh's list leaves
    // the new edge without one.
    for (const auto& f : mesh.m_faces)
        if (f.get() == &face)
            split->m_face = f;
    split->m_innerOffset = edge.m_innerOffset;
    split->m_outerOffset = edge.m_outerOffset;
    vertex->m_edge = split;
    edge.m_next = split;
    mesh.m_edges.push_back(split);
    if (mesh.m_searchIndex) {
        mesh.m_searchIndex->m_EdgeAdded(split);
        // The old edge now ends at the new vertex, so its entry has to be refreshed as well.
        mesh.m_searchIndex->m_EdgeChanged(&edge);
    }
    return split;
}

// The edge knows its mesh but is not in the mesh's list; the caller has to add it.
std::shared_ptr<MeshEdge> MakeMeshEdge(Mesh& mesh) { return std::make_shared<MeshEdge>(&mesh); }

} // namespace Tarvex::mesh
