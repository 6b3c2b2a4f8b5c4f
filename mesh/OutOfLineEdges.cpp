#include "mesh/OutOfLineEdges.h"

#include <cmath>
#include <unordered_set>

#include "mesh/Mesh.h"
#include "mesh/MeshPrefetch.h"

namespace Tarvex::mesh {

bool IsNearlyAlignedSide(const CRealPoint& from, const CRealPoint& to)
{
    const double dx = std::fabs(to.m_x - from.m_x);
    const double dy = std::fabs(to.m_y - from.m_y);
    return (dx > 0.001 && dx < 50.0) || (dy > 0.001 && dy < 50.0);
}

std::vector<const MeshEdge*> FindOutOfLineEdges(const Mesh& mesh)
{
    std::vector<const MeshEdge*> found;
    std::unordered_set<const MeshEdge*> taken;
    const auto& edges = mesh.m_edges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        PrefetchMeshEdgesAhead(edges, i);
        const auto& edge = edges[i];
        if (!edge || !edge->m_start)
            continue;
        // The end point from the next edge, looked at in place once.
        const MeshEdge* next = edge->m_next.m_Peek();
        if (!next)
            continue;
        if (!IsNearlyAlignedSide(edge->m_start->m_point, next->m_start ? next->m_start->m_point : CRealPoint()))
            continue;
        // One warning per wall: the opposite of an edge already listed is
        // left out.
        if (const auto opposite = edge->m_GetOpposite(); opposite && taken.count(opposite.get()) != 0)
            continue;
        taken.insert(edge.get());
        found.push_back(edge.get());
    }
    return found;
}

} // namespace Tarvex::mesh
