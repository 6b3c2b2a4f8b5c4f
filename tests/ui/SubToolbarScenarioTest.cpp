// A sub-toolbar opened on hover and closed by the pointer, driven through the
// headless platform as a window delivers moves and presses: after every
// event the test lays the top toolbar out as the frame does and runs the
// passes the event scheduled.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/CClickList.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"

namespace {

using namespace Tarvex::editor::ui;

// The action of the doors button: opens the doors sub-toolbar under the
// button that runs it.
class OpenDoors : public ActionForToolbarButton {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override
    {
        const std::shared_ptr<CppUIElement2> button = m_toolbarButton.lock();
        auto* clickable = dynamic_cast<CppUIClickableElement2*>(button.get());
        if (!clickable)
            return true;
        auto sub = std::make_shared<CppUISubToolbar>(app, button, "doors", 360, 300, 3, 4);
        sub->m_AddMainRow(app)->m_AddImage("door_single.png", 40, 40, 1, 1);
        ++opened;
        clickable->m_GetContainingToolbar()->m_ToggleSubToolbar(app, sub);
        return true;
    }
    int opened = 0;
};

class SubToolbarScenario : public tarvex_test::UiFixture {
public:
    SubToolbarScenario()
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        toolbar = std::make_shared<CppUIToolbar>(editor, "tt_test", 800, 60, 1, 1, style, 0);
        // The doors button: (260, 10, 300, 50), run on hover.
        button = toolbar->m_AddMainRow(editor)->m_AddToolbarImageButton(toolbar.get(), "doors.png", 40, 40, 1, 0,
                                                                        action, "", true);
        button->m_margins = CMRect(260, 0, 0, 0);
        ui->m_SetTopToolbar(editor, toolbar);
        editor.m_pointerEvents.m_currentPixel = CMPoint(700, 700);
        Frame();
    }

    // The frame: the toolbar laid out anew (its hovered button runs), the
    // passes that queued, and the click list built again.
    void Frame()
    {
        for (int round = 0; round < 3; ++round) {
            toolbar->m_layout.reset();
            toolbar->m_Layout(editor);
            if (editor.m_RunScheduledPasses() == 0)
                break;
        }
        editor.m_GetClickList().m_Rebuild(editor);
    }

    // One pointer move and its frame; true when the view was redrawn.
    bool MoveTo(const CMPoint& pixel)
    {
        editor.m_pendingRepaint = {};
        editor.m_PointerMove(pixel, false);
        Frame();
        return editor.m_pendingRepaint.m_full;
    }

    std::shared_ptr<OpenDoors> action = std::make_shared<OpenDoors>();
    std::shared_ptr<CppUIToolbar> toolbar;
    std::shared_ptr<CppUIToolbarImageButton> button;
};

TEST_F(SubToolbarScenario, PointerCrossesTheBridgeIntoTheSubToolbarAndLeavesSideways)
{
    ASSERT_EQ(toolbar->m_GetElementRect(button.get()), CMRect(260, 10, 300, 50));
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);

    // Onto the button: it runs on hover and opens the sub-toolbar.
    EXPECT_TRUE(MoveTo(CMPoint(280, 30)));
    const std::shared_ptr<CppUIToolbar> doors = toolbar->m_GetSubToolbar();
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->m_root->m_screenRect, CMRect(100, 50, 460, 350));
    EXPECT_EQ(toolbar->m_GetOutlinePoints().size(), 8U);

    // Down the button, across the bridge, into the sub-toolbar: it stays,
    // the same one (asked for again on hover, it is kept).
    const CMPoint path[] = {CMPoint(280, 45), CMPoint(230, 48), CMPoint(200, 60), CMPoint(200, 200)};
    for (const CMPoint& point : path) {
        MoveTo(point);
        EXPECT_EQ(toolbar->m_GetSubToolbar(), doors) << point.m_x << "," << point.m_y;
    }
    EXPECT_GE(action->opened, 2);

    // Out sideways: it closes and the view is redrawn.
    EXPECT_TRUE(MoveTo(CMPoint(500, 200)));
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);
    EXPECT_EQ(toolbar->m_GetOutlinePoints().size(), 4U);
}

TEST_F(SubToolbarScenario, ThePointerComingOverTheButtonRunsItWithoutANewLayout)
{
    // The layout stays as made: only the hover of the pointer's move can
    // run the button, through its click target.
    editor.m_PointerMove(CMPoint(280, 30), false);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(action->opened, 1);
    EXPECT_NE(toolbar->m_GetSubToolbar(), nullptr);
    EXPECT_EQ(editor.m_GetUiServices().m_hoveredElement.lock(), button);
}

TEST_F(SubToolbarScenario, LeavingBetweenButtonAndSubToolbarClosesIt)
{
    MoveTo(CMPoint(280, 30));
    ASSERT_NE(toolbar->m_GetSubToolbar(), nullptr);
    // Left of the bridge, between the button's middle and the sub-toolbar.
    EXPECT_TRUE(MoveTo(CMPoint(200, 35)));
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);
}

TEST_F(SubToolbarScenario, PressElsewhereClosesTheSubToolbar)
{
    MoveTo(CMPoint(280, 30));
    MoveTo(CMPoint(200, 200));
    ASSERT_NE(toolbar->m_GetSubToolbar(), nullptr);
    editor.m_pendingRepaint = {};
    // A press that is taken by no target, far from the toolbars (the pointer
    // jumps there, as a touch does).
    editor.m_PointerPress(CMPoint(700, 600));
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);
    EXPECT_TRUE(editor.m_pendingRepaint.m_full);
    editor.m_PointerRelease(CMPoint(700, 600));
    Frame();
    EXPECT_EQ(toolbar->m_GetSubToolbar(), nullptr);
}

} // namespace
