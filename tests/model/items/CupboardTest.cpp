// Built-in cupboards: corners, their three walls and the door in the front.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/CExtraWall.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "FittingsTestSupport.h"

using nlohmann::json;

namespace {

// What the last door asked for its width was given.
struct FitRequest {
    int32_t thickness = 0;
    int32_t allowance = 0;
} lastFit;

// A door of a door kind as the cupboard needs one: it fits a gap less its
// frame on each side, but no leaf narrower than 600, and it records where it
// is put and re-centred.
class StandInDoor : public CRoomItem {
public:
    StandInDoor(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t kind) : CRoomItem(room, document, kind)
    {
    }
    int32_t m_GetItemType() const override { return 14; }
    int32_t m_GetItemTypeCode() const override { return 6; }
    int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const override
    {
        lastFit = {thickness, allowance};
        const int32_t width = gap - 2 * allowance;
        return width < 600 ? 0 : width;
    }
    void m_SetPositionAndWidth(int32_t position, int32_t width) override
    {
        m_onSide = position;
        m_size = width;
    }
    void m_CentreOnWall(int32_t width) override
    {
        ++centred;
        m_size = width;
    }
    int centred = 0;
};

class DoorCreator : public tarvex_test::RealItemCreator {
public:
    using RealItemCreator::RealItemCreator;
    Item Door(int32_t kind)
    {
        auto room = m_GetWall()->m_GetRoom();
        auto door = std::make_shared<StandInDoor>(room, room->m_GetData(), kind);
        door->m_SetWall(m_GetWall());
        return door;
    }
    Item m_CreateDoorSingle(int32_t s) override { return Door(s); }
    Item m_CreateDoorDouble(int32_t s) override { return Door(s); }
    Item m_CreateDoorPatio(int32_t s) override { return Door(s); }
    Item m_CreateDoorBifold(int32_t s) override { return Door(s); }
    Item m_CreateDoorFolding(int32_t s) override { return Door(s); }
    Item m_CreateDoorSliding(int32_t s) override { return Door(s); }
    Item m_CreateDoorOpening(int32_t s) override { return Door(s); }
};

class DoorHost : public tarvex_test::RealItemHost {
public:
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall) override
    {
        return std::make_shared<DoorCreator>(wall);
    }
};

using CupboardPlan = fittingstest::BasicRealPlan<DoorHost>;

std::shared_ptr<StandInDoor> DoorOn(const CRoom& room, const CWall* wall)
{
    auto items = room.m_GetItemsOnWall(wall);
    return items.empty() ? nullptr : std::dynamic_pointer_cast<StandInDoor>(items.front());
}

} // namespace

TEST(Cupboard, CornersByHalfWidthAndSide)
{
    CupboardPlan f;
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
    const struct {
        int32_t size;
        int32_t depth;
        int32_t isOuter;
        std::array<CMPoint, 4> corners;
    } cases[] = {
        // Under 500 both ways: computed as 500 wide.
        {300, 300, 0, {CMPoint(1250, 0), CMPoint(1250, 200), CMPoint(750, 200), CMPoint(750, 0)}},
        {300, 600, 0, {CMPoint(1150, 0), CMPoint(1150, 500), CMPoint(850, 500), CMPoint(850, 0)}},
        {1000, 700, 1, {CMPoint(500, 0), CMPoint(500, -700), CMPoint(1500, -700), CMPoint(1500, 0)}},
    };
    for (const auto& c : cases) {
        cupboard->m_size = c.size;
        cupboard->m_depth = c.depth;
        cupboard->m_isOuter = c.isOuter;
        cupboard->m_UpdateCorners(100);
        EXPECT_EQ(cupboard->m_corners, c.corners) << c.size << "x" << c.depth;
    }
    // Coordinates beyond the 32-bit range become the substitute.
    cupboard->m_isOuter = 0;
    cupboard->m_onSide = INT32_MAX;
    cupboard->m_size = 1000;
    cupboard->m_depth = INT32_MIN;
    cupboard->m_UpdateCorners(100);
    EXPECT_EQ(cupboard->m_corners[0], CMPoint(100000, 0));
    EXPECT_EQ(cupboard->m_corners[2], CMPoint(INT32_MAX - 500, 100000));
}

