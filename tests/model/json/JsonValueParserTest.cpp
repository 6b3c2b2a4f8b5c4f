// The plan reader's JSON value parser against the library's own parse: every
// text gives the same tree (types, values, key order, a repeated key's last
// value, the bits of every double) or the same error.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/json/JsonValueParser.h"
#include "model/json/PlanTextIndex.h"

using nlohmann::json;

namespace json_value_parser_test {

// Where two trees differ ("" when they are the same, type for type).
std::string Difference(const json& a, const json& b, const std::string& path = "$")
{
    if (a.type() != b.type())
        return path + ": " + a.type_name() + " against " + b.type_name();
    switch (a.type()) {
    case json::value_t::object: {
        if (a.size() != b.size())
            return path + ": objects of different sizes";
        auto other = b.begin();
        for (auto it = a.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key())
                return path + ": key " + it.key() + " against " + other.key();
            const std::string inner = Difference(it.value(), other.value(), path + "." + it.key());
            if (!inner.empty())
                return inner;
        }
        return "";
    }
    case json::value_t::array: {
        if (a.size() != b.size())
            return path + ": arrays of different sizes";
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string inner = path;
            inner += '[';
            inner += std::to_string(i);
            inner += ']';
            inner = Difference(a[i], b[i], inner);
            if (!inner.empty())
                return inner;
        }
        return "";
    }
    case json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0 ? "" : path + ": doubles of different bits";
    }
    default:
        return a == b ? "" : path + ": " + a.dump() + " against " + b.dump();
    }
}

struct Outcome {
    bool parsed = false;
    json tree;
    std::string error;
};

