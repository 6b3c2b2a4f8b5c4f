// The room creator drawn in the program's window (with-display.sh gives the
// test its own Xvfb): started from an outside wall of the two-room plan as
// the wall menu starts it, one corner placed by an xdotool click on the
// wall's end; the screen then shows a candidate square, the band of the wall
// to come, the dragger and, under them, the rooms' white fills.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

class RoomCreatorDrawingWindowGtk : public tarvex_window_test::EditorWindowTest { };

// Blue well above red and green, as 0xC00000 and 0xC04030 (0x00BBGGRR) are.
bool IsBlueish(uint32_t rgb)
{
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return b > r + 40 && b > g + 30;
}

CMPoint DrawingRectCentre(const CMRect& rect)
{
    return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
}

TEST_F(RoomCreatorDrawingWindowGtk, ACornerPlacedByAClickShowsCandidatesBandAndDragger)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    const auto floor = plan->m_GetCurrentFloor();
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->m_rooms.size(), 2U);
    const auto room = floor->m_rooms[0];
    // The first room's top wall, from (0, 0) along +x: nothing lies beyond it.
    const auto wall = room->m_walls[0];
    ASSERT_EQ(wall->m_start, CMPoint(0, 0));
    ASSERT_EQ(wall->m_vector, CMPoint(4000, 0));
    auto* tools = dynamic_cast<RoomTools*>(&m_view->m_GetRoomToolServices());
    ASSERT_NE(tools, nullptr);
    // As the wall menu's create-room command does.
    m_view->m_GetRoomToolServices().m_StartRoomFromWall(*m_view, wall, 2000, nullptr);
    m_view->m_WakeUp();
    ASSERT_TRUE(RunUntil([&] { return m_view->m_IsRoomCreatorRunning(); }, 3000));
    RunFor(300);
    const std::shared_ptr<RoomCreator> creator = tools->m_GetRoomCreator();
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(CountRealCorners(creator->m_chosenCorners), 0);

    // The start wall's outer corner at its start is offered; a click there
    // places the first corner.
    std::shared_ptr<CRCAvailableCorner> start;
    for (const auto& candidate : creator->m_availableCorners)
        if (candidate->m_isStartWallEnd && !start)
            start = candidate;
    ASSERT_NE(start, nullptr);
    const CQVRMapping& mapping = plan->m_mapping;
    ASSERT_TRUE(m_ClickWithXdotool(mapping.m_PlanToScreen(start->m_position)));
    ASSERT_TRUE(RunUntil([&] { return CountRealCorners(creator->m_chosenCorners) >= 1; }, 3000));
    ASSERT_TRUE(RunUntil([&] { return !creator->m_dragger->m_rect.m_IsEmpty() && m_view->m_IsQueueEmpty(); }, 3000));
    RunFor(400);

    // A candidate square offered now, in 0xC00000 (blue on screen).
    const int32_t t = plan->m_GetThicknesses().internal;
    const auto shown
        = ListShownAvailableCorners(creator->m_availableCorners, creator->m_chosenCorners, !creator->m_IsAtStart(t));
    std::shared_ptr<CRCAvailableCorner> other;
    for (const int32_t index : shown)
        if (creator->m_availableCorners[static_cast<size_t>(index)] != start && !other)
            other = creator->m_availableCorners[static_cast<size_t>(index)];
    ASSERT_NE(other, nullptr);
    const CMPoint candidate = mapping.m_PlanToScreen(other->m_position);
    EXPECT_TRUE(IsBlueish(m_ScreenColour(candidate))) << std::hex << m_ScreenColour(candidate);

    // The band of the wall to come: from the end of the first wall across its
    // thickness, along the next wall, fading from 0xC04030.
    const auto& corners = creator->m_chosenCorners;
    const int32_t lastIndex = LastRealCornerIndex(corners);
    ASSERT_GE(lastIndex, 1);
    const CRCChosenCorner& last = *corners[static_cast<size_t>(lastIndex)];
    const CRCChosenCorner& before = *corners[static_cast<size_t>(lastIndex - 1)];
    ASSERT_FALSE(last.m_wallVector.m_IsZero());
    const CRealPoint a = mapping.m_PlanToScreenReal(before.m_innerLine.m_GetEnd());
    const CRealPoint b = mapping.m_PlanToScreenReal(before.m_outerLine.m_GetEnd());
    const double length = std::hypot(double(last.m_wallVector.m_x), double(last.m_wallVector.m_y));
    const CMPoint band(static_cast<int32_t>(std::lround((a.m_x + b.m_x) / 2 + last.m_wallVector.m_x / length * 12)),
                       static_cast<int32_t>(std::lround((a.m_y + b.m_y) / 2 + last.m_wallVector.m_y / length * 12)));
    EXPECT_TRUE(IsBlueish(m_ScreenColour(band))) << std::hex << m_ScreenColour(band);

    // The dragger: white in its middle, black at its arrow's outline.
    const CMPoint dragger = DrawingRectCentre(creator->m_dragger->m_rect);
    EXPECT_EQ(m_ScreenColour(dragger), 0xFFFFFFU);

    // The rooms keep their white fills under the creator.
    EXPECT_EQ(m_ScreenColour(mapping.m_PlanToScreen(CMPoint(2000, 1500))), 0xFFFFFFU);
    EXPECT_EQ(m_ScreenColour(mapping.m_PlanToScreen(CMPoint(5600, 1500))), 0xFFFFFFU);
    // And the floor's walls in the creator's grey green (0x718977).
    const uint32_t wallColour = m_ScreenColour(mapping.m_PlanToScreen(CMPoint(2000, 3050)));
    EXPECT_EQ(wallColour, 0x778971U) << std::hex << wallColour;
}

} // namespace
