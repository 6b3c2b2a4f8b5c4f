/*
 * Checks how a floor fills an EpcTotals record: which figures it overwrites, which counts it adds
 * to, and which rooms, items and walls contribute. Each test builds rooms on a fixture floor, sets
 * plain fields on rooms and items, then runs m_AddToEpcTotals against heat-loss figures the test
 * supplies. Items answer from their own fields, so a test may change an answer up to the moment
 * the totals are filled. The closing tests sum one record per floor and push the ceiling average
 * past 64-bit range.
 */
#include <gtest/gtest.h>

#include "tests/support/FixedHeatLoss.h"
#include "tests/support/PlanFixture.h"
#include "model/EpcTotals.h"
#include "model/FloorHeatLossQueries.h"
#include "model/items/ItemTypes.h"

using tarvex_test::FakeRoomItem;
using tarvex_test::FixedHeatLoss;
using tarvex_test::PlanFixture;

namespace {

// An item with EPC answers of its own: a type code, a glazing pair and the
// openings it gives into a counted room from an uncounted one.
class EpcItem : public FakeRoomItem {
public:
    using FakeRoomItem::FakeRoomItem;
    int32_t typeCode = Tarvex::ToInt(Tarvex::ItemTypeCode::None);
    // Glazing code first, then the number of windows under that code: {5, 1} is one window of code
    // 5, while {6, 0} leaves no entry in the totals.
    std::pair<int32_t, int32_t> glazing{0, 0};
    // Counts only while the item's room takes no part; in a counted room even 100 here adds
    // nothing.
    int32_t openingsIntoCounted = 0;
    int32_t m_GetItemTypeCode() const override { return typeCode; }
    std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries*) const override
    {
        return glazing;
    }
    int32_t m_GetOpeningsIntoCountedRoom() const override { return openingsIntoCounted; }
};

// Tests that leave heatLoss untouched get a heat-loss perimeter of 0.
struct EpcFloor : PlanFixture {
    FixedHeatLoss heatLoss;

    // A room with a room type (so that it takes part), walls without
    // sections' band area.
    std::shared_ptr<CRoom> addCountedRoom(int32_t left, int32_t areaType = 1)
    {
        auto room = addRectangle(left, 0, 3000, 2000);
        room->m_GetMainArea()->m_roomType = 5;
        // Decides whether the room is habitable unless the room says so itself: 1, 6 and 8 are
        // habitable in these tests, 7 is not.
        room->m_GetMainArea()->m_areaType = areaType;
        return room;
    }

    // The item joins the totals by being in the room's m_items; the returned pointer shares it, so
    // callers set its answers afterwards. The wall may be null for items that stand free.
    std::shared_ptr<EpcItem> addEpcItem(const std::shared_ptr<CRoom>& room, const std::shared_ptr<CWall>& wall,
                                        int32_t onSide = 1000)
    {
        auto item = std::make_shared<EpcItem>(room, plan.get());
        item->m_wall = wall;
        item->m_onSide = onSide;
        room->m_items.push_back(item);
        return item;
    }

    // Starts from a fresh record on every call, so repeated fills within one test do not build on
    // each other.
    EpcTotals fill()
    {
        EpcTotals totals;
        floor->m_AddToEpcTotals(totals, heatLoss);
        return totals;
    }
};

} // namespace

TEST(FloorEpcTotals, LengthsComeFromRunsAndBaysRoundedHalfAwayFromZero)
{
    EpcFloor f;
    // Positions matter: entry 0 feeds the heat-loss perimeter, 1 the party wall, 4 the corridor
    // perimeter and 6 the glazed one. Distinct bay values show which of them are added: the
    // corridor sum is 726.5 and rounds to 727, and the party wall would read 211 instead of 200 if
    // its bay of 11 went in.
    f.heatLoss.lengths = {1000.5, 200.4, 999.0, 777.0, 300.25, 50.0, 80.5};
    f.heatLoss.bays = {10, 11, 12, 13, 14, 15, 16};
    f.heatLoss.alternative = 400.25;
    EpcTotals totals = f.fill();
    EXPECT_EQ(totals.m_heatLossPerimeter, 1011);         // 1000.5 + 10
    EXPECT_EQ(totals.m_uhCorridorAltWallPerimeter, 727); // 300.25 + 14 + 400.25 + 12
    EXPECT_EQ(totals.m_glazedPerimeter, 81);             // no bay length on glazed runs
    EXPECT_EQ(totals.m_partyWallPerimeter, 200);

    // -2.5 must become -3; rounding halves upwards would give -2 and pass the positive cases above
    // unnoticed.
    f.heatLoss.lengths = {-2.5, 0, 0, 0, 0, 0, 0};
    f.heatLoss.bays = {};
    // A NaN alternative length has to count as nothing, since one NaN would spoil the whole sum
    // and has no defined conversion to an integer.
    f.heatLoss.alternative = std::numeric_limits<double>::quiet_NaN();
    totals = f.fill();
    EXPECT_EQ(totals.m_heatLossPerimeter, -3);
    EXPECT_EQ(totals.m_uhCorridorAltWallPerimeter, 0);
}