Outcome LibraryParse(const std::string& text)
{
    Outcome outcome;
    try {
        outcome.tree = json::parse(text);
        outcome.parsed = true;
    } catch (const json::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Parses text with both; returns whether the fast reader read it.
bool ExpectSameParse(Tarvex::plan_json::JsonValueParser& parser, const std::string& text)
{
    const Outcome library = LibraryParse(text);
    Outcome ours;
    try {
        ours.tree = parser.m_Parse(text);
        ours.parsed = true;
    } catch (const json::exception& error) {
        ours.error = error.what();
    }
    EXPECT_EQ(ours.parsed, library.parsed);
    EXPECT_EQ(ours.error, library.error);
    if (ours.parsed && library.parsed) {
        EXPECT_EQ(Difference(ours.tree, library.tree), "");
    }
    // A text the library refuses is never taken by the fast reader.
    if (!library.parsed) {
        EXPECT_FALSE(parser.m_LastWasFast());
    }
    return parser.m_LastWasFast();
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// Values of every kind and the faults around them. fast: whether the fast
// reader must read it itself (texts the library refuses never are).
TEST(JsonValueParser, GivesTheLibrarysTreeOrError)
{
    struct Case {
        std::string text;
        bool fast;
    };
    const std::vector<Case> cases = {
        // Numbers: integers signed only with a minus, doubles for fractions,
        // exponents and integers beyond 64 bits; the library's rounding.
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"17", true},
        {"-17", true},
        {"18446744073709551615", true},
        {"18446744073709551616", false},
        {"-9223372036854775808", true},
        {"-9223372036854775809", false},
        {"123456789012345678901234567890", false},
        {"1.5", true},
        {"0.1", true},
        {"1E2", true},
        {"1e+2", true},
        {"-2.5e-3", true},
        {"9007199254740993", true},
        {"9007199254740993.0", true},
        {"1.7976931348623157e308", true},
        {"2.2250738585072011e-308", true},
        {"4.9e-324", false},
        {"1e400", false},
        {"-1e400", false},
        {"1e-400", false},
        {"[1.0000000000000002, 0.30000000000000004, 123456.789e-2]", true},
        {"01", false},
        {"-01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"0x10", false},
        {"NaN", false},
        {"Infinity", false},
        {"[1x]", false},
        // Strings: escapes, surrogate pairs, and what the library refuses.
        {R"("plain")", true},
        {R"("\u00e9\/\b\f\n\r\t\"\\")", true},
        {R"("\ud83d\ude00")", true},
        {R"("\u0000 within")", true},
        {"\"caf\xC3\xA9\"", true},
        {R"("\ud800")", false},
        {R"("\udc00")", false},
        {R"("\ud800\u0041")", false},
        {R"("\ud800x")", false},
        {R"("\u00")", false},
        {R"("\x")", false},
        {"\"a\001b\"", false},
        {"\"tab\there\"", false},
        {"\"\xFF\"", false},
        {"\"\xC0\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"unterminated", false},
        // Literals.
        {"[true,false,null]", true},
        {"true", true},
        {"null", true},
        {"nul", false},
        {"nulll", false},
        {"tru", false},
        {"falsey", false},
        // Structure: repeated keys keep the last value, escaped keys,
        // spaces, and what is not one value.
        {"{}", true},
        {"[]", true},
        {R"({"b":1,"a":2})", true},
        {R"({"a":1,"a":2})", true},
        {R"({"a":{"b":1},"a":[2],"c":{"d":{"e":3},"d":4}})", true},
        {R"({"k\u0041":1,"kA":2})", true},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] } \n", true},
        {R"([[],{},[[]],{"":{}}])", true},
        {"[1,]", false},
        {R"({"a":1,})", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {"{1:2}", false},
        {"[1]]", false},
        {"[1] x", false},
        {"{} {}", false},
        {"1 2", false},
        {R"("a" "b")", false},
        {"", false},
        {"   ", false},
        {"[", false},
        {R"({"a":)", false},
        // The library skips a byte order mark.
        {"\xEF\xBB\xBF{\"a\":1}", false},
        // Nesting: within the fast reader's depth and beyond it.
        {Nested(200), true},
        {Nested(300), false},
        {Nested(3000), false},
    };
    Tarvex::plan_json::JsonValueParser parser(SIZE_MAX);
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.text.substr(0, 80));
        const bool fast = ExpectSameParse(parser, tested.text);
        if (tested.fast) {
            EXPECT_TRUE(fast) << "read by the library";
        }
    }
}

// Texts longer than the parser's bound are the library's (what the fast
// reader holds while it reads grows with the text); up to it, the fast
// reader's.
TEST(JsonValueParser, LeavesTextsOverItsBoundToTheLibrary)
{
    Tarvex::plan_json::JsonValueParser parser;
    const std::size_t bound = Tarvex::plan_json::JsonValueParser::s_largestFastText;
    auto textOf = [](std::size_t size) {
        std::string text(size, 'x');
        text.front() = '"';
        text.back() = '"';
        return text;
    };
    EXPECT_TRUE(ExpectSameParse(parser, textOf(bound)));
    EXPECT_FALSE(ExpectSameParse(parser, textOf(bound + 1)));
    EXPECT_TRUE(ExpectSameParse(parser, textOf(16)));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every seed of every reader of outside bytes, whole, cut short at a few
// places and, where it is a plan, each part the plan reader parses on its own.
TEST(JsonValueParser, ReadsEverySeedAsTheLibraryDoes)
{
    const std::filesystem::path seeds
        = (std::filesystem::path(TARVEX_TEST_DATA_DIR) / ".." / ".." / ".." / "fuzz" / "corpus").lexically_normal();
    Tarvex::plan_json::JsonValueParser parser(SIZE_MAX);
    int fastPlans = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(seeds)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        const std::string text = ReadFile(entry.path());
        ExpectSameParse(parser, text);
        for (const std::size_t cut : {text.size() / 3, text.size() / 2, text.size() - text.size() / 7})
            ExpectSameParse(parser, text.substr(0, cut));
        Tarvex::plan_json::PlanTextIndex index;
        if (!Tarvex::plan_json::IndexPlanText(text, index))
            continue;
        fastPlans += ExpectSameParse(parser, text) ? 1 : 0;
        auto span
            = [&text](Tarvex::plan_json::TextSpan part) { return text.substr(part.begin, part.end - part.begin); };
        for (const auto& member : index.members)
            ExpectSameParse(parser, span(member.value));
        for (const auto& floor : index.floors) {
            for (const auto& member : floor.members)
                ExpectSameParse(parser, span(member.value));
            if (floor.mesh.m_IsSet()) {
                EXPECT_TRUE(ExpectSameParse(parser, span(floor.mesh)));
            }
            for (const auto* rooms : {&floor.rooms, &floor.sides})
                for (const auto& room : *rooms) {
                    EXPECT_TRUE(ExpectSameParse(parser, span(room.object)));
                    if (room.items.m_IsSet()) {
                        ExpectSameParse(parser, span(room.items));
                    }
                }
        }
    }
    EXPECT_GE(files, 80);
    EXPECT_GE(fastPlans, 10);
}

} // namespace json_value_parser_test
