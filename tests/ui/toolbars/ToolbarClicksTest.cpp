// Presses, hovers and clicks on the bottom toolbar over a plan that reaches
// under it: whatever lies beneath the toolbar gets none of them, on a
// button, on a disabled button or between the buttons, in plan editing and
// while the room creator runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/PlanClickItems.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/ui/toolbars/BottomToolbarFixture.h"
#include "ui/CppUIMain2.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;

// The one room drawn from y = 500 down to y = 800, under the bottom toolbar
// of a 1024 x 768 view (its strip is y = 724 to 768), from x = 100 to 500.
class ToolbarClicksTest : public tarvex_test::BottomToolbarFixture {
public:
    ToolbarClicksTest()
    {
        editor.m_clientRect = CMRect(0, 0, 1024, 768);
        fixture.plan->m_mapping.m_deviceOrigin = CMPoint(100, 500);
        Lay();
        Rebuild();
    }

    void Rebuild() { editor.m_GetClickList().m_Rebuild(editor); }

    std::shared_ptr<ClickItem> At(const CMPoint& pixel)
    {
        return editor.m_GetClickList().m_FindItemAt(editor, nullptr, fixture.plan->m_mapping, pixel);
    }

    // What the target at the pixel is, in words.
    std::string KindAt(const CMPoint& pixel)
    {
        const std::shared_ptr<ClickItem> hit = At(pixel);
        if (!hit)
            return "nothing";
        if (dynamic_cast<const RoomFillClickItem*>(hit.get()))
            return "room";
        if (dynamic_cast<const CppUIPanelClickItem*>(hit.get()))
            return "toolbar";
        if (hit->m_GetSharedObject() == Button("bt_undo.png"))
            return "undo";
        return "other";
    }

    CMPoint Centre(const CMRect& rect) const
    {
        return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    }

    void Press(const CMPoint& pixel)
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { editor.m_pointerEvents.m_OnPointerDown(cycle, pixel); });
    }
    void Release(const CMPoint& pixel)
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { editor.m_pointerEvents.m_OnPointerUp(cycle, pixel); });
        editor.m_RunScheduledPasses();
    }
};

TEST_F(ToolbarClicksTest, NothingUnderTheBottomToolbarIsFoundThere)
{
    const CMPoint undo = Centre(RectOf("bt_undo.png"));
    ASSERT_GT(undo.m_x, 100);
    ASSERT_LT(undo.m_x, 500);
    ASSERT_GT(undo.m_y, 724);
    // Between the cancel button and undo: a flexible column with nothing in
    // it, over the room.
    const CMPoint between(RectOf("bt_undo.png").m_left - 8, undo.m_y);
    ASSERT_GT(between.m_x, 100);
    const CMPoint onRoom(undo.m_x, 600);

    struct Case {
        const char* name;
        int snapshots;
        CMPoint pixel;
        const char* expected;
    };
    const Case cases[] = {
        {"undo enabled", 2, undo, "undo"},
        // A disabled button lets the pointer through to the toolbar, not
        // to the room beneath.
        {"undo disabled", 1, undo, "toolbar"},
        {"between buttons", 2, between, "toolbar"},
        {"the room above the toolbar", 2, onRoom, "room"},
    };
    for (const Case& c : cases) {
        editor.m_undo.reset();
        for (int i = 0; i < c.snapshots; ++i)
            Undo::m_SaveUndo(editor.m_undo, editor, "Step");
        Rebuild();
        EXPECT_EQ(KindAt(c.pixel), c.expected) << c.name;
    }

    // While the room creator runs, the toolbars still lie over what it
    // offers: undo (which takes back its last corner) is found.
    roomTools->roomCreator = true;
    Rebuild();
    EXPECT_EQ(KindAt(undo), "undo");
    EXPECT_EQ(KindAt(between), "toolbar");
}

TEST_F(ToolbarClicksTest, APressAndClickOnTheToolbarNeitherPressesNorPansThePlanBeneath)
{
    const CMPoint undo = Centre(RectOf("bt_undo.png"));
    const CMPoint between(RectOf("bt_undo.png").m_left - 8, undo.m_y);
    for (const CMPoint& pixel : {undo, between}) {
        editor.m_undo.reset();
        Undo::m_SaveUndo(editor.m_undo, editor, "Open");
        Rebuild();
        Press(pixel);
        EXPECT_FALSE(editor.m_state->m_roomHit);
        EXPECT_FALSE(editor.m_state->m_panArmed);
        Release(pixel);
        EXPECT_EQ(editor.m_GetData()->m_GetCurrentRoom(), room);
    }

    // With something to undo, the click undoes it.
    editor.m_undo.reset();
    Undo::m_SaveUndo(editor.m_undo, editor, "Open");
    room->m_walls.front()->m_start = CMPoint(-500, -500);
    Undo::m_SaveUndo(editor.m_undo, editor, "Move");
    Rebuild();
    Press(undo);
    Release(undo);
    EXPECT_EQ(editor.m_undo->m_Count(), 1U);
    ASSERT_FALSE(editor.m_GetData()->m_GetCurrentFloor()->m_rooms.empty());
    EXPECT_EQ(editor.m_GetData()->m_GetCurrentFloor()->m_rooms.front()->m_walls.front()->m_start, CMPoint(0, 0));
}

// The pointer moved onto undo and pressed there: undo stays enabled while
// the button is held (the moves before the press are no drag), so the press
// finds the button itself.
TEST_F(ToolbarClicksTest, UndoStaysEnabledWhilePressedAfterThePointerMovedOntoIt)
{
    const CMPoint undo = Centre(RectOf("bt_undo.png"));
    editor.m_undo.reset();
    Undo::m_SaveUndo(editor.m_undo, editor, "Open");
    Undo::m_SaveUndo(editor.m_undo, editor, "Move");
    Rebuild();
    editor.m_RunEvent([&](CurrentCycle& cycle) {
        editor.m_pointerEvents.m_OnPointerMove(CMPoint(undo.m_x, 600), false, cycle);
        editor.m_pointerEvents.m_OnPointerMove(undo, false, cycle);
    });
    Press(undo);
    EXPECT_TRUE(Enabled("bt_undo.png"));
    EXPECT_EQ(KindAt(undo), "undo");
    Release(undo);
    EXPECT_EQ(editor.m_undo->m_Count(), 1U);
}

TEST_F(ToolbarClicksTest, TheRoomBeneathIsNotHoveredThroughTheToolbar)
{
    const CMPoint onRoom(Centre(RectOf("bt_undo.png")).m_x, 600);
    const CMPoint between(RectOf("bt_undo.png").m_left - 8, Centre(RectOf("bt_undo.png")).m_y);
    editor.m_RunEvent([&](CurrentCycle& cycle) { editor.m_pointerEvents.m_UpdateHover(cycle, onRoom); });
    EXPECT_EQ(editor.m_state->m_hoverItem.lock(), room);
    editor.m_RunEvent([&](CurrentCycle& cycle) { editor.m_pointerEvents.m_UpdateHover(cycle, between); });
    EXPECT_NE(editor.m_state->m_hoverItem.lock(), room);
}

} // namespace
