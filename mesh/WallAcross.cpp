/*
 * Rewires mesh edges when a dragged corner meets a shared wall. One function looks through an
 * edge's opposite for a face at the vertex; the other splits that opposite and moves the leaving
 * edge's start onto the split. The second does all its checks before the first change, so an early
 * empty answer leaves the mesh as it was.
 */
#include "mesh/WallAcross.h"

#include <algorithm>

#include "mesh/Mesh.h"
#include "mesh/MeshSearchIndex.h"

namespace Tarvex::mesh {

MeshFace* FindFaceOfVertexAcrossEdge(const Mesh& mesh, const MeshVertex& vertex, const MeshEdge& edge)
{
    const std::shared_ptr<MeshEdge> opposite = edge.m_GetOpposite();
    if (!opposite)
        return nullptr;
    const std::vector<MeshFace*> faces = mesh.m_GetFacesAtVertex(&vertex);
    const auto atVertex = [&faces](const std::shared_ptr<MeshFace>& face) {
        return face && std::find(faces.begin(), faces.end(), face.get()) != faces.end();
    };
    const std::shared_ptr<MeshFace> own = edge.m_GetFace();
    const std::shared_ptr<MeshFace> across = opposite->m_GetFace();
    // A missing face counts as not at the vertex, so an edge without its own face can still pass,
    // but one with no face across cannot.
    if (atVertex(own) || !atVertex(across))
        return nullptr;
    return across.get();
}

std::vector<MeshVertex*> InsertVertexIntoWallAcross(const std::shared_ptr<MeshEdge>& slid,
                                                    const std::shared_ptr<MeshEdge>& reached,
                                                    const std::shared_ptr<MeshEdge>& leaving, MeshVertex& vertex,
                                                    const CRealPoint& position)
{
    if (!slid || !reached || !leaving || slid == leaving || slid == reached || reached == leaving)
        return {};
    Mesh* mesh = slid->m_mesh;
    if (!mesh || reached->m_mesh != mesh || leaving->m_mesh != mesh || !mesh->m_HasVertex(&vertex))
        return {};
    // The slid edge must run into the leaving edge at the vertex: it goes,
    // and the leaving edge then follows the edge before it.
    if (leaving->m_start != &vertex || slid->m_GetNext() != leaving)
        return {};
    const std::shared_ptr<MeshEdge> across = reached->m_GetOpposite();
    if (!across || across == slid || across == leaving || !across->m_start || !across->m_GetNext())
        return {};
    // The split must not reuse the vertex that leaves the mesh.
    if (mesh->m_FindVertexNear(position, 1.0) == &vertex)
        return {};

    // If reached runs A to B, across runs B to A. Split at P, across keeps B to P and piece takes
    // P to A, so only piece pairs with reached.
    const std::shared_ptr<MeshEdge> piece = mesh->m_SplitEdgeAtPoint(*across, position);
    MeshVertex* split = piece->m_start;
    across->m_opposite.reset();
    piece->m_opposite = reached;
    reached->m_opposite = piece;
    leaving->m_start = split;
    split->m_edge = piece;
    // The start was set directly on the edge, so the search index must be told.
    if (mesh->m_searchIndex)
        mesh->m_searchIndex->m_EdgeStartChanged(leaving.get());
    std::vector<MeshVertex*> touched;
    std::vector<MeshVertex*> removed;
    mesh->m_RemoveEdgeCollecting(slid, touched, removed);
    // Removing the slid edge may already have taken the vertex out, so membership is asked again.
    if (mesh->m_HasVertex(&vertex))
        mesh->m_RemoveVertex(&vertex);
    MeshVertex* end = piece->m_GetEndVertex();
    return {split, split, end};
}

} // namespace Tarvex::mesh
