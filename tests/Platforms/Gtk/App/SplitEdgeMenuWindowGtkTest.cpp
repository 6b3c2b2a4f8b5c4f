// The split-point menu in the program's window (with-display.sh gives the
// test its own Xvfb): the mesh edge along the first room's outside top wall
// split in two, a click on the split point opens the menu with "Delete
// split"; a click on that row joins the edge again as the undo step
// "Delete split".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/UndoData.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/CurrentCycle.h"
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
using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;

class SplitEdgeMenuWindowGtk : public tarvex_window_test::EditorWindowTest {
protected:
    bool m_Settled() { return m_view->m_IsQueueEmpty(); }
    Tarvex::mesh::MeshVertex* m_VertexAt(const CRealPoint& point)
    {
        const auto floor = m_view->m_GetData()->m_GetCurrentFloor();
        return floor && floor->m_mesh ? floor->m_mesh->m_FindVertexNear(point, 1.0) : nullptr;
    }
};

TEST_F(SplitEdgeMenuWindowGtk, AClickOnASplitPointOpensTheMenuAndDeleteSplitJoinsTheWall)
{
    CQVRData* plan = m_view->m_GetData();
    ASSERT_NE(plan, nullptr);
    const auto room = plan->m_GetCurrentFloor()->m_rooms.front();
    ASSERT_EQ(room->m_walls.size(), 4U);
    // The edge along the first room's top wall (centre line y -50) split at
    // x 2000: a split point in the middle of a straight wall.
    const CRealPoint split(2000, -50);
    auto& mesh = *plan->m_GetCurrentFloor()->m_mesh;
    std::shared_ptr<Tarvex::mesh::MeshEdge> top;
    for (const auto& edge : mesh.m_edges)
        if (edge->m_GetFace() && edge->m_GetFace()->m_room.lock() == room && edge->m_IsNearPoint(split, 1.0, 0.5))
            top = edge;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(mesh.m_SplitEdgeAtPoint(*top, split), nullptr);
    mesh.m_CalculateGeometry(plan->m_GetThicknesses());
    mesh.m_CalculateOutlines();
    ASSERT_NE(m_VertexAt(split), nullptr);
    FullRedraw(*m_view);
    RunFor(300);
    Undo::m_SaveUndo(m_view->m_undo, *m_view, "Split edge");

    ASSERT_TRUE(m_ClickWithXdotool(plan->m_mapping.m_PlanToScreen(CMPoint(2000, -50))));
    ASSERT_TRUE(RunUntil(
        [&] {
            return m_view->m_itemMenu && dynamic_cast<SplitEdgeMenu*>(m_view->m_itemMenu->m_menu.get())
                && !m_view->m_itemMenu->m_menu->m_menuRect.m_IsEmpty();
        },
        3000));
    CItemMenu& menu = *m_view->m_itemMenu->m_menu;
    ASSERT_EQ(menu.m_rows.size(), 1U);
    EXPECT_EQ(menu.m_rows[0]->GetText(), m_view->m_GetStrings()->m_DeleteSplit());

    const CMRect row = menu.m_rows[0]->m_GetScreenRect(menu.m_menuRect);
    ASSERT_TRUE(m_ClickWithXdotool(CMPoint((row.m_left + row.m_right) / 2, (row.m_top + row.m_bottom) / 2)));
    EXPECT_TRUE(RunUntil([&] { return m_VertexAt(split) == nullptr && m_Settled(); }, 3000));
    EXPECT_EQ(room->m_walls.size(), 4U);
    EXPECT_TRUE(plan->m_GetCurrentFloor()->m_mesh->m_IsValid());
    EXPECT_TRUE(RunUntil([&] { return m_view->m_undo->m_GetEntries().back().m_label == "Delete split"; }, 3000))
        << m_view->m_undo->m_GetEntries().back().m_label;
}

} // namespace
