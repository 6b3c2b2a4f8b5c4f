// A panel of the widget toolkit in the program's window (with-display.sh
// gives the program its own Xvfb): shown as the top toolbar it is painted
// where its layout puts it, and a click of xdotool on its button runs the
// button's action.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "core/SettingsSource.h"
#include "model/CQVRData.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIStyle.h"

namespace {

using namespace Tarvex::editor::ui;

using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;
using tarvex_window_test::TestApplication;

// The button's action: counts its runs.
class CountingAction : public ClickableAction {
public:
    bool RunActionWithApp(CQVRBaseApp_Edit& /*app*/) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

class ToolkitWindowGtk : public tarvex_window_test::EditorWindowTest {};

TEST_F(ToolkitWindowGtk, TopToolbarPanelIsPaintedAndItsButtonRunsItsAction)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr) << "the program sets the toolkit's UI object as the UI role";

    // A panel 300 x 60, centred at the top, holding a red button 100 x 40 in
    // its middle.
    CppUIStyle style;
    GetToolbarStyle(style);
    auto panel = std::make_shared<CppUIMain2>(*m_view, "test panel", 300, 60, 0, 1, style);
    auto action = std::make_shared<CountingAction>();
    auto button = std::make_shared<CppUIButton>(panel->m_root.get(), "red", CppUIButtonStyle(0x0000FF, 0, 1, 0), 100,
                                                40, 0, 0, action, "");
    action->m_element = button;
    panel->m_root->m_children.push_back(button);
    ui->m_SetTopToolbar(*m_view, panel);
    m_view->m_GetEvents().m_RunEvent();

    const int width = static_cast<int>(m_view->m_GetClientRect().m_Width());
    const int left = (width - 300) / 2;
    const CMPoint inButton(left + 150, 30);
    const CMPoint inPanel(left + 20, 30);
    const CMPoint belowPanel(left + 150, 120);
    ASSERT_TRUE(RunUntil([&] { return m_ScreenColour(inButton) == 0xFF0000; }, 3000))
        << std::hex << m_ScreenColour(inButton);
    EXPECT_EQ(panel->m_GetScreenRect(), CMRect(left, 0, left + 300, 60));
    EXPECT_EQ(m_ScreenColour(inPanel), 0xBFBFBFU);
    EXPECT_NE(m_ScreenColour(belowPanel), 0xBFBFBFU);
    EXPECT_NE(m_ScreenColour(belowPanel), 0xFF0000U);

    ASSERT_TRUE(m_ClickWithXdotool(inButton));
    EXPECT_TRUE(RunUntil([&] { return action->runs == 1; }, 3000));
    RunFor(100);
    EXPECT_EQ(action->runs, 1);

    // A click on the panel beside the button runs nothing.
    ASSERT_TRUE(m_ClickWithXdotool(inPanel));
    RunFor(300);
    EXPECT_EQ(action->runs, 1);
}

} // namespace