TEST(FloorEpcTotals, FloorFiguresAreSetWhileCountsAreAdded)
{
    EpcFloor f;
    auto room = f.addCountedRoom(0);
    room->m_ceilingHeight = 2400;
    room->m_lightsStandard = 2;

    // Stale values go in first so that setting and adding can be told apart: area 999 and
    // perimeter 5 must vanish, while 10 bulbs become 12 and 1 habitable room becomes 2.
    EpcTotals totals;
    totals.m_totalArea = 999;
    totals.m_averageCeilingHeight = 1;
    totals.m_heatLossPerimeter = 5;
    totals.m_standardBulbs = 10;
    totals.m_habitableRooms = 1;
    f.floor->m_AddToEpcTotals(totals, f.heatLoss);

    EXPECT_EQ(totals.m_totalArea, f.floor->m_GetTotalArea(std::nullopt, *f.plan));
    // The room's rectangle alone is 3000 by 2000, or 6,000,000, so the floor's total has to come
    // out larger than that.
    EXPECT_GT(totals.m_totalArea, 6'000'000);
    EXPECT_EQ(totals.m_roomInRoofArea, 0);
    EXPECT_EQ(totals.m_averageCeilingHeight, 2400);
    EXPECT_EQ(totals.m_heatLossPerimeter, 0);
    EXPECT_EQ(totals.m_standardBulbs, 12);
    EXPECT_EQ(totals.m_habitableRooms, 2);
}

TEST(FloorEpcTotals, OnlyRoomsThatTakePartCountRoomsLightsAndItems)
{
    EpcFloor f;
    auto bedroom = f.addCountedRoom(0, 1);    // habitable
    auto kitchen = f.addCountedRoom(4000, 7); // not habitable by its type
    auto noType = f.addCountedRoom(8000, 1);
    noType->m_GetMainArea()->m_roomType = 0;
    auto notApplicable = f.addCountedRoom(12000, 1);
    // An extension of 4 takes the room out of the totals even though its room type is set.
    notApplicable->m_extension = 4;

    auto heater = f.addEpcItem(bedroom, nullptr);
    heater->heater = true;
    heater->wallItem = false;
    // Every room gets the same 1, 2 and 3 lights, so the expected 2, 4 and 6 mean that exactly two
    // of the four rooms were counted.
    for (const auto& room : {bedroom, kitchen, noType, notApplicable}) {
        room->m_lightsLowEnergy = 1;
        room->m_lightsStandard = 2;
        room->m_lightsCFL = 3;
    }
    // Items of rooms that do not take part give only their openings into
    // counted rooms; those of counted rooms add their own counts instead.
    f.addEpcItem(noType, noType->m_walls[0])->openingsIntoCounted = 1;
    f.addEpcItem(notApplicable, notApplicable->m_walls[0])->openingsIntoCounted = 2;
    auto window = f.addEpcItem(notApplicable, notApplicable->m_walls[1]);
    // Neither this window nor its 4 openings may show up, because its room takes no part; that is
    // why the glazing map must stay empty.
    window->glazing = {5, 1};
    window->m_openingsForEPCActual = 4;
    f.addEpcItem(kitchen, kitchen->m_walls[2])->openingsIntoCounted = 100;

    EpcTotals totals = f.fill();
    EXPECT_EQ(totals.m_habitableRooms, 1);
    EXPECT_EQ(totals.m_heatedRooms, 1);
    EXPECT_EQ(totals.m_lowEnergyBulbs, 2);
    EXPECT_EQ(totals.m_standardBulbs, 4);
    EXPECT_EQ(totals.m_cflBulbs, 6);
    // 1 from the room without a type plus 2 from the excluded extension; the kitchen's 100 stays
    // out.
    EXPECT_EQ(totals.m_totalOpenings, 3);
    EXPECT_TRUE(totals.m_windowsByGlazing.empty());
}

