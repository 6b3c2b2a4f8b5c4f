// Doors and windows in the EPC totals: the glazing pair each opening reads
// from the heat-loss run at its position, and the floor's totals over real
// doors and windows.

#include <gtest/gtest.h>

#include "model/EpcTotals.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "tests/support/FixedHeatLoss.h"
#include "tests/support/PlanFixture.h"

using tarvex_test::FixedHeatLoss;

namespace {

// Two counted rooms of 3000 by 2000 side by side, joined at one wall, with a heat-loss stand whose
// runs the tests lay out themselves. Openings are added to a room's walls, and the floor then sums
// them into fresh totals.
struct EpcPlan : tarvex_test::PlanFixture {
    FixedHeatLoss heatLoss;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CRoom> neighbour;

    EpcPlan()
    {
        room = addCounted(0);
        neighbour = addCounted(3000);
        // The first room's right-hand wall meets the neighbour's left-hand one.
        auto& shared = room->m_walls[1];
        auto& across = neighbour->m_walls[3];
        // The link is made from both sides, so an opening on either wall can find the room beyond.
        // A wall without sections leaves the opposite section null.
        for (const auto& section : shared->m_sections) {
            section->m_otherWall = across;
            section->m_opposite = across->m_sections.empty() ? nullptr : across->m_sections.front();
        }
        for (const auto& section : across->m_sections) {
            section->m_otherWall = shared;
            section->m_opposite = shared->m_sections.empty() ? nullptr : shared->m_sections.front();
        }
    }

    std::shared_ptr<CRoom> addCounted(int32_t left)
    {
        auto added = addRectangle(left, 0, 3000, 2000);
        // Type 5 makes the room take part in the totals; a later test sets 0 to take a room out.
        added->m_GetMainArea()->m_roomType = 5;
        return added;
    }

    template <class Opening>
    std::shared_ptr<Opening> add(const std::shared_ptr<CRoom>& in, std::size_t wall, int32_t glazed)
    {
        // Position 1000 with size 800 fits on both the 3000 and the 2000 long walls. The item must
        // also join the room's items, because the floor's totals are gathered from there.
        auto item = std::make_shared<Opening>(in->m_walls[wall]);
        item->m_onSide = 1000;
        item->m_size = 800;
        item->m_glazed = glazed;
        in->m_items.push_back(item);
        return item;
    }

    EpcTotals fill()
    {
        EpcTotals totals;
        floor->m_AddToEpcTotals(totals, heatLoss);
        return totals;
    }
};

} // namespace

TEST(OpeningEpcCount, GlazedPairFromTheRunAtThePosition)
{
    // The openings share one position on the same wall, so a single run decides the result for
    // them all. They are queried one at a time, so their overlap does not matter.
    EpcPlan f;
    auto window = f.add<CRoomItemWindowNormal>(f.room, 0, 5);
    auto patio = f.add<CRoomItemDoorPatio>(f.room, 0, 5);
    auto bifold = f.add<RoomItemDoorBifold>(f.room, 0, 7);
    auto opening = f.add<CRoomItemDoorOpening>(f.room, 0, 4);
    auto single = f.add<CRoomItemDoorSingle>(f.room, 0, 5);
    const CWall& wall = *f.room->m_walls[0];
    // The pairs hold the glazing kind and the number of windows it counts for. A window without a
    // usable run still counts once under kind 0, whereas patio, bifold and plain openings then
    // give nothing. The type -1 is not used, as that case covers no wall.
    struct Case {
        const char* what;
        bool covered;
        bool reachesRoom;
        int32_t heatLossType;
        std::pair<int32_t, int32_t> window, patio, bifold, opening;
    } cases[] = {
        {"no run", false, false, -1, {0, 1}, {0, 0}, {0, 0}, {0, 0}},
        {"a run reaching a room", true, true, 0, {5, 1}, {5, 2}, {7, 2}, {4, 2}},
        {"a run reaching no room", true, false, 0, {0, 1}, {0, 0}, {0, 0}, {0, 0}},
        {"a glazed run", true, true, 6, {0, 1}, {0, 0}, {0, 0}, {0, 0}},
        {"a party wall run", true, true, 1, {5, 1}, {5, 2}, {7, 2}, {4, 2}},
    };
    for (const Case& c : cases) {
        // Runs add up in the list, so the previous case's run must go before the next is laid.
        f.heatLoss.stretches.clear();
        if (c.covered)
            f.heatLoss.m_CoverWall(wall, c.heatLossType, c.reachesRoom);
        EXPECT_EQ(window->m_GetEpcOpeningCount(&f.heatLoss), c.window) << c.what;
        EXPECT_EQ(patio->m_GetEpcOpeningCount(&f.heatLoss), c.patio) << c.what;
        EXPECT_EQ(bifold->m_GetEpcOpeningCount(&f.heatLoss), c.bifold) << c.what;
        EXPECT_EQ(opening->m_GetEpcOpeningCount(&f.heatLoss), c.opening) << c.what;
        EXPECT_EQ(single->m_GetEpcOpeningCount(&f.heatLoss), std::make_pair(0, 0)) << c.what;
    }
    // Without heat-loss queries no run covers anything.
    EXPECT_EQ(window->m_GetEpcOpeningCount(nullptr), std::make_pair(0, 1));
    // A patio door's glazing outside 4 to 7 gives no pair.
    f.heatLoss.m_CoverWall(wall, 0);
    // The wall is covered by runs under which glazing 5 gave (5, 2), so the empty pair can come
    // only from the glazing value 2.
    patio->m_glazed = 2;
    EXPECT_EQ(patio->m_GetEpcOpeningCount(&f.heatLoss), std::make_pair(0, 0));
    // On a free wall neither counts.
    auto extra = f.room->m_CreateExtraWall(&f.factory);
    extra->m_farCorner = CMPoint(1000, 1000);
    window->m_SetWall(extra);
    patio->m_SetWall(extra);
    // Glazing goes back to 5 so that the empty pair below is due to the wall, not the glazing. The
    // window gives (0, 0) here, unlike the (0, 1) it gives when no run covers it.
    patio->m_glazed = 5;
    f.heatLoss.m_CoverWall(*extra, 0);
    EXPECT_EQ(window->m_GetEpcOpeningCount(&f.heatLoss), std::make_pair(0, 0));
    EXPECT_EQ(patio->m_GetEpcOpeningCount(&f.heatLoss), std::make_pair(0, 0));
}

