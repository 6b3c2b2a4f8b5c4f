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
            ends.emplace_back(ringEdge->m_GetEndVertex(), ringEdge);
            return true;
        });
    for (const auto& [end, ringEdge] : ends)
        if (end == edge.m_start)
            return ringEdge;
    return nullptr;
}

} // namespace Tarvex::mesh