TEST(FloorEpcTotals, HabitableRoomWithoutHeaterIsNotHeated)
{
    EpcFloor f;
    auto room = f.addCountedRoom(0, 6);
    auto unheated = f.addCountedRoom(4000, 8);
    // All three rooms are habitable and none holds a heater. Only the last one, whose own m_heated
    // is 1, counts as heated.
    unheated->m_heated = 0;
    auto setHeated = f.addCountedRoom(8000, 13);
    setHeated->m_habitable = 1;
    setHeated->m_heated = 1;
    EpcTotals totals = f.fill();
    EXPECT_EQ(totals.m_habitableRooms, 3);
    EXPECT_EQ(totals.m_heatedRooms, 1);
    (void)room;
}

TEST(FloorEpcTotals, OpeningsCountOnlyOnExteriorSectionsOfNormalWalls)
{
    EpcFloor f;
    auto room = f.addCountedRoom(0);
    auto neighbour = f.addCountedRoom(3000);

    struct Case {
        const char* what;
        bool onNeighbourWall;
        bool onExtraWall;
        bool wallItem;
        int32_t expectedWindows;
    };
    const Case cases[] = {
        {"exterior section", false, false, true, 1},
        {"section with a wall on its other side", true, false, true, 0},
        {"free wall", false, true, true, 0},
        {"not a wall item", false, false, false, 0},
    };
    // The right-hand wall of the first room meets the neighbour.
    auto shared = room->m_walls[1];
    // With no sections the loop below would do nothing, and the shared wall would not be marked as
    // having a neighbour.
    ASSERT_FALSE(shared->m_sections.empty());
    for (const auto& section : shared->m_sections)
        section->m_otherWall = neighbour->m_walls[3];
    auto extra = room->m_CreateExtraWall(&f.factory);

    for (const Case& c : cases) {
        // Each case must see just its own item; leftovers from the case before would add their
        // windows and openings.
        room->m_items.clear();
        std::shared_ptr<CWall> wall = c.onExtraWall ? std::shared_ptr<CWall>(extra)
            : c.onNeighbourWall                     ? std::shared_ptr<CWall>(shared)
                                                    : std::shared_ptr<CWall>(room->m_walls[0]);
        auto item = f.addEpcItem(room, wall);
        item->wallItem = c.wallItem;
        item->glazing = {5, 1};
        item->m_draftProofing = 3;
        item->m_openingsForEPCActual = 2;
        EpcTotals totals = f.fill();
        EXPECT_EQ(totals.m_GetWindowCount(5), c.expectedWindows) << c.what;
        EXPECT_EQ(totals.m_windowsDraftProofed, c.expectedWindows) << c.what;
        // The openings follow the same wall test as the window count: 2 for the exterior section,
        // 0 for the other three cases.
        EXPECT_EQ(totals.m_totalOpenings, 2 * c.expectedWindows) << c.what;
        EXPECT_EQ(totals.m_doorsDraftProofed, 0) << c.what;
    }
}

TEST(FloorEpcTotals, OpeningCountsFollowTheBaseRules)
{
    EpcFloor f;
    auto room = f.addCountedRoom(0);
    struct Case {
        std::pair<int32_t, int32_t> glazing;
        int32_t draftProofing;
        int32_t openings;
        int32_t expectedGlazingCount;
        int32_t ignored, notProofed, proofed;
        int32_t expectedOpenings;
    };
    // Draught-proofing code 1 counts as ignored, 2 as not proofed and 3, used in the test above,
    // as proofed. Openings are added apart from the window count, so {6, 0} still brings its 3.
    const Case cases[] = {
        {{4, 1}, 1, -1, 1, 1, 0, 0, 0}, // -1 (not entered) adds no openings
        {{0, 1}, 2, 0, 1, 0, 1, 0, 0},  // not on a heat-loss run: code 0
        {{6, 0}, 0, 3, 0, 0, 0, 0, 3},  // no count, no glazing entry
        {{7, 2}, 4, 1, 2, 0, 0, 0, 1},  // an unknown draught-proofing code
    };
    for (const Case& c : cases) {
        room->m_items.clear();
        auto item = f.addEpcItem(room, room->m_walls[0]);
        item->glazing = c.glazing;
        item->m_draftProofing = c.draftProofing;
        item->m_openingsForEPCActual = c.openings;
        EpcTotals totals = f.fill();
        EXPECT_EQ(totals.m_GetWindowCount(c.glazing.first), c.expectedGlazingCount);
        // A window count of 0 does not tell a missing key from a stored zero, so the key itself is
        // looked up: a pair with count 0 must not create one.
        EXPECT_EQ(totals.m_windowsByGlazing.count(c.glazing.first), c.glazing.second > 0 ? 1u : 0u);
        EXPECT_EQ(totals.m_windowsDraftProofingIgnored, c.ignored);
        EXPECT_EQ(totals.m_windowsNotDraftProofed, c.notProofed);
        EXPECT_EQ(totals.m_windowsDraftProofed, c.proofed);
        EXPECT_EQ(totals.m_totalOpenings, c.expectedOpenings);
    }
}

