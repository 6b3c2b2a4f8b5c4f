#include "persistence/ArchivePlan.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/ItemDrawTransform.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasurePoint.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/Perimeter.h"
#include "model/items/CRoomItem.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/json/PlanJson.h"
#include "persistence/ArchiveReaders.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ArchivePlanWriter.h"
#include "tests/support/PlanGenerator.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/RealPlanServices.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace {

using tarvex_test::ArchiveBytes;
using tarvex_test::ArchiveWriteOptions;
using tarvex_test::WriteArchivePlan;

// A document with the editor's item classes and the mesh geometry's service,
// as the editor opens plans into.
struct Document {
    tarvex_test::WallItemsAndCompassFactory items;
    tarvex_test::RealItemHost host;
    Tarvex::PlanItemFactoryForItems factory{&items, nullptr};
    Tarvex::mesh::MeshService meshes;
    Tarvex::ModelServices services;
    std::shared_ptr<CQVRData> plan;

    Document()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
        plan = std::make_shared<CQVRData>(services);
    }

    std::string Open(const std::string& bytes, bool repairCheck = false)
    {
        CXMemFile file(bytes);
        CXArchive archive(&file);
        return Tarvex::LoadPlanFromArchive(*plan, archive, "/plans/old.qvr", repairCheck, false);
    }
    std::string Json() { return plan->m_SaveDataToJson().dump(); }
    // The problems a failed load showed, for failure messages.
    std::string Problems() const
    {
        std::string text;
        for (const std::string& hook : host.loadHooks)
            text += hook + "\n";
        return text;
    }
};

// The two-room plan, read from its JSON into a document.
std::unique_ptr<Document> TwoRoomSource()
{
    auto source = std::make_unique<Document>();
    // Its mesh is the fake service's; the document builds its own.
    nlohmann::json plan = tarvex_test::TwoRoomPlanJson();
    for (auto& floor : plan["floors"])
        floor.erase("mesh");
    source->plan->m_LoadDataFromJson(plan);
    return source;
}

std::unique_ptr<Document> GeneratedSource(uint32_t seed)
{
    auto source = std::make_unique<Document>();
    source->plan->m_LoadDataFromJson(Tarvex::test_support::GeneratePlanJson(seed));
    return source;
}

std::size_t CountRooms(const CQVRData& plan)
{
    std::size_t rooms = 0;
    for (const auto& floor : plan.m_floors)
        rooms += floor->m_rooms.size();
    return rooms;
}

std::size_t CountItems(const CQVRData& plan)
{
    std::size_t items = 0;
    for (const auto& floor : plan.m_floors)
        for (const auto& room : floor->m_rooms)
            items += room->m_items.size();
    return items;
}

// A plan that opens writes JSON that reads back and writes the same text.
void ExpectJsonRoundTrip(Document& document)
{
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*document.plan), "");
    const std::string written = document.Json();
    Document again;
    ASSERT_NO_THROW(again.plan->m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(written)));
    const std::string rewritten = again.Json();
    if (rewritten != written)
        ADD_FAILURE() << "the written plan reads back as other text: "
                      << nlohmann::json::diff(nlohmann::json::parse(written), nlohmann::json::parse(rewritten))
                             .dump()
                             .substr(0, 3000);
}

// ---- layout eras -----------------------------------------------------------------------

struct EraCase {
    const char* name;
    int32_t version;
};

class ArchiveEra : public testing::TestWithParam<EraCase> {};

TEST_P(ArchiveEra, TheTwoRoomPlanOpensWholeAndRoundTripsThroughJson)
{
    auto source = TwoRoomSource();
    ArchiveWriteOptions options;
    options.version = GetParam().version;
    std::string bytes = WriteArchivePlan(*source->plan, options).bytes;

    Document target;
    ASSERT_EQ(target.Open(bytes), "") << target.Problems();
    EXPECT_EQ(target.plan->m_fileVersion, GetParam().version);
    EXPECT_EQ(CountRooms(*target.plan), CountRooms(*source->plan));
    EXPECT_EQ(CountItems(*target.plan), CountItems(*source->plan));
    ASSERT_FALSE(target.plan->m_floors.empty());
    const auto& room = target.plan->m_floors.front()->m_rooms.front();
    EXPECT_EQ(room->m_walls.size(), source->plan->m_floors.front()->m_rooms.front()->m_walls.size());
    EXPECT_TRUE(room->m_mainWall.lock());
    ExpectJsonRoundTrip(target);
}

