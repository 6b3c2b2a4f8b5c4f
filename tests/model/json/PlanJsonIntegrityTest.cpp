// A plan keeps its meaning from one save to the next open: ids are unique
// after a load, links by id point where the file meant, and what the plan
// writes reads back to the same text. Packed and textual plans are bounded
// before they are parsed.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "core/CoreLog.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/Measures.h"
#include "model/json/PlanJson.h"
#include "model/json/PlanTextIndex.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanTextCheck.h"
#include "tests/support/SeedStep.h"

using nlohmann::json;
using namespace tarvex_test;

namespace {

json& Room(json& plan, size_t room) { return plan["floors"][0]["rooms"][room]; }

int IndexOfWall(const CRoom& room, const CWall* wall)
{
    for (size_t i = 0; i < room.m_walls.size(); ++i)
        if (room.m_walls[i].get() == wall)
            return static_cast<int>(i);
    return -1;
}

struct IdCase {
    const char* name;
    std::function<void(json&)> make;
    // Checked on the plan read from the input and on the plan read from
    // what that plan wrote: the links the file meant.
    std::function<void(const CQVRData&)> links;
};

const IdCase kIdCases[] = {
    {"room without a shape item, whose made shape takes an id a size label holds",
     [](json& j) {
         // The ids the plan's own items would take from the counter while
         // the room is read.
         for (size_t r = 0; r < 2; ++r) {
             Room(j, r).erase("shapeItem");
             Room(j, r)["namedAreas"][0]["widthItem"]["id"] = 2 + static_cast<int>(r);
         }
         j["floors"][0].erase("titleItem");
         Room(j, 0)["items"][0]["id"] = 1;
         j["previousWindowIdForEpcData"] = 2;
     },
     [](const CQVRData& plan) {
         const CRoom& room = *plan.m_floors[0]->m_rooms[0];
         EXPECT_EQ(room.m_namedAreas[0]->m_mainMeasures->m_widthItem->m_id, 2);
         EXPECT_NE(room.m_shapeItem->m_id, 2);
         EXPECT_EQ(room.m_items[0]->m_id, 1);
         EXPECT_EQ(plan.m_previousWindowIdForEpcData, 2);
     }},
    {"kept item stored without an id, a free wall attached to it after the first load",
     [](json& j) {
         Room(j, 0)["items"].push_back({{"itemType", FakeItemFactory::s_refusedType}, {"subType", 0}, {"note", "x"}});
     },
     [](const CQVRData& plan) {
         const CRoom& room = *plan.m_floors[0]->m_rooms[0];
         ASSERT_EQ(room.m_items.size(), 3u);
         EXPECT_GT(room.m_items[2]->m_id, 0);
     }},
    {"walls without ids before a wall whose id they were made with; the item is on the main wall",
     [](json& j) {
         json& room = Room(j, 0);
         room["walls"].erase(room["walls"].begin() + 3);
         room["walls"][2]["vector"] = {{"x", 0}, {"y", -3000}};
         room["walls"][2]["corner"] = {{"x", 4000}, {"y", 3000}};
         room["walls"][1]["vector"] = {{"x", 0}, {"y", 3000}};
         room["walls"][0].erase("id");
         room["walls"][1].erase("id");
         room["walls"][2]["id"] = 2;
         room["mainWallIndex"] = 2;
         room["items"] = json::array({{{"itemType", 0}, {"subType", 0}, {"id", 70}}});
     },
     [](const CQVRData& plan) {
         const CRoom& room = *plan.m_floors[0]->m_rooms[0];
         ASSERT_EQ(room.m_items.size(), 1u);
         EXPECT_EQ(IndexOfWall(room, room.m_items[0]->m_wall.lock().get()), 2);
     }},
    {"repeated wall ids across rooms and within a room; items and measure points name them",
     [](json& j) {
         for (size_t r = 0; r < 2; ++r)
             for (size_t w = 0; w < 4; ++w)
                 Room(j, r)["walls"][w]["id"] = 10 + static_cast<int>(w);
         Room(j, 0)["walls"][3]["id"] = 12;
         Room(j, 0)["items"][0]["wallId"] = 12;
         Room(j, 1)["items"] = json::array({Room(j, 0)["items"][1]});
         Room(j, 1)["items"][0]["id"] = 80;
         Room(j, 1)["items"][0]["wallId"] = 13;
         Room(j, 1)["namedAreas"][0]["mainMeasures"]
             = {{"mlWidth", {{"size", 3000}, {"from", {{"wallId", 11}, {"measurePoint", {{"x", 4100}, {"y", 0}}}}}}}};
     },
     [](const CQVRData& plan) {
         const CRoom& first = *plan.m_floors[0]->m_rooms[0];
         const CRoom& second = *plan.m_floors[0]->m_rooms[1];
         // The first wall of its room that held the id.
         EXPECT_EQ(IndexOfWall(first, first.m_items[0]->m_wall.lock().get()), 2);
         EXPECT_EQ(IndexOfWall(second, second.m_items[0]->m_wall.lock().get()), 3);
         const CMeasureLine* line = second.m_namedAreas[0]->m_mainMeasures->m_lines.m_width.get();
         ASSERT_NE(line, nullptr);
         EXPECT_EQ(IndexOfWall(second, line->m_from->m_GetWall()), 1);
     }},
    {"free wall and items without ids",
     [](json& j) {
         Room(j, 0)["items"][0].erase("id");
         Room(j, 0)["items"][1]["id"] = 44;
         Room(j, 0)["extraWalls"] = json::array({{{"corner", {{"x", 100}, {"y", 100}}},
                                                  {"farCorner", {{"x", 100}, {"y", 900}}},
                                                  {"attachedToItemId", 44},
                                                  {"madeByItem", true}}});
     },
     [](const CQVRData& plan) {
         const CRoom& room = *plan.m_floors[0]->m_rooms[0];
         ASSERT_EQ(room.m_extraWalls.size(), 1u);
         EXPECT_EQ(room.m_extraWalls[0]->m_attachedTo.lock(), room.m_items[1]);
         EXPECT_EQ(room.m_items[1]->m_id, 44);
         EXPECT_GT(room.m_extraWalls[0]->m_id, 0);
     }},
};

class PlanJsonUniqueIds : public testing::TestWithParam<IdCase> { };

TEST_P(PlanJsonUniqueIds, UniqueAfterLoadLinksHoldAndWritesAreEqual)
{
    json input = TwoRoomPlanJson();
    GetParam().make(input);
    FakePlan first;
    first.plan->m_LoadDataFromJson(input);
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*first.plan), "");
    GetParam().links(*first.plan);
    tarvex_test::ExpectTextAsTree(*first.plan);
    const json written = first.plan->m_SaveDataToJson();

    FakePlan second;
    second.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*second.plan), "");
    GetParam().links(*second.plan);
    EXPECT_EQ(second.plan->m_SaveDataToJson().dump(), written.dump());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanJsonUniqueIds, testing::ValuesIn(kIdCases),
                         [](const testing::TestParamInfo<IdCase>& caseInfo) {
                             return "Case" + std::to_string(caseInfo.index);
                         });

