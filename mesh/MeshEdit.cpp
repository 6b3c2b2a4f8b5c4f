// Topology edits of the mesh: splits, insertions, removals of edges and
// vertices, the clean-ups of fold-backs and invalid edges, the repair of face
// links and the addition of a room's face.

#include <algorithm>
#include <cmath>

#include "core/SameOwner.h"
#include "core/RealGeometry.h"
#include "mesh/FaceShapeUpdate.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"

namespace Tarvex::mesh {

namespace {

// How far from an edit a face's opposite search may find what changed: the
// searches look for edges within a hundred units of the face's edges, and an
// edge's opposite lies along it; the reach is kept well beyond that.
constexpr double kFaceSearchReach = 1000.0;

// Whether the link is to the object: the same owner, told without locking
// the link (the object is alive, so a link sharing its owner is to it and an
// expired one never shares it). The removals look at every edge and vertex
// of the floor for links to what goes; the test keeps that scan cheap.
template <typename T> bool EditLinkIsTo(const std::weak_ptr<T>& link, const std::shared_ptr<T>& object)
{
    return SameOwner(link, object);
}

bool Touches(const MeshEdge& edge, const MeshVertex* vertex)
{
    return edge.m_start == vertex || edge.m_GetEndVertex() == vertex;
}

// A vertex that left a ring through a removal may still link to an edge
// that no longer starts or ends at it (the edge before it in the ring, or an
// edge whose start moved): it is removed when no edge is left at it, else
// linked to the first edge there. True when it was removed.
bool RelinkOrRemove(Mesh& mesh, MeshVertex* vertex)
{
    if (!vertex || !mesh.m_HasVertex(vertex))
        return false;
    const auto at = mesh.m_GetEdgesAtVertex(vertex);
    if (at.empty()) {
        mesh.m_RemoveVertex(vertex);
        return true;
    }
    auto link = vertex->m_edge.lock();
    if (!link || !Touches(*link, vertex))
        vertex->m_edge = at.front();
    return false;
}

} // namespace

bool IsTwinByVertices(const MeshEdge& edge, const MeshEdge& other)
{
    return edge.m_start == other.m_GetEndVertex() && edge.m_GetEndVertex() == other.m_start && other.m_start
        && edge.m_GetFace() != other.m_GetFace();
}

std::shared_ptr<MeshEdge> Mesh::m_SplitEdgeAtVertex(MeshEdge& edge, MeshVertex* vertex)
{
    m_NoteChanged();
    const double firstLength = vertex ? (vertex->m_point - edge.m_GetStartPoint()).m_Length() : 0.0;
    auto made = std::make_shared<MeshEdge>(this);
    if (vertex && edge.m_GetNext())
        SplitHeatLossSections(edge, *made, firstLength);
    made->m_face = edge.m_face;
    made->m_next = edge.m_next;
    made->m_start = vertex;
    made->m_innerOffset = edge.m_innerOffset;
    made->m_outerOffset = edge.m_outerOffset;
    edge.m_next = made;
    if (vertex)
        vertex->m_edge = made;
    m_edges.push_back(made);
    if (m_searchIndex) {
        m_searchIndex->m_EdgeAdded(made);
        m_searchIndex->m_EdgeChanged(&edge);
    }
    return made;
}

std::shared_ptr<MeshEdge> Mesh::m_SplitEdgeAtPoint(MeshEdge& edge, const CRealPoint& point)
{
    if (MeshVertex* near = m_FindVertexNear(point, 1.0))
        return m_SplitEdgeAtVertex(edge, near);
    auto vertex = MakeMeshVertex(point);
    m_vertices.push_back(vertex);
    if (m_searchIndex)
        m_searchIndex->m_VertexAdded(vertex.get());
    return m_SplitEdgeAtVertex(edge, vertex.get());
}

std::shared_ptr<MeshEdge> Mesh::m_InsertEdgeAfter(MeshEdge& edge, MeshVertex* vertex)
{
    m_NoteChanged();
    auto following = edge.m_GetNext();
    if (!following || !vertex)
        return nullptr;
    auto made = std::make_shared<MeshEdge>(this);
    made->m_face = edge.m_face;
    made->m_start = following->m_start;
    made->m_next = following;
    following->m_start = vertex;
    made->m_innerOffset = edge.m_innerOffset;
    made->m_outerOffset = edge.m_outerOffset;
    edge.m_next = made;
    vertex->m_edge = made;
    m_edges.push_back(made);
    if (m_searchIndex) {
        m_searchIndex->m_EdgeAdded(made);
        m_searchIndex->m_EdgeStartChanged(following.get());
    }
    return made;
}

void Mesh::m_RemoveVertex(const MeshVertex* vertex)
{
    m_NoteChanged();
    auto it = std::find_if(m_vertices.begin(), m_vertices.end(), [&](const auto& v) { return v.get() == vertex; });
    if (it != m_vertices.end()) {
        m_vertices.erase(it);
        if (m_searchIndex)
            m_searchIndex->m_VertexRemoved(vertex);
    }
}

void Mesh::m_UnlinkEdgeFromPredecessors(MeshEdge& edge)
{
    auto following = edge.m_GetNext();
    if (!following)
        return;
    // A predecessor ends where the edge starts: an index looks there only.
    // Unlinking one changes no other edge's next.
    const MeshBox box = MeshBox::Around(edge.m_GetStartPoint(), 1.0);
    const auto predecessors
        = m_FindEdges(&box, [&edge](const MeshEdge& candidate) { return candidate.m_next.lock().get() == &edge; });
    for (const auto& predecessor : predecessors) {
        if (following == predecessor) {
            // The face had only these two edges.
            predecessor->m_next.reset();
            if (auto face = edge.m_GetFace()) {
                edge.m_face.reset();
                const auto left = m_GetEdgesOfFace(face.get());
                face->m_edge = left.empty() ? std::weak_ptr<MeshEdge>() : std::weak_ptr<MeshEdge>(left.front());
            }
        } else {
            predecessor->m_next = following;
        }
        if (m_searchIndex)
            m_searchIndex->m_EdgeChanged(predecessor.get());
    }
}

void Mesh::m_ClearOppositeLinksTo(const std::shared_ptr<MeshEdge>& edge)
{
    if (!edge)
        return;
    // The edges whose link names the edge come from its list; those in the
    // mesh's edge list lose the link.
    const std::vector<MeshEdge*> naming = edge->m_edgesNamingThis;
    for (MeshEdge* other : naming)
        if (m_IndexOfEdge(other) < m_edges.size())
            other->m_opposite.reset();
}

void Mesh::m_RemoveFaceLeftTooSmall(const std::weak_ptr<MeshFace>& weakFace)
{
    auto face = weakFace.lock();
    if (!face || m_IndexOfFace(face.get()) >= m_faces.size())
        return;
    if (face->m_GetEdges().size() >= 3)
        return;
    if (m_TakeOutFace(face.get()))
        m_CalculateGeometry(m_GetThicknesses());
    m_CalculateOutlines();
    m_RebuildSquareAreaGroupOutlines();
    if (m_floor && m_floor->m_HasExcludedRooms())
        m_floor->m_UpdateHeatLossMesh();
}

void Mesh::m_RemoveEdge(const std::shared_ptr<MeshEdge>& edge)
{
    m_NoteChanged();
    if (!edge)
        return;
    const std::weak_ptr<MeshFace> face = edge->m_face;
    m_UnlinkEdgeFromPredecessors(*edge);

    std::vector<MeshVertex*> orphans;
    for (const auto& vertex : m_vertices) {
        if (!EditLinkIsTo(vertex->m_edge, edge))
            continue;
        const auto at = m_GetEdgesAtVertex(vertex.get());
        if (at.size() < 2) {
            vertex->m_edge.reset();
            orphans.push_back(vertex.get());
        } else {
            for (const auto& other : at)
                if (other != edge) {
                    vertex->m_edge = other;
                    break;
                }
        }
    }

    if (auto lockedFace = face.lock(); lockedFace && lockedFace->m_edge.lock() == edge) {
        std::shared_ptr<MeshEdge> first = edge->m_GetNext();
        if (!first)
            first = lockedFace->m_FindEdgeEndingAtVertex(edge->m_start);
        if (!first)
            for (const auto& other : m_edges)
                if (other != edge && other->m_GetFace() == lockedFace) {
                    first = other;
                    break;
                }
        lockedFace->m_edge = first;
    }

    edge->m_DropStaleOpposite();
    if (auto opposite = edge->m_GetOpposite())
        opposite->m_opposite.reset();
    const auto section = edge->m_wallSection.lock();
    m_ClearOppositeLinksTo(edge);
    std::erase(m_edges, edge);
    if (m_searchIndex)
        m_searchIndex->m_EdgeRemoved(edge.get());

    for (MeshVertex* vertex : orphans) {
        const auto at = m_GetEdgesAtVertex(vertex);
        if (at.empty())
            m_RemoveVertex(vertex);
        else
            vertex->m_edge = at.front();
    }
    // The start vertex left the ring; it may have gone with the orphans.
    if (MeshVertex* start = edge->m_start; start && m_HasVertex(start))
        if (auto link = start->m_edge.lock(); link && !Touches(*link, start))
            RelinkOrRemove(*this, start);

    if (section)
        if (auto wall = section->m_wall.lock()) {
            if (wall->m_sections.size() == 1) {
                if (auto normal = std::dynamic_pointer_cast<CNormalWall>(wall))
                    normal->m_RelinkItems();
                if (auto room = wall->m_GetRoom())
                    room->m_RemoveWallWithItems(wall);
            } else {
                std::erase(wall->m_sections, section);
            }
        }

    m_RemoveFaceLeftTooSmall(face);
}

void Mesh::m_RemoveEdgeCollecting(const std::shared_ptr<MeshEdge>& edge, std::vector<MeshVertex*>& touched,
                                  std::vector<MeshVertex*>& removed)
{
    m_NoteChanged();
    if (!edge)
        return;
    const std::weak_ptr<MeshFace> face = edge->m_face;
    if (auto lockedFace = face.lock(); lockedFace && lockedFace->m_edge.lock() == edge)
        lockedFace->m_edge = edge->m_next;
    m_UnlinkEdgeFromPredecessors(*edge);

    std::vector<MeshVertex*> unlinked;
    for (const auto& vertex : m_vertices)
        if (EditLinkIsTo(vertex->m_edge, edge)) {
            vertex->m_edge.reset();
            unlinked.push_back(vertex.get());
        }

    edge->m_DropStaleOpposite();
    if (auto opposite = edge->m_GetOpposite()) {
        touched.push_back(opposite->m_start);
        if (MeshVertex* end = opposite->m_GetEndVertex())
            touched.push_back(end);
        opposite->m_opposite.reset();
    }
    m_ClearOppositeLinksTo(edge);
    std::erase(m_edges, edge);
    if (m_searchIndex)
        m_searchIndex->m_EdgeRemoved(edge.get());

    for (MeshVertex* vertex : unlinked) {
        const auto at = m_GetEdgesAtVertex(vertex);
        if (at.empty()) {
            removed.push_back(vertex);
            m_RemoveVertex(vertex);
        } else {
            vertex->m_edge = at.front();
            touched.push_back(vertex);
        }
    }
    if (MeshVertex* start = edge->m_start; start && m_HasVertex(start)) {
        auto link = start->m_edge.lock();
        if (link && !Touches(*link, start)) {
            if (RelinkOrRemove(*this, start))
                removed.push_back(start);
            else
                touched.push_back(start);
        }
    }

    m_RemoveFaceLeftTooSmall(face);
}

namespace {

// True when the next edge runs back along the edge.
bool FoldsBackInto(const MeshEdge& edge, const std::shared_ptr<MeshEdge>& following)
{
    if (!following || following.get() == &edge || !edge.m_start || !following->m_start || !following->m_GetEndVertex())
        return false;
    const CRealPoint forward = edge.m_GetEndPoint() - edge.m_GetStartPoint();
    const CRealPoint back = following->m_GetStartPoint() - following->m_GetEndPoint();
    return AreVectorsSameDirection(forward, back);
}

// Replaces the fold-back by the longer edge shortened by the shorter; true
// when the edge itself went (else its next edge did).
bool RemoveFoldBack(Mesh& mesh, const std::shared_ptr<MeshEdge>& edge, const std::shared_ptr<MeshEdge>& following)
{
    if (edge->m_GetLength() < following->m_GetLength()) {
        if (auto face = edge->m_GetFace(); face && face->m_edge.lock() == edge)
            face->m_edge = following;
        MeshVertex* joint = following->m_start;
        following->m_start = edge->m_start;
        if (mesh.m_searchIndex)
            mesh.m_searchIndex->m_EdgeStartChanged(following.get());
        mesh.m_RemoveEdge(edge);
        // The joint left both rings; its link may still name the edge
        // that now starts elsewhere.
        RelinkOrRemove(mesh, joint);
        return true;
    }
    mesh.m_RemoveEdge(following);
    return false;
}

} // namespace

bool Mesh::m_RemoveFoldBacks()
{
    if (m_edges.size() < 2)
        return false;
    bool removedAny = false;
    std::size_t i = 0;
    if (m_searchIndex) {
        // The walk below over the edges near an edit since they were last
        // found sound, in list order: the others fold back no more than they
        // did then.
        using Check = MeshSearchIndex::Check;
        uint64_t from = 0;
        bool walkOn = false;
        while (auto edge = m_searchIndex->m_NextSuspect(Check::foldBacks, from)) {
            const uint64_t order = m_searchIndex->m_GetOrder(edge.get());
            const auto following = edge->m_GetNext();
            if (!FoldsBackInto(*edge, following)) {
                m_searchIndex->m_ClearSuspect(Check::foldBacks, edge.get());
                from = order + 1;
                continue;
            }
            const uint64_t followingOrder = m_searchIndex->m_GetOrder(following.get());
            const std::size_t before = m_edges.size();
            m_searchIndex->m_TakeRemovedOrders();
            const bool edgeWent = RemoveFoldBack(*this, edge, following);
            removedAny = true;
            if (m_edges.size() < 2)
                return true;
            if (before - m_edges.size() != 1) {
                // More edges went (a face left too small): the walk goes on
                // from the list position the edge held, over every edge.
                i = 0;
                for (const auto& listed : m_edges)
                    i += m_searchIndex->m_GetOrder(listed.get()) < order;
                for (uint64_t removed : m_searchIndex->m_TakeRemovedOrders())
                    i += removed < order;
                walkOn = true;
                break;
            }
            // When the next edge went from a place after the edge's, the
            // edge is looked at again, as the walk over the list does.
            from = !edgeWent && followingOrder > order ? order : order + 1;
        }
        if (!walkOn)
            return removedAny;
    }
    while (i < m_edges.size()) {
        const auto edge = m_edges[i];
        const auto following = edge->m_GetNext();
        if (!FoldsBackInto(*edge, following)) {
            ++i;
            continue;
        }
        RemoveFoldBack(*this, edge, following);
        removedAny = true;
        if (m_edges.size() < 2)
            return true;
    }
    return removedAny;
}

namespace {

// Each face once, where it first stands in the list.
void KeepFirstOfEach(std::vector<MeshFace*>& faces)
{
    std::vector<MeshFace*> distinct;
    for (MeshFace* face : faces)
        if (std::find(distinct.begin(), distinct.end(), face) == distinct.end())
            distinct.push_back(face);
    faces = std::move(distinct);
}

// The invalid edge the edge points to: itself without a face, its next edge
// when that has no length or continues it straight; null otherwise.
std::shared_ptr<MeshEdge> InvalidEdgeAt(const std::shared_ptr<MeshEdge>& edge)
{
    if (!edge->m_GetFace())
        return edge;
    auto following = edge->m_GetNext();
    // A broken ring is not followed; the load checks refuse such meshes.
    if (!following)
        return nullptr;
    if (following->m_start == edge->m_start)
        return following;
    if (edge->m_ContinuesStraightIntoNext())
        return following;
    return nullptr;
}

} // namespace

std::shared_ptr<MeshEdge> Mesh::m_FindInvalidEdge() const
{
    if (m_searchIndex) {
        // Only edges near an edit since they were last found sound can be
        // invalid; the first of them in the list is the first of all.
        using Check = MeshSearchIndex::Check;
        for (auto edge = m_searchIndex->m_NextSuspect(Check::invalidEdges, 0); edge;
             edge = m_searchIndex->m_NextSuspect(Check::invalidEdges, m_searchIndex->m_GetOrder(edge.get()) + 1)) {
            if (auto invalid = InvalidEdgeAt(edge))
                return invalid;
            m_searchIndex->m_ClearSuspect(Check::invalidEdges, edge.get());
        }
        return nullptr;
    }
    for (const auto& edge : m_edges)
        if (auto invalid = InvalidEdgeAt(edge))
            return invalid;
    return nullptr;
}

namespace {

// The walk from the edge by next links, at most the limit of steps; true when
// it visits an edge twice before coming back to the start.
bool FirstEdgeWalkLoops(const std::shared_ptr<MeshEdge>& start, std::size_t limit, std::vector<const MeshEdge*>& seen)
{
    seen.clear();
    auto current = start;
    for (std::size_t step = 0; current && step < limit; ++step) {
        if (std::find(seen.begin(), seen.end(), current.get()) != seen.end())
            return true;
        seen.push_back(current.get());
        current = current->m_GetNext();
        if (current == start)
            return false;
    }
    return false;
}

// True when the edge's next edge starts where it starts.
bool NextStartsAtStart(const MeshEdge& edge)
{
    auto following = edge.m_GetNext();
    return following && following->m_start == edge.m_start;
}

} // namespace

void Mesh::m_SettleSearchIndexChecks()
{
    if (!m_searchIndex)
        return;
    // An edge that passes a check is as sound as the index takes it; one
    // that fails stays to be looked at, as does a vertex whose link is wrong.
    using Check = MeshSearchIndex::Check;
    m_searchIndex->m_TakeAllAsSound();
    for (const auto& edge : m_edges) {
        if (InvalidEdgeAt(edge))
            m_searchIndex->m_MarkSuspect(Check::invalidEdges, edge.get());
        if (FoldsBackInto(*edge, edge->m_GetNext()))
            m_searchIndex->m_MarkSuspect(Check::foldBacks, edge.get());
    }
    for (const auto& vertex : m_vertices)
        if (auto link = vertex->m_edge.lock(); link && link->m_start != vertex.get())
            m_searchIndex->m_KeepVertexToCheck(vertex.get());
    // Whether any face's first edge needs a repair (m_RepairFaceFirstEdges).
    bool settled = true;
    const std::size_t limit = m_edges.size() + 1;
    std::vector<const MeshEdge*> seen;
    for (const auto& face : m_faces)
        if (auto first = face->m_edge.lock())
            settled = settled && !NextStartsAtStart(*first) && !FirstEdgeWalkLoops(first, limit, seen);
    m_searchIndex->m_firstEdgesSettled = settled;
}

void Mesh::m_RemoveInvalidEdge(const std::shared_ptr<MeshEdge>& edge, std::vector<MeshVertex*>& touched,
                               std::vector<MeshVertex*>& removed)
{
    auto face = edge->m_GetFace();
    auto predecessor = face ? face->m_FindEdgeEndingAtVertex(edge->m_start) : nullptr;
    auto opposite = edge->m_GetOpposite();
    if (predecessor && opposite && IsTwinByVertices(*opposite, *edge)) {
        // The neighbouring face has the same joint at this edge's start: it
        // goes too, so that both rings stay twins edge for edge.
        auto across = opposite->m_GetNext();
        if (across && across != edge && across->m_start == edge->m_start
            && across->m_GetEndVertex() == predecessor->m_start) {
            JoinHeatLossSections(*opposite, *across);
            m_RemoveEdgeCollecting(across, touched, removed);
        }
    }
    if (predecessor && predecessor != edge && edge->m_GetLength() > kMeshEpsilon
        && predecessor->m_ContinuesStraightIntoNext())
        JoinHeatLossSections(*predecessor, *edge);
    m_RemoveEdgeCollecting(edge, touched, removed);
}

std::shared_ptr<MeshFace> Mesh::m_TakeOutInvalidEdge(const std::shared_ptr<MeshEdge>& edge,
                                                     std::vector<MeshVertex*>& touched,
                                                     std::vector<MeshVertex*>& removed, std::vector<MeshFace*>& faces)
{
    const auto face = edge->m_GetFace();
    if (!face) {
        m_RemoveEdgeCollecting(edge, touched, removed);
        return nullptr;
    }
    faces.push_back(face.get());
    std::shared_ptr<MeshFace> across;
    if (const auto opposite = edge->m_GetOpposite())
        if ((across = opposite->m_GetFace()))
            faces.push_back(across.get());
    m_RemoveInvalidEdge(edge, touched, removed);
    return across;
}

void Mesh::m_RemoveInvalidEdges(std::vector<MeshVertex*>& touched, std::vector<MeshVertex*>& removed,
                                std::vector<MeshFace*>& faces)
{
    while (auto invalid = m_FindInvalidEdge()) {
        const std::size_t before = m_edges.size();
        m_TakeOutInvalidEdge(invalid, touched, removed, faces);
        // An edge outside the list cannot be removed; stop rather than find
        // it again and again.
        if (m_edges.size() >= before)
            break;
    }
    KeepFirstOfEach(faces);
}

void Mesh::m_RemoveInvalidEdgesOfFaces(const std::vector<MeshFace*>& reached, std::vector<MeshVertex*>& touched,
                                       std::vector<MeshVertex*>& removed, std::vector<MeshFace*>& faces)
{
    // The faces are held by their links: a removal may take a face out.
    std::vector<std::weak_ptr<MeshFace>> looked;
    const auto look = [&looked](const std::weak_ptr<MeshFace>& link) {
        const auto face = link.lock();
        if (!face)
            return;
        const bool listed = std::any_of(looked.begin(), looked.end(),
                                        [&face](const std::weak_ptr<MeshFace>& held) { return held.lock() == face; });
        if (!listed)
            looked.push_back(link);
    };
    for (MeshFace* face : reached)
        if (const auto first = face ? face->m_edge.lock() : nullptr)
            look(first->m_face);
    for (;;) {
        // The first in the list of the edges of these faces that point to an
        // invalid edge, as the walk over the whole list finds it.
        std::shared_ptr<MeshEdge> invalid;
        std::size_t first = m_edges.size();
        for (const auto& link : looked) {
            const auto face = link.lock();
            if (!face)
                continue;
            face->m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
                if (auto found = InvalidEdgeAt(edge))
                    if (const std::size_t at = m_IndexOfEdge(edge.get()); at < first) {
                        first = at;
                        invalid = std::move(found);
                    }
                return true;
            });
        }
        if (!invalid)
            break;
        const std::size_t before = m_edges.size();
        if (const auto across = m_TakeOutInvalidEdge(invalid, touched, removed, faces))
            look(across);
        if (m_edges.size() >= before)
            break;
    }
    KeepFirstOfEach(faces);
}