TEST_P(ArchiveEra, GeneratedPlansOpenWholeAndRoundTripThroughJson)
{
    if (GetParam().version < 4911)
        GTEST_SKIP() << "files of that era hold rooms on their main floor only";
    for (uint32_t seed : {3u, 11u}) {
        auto source = GeneratedSource(seed);
        ArchiveWriteOptions options;
        options.version = GetParam().version;
        std::string bytes = WriteArchivePlan(*source->plan, options).bytes;
        Document target;
        ASSERT_EQ(target.Open(bytes), "") << "seed " << seed << ": " << target.Problems();
        EXPECT_EQ(target.plan->m_floors.size(), source->plan->m_floors.size()) << seed;
        EXPECT_EQ(CountRooms(*target.plan), CountRooms(*source->plan)) << seed;
        EXPECT_EQ(CountItems(*target.plan), CountItems(*source->plan)) << seed;
        ExpectJsonRoundTrip(target);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, ArchiveEra,
                         testing::Values(EraCase{"before4911", 4910}, EraCase{"v4950", 4950},
                                         EraCase{"v530002", 530002}, EraCase{"withPerimeter", 2022040200},
                                         EraCase{"perimeterInfoOnWalls", 2022042800},
                                         EraCase{"newest", 2022110400}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- version gate and header -------------------------------------------------------------

ArchiveBytes Header(int32_t version)
{
    ArchiveBytes bytes;
    bytes.Int(0).Int(version);
    if (version >= 4007)
        bytes.Int(0);
    if (version >= 4009)
        bytes.String("origin");
    if (version >= 4100) {
        if (version < 4103)
            bytes.Int(0);
        bytes.String("SERIAL-0001").Int(0);
        if (version >= 4945)
            bytes.Int(0).Int(0);
        if (version >= 4948)
            bytes.String("sig");
        if (version >= 4946)
            bytes.Int(0);
    }
    return bytes;
}

TEST(ArchiveVersionGate, RefusesFilesOutsideTheAcceptedRange)
{
    struct Case {
        int32_t version;
        std::string result;
    } cases[] = {
        {4099, "This file was created using an earlier version of Tarvex, and cannot be opened."},
        {3500, "This file was created using an earlier version of Tarvex, and cannot be opened."},
        {2022110401, "This file was created using a later version of Tarvex (Tarvex 9.0), and cannot be opened."},
    };
    for (const Case& c : cases) {
        Document document;
        std::string before = document.Json();
        ArchiveBytes bytes = Header(c.version);
        bytes.String("Tarvex 9.0");
        EXPECT_EQ(document.Open(bytes.Bytes()), c.result) << c.version;
        EXPECT_EQ(document.Json(), before) << c.version;
        EXPECT_TRUE(document.host.loadHooks.empty()) << c.version;
    }
}

TEST(ArchiveVersionGate, AcceptsTheOldestAndNewestVersions)
{
    for (int32_t version : {4100, 2022110400}) {
        Document document;
        ArchiveBytes bytes = Header(version);
        bytes.String("Tarvex 7.1");
        // The document fields are missing: the file fails after the gate.
        std::string result = document.Open(bytes.Bytes());
        EXPECT_EQ(result.find("version of Tarvex"), std::string::npos) << version << ": " << result;
        EXPECT_NE(result, "");
    }
}

TEST(ArchiveHeader, ACheckValueOtherThanZeroOrOneIsACorruptFile)
{
    Document document;
    ArchiveBytes bytes;
    bytes.Int(0).Int(4008).Int(2).String("origin").String("more");
    EXPECT_EQ(document.Open(bytes.Bytes()), "An archive error occurred: Corrupted file (1)");
}

TEST(ArchiveHeader, AFileEndingAfterTheHeaderIsCorrupted)
{
    Document document;
    EXPECT_EQ(document.Open(Header(2022110400).Bytes()), "The file is corrupted.");
    Document empty;
    EXPECT_EQ(empty.Open(""), "The file is corrupted.");
}

// ---- hostile files ---------------------------------------------------------------------------

struct HostileCase {
    const char* name;
    ArchiveWriteOptions options;
    std::string result;
    std::string issues; // shown as the load problem; empty: none shown
};

ArchiveWriteOptions With(void (*set)(ArchiveWriteOptions&))
{
    ArchiveWriteOptions options;
    set(options);
    return options;
}

class HostileArchive : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchive, EndsWithAClearResultAndLeavesTheOpenPlanAsItWas)
{
    auto source = TwoRoomSource();
    std::string bytes = WriteArchivePlan(*source->plan, GetParam().options).bytes;

    auto document = TwoRoomSource();
    document->host.loadHooks.clear();
    const std::string before = document->Json();
    const int guidChecks = document->host.planGuidChecks;
    std::string result = document->Open(bytes);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(document->Json(), before);
    EXPECT_EQ(document->host.planGuidChecks, guidChecks);
    std::vector<std::string> expected;
    if (!GetParam().issues.empty())
        expected.push_back("ShowLoadProblem:" + GetParam().issues);
    EXPECT_EQ(document->host.loadHooks, expected);
    EXPECT_FALSE(document->plan->m_readOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileArchive,
    testing::Values(
        HostileCase{"hugeFloorCount", With([](ArchiveWriteOptions& o) { o.floorCount = 0x40000000; }),
                    "An archive error occurred: The archive holds a count of 1073741824 floors that the rest of "
                    "the file cannot hold",
                    ""},
        HostileCase{"negativeFloorCount", With([](ArchiveWriteOptions& o) { o.floorCount = -1; }),
                    "An archive error occurred: The archive holds a negative count (-1) of floors", ""},
        HostileCase{"hugeWallCount", With([](ArchiveWriteOptions& o) { o.wallCount = 0x7FFFFFFF; }),
                    "An archive error occurred: The archive holds a count of 2147483647 walls that the rest of the "
                    "file cannot hold",
                    ""},
        HostileCase{"currentRoomAtCount", With([](ArchiveWriteOptions& o) { o.currentRoomIndex = 2; }),
                    "Load failed.", "Current room out of bounds(2)"},
        HostileCase{"currentRoomBelowMinusOne", With([](ArchiveWriteOptions& o) { o.currentRoomIndex = -2; }),
                    "Load failed.", "Current room out of bounds"},
        HostileCase{"mainWallAtCount", With([](ArchiveWriteOptions& o) { o.mainWallIndex = 4; }), "Load failed.",
                    "RoomList::m_Load: !m_IsSideOfHouse() && nMainWall < 0(4)"},
        HostileCase{"negativeMainWall", With([](ArchiveWriteOptions& o) { o.mainWallIndex = -1; }), "Load failed.",
                    "RoomList::m_Load: !m_IsSideOfHouse() && nMainWall < 0"},
        HostileCase{"currentNamedAreaAtCount", With([](ArchiveWriteOptions& o) { o.currentNamedArea = 1; }),
                    "Load failed.", "RoomList::m_Load: nCurrentNamedArea out of bounds(1)"},
        HostileCase{"currentNamedAreaBelowMinusOne", With([](ArchiveWriteOptions& o) { o.currentNamedArea = -2; }),
                    "Load failed.", "RoomList::m_Load: nCurrentNamedArea out of bounds"},
        HostileCase{"wrongEndMarker", With([](ArchiveWriteOptions& o) { o.endMarker = 5; }),
                    "Checksum error during load - cannot open file.", ""},
        HostileCase{"noFloors", With([](ArchiveWriteOptions& o) { o.floorCount = 0; }), "Load failed.",
                    "There are no floors in this property."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HostileArchive, TruncationAnywhereFailsCleanlyOrOpensAfterTheEndMarker)
{
    auto source = TwoRoomSource();
    auto written = WriteArchivePlan(*source->plan, ArchiveWriteOptions{});
    const std::string& bytes = written.bytes;
    ASSERT_GE(written.blockEnds.size(), 4u);
    // blockEnds: header, document, the floor, end marker, trailing blocks.
    const std::size_t endMarker = written.blockEnds[3];
    std::vector<std::size_t> cuts;
    for (std::size_t end : written.blockEnds)
        for (std::size_t cut : {end - 1, end})
            cuts.push_back(cut);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 37)
        cuts.push_back(cut);
    for (std::size_t cut : cuts) {
        auto document = TwoRoomSource();
        document->host.loadHooks.clear();
        const std::string before = document->Json();
        std::string result = document->Open(bytes.substr(0, cut));
        bool atBlockEnd = false;
        for (std::size_t end : written.blockEnds)
            atBlockEnd = atBlockEnd || end == cut;
        if (cut >= endMarker && atBlockEnd) {
            EXPECT_EQ(result, "") << "cut at " << cut;
            continue;
        }
        if (cut < endMarker) {
            EXPECT_NE(result, "") << "cut at " << cut;
        }
        if (!result.empty()) {
            EXPECT_EQ(document->Json(), before) << "cut at " << cut;
            for (const std::string& hook : document->host.loadHooks)
                EXPECT_TRUE(hook.rfind("ShowLoadProblem:", 0) == 0 || hook.rfind("ReportLoadFailure:", 0) == 0)
                    << hook;
        }
    }
}

// ---- success ------------------------------------------------------------------------------------

TEST(ArchiveOpen, ASuccessfulLoadTakesThePlanOverAndResetsTheEditorOnce)
{
    auto source = TwoRoomSource();
    source->plan->m_address = "1 High Street";
    source->plan->m_planGUID = "GUID-1";
    std::string bytes = WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes;
    Document document;
    ASSERT_EQ(document.Open(bytes), "");
    EXPECT_EQ(document.plan->m_address, "1 High Street");
    EXPECT_EQ(document.plan->m_planGUID, "GUID-1");
    EXPECT_EQ(document.plan->m_title, "old");
    EXPECT_TRUE(document.plan->m_loaded);
    EXPECT_EQ(document.host.planGuidChecks, 1);
    std::vector<std::string> expected = {"CloseNumberPad", "ClearDocumentState", "SetPlanDisplayFlag:1", "Deselect",
                                         "RefreshPlan", "ResetToolbars:1"};
    EXPECT_EQ(document.host.loadHooks, expected);
    for (const auto& floor : document.plan->m_floors)
        EXPECT_EQ(floor->m_plan, document.plan.get());
}

// The compass is made while the plan is read into a document of its own;
// once the plan is taken over it must turn with the open document's north.
TEST(ArchiveOpen, TheCompassFollowsTheOpenDocumentsNorth)
{
    auto source = TwoRoomSource();
    source->plan->m_EnsureCompass();
    ASSERT_TRUE(source->plan->m_compass);
    source->plan->m_compass->m_absAnchor = CMPoint(500, 500);
    source->plan->m_radNorth = 0.5;
    Document document;
    ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "") << document.Problems();
    ASSERT_TRUE(document.plan->m_compass);
    const CRoomItem& compass = *document.plan->m_compass;
    const double unturned = compass.CRoomItem::m_GetDrawTransform(nullptr).m_angle1;
    document.plan->m_radNorth = 1.0;
    EXPECT_DOUBLE_EQ(compass.m_GetDrawTransform(nullptr).m_angle1, NormaliseAngle(unturned + 1.0));
}

TEST(ArchiveOpen, TrailingBlocksAreOptionalAndKeepTheirDefaults)
{
    auto source = TwoRoomSource();
    source->plan->m_planGUID = "GUID-2";
    source->plan->m_settings.thicknesses.internal = 0;
    source->plan->m_settings.thicknesses.external = 0;
    ArchiveWriteOptions options;
    auto written = WriteArchivePlan(*source->plan, options);
    Document bare;
    ASSERT_EQ(bare.Open(written.bytes.substr(0, written.blockEnds[3])), "");
    EXPECT_EQ(bare.plan->m_planGUID, "");
    Document withGuid;
    ASSERT_EQ(withGuid.Open(written.bytes.substr(0, written.blockEnds[4])), "");
    EXPECT_EQ(withGuid.plan->m_planGUID, "GUID-2");
    Document withThicknesses;
    ASSERT_EQ(withThicknesses.Open(written.bytes.substr(0, written.blockEnds[5])), "");
    EXPECT_EQ(withThicknesses.plan->m_settings.thicknesses.internal, 100);
    EXPECT_EQ(withThicknesses.plan->m_settings.thicknesses.external, 200);
}

// A file without the mesh block has its floors' meshes built from the rooms;
// with wall thicknesses other than the defaults, the plan saved from it reads
// back as the same text.
TEST(ArchiveOpen, APlanWithoutMeshesBuildsThemWithItsOwnThicknesses)
{
    for (const StandardThicknesses thicknesses : {StandardThicknesses{115, 230}, StandardThicknesses{101, 250}}) {
        auto source = TwoRoomSource();
        source->plan->m_settings.thicknesses = thicknesses;
        ArchiveWriteOptions options;
        options.meshes = false;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, options).bytes), "") << document.Problems();
        ASSERT_EQ(document.plan->m_settings.thicknesses.internal, thicknesses.internal);
        ExpectJsonRoundTrip(document);
        // The rooms stay where the file put them, but for the half unit of an
        // odd thickness that the mesh's edge lines round away.
        const CMPoint start = document.plan->m_floors.front()->m_rooms.front()->m_walls.front()->m_start;
        EXPECT_LE(std::abs(start.m_x) + std::abs(start.m_y), 2) << thicknesses.internal;
    }
}

