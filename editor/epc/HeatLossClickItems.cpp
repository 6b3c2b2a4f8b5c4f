/*
 * Handles clicks on the energy view's heat-loss labels. A click on a length label opens the
 * section menu at once, while the wall-height variant, which shares the hit test, queues an action
 * and wakes the editor.
 */
#include "editor/epc/HeatLossClickItems.h"

#include "editor/ActionQueue.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/epc/HeatLossSectionMenu.h"
#include "editor/menus/HeatLossWallHeightMenu.h"

namespace Tarvex::editor {

bool HeatLossSectionMeasurePointClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/,
                                                          CQVRDrawTextMeasurer* /*measurer*/,
                                                          const CQVRMapping& /*mapping*/, const CMPoint& pixel) const
{
    // Tests the stored pixel rectangle only, so neither the mapping nor the measurer is needed.
    return PixelRectContains(m_rect, pixel);
}

void HeatLossSectionMeasurePointClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& /*mapping*/,
                                                     const CMPoint& /*pixel*/)
{
    Tarvex::OpenHeatLossSectionMenu(cycle.m_GetApp(), m_rect, m_label);
}

void HeatLossSectionWallHeightClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& /*mapping*/,
                                                   const CMPoint& /*pixel*/)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Pushed before the wake-up, so the action is already queued when the editor is woken.
    editor.m_actionQueue->m_PushWithSource(Tarvex::MakeHeatLossWallHeightAction(m_label, m_rect, 1),
                                           "HeatLossSectionWallHeightClickItem::m_OnClick");
    editor.m_WakeUp();
}

} // namespace Tarvex::editor
