/*
 * Gives a mesh face a new ring through a list of corner points, reusing nearby vertices and the
 * face's own edges so that what those edges carry stays. Corners are matched first, then missing
 * edges are made, the ring is linked, and only afterwards are old edges and vertices cleaned up.
 * The update object carries state between these steps: the old ring from construction, the changed
 * and replaced vertices from applying the shape. A mesh may have no search index, so it is tested
 * before each use. A separate helper replaces a vertex by splitting the edge opposite a kept one.
 */
#include "mesh/FaceShapeUpdate.h"

#include <algorithm>
#include <cmath>

#include "mesh/MeshDirection.h"
#include "mesh/MeshGeometry.h"
#include "mesh/MeshSearchIndex.h"
#include "mesh/WallMatching.h"
#include "model/CRoom.h"

namespace Tarvex::mesh {

namespace {

bool SameCoordinate(double a, double b) { return std::fabs(a - b) < kMeshEpsilon; }

// One equal coordinate is enough, so horizontal and vertical sides qualify and slanted ones do
// not.
bool SharesAnAxis(const CRealPoint& a, const CRealPoint& b)
{
    return SameCoordinate(a.m_x, b.m_x) || SameCoordinate(a.m_y, b.m_y);
}

} // namespace

NewCorners CreateNewCorners(Mesh& mesh, MeshFace& face, const std::vector<CRealPoint>& points)
{
    NewCorners result;
    const std::size_t n = points.size();
    const bool hasRing = face.m_edge.lock() != nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const CRealPoint& q = points[i];
        FaceCorner corner;
        if (MeshVertex* found = mesh.m_FindVertexNear(q, kCornerReuseDistance)) {
            const bool atPoint = SameCoordinate(found->m_point.m_x, q.m_x) && SameCoordinate(found->m_point.m_y, q.m_y);
            // A corner square to both neighbouring corners pulls the vertex
            // onto itself; on a slanted side the vertex stays where it is.
            if (!atPoint && SharesAnAxis(q, points[(i + n - 1) % n]) && SharesAnAxis(q, points[(i + 1) % n])) {
                // With q at (1000, 2000) between (1000, 0) and (4000, 2000), a vertex at (1040,
                // 2010) is moved onto q, and with it the other edges that meet there. The old
                // point is saved because the index is told where the vertex came from.
                const CRealPoint from = found->m_point;
                found->m_point = q;
                if (mesh.m_searchIndex)
                    mesh.m_searchIndex->m_VertexMoved(found, from);
            }
            corner.m_vertex = found;
            if (hasRing)
                corner.m_edge = face.m_FindEdgeStartingAtVertex(found);
        } else {
            auto made = MakeMeshVertex(q);
            corner.m_vertex = made.get();
            result.m_newVertices.push_back(made);
        }
        result.m_corners.push_back(corner);
    }
    if (!hasRing)
        return result;
    // Second chance for corners from which no edge of the face leaves: the edge that ends at the
    // following corner is taken over, although it starts elsewhere. If side A-B becomes C-B with C
    // a new vertex, the edge from A goes to corner C and keeps its wall; its start is changed
    // later, when the shape is applied.
    for (std::size_t i = 0; i < n; ++i) {
        FaceCorner& corner = result.m_corners[i];
        if (corner.m_edge)
            continue;
        const MeshVertex* following = result.m_corners[(i + 1) % n].m_vertex;
        const MeshVertex* existing = mesh.m_FindVertexNear(following->m_point, kCornerReuseDistance);
        if (!existing)
            continue;
        auto ending = face.m_FindEdgeEndingAtVertex(existing);
        if (!ending)
            continue;
        // An edge may serve only one corner, since the ring is linked through the corners' edges
        // and a shared one would have its next edge set twice.
        const bool held = std::any_of(result.m_corners.begin(), result.m_corners.end(),
                                      [&](const FaceCorner& c) { return c.m_edge == ending; });
        if (!held)
            corner.m_edge = ending;
    }
    return result;
}

