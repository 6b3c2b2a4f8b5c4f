/*
 * Joins the EPC tools to the editor by making them its EPC services and putting hooks into its
 * item menus. InstallEpcTools registers the tools first, then fills the menu slots if item menus
 * are found. While the energy view collects its label targets, the tools turn the frame's
 * heat-loss labels into click items. Requests for a room's dialogs pass straight on to the
 * functions that open them.
 */
#include "editor/epc/EpcTools.h"

#include <utility>

#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/epc/EpcInputDialogs.h"
#include "editor/epc/HeatLossClickItems.h"
#include "editor/epc/HeatLossPads.h"
#include "editor/menus/ItemMenus.h"
#include "render/DrawDataInEditor.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor {

void EpcTools::m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& editor, CClickList& list, CFloor& /*floor*/,
                                const std::shared_ptr<CRoom>& /*currentRoom*/, DrawDataForFloor* /*floorData*/)
{
    // Without draw data there are no labels to click, so the list stays as it was.
    if (step != PlanTargetStep::EnergyViewLabels || !editor.m_drawData)
        return;
    for (const HeatLossSectionLabel& label : editor.m_drawData->m_heatLossLengthLabels)
        list.m_AddItem(std::make_unique<HeatLossSectionMeasurePointClickItem>(label));
    for (const HeatLossSectionLabel& label : editor.m_drawData->m_heatLossHeightLabels)
        list.m_AddItem(std::make_unique<HeatLossSectionWallHeightClickItem>(label));
}

void EpcTools::m_OpenLightsDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    OpenLightsDialog(editor, room);
}

void EpcTools::m_OpenExtensionDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    OpenExtensionDialog(editor, room);
}

EpcTools* FindEpcTools(CQVRBaseApp_Edit& editor) { return dynamic_cast<EpcTools*>(&editor.m_GetEpcServices()); }

std::shared_ptr<EpcTools> InstallEpcTools(CQVRBaseApp_Edit& editor, MakeWallHeightLinksPanel makeLinks)
{
    auto tools = std::make_shared<EpcTools>(std::move(makeLinks));
    editor.m_SetEpcServices(tools);
    if (ItemMenus* menus = FindItemMenus(editor)) {
        // The menus keep this maker, so it holds the tools weakly and does not prolong their life.
        // If they have gone, the pad is still made, without a links panel.
        std::weak_ptr<EpcTools> weakTools = tools;
        menus->m_makeHeatLossWallHeightPad = [weakTools](CQVRBaseApp_Edit& app, const HeatLossSectionLabel& label,
                                                         const CMRect& rect) -> std::unique_ptr<ui::NumberPad> {
            auto pad = std::make_unique<ui::HeatLossWallHeightNumberPad>(label, rect);
            const auto owner = weakTools.lock();
            // Calling an empty std::function throws, so the maker is tested as well as its owner.
            if (owner && owner->m_makeLinks)
                pad->m_links = owner->m_makeLinks(app, *pad);
            return pad;
        };
        menus->m_openWindowEpcDataDialog = &OpenWindowEpcDataDialog;
    }
    return tools;
}

} // namespace Tarvex::editor
