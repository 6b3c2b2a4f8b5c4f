#include "mesh/RingPredecessors.h"

namespace Tarvex::mesh {

std::shared_ptr<MeshEdge> RingPredecessors::m_Before(const MeshEdge& edge)
{
    const auto face = edge.m_GetFace();
    if (!face)
        return nullptr;
    auto [entry, made] = m_endsOfFace.try_emplace(face.get());
    Ends& ends = entry->second;
    if (made)
        // The ring in the order the face search walks it; the first edge
        // ending at a vertex is the one the search finds.
        face->m_ForEachEdge([&ends](const std::shared_ptr<MeshEdge>& ringEdge) {
            ends.try_emplace(ringEdge->m_GetEndVertex(), ringEdge);
            return true;
        });
    const auto found = ends.find(edge.m_start);
    return found == ends.end() ? nullptr : found->second;
}

} // namespace Tarvex::mesh