TEST(Cupboard, PlacedOnAWallGetsThreeWallsThatFollowItAndADoor)
{
    CupboardPlan f;
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
    cupboard->m_size = 1000;
    cupboard->m_depth = 300; // raised to 500
    EXPECT_EQ(cupboard->m_GetAttachedWallId(), -1);
    ASSERT_TRUE(cupboard->m_CreateAttachedWalls(&f.context, f.itemFactory));
    EXPECT_EQ(cupboard->m_depth, 500);

    auto walls = f.room->m_GetExtraWallsAttachedTo(cupboard.get());
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(cupboard->m_GetAttachedWallId(), walls[0]->m_GetId());
    EXPECT_EQ(cupboard->m_GetCupboardWall(), walls[0]);
    // Wall 1 runs along x from (0, 0) with the room at positive y: sides at
    // 1500 and 500, the front between them 400 from the wall line and a wall
    // thickness longer at each end.
    EXPECT_EQ(walls[0]->m_start, CMPoint(1500, 0));
    EXPECT_EQ(walls[0]->m_farCorner, CMPoint(1500, 400));
    EXPECT_EQ(walls[1]->m_start, CMPoint(1600, 400));
    EXPECT_EQ(walls[1]->m_farCorner, CMPoint(400, 400));
    EXPECT_EQ(walls[2]->m_start, CMPoint(500, 400));
    EXPECT_EQ(walls[2]->m_farCorner, CMPoint(500, 0));
    EXPECT_EQ(walls[1]->m_GetRealSize(), 1200);

    // The door of the cupboard's kind in the middle of the front, as wide as
    // fits within a single door's frame of 70.
    auto door = DoorOn(*f.room, walls[1].get());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_onSide, 600);
    EXPECT_EQ(door->m_size, 1200 - 140);
    EXPECT_EQ(lastFit.thickness, 100);

    // Moving the cupboard moves its walls.
    cupboard->m_onSide = 2000;
    EXPECT_TRUE(cupboard->m_UpdateAttachedWalls());
    EXPECT_EQ(walls[0]->m_start, CMPoint(2500, 0));
    EXPECT_EQ(walls[1]->m_farCorner, CMPoint(1400, 400));
    EXPECT_EQ(walls[2]->m_start, CMPoint(1500, 400));
    EXPECT_EQ(door->centred, 0);

    // A refit request re-centres the doors in the front once.
    cupboard->m_doorRefitRequest = 1;
    cupboard->m_size = 1400;
    EXPECT_TRUE(cupboard->m_UpdateAttachedWalls());
    EXPECT_EQ(door->centred, 1);
    EXPECT_EQ(door->m_size, 1600 - 140);
    EXPECT_EQ(cupboard->m_doorRefitRequest, -1);
    EXPECT_TRUE(cupboard->m_UpdateAttachedWalls());
    EXPECT_EQ(door->centred, 1);
}

TEST(Cupboard, WallsFollowTheWallsAngle)
{
    CupboardPlan f;
    // Wall 2 runs from (4000, 0) down to (4000, 3000); the room lies at
    // smaller x.
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000, 1);
    cupboard->m_size = 600;
    cupboard->m_depth = 600;
    ASSERT_TRUE(cupboard->m_CreateAttachedWalls(&f.context, f.itemFactory));
    auto walls = f.room->m_GetExtraWallsAttachedTo(cupboard.get());
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(walls[0]->m_start, CMPoint(4000, 1300));
    EXPECT_EQ(walls[0]->m_farCorner, CMPoint(3500, 1300));
}

