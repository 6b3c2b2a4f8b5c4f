// The snap cascade of the vertex drag and the test that a moved edge crosses
// no other edge.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Angles.h"
#include "core/RealGeometry.h"
#include "editor/mesh/MeshDragVertex.h"
#include "mesh/Mesh.h"

namespace Tarvex::editor::mesh_editor::drag_vertex {

using mesh::MeshEdge;
using mesh::MeshVertex;

namespace solver {
namespace {

constexpr double kFiveDegrees = 0.08726646259971647;
// The flat forms' slack over the exact tests, far above their rounding.
constexpr double kScanMargin = 0.01;

// The line begins at the edge's start and is as long as the edge, so distances along it count from
// the start and can be compared with its length.
CRealLine LineOf(const MeshEdge& edge) { return CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()); }

double DistanceFromLine(const CRealLine& line, const CRealPoint& point) { return line.m_OffsetFromLine(point).m_Length(); }
CRealPoint Foot(const CRealLine& line, const CRealPoint& point) { return point - line.m_OffsetFromLine(point); }

// An edge shorter than 0.001 passes both this test and the vertical one.
bool IsHorizontal(const MeshEdge& edge) { return std::fabs(edge.m_GetVector().m_y) < 0.001; }
bool IsVertical(const MeshEdge& edge) { return std::fabs(edge.m_GetVector().m_x) < 0.001; }

// An edge's end is the start of the next edge, so without a next edge there is no end point or
// vector to measure with.
bool Usable(const std::shared_ptr<MeshEdge>& edge) { return edge && edge->m_start && edge->m_GetNext(); }

// The record keeps a bare pointer, so it can be used only while the edge lives.
VertexSnap EdgeSnap(const CRealPoint& point, const MeshEdge& edge) { return {point, nullptr, &edge, VertexSnapKind::Edge}; }

// The foot replaced by the edge's start or end when within w of it.
CRealPoint FootWithEnds(const MeshEdge& edge, const CRealPoint& point, double w)
{
    // The foot is taken on the endless line and may lie outside the edge. When both ends are
    // within w, the start wins.
    const CRealPoint foot = Foot(LineOf(edge), point);
    if ((foot - edge.m_GetStartPoint()).m_Length() < w)
        return edge.m_GetStartPoint();
    if ((foot - edge.m_GetEndPoint()).m_Length() < w)
        return edge.m_GetEndPoint();
    return foot;
}

// Runs the snap cascade for one pointer position. The tests are const and answer empty when they
// do not apply, so Solve can try them in order of priority and stop at the first that does. A lone
// test may be weaker than a combined one: several steps look for a second line through the snapped
// point and add a record for it.
class Solver {
public:
    Solver(const VertexDragInputs& in) : m_in(in), m_w(in.snapDistance) { }

    std::vector<CRealPoint> CollectNeighbourPoints() const
    {
        std::vector<CRealPoint> points;
        for (const auto& edge : m_in.vertexEdges) {
            if (!Usable(edge))
                continue;
            // An edge that arrives at the vertex and has an opposite is left out, so that a wall
            // with an edge on each side does not give its far point twice. An arriving edge
            // without an opposite is kept, since no leaving edge would give that point.
            if (edge->m_GetOpposite() && edge->m_start != m_in.vertex)
                continue;
            if (const MeshVertex* far = FarEndOf(*edge, m_in.vertex))
                points.push_back(far->m_point);
        }
        return points;
    }

    // Takes one coordinate from the first neighbour in list order that is within the snap distance
    // on that axis, not from the nearest. With alongX, a neighbour at (100, 0), the pointer at
    // (103, 250) and a snap distance of 5, the point becomes (100, 250).
    std::optional<VertexSnap> SnapToNeighbour(const CRealPoint& p, bool alongX) const
    {
        for (const auto& edge : m_in.vertexEdges) {
            if (!Usable(edge))
                continue;
            const MeshVertex* far = FarEndOf(*edge, m_in.vertex);
            if (!far)
                continue;
            const CRealPoint s = far->m_point;
            if (!(std::fabs(alongX ? s.m_x - p.m_x : s.m_y - p.m_y) < m_w))
                continue;
            const CRealPoint point = alongX ? CRealPoint(s.m_x, p.m_y) : CRealPoint(p.m_x, s.m_y);
            // The record should name an edge that lies on the line of alignment: the vertex's own
            // edge if it already runs that way, else such an edge at the neighbour. Failing both,
            // it names the neighbour itself, and AlongNeighbour makes the line from that.
            if (alongX ? IsVertical(*edge) : IsHorizontal(*edge))
                return EdgeSnap(point, *edge);
            const MeshEdge* axis = alongX ? m_in.mesh->m_FindVerticalEdgeAtVertex(far)
                                          : m_in.mesh->m_FindHorizontalEdgeAtVertex(far);
            if (axis)
                return EdgeSnap(point, *axis);
            return VertexSnap{point, far, nullptr, VertexSnapKind::Vertex};
        }
        return std::nullopt;
    }

