#pragma once

// The dialogs role's object: the dialogs a surveyor meets around a plan's
// life (finding, starting and finishing one, and typing its own texts),
// opened for the layers below through the editor's dialogs role.
// InstallDialogs gives the editor this role; the program calls it after the
// toolbars are installed.

#include <memory>

#include "editor/DialogServices.h"

namespace Tarvex::editor::ui {

class LifeCycleDialogs : public DialogServices {
public:
    LifeCycleDialogs();
    ~LifeCycleDialogs() override;
};

// Installs the dialogs role; returns its object.
std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
