// The validity test of a mesh and the search that finds or makes opposite
// edges where two faces share a wall.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <stdexcept>

#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"
#include "mesh/Mesh.h"
#include "mesh/FaceOverlap.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"

namespace Tarvex::mesh {

namespace {

// Perpendicular distance of an edge lying along another, and the distance
// its ends keep from the other's ends.
constexpr double kAlongDistance = 90.0;
constexpr double kEndClearance = 100.0;
constexpr double kNearPointDistance = 99.0;
constexpr double kNearPointMargin = 0.5;
constexpr int kSearchRounds = 10;

bool SamePoint(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) < kMeshEpsilon && std::fabs(a.m_y - b.m_y) < kMeshEpsilon;
}

void LinkOpposites(const std::shared_ptr<MeshEdge>& a, const std::shared_ptr<MeshEdge>& b)
{
    a->m_opposite = b;
    b->m_opposite = a;
}

// Edges of the list whose ends lie along the line within the bounds the
// containment tests share: a > 100, a <= len(line) - 100, b < len(line),
// a > len(inner) - 100, a > b and b > 100.
bool LiesBackAlong(const CRealLine& line, const CRealPoint& start, const CRealPoint& end, double innerLength)
{
    const double length = line.m_Length();
    const double a = line.m_DistanceAlong(start);
    const double b = line.m_DistanceAlong(end);
    return a > kEndClearance && a <= length - kEndClearance && b < length && a > innerLength - kEndClearance && a > b
        && b > kEndClearance;
}

// An edge of another face that runs back along the edge and passes the
// point with both its ends clear of it.
std::shared_ptr<MeshEdge> FindEdgePassing(Mesh& mesh, const MeshEdge& edge, const CRealPoint& point)
{
    const auto face = edge.m_GetFace();
    const CRealPoint back = edge.m_GetStartPoint() - edge.m_GetEndPoint();
    // The face is compared last: the geometry rules out most edges.
    return mesh.m_FindFirstEdgeNearPoint(point, kNearPointDistance, kNearPointMargin, [&](const MeshEdge& candidate) {
        if (&candidate == &edge || !candidate.m_start || !candidate.m_GetEndVertex())
            return false;
        const CRealPoint start = candidate.m_GetStartPoint();
        const CRealPoint end = candidate.m_GetEndPoint();
        if (!AreVectorsSameDirection(end - start, back))
            return false;
        return (start - point).m_Length() > kEndClearance && (end - point).m_Length() > kEndClearance
            && candidate.m_GetFace() != face;
    });
}

// Reach of the opposite searches around an edge: the along searches take
// the along distance and a unit, the passing searches the near distance, its
// margin and a unit; with a unit to spare.
constexpr double kOppositeSearchReach = kNearPointDistance + kNearPointMargin + 2.0;
// Every phase of the opposite search takes an edge running back along the
// edge: within five degrees (the candidates at its vertices) or within three
// (the along and passing searches, whose direction tests of edges a unit long
// or more allow no more). Edges ten degrees or more from running back are
// ruled out; so are none shorter than a unit.
constexpr double kRunsBackCosine = 0.98480775301220802; // cos(10 degrees)
// Each phase's edge also lies beside the edge for part of its length: seen
// along the edge, it overlaps the edge's span by nearly a unit at least (an
// edge a unit long or more ending at the edge's start or starting at its
// end, or lying inside it), by nearly the edge's length (holding it), or by
// eight units or the edge's length (passing an end with both its ends clear
// of it). Edges that overlap by half a unit or less, such as an edge in line
// that only meets the edge at an end, are ruled out.
constexpr double kLeastOverlap = 0.5;
// And each phase's edge comes near the edge's line: a point of it lies on the
// line (a shared vertex), within the along distance of it, or within the near
// distance of the edge's start or end. An edge whose ends both lie on one
// side of the line, this much or more away, lies that far away all along and
// is ruled out (such as the edge of a room whose wall the room shares, which
// lies a wall's thickness away).
constexpr double kBesideDistance = kNearPointDistance + 0.5;

// False only when no edge near the edge, within the reach of every phase of
// the opposite search, runs back along it beside it and near its line: no
// phase can then find or change anything. Through the build's edge index
// only; without one, true.
bool OppositeSearchMayFind(const Mesh& mesh, const CRealPoint& s, const CRealPoint& t)
{
    if (!mesh.m_searchIndex)
        return true;
    const CRealPoint vector = t - s;
    const double length = vector.m_Length();
    if (!(length >= 1.0))
        return true;
    const MeshBox box = MeshBox::Spanning(s, t).m_Widened(kOppositeSearchReach);
    const auto along
        = [&](const CRealPoint& offset) { return (offset.m_x * vector.m_x + offset.m_y * vector.m_y) / length; };
    return mesh.m_searchIndex->m_AnyEdgeMeeting(box, [&](const MeshEdge& candidate) {
        const CRealPoint start = candidate.m_GetStartPoint();
        const CRealPoint other = candidate.m_GetEndPoint() - start;
        const double otherLength = other.m_Length();
        if (!(otherLength >= 1.0))
            return true;
        const double dot = vector.m_x * other.m_x + vector.m_y * other.m_y;
        if (dot > -kRunsBackCosine * length * otherLength)
            return false;
        const double from = along(start - s);
        const double to = from + along(other);
        if (!std::isfinite(from) || !std::isfinite(to))
            return true;
        const double overlap = std::min(std::max(from, to), length) - std::max(std::min(from, to), 0.0);
        if (overlap <= kLeastOverlap)
            return false;
        const auto across
            = [&](const CRealPoint& offset) { return (vector.m_x * offset.m_y - vector.m_y * offset.m_x) / length; };
        const double startAcross = across(start - s);
        const double endAcross = across(start + other - s);
        return !((startAcross >= kBesideDistance && endAcross >= kBesideDistance)
                 || (startAcross <= -kBesideDistance && endAcross <= -kBesideDistance));
    });
}

// For each polygon, the later polygons (by position, ascending) whose
// bounding boxes share an area with its own. Two polygons whose boxes share
// none (they lie apart or touch along a line, as faces across a shared edge
// do) lie on two sides of a line, and so do their clipper paths: rounding to
// the integer paths keeps the order of coordinates. Such a later polygon
// changes the fill of the later ones only beyond that line, so the face's
// intersection with them gains or loses no area by it. The pairs are found
// through a grid of cells about the size of an average box (each box widened
// by a unit there), so that each polygon is compared with its neighbours
// only.
std::vector<std::vector<std::size_t>> LaterFacesWithMeetingBoxes(const std::vector<std::vector<CRealPoint>>& polygons)
{
    struct Box {
        double left, top, right, bottom;
        bool empty;
    };
    // Each polygon's box, and the same widened by a unit for the grid.
    std::vector<FaceArea> areas;
    std::vector<Box> boxes;
    areas.reserve(polygons.size());
    boxes.reserve(polygons.size());
    double sizes = 0.0;
    std::size_t counted = 0;
    for (const auto& polygon : polygons) {
        const FaceArea area = FaceArea::Of(polygon);
        Box box{0, 0, 0, 0, area.m_empty};
        if (!area.m_empty) {
            box = {area.m_left - 1.0, area.m_top - 1.0, area.m_right + 1.0, area.m_bottom + 1.0, false};
            if (area.m_finite) {
                sizes += std::max(box.right - box.left, box.bottom - box.top);
                ++counted;
            }
        }
        boxes.push_back(box);
        areas.push_back(area);
    }
    auto shareArea = [](const FaceArea& a, const FaceArea& b) { return a.m_SharesAreaWith(b); };
    std::vector<std::vector<std::size_t>> later(polygons.size());
    // Boxes spanning too many cells (or no finite number) are compared with
    // every other box instead.
    constexpr double kMaxCellsAcross = 64.0;
    const double cell = counted == 0 ? 1.0 : std::max(1.0, sizes / static_cast<double>(counted));
    std::vector<std::size_t> wide;
    std::unordered_map<uint64_t, std::vector<std::size_t>> grid;
    auto cellOf = [cell](double value) { return static_cast<int64_t>(std::floor(value / cell)); };
    auto key = [](int64_t x, int64_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (box.empty)
            continue;
        if (!std::isfinite(box.left) || (box.right - box.left) / cell > kMaxCellsAcross
            || (box.bottom - box.top) / cell > kMaxCellsAcross || std::fabs(box.left / cell) > 1e9
            || std::fabs(box.right / cell) > 1e9 || std::fabs(box.top / cell) > 1e9
            || std::fabs(box.bottom / cell) > 1e9) {
            wide.push_back(i);
            continue;
        }
        for (int64_t x = cellOf(box.left); x <= cellOf(box.right); ++x)
            for (int64_t y = cellOf(box.top); y <= cellOf(box.bottom); ++y)
                grid[key(x, y)].push_back(i);
    }
    auto addPair = [&](std::size_t a, std::size_t b) {
        if (a == b || !shareArea(areas[a], areas[b]))
            return;
        later[std::min(a, b)].push_back(std::max(a, b));
    };
    for (const auto& [cellKey, members] : grid)
        for (std::size_t a = 0; a < members.size(); ++a)
            for (std::size_t b = a + 1; b < members.size(); ++b)
                addPair(members[a], members[b]);
    for (std::size_t w : wide)
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (i != w && (i > w || std::find(wide.begin(), wide.end(), i) == wide.end()))
                addPair(w, i);
    for (auto& list : later) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return later;
}

// The counts of a sound mesh: with vertices, it has edges and faces; without,
// no edges unless it has faces.
bool HasListsOfASoundMesh(const Mesh& mesh)
{
    if (mesh.m_vertices.empty())
        return mesh.m_edges.empty() || !mesh.m_faces.empty();
    return !mesh.m_faces.empty() && !mesh.m_edges.empty();
}

} // namespace