// Rooms whose built mesh they cannot follow (a room reaching into the one
// beside it) keep the places the mesh build gives them; the plan saved from
// the file reads back as the same text.
TEST(ArchiveOpen, RoomsThatCannotFollowTheirBuiltMeshReadBackAsSaved)
{
    auto wallsOf = [](const std::vector<std::pair<int32_t, int32_t>>& corners) {
        nlohmann::json walls = nlohmann::json::array();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [x, y] = corners[i];
            const auto [nextX, nextY] = corners[(i + 1) % corners.size()];
            walls.push_back({{"corner", {{"x", x}, {"y", y}}}, {"vector", {{"x", nextX - x}, {"y", nextY - y}}}});
        }
        return nlohmann::json{{"walls", walls}};
    };
    const std::vector<std::vector<std::vector<std::pair<int32_t, int32_t>>>> plans = {
        {{{-20000, 19500}, {-12200, 19500}, {-12200, 25135}, {-20000, 25135}},
         {{-12135, 19500}, {-3463, 19500}, {873, 20320}, {-3463, 21140}, {-12135, 21140}, {-16471, 20320}}},
    };
    for (const auto& rooms : plans) {
        nlohmann::json plan = {{"standardThickness_internal", 65}, {"floors", {{{"rooms", nlohmann::json::array()}}}}};
        for (const auto& corners : rooms)
            plan["floors"][0]["rooms"].push_back(wallsOf(corners));
        Document source;
        source.plan->m_LoadDataFromJson(plan);
        ArchiveWriteOptions options;
        options.meshes = false;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source.plan, options).bytes), "") << document.Problems();
        ExpectJsonRoundTrip(document);
    }
}

TEST(ArchiveOpen, AnOlderTrailingListSetsTheGuidOnlyWhenThePlanHasNone)
{
    auto source = TwoRoomSource();
    source->plan->m_planGUID = "ABC";
    ArchiveWriteOptions options;
    options.version = 2022032300;
    Document document;
    ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, options).bytes), "");
    EXPECT_EQ(document.plan->m_planGUID, "ABC");
}

TEST(ArchiveOpen, ACustomGroupCountOf100EndsTheTrailingBlocksWithALogLine)
{
    auto source = TwoRoomSource();
    auto written = WriteArchivePlan(*source->plan, ArchiveWriteOptions{});
    // Up to and including the reference block, then a count of 100.
    ArchiveBytes bytes;
    bytes.Raw(written.bytes.substr(0, written.blockEnds[7])).Int(100);
    Document document;
    ASSERT_EQ(document.Open(bytes.Bytes()), "") << document.Problems();
    EXPECT_TRUE(document.plan->m_customSquareAreaGroups.empty());
    bool logged = false;
    for (const std::string& line : document.host.log)
        logged = logged || line.find("KnownLoadIssue-") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(ArchiveOpen, DocumentFieldsAreReadWithTheirRules)
{
    struct Case {
        std::string serial;
        int32_t fontSize;
        std::string expectedSerial;
        int32_t expectedFontSize;
    } cases[] = {{"123456789", 0, "(Unknown)", 1}, {"1234567890", -3, "1234567890", 1}, {"ABCDEFGHIJK", 3, "ABCDEFGHIJK", 3}};
    for (const Case& c : cases) {
        auto source = TwoRoomSource();
        source->plan->m_savedUsingSerial = c.serial;
        source->plan->m_settings.fontSize = c.fontSize;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "") << c.serial;
        EXPECT_EQ(document.plan->m_savedUsingSerial, c.expectedSerial);
        EXPECT_EQ(document.plan->m_settings.fontSize, c.expectedFontSize);
    }
}

TEST(ArchiveOpen, TextsOfTheOldReleasesBecomeUtf8)
{
    struct Case {
        std::string stored;
        std::string read;
    } cases[] = {{"Caf\xe9", "Caf\xc3\xa9"},
                 {"\x80 5", "\xe2\x82\xac 5"},
                 {"\x81", "\xef\xbf\xbd"},
                 {"Stra\xc3\x9f" "e", "Stra\xc3\x9f" "e"}};
    for (const Case& c : cases) {
        auto source = TwoRoomSource();
        source->plan->m_address = c.stored;
        source->plan->m_floors.front()->m_rooms.front()->m_userContents = c.stored;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "");
        EXPECT_EQ(document.plan->m_address, c.read);
        EXPECT_EQ(document.plan->m_floors.front()->m_rooms.front()->m_userContents, c.read);
        EXPECT_NO_THROW(document.Json());
    }
}

