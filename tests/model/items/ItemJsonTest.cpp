/*
 * Checks the helpers that read item values from JSON. Single values are converted under strict
 * rules, and a table lists what each rule takes and the error text for what it refuses. The
 * reading helpers report whether a key was there and leave the target alone when it was not. The
 * last part covers finding many keys in one walk over an object, which relies on a sorted key list
 * and must give the same results as separate look-ups.
 */
#include "model/items/ItemJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>

using nlohmann::json;

namespace {

// Int and NumberInt differ in one point: Int takes true and false as 1 and 0, NumberInt refuses
// them.
enum class Rule { Int, NumberInt, Double, String, Bool };

struct ConversionCase {
    const char* name;
    Rule rule;
    const char* jsonText; // the value under "v"
    double expected;      // for numeric rules
    const char* error;    // substring of the error text, or null when it converts
};

// Brings the results to one type so that a single table can hold them. A double represents each
// 32-bit integer exactly, so nothing is lost; a string is judged by its length.
double Convert(Rule rule, const json& value)
{
    switch (rule) {
    case Rule::Int:
        return Tarvex::JsonToInt(value);
    case Rule::NumberInt:
        return Tarvex::JsonToNumberInt(value);
    case Rule::Double:
        return Tarvex::JsonToDouble(value);
    case Rule::Bool:
        return Tarvex::JsonToBool(value) ? 1 : 0;
    case Rule::String:
        return double(Tarvex::JsonToString(value).size());
    }
    return 0;
}

// Fractions are cut towards zero, so -812.9 gives -812. The whole numbers out of range are chosen
// to expose a silent wrap: 4294967301 is 2^32 + 5 and would turn into 5, and the largest unsigned
// 64-bit value would turn into -1. Both limits of the 32-bit range must still convert.
const ConversionCase kCases[] = {
    {"IntFromInteger", Rule::Int, "42", 42, nullptr},
    {"IntFromNegative", Rule::Int, "-7", -7, nullptr},
    {"IntTruncatesFraction", Rule::Int, "812.9", 812, nullptr},
    {"IntTruncatesNegativeFractionTowardsZero", Rule::Int, "-812.9", -812, nullptr},
    {"IntFromTrue", Rule::Int, "true", 1, nullptr},
    {"IntFromFalse", Rule::Int, "false", 0, nullptr},
    {"IntRefusesString", Rule::Int, "\"12\"", 0, "type must be number, but is string"},
    {"IntRefusesNull", Rule::Int, "null", 0, "type must be number, but is null"},
    {"IntRefusesObject", Rule::Int, "{}", 0, "type must be number, but is object"},
    {"IntRefusesArray", Rule::Int, "[1]", 0, "type must be number, but is array"},
    {"IntRefusesHugeFraction", Rule::Int, "1e20", 0, "does not fit a 32-bit integer"},
    {"IntFromLargestWholeNumber", Rule::Int, "2147483647", 2147483647, nullptr},
    {"IntFromSmallestWholeNumber", Rule::Int, "-2147483648", -2147483648.0, nullptr},
    {"IntRefusesWholeNumberAboveRange", Rule::Int, "4294967301", 0, "does not fit a 32-bit integer"},
    {"IntRefusesWholeNumberBelowRange", Rule::Int, "-2147483649", 0, "does not fit a 32-bit integer"},
    {"IntRefusesLargestUnsigned", Rule::Int, "18446744073709551615", 0, "does not fit a 32-bit integer"},
    {"NumberIntRefusesWholeNumberAboveRange", Rule::NumberInt, "2147483648", 0, "does not fit a 32-bit integer"},
    {"NumberIntFromInteger", Rule::NumberInt, "3", 3, nullptr},
    {"NumberIntTruncatesFraction", Rule::NumberInt, "2.99", 2, nullptr},
    {"NumberIntRefusesTrue", Rule::NumberInt, "true", 0, "type must be number, but is boolean"},
    {"NumberIntRefusesString", Rule::NumberInt, "\"1\"", 0, "type must be number, but is string"},
    {"DoubleFromInteger", Rule::Double, "1", 1.0, nullptr},
    {"DoubleFromFraction", Rule::Double, "0.25", 0.25, nullptr},
    {"DoubleRefusesBoolean", Rule::Double, "false", 0, "type must be number, but is boolean"},
    {"StringFromString", Rule::String, "\"abc\"", 3, nullptr},
    {"StringRefusesNumber", Rule::String, "5", 0, "type must be string, but is number"},
    {"StringRefusesBoolean", Rule::String, "true", 0, "type must be string, but is boolean"},
    {"StringRefusesNull", Rule::String, "null", 0, "type must be string, but is null"},
    {"BoolFromBool", Rule::Bool, "true", 1, nullptr},
    {"BoolRefusesNumber", Rule::Bool, "1", 0, "type must be boolean, but is number"},
};

class ItemJsonConversion : public testing::TestWithParam<ConversionCase> { };

TEST_P(ItemJsonConversion, FollowsTheLibraryRules)
{
    const ConversionCase& c = GetParam();
    json value = json::parse(c.jsonText);
    if (!c.error) {
        EXPECT_EQ(Convert(c.rule, value), c.expected);
        return;
    }
    try {
        Convert(c.rule, value);
        // Without this line a conversion that wrongly succeeds would let the test pass.
        FAIL() << "expected an error containing " << c.error;
    } catch (const json::exception& e) {
        // A part of the text is searched for because the library puts its own prefix with the
        // error number in front. Catching the base exception covers the type errors and the range
        // errors alike.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ItemJsonConversion, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConversionCase>& caseInfo) {
                             // The name becomes part of the test's name, so it has to be unique in
                             // the table and made of letters, digits or underscores.
                             return std::string(caseInfo.param.name);
                         });

TEST(ItemJsonRead, AbsentKeyLeavesTheValueAndReportsIt)
{
    json object = {{"a", 5}};
    int32_t value = 77;
    // The 77 is a value no key holds, so it shows that a missing key does not reset the target to
    // 0.
    EXPECT_FALSE(Tarvex::ReadJsonInt(object, "b", value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(Tarvex::ReadJsonInt(object, "a", value));
    EXPECT_EQ(value, 5);
}

TEST(ItemJsonRead, LookingUpInAConstObjectDoesNotInsertKeys)
{
    // The subscript operator of a non-const json object would insert a null under a missing key;
    // the helper must report the absence and leave the object empty.
    const json object = json::object();
    std::string text = "kept";
    EXPECT_FALSE(Tarvex::ReadJsonString(object, "caption", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(object.empty());
}

// An array or a null counts as having no keys, so the caller gets a null pointer and no exception.
TEST(ItemJsonRead, NonObjectHasNoKeys)
{
    json array = json::array({1, 2});
    EXPECT_EQ(Tarvex::FindJsonValue(array, "a"), nullptr);
    EXPECT_EQ(Tarvex::FindJsonValue(json(), "a"), nullptr);
}

} // namespace

namespace {

TEST(ItemJsonRead, ClassObjectUnderItsOwnKey)
{
    json object = {{"id", 1}, {"roomItemDoor", {{"glazed", 5}}}, {"roomItemBad", 3}};
    const json* door = Tarvex::FindClassObject(object, "roomItemDoor");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ((*door)["glazed"], 5);
    EXPECT_EQ(Tarvex::FindClassObject(object, "roomItemWindow"), nullptr);
    try {
        // A missing class object gives null, but one that is present and not an object is an
        // error, with the text the library uses for a string subscript on a number.
        Tarvex::FindClassObject(object, "roomItemBad");
        FAIL();
    } catch (const json::type_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot use operator[] with a string argument with number"),
                  std::string::npos);
    }
}

TEST(ItemJsonRead, PointObject)
{
    json object = {{"p", {{"x", 3.7}, {"y", -2}}}, {"q", {{"x", 1}}}};
    CMPoint point(9, 9);
    EXPECT_TRUE(Tarvex::ReadJsonPoint(object, "p", point));
    EXPECT_EQ(point, CMPoint(3, -2));
    // The same point is used again on purpose: x becomes 1 and y keeps the -2 of the first read.
    // The result is true although a coordinate is missing, so true means that the object was
    // there, not that it was complete.
    EXPECT_TRUE(Tarvex::ReadJsonPoint(object, "q", point));
    EXPECT_EQ(point, CMPoint(1, -2)) << "a missing coordinate is left";
    EXPECT_FALSE(Tarvex::ReadJsonPoint(object, "r", point));
}

} // namespace

namespace {

// Keys in byte order: upper case before lower, a key before the keys it
// begins, and a non-ASCII key (bytes above 0x7f) after every ASCII one.
constexpr std::array<std::string_view, 8> kWalkKeys{"Z", "a", "ab", "b", "id", "idx", "z", "\xc3\xa9"};
// The order is checked at compile time. It has to be strict, so the list with "a" twice is refused
// like the one in the wrong order, and an empty key is refused even though it would sort first.
static_assert(Tarvex::JsonKeysInOrder(kWalkKeys));
static_assert(!Tarvex::JsonKeysInOrder(std::array<std::string_view, 2>{"b", "a"}));
static_assert(!Tarvex::JsonKeysInOrder(std::array<std::string_view, 2>{"a", "a"}));
static_assert(!Tarvex::JsonKeysInOrder(std::array<std::string_view, 2>{"", "a"}));

TEST(ItemJsonMembers, OneWalkFindsWhatALookUpPerKeyFinds)
{
    // Each text tries to put the walk out of step with the key list: all keys present, near misses
    // between them, gaps at the start or the end, and values that are not objects. The keys with a
    // null byte must not be taken for the listed key they begin with.
    const char* const objects[] = {
        "{}",
        R"({"Z": 1, "a": 2, "ab": 3, "b": 4, "id": 5, "idx": 6, "z": 7, "\u00e9": 8})",
        // Only neighbours of the keys: shorter, longer, other case, other
        // non-ASCII letters, the empty key.
        R"({"": 0, "A": 1, "aa": 2, "abc": 3, "c": 4, "i": 5, "ida": 6, "y": 7, "zz": 8, "\u00e8": 9, "\u00fc": 10})",
        R"({"": 0, "ab": 1, "ida": 2, "idx": 3, "\u00e9": 4, "\u00ff": 5})",
        R"({"Z": 1, "\u00e9": 2})",
        R"({"b": {"id": 1}, "zzz": [1, 2]})",
        // Keys holding a null byte: a key that begins with one, and keys
        // that are a listed key followed by one.
        R"({"\u0000": 1, "\u0000id": 2, "a\u0000": 3, "id\u0000": 4, "idx\u0000x": 5, "z": 6})",
        R"({"ab\u0000": 1, "id": 2, "id\u0000": 3})",
        // Not objects: no members.
        "[1, 2]",
        "3",
        "null",
        R"("id")",
    };
    for (const char* text : objects) {
        const json object = json::parse(text);
        // The walk depends on both sides being sorted in the same byte order, the object by the
        // library and the keys by the check above.
        const Tarvex::JsonMembers members(object, kWalkKeys);
        // Pointers are compared, not values, so both ways must arrive at the very same element, or
        // both at null.
        for (std::size_t i = 0; i < kWalkKeys.size(); ++i)
            EXPECT_EQ(members[i], Tarvex::FindJsonValue(object, std::string(kWalkKeys[i]).c_str()))
                << text << " key " << kWalkKeys[i];
    }
}

TEST(ItemJsonMembers, RepeatedKeyInTheTextIsItsLastValue)
{
    // The parser keeps the last of repeated keys; the walk finds that value,
    // as a look-up does.
    const json object = json::parse(R"({"id": 1, "b": 2, "id": 3})");
    const Tarvex::JsonMembers members(object, kWalkKeys);
    int32_t id = 0;
    // The index of "id" in the list is also its index in the members. This form of the read takes
    // the value already found, so the object is not searched again.
    EXPECT_TRUE(Tarvex::ReadJsonInt(members[Tarvex::JsonKeyIndex(kWalkKeys, "id")], id));
    EXPECT_EQ(id, 3);
}

} // namespace
