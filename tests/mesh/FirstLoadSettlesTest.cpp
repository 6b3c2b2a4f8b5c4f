// A plan read and written, then read and written again, gives the same text:
// the after-load steps of the first read leave the rooms and the floor mesh
// as every later read will.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealPlanServices.h"

namespace tarvex_test {
namespace {

using nlohmann::json;

json WithoutMeshes(json plan)
{
    for (auto& floor : plan["floors"])
        floor.erase("mesh");
    return plan;
}

// The plan read into a plan with real meshes and written again.
json ReadAndWrite(const json& text)
{
    RealMeshPlan target;
    target.plan->m_LoadDataFromJson(text);
    EXPECT_EQ(CheckMeshInvariants(*target.plan->m_floors.front()->m_mesh), "");
    return target.plan->m_SaveDataToJson();
}

// The plan, with the mesh its first read builds stored in it when asked, read
// and written twice: the first written text, which the second must equal.
json FirstOfTwoReads(json start, bool storedMesh, const std::string& name)
{
    if (storedMesh)
        start["floors"][0]["mesh"] = ReadAndWrite(start)["floors"][0]["mesh"];
    const json first = ReadAndWrite(start);
    const json second = ReadAndWrite(first);
    EXPECT_EQ(json::diff(first, second), json::array()) << name;
    EXPECT_EQ(first.dump(), second.dump()) << name;
    return first;
}

// Rooms of five corners whose short middle wall lies between two corners
// that turn by a few degrees, with a window on it; built without a stored
// mesh, the coordinate alignment moves both ends of the wall's edge onto one
// point.
TEST(FirstLoadSettles, AShortWallBetweenSlightTurnsReadsAsItWillReadAgain)
{
    const std::vector<std::vector<CMPoint>> rooms = {
        {{0, 0}, {36, 511}, {36, 535}, {-7, 1385}, {-2310, 2464}},
        {{0, 0}, {292, -485}, {301, -503}, {607, -1014}, {4499, -335}},
        {{0, 0}, {3471, -865}, {3499, -875}, {4170, -1179}, {5127, 667}},
    };
    for (const auto& corners : rooms) {
        PlanFixture source;
        auto room = source.addRoom(corners);
        source.addItem(*room, 0, 10)->m_wall = room->m_walls[1];
        const json first = ReadAndWrite(WithoutMeshes(source.plan->m_SaveDataToJson()));
        const json second = ReadAndWrite(first);
        EXPECT_EQ(json::diff(first, second), json::array()) << corners[1].m_x;
        EXPECT_EQ(first.dump(), second.dump());
        // The wall left without a side in the mesh goes on the first read.
        EXPECT_LT(first["floors"][0]["rooms"][0]["walls"].size(), corners.size());
    }
}

// Rooms whose top side turns twice by a few degrees, stored without wall
// sections (as a plan written elsewhere may be), with a window on a wall
// between the turns. The mesh joins sides that differ in direction by less
// than five degrees into one, so that wall has no side of its own: it goes
// on the first read, as every later read would take it, whether the mesh is
// built from the rooms or stored, and the window moves to the wall the joined
// side is given instead of going with it. So does an item of a type code the
// item factory makes nothing of, kept as read: its "wallId" names the wall it
// moved to, not the wall that went.
TEST(FirstLoadSettles, AWallJoinedIntoItsNeighboursSideGoesOnTheFirstReadWithItsItemsKept)
{
    struct Case {
        std::vector<CMPoint> corners;
        std::size_t window;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {2802, 0}, {5099, -241}, {6093, -310}, {6093, 1666}, {0, 1666}}, 2},
        {{{0, 0}, {875, 0}, {2520, -115}, {4893, -32}, {4893, 8993}, {0, 8993}}, 1},
        {{{0, 0}, {875, 0}, {2520, -115}, {4893, -32}, {4893, 8993}, {0, 8993}}, 2},
    };
    for (const Case& c : cases)
        for (const bool stored : {false, true})
            for (const bool unknownType : {false, true}) {
                const std::string name = std::to_string(c.corners[1].m_x) + (unknownType ? " unknown item" : " window")
                    + " on " + std::to_string(c.window) + (stored ? " stored mesh" : " built mesh");
                PlanFixture source;
                auto room = source.addRoom(c.corners);
                auto window = source.addItem(*room, 0, 0);
                window->m_wall = room->m_walls[c.window];
                window->m_onSide = room->m_walls[c.window]->m_GetLength() / 2;
                json start = WithoutMeshes(source.plan->m_SaveDataToJson());
                for (auto& wall : start["floors"][0]["rooms"][0]["walls"])
                    wall.erase("sections");
                json& kind = start["floors"][0]["rooms"][0]["items"][0]["itemType"];
                if (unknownType)
                    kind = FakeItemFactory::s_refusedType;
                const json storedKind = kind;
                const json first = FirstOfTwoReads(start, stored, name);
                const json& read = first["floors"][0]["rooms"][0];
                EXPECT_LT(read["walls"].size(), c.corners.size()) << name;
                ASSERT_EQ(read["items"].size(), 1u) << name;
                // On a wall of the room, within the joined side.
                const json& item = read["items"][0];
                EXPECT_EQ(item["itemType"], storedKind) << name;
                bool onAWall = false;
                for (const auto& wall : read["walls"])
                    if (wall["id"] == item["wallId"]) {
                        onAWall = true;
                        EXPECT_EQ(wall["corner"]["y"].get<int32_t>() < 100 && wall["vector"]["x"].get<int32_t>() > 0,
                                  true)
                            << name;
                        EXPECT_GT(item["onSide"].get<int32_t>(), 0) << name;
                        EXPECT_LT(item["onSide"].get<int32_t>(), wall["vector"]["x"].get<int32_t>()) << name;
                    }
                EXPECT_TRUE(onAWall) << name;
            }
}