CRealPoint OverlapTestOrigin(const Mesh& mesh)
{
    return mesh.m_vertices.empty() ? CRealPoint() : mesh.m_vertices.front()->m_point;
}

FaceArea FaceArea::Of(const std::vector<CRealPoint>& polygon)
{
    FaceArea area;
    if (polygon.empty())
        return area;
    const CRealPoint& front = polygon.front();
    area = {front.m_x, front.m_y, front.m_x, front.m_y, false, true};
    for (const CRealPoint& p : polygon) {
        area.m_finite = area.m_finite && std::isfinite(p.m_x) && std::isfinite(p.m_y);
        area.m_left = std::min(area.m_left, p.m_x);
        area.m_right = std::max(area.m_right, p.m_x);
        area.m_top = std::min(area.m_top, p.m_y);
        area.m_bottom = std::max(area.m_bottom, p.m_y);
    }
    if (!area.m_finite) {
        area.m_left = area.m_top = -std::numeric_limits<double>::infinity();
        area.m_right = area.m_bottom = std::numeric_limits<double>::infinity();
    }
    return area;
}

bool PolygonsDoNotOverlap(const std::vector<std::vector<CRealPoint>>& polygons, const CRealPoint& origin)
{
    // Each face is intersected with the non-zero fill of the later faces, a
    // new clipper per face. A later face whose bounding box does not meet the
    // face's own adds no winding inside that box, so only the later faces
    // whose boxes meet it are added, in their order: the answer is the same.
    const std::vector<std::vector<std::size_t>> later = LaterFacesWithMeetingBoxes(polygons);
    try {
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            // Every face is taken to the integer paths, the last too: a face
            // beyond their range is found whatever its neighbours. A face
            // without later faces to meet needs no clipper for that, only
            // the test its conversion makes.
            const std::vector<std::size_t>& faces = later[i];
            if (SubjectMeetsLaterFaces(polygons[i], faces.size(),
                                       [&](std::size_t k) -> const std::vector<CRealPoint>& {
                                           return polygons[faces[k]];
                                       },
                                       origin))
                return false;
        }
    } catch (const std::out_of_range&) {
        std::cerr << "Mesh overlap test: the floor is too wide for the integer paths; the mesh counts as invalid\n";
        return false;
    }
    return true;
}

