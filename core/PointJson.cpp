/*
 * Converts integer points to and from small JSON objects. Both readers send each of their two keys
 * through ReadCoordinate, which alone decides what is accepted, so the x/y and cx/cy forms follow
 * the same rules. An unacceptable value leaves by exception, before a point is built.
 */
#include "core/PointJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// A coordinate as stored: any JSON number (fractions truncated) or
// true/false as 1/0; a missing key reads as 0.
int32_t ReadCoordinate(const nlohmann::json& json, const char* key)
{
    if (!json.is_object())
        throw std::runtime_error(std::string("PointFromJson - point is not an object"));
    const auto found = json.find(key);
    if (found == json.end())
        return 0;
    const nlohmann::json& value = *found;
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // nlohmann's is_number_integer is true for unsigned numbers too, so the inner test picks the
    // type to read. The range is checked in 64 bits before narrowing: 2147483648 goes to the throw
    // below instead of wrapping.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u <= static_cast<uint64_t>(INT32_MAX))
                return static_cast<int32_t>(u);
        } else {
            const auto i = value.get<int64_t>();
            if (i >= INT32_MIN && i <= INT32_MAX)
                return static_cast<int32_t>(i);
        }
    } else if (value.is_number_float()) {
        // Truncating first lets 2147483647.9 pass as 2147483647; NaN fails both comparisons and
        // reaches the throw.
        const double d = std::trunc(value.get<double>());
        if (d >= -2147483648.0 && d <= 2147483647.0)
            return static_cast<int32_t>(d);
    }
    throw std::runtime_error(std::string("PointFromJson - \"") + key + "\" is not a 32-bit whole number");
}

} // namespace

nlohmann::json PointToJson(const CMPoint& point) { return nlohmann::json{{"x", point.m_x}, {"y", point.m_y}}; }

nlohmann::json PointToJsonCxCy(const CMPoint& point) { return nlohmann::json{{"cx", point.m_x}, {"cy", point.m_y}}; }

CMPoint PointFromJson(const nlohmann::json& json)
{
    return CMPoint(ReadCoordinate(json, "x"), ReadCoordinate(json, "y"));
}

CMPoint PointFromJsonCxCy(const nlohmann::json& json)
{
    return CMPoint(ReadCoordinate(json, "cx"), ReadCoordinate(json, "cy"));
}
