// Loading plans: bad input ends the load with a clear text and leaves the
// plan as it was; repairs after reading; the stored mesh; links by item id.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanTextCheck.h"

#include "core/CurveControl.h"
#include "model/CNormalWall.h"
#include "model/WallPerimeterInfo.h"
#include "model/json/PlanJson.h"

using nlohmann::json;
using namespace tarvex_test;

namespace {

json& Room(json& plan, size_t floor, size_t room) { return plan["floors"][floor]["rooms"][room]; }

struct BadInput {
    const char* name;
    std::function<void(json&)> damage;
    const char* expected;
};

const BadInput kBadInputs[] = {
    {"plan not an object",
     [](json& j) {
         j = json::array({1, 2});
     },
     "The plan is not a JSON object but array"},
    {"no floors", [](json& j) { j.erase("floors"); }, "There are no floors in this property"},
    {"empty floors", [](json& j) { j["floors"] = json::array(); }, "There are no floors in this property"},
    {"floors not a list", [](json& j) { j["floors"] = "ground"; }, "type must be array, but is string"},
    {"floor not an object", [](json& j) { j["floors"][0] = 7; }, "type must be object, but is number"},
    {"room not an object", [](json& j) { j["floors"][0]["rooms"][1] = nullptr; }, "type must be object, but is null"},
    {"text key of another type", [](json& j) { j["address"] = 12; }, "type must be string, but is number"},
    {"wall corner not a number", [](json& j) { Room(j, 0, 0)["walls"][1]["corner"]["x"] = "100"; },
     "type must be number, but is string"},
    {"wall corner out of range", [](json& j) { Room(j, 0, 0)["walls"][1]["corner"]["y"] = 2000000000; },
     "outside the plan's range"},
    {"item id beyond 32 bits", [](json& j) { Room(j, 0, 0)["items"][0]["id"] = 1e300; },
     "does not fit a 32-bit integer"},
    // Whole numbers beyond 32 bits would otherwise wrap into other values.
    {"item id whole number beyond 32 bits", [](json& j) { Room(j, 0, 0)["items"][0]["id"] = 4294967301LL; },
     "does not fit a 32-bit integer"},
    {"wall corner whole number beyond 32 bits",
     [](json& j) { Room(j, 0, 0)["walls"][1]["corner"]["x"] = 4294967296LL; }, "does not fit a 32-bit integer"},
    {"room flag beyond 32 bits", [](json& j) { Room(j, 0, 1)["isExternal"] = 18446744073709551615ULL; },
     "does not fit a 32-bit integer"},
    {"base text height beyond plan lengths", [](json& j) { j["baseTextHeight"] = 2147483647; },
     "a base text height outside the plan's range"},
    // Ids at the top of the range leave the plan's id counters no room.
    {"room id at the top of the range", [](json& j) { Room(j, 0, 0)["id"] = 2147483647; },
     "a room id larger than a plan may hold (2147483647)"},
    {"wall id at the top of the range", [](json& j) { Room(j, 0, 0)["walls"][0]["id"] = 2147483646; },
     "a wall id larger than a plan may hold"},
    {"free wall id at the top of the range",
     [](json& j) {
         Room(j, 0, 0)["extraWalls"] = json::array({{{"id", 2100000000}}});
     },
     "a free wall id larger than a plan may hold"},
    {"item id at the top of the range", [](json& j) { Room(j, 0, 0)["items"][1]["id"] = 2147483647; },
     "an item id larger than a plan may hold"},
    {"repeated item id renumbered beyond the largest id",
     [](json& j) {
         Room(j, 0, 0)["items"][0]["id"] = 2000000000;
         Room(j, 0, 0)["items"][1]["id"] = 2000000000;
     },
     "The plan needs more ids than a plan may hold"},
    {"wall without an id numbered beyond the largest id",
     [](json& j) {
         Room(j, 0, 0)["walls"][0]["id"] = 2000000000;
         Room(j, 0, 1)["walls"][0]["id"] = -1;
     },
     "The plan needs more ids than a plan may hold"},
    {"named area without plusLengthItem", [](json& j) { Room(j, 0, 0)["namedAreas"][0].erase("plusLengthItem"); },
     "The plan has no \"plusLengthItem\" in a named area"},
    {"hypers not a list", [](json& j) { Room(j, 0, 0)["namedAreas"][0]["hypers"] = json::object(); },
     "type must be array, but is object"},
    {"curve not an object", [](json& j) { Room(j, 0, 0)["walls"][0]["curvedLine"] = "round"; },
     "curve is not an object"},
    // Two faults in one object: the reader's own order of reads decides
    // which is reported, not the order of the keys in the object.
    {"room priority and extension both wrong",
     [](json& j) {
         Room(j, 0, 0)["priority"] = "high";
         Room(j, 0, 0)["extension"] = json::array({1});
     },
     "type must be number, but is string"},
    {"wall id and corner both wrong",
     [](json& j) {
         Room(j, 0, 0)["walls"][1]["id"] = "w1";
         Room(j, 0, 0)["walls"][1]["corner"] = json::array();
     },
     "type must be number, but is string"},
    {"named area without widthItem and hypers not a list",
     [](json& j) {
         Room(j, 0, 0)["namedAreas"][0].erase("widthItem");
         Room(j, 0, 0)["namedAreas"][0]["hypers"] = json::object();
     },
     "The plan has no \"widthItem\" in a named area"},
    {"item wall id and plan type both wrong",
     [](json& j) {
         Room(j, 0, 0)["items"][0]["wallId"] = "w1";
         Room(j, 0, 0)["items"][0]["showOnPlanType"] = true;
     },
     "type must be number, but is string"},
    {"too many rooms",
     [](json& j) {
         j["floors"][0]["rooms"] = json::array();
         for (int i = 0; i < 5001; ++i)
             j["floors"][0]["rooms"].push_back(json::object());
     },
     "too many entries in \"rooms\" (5001, at most 5000)"},
    {"too many rooms in the plan",
     [](json& j) {
         json rooms = json::array();
         for (int i = 0; i < 4001; ++i)
             rooms.push_back(json::object());
         json floor = {{"rooms", rooms}};
         j["floors"] = json::array({floor, floor, floor, floor, floor});
     },
     "more rooms than a plan may hold (20000)"},
    {"heat-loss size flag not true or false",
     [](json& j) {
         Room(j, 0, 0)["walls"][0]["wallPerimeterInfo"]
             = {{{{"start", 0}, {"heatLossType", 1}, {"hasUserSetSize", 1}}}};
     },
     "type must be boolean, but is number"},
    {"heat-loss type true",
     [](json& j) {
         Room(j, 0, 0)["walls"][0]["wallPerimeterInfo"] = {{{{"start", 0}, {"heatLossType", true}}}};
     },
     "type must be number, but is boolean"},
    {"heat-loss section without start",
     [](json& j) {
         Room(j, 0, 0)["walls"][0]["wallPerimeterInfo"] = {{{{"heatLossType", 1}}}};
     },
     "The plan has no \"start\" in a heat-loss section"},
    {"unknown item nested too deeply",
     [](json& j) {
         json deep = json::array();
         for (int i = 0; i < 100; ++i)
             deep = json::array({deep});
         Room(j, 0, 0)["items"].push_back({{"itemType", FakeItemFactory::s_refusedType}, {"id", 600}, {"deep", deep}});
     },
     "nested too deeply"},
    {"lidar capture data nested too deeply",
     [](json& j) {
         json deep = json::object();
         for (int i = 0; i < 100; ++i)
             deep = json{{"points", deep}};
         Room(j, 0, 1)["lidarCaptureData"] = deep;
     },
     "lidar capture data nested too deeply"},
};

} // namespace