// A tall room whose right wall is shared with a short room along part of
// its length only, stored with one section of custom thickness: the edge
// along the shared part runs on straight into the outside part, so its
// custom thickness is cleared after the load. The walls stand where those
// cleared offsets place them already on the first read, with the floor mesh
// stored or built from the rooms.
TEST(FirstLoadSettles, APartlySharedWallStandsWhereItsClearedThicknessPlacesIt)
{
    struct Case {
        int32_t internal;
        int32_t shortRoomLeft;
        int32_t sectionEnd;
    };
    for (const Case& c : {Case{100, 4993, 4370}, Case{67, 4960, 4370}, Case{100, 4993, 9000}})
        for (const bool stored : {false, true}) {
            const std::string name = std::to_string(c.internal) + " " + std::to_string(c.sectionEnd)
                + (stored ? " stored mesh" : " built mesh");
            PlanFixture source;
            source.plan->m_settings.thicknesses.internal = c.internal;
            source.addRoom({{0, 0}, {875, 0}, {2520, -115}, {4893, -32}, {4893, 8993}, {0, 8993}});
            source.addRectangle(c.shortRoomLeft, 0, 3833, 2073);
            json start = WithoutMeshes(source.plan->m_SaveDataToJson());
            start["floors"][0]["rooms"][0]["walls"][3]["sections"]
                = json::array({json{{"start", 0}, {"end", c.sectionEnd}, {"customThickness", 150}, {"wallType", 0}}});
            FirstOfTwoReads(start, stored, name);
        }
}