    // Measures against the endless line of each own edge. An edge that is near but fails the side
    // test does not end the search; the next one is tried.
    std::optional<VertexSnap> SnapToOwnEdgeLine(const CRealPoint& p) const
    {
        for (const auto& edge : m_in.vertexEdges) {
            if (!Usable(edge))
                continue;
            const CRealLine line = LineOf(*edge);
            if (!(DistanceFromLine(line, p) < m_w))
                continue;
            const double along = line.m_DistanceAlong(p);
            const bool beyond = edge->m_start == m_in.vertex ? along < 0.0 : along > 0.0;
            if (beyond)
                return EdgeSnap(Foot(line, p), *edge);
        }
        return std::nullopt;
    }

    std::optional<VertexSnap> SnapOntoOwnEdge(const CRealPoint& p) const
    {
        for (const auto& edge : m_in.vertexEdges)
            if (Usable(edge) && edge->m_IsNearPoint(p, m_w, 0.5))
                return EdgeSnap(FootWithEnds(*edge, p, m_w), *edge);
        return std::nullopt;
    }

    // The axis picks the edges: 0 takes any direction, 1 horizontal ones, 2 vertical ones.
    // Distance is to the endless line, and the first edge in list order wins. With axis 1 or 2 the
    // foot also jumps to a near end of the edge.
    std::optional<VertexSnap> SnapOntoOtherEdge(const CRealPoint& p, int axis) const
    {
        // Scan i must describe edge i as it stands now. Equal sizes are the sign that the scans
        // belong to this list; otherwise the plain loop below does the same work without them.
        if (m_in.otherScans.size() == m_in.otherEdges.size()) {
            // The flat forms pass over the edges whose lines are clearly out
            // of reach; the others get the test below as they are.
            for (std::size_t i = 0; i < m_in.otherScans.size(); ++i) {
                const OtherEdgeScan& scan = m_in.otherScans[i];
                if (!scan.usable || (axis == 1 && !scan.horizontal) || (axis == 2 && !scan.vertical))
                    continue;
                // The expression is the distance from the line, as a and b form a unit normal.
                // With a distance of 7 and a snap distance of 5, 7 is not below 5.01 and the edge
                // is skipped. A scan without a line cannot be judged this way and goes on to the
                // exact test.
                if (scan.line && !(std::fabs(scan.a * p.m_x + scan.b * p.m_y - scan.c) < m_w + kScanMargin))
                    continue;
                const MeshEdge& edge = *m_in.otherEdges[i];
                if (!Usable(m_in.otherEdges[i]) || (axis == 1 && !IsHorizontal(edge)) || (axis == 2 && !IsVertical(edge)))
                    continue;
                if (DistanceFromLine(LineOf(edge), p) < m_w)
                    return EdgeSnap(axis == 0 ? Foot(LineOf(edge), p) : FootWithEnds(edge, p, m_w), edge);
            }
            return std::nullopt;
        }
        for (const auto& edge : m_in.otherEdges) {
            if (!Usable(edge) || (axis == 1 && !IsHorizontal(*edge)) || (axis == 2 && !IsVertical(*edge)))
                continue;
            if (DistanceFromLine(LineOf(*edge), p) < m_w)
                return EdgeSnap(axis == 0 ? Foot(LineOf(*edge), p) : FootWithEnds(*edge, p, m_w), *edge);
        }
        return std::nullopt;
    }