// A kept item stored without an id is written with the id it was given, so
// a free wall attached to it keeps its link through the next save and load.
TEST(PlanJsonIdsKept, UnreadItemWithoutIdKeepsItsFreeWall)
{
    json input = TwoRoomPlanJson();
    Room(input, 0)["items"].push_back({{"itemType", FakeItemFactory::s_refusedType}, {"note", "x"}});
    FakePlan first;
    first.plan->m_LoadDataFromJson(input);
    CRoom& room = *first.plan->m_floors[0]->m_rooms[0];
    auto wall = room.m_CreateExtraWall(&first.factory);
    wall->m_farCorner = CMPoint(100, 900);
    wall->m_attachedTo = room.m_items[2];
    const json written = first.plan->m_SaveDataToJson();
    EXPECT_EQ(written["floors"][0]["rooms"][0]["items"][2].value("id", -1), room.m_items[2]->m_id);

    FakePlan second;
    second.plan->m_LoadDataFromJson(written);
    const CRoom& read = *second.plan->m_floors[0]->m_rooms[0];
    ASSERT_EQ(read.m_extraWalls.size(), 1u);
    EXPECT_EQ(read.m_extraWalls[0]->m_attachedTo.lock(), read.m_items[2]);
}

// A kept item's "wallId" is a link like any item's: it names the wall of its
// room the file meant, under the id that wall holds once repeated ids are
// renumbered (not the wall of the other room that kept the id), and one that
// names no wall of the room is dropped with a load issue instead of being
// written back. A negative one names no wall and is kept as it is.
TEST(PlanJsonIdsKept, KeptItemsNameTheWallOfTheirRoomTheyHold)
{
    json input = TwoRoomPlanJson();
    for (size_t r = 0; r < 2; ++r)
        for (size_t w = 0; w < 4; ++w)
            Room(input, r)["walls"][w]["id"] = 10 + static_cast<int>(w);
    auto kept = [](int id, const json& wallId) {
        return json{{"itemType", FakeItemFactory::s_refusedType},
                    {"id", id},
                    {"wallId", wallId},
                    {"onSide", 500},
                    {"future", "x"}};
    };
    Room(input, 1)["items"] = json::array({kept(80, 13), kept(81, 77), kept(82, -1), kept(83, 4.0e12)});
    FakePlan first;
    first.plan->m_LoadDataFromJson(input);
    const CRoom& room = *first.plan->m_floors[0]->m_rooms[1];
    ASSERT_EQ(room.m_items.size(), 4u);
    EXPECT_EQ(IndexOfWall(room, room.m_items[0]->m_wall.lock().get()), 3);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(room.m_items[i]->m_wall.lock(), nullptr) << i;
    for (const char* dropped : {"77", "4000000000000.0"})
        EXPECT_NE(first.plan->m_loadIssue.find(std::string("KnownLoadIssue-UnreadItemWallLinkDropped-") + dropped),
                  std::string::npos)
            << dropped;

    const json written = first.plan->m_SaveDataToJson();
    const json& items = written["floors"][0]["rooms"][1]["items"];
    EXPECT_NE(room.m_walls[3]->m_id, 13);
    EXPECT_EQ(items[0]["wallId"], room.m_walls[3]->m_id);
    EXPECT_EQ(items[0]["onSide"], 500);
    EXPECT_EQ(items[0]["future"], "x");
    EXPECT_FALSE(items[1].contains("wallId"));
    EXPECT_EQ(items[2]["wallId"], -1);
    EXPECT_FALSE(items[3].contains("wallId"));

    FakePlan second;
    second.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(second.plan->m_loadIssue.find("UnreadItemWallLinkDropped"), std::string::npos);
    EXPECT_EQ(second.plan->m_SaveDataToJson().dump(), written.dump());
}

