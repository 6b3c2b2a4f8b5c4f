// Writing and reading whole plans: a rich plan comes back identical, the
// document keys and their defaults, kept unknown items and the packed form.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanTextCheck.h"

#include "core/CBase64.h"
#include "core/Compression.h"
#include "core/CurveControl.h"
#include "model/CMeasureLine.h"
#include "model/CMeasurePoint.h"
#include "model/CWallSection.h"
#include "model/Measures.h"
#include "model/json/PlanJson.h"
#include "model/json/UnreadRoomItem.h"

using nlohmann::json;
using namespace tarvex_test;

namespace {

// Three floors: a basement with one room, a ground floor (main) with two
// joined rooms (one with a curved wall and a bay of free walls on an item)
// and a house side, and a first floor with an L-shaped room.
void BuildRichPlan(FakePlan& p)
{
    // The tests reach objects by position, so the order of the calls below matters: m_floors[1] is
    // the ground floor, its m_rooms[0] the kitchen and m_rooms[1] the lounge, and the kitchen's
    // m_items[0] is the door and m_items[1] the bay. An object added in front of these shifts what
    // the tests change and check.
    CQVRData& plan = *p.plan;
    plan.m_address = "1 High Street\r\nFlat 2";
    plan.m_town = "Bath";
    plan.m_postCode = "BA1 1AA";
    plan.m_price = "250000";
    plan.m_propertyType = "House";
    plan.m_theirReference = "REF-7";
    plan.m_extappTheirId = "S-123";
    plan.m_callingApp = 3;
    plan.m_planGUID = "{1234-ABCD}";
    plan.m_coreSignature = "sig";
    plan.m_savedUsingSerial = "SERIAL-0001";
    plan.m_fennlockOriginalID = 77;
    plan.m_settings.fontSize = 3;
    plan.m_settings.baseTextHeight = 200;
    plan.m_settings.floorPlanShowsFeet = false;
    plan.m_largestSizeFirst = true;
    plan.m_editInMetresOrFeet = 0;
    plan.m_zoomLevel = 1.5;
    plan.m_radNorth = 0.785;
    plan.m_showRadsOnMarketingPlan = true;
    plan.m_settings.thicknesses = {120, 250};
    plan.m_customSquareAreaGroups = {"Stables", "Barn"};
    plan.m_apply3dFlooringToAllFloors = true;
    plan.m_defaultFlooringTypeFor3d = 2;
    plan.m_ukNation = 2;
    plan.m_previousWindowIdForEpcData = 12;
    plan.m_SetExtensionConstruction(1, 4);
    plan.m_SetExtensionInsulation(1, 2);
    plan.m_AddToExtensionRoomCount(1, 1);
    plan.m_EnsureCompass();

    auto basement = plan.m_AddFloor(0);
    auto ground = plan.m_AddFloor(1);
    auto first = plan.m_AddFloor(2);
    basement->m_isMainFloor = false;
    ground->m_isMainFloor = true;
    ground->m_floorIDForXML = 5;
    ground->m_defaultFlooringTypeFor3d = 1;
    // The current and the main floor are both the one at index 1, not the first, so a reader that
    // just took the first floor would fail the link checks.
    plan.m_currentFloor = ground;

    p.addRectangle(*basement, 0, 0, 3000, 3000);

    auto kitchen = p.addRectangle(*ground, 0, 0, 4000, 3000);
    // The kitchen ends at x = 4000 and the lounge starts at 4100. The gap of 100 lets the two
    // rooms share a wall: the kitchen's wall 1 gets a section whose other wall is the lounge's
    // wall 3.
    auto lounge = p.addRectangle(*ground, 4100, 0, 5000, 3000);
    kitchen->m_extension = 1;
    kitchen->m_habitable = 1;
    kitchen->m_ceilingHeight = -2400;
    kitchen->m_lightsCFL = 2;
    kitchen->m_userContents = "Fitted units";
    kitchen->m_createdFromPoints = {{0.5, 1.25}, {4000, 3000}};
    kitchen->m_createdFromUserSizes = {4000, 3000};
    // The capture data is held as text but has to parse as JSON when the plan is written; text
    // that does not parse makes the text writer give up.
    kitchen->m_lidarCaptureData = R"({"frames":[{"id":1,"pose":[0.5,-1,2]}],"scanner":"depth"})";
    kitchen->m_squareAreaGroup = 7;
    auto door = p.addItem(*kitchen, 6, 500);
    auto bay = p.addItem(*kitchen, 0, 1500);
    door->m_description = "Door";
    bay->m_rotate = 0.5;
    // Three free walls hang on the bay, from (1000, -500) to (1200, -500) for the first and from
    // (1200, -500) to (1400, -500) for the last. The read plan must find exactly these three
    // through the bay.
    for (int i = 0; i < 3; ++i) {
        auto wall = kitchen->m_CreateExtraWall(&p.factory);
        wall->m_start = {1000 + i * 100, -500};
        wall->m_farCorner = {1200 + i * 100, -500};
        wall->m_attachedTo = bay;
        wall->m_madeByItem = true;
    }
    // This free wall belongs to no item, so it must not be counted among the walls attached to the
    // bay after reading.
    auto freeWall = kitchen->m_CreateExtraWall(&p.factory);
    freeWall->m_start = {200, 200};
    freeWall->m_farCorner = {200, 900};
    freeWall->m_hidden = 1;

    CNamedArea& main = *kitchen->m_namedAreas.front();
    main.m_roomType = 7;
    main.m_areaType = 7;
    main.m_showSizeOnFloorPlan = 1;
    main.m_hypers.push_back(p.factory.make(kitchen, 21, 3));
    main.m_hypers.back()->m_description = "Tiled floor";
    // The ends lie at x = 0 on wall 3 and x = 4000 on wall 1, which agrees with the size of 4000.
    // The links to the walls have to survive the file as well as the points.
    CMeasureLine& width = *main.m_mainMeasures->m_lines.m_width;
    width.m_size = 4000;
    width.m_from->m_measurePoint = {0, 1500};
    width.m_from->m_wall = kitchen->m_walls[3];
    width.m_to->m_measurePoint = {4000, 1500};
    width.m_to->m_wall = kitchen->m_walls[1];
    width.m_to->m_isModified = 1;
    auto second = kitchen->m_AddNamedArea(&p.factory, 13, "Utility");
    second->m_roomType = 40;
    // The second area is made current, not the first, so that the reader has to restore the
    // choice.
    kitchen->m_currentNamedArea = second.get();

    // The shared wall: a typed span facing the lounge, another on the open part.
    ASSERT_GE(kitchen->m_walls[1]->m_sections.size(), 1u);
    kitchen->m_walls[1]->m_sections.front()->m_wallType = 5;
    kitchen->m_walls[1]->m_sections.front()->m_customThickness = 150;
    // The curve has to be made first, since the next lines go through m_curve and set its
    // controls.
    lounge->m_walls[1]->m_MakeCurved(plan.m_mapping, &plan);
    lounge->m_walls[1]->m_curve->m_controlLinkedCurve = true;
    lounge->m_walls[1]->m_UpdateFromNeighbours(CurveControl(0.25, 1.4), CurveControl(-0.1, 0.8),
                                               plan.m_GetThicknesses());
    lounge->m_walls[0]->m_userSize = 5000;
    lounge->m_walls[0]->m_wallSizeType = 1;
    // As after the user typed the size: the sizes that follow are deduced.
    lounge->m_RecalculateAll(&plan, plan.m_mapping);

    // A house side is also a CRoom, but it is listed in m_sides and not in m_rooms, so the room
    // counts of the floor do not include it.
    auto side = std::make_shared<CRoom>(ground, &ground->m_sides, p.factory.make(nullptr, 23), 0);
    ground->m_sides.push_back(side);
    side->m_AddNamedArea(&p.factory, 14, "");
    side->m_outside = 1;

    // Six corners give an L: 6000 by 2000 along the x axis, and a leg 3000 wide that goes on to y
    // = 5000.
    p.addRoom(*first, {{0, 0}, {6000, 0}, {6000, 2000}, {3000, 2000}, {3000, 5000}, {0, 5000}});
    first->m_rooms.front()->m_isRoomInRoof = 1;
}

} // namespace

