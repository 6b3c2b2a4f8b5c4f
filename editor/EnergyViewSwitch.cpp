// The editor's hooks behind the bottom toolbar: the energy view switch and
// the questions whether the plan may be saved and whether the current floor
// holds rooms.

#include <memory>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ToolbarServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

void CQVRBaseApp_Edit::m_SetEnergyView(bool on)
{
    m_ClearClickList();
    m_state->m_ClearHover();
    if (m_itemMenu)
        m_CloseItemMenu();
    // The pad's model and its widget together.
    m_DeleteNumberPad();
    CQVRData* plan = m_GetData();
    if (plan)
        if (const std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom())
            m_InitHypers(room);
    m_energyView = on;
    // Items draw their lists for the view they are shown in (radiators are
    // light grey in the energy view): each is drawn again for the new one.
    if (plan)
        for (const auto& item : plan->m_GetAllRoomItems())
            item->m_ClearCachedDrawing();
    if (on) {
        if (plan)
            for (const auto& floor : plan->m_floors) {
                if (!floor)
                    continue;
                floor->m_heatLossMesh.reset();
                floor->m_heatLossEdgeMap.clear();
            }
        m_state->m_heatLossSplits.clear();
        m_GetToolbarServices().m_ClearEnergyViewExtension(*this);
    }
    if (plan)
        plan->m_RecalculatePlan(plan->m_mapping, on);
    // Chosen once the flag is set: the top panel and the hint follow the
    // view the switch has just turned to.
    m_UpdateToolbarAndHint();
    Tarvex::editor::InvalidateWholeView(*this);
}

bool CQVRBaseApp_Edit::m_CanSavePlan()
{
    if (m_state->m_3dFlooringOpen || m_IsQuickDrawRunning() || m_IsRoomCreatorRunning() || !m_IsPlanOpen())
        return false;
    return m_CurrentFloorHasRooms();
}

bool CQVRBaseApp_Edit::m_CurrentFloorHasRooms() const
{
    const CQVRData* plan = m_GetData();
    if (!plan || plan->m_floors.empty())
        return false;
    const std::shared_ptr<CFloor> floor = plan->m_GetCurrentFloor();
    return floor && !floor->m_rooms.empty();
}
