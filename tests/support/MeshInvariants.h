#pragma once

// The structural rules every mesh keeps after an edit, checked together: a
// failing rule gives one line naming it and the list positions concerned.

#include <string>
#include <vector>

#include "mesh/Mesh.h"

namespace tarvex_test {

struct MeshInvariantOptions {
    // Opposite links are mutual (they are after the opposites were
    // calculated for the whole mesh).
    bool mutualOpposites = true;
};

// Empty when the mesh holds every rule:
// - each face's ring, followed from its first edge, comes back to it within
//   the edge count; every edge on it names that face; no edge is its own next;
// - every edge of the list lies on exactly one face ring, its start vertex
//   and its next edge are listed;
// - an opposite edge lies on another face, starts at the edge's end vertex
//   and ends at its start vertex (and links back, when asked);
// - a vertex's edge link, when set, names a listed edge that starts or ends
//   at the vertex;
// - heat-loss sections start at 0 and are ordered;
// - no room has two faces.
std::string CheckMeshInvariants(const Tarvex::mesh::Mesh& mesh, MeshInvariantOptions options = {});

// Empty when the two outline lists are the same, faces and edges compared by
// their places in their meshes' lists and points exactly; else one line
// naming the first difference.
std::string CompareOutlines(const Tarvex::mesh::Mesh& meshA, const std::vector<Tarvex::mesh::MeshOutline>& a,
                            const Tarvex::mesh::Mesh& meshB, const std::vector<Tarvex::mesh::MeshOutline>& b);

} // namespace tarvex_test