// ---- rooms and walls -------------------------------------------------------------------------------

TEST(ArchiveRooms, HabitableAndHeatedShareOneValue)
{
    struct Case {
        int32_t habitable;
        int32_t heated;
    } cases[] = {{33, -1}, {0, 1}, {-1, -1}, {1, 0}};
    for (const Case& c : cases) {
        auto source = TwoRoomSource();
        auto& room = source->plan->m_floors.front()->m_rooms.front();
        room->m_habitable = c.habitable;
        room->m_heated = c.heated;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "");
        const auto& read = document.plan->m_floors.front()->m_rooms.front();
        EXPECT_EQ(read->m_habitable, c.habitable) << c.habitable << "/" << c.heated;
        EXPECT_EQ(read->m_heated, c.heated) << c.habitable << "/" << c.heated;
    }
}

TEST(ArchiveRooms, OlderFilesDeriveTheSquareAreaGroupFromIsExternal)
{
    for (int32_t external : {0, 1}) {
        auto source = TwoRoomSource();
        auto& room = source->plan->m_floors.front()->m_rooms.front();
        room->m_isExternal = external;
        room->m_squareAreaGroup = 7;
        ArchiveWriteOptions options;
        options.version = 2018042500;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, options).bytes), "") << document.Problems();
        EXPECT_EQ(document.plan->m_floors.front()->m_rooms.front()->m_squareAreaGroup, external == 0 ? 1 : 0);
    }
}

TEST(ArchiveWalls, WallsStoredWithoutAnIdCountOnFromTheProgramWideCounter)
{
    auto source = TwoRoomSource();
    auto& walls = source->plan->m_floors.front()->m_rooms.front()->m_walls;
    walls[0]->m_id = 0;
    walls[1]->m_id = -4;
    ArchiveWriteOptions options;
    options.version = 2022032200; // the wall part has no id of its own yet
    std::string bytes = WriteArchivePlan(*source->plan, options).bytes;
    const int32_t next = Tarvex::archive::TakeUnnumberedWallId() + 1;
    Document first;
    ASSERT_EQ(first.Open(bytes), "");
    const auto& read = first.plan->m_floors.front()->m_rooms.front()->m_walls;
    EXPECT_EQ(read[0]->m_id, next);
    EXPECT_EQ(read[1]->m_id, next + 1);
    EXPECT_GT(first.plan->m_wallCounter, next + 1);
    Document second;
    ASSERT_EQ(second.Open(bytes), "");
    EXPECT_EQ(second.plan->m_floors.front()->m_rooms.front()->m_walls[0]->m_id, next + 2);
}

// A room may hold as many free walls as a plan allows, each stored with a
// negative id: every one gets an id of its own, in time that grows with the
// count, not its square.
TEST(ArchiveWalls, ManyFreeWallsStoredWithoutAnIdEachGetOne)
{
    auto source = TwoRoomSource();
    auto room = source->plan->m_floors.front()->m_rooms.front();
    const std::size_t count = Tarvex::plan_json::Limits::s_extraWallsPerRoom;
    for (std::size_t i = 0; i < count; ++i) {
        auto wall = room->m_CreateExtraWall(&source->factory);
        ASSERT_TRUE(wall);
        wall->m_id = -1;
        wall->m_start = CMPoint(100, 100);
        wall->m_vector = CMPoint(1000, 0);
    }
    Document document;
    ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "") << document.Problems();
    const auto& read = document.plan->m_floors.front()->m_rooms.front()->m_extraWalls;
    ASSERT_EQ(read.size(), room->m_extraWalls.size());
    for (const auto& wall : read)
        EXPECT_GT(wall->m_id, 0);
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*document.plan), "");
}

// Free walls name the item they are fixed to by id. A room may hold as many
// items and free walls as a plan allows, with each id given to two items: a
// wall finds the first item of its id (the second is renumbered after the
// load), and one naming an item of another room is fixed to none.
TEST(ArchiveWalls, ManyFreeWallsFindTheFirstItemOfTheirId)
{
    auto source = TwoRoomSource();
    auto& rooms = source->plan->m_floors.front()->m_rooms;
    auto room = rooms.front();
    auto elsewhere = rooms[1]->m_CreateItem(&source->factory, 6, 0, "", rooms[1]->m_walls.front(),
                                            rooms[1]->m_walls.front()->m_start);
    ASSERT_TRUE(elsewhere);
    elsewhere->m_id = 499999;
    const std::size_t pairs = (Tarvex::plan_json::Limits::s_itemsPerRoom - room->m_items.size()) / 2;
    std::vector<std::shared_ptr<CRoomItem>> firsts;
    for (std::size_t i = 0; i < pairs * 2; ++i) {
        auto item = room->m_CreateItem(&source->factory, 6, 0, "", room->m_walls.front(),
                                       room->m_walls.front()->m_start);
        ASSERT_TRUE(item);
        item->m_id = 500000 + static_cast<int32_t>(i / 2);
        if (i % 2 == 0)
            firsts.push_back(item);
    }
    const std::size_t first = room->m_extraWalls.size();
    for (std::size_t i = first; i < Tarvex::plan_json::Limits::s_extraWallsPerRoom; ++i) {
        auto wall = room->m_CreateExtraWall(&source->factory);
        ASSERT_TRUE(wall);
        wall->m_id = 600000 + static_cast<int32_t>(i);
        wall->m_start = CMPoint(100, 100);
        wall->m_vector = CMPoint(1000, 0);
        // The second item of a pair, by the id it shares with the first.
        wall->m_attachedTo = i == first ? elsewhere : room->m_items[room->m_items.size() - 1 - 2 * (i % pairs)];
    }
    Document document;
    ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "") << document.Problems();
    const auto& read = document.plan->m_floors.front()->m_rooms.front()->m_extraWalls;
    ASSERT_EQ(read.size(), room->m_extraWalls.size());
    EXPECT_EQ(read[first]->m_attachedTo.lock(), nullptr);
    EXPECT_EQ(read[first]->m_attachedToItemId, -1);
    for (std::size_t i = first + 1; i < read.size(); ++i) {
        const int32_t id = firsts[pairs - 1 - i % pairs]->m_id;
        auto item = read[i]->m_attachedTo.lock();
        ASSERT_TRUE(item) << i;
        ASSERT_EQ(item->m_id, id) << i;
        ASSERT_EQ(read[i]->m_attachedToItemId, id) << i;
    }
}