bool Mesh::m_IsValid() const
{
    if (!HasListsOfASoundMesh(*this))
        return false;
    if (!m_CheckFacesAreSound())
        return false;
    for (const auto& outline : m_outlines)
        if (outline.m_outerCorners.empty())
            return false;
    return true;
}

bool Mesh::m_IsValidByWholeCheck() const
{
    if (!HasListsOfASoundMesh(*this))
        return false;
    if (!m_CheckFacesDoNotOverlap())
        return false;
    if (!CheckFaceEdgesAreValid())
        return false;
    for (const auto& outline : m_outlines)
        if (outline.m_outerCorners.empty())
            return false;
    return true;
}

bool Mesh::CheckFaceEdgesAreValid() const
{
    for (const auto& face : m_faces)
        if (!face->m_CheckEdgeRing())
            return false;
    return true;
}

bool Mesh::m_CheckFacesDoNotOverlap() const
{
    if (m_faces.size() < 2)
        return true;
    // Relative to a vertex of the mesh, so that a floor far from the plan's
    // origin is tested like one near it.
    std::vector<std::vector<CRealPoint>> polygons;
    polygons.reserve(m_faces.size());
    for (const auto& face : m_faces)
        polygons.push_back(face->m_GetVertexPoints());
    return PolygonsDoNotOverlap(polygons, OverlapTestOrigin(*this));
}

