#include "ui/dialogs/LifeCycleDialogs.h"

#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor::ui {

LifeCycleDialogs::LifeCycleDialogs() = default;

LifeCycleDialogs::~LifeCycleDialogs() = default;

std::shared_ptr<LifeCycleDialogs> InstallDialogs(CQVRBaseApp_Edit& editor)
{
    auto dialogs = std::make_shared<LifeCycleDialogs>();
    editor.m_SetDialogServices(dialogs);
    return dialogs;
}

} // namespace Tarvex::editor::ui