TEST(Cupboard, DoorAllowanceByKindAndNoDoorWhereNoneFits)
{
    const struct {
        int32_t doorKind;
        int32_t allowance;
    } kinds[] = {{0, 70}, {1, 70}, {5, 100}, {2, 160}, {3, 160}, {4, 160}, {6, 160}};
    for (const auto& k : kinds) {
        CupboardPlan f;
        auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
        cupboard->m_doorSubType = k.doorKind;
        cupboard->m_size = 1000;
        ASSERT_TRUE(cupboard->m_CreateAttachedWalls(&f.context, f.itemFactory));
        auto walls = f.room->m_GetExtraWallsAttachedTo(cupboard.get());
        auto door = DoorOn(*f.room, walls[1].get());
        ASSERT_NE(door, nullptr) << k.doorKind;
        EXPECT_EQ(lastFit.allowance, k.allowance) << k.doorKind;
        EXPECT_EQ(door->m_size, 1200 - 2 * k.allowance) << k.doorKind;
        EXPECT_EQ(door->m_subType, k.doorKind);
    }

    // A 500 cupboard's front of 700 is too short for a patio door (a 600
    // leaf in a frame of 160 each side): walls, but no door.
    CupboardPlan f;
    auto narrow = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
    narrow->m_doorSubType = 2;
    const std::size_t itemsBefore = f.room->m_items.size();
    ASSERT_TRUE(narrow->m_CreateAttachedWalls(&f.context, f.itemFactory));
    auto walls = f.room->m_GetExtraWallsAttachedTo(narrow.get());
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(walls[1]->m_GetRealSize(), 700);
    EXPECT_EQ(DoorOn(*f.room, walls[1].get()), nullptr);
    EXPECT_EQ(f.room->m_items.size(), itemsBefore);
}

TEST(Cupboard, NotMovedWithoutItsWallsOrWhenSmall)
{
    CupboardPlan f;
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
    cupboard->m_size = 1000;
    EXPECT_FALSE(cupboard->m_UpdateAttachedWalls());
    ASSERT_TRUE(cupboard->m_CreateAttachedWalls(&f.context, f.itemFactory));
    cupboard->m_size = 400;
    cupboard->m_depth = 400;
    EXPECT_FALSE(cupboard->m_UpdateAttachedWalls());
    // Removing the cupboard takes its walls and their door along.
    f.room->m_RemoveItem(cupboard);
    cupboard.reset();
    EXPECT_TRUE(f.room->m_extraWalls.empty());
}

TEST(Cupboard, JsonKeepsFourCornersAndTheDoorKind)
{
    CupboardPlan f;
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 1000);
    cupboard->m_doorSubType = 6;
    cupboard->m_UpdateCorners(100);
    const json written = cupboard->m_WriteJson();
    EXPECT_EQ(written.at("roomItemCupboard").at("doorSubType"), 6);
    ASSERT_EQ(written.at("roomItemCupboard").at("corners").size(), 4u);

    json six = written;
    six["roomItemCupboard"]["corners"] = json::parse(
        R"([{"cx":1,"cy":2},{"cx":3,"cy":4},{"cx":5,"cy":6},{"cx":7,"cy":8},{"cx":9,"cy":10},{"cx":11,"cy":12}])");
    six["roomItemCupboard"].erase("doorSubType");
    auto read = f.Add<CRoomItemCupboardRoom>(28, 0);
    read->m_doorSubType = 3;
    read->m_ReadJson(nullptr, six);
    EXPECT_EQ(read->m_corners, (std::array<CMPoint, 4>{CMPoint(1, 2), CMPoint(3, 4), CMPoint(5, 6), CMPoint(7, 8)}));
    EXPECT_EQ(read->m_doorSubType, 3);
    EXPECT_TRUE(read->m_HasCorners());
    EXPECT_EQ(read->m_GetMenuKind(), 1);
}
