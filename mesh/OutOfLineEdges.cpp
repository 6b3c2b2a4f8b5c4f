#include "mesh/OutOfLineEdges.h"

#include <cmath>
#include <unordered_set>

#include "mesh/Mesh.h"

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
    for (const auto& edge : mesh.m_edges) {
        if (!edge || !edge->m_start || !edge->m_GetNext())
            continue;
        if (!IsNearlyAlignedSide(edge->m_GetStartPoint(), edge->m_GetEndPoint()))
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
