// Reading plan text a room at a time (m_LoadDataFromText) against parsing the
// whole text and reading its tree (m_LoadDataFromJson(ParsePlanText(text))):
// every text gives the same plan (as written), the same load issues, or the
// same error, whatever its shape or fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "tests/support/RealItemFactory.h"

using nlohmann::json;

namespace {

struct ReadOutcome {
    bool loaded = false;
    std::string error;
    std::string issues;
    std::string written;
    // The size the reader measured, and that of the text as the editor
    // writes the plan (in the current file version).
    std::size_t sizeAtRead = 0;
    std::size_t editorWrittenSize = 0;
};

template <typename Read> ReadOutcome Outcome(const Read& read)
{
    tarvex_test::RealItemServices services;
    auto plan = std::make_shared<CQVRData>(services.services);
    ReadOutcome outcome;
    try {
        read(*plan);
    } catch (const std::exception& error) {
        outcome.error = error.what();
        return outcome;
    }
    outcome.loaded = true;
    outcome.issues = plan->m_loadIssue;
    outcome.written = plan->m_SaveDataToText();
    outcome.sizeAtRead = plan->m_writtenSizeAtRead;
    plan->m_fileVersion = CQVRData::s_fileVersion;
    outcome.editorWrittenSize = plan->m_SaveDataToText().size();
    return outcome;
}

// Both readers of the text; returns the tree reader's outcome.
ReadOutcome ExpectSameRead(const std::string& text)
{
    const ReadOutcome tree
        = Outcome([&text](CQVRData& plan) { plan.m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text)); });
    const ReadOutcome streamed = Outcome([&text](CQVRData& plan) { plan.m_LoadDataFromText(text); });
    EXPECT_EQ(streamed.loaded, tree.loaded);
    EXPECT_EQ(streamed.error, tree.error);
    EXPECT_EQ(streamed.issues, tree.issues);
    EXPECT_TRUE(streamed.written == tree.written) << "the plans read write different texts";
    // Each reader measures the text the editor writes for the plan (the
    // first undo snapshot is written into a buffer of that size).
    if (tree.loaded) {
        EXPECT_EQ(tree.sizeAtRead, tree.editorWrittenSize);
        EXPECT_EQ(streamed.sizeAtRead, streamed.editorWrittenSize);
    }
    return tree;
}

std::filesystem::path Seeds()
{
    return (std::filesystem::path(TARVEX_TEST_DATA_DIR) / ".." / ".." / ".." / "fuzz" / "corpus" / "plan-json")
        .lexically_normal();
}

std::string ReadSeed(const std::string& name)
{
    std::ifstream file(Seeds() / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text with the first occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string ReplacedLast(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(PlanJsonTextRead, ReadsEverySeedAsTheTreeReaderDoes)
{
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Seeds())) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadSeed(entry.path().filename().string());
        ASSERT_FALSE(text.empty());
        read += ExpectSameRead(text).loaded ? 1 : 0;
        // The same plan written again (keys in byte order, no spaces).
        ExpectSameRead(json::parse(text).dump());
        // Spaced out, with the floor's title and the document's values ahead of the rooms.
        ExpectSameRead(json::parse(text).dump(2));
    }
    EXPECT_GE(read, 10);
}

// The packed plans' seeds (base64 of zlib data) unpacked, as they are read
// when a packed plan is opened, give the same plan by both readers.
TEST(PlanJsonTextRead, ReadsEveryPackedSeedAsTheTreeReaderDoes)
{
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Seeds().parent_path() / "plan-packed")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream packed;
        packed << file.rdbuf();
        const CBase64::Decoded decoded = CBase64::m_Decode(packed.str());
        ASSERT_TRUE(decoded.m_valid);
        const std::string text = InflateString(decoded.m_data);
        read += ExpectSameRead(text).loaded ? 1 : 0;
    }
    EXPECT_GE(read, 5);
}