// The plan is written, read into a fresh plan and written again. json::diff gives a list of patch
// steps, so an empty array means equal documents, and a failure prints the paths that differ.
TEST(PlanJsonRoundTrip, RichPlanWritesReadsAndWritesTheSameJson)
{
    FakePlan source;
    BuildRichPlan(source);
    ExpectTextAsTree(*source.plan);
    const json written = source.plan->m_SaveDataToJson();
    ASSERT_TRUE(written.is_object());
    // Writing can add issues too, for instance for an item that fails to write itself, so the
    // source must have none after the saving.
    EXPECT_EQ(source.plan->m_loadIssue, "");

    FakePlan target;
    target.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(target.plan->m_loadIssue, "");
    const json again = target.plan->m_SaveDataToJson();
    EXPECT_EQ(json::diff(written, again), json::array()) << "differences from the first writing";
    ExpectTextAsTree(*target.plan);

    // And through the text form.
    FakePlan third;
    // The earlier reading took the tree straight from memory. Here it passes through dump and
    // parse, so the printed numbers and escaped texts must also give back the same plan.
    third.plan->m_LoadDataFromJson(json::parse(again.dump()));
    EXPECT_EQ(json::diff(written, third.plan->m_SaveDataToJson()), json::array());
}

// Equal JSON could hide a link that is lost in memory, so this test follows the pointers of the
// read plan: floors to their plan, items to their walls, free walls to their item, measure ends to
// walls and sections to the wall of the other room.
TEST(PlanJsonRoundTrip, ReadPlanHoldsTheObjectsAndLinks)
{
    FakePlan source;
    BuildRichPlan(source);
    FakePlan target;
    // The origin is set before the load, so a reader that reset the mapping would be noticed.
    target.plan->m_mapping.m_deviceOrigin = {40, 60};
    target.plan->m_LoadDataFromJson(source.plan->m_SaveDataToJson());
    CQVRData& plan = *target.plan;
    // The view is the document's, not the file's.
    EXPECT_EQ(plan.m_mapping.m_deviceOrigin, CMPoint(40, 60));

    ASSERT_EQ(plan.m_floors.size(), 3u);
    EXPECT_EQ(plan.m_GetCurrentFloor(), plan.m_floors[1]);
    EXPECT_EQ(plan.m_GetMainFloor(), plan.m_floors[1]);
    for (const auto& floor : plan.m_floors)
        EXPECT_EQ(floor->m_plan, &plan);
    EXPECT_EQ(plan.m_settings.thicknesses.internal, 120);
    EXPECT_EQ(plan.m_GetExtensionConstruction(1), 4);
    ASSERT_NE(plan.m_compass, nullptr);

    CFloor& ground = *plan.m_floors[1];
    ASSERT_EQ(ground.m_rooms.size(), 2u);
    ASSERT_EQ(ground.m_sides.size(), 1u);
    EXPECT_TRUE(ground.m_sides.front()->m_IsSide());
    CRoom& kitchen = *ground.m_rooms[0];
    EXPECT_EQ(kitchen.m_GetData(), &plan);
    EXPECT_EQ(kitchen.m_walls.size(), 4u);
    EXPECT_EQ(kitchen.m_mainWall.lock(), kitchen.m_walls.front());
    EXPECT_EQ(kitchen.m_walls[0]->m_next.lock(), kitchen.m_walls[1]);
    ASSERT_EQ(kitchen.m_items.size(), 2u);
    EXPECT_EQ(kitchen.m_items[0]->m_GetWall(), kitchen.m_walls.front());
    EXPECT_EQ(kitchen.m_GetExtraWallsAttachedTo(kitchen.m_items[1].get()).size(), 3u);
    EXPECT_EQ(kitchen.m_currentNamedArea, kitchen.m_namedAreas[1].get());
    const CMeasureLine& width = *kitchen.m_namedAreas[0]->m_mainMeasures->m_lines.m_width;
    // The end was saved with the kitchen's wall 1, and must point to the wall object of the read
    // plan.
    EXPECT_EQ(width.m_to->m_GetWall(), kitchen.m_walls[1].get());
    EXPECT_EQ(kitchen.m_namedAreas[0]->m_hypers.size(), 1u);
    // The shared wall of the two rooms has a section with the other room.
    bool shared = false;
    // One wall may have several sections, and which of them faces the lounge is not fixed, so any
    // match will do. m_otherWall does not own the wall and is locked to compare it.
    for (const auto& section : kitchen.m_walls[1]->m_sections)
        shared = shared || section->m_otherWall.lock() == ground.m_rooms[1]->m_walls[3];
    EXPECT_TRUE(shared);
    EXPECT_TRUE(ground.m_rooms[1]->m_walls[1]->m_IsCurved());
    const CNormalWall& curved = *ground.m_rooms[1]->m_walls[1];
    EXPECT_EQ(curved.m_curvePoints.size(), 15u);
    // The points are compared with those of the source plan, so the curve must come out the same
    // after reading and not just have the right number of points.
    EXPECT_EQ(curved.m_curvePoints, source.plan->m_floors[1]->m_rooms[1]->m_walls[1]->m_curvePoints);
    EXPECT_TRUE(curved.m_curve->m_controlLinkedCurve);
    // 1.4 is the second value of the first CurveControl given in BuildRichPlan.
    EXPECT_DOUBLE_EQ(curved.m_curve->m_control1.m_nSize, 1.4);
}

