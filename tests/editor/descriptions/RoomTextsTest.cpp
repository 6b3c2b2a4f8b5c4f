// Room description texts on small floors: plural markers, contents
// sentences of one and of several areas, the door ending that walks to the
// next room, typed contents, house sides and description blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/descriptions/ItemDescriptionTable.h"
#include "editor/descriptions/RoomTexts.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "tests/editor/descriptions/DescriptionFixture.h"

namespace RoomTextsTest {

using namespace Tarvex::editor;
using tarvex_test::descriptions::DescriptionPlan;

TEST(ResolvePluralMarkers, CountedEntriesTakeTheirPluralsAndSingleOnesLoseTheirMarks)
{
    const struct {
        const char* list;
        const char* text;
    } cases[] = {
        {"", ""},
        {", *1*(door*p*)", ", door"},
        {", *1*(door*p*), *2*(window*p*)", ", door, *2* windows"},
        {", *3*(door*p*), *2*(window*p*)", ", *3* doors, *2* windows"},
        {", *2*(window*p* to rear), *1*(window*p* to side)", ", *2* windows to rear, window to side"},
        {"~s~", "(s)"},
        {", *1*(stairs)", ", stairs"},
        // Counts from ten up stay figures.
        {", *12*(door*p*)", ", 12 doors"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePluralMarkers(c.list), c.text) << c.list;
}

TEST(TidySentence, TrimsCountsCapitalisesAndEnds)
{
    EXPECT_EQ(TidySentence(", *2* windows, fireplace", true), "Two windows, fireplace.");
    EXPECT_EQ(TidySentence(", , door to:", true), "Door to:");
    EXPECT_EQ(TidySentence("fitted units ,  with  tiles ..", false), "Fitted units with tiles.");
    EXPECT_EQ(TidySentence("", true), "");
    EXPECT_EQ(TidySentence("x", true), "x.");
}

class RoomTextsTest : public ::testing::Test {
protected:
    Tarvex::ItemDescriptionTable table;
    DescriptionPlan plan;

    std::shared_ptr<CRoomItemRadiator> Radiator(const std::shared_ptr<CRoom>& room, int32_t type = 0)
    {
        auto radiator = std::make_shared<CRoomItemRadiator>(room, plan.plan.get(), type);
        radiator->m_room = room;
        room->m_items.push_back(radiator);
        return radiator;
    }
    std::shared_ptr<CRoomItemDoorSingle> Door(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CRoom>& to,
                                              int32_t glazing = 0, int32_t area = 0)
    {
        auto door = plan.Add<CRoomItemDoorSingle>(room, 0, area);
        door->m_glazed = glazing;
        DescriptionPlan::Lead(*door, to);
        return door;
    }
    std::string Contents(const std::shared_ptr<CRoom>& room) { return BuildRoomContentsText(table, *room); }
};

TEST_F(RoomTextsTest, OneAreaListsItsContentsInOrderWithCountWords)
{
    auto lounge = plan.Room("Lounge");
    Radiator(lounge);
    plan.Add<CRoomItemFireplace>(lounge, 0, 0, 0);
    Radiator(lounge);
    EXPECT_EQ(Contents(lounge), "Fireplace, two radiators.");

    // Like windows facing alike are counted together; windows go first.
    plan.Add<CRoomItemWindowNormal>(lounge, 0);
    plan.Add<CRoomItemWindowNormal>(lounge, 0);
    plan.Add<CRoomItemWindowNormal>(lounge, 2);
    // Items that no contents part gathers stay out; the area's texts go in.
    plan.Add<CRoomItemToilet>(lounge, 0, 0, 0);
    plan.Add<CRoomItemHob>(lounge, 0, 0, 0);
    plan.Text(lounge, 0, 2, "Carpeted floor  ");
    plan.Text(lounge, 0, 5, "Built-in bed");
    plan.Text(lounge, 0, 2, "pre-room only")->m_isPreRoom = 1;
    EXPECT_EQ(Contents(lounge),
              "Two windows to rear, window to front, Built-in bed, fireplace, two radiators, Carpeted floor.");

    // Typed contents stand as they are.
    lounge->m_userContents = "As typed";
    EXPECT_EQ(Contents(lounge), "As typed");
    EXPECT_EQ(GetRoomDescriptionText(*lounge), "As typed");
}

TEST_F(RoomTextsTest, ADoorIntoTheNextRoomEndsTheSentence)
{
    auto hall = plan.Room("Hall");
    auto lounge = plan.Room("Lounge");
    Radiator(hall);
    auto door = Door(hall, lounge);
    EXPECT_EQ(Contents(hall), "Radiator, door to:");
    door->m_glazed = 2;
    EXPECT_EQ(Contents(hall), "Radiator, half glazed door to:");

    // The last room has no next room: a plain door back is not listed, a
    // glazed one is, with where it leads.
    auto back = Door(lounge, hall);
    EXPECT_EQ(Contents(lounge), "");
    back->m_glazed = 5;
    EXPECT_EQ(Contents(lounge), "Double glazed door to Hall.");

    // With a next room that no door leads into, the sentence has no door
    // ending; doors to other rooms stay in the list, many of them as figures.
    plan.Room("Kitchen");
    for (int i = 0; i < 12; ++i)
        Door(lounge, hall, 3);
    EXPECT_EQ(Contents(lounge), "Double glazed door to Hall, 12 part glazed doors to Hall.");
}

TEST_F(RoomTextsTest, OutsideRoomsAreNotNextForASingleArea)
{
    auto hall = plan.Room("Hall");
    auto garden = plan.Room("Garden");
    garden->m_outside = 1;
    Door(hall, garden, 2);
    // Every later room is outside: there is no next room, so the door is
    // listed with where it leads.
    EXPECT_EQ(Contents(hall), "Half glazed door to Garden.");
    auto lounge = plan.Room("Lounge");
    Door(hall, lounge);
    EXPECT_EQ(Contents(hall), "Half glazed door to Garden, door to:");
}

TEST_F(RoomTextsTest, SeveralAreasAreNamedInCapitalsAndSeparated)
{
    auto room = plan.Room("Kitchen");
    plan.Area(room, "Dining area");
    plan.Area(room, "(Recess)");
    plan.Area(room, "Utility");
    auto next = plan.Room("Hall");
    plan.Add<CRoomItemWindowNormal>(room, 0, 0);
    plan.Add<CRoomItemFireplace>(room, 0, 1, 0);
    plan.Add<CRoomItemFireplace>(room, 0, 1, 0);
    plan.Text(room, 3, 0, "fitted units");
    Door(room, next);
    EXPECT_EQ(Contents(room), "Window to rear. DINING AREA: Two fireplaces. (Recess) UTILITY: Fitted units, door to:");
    room->m_namedAreas[1]->m_titleItem->m_description = "";
    EXPECT_EQ(BuildRoomContentsText(table, *room).substr(0, 30), "Window to rear. (No_Title): Tw");
}

TEST_F(RoomTextsTest, BlocksCarryTheTitleLineAndTheText)
{
    auto lounge = plan.Room("Lounge");
    lounge->m_userContents = "Carpet.";
    lounge->m_userSizeAndShape = "4m x 3m";
    EXPECT_EQ(BuildRoomDescriptionBlock(*lounge), "<+b>LOUNGE<-b> 4m x 3m\r\nCarpet.\r\n");
    lounge->m_userPreRoom = "Hall";
    EXPECT_EQ(BuildRoomDescriptionBlock(*lounge), "Hall to:\r\n\r\n<+b>LOUNGE<-b> 4m x 3m\r\nCarpet.\r\n");
    lounge->m_outside = 1;
    lounge->m_userPreRoom.clear();
    lounge->m_userContents.clear();
    EXPECT_EQ(BuildRoomDescriptionBlock(*lounge), "LOUNGE 4m x 3m\r\n");

    auto cupboard = plan.Room("");
    cupboard->m_isCupboard = 1;
    cupboard->m_userContents = "Shelves";
    EXPECT_EQ(BuildRoomDescriptionBlock(*cupboard), "");

    // A house side has its block without a title line, whatever its name.
    auto front = plan.Room("");
    plan.floor->m_rooms.pop_back();
    plan.floor->m_sides.push_back(front);
    plan.Text(front, 0, 11, "Lawned garden");
    plan.Text(front, 0, 14, "patio");
    plan.Text(front, 0, 2, "not a side text");
    EXPECT_EQ(BuildHouseSideText(*front), "Lawned garden, patio.");
    EXPECT_EQ(BuildRoomDescriptionBlock(*front), "Lawned garden, patio.\r\n");

    // A room without an area or floor describes nothing.
    auto bare = std::make_shared<CRoom>(plan.floor, &plan.floor->m_rooms, nullptr, 0);
    bare->m_userContents = "x";
    EXPECT_EQ(BuildRoomDescriptionBlock(*bare), "");
    EXPECT_EQ(BuildSingleAreaContentsText(table, *bare), "");
    EXPECT_EQ(BuildRoomContentsText(table, *bare), "");
    EXPECT_EQ(GetRoomDescriptionText(*bare), "");
}

TEST_F(RoomTextsTest, TheSummaryCountsTheWholeRoom)
{
    auto room = plan.Room("Store");
    plan.Area(room, "Back");
    plan.Add<CRoomItemCupboardNormal>(room, 0, 0, 3);
    plan.Add<CRoomItemCupboardNormal>(room, 0, 1, 3);
    for (const auto& item : room->m_items)
        item->m_subType = 3;
    plan.Text(room, 1, 4, "Beamed ceiling");
    // Each part brings its own ", " (the sentences tidy the doubled commas).
    EXPECT_EQ(BuildRoomContentsSummary(table, *room), ", , *2* wardrobes, , Beamed ceiling");
}

} // namespace RoomTextsTest

namespace RoomTextsTest {

// Names and texts holding the list's own marks neither hang the texts nor
// read outside them (run under the sanitizers).
TEST_F(RoomTextsTest, HostileTextsEndWithoutFaults)
{
    const char* const hostile[] = {"*1*(", "*p*", "(((", ")))", "**p**", "*99999999999*(x*p*)", "~s~*p*(",
                                   ", *2*(", "\r\n.", "with with with", ".,.,.,", "<+b>", ""};
    auto hall = plan.Room("*p*(Hall");
    auto next = plan.Room(")*1*(");
    for (const char* text : hostile) {
        plan.Text(hall, 0, 2, text);
        plan.Add<CRoomItemFireplace>(hall, 0, 0, 0)->m_description = text;
        Door(hall, next, 2)->m_description = text;
        plan.Area(hall, text);
    }
    for (const auto& room : {hall, next}) {
        EXPECT_NO_THROW(BuildRoomContentsText(table, *room));
        EXPECT_NO_THROW(BuildRoomDescriptionBlock(*room));
        EXPECT_NO_THROW(BuildRoomContentsSummary(table, *room));
    }
    for (const char* text : hostile)
        EXPECT_NO_THROW(TidySentence(ResolvePluralMarkers(text), true)) << text;
}

} // namespace RoomTextsTest
