#pragma once

// The bottom toolbar's services as the program answers them: the cloud road
// of CloudToolbarServices (save and finish to the service, or offline), and
// the log-in dialog from the account dialogs and the address form from the
// editor's dialogs role. The operations whose owners are not part of the
// program yet keep the defaults of BottomToolbarServices.

#include <memory>
#include <string>

#include "ui/toolbars/CloudToolbarServices.h"

namespace Tarvex::editor::ui {

class Toolbars;

class BottomToolbarRoles : public CloudToolbarServices {
public:
    using CloudToolbarServices::CloudToolbarServices;

    // Opens UIDlgLogin2 with the e-mail, the follow-up, the source and the
    // action of its closing without a log-in.
    void m_OpenLogInDialog(CQVRBaseApp_Edit& editor, const std::string& email, std::shared_ptr<CAction> followUp,
                           const std::string& source, std::shared_ptr<CAction> withoutLogIn) override;
    // Asks the editor's dialogs role for the address form.
    void m_OpenAddressDialog(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp) override;
};

// Hands the toolbar role the program's bottom toolbar services.
void InstallBottomToolbarRoles(CQVRBaseApp_Edit& editor, Toolbars& toolbars);

} // namespace Tarvex::editor::ui