// Rooms of a floor, one whose top side turns by a few degrees twice between
// two neighbours, with odd standard thicknesses and single sections of
// custom thickness on some walls, the other walls stored without sections:
// the built mesh has an edge a few units off the horizontal (its y extent
// under 50 units). Such an edge is a side like any other: the rooms follow
// their faces on the first read as on every later one, with the mesh built
// or stored.
TEST(FirstLoadSettles, RoomsWithSlightTurnsFollowTheirFacesOnTheFirstRead)
{
    struct Wall {
        CMPoint corner;
        int32_t sectionEnd; // 0: stored without sections
        int32_t customThickness;
    };
    struct Floor {
        const char* name;
        StandardThicknesses thicknesses;
        std::vector<std::vector<Wall>> rooms;
    };
    const std::vector<Floor> floors = {
        {"edge off the axis",
         {61, 241},
         {{{{0, 500}, 4220, 150}, {{1746, 500}, 0, 0}, {{2619, 5942}, 0, 0}, {{1746, 11385}, 1629, 0},
           {{0, 11385}, 4653, 0}, {{-873, 5942}, 0, 0}},
          {{{2680, 0}, 0, 0}, {{10652, 0}, 0, 0}, {{10652, 3697}, 0, 0}, {{2680, 3697}, 0, 0}},
          {{{10713, 500}, 0, 0}, {{11552, 500}, 4906, 150}, {{12257, 475}, 2713, 0}, {{14043, 224}, 3630, 150},
           {{14043, 3708}, 0, 0}, {{10713, 3708}, 1090, 150}}}},
    };
    for (const Floor& floor : floors)
        for (const bool stored : {false, true}) {
            const std::string name = std::string(floor.name) + (stored ? ", stored mesh" : ", built mesh");
            PlanFixture source;
            source.plan->m_settings.thicknesses = floor.thicknesses;
            for (const auto& walls : floor.rooms) {
                std::vector<CMPoint> corners;
                for (const Wall& wall : walls)
                    corners.push_back(wall.corner);
                source.addRoom(corners);
            }
            json start = WithoutMeshes(source.plan->m_SaveDataToJson());
            for (std::size_t r = 0; r < floor.rooms.size(); ++r)
                for (std::size_t w = 0; w < floor.rooms[r].size(); ++w) {
                    json& wall = start["floors"][0]["rooms"][r]["walls"][w];
                    const Wall& made = floor.rooms[r][w];
                    if (made.sectionEnd == 0)
                        wall.erase("sections");
                    else
                        wall["sections"] = json::array({json{{"start", 0},
                                                             {"end", made.sectionEnd},
                                                             {"customThickness", made.customThickness},
                                                             {"wallType", 0}}});
                }
            FirstOfTwoReads(start, stored, name);
        }
}

// Generated plans with rooms whose corners turn by a few degrees, as the
// seeded round-trip test made them (every shape of the generator): one
// where a wall stored without sections lies beside such a room's face, whose
// edges are matched to the walls as every later read matches them once each
// wall has a section; one with items on walls joined into a neighbour's side
// that are not drawn on their wall, which move with the other items; one
// whose stored mesh has two edges in a row that find no wall by direction,
// where a wall holding a measure point kept its id (1453); one with a note on
// a wall joined into the side of the wall after it (2289); two whose rooms
// search their sections against their neighbours' walls as they stand on
// the mesh, keeping the wall types (3420, 1044); and one whose walls turn by
// a degree and a half at a corner, each edge there finding its own wall
// (2903); and two whose stored meshes join sides whose walls turn by six
// degrees or more, a corner having been built onto a neighbouring room's
// (4222, 5630): the read follows the stored faces, as the check allows.
TEST(FirstLoadSettles, GeneratedPlansWithSlightTurnsReadAsTheyWereWritten)
{
    const Tarvex::test_support::PlanShapes shapes = Tarvex::test_support::PlanShapes::All();
    for (const uint32_t seed : {16u, 24u, 1453u, 2289u, 3420u, 1044u, 2903u, 4222u, 5630u}) {
        json plan = Tarvex::test_support::GeneratePlanJson(seed, shapes);
        if (seed % 3 != 0) {
            StoreBuiltMeshes(plan);
            Tarvex::test_support::AddStoredMeshData(plan, seed, shapes);
        }
        RealPlanServices real;
        const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(plan, real.services);
        EXPECT_TRUE(outcome.loaded) << seed;
        EXPECT_EQ(outcome.failure, "") << seed;
    }
}