// Texts of other shapes and faults, each made from a seed plan: texts the
// reader takes a room at a time and texts it leaves to the whole tree, texts
// that are not JSON (the parse error wins over any fault of the plan read
// before it), and plans that break the reader's limits.
TEST(PlanJsonTextRead, ShapesAndFaultsGiveTheTreeReadersOutcome)
{
    const std::string seed = json::parse(ReadSeed("two-rooms.json")).dump();
    const std::string floors = "\"floors\":[";
    const std::string rooms = "\"rooms\":[";
    const std::string items = "\"items\":[";
    auto manyRooms = [&](std::size_t floorCount, std::size_t roomCount) {
        std::string text = "{\"floors\":[";
        for (std::size_t f = 0; f < floorCount; ++f) {
            text += f == 0 ? "{\"rooms\":[" : ",{\"rooms\":[";
            for (std::size_t r = 0; r < roomCount; ++r)
                text += r == 0 ? "{}" : ",{}";
            text += "]}";
        }
        return text + "]}";
    };
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"plain", seed, true},
        {"spaces around everything", "\n\t " + Replaced(seed, floors, "\"floors\" :\r\n [ ") + " \n", true},
        {"a byte order mark", "\xEF\xBB\xBF" + seed, true},
        {"an escaped key", Replaced(seed, "\"floors\"", "\"fl\\u006fors\""), true},
        {"a key of other letters", Replaced(seed, "\"address\"", "\"adr\xC3\xA9sse\""), true},
        {"the floors twice", Replaced(seed, floors, "\"floors\":[{}],\"floors\":["), true},
        {"the rooms twice", Replaced(seed, rooms, "\"rooms\":[{\"walls\":[]}],\"rooms\":["), true},
        {"the items twice", Replaced(seed, items, "\"items\":[{}],\"items\":["), true},
        {"items set to null", Replaced(seed, items, "\"items\":null,\"unused\":["), true},
        {"an unknown member holding anything", Replaced(seed, floors, "\"other\":[{\"a\":[1,{}]},\"]}\"],\"floors\":["),
         true},
        {"rooms null", Replaced(seed, rooms, "\"rooms\":null,\"unused\":["), true},
        {"floors an object", Replaced(seed, floors, "\"floors\":{},\"unused\":["), false},
        {"no floors", Replaced(seed, floors, "\"floors\":[],\"unused\":["), false},
        {"a floor that is a number", Replaced(seed, floors, "\"floors\":[7,"), false},
        {"a room that is a text", Replaced(seed, rooms, "\"rooms\":[\"room\","), false},
        {"items an object", Replaced(seed, items, "\"items\":{},\"unused\":["), false},
        {"a wall read wrongly", Replaced(seed, "\"walls\":[", "\"walls\":[7,"), false},
        {"not JSON in an item", Replaced(seed, items, "\"items\":[x"), false},
        // The first room's wall fails its read before the second room's
        // items, or the floor's mesh, are parsed.
        {"not JSON in a later room's items after a fault of the plan",
         ReplacedLast(Replaced(seed, "\"walls\":[", "\"walls\":[7,"), items, "\"items\":[x"), false},
        {"not JSON in the mesh after a fault of the plan",
         Replaced(Replaced(seed, "\"walls\":[", "\"walls\":[7,"), "\"mesh\":{", "\"mesh\":{x"), false},
        {"not JSON in the mesh", Replaced(seed, "\"mesh\":{", "\"mesh\":{x"), false},
        {"a number beyond any double in a room", Replaced(seed, items, "\"items\":[1e999,"), false},
        {"cut short", seed.substr(0, seed.size() * 2 / 3), false},
        {"the last brace missing", seed.substr(0, seed.size() - 1), false},
        {"text after the plan", seed + " {}", false},
        {"a comma missing between members", Replaced(seed, ",\"floors\"", " \"floors\""), false},
        {"a colon missing", Replaced(seed, floors, "\"floors\"["), false},
        {"a bracket closing the wrong list", Replaced(seed, items, "\"items\":[}"), false},
        {"not a plan", "[1,2,3]", false},
        {"a floor of rooms without walls", manyRooms(1, 3), true},
        {"too many floors", manyRooms(Tarvex::plan_json::Limits::s_floors + 1, 1), false},
        {"too many rooms on a floor", manyRooms(1, Tarvex::plan_json::Limits::s_roomsPerFloor + 1), false},
        {"too many rooms in the plan", manyRooms(5, Tarvex::plan_json::Limits::s_roomsPerPlan / 5 + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpectSameRead(c.text).loaded, c.loads);
    }
}

