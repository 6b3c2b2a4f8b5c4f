#pragma once

// Copies of a mesh: a full copy with the index tables of its topology, a copy
// rebuilt from those tables with a map back to the source edges, the copy
// without the faces beside an edge and the heat-loss copy without the faces
// of rooms that take no part in heat loss.

#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/Mesh.h"
#include "model/HeatLossEdgeMap.h"

namespace Tarvex::mesh {

// The topology of a mesh as positions in its vertex, edge and face lists. A
// missing link is the size of the list it would index.
struct MeshIndexTables {
    std::vector<uint32_t> m_edgeStarts;
    std::vector<uint32_t> m_edgeNexts;
    std::vector<uint32_t> m_faceEdges;
    std::vector<uint32_t> m_edgeOpposites;
    std::vector<uint32_t> m_edgeFaces;
};

struct MeshCopy {
    std::unique_ptr<Mesh> m_mesh;
    MeshIndexTables m_tables;
};

// The new mesh and, for each of its edges (also those removed from it
// afterwards), the source edge it was made from, keyed by HeatLossEdgeKey of
// the new edge. m_madeEdges holds every edge made, so that no key's address
// is reused while the map is in use with this result.
struct MeshCopyWithEdgeMap {
    std::unique_ptr<Mesh> m_mesh;
    HeatLossEdgeMap m_sourceEdges;
    std::vector<std::shared_ptr<MeshEdge>> m_madeEdges;
};

MeshCopy CopyMesh(const Mesh& source);
// A copy of part of the source: the listed vertices, edges and faces
// (positions in the source's lists, each list ascending), in the source's
// order, linked as the tables link them where both ends of a link are listed
// (a link to something not listed stays empty), with the outlines of the
// part. Wall links are not copied.
std::unique_ptr<Mesh> CopyMeshPart(const Mesh& source, const MeshIndexTables& tables,
                                   const std::vector<uint32_t>& vertices, const std::vector<uint32_t>& edges,
                                   const std::vector<uint32_t>& faces);
MeshCopyWithEdgeMap CopyMeshFromTables(const Mesh& source, const MeshIndexTables& tables, bool withWallLinks);
std::unique_ptr<Mesh> CopyMeshWithoutFacesAtEdge(const MeshEdge& edge, const Mesh& copy, const MeshIndexTables& tables);
MeshCopyWithEdgeMap BuildHeatLossMeshCopy(const Mesh& floorMesh, const MeshIndexTables& tables);

// A floor's heat-loss mesh and map from its mesh: the tables of a full copy
// (the copy itself is dropped), then the heat-loss copy with them. Empty when
// the mesh cannot be copied.
MeshCopyWithEdgeMap BuildFloorHeatLossMesh(const Mesh& floorMesh);

// After a rebuild: each edge of the previous mesh hands its heat-loss
// sections to the edge of the rebuilt mesh that carries the same wall
// section, when that is another edge.
void CopyHeatLossSections(const Mesh& previous, Mesh& rebuilt);

} // namespace Tarvex::mesh