// Two rooms side by side and one across both, with custom thicknesses; an
// outside edge of the first room is split in the mesh while its wall keeps
// one section, and the stored offsets of the pieces are ones the sections do
// not stand for.
TEST(FirstLoadSettles, StoredOffsetsTakeTheFormTheirSectionsGive)
{
    struct Case {
        int32_t internal;
        const char* key;
        double value;
    };
    for (const Case& c : {Case{100, "int", 50.0}, Case{100, "int", 100.0}, Case{101, "ext", 100.0},
                          Case{101, "int", 37.3}, Case{100, "ext", 0.0}}) {
        RealMeshPlan source;
        source.plan->m_settings.thicknesses.internal = c.internal;
        auto left = source.rectangle(0, 0, 3000, 2000);
        source.rectangle(3100, 0, 2000, 2000);
        auto wide = source.rectangle(0, 2100, 5100, 1500);
        source.build();
        left->m_walls[1]->m_sections.front()->m_SetCustomThickness(160);
        left->m_walls[0]->m_sections.front()->m_SetCustomThickness(300);
        wide->m_walls[2]->m_sections.front()->m_SetCustomThickness(250);
        source.floor->m_RebuildMesh();
        auto outside = left->m_walls[0]->m_GetMeshEdgeAt(1000);
        auto piece = source.mesh().m_SplitEdgeAtPoint(*outside, outside->m_GetStartPoint() + outside->m_GetVector() * 0.5);
        json start = source.plan->m_SaveDataToJson();
        const std::size_t at = source.mesh().m_IndexOfEdge(piece.get());
        start["floors"][0]["mesh"]["edges"][at][c.key] = c.value;

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        const std::string name = std::to_string(c.internal) + " " + c.key;
        EXPECT_EQ(json::diff(first, second), json::array()) << name;
        EXPECT_EQ(first.dump(), second.dump()) << name;
        // An outside edge has no inner offset of its own.
        for (const auto& edge : first["floors"][0]["mesh"]["edges"])
            if (!edge.contains("opp")) {
                EXPECT_EQ(edge["int"].get<double>(), 0.0) << name;
            }
    }
}

// Rooms whose walls run to the edge of the plan's coordinate range: the
// crossings of their wall lines lie beyond the range the line geometry holds,
// so they stay without a face rather than being moved onto held crossings.
TEST(FirstLoadSettles, RoomsAtTheCoordinateLimitKeepTheirCorners)
{
    const int32_t far = 100000000;
    const std::vector<std::vector<CMPoint>> rooms = {
        {{-far, 0}, {far, 0}, {far, 3000}, {-far, 3000}},
        {{-far, -far}, {far, far}, {-far, far}},
    };
    for (const auto& corners : rooms) {
        PlanFixture source;
        source.addRoom(corners);
        source.addRectangle(0, 5000, 4000, 3000);
        const json start = WithoutMeshes(source.plan->m_SaveDataToJson());
        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        EXPECT_EQ(first.dump(), second.dump()) << corners.size();
        EXPECT_EQ(first["floors"][0]["rooms"][0]["walls"], start["floors"][0]["rooms"][0]["walls"]) << corners.size();
        // The room beside it is meshed as always.
        EXPECT_EQ(first["floors"][0]["mesh"]["faces"].size(), 1u) << corners.size();
    }
}

// A room whose first wall turns by a few degrees into the second: the mesh
// makes one side of both, which the first wall takes, and the second goes
// on the first read. The item on it moves along the joined side as before,
// and so does the measure point attached to it: it names the joined side's
// wall instead of none, on the first read as on the second.
TEST(FirstLoadSettles, AMeasurePointOnAWallJoinedIntoItsNeighboursSideMovesWithTheItems)
{
    PlanFixture source;
    source.plan->m_settings.thicknesses = StandardThicknesses{63, 265};
    auto room = source.addRoom({{-5261, 0}, {-3132, 0}, {-2068, 74}, {36, 445}, {36, 9327}, {-5261, 9327}});
    source.addItem(*room, 0, 500)->m_wall = room->m_walls[1];
    json start = WithoutMeshes(source.plan->m_SaveDataToJson());
    json& stored = start["floors"][0]["rooms"][0];
    const json point = {{"isModified", 1}, {"measurePoint", {{"x", -2600}, {"y", 37}}}, {"type", 2},
                        {"wallId", stored["walls"][1]["id"]}};
    json area = {{"titleItem", {{"absAnchor", {{"x", -2000}, {"y", 4000}}}}},
                 {"mainMeasures", {{"mlLength", {{"from", point}, {"to", point}}}}}};
    for (const char* size : {"widthItem", "lengthItem", "plusWidthItem", "plusLengthItem"})
        area[size] = {{"itemType", 21}, {"subType", 18}};
    stored["namedAreas"] = json::array({area});

    const json first = FirstOfTwoReads(start, false, "built mesh");
    const json& read = first["floors"][0]["rooms"][0];
    ASSERT_EQ(read["walls"].size(), 5u);
    const json& joined = read["walls"][0];
    EXPECT_EQ(joined["id"], stored["walls"][0]["id"]);
    ASSERT_EQ(read["items"].size(), 1u);
    EXPECT_EQ(read["items"][0]["wallId"], joined["id"]);
    EXPECT_NEAR(read["items"][0]["onSide"].get<int32_t>(), 2129 + 500, 5);
    const json& line = read["namedAreas"][0]["mainMeasures"]["mlLength"];
    for (const char* end : {"from", "to"})
        EXPECT_EQ(line[end].value("wallId", -1), joined["id"].get<int32_t>()) << end;
}

