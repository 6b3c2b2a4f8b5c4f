// A sub-toolbar of the widget toolkit in the program's window (with-display.sh
// gives the program its own Xvfb): opened when xdotool moves the pointer
// onto its button, kept while the pointer crosses the bridge into it, gone
// from the screen once the pointer leaves it sideways.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platforms/Gtk/App/CQVRView.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIToolbar.h"

namespace {

using namespace Tarvex::editor::ui;

using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

// The action of the test toolbar's button: opens a 300 x 200 sub-toolbar
// under the button that runs it.
class OpenTestSubToolbar : public ActionForToolbarButton {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override
    {
        const std::shared_ptr<CppUIElement2> button = m_toolbarButton.lock();
        auto* clickable = dynamic_cast<CppUIClickableElement2*>(button.get());
        if (clickable)
            clickable->m_GetContainingToolbar()->m_ToggleSubToolbar(
                app, std::make_shared<CppUISubToolbar>(app, button, "test sub", 300, 200, 3, 4));
        return true;
    }
};

// A toolbar laid out anew by each frame after the pointer moved, so that its
// button that runs on hover is asked under the pointer once per move.
class HoverTestToolbar : public CppUIToolbar {
public:
    using CppUIToolbar::CppUIToolbar;

    void m_BuildUI(CQVRBaseApp_Edit& app, Tarvex::editor::PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                   CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                   int /*dpi*/) override
    {
        const CMPoint pointer = app.m_pointerEvents.m_currentPixel;
        if (!(pointer == m_lastPointer))
            m_layout.reset();
        m_lastPointer = pointer;
        m_Layout(app);
    }

    CMPoint m_lastPointer;
};

class SubToolbarWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    // Moves the pointer to one pixel before the view point, waits, then onto
    // it: the last step is slow enough for the editor to count it as a
    // hover.
    bool m_HoverWithXdotool(const CMPoint& viewPoint)
    {
        const CMPoint before = m_ScreenPoint(CMPoint(viewPoint.m_x - 1, viewPoint.m_y));
        const CMPoint at = m_ScreenPoint(viewPoint);
        return m_RunXdotool({"mousemove", std::to_string(before.m_x), std::to_string(before.m_y), "sleep", "0.3",
                             "mousemove", std::to_string(at.m_x), std::to_string(at.m_y), "sleep", "0.1"});
    }
};

TEST_F(SubToolbarWindowGtk, SubToolbarOpenedOnHoverStaysOverTheBridgeAndClosesWhenThePointerLeaves)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);

    // A toolbar 400 x 60, centred at the top; its button 40 x 40 from x = 180
    // opens a 300 x 200 sub-toolbar below it on hover.
    CppUIStyle style;
    GetToolbarStyle(style);
    auto toolbar = std::make_shared<HoverTestToolbar>(*m_view, "test toolbar", 400, 60, 0, 1, style, 0);
    auto action = std::make_shared<OpenTestSubToolbar>();
    auto button = toolbar->m_AddMainRow(*m_view)->m_AddToolbarImageButton(toolbar.get(), "doors.png", 40, 40, 1, 0,
                                                                          action, "", true);
    button->m_margins = CMRect(180, 0, 0, 0);
    ui->m_SetTopToolbar(*m_view, toolbar);
    m_view->m_GetEvents().m_RunEvent();

    const int width = static_cast<int>(m_view->m_GetClientRect().m_Width());
    const int left = (width - 400) / 2;
    ASSERT_TRUE(RunUntil([&] { return toolbar->m_GetScreenRect() == CMRect(left, 0, left + 400, 60); }, 3000));
    ASSERT_EQ(toolbar->m_GetElementRect(button.get()), CMRect(left + 180, 10, left + 220, 50));

    // Inside the sub-toolbar (left + 50, 50, left + 350, 250), away from the
    // pointer's path.
    const CMPoint samples[] = {CMPoint(left + 70, 230), CMPoint(left + 330, 230), CMPoint(left + 330, 70)};
    // Its background, lightened while it is the hovered widget.
    const auto background = [&](const CMPoint& point) {
        const uint32_t colour = m_ScreenColour(point);
        return colour == 0xBFBFBF || colour == 0xCBCBCB;
    };
    const auto shown = [&] {
        for (const CMPoint& point : samples)
            if (!background(point))
                return false;
        return true;
    };
    const auto hidden = [&] {
        for (const CMPoint& point : samples)
            if (background(point))
                return false;
        return true;
    };
    ASSERT_TRUE(hidden()) << std::hex << m_ScreenColour(samples[0]);

    // Onto the button: the sub-toolbar opens.
    ASSERT_TRUE(m_HoverWithXdotool(CMPoint(left + 200, 30)));
    ASSERT_TRUE(RunUntil(shown, 3000)) << std::hex << m_ScreenColour(samples[0]);
    auto sub = toolbar->m_GetSubToolbar();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_GetScreenRect(), CMRect(left + 50, 50, left + 350, 250));

    // Down the button, across the bridge, into the sub-toolbar: it stays.
    for (const CMPoint& point : {CMPoint(left + 200, 45), CMPoint(left + 150, 48), CMPoint(left + 120, 150)}) {
        ASSERT_TRUE(m_HoverWithXdotool(point));
        RunFor(200);
        EXPECT_EQ(toolbar->m_GetSubToolbar(), sub) << point.m_x - left << "," << point.m_y;
        EXPECT_TRUE(shown()) << point.m_x - left << "," << point.m_y;
    }

    // Out sideways: it closes and its background is gone from the screen.
    ASSERT_TRUE(m_HoverWithXdotool(CMPoint(left + 420, 150)));
    EXPECT_TRUE(RunUntil([&] { return toolbar->m_GetSubToolbar() == nullptr; }, 3000));
    EXPECT_TRUE(RunUntil(hidden, 3000)) << std::hex << m_ScreenColour(samples[0]);
}

} // namespace
