#pragma once

// The toolbar role of one editor: the toolbars are made when a plan is made
// or opened, and the top toolbar is chosen again after a change of mode. The
// main item toolbar is the only top toolbar so far; no bottom toolbar yet.

#include <memory>

#include "editor/ToolbarServices.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

// Asks for a new layout of the toolbars, empties the click list, forgets the
// hovered item and shows a new main item toolbar. Nothing when the editor's
// UI role is not the toolkit's UI object.
void CreateToolbars(CQVRBaseApp_Edit& app);
// Drops the toolbars, the add-room hint, every dialog and the number pad,
// then makes the toolbars anew (a plan has been made or opened).
void ResetUi(CQVRBaseApp_Edit& app);

class Toolbars : public ToolbarServices {
public:
    // While a plan is open and no room tool shows its own panel: the main
    // item toolbar unless it (or the address toolbar) is already on show, so
    // a toolbar on show keeps its open sub-toolbar.
    void m_UpdateTopToolbar(CQVRBaseApp_Edit& app) override;
    void m_CreateToolbars(CQVRBaseApp_Edit& app) override;
    // ResetUi, then the editor's own reset of its toolbar state.
    void m_ResetUI(CQVRBaseApp_Edit& app) override;
};

// Makes the editor's toolbars its toolbar role.
std::shared_ptr<Toolbars> InstallToolbars(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
