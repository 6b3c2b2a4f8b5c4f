/*
 * Finds members of JSON objects and converts them to the model's plain types. Lookup and
 * conversion are separate steps: the finders return pointers into the JSON tree, or null for an
 * absent key, and the readers turn null into false and anything else into a converted value or an
 * exception. Each reader taking a key only does the lookup and hands over to its overload for
 * found values, so both routes share the same conversion and errors.
 */
#include "model/items/ItemJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Tarvex {

const nlohmann::json* FindJsonValue(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end())
        return nullptr;
    // Points at the value inside the object, not a copy, so it is usable only while that object
    // lives and keeps the member.
    return &*it;
}

// nlohmann::json keeps an object's members in a std::map ordered by
// std::less<>, which compares keys byte by byte as std::string_view does.
static_assert(std::is_same_v<nlohmann::json::object_t,
                             std::map<std::string, nlohmann::json, std::less<>,
                                      std::allocator<std::pair<const std::string, nlohmann::json>>>>);

// Merges two sorted sequences. With members "a", "id" and keys "id", "x", the walk skips "a",
// stores the value of "id" and advances both; the members then run out and "x" stays null. Keys
// out of byte order would be missed.
void FindJsonMembers(const nlohmann::json& object, const std::string_view* keys, std::size_t count,
                     const nlohmann::json** values)
{
    // Cleared first, so every early end of the walk leaves the keys not found as null.
    std::fill(values, values + count, nullptr);
    if (!object.is_object())
        return;
    const auto& members = object.get_ref<const nlohmann::json::object_t&>();
    auto member = members.begin();
    const auto end = members.end();
    std::size_t index = 0;
    while (member != end && index < count) {
        // Most keys differ in their first byte; a key's text always ends in
        // a null byte, which orders an empty key first.
        const std::string& name = member->first;
        // Compared as unsigned, because a signed char would put bytes above 127 before ASCII and
        // disagree with the map's order.
        const auto first = static_cast<unsigned char>(name[0]);
        const auto wanted = static_cast<unsigned char>(keys[index][0]);
        const int order = first != wanted ? (first < wanted ? -1 : 1) : std::string_view(name).compare(keys[index]);
        if (order < 0) {
            ++member;
        } else if (order > 0) {
            // The members have already passed this key's place, so the object lacks it.
            ++index;
        } else {
            values[index++] = &member->second;
            ++member;
        }
    }
}

namespace {

// A fraction cut off towards zero, refused when the result cannot be an
// int32 (a cast would be undefined behaviour there).
int32_t TruncateToInt(double value)
{
    // Truncating before the range test lets 2147483647.9 through as 2147483647, while 2147483648.0
    // is refused. A double holds both limits exactly, so the comparison does not round.
    double truncated = std::trunc(value);
    if (!std::isfinite(truncated) || truncated < double(std::numeric_limits<int32_t>::min())
        || truncated > double(std::numeric_limits<int32_t>::max())) {
        throw nlohmann::json::out_of_range::create(
            406, "number overflow: " + nlohmann::json(value).dump() + " does not fit a 32-bit integer", nullptr);
    }
    return static_cast<int32_t>(truncated);
}

// A whole number refused, as a fraction is, when it cannot be an int32: the
// library's own conversion would wrap it silently into another value.
int32_t CheckedWholeNumber(const nlohmann::json& value)
{
    // Unsigned values are compared as uint64_t, since those above the int64_t maximum would turn
    // negative in the signed branch. Without the check 4294967295 would become -1.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max()))
            return static_cast<int32_t>(value.get<uint64_t>());
    } else {
        const int64_t whole = value.get<int64_t>();
        if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(whole);
    }
    throw nlohmann::json::out_of_range::create(
        406, "number overflow: " + value.dump() + " does not fit a 32-bit integer", nullptr);
}

} // namespace

int32_t JsonToInt(const nlohmann::json& value)
{
    // Floats must be tested first, because is_number is also true for them and the whole-number
    // path would skip the fraction's range check.
    if (value.is_number_float())
        return TruncateToInt(value.get<double>());
    if (value.is_number())
        return CheckedWholeNumber(value);
    // The library's own conversion: booleans, anything else fails with its
    // type error.
    return value.get<int32_t>();
}