    // Unlike the other edge tests, this one compares all candidates and keeps the nearest; on a
    // tie the earlier one stays.
    std::optional<VertexSnap> SnapOntoNearestSlantedEdge(const CRealPoint& p) const
    {
        const MeshEdge* best = nullptr;
        double bestDistance = 999999.0;
        for (const auto& edge : m_in.neighbourEdges) {
            if (!Usable(edge) || IsHorizontal(*edge) || IsVertical(*edge))
                continue;
            const double d = DistanceFromLine(LineOf(*edge), p);
            if (d < m_w && d < bestDistance) {
                best = edge.get();
                bestDistance = d;
            }
        }
        if (!best)
            return std::nullopt;
        const CRealPoint foot = Foot(LineOf(*best), p);
        // A point already on the line gains nothing from this snap, so the cascade is left to go
        // on to its later steps.
        if (SameDragPosition(foot, p))
            return std::nullopt;
        return EdgeSnap(foot, *best);
    }

    std::optional<std::pair<const MeshVertex*, const MeshVertex*>> FindNeighbourPairLine(const CRealPoint& p) const
    {
        for (const auto& pair : m_in.neighbourPairs)
            if (DistanceFromLine(CRealLine(pair.first->m_point, pair.second->m_point - pair.first->m_point), p) < m_w)
                return pair;
        return std::nullopt;
    }

    static CRealLine PairLine(const std::pair<const MeshVertex*, const MeshVertex*>& pair)
    {
        return CRealLine(pair.first->m_point, pair.second->m_point - pair.first->m_point);
    }

    // Finds the first guide that passes near the point, runs roughly towards or away from at least
    // one neighbour, and is not too close in direction to the exclusion line, if one is given. The
    // guide is returned by value, so it outlives changes to the list.
    std::optional<VertexDragGuide> FindGuideLine(const std::vector<VertexDragGuide>& guides, const CRealPoint& p,
                                                 const std::vector<CRealPoint>& nb, const CRealLine* exclusion) const
    {
        for (const auto& guide : guides) {
            if (!(DistanceFromLine(CRealLine(guide.origin, guide.direction), p) < m_w))
                continue;
            const double theta = std::atan2(guide.direction.m_y, guide.direction.m_x);
            bool aligned = false;
            for (const CRealPoint& n : nb) {
                const double angle = std::atan2(p.m_y - n.m_y, p.m_x - n.m_x);
                // For a guide along (1, 0), theta is 0. A neighbour at (0, 0) sees the point (100,
                // 5) at about 0.050 radians, which is within five degrees (0.087); it sees (100,
                // 10) at about 0.100, which is not.
                if (std::fabs(theta - angle) < kFiveDegrees || std::fabs(theta - NormaliseAngle(angle + M_PI)) < kFiveDegrees)
                    aligned = true;
            }
            if (!aligned)
                continue;
            // An exclusion line with almost no length has no usable direction, so it rules out
            // nothing.
            if (exclusion
                && !(std::fabs(exclusion->m_direction.m_x) < 0.001 && std::fabs(exclusion->m_direction.m_y) < 0.001)) {
                const double x = NormaliseAngle(std::atan2(exclusion->m_direction.m_y, exclusion->m_direction.m_x));
                // Guides nearly parallel to the line already chosen are passed over, because their
                // crossing with it could lie far from the pointer.
                if (!(std::fabs(NormaliseAngle(x - NormaliseAngle(theta))) > kFiveDegrees))
                    continue;
            }
            return guide;
        }
        return std::nullopt;
    }

    // Answers nothing, the foot on one guide, or that foot followed by the crossing with a second
    // guide. The flag chooses how the second is kept apart from the first: by erasing an entry of
    // the same vertex, or by excluding the first guide's direction.
    std::vector<VertexSnap> GuidePairSnaps(const std::vector<VertexDragGuide>& list, const CRealPoint& p,
                                           const std::vector<CRealPoint>& nb, bool removeFirstOfVertex) const
    {
        // An entry may be erased below, so the search works on a copy and the caller's list stays
        // whole.
        std::vector<VertexDragGuide> copy = list;
        const auto g1 = FindGuideLine(copy, p, nb, nullptr);
        if (!g1)
            return {};
        const CRealLine l1(g1->origin, g1->direction);
        std::vector<VertexSnap> answer{{Foot(l1, p), g1->vertex, nullptr, VertexSnapKind::Guide}};
        std::optional<VertexDragGuide> g2;
        if (removeFirstOfVertex) {
            for (auto it = copy.begin(); it != copy.end(); ++it)
                if (it->vertex == g1->vertex) {
                    copy.erase(it);
                    break;
                }
            g2 = FindGuideLine(copy, p, nb, nullptr);
        } else {
            g2 = FindGuideLine(copy, p, nb, &l1);
        }
        CRealPoint crossing;
        // Without a second guide, or when the two do not meet, the foot on the first stands alone.
        if (g2 && CRealLine(g2->origin, g2->direction).m_Intersect(l1, crossing))
            answer.push_back({crossing, g2->vertex, nullptr, VertexSnapKind::Guide});
        return answer;
    }