std::vector<std::size_t> TidyReplacedVertices(Mesh& mesh, std::vector<MeshVertex*>& kept,
                                              const std::vector<MeshVertex*>& replaced)
{
    std::vector<std::size_t> result;
    std::vector<MeshVertex*> removed;
    for (MeshVertex* vertex : replaced) {
        // An earlier round may have removed this vertex while dissolving a joint, and the list can
        // name a vertex more than once, so membership is tested before the pointer is used.
        if (!mesh.m_HasVertex(vertex))
            continue;
        const auto at = mesh.m_GetEdgesAtVertex(vertex);
        if (at.empty()) {
            mesh.m_RemoveVertex(vertex);
            continue;
        }
        if (at.size() == 2) {
            const auto& a = at[0];
            const auto& b = at[1];
            auto faceA = a->m_GetFace();
            const bool linked = a->m_GetNext() && b->m_GetNext();
            // Two edges of different faces, or two that meet at an angle, still need the vertex,
            // which is then kept.
            if (linked && faceA && faceA == b->m_GetFace()
                && DirectionsAgree(MeshEdgeDirection(*a), MeshEdgeDirection(*b), kOneDegree)) {
                // A straight joint: the edge after it goes, the one before
                // runs through.
                if (a->m_GetNext() == b) {
                    // The position is taken before the removal, while the edge is still in the
                    // list; later positions therefore refer to the list as earlier removals left
                    // it.
                    result.push_back(mesh.m_IndexOfEdge(b.get()));
                    mesh.m_RemoveEdgeCollecting(b, kept, removed);
                } else {
                    result.push_back(mesh.m_IndexOfEdge(a.get()));
                    mesh.m_RemoveEdge(a);
                }
                continue;
            }
        }
        kept.push_back(vertex);
    }
    return result;
}

FaceShapeUpdate::FaceShapeUpdate(Mesh& mesh, const std::shared_ptr<MeshFace>& face, std::vector<CRealPoint> corners)
    : m_face(face), m_mesh(&mesh), m_newCorners(std::move(corners))
{
    m_corners.reserve(m_newCorners.size());
    if (face) {
        // The old ring is recorded now because applying the shape relinks the edges, after which
        // the unused ones can no longer be reached by walking the face.
        m_oldEdges = face->m_GetEdges();
        m_firstEdge = face->m_edge.lock();
    }
}

std::vector<std::shared_ptr<MeshVertex>> FaceShapeUpdate::m_CreateCornerEdges()
{
    auto face = m_face.lock();
    if (!face)
        return {};
    NewCorners made = CreateNewCorners(*m_mesh, *face, m_newCorners);
    m_corners = std::move(made.m_corners);
    for (FaceCorner& corner : m_corners) {
        if (corner.m_edge)
            continue;
        auto edge = std::make_shared<MeshEdge>(m_mesh);
        edge->m_face = face;
        edge->m_start = corner.m_vertex;
        // Listed in the edge index once linked into the ring (ApplyNewShape).
        m_mesh->m_edges.push_back(edge);
        corner.m_edge = edge;
    }
    // Corners and edges refer to the new vertices by plain pointer, so the caller has to hold the
    // returned owners until they are in the mesh's vertex list.
    return std::move(made.m_newVertices);
}

void FaceShapeUpdate::ApplyNewShape()
{
    auto face = m_face.lock();
    if (!face || m_newCorners.empty())
        return;
    for (auto& vertex : m_CreateCornerEdges()) {
        m_changedVertices.push_back(vertex.get());
        m_mesh->m_vertices.push_back(vertex);
        if (m_mesh->m_searchIndex)
            m_mesh->m_searchIndex->m_VertexAdded(vertex.get());
    }
    for (const FaceCorner& corner : m_corners) {
        if (corner.m_edge->m_start == corner.m_vertex) {
            m_changedVertices.push_back(corner.m_vertex);
        } else {
            // This edge was taken over from another corner. Its former start is remembered, as
            // that vertex may now be without edges or sit in a straight joint.
            m_replacedStartVertices.push_back(corner.m_edge->m_start);
            corner.m_edge->m_start = corner.m_vertex;
            if (m_mesh->m_searchIndex)
                m_mesh->m_searchIndex->m_EdgeStartChanged(corner.m_edge.get());
        }
        corner.m_vertex->m_edge = corner.m_edge;
    }
    const std::size_t n = m_corners.size();
    // The last corner links back to the first, closing the ring; a single corner links to itself.
    for (std::size_t i = 0; i < n; ++i)
        m_corners[i].m_edge->m_next = m_corners[(i + 1) % n].m_edge;
    // The new edges in the order they were appended to the mesh's list.
    if (m_mesh->m_searchIndex)
        for (const FaceCorner& corner : m_corners) {
            if (m_mesh->m_searchIndex->m_IsListed(corner.m_edge.get()))
                m_mesh->m_searchIndex->m_EdgeChanged(corner.m_edge.get());
            else
                m_mesh->m_searchIndex->m_EdgeAdded(corner.m_edge);
        }
    face->m_edge = m_corners.front().m_edge;
    // This walks the ring just linked, so it has to follow the setting of the face's first edge.
    // An edge for which no wall is found keeps the one it had.
    if (auto room = face->m_room.lock())
        for (const auto& edge : face->m_GetEdges())
            if (auto wall = FindWallForEdge(*room, *edge))
                edge->m_wall = wall;
}

