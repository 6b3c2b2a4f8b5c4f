// The client JSON of small plans with the mesh geometry's own service (real
// heat-loss runs and sections) and a stand-in describer: whole documents
// compared as parsed JSON and as exact compact text, and the rules of the
// rooms, items, floors, sides and numbers in tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/partner/ClientJson.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/ExtensionInfo.h"
#include "model/EpcTotals.h"
#include "model/RoomCalculator.h"
#include "model/items/RadiatorTypes.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemTypes.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "strings/Strings_en_gb.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"

namespace client_json_test {

using Tarvex::partner::BuildClientJson;
using Tarvex::partner::ClientJsonText;
using nlohmann::json;

// A plan whose floors hold real meshes, with a stand-in describer.
struct ClientPlan {
    // The order of these members matters. They are built from top to bottom: fake takes the
    // address of service, and plan refers to an object that fake owns. Destruction runs the other
    // way, so the mesh service outlives the plan that uses it.
    Tarvex::mesh::MeshService service;
    tarvex_test::FakePlan fake{&service};
    tarvex_test::FakeDescriber describer;
    DescriptionSources sources;
    CQVRData& plan;

    ClientPlan() : plan(*fake.plan)
    {
        // The plan keeps a pointer to a member of this struct, so a ClientPlan has to stay where
        // it was built for as long as its plan is used.
        plan.m_services.describer = &describer;
        sources.programVersion = "9.6.4.23643";
        // The placeholder wall ids come from a counter that lives longer than one document or
        // plan. Without the reset, the ids a test sees would depend on the tests that ran before
        // it.
        Tarvex::partner::ResetClientJsonPlaceholderWallIdForTests();
    }

    // The new floor goes in at the index after the last one. Levels are counted along this order,
    // so floors have to be added from the lowest up.
    std::shared_ptr<CFloor> addFloor() { return plan.m_AddFloor(plan.m_floors.size()); }

    // A room with a room type of its own (1) and a title item of that name.
    std::shared_ptr<CRoom> room(CFloor& floor, int32_t left, int32_t top, int32_t width, int32_t height,
                                const std::string& name = "Kitchen")
    {
        // The title item supplies roomTitle, and the area's type supplies the two type fields.
        // They are independent: type 1 is written as roomType 14 and "basement" below, whether the
        // room is called Kitchen or Garden.
        auto made = fake.addRectangle(floor, left, top, width, height);
        CNamedArea* area = made->m_GetMainArea();
        auto title = std::make_shared<CRoomItemTitleRoom>(area, made, &plan);
        title->m_description = name;
        area->m_titleItem = title;
        area->m_roomType = 1;
        return made;
    }

    // Sections and walls from the rooms, then each floor's mesh.
    void build()
    {
        // Call this after the rooms are added and before items are placed, since tests take
        // room->m_walls and the floor's m_mesh from its result. Tests that only look at levels,
        // titles or the clean-up of side texts do without it.
        Tarvex::RoomCalculator calculator;
        for (const auto& floor : plan.m_floors) {
            floor->m_RecalculateRooms(calculator, false, plan.m_mapping);
            floor->m_RebuildMesh();
        }
    }

    // Each call builds a new document. That has one visible effect: a room that needs placeholder
    // walls gets new ids on every call, so keep the result when comparing such a room.
    json document() { return BuildClientJson(sources, plan); }
    std::string text() { return ClientJsonText(document()); }
};

// The totals object of a plan or floor without anything counted.
json NoTotals() { return EpcTotals().m_ToJson(); }

// The id is that of a heat-loss section, which is numbered apart from the walls; the length is in
// millimetres.
json HeatLoss(int32_t id, int32_t length, const char* type)
{
    return json{{"heatLossId", id}, {"length", length}, {"type", type}};
}

// The room epc object of a 5000 by 4000 room with heat loss all round, its
// walls in face order from the bottom one.
json PlainRoomEpc()
{
    // The area is 5000 × 4000 mm = 20,000,000 mm², hence 20.0 m². The walls array runs through ids
    // 2, 3, 4, 1, while wallSizes follows the index from 0 to 3. The bottom wall, id 1 with index
    // 0, is therefore the last entry of the array. Tests that change one wall of this object rely
    // on that order.
    return json{{"bulbs_cfl", 0},
                {"bulbs_incandescent", 0},
                {"bulbs_led", 0},
                {"ceilingHeight", 0.0},
                {"extension", "Main"},
                {"habitable", "no"},
                {"includesWindowArea", 0.0},
                {"internalArea", 20.0},
                {"internalWallArea", 3.6},
                {"wallSizes", "5.00m, 4.00m, 5.00m, 4.00m"},
                {"walls", json::array({
                              {{"heatLoss", json::array({HeatLoss(2, 4000, "heat_loss")})}, {"id", 2}, {"index", 1}, {"mm", 4000}},
                              {{"heatLoss", json::array({HeatLoss(3, 5000, "heat_loss")})}, {"id", 3}, {"index", 2}, {"mm", 5000}},
                              {{"heatLoss", json::array({HeatLoss(1, 4000, "heat_loss")})}, {"id", 4}, {"index", 3}, {"mm", 4000}},
                              {{"heatLoss", json::array({HeatLoss(0, 5000, "heat_loss")})}, {"id", 1}, {"index", 0}, {"mm", 5000}},
                          })}};
}

TEST(ClientJson, OneRoomDocument)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    plan.room(*floor, 0, 0, 5000, 4000);
    plan.build();
    plan.plan.m_address = "1 High Street\r\nLittle Hampton";
    plan.plan.m_town = "Town \"&\" Country";
    plan.plan.m_postCode = "AB1 2CD";
    // The literal is split because a hex escape takes in all hex digits that follow it: written in
    // one piece, "\xA3250" would be read as a single, too large value.
    plan.plan.m_price = "\xC2\xA3" "250,000";
    plan.plan.m_propertyType = "Detached";
    plan.plan.m_theirReference = "REF-7";
    plan.describer.bullets = {"Three bedrooms", "Garden"};