TEST(PlanJsonLoad, BadInputEndsTheLoadAndLeavesThePlanAsItWas)
{
    const json good = TwoRoomPlanJson();
    for (const BadInput& bad : kBadInputs) {
        FakePlan target;
        target.plan->m_LoadDataFromJson(good);
        // The editor checks the GUID of a plan once it has been read, and
        // only then.
        EXPECT_EQ(target.host.planGuidChecks, 1) << bad.name;
        const json before = target.plan->m_SaveDataToJson();
        json input = good;
        bad.damage(input);
        const std::string error = LoadError(*target.plan, input);
        EXPECT_NE(error.find(bad.expected), std::string::npos) << bad.name << ": " << error;
        EXPECT_EQ(target.host.planGuidChecks, 1) << bad.name;
        EXPECT_EQ(target.plan->m_SaveDataToJson(), before) << bad.name;
        EXPECT_EQ(target.plan->m_floors.front()->m_plan, target.plan.get()) << bad.name;
    }
}

TEST(PlanJsonLoad, StoredMeshIsLinkedOrRebuiltFromTheRooms)
{
    const json good = TwoRoomPlanJson();
    ASSERT_TRUE(good["floors"][0].contains("mesh"));

    FakePlan linked;
    linked.plan->m_LoadDataFromJson(good);
    EXPECT_EQ(linked.meshes.linked, 1);
    EXPECT_EQ(linked.plan->m_loadIssue, "");

    FakePlan rebuilt;
    rebuilt.meshes.canLink = false;
    rebuilt.plan->m_LoadDataFromJson(good);
    EXPECT_EQ(rebuilt.plan->m_loadIssue, "KnownLoadIssue-MeshRebuiltFromRooms(0)");
    EXPECT_NE(rebuilt.plan->m_floors.front()->m_mesh, nullptr);

    // The mesh is derived from the rooms: one of the wrong form is built
    // again too, and the plan opens.
    for (const json& wrongForm : {json{{"vertices", 5}}, json{{"edges", json::array()}}, json(7)}) {
        json input = good;
        input["floors"][0]["mesh"] = wrongForm;
        FakePlan rebuiltFromWrongForm;
        rebuiltFromWrongForm.plan->m_LoadDataFromJson(input);
        EXPECT_EQ(rebuiltFromWrongForm.plan->m_loadIssue, "KnownLoadIssue-MeshRebuiltFromRooms(0)") << wrongForm;
        ASSERT_EQ(rebuiltFromWrongForm.plan->m_floors.size(), 1u);
        EXPECT_EQ(rebuiltFromWrongForm.plan->m_floors.front()->m_rooms.size(),
                  linked.plan->m_floors.front()->m_rooms.size());
    }

    FakePlan refused;
    refused.meshes.canLink = false;
    refused.meshes.canBuild = false;
    EXPECT_EQ(LoadError(*refused.plan, good), "Error during floor->m_AfterLoadMeshFromJson");
    EXPECT_TRUE(refused.plan->m_floors.empty());

    // Without mesh geometry a stored mesh cannot be used at all.
    FakePlan withoutMeshes(false);
    EXPECT_EQ(LoadError(*withoutMeshes.plan, good), "Error during floor->m_AfterLoadMeshFromJson");
    json noMesh = good;
    noMesh["floors"][0].erase("mesh");
    withoutMeshes.plan->m_LoadDataFromJson(noMesh);
    EXPECT_EQ(withoutMeshes.plan->m_floors.size(), 1u);
}

