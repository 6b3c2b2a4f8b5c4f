// Stairs in a plan read from JSON: made by the real item creator, found
// from the floor they reach, written back unchanged.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ItemTestSupport.h"
#include "model/ModelServices.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/PlanTextCheck.h"

using nlohmann::json;

namespace {

// A plan whose walls make the real item classes.
struct StairsRealPlan {
    // The services hold plain pointers to the other members, so this object has to outlive the
    // plans made from it. The tests therefore declare it before them.
    tarvex_test::RealItemHost host;
    itemtest::WallItemsOnlyFactory wallItems;
    tarvex_test::FakeMeshService meshes;
    Tarvex::PlanItemFactoryForItems factory{&wallItems, nullptr};
    Tarvex::ModelServices services;

    StairsRealPlan()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
    }

    std::shared_ptr<CQVRData> NewPlan()
    {
        auto plan = std::make_shared<CQVRData>(services);
        plan->m_documentOpen = 1;
        return plan;
    }

    std::shared_ptr<CRoom> AddRoom(CQVRData& plan, CFloor& floor)
    {
        auto room = floor.m_NewRoom();
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 3000), CMPoint(0, 3000)})
            room->m_AppendWall(&factory, room)->m_start = corner;
        // The corners are in place and the main wall is chosen before the recalculation, which
        // needs the finished outline.
        room->m_mainWall = room->m_walls.front();
        room->m_RecalculateAll(&plan, plan.m_mapping);
        return room;
    }
};

template <class Stairs>
std::shared_ptr<Stairs> Create(CRoom& room, int kind, int32_t subType)
{
    // The creator comes from the first wall, so the room needs at least one. Kind 0 is normal, 1
    // spiral and anything else curved; it must match the template type, or the cast gives null.
    // EXPECT is used because ASSERT works only in functions that return void.
    auto creator = room.m_walls.front()->m_CreateWallItemCreator();
    EXPECT_NE(creator, nullptr);
    std::shared_ptr<CRoomItem> item = kind == 0   ? creator->m_CreateStairsNormal(subType)
                                      : kind == 1 ? creator->m_CreateStairsSpiral(subType)
                                                  : creator->m_CreateStairsCurved(subType);
    auto stairs = std::dynamic_pointer_cast<Stairs>(item);
    EXPECT_NE(stairs, nullptr);
    // The order of this list survives saving and loading, which is why the first stairs made are
    // found again at index 0.
    room.m_items.push_back(item);
    return stairs;
}

} // namespace