    // A record does not hold its guide's direction, so the line is rebuilt from the vertex through
    // the snapped point.
    CRealLine GuideLineOf(const VertexSnap& record) const
    {
        const CRealPoint from = record.vertex ? record.vertex->m_point : CRealPoint();
        return CRealLine(from, record.point - from);
    }

    // The first guide not parallel to the line decides; later ones are not tried even if its
    // crossing fails. Only the vertex and edge of the model are used, to say what the crossing
    // record refers to. An empty answer tells the caller to try its next step.
    std::vector<VertexSnap> SnapGuideOntoLine(const std::vector<VertexSnap>& g, const VertexSnap& model,
                                              const CRealLine& line) const
    {
        for (const auto& record : g) {
            const CRealLine guide = GuideLineOf(record);
            if (AreVectorsParallel(guide.m_direction, line.m_direction))
                continue;
            CRealPoint crossing;
            if (!line.m_Intersect(guide, crossing))
                return {};
            return {record, {crossing, model.vertex, model.edge, VertexSnapKind::Guide}};
        }
        return {};
    }

    // Looks for something that crosses the given line near the point: first the line through a
    // pair of neighbours, then an angle guide. A pair gives two records with the same crossing,
    // one for each of its vertices.
    std::optional<std::vector<VertexSnap>> PairOrGuideOnLine(const VertexSnap& first, const CRealPoint& p,
                                                             const CRealLine& line,
                                                             const std::vector<CRealPoint>& nb) const
    {
        CRealPoint crossing;
        if (!m_in.neighbourPairs.empty())
            if (const auto pair = FindNeighbourPairLine(p); pair && PairLine(*pair).m_Intersect(line, crossing))
                return std::vector<VertexSnap>{first,
                                               {crossing, pair->first, nullptr, VertexSnapKind::NeighbourLine},
                                               {crossing, pair->second, nullptr, VertexSnapKind::NeighbourLine}};
        if (!m_in.angleGuides.empty())
            if (const auto guide = FindGuideLine(m_in.angleGuides, p, nb, &line);
                guide && CRealLine(guide->origin, guide->direction).m_Intersect(line, crossing))
                return std::vector<VertexSnap>{first, {crossing, guide->vertex, nullptr, VertexSnapKind::Guide}};
        return std::nullopt;
    }