TEST(FloorEpcTotals, BathOrShowerRoomsCountOncePerCountedRoom)
{
    EpcFloor f;
    auto bathroom = f.addCountedRoom(0, 2);
    auto showerRoom = f.addCountedRoom(4000, 3);
    auto uncounted = f.addCountedRoom(8000, 2);
    uncounted->m_extension = 4;
    auto hall = f.addCountedRoom(12000, 0);
    const int32_t bath = Tarvex::ToInt(Tarvex::ItemTypeCode::Bath);
    const int32_t shower = Tarvex::ToInt(Tarvex::ItemTypeCode::Shower);
    const int32_t basin = Tarvex::ToInt(Tarvex::ItemTypeCode::Basin);
    // A bath and a shower in the same room must raise the count by one, not two, and the basin
    // must not raise it at all.
    for (int32_t code : {bath, shower, basin})
        f.addEpcItem(bathroom, nullptr)->typeCode = code;
    f.addEpcItem(showerRoom, nullptr)->typeCode = shower;
    f.addEpcItem(uncounted, nullptr)->typeCode = bath;
    f.addEpcItem(hall, nullptr)->typeCode = basin;
    // One for the bathroom and one for the shower room; the excluded room's bath and the hall's
    // basin give nothing.
    EXPECT_EQ(f.fill().m_bathOrShowerRooms, 2);
}

TEST(FloorEpcTotals, PlanTotalsAddFloorRecords)
{
    EpcFloor f;
    f.addCountedRoom(0)->m_lightsStandard = 3;
    auto upper = f.plan->m_AddFloor(1);
    f.addCountedRoom(0)->m_lightsStandard = 1;
    // Built directly because addCountedRoom takes no floor; the room type is therefore set by
    // hand, without which its 5 lights would be left out.
    auto upperRoom = f.addRectangle(0, 0, 1000, 1000, upper.get());
    upperRoom->m_GetMainArea()->m_roomType = 5;
    upperRoom->m_lightsStandard = 5;

    EpcTotals plan;
    for (const auto& floor : f.plan->m_floors) {
        // Each floor needs its own record: m_AddToEpcTotals overwrites area and lengths, so a
        // shared record would keep only the last floor's figures.
        EpcTotals one;
        floor->m_AddToEpcTotals(one, f.heatLoss);
        plan.m_Add(one);
    }
    EXPECT_EQ(plan.m_standardBulbs, 9);
    EXPECT_EQ(plan.m_habitableRooms, 2); // the upper room keeps the default area type
    EXPECT_EQ(plan.m_averageCeilingHeight, 0);
}

TEST(FloorEpcTotals, AverageCeilingHeightOfHugeRoomsDoesNotOverflow)
{
    // A corrupt plan: rooms of 10^16 square millimetres with heights near
    // 2^31. Area times height passes 2^63; the average must still be right.
    EpcFloor f;
    // The second room starts where the first ends. Its far edge at 200,000,000 still fits in 32
    // bits, so only the area-times-height product, 2 * 10^25 per room, is out of range.
    for (int32_t left : {0, 100'000'000}) {
        auto room = f.addRectangle(left, 0, 100'000'000, 100'000'000);
        room->m_GetMainArea()->m_roomType = 5;
        room->m_ceilingHeight = 2'000'000'000;
    }
    // Both rooms have the same height, so the weighted average must equal it exactly, whatever the
    // weights.
    EXPECT_EQ(f.fill().m_averageCeilingHeight, 2'000'000'000);
}
