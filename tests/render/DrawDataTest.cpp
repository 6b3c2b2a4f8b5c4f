/*
 * Checks the tree of draw-data records that mirrors a plan: floor records under the root, room
 * records under a floor and item records under a room. The Get calls return an object's record and
 * make it on first request, though a named area's title is an exception. m_FindDrawDataForItem
 * searches from the root or a floor and may itself add records. Records refer to their room and
 * item weakly, so they do not keep either alive, and a lookup has to cope with one that is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/DrawData.h"
#include "render/DrawDataInEditor.h"
#include "tests/support/PlanFixture.h"

using namespace Tarvex;
using tarvex_test::PlanFixture;

namespace {

// Three rooms on the first floor, one item in each.
struct ThreeRooms : PlanFixture {
    std::shared_ptr<CRoom> rooms[3];
    std::shared_ptr<CRoomItem> items[3];

    ThreeRooms()
    {
        for (int i = 0; i < 3; ++i) {
            // Rooms start 5000 apart and are 4000 wide, which leaves a gap of 1000 between
            // neighbours.
            rooms[i] = addRectangle(i * 5000, 0, 4000, 3000);
            items[i] = addItem(*rooms[i], 1, 1000);
        }
    }
};

TEST(DrawData, AnItemOfTheSecondRoomIsMadeUnderTheFirstRoomsRecordAndFoundAgain)
{
    ThreeRooms f;
    editor::DrawDataInEditor root(*f.plan);
    auto floorRecord = root.m_GetDrawDataForFloor(f.floor);
    ASSERT_TRUE(floorRecord);
    // The editor root has to make editor records at the lower levels too; the casts here and for
    // the room below would give null for the plain types.
    EXPECT_TRUE(dynamic_cast<editor::DrawDataForFloorInEditor*>(floorRecord.get()));

    // No room record exists yet. The search makes one for the first room and files the item under
    // it, although the item belongs to the second room, and it stops there without making further
    // room records.
    auto record = floorRecord->m_FindDrawDataForItem(f.items[1]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_item.lock(), f.items[1]);
    ASSERT_EQ(floorRecord->m_rooms.size(), 1u);
    EXPECT_EQ(floorRecord->m_rooms[0]->m_room.lock(), f.rooms[0]);
    EXPECT_TRUE(dynamic_cast<editor::DrawDataForRoomInEditor*>(floorRecord->m_rooms[0].get()));
    EXPECT_EQ(floorRecord->m_rooms[0]->m_items.size(), 1u);

    // Asking from the root must reach the same item record and must not add a second floor record.
    EXPECT_EQ(root.m_FindDrawDataForItem(f.items[1]), record);
    EXPECT_EQ(root.m_GetDrawDataForFloor(f.floor), floorRecord);
    EXPECT_EQ(root.m_floors.size(), 1u);
}

TEST(DrawData, TheFirstLiveRoomRecordAnswersForAnItemOfAnotherRoom)
{
    ThreeRooms f;
    DrawData root(*f.plan);
    auto floorRecord = root.m_GetDrawDataForFloor(f.floor);
    for (int i = 0; i < 3; ++i)
        floorRecord->m_GetDrawDataForRoom(f.rooms[i])->m_GetDrawDataForItem(f.items[i]);
    // This is the record under the item's own room, made by the loop above.
    auto third = floorRecord->m_rooms[2]->m_items[0];

    auto record = floorRecord->m_FindDrawDataForItem(f.items[2]);
    // The search does not look for the owning room. The first room's record answers by making its
    // own entry for the item, growing from 1 item to 2, and a repeated search then returns that
    // entry.
    EXPECT_NE(record, third);
    EXPECT_EQ(floorRecord->m_rooms[0]->m_items.size(), 2u);
    EXPECT_EQ(floorRecord->m_FindDrawDataForItem(f.items[2]), record);
}

TEST(DrawData, TheFloorTitleItemIsFoundWithoutRoomRecords)
{
    ThreeRooms f;
    ASSERT_TRUE(f.floor->m_titleItem);
    DrawData root(*f.plan);
    auto floorRecord = root.m_GetDrawDataForFloor(f.floor);
    auto record = floorRecord->m_FindDrawDataForItem(f.floor->m_titleItem);
    // The title's record sits in the floor record itself, so no room record has to be made to find
    // it.
    EXPECT_EQ(record, floorRecord->m_floorItem);
    EXPECT_EQ(record->m_item.lock(), f.floor->m_titleItem);
    EXPECT_TRUE(floorRecord->m_rooms.empty());
}

TEST(DrawData, StairsFromTheFloorAboveGetARecordOnAFloorWithoutRooms)
{
    PlanFixture f;
    auto upper = f.plan->m_AddFloor(1);
    ASSERT_EQ(f.plan->m_floors.size(), 2u);
    auto room = f.addRectangle(0, 0, 4000, 3000, upper.get());
    auto stairs = f.factory.make(room, std::nullopt, 1);
    room->m_items.push_back(stairs);
    // The stairs are listed with their room and also in the upper floor's m_stairs, while the
    // other item is only in the room. The floor below is expected to find the first and not the
    // second.
    upper->m_stairs.push_back(stairs);
    auto other = f.factory.make(room);
    room->m_items.push_back(other);

    // An item that does not reach the floor is not found there.
    EXPECT_FALSE(DrawData(*f.plan).m_GetDrawDataForFloor(f.floor)->m_FindDrawDataForItem(other));

    // A fresh root keeps the failed lookup above from affecting the record counts checked here.
    DrawData root(*f.plan);
    auto lower = root.m_GetDrawDataForFloor(f.floor);
    auto record = lower->m_FindDrawDataForItem(stairs);
    ASSERT_TRUE(record);
    ASSERT_EQ(lower->m_rooms.size(), 1u);
    // The lower floor's record now holds a room record for a room of the upper floor, so a room
    // record's parent need not be the floor that owns the room.
    EXPECT_EQ(lower->m_rooms[0]->m_room.lock(), room);
    EXPECT_EQ(lower->m_rooms[0]->m_items[0], record);
}

TEST(DrawData, ANamedAreasTitleGetsANewRecordEveryTime)
{
    ThreeRooms f;
    // A missing named area makes at() throw, which fails the test instead of reading past the end.
    auto title = f.rooms[0]->m_namedAreas.at(0)->m_titleItem;
    ASSERT_TRUE(title);
    DrawData root(*f.plan);
    auto roomRecord = root.m_GetDrawDataForFloor(f.floor)->m_GetDrawDataForRoom(f.rooms[0]);
    auto first = roomRecord->m_GetDrawDataForItem(title);
    auto second = roomRecord->m_GetDrawDataForItem(title);
    ASSERT_TRUE(first);
    EXPECT_NE(first, second);
    // The title's records are not kept in m_items, so there is nothing to find again. Code that
    // needs a stable record for a title must hold on to the one it got.
    EXPECT_TRUE(roomRecord->m_items.empty());
}

// Each room keeps one record, found again in any order of asking; a record
// whose room is gone never answers for a room made afterwards.
TEST(DrawData, EachRoomHasOneRecordFoundAgainAndAGoneRoomsRecordIsNotReused)
{
    ThreeRooms f;
    DrawData root(*f.plan);
    auto floorRecord = root.m_GetDrawDataForFloor(f.floor);
    std::shared_ptr<DrawDataForRoom> first[3];
    for (int i = 0; i < 3; ++i)
        first[i] = floorRecord->m_GetDrawDataForRoom(f.rooms[i]);
    // Asking in reverse shows that the result does not depend on the room asked for last or on the
    // order of creation.
    for (int i = 2; i >= 0; --i)
        EXPECT_EQ(floorRecord->m_GetDrawDataForRoom(f.rooms[i]), first[i]) << i;
    EXPECT_EQ(floorRecord->m_rooms.size(), 3u);

    // The floor's list and the fixture both own the room, so both references have to go before it
    // can expire.
    f.floor->m_rooms.erase(f.floor->m_rooms.begin() + 1);
    f.rooms[1].reset();
    for (int i = 0; i < 4; ++i) {
        auto room = f.addRectangle(i * 5000, 6000, 4000, 3000);
        auto record = floorRecord->m_GetDrawDataForRoom(room);
        ASSERT_TRUE(record);
        // Comparing the record's room with the new one catches a record that still belongs to the
        // erased room.
        EXPECT_EQ(record->m_room.lock(), room);
        EXPECT_EQ(floorRecord->m_GetDrawDataForRoom(room), record);
    }
    EXPECT_EQ(floorRecord->m_GetDrawDataForRoom(f.rooms[0]), first[0]);
    EXPECT_EQ(floorRecord->m_GetDrawDataForRoom(f.rooms[2]), first[2]);
}

// An item's record is found again through any shared pointer to the item;
// a record whose item is gone never answers for an item made afterwards,
// whether or not the new item takes the gone one's memory.
TEST(DrawData, EachItemHasOneRecordAndAGoneItemsRecordIsNotReused)
{
    ThreeRooms f;
    DrawData root(*f.plan);
    auto roomRecord = root.m_GetDrawDataForFloor(f.floor)->m_GetDrawDataForRoom(f.rooms[0]);
    auto second = f.addItem(*f.rooms[0], 1, 2500);
    auto first = roomRecord->m_GetDrawDataForItem(f.items[0]);
    auto other = roomRecord->m_GetDrawDataForItem(second);
    ASSERT_TRUE(first);
    ASSERT_TRUE(other);
    EXPECT_NE(first, other);
    const std::shared_ptr<CRoomItem> copy = f.items[0];
    EXPECT_EQ(roomRecord->m_GetDrawDataForItem(copy), first);
    EXPECT_EQ(roomRecord->m_GetDrawDataForItem(second), other);

    auto& items = f.rooms[0]->m_items;
    items.erase(std::find(items.begin(), items.end(), f.items[0]));
    f.items[0].reset();
    for (int i = 0; i < 4; ++i) {
        auto made = f.addItem(*f.rooms[0], 1, 500 + i * 100);
        auto record = roomRecord->m_GetDrawDataForItem(made);
        ASSERT_TRUE(record);
        EXPECT_NE(record, first) << i;
        EXPECT_EQ(record->m_item.lock(), made);
        EXPECT_EQ(roomRecord->m_GetDrawDataForItem(made), record);
    }
    // Records added in the meantime must leave the second item's record unchanged.
    EXPECT_EQ(roomRecord->m_GetDrawDataForItem(second), other);
}

TEST(DrawData, GoneObjectsGiveEmptyResults)
{
    ThreeRooms f;
    DrawData root(*f.plan);
    EXPECT_FALSE(root.m_GetDrawDataForFloor(nullptr));
    auto floorRecord = root.m_GetDrawDataForFloor(f.floor);
    auto roomRecord = floorRecord->m_GetDrawDataForRoom(f.rooms[1]);

    // The item stays alive after its room is erased, so the empty result below is due to the
    // missing room and not to a missing item.
    auto item = f.items[1];
    f.floor->m_rooms.erase(f.floor->m_rooms.begin() + 1);
    f.rooms[1].reset();
    EXPECT_FALSE(roomRecord->m_GetDrawDataForItem(item));

    f.plan->m_floors.clear();
    f.floor.reset();
    // The item asked for is still held by the fixture; here it is the floor behind the record that
    // is gone.
    EXPECT_FALSE(floorRecord->m_FindDrawDataForItem(f.items[0]));
}

} // namespace