TEST(PlanJsonLoad, RepeatedItemIdsAreRenumberedAfterReading)
{
    json input = TwoRoomPlanJson();
    Room(input, 0, 0)["items"][0]["id"] = 500;
    Room(input, 0, 0)["items"][1]["id"] = 500;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& items = target.plan->m_floors[0]->m_rooms[0]->m_items;
    EXPECT_EQ(items[0]->m_id, 500);
    // Items made while reading take ids from the counter too, so the new id
    // is the counter's value at the end, above every id read.
    EXPECT_GT(items[1]->m_id, 500);
    EXPECT_EQ(items[1]->m_id + 1, target.plan->m_itemCounter);
    EXPECT_TRUE(target.plan->m_loadedItemIds.empty());
}

// A free wall's item link binds, within its own room, to the first item of
// the room's list that holds the id; the link survives the renumbering.
TEST(PlanJsonLoad, FreeWallLinkWithRepeatedIdsBindsToTheFirstItemOfItsRoom)
{
    json input = TwoRoomPlanJson();
    json wall = {{"id", 900},
                 {"corner", {{"x", 100}, {"y", 100}}},
                 {"farCorner", {{"x", 100}, {"y", 900}}},
                 {"attachedToItemId", 40},
                 {"madeByItem", true}};
    // Same room: the first of two items with the id.
    Room(input, 0, 0)["items"][0]["id"] = 40;
    Room(input, 0, 0)["items"][1]["id"] = 40;
    Room(input, 0, 0)["extraWalls"] = json::array({wall});
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    CRoom& room = *target.plan->m_floors[0]->m_rooms[0];
    ASSERT_EQ(room.m_extraWalls.size(), 1u);
    EXPECT_EQ(room.m_extraWalls[0]->m_attachedTo.lock(), room.m_items[0]);
    EXPECT_EQ(target.plan->m_SaveDataToJson()["floors"][0]["rooms"][0]["extraWalls"][0]["attachedToItemId"], 40);

    // Another room read earlier keeps the id; the wall's own room's item is
    // renumbered and the wall follows it.
    json across = TwoRoomPlanJson();
    Room(across, 0, 0)["items"][0]["id"] = 40;
    Room(across, 0, 1)["items"] = json::array({Room(across, 0, 0)["items"][1]});
    Room(across, 0, 1)["items"][0]["id"] = 40;
    Room(across, 0, 1)["extraWalls"] = json::array({wall});
    FakePlan second;
    second.plan->m_LoadDataFromJson(across);
    CRoom& other = *second.plan->m_floors[0]->m_rooms[1];
    ASSERT_EQ(other.m_items.size(), 1u);
    EXPECT_NE(other.m_items[0]->m_id, 40);
    EXPECT_EQ(other.m_extraWalls[0]->m_attachedTo.lock(), other.m_items[0]);
    EXPECT_EQ(second.plan->m_SaveDataToJson()["floors"][0]["rooms"][1]["extraWalls"][0]["attachedToItemId"],
              other.m_items[0]->m_id);

    // An id that no item of the room holds leaves the wall unattached.
    json none = TwoRoomPlanJson();
    wall["attachedToItemId"] = 12345;
    Room(none, 0, 0)["extraWalls"] = json::array({wall});
    FakePlan third;
    third.plan->m_LoadDataFromJson(none);
    EXPECT_TRUE(third.plan->m_floors[0]->m_rooms[0]->m_extraWalls[0]->m_attachedTo.expired());
}

