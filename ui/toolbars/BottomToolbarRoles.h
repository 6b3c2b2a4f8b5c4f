#pragma once

// The bottom toolbar's services as the program answers them: each operation
// asks the part that owns it. The log-in dialog comes from the account
// dialogs; the operations whose owners are not part of the program yet keep
// the defaults of BottomToolbarServices.

#include <memory>
#include <string>

#include "ui/toolbars/BottomToolbarServices.h"

namespace Tarvex::editor::ui {

class Toolbars;

class BottomToolbarRoles : public BottomToolbarServices {
public:
    // Opens UIDlgLogin2 with the e-mail, the follow-up and the source.
    void m_OpenLogInDialog(CQVRBaseApp_Edit& editor, const std::string& email, std::shared_ptr<CAction> followUp,
                           const std::string& source) override;
};

// Hands the toolbar role the program's bottom toolbar services.
void InstallBottomToolbarRoles(Toolbars& toolbars);

} // namespace Tarvex::editor::ui