// The other tests compare one writing with the next, so a key renamed in both writer and reader
// would pass them. This one names the keys and some values as they stand in the file.
TEST(PlanJsonRoundTrip, DocumentKeysAsWritten)
{
    FakePlan source;
    BuildRichPlan(source);
    // The plan's own 4100 is not what gets written: the file carries the writer's version number.
    source.plan->m_fileVersion = 4100;
    const json written = source.plan->m_SaveDataToJson();
    EXPECT_EQ(written.at("fileVersion"), 2022110400);
    for (const char* key : {"ukNation", "previousWindowIdForEpcData", "fontSize", "baseTextHeight", "editorSizeFormat",
                            "standardThickness_internal", "standardThickness_external", "compass", "extensions"})
        EXPECT_TRUE(written.contains(key)) << key;
    const json& room = written["floors"][1]["rooms"][0];
    EXPECT_FALSE(room["walls"][0].contains("wallPerimeterInfo"));
    EXPECT_EQ(room.at("mainWallIndex"), 0);
    EXPECT_TRUE(room["namedAreas"][0].at("mainMeasures").contains("mlWidth"));
    EXPECT_TRUE(room["namedAreas"][0].at("mainMeasures").contains("mlLength"));
    // Keys come out in byte order.
    const std::string text = written.dump();
    // The texts are searched for the quoted keys, and the earlier position wins: "ad" comes before
    // "ap", and "_external" before "_internal".
    EXPECT_LT(text.find("\"address\""), text.find("\"apply3dFlooringToAllFloors\""));
    EXPECT_LT(text.find("\"standardThickness_external\""), text.find("\"standardThickness_internal\""));
}