// Corners at both ends of the range give walls twice the range long: the
// plan must read back what it wrote.
TEST(PlanJsonRange, WallsAcrossTheWholeRangeReadBack)
{
    const int32_t edge = Tarvex::plan_json::Limits::s_coordinate;
    FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    p.addRoom(*floor, {{-edge, -edge}, {edge, -edge}, {edge, edge}, {-edge, edge}});
    const json written = p.plan->m_SaveDataToJson();
    EXPECT_EQ(written["floors"][0]["rooms"][0]["walls"][0]["vector"]["x"], 2 * edge);
    FakePlan again;
    again.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(again.plan->m_SaveDataToJson().dump(), written.dump());
}

std::string LoadError(const json& input)
{
    FakePlan target;
    return tarvex_test::LoadError(*target.plan, input);
}

struct RangeCase {
    const char* name;
    std::function<void(json&)> damage;
    const char* expected;
};

const RangeCase kRangeCases[] = {
    {"wall vector beyond twice the range", [](json& j) { Room(j, 0)["walls"][0]["vector"]["x"] = 200000001; },
     "a wall vector outside the range a plan allows (200000001)"},
    {"item anchor at 2^31 - 1", [](json& j) { Room(j, 0)["items"][0]["absAnchor"]["x"] = 2147483647; },
     "an item anchor outside the plan's range"},
    {"item anchor at -2^31", [](json& j) { Room(j, 0)["items"][1]["absAnchor"]["y"] = -2147483648LL; },
     "an item anchor outside the plan's range"},
    {"title anchor beyond the range",
     [](json& j) { Room(j, 0)["namedAreas"][0]["titleItem"]["absAnchor"]["x"] = 100000001; },
     "an item anchor outside the plan's range"},
    {"floor title anchor beyond the range", [](json& j) { j["floors"][0]["titleItem"]["absAnchor"]["y"] = -1e9; },
     "an item anchor outside the plan's range"},
    {"creation point at 1e308",
     [](json& j) {
         Room(j, 0)["createdFromPoints"] = {{{"x", 1e308}, {"y", 0}}};
     },
     "a point the room was made from outside the range a plan allows"},
    {"creation corner at -2^31",
     [](json& j) {
         Room(j, 0)["createdFromWallCorners"] = {{{"x", 0}, {"y", -2147483648.0}}};
     },
     "a point the room was made from outside the range a plan allows"},
    {"zoom 1e308", [](json& j) { j["zoomLevel"] = 1e308; }, "a zoom level outside the range a plan allows"},
    {"negative zoom", [](json& j) { j["zoomLevel"] = -1e7; }, "a zoom level outside the range a plan allows"},
    {"internal thickness -2^31", [](json& j) { j["standardThickness_internal"] = -2147483648LL; },
     "a wall thickness outside the range a plan allows (-2147483648)"},
    {"external thickness 2^31 - 1", [](json& j) { j["standardThickness_external"] = 2147483647; },
     "a wall thickness outside the range a plan allows"},
    {"section thickness -2^31",
     [](json& j) {
         Room(j, 0)["walls"][0]["sections"] = {{{"start", 0}, {"end", 10}, {"customThickness", -2147483648LL}}};
     },
     "a wall thickness outside the range a plan allows"},
    {"ceiling height -2^31", [](json& j) { Room(j, 1)["ceilingHeight"] = -2147483648LL; },
     "a ceiling height outside the range a plan allows (-2147483648)"},
    {"font size 2^31 - 1", [](json& j) { j["fontSize"] = 2147483647; },
     "a text size outside the range a plan allows (2147483647)"},
    {"more items than a plan may hold",
     [](json& j) {
         // Counted before any room is read.
         json items = json::array();
         for (int i = 0; i < 20000; ++i)
             items.push_back(nullptr);
         json room = {{"items", items}};
         j["floors"][0]["rooms"] = json::array();
         for (int i = 0; i < 10; ++i)
             j["floors"][0]["rooms"].push_back(room);
         j["floors"][0]["rooms"].push_back({{"items", {nullptr}}});
     },
     "more items than a plan may hold (200000)"},
};