// Measure points name their wall by id. A room may hold as many walls and
// named areas as a plan allows, with each wall id given to two walls: a point
// finds the first wall of its id.
TEST(ArchiveWalls, ManyMeasurePointsFindTheFirstWallOfTheirId)
{
    auto source = TwoRoomSource();
    auto room = source->plan->m_floors.front()->m_rooms[1];
    ASSERT_TRUE(room->m_items.empty());
    // The room's outline cut into as many walls as a room may hold.
    std::vector<std::pair<CMPoint, CMPoint>> sides;
    for (const auto& wall : room->m_walls)
        sides.emplace_back(wall->m_start, wall->m_vector);
    const std::size_t cuts = Tarvex::plan_json::Limits::s_wallsPerRoom / sides.size() / 2 * 2;
    room->m_walls.clear();
    for (const auto& [start, vector] : sides)
        for (std::size_t j = 0; j < cuts; ++j) {
            auto wall = source->factory.m_CreateNormalWall(room);
            ASSERT_TRUE(wall);
            const int32_t n = static_cast<int32_t>(cuts);
            const int32_t from = static_cast<int32_t>(j), to = from + 1;
            wall->m_start = CMPoint(start.m_x + vector.m_x * from / n, start.m_y + vector.m_y * from / n);
            wall->m_vector = CMPoint(vector.m_x * to / n - vector.m_x * from / n, vector.m_y * to / n - vector.m_y * from / n);
            wall->m_id = 900000 + static_cast<int32_t>(room->m_walls.size() / 2);
            room->m_walls.push_back(wall);
        }
    room->m_mainWall = room->m_walls.front();
    const std::size_t pairs = room->m_walls.size() / 2;
    while (room->m_namedAreas.size() < Tarvex::plan_json::Limits::s_namedAreasPerRoom)
        ASSERT_TRUE(room->m_AddNamedArea(&source->factory, CNamedArea::s_areaDefault, ""));
    // Each point names the second wall of a pair, by the id it shares with the first.
    std::size_t next = 0;
    for (const auto& area : room->m_namedAreas)
        for (auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()}) {
            ASSERT_TRUE(measures);
            for (auto* line : {&measures->m_lines.m_width, &measures->m_lines.m_length}) {
                if (!*line)
                    *line = std::make_unique<CMeasureLine>();
                for (auto* point : {&(*line)->m_from, &(*line)->m_to}) {
                    if (!*point)
                        *point = std::make_shared<CMeasurePoint>();
                    (*point)->m_wall = room->m_walls[2 * (next++ % pairs) + 1];
                }
            }
        }
    // The floor is read on its own: the recalculation after a whole load
    // joins the cut walls again.
    ArchiveWriteOptions options;
    auto written = WriteArchivePlan(*source->plan, options);
    ASSERT_GE(written.blockEnds.size(), 3u);
    CXMemFile file(written.bytes.substr(written.blockEnds[1], written.blockEnds[2] - written.blockEnds[1]));
    CXArchive archive(&file);
    Tarvex::archive::LoadState state{archive, *source->plan, options.version, {}, {}};
    CFloor& floor = *source->plan->m_floors.front();
    ASSERT_FALSE(Tarvex::archive::LoadFloorFromArchive(floor, state).result.m_Failed());
    EXPECT_TRUE(archive.m_IsAtEnd());
    const auto& read = *floor.m_rooms[1];
    ASSERT_NE(&read, room.get());
    ASSERT_EQ(read.m_walls.size(), room->m_walls.size());
    ASSERT_EQ(read.m_namedAreas.size(), room->m_namedAreas.size());
    next = 0;
    for (const auto& area : read.m_namedAreas)
        for (const auto* measures : {area->m_mainMeasures.get(), area->m_plusMeasures.get()}) {
            ASSERT_TRUE(measures);
            for (const auto* line : {measures->m_lines.m_width.get(), measures->m_lines.m_length.get()}) {
                ASSERT_TRUE(line);
                for (const auto* point : {line->m_from.get(), line->m_to.get()}) {
                    ASSERT_TRUE(point);
                    const std::size_t pair = next++ % pairs;
                    ASSERT_EQ(point->m_wall.lock(), read.m_walls[2 * pair]) << pair;
                    ASSERT_EQ(read.m_walls[2 * pair + 1]->m_id, read.m_walls[2 * pair]->m_id) << pair;
                }
            }
        }
}

TEST(ArchiveWalls, RepeatedIdsAreRenumbered)
{
    auto source = TwoRoomSource();
    auto& rooms = source->plan->m_floors.front()->m_rooms;
    rooms[1]->m_walls[0]->m_id = rooms[0]->m_walls[0]->m_id;
    rooms[1]->m_id = rooms[0]->m_id;
    if (!rooms[0]->m_items.empty() && rooms[0]->m_items.size() > 1)
        rooms[0]->m_items[1]->m_id = rooms[0]->m_items[0]->m_id;
    Document document;
    ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "");
    EXPECT_EQ(Tarvex::test_support::FindRepeatedIds(*document.plan), "");
}

// ---- items ------------------------------------------------------------------------------------------

TEST(ArchiveItems, GlazingCodesMapToThePlansValues)
{
    struct Case {
        int32_t doorGlazed;
        int32_t windowGlazed;
    } cases[] = {{2, 4}, {3, 6}, {7, 7}};
    for (const Case& c : cases) {
        auto source = TwoRoomSource();
        for (const auto& item : source->plan->m_floors.front()->m_rooms.front()->m_items) {
            if (auto* door = dynamic_cast<CRoomItemDoor*>(item.get()))
                door->m_glazed = c.doorGlazed;
            if (auto* window = dynamic_cast<CRoomItemWindow*>(item.get()))
                window->m_glazed = c.windowGlazed;
        }
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, ArchiveWriteOptions{}).bytes), "");
        int found = 0;
        for (const auto& item : document.plan->m_floors.front()->m_rooms.front()->m_items) {
            if (auto* door = dynamic_cast<CRoomItemDoor*>(item.get())) {
                EXPECT_EQ(door->m_glazed, c.doorGlazed);
                ++found;
            }
            if (auto* window = dynamic_cast<CRoomItemWindow*>(item.get())) {
                EXPECT_EQ(window->m_glazed, c.windowGlazed);
                ++found;
            }
        }
        EXPECT_EQ(found, 2);
    }
}

// The items of one room read from hand-made bytes.
struct ItemsRead {
    std::shared_ptr<Document> source; // keeps the room alive
    Tarvex::archive::ReadResult result;
    std::vector<std::shared_ptr<CRoomItem>> items;
    bool atEnd = false;
};

ItemsRead ReadItems(const std::vector<int32_t>& types, const ArchiveBytes& bytes, int32_t version)
{
    std::shared_ptr<Document> source = TwoRoomSource();
    CQVRData& plan = *source->plan;
    auto room = plan.m_floors.front()->m_rooms.front();
    room->m_items.clear();
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    Tarvex::archive::LoadState state{archive, plan, version, {}, {}};
    ItemsRead read;
    read.source = source;
    read.result = Tarvex::archive::LoadRoomItems(room, types, state);
    read.items = room->m_items;
    read.atEnd = archive.m_IsAtEnd();
    return read;
}

ArchiveBytes ItemHeader(int32_t id, int32_t kind)
{
    ArchiveBytes bytes;
    bytes.String("<RI>").Int(id).Int(0).Int(0).Int(0).Int(0).String("").String("").String("").Int(kind);
    return bytes;
}

// The placement record of version 510500 on no known wall.
ArchiveBytes Placement()
{
    ArchiveBytes bytes;
    bytes.Int(0).Int(500).Int(-1).Int(0).Int(-1).Int(0).Int(-999).Int(0).Int(900).Int(100).Int(0).Int(0);
    bytes.String("").String("").Int(0).Int(0).Double(0.0);
    return bytes;
}