// Keys are erased from a good file and the rest is read. A missing document key resets its field,
// while a missing room key leaves the value of the newly made room.
TEST(PlanJsonRoundTrip, MissingDocumentKeysTakeTheirDefaults)
{
    FakePlan source;
    BuildRichPlan(source);
    json written = source.plan->m_SaveDataToJson();
    for (const char* key : {"ukNation", "previousWindowIdForEpcData", "fennlockOriginalID"})
        written.erase(key);
    written["floors"][1]["rooms"][0].erase("lightsCFL");

    FakePlan target;
    // The target starts with values that are not the defaults, so the checks fail if the reader
    // merely skips a missing key. The expected results are 0, -1 and 0.
    target.plan->m_ukNation = 3;
    target.plan->m_previousWindowIdForEpcData = 8;
    target.plan->m_fennlockOriginalID = 9;
    target.plan->m_LoadDataFromJson(written);
    EXPECT_EQ(target.plan->m_ukNation, 0);
    EXPECT_EQ(target.plan->m_previousWindowIdForEpcData, -1);
    // The source room had 2 lights, so 0 shows that nothing of the erased value came through.
    EXPECT_EQ(target.plan->m_fennlockOriginalID, 0);
    // Without the key the room keeps the value it was made with.
    EXPECT_EQ(target.plan->m_floors[1]->m_rooms[0]->m_lightsCFL, 0);
}