// An item stored without an id holds no id while the plan is read, so a free
// wall's link never binds to it, whatever id the counter would have given it;
// a link that binds to no item is dropped with a load issue, not written back.
// The ids tried cover every value the counter passes while this plan is read.
TEST(PlanJsonLoad, FreeWallLinkBindsOnlyToAnIdTheFileStored)
{
    json wall = {{"id", 900},
                 {"corner", {{"x", 100}, {"y", 100}}},
                 {"farCorner", {{"x", 100}, {"y", 900}}},
                 {"madeByItem", true}};
    for (int32_t id = 1; id <= 60; ++id) {
        SCOPED_TRACE(id);
        json input = TwoRoomPlanJson();
        Room(input, 0, 0)["items"][0].erase("id");
        wall["attachedToItemId"] = id;
        Room(input, 0, 0)["extraWalls"] = json::array({wall});

        // The stored item holds the id: the wall is its, not the one before.
        Room(input, 0, 0)["items"][1]["id"] = id;
        FakePlan named;
        named.plan->m_LoadDataFromJson(input);
        const CRoom& room = *named.plan->m_floors[0]->m_rooms[0];
        EXPECT_EQ(room.m_extraWalls[0]->m_attachedTo.lock(), room.m_items[1]);

        // No stored item holds it: the wall is attached to nothing.
        Room(input, 0, 0)["items"][1]["id"] = 500;
        FakePlan unnamed;
        unnamed.plan->m_LoadDataFromJson(input);
        EXPECT_TRUE(unnamed.plan->m_floors[0]->m_rooms[0]->m_extraWalls[0]->m_attachedTo.expired());
        EXPECT_EQ(unnamed.plan->m_SaveDataToJson()["floors"][0]["rooms"][0]["extraWalls"][0]["attachedToItemId"],
                  -1);
        EXPECT_NE(unnamed.plan->m_loadIssue.find("KnownLoadIssue-FreeWallItemLinkDropped-" + std::to_string(id)),
                  std::string::npos)
            << unnamed.plan->m_loadIssue;
    }
}

// The plan's link to the window whose EPC data was shown last names an item
// only by an id the file stored; any other id is dropped with a load issue.
TEST(PlanJsonLoad, PreviousWindowLinkNamesOnlyAnIdTheFileStored)
{
    json input = TwoRoomPlanJson();
    const int32_t window = Room(input, 0, 0)["items"][1]["id"];
    struct Case {
        int32_t stored;
        int32_t expected;
    };
    for (const Case& c : {Case{window, window}, Case{-1, -1}, Case{12345, -1}}) {
        SCOPED_TRACE(c.stored);
        input["previousWindowIdForEpcData"] = c.stored;
        FakePlan target;
        target.plan->m_LoadDataFromJson(input);
        EXPECT_EQ(target.plan->m_previousWindowIdForEpcData, c.expected);
        EXPECT_EQ(target.plan->m_loadIssue.find("KnownLoadIssue-PreviousWindowLinkDropped") != std::string::npos,
                  c.stored != c.expected);
    }
}

// A link by a repeated item id names the first holder in file order, which
// keeps the id; the repeat is renumbered. The round-trip check must see it so
// also when the read changed the walls of the first holder's room (settling
// them on the mesh may join or split walls without touching the items).
TEST(PlanJsonLoad, PreviousWindowLinkByARepeatedIdNamesTheFirstHolder)
{
    json input = TwoRoomPlanJson();
    const int32_t window = Room(input, 0, 0)["items"][1]["id"];
    Room(input, 0, 1)["items"][0]["id"] = window;
    input["previousWindowIdForEpcData"] = window;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& rooms = target.plan->m_floors[0]->m_rooms;
    EXPECT_EQ(rooms[0]->m_items[1]->m_id, window);
    EXPECT_NE(rooms[1]->m_items[0]->m_id, window);
    EXPECT_EQ(target.plan->m_previousWindowIdForEpcData, window);
    EXPECT_EQ(Tarvex::test_support::CheckLinksAsStored(input, *target.plan), "");

    ASSERT_GT(rooms[0]->m_walls.size(), 3u);
    rooms[0]->m_walls.pop_back();
    EXPECT_EQ(Tarvex::test_support::CheckLinksAsStored(input, *target.plan), "");
}

// Repeated ids are renumbered first, in the file's order, from the counter's
// value after the read; items the reader made itself (the floor title and a
// room shape the file does not store) keep the ids they were made with, as
// no item of the file holds them.
TEST(PlanJsonLoad, RepeatedIdsTakeTheCounterAfterTheReadInFileOrder)
{
    json input = TwoRoomPlanJson();
    input["floors"][0].erase("titleItem");
    Room(input, 0, 0).erase("shapeItem");
    // Every stored item id from 10 on, apart from three repeats of 5.
    int32_t next = 10;
    std::function<void(json&)> renumber = [&](json& value) {
        if (value.is_object()) {
            if (value.contains("itemType") || value.contains("typedDescription") || value.contains("subType"))
                if (value.contains("id"))
                    value["id"] = next++;
            for (auto& [key, member] : value.items())
                if (key != "mesh")
                    renumber(member);
        } else if (value.is_array())
            for (json& element : value)
                renumber(element);
    };
    for (json& room : input["floors"][0]["rooms"])
        renumber(room);
    // The item read last holds the largest id, so the counter after the read
    // is one above it (making an item also moves the counter on).
    json third = Room(input, 0, 0)["items"][1];
    json last = third;
    const int32_t largest = 100;
    last["id"] = largest;
    Room(input, 0, 1)["items"] = json::array({third, last});
    Room(input, 0, 0)["items"][0]["id"] = 5;
    Room(input, 0, 0)["items"][1]["id"] = 5;
    Room(input, 0, 1)["items"][0]["id"] = 5;
    ASSERT_LT(next, largest);

    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& rooms = target.plan->m_floors[0]->m_rooms;
    EXPECT_EQ(rooms[0]->m_items[0]->m_id, 5);
    EXPECT_EQ(rooms[0]->m_items[1]->m_id, largest + 1);
    EXPECT_EQ(rooms[1]->m_items[0]->m_id, largest + 2);
    EXPECT_EQ(target.plan->m_itemCounter, largest + 3);
    EXPECT_LT(target.plan->m_floors[0]->m_titleItem->m_id, 5);
    EXPECT_LT(rooms[0]->m_shapeItem->m_id, 5);
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*target.plan), "");
}