int32_t JsonToNumberInt(const nlohmann::json& value)
{
    if (value.is_number_float())
        return TruncateToInt(value.get<double>());
    // Numbers have all returned by the end of this test, so the last line is reached only by other
    // types and serves to raise their error.
    if (value.is_number())
        return CheckedWholeNumber(value);
    // The 64-bit conversion refuses booleans with the library's type error.
    return static_cast<int32_t>(value.get<int64_t>());
}

double JsonToDouble(const nlohmann::json& value) { return value.get<double>(); }

std::string JsonToString(const nlohmann::json& value) { return value.get<std::string>(); }

bool JsonToBool(const nlohmann::json& value) { return value.get<bool>(); }

bool ReadJsonInt(const nlohmann::json* found, int32_t& value)
{
    if (!found)
        return false;
    // The conversion throws before the assignment, so a value of the wrong type leaves the
    // caller's variable as it was. The double, string and bool readers work the same way.
    value = JsonToInt(*found);
    return true;
}

bool ReadJsonInt(const nlohmann::json& object, const char* key, int32_t& value)
{
    return ReadJsonInt(FindJsonValue(object, key), value);
}

bool ReadJsonNumberInt(const nlohmann::json* found, int32_t& value)
{
    if (!found)
        return false;
    value = JsonToNumberInt(*found);
    return true;
}

bool ReadJsonNumberInt(const nlohmann::json& object, const char* key, int32_t& value)
{
    return ReadJsonNumberInt(FindJsonValue(object, key), value);
}

bool ReadJsonDouble(const nlohmann::json* found, double& value)
{
    if (!found)
        return false;
    value = JsonToDouble(*found);
    return true;
}

bool ReadJsonDouble(const nlohmann::json& object, const char* key, double& value)
{
    return ReadJsonDouble(FindJsonValue(object, key), value);
}

bool ReadJsonString(const nlohmann::json* found, std::string& value)
{
    if (!found)
        return false;
    value = JsonToString(*found);
    return true;
}

bool ReadJsonString(const nlohmann::json& object, const char* key, std::string& value)
{
    return ReadJsonString(FindJsonValue(object, key), value);
}

bool ReadJsonBool(const nlohmann::json* found, bool& value)
{
    if (!found)
        return false;
    value = JsonToBool(*found);
    return true;
}

bool ReadJsonBool(const nlohmann::json& object, const char* key, bool& value)
{
    return ReadJsonBool(FindJsonValue(object, key), value);
}

void RequireJsonObject(const nlohmann::json& value)
{
    if (!value.is_object()) {
        throw nlohmann::json::type_error::create(
            305, std::string("cannot use operator[] with a string argument with ") + value.type_name(), nullptr);
    }
}

// Null means only that the key is absent; a present value that is not an object throws instead, so
// callers may read members from any non-null result.
const nlohmann::json* FindClassObject(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* found = FindJsonValue(object, key);
    if (found)
        RequireJsonObject(*found);
    return found;
}

bool ReadJsonPoint(const nlohmann::json* found, CMPoint& point)
{
    if (!found)
        return false;
    // Needed because the lookups below treat a non-object as having no keys: a number here would
    // otherwise count as a point that was read, with its coordinates unchanged.
    RequireJsonObject(*found);
    // The results are ignored on purpose: with only {"x": 5}, m_x becomes 5, m_y keeps its earlier
    // value and the function still returns true.
    ReadJsonInt(*found, "x", point.m_x);
    ReadJsonInt(*found, "y", point.m_y);
    return true;
}

bool ReadJsonPoint(const nlohmann::json& object, const char* key, CMPoint& point)
{
    return ReadJsonPoint(FindJsonValue(object, key), point);
}

nlohmann::json StairwellSidesToJson(const StairwellSides& sides)
{
    // Each inner list is a pair starting with a string, which makes the library build an object
    // and not an array.
    return nlohmann::json{{"back", sides.back}, {"left", sides.left}, {"right", sides.right}};
}

bool StairwellSidesFromJson(const nlohmann::json& object, StairwellSides& sides)
{
    const nlohmann::json* found = FindJsonValue(object, "stairwell");
    if (!found)
        return false;
    // Checked before any side is read, so a value of the wrong kind throws with all three sides
    // untouched.
    RequireJsonObject(*found);
    ReadJsonInt(*found, "back", sides.back);
    ReadJsonInt(*found, "left", sides.left);
    ReadJsonInt(*found, "right", sides.right);
    return true;
}

} // namespace Tarvex
