// The plan JSON key by key: every key is written with its JSON type, and a
// value stored under it is read and written back; ids and whole numbers a
// plan cannot hold; items stored without an id.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/PlanTextCheck.h"

using nlohmann::json;
using namespace tarvex_test;

namespace {

// One floor with two rooms side by side, a door and a window in the first,
// a free wall and a curved wall.
json KeyPlanJson()
{
    json written = TwoRoomPlanJson();
    json& room = written["floors"][0]["rooms"][0];
    room["extraWalls"] = json::array({{{"id", 900},
                                       {"corner", {{"x", 100}, {"y", 100}}},
                                       {"farCorner", {{"x", 100}, {"y", 900}}},
                                       {"hidden", 0},
                                       {"attachedToItemId", -1},
                                       {"madeByItem", false}}});
    // A typed size, without which the recalculation clears the size type.
    room["walls"][0]["userSize"] = 4000;
    room["walls"][1]["curvedLine"] = {{"controlLinkedCurve", false},
                                      {"curveControl1", {{"nSize", 1.2}, {"radDirection", 0.1}}},
                                      {"curveControl2", {{"nSize", 1.0}, {"radDirection", 0.0}}}};
    return written;
}

enum class Kind { Int, Double, Bool, String, Array, Object };

bool HasKind(const json& value, Kind kind)
{
    switch (kind) {
    case Kind::Int:
        return value.is_number_integer();
    case Kind::Double:
        return value.is_number_float();
    case Kind::Bool:
        return value.is_boolean();
    case Kind::String:
        return value.is_string();
    case Kind::Array:
        return value.is_array();
    case Kind::Object:
        return value.is_object();
    }
    return false;
}

struct KeyCase {
    const char* object; // JSON pointer of the object holding the key
    const char* key;
    Kind kind;
    // A value other than the one written, stored before reading and expected
    // back after writing again; null for keys whose value the plan derives.
    json probe;
};

const char* const kPlan = "";
const char* const kFloor = "/floors/0";
const char* const kRoom = "/floors/0/rooms/0";
const char* const kWall = "/floors/0/rooms/0/walls/0";
const char* const kCurvedWall = "/floors/0/rooms/0/walls/1";
const char* const kSection = "/floors/0/rooms/0/walls/0/sections/0";
const char* const kCurve = "/floors/0/rooms/0/walls/1/curvedLine";
const char* const kFreeWall = "/floors/0/rooms/0/extraWalls/0";
const char* const kArea = "/floors/0/rooms/0/namedAreas/0";
const char* const kLine = "/floors/0/rooms/0/namedAreas/0/mainMeasures/mlWidth";
const char* const kPoint = "/floors/0/rooms/0/namedAreas/0/mainMeasures/mlWidth/from";
const char* const kItem = "/floors/0/rooms/0/items/0";

const KeyCase kKeys[] = {
    {kPlan, "fileVersion", Kind::Int, nullptr},
    {kPlan, "planGUID", Kind::String, "guid-1"},
    {kPlan, "coreSignature", Kind::String, "sig"},
    {kPlan, "savedUsingSerial", Kind::String, "SERIAL-0001"},
    {kPlan, "address", Kind::String, "1 High Street\r\nFlat 2"},
    {kPlan, "town", Kind::String, "Leeds"},
    {kPlan, "postCode", Kind::String, "LS1 1AA"},
    {kPlan, "price", Kind::String, "250000"},
    {kPlan, "propertyType", Kind::String, "House"},
    {kPlan, "theirReference", Kind::String, "R-7"},
    {kPlan, "extappTheirId", Kind::String, "S-9"},
    {kPlan, "callingApp", Kind::Int, 3},
    {kPlan, "fennlockOriginalID", Kind::Int, 77},
    {kPlan, "floorPlanShowsFeet", Kind::Bool, false},
    {kPlan, "floorPlanShowsMetres", Kind::Bool, false},
    {kPlan, "largestSizeFirst", Kind::Bool, true},
    {kPlan, "fontSize", Kind::Int, 4},
    {kPlan, "baseTextHeight", Kind::Int, 250},
    {kPlan, "editInMetresOrFeet", Kind::Int, 0},
    {kPlan, "editorSizeFormat", Kind::Int, nullptr},
    {kPlan, "currentFloorIndex", Kind::Int, nullptr},
    {kPlan, "zoomLevel", Kind::Double, 1.5},
    {kPlan, "radNorth", Kind::Double, 0.75},
    {kPlan, "showRadsOnMarketingPlan", Kind::Bool, true},
    {kPlan, "showHeatPumpsOnMarketingPlan", Kind::Bool, true},
    {kPlan, "standardThickness_internal", Kind::Int, 110},
    {kPlan, "standardThickness_external", Kind::Int, 250},
    {kPlan, "customSquareAreaGroups", Kind::Array, json::array({"Loft", "Barn"})},
    {kPlan, "apply3dFlooringToAllFloors", Kind::Bool, true},
    {kPlan, "defaultFlooringTypeFor3d", Kind::Int, 2},
    {kPlan, "ukNation", Kind::Int, 3},
    {kPlan, "previousWindowIdForEpcData", Kind::Int, 12},
    {kPlan, "extensions", Kind::Array,
     json::array({{{"number", 1}, {"construction", 4}, {"insulation", 2}, {"roomCount", 1}, {"otherCount", 0}}})},
    {kPlan, "floors", Kind::Array, nullptr},
    {kFloor, "rooms", Kind::Array, nullptr},
    {kFloor, "sides", Kind::Array, nullptr},
    {kFloor, "titleItem", Kind::Object, nullptr},
    {kFloor, "mesh", Kind::Object, nullptr},
    {kFloor, "isMainFloor", Kind::Bool, nullptr},
    {kFloor, "defaultFlooringTypeFor3d", Kind::Int, 1},
    {kFloor, "floorIDForXML", Kind::Int, 5},
    {kRoom, "id", Kind::Int, 40},
    {kRoom, "priority", Kind::Int, 2},
    {kRoom, "extension", Kind::Int, 1},
    {kRoom, "outside", Kind::Int, 1},
    {kRoom, "isExternal", Kind::Int, 1},
    {kRoom, "squareAreaGroup", Kind::Int, 3},
    {kRoom, "isCupboard", Kind::Int, 1},
    {kRoom, "isRoomInRoof", Kind::Int, 1},
    {kRoom, "habitable", Kind::Int, 0},
    {kRoom, "heated", Kind::Int, 1},
    {kRoom, "hideWallSizes", Kind::Int, 1},
    {kRoom, "sizesInvalidated", Kind::Int, 1},
    {kRoom, "ceilingHeight", Kind::Int, -2700},
    {kRoom, "describeWithSide", Kind::Int, 2},
    {kRoom, "colorRoomFill", Kind::Int, 4},
    {kRoom, "flooringTypeFor3d", Kind::Int, 1},
    {kRoom, "lightsStandard", Kind::Int, 3},
    {kRoom, "lightsLowEnergy", Kind::Int, 4},
    {kRoom, "lightsCFL", Kind::Int, 5},
    {kRoom, "userContents", Kind::String, "Fitted units"},
    {kRoom, "userPreRoom", Kind::String, "Stairs to"},
    {kRoom, "userSizeAndShape", Kind::String, "L-shaped"},
    {kRoom, "createdFromPoints", Kind::Array, json::array({{{"x", 1.5}, {"y", -2.5}}})},
    {kRoom, "createdFromWallCorners", Kind::Array, json::array({{{"x", 10.25}, {"y", 20.0}}})},
    {kRoom, "createdFromUserSizes", Kind::Array, json::array({3000, 4000})},
    {kRoom, "items", Kind::Array, nullptr},
    {kRoom, "walls", Kind::Array, nullptr},
    {kRoom, "namedAreas", Kind::Array, nullptr},
    {kRoom, "extraWalls", Kind::Array, nullptr},
    {kRoom, "mainWallIndex", Kind::Int, 2},
    {kRoom, "currentNamedArea", Kind::Int, nullptr},
    {kWall, "id", Kind::Int, 300},
    {kWall, "corner", Kind::Object, nullptr},
    {kWall, "vector", Kind::Object, nullptr},
    {kWall, "userSize", Kind::Int, 4100},
    {kWall, "wallSizeType", Kind::Int, 1},
    // Follows from the other walls' typed sizes when the room is recalculated.
    {kWall, "deducedSize", Kind::Int, nullptr},
    {kWall, "movedTooFar", Kind::Int, 1},
    {kWall, "sections", Kind::Array, nullptr},
    {kCurvedWall, "curvedLine", Kind::Object, nullptr},
    {kCurve, "controlLinkedCurve", Kind::Bool, true},
    {kCurve, "curveControl1", Kind::Object, json{{"nSize", 1.25}, {"radDirection", 0.2}}},
    {kSection, "start", Kind::Int, nullptr},
    {kSection, "end", Kind::Int, nullptr},
    {kSection, "customThickness", Kind::Int, 150},
    {kSection, "wallType", Kind::Int, 2},
    {kFreeWall, "id", Kind::Int, 901},
    {kFreeWall, "corner", Kind::Object, json{{"x", 200}, {"y", 150}}},
    {kFreeWall, "farCorner", Kind::Object, json{{"x", 200}, {"y", 1000}}},
    {kFreeWall, "hidden", Kind::Int, 1},
    {kFreeWall, "attachedToItemId", Kind::Int, nullptr},
    {kFreeWall, "madeByItem", Kind::Bool, true},
    {kArea, "roomType", Kind::Int, 5},
    {kArea, "areaType", Kind::Int, 6},
    {kArea, "showTitleOnFloorPlan", Kind::Int, 0},
    {kArea, "showSizeOnFloorPlan", Kind::Int, 1},
    {kArea, "showSizeInParticulars", Kind::Int, 0},
    {kArea, "titleItem", Kind::Object, nullptr},
    {kArea, "widthItem", Kind::Object, nullptr},
    {kArea, "lengthItem", Kind::Object, nullptr},
    {kArea, "plusWidthItem", Kind::Object, nullptr},
    {kArea, "plusLengthItem", Kind::Object, nullptr},
    {kArea, "hypers", Kind::Array, nullptr},
    {kArea, "mainMeasures", Kind::Object, nullptr},
    {kArea, "plusMeasures", Kind::Object, nullptr},
    {kLine, "size", Kind::Int, 3950},
    {kLine, "from", Kind::Object, nullptr},
    {kLine, "to", Kind::Object, nullptr},
    {kPoint, "isModified", Kind::Int, 1},
    {kPoint, "type", Kind::Int, 2},
    {kPoint, "measurePoint", Kind::Object, json{{"x", 120}, {"y", 1500}}},
    {kItem, "itemType", Kind::Int, nullptr},
    {kItem, "subType", Kind::Int, 1},
    {kItem, "rotate", Kind::Double, 0.5},
    {kItem, "showOnPlanType", Kind::Int, 2},
    {kItem, "wallId", Kind::Int, nullptr},
};

class PlanJsonKey : public testing::TestWithParam<KeyCase> { };

TEST_P(PlanJsonKey, IsWrittenWithItsTypeAndReadBack)
{
    const KeyCase& c = GetParam();
    json input = KeyPlanJson();
    const json::json_pointer where(c.object);
    ASSERT_TRUE(input.contains(where)) << c.object;
    const json& object = input.at(where);
    ASSERT_TRUE(object.contains(c.key)) << c.key << " is not written";
    EXPECT_TRUE(HasKind(object.at(c.key), c.kind)) << c.key << " is written as " << object.at(c.key).type_name();
    if (c.probe.is_null())
        return;

    input.at(where)[c.key] = c.probe;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    tarvex_test::ExpectTextAsTree(*target.plan);
    const json again = target.plan->m_SaveDataToJson();
    ASSERT_TRUE(again.contains(where)) << c.object;
    ASSERT_TRUE(again.at(where).contains(c.key)) << c.key;
    EXPECT_EQ(again.at(where).at(c.key), c.probe) << c.key << " is not read";
}

std::string CaseName(const testing::TestParamInfo<KeyCase>& info)
{
    std::string name = std::string(info.param.object) + "_" + info.param.key;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return "k" + std::to_string(info.index) + name;
}

INSTANTIATE_TEST_SUITE_P(Keys, PlanJsonKey, testing::ValuesIn(kKeys), CaseName);

// The ids of every item of the plan, titles, size labels and hypers included.
std::vector<int32_t> AllItemIds(const CQVRData& plan)
{
    std::vector<int32_t> ids;
    auto add = [&ids](const std::shared_ptr<CRoomItem>& item) {
        if (item)
            ids.push_back(item->m_id);
    };
    add(plan.m_compass);
    for (const auto& floor : plan.m_floors) {
        add(floor->m_titleItem);
        for (const auto* list : {&floor->m_rooms, &floor->m_sides})
            for (const auto& room : *list) {
                add(room->m_shapeItem);
                for (const auto& item : room->m_items)
                    add(item);
                for (const auto& area : room->m_namedAreas) {
                    add(area->m_titleItem);
                    for (const auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()})
                        if (measures) {
                            add(measures->m_widthItem);
                            add(measures->m_lengthItem);
                        }
                    for (const auto& hyper : area->m_hypers)
                        add(hyper);
                }
            }
    }
    return ids;
}