    // Parts without content are left out of a room instead of being written empty, such as
    // radiators, contents, generalNotes and coversRooms. The items array is the exception and
    // stays, even with nothing in it.
    const json room = {{"epc", PlainRoomEpc()},
                       {"id", 1},
                       {"itemsAndNotes", {{"items", json::array()}}},
                       {"roomTitle", "Kitchen"},
                       {"roomType", 14},
                       {"underlying_room_type", "basement"}};
    const json expected = {
        {"tarvexVersion", "9.6.4.23643"},
        {"clientJsonVersion", "2025091700"},
        {"address", "1 High Street | Little Hampton"},
        {"town", "Town \"&\" Country"},
        {"postcode", "AB1 2CD"},
        {"price", "\xC2\xA3" "250,000"},
        {"propertyType", "Detached"},
        {"clientReference", "REF-7"},
        {"bedrooms", 1},
        {"bullets", {"Three bedrooms", "Garden"}},
        {"floors",
         json::array({{{"id", 0},
                       {"level", 0},
                       {"title", "Ground Floor"},
                       {"rooms", json::array({room})},
                       {"epc", {{"epcTotals", NoTotals()}}}}})},
        {"epc", {{"totals", NoTotals()}}},
    };
    const json got = plan.document();
    EXPECT_EQ(got, expected) << got.dump(2);
    // Exact bytes: keys in byte order, no blanks, floats with their point,
    // texts escaped only as JSON needs.
    const std::string text = ClientJsonText(got);
    // Both sides go through the same library here, so this shows equal content and compact form.
    // The literal pieces checked next are what fix the exact bytes.
    EXPECT_EQ(text, expected.dump());
    EXPECT_EQ(text.rfind("{\"address\":\"1 High Street | Little Hampton\",\"bedrooms\":1,\"bullets\":[\"Three "
                         "bedrooms\",\"Garden\"],\"clientJsonVersion\":\"2025091700\",\"clientReference\":\"REF-7\","
                         "\"epc\":{",
                         0),
              0u)
        << text;
    // The parsed comparison cannot catch a float written as a whole number, because the JSON
    // library treats 20 and 20.0 as equal. Only the text shows that the point is kept.
    EXPECT_NE(text.find("\"internalArea\":20.0,\"internalWallArea\":3.6,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"town\":\"Town \\\"&\\\" Country\"}"), std::string::npos) << text;
    // Building changed nothing: the same document again.
    EXPECT_EQ(ClientJsonText(plan.document()), text);
}

TEST(ClientJson, PlanWithoutFloorsAndInvalidUtf8)
{
    ClientPlan plan;
    // The byte E9 begins a UTF-8 sequence that never continues. The library's default dump throws
    // on such text, so the writer must replace the byte; the result holds EF BF BD, the
    // replacement character, in its place.
    plan.plan.m_address = "Caf\xE9";
    const json got = plan.document();
    // Without floors the floors array is still written, but empty, while outside and bullets are
    // missing altogether. Absent keys are tested with contains because reading a missing key from
    // a const document is undefined.
    EXPECT_EQ(got["floors"], json::array());
    EXPECT_FALSE(got.contains("outside"));
    EXPECT_EQ(got["epc"], json({{"totals", NoTotals()}}));
    EXPECT_FALSE(got.contains("bullets"));
    const std::string text = ClientJsonText(got);
    EXPECT_NE(text.find("\"address\":\"Caf\xEF\xBF\xBD\""), std::string::npos) << text;
    EXPECT_TRUE(json::accept(text));
}

