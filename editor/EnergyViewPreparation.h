#pragma once

// The energy view's heat-loss labels: each heat-loss run of the current
// floor gets its length in a label coloured by its heat-loss type, divided
// by the user's splits into sections, with a height label under each length
// label when the run has a wall height.

#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "drawing/TextLabel.h"

class CQVRMapping;

namespace Tarvex::mesh {
class MeshHeatLossInfo;
}

namespace Tarvex::editor {

class HeatLossInfoUserSplit;

// The user's splits of the run (its edge and section start), in list order.
std::vector<std::shared_ptr<HeatLossInfoUserSplit>>
SelectHeatLossSplits(const std::vector<std::shared_ptr<HeatLossInfoUserSplit>>& splits,
                     const mesh::MeshHeatLossInfo& run);

// The colours of a length label for the run's heat-loss type.
LabelColours GetHeatLossLabelColours(int32_t heatLossType);

// A 44 x 18 pixel box centred on the pixel of the plan point (rounded half
// away from zero), kept inside the plan area: moved right to start at 0 or
// more, left to end at the area's right at most, down to start at its top or
// lower, up to end at its bottom at most.
CMRect PlaceLabelRect(const CQVRMapping& mapping, const CRealPoint& point, const CMRect& planArea);

} // namespace Tarvex::editor