TEST(ArchiveItems, DoorAndWindowGlazingCodesOfTheFile)
{
    struct Case {
        int32_t code;
        int32_t door;
        int32_t window;
    } cases[] = {{1, 2, 4}, {3, 5, 6}, {4, 3, 7}, {5, 7, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        ArchiveBytes bytes;
        // A door (type 6): common part, frame flag, leads-to room, glazing.
        bytes.Append(ItemHeader(501, 0)).Append(Placement()).Int(0).Int(1).Int(-5).Int(c.code);
        // A window (type 0): common part, corners, the unused value, glazing.
        bytes.Append(ItemHeader(502, 0)).Append(Placement()).Int(0);
        for (int i = 0; i < 8; ++i)
            bytes.Int(i * 10);
        bytes.Int(0).Int(c.code);
        ItemsRead read = ReadItems({6, 0}, bytes, 510500);
        ASSERT_FALSE(read.result.m_Failed()) << read.result.text;
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_TRUE(read.atEnd);
        auto* door = dynamic_cast<CRoomItemDoor*>(read.items[0].get());
        auto* window = dynamic_cast<CRoomItemWindow*>(read.items[1].get());
        ASSERT_TRUE(door && window);
        EXPECT_EQ(door->m_glazed, c.door) << c.code;
        EXPECT_EQ(window->m_glazed, c.window) << c.code;
        EXPECT_EQ(door->m_id, 501);
        EXPECT_EQ(door->m_wall.lock(), read.items[0]->m_GetRoom()->m_walls.front()) << "an unknown wall id";
    }
}

TEST(ArchiveItems, ItemErrorsEndTheRoom)
{
    struct Case {
        const char* name;
        std::vector<int32_t> types;
        ArchiveBytes bytes;
        std::string text;
        int code;
    };
    ArchiveBytes badHeader;
    badHeader.String("<RI>").Int(0);
    ArchiveBytes pattern;
    pattern.Int(0);
    ArchiveBytes unknown = ItemHeader(7, 0);
    Case cases[] = {
        {"headerWithoutId", {6}, badHeader, "LoadRoomItem::PreLoadItem failed", -1},
        {"patternWithoutId", {35}, pattern, "KnownLoadIssue-TestVarious-FailedToLoadPattern", -1},
        {"typeWithoutClass", {9999}, unknown, "Failed to create item", 9999},
    };
    for (const Case& c : cases) {
        ItemsRead read = ReadItems(c.types, c.bytes, 510500);
        EXPECT_EQ(read.result.text, c.text) << c.name;
        EXPECT_EQ(read.result.code, c.code) << c.name;
        EXPECT_TRUE(read.items.empty()) << c.name;
    }
}

// Doors name the room they lead to by id. A room may hold as many doors, and
// a floor as many rooms, as a plan allows, with each id given to two rooms: a
// door leads to the first room of its id, and one naming no room to none.
TEST(ArchiveItems, ManyDoorsLeadToTheFirstRoomOfTheirId)
{
    std::shared_ptr<Document> source = TwoRoomSource();
    CQVRData& plan = *source->plan;
    auto floor = plan.m_floors.front();
    auto room = floor->m_rooms.front();
    room->m_items.clear();
    const std::size_t first = floor->m_rooms.size();
    const std::size_t pairs = (Tarvex::plan_json::Limits::s_roomsPerFloor - first) / 2;
    for (std::size_t i = 0; i < pairs * 2; ++i) {
        auto added = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        added->m_id = 700000 + static_cast<int32_t>(i / 2);
        floor->m_rooms.push_back(added);
    }
    const std::size_t doors = Tarvex::plan_json::Limits::s_itemsPerRoom;
    ArchiveBytes bytes;
    for (std::size_t k = 0; k < doors; ++k) {
        const int32_t leadsTo = k == 0 ? 699999 : 700000 + static_cast<int32_t>(k % pairs);
        bytes.Append(ItemHeader(800000 + static_cast<int32_t>(k), 0)).Append(Placement()).Int(0).Int(1).Int(leadsTo).Int(1);
    }
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    Tarvex::archive::LoadState state{archive, plan, 510500, {}, {}};
    Tarvex::archive::ReadResult result =
        Tarvex::archive::LoadRoomItems(room, std::vector<int32_t>(doors, 6), state);
    ASSERT_FALSE(result.m_Failed()) << result.text;
    ASSERT_EQ(room->m_items.size(), doors);
    for (std::size_t k = 0; k < doors; ++k) {
        auto* door = dynamic_cast<CRoomItemDoor*>(room->m_items[k].get());
        ASSERT_TRUE(door) << k;
        auto leads = door->m_leadsToRoom.lock();
        if (k == 0)
            ASSERT_EQ(leads, nullptr);
        else
            ASSERT_EQ(leads, floor->m_rooms[first + 2 * (k % pairs)]) << k;
    }
}

// Rooms take the id of their own record as they are read, which may differ
// from the one the floor's list gave them: doors read later see the new ids.
TEST(ArchiveItems, DoorsSeeTheRoomIdsAsTheyStandWhenRead)
{
    std::shared_ptr<Document> source = TwoRoomSource();
    auto floor = source->plan->m_floors.front();
    floor->m_rooms.clear();
    auto add = [&](int32_t id) {
        auto room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        room->m_id = id;
        floor->m_rooms.push_back(room);
        return room;
    };
    auto a = add(1), b = add(2), c = add(1);
    Tarvex::archive::RoomsById index;
    EXPECT_EQ(index.m_Find(*floor, 1), a);
    EXPECT_EQ(index.m_Find(*floor, 3), nullptr);
    a->m_id = 5;
    index.m_Renumbered(*a);
    EXPECT_EQ(index.m_Find(*floor, 1), c);
    EXPECT_EQ(index.m_Find(*floor, 5), a);
    b->m_id = 1;
    index.m_Renumbered(*b);
    EXPECT_EQ(index.m_Find(*floor, 1), b);
    EXPECT_EQ(index.m_Find(*floor, 2), nullptr);
    auto outside = std::make_shared<CRoom>(floor, nullptr, nullptr, 0);
    outside->m_id = 9;
    index.m_Renumbered(*outside);
    EXPECT_EQ(index.m_Find(*floor, 9), nullptr);
    auto d = add(9);
    EXPECT_EQ(index.m_Find(*floor, 9), d) << "a room added to the list";
}

TEST(ArchiveItems, ItemIdsRaiseThePlansCounter)
{
    ArchiveBytes bytes;
    bytes.Append(ItemHeader(100057, 0)).Append(Placement()).Int(0).Int(1).Int(-5).Int(0);
    ItemsRead read = ReadItems({6}, bytes, 510500);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_GE(read.items[0]->m_GetRoom()->m_GetData()->m_itemCounter, 100058);
}

// The placement record of the version on no known wall.
ArchiveBytes PlacementOf(int32_t version)
{
    ArchiveBytes bytes;
    bytes.Int(0).Int(500).Int(-1).Int(0).Int(-1).Int(0).Int(-999).Int(0);
    if (version < 4904)
        bytes.Int(0);
    bytes.Int(900).Int(100).Int(0).Int(0).String("");
    if (version >= 4907)
        bytes.String("");
    if (version >= 4925)
        bytes.Int(0);
    if (version >= 4933)
        bytes.Int(0);
    if (version >= 4950)
        bytes.Double(0.0);
    return bytes;
}

TEST(ArchiveItems, TheFieldsOfEachKindFollowTheFileVersion)
{
    const int32_t stairs = 3, fireplace = 1, custom = 31, shower = 12;
    {
        ArchiveBytes bytes;
        bytes.Append(ItemHeader(40, 0)).Append(PlacementOf(530000)).Int(0);
        bytes.Int(0).Int(-1).Int(2).Int(0).Int(0).Int(0).Int(3000).Int(-1).Int(-1).Int(1).Int(1).Int(0).Int(0);
        ItemsRead read = ReadItems({stairs}, bytes, 530000);
        ASSERT_EQ(read.items.size(), 1u) << read.result.text;
        auto* normal = dynamic_cast<Tarvex::RoomItemStairsNormal*>(read.items[0].get());
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->m_width, 1000) << "a width of -1";
        EXPECT_TRUE(read.atEnd);
    }
    {
        // Version 4397 ends the stairs after the second break.
        ArchiveBytes bytes;
        bytes.Append(ItemHeader(41, 0)).Append(PlacementOf(4397));
        bytes.Int(0).Int(900).Int(1).Int(0).Int(0).Int(4).Int(5);
        ItemsRead read = ReadItems({stairs}, bytes, 4397);
        ASSERT_EQ(read.items.size(), 1u) << read.result.text;
        auto* normal = dynamic_cast<Tarvex::RoomItemStairsNormal*>(read.items[0].get());
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->m_breakOtherAt, 5);
        EXPECT_TRUE(read.atEnd);
    }
    {
        ArchiveBytes bytes;
        bytes.Append(ItemHeader(42, 0)).Append(PlacementOf(510500)).Int(0).Int(1).Int(0);
        ItemsRead read = ReadItems({fireplace}, bytes, 510500);
        ASSERT_EQ(read.items.size(), 1u) << read.result.text;
        auto* fire = dynamic_cast<CRoomItemFireplace*>(read.items[0].get());
        ASSERT_TRUE(fire);
        EXPECT_EQ(fire->m_fireplaceType, 2) << "no open fireplace";
        EXPECT_EQ(fire->m_hasChimney, 1);
        EXPECT_TRUE(read.atEnd);
    }
    {
        // A wall fill of no points reads no bounding box.
        ArchiveBytes bytes;
        bytes.Append(ItemHeader(43, 0)).Append(PlacementOf(7010100)).Int(0).Int(0).Int(0).Int(0).Int(-1);
        bytes.Byte(2).Int(1).Int(0);
        ItemsRead read = ReadItems({custom}, bytes, 7010100);
        ASSERT_EQ(read.items.size(), 1u) << read.result.text;
        auto* item = dynamic_cast<CRoomItemCustom*>(read.items[0].get());
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->m_outline.m_IsEmpty());
        EXPECT_EQ(item->m_showOnPlanType, 2);
        EXPECT_TRUE(read.atEnd);
    }
    for (int32_t kind : {21, -1}) {
        ArchiveBytes bytes;
        bytes.Append(ItemHeader(44, kind)).Append(PlacementOf(510500)).Int(0);
        ItemsRead read = ReadItems({shower}, bytes, 510500);
        ASSERT_EQ(read.items.size(), 1u) << read.result.text;
        EXPECT_EQ(read.items[0]->m_subType, 0) << kind;
    }
}

