// A plan whose doors and windows are the real item classes, made on its
// walls through the walls' creators: it writes, reads back as the same
// classes and writes the same JSON again, drawn or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "drawing/CMetaDraw.h"
#include "core/ItemDrawTransform.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemTypes.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "model/items/RoomItemNote.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "model/json/PlanJson.h"
#include "model/json/UnreadRoomItem.h"
#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/PlanTextCheck.h"
#include "tests/support/RealItemFactory.h"

using nlohmann::json;

namespace {

class PlanContext : public Tarvex::ItemContext {
public:
    explicit PlanContext(CQVRData* plan) : m_plan(plan) { }
    CQVRData* m_GetData() const override { return m_plan; }

private:
    CQVRData* m_plan;
};

struct OpeningsPlan {
    tarvex_test::RealItemServices real;
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>(real.services);
    std::shared_ptr<CRoom> room;

    OpeningsPlan()
    {
        plan->m_documentOpen = 1;
        auto floor = plan->m_AddFloor(0);
        room = floor->m_NewRoom();
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(6000, 0), CMPoint(6000, 4000), CMPoint(0, 4000)})
            room->m_AppendWall(&real.factory, room)->m_start = corner;
        room->m_mainWall = room->m_walls.front();
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
    }

    std::shared_ptr<CRoomItem> add(int32_t itemType, int32_t subType, std::size_t wall, int32_t along)
    {
        const auto& on = room->m_walls.at(wall);
        auto item = real.items.m_CreateItemOnWallWithDefaults(nullptr, itemType, subType, "", on,
                                                              on->m_GetPointAt(along));
        if (item)
            room->m_items.push_back(item);
        return item;
    }
};

} // namespace

TEST(PlanJsonOpenings, EveryDoorAndWindowKindRoundTrips)
{
    for (bool drawn : {false, true}) {
        OpeningsPlan f;
        const int32_t door = Tarvex::ToInt(Tarvex::ItemTypeCode::Door);
        const int32_t window = Tarvex::ToInt(Tarvex::ItemTypeCode::Window);
        std::vector<std::shared_ptr<CRoomItem>> items;
        for (int32_t kind = 0; kind <= 6; ++kind)
            items.push_back(f.add(door, kind, kind % 2, 700 + 450 * kind));
        for (int32_t kind = 0; kind <= 4; ++kind)
            items.push_back(f.add(window, kind, 2 + kind % 2, 800 + 900 * kind));
        for (const auto& item : items) {
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(dynamic_cast<UnreadRoomItem*>(item.get()), nullptr);
            item->m_glazed = 5;
        }
        auto bifold = std::dynamic_pointer_cast<RoomItemDoorBifold>(items[6]);
        ASSERT_NE(bifold, nullptr);
        bifold->m_rightPanels = 3;
        if (drawn) {
            PlanContext context(f.plan.get());
            for (const auto& item : items) {
                CMetaDraw first(nullptr, item, std::make_unique<ItemDrawTransform>());
                item->m_CreateMetaDraw(&context, first, nullptr);
                EXPECT_GT(first.m_GetCount(), 0u) << item->m_GetItemType();
                CMetaDraw second(nullptr, item, std::make_unique<ItemDrawTransform>());
                item->m_CreateExtraMetaDraw(&context, second);
            }
        }

        tarvex_test::ExpectTextAsTree(*f.plan);
        const json written = f.plan->m_SaveDataToJson();
        tarvex_test::RealItemServices services;
        auto again = std::make_shared<CQVRData>(services.services);
        again->m_LoadDataFromJson(written);
        EXPECT_EQ(json::diff(written, again->m_SaveDataToJson()), json::array()) << drawn;
        EXPECT_EQ(again->m_loadIssue, "");
        const auto& read = again->m_floors.at(0)->m_rooms.at(0)->m_items;
        ASSERT_EQ(read.size(), items.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i]->m_GetItemType(), items[i]->m_GetItemType());
        auto readBifold = std::dynamic_pointer_cast<RoomItemDoorBifold>(read[6]);
        ASSERT_NE(readBifold, nullptr);
        EXPECT_EQ(readBifold->m_rightPanels, 3u);
    }
}

