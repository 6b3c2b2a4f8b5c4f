#pragma once

// Custom wall thicknesses and heat-loss sections on a floor mesh's edges, as
// the mesh-drag tests set and count them.

#include <array>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"
#include "model/CQVRData.h"
#include "model/CWallSection.h"

namespace tarvex_test {

// The edge's wall section takes the custom thickness (held by the section
// and the edge's offsets); the edge takes the heat-loss section followed by
// a second one from 500.
inline void SetEdgeWallData(const std::shared_ptr<Tarvex::mesh::MeshEdge>& edge, int32_t thickness,
                            StandardThicknesses thicknesses, const Tarvex::mesh::MeshEdgeHeatLossSection& section)
{
    const auto wallSection = edge->m_wallSection.lock();
    wallSection->m_SetCustomThickness(thickness);
    edge->m_SetOffsetsFromWall(thicknesses, wallSection.get());
    edge->m_heatLossSections = {section, Tarvex::mesh::MeshEdgeHeatLossSection{500, 1, false, 0}};
}

// Edges whose first heat-loss section is the section, sections 150 and 300
// thick.
inline std::array<int, 3> CountWallData(const Tarvex::mesh::Mesh& floorMesh,
                                        const Tarvex::mesh::MeshEdgeHeatLossSection& section)
{
    std::array<int, 3> found{0, 0, 0};
    for (const auto& edge : floorMesh.m_edges) {
        if (!edge->m_heatLossSections.empty() && edge->m_heatLossSections.front() == section)
            ++found[0];
        if (auto wallSection = edge->m_wallSection.lock()) {
            found[1] += wallSection->m_customThickness == 150 ? 1 : 0;
            found[2] += wallSection->m_customThickness == 300 ? 1 : 0;
        }
    }
    return found;
}

// The same counts of the first floor of the plan written and read.
inline std::array<int, 3> CountWallDataWrittenAndRead(CQVRData& plan,
                                                      const Tarvex::mesh::MeshEdgeHeatLossSection& section)
{
    auto read = std::make_shared<CQVRData>(plan.m_services);
    read->m_LoadDataFromText(plan.m_SaveDataToJson().dump());
    return CountWallData(*read->m_floors.front()->m_mesh, section);
}

} // namespace tarvex_test