TEST(PlanJsonRoundTrip, UnitChoiceFollowsTheSizeFormatOnlyWithoutItsOwnKey)
{
    FakePlan source;
    BuildRichPlan(source);
    json written = source.plan->m_SaveDataToJson();
    // With the unit key gone, only editorSizeFormat is left to decide, and its value 1 must give
    // metric.
    written.erase("editInMetresOrFeet");
    written["editorSizeFormat"] = 1;
    FakePlan target;
    target.plan->m_LoadDataFromJson(written);
    EXPECT_TRUE(target.plan->m_IsMetric());
}

// The factory refuses this type, so the reader keeps the JSON in an UnreadRoomItem, reports it in
// the load issue and the host's log, and the writer puts the same JSON back.
TEST(PlanJsonRoundTrip, ItemOfAnUnknownTypeIsKeptAndWrittenBackUnchanged)
{
    FakePlan source;
    BuildRichPlan(source);
    json written = source.plan->m_SaveDataToJson();
    json& items = written["floors"][1]["rooms"][0]["items"];
    const json unknown = {{"itemType", FakeItemFactory::s_refusedType},
                          {"id", 500},
                          {"roomItemFuture", {{"colour", "teal"}, {"parts", {1, 2, 3}}}}};
    // The item goes between the door and the bay, so its place in the list is tested too: the room
    // must hold three items with the unread one at index 1.
    items.insert(items.begin() + 1, unknown);

    FakePlan target;
    target.plan->m_LoadDataFromJson(written);
    CRoom& kitchen = *target.plan->m_floors[1]->m_rooms[0];
    ASSERT_EQ(kitchen.m_items.size(), 3u);
    EXPECT_NE(dynamic_cast<UnreadRoomItem*>(kitchen.m_items[1].get()), nullptr);
    EXPECT_NE(target.plan->m_loadIssue.find("KnownLoadIssue-ItemKeptUnread-99"), std::string::npos);
    bool logged = false;
    for (const auto& line : target.host.log)
        logged = logged || line.rfind("Couldn't create item during load. Json is:\r\n", 0) == 0;
    EXPECT_TRUE(logged);
    // Its id is taken: new items get higher ones.
    EXPECT_GT(target.plan->m_itemCounter, 500);

    ExpectTextAsTree(*target.plan);
    const json again = target.plan->m_SaveDataToJson();
    EXPECT_EQ(again["floors"][1]["rooms"][0]["items"][1], unknown);
    written.erase("fileVersion");
    json compared = again;
    compared.erase("fileVersion");
    // The written tree already includes the inserted item, so an empty diff shows that its
    // neighbours also kept their content and order.
    EXPECT_EQ(json::diff(written, compared), json::array());
}

// The kitchen's door is told to fail. The saving must go on without it, leaving one item of two,
// and name the problem in the load issue.
TEST(PlanJsonRoundTrip, AnItemThatCannotWriteItselfIsReportedNotWritten)
{
    FakePlan source;
    BuildRichPlan(source);
    auto& items = source.plan->m_floors[1]->m_rooms[0]->m_items;
    // The cast is not checked at run time: it relies on the fixture's factory making FakeRoomItem
    // objects.
    std::static_pointer_cast<FakeRoomItem>(items[0])->failWrite = true;
    ExpectTextAsTree(*source.plan);
    const json written = source.plan->m_SaveDataToJson();
    EXPECT_EQ(written["floors"][1]["rooms"][0]["items"].size(), 1u);
    EXPECT_NE(source.plan->m_loadIssue.find("KnownLoadIssue-ItemNotWritten-"), std::string::npos);
}

