#pragma once

// Readers shared by the line and note items for their own objects in the
// plan JSON: colours (unsigned 32-bit numbers) and offsets written as
// {"cx": x, "cy": y}. As everywhere in the item readers, an absent key
// leaves the value as it was and a value of the wrong type fails with the
// JSON library's type error.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "core/CMPoint.h"

namespace Tarvex {

// A colour: any whole number from -2147483648 to 4294967295 (negative ones
// are the same 32 bits), a fraction cut off, a boolean as 0 or 1.
bool ReadJsonColour(const nlohmann::json& object, const char* key, uint32_t& colour);
// An offset object {"cx", "cy"}; its keys follow the integer rule.
bool ReadJsonCxCy(const nlohmann::json& object, const char* key, CMPoint& point);

} // namespace Tarvex
