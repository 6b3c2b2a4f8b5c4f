/*
 * Checks that DrawRoomItemEntry hands the title item of a named area to the given painter along
 * with the energy view flag, and does not call the painter for an area without one. The painter
 * notes each flag and replays the item's display list onto a drawing that records its calls, so
 * one record shows what was asked for and the other what was drawn.
 */
#include <gtest/gtest.h>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/MetaDrawReplay.h"
#include "render/ItemPainter.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using tarvex_test::PlanFixture;
using tarvex_test::RecordingDrawing;

namespace {

// Paints an item by replaying its display list, as a plain viewer would.
struct ReplayingPainter : ItemPainter {
    std::vector<bool> energyViews;
    void m_DrawItem(Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energyView) override
    {
        energyViews.push_back(energyView);
        // The flag is noted before this test, so an item without a display list still counts as a
        // call.
        if (CMetaDraw* list = item->m_GetMetaDraw())
            ReplayMetaDraw(drawing, *list, MetaReplayOptions{});
    }
};

TEST(DrawRoomItemEntry, TheAreasTitleItemIsPaintedThroughThePainter)
{
    PlanFixture f;
    auto room = f.addRectangle(0, 0, 4000, 3000);
    auto& area = *room->m_namedAreas.at(0);
    ASSERT_TRUE(area.m_titleItem);
    auto list = std::make_unique<CMetaDraw>(nullptr, area.m_titleItem, std::make_unique<ItemDrawTransform>());
    list->m_AddPen(255);
    list->m_AddRect(ItemDrawTransform(), CMRect(0, 0, 100, 50));
    area.m_titleItem->m_SetMetaDraw(std::move(list));

    RecordingDrawing surface;
    ReplayingPainter painter;
    DrawRoomItemEntry(area, surface, true, painter);
    EXPECT_EQ(painter.energyViews, std::vector<bool>{true});
    EXPECT_FALSE(surface.calls.empty());

    area.m_titleItem.reset();
    DrawRoomItemEntry(area, surface, false, painter);
    EXPECT_EQ(painter.energyViews.size(), 1u);
}

} // namespace