// ---- meshes -------------------------------------------------------------------------------------------

std::string MeshError(const ArchiveBytes& bytes)
{
    Document document;
    document.plan->m_floors.push_back(CFloor::m_Create(*document.plan));
    CXMemFile file(bytes.Bytes());
    CXArchive archive(&file);
    try {
        Tarvex::archive::LoadPlanMeshes(*document.plan, archive);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(ArchiveMeshes, CountsAndIndexesAreChecked)
{
    ArchiveBytes tooMany;
    tooMany.Int(10001);
    EXPECT_EQ(MeshError(tooMany), "OldLoader_Mesh::LoadMesh-vertexCount = 10001");
    ArchiveBytes negative;
    negative.Int(-1);
    EXPECT_EQ(MeshError(negative), "OldLoader_Mesh::LoadMesh-vertexCount = 4294967295");

    // One vertex, one edge, one face; each index in turn out of range.
    auto mesh = [](int32_t start, int32_t firstEdge, int32_t next, int32_t face, int32_t opposite) {
        ArchiveBytes bytes;
        bytes.Int(1).Double(0).Double(0);
        bytes.Int(1).Double(0).Double(0).Int(start);
        bytes.Int(1).Int(firstEdge).Int(-1);
        bytes.Int(0);
        bytes.Int(next).Int(face).Int(opposite);
        return bytes;
    };
    EXPECT_EQ(MeshError(mesh(1, 0, 0, 0, -1)), "OldLoader_Mesh::LoadMesh-startVertex = 1");
    EXPECT_EQ(MeshError(mesh(0, 1, 0, 0, -1)), "OldLoader_Mesh::LoadMesh-firstEdge = 1");
    EXPECT_EQ(MeshError(mesh(0, 0, -1, 0, -1)), "OldLoader_Mesh::LoadMesh-nextEdge = -1");
    EXPECT_EQ(MeshError(mesh(0, 0, 0, 3, -1)), "OldLoader_Mesh::LoadMesh-face = 3");
    EXPECT_EQ(MeshError(mesh(0, 0, 0, 0, 1)), "OldLoader_Mesh::LoadMesh-oppositeEdge = 1");
    EXPECT_EQ(MeshError(mesh(0, 0, 0, 0, -1)), "edge with no wall") << "a face without a room has no walls";

    // Two edges of one face whose ring does not come back to its first edge.
    ArchiveBytes open;
    open.Int(2).Double(0).Double(0).Double(1000).Double(0);
    open.Int(2).Double(0).Double(0).Int(0).Double(0).Double(0).Int(1);
    open.Int(1).Int(0).Int(-1);
    open.Int(0).Int(1);
    open.Int(1).Int(0).Int(-1).Int(1).Int(0).Int(-1);
    EXPECT_EQ(MeshError(open), "invalid face");
}

TEST(ArchiveMeshes, AMeshErrorFailsTheLoadWithItsText)
{
    auto source = TwoRoomSource();
    auto written = WriteArchivePlan(*source->plan, ArchiveWriteOptions{});
    ArchiveBytes bytes;
    bytes.Raw(written.bytes.substr(0, written.blockEnds[8])).Int(10001);
    auto document = TwoRoomSource();
    document->host.loadHooks.clear();
    EXPECT_EQ(document->Open(bytes.Bytes()), "Load failed.");
    ASSERT_EQ(document->host.loadHooks.size(), 1u);
    EXPECT_EQ(document->host.loadHooks[0], "ShowLoadProblem:m_LoadMesh error: OldLoader_Mesh::LoadMesh-vertexCount = 10001");
}

// ---- perimeters ------------------------------------------------------------------------------------------

TEST(ArchivePerimeter, OlderFilesCarryTheirStretchesOntoTheWalls)
{
    for (int32_t version : {2022040200, 2022041900}) {
        auto source = TwoRoomSource();
        CFloor& floor = *source->plan->m_floors.front();
        floor.m_perimeter = std::make_shared<CPerimeter>(&floor);
        auto wall = floor.m_perimeter->m_AddWall();
        wall->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(0, 1200, 2));
        wall->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(1200, 0, 1));
        ArchiveWriteOptions options;
        options.version = version;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, options).bytes), "") << document.Problems();
        const CFloor& read = *document.plan->m_floors.front();
        ASSERT_TRUE(read.m_perimeter) << version;
        EXPECT_FALSE(read.m_perimeter->m_walls.empty()) << version;
        bool carried = false;
        for (const auto& room : read.m_rooms)
            for (const auto& each : room->m_walls)
                for (const auto& info : each->m_wallPerimeterInfo)
                    carried = carried || !info.entries.empty();
        EXPECT_EQ(carried, version < 2022041900) << version;
        ExpectJsonRoundTrip(document);
    }
}

} // namespace


