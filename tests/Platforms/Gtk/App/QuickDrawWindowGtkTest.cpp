// A room drawn inside a room in the program's window (with-display.sh gives
// the test its own Xvfb): on the plan of two rooms, "q" starts QuickDraw;
// xdotool presses in the first room's lower left inside corner, drags
// towards its middle and lets go. The first room is cut round the new one
// (six walls), "Create room" is the top undo step, the wall between
// the rooms shows, and Ctrl+Z takes it back to the two rooms as opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editor/UndoData.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CNormalWall.h"
#include "model/CWall.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"

namespace {

using namespace Tarvex::editor;
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

class QuickDrawWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    size_t m_RoomCount() { return m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.size(); }
    bool m_Settled() { return m_view->m_IsQueueEmpty(); }
    // "q" with the pointer at from starts QuickDraw; a press there, a drag
    // through middle and a release at to draw the room, and QuickDraw ends.
    ::testing::AssertionResult m_DrawRoom(const CMPoint& from, const CMPoint& middle, const CMPoint& to)
    {
        if (!m_RunXdotool({"mousemove", std::to_string(from.m_x), std::to_string(from.m_y), "sleep", "0.2", "key", "q"}))
            return ::testing::AssertionFailure() << "xdotool failed to press q";
        if (!RunUntil([&] { return m_view->m_IsQuickDrawRunning() && m_Settled(); }, 3000))
            return ::testing::AssertionFailure() << "QuickDraw did not start";
        RunFor(300);
        if (!m_RunXdotool({"mousemove", std::to_string(from.m_x), std::to_string(from.m_y), "mousedown", "1", "sleep",
                           "0.2", "mousemove", std::to_string(middle.m_x), std::to_string(middle.m_y), "sleep", "0.2",
                           "mousemove", std::to_string(to.m_x), std::to_string(to.m_y), "sleep", "0.3", "mouseup",
                           "1"}))
            return ::testing::AssertionFailure() << "xdotool failed to drag";
        if (!RunUntil([&] { return !m_view->m_IsQuickDrawRunning() && m_Settled(); }, 3000))
            return ::testing::AssertionFailure() << "QuickDraw did not end";
        RunFor(200);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(QuickDrawWindowGtk, ARoomDrawnInACornerOfARoomIsOneUndoStep)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(m_RoomCount(), 2U);
    if (!m_view->m_undo || m_view->m_undo->m_Count() == 0)
        Undo::m_SaveUndo(m_view->m_undo, *m_view, "Initial load");
    const auto outer = plan->m_GetCurrentFloor()->m_rooms.front();
    ASSERT_EQ(outer->m_walls.size(), 4U);

    const CQVRMapping& mapping = plan->m_mapping;
    // From the first room's lower left inside corner 2 m across and 1.5 m up.
    const CMPoint from = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(0, 3000)));
    const CMPoint middle = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(1000, 2250)));
    const CMPoint to = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(2000, 1500)));

    // Where the new room's right wall will stand (its inside ends near
    // x 2000): the first room's white inside before.
    const uint32_t before = m_ScreenColour(mapping.m_PlanToScreen(CMPoint(2000, 2250)));
    ASSERT_TRUE(m_DrawRoom(from, middle, to));
    ASSERT_EQ(m_RoomCount(), 3U);
    EXPECT_EQ(outer->m_walls.size(), 6U);
    ASSERT_TRUE(m_view->m_undo);
    EXPECT_EQ(m_view->m_undo->m_GetEntries().back().m_label, "Create room");
    EXPECT_TRUE(plan->m_GetCurrentFloor()->m_mesh && plan->m_GetCurrentFloor()->m_mesh->m_IsValid());
    // The wall between the two rooms shows where the first room's inside
    // was.
    const auto made = plan->m_GetCurrentFloor()->m_rooms.back();
    int32_t right = -1000000;
    for (const auto& wall : made->m_walls)
        right = std::max(right, wall->m_start.m_x);
    ASSERT_NEAR(right, 2000, 60);
    // (The view may have moved: the point is mapped anew.)
    uint32_t after = before;
    EXPECT_TRUE(RunUntil(
        [&] {
            after = m_ScreenColour(mapping.m_PlanToScreen(CMPoint(right + 42, 2250)));
            return after != before;
        },
        3000))
        << std::hex << before;

    ASSERT_TRUE(m_RunXdotool({"keydown", "Control_L", "sleep", "0.1", "key", "z", "sleep", "0.1", "keyup", "Control_L"}));
    EXPECT_TRUE(RunUntil([&] { return m_RoomCount() == 2U && m_Settled(); }, 3000)) << m_RoomCount() << " rooms";
    EXPECT_EQ(m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.front()->m_walls.size(), 4U);
}

// Beside the rooms (in the free space above or below them, whichever is
// wider on the view): the same step, and Ctrl+Z takes it back.
TEST_F(QuickDrawWindowGtk, ARoomBesideTheRoomsIsOneUndoStep)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(m_RoomCount(), 2U);
    if (!m_view->m_undo || m_view->m_undo->m_Count() == 0)
        Undo::m_SaveUndo(m_view->m_undo, *m_view, "Initial load");
    const CQVRMapping& mapping = plan->m_mapping;
    const CMRect client = m_view->m_GetClientRect();
    const int32_t above = mapping.m_PlanToScreen(CMPoint(0, 0)).m_y - client.m_top;
    const int32_t below = client.m_bottom - mapping.m_PlanToScreen(CMPoint(0, 3000)).m_y;
    const int32_t y0 = above > below ? -700 : 3700;
    const int32_t y1 = above > below ? -1900 : 4900;
    const CMPoint from = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(1000, y0)));
    const CMPoint middle = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(2000, (y0 + y1) / 2)));
    const CMPoint to = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(3000, y1)));
    ASSERT_TRUE(m_DrawRoom(from, middle, to))
        << "client " << client.m_bottom << ", release at view y " << mapping.m_PlanToScreen(CMPoint(3000, y1)).m_y;
    ASSERT_EQ(m_RoomCount(), 3U);
    ASSERT_TRUE(m_view->m_undo);
    EXPECT_EQ(m_view->m_undo->m_GetEntries().back().m_label, "Create room");
    // Ctrl+Z with the pointer over the view (without a window manager the
    // keys go to the window under the pointer).
    const CMPoint inside
        = m_ScreenPoint(CMPoint((client.m_left + client.m_right) / 2, (client.m_top + client.m_bottom) / 2));
    ASSERT_TRUE(m_RunXdotool({"mousemove", std::to_string(inside.m_x), std::to_string(inside.m_y), "sleep", "0.2",
                              "keydown", "Control_L", "sleep", "0.1", "key", "z", "sleep", "0.1", "keyup", "Control_L"}));
    EXPECT_TRUE(RunUntil([&] { return m_RoomCount() == 2U && m_Settled(); }, 3000)) << m_RoomCount() << " rooms";
}

} // namespace
