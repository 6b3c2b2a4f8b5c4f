/*
 * Checks what a room derives from its walls and items: export lists, wall text, flooring choice,
 * item drawings, measures and mesh-edge keys. CodedItem stands for an item of a chosen type, and
 * CountingRedrawer replaces real drawing with a counter, so the room code can run without
 * graphics. Rooms come from PlanFixture, where walls 0 to 3 of a rectangle are top, right, bottom
 * and left.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/HeatLossEdgeMap.h"
#include "model/RoomOutline.h"
#include "model/items/RecreateItemMetaDraw.h"
#include "tests/support/GermanLocale.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

namespace {

// A fake item whose type code is picked by the test, since the export sorts items by that code.
class CodedItem : public FakeRoomItem {
public:
    CodedItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t code) : FakeRoomItem(room, plan), m_code(code)
    {
    }
    int32_t m_GetItemTypeCode() const override { return m_code; }
    int32_t m_code;
};

// Counts the requests to recreate a drawing and draws nothing. m_NewMetaDraw is left empty because
// its calls are not counted.
class CountingRedrawer : public Tarvex::RecreateItemMetaDraw {
public:
    int recreated = 0;
    void m_RecreateForItem(CQVRData*, Tarvex::ItemContext*, const std::shared_ptr<CRoomItem>&) override { ++recreated; }
    void m_NewMetaDraw(Tarvex::ItemContext*, const std::shared_ptr<CRoomItem>&, Tarvex::ItemContext*) override { }
};

} // namespace

TEST(RoomExtras, ExportRecordListsRadiatorsAndNotes)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // Code 2 goes to the radiators and 44 to the notes; an item with code 6 belongs in neither
    // list.
    auto radiator = std::make_shared<CodedItem>(room, fixture.plan.get(), 2);
    auto note = std::make_shared<CodedItem>(room, fixture.plan.get(), 44);
    auto door = std::make_shared<CodedItem>(room, fixture.plan.get(), 6);
    room->m_items = {door, note, radiator};
    const RoomExportItems record = room->m_CollectItemsForExport();
    ASSERT_EQ(record.radiators.size(), 1u);
    ASSERT_EQ(record.notes.size(), 1u);
    // The record holds weak links, so a reader has to lock them and they don't keep an item alive.
    EXPECT_EQ(record.radiators[0].lock(), radiator);
    EXPECT_EQ(record.notes[0].lock(), note);
}

// A session under a German locale still writes decimal points.
TEST(RoomExtras, WallsTextIgnoresTheLocale)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3250);
    GermanLocale german;
    // Without the locale the decimal comma could not appear, so the test is skipped instead of
    // passing without proof.
    if (!german.m_active)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    EXPECT_EQ(room->m_GetWallsText(), "4.00m, 3.25m, 4.00m, 3.25m");
}

TEST(RoomExtras, WallsTextOutlineAndFlooring)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3250);
    EXPECT_EQ(room->m_GetWallsText(), "4.00m, 3.25m, 4.00m, 3.25m");
    const CMPolygon outline = RoomOutline(*room);
    EXPECT_EQ(outline.m_GetCount(), 4u);
    EXPECT_EQ(outline.m_GetBoundingRect(), CMRect(0, 0, 4000, 3250));

    // The room's own type wins, then the floor's, then the plan's, with -1 meaning not set at that
    // level. For example {-1, 1, 2, 1} takes the floor's 1 over the plan's 2. The values 5 and 0
    // come out as 2, and -1 at all three levels stays -1.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> cases[]
        = {{-1, -1, -1, -1}, {1, -1, -1, 1}, {2, -1, -1, 2}, {5, -1, -1, 2},
           {-1, 1, 2, 1},    {-1, -1, 1, 1}, {-1, -1, 0, 2}};
    for (const auto& [own, floorType, planType, expected] : cases) {
        room->m_flooringTypeFor3d = own;
        fixture.floor->m_defaultFlooringTypeFor3d = floorType;
        fixture.plan->m_defaultFlooringTypeFor3d = planType;
        EXPECT_EQ(room->m_GetFlooringFor3d(), expected) << own << " " << floorType << " " << planType;
    }
}

TEST(RoomExtras, RefreshItemDrawingsRecreatesEveryItem)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    fixture.addItem(room, room->m_walls[0], 100);
    fixture.addItem(room, room->m_walls[1], 100);
    CountingRedrawer redrawer;
    room->m_RefreshItemDrawings(fixture.plan->m_mapping, 200, redrawer);
    EXPECT_EQ(redrawer.recreated, 2);
    // The margin of 200 widens the room on each side: 0 - 200 = -200, 4000 + 200 = 4200 and 3000 +
    // 200 = 3200.
    EXPECT_EQ(room->m_drawRect, CMRect(-200, -200, 4200, 3200));
}

TEST(RoomExtras, MeasuresArePlacedFromWallToWall)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CNamedArea& area = *room->m_GetMainArea();
    // The centre of this rectangle is (2000, 1200). The width line runs through it at y = 1200,
    // which is why it starts at (0, 1200) on the left wall.
    area.m_titleRect = CMRect(1500, 1000, 2500, 1400);
    area.m_PlaceMeasures(fixture.plan->m_mapping, 1);
    const MeasureLinePair& lines = area.m_mainMeasures->m_lines;
    EXPECT_EQ(lines.m_width->m_size, 4000);
    EXPECT_EQ(lines.m_length->m_size, 3000);
    EXPECT_EQ(lines.m_width->m_from->m_GetWall(), room->m_walls[3].get());
    EXPECT_EQ(lines.m_width->m_to->m_GetWall(), room->m_walls[1].get());
    EXPECT_EQ(lines.m_width->m_from->m_measurePoint, CMPoint(0, 1200));
    // In this mode only the main measures are placed; the plus measures keep size 0.
    EXPECT_EQ(area.m_plusMeasures->m_lines.m_width->m_size, 0);
}

TEST(RoomExtras, HeatLossEdgeKeysAreFnv1aOfTheAddress)
{
    // FNV-1a of eight zero bytes.
    uint64_t expected = 14695981039346656037ull;
    for (int i = 0; i < 8; ++i)
        expected = (expected ^ 0u) * 1099511628211ull;
    EXPECT_EQ(HeatLossEdgeKey(nullptr), expected);
    int a = 0;
    int b = 0;
    // Both variables hold 0, so differing keys show that the address is hashed and not the value.
    EXPECT_NE(HeatLossEdgeKey(&a), HeatLossEdgeKey(&b));
    EXPECT_EQ(HeatLossEdgeKey(&a), HeatLossEdgeKey(&a));
}

TEST(RoomExtras, MeshEdgeLookupWithoutAnEdgeIsEmpty)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    // No mesh edge has been attached to this wall, and the lookup answers null.
    EXPECT_EQ(room->m_walls[0]->m_GetMeshEdgeAt(100), nullptr);
    // There is nothing to remove; the call only has to cope with a room that has no edges.
    room->m_RemoveEdgesWithoutWall();
}

TEST(RoomExtras, RecreatingAnAreaDrawingPlacesItsMeasures)
{
    PlanFixture fixture;
    auto room = fixture.addRectangle(0, 0, 4000, 3000);
    CNamedArea& area = *room->m_GetMainArea();
    CountingRedrawer redrawer;
    area.m_RecreateMetaDraw(nullptr, fixture.plan->m_mapping, 0, redrawer);
    // The one recreated item belongs to the area itself, as the room has no other items.
    EXPECT_EQ(redrawer.recreated, 1);
    EXPECT_EQ(area.m_mainMeasures->m_lines.m_width->m_size, 4000);
    EXPECT_EQ(area.m_plusMeasures->m_lines.m_width->m_size, 0);
    // Mode 2 places the plus measures as well, so their length goes from 0 to the room's 3000.
    room->m_checkSizesMode = 2;
    area.m_RecreateMetaDraw(nullptr, fixture.plan->m_mapping, 0, redrawer);
    EXPECT_EQ(area.m_plusMeasures->m_lines.m_length->m_size, 3000);
}