// The text reader keeps the text checks of ParsePlanText: its size against
// the limit and its nesting, refused before anything is read.
TEST(PlanJsonTextRead, RefusesTextTooLargeOrTooDeep)
{
    const std::string seed = json::parse(ReadSeed("two-rooms.json")).dump();
    std::string deep = Replaced(seed, "\"address\":", "\"deep\":" + std::string(200, '[') + std::string(200, ']') + ",\"address\":");
    ExpectSameRead(deep);
    tarvex_test::RealItemServices services;
    CQVRData plan(services.services);
    EXPECT_THROW(plan.m_LoadDataFromText(deep), std::runtime_error);
    const std::string large(Tarvex::plan_json::Limits::s_textBytes + 1, ' ');
    EXPECT_THROW(plan.m_LoadDataFromText(large), std::runtime_error);
}

// The text reader checks the nesting of a text its index takes as the index
// walks it: nesting up to the limit reads as the tree reader reads it, one
// level more is refused, wherever in the plan it lies, and brackets inside
// texts do not count.
TEST(PlanJsonTextRead, RefusesNestingPastTheLimitWhereverItLies)
{
    const std::string seed = json::parse(ReadSeed("two-rooms.json")).dump();
    const std::size_t limit = Tarvex::plan_json::Limits::s_textNesting;
    struct Place {
        const char* name;
        // The text replaced, and what comes before and after the deep value
        // in its place.
        const char* from;
        const char* ahead;
        const char* behind;
        // The objects and arrays open around the value.
        std::size_t depth;
    };
    const Place places[] = {
        {"a document member", "\"address\":", "\"deep\":", ",\"address\":", 1},
        {"a floor member", "\"floorIDForXML\":", "\"deep\":", ",\"floorIDForXML\":", 3},
        {"a floor's stored mesh", "\"mesh\":{", "\"mesh\":{\"deep\":", ",", 4},
        {"a room member", "\"ceilingHeight\":", "\"deep\":", ",\"ceilingHeight\":", 5},
        {"an item of a room", "\"items\":[{", "\"items\":[{\"deep\":", ",", 7},
        {"a wall of a room", "\"walls\":[{", "\"walls\":[{\"deep\":", ",", 7},
        {"a named area's list of hypers", "\"hypers\":[]", "\"hypers\":[", "]", 8},
    };
    for (const Place& place : places)
        for (const std::size_t levels : {limit - place.depth, limit - place.depth + 1}) {
            SCOPED_TRACE(std::string(place.name) + ", " + std::to_string(place.depth + levels) + " levels");
            const std::string value = std::string(levels, '[') + std::string(levels, ']');
            const ReadOutcome read
                = ExpectSameRead(Replaced(seed, place.from, std::string(place.ahead) + value + place.behind));
            const bool refused = read.error.find("nests deeper") != std::string::npos;
            EXPECT_EQ(refused, place.depth + levels > limit) << read.error;
        }
    // Brackets inside a text do not count.
    EXPECT_TRUE(ExpectSameRead(Replaced(seed, "\"address\":\"", "\"address\":\"" + std::string(200, '[') + "\\\"" + std::string(200, '{')))
                    .loaded);
}

} // namespace
