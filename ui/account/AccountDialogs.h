#pragma once

// The account dialogs as the log-in request reaches them: a failure goes
// into the message row of the log-in dialog that asked, a log-in without a
// dialog opens a fresh one, and the question before switching account is a
// Yes/No box.

#include <functional>
#include <memory>
#include <string>

#include "api/AttemptLogin.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class UIDlgLogin2;

class AccountDialogs : public api::LogInDialogHost {
public:
    void m_ShowFailureInDialog(CurrentCycle& cycle, CppUIDialog2& dialog, const std::string& text) override;
    void m_OpenLogInDialog(CurrentCycle& cycle, const std::string& email, std::shared_ptr<CAction> followUp,
                           const std::string& source, const std::string& text) override;
    void m_AskToSwitchAccount(CurrentCycle& cycle, std::function<void(CurrentCycle&, bool)> answer) override;
    // A log-in dialog that knows how to go on without a log-in (a save's)
    // closes and goes on so; any other stays.
    void m_LogInFoundNoService(CurrentCycle& cycle, const std::shared_ptr<CppUIDialog2>& dialog) override;
};

// Opens a log-in dialog on top of the dialog stack (nothing without the
// editor's UI object); returns it. `withoutLogIn`, when given, runs when the
// dialog is closed without a log-in.
std::shared_ptr<UIDlgLogin2> OpenLogInDialog(CQVRBaseApp_Edit& app, std::string email,
                                             std::shared_ptr<CAction> followUp, std::string source,
                                             std::shared_ptr<CAction> withoutLogIn = {});

// Hands the request layer the account dialogs as its log-in dialog host
// (nothing while the server role is not the request layer's).
void InstallAccountDialogs(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