// A room stored with its mesh, two of whose walls in a row were then turned
// by a degree or two (their corner between them moved): no edge of the
// stored mesh finds either wall by its direction, so the edges are given
// the walls that follow the wall before them, each wall once. The walls keep
// their ids, and with them the items and measure points that name them.
TEST(FirstLoadSettles, TwoWallsInARowThatNoEdgeFoundKeepTheirIds)
{
    for (const int32_t moved : {60, -60, 90}) {
        const std::string name = std::to_string(moved);
        PlanFixture source;
        auto room = source.addRoom({{0, 0}, {4000, 0}, {6000, -300}, {8000, -300}, {8000, 5000}, {0, 5000}});
        source.addItem(*room, 0, 500)->m_wall = room->m_walls[1];
        json start = ReadAndWrite(WithoutMeshes(source.plan->m_SaveDataToJson()));
        json& walls = start["floors"][0]["rooms"][0]["walls"];
        ASSERT_EQ(walls.size(), 6u) << name;
        walls[2]["corner"]["y"] = walls[2]["corner"]["y"].get<int32_t>() + moved;
        walls[1]["vector"]["y"] = walls[1]["vector"]["y"].get<int32_t>() + moved;
        walls[2]["vector"]["y"] = walls[2]["vector"]["y"].get<int32_t>() - moved;
        std::vector<int32_t> ids;
        for (const auto& wall : walls)
            ids.push_back(wall["id"]);

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        EXPECT_EQ(json::diff(first, second), json::array()) << name;
        std::vector<int32_t> read;
        for (const auto& wall : first["floors"][0]["rooms"][0]["walls"])
            read.push_back(wall["id"]);
        EXPECT_EQ(read, ids) << name;
        EXPECT_EQ(first["floors"][0]["rooms"][0]["items"][0]["wallId"], ids[1]) << name;
    }
}

// Two rooms a little apart, the taller one's shared wall with a custom
// thickness that the build lines the shared edge up with; the wall goes on
// past the other room, so the thickness covers part of a straight side only
// and is cleared. The wall stands where the standard thickness puts it from
// the first read on, not where the cleared thickness did.
TEST(FirstLoadSettles, APartialCustomThicknessIsClearedBeforeTheWallsArePlaced)
{
    struct Case {
        int32_t gap;
        int32_t thickness;
    };
    for (const Case& c : {Case{77, 150}, Case{91, 150}, Case{100, 300}, Case{60, 40}}) {
        PlanFixture source;
        source.addRectangle(0, 1000, 2678, 8838);
        source.addRectangle(2678 + c.gap, 0, 2056, 7510);
        json start = WithoutMeshes(source.plan->m_SaveDataToJson());
        start["floors"][0]["rooms"][0]["walls"][1]["sections"]
            = json::array({json{{"start", 0}, {"end", 8838}, {"customThickness", c.thickness}}});

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        const std::string name = std::to_string(c.gap) + " " + std::to_string(c.thickness);
        EXPECT_EQ(json::diff(first, second), json::array()) << name;
        EXPECT_EQ(first.dump(), second.dump()) << name;
        // The shared wall is straight and stands off the mesh's shared edge
        // by half the standard internal thickness.
        const json& wall = first["floors"][0]["rooms"][0]["walls"][1];
        EXPECT_EQ(wall["vector"]["x"], 0) << name;
        for (const auto& section : wall["sections"])
            EXPECT_EQ(section["customThickness"], 0) << name;
    }
}