    // The order of the steps is the priority of the snaps, so moving one changes what wins. The
    // answer holds at least one record, since the last step returns the pointer itself.
    std::vector<VertexSnap> Solve(const CRealPoint& pointer) const
    {
        CRealPoint p = pointer;
        const CRealPoint v0 = m_in.startPosition;
        // Close to where the drag began, the start position wins over every other snap, so a
        // slight movement leaves the vertex in place.
        if ((p - v0).m_Length() < m_w)
            return {{v0, m_in.vertex, nullptr, VertexSnapKind::StartPosition}};
        const auto& vertices = m_in.mesh->m_vertices;
        const auto inSquare = [&](const MeshVertex& q) {
            return std::fabs(q.m_point.m_x - p.m_x) < m_w && std::fabs(q.m_point.m_y - p.m_y) < m_w;
        };
        // The index is used only if it was built for as many vertices as the mesh has now;
        // otherwise the whole list is searched. The widened box may bring in too many vertices,
        // and inSquare makes the final choice.
        if (m_in.vertexBoxes && m_in.vertexCount == vertices.size()) {
            // The vertices filed near the pointer, in list order.
            const BoxGrid::Box square = BoxGrid::Box::Spanning(p, p).Widened(m_w + kScanMargin);
            for (const uint32_t i : m_in.vertexBoxes->m_Find(square))
                if (i < vertices.size() && inSquare(*vertices[i])) {
                    // A vertex at the start position, such as the dragged one, is not a target and
                    // ends the search. It can turn up here because the reach is a square: with a
                    // snap distance of 5, a pointer off by (4, 4) is 5.66 away and passes the
                    // start test, yet lies inside the square.
                    if (!SameDragPosition(vertices[i]->m_point, v0))
                        return {{vertices[i]->m_point, vertices[i].get(), nullptr, VertexSnapKind::Vertex}};
                    break;
                }
        } else {
            for (const auto& q : vertices)
                if (inSquare(*q)) {
                    if (!SameDragPosition(q->m_point, v0))
                        return {{q->m_point, q.get(), nullptr, VertexSnapKind::Vertex}};
                    break;
                }
        }
        const std::vector<CRealPoint> nb = CollectNeighbourPoints();
        // Worked out before the neighbour steps because they use these guides as a fallback too,
        // and from the pointer before any snap has moved it.
        const std::vector<VertexSnap> g = GuidePairSnaps(m_in.squareGuides, p, nb, true);

        if (const auto x = SnapToNeighbour(p, true))
            return AlongNeighbour(*x, true, g, nb);
        if (const auto y = SnapToNeighbour(p, false))
            return AlongNeighbour(*y, false, g, nb);
        if (const auto e = SnapToOwnEdgeLine(p)) {
            const CRealLine line = LineOf(*e->edge);
            if (!m_in.neighbourPairs.empty()) {
                // From here p is the foot on the own edge's line, so the pair test and the angle
                // guides below measure from the snapped point.
                p = e->point;
                if (const auto pair = FindNeighbourPairLine(p)) {
                    CRealPoint crossing;
                    if (!g.empty() && PairLine(*pair).m_Intersect(GuideLineOf(g.front()), crossing))
                        return {*e, g.front(), {crossing, pair->first, nullptr, VertexSnapKind::NeighbourLine},
                                {crossing, pair->second, nullptr, VertexSnapKind::NeighbourLine}};
                    const CRealPoint foot = Foot(PairLine(*pair), p);
                    return {*e, {foot, pair->first, nullptr, VertexSnapKind::NeighbourLine},
                            {foot, pair->second, nullptr, VertexSnapKind::NeighbourLine}};
                }
            }
            // The model carries the own edge, so the crossing record names the edge on which the
            // vertex slides.
            if (!g.empty())
                if (auto r = SnapGuideOntoLine(g, VertexSnap{{}, nullptr, e->edge, VertexSnapKind::Guide}, line); !r.empty())
                    return r;
            CRealPoint crossing;
            if (!m_in.angleGuides.empty())
                if (const auto guide = FindGuideLine(m_in.angleGuides, p, nb, &line);
                    guide && CRealLine(guide->origin, guide->direction).m_Intersect(line, crossing))
                    return {*e, {crossing, guide->vertex, nullptr, VertexSnapKind::Guide}};
            return {*e};
        }
        if (!g.empty()) {
            // A second record means two guides already fix the point; an angle guide is sought
            // only while there is one.
            if (g.size() == 1 && !m_in.angleGuides.empty()) {
                const CRealLine l1 = GuideLineOf(g.front());
                CRealPoint crossing;
                if (const auto guide = FindGuideLine(m_in.angleGuides, p, nb, &l1);
                    guide && CRealLine(guide->origin, guide->direction).m_Intersect(l1, crossing))
                    return {g.front(), {crossing, guide->vertex, nullptr, VertexSnapKind::Guide}};
            }
            return g;
        }
        if (const auto f = SnapOntoOwnEdge(p)) {
            std::optional<VertexSnap> second;
            // The second edge must run across the first, since a parallel one would not settle the
            // remaining coordinate.
            if (IsHorizontal(*f->edge))
                second = SnapOntoOtherEdge(p, 2);
            else if (IsVertical(*f->edge))
                second = SnapOntoOtherEdge(p, 1);
            if (second)
                return {*f, *second};
            return {*f};
        }
        if (const auto o = SnapOntoOtherEdge(p, 0))
            return {*o};
        if (const auto s = SnapOntoNearestSlantedEdge(p))
            return {*s};
        if (!m_in.neighbourPairs.empty())
            if (const auto pair = FindNeighbourPairLine(p)) {
                const CRealLine line = PairLine(*pair);
                CRealPoint direction = line.m_direction;
                // Rebuilds the foot from the distance along the pair's line: for a pair at (0, 0)
                // and (200, 0) and the pointer at (50, 3), the distance is 50 and the foot (50,
                // 0).
                SetRealVectorLength(direction, line.m_DistanceAlong(p));
                const CRealPoint foot = line.m_origin + direction;
                return {{foot, pair->first, nullptr, VertexSnapKind::NeighbourLine},
                        {foot, pair->second, nullptr, VertexSnapKind::NeighbourLine}};
            }
        if (!m_in.angleGuides.empty())
            if (auto r = GuidePairSnaps(m_in.angleGuides, p, nb, false); !r.empty())
                return r;
        return {{p, nullptr, nullptr, VertexSnapKind::None}};
    }

private:
    // Branches X (alongX) and Y: the pointer in line with a neighbour.
    std::vector<VertexSnap> AlongNeighbour(const VertexSnap& first, bool alongX, const std::vector<VertexSnap>& g,
                                           const std::vector<CRealPoint>& nb) const
    {
        // This is the point already in line with the neighbour, not the pointer; the tests below
        // look for what fixes its other coordinate.
        const CRealPoint p = first.point;
        // The line along which the point can still slide. When the record has no edge,
        // SnapToNeighbour has set its vertex, so the vertex can be read here.
        const CRealLine line = first.edge ? LineOf(*first.edge)
                                          : CRealLine(first.vertex->m_point,
                                                      alongX ? CRealPoint(0.0, 1000.0) : CRealPoint(1000.0, 0.0));
        // Needed for X alone, since Solve reaches the Y branch only after X has failed. With
        // neighbours at (100, 0) and (300, 250), the pointer at (103, 247) and a snap distance of
        // 5, first holds (100, 247) and the second record (100, 250).
        if (alongX)
            if (const auto y = SnapToNeighbour(p, false))
                return {first, *y};
        if (const auto across = SnapOntoOtherEdge(p, alongX ? 1 : 2))
            return {first, *across};
        if (const auto s = SnapOntoNearestSlantedEdge(p)) {
            // The point slides along the alignment to the slanted edge. Its perpendicular foot
            // there would lose the coordinate shared with the neighbour.
            const CRealLine through = alongX ? CRealLine(p, CRealPoint(0.0, 1000.0)) : line;
            CRealPoint crossing;
            through.m_Intersect(LineOf(*s->edge), crossing);
            return {first, EdgeSnap(crossing, *s->edge)};
        }
        if (auto r = PairOrGuideOnLine(first, p, line, nb))
            return *r;
        const bool scans = m_in.otherScans.size() == m_in.otherEdges.size();
        for (std::size_t i = 0; i < m_in.otherEdges.size(); ++i) {
            // The flat scan compares one stored coordinate, with the margin added, before the edge
            // itself is read; the exact test follows below.
            if (scans && (!m_in.otherScans[i].hasStart
                          || !(std::fabs(alongX ? m_in.otherScans[i].start.m_y - p.m_y
                                                : m_in.otherScans[i].start.m_x - p.m_x)
                               < m_w + kScanMargin)))
                continue;
            const auto& edge = m_in.otherEdges[i];
            if (!edge->m_start)
                continue;
            const CRealPoint v = edge->m_start->m_point;
            // This record is returned without first, as its point already keeps the aligned
            // coordinate and takes the other from the vertex.
            if (std::fabs(alongX ? v.m_y - p.m_y : v.m_x - p.m_x) < m_w)
                return {{alongX ? CRealPoint(p.m_x, v.m_y) : CRealPoint(v.m_x, p.m_y), edge->m_start, nullptr,
                         VertexSnapKind::Vertex}};
        }
        if (!g.empty())
            if (auto r = SnapGuideOntoLine(g, VertexSnap{}, line); !r.empty())
                return r;
        return {first};
    }

