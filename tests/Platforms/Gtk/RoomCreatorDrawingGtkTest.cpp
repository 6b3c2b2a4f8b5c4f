// A room creator in mid-drawing painted through the Linux drawing surface in
// a whole editor frame: three corners on the upper of two floors, a
// candidate corner and the completion preview with its tick. The picture is
// kept as a test artefact and checked at sample points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "GtkTestSupport.h"
#include "tests/editor/rooms/CreatorDrawingFixture.h"

using namespace GtkTest;

namespace {

using namespace Tarvex::editor::roomcreator;

constexpr int kCreatorWidth = 1024;
constexpr int kCreatorHeight = 768;

struct CreatorOnCairo : tarvex_test::CreatorDrawingFixture {
    CreatorOnCairo()
    {
        // A room below (the pale ghost) and one beside the new room.
        addRectangle(0, 0, 4000, 3000, plan->m_floors[0].get());
        addRectangle(5000, 0, 3000, 3000, plan->m_floors[1].get());
        plan->m_currentFloor = plan->m_floors[1];
        c().m_floor = plan->m_floors[1];
        recalculateAll();
        realCorners({{0, 4000}, {4000, 4000}, {4000, 6000}});
        c().m_drawingStarted = true;
        auto preview = std::make_shared<RoomCreatorPreview>();
        preview->m_wallOutlines = {CMPolygon({{4000, 6000}, {0, 6000}, {0, 6100}, {4000, 6100}}),
                                   CMPolygon({{0, 6000}, {0, 4000}, {-100, 4000}, {-100, 6000}})};
        preview->m_tickPosition = CMPoint(2000, 5000);
        c().m_preview = preview;
        auto candidate = std::make_shared<CRCAvailableCorner>(&c(), nullptr, 0, false, false, false, false, t);
        candidate->m_position = CMPoint(7000, 5000);
        c().m_availableCorners = {candidate};
    }

    std::unique_ptr<DrawingEditorGtk> paint()
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        DrawingEditorGtk::Settings settings;
        settings.clientRect = CMRect(0, 0, kCreatorWidth, kCreatorHeight);
        auto surface = std::make_unique<DrawingEditorGtk>(&cycle, plan->m_mapping, kCreatorWidth, kCreatorHeight,
                                                          nullptr, nullptr, settings);
        for (auto& sub : editor.m_layers->m_main.m_subLayers)
            sub.prepare = sub.repaint = sub.clickList = true;
        auto surfaceMeasurer = surface->m_CreateTextMeasurer();
        cycle.m_DrawFrame(*surface, *surfaceMeasurer);
        EXPECT_TRUE(surface->m_IsHealthy());
        return surface;
    }

    uint32_t at(const DrawingEditorGtk& surface, const CMPoint& point, int dx = 0, int dy = 0) const
    {
        const CRealPoint screen = const_cast<CreatorOnCairo*>(this)->mapping().m_PlanToScreenReal(point);
        return surface.m_GetPixelColour(static_cast<int>(std::floor(screen.m_x)) + dx,
                                        static_cast<int>(std::floor(screen.m_y)) + dy);
    }
};

TEST(RoomCreatorOnCairo, MidDrawingShowsWallsCandidateAndTick)
{
    CreatorOnCairo f;
    ASSERT_TRUE(f.editor.m_IsRoomCreatorRunning());
    auto surface = f.paint();
    KeepArtefact(*surface, "room-creator-mid-drawing");

    // The room of the floor: white inside.
    EXPECT_EQ(f.at(*surface, CMPoint(6500, 1500)), 0xFFFFFFu);
    // Colours read back as 0x00BBGGRR. The first chosen wall filled in
    // 0x2B2B1A, beside its size label.
    EXPECT_EQ(f.at(*surface, CMPoint(1000, 4000)), 0x2B2B1Au);
    // The candidate square in 0xC00000.
    EXPECT_EQ(f.at(*surface, CMPoint(7000, 5000)), 0xC00000u);
    // The tick's white square, 16 px about its point.
    EXPECT_EQ(f.at(*surface, CMPoint(2000, 5000), 14, 0), 0xFFFFFFu);
    // Beyond it the translucent preview fill 0x64C8C8 over the background:
    // yellowish, less blue than red.
    const uint32_t preview = f.at(*surface, CMPoint(2000, 5000), 40, 40);
    EXPECT_LT((preview >> 16) & 0xFF, (preview & 0xFF) - 5) << std::hex << preview;
    // The pale ghost of the room below: its wall in 0xC1E9C7.
    EXPECT_EQ(f.at(*surface, CMPoint(2000, -50)), 0xC1E9C7u);
}

} // namespace