bool Mesh::m_CalculateOpposites(MeshFace* face)
{
    // The searches of the pass over every face look at the edges near each
    // edge through an edge index, kept while the pass runs (the edits the
    // searches make keep it up to date); a build's own index serves as it is.
    const ScopedMeshSearchIndex index(*this);
    bool changed = m_CalculateOppositesForFace(face);
    if (m_faces.size() >= 2)
        for (std::size_t i = 0; i < m_faces.size(); ++i)
            if (auto other = m_faces[i]; other.get() != face)
                changed = m_CalculateOppositesForFace(other.get()) || changed;
    return changed;
}

bool Mesh::m_CalculateOppositesForFace(MeshFace* face)
{
    if (!face)
        return false;
    auto first = face->m_edge.lock();
    if (!first)
        return false;
    bool changed = false;
    const std::size_t limit = m_edges.size() + 1;
    auto edge = first;
    for (std::size_t step = 0; edge && step < limit; ++step) {
        // An edge without an opposite that no edge near it runs back along
        // has no twin either (a twin runs back along all of it): its twin
        // search would change nothing, and every search after it would find
        // nothing.
        const MeshVertex* end = edge->m_GetEndVertex();
        const bool nothingToFind = edge->m_mesh == this && edge->m_start && end && !edge->m_GetOpposite()
            && !OppositeSearchMayFind(*this, edge->m_start->m_point, end->m_point);
        if (!nothingToFind) {
            if (edge->m_UpdateOpposite())
                changed = true;
            for (int round = 0; round < kSearchRounds && !edge->m_GetOpposite(); ++round) {
                if (!CalculateOppositesForEdge(*this, *edge))
                    break;
                edge->m_UpdateOpposite();
                changed = true;
            }
        }
        auto next = edge->m_GetNext();
        if (!next || next == first || next == edge)
            break;
        edge = next;
    }
    return changed;
}