// Floors [A, B(main), C] and [A, B] with none main: levels, titles, and the
// floor the outside is described from.
TEST(ClientJson, FloorLevelsTitlesAndTheMainFloor)
{
    struct Case {
        const char* name;
        int floors;
        int main; // -1 none
        std::vector<int> levels;
        std::vector<std::string> titles;
        int outsideFloor;
    };
    // Levels count from the main floor, which is 0. If none is main, they run as though the main
    // floor came after the last one: two floors get -2 and -1. The outside is then described from
    // the last floor, index 1.
    const Case cases[] = {
        {"middle main", 3, 1, {-1, 0, 1}, {"Basement", "Ground Floor", "First Floor"}, 1},
        {"none main", 2, -1, {-2, -1}, {"Sub-basement", "Basement"}, 1},
        {"first main", 2, 0, {0, 1}, {"Ground Floor", "First Floor"}, 0},
    };
    for (const auto& c : cases) {
        ClientPlan plan;
        std::vector<std::shared_ptr<CFloor>> floors;
        for (int i = 0; i < c.floors; ++i) {
            floors.push_back(plan.addFloor());
            floors.back()->m_isMainFloor = i == c.main;
            floors.back()->m_floorIDForXML = 10 + i;
            // Each floor's side 0 text names the floor.
            auto side = plan.fake.addRectangle(*floors.back(), 0, 0, 1000, 1000);
            // addRectangle puts the shape among the floor's rooms. A house side is a room object
            // too but belongs in m_sides, so it has to be moved, or it would be written as a room
            // of the floor.
            floors.back()->m_rooms.erase(std::find(floors.back()->m_rooms.begin(), floors.back()->m_rooms.end(), side));
            floors.back()->m_sides.push_back(side);
            plan.describer.blocks[side->m_id] = "floor " + std::to_string(i);
        }
        const json got = plan.document();
        // This has to stop the test on a mismatch, because the loop after it indexes the array by
        // floor number.
        ASSERT_EQ(got["floors"].size(), static_cast<std::size_t>(c.floors)) << c.name;
        for (int i = 0; i < c.floors; ++i) {
            EXPECT_EQ(got["floors"][i]["level"], c.levels[i]) << c.name;
            EXPECT_EQ(got["floors"][i]["title"], c.titles[i]) << c.name;
            EXPECT_EQ(got["floors"][i]["id"], 10 + i) << c.name;
        }
        // Written as an export text: its first letter capitalised.
        EXPECT_EQ(got["outside"]["description"], "Floor " + std::to_string(c.outsideFloor) + ". ") << c.name;
        EXPECT_EQ(Tarvex::partner::ClientJsonFloorLevels(plan.plan), c.levels) << c.name;
    }
}

TEST(ClientJson, FloorTitleFallsBackToTheFloorNameOfItsLevel)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    Tarvex::partner::ClientJsonContext context(plan.sources, plan.plan);
    // Names exist for levels -2 to 8. Anything lower becomes "Lower Floor" and anything higher
    // "Top Floor". The level is passed separately from the floor, so one untitled floor serves for
    // all rows.
    const std::pair<int, const char*> cases[] = {{-5, "Lower Floor"}, {-3, "Lower Floor"}, {-2, "Sub-basement"},
                                                 {-1, "Basement"},    {0, "Ground Floor"},  {8, "Eighth Floor"},
                                                 {9, "Top Floor"},    {12, "Top Floor"}};
    for (const auto& [level, title] : cases)
        EXPECT_EQ(Tarvex::partner::ClientJsonFloorTitle(context, *floor, level), title) << level;
}