void Mesh::m_RepairFaceEdgeLinks()
{
    m_RepairFaceFirstEdges();
    std::vector<const MeshEdge*> onRings;
    for (const auto& face : m_faces)
        for (const auto& edge : face->m_GetEdges())
            onRings.push_back(edge.get());
    if (onRings.size() >= m_edges.size())
        return;
    for (const auto& edge : m_edges)
        if (std::find(onRings.begin(), onRings.end(), edge.get()) == onRings.end())
            edge->m_face.reset();
}

void Mesh::m_RepairFaceFirstEdges()
{
    m_NoteChanged();
    const std::size_t limit = m_edges.size() + 1;
    std::vector<const MeshEdge*> seen;
    // With an index held for an edit, when no face needed a repair then,
    // only a face near a change since can need one (whatever the rooms'
    // external flags).
    std::vector<bool> near;
    const bool nearOnly
        = m_searchIndex && m_searchIndex->m_firstEdgesSettled && m_FindFacesNearHeldChanges(near, false);
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        if (nearOnly && !near[i])
            continue;
        const auto& face = m_faces[i];
        auto first = face->m_edge.lock();
        if (!first)
            continue;
        if (NextStartsAtStart(*first)) {
            first = first->m_GetNext();
            face->m_edge = first;
        }
        // The ring is needed only when the walk from the first edge loops.
        if (!FirstEdgeWalkLoops(first, limit, seen))
            continue;
        const auto ring = face->m_GetEdges();
        for (std::size_t next = 1; next < ring.size(); ++next) {
            first = ring[next];
            face->m_edge = first;
            if (!FirstEdgeWalkLoops(first, limit, seen))
                break;
        }
    }
}