namespace archive_heat_loss_test {

// Every heat-loss entry list of the first floor's stored mesh, in edge order.
nlohmann::json EntryLists(const nlohmann::json& plan)
{
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& edge : plan.at("floors").at(0).at("mesh").at("edges"))
        if (edge.contains("hli"))
            lists.push_back(edge.at("hli"));
    return lists;
}

// An older plan's stretches become the mesh's heat-loss entries as it is
// read, and stay there through a save and reopen (the plan's writer keeps
// no perimeter records); a newer plan's perimeter carries nothing.
TEST(ArchivePerimeter, OlderStretchesReopenAsHeatLossEntries)
{
    for (int32_t version : {2022040200, 2022041900}) {
        auto source = TwoRoomSource();
        CFloor& floor = *source->plan->m_floors.front();
        floor.m_perimeter = std::make_shared<CPerimeter>(&floor);
        auto wall = floor.m_perimeter->m_AddWall();
        wall->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(0, 1200, 2));
        wall->m_heatLossInfos.push_back(std::make_shared<CHeatLossInfo>(1200, 0, 1));
        ArchiveWriteOptions options;
        options.version = version;
        Document document;
        ASSERT_EQ(document.Open(WriteArchivePlan(*source->plan, options).bytes), "") << document.Problems();
        const nlohmann::json written = document.plan->m_SaveDataToJson();
        const nlohmann::json lists = EntryLists(written);
        if (version >= 2022041900) {
            EXPECT_TRUE(lists.empty()) << lists.dump();
            continue;
        }
        ASSERT_EQ(lists.size(), 1u) << lists.dump();
        ASSERT_EQ(lists[0].size(), 2u) << lists.dump();
        EXPECT_EQ(lists[0][0].at("start"), 0);
        EXPECT_EQ(lists[0][0].at("heatLossType"), 2);
        EXPECT_EQ(lists[0][1].at("start"), 1200);
        EXPECT_EQ(lists[0][1].at("heatLossType"), 1);

        Document again;
        ASSERT_NO_THROW(again.plan->m_LoadDataFromJson(written));
        EXPECT_EQ(EntryLists(again.plan->m_SaveDataToJson()), lists);
    }
}

} // namespace archive_heat_loss_test

// ---- the first save of an opened archive -------------------------------------------

namespace archive_first_save_test {

const std::filesystem::path& CorpusFolder()
{
    static const std::filesystem::path folder
        = (std::filesystem::path(TARVEX_TEST_DATA_DIR) / ".." / ".." / ".." / "fuzz" / "corpus" / "archive-plan")
              .lexically_normal();
    return folder;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every archive of the fuzz corpus opens, and the text its first save writes
// reads back and writes the same text again: the opened archive is already
// the plan its first save reopens as. Among them, archives that once saved
// otherwise the first time:
// - first-save-differs-from-second.qvr: its mesh block holds vertices but no
//   edges or faces; the first save wrote that empty mesh, which reopening
//   builds from the rooms.
// - generated-3-2022110400.qvr: a curved wall's adjustments lie outside the
//   range the plan reader keeps; the first save wrote them, and reopening
//   dropped them.
// - section-end-moves-on-second-save.qvr (the first with one edge count
//   changed, so that its mesh holds both rooms): a wall shared with part of
//   the next room had the section the recalculation found, not the one its
//   mesh edges give, which reopening gave it.
// - edge-without-length-second-save-differs.qvr: the stored face closes
//   through an edge from a vertex to itself; the room's walls followed that
//   four-edge ring, and reopening (which takes such edges out first) moved
//   them onto three.
// - edge-offset-no-thickness-gives.qvr: a mesh edge's outer offset is a
//   value too small to count as set (7.46e-316); the first save wrote it,
//   and reopening gave the edge the offset of its wall's thickness (0).
// - perimeter-floor-wall-moves-on-reopening.qvr: the floor's walls carry
//   perimeter records, so its mesh is built again from the rooms after the
//   recalculation; a room with a spike (the inner corner of its sharp angle
//   lies far beyond the vertex) was left where it stood, and reopening moved
//   it onto that mesh.
// - face-narrower-than-its-walls.qvr: the stored face is 57 units across and
//   its walls 115 thick, so its inner outline folds over; the room's walls
//   kept the sides the file's links gave them, and reopening linked the
//   sides afresh, to the walls in the other order.
TEST(ArchiveFirstSave, IsTheTextTheReopenedPlanWrites)
{
    const std::vector<std::string> found
        = {"first-save-differs-from-second.qvr",  "generated-3-2022110400.qvr",
           "section-end-moves-on-second-save.qvr", "edge-without-length-second-save-differs.qvr",
           "edge-offset-no-thickness-gives.qvr",  "perimeter-floor-wall-moves-on-reopening.qvr",
           "face-narrower-than-its-walls.qvr"};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder()))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::string& name : found)
        ASSERT_TRUE(std::find(files.begin(), files.end(), CorpusFolder() / name) != files.end()) << name;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = ReadFile(path);
        tarvex_test::RealPlanServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        CXMemFile file(bytes);
        CXArchive archive(&file);
        ASSERT_EQ(Tarvex::LoadPlanFromArchive(*plan, archive, "first.qvr", false, false), "");
        EXPECT_EQ(Tarvex::test_support::CheckWrittenReadsBack(*plan, real.services), "");
    }
}

// The outer offset of the edge in edge-offset-no-thickness-gives.qvr set to
// other values a file may hold: too small to count as set (subnormal ones,
// the smallest normal one), a negative zero, fractions no wall thickness
// gives, and large ones. The opened edge has the offsets its wall's
// thickness gives, as reopening the first save gives them, so the first save
// is the text reopening it writes. An offset beyond half the range a wall's
// thickness may take would give the wall a thickness that reopening the
// first save refuses: that file is refused, as the plan's reader refuses
// such a thickness.
TEST(ArchiveFirstSave, AnEdgeOffsetFromTheFileSavesAsReopeningSavesIt)
{
    const std::string original = ReadFile(CorpusFolder() / "edge-offset-no-thickness-gives.qvr");
    const double stored = 7.46014145e-316;
    std::string pattern(sizeof stored, '\0');
    std::memcpy(pattern.data(), &stored, sizeof stored);
    const std::size_t at = original.find(pattern);
    ASSERT_NE(at, std::string::npos);
    const auto openWith = [&](double value, CQVRData& plan) {
        std::string bytes = original;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        CXMemFile file(bytes);
        CXArchive archive(&file);
        return Tarvex::LoadPlanFromArchive(plan, archive, "first.qvr", false, false);
    };
    const double opened[] = {stored,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             -0.0,
                             1e-5,
                             0.3,
                             300.4,
                             -25.75,
                             4.9999e7,
                             -4.9999e7};
    for (const double value : opened) {
        SCOPED_TRACE(nlohmann::json(value).dump());
        tarvex_test::RealPlanServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        ASSERT_EQ(openWith(value, *plan), "");
        EXPECT_EQ(Tarvex::test_support::CheckWrittenReadsBack(*plan, real.services), "");
    }
    for (const double value : {5.0000001e7, -5.0000001e7, 9.9999999e7}) {
        SCOPED_TRACE(nlohmann::json(value).dump());
        tarvex_test::RealPlanServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        EXPECT_NE(openWith(value, *plan), "");
    }
}

} // namespace archive_first_save_test