// Stored offsets that stand for the external thickness (an outer offset of
// 250 or 250.4 outside with standard thicknesses 101 and 301 rounds to 301;
// an inner offset of 150.5 beside another room is 301) give the edge the
// standard offsets: the sections, stored without their walls here so that
// the offsets are not taken from them, read them as no custom thickness on
// the first read, as the second read does.
TEST(FirstLoadSettles, OffsetsOfTheExternalThicknessReadAsNoCustomThickness)
{
    struct Case {
        const char* key;
        double value;
        bool shared;
    };
    for (const Case& c : {Case{"ext", 250.0, false}, Case{"int", 150.5, true}, Case{"ext", 250.4, false}}) {
        RealMeshPlan source;
        source.plan->m_settings.thicknesses = StandardThicknesses{101, 301};
        source.rectangle(0, 0, 3000, 2000);
        source.rectangle(3101, 0, 2000, 2000);
        source.build();
        json start = source.plan->m_SaveDataToJson();
        for (auto& room : start["floors"][0]["rooms"])
            for (auto& wall : room["walls"])
                wall.erase("sections");
        json& edges = start["floors"][0]["mesh"]["edges"];
        for (auto& edge : edges)
            if (edge.contains("opp") == c.shared) {
                edge[c.key] = c.value;
                if (c.shared)
                    edges[edge["opp"].get<std::size_t>()][c.key] = c.value;
                break;
            }

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        const std::string name = std::string(c.key) + " " + std::to_string(c.value);
        EXPECT_EQ(json::diff(first, second), json::array()) << name;
        EXPECT_EQ(first.dump(), second.dump()) << name;
        for (const auto& room : first["floors"][0]["rooms"])
            for (const auto& wall : room["walls"])
                for (const auto& section : wall["sections"])
                    EXPECT_EQ(section["customThickness"], 0) << name;
    }
}

// An outside wall whose edge is split 120 from its start: the short piece
// probes 200 along, into the section of the piece after it, which the
// longer piece then keeps. The short piece's stored outer offset is what its
// own section is made from, whether or not the file gave the wall sections.
TEST(FirstLoadSettles, AShortEdgeKeepsItsStoredOffsetsWhenALongerEdgeTakesTheSectionItProbed)
{
    for (const bool withSections : {true, false}) {
        RealMeshPlan source;
        auto room = source.rectangle(0, 0, 3000, 2000);
        source.rectangle(0, 2100, 3000, 1500);
        source.build();
        auto outside = room->m_walls[0]->m_GetMeshEdgeAt(1000);
        const CRealPoint along = outside->m_GetVector() * (120.0 / outside->m_GetLength());
        source.mesh().m_SplitEdgeAtPoint(*outside, outside->m_GetStartPoint() + along);
        json start = source.plan->m_SaveDataToJson();
        const std::size_t at = source.mesh().m_IndexOfEdge(outside.get());
        start["floors"][0]["mesh"]["edges"][at]["ext"] = 100.0;
        if (!withSections)
            start["floors"][0]["rooms"][0]["walls"][0].erase("sections");

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        EXPECT_EQ(json::diff(first, second), json::array()) << withSections;
        EXPECT_EQ(first.dump(), second.dump()) << withSections;
        EXPECT_EQ(first["floors"][0]["mesh"]["edges"][at]["ext"], 100.0) << withSections;
        EXPECT_EQ(first["floors"][0]["rooms"][0]["walls"][0]["sections"][0]["customThickness"], 150) << withSections;
    }
}

// Two rooms side by side whose walls along the shared wall were given
// different custom thicknesses (one room's wall 150, the other's none), read
// without and with a stored mesh: both sides take the custom thickness on the
// first read and the walls on both sides stand by it, as on the second read.
TEST(FirstLoadSettles, BothSidesOfASharedWallTakeOneThickness)
{
    for (const bool storedMesh : {false, true}) {
        RealMeshPlan source;
        source.rectangle(0, 0, 2418, 7352);
        source.rectangle(2507, 0, 8586, storedMesh ? 7352 : 7281);
        source.build();
        json start = source.plan->m_SaveDataToJson();
        if (!storedMesh)
            start = WithoutMeshes(start);
        json& rooms = start["floors"][0]["rooms"];
        rooms[0]["walls"][1]["sections"]
            = json::array({json{{"start", 0}, {"end", 7352}, {"customThickness", 150}, {"wallType", 0}}});
        for (auto& section : rooms[1]["walls"][3]["sections"])
            section["customThickness"] = 0;

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        EXPECT_EQ(json::diff(first, second), json::array()) << storedMesh;
        EXPECT_EQ(first.dump(), second.dump()) << storedMesh;
        for (const auto& [room, wall] : {std::pair{0, 1}, std::pair{1, 3}})
            EXPECT_EQ(first["floors"][0]["rooms"][room]["walls"][wall]["sections"][0]["customThickness"], 150)
                << storedMesh << " " << room;
    }
}

