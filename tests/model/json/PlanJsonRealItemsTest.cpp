// A plan whose titles, shapes and size labels are the room item classes
// themselves (the room items proper need the editor's factory and are kept
// unread): their own JSON forms come back unchanged.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/Measures.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "tests/support/PlanTextCheck.h"

using nlohmann::json;

// The test sets texts on items that the factory made along with the floor, the area and its
// measures, saves the plan, loads the JSON into a second plan and compares the two savings. An
// empty diff proves only that the JSON is stable, so the texts and the class of the description
// item are also read from the loaded objects.
TEST(PlanJsonRealItems, TitlesAndSizeLabelsRoundTrip)
{
    Tarvex::PlanItemFactoryForItems factory(nullptr, nullptr);
    Tarvex::ModelServices services;
    // The services hold only the factory's address, so the factory is declared before both plans
    // and is destroyed after them.
    services.itemFactory = &factory;
    auto plan = std::make_shared<CQVRData>(services);
    plan->m_documentOpen = 1;
    auto floor = plan->m_AddFloor(0);
    ASSERT_NE(floor->m_titleItem, nullptr);
    floor->m_titleItem->m_description = "Ground Floor";
    auto room = floor->m_NewRoom();
    for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 3000), CMPoint(0, 3000)})
        room->m_AppendWall(&factory, room)->m_start = corner;
    room->m_mainWall = room->m_walls.front();
    room->m_RecalculateAll(plan.get(), plan->m_mapping);
    CNamedArea& area = *room->m_namedAreas.front();
    ASSERT_NE(area.m_titleItem, nullptr);
    area.m_titleItem->m_SetCaption("Kitchen");
    ASSERT_NE(area.m_mainMeasures->m_widthItem, nullptr);
    area.m_mainMeasures->m_widthItem->m_caption = "4.00m";
    // Kind 4 goes in here and must come back as the subtype of a CRoomItemHyperRoom. The area does
    // not list the new item by itself, so it is pushed by hand.
    area.m_hypers.push_back(factory.m_CreateHyper(room, 4));
    area.m_hypers.back()->m_description = "Coved ceiling";

    tarvex_test::ExpectTextAsTree(*plan);
    const json written = plan->m_SaveDataToJson();
    auto again = std::make_shared<CQVRData>(services);
    // The second plan shares the services, so its items are made by the same factory as the first
    // plan's.
    again->m_LoadDataFromJson(written);
    EXPECT_EQ(json::diff(written, again->m_SaveDataToJson()), json::array());
    CNamedArea& read = *again->m_floors[0]->m_rooms[0]->m_namedAreas.front();
    EXPECT_EQ(read.m_titleItem->m_GetCaption(), area.m_titleItem->m_GetCaption());
    EXPECT_EQ(again->m_floors[0]->m_titleItem->m_description, "Ground Floor");
    // Description items come back as hyper items of their kind.
    ASSERT_EQ(read.m_hypers.size(), 1u);
    EXPECT_NE(dynamic_cast<CRoomItemHyperRoom*>(read.m_hypers[0].get()), nullptr);
    EXPECT_EQ(read.m_hypers[0]->m_subType, 4);
    EXPECT_EQ(again->m_loadIssue, "");
}