class PlanJsonRange : public testing::TestWithParam<RangeCase> { };

TEST_P(PlanJsonRange, ValueOutsideItsRangeEndsTheLoad)
{
    json input = TwoRoomPlanJson();
    GetParam().damage(input);
    EXPECT_NE(LoadError(input).find(GetParam().expected), std::string::npos)
        << GetParam().name << ": " << LoadError(input);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanJsonRange, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase>& caseInfo) {
                             return "Case" + std::to_string(caseInfo.index);
                         });

TEST(PlanJsonRange, ValuesRealPlansStoreStayAccepted)
{
    json input = TwoRoomPlanJson();
    input["zoomLevel"] = 0.0;
    input["fontSize"] = 4;
    input["standardThickness_internal"] = 0;
    Room(input, 0)["ceilingHeight"] = -2400;
    Room(input, 0)["createdFromPoints"] = {{{"x", -99999999.5}, {"y", 12.25}}};
    EXPECT_EQ(LoadError(input), "(loaded)");
}

// Captures what the core logs while it lives.
struct CapturedLog {
    std::vector<std::string> lines;
    Tarvex::CoreLogSink previous;
    CapturedLog()
    {
        previous = Tarvex::SetCoreLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedLog() { Tarvex::SetCoreLogSink(previous); }
};

// Each refusal comes long before the minute the unbounded parse took; the
// bound is loose so that a loaded machine does not fail the test.
constexpr auto kQuick = std::chrono::seconds(10);

TEST(PlanText, PackedBracketBombIsRefusedQuickly)
{
    const std::string packed = Base64EncodeString(CompressString(std::string(std::size_t(256) << 20, '[')));
    EXPECT_LT(packed.size(), 1000000u);
    CapturedLog log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(CQVRData::getJsonFromBase64(packed).is_null());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kQuick);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("CQVRData::getJsonFromBase64 failed: Failed to inflate data: more than 33554432 bytes"),
              std::string::npos)
        << log.lines[0];
}

// A string's end, searched for from just after its opening quote: the
// first quote after an even number of backslashes.
TEST(PlanText, AStringEndsAtTheFirstQuoteAfterAnEvenNumberOfBackslashes)
{
    constexpr std::size_t none = std::string_view::npos;
    struct Case {
        std::string_view text;
        std::size_t from;
        std::size_t end;
    };
    const Case cases[] = {
        {R"("abc",1)", 1, 5},
        {R"("")", 1, 2},
        {R"("a\"b")", 1, 6},
        {R"("a\\"b")", 1, 5},
        {R"("a\\\"b")", 1, 8},
        {R"("\\\\")", 1, 6},
        {R"(x"\"")", 2, 5},
        {R"("a\")", 1, none},
        {R"("a\\\")", 1, none},
        {R"(")", 1, none},
        {R"("ab")", 9, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Tarvex::plan_json::FindJsonStringEnd(c.text, c.from), c.end);
    }
    // The index of a plan steps over texts holding escaped quotes and
    // brackets: the rooms are found where they are.
    const std::string text = R"({"a":"x\"]}\\","floors":[{"rooms":[{"n":"\\\"{["},{"m":["]\\"]}]}]})";
    Tarvex::plan_json::PlanTextIndex index;
    ASSERT_TRUE(Tarvex::plan_json::IndexPlanText(text, index));
    ASSERT_EQ(index.floors.size(), 1u);
    ASSERT_EQ(index.floors[0].rooms.size(), 2u);
    EXPECT_EQ(text.substr(index.floors[0].rooms[1].object.begin,
                          index.floors[0].rooms[1].object.end - index.floors[0].rooms[1].object.begin),
              R"({"m":["]\\"]})");
}