TEST(OpeningEpcTotals, FloorTotalsOverRealDoorsAndWindows)
{
    EpcPlan f;
    // Wall 0 gets an ordinary run and wall 2 a glazed one. The window on wall 2 therefore counts
    // under kind 0, despite its own glazing of 6.
    f.heatLoss.m_CoverWall(*f.room->m_walls[0], 0);
    f.heatLoss.m_CoverWall(*f.room->m_walls[2], 6);

    auto window = f.add<CRoomItemWindowNormal>(f.room, 0, 5);
    window->m_draftProofing = 3;
    auto glazedRunWindow = f.add<CRoomItemWindowNormal>(f.room, 2, 6);
    glazedRunWindow->m_openingsForEPCActual = 1;
    auto patio = f.add<CRoomItemDoorPatio>(f.room, 0, 6);
    patio->m_draftProofing = 2;
    auto single = f.add<CRoomItemDoorSingle>(f.room, 3, 2);
    single->m_draftProofing = 3;
    single->m_isInsulated = true;
    // On the shared wall: not an exterior section, nothing counts.
    auto inner = f.add<CRoomItemDoorSingle>(f.room, 1, 5);
    inner->m_isInsulated = true;

    const EpcTotals totals = f.fill();
    // Kind 6 holds the patio door's two windows. The same door also counts once among the doors,
    // under its glazing of 6, beside the single door's 2.
    EXPECT_EQ(totals.m_windowsByGlazing, (std::map<int32_t, int32_t>{{0, 1}, {5, 1}, {6, 2}}));
    EXPECT_EQ(totals.m_doorsByGlazing, (std::map<int32_t, int32_t>{{2, 1}, {6, 1}}));
    // The patio door's draught proofing counts with the windows, the single
    // door's with the doors; windows and the single door start "not set".
    EXPECT_EQ(totals.m_windowsDraftProofed, 1);
    EXPECT_EQ(totals.m_windowsNotDraftProofed, 1);
    EXPECT_EQ(totals.m_windowsDraftProofingIgnored, 1);
    EXPECT_EQ(totals.m_doorsDraftProofed, 1);
    EXPECT_EQ(totals.m_doorsNotDraftProofed, 0);
    EXPECT_EQ(totals.m_insulatedDoors, 1);
    // Windows have no default openings; the single door counts one.
    EXPECT_EQ(totals.m_totalOpenings, 1 + 1);
}

TEST(OpeningEpcTotals, DoorsOfUncountedRoomsGiveTheirOpeningsIntoCountedOnes)
{
    EpcPlan f;
    // The door belongs to the uncounted room but leads into the counted neighbour, so its two
    // openings still reach the total. The door on the outer wall leads into no counted room and
    // adds nothing.
    f.room->m_GetMainArea()->m_roomType = 0; // the first room takes no part
    auto door = f.add<CRoomItemDoorDouble>(f.room, 1, 0);
    EXPECT_EQ(door->m_GetWallSectionInfo(), 2);
    EXPECT_EQ(door->m_GetOpeningsIntoCountedRoom(), 2);
    auto outside = f.add<CRoomItemDoorSingle>(f.room, 0, 0);
    EXPECT_EQ(outside->m_GetOpeningsIntoCountedRoom(), 0);
    EXPECT_EQ(f.fill().m_totalOpenings, 2);

    // A neighbour with extension 4 no longer receives the openings. Once it is back at 0, the
    // explicit count of 5 replaces the double door's default of 2.
    f.neighbour->m_extension = 4;
    EXPECT_EQ(door->m_GetOpeningsIntoCountedRoom(), 0);
    f.neighbour->m_extension = 0;
    door->m_openingsForEPCActual = 5;
    EXPECT_EQ(f.fill().m_totalOpenings, 5);
}