// The main floor's sides: texts, outside rooms listed under their side
// (without epc) and never among the floor's rooms.
TEST(ClientJson, SidesWithOutsideRooms)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    floor->m_isMainFloor = true;
    auto inside = plan.room(*floor, 0, 0, 4000, 3000, "Lounge");
    auto garden = plan.room(*floor, 0, 5000, 3000, 3000, "Garden");
    // The garden is marked as an outside room and tied to side 2, which the document calls
    // "Right". That takes it out of the floor's rooms and lists it under this one side in
    // outsideDetails.
    garden->m_outside = 1;
    garden->m_describeWithSide = 2;
    std::vector<std::shared_ptr<CRoom>> sides;
    for (int i = 0; i < 4; ++i) {
        // The sides are placed far to the right of the rooms and taken out of m_rooms before
        // build, so they play no part in the rooms' walls and mesh.
        auto side = plan.fake.addRectangle(*floor, 20000 + 2000 * i, 0, 1000, 1000);
        floor->m_rooms.erase(std::find(floor->m_rooms.begin(), floor->m_rooms.end(), side));
        floor->m_sides.push_back(side);
        sides.push_back(side);
    }
    plan.build();
    plan.describer.blocks[sides[0]->m_id] = "Front lawn\r\nwith  path..";
    plan.describer.blocks[garden->m_id] = "Garden";
    plan.describer.descriptionTexts[sides[0]->m_id] = "Front text";
    plan.describer.descriptionTexts[sides[3]->m_id] = "Rear text";

    const json got = plan.document();
    ASSERT_EQ(got["floors"][0]["rooms"].size(), 1u);
    EXPECT_EQ(got["floors"][0]["rooms"][0]["id"], inside->m_id);
    // Side 0: its block, ". ", then the outside rooms' blocks; cleaned.
    // Sides 1 to 3: only the outside rooms' blocks.
    // "..." + " " loses one "." in the single pass over "..".
    EXPECT_EQ(Tarvex::partner::BuildSideDescriptionText(Tarvex::partner::ClientJsonContext(plan.sources, plan.plan),
                                                        *floor, 0),
              "Front lawn. with path.. Garden");
    const json& outside = got["outside"];
    // m_describeWithSide does not limit this text. The garden's block is added for each of the
    // four sides, so side 0 gives "Front lawn. with path.. Garden" and the three others add
    // "Garden" once more each.
    EXPECT_EQ(outside["description"], "Front lawn. with path.. GardenGardenGardenGarden");
    ASSERT_EQ(outside["outsideDetails"].size(), 4u);
    EXPECT_EQ(outside["outsideDetails"][0], json({{"description", "Front text"}, {"type", "Front"}}));
    // A side with neither text nor rooms is written as null, which keeps the array position equal
    // to the side number. A side with rooms but no text, as with the right one, has an empty
    // description instead.
    EXPECT_TRUE(outside["outsideDetails"][1].is_null());
    const json& right = outside["outsideDetails"][2];
    EXPECT_EQ(right["type"], "Right");
    EXPECT_EQ(right["description"], "");
    ASSERT_EQ(right["rooms"].size(), 1u);
    const json expectedGarden = {{"id", garden->m_id},
                                 {"itemsAndNotes", {{"items", json::array()}}},
                                 {"roomTitle", "Garden"},
                                 {"roomType", 14},
                                 {"underlying_room_type", "basement"}};
    EXPECT_EQ(right["rooms"][0], expectedGarden) << right.dump(2);
    EXPECT_EQ(ClientJsonText(right["rooms"][0]), expectedGarden.dump());
    EXPECT_EQ(outside["outsideDetails"][3], json({{"description", "Rear text"}, {"type", "Rear"}}));
}

// The description texts of rooms and house sides are stored with their
// markup (bold room titles, plural and list-head marks, undecided plurals);
// the client JSON holds them without it.
TEST(ClientJson, DescriptionTextsWithoutTheirMarkup)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    floor->m_isMainFloor = true;
    auto lounge = plan.room(*floor, 0, 0, 4000, 3000, "Lounge");
    auto shed = plan.room(*floor, 0, 5000, 3000, 3000, "Shed");
    shed->m_outside = 1;
    shed->m_describeWithSide = 0;
    auto side = plan.fake.addRectangle(*floor, 20000, 0, 1000, 1000);
    floor->m_rooms.erase(std::find(floor->m_rooms.begin(), floor->m_rooms.end(), side));
    floor->m_sides.push_back(side);
    plan.build();
    // The marks *p* and *w* and the bold tags disappear, while ~s~ becomes "(s)". The first letter
    // is made a capital, so "fitted carpet*p*, radiator~s~" turns into "Fitted carpet,
    // radiator(s)".
    plan.describer.contents[lounge->m_id] = "fitted carpet*p*, radiator~s~ and *w*including bay";
    plan.describer.contents[shed->m_id] = "<+b>timber<-b> floor*p*";
    plan.describer.blocks[side->m_id] = "<+b>FRONT<-b> lawn*p*";
    plan.describer.blocks[shed->m_id] = "<+b>SHED<-b> timber~s~";
    plan.describer.descriptionTexts[side->m_id] = "lawn*p* with path~s~";

    const json got = plan.document();
    ASSERT_EQ(got["floors"][0]["rooms"].size(), 1u);
    EXPECT_EQ(got["floors"][0]["rooms"][0]["contents"], "Fitted carpet, radiator(s) and including bay");
    const json& outside = got["outside"];
    EXPECT_EQ(outside["description"], "FRONT lawn. SHED timber(s)");
    EXPECT_EQ(outside["outsideDetails"][0]["description"], "Lawn with path(s)");
    ASSERT_EQ(outside["outsideDetails"][0]["rooms"].size(), 1u);
    EXPECT_EQ(outside["outsideDetails"][0]["rooms"][0]["contents"], "Timber floor");
    const std::string text = plan.text();
    // The last two tokens catch bold tags that were escaped before being removed: "<+b>" would
    // then be in the text as "&lt;+b&gt;", which the plain tokens miss.
    for (const char* token : {"*p*", "*w*", "~s~", "<+b>", "<-b>", "+b&", "-b&"})
        EXPECT_EQ(text.find(token), std::string::npos) << token;
}

