/*
 * Supplies the two dialog answers that CloudToolbarServices leaves neutral, passing the log-in to
 * the free function OpenLogInDialog and the address form to the editor's dialog services.
 */
#include "ui/toolbars/BottomToolbarRoles.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/DialogServices.h"
#include "ui/account/AccountDialogs.h"
#include "ui/toolbars/Toolbars.h"

namespace Tarvex::editor::ui {

void BottomToolbarRoles::m_OpenLogInDialog(CQVRBaseApp_Edit& editor, const std::string& email,
                                           std::shared_ptr<CAction> followUp, const std::string& source,
                                           std::shared_ptr<CAction> withoutLogIn)
{
    OpenLogInDialog(editor, email, std::move(followUp), source, std::move(withoutLogIn));
}

void BottomToolbarRoles::m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    editor.m_GetDialogServices().m_OpenAddressDialog(editor, std::move(followUp));
}

// The cloud saves, probe and offline lookups stay in force after this call, because
// BottomToolbarRoles inherits them from CloudToolbarServices.
void InstallBottomToolbarRoles(CQVRBaseApp_Edit& editor, Toolbars& toolbars)
{
    toolbars.m_SetBottomToolbarServices(std::make_shared<BottomToolbarRoles>(editor));
}

} // namespace Tarvex::editor::ui