std::shared_ptr<MeshFace> Mesh::m_AddFaceForRoom(const std::shared_ptr<CRoom>& room,
                                                 const std::vector<CRealPoint>& corners)
{
    m_NoteChanged();
    // The new face's opposites are searched along every face of the floor:
    // through an index, each search looks at the edges near it only.
    const ScopedMeshSearchIndex index(*this);
    auto face = std::make_shared<MeshFace>(room);
    {
        FaceShapeUpdate update(*this, face, corners);
        update.ApplyNewShape();
        update.m_Complete();
    }
    auto first = face->m_edge.lock();
    const bool listed = first
        && (m_searchIndex ? m_searchIndex->m_IsListed(first.get()) : m_IndexOfEdge(first.get()) < m_edges.size());
    if (!listed)
        return nullptr;
    m_faces.push_back(face);
    m_RemoveFoldBacks();
    if (m_searchIndex) {
        // The same searches in the same order, less those of faces whose
        // last search changed nothing and that no edit has neared since:
        // theirs would change nothing again.
        m_searchIndex->m_NoteFaceDue(face.get());
        m_SearchOppositesOfIndexedFace(face.get());
        if (m_faces.size() >= 2)
            for (std::size_t i = 0; i < m_faces.size(); ++i)
                if (auto other = m_faces[i]; other != face) {
                    m_searchIndex->m_MarkFacesNearChanges();
                    if (m_searchIndex->m_IsFaceDue(other.get()))
                        m_SearchOppositesOfIndexedFace(other.get());
                }
        return face;
    }
    m_CalculateOppositesForFace(face.get());
    if (m_faces.size() >= 2)
        for (std::size_t i = 0; i < m_faces.size(); ++i)
            if (auto other = m_faces[i]; other != face)
                m_CalculateOppositesForFace(other.get());
    return face;
}