// The fuzz seeds with doors, bifolds and bays (short corner lists, panel
// counts of 0 and beyond 3, sizes at the ends of the 32-bit range): each
// loads, draws both passes, answers its measures and writes the same JSON
// after a read.
TEST(PlanJsonOpenings, FuzzSeedsLoadDrawAndRoundTrip)
{
    // The data folder of these tests need not exist: the path is resolved
    // by its text.
    const std::filesystem::path seeds =
        (std::filesystem::path(TARVEX_TEST_DATA_DIR) / ".." / ".." / ".." / "fuzz" / "corpus" / "plan-json")
            .lexically_normal();
    for (const char* name : {"openings-doors.json", "openings-bifolds.json", "openings-bays.json",
                             "openings-huge.json"}) {
        SCOPED_TRACE(name);
        std::ifstream file(seeds / name);
        ASSERT_TRUE(file.good());
        const json input = json::parse(file);
        tarvex_test::RealItemServices services;
        auto plan = std::make_shared<CQVRData>(services.services);
        plan->m_LoadDataFromJson(input);
        PlanContext context(plan.get());
        int openings = 0;
        for (const auto& floor : plan->m_floors) {
            for (const auto& room : floor->m_rooms) {
                for (const auto& item : room->m_items) {
                    if (!item->m_IsOpening())
                        continue;
                    ++openings;
                    CMetaDraw first(nullptr, item, std::make_unique<ItemDrawTransform>());
                    item->m_CreateMetaDraw(&context, first, nullptr);
                    CMetaDraw second(nullptr, item, std::make_unique<ItemDrawTransform>());
                    item->m_CreateExtraMetaDraw(&context, second);
                    item->m_GetAddedWallLength();
                    item->m_GetAddedFloorArea();
                    item->m_GetBayOutline();
                    item->m_UpdateAttachedWalls();
                    item->m_GetMeasureSize(item->m_size);
                    item->m_GetOpeningArea();
                    item->m_GetEpcJson();
                }
            }
        }
        EXPECT_GE(openings, 4);
        tarvex_test::ExpectTextAsTree(*plan);
        const std::string text = plan->m_SaveDataToJson().dump();
        tarvex_test::RealItemServices again;
        auto read = std::make_shared<CQVRData>(again.services);
        read->m_LoadDataFromJson(json::parse(text));
        EXPECT_EQ(read->m_SaveDataToJson().dump(), text);
    }
}

// Links by id name only objects the file stored with their ids: a room stored
// without an id holds none while the plan is read, so a door leads to it by
// no id; a note's target that no stored item holds is dropped with a load
// issue. The ids tried cover every value the room counter passes here.
TEST(PlanJsonOpenings, LinksByIdNameOnlyObjectsTheFileStored)
{
    OpeningsPlan f;
    auto other = f.plan->m_floors[0]->m_NewRoom();
    for (const CMPoint& corner : {CMPoint(6100, 0), CMPoint(9000, 0), CMPoint(9000, 4000), CMPoint(6100, 4000)})
        other->m_AppendWall(&f.real.factory, other)->m_start = corner;
    other->m_mainWall = other->m_walls.front();
    other->m_RecalculateAll(f.plan.get(), f.plan->m_mapping);
    auto door = std::dynamic_pointer_cast<CRoomItemDoor>(f.add(Tarvex::ToInt(Tarvex::ItemTypeCode::Door), 0, 1, 1500));
    ASSERT_NE(door, nullptr);
    door->m_leadsToRoom = other;
    auto note = f.add(Tarvex::ToInt(Tarvex::ItemTypeCode::Note), 0, 0, 800);
    ASSERT_NE(dynamic_cast<RoomItemNote*>(note.get()), nullptr);
    json written = f.plan->m_SaveDataToJson();
    json& rooms = written["floors"][0]["rooms"];
    ASSERT_EQ(rooms[0]["items"][0]["roomItemDoor"]["leadsToRoomId"], other->m_id);
    const int32_t own = rooms[0]["id"];
    rooms[1].erase("id");
    rooms[0]["items"][1]["note"]["targetItemId"] = 12345;

    for (int32_t id = 1; id <= 10; ++id) {
        if (id == own)
            continue;
        SCOPED_TRACE(id);
        rooms[0]["items"][0]["roomItemDoor"]["leadsToRoomId"] = id;
        tarvex_test::RealItemServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        plan->m_LoadDataFromJson(written);
        const auto& read = plan->m_floors[0]->m_rooms;
        ASSERT_EQ(read.size(), 2u);
        auto* readDoor = dynamic_cast<CRoomItemDoor*>(read[0]->m_items.at(0).get());
        ASSERT_NE(readDoor, nullptr);
        EXPECT_EQ(readDoor->m_GetLeadsToRoom(), nullptr);
        auto* readNote = dynamic_cast<RoomItemNote*>(read[0]->m_items.at(1).get());
        ASSERT_NE(readNote, nullptr);
        EXPECT_EQ(readNote->m_targetItemId, -1);
        EXPECT_NE(plan->m_loadIssue.find("KnownLoadIssue-NoteTargetDropped-12345"), std::string::npos)
            << plan->m_loadIssue;
    }
}