TEST(ClientJson, SideTextCleanUpPasses)
{
    // The ". " at the end of the results is added by the builder and goes through the clean-up as
    // well. For "a...b" the text is "a...b. ": the first two dots become one, the third stands,
    // and "a..b. " is left. An empty block gives no text at all, not a lone ". ".
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\nb", "a. b. "},
        {"a  b", "a b. "},
        {"a   b", "a  b. "}, // one pass, no rescan of its own output
        {"a. . b", "a. b. "},
        {"a..b", "a.b. "},
        {"a...b", "a..b. "},
        {"", ""},
    };
    for (const auto& [block, text] : cases) {
        ClientPlan plan;
        auto floor = plan.addFloor();
        auto side = plan.fake.addRectangle(*floor, 0, 0, 1000, 1000);
        floor->m_rooms.erase(std::find(floor->m_rooms.begin(), floor->m_rooms.end(), side));
        floor->m_sides.push_back(side);
        plan.describer.blocks[side->m_id] = block;
        const Tarvex::partner::ClientJsonContext context(plan.sources, plan.plan);
        EXPECT_EQ(Tarvex::partner::BuildSideDescriptionText(context, *floor, 0), text) << block;
        // The floor has a single side, so asking for side 1 has to give an empty text and not read
        // past the end of m_sides.
        EXPECT_EQ(Tarvex::partner::BuildSideDescriptionText(context, *floor, 1), "") << block;
    }
}

TEST(ClientJson, AddressLineBreaks)
{
    // Only the pair "\r\n" is replaced, each by " | ", so two in a row leave two bars with nothing
    // between them. A lone "\n" or "\r" stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"1 High Street\r\nLeeds", "1 High Street | Leeds"},
        {"One line", "One line"},
        {"a\r\n\r\nb", "a |  | b"},
        {"a\nb\rc", "a\nb\rc"},
        {"", ""},
    };
    for (const auto& [address, written] : cases) {
        ClientPlan plan;
        plan.plan.m_address = address;
        EXPECT_EQ(plan.document()["address"], written) << address;
    }
}

// A change of heat-loss type along the bottom side: the wall lists both
// sections; a window on the party part names its section.
TEST(ClientJson, HeatLossTypeChangesAlongARunAndTheSectionUnderAWindow)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.room(*floor, 0, 0, 5000, 4000);
    plan.build();
    // The mesh edge runs 50 mm outside the room's own side, from -50 to 5050 instead of 0 to 5000,
    // so the search has to use these corner points.
    auto bottom = tarvex_test::FindEdge(*floor->m_mesh, {-50, -50}, {5050, -50});
    ASSERT_TRUE(bottom);
    // The first value is where a section starts and the second its type. The bottom run is heat
    // loss from 0 and party wall from 2000, so the 5000 wall has to list 2000 and 3000.
    bottom->m_heatLossSections = {{0, 0, false, 0}, {2000, 1, false, 0}};
    auto window = plan.fake.addItem(*room, static_cast<int>(Tarvex::ItemTypeCode::Window), 0);
    window->m_wall = bottom->m_wall.lock();
    // m_onSide is measured from the wall's first point, and the wall may run either way. Both
    // choices put the window at x = 3000 in the plan: 3000 from the left end, or 5000 - 2000 from
    // the right. That lies inside the party part.
    const bool forward = window->m_GetWall()->m_GetPointAt(0).m_x < 10;
    window->m_onSide = forward ? 3000 : 2000;
    window->m_size = 900;
    window->m_depth = 100;

    const json epc = plan.document()["floors"][0]["rooms"][0]["epc"];
    // The extra section on the bottom wall takes id 2, so the sections that had ids 2 and 3 move
    // up to 3 and 4. Ids 0 and 1 stay. The wall ids themselves do not change.
    json expectedWalls = PlainRoomEpc()["walls"];
    expectedWalls[0]["heatLoss"][0]["heatLossId"] = 3;
    expectedWalls[1]["heatLoss"][0]["heatLossId"] = 4;
    expectedWalls[3]["heatLoss"] = json::array({HeatLoss(0, 2000, "heat_loss"), HeatLoss(2, 3000, "party")});
    EXPECT_EQ(epc["walls"], expectedWalls) << epc["walls"].dump(2);
    const json row = plan.document()["floors"][0]["rooms"][0]["itemsAndNotes"]["items"][0];
    // The window row refers to the party section by its number, and its heatLossType is the
    // readable "Party Wall", whereas the wall's own list says "party" for the same type.
    EXPECT_EQ(row["heatLossId"], 2) << row.dump();
    EXPECT_EQ(row["heatLossType"], "Party Wall") << row.dump();
    EXPECT_EQ(row["wallId"], 1) << row.dump();
    EXPECT_EQ(row["wallIndex"], 0) << row.dump();
    EXPECT_EQ(row["basicType"], 0) << row.dump();
    EXPECT_EQ(row["width"], 900) << row.dump();
    EXPECT_EQ(row["depth"], 100) << row.dump();
}