TEST(PlanJsonLoad, MissingAndRepeatedRoomAndWallIdsAreGivenNewOnes)
{
    json input = TwoRoomPlanJson();
    Room(input, 0, 0)["id"] = 0;
    Room(input, 0, 1)["id"] = 3;
    input["floors"][0]["rooms"].push_back(Room(input, 0, 1));
    Room(input, 0, 2)["items"] = json::array();
    Room(input, 0, 0)["walls"][2]["id"] = -1;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& rooms = target.plan->m_floors[0]->m_rooms;
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_GT(rooms[0]->m_id, 0);
    EXPECT_NE(rooms[1]->m_id, rooms[2]->m_id);
    EXPECT_NE(rooms[0]->m_id, rooms[1]->m_id);
    EXPECT_GE(rooms[0]->m_walls[2]->m_id, 0);
}

TEST(PlanJsonLoad, RoomWithTooFewWallsIsRemovedAndRecorded)
{
    json input = TwoRoomPlanJson();
    json& walls = Room(input, 0, 0)["walls"];
    walls.erase(walls.begin() + 2, walls.end());
    const int id = Room(input, 0, 0)["id"];
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    EXPECT_EQ(target.plan->m_floors[0]->m_rooms.size(), 1u);
    const std::string issue = "KnownLoadIssue-RoomWithTooFewWallsRemoved-2items(" + std::to_string(id) + ")";
    EXPECT_EQ(target.plan->m_loadIssue, issue);
    ASSERT_FALSE(target.host.log.empty());
    EXPECT_EQ(target.host.log.back(), "CQVRData::m_LoadDataFromJson - " + issue + "\r\n");
}

// Linking the stored mesh may repair rooms to fit it; a room, wall or item
// it takes away is recorded like any other removal.
TEST(PlanJsonLoad, RemovalsWhileLinkingTheMeshAreRecorded)
{
    json input = TwoRoomPlanJson();
    const int first = Room(input, 0, 0)["id"];
    const int second = Room(input, 0, 1)["id"];
    FakePlan target;
    target.meshes.onLink = [](CFloor& floor) {
        floor.m_rooms[0]->m_items.pop_back();
        floor.m_rooms.pop_back();
    };
    target.plan->m_LoadDataFromJson(input);
    EXPECT_EQ(target.plan->m_floors[0]->m_rooms.size(), 1u);
    const std::string removedRoom = "KnownLoadIssue-RoomRemovedWhileLinkingMesh-0items(" + std::to_string(second) + ")";
    const std::string removedItem = "KnownLoadIssue-ItemsRemovedWhileLinkingMesh-1(" + std::to_string(first) + ")";
    EXPECT_EQ(target.plan->m_loadIssue, removedRoom + "." + removedItem);
    EXPECT_NE(std::find(target.host.log.begin(), target.host.log.end(),
                        "CQVRData::m_LoadDataFromJson - " + removedRoom + "\r\n"),
              target.host.log.end());
}

TEST(PlanJsonLoad, EmptyFloorsBetweenOthersAreRemoved)
{
    json input = TwoRoomPlanJson();
    json emptyFloor = input["floors"][0];
    emptyFloor["rooms"] = json::array();
    emptyFloor["isMainFloor"] = false;
    emptyFloor.erase("mesh");
    input["floors"][0]["isMainFloor"] = true;
    // basement (empty, kept), main, empty (removed), upper, top (empty, kept)
    json upper = input["floors"][0];
    upper["isMainFloor"] = false;
    input["floors"] = json::array({emptyFloor, input["floors"][0], emptyFloor, upper, emptyFloor});
    input["currentFloorIndex"] = 4;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    ASSERT_EQ(target.plan->m_floors.size(), 4u);
    EXPECT_TRUE(target.plan->m_floors[0]->m_rooms.empty());
    EXPECT_FALSE(target.plan->m_floors[2]->m_rooms.empty());
    EXPECT_TRUE(target.plan->m_floors[3]->m_rooms.empty());
    EXPECT_EQ(target.plan->m_loadIssue, "KnownLoadIssue-EmptyFloorRemoved(2)");
    // The stored floor index no longer names the same floor: the first is current.
    EXPECT_EQ(target.plan->m_GetCurrentFloor(), target.plan->m_floors[0]);
}