bool AllDifferent(std::vector<int32_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// A plan copied for a new survey may hold title objects made up of a few
// keys and no id; the id such an item was made with must not stay beside an
// item read with the same id. Items keep the ids they were stored with.
TEST(PlanJsonIds, ItemsStoredWithoutAnIdGetNewOnesOnceThePlanIsRead)
{
    json input = KeyPlanJson();
    input["floors"][0]["titleItem"] = {{"contentsMarked", ""}, {"hasTypedDescription", 0}, {"tags", ""}};
    json& room = input["floors"][0]["rooms"][0];
    room["namedAreas"][0]["titleItem"].erase("id");
    // The id the floor's title is made with while the plan is read.
    room["items"][0]["id"] = 1;
    // An item of a type this program cannot make, with an id of another type.
    room["items"].push_back({{"itemType", FakeItemFactory::s_refusedType}, {"id", "w7"}});

    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const std::vector<int32_t> ids = AllItemIds(*target.plan);
    EXPECT_TRUE(AllDifferent(ids)) << testing::PrintToString(ids);
    const CRoom& read = *target.plan->m_floors[0]->m_rooms[0];
    ASSERT_EQ(read.m_items.size(), 3u);
    EXPECT_EQ(read.m_items[0]->m_id, 1);
    EXPECT_NE(target.plan->m_floors[0]->m_titleItem->m_id, 1);
    EXPECT_TRUE(target.plan->m_itemsWithTakenIds.empty());
    // The kept item writes the id it was given in place of the one it had.
    const json again = target.plan->m_SaveDataToJson();
    EXPECT_EQ(again["floors"][0]["rooms"][0]["items"][2]["id"], read.m_items[2]->m_id);
}

// A list stored as null holds nothing, as an absent list; the plan writes it
// back as an empty list.
TEST(PlanJsonLists, NullListsAreReadAsEmpty)
{
    json input = KeyPlanJson();
    json& room = input["floors"][0]["rooms"][1];
    for (const char* key : {"items", "extraWalls", "createdFromPoints", "createdFromUserSizes"})
        room[key] = nullptr;
    room["namedAreas"][0]["hypers"] = nullptr;
    room["walls"][0]["sections"] = nullptr;
    input["floors"][0]["sides"] = nullptr;
    input["customSquareAreaGroups"] = nullptr;
    input["extensions"] = nullptr;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const json again = target.plan->m_SaveDataToJson();
    const json& written = again["floors"][0]["rooms"][1];
    for (const char* key : {"items", "extraWalls", "createdFromPoints", "createdFromUserSizes"})
        EXPECT_EQ(written.at(key), json::array()) << key;
    EXPECT_EQ(written["namedAreas"][0].at("hypers"), json::array());
    EXPECT_EQ(again["floors"][0].at("sides"), json::array());
    EXPECT_EQ(again.at("customSquareAreaGroups"), json::array());
    EXPECT_EQ(again.at("extensions"), json::array());
    // Without floors there is still no plan.
    input["floors"] = nullptr;
    EXPECT_THROW(target.plan->m_LoadDataFromJson(input), std::runtime_error);
}

// The plan's own items that the item factory cannot make are not dropped
// without a word.
TEST(PlanJsonIds, PlanItemsTheFactoryCannotMakeAreRecorded)
{
    json input = KeyPlanJson();
    input["compass"] = input["floors"][0]["titleItem"];
    input["compass"]["id"] = 700;
    const int room = input["floors"][0]["rooms"][0]["id"];
    ASSERT_TRUE(input["floors"][0]["rooms"][0].contains("shapeItem"));
    FakePlan target;
    target.factory.makesPlanItems = false;
    target.plan->m_LoadDataFromJson(input);
    const std::string& issues = target.plan->m_loadIssue;
    EXPECT_NE(issues.find("KnownLoadIssue-CompassNotMade"), std::string::npos) << issues;
    EXPECT_NE(issues.find("KnownLoadIssue-FloorTitleNotMade(0)"), std::string::npos) << issues;
    EXPECT_NE(issues.find("KnownLoadIssue-ShapeItemNotMade(" + std::to_string(room) + ")"), std::string::npos)
        << issues;
}

// A room read on its own leaves no ids noted in the plan, and ids repeated
// within the room are renumbered as in a whole plan.
TEST(PlanJsonIds, RoomReadOnItsOwnRenumbersRepeatedIds)
{
    FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto room = p.addRectangle(*floor, 0, 0, 4000, 3000);
    p.addItem(*room, 6, 500);
    p.addItem(*room, 0, 1500);
    json written = room->m_WriteJson();
    written["items"][0]["id"] = 70;
    written["items"][1]["id"] = 70;
    room->m_ReadJson(written);
    ASSERT_EQ(room->m_items.size(), 2u);
    EXPECT_EQ(room->m_items[0]->m_id, 70);
    EXPECT_NE(room->m_items[1]->m_id, 70);
    EXPECT_TRUE(p.plan->m_loadedItemIds.empty());
    EXPECT_TRUE(p.plan->m_itemsWithTakenIds.empty());
}

} // namespace