TEST(ClientJson, Radiators)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.room(*floor, 0, 0, 5000, 4000);
    plan.build();
    // The type decides which extra field a radiator gets: columns for 8, finish for 4 and
    // convectors for 1. The fields are set after the item is added, which works because the room
    // shares the same object.
    auto add = [&](int32_t type) {
        auto radiator = std::make_shared<CRoomItemRadiator>(room, &plan.plan, type);
        radiator->m_id = plan.plan.m_TakeItemId();
        radiator->m_wall = room->m_walls.front();
        radiator->m_onSide = 1000;
        room->m_items.push_back(radiator);
        return radiator;
    };
    auto column = add(8);
    column->m_columnCount = 12;
    auto whiteRail = add(4);
    whiteRail->m_finishType = 0;
    auto otherRail = add(4);
    otherRail->m_finishType = 1;
    auto panel = add(1);
    panel->m_convectorCount = 2;
    const json radiators = plan.document()["floors"][0]["rooms"][0]["epc"]["radiators"];
    // The order is that of the room's items. The rad_type texts are taken from the export function
    // itself, so this test would not notice if one of those keys were changed.
    const json expected = json::array({
        {{"columns", 12}, {"id", column->m_id}, {"rad_type", GetRadiatorTypeExportKey(8)}},
        {{"finish", "White"}, {"id", whiteRail->m_id}, {"rad_type", GetRadiatorTypeExportKey(4)}},
        {{"finish", "Other"}, {"id", otherRail->m_id}, {"rad_type", GetRadiatorTypeExportKey(4)}},
        {{"convectors", 2}, {"id", panel->m_id}, {"rad_type", GetRadiatorTypeExportKey(1)}},
    });
    EXPECT_EQ(radiators, expected) << radiators.dump(2);
    EXPECT_EQ(ClientJsonText(radiators), expected.dump());
}

// An item of a kind without a description entry.
class OtherKindItem : public tarvex_test::FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    // Type 77 has no marker in the describer, so the item's type is written from its script name,
    // unchanged. The same lack makes a note attached to it vanish from the document.
    int32_t m_GetItemType() const override { return 77; }
    std::string m_GetScriptName() const override { return "stove_script"; }
};

// A note on a window, a note on nothing and one on a missing item; the
// window's type has a description entry, the other item's has none.
TEST(ClientJson, NotesOnAWindowAndGeneralNotes)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.room(*floor, 0, 0, 5000, 4000);
    plan.build();
    auto window = plan.fake.addItem(*room, static_cast<int>(Tarvex::ItemTypeCode::Window), 1000);
    auto other = std::make_shared<OtherKindItem>(room, &plan.plan);
    other->m_id = plan.plan.m_TakeItemId();
    other->m_wall = room->m_walls.front();
    other->m_onSide = 3000;
    room->m_items.push_back(other);
    // The marker is looked up by type and subtype. Trimming, small letters and removing the hyphen
    // and *p* leave "doubleglazed  window"; each of the two blanks then becomes "_", hence
    // "doubleglazed__window".
    plan.describer.markers[{window->m_GetItemType(), window->m_GetSubType()}] = "  Double-Glazed *p* Window  ";
    auto note = [&](const std::string& text, int32_t target) {
        auto made = std::make_shared<tarvex_test::NoteItem>(room, &plan.plan);
        made->m_id = plan.plan.m_TakeItemId();
        made->text = text;
        made->target = target;
        room->m_items.push_back(made);
        return made;
    };
    // The target is the id of the item a note belongs to. -1 stands for none, and 999 matches no
    // item in the room; both notes end up in generalNotes. Notes on the window are collected on
    // its row in the order of the room's items.
    note("Cracked pane", window->m_id);
    note("Damp in corner", -1);
    note("Check later", 999);
    note("Sticks", window->m_id);
    // Attached to an item whose type has no description entry: written
    // nowhere.
    note("On the stove", other->m_id);

    const json got = plan.document()["floors"][0]["rooms"][0]["itemsAndNotes"];
    // The window, the other item and the five notes each have a row, so a note attached to an item
    // appears both on that item and as a row of its own with basicType 44.
    ASSERT_EQ(got["items"].size(), 7u) << got.dump(2);
    const json& windowRow = got["items"][0];
    EXPECT_EQ(windowRow["type"], "doubleglazed__window") << windowRow.dump();
    EXPECT_EQ(windowRow["notes"], json({"Cracked pane", "Sticks"})) << windowRow.dump();
    const json& otherRow = got["items"][1];
    EXPECT_EQ(otherRow["type"], "stove_script") << otherRow.dump();
    EXPECT_FALSE(otherRow.contains("notes")) << otherRow.dump();
    EXPECT_EQ(got["items"][2]["basicType"], 44);
    EXPECT_EQ(got["generalNotes"], json({"Damp in corner", "Check later"})) << got.dump(2);
}

