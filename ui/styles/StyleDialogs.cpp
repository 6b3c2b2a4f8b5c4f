/*
 * Opens the style dialogs and makes the 3D status checks on behalf of code that knows only the
 * StyleServices interface. InstallStyles hands the editor one StyleDialogs object and then links
 * the life cycle dialogs to it through three callbacks. Those callbacks ask the editor for its
 * current styles role on each call and do not hold the object, so a role set later is used without
 * linking again.
 */
#include "ui/styles/StyleDialogs.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/UIDlg2dStyle.h"
#include "ui/styles/UIDlg3dOptions.h"

namespace Tarvex::editor::ui {

void StyleDialogs::m_Open2dStyleDialog(CQVRBaseApp_Edit& editor)
{
    OpenStyleDialog(editor, UIDlg2dStyle::m_Make(editor));
}

std::shared_ptr<CAction> StyleDialogs::m_MakeActiveRenderStatusCheck(CQVRBaseApp_Edit& /*editor*/,
                                                                     std::shared_ptr<CAction> followUp)
{
    return std::make_shared<UIDlg3dOptions::CheckActiveRenderStatus>(std::move(followUp));
}

std::shared_ptr<CAction> StyleDialogs::m_MakePlanRenderStatusCheck(CQVRBaseApp_Edit& /*editor*/,
                                                                   std::shared_ptr<CAction> followUp)
{
    return std::make_shared<UIDlg3dOptions::CheckPlan3dRenderStatus>(std::move(followUp));
}

void StyleDialogs::m_Open3dOptions(CQVRBaseApp_Edit& editor) { UIDlg3dOptions::m_Open(editor); }

std::shared_ptr<StyleDialogs> InstallStyles(CQVRBaseApp_Edit& editor)
{
    auto role = std::make_shared<StyleDialogs>();
    editor.m_SetStyleServices(role);
    // "Get 3D" of the finished-plan dialog reaches the 3D renders through
    // the styles role the editor holds.
    if (auto* dialogs = dynamic_cast<LifeCycleDialogs*>(&editor.m_GetDialogServices())) {
        // The two check callbacks keep this plain pointer, so the editor must outlive them. The
        // third is given its editor on each call.
        CQVRBaseApp_Edit* app = &editor;
        dialogs->m_makeActiveRenderStatusCheck = [app](std::shared_ptr<CAction> followUp) {
            return app->m_GetStyleServices().m_MakeActiveRenderStatusCheck(*app, std::move(followUp));
        };
        dialogs->m_makePlanRenderStatusCheck = [app](std::shared_ptr<CAction> followUp) {
            return app->m_GetStyleServices().m_MakePlanRenderStatusCheck(*app, std::move(followUp));
        };
        dialogs->m_open3dOptions = [](CQVRBaseApp_Edit& target) { target.m_GetStyleServices().m_Open3dOptions(target); };
    }
    return role;
}

} // namespace Tarvex::editor::ui
