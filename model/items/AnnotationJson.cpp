/*
 * Looks up a key in a plan JSON object and, when it is there, converts its value into the caller's
 * colour or point; the result tells whether the key was found.
 */
#include "model/items/AnnotationJson.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "model/items/ItemJson.h"

namespace Tarvex {

bool ReadJsonColour(const nlohmann::json& object, const char* key, uint32_t& colour)
{
    const nlohmann::json* found = FindJsonValue(object, key);
    if (!found)
        return false;
    // Colours above the signed range are written as unsigned numbers.
    if (found->is_number_unsigned() && found->get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
        colour = static_cast<uint32_t>(found->get<uint64_t>());
        return true;
    }
    // The cast keeps the bits of a negative number, so -1 gives 4294967295.
    colour = static_cast<uint32_t>(JsonToInt(*found));
    return true;
}

bool ReadJsonCxCy(const nlohmann::json& object, const char* key, CMPoint& point)
{
    const nlohmann::json* found = FindJsonValue(object, key);
    if (!found)
        return false;
    RequireJsonObject(*found);
    ReadJsonInt(*found, "cx", point.m_x);
    ReadJsonInt(*found, "cy", point.m_y);
    return true;
}

} // namespace Tarvex
