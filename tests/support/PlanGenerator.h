#pragma once

// Seeded plan JSON for tests and fuzzing: the same seed gives the same text
// on every machine. Plans vary in floors, rooms (sides too), walls (curved
// ones, sections, free walls attached to items), named areas with their
// titles, size labels and description items of every kind, room items of
// every saved type code, and plan values; texts include quotes, escapes,
// non-ASCII and empty ones. Some objects are stored the way other writers
// store them: ids missing or repeated, a room without "shapeItem", a floor
// without "titleItem". Links by id ("wallId", "attachedToItemId",
// "previousWindowIdForEpcData") name objects of the plan.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/ModelForward.h"

namespace Tarvex::test_support {

nlohmann::json GeneratePlanJson(uint32_t seed);

// Ids that two objects of the plan share (items with items, walls with
// walls, rooms with rooms), as one line each; empty when every id is unique.
std::string FindRepeatedIds(const CQVRData& plan);

} // namespace Tarvex::test_support