TEST(ClientJson, ItemsWithoutAUsableWall)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.room(*floor, 0, 0, 5000, 4000);
    auto neighbour = plan.room(*floor, 6000, 0, 2000, 2000);
    plan.build();
    // An item that has lost its wall is written with wallId -1 and no heat-loss fields. One on a
    // neighbour's wall keeps that wall's id, but the index is looked up in its own room and not
    // found. Both give wallIndex 0, so an index of 0 alone does not mean the first wall.
    auto dead = plan.fake.addItem(*room, 1, 1000);
    dead->m_wall.reset();
    auto foreign = plan.fake.addItem(*room, 1, 1000);
    foreign->m_wall = neighbour->m_walls[2];
    const json items = plan.document()["floors"][0]["rooms"][0]["itemsAndNotes"]["items"];
    EXPECT_EQ(items[0]["wallId"], -1);
    EXPECT_EQ(items[0]["wallIndex"], 0);
    EXPECT_FALSE(items[0].contains("heatLossId"));
    EXPECT_EQ(items[1]["wallId"], neighbour->m_walls[2]->m_GetId());
    EXPECT_EQ(items[1]["wallIndex"], 0);
}

// An excluded room has no face in the heat-loss mesh: four placeholder walls
// whose ids differ between two documents and stay above the plan's walls.
TEST(ClientJson, PlaceholderWallsOfARoomExcludedFromTheHeatLossMesh)
{
    ClientPlan plan;
    auto floor = plan.addFloor();
    auto room = plan.room(*floor, 0, 0, 5000, 4000);
    // Extension 4 is the excluded one, written as "Excl". It has to be set before build, because
    // that is when the mesh is made.
    room->m_extension = 4;
    plan.build();
    auto walls = [&] { return plan.document()["floors"][0]["rooms"][0]["epc"]["walls"]; };
    const json first = walls();
    ASSERT_EQ(first.size(), 4u) << first.dump();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first[i], json({{"id", 10000 + i}, {"index", i}, {"mm", 1000}}));
    // Building the first document used up ids 10000 to 10003, so the next one starts at 10004.
    EXPECT_EQ(walls()[0]["id"], 10004);
    EXPECT_FALSE(plan.document()["floors"][0]["rooms"][0]["epc"].contains("coversRooms"));
    EXPECT_EQ(plan.document()["floors"][0]["rooms"][0]["epc"]["extension"], "Excl");

    // A plan holding a wall with id 10000: the placeholders go above it.
    Tarvex::partner::ResetClientJsonPlaceholderWallIdForTests();
    // The counter was reset first, since earlier documents had already moved it past these
    // numbers. With walls 10000 and 10002 in the plan, the placeholders start after the highest,
    // at 10003, and do not fill the gap at 10001.
    room->m_walls[1]->m_id = 10000;
    room->m_walls[2]->m_id = 10002;
    const json above = walls();
    EXPECT_EQ(above[0]["id"], 10003);
    EXPECT_EQ(above[3]["id"], 10006);
}

// A room over the floor below: the rooms it covers and what it overhangs.
TEST(ClientJson, CoveredRoomsAndOverhang)
{
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 4>> below;
        int entries;
        double overhang;
    };
    // The upper room measures 4 × 4 m, or 16 m². Over a 4 × 3 m room, 4 m² remain uncovered. Over
    // two rooms with a gap from 2000 to 2100, the overhang is 0.1 × 4 m = 0.4 m².
    const Case cases[] = {
        {"a quarter overhangs", {{0, 0, 4000, 3000}}, 1, 4.0},
        {"two rooms below", {{0, 0, 2000, 4000}, {2100, 0, 1900, 4000}}, 2, 0.4},
        {"fully covered", {{0, 0, 4000, 4000}}, 1, 0.0},
        {"nothing below", {}, 0, 16.0},
    };
    for (const auto& c : cases) {
        ClientPlan plan;
        auto ground = plan.addFloor();
        auto upper = plan.addFloor();
        std::vector<std::shared_ptr<CRoom>> lower;
        for (const auto& r : c.below)
            lower.push_back(plan.room(*ground, r[0], r[1], r[2], r[3]));
        plan.room(*upper, 0, 0, 4000, 4000);
        plan.build();
        const json got = plan.document();
        const json covers = got["floors"][1]["rooms"][0]["epc"]["coversRooms"];
        // With nothing below, coversRooms is still written for the upper floor. It holds the
        // overhang alone, and the roomsBelow key is missing instead of being an empty array.
        if (c.entries == 0) {
            EXPECT_FALSE(covers.contains("roomsBelow")) << c.name;
        } else {
            ASSERT_EQ(covers["roomsBelow"].size(), static_cast<std::size_t>(c.entries)) << c.name << covers.dump();
            for (int i = 0; i < c.entries; ++i)
                EXPECT_EQ(covers["roomsBelow"][i]["id"], lower[static_cast<std::size_t>(i)]->m_id) << c.name;
        }
        EXPECT_NEAR(covers["overhang_sqm"].get<double>(), c.overhang, 0.01) << c.name << covers.dump();
        EXPECT_TRUE(covers["overhang_sqm"].is_number_float()) << c.name;
        // The lowest floor never has coversRooms. The check needs a room down there, so the case
        // with an empty ground floor is skipped.
        if (!c.below.empty()) {
            EXPECT_FALSE(got["floors"][0]["rooms"][0]["epc"].contains("coversRooms")) << c.name;
        }
    }
}