bool Mesh::m_CalculateOppositesNearChanges(MeshFace* face)
{
    const ScopedMeshSearchIndex index(*this);
    if (!m_searchIndex || !MeshSearchIndex::PassesNearChanges())
        return m_CalculateOpposites(face);
    // m_CalculateOpposites's order: the face, then every other face in the
    // list; a settled face's search would change nothing.
    m_searchIndex->m_NoteFaceDue(face);
    m_searchIndex->m_MarkFacesNearChanges();
    bool changed = m_SearchOppositesOfIndexedFace(face);
    if (m_faces.size() >= 2)
        for (std::size_t i = 0; i < m_faces.size(); ++i)
            if (auto other = m_faces[i]; other.get() != face) {
                m_searchIndex->m_MarkFacesNearChanges();
                if (m_searchIndex->m_IsFaceDue(other.get()))
                    changed = m_SearchOppositesOfIndexedFace(other.get()) || changed;
            }
    return changed;
}

bool Mesh::m_SearchOppositesOfIndexedFace(MeshFace* face)
{
    const uint64_t before = m_searchIndex->m_GetChangeCount();
    const bool changed = m_CalculateOppositesForFace(face);
    MeshBox box = MeshBox::Around(CRealPoint(), 0.0);
    bool first = true;
    face->m_ForEachEdge([&](const std::shared_ptr<MeshEdge>& edge) {
        const MeshBox own = MeshBox::Spanning(edge->m_GetStartPoint(), edge->m_GetEndPoint());
        if (first)
            box = own;
        else
            box.m_Add(own);
        first = false;
        return true;
    });
    if (changed || m_searchIndex->m_GetChangeCount() != before) {
        // Links of edges near the face changed: the faces near it are due.
        m_searchIndex->m_MarkChangedLinksIn(box.m_Widened(kFaceSearchReach));
        m_searchIndex->m_NoteFaceDue(face);
    } else if (first) {
        // (A face without edges has no place a change could be seen near.)
        m_searchIndex->m_NoteFaceDue(face);
    } else {
        m_searchIndex->m_NoteFaceSettled(face, box, kFaceSearchReach);
    }
    return changed;
}

bool Mesh::m_FixVertexEdgeLinks()
{
    m_NoteChanged();
    bool any = false;
    std::vector<MeshVertex*> noted;
    auto fix = [&](MeshVertex* vertex) {
        auto link = vertex->m_edge.lock();
        if (!link || link->m_start == vertex)
            return;
        any = true;
        const auto starting = m_GetEdgesStartingAtVertex(vertex);
        if (starting.empty())
            noted.push_back(vertex);
        else
            vertex->m_edge = starting.front();
    };
    if (m_searchIndex) {
        // Only a vertex near an edit since the last check can link wrongly.
        for (MeshVertex* vertex : m_searchIndex->m_TakeVerticesToCheck())
            fix(vertex);
    } else {
        for (const auto& vertex : m_vertices)
            fix(vertex.get());
    }
    for (MeshVertex* vertex : noted)
        m_RemoveVertex(vertex);
    return any;
}

} // namespace Tarvex::mesh
