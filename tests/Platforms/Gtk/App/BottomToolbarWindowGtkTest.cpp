// The bottom toolbar in the program's window (with-display.sh gives the test
// its own Xvfb): along the lower edge of a plan opened in the window; the
// pointer resting on its rotate button opens the rotate panel above it, whose
// one-floor clockwise button turns every wall (x, y) -> (-y, x); the energy
// switch turns the energy view on; the floor-up arrow asks for a new floor;
// the "EPC Settings" link at the bottom right opens its menu; in the energy
// view the EPC links above the toolbar choose the extension it shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platforms/Gtk/App/CQVRView.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"
#include "ui/toolbars/UILinks.h"

namespace {

using namespace Tarvex::editor::ui;

using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

// Drives the toolbar and the link panels with a real pointer and reads the outcome from the
// editor's state. The tests share one path: wait with RunUntil until the element is laid out, take
// the centre of its rectangle as a view point, send xdotool there, then wait again for the effect
// in the view, the plan or the UI. The base fixture makes the view and opens the plan before a
// test body runs, so the helpers use m_view directly.
class BottomToolbarWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    // The result is null when the view has no UI object or the toolbar is of another type, so the
    // tests assert it before use.
    std::shared_ptr<UIBottomToolbarCpp> m_Bottom()
    {
        CQVRIfcUI* ui = GetEditorUi(*m_view);
        return ui ? std::dynamic_pointer_cast<UIBottomToolbarCpp>(ui->m_GetBottomToolbar()) : nullptr;
    }
    // The centre of the laid-out image button of the toolbar (or of its open
    // sub-toolbar) showing the picture; (-1, -1) when there is none.
    static CMPoint m_CentreOf(const CppUIMain2& toolbar, const std::string& image)
    {
        // A toolbar without a layout list gives the same (-1, -1) as a missing picture, so callers
        // check that x is above 0 before clicking.
        if (const CppUILayoutList* list = toolbar.m_GetLayoutList())
            for (const auto& entry : *list) {
                // The layout holds its elements weakly: one that has gone locks to null, fails the
                // cast and is passed over.
                auto button = std::dynamic_pointer_cast<CppUIImageButton>(entry.element.lock());
                if (button && button->m_image && button->m_image->m_shownImageName == image) {
                    const CMRect rect = toolbar.m_GetElementRect(button.get());
                    return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
                }
            }
        return CMPoint(-1, -1);
    }
    // Copies the points by value in room, then wall order, so that a list taken before an edit can
    // be compared index by index with one taken after it.
    std::vector<CMPoint> m_WallStarts()
    {
        std::vector<CMPoint> starts;
        for (const auto& room : m_view->m_GetData()->m_GetCurrentFloor()->m_rooms)
            for (const auto& wall : room->m_walls)
                starts.push_back(wall->m_start);
        return starts;
    }
    // Moves the pointer first to one pixel left of the point and then onto it, so the last step is
    // a real movement even if the pointer already stood there. The pauses add up to 0.6 seconds,
    // well within the 5 seconds m_RunXdotool waits.
    bool m_Hover(const CMPoint& viewPoint)
    {
        const CMPoint before = m_ScreenPoint(CMPoint(viewPoint.m_x - 1, viewPoint.m_y));
        const CMPoint at = m_ScreenPoint(viewPoint);
        return m_RunXdotool({"mousemove", std::to_string(before.m_x), std::to_string(before.m_y), "sleep", "0.3",
                             "mousemove", std::to_string(at.m_x), std::to_string(at.m_y), "sleep", "0.3"});
    }
};

TEST_F(BottomToolbarWindowGtk, RestingOnRotateOpensItsPanelWhoseButtonTurnsTheFloor)
{
    const std::shared_ptr<UIBottomToolbarCpp> bottom = m_Bottom();
    ASSERT_TRUE(bottom);
    const CMRect view = m_view->m_GetClientRect();
    // The button's position is read only after the toolbar has reached the lower edge; an earlier
    // rectangle could send the pointer elsewhere.
    ASSERT_TRUE(RunUntil([&] { return bottom->m_GetScreenRect().m_bottom == view.m_bottom; }, 3000));
    EXPECT_EQ(m_view->m_GetBottomToolbarRect().m_top, view.m_bottom - s_bottomToolbarHeight);

    const CMPoint rotate = m_CentreOf(*bottom, "rotate_clockwise.png");
    ASSERT_GT(rotate.m_x, 0);
    ASSERT_TRUE(m_Hover(rotate));
    ASSERT_TRUE(RunUntil([&] { return bottom->m_GetSubToolbar() != nullptr; }, 3000));
    EXPECT_EQ(bottom->m_GetSubToolbar()->m_name, "UISubToolbarRotate");
    // Standing on its button.
    ASSERT_TRUE(RunUntil([&] { return bottom->m_GetSubToolbar()->m_GetLayoutList() != nullptr; }, 3000));
    const CMRect panel = bottom->m_GetSubToolbar()->m_GetScreenRect();
    EXPECT_LE(panel.m_bottom, rotate.m_y);

    // Taken before the click, since the wait below ends at the first difference from this list.
    const std::vector<CMPoint> before = m_WallStarts();
    const CMPoint oneClockwise = m_CentreOf(*bottom->m_GetSubToolbar(), "rotate_1_clockwise.png");
    ASSERT_GT(oneClockwise.m_x, 0);
    ASSERT_TRUE(m_ClickWithXdotool(oneClockwise));
    ASSERT_TRUE(RunUntil([&] { return m_WallStarts() != before; }, 3000));
    const std::vector<CMPoint> after = m_WallStarts();
    ASSERT_EQ(after.size(), before.size());
    // The turn is about the plan's origin with no shift afterwards: a wall starting at (4000,
    // 1000) must now start at (-1000, 4000). The size check above keeps the index valid in both
    // lists.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], CMPoint(-before[i].m_y, before[i].m_x)) << i;
    EXPECT_NE(m_view->m_GetData()->m_firstChangeTick, 0);
}