// The text writer against the tree writer on values that are written in
// more than one way: escaped and non-ASCII texts, numbers at their limits,
// values that are not finite, and what makes the writing fail (the text
// writer then gives way to the tree writer).
TEST(PlanJsonRoundTrip, TextWriterWritesTheTreeWritersBytes)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Each case changes a freshly built rich plan. A case that leaves out the last member expects
    // the text writer to finish by itself; false means that it must refuse the plan.
    struct Case {
        const char* name;
        std::function<void(FakePlan&)> change;
        bool written = true; // by the text writer itself
    };
    const Case cases[] = {
        {"as built", [](FakePlan&) {}},
        {"texts to escape",
         [](FakePlan& p) {
             // JSON must escape the quote, the backslash and characters below 0x20, but not the
             // slash or 0x7f, so both kinds stand side by side.
             p.plan->m_address = std::string("quote \" back \\ slash / \b\f\n\r\t") + '\x01' + '\x1f' + '\x7f';
             p.plan->m_customSquareAreaGroups = {"", "tab\there"};
             // The characters take two, three and four bytes in UTF-8, and must pass through
             // whole.
             p.plan->m_floors[1]->m_rooms[0]->m_userContents = "Schlo\xc3\x9f \xe2\x80\x93 \xe6\x9d\xb1 \xf0\x9f\x98\x80";
             p.plan->m_floors[1]->m_rooms[0]->m_items[0]->m_description = "\"Door\"\n";
         }},
        {"text that is not UTF-8", [](FakePlan& p) { p.plan->m_town = "Bad \xff\xfe town"; }, false},
        {"item text that is not UTF-8",
         [](FakePlan& p) { p.plan->m_floors[1]->m_rooms[0]->m_items[1]->m_description = std::string(1, '\xc3'); }, false},
        {"numbers at their limits",
         [](FakePlan& p) {
             p.plan->m_zoomLevel = 1e20;
             // Negative zero equals zero when compared as a number, so only the comparison of
             // bytes shows whether its sign was kept.
             p.plan->m_radNorth = -0.0;
             p.plan->m_price = "0";
             CRoom& room = *p.plan->m_floors[0]->m_rooms[0];
             // 5e-324 is the smallest positive double and 1e300 is close to the largest, so short
             // and exponent forms both occur among the points.
             room.m_createdFromPoints = {{0.1, 5e-324}, {-1.5e-7, 123456789.125}, {1e300, -2.0}};
             room.m_createdFromUserSizes = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0};
             room.m_priority = std::numeric_limits<int32_t>::min();
             room.m_colorRoomFill = std::numeric_limits<int32_t>::max();
         }},
        {"values that are not finite",
         [infinity](FakePlan& p) {
             // JSON has no form for NaN or infinity, and the library's dump prints null for them,
             // so the text writer has to do the same.
             p.plan->m_zoomLevel = std::nan("");
             p.plan->m_radNorth = -infinity;
             p.plan->m_floors[0]->m_rooms[0]->m_createdFromPoints = {{infinity, 1.0}};
             p.plan->m_floors[1]->m_rooms[0]->m_items[1]->m_rotate = infinity;
         }},
        {"no floors, rooms or groups",
         [](FakePlan& p) {
             p.plan->m_floors.clear();
             p.plan->m_customSquareAreaGroups.clear();
             p.plan->m_extensions.clear();
             p.plan->m_compass.reset();
         }},
        {"capture data that does not parse",
         [](FakePlan& p) { p.plan->m_floors[0]->m_rooms[0]->m_lidarCaptureData = "{\"frames\": ["; }, false},
        {"capture data of other forms",
         [](FakePlan& p) {
             p.plan->m_floors[0]->m_rooms[0]->m_lidarCaptureData = "null";
             // Parsing drops the spaces, the final zero, the escape and the key order, so dumped
             // again this reads [1,2.5,"é",{"a":[],"b":1}]. Copying the held text into the output
             // would not match.
             p.plan->m_floors[2]->m_rooms[0]->m_lidarCaptureData = " [1, 2.50, \"\\u00e9\", {\"b\": 1, \"a\": [] }] ";
         }},
        {"items that cannot write themselves, in areas, rooms and floors",
         [](FakePlan& p) {
             CRoom& kitchen = *p.plan->m_floors[1]->m_rooms[0];
             std::static_pointer_cast<FakeRoomItem>(kitchen.m_items[0])->failWrite = true;
             std::static_pointer_cast<FakeRoomItem>(kitchen.m_namedAreas[0]->m_hypers[0])->failWrite = true;
             // Null entries are put beside the failing items, since the writers have to agree on
             // both.
             kitchen.m_items.push_back(nullptr);
             kitchen.m_namedAreas[0]->m_hypers.push_back(nullptr);
         }},
        {"document, floor and shape items that cannot write themselves are written as null",
         [](FakePlan& p) {
             // Each call makes a new item, so the four places below do not share one object.
             const auto failing = [&p] {
                 auto item = p.factory.make(nullptr, 23);
                 item->failWrite = true;
                 return item;
             };
             p.plan->m_compass = failing();
             p.plan->m_floors[0]->m_titleItem = failing();
             p.plan->m_floors[1]->m_rooms[0]->m_shapeItem = failing();
             p.plan->m_floors[1]->m_rooms[0]->m_namedAreas[0]->m_titleItem = failing();
         }},
        {"measures with ends, lines or items missing and areas without measures",
         [](FakePlan& p) {
             CRoom& kitchen = *p.plan->m_floors[1]->m_rooms[0];
             Tarvex::Measures& main = *kitchen.m_namedAreas[0]->m_mainMeasures;
             // One line loses its start and the other its end, so each end is tried missing while
             // its partner is still there.
             main.m_lines.m_width->m_from.reset();
             main.m_lines.m_length->m_to.reset();
             main.m_widthItem.reset();
             kitchen.m_namedAreas[0]->m_plusMeasures->m_lines.m_length.reset();
             kitchen.m_namedAreas[0]->m_plusMeasures->m_lengthItem.reset();
             kitchen.m_namedAreas[1]->m_mainMeasures.reset();
             kitchen.m_namedAreas[1]->m_plusMeasures.reset();
             kitchen.m_namedAreas[1]->m_titleItem.reset();
             kitchen.m_currentNamedArea = nullptr;
         }},
        {"walls with empty sections, free walls whose item is gone, no main wall or current floor",
         [](FakePlan& p) {
             CRoom& kitchen = *p.plan->m_floors[1]->m_rooms[0];
             kitchen.m_walls[0]->m_sections.push_back(nullptr);
             kitchen.m_walls[2]->m_sections.clear();
             kitchen.m_extraWalls[0]->m_attachedTo.reset();
             // With the item gone only its id is left, here the lowest 32-bit value. It is written
             // as a subtraction because 2147483648 does not fit an int.
             kitchen.m_extraWalls[0]->m_attachedToItemId = -2147483647 - 1;
             kitchen.m_mainWall.reset();
             p.plan->m_floors[0]->m_rooms.clear();
             p.plan->m_floors[1]->m_sides.clear();
             p.plan->m_currentFloor.reset();
             p.plan->m_extensions[-3] = {};
         }},
        {"floors whose meshes write nothing", [](FakePlan& p) { p.meshes.writes = false; }},
        {"kept item JSON and capture data with unusual keys and number forms",
         [](FakePlan& p) {
             // In a raw string the backslashes reach the JSON parser, which decodes the escapes.
             // The numbers include the largest unsigned and the smallest signed 64-bit integer,
             // and forms that change when printed, such as 1E2, which is dumped as 100.0.
             const char* const kept = R"({"itemType": 99, "id": 600, "": 0, "Z": -0.0, "_": 1E2, "a\"b": 1.0,
                 "\u00e9": 18446744073709551615, "z": -9223372036854775808, "\u0001": 9223372036854775807,
                 "nested": {"b": [], "a": {}, "A": [0.1, 5e-324, 1.7976931348623157e308, -1e-7, 12345678901234567890]},
                 "text": "\u0000\u001f\u007f\u2028\ud83d\ude00/"})";
             json written = p.plan->m_SaveDataToJson();
             written["floors"][1]["rooms"][0]["items"].push_back(json::parse(kept));
             written["floors"][1]["rooms"][0]["lidarCaptureData"] = json::parse(kept);
             // The plan reads its own saving with the odd item and data put in, so the item
             // becomes a kept unread one. The text for the top floor is set after this, as the
             // load replaces the floors.
             p.plan->m_LoadDataFromJson(written);
             p.plan->m_floors[2]->m_rooms[0]->m_lidarCaptureData =
                 R"([-0.0, 1E+2, 18446744073709551615, -9223372036854775808, 1.50, "\u00e9\t", {"\u00e9": 1, "z": 2, "Z": 3}])";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlan source;
        BuildRichPlan(source);
        c.change(source);
        ExpectTextAsTree(*source.plan);
        std::string text;
        Tarvex::plan_json::WriteProblems problems;
        // The text writer is called directly, because the plan's own text saving falls back on the
        // tree writer and would hide a refusal.
        EXPECT_EQ(Tarvex::plan_json::WritePlanText(*source.plan, text, problems), c.written);
        if (c.written) {
            EXPECT_EQ(text, source.plan->m_SaveDataToJson().dump()) << source.plan->m_loadIssue;
        }
    }
}

