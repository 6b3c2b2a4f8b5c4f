// The wall-height pad of a heat-loss section as the program installs it:
// its panel of recent heights stands where the EPC links stand, and a
// recent height chosen there goes into the section, closes the pad and
// opens the wall-height menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FramePreparation.h"
#include "editor/FrameServices.h"
#include "editor/UndoData.h"
#include "editor/epc/EpcTools.h"
#include "editor/epc/HeatLossSectionMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "render/DrawDataInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/ui/toolbars/ToolbarFixture.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIWidgets.h"
#include "ui/NumberPad.h"
#include "ui/toolbars/UILinks.h"

namespace HeatLossWallHeightRecentsTest {

using namespace Tarvex::editor;

// Follows one recent height from the menu to the mesh. The scene builds a room whose wall 2 has a
// stored height, prepares the energy view so that its sections have labels, and the test opens the
// section menu from the label of wall 0, runs its row for the wall height and finds the pad open.
// It then lays out the pad's links panel, runs the link for the stored height and checks the edge,
// the pad, the next menu and the undo entry. This class is a do-nothing preparation that lets a
// panel be laid out outside a frame.
class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit& /*app*/, Tracker& /*tracker*/,
                   const std::shared_ptr<DrawDataForFloorInEditor>& /*floorData*/) override
    {
    }
    void m_PrepareElement(CQVRBaseApp_Edit& /*app*/, Tracker& /*tracker*/) override { }
};

// One room in the energy view whose bottom side already has a height of
// 2700; the EPC tools installed with the toolbars' panel of recent heights.
struct RecentsScene : tarvex_test::RealMeshPlan {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<ui::CQVRIfcUI> ui = std::make_shared<ui::CQVRIfcUI>();
    std::shared_ptr<CRoom> room;

    RecentsScene()
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        // The maker hands the panel back as the general panel type, hence the explicit conversion
        // of the returned pointer.
        InstallEpcTools(editor, [](CQVRBaseApp_Edit& app, ui::HeatLossWallHeightPad& pad) {
            return std::shared_ptr<ui::CppUIMain2>(ui::MakeWallHeightLinks(app, pad));
        });
        editor.m_ApplyCommandLine({"showHeatLossWallHeights"});
        room = rectangle(0, 0, 4000, 3000);
        build();
        floor->m_CalcExtent(true);
        plan->m_SetCurrentRoom(room);
        editor.m_energyView = true;
        // The only height the scene sets, so it is the one the recent list can offer; wall 0,
        // which the test edits, is given none.
        edgeOf(2)->m_heatLossSections = {{0, 0, false, 2700}};
        // Made after the mesh and the section exist, because the labels searched by labelOf live
        // in this draw data and are prepared from them.
        editor.m_drawData = std::make_shared<DrawDataInEditor>(*plan);
        auto floorData
            = std::dynamic_pointer_cast<DrawDataForFloorInEditor>(editor.m_drawData->m_GetDrawDataForFloor(floor));
        editor.m_PrepareEnergyView(*floorData);
    }
    // The pad, the menu and the editor's hold on the plan are ended in the body, while the members
    // are still alive; deleting the pad needs the editor as an argument.
    ~RecentsScene()
    {
        ui->m_DeleteNumberPad(editor);
        editor.m_itemMenu.reset();
        editor.m_data.reset();
    }
    RecentsScene(const RecentsScene&) = delete;
    RecentsScene& operator=(const RecentsScene&) = delete;

    // An edge knows its wall through a weak pointer, so the walls are compared by identity. The
    // result is null when no edge belongs to the wall, and at() throws for an index the room does
    // not have.
    std::shared_ptr<Tarvex::mesh::MeshEdge> edgeOf(std::size_t wall) const
    {
        for (const auto& edge : floor->m_mesh->m_edges)
            if (edge->m_wall.lock() == room->m_walls.at(wall))
                return edge;
        return nullptr;
    }
    // The result points into the draw data's own labels, so it must not be used after they are
    // prepared again.
    const HeatLossSectionLabel* labelOf(std::size_t wall) const
    {
        for (const auto& label : editor.m_drawData->m_heatLossLengthLabels)
            if (label.run.m_edge.lock() == edgeOf(wall))
                return &label;
        return nullptr;
    }
    // The scheduled passes run after the event, so work that the action only queued is done too
    // when this returns.
    void run(const std::shared_ptr<CAction>& action)
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { EXPECT_TRUE(action->RunAction(cycle)); });
        editor.m_RunScheduledPasses();
    }
};

} // namespace HeatLossWallHeightRecentsTest

namespace {

using namespace HeatLossWallHeightRecentsTest;

TEST(HeatLossWallHeightRecents, ARecentHeightGoesIntoTheSectionAndTheWallHeightMenuFollows)
{
    RecentsScene scene;
    const HeatLossSectionLabel* top = scene.labelOf(0);
    ASSERT_TRUE(top);
    Tarvex::OpenHeatLossSectionMenu(scene.editor, top->label.frame, *top);
    ASSERT_TRUE(scene.editor.m_itemMenu);
    std::shared_ptr<CAction> wallHeight;
    for (const auto& row : scene.editor.m_itemMenu->m_menu->m_rows)
        if (row->GetText() == "Wall height...")
            wallHeight = row->m_action;
    ASSERT_TRUE(wallHeight);
    scene.run(wallHeight);
    ASSERT_TRUE(scene.ui->m_GetNumberPadModel());
    EXPECT_EQ(scene.ui->m_GetNumberPadModel()->m_GetKind(), 6);

    // The pad's panel stands where the EPC links stand.
    const auto links = std::dynamic_pointer_cast<ui::UIWallHeightLinks>(
        scene.ui->m_panels[FrameUi::s_energyLinksKey].lock());
    ASSERT_TRUE(links);
    NoPreparation prepare;
    links->m_BuildUI(scene.editor, prepare, scene.editor.m_clientRect, scene.editor.m_GetTextMeasurer(), 0, 1, 1,
                     96);
    std::shared_ptr<CAction> recent;
    // The stored 2700 is offered in metres with one decimal: 2700 / 1000 = 2.7.
    for (const auto& placed : tarvex_test::WidgetsOf<ui::CppUIHyperlink2>(*links))
        if (placed.widget->m_caption && placed.widget->m_caption->m_text == "2.7m")
            recent = placed.widget->m_action;
    ASSERT_TRUE(recent);
    scene.run(recent);

    // Wall 0 now holds the same section values as the setup gave wall 2.
    EXPECT_EQ(scene.edgeOf(0)->m_heatLossSections,
              (std::vector<Tarvex::mesh::MeshEdgeHeatLossSection>{{0, 0, false, 2700}}));
    EXPECT_FALSE(scene.ui->m_GetNumberPadModel()) << "the pad closes";
    ASSERT_TRUE(scene.editor.m_itemMenu);
    EXPECT_TRUE(dynamic_cast<Tarvex::HeatLossWallHeightMenu*>(scene.editor.m_itemMenu->m_menu.get()));
    ASSERT_TRUE(scene.editor.m_undo);
    // The newest undo entry is at the back.
    EXPECT_EQ(scene.editor.m_undo->m_GetEntries().back().m_label, "Set HeatLossWallHeight");
}

} // namespace