    // Held by reference, so the inputs must outlive the solver; SolveVertexDrag uses it within a
    // single call.
    const VertexDragInputs& m_in;
    double m_w;
};

} // namespace
} // namespace solver

using solver::Solver;

OtherEdgeScan MakeOtherEdgeScan(const MeshEdge& edge)
{
    OtherEdgeScan scan;
    // Kept apart from usable because AlongNeighbour lines up with the start of an edge even when
    // the edge has no next one.
    scan.hasStart = edge.m_start != nullptr;
    if (scan.hasStart)
        scan.start = edge.m_start->m_point;
    scan.usable = edge.m_start && edge.m_GetNext();
    if (!scan.usable)
        return scan;
    const CRealPoint s = edge.m_GetStartPoint();
    const CRealPoint d = edge.m_GetVector();
    // These limits must equal those of IsHorizontal and IsVertical, or the scan would drop edges
    // that the exact test accepts.
    scan.horizontal = std::fabs(d.m_y) < 0.001;
    scan.vertical = std::fabs(d.m_x) < 0.001;
    const double length = d.m_Length();
    // Dividing by a length near zero would give a worthless normal. Such an edge keeps line unset
    // and is left to the exact test.
    if (length > 1e-6 && std::isfinite(length)) {
        scan.line = true;
        // For an edge from (0, 10) to (100, 10), a is 0, b is 1 and c is 10, so the point (50, 13)
        // comes out at 13 - 10 = 3 from the line.
        scan.a = -d.m_y / length;
        scan.b = d.m_x / length;
        scan.c = scan.a * s.m_x + scan.b * s.m_y;
    }
    return scan;
}

