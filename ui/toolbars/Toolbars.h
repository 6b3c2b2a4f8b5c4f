#pragma once

// The toolbar role of one editor: the toolbars are made when a plan is made
// or opened, and the top toolbar is chosen again after a change of mode. The
// bottom toolbar is made with the main item toolbar and taken out of the UI
// while an item's ghost exists.

#include <functional>
#include <memory>
#include <optional>

#include "editor/ToolbarServices.h"
#include "ui/toolbars/BottomToolbarServices.h"

class CFloor;
class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CppUIDialog2;

// Makes the EPC totals dialog of a floor, or of one extension of it.
using MakeEpcTotalsDialog = std::function<std::shared_ptr<CppUIDialog2>(
    CQVRBaseApp_Edit&, const std::shared_ptr<CFloor>&, std::optional<int32_t>)>;

// Asks for a new layout of the toolbars, empties the click list, forgets the
// hovered item and shows a new main item toolbar and a new bottom toolbar.
// Nothing when the editor's UI role is not the toolkit's UI object.
void CreateToolbars(CQVRBaseApp_Edit& app);
// Drops the toolbars, the add-room hint, every dialog and the number pad,
// then makes the toolbars anew (a plan has been made or opened).
void ResetUi(CQVRBaseApp_Edit& app);

class Toolbars : public ToolbarServices {
public:
    // UpdateTopToolbar (TopToolbarChoice.h).
    void m_UpdateTopToolbar(CQVRBaseApp_Edit& app) override;
    void m_CreateToolbars(CQVRBaseApp_Edit& app) override;
    // ResetUi, then the editor's own reset of its toolbar state.
    void m_ResetUI(CQVRBaseApp_Edit& app) override;
    // The bottom toolbar leaves the UI while the ghost exists and comes back
    // after it (unless another has been made meanwhile).
    std::shared_ptr<CQVRObject> m_TakeBottomToolbar(CQVRBaseApp_Edit& app) override;
    // The bottom-right links panel (kept by the UI object as its panel 3)
    // or the EPC links (panel 4); none of another name.
    std::shared_ptr<FramePanel> m_MakeLinksPanel(CQVRBaseApp_Edit& app, const std::string& name, int32_t width,
                                                 int32_t height, int32_t first, int32_t second) override;
    // The extension the EPC links chose for the energy view (none: every
    // extension); forgotten when the energy view is switched on.
    std::optional<int32_t> m_GetEnergyViewExtension(CQVRBaseApp_Edit& /*app*/) override
    {
        return m_energyViewExtension;
    }
    void m_ClearEnergyViewExtension(CQVRBaseApp_Edit& /*app*/) override { m_energyViewExtension.reset(); }
    std::optional<int32_t> m_energyViewExtension;
    // The EPC totals dialogs, given by the EPC features; the totals links
    // are greyed until then.
    MakeEpcTotalsDialog m_makeEpcTotalsDialog;
    void m_GiveBackBottomToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CQVRObject> toolbar) override;

    // What saving, finishing and cancelling ask of the parts above the
    // toolbars; the neutral services until one is set.
    BottomToolbarServices& m_GetBottomToolbarServices() { return *m_bottomToolbarServices; }
    void m_SetBottomToolbarServices(std::shared_ptr<BottomToolbarServices> services);
    // Logs the first help click without a help page address.
    void m_LogMissingHelpAddressOnce(CQVRBaseApp_Edit& app);

private:
    std::shared_ptr<BottomToolbarServices> m_bottomToolbarServices = std::make_shared<BottomToolbarServices>();
    bool m_helpAddressMissingLogged = false;
};

// The editor's bottom toolbar services: its toolbar role's, or neutral ones
// (answered by one neutral object per call) when the role is another.
BottomToolbarServices& GetBottomToolbarServices(CQVRBaseApp_Edit& app);
// Logs once per toolbar role that the help page has no address.
void LogMissingHelpAddressOnce(CQVRBaseApp_Edit& app);

// Makes the editor's toolbars its toolbar role.
std::shared_ptr<Toolbars> InstallToolbars(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
