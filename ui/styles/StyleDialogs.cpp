#include "ui/styles/StyleDialogs.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/UIDlg2dStyle.h"

namespace Tarvex::editor::ui {

void StyleDialogs::m_Open2dStyleDialog(CQVRBaseApp_Edit& editor)
{
    OpenStyleDialog(editor, UIDlg2dStyle::m_Make(editor));
}

std::shared_ptr<StyleDialogs> InstallStyles(CQVRBaseApp_Edit& editor)
{
    auto role = std::make_shared<StyleDialogs>();
    editor.m_SetStyleServices(role);
    return role;
}

} // namespace Tarvex::editor::ui