TEST(PlanText, DeepAndHugeTextsAreRefusedBeforeParsing)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    const std::string deepInString = "{\"a\": \"" + std::string(5000, '[') + "\\\"\", \"b\": [[1]]}";
    const Case cases[] = {
        {std::string(1 << 20, '['), "nests deeper than a plan may (more than 100 levels)"},
        {std::string(101, '{'), "nests deeper than a plan may"},
        {std::string((32 << 20) + 1, ' '), "larger than a plan may be (33554433 bytes, at most 33554432)"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        try {
            Tarvex::plan_json::ParsePlanText(c.text);
            ADD_FAILURE() << "parsed " << c.expected;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, kQuick);
    }
    // Brackets inside texts do not count; nesting up to the limit parses.
    EXPECT_EQ(Tarvex::plan_json::ParsePlanText(deepInString)["b"][0][0], 1);
    EXPECT_EQ(Tarvex::plan_json::ParsePlanText(std::string(100, '[') + std::string(100, ']')).size(), 1u);
    // A quote after an odd number of backslashes stays inside its text, one
    // after an even number ends it.
    EXPECT_EQ(Tarvex::plan_json::ParsePlanText(R"(["a\\\")" + std::string(200, '[') + R"("])").size(), 1u);
    EXPECT_EQ(Tarvex::plan_json::ParsePlanText(R"(["\\\\\")" + std::string(200, '{') + R"("])").size(), 1u);
    for (const char* text : {R"(["a\\", )", R"(["\\\\", )", R"(["", )"}) {
        const std::string deep = text + std::string(100, '[') + std::string(100, ']') + "]";
        try {
            Tarvex::plan_json::ParsePlanText(deep);
            ADD_FAILURE() << "parsed " << deep.substr(0, 20);
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("nests deeper"), std::string::npos) << error.what();
        }
    }
    // A packed plan that nests too deeply is refused with the same text.
    CapturedLog log;
    EXPECT_TRUE(CQVRData::getJsonFromBase64(Base64EncodeString(CompressString(std::string(200, '[')))).is_null());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nests deeper"), std::string::npos);
}

// The item factory of the real room item classes makes titles, shapes, size
// labels and description items; the coded items stand for the room items
// the editor makes, and a few type codes stay unread, as a newer file's.
class GeneratedPlanFactory : public Tarvex::PlanItemFactoryForItems {
public:
    GeneratedPlanFactory() : PlanItemFactoryForItems(nullptr, nullptr) { }
    std::shared_ptr<CRoomItem> m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType, int subType,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint&,
                                                  const std::string&) override
    {
        if (itemType % 7 == 6)
            return nullptr;
        auto item = std::make_shared<FakeRoomItem>(room, room ? room->m_GetData() : nullptr, subType);
        item->typeCode = itemType;
        item->m_wall = wall;
        return item;
    }
};

TEST(PlanJsonGenerated, SeededPlansWriteReadAndWriteTheSame)
{
    GeneratedPlanFactory factory;
    Tarvex::ModelServices services;
    services.itemFactory = &factory;
    for (uint32_t seed = 0; seed < 1000; seed += SeedStep()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto first = std::make_shared<CQVRData>(services);
        first->m_LoadDataFromJson(Tarvex::test_support::GeneratePlanJson(seed));
        ASSERT_EQ(Tarvex::test_support::FindRepeatedIds(*first), "");
        tarvex_test::ExpectTextAsTree(*first);
        const std::string written = first->m_SaveDataToJson().dump();
        auto second = std::make_shared<CQVRData>(services);
        second->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(written));
        ASSERT_EQ(Tarvex::test_support::FindRepeatedIds(*second), "");
        ASSERT_EQ(second->m_SaveDataToJson().dump(), written);
    }
}

} // namespace