TEST(PlanJsonLoad, IndexesOutsideTheirListsFallBack)
{
    json input = TwoRoomPlanJson();
    input["currentFloorIndex"] = 7;
    input["floors"][0]["isMainFloor"] = false;
    Room(input, 0, 0)["mainWallIndex"] = 9;
    Room(input, 0, 0)["currentNamedArea"] = -3;
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    CQVRData& plan = *target.plan;
    EXPECT_EQ(plan.m_GetCurrentFloor(), plan.m_floors[0]);
    EXPECT_TRUE(plan.m_floors[0]->m_isMainFloor);
    CRoom& room = *plan.m_floors[0]->m_rooms[0];
    EXPECT_TRUE(room.m_mainWall.expired());
    EXPECT_EQ(room.m_currentNamedArea, room.m_namedAreas[0].get());
    // Items are made on the first wall and keep their own wall link.
    EXPECT_EQ(room.m_items[0]->m_GetWall(), room.m_walls[0]);
}

TEST(PlanJsonLoad, OlderWallHeatLossEntriesAreReadButNotWritten)
{
    json input = TwoRoomPlanJson();
    Room(input, 0, 0)["walls"][0]["wallPerimeterInfo"]
        = {{{{"start", 12.9}, {"heatLossType", 2.0}}, {{"start", true}, {"heatLossType", 1}, {"hasUserSetSize", true}}},
           {{{"start", -3.5}, {"heatLossType", 0}, {"wallHeight", 2400.7}}}};
    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& info = target.plan->m_floors[0]->m_rooms[0]->m_walls[0]->m_wallPerimeterInfo;
    ASSERT_EQ(info.size(), 2u);
    ASSERT_EQ(info[0].entries.size(), 2u);
    EXPECT_EQ(info[0].entries[0].start, 12);
    EXPECT_EQ(info[0].entries[0].heatLossType, 2);
    EXPECT_FALSE(info[0].entries[0].hasUserSetSize);
    EXPECT_EQ(info[0].entries[1].start, 1);
    EXPECT_TRUE(info[0].entries[1].hasUserSetSize);
    EXPECT_EQ(info[1].entries[0].start, -3);
    EXPECT_EQ(info[1].entries[0].wallHeight, 2400);
    EXPECT_FALSE(target.plan->m_SaveDataToJson()["floors"][0]["rooms"][0]["walls"][0].contains("wallPerimeterInfo"));
}

// A key repeated in the text: the parser keeps its last value, and each
// reader reads that one.
TEST(PlanJsonLoad, RepeatedKeyInAnObjectReadsItsLastValue)
{
    struct Repeat {
        const char* key;
        std::function<json&(json&)> object;
        std::function<std::string(const CRoom&)> read;
    };
    const Repeat repeats[] = {
        {"userPreRoom", [](json& plan) -> json& { return Room(plan, 0, 0); },
         [](const CRoom& room) { return room.m_userPreRoom; }},
        {"movedTooFar", [](json& plan) -> json& { return Room(plan, 0, 0)["walls"][1]; },
         [](const CRoom& room) { return std::to_string(room.m_walls[1]->m_movedTooFar); }},
        {"roomType", [](json& plan) -> json& { return Room(plan, 0, 0)["namedAreas"][0]; },
         [](const CRoom& room) { return std::to_string(room.m_namedAreas[0]->m_roomType); }},
        {"tags", [](json& plan) -> json& { return Room(plan, 0, 0)["items"][0]; },
         [](const CRoom& room) { return room.m_items[0]->m_tags; }},
    };
    for (const Repeat& repeat : repeats) {
        json input = TwoRoomPlanJson();
        json& object = repeat.object(input);
        const bool text = object[repeat.key].is_string();
        object[repeat.key] = text ? json("first") : json(3);
        // "~" orders after every key, so the repeat comes last in the text.
        object["~repeat"] = text ? json("last") : json(4);
        std::string written = input.dump();
        const std::size_t at = written.find("\"~repeat\":");
        ASSERT_NE(at, std::string::npos);
        written.replace(at, 10, "\"" + std::string(repeat.key) + "\":");
        FakePlan target;
        target.plan->m_LoadDataFromJson(json::parse(written));
        ASSERT_TRUE(target.plan->m_loadIssue.empty()) << repeat.key << ": " << target.plan->m_loadIssue;
        EXPECT_EQ(repeat.read(*target.plan->m_floors[0]->m_rooms[0]), text ? "last" : "4") << repeat.key;
    }
}

TEST(PlanJsonLoad, RoomWritesAndReadsItself)
{
    FakePlan p;
    auto floor = p.plan->m_AddFloor(0);
    auto room = p.addRectangle(*floor, 0, 0, 4000, 3000);
    p.addItem(*room, 6, 500);
    room->m_userPreRoom = "Entrance";
    const json written = room->m_WriteJson();

    auto copy = floor->m_NewRoom();
    copy->m_ReadJson(written);
    EXPECT_EQ(copy->m_walls.size(), 4u);
    EXPECT_EQ(copy->m_items.size(), 1u);
    EXPECT_EQ(copy->m_userPreRoom, "Entrance");
    EXPECT_EQ(floor->m_WriteJson()["rooms"].size(), 2u);
}

