/*
 * Pairs the edges of a face in a changed copy of a mesh with the floor edges they came from. Both
 * matchers at the end find the copy face by index, then an anchor: the first edge after a change
 * that is the same in both faces. From there they collect the run of identical edges and try to
 * extend it by one edge at each end. Pairs hold the floor edge first, correspondences the copy
 * edge first. Ring walks are capped by the mesh's edge count, so a broken ring cannot loop
 * forever.
 */
#include "mesh/EdgeMatching.h"

#include <algorithm>
#include <cmath>

#include "core/RealGeometry.h"
#include "mesh/MeshDirection.h"

namespace Tarvex::mesh {

namespace {

// Compares each axis separately and strictly below the tolerance. It also serves for edge vectors,
// not just positions.
bool SamePoint(const CRealPoint& a, const CRealPoint& b)
{
    return std::fabs(a.m_x - b.m_x) < kMeshEpsilon && std::fabs(a.m_y - b.m_y) < kMeshEpsilon;
}

bool SameDirection(const MeshEdge& a, const MeshEdge& b)
{
    return DirectionsAgree(MeshEdgeDirection(a), MeshEdgeDirection(b), kOneDegree);
}

// A ring cannot have more edges than its mesh, so this bounds a walk along m_GetNext. Without a
// mesh it is 0 and a loop bounded by it does not start.
std::size_t WalkLimit(const MeshFace& face)
{
    const Mesh* mesh = face.m_GetMesh();
    return mesh ? mesh->m_edges.size() : 0;
}

std::size_t WalkLimit(const MeshEdge& edge) { return edge.m_mesh ? edge.m_mesh->m_edges.size() : 0; }

std::shared_ptr<MeshEdge> IdenticalIn(const MeshFace& face, const MeshEdge& edge)
{
    return face.m_FindEdgeForLine(CRealLine(edge.m_GetStartPoint(), edge.m_GetVector()));
}

// The correspondences of a face with an unchanged stretch: run edges, the
// two run ends, and (with a dragged edge) the first changed copy edge that
// runs its way.
std::vector<EdgeCorrespondence> MatchAroundRun(const MeshFace& copyFace, const IdenticalEdgeRun& run,
                                               const std::shared_ptr<MeshEdge>& dragged)
{
    const EdgePair end = FindRunEndPair(run);
    const EdgePair start = FindRunStartPair(run);
    std::vector<ChangedEdge> changed;
    // The changed stretch lies between the two run ends: it starts after the end pair's copy edge
    // and stops before the start pair's.
    if (dragged && end.second && start.second)
        changed = CollectChangedEdges(end.second->m_GetNext(), start.second, dragged->m_GetVector());
    bool draggedGiven = false;
    std::vector<EdgeCorrespondence> result;
    for (const auto& p : copyFace.m_GetEdges()) {
        std::shared_ptr<MeshEdge> floorEdge;
        const auto inRun = std::find(run.m_copyEdges.begin(), run.m_copyEdges.end(), p);
        if (inRun != run.m_copyEdges.end()) {
            // The run's two lists are parallel, so the position in the copy list is also that of
            // the floor edge.
            floorEdge = run.m_floorEdges[static_cast<std::size_t>(inRun - run.m_copyEdges.begin())];
        } else if (p == start.second && end.second != run.m_copyEdges.front()) {
            // With a one-edge run whose end could not be extended, end.second is that same edge,
            // the run's front. The start edge then gets no floor edge here and may still take the
            // dragged one. The next branch mirrors this for the end edge.
            floorEdge = start.first;
        } else if (p == end.second && start.second != run.m_copyEdges.back()) {
            floorEdge = end.first;
        } else if (dragged && !draggedGiven) {
            const bool runsDraggedWay = std::any_of(changed.begin(), changed.end(), [&](const ChangedEdge& entry) {
                return entry.m_edge == p && !entry.m_otherWay;
            });
            if (runsDraggedWay) {
                floorEdge = dragged;
                draggedGiven = true;
            }
        }
        // Copy edges without a counterpart are listed too, with a null floor edge.
        result.push_back({p, floorEdge});
    }
    return result;
}

} // namespace

// Start and vector must both match, so the same segment run the opposite way is not identical.
bool AreEdgesIdentical(const MeshEdge& a, const MeshEdge& b)
{
    return SamePoint(a.m_GetStartPoint(), b.m_GetStartPoint()) && SamePoint(a.m_GetVector(), b.m_GetVector());
}

// Relies on both meshes holding their faces in the same order; an index outside either list gives
// null.
std::shared_ptr<MeshFace> FindCopyFace(const Mesh& floor, const Mesh& copy, const MeshFace& floorFace)
{
    const std::size_t index = floor.m_IndexOfFace(&floorFace);
    if (index >= floor.m_faces.size() || index >= copy.m_faces.size())
        return nullptr;
    return copy.m_faces[index];
}

// Starting at a changed edge makes the match found the first of its stretch, not one in the
// middle. With edges e0 to e3 and e1, e2 changed, the walk goes e1, e2, e3 and returns e3, so the
// run becomes e3, e0. A face with no change gives an empty pair.
EdgePair FindFirstUnchangedEdgeAfterChange(const MeshFace& a, const MeshFace& b)
{
    const auto edges = a.m_GetEdges();
    std::shared_ptr<MeshEdge> changed;
    for (const auto& edge : edges)
        if (!IdenticalIn(b, *edge)) {
            changed = edge;
            break;
        }
    if (!changed)
        return {};
    auto current = changed->m_GetNext();
    for (std::size_t step = 0; current && step < WalkLimit(a); ++step) {
        if (auto identical = IdenticalIn(b, *current))
            return {current, identical};
        if (current == changed)
            break;
        current = current->m_GetNext();
    }
    return {};
}

// Walks from the first edge of a whose start point b lacks, until an edge of a ends where b has a
// corner. Gives that edge and the edge of b ending at the same corner, or an empty pair if b has
// all of a's start points.
EdgePair FindEdgeRejoiningFace(const MeshFace& a, const MeshFace& b)
{
    const Mesh* copy = b.m_GetMesh();
    if (!copy)
        return {};
    const auto bEdges = b.m_GetEdges();
    std::shared_ptr<MeshEdge> first;
    for (const auto& edge : a.m_GetEdges()) {
        const CRealPoint start = edge->m_GetStartPoint();
        const bool shared = std::any_of(bEdges.begin(), bEdges.end(),
                                        [&](const auto& other) { return SamePoint(other->m_GetStartPoint(), start); });
        if (!shared) {
            first = edge;
            break;
        }
    }
    if (!first)
        return {};
    auto current = first;
    for (std::size_t step = 0; current && step < WalkLimit(a); ++step) {
        auto next = current->m_GetNext();
        if (!next)
            break;
        // The vertex is looked up in the whole copy mesh, so it counts only if an edge of b starts
        // there.
        if (MeshVertex* vertex = copy->m_FindVertexNear(next->m_GetStartPoint(), 1.0))
            if (b.m_FindEdgeStartingAtVertex(vertex)) {
                auto ending = b.m_FindEdgeEndingAtVertex(vertex);
                if (!ending)
                    return {};
                return {current, ending};
            }
        current = next;
        if (current == first)
            break;
    }
    return {};
}

// The first pair is taken as given, without comparison; the caller must pass edges that match.
IdenticalEdgeRun CollectIdenticalEdgeRun(const std::shared_ptr<MeshEdge>& a, const std::shared_ptr<MeshEdge>& b)
{
    IdenticalEdgeRun run;
    if (!a || !b)
        return run;
    run.m_floorEdges.push_back(a);
    run.m_copyEdges.push_back(b);
    auto x = a->m_GetNext();
    auto y = b->m_GetNext();
    // Bounded by the ring: a face that came back unchanged ends at its start.
    const std::size_t limit = WalkLimit(*a);
    for (std::size_t step = 0; x && y && step < limit; ++step) {
        if (x == a || y == b || !AreEdgesIdentical(*x, *y))
            break;
        run.m_floorEdges.push_back(x);
        run.m_copyEdges.push_back(y);
        x = x->m_GetNext();
        y = y->m_GetNext();
    }
    return run;
}

// The edge after the run may have changed length only: a floor edge from (0,0) to (100,0) and a
// copy edge from (0,0) to (60,0) still pair, as start and direction agree. Otherwise the run's own
// last pair is returned, so a non-empty run never gives an empty pair.
EdgePair FindRunEndPair(const IdenticalEdgeRun& run)
{
    if (run.m_floorEdges.empty())
        return {};
    const EdgePair last{run.m_floorEdges.back(), run.m_copyEdges.back()};
    auto x = last.first->m_GetNext();
    auto y = last.second->m_GetNext();
    if (x && y && SamePoint(x->m_GetStartPoint(), y->m_GetStartPoint()) && SameDirection(*x, *y))
        return {x, y};
    return last;
}

// Mirror of the run end: the edges before the run pair when they end at the same point and run the
// same way, wherever they start.
EdgePair FindRunStartPair(const IdenticalEdgeRun& run)
{
    if (run.m_floorEdges.empty())
        return {};
    const EdgePair first{run.m_floorEdges.front(), run.m_copyEdges.front()};
    auto floorFace = first.first->m_GetFace();
    auto copyFace = first.second->m_GetFace();
    auto x = floorFace ? floorFace->m_FindEdgeEndingAtVertex(first.first->m_start) : nullptr;
    auto y = copyFace ? copyFace->m_FindEdgeEndingAtVertex(first.second->m_start) : nullptr;
    if (x && y && SamePoint(x->m_GetEndPoint(), y->m_GetEndPoint()) && SameDirection(*x, *y))
        return {x, y};
    return first;
}

// The stop edge is left out, so first equal to stop gives an empty list. A null or unreached stop
// lets the walk go round the ring once.
std::vector<ChangedEdge> CollectChangedEdges(const std::shared_ptr<MeshEdge>& first,
                                             const std::shared_ptr<MeshEdge>& stop, const CRealPoint& direction)
{
    std::vector<ChangedEdge> result;
    if (!first)
        return result;
    auto current = first;
    const std::size_t limit = WalkLimit(*first) + 1;
    for (std::size_t step = 0; current && current != stop && step < limit; ++step) {
        result.push_back({current, !AreVectorsSameDirection(current->m_GetVector(), direction)});
        current = current->m_GetNext();
        if (current == first)
            break;
    }
    return result;
}

std::vector<EdgeCorrespondence> MatchFaceEdgesAfterEdgeDrag(const Mesh& floor, const Mesh& copy,
                                                            const MeshFace& floorFace,
                                                            const std::shared_ptr<MeshEdge>& dragged)
{
    const auto copyFace = FindCopyFace(floor, copy, floorFace);
    if (!copyFace)
        return {};
    const EdgePair anchor = FindFirstUnchangedEdgeAfterChange(floorFace, *copyFace);
    if (anchor.first)
        return MatchAroundRun(*copyFace, CollectIdenticalEdgeRun(anchor.first, anchor.second), dragged);
    // No anchor means that either nothing changed or no edge stayed identical. In the first case
    // the rejoin search is empty too, and so is the result.
    const EdgePair rejoin = FindEdgeRejoiningFace(floorFace, *copyFace);
    if (!rejoin.first || !rejoin.second)
        return {};
    // A face whose every edge changed (a triangle dragged): the edge where
    // the ring comes back, the one after it, and the dragged edge.
    auto b1 = rejoin.second->m_GetNext();
    auto b2 = b1 ? b1->m_GetNext() : nullptr;
    if (!b1 || !b2)
        return {};
    // The rejoin pair is swapped here because a correspondence takes the copy edge first.
    return {{rejoin.second, rejoin.first}, {b1, rejoin.first->m_GetNext()}, {b2, dragged}};
}

// Unlike the edge drag there is no dragged edge to assign and no rejoin search: without an
// unchanged edge after a change the result is empty.
std::vector<EdgeCorrespondence> MatchFaceEdgesAfterQuickDraw(const Mesh& floor, const Mesh& copy,
                                                             const MeshFace& floorFace)
{
    const auto copyFace = FindCopyFace(floor, copy, floorFace);
    if (!copyFace)
        return {};
    const EdgePair anchor = FindFirstUnchangedEdgeAfterChange(floorFace, *copyFace);
    if (!anchor.first)
        return {};
    const IdenticalEdgeRun run = CollectIdenticalEdgeRun(anchor.first, anchor.second);
    const EdgePair end = FindRunEndPair(run);
    const EdgePair start = FindRunStartPair(run);
    std::vector<EdgeCorrespondence> result;
    for (const auto& p : copyFace->m_GetEdges()) {
        std::shared_ptr<MeshEdge> floorEdge;
        const auto inRun = std::find(run.m_copyEdges.begin(), run.m_copyEdges.end(), p);
        if (inRun != run.m_copyEdges.end())
            floorEdge = run.m_floorEdges[static_cast<std::size_t>(inRun - run.m_copyEdges.begin())];
        else if (p == start.second)
            floorEdge = start.first;
        else if (p == end.second)
            floorEdge = end.first;
        result.push_back({p, floorEdge});
    }
    return result;
}

} // namespace Tarvex::mesh