// A room of two walls cannot stand and is taken out while the plan is read;
// the floor's mesh is made again without it, and the rooms left settle on
// that mesh on the first read as they will on the second (with an odd
// standard thickness the walls stand half a unit off the built mesh's
// corners, which the settling rounds).
TEST(FirstLoadSettles, RoomsSettleOnTheMeshMadeAfterARoomThatCannotStandWentOut)
{
    for (const bool storedMesh : {false, true}) {
        RealMeshPlan source;
        source.plan->m_settings.thicknesses.internal = 77;
        source.rectangle(0, 1000, 2678, 8838);
        source.build();
        source.addRoom(*source.floor, {{2755, 0}, {4811, 0}, {4811, 7510}});
        json start = source.plan->m_SaveDataToJson();
        if (!storedMesh)
            start = WithoutMeshes(start);
        ASSERT_EQ(start["floors"][0]["rooms"].size(), 2u);
        start["floors"][0]["rooms"][1]["walls"].erase(2);

        const json first = ReadAndWrite(start);
        const json second = ReadAndWrite(first);
        EXPECT_EQ(first["floors"][0]["rooms"].size(), 1u) << storedMesh;
        EXPECT_EQ(json::diff(first, second), json::array()) << storedMesh;
    }
}

// A room of six corners whose pointed end reaches into the room beside it:
// the faces of the built mesh fold back, so the rooms cannot follow it, and a
// stored mesh of that shape is built again from the rooms when it is read.
// The first read builds it again from the rooms as its first build left them,
// as the second read will, and writes that mesh.
TEST(FirstLoadSettles, OverlappingRoomsWriteTheMeshTheNextReadBuilds)
{
    PlanFixture source;
    source.plan->m_settings.thicknesses.internal = 65;
    source.addRectangle(-20000, 19500, 7800, 5635);
    source.addRoom({{-12135, 19500}, {-3463, 19500}, {873, 20320}, {-3463, 21140}, {-12135, 21140}, {-16471, 20320}});
    const json first = ReadAndWrite(WithoutMeshes(source.plan->m_SaveDataToJson()));
    const json second = ReadAndWrite(first);
    EXPECT_EQ(json::diff(first, second), json::array());
    EXPECT_EQ(first["floors"][0]["rooms"].size(), 2u);
}

// Two rooms side by side whose top sides turn twice by a few degrees; the
// shared wall's top ends higher on the left room than the right room's
// corner, so the first mesh built from the rooms folds back there and is
// built again. The next read links that second mesh and the rooms follow
// it (the turning walls join into one side), so the first read moves the
// rooms onto it too, keeping both rooms and the item on a joined wall.
TEST(FirstLoadSettles, RoomsFollowTheMeshBuiltAgainAfterAFoldBack)
{
    PlanFixture source;
    source.plan->m_settings.thicknesses.internal = 99;
    source.plan->m_settings.thicknesses.external = 205;
    auto left = source.addRoom(
        {{-20000, 20000}, {-17093, 20000}, {-15732, 19929}, {-14295, 19904}, {-14295, 28125}, {-20000, 28125}});
    source.addRoom(
        {{-14196, 20000}, {-12832, 20000}, {-10679, 19887}, {-9690, 19748}, {-9690, 22593}, {-14196, 22593}});
    source.addItem(*left, 0, 600)->m_wall = left->m_walls[1];
    const json first = ReadAndWrite(WithoutMeshes(source.plan->m_SaveDataToJson()));
    const json second = ReadAndWrite(first);
    EXPECT_EQ(json::diff(first, second), json::array());
    const json& rooms = first["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_LT(rooms[0]["walls"].size(), 6u);
    EXPECT_EQ(rooms[0]["items"].size(), 1u);
}

} // namespace
} // namespace tarvex_test
