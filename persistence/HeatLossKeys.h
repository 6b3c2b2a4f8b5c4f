#pragma once

// The keys under which the plan's exports name the heat-loss types.

#include <cstdint>
#include <string>

namespace Tarvex {

// "heat_loss", "party", "alternative", "heated_corridor",
// "unheated_corridor" and "glazed" for the types 0 to 4 and 6; an empty text
// for the excluded type 5 and for any other number.
std::string HeatLossTypeToKey(std::int32_t type);

} // namespace Tarvex
