#pragma once

// Heat-loss runs: the outside walls of a floor cut into pieces of one
// heat-loss type each, built from the straight sides of the heat-loss mesh's
// outline loops.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"
#include "model/HeatLossEdgeMap.h"

namespace Tarvex::mesh {

// Where a section of one heat-loss type begins along a straight side.
struct HeatLossStraightSection {
    int32_t m_start = 0;
    int32_t m_heatLossType = 0;
    CRealPoint m_point;
    int32_t m_wallHeight = 0;
    // Where the section was read: the typed-size flag of its entry and the
    // place, in the straight's edges, of the edge whose entries held it (0
    // for the first edge and for a straight without entries).
    bool m_hasUserSetSize = false;
    int32_t m_edgeIndex = 0;
};

// One straight side of an outline loop: its edges in loop order and the
// sections along it.
struct HeatLossStraight {
    std::vector<std::weak_ptr<MeshEdge>> m_edges;
    std::vector<HeatLossStraightSection> m_sections;
};

class MeshHeatLossInfo {
public:
    // Near start, near end, far end, far start.
    std::vector<CRealPoint> m_points;
    int32_t m_heatLossType = -1;
    int32_t m_curveNumber = 0;
    CRealPoint m_labelPoint;
    double m_length = 0.0;
    std::weak_ptr<HeatLossStraight> m_straight;
    std::weak_ptr<MeshEdge> m_edge;
    int32_t m_sectionStart = 0;
    int32_t m_wallHeight = 0;

    // The near side's length, each part along a wall whose size the user
    // typed scaled by typed size / drawn size.
    double m_GetLength() const;
    std::shared_ptr<CRoom> m_GetRoom() const;
    std::vector<std::shared_ptr<CRoom>> m_GetRooms() const;
};

using HeatLossRuns = std::vector<std::shared_ptr<MeshHeatLossInfo>>;

HeatLossRuns BuildHeatLossInfos(const std::vector<std::shared_ptr<HeatLossStraight>>& straights,
                                const HeatLossEdgeMap& edgeMap);
// The runs of rooms of the wanted extension (all runs without one). A run
// whose room cannot be reached counts as extension 4.
HeatLossRuns FilterHeatLossInfosByExtension(const HeatLossRuns& runs, std::optional<int32_t> extension);

// The run that covers the wall at the position: a run whose straight has an
// edge linked to the wall and whose near side holds the wall's point at that
// position (less than 0.01 from the near side's line, between -0.01 and its
// length + 0.01 along it). The first such run in list order; a default record
// (heat-loss type -1, no links) when none covers the position. Whether the
// run reaches a room is m_GetRoom of the result not being empty.
MeshHeatLossInfo FindHeatLossRunAt(const HeatLossRuns& runs, const CWall& wall, int32_t position);

} // namespace Tarvex::mesh
