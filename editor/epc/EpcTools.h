#pragma once

// The EPC role's object: the click targets of the energy view's heat-loss
// labels. Installing it also gives the item menus the maker of the heat-loss
// wall-height pad, whose panel of recent heights comes from the maker the
// installer is given (the toolbars make it; without one the pad has none).

#include <functional>
#include <memory>

#include "editor/EpcServices.h"

namespace Tarvex::editor::ui {
class CppUIMain2;
class HeatLossWallHeightPad;
} // namespace Tarvex::editor::ui

namespace Tarvex::editor {

// Makes the recent-heights panel of a wall-height pad (the pad owns it).
using MakeWallHeightLinksPanel
    = std::function<std::shared_ptr<ui::CppUIMain2>(CQVRBaseApp_Edit&, ui::HeatLossWallHeightPad&)>;

class EpcTools : public EpcServices {
public:
    explicit EpcTools(MakeWallHeightLinksPanel makeLinks = {}) : m_makeLinks(std::move(makeLinks)) { }

    // EnergyViewLabels: one target per length label, then one per
    // wall-height label of the frame's draw data.
    void m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor,
                          const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData) override;

    // The lights and extension dialogs (EpcInputDialogs).
    bool m_CanOpenRoomEpcDialogs() const override { return true; }
    void m_OpenLightsDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room) override;
    void m_OpenExtensionDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room) override;

    MakeWallHeightLinksPanel m_makeLinks;
};

// The editor's EPC tools when they are its EPC role; null otherwise.
EpcTools* FindEpcTools(CQVRBaseApp_Edit& editor);

// Makes the EPC tools the editor's EPC role and fills the item menus' slots
// for the wall-height pad and the window's EPC data dialog (install the item
// menus first).
std::shared_ptr<EpcTools> InstallEpcTools(CQVRBaseApp_Edit& editor, MakeWallHeightLinksPanel makeLinks = {});

} // namespace Tarvex::editor