// A door leads to the first room of its floor that holds a repeated id,
// which keeps the id; the repeat is renumbered. The round-trip check must
// see the door's room so also when the read changed that room's walls
// (settling them on the mesh may join walls), not take the repeat for it.
TEST(PlanJsonOpenings, ADoorLinkByARepeatedRoomIdNamesTheFirstHolder)
{
    OpeningsPlan f;
    auto floor = f.plan->m_floors[0];
    std::vector<std::shared_ptr<CRoom>> others;
    for (const int32_t left : {6100, 9100}) {
        auto other = floor->m_NewRoom();
        for (const CMPoint& corner :
             {CMPoint(left, 0), CMPoint(left + 2900, 0), CMPoint(left + 2900, 4000), CMPoint(left, 4000)})
            other->m_AppendWall(&f.real.factory, other)->m_start = corner;
        other->m_mainWall = other->m_walls.front();
        other->m_RecalculateAll(f.plan.get(), f.plan->m_mapping);
        others.push_back(other);
    }
    auto door = std::dynamic_pointer_cast<CRoomItemDoor>(f.add(Tarvex::ToInt(Tarvex::ItemTypeCode::Door), 0, 1, 1500));
    ASSERT_NE(door, nullptr);
    door->m_leadsToRoom = others[0];
    json written = f.plan->m_SaveDataToJson();
    json& rooms = written["floors"][0]["rooms"];
    ASSERT_EQ(rooms.size(), 3u);
    rooms[2]["id"] = rooms[1]["id"];

    auto plan = std::make_shared<CQVRData>(f.real.services);
    plan->m_LoadDataFromJson(written);
    const auto& read = plan->m_floors[0]->m_rooms;
    ASSERT_EQ(read.size(), 3u);
    auto* readDoor = dynamic_cast<CRoomItemDoor*>(read[0]->m_items.at(0).get());
    ASSERT_NE(readDoor, nullptr);
    EXPECT_EQ(readDoor->m_GetLeadsToRoom(), read[1]);
    EXPECT_EQ(read[1]->m_id, rooms[1]["id"].get<int32_t>());
    EXPECT_NE(read[2]->m_id, read[1]->m_id);
    EXPECT_EQ(Tarvex::test_support::CheckLinksAsStored(written, *plan), "");
    read[1]->m_walls.pop_back();
    EXPECT_EQ(Tarvex::test_support::CheckLinksAsStored(written, *plan), "");
}

// Stairs whose short first flight the reader would move back past the edge of
// the coordinate range are left as stored, with a load issue: the plan opens,
// and reads back as it was written. One just inside the edge is still fixed.
TEST(PlanJsonOpenings, StairsAtTheEdgeOfTheRangeStayReadable)
{
    const int32_t edge = Tarvex::plan_json::Limits::s_coordinate;
    struct Case {
        const char* name;
        CMPoint anchor;
        std::vector<CMPoint> controls;
        CMPoint expectedAnchor;
        bool fixed;
    };
    const Case cases[] = {
        {"moved back past the left edge", {-edge, 0}, {{500, 0}, {0, 2000}}, {-edge, 0}, false},
        {"moved back up past the bottom edge", {0, edge}, {{0, -500}, {2000, 0}}, {0, edge}, false},
        {"moved back onto the edge", {-edge + 360, 0}, {{500, 0}, {0, 2000}}, {-edge, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningsPlan f;
        auto stairs = std::dynamic_pointer_cast<Tarvex::RoomItemStairsNormal>(
            f.add(Tarvex::ToInt(Tarvex::ItemTypeCode::StairsNormal), 0, 0, 1000));
        ASSERT_NE(stairs, nullptr);
        stairs->m_absAnchor = c.anchor;
        stairs->m_controls = c.controls;
        const json written = f.plan->m_SaveDataToJson();

        tarvex_test::RealItemServices real;
        auto plan = std::make_shared<CQVRData>(real.services);
        ASSERT_NO_THROW(plan->m_LoadDataFromJson(written));
        auto* read = dynamic_cast<Tarvex::RoomItemStairsNormal*>(plan->m_floors[0]->m_rooms[0]->m_items.at(0).get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_absAnchor, c.expectedAnchor);
        EXPECT_EQ(read->m_controls.front() == c.controls.front(), !c.fixed);
        EXPECT_EQ(plan->m_loadIssue.find("KnownLoadIssue-StairsFirstFlightLeftShortAtTheEdge") == std::string::npos,
                  c.fixed)
            << plan->m_loadIssue;
        const json again = plan->m_SaveDataToJson();
        tarvex_test::RealItemServices other;
        auto reread = std::make_shared<CQVRData>(other.services);
        ASSERT_NO_THROW(reread->m_LoadDataFromJson(again));
        EXPECT_EQ(json::diff(again, reread->m_SaveDataToJson()), json::array());
    }
}
