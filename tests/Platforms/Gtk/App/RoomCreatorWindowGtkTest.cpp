// The wall-by-wall room creator in the program's window (with-display.sh
// gives the test its own Xvfb): started from scratch on a plan of one empty
// floor, as the new-plan choice starts it; xdotool presses the dragger,
// drags it and releases: the first wall's far corner follows to the plan
// point under the pointer, the wall ending 60 px short of it as the creator
// keeps it clear of the finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "editor/rooms/RoomTools.h"
#include "model/CQVRData.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/support/PlanJsonFixtures.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

class RoomCreatorWindowGtk : public tarvex_window_test::EditorWindowTest { };

TEST_F(RoomCreatorWindowGtk, DraggingTheDraggerPlacesACornerUnderThePointer)
{
    // One empty floor.
    nlohmann::json json = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    json["floors"][0]["rooms"] = nlohmann::json::array();
    ASSERT_TRUE(m_view->m_OpenFromString(json.dump()));
    RunFor(200);
    RunUntil([&] { return m_view->m_IsQueueEmpty() && m_view->m_GetPlatformTimers().empty(); }, 1000);
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->m_floors.size(), 1U);

    m_view->m_QueueActionWithSource(std::make_shared<WallByWallStart::StartRoomCreatorFromScratch>(), "test");
    m_view->m_WakeUp();
    ASSERT_TRUE(RunUntil([&] { return m_view->m_IsRoomCreatorRunning(); }, 3000));
    auto* tools = dynamic_cast<RoomTools*>(&m_view->m_GetRoomToolServices());
    ASSERT_NE(tools, nullptr);
    const std::shared_ptr<RoomCreator> creator = tools->m_GetRoomCreator();
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(CountRealCorners(creator->m_chosenCorners), 2);
    // A paint places the dragger.
    ASSERT_TRUE(RunUntil([&] { return !creator->m_dragger->m_rect.m_IsEmpty(); }, 3000));
    RunFor(100);

    const CQVRMapping& mapping = plan->m_mapping;
    const CMRect dragger = creator->m_dragger->m_rect;
    const CMPoint from((dragger.m_left + dragger.m_right) / 2, (dragger.m_top + dragger.m_bottom) / 2);
    // The default first wall runs from A to its far corner C; dragging the
    // dragger moves C, 150 px further out along the wall.
    const size_t lastIndex = static_cast<size_t>(LastRealCornerIndex(creator->m_chosenCorners));
    ASSERT_GE(lastIndex, 1U);
    const CMPoint a = creator->m_chosenCorners[lastIndex - 1]->m_position;
    const CMPoint c = creator->m_chosenCorners[lastIndex]->m_position;
    const CMPoint cPixel = mapping.m_PlanToScreen(c);
    const CMPoint to(cPixel.m_x - 150, mapping.m_PlanToScreen(a).m_y);
    const CMPoint under = mapping.m_ScreenToPlan(to);
    const double length = math::Distance(under, a);
    const double shorter = length - mapping.m_PixelsToPlanReal(60);
    const CMPoint expected(a.m_x + static_cast<int32_t>((under.m_x - a.m_x) * shorter / length),
                           a.m_y + static_cast<int32_t>((under.m_y - a.m_y) * shorter / length));
    const int32_t t = plan->m_GetThicknesses().internal;

    const CMPoint start = m_ScreenPoint(from);
    const CMPoint middle = m_ScreenPoint(CMPoint((from.m_x + to.m_x) / 2, (from.m_y + to.m_y) / 2));
    const CMPoint end = m_ScreenPoint(to);
    ASSERT_TRUE(m_RunXdotool({"mousemove", std::to_string(start.m_x), std::to_string(start.m_y), "sleep", "0.2",
                              "mousedown", "1", "sleep", "0.1", "mousemove", std::to_string(middle.m_x),
                              std::to_string(middle.m_y), "sleep", "0.1", "mousemove", std::to_string(end.m_x),
                              std::to_string(end.m_y), "sleep", "0.3", "mouseup", "1", "sleep", "0.2"}));
    ASSERT_TRUE(RunUntil([&] { return creator->m_dragMode == -1 && m_view->m_IsQueueEmpty(); }, 3000));
    RunFor(100);
    ASSERT_EQ(CountRealCorners(creator->m_chosenCorners), 2);
    const CMPoint placed
        = creator->m_chosenCorners[static_cast<size_t>(LastRealCornerIndex(creator->m_chosenCorners))]->m_position;
    EXPECT_LT(math::Distance(placed, expected), t) << placed.m_x << "," << placed.m_y << " expected " << expected.m_x
                                                     << "," << expected.m_y;
    // Further out than before, along the wall.
    EXPECT_LT(placed.m_x, c.m_x - t);
    EXPECT_LT(std::abs(placed.m_y - c.m_y), t);
}

} // namespace