namespace {

// Meshes that fail to write on the floors it is told.
class ThrowingMeshService : public FakeMeshService {
public:
    // The number of meshes that may still be written before each further one throws.
    int writesLeft = 0;

    nlohmann::json m_WriteMeshJson(const Tarvex::mesh::Mesh& mesh) override
    {
        // The count drops on every call, also below zero. Starting from 1, the first mesh is
        // written and the second and all later ones throw.
        if (writesLeft-- <= 0)
            throw std::runtime_error("mesh cannot be written");
        return FakeMeshService::m_WriteMeshJson(mesh);
    }
};

} // namespace

// A mesh that fails is reported after the problems of its floor's items,
// and before those of the next floor, as the tree writer reports it.
TEST(PlanJsonRoundTrip, TextWriterReportsMeshProblemsInTheTreeWritersOrder)
{
    // The plan has three floors, so with 0, 1 or 2 meshes allowed at least one still fails, which
    // the last check of the loop counts on.
    for (const int written : {0, 1, 2}) {
        SCOPED_TRACE(written);
        // The plan is given the address of the service, so the service is declared first and
        // outlives it.
        ThrowingMeshService meshes;
        FakePlan source(&meshes);
        BuildRichPlan(source);
        for (const auto& floor : source.plan->m_floors)
            if (!floor->m_mesh)
                floor->m_mesh = FakeMeshService::emptyMesh();
        // Failing items on the ground floor and in the basement put item problems between the mesh
        // problems, so a writer that reported all meshes at the end would give another order.
        std::static_pointer_cast<FakeRoomItem>(source.plan->m_floors[1]->m_rooms[0]->m_items[0])->failWrite = true;
        source.addItem(*source.plan->m_floors[0]->m_rooms[0], 6, 300)->failWrite = true;
        // Each writing of the plan starts with the same meshes written.
        meshes.writesLeft = written;
        source.plan->m_AddLoadIssue("", 0);
        const std::string tree = source.plan->m_SaveDataToJson().dump();
        // The issues are copied now, because the second writing works on the same plan and changes
        // them.
        const std::string treeIssues = source.plan->m_loadIssue;
        meshes.writesLeft = written;
        // The same call comes before both writings, so that the two lists of issues start alike
        // and can be compared as whole texts.
        source.plan->m_AddLoadIssue("", 0);
        EXPECT_EQ(source.plan->m_SaveDataToText(), tree);
        EXPECT_EQ(source.plan->m_loadIssue, treeIssues);
        EXPECT_NE(treeIssues.find("KnownLoadIssue-MeshNotWritten"), std::string::npos);
    }
}

TEST(PlanJsonRoundTrip, PackedPlanIsReadBackFromBase64)
{
    FakePlan source;
    BuildRichPlan(source);
    const json written = source.plan->m_SaveDataToJson();
    // The packed form is the JSON text, compressed and then put in Base64; reading undoes the
    // steps in reverse order.
    const std::string packed = Base64EncodeString(CompressString(written.dump()));
    EXPECT_EQ(CQVRData::getJsonFromBase64(packed), written);
}

// The texts fail at different steps: the first is not Base64, the second decodes but does not
// decompress, and the third decompresses to JSON that is cut off. In each case the caller gets a
// null value and no exception.
TEST(PlanJsonRoundTrip, PackedFormsThatFailGiveNull)
{
    const std::string notZlib = Base64EncodeString("plain text");
    const std::string notJson = Base64EncodeString(CompressString("{\"floors\": ["));
    for (const std::string& text : {std::string("!!not base64!!"), notZlib, notJson, std::string()})
        EXPECT_TRUE(CQVRData::getJsonFromBase64(text).is_null()) << text;
}
