#pragma once

// Prefetches for the walks over a mesh's edges and faces (core/Prefetch.h):
// the edges or faces a few steps ahead, then what the walk reads through
// them, nearer the edge or face it is at.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Prefetch.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// For a walk at the index that reads each edge's links, offsets and outline
// (an edge spans several cache lines) and its start vertex.
inline void PrefetchMeshEdgesAhead(const std::vector<std::shared_ptr<MeshEdge>>& edges, std::size_t index)
{
    if (const MeshEdge* edge = ListedOrNull(edges, index + 8)) {
        PrefetchForRead(&edge->m_start);
        PrefetchForRead(&edge->m_opposite);
        PrefetchForRead(&edge->m_next);
        PrefetchForRead(&edge->m_outlinePoints);
    }
    if (const MeshEdge* edge = ListedOrNull(edges, index + 4))
        PrefetchForRead(edge->m_start);
}

// For a walk at the index that reads each face's polygon.
inline void PrefetchMeshFacesAhead(const std::vector<std::shared_ptr<MeshFace>>& faces, std::size_t index)
{
    PrefetchForRead(ListedOrNull(faces, index + 8));
    if (const MeshFace* face = ListedOrNull(faces, index + 4))
        PrefetchForRead(face->m_polygon.data());
}

} // namespace Tarvex::mesh