TEST(StairsPlan, TwoFloorPlanFindsItsStairsFromTheOtherFloor)
{
    StairsRealPlan real;
    auto plan = real.NewPlan();
    auto ground = plan->m_AddFloor(0);
    auto first = plan->m_AddFloor(1);
    auto downstairs = real.AddRoom(*plan, *ground);
    auto upstairs = real.AddRoom(*plan, *first);

    // Stairs with subType 0 lead up from their floor, those with 1 lead down from it. The lists of
    // stairs reaching each floor depend on this.
    auto up = Create<Tarvex::RoomItemStairsNormal>(*downstairs, 0, 0);
    up->m_absAnchor = CMPoint(500, 400);
    up->m_controls = {{0, 2500}};
    auto fresh = Create<Tarvex::RoomItemStairsNormal>(*downstairs, 0, 0);
    auto spiral = Create<CRoomItemStairsSpiral>(*upstairs, 1, 1);
    spiral->m_spiralTop = 1.5;
    auto curved = Create<CRoomItemStairsCurved>(*upstairs, 2, 1);
    curved->m_breakAtStep = 3;
    // Made by a creator, the stairs are on no floor's list yet.
    EXPECT_TRUE(plan->m_GetStairsReachingFloor(first.get()).empty());

    tarvex_test::ExpectTextAsTree(*plan);
    const json written = plan->m_SaveDataToJson();
    auto again = real.NewPlan();
    again->m_LoadDataFromJson(written);
    EXPECT_EQ(again->m_loadIssue, "");
    // The patch between two equal trees is an empty array. If they differ, the failure shows the
    // paths that do.
    EXPECT_EQ(json::diff(written, again->m_SaveDataToJson()), json::array());

    ASSERT_EQ(again->m_floors.size(), 2u);
    auto readUp = std::dynamic_pointer_cast<Tarvex::RoomItemStairsNormal>(again->m_floors[0]->m_rooms[0]->m_items[0]);
    ASSERT_NE(readUp, nullptr);
    EXPECT_EQ(readUp->m_controls, up->m_controls);
    EXPECT_TRUE(readUp->m_segments.empty());
    // Stairs going up from the ground floor and stairs coming down from the
    // first floor reach the other floor, each once.
    auto reachingFirst = again->m_GetStairsReachingFloor(again->m_floors[1].get());
    // The second entry is the stairs without controls: counting as reaching a floor takes neither
    // controls nor built segments.
    ASSERT_EQ(reachingFirst.size(), 2u);
    EXPECT_EQ(reachingFirst[0], readUp);
    auto reachingGround = again->m_GetStairsReachingFloor(again->m_floors[0].get());
    ASSERT_EQ(reachingGround.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<CRoomItemStairsSpiral>(reachingGround[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CRoomItemStairsCurved>(reachingGround[1]), nullptr);

    // Listing stairs again adds nothing.
    readUp->m_AddToFloorStairs();
    EXPECT_EQ(again->m_floors[0]->m_stairs.size(), 2u);
    // The room reached, once the stairs are built.
    readUp->m_RebuildParts();
    EXPECT_EQ(readUp->m_GetRoomReached(again.get()), again->m_floors[1]->m_rooms[0]);
}

TEST(StairsPlan, FuzzSeedsWithStairsReadAndWriteBackUnchanged)
{
    // Fresh, huge and zero control vectors; the fix of a short first flight
    // moves stairs on the first reading only.
    // tests/model/data (which need not exist) up to the root of the tree.
    const std::filesystem::path root = std::filesystem::path(TARVEX_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    const std::filesystem::path folder = root / "fuzz" / "corpus" / "plan-json";
    for (const char* name : {"stairs-empty.json", "stairs-huge.json", "stairs-zero.json"}) {
        std::ifstream file(folder / name);
        // Parsing a stream that did not open would throw without naming the file, so the test
        // stops here first.
        ASSERT_TRUE(file) << name;
        const json input = json::parse(file);
        StairsRealPlan real;
        auto plan = real.NewPlan();
        plan->m_LoadDataFromJson(input);
        int stairs = 0;
        for (const auto& item : plan->m_floors.at(0)->m_rooms.at(0)->m_items)
            stairs += item->m_IsStairs() ? 1 : 0;
        // Other items may be present, but with fewer than three stairs the seed would no longer
        // exercise what this test is about.
        EXPECT_GE(stairs, 3) << name;
        tarvex_test::ExpectTextAsTree(*plan);
        // The first written form is compared with the second and not with the input, because the
        // first reading may already have changed the stairs.
        const json written = plan->m_SaveDataToJson();
        auto again = real.NewPlan();
        again->m_LoadDataFromJson(written);
        EXPECT_EQ(json::diff(written, again->m_SaveDataToJson()), json::array()) << name;
        // Drawing them does no harm either.
        for (const auto& item : again->m_floors.at(0)->m_rooms.at(0)->m_items)
            if (item->m_IsStairs())
                item->m_PrepareForMapping(nullptr, again->m_mapping);
    }
}

namespace {

// Records which reader an item asked for.
class RecordingLoader : public Tarvex::OldLoader_RoomItem_Interface {
public:
    // Each reader overwrites this text, so it holds the last one called and is empty if none was.
    // The readers leave the item untouched.
    std::string read;
    void m_ReadWorktop(CRoomItemWorktop&) override { read = "worktop"; }
    void m_ReadWindow(CRoomItemWindow&) override { read = "window"; }
    void m_ReadStairsSpiral(CRoomItemStairsSpiral&) override { read = "spiral"; }
    void m_ReadStairsNormal(Tarvex::RoomItemStairsNormal&) override { read = "normal"; }
    void m_ReadStairsCurved(CRoomItemStairsCurved&) override { read = "curved"; }
    void m_ReadRadiator(CRoomItemRadiator&) override { read = "radiator"; }
    void m_ReadReserved(CRoomItem&) override { read = "reserved"; }
    void m_ReadNote(RoomItemNote&) override { read = "note"; }
    void m_ReadLine(Tarvex::RoomItemLine&) override { read = "line"; }
    void m_ReadFireplace(CRoomItemFireplace&) override { read = "fireplace"; }
    void m_ReadDoorBifold(RoomItemDoorBifold&) override { read = "bifold"; }
    void m_ReadDoor(CRoomItemDoor&) override { read = "door"; }
    void m_ReadCustom(CRoomItemCustom&) override { read = "custom"; }
    void m_ReadCupboard(CRoomItemCupboard&) override { read = "cupboard"; }
    void m_ReadBath(CRoomItemBath&) override { read = "bath"; }
    void m_ReadASHP(RoomItemASHP&) override { read = "ashp"; }
    void m_ReadItem(CRoomItem&) override { read = "item"; }
};

} // namespace

TEST(StairsPlan, ArchiveReadersOfTheThreeKindsListTheStairs)
{
    StairsRealPlan real;
    auto plan = real.NewPlan();
    auto floor = plan->m_AddFloor(0);
    auto room = real.AddRoom(*plan, *floor);
    struct Case {
        int kind;
        const char* reader;
    };
    // The kind selects the creator's method at run time, but the type of the cast must be fixed
    // when compiling, hence one branch for each kind.
    for (const Case& c : {Case{0, "normal"}, Case{1, "spiral"}, Case{2, "curved"}}) {
        std::shared_ptr<CRoomItem> item;
        if (c.kind == 0)
            item = Create<Tarvex::RoomItemStairsNormal>(*room, 0, 0);
        else if (c.kind == 1)
            item = Create<CRoomItemStairsSpiral>(*room, 1, 0);
        else
            item = Create<CRoomItemStairsCurved>(*room, 2, 0);
        RecordingLoader loader;
        // The loader puts nothing into the item or the floor, so the new entry in the floor's list
        // comes from m_LoadFromArchive itself.
        item->m_LoadFromArchive(loader);
        EXPECT_EQ(loader.read, c.reader);
        EXPECT_EQ(floor->m_stairs.back().lock(), item);
    }
    EXPECT_EQ(floor->m_stairs.size(), 3u);
}
