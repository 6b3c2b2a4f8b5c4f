/*
 * Checks that the plan's factory hooks produce real items, linked to their owners. A floor or room
 * calls the bridge factory while it is being built, and the tests inspect the titles, shape and
 * size labels left on it. Items on walls take a further step: the room asks the bridge, which
 * passes the request to the item factory and on to a recording host. Without an item factory, the
 * bridge returns null.
 */
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include "model/CNamedArea.h"
#include "model/Measures.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"

using namespace itemtest;

namespace {

// Member order matters: the plan keeps raw pointers to the factory and the host, and being
// declared last it is destroyed before them.
struct BridgeFixture {
    CreatorHost host;
    WallItemsOnlyFactory itemFactory;
    Tarvex::PlanItemFactoryForItems factory{&itemFactory, nullptr};
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();

    BridgeFixture()
    {
        plan->m_services.itemFactory = &factory;
        plan->m_services.host = &host;
    }
};

TEST(PlanItemFactoryForItemsTest, FloorsGetTheirTitle)
{
    BridgeFixture f;
    auto floor = CFloor::m_Create(*f.plan);
    auto title = std::dynamic_pointer_cast<CRoomItemTitleFloor>(floor->m_titleItem);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_floor, floor.get());
    EXPECT_GT(title->m_id, 0);
}

TEST(PlanItemFactoryForItemsTest, RoomsGetShapeTitleAndSizeLabels)
{
    BridgeFixture f;
    auto floor = CFloor::m_Create(*f.plan);
    f.plan->m_floors.push_back(floor);
    auto room = floor->m_NewRoom();
    auto shape = std::dynamic_pointer_cast<CRoomItemHyperRoomShape>(room->m_shapeItem);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_hyperKind, 18);
    EXPECT_EQ(shape->m_GetRoom(), room);

    auto area = room->m_AddNamedArea(&f.factory, 1, "Bedroom 2");
    auto title = std::dynamic_pointer_cast<CRoomItemTitleRoom>(area->m_titleItem);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_description, "Bedroom 2");
    EXPECT_EQ(title->m_GetRoom(), room);
    EXPECT_EQ(title->m_GetNamedArea(), area.get()) << "the title finds the area that holds it";
    // The title works back to its area, so choosing a new text also changes the area's type, here
    // to 7.
    SetRoomTitleFromType(*title, "Kitchen", nullptr);
    EXPECT_EQ(area->m_areaType, 7);

    auto width = std::dynamic_pointer_cast<CRoomItemSize>(area->m_mainMeasures->m_widthItem);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->m_GetRoom(), room);
    EXPECT_EQ(width->m_hyperKind, 18);
    EXPECT_NE(area->m_plusMeasures->m_lengthItem, nullptr);
}

TEST(PlanItemFactoryForItemsTest, ItemsOnWallsGoThroughTheItemFactory)
{
    BridgeFixture f;
    RoomFixture room;
    // RoomFixture brings its own plan, so the host has to be set there as well as on the bridge's
    // plan.
    room.plan->m_services.host = &f.host;
    auto item = room.room->m_CreateItem(&f.factory, 12, 0, "", room.Wall(0), CMPoint(700, 0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.host.m_last->call, "Shower 0");
    // Wall 0 runs along x from the origin, so the point (700, 0) becomes position 700.
    EXPECT_EQ(item->m_onSide, 700);
    EXPECT_EQ(item->m_size, 100) << "the room asks for defaults";
    EXPECT_EQ(room.room->m_items.back(), item);

    Tarvex::PlanItemFactoryForItems withoutFactory(nullptr, nullptr);
    EXPECT_EQ(withoutFactory.m_CreateItemOnWall(room.room, 12, 0, room.Wall(0), CMPoint(), ""), nullptr);
    EXPECT_EQ(withoutFactory.m_CreateCompass(*room.plan), nullptr);
}

} // namespace