std::vector<std::shared_ptr<MeshEdge>> Mesh::m_FindEdgesContainedIn(const MeshEdge& edge) const
{
    if (!edge.m_GetNext())
        return {};
    const CRealLine line(edge.m_GetStartPoint(), edge.m_GetVector());
    // Both ends of such an edge lie within the along distance of the edge.
    const MeshBox box = MeshBox::Spanning(edge.m_GetStartPoint(), edge.m_GetEndPoint()).m_Widened(kAlongDistance + 1.0);
    // The start's distance first: it needs no link followed.
    return m_FindEdges(&box, [&line](const MeshEdge& other) {
        const CRealPoint start = other.m_GetStartPoint();
        if (line.m_OffsetFromLine(start).m_Length() >= kAlongDistance)
            return false;
        if (!other.m_GetNext())
            return false;
        const CRealPoint end = other.m_GetEndPoint();
        const CRealPoint vector = end - start;
        if (!AreVectorsParallel(vector, line.m_direction))
            return false;
        return LiesBackAlong(line, start, end, vector.m_Length());
    });
}

std::vector<MeshEdge*> Mesh::m_FindEdgesContaining(const MeshEdge& edge) const
{
    std::vector<MeshEdge*> result;
    if (!edge.m_GetNext())
        return result;
    const auto face = edge.m_GetFace();
    const CRealPoint start = edge.m_GetStartPoint();
    const CRealPoint end = edge.m_GetEndPoint();
    const CRealPoint vector = edge.m_GetVector();
    const double length = edge.m_GetLength();
    // Such an edge passes within the along distance of the edge's start.
    const MeshBox box = MeshBox::Around(start, kAlongDistance + 1.0);
    // The face is compared last: the geometry rules out most edges.
    const auto contains = [&](const MeshEdge& other) {
        if (!other.m_GetNext())
            return false;
        const CRealLine line(other.m_GetStartPoint(), other.m_GetVector());
        if (line.m_OffsetFromLine(start).m_Length() >= kAlongDistance)
            return false;
        if (!AreVectorsParallel(vector, line.m_direction))
            return false;
        return LiesBackAlong(line, start, end, length) && other.m_GetFace() != face;
    };
    for (const auto& other : m_FindEdges(&box, contains))
        result.push_back(other.get());
    return result;
}