TEST(ClientJson, ExtensionsInTheEpcObject)
{
    ClientPlan plan;
    // An extension counts once a room belongs to it (the alternative walls,
    // 3, always).
    plan.plan.m_extensions[2].construction = 2;
    plan.plan.m_extensions[2].roomCount = 1;
    plan.plan.m_extensions[3].insulation = 1;
    plan.plan.m_extensions[5].roomCount = 1;
    plan.plan.m_extensions[6].construction = 3; // no room: not written
    // The second argument is the area of the alternative walls in mm²: 2,500,000 becomes 2.5 m².
    // An area of 0 leaves area_sqm out, though the entry itself remains. Where an extension is
    // written, a value of 0 is written too, as with the insulation of ext2.
    const json epc = Tarvex::partner::BuildClientJsonEpc(plan.plan, 2500000);
    EXPECT_EQ(epc["ext2"], json({{"construction", 2}, {"insulation", 0}}));
    EXPECT_EQ(epc["alternative"], json({{"area_sqm", 2.5}, {"construction", 0}, {"insulation", 1}}));
    EXPECT_FALSE(epc.contains("ext3"));
    EXPECT_FALSE(epc.contains("ext4"));
    EXPECT_FALSE(epc.contains("main"));
    EXPECT_FALSE(Tarvex::partner::BuildClientJsonEpc(plan.plan, 0)["alternative"].contains("area_sqm"));
}

TEST(ClientJson, NumbersRoundHalvesAwayFromZero)
{
    // Input is in mm². 1,250,000 is 1.25 m² and goes up to 1.3, one less stays at 1.2, and the
    // negative value goes to -1.3, away from zero. The 1.15 row guards against formatting the
    // double directly: it is stored slightly below 1.15 and would print as 1.1.
    const std::pair<int64_t, double> areas[] = {
        {1250000, 1.3}, {1150000, 1.2}, {1249999, 1.2}, {0, 0.0}, {-1250000, -1.3}, {50000, 0.1}};
    for (const auto& [area, metres] : areas)
        EXPECT_DOUBLE_EQ(Tarvex::partner::SquareMetresToOneDecimal(area), metres) << area;
    const std::pair<int32_t, double> heights[] = {{2405, 2.41}, {2404, 2.4}, {2395, 2.4}, {0, 0.0}, {-5, -0.01}};
    for (const auto& [height, metres] : heights)
        EXPECT_DOUBLE_EQ(Tarvex::partner::MetresToTwoDecimals(height), metres) << height;
    struct Share {
        double wall, edge, run;
        int32_t share;
    };
    // The share is roughly wall × edge / run, for example 3000 × 1000 / 4000 = 750. The third row
    // expects 977 although 4000 × 1000.5 / 4100 is about 976.1, so rounding the plain quotient to
    // the nearest number does not satisfy it. A run of 0 gives 0 and must not be divided by.
    const Share shares[] = {{4000, 1000, 4000, 1000}, {4000, 3000, 4000, 3000}, {4000, 1000.5, 4100, 977},
                            {3000, 1000, 4000, 750},  {1, 1, 2, 1},             {4000, 1000, 0, 0}};
    for (const auto& s : shares)
        EXPECT_EQ(Tarvex::partner::WallShareOfEdge(s.wall, s.edge, s.run), s.share) << s.wall << " " << s.edge;
}

TEST(ClientJson, ItemTypeTexts)
{
    // Blanks inside the text become "_" and hyphens vanish, so "A-B C" gives "ab_c". Outer blanks
    // are trimmed before the mark is removed: "Door *p*" leaves "Door " with its blank, and the
    // result is "door_". Swapping the two steps would change this text for whoever reads the JSON.
    const std::pair<const char*, const char*> cases[] = {
        {"Radiator", "radiator"},
        {"Double Glazed Window", "double_glazed_window"},
        {"Semi-detached", "semidetached"},
        {"Door*p*", "door"},
        {"Shelf*p*s", "shelfs"},
        {"  \t Door *p*\r\n", "door_"},
        {"*p*p**", ""},
        {" ", ""},
        {"A-B C", "ab_c"},
    };
    for (const auto& [marker, text] : cases)
        EXPECT_EQ(Tarvex::partner::NormaliseItemTypeText(marker), text) << marker;
}

} // namespace client_json_test
