/*
 * Checks the factory that places new items on a wall. It gets a creator from the plan's host, asks
 * it for the item and turns the given point into a position along the wall. A second entry point
 * also gives the item its default size. The tests cover the cases that yield no item, the splitter
 * that is left unplaced, and doors, which depend on the wall.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include "model/CExtraWall.h"
#include "model/RoomCalculator.h"
#include "model/items/ItemFactory.h"

using namespace itemtest;

namespace {

// The plan gets the address of the member host, so a copied fixture would leave the plan pointing
// at the host of the first one.
struct FactoryFixture : RoomFixture {
    CreatorHost host;
    WallItemsOnlyFactory factory;
    FactoryFixture() { plan->m_services.host = &host; }
};

TEST(ItemFactoryTest, ItemOnWallTakesThePointsPositionAlongTheWall)
{
    FactoryFixture f;
    // The wall runs along x, so 1200 becomes the position and the 300 to the side of it is
    // dropped.
    auto item = f.factory.m_CreateItemOnWall(nullptr, 4, 0, "", f.Wall(0), CMPoint(1200, 300));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.host.m_last->call, "CupboardNormal 0");
    EXPECT_EQ(item->m_onSide, 1200);
    EXPECT_EQ(item->m_GetWall(), f.Wall(0));
    EXPECT_EQ(item->m_size, 0) << "no defaults without being asked";

    // This wall runs along y, so the other coordinate counts. The negative result shows that a
    // point before the wall's start is not clamped to 0.
    item = f.factory.m_CreateItemOnWall(nullptr, 0, 4, "", f.Wall(1), CMPoint(3000, -250));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.host.m_last->call, "WindowSkylight");
    EXPECT_EQ(item->m_onSide, -250);
}

TEST(ItemFactoryTest, SplitterIsLeftAsItsCreatorMadeIt)
{
    FactoryFixture f;
    // Type 25 asks for nothing in the saved-type table, so the factory has to handle it on its
    // own. The position stays at -1 although the point would give 1200.
    auto item = f.factory.m_CreateItemOnWall(nullptr, 25, 0, "", f.Wall(0), CMPoint(1200, 0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.host.m_last->call, "Splitter");
    EXPECT_EQ(item->m_onSide, -1);
}

TEST(ItemFactoryTest, WithDefaultsSetsTheDefaultSize)
{
    FactoryFixture f;
    auto item = f.factory.m_CreateItemOnWallWithDefaults(nullptr, 11, 0, "", f.Wall(0), CMPoint(500, 0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_size, 100);
    EXPECT_EQ(item->m_depth, 100);
    EXPECT_EQ(item->m_onSide, 500);
    // When no item is made, the step that sets the defaults has to pass the null on and not use
    // it.
    EXPECT_EQ(f.factory.m_CreateItemOnWallWithDefaults(nullptr, 36, 0, "", f.Wall(0), CMPoint()), nullptr);
}

TEST(ItemFactoryTest, NothingWithoutAWallOrACreator)
{
    FactoryFixture f;
    EXPECT_EQ(f.factory.m_CreateItemOnWall(nullptr, 4, 0, "", nullptr, CMPoint()), nullptr);
    EXPECT_EQ(f.factory.m_CreateWallItem(nullptr, 4, 0, "", nullptr), nullptr);
    f.host.m_giveCreators = false;
    EXPECT_EQ(f.factory.m_CreateItemOnWall(nullptr, 4, 0, "", f.Wall(0), CMPoint()), nullptr);
    // The splitter goes its own way to a creator, so the case without one is checked for it as
    // well.
    EXPECT_EQ(f.factory.m_CreateItemOnWall(nullptr, 25, 0, "", f.Wall(0), CMPoint()), nullptr);
}

TEST(ItemFactoryTest, TitlesSizesCompassAndMarkerNeverComeFromASavedType)
{
    FactoryFixture f;
    for (int32_t type : {19, 20, 21, 23, 36, 39}) {
        EXPECT_EQ(f.factory.m_CreateItemOnWall(nullptr, type, 0, "", f.Wall(0), CMPoint()), nullptr) << type;
        // A creator was fetched, as m_last is set, but no operation was asked of it.
        EXPECT_EQ(f.host.m_last->call, "") << type;
    }
}

TEST(ItemFactoryTest, DoorsOnlyOnWallsThatTakeThem)
{
    FactoryFixture f;
    auto extra = std::make_shared<CExtraWall>(f.room);
    extra->m_start = CMPoint(1000, 1000);
    extra->m_vector = CMPoint(1000, 0);
    f.room->m_extraWalls.push_back(extra);
    // The position is measured from the wall's own start: 1500 - 1000 = 500.
    auto door = f.factory.m_CreateItemOnWall(nullptr, 6, 3, "", extra, CMPoint(1500, 1000));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(f.host.m_last->call, "DoorOpening");
    EXPECT_EQ(door->m_onSide, 500);

    // The wall's answer is read and not assumed, so the test holds whichever way a room wall
    // decides: a door is made exactly when it accepts one.
    bool accepts = f.Wall(0)->m_AcceptsDoors();
    auto onRoomWall = f.factory.m_CreateItemOnWall(nullptr, 6, 0, "", f.Wall(0), CMPoint());
    EXPECT_EQ(onRoomWall != nullptr, accepts);
}

TEST(ItemFactoryTest, BaseRoomCalculatorIsPlain)
{
    WallItemsOnlyFactory factory;
    auto calculator = factory.m_CreateRoomCalculator();
    ASSERT_NE(calculator, nullptr);
    // typeid gives the dynamic type through a reference to a polymorphic object, so a derived
    // calculator would not pass as the plain one.
    const Tarvex::RoomCalculator& made = *calculator;
    EXPECT_EQ(typeid(made), typeid(Tarvex::RoomCalculator));
}

} // namespace