bool CalculateOppositesForEdge(Mesh& mesh, MeshEdge& edgeRef)
{
    auto edge = edgeRef.m_GetSharedPtr();
    if (!edge || !edge->m_GetNext() || !edge->m_start)
        return false;
    MeshVertex* s = edge->m_start;
    MeshVertex* t = edge->m_GetEndVertex();
    if (!t)
        return false;
    // Most edges searched have no edge of another face along them (the
    // floor's outside walls): one look rules out every phase.
    if (!OppositeSearchMayFind(mesh, s->m_point, t->m_point))
        return false;
    // Candidates of a broken ring (no start, no next) are never split at.
    auto whole = [](const std::shared_ptr<MeshEdge>& e) { return e && e->m_start && e->m_GetEndVertex(); };

    // Phase A: an edge of another face ending at S.
    if (auto c = mesh.m_FindFirstEdgeAtVertex(
            s, [&](const MeshEdge& e) { return e.m_GetEndVertex() == s && IsOppositeCandidate(e, *edge); });
        whole(c)) {
        if (edge->m_GetLength() > c->m_GetLength()) {
            auto cFace = c->m_GetFace();
            auto previous = cFace ? cFace->m_FindEdgeEndingAtVertex(c->m_start) : nullptr;
            if (!previous)
                return false;
            if (SamePoint(c->m_GetEndPoint(), s->m_point) && SamePoint(previous->m_GetStartPoint(), t->m_point)) {
                // C's face already reaches from T to S over its previous
                // edge and C: C goes and the previous edge runs T to S.
                mesh.m_RemoveEdge(c);
                LinkOpposites(previous, edge);
                return true;
            }
            mesh.m_SplitEdgeAtVertex(*edge, c->m_start);
            if (auto across = c->m_GetOpposite())
                across->m_opposite.reset();
            LinkOpposites(c, edge);
            return true;
        }
        auto following = edge->m_GetNext();
        if (following->m_GetNext() && SamePoint(following->m_GetEndPoint(), c->m_GetStartPoint())
            && SamePoint(c->m_GetEndPoint(), s->m_point)) {
            // This face reaches from S to C's start over E and its next
            // edge: the next edge goes and E runs to C's start.
            mesh.m_RemoveEdge(following);
            return true;
        }
        auto made = mesh.m_SplitEdgeAtVertex(*c, t);
        LinkOpposites(made, edge);
        return true;
    }

    // Phase B: an edge of another face starting at T.
    if (auto c = mesh.m_FindFirstEdgeAtVertex(
            t, [&](const MeshEdge& e) { return e.m_start == t && IsOppositeCandidate(e, *edge); });
        whole(c)) {
        if (edge->m_GetLength() <= c->m_GetLength()) {
            mesh.m_SplitEdgeAtVertex(*c, s);
            LinkOpposites(c, edge);
            return true;
        }
        auto made = mesh.m_SplitEdgeAtVertex(*edge, c->m_GetEndVertex());
        LinkOpposites(made, c);
        edge->m_opposite.reset();
        return true;
    }

    bool result = false;

    // Phase C: edges of the mesh lying back along E with both ends inside it.
    auto inside = mesh.m_FindEdgesContainedIn(*edge);
    if (!inside.empty()) {
        result = true;
        const CRealLine line(s->m_point, edge->m_GetVector());
        std::stable_sort(inside.begin(), inside.end(), [&](const auto& a, const auto& b) {
            return line.m_DistanceAlong(a->m_GetStartPoint()) < line.m_DistanceAlong(b->m_GetStartPoint());
        });
        auto face = edge->m_GetFace();
        for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
            const auto& x = *it;
            MeshVertex* u = x->m_start;
            MeshVertex* w = x->m_GetEndVertex();
            if (!face || !u || !w)
                continue;
            if (!face->m_FindEdgeStartingAtVertex(u))
                mesh.m_SplitEdgeAtVertex(*edge, u);
            if (!face->m_FindEdgeStartingAtVertex(w)) {
                auto made = mesh.m_SplitEdgeAtVertex(*edge, w);
                LinkOpposites(made, x);
            }
        }
        if (edge->m_GetOpposite())
            return result;
    }

    // Phase D: edges of other faces that E lies inside.
    const auto containing = mesh.m_FindEdgesContaining(*edge);
    if (!containing.empty()) {
        result = true;
        for (auto it = containing.rbegin(); it != containing.rend(); ++it) {
            MeshEdge& x = **it;
            mesh.m_SplitEdgeAtVertex(x, s);
            auto made = mesh.m_SplitEdgeAtVertex(x, t);
            LinkOpposites(made, edge);
        }
        if (edge->m_GetOpposite())
            return result;
    }

    // Phase E: an edge of another face passing S.
    if (auto x = FindEdgePassing(mesh, *edge, s->m_point)) {
        auto x2 = mesh.m_SplitEdgeAtVertex(*x, s);
        LinkOpposites(x, edge);
        x2->m_UpdateOpposite();
        if (t != x->m_start) {
            auto made = mesh.m_SplitEdgeAtVertex(*edge, x->m_start);
            made->m_UpdateOpposite();
        }
        return true;
    }

    // Phase F: an edge of another face passing T.
    if (auto x = FindEdgePassing(mesh, *edge, t->m_point)) {
        MeshVertex* v = x->m_GetEndVertex();
        auto x2 = mesh.m_SplitEdgeAtVertex(*x, t);
        auto e2 = mesh.m_SplitEdgeAtVertex(*edge, v);
        LinkOpposites(e2, x2);
        x->m_UpdateOpposite();
        edge->m_UpdateOpposite();
        return true;
    }
    return result;
}

} // namespace Tarvex::mesh
