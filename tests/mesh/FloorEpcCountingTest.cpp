// The EPC totals of a real floor: the heat-loss runs come from the floor
// mesh, the windows, doors and bows are the program's own items, and every
// expected figure is worked out by hand from the counting rules.

#include <gtest/gtest.h>

#include "mesh/FloorHeatLossInfo.h"
#include "model/EpcTotals.h"
#include "model/items/RealItemCreator.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/MeshBuilder.h"

namespace tarvex_test {
namespace floor_epc_counting_test {

// One conservatory room, 4000 by 3000 inside (so that a glazed side stays
// glazed), whose four sides are runs of four heat-loss types: bottom heat
// loss, right glazed, top alternative, left party wall. The mesh edges of the
// outside walls lie 50 outside the room.
struct CountedFloor : RealMeshPlan {
    std::shared_ptr<CRoom> room;

    CountedFloor()
    {
        room = rectangle(0, 0, 4000, 3000);
        room->m_namedAreas.front()->m_roomType = 1;
        room->m_extension = 7;
        build();
        setSide({-50, -50}, {4050, -50}, 0);
        setSide({4050, -50}, {4050, 3050}, 6);
        setSide({4050, 3050}, {-50, 3050}, 2);
        setSide({-50, 3050}, {-50, -50}, 1);
    }

    void setSide(const CRealPoint& from, const CRealPoint& to, int32_t type)
    {
        auto edge = FindEdge(mesh(), from, to);
        ASSERT_TRUE(edge);
        edge->m_heatLossSections = {{0, type, false, 0}};
    }

    // Walls by index: 0 bottom, 1 right, 2 top, 3 left.
    template <typename Create>
    std::shared_ptr<CRoomItem> add(std::size_t wall, int32_t onSide, int32_t width, int32_t glazed,
                                   int32_t draughtProofing, Create create)
    {
        Tarvex::RealItemCreator creator(room->m_walls[wall]);
        std::shared_ptr<CRoomItem> item = create(creator);
        item->m_onSide = onSide;
        item->m_size = width;
        item->m_glazed = glazed;
        item->m_draftProofing = draughtProofing;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
        return item;
    }

    EpcTotals count()
    {
        auto made = service.m_MakeFloorHeatLossInfo(*floor, nullptr, std::nullopt);
        EXPECT_TRUE(made);
        EpcTotals totals;
        if (made)
            floor->m_AddToEpcTotals(totals, *made);
        return totals;
    }
};

TEST(FloorEpcCounting, WindowsDoorsAndBowsOnHeatLossGlazedAlternativeAndPartyRuns)
{
    CountedFloor f;
    const auto window = [](Tarvex::RealItemCreator& c) { return c.m_CreateWindowNormal(); };
    const auto bow = [](Tarvex::RealItemCreator& c) { return c.m_CreateWindowBow(); };
    const auto patio = [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorPatio(0); };
    const auto single = [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); };
    const auto opening = [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorOpening(0); };

    // Bottom, heat loss: a double-glazed window, a triple-glazed bow and a
    // patio door of secondary glazing.
    f.add(0, 700, 1000, 5, 3, window);
    f.add(0, 2000, 1000, 6, 2, bow)->m_depth = 500;
    f.add(0, 3300, 1200, 7, 1, patio)->m_openingsForEPCActual = 1;
    // Right, glazed: a single-glazed window and a half-glazed single door.
    f.add(1, 1000, 800, 4, 3, window);
    f.add(1, 2300, 800, 2, 2, single)->m_openingsForEPCActual = 1;
    // Top, alternative: a double-glazed bow.
    f.add(2, 2000, 1000, 5, 3, bow)->m_depth = 500;
    // Left, party wall: a double-glazed opening.
    f.add(3, 1500, 1000, 5, 3, opening)->m_openingsForEPCActual = 2;

    const EpcTotals totals = f.count();

    // A bow 1000 wide and 500 deep: h = (500² + 500²) / 1000 - 500 = 0, so
    // the arc turns through π/2 on a radius of 500: 2 × 500 × π/2 = 1570
    // (truncated), less the width: 570 of wall added.
    EXPECT_EQ(totals.m_heatLossPerimeter, 4000 + 570) << "bottom run and the bow on it";
    EXPECT_EQ(totals.m_uhCorridorAltWallPerimeter, 4000 + 570) << "top alternative run and the bow on it";
    EXPECT_EQ(totals.m_glazedPerimeter, 3000) << "the glazed run alone, the bows stand elsewhere";
    EXPECT_EQ(totals.m_partyWallPerimeter, 3000);

    // Windows: one per window by its glazing on a non-glazed run, two per
    // patio or opening door of glazing 4 to 7 on one; the window on the
    // glazed run counts without a glazing.
    EXPECT_EQ(totals.m_GetWindowCount(5), 4) << "window, top bow and the opening's two";
    EXPECT_EQ(totals.m_GetWindowCount(6), 1) << "bottom bow";
    EXPECT_EQ(totals.m_GetWindowCount(7), 2) << "the patio door's two";
    EXPECT_EQ(totals.m_GetWindowCount(4), 0) << "the single-glazed window stands on the glazed run";
    EXPECT_EQ(totals.m_GetWindowCount(0), 1);
    EXPECT_EQ(totals.m_windowsDraftProofed, 3) << "bottom window, right window, top bow";
    EXPECT_EQ(totals.m_windowsNotDraftProofed, 1) << "bottom bow";
    EXPECT_EQ(totals.m_windowsDraftProofingIgnored, 1) << "the patio door counts with the windows";

    // Doors: one each by glazing; a patio door's draught proofing is a
    // window's, the single door's and the opening's are the doors'.
    EXPECT_EQ(totals.m_GetDoorCount(7), 1);
    EXPECT_EQ(totals.m_GetDoorCount(2), 1);
    EXPECT_EQ(totals.m_GetDoorCount(5), 1);
    EXPECT_EQ(totals.m_doorsByGlazing.size(), 3u);
    EXPECT_EQ(totals.m_doorsDraftProofed, 1);
    EXPECT_EQ(totals.m_doorsNotDraftProofed, 1);
    EXPECT_EQ(totals.m_doorsDraftProofingIgnored, 0);
    EXPECT_EQ(totals.m_totalOpenings, 1 + 1 + 2);
}

} // namespace floor_epc_counting_test
} // namespace tarvex_test
