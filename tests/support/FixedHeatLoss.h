#pragma once

// Floor heat-loss answers that a test sets, as a floor's heat-loss
// information would give them: lengths by type, the alternative-wall length,
// bay lengths, and the runs covering stretches of walls.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/FloorHeatLossQueries.h"

namespace tarvex_test {

class FixedHeatLoss : public Tarvex::FloorHeatLossQueries {
public:
    // A run covering the wall from one distance to another (both included).
    struct Stretch {
        const CWall* wall = nullptr;
        int32_t from = 0;
        int32_t to = 0;
        Tarvex::HeatLossRunAt run;
    };

    LengthsByType lengths{};
    BayLengthsByType bays{};
    double alternative = 0.0;
    std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>> runs;
    std::vector<Stretch> stretches;

    // A run of the heat-loss type covering the whole of the wall (up to a
    // length of 1000000), reaching a room or not.
    void m_CoverWall(const CWall& wall, int32_t heatLossType, bool reachesRoom = true)
    {
        stretches.push_back({&wall, 0, 1000000, {true, reachesRoom, heatLossType}});
    }

    const std::vector<std::shared_ptr<Tarvex::mesh::MeshHeatLossInfo>>& m_GetRuns() const override { return runs; }
    LengthsByType m_GetRunLengthsByHeatLossType() const override { return lengths; }
    double m_GetAlternativeWallLength() const override { return alternative; }
    BayLengthsByType m_GetBayLengthsByHeatLossType() const override { return bays; }
    // The first stretch of the wall that holds the position.
    Tarvex::HeatLossRunAt m_FindHeatLossRunAt(const CWall& wall, int32_t position) const override
    {
        for (const Stretch& stretch : stretches)
            if (stretch.wall == &wall && position >= stretch.from && position <= stretch.to)
                return stretch.run;
        return {};
    }
};

} // namespace tarvex_test