// The changes made to a downloaded plan before it is opened as a copy: the
// loader takes the changed values, and sub-objects holding only the cleared
// keys are read as items with their other values as made.
TEST(PlanJsonLoad, PlanChangedForACopyLoads)
{
    json input = TwoRoomPlanJson();
    input.erase("extensions");
    input["planGUID"] = "{NEW}";
    input["fennlockOriginalID"] = 4242;
    json& room = Room(input, 0, 0);
    room["extension"] = 0;
    room["habitable"] = -1;
    room["squareAreaGroup"] = 1;
    room["userContents"] = "";
    json& area = room["namedAreas"][0];
    for (const char* key : {"lengthItem", "plusLengthItem", "plusWidthItem"})
        area[key] = {{"contentsMarked", ""}, {"description", ""}, {"hasTypedDescription", 0}, {"tags", ""}};
    input["floors"][0]["titleItem"] = {{"contentsMarked", ""}, {"hasTypedDescription", 0}, {"tags", ""}};

    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    EXPECT_EQ(target.plan->m_planGUID, "{NEW}");
    EXPECT_EQ(target.plan->m_fennlockOriginalID, 4242);
    EXPECT_TRUE(target.plan->m_extensions.empty());
    EXPECT_EQ(target.plan->m_floors[0]->m_rooms[0]->m_namedAreas.size(), 1u);
}

TEST(PlanJsonLoad, LidarCaptureDataIsKeptAndWrittenBackAsRead)
{
    // A scanning device stores its capture data with the room; this program
    // cannot scan, but a plan that passes through it must not lose the data.
    json input = TwoRoomPlanJson();
    const json capture = {{"device", "tablet"},
                          {"points", {{{"x", 1.25}, {"y", -3}}, {{"x", 1e-3}, {"y", 2}}}},
                          {"quality", nullptr},
                          {"version", 3}};
    Room(input, 0, 0)["lidarCaptureData"] = capture;
    Room(input, 0, 1)["lidarCaptureData"] = nullptr;

    FakePlan target;
    target.plan->m_LoadDataFromJson(input);
    const auto& rooms = target.plan->m_floors.front()->m_rooms;
    EXPECT_TRUE(rooms.at(0)->m_HasLidarCaptureData());
    EXPECT_FALSE(rooms.at(1)->m_HasLidarCaptureData());

    tarvex_test::ExpectTextAsTree(*target.plan);
    json written = target.plan->m_SaveDataToJson();
    EXPECT_EQ(Room(written, 0, 0)["lidarCaptureData"], capture);
    EXPECT_FALSE(Room(written, 0, 1).contains("lidarCaptureData"));
}

// The wall vectors a file stores are derived again from the wall starts on
// load; the sections the load builds come from the derived ones, whatever
// the file holds for a room read after the room it borders.
TEST(PlanJsonLoad, SectionsFollowTheWallStartsNotTheStoredVectors)
{
    const auto describe = [](const CQVRData& plan) {
        std::vector<std::string> lines;
        for (const auto& room : plan.m_floors[0]->m_rooms)
            for (const auto& wall : room->m_walls)
                for (const auto& section : wall->m_sections) {
                    const auto other = section->m_otherWall.lock();
                    lines.push_back(std::to_string(wall->m_id) + ": " + std::to_string(section->m_start) + "-"
                                    + std::to_string(section->m_end) + " by "
                                    + (other ? std::to_string(other->m_id) : std::string("none")));
                }
        return lines;
    };
    const json input = TwoRoomPlanJson();
    FakePlan expected;
    expected.plan->m_LoadDataFromJson(input);
    const std::vector<std::string> sections = describe(*expected.plan);
    ASSERT_GE(std::count_if(sections.begin(), sections.end(),
                            [](const std::string& line) { return line.find("none") == std::string::npos; }),
              2);

    const struct {
        const char* name;
        json vector;
    } stored[] = {{"zero", {{"x", 0}, {"y", 0}}}, {"turned", {{"x", 0}, {"y", 1000}}}};
    for (const auto& [name, vector] : stored) {
        SCOPED_TRACE(name);
        json damaged = input;
        for (json& wall : Room(damaged, 0, 1)["walls"])
            wall["vector"] = vector;
        FakePlan target;
        target.plan->m_LoadDataFromJson(damaged);
        EXPECT_EQ(describe(*target.plan), sections);
    }
}

