#pragma once

// The EPC role: what the energy view asks of the EPC and heat-loss features.
// They fill it (editor/epc/); by default it adds nothing. Set by the
// composition root (CQVRBaseApp_Edit::m_SetEpcServices).

#include <memory>

#include "editor/InputServices.h"

class CFloor;
class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex {
class DrawDataForFloor;
}

namespace Tarvex::editor {

class CClickList;

class EpcServices {
public:
    EpcServices();
    virtual ~EpcServices();
    EpcServices(const EpcServices&) = delete;
    EpcServices& operator=(const EpcServices&) = delete;

    // The plan targets of the step that belong to the EPC features (the
    // energy view's heat-loss labels, PlanTargetStep::EnergyViewLabels).
    virtual void m_AddPlanTargets(PlanTargetStep /*step*/, CQVRBaseApp_Edit& /*editor*/, CClickList& /*list*/,
                                  CFloor& /*floor*/, const std::shared_ptr<CRoom>& /*currentRoom*/,
                                  DrawDataForFloor* /*floorData*/)
    {
    }

    // The room's lights and extension dialogs of the EPC settings menu:
    // offered only while the EPC features can open them.
    virtual bool m_CanOpenRoomEpcDialogs() const { return false; }
    virtual void m_OpenLightsDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/) { }
    virtual void m_OpenExtensionDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/) { }
};

} // namespace Tarvex::editor
