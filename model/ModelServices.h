#pragma once

#include "model/ModelForward.h"

namespace Tarvex {

// The services a plan document uses, supplied by whoever makes it. The plan
// does not own them: the application that owns the plan outlives it. Any of
// them may be null; the operations that need a missing service do nothing.
struct ModelServices {
    PlanHost* host = nullptr;
    PlanItemFactory* itemFactory = nullptr;
    FloorMeshService* meshService = nullptr;
    RoomDescriber* describer = nullptr;
    // The calculator rooms use when their walls changed; the plain base
    // calculator when null.
    RoomCalculator* roomCalculator = nullptr;
};

} // namespace Tarvex