// What the editor writes of a plan it opened, it opens again. An item stored
// with only the keys that choose it writes every other key back, so a file
// just under the text limit writes a text over it: such a plan is refused when
// it is opened, not when its saved file is. A plan whose written text is
// exactly at the limit opens, and so does that text. (A limit of 64 KiB in
// place of the real one keeps the test fast; the reader checks the same way.)
TEST(PlanJsonLoad, APlanOpensOnlyWhenTheTextItWritesOpensAgain)
{
    using Tarvex::plan_json::ParsePlanText;
    using Tarvex::plan_json::ReadPlanInto;
    const std::size_t limit = 64 * 1024;
    json input = TwoRoomPlanJson();
    json& item = Room(input, 0, 0)["items"][0];
    for (auto it = item.begin(); it != item.end();)
        it = std::string_view(it.key()) == "itemType" || std::string_view(it.key()) == "id" ? std::next(it)
                                                                                            : item.erase(it);
    item["description"] = "@";
    const std::string base = input.dump();
    // The plan's text with a description of the length given.
    auto withDescription = [&base](std::size_t length) {
        std::string text = base;
        return text.replace(text.find("\"@\""), 3, "\"" + std::string(length, 'x') + "\"");
    };
    FakePlan services;
    // The plan read from the text with the limit, and the text it writes.
    auto readAndWrite = [&](const std::string& text) {
        auto plan = std::make_shared<CQVRData>(services.plan->m_services);
        ReadPlanInto(*plan, ParsePlanText(text, limit), limit);
        return plan->m_SaveDataToText();
    };
    const std::size_t grows = readAndWrite(withDescription(1)).size() - withDescription(1).size();
    ASSERT_GT(grows, 100u);

    // At the limit as read, over it as written.
    const std::string over = withDescription(limit - base.size() + 1);
    ASSERT_EQ(over.size(), limit);
    std::string error = "(read)";
    try {
        readAndWrite(over);
    } catch (const std::exception& refused) {
        error = refused.what();
    }
    EXPECT_NE(error.find("larger than a plan may be once saved"), std::string::npos) << error;

    // At the limit as written: it opens, and its text opens again.
    const std::string text = readAndWrite(withDescription(limit - base.size() + 1 - grows));
    ASSERT_EQ(text.size(), limit);
    EXPECT_EQ(readAndWrite(text), text);

    // Many short items, far below the limit as read, write far above it.
    json many = TwoRoomPlanJson();
    Room(many, 0, 1)["items"] = json::array();
    for (int32_t id = 1000; id < 1400; ++id)
        Room(many, 0, 1)["items"].push_back({{"id", id}, {"itemType", 6}});
    ASSERT_LT(many.dump().size(), limit / 2);
    error = "(read)";
    try {
        readAndWrite(many.dump());
    } catch (const std::exception& refused) {
        error = refused.what();
    }
    EXPECT_NE(error.find("larger than a plan may be once saved"), std::string::npos) << error;
}

// A curved wall's stored adjustments: those within the range a plan allows
// (a size factor from 0 to 4, a turn of at most a quarter turn either way)
// are kept as stored, with the curve built from them; an end whose
// adjustment lies outside it keeps its default curve, with a load issue.
TEST(PlanJsonLoad, CurveAdjustmentsOutsideTheirRangeAreDroppedAndRecorded)
{
    const double quarter = 1.5707963267948966;
    struct Case {
        const char* what;
        CurveControl stored1, stored2;
        bool kept1, kept2;
    };
    const Case cases[] = {
        {"neutral", {0, 1}, {0, 1}, true, true},
        {"what a cupboard's wall takes over", {0.3, 1.4}, {-0.25, 0.8}, true, true},
        {"at the limits", {quarter, 4}, {-quarter, 0}, true, true},
        {"a whole turn more than a small turn", {0.2 + 6.283185307179586, 1}, {0, 1}, true, true},
        {"sizes far out (a generated plan's)", {1.0556640625, 1125.548828125}, {-0.896484375, 724.0009765625}, false,
         false},
        {"a size just past the limit", {0, 4.01}, {0, 1}, false, true},
        {"a negative size", {0, 1}, {0, -0.5}, true, false},
        {"a turn past a quarter", {0, 1}, {1.6005859375, 1}, true, false},
        {"a turn past a quarter the other way", {-1.6, 1}, {0, 1}, false, true},
        {"a size of 1e300", {0, 1e300}, {0, 1}, false, true},
    };
    for (const Case& c : cases) {
        json input = TwoRoomPlanJsonWithoutMeshes();
        json& wall = Room(input, 0, 0)["walls"][1];
        wall["curvedLine"] = {{"controlLinkedCurve", false},
                              {"curveControl1", c.stored1.m_ToJson()},
                              {"curveControl2", c.stored2.m_ToJson()}};
        const int wallId = wall["id"];
        FakePlan target;
        target.plan->m_LoadDataFromJson(input);
        ASSERT_FALSE(target.plan->m_floors.empty()) << c.what;
        const CNormalWall& read = *target.plan->m_floors[0]->m_rooms[0]->m_walls[1];
        ASSERT_TRUE(read.m_IsCurved()) << c.what;
        EXPECT_TRUE(read.m_curve->m_HasSampler()) << c.what;
        EXPECT_EQ(read.m_curvePoints.size(), 15u) << c.what;
        const auto check = [&](const CurveControl& got, const CurveControl& stored, bool kept) {
            EXPECT_EQ(got.m_nSize, kept ? stored.m_nSize : 1.0) << c.what;
            EXPECT_EQ(got.m_radDirection, kept ? stored.m_radDirection : 0.0) << c.what;
        };
        check(read.m_curve->m_control1, c.stored1, c.kept1);
        check(read.m_curve->m_control2, c.stored2, c.kept2);
        const std::string issue = "KnownLoadIssue-CurveAdjustmentOutOfRange-" + std::to_string(wallId);
        EXPECT_EQ(target.plan->m_loadIssue.find(issue) != std::string::npos, !(c.kept1 && c.kept2))
            << c.what << ": " << target.plan->m_loadIssue;
    }
}