bool SameDragPosition(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) < 0.001 && std::fabs(a.m_y - b.m_y) < 0.001;
}

// Expects an edge that touches the vertex: if it does not start there, its start is taken as the
// far end. Null when the edge starts there but has no next edge.
const MeshVertex* FarEndOf(const MeshEdge& edge, const MeshVertex* vertex)
{
    if (edge.m_start != vertex)
        return edge.m_start;
    const auto next = edge.m_GetNext();
    return next ? next->m_start : nullptr;
}

CRealPoint DragPoint(const CMPoint& plan)
{
    // Going through float rounds the coordinates to single precision, so 1234567.89 becomes
    // 1234567.875.
    return CRealPoint(static_cast<double>(static_cast<float>(plan.m_x)), static_cast<double>(static_cast<float>(plan.m_y)));
}

std::vector<VertexSnap> SolveVertexDrag(const CMPoint& pointer, const VertexDragInputs& inputs)
{
    const CRealPoint p = DragPoint(pointer);
    // Without a vertex or a mesh there is nothing to snap to, and the solver would read through
    // null; the rounded pointer is returned as it is.
    if (!inputs.vertex || !inputs.mesh)
        return {{p, nullptr, nullptr, VertexSnapKind::None}};
    return Solver(inputs).Solve(p);
}

// Runs from the end that stays put to the new position, whichever way the edge itself points.
CRealLine GetMovedEdge(const MeshVertex& vertex, const MeshEdge& ownEdge, const CRealPoint& position)
{
    const CRealPoint from = ownEdge.m_start == &vertex ? ownEdge.m_GetEndPoint() : ownEdge.m_GetStartPoint();
    return CRealLine(from, position - from);
}

bool DoesMovedEdgeCross(const MeshEdge& edge, const CRealLine& moved)
{
    const CRealLine line = solver::LineOf(edge);
    // Parallel lines have no single crossing, so edges that overlap along one line do not count as
    // crossing.
    if (AreVectorsParallel(line.m_direction, moved.m_direction))
        return false;
    CRealPoint crossing;
    if (!line.m_Intersect(moved, crossing))
        return false;
    const double t = line.m_DistanceAlong(crossing);
    // The crossing must lie more than 0.1 inside both ends of each edge, so edges that merely meet
    // at a corner do not count. On an edge of length 100, a crossing at 0.05 is ignored and one at
    // 50 counts if it is also inside the moved edge.
    if (!(t > 0.1 && t < line.m_Length() - 0.1))
        return false;
    const double u = moved.m_DistanceAlong(crossing);
    return u > 0.1 && u < moved.m_Length() - 0.1;
}

// Tests one own edge against the rest of the mesh, so a vertex with several edges needs a call for
// each. The own edges are skipped because they meet at the vertex and move with it.
bool IsMovedEdgeClear(const mesh::Mesh& mesh, const MeshVertex& vertex, const MeshEdge& ownEdge,
                      const std::vector<std::shared_ptr<MeshEdge>>& ownEdges, const CRealPoint& position)
{
    const CRealLine moved = GetMovedEdge(vertex, ownEdge, position);
    for (const auto& edge : mesh.m_edges) {
        if (!solver::Usable(edge) || std::find(ownEdges.begin(), ownEdges.end(), edge) != ownEdges.end())
            continue;
        if (DoesMovedEdgeCross(*edge, moved))
            return false;
    }
    return true;
}

} // namespace Tarvex::editor::mesh_editor::drag_vertex
