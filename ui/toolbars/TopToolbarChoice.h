#pragma once

// The choice of the top toolbar from the editor's state, and the makers of
// the mode panels the lower tools ask for (they cannot see the toolbars).

#include <memory>
#include <string>
#include <vector>

#include "editor/catalogue/CatalogueTools.h"
#include "editor/rooms/RoomCreator.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

// Chooses the top toolbar for the editor's state and installs it when its
// name differs from the shown one's, so a toolbar on show keeps its state.
// A running room creator or QuickDraw chooses its own panel; while the 3D
// flooring dialog is open nothing changes. Otherwise, in this order: the
// compass panel while the compass is edited, the energy panel in the energy
// view, the empty-floor panel on a floor without rooms, the check-sizes
// panel while the current room's sizes are checked, else the main item
// toolbar (the address toolbar on show is kept). A floor with rooms but no
// current room first gets its first room as current (not with
// "keepScaleAfterQuickDraw").
void UpdateTopToolbar(CQVRBaseApp_Edit& app);

// The room tools' panels: the room creator's and QuickDraw's, and the
// question whether to cancel the plan.
class ToolbarRoomToolPanels : public roomcreator::RoomToolPanels {
public:
    explicit ToolbarRoomToolPanels(CQVRBaseApp_Edit& app) : m_app(&app) { }

    std::shared_ptr<FramePanel> m_MakeRoomCreatorToolbar(CQVRBaseApp_Edit& editor, roomcreator::RoomCreator& creator,
                                                         roomcreator::RoomCreatorToolbar toolbar) override;
    std::shared_ptr<FramePanel> m_MakeQuickDrawToolbar(CQVRBaseApp_Edit& editor, quickdraw::QuickDraw& quickDraw,
                                                       bool newFloor) override;
    std::shared_ptr<CAction> m_MakeConfirmAndCancelPlan(std::shared_ptr<CAction> followUp) override;

private:
    CQVRBaseApp_Edit* m_app;
};

// The catalogue's add-item panel.
class ToolbarCataloguePanels : public CataloguePanels {
public:
    std::shared_ptr<FramePanel> m_MakeAddItemToolbar(CQVRBaseApp_Edit& editor,
                                                     const std::vector<std::string>& hints) override;
};

// Hands the panel makers to the editor's room tools and catalogue tools
// (those it has).
void InstallModePanels(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