TEST_F(BottomToolbarWindowGtk, TheEnergySwitchAndTheFloorArrowWorkFromTheirButtons)
{
    const std::shared_ptr<UIBottomToolbarCpp> bottom = m_Bottom();
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(RunUntil([&] { return bottom->m_GetLayoutList() != nullptr; }, 3000));
    const CMPoint energy = m_CentreOf(*bottom, GetEpcViewSwitchImage(*m_view));
    ASSERT_GT(energy.m_x, 0);
    ASSERT_TRUE(m_ClickWithXdotool(energy));
    ASSERT_TRUE(RunUntil([&] { return m_view->m_IsEnergyViewOn(); }, 3000));
    // This click reuses the point found before the first one, so the switch has to keep its place
    // while the view changes.
    ASSERT_TRUE(m_ClickWithXdotool(energy));
    ASSERT_TRUE(RunUntil([&] { return !m_view->m_IsEnergyViewOn(); }, 3000));
    // The picture follows the view at the next refresh.
    ASSERT_TRUE(RunUntil([&] { return m_CentreOf(*bottom, GetEpcViewSwitchImage(*m_view)).m_x > 0; }, 3000));

    const std::shared_ptr<UIBottomToolbarCpp> now = m_Bottom();
    const CMPoint up = m_CentreOf(*now, "bt_floorup.png");
    ASSERT_GT(up.m_x, 0);
    ASSERT_TRUE(m_ClickWithXdotool(up));
    // The test ends at the question and leaves it unanswered.
    ASSERT_TRUE(RunUntil([&] { return m_view->m_alertBox != nullptr; }, 3000));
    EXPECT_EQ(m_view->m_alertBox->m_text, m_view->m_GetStringsTable().m_CreateNewFloorAboveOne());
}

TEST_F(BottomToolbarWindowGtk, TheEpcSettingsLinkAtTheBottomRightOpensItsMenu)
{
    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    std::shared_ptr<UILinks> links;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked up again on each pass: while the panel is not registered or its weak pointer
            // has expired, links is null and the wait goes on. The shared pointer then keeps the
            // panel alive for the lookups below.
            const auto found = ui->m_panels.find(Tarvex::editor::FrameUi::s_bottomRightLinksKey);
            links = found != ui->m_panels.end() ? std::dynamic_pointer_cast<UILinks>(found->second.lock()) : nullptr;
            return links && links->m_GetLayoutList() != nullptr;
        },
        3000));
    const CppUIElement2* epc = links->m_root->m_FindText(m_view->m_GetStringsTable().m_EPCSettings());
    ASSERT_NE(epc, nullptr);
    const CMRect rect = links->m_GetElementRect(epc);
    ASSERT_TRUE(m_ClickWithXdotool(CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2)));
    EXPECT_TRUE(RunUntil([&] { return m_view->m_itemMenu != nullptr; }, 3000));
}

TEST_F(BottomToolbarWindowGtk, InTheEnergyViewTheEpcLinksChooseTheExtensionShown)
{
    const std::shared_ptr<UIBottomToolbarCpp> bottom = m_Bottom();
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(RunUntil([&] { return bottom->m_GetLayoutList() != nullptr; }, 3000));
    const CMPoint energy = m_CentreOf(*bottom, GetEpcViewSwitchImage(*m_view));
    ASSERT_GT(energy.m_x, 0);
    ASSERT_TRUE(m_ClickWithXdotool(energy));
    ASSERT_TRUE(RunUntil([&] { return m_view->m_IsEnergyViewOn(); }, 3000));

    CQVRIfcUI* ui = GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    std::shared_ptr<UIEpcLinks> links;
    const CppUIElement2* main = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto found = ui->m_panels.find(Tarvex::editor::FrameUi::s_energyLinksKey);
            links = found != ui->m_panels.end() ? std::dynamic_pointer_cast<UIEpcLinks>(found->second.lock()) : nullptr;
            // links and main are set in the same pass, so the element pointer belongs to the panel
            // held in links.
            main = links && links->m_GetLayoutList() ? links->m_root->m_FindText("Main") : nullptr;
            return main != nullptr;
        },
        3000));
    // main is not used after the click; the later search for "<<" starts again from the panel's
    // root.
    const CMRect rect = links->m_GetElementRect(main);
    ASSERT_TRUE(m_ClickWithXdotool(CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2)));
    // An empty optional is not equal to one holding 0, so this passes only when extension 0 has
    // really been chosen.
    EXPECT_TRUE(RunUntil(
        [&] { return m_view->m_GetToolbarServices().m_GetEnergyViewExtension(*m_view) == std::optional<int32_t>(0); },
        3000));
    // The panel now gives the main building's figures after "<<".
    EXPECT_TRUE(RunUntil([&] { return links->m_GetLayoutList() && links->m_root->m_FindText("<<"); }, 3000));
}

} // namespace
