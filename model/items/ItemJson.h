#pragma once

// Reading item values from plan JSON with the conversions the plan files
// rely on.
//
// Integers accept any JSON number (a fraction is cut off) and true/false as
// 1/0; some values accept numbers only; texts accept strings only. A value of
// another type fails with the JSON library's type error ("type must be
// number, but is ..."), which ends the reading of the plan. Keys are always
// looked up with find: an absent key is reported to the caller and never
// touches the library's undefined const operator[].

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/CMPoint.h"

class CQVRData;
class CRoomItem;

namespace Tarvex {

// The id that an item, wall or room stored without one holds while a plan is
// read (it is given an id once the whole plan is read). Links by id never
// bind to it: they name only objects the file stored with their ids.
constexpr int32_t kIdNotRead = INT32_MIN;

// The value under key, or null when the object has no such key (or is not
// an object at all).
const nlohmann::json* FindJsonValue(const nlohmann::json& object, const char* key);

// The values of an object under a fixed list of keys, found in one walk over
// its members in place of one look-up per key: an object keeps its keys in
// byte order, and so does the list (JsonKeysInOrder), so the walk advances
// through both at once. Finding reads and checks nothing; the reader then
// reads the values in its own order with its own errors, exactly as after a
// look-up per key. A value that is not an object has no members. The keys
// are none of them empty.
void FindJsonMembers(const nlohmann::json& object, const std::string_view* keys, std::size_t count,
                     const nlohmann::json** values);

// True when the keys are in byte order, none repeated and none empty.
template <std::size_t N> consteval bool JsonKeysInOrder(const std::array<std::string_view, N>& keys)
{
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i].empty() || (i > 0 && !(keys[i - 1] < keys[i])))
            return false;
    return true;
}

// The position of key in keys; a key that is not in the list does not compile.
template <std::size_t N>
consteval std::size_t JsonKeyIndex(const std::array<std::string_view, N>& keys, std::string_view key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (keys[i] == key)
            return i;
    throw "the key is not in the list";
}

template <std::size_t N> class JsonMembers {
public:
    JsonMembers(const nlohmann::json& object, const std::array<std::string_view, N>& keys)
    {
        FindJsonMembers(object, keys.data(), N, m_values.data());
    }
    // The value under keys[index], or null when the object has no such key.
    const nlohmann::json* operator[](std::size_t index) const { return m_values[index]; }

private:
    std::array<const nlohmann::json*, N> m_values{};
};

// One value converted as an item integer: numbers (fractions cut off) and
// booleans. A fraction outside the 32-bit range fails with the library's
// out_of_range error instead of wrapping into a wrong value.
int32_t JsonToInt(const nlohmann::json& value);
// As JsonToInt, but booleans are refused ("type must be number, but is boolean").
int32_t JsonToNumberInt(const nlohmann::json& value);
// Any number; booleans are refused.
double JsonToDouble(const nlohmann::json& value);
// Strings only.
std::string JsonToString(const nlohmann::json& value);
// Booleans only ("type must be boolean, but is ...").
bool JsonToBool(const nlohmann::json& value);

// Read key into value when present and return true; an absent key leaves the
// value as it was and returns false. A present value of the wrong type throws.
bool ReadJsonInt(const nlohmann::json& object, const char* key, int32_t& value);
bool ReadJsonNumberInt(const nlohmann::json& object, const char* key, int32_t& value);
bool ReadJsonDouble(const nlohmann::json& object, const char* key, double& value);
bool ReadJsonString(const nlohmann::json& object, const char* key, std::string& value);
bool ReadJsonBool(const nlohmann::json& object, const char* key, bool& value);
// As the readers above, for a value found beforehand (null when absent).
bool ReadJsonInt(const nlohmann::json* found, int32_t& value);
bool ReadJsonNumberInt(const nlohmann::json* found, int32_t& value);
bool ReadJsonDouble(const nlohmann::json* found, double& value);
bool ReadJsonString(const nlohmann::json* found, std::string& value);
bool ReadJsonBool(const nlohmann::json* found, bool& value);
bool ReadJsonPoint(const nlohmann::json* found, CMPoint& point);
// Reads an item's id from the value found under "id" (null when absent) and
// notes it with the plan being loaded, when there is one: what
// CRoomItem::m_ReadIdFromJson does with the object's "id".
void ReadItemId(CRoomItem& item, CQVRData* loadContext, const nlohmann::json* found);
// A point object {"x": int, "y": int}; its keys follow the integer rule. A
// present value that is not an object fails as the library's operator[]
// would ("cannot use operator[] with a string argument with ...").
// Fails as the library's operator[] would when the value is not an object
// ("cannot use operator[] with a string argument with number").
void RequireJsonObject(const nlohmann::json& value);

// The object of an item class under its own key ("roomItemDoor", ...),
// written after the common keys; null when absent. A value that is not an
// object fails as ReadJsonPoint does.
const nlohmann::json* FindClassObject(const nlohmann::json& object, const char* key);
bool ReadJsonPoint(const nlohmann::json& object, const char* key, CMPoint& point);

// The three sides of a stairwell (how far the opening reaches beyond the
// start and the end of the stairs' top line, and how deep it reaches back).
struct StairwellSides {
    int32_t left = 0;
    int32_t right = 0;
    int32_t back = 0;
};

// {"back": int, "left": int, "right": int}.
nlohmann::json StairwellSidesToJson(const StairwellSides& sides);
// Reads the object under "stairwell" of the given class object into sides
// when the key is present (returns true); each side follows the integer rule
// and a side missing from it keeps its value. An absent key leaves the sides
// as they were.
bool StairwellSidesFromJson(const nlohmann::json& object, StairwellSides& sides);

} // namespace Tarvex
