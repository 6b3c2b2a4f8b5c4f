#pragma once

// What the model's EPC counting asks of a floor's heat-loss information.
//
// The heat-loss runs of a floor are cut from its mesh by the mesh and
// heat-loss code, which the model cannot see; the floor's heat-loss
// information built there implements this interface, and the floor and its
// items read the runs through it when they add themselves to the EPC totals.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CWall;

namespace Tarvex {

namespace mesh {
class MeshHeatLossInfo;
}

// The heat-loss run that covers a point of a wall, as an opening standing
// there sees it.
struct HeatLossRunAt {
    // A run covers the position.
    bool found = false;
    // The run reaches a room.
    bool reachesRoom = false;
    // The run's heat-loss type; -1 when none was found.
    int32_t heatLossType = -1;
};

class FloorHeatLossQueries {
public:
    // Heat-loss types: 0 heat loss, 1 party wall, 2 alternative, 3 heated
    // corridor, 4 unheated corridor, 5 excluded, 6 glazed.
    static constexpr int32_t s_heatLossTypeCount = 7;
    using LengthsByType = std::array<double, s_heatLossTypeCount>;
    using BayLengthsByType = std::array<int32_t, s_heatLossTypeCount>;

    virtual ~FloorHeatLossQueries() = default;

    // The floor's runs, in build order (an opening looks up the run it
    // stands on).
    virtual const std::vector<std::shared_ptr<mesh::MeshHeatLossInfo>>& m_GetRuns() const = 0;
    // Summed run lengths (plan units) by heat-loss type; a run of a type
    // outside 0 to 6 is left out.
    virtual LengthsByType m_GetRunLengthsByHeatLossType() const = 0;
    // Summed length of the alternative-wall runs whose room is not in the roof.
    virtual double m_GetAlternativeWallLength() const = 0;
    // Extra outline length of bay and bow windows, by the type of the run
    // each stands on.
    virtual BayLengthsByType m_GetBayLengthsByHeatLossType() const = 0;
    // The first run that covers the wall at the position (distance from the
    // wall's start); not found when no run does.
    virtual HeatLossRunAt m_FindHeatLossRunAt(const CWall& wall, int32_t position) const = 0;

    // ---- what the plan description reads (0 by default) ------------------
    // Gross area of the alternative walls, square millimetres.
    virtual int64_t m_GetAlternativeWallArea() const { return 0; }
    // Window area and other opening area in the alternative walls of the
    // extension, square millimetres.
    virtual std::pair<int64_t, int64_t> m_GetAlternativeWallOpeningAreas(int32_t /*extension*/) const
    {
        return {0, 0};
    }
    // Summed widths (plan units) of the openings standing on runs of the
    // heat-loss type.
    virtual double m_CountOpeningsByHeatLossType(int32_t /*heatLossType*/) const { return 0.0; }
};

} // namespace Tarvex
