#pragma once

// The edge before an edge on its face's ring, for steps that ask it of many
// edges of faces whose rings they leave as they are.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mesh/Mesh.h"

namespace Tarvex::mesh {

// Answers as MeshFace::m_FindEdgeEndingAtVertex for the edge's own face and
// start (the first edge of the face's ring that ends where the edge starts),
// from a table of each face's ring made the first time the face is asked.
// The rings must not change while it is in use.
class RingPredecessors {
public:
    std::shared_ptr<MeshEdge> m_Before(const MeshEdge& edge);

private:
    // Each ring edge by its end vertex, in ring order: a ring has a few
    // edges, so a list searched from its start serves better than a table.
    using Ends = std::vector<std::pair<const MeshVertex*, std::shared_ptr<MeshEdge>>>;
    std::unordered_map<const MeshFace*, Ends> m_endsOfFace;
};

} // namespace Tarvex::mesh
