// Finishing a room drawn wall by wall in the program's window (with-display.sh
// gives the test its own Xvfb): on the plan of two rooms, a creator started
// from the first room's outside wall as the wall menu starts it; xdotool
// clicks the wall's end for the first corners, types the first wall's
// length and presses Return twice: the length goes in, then the room is
// made. The newest auto-save holds the third room joined to that wall,
// "Create room" is the top undo step and the room's fill shows on screen;
// Ctrl+Z takes it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/UndoData.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomTools.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/CWallSection.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::roomcreator;
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

class RoomCreatorFinishWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    size_t m_RoomCount() { return m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.size(); }
    bool m_Settled() { return m_view->m_IsQueueEmpty(); }
};

size_t RoomsInJson(const nlohmann::json& plan)
{
    if (!plan.is_object() || !plan.contains("floors") || plan["floors"].empty())
        return 0;
    return plan["floors"][0].value("rooms", nlohmann::json::array()).size();
}

TEST_F(RoomCreatorFinishWindowGtk, TypingTheFirstWallAndReturnMakesTheRoomAndCtrlZTakesItBack)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(m_RoomCount(), 2U);
    // The plan as opened is the step Ctrl+Z goes back to (the fixture opens
    // it from a text, which records none).
    if (!m_view->m_undo || m_view->m_undo->m_Count() == 0)
        Undo::m_SaveUndo(m_view->m_undo, *m_view, "Initial load");
    auto* tools = dynamic_cast<RoomTools*>(&m_view->m_GetRoomToolServices());
    ASSERT_NE(tools, nullptr);
    // The first room's lower wall, from (4000, 3000) to (0, 3000): nothing
    // beyond it.
    const auto first = plan->m_GetCurrentFloor()->m_rooms.front();
    const auto wall = first->m_walls[2];
    ASSERT_EQ(wall->m_start, CMPoint(4000, 3000));
    // The new room's middle, 1 m below the wall's inner face (y 3100), as
    // the plan shows it before the creator draws over it.
    const uint32_t empty = m_ScreenColour(plan->m_mapping.m_PlanToScreen(CMPoint(2000, 4100)));
    tools->m_StartRoomFromWall(*m_view, wall, 2000, nullptr);
    m_view->m_WakeUp();
    ASSERT_TRUE(RunUntil([&] { return m_view->m_IsRoomCreatorRunning() && m_Settled(); }, 3000));
    RunFor(300);
    const std::shared_ptr<RoomCreator> creator = tools->m_GetRoomCreator();
    ASSERT_NE(creator, nullptr);

    // The wall's left end on its centre line: the room's first corner, with
    // the next one square to the wall.
    const CQVRMapping& mapping = plan->m_mapping;
    ASSERT_TRUE(m_ClickWithXdotool(mapping.m_PlanToScreen(CMPoint(-50, 3050))));
    ASSERT_TRUE(RunUntil([&] { return CountRealCorners(creator->m_chosenCorners) >= 2 && m_Settled(); }, 3000));
    RunFor(200);
    ASSERT_EQ(CountRealCorners(creator->m_chosenCorners), 2);

    // 2 m for the wall away from the first room, then the room.
    const CMPoint aside = m_ScreenPoint(mapping.m_PlanToScreen(CMPoint(2000, 1500)));
    ASSERT_TRUE(m_RunXdotool({"mousemove", std::to_string(aside.m_x), std::to_string(aside.m_y), "sleep", "0.2",
                              "key", "--delay", "150", "2", "Return"}));
    ASSERT_TRUE(RunUntil([&] { return m_Settled(); }, 3000));
    RunFor(200);
    ASSERT_TRUE(m_view->m_IsRoomCreatorRunning());
    const int32_t last = LastRealCornerIndex(creator->m_chosenCorners);
    ASSERT_GE(last, 1);
    EXPECT_EQ(creator->m_chosenCorners[size_t(last - 1)]->m_userLength, 2000);
    // The room's middle.
    const CMPoint sample = mapping.m_PlanToScreen(CMPoint(2000, 4100));
    const uint32_t before = m_ScreenColour(sample);

    ASSERT_TRUE(m_RunXdotool({"key", "Return"}));
    ASSERT_TRUE(RunUntil([&] { return !m_view->m_IsRoomCreatorRunning() && m_Settled(); }, 3000));
    ASSERT_EQ(m_RoomCount(), 3U);
    const auto made = m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.back();
    // Joined to the wall it was drawn from.
    bool joined = false;
    for (const auto& own : made->m_walls)
        for (const auto& section : own->m_sections)
            if (const auto across = section->m_otherWall.lock())
                joined = joined || across->m_GetRoom() == m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.front();
    EXPECT_TRUE(joined);
    ASSERT_TRUE(m_view->m_undo);
    EXPECT_EQ(m_view->m_undo->m_GetEntries().back().m_label, "Create room");
    size_t saved = 0;
    RunUntil(
        [&] {
            saved = RoomsInJson(tarvex_test::NewestAutoSave(m_folder + "/data"));
            return saved == 3;
        },
        5000);
    EXPECT_EQ(saved, 3U) << "the newest auto-save holds the third room";
    uint32_t after = before;
    EXPECT_TRUE(RunUntil(
        [&] {
            after = m_ScreenColour(sample);
            return after != before;
        },
        3000))
        << std::hex << before;

    // Ctrl+Z (held while z goes down and up, as a hand presses it): the
    // room goes again.
    ASSERT_TRUE(m_RunXdotool({"keydown", "Control_L", "sleep", "0.1", "key", "z", "sleep", "0.1", "keyup", "Control_L"}));
    EXPECT_TRUE(RunUntil([&] { return m_RoomCount() == 2U && m_Settled(); }, 3000))
        << m_RoomCount() << " rooms, " << m_view->m_undo->m_Count() << " steps, top "
        << m_view->m_undo->m_GetEntries().back().m_label << ", pad " << m_view->m_IsNumberPadOpen() << ", menu " << (m_view->m_itemMenu != nullptr) << ", dialog " << m_view->m_IsDialogOpen() << ", creator "
        << m_view->m_IsRoomCreatorRunning() << " canEdit " << m_view->m_CanEdit(*m_view->m_GetData());

    // The room's middle where the view now shows it: the typed wall's end
    // may have had the view follow it, and the step taken back shows the
    // plan as it was opened.
    EXPECT_TRUE(RunUntil([&] { return m_ScreenColour(mapping.m_PlanToScreen(CMPoint(2000, 4100))) == empty; }, 3000))
        << std::hex << after;
}

} // namespace
