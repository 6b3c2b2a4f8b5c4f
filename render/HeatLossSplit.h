#pragma once

// A split of a heat-loss run made by the user in the energy view. The
// editor keeps its splits while the energy view is shown; they are never
// saved with the plan.

#include <cstdint>
#include <memory>

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class HeatLossInfoUserSplit {
public:
    // The split run's edge; with the section start it names the run.
    std::weak_ptr<mesh::MeshEdge> m_edge;
    int32_t m_sectionStart = 0;
    // Distance of the split from the run's start, plan units.
    double m_position = 0.0;
};

} // namespace Tarvex::editor
