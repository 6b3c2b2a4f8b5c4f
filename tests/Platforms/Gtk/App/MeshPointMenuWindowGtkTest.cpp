// The menus of a floor mesh's points in the program's window (with-display.sh
// gives the test its own Xvfb), on the plan of two rooms side by side: a
// click typed by xdotool on an outside corner of the second room opens the
// corner menu beside it, and a click on its "Make angled" cuts the corner
// with a new wall; a click on a point that splits the rooms' shared wall
// opens the split menu, whose "Delete split" takes the point away.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "editor/CurrentCycle.h"
#include "editor/MeshEditorServices.h"
#include "editor/UndoData.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/mesh/CornerMenu.h"
#include "editor/rooms/SplitEdgeMenu.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "strings/Strings.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"

namespace {

using namespace Tarvex::editor;
using tarvex_window_test::RunUntil;

class MeshPointMenuWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    Tarvex::mesh::Mesh& m_Mesh() { return *m_view->m_GetData()->m_GetCurrentFloor()->m_mesh; }
    // The mesh vertex at the plan point (within a unit), or null.
    Tarvex::mesh::MeshVertex* m_VertexAt(const CRealPoint& point) { return m_Mesh().m_FindVertexNear(point, 1.0); }
    // The view pixel of a plan point.
    CMPoint m_PixelOf(const CRealPoint& point)
    {
        return m_view->m_GetData()->m_mapping.m_PlanToScreen(CMPoint(static_cast<int32_t>(std::lround(point.m_x)),
                                                                    static_cast<int32_t>(std::lround(point.m_y))));
    }
    // The open item menu once it has been laid out on screen, or null.
    template <class Menu>
    Menu* m_WaitForMenu()
    {
        Menu* menu = nullptr;
        RunUntil(
            [&] {
                menu = m_view->m_itemMenu ? dynamic_cast<Menu*>(m_view->m_itemMenu->m_menu.get()) : nullptr;
                return menu && !menu->m_menuRect.m_IsEmpty();
            },
            3000);
        return menu && !menu->m_menuRect.m_IsEmpty() ? menu : nullptr;
    }
    // A click on the middle of the menu's row.
    bool m_ClickRow(CItemMenu& menu, std::size_t row)
    {
        const CMRect rect = menu.m_rows.at(row)->m_GetScreenRect(menu.m_menuRect);
        return m_ClickWithXdotool(CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2));
    }
};

TEST_F(MeshPointMenuWindowGtk, ACornerClickOpensTheCornerMenuAndMakeAngledCutsTheCorner)
{
    // The snapshot the program's own opening of a plan takes, the undo's
    // start.
    m_view->m_AfterInitialLoad();
    const auto room = m_view->m_GetData()->m_GetCurrentFloor()->m_rooms.back();
    const std::size_t walls = room->m_walls.size();
    // The second room's lower right corner, on its walls' centre lines.
    const CRealPoint corner(7150, 3050);
    ASSERT_TRUE(m_VertexAt(corner));
    ASSERT_TRUE(m_ClickWithXdotool(m_PixelOf(corner)));
    CornerMenu* menu = m_WaitForMenu<CornerMenu>();
    ASSERT_TRUE(menu);
    // In the editor's language (the tests run in German too).
    const Strings* strings = m_view->m_GetStrings();
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(menu->m_rows.size(), 2U);
    EXPECT_EQ(menu->m_rows[0]->GetText(), strings->m_MakeAngled());
    EXPECT_EQ(menu->m_rows[1]->GetText(), strings->m_MakeCurved());

    ASSERT_TRUE(m_ClickRow(*menu, 0));
    EXPECT_TRUE(RunUntil([&] { return !m_view->m_itemMenu && room->m_walls.size() == walls + 1; }, 3000));
    EXPECT_FALSE(m_VertexAt(corner)) << "the corner is cut";
    EXPECT_TRUE(m_Mesh().m_IsValid());
    ASSERT_TRUE(m_view->m_undo && m_view->m_undo->m_Count() > 0);
    EXPECT_EQ(m_view->m_undo->m_GetEntries().back().m_label, "Add angled wall");
}

TEST_F(MeshPointMenuWindowGtk, ASplitPointClickOpensTheSplitMenuAndDeleteSplitTakesThePointAway)
{
    m_view->m_AfterInitialLoad();
    // The shared wall's centre line runs at x 4050.
    const CRealPoint split(4050, 1500);
    m_view->m_GetEvents().m_RunEvent([&](CurrentCycle&) {
        EXPECT_TRUE(m_view->m_GetMeshEditorServices().m_SplitWallAt(*m_view, CMPoint(4050, 1500)));
    });
    ASSERT_TRUE(RunUntil([&] { return m_VertexAt(split) != nullptr; }, 3000));
    ASSERT_EQ(m_Mesh().m_GetEdgesAtVertex(m_VertexAt(split)).size(), 4U);
    // The click list of the next frame holds the new point.
    RunUntil([&] { return m_view->m_IsQueueEmpty() && m_view->m_GetPlatformTimers().empty(); }, 1000);
    tarvex_window_test::RunFor(300);

    ASSERT_TRUE(m_ClickWithXdotool(m_PixelOf(split)));
    SplitEdgeMenu* menu = m_WaitForMenu<SplitEdgeMenu>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->m_rows.size(), 1U);
    EXPECT_EQ(menu->m_rows[0]->GetText(), m_view->m_GetStrings()->m_DeleteSplit());

    ASSERT_TRUE(m_ClickRow(*menu, 0));
    EXPECT_TRUE(RunUntil([&] { return !m_view->m_itemMenu && !m_VertexAt(split); }, 3000));
    EXPECT_TRUE(m_Mesh().m_IsValid());
    ASSERT_TRUE(m_view->m_undo && m_view->m_undo->m_Count() > 0);
    EXPECT_EQ(m_view->m_undo->m_GetEntries().back().m_label, "Delete split");
}

} // namespace