void FaceShapeUpdate::m_Complete()
{
    std::vector<MeshVertex*> kept = m_changedVertices;
    TidyReplacedVertices(*m_mesh, kept, m_replacedStartVertices);
    // Unused old edges lose their face here, so the removal of invalid edges has to come after it,
    // and the vertex links are fixed once the ring is final.
    m_RelinkReplacedEdges();
    m_mesh->m_FixVertexEdgeLinks();
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> faces;
    m_mesh->m_RemoveInvalidEdges(m_changedVertices, removed, faces);
}

void FaceShapeUpdate::m_CompleteNewFace()
{
    auto face = m_face.lock();
    if (!face || !m_oldEdges.empty()) {
        m_Complete();
        return;
    }
    std::vector<MeshVertex*> kept = m_changedVertices;
    // For a face that had no ring, each edge was made at its own corner, so no start was replaced
    // and there are no old edges: this call and the next find nothing to tidy or unlink.
    TidyReplacedVertices(*m_mesh, kept, m_replacedStartVertices);
    m_RelinkReplacedEdges();
    m_mesh->m_FixVertexEdgeLinks();
    // A new face changed no ring but its own; only the vertices it took,
    // which may have moved onto its corners, reach the faces at them.
    std::vector<MeshFace*> reached{face.get()};
    // The changed vertices can contain duplicates, as a new vertex is entered once when added and
    // again with its edge; the search in the reached list keeps each face single.
    for (MeshVertex* vertex : m_changedVertices)
        if (vertex && m_mesh->m_HasVertex(vertex))
            for (MeshFace* at : m_mesh->m_GetFacesAtVertex(vertex))
                if (std::find(reached.begin(), reached.end(), at) == reached.end())
                    reached.push_back(at);
    std::vector<MeshVertex*> removed;
    std::vector<MeshFace*> faces;
    m_mesh->m_RemoveInvalidEdgesOfFaces(reached, m_changedVertices, removed, faces);
}

void FaceShapeUpdate::m_RelinkReplacedEdges()
{
    auto face = m_face.lock();
    if (!face)
        return;
    const auto ring = face->m_GetEdges();
    for (const auto& dropped : m_oldEdges) {
        if (std::find(ring.begin(), ring.end(), dropped) != ring.end())
            continue;
        // A dropped first edge must not be restored as the face's first edge at the end.
        if (dropped == m_firstEdge)
            m_firstEdge.reset();
        if (auto droppedFace = dropped->m_GetFace()) {
            if (droppedFace->m_edge.lock() == dropped)
                droppedFace->m_edge = dropped->m_next;
            // The edge before the dropped one is linked past it, which needs the face and next
            // edge that the dropped edge still has; its face is therefore cleared last.
            if (auto previous = droppedFace->m_FindEdgeEndingAtVertex(dropped->m_start);
                previous && previous != dropped) {
                previous->m_next = dropped->m_next;
                if (m_mesh->m_searchIndex)
                    m_mesh->m_searchIndex->m_EdgeChanged(previous.get());
            }
        }
        dropped->m_face.reset();
    }
    // Applying the shape made the first corner's edge the face's first; if the former first edge
    // survived in the ring, the face starts there again.
    if (m_firstEdge && face->m_HasEdge(m_firstEdge.get()))
        face->m_edge = m_firstEdge;
}

std::vector<MeshVertex*> VertexReplacement::m_Apply()
{
    if (!m_removedEdge || !m_removedEdge->m_mesh || !m_keptEdge)
        return {};
    Mesh& mesh = *m_removedEdge->m_mesh;
    mesh.m_RemoveEdge(m_removedEdge);
    // The removed edge is already gone at this point, so an empty result from here does not mean
    // an unchanged mesh.
    auto opposite = m_keptEdge->m_GetOpposite();
    if (!opposite)
        return {};
    // If the opposite runs from E to S and is split at P, the piece runs from P to S and is paired
    // with the kept edge, while the part from E to P is left without an opposite.
    auto piece = mesh.m_SplitEdgeAtPoint(*opposite, m_point);
    MeshVertex* made = piece->m_start;
    piece->m_opposite = m_keptEdge;
    m_keptEdge->m_opposite = piece;
    opposite->m_opposite.reset();
    if (m_movedEdge) {
        m_movedEdge->m_start = made;
        if (mesh.m_searchIndex)
            mesh.m_searchIndex->m_EdgeStartChanged(m_movedEdge);
    }
    // The vertex goes last, after the moved edge has been given its new start and no longer refers
    // to it.
    mesh.m_RemoveVertex(m_removedVertex);
    return {made, piece->m_start, piece->m_GetEndVertex()};
}

} // namespace Tarvex::mesh
