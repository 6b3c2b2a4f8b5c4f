#pragma once

// The log-in request: sends an e-mail address with its credential code and
// acts on the answer. Success adopts the new access token, closes the log-in
// dialog, remembers the code and asks for the account information; a failure
// is shown in the log-in dialog that asked, or in a fresh one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/ApiCallAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::ui {
class CppUIDialog2;
}

namespace Tarvex::editor::api {

using ui::CppUIDialog2;

// Where the log-in reaches the log-in dialog. The account dialogs give the
// request layer their host (ApiClient::m_SetLogInDialogHost); until then the
// default opens nothing, shows a failure as an alert and answers No to the
// question before switching account.
class LogInDialogHost {
public:
    virtual ~LogInDialogHost();
    // Puts the text into the message of the log-in dialog that asked.
    virtual void m_ShowFailureInDialog(CurrentCycle& cycle, CppUIDialog2& dialog, const std::string& text);
    // Opens a fresh log-in dialog with the e-mail address and the follow-up;
    // `text` is the failure that made it open.
    virtual void m_OpenLogInDialog(CurrentCycle& cycle, const std::string& email, std::shared_ptr<CAction> followUp,
                                   const std::string& source, const std::string& text);
    // Asks Yes/No whether to log in as another account while a plan is open;
    // `answer` runs on the UI thread with the reply.
    virtual void m_AskToSwitchAccount(CurrentCycle& cycle, std::function<void(CurrentCycle&, bool)> answer);
    // The log-in of the dialog found no service (the editor now works
    // offline). By default the dialog stays as it is.
    virtual void m_LogInFoundNoService(CurrentCycle& cycle, const std::shared_ptr<CppUIDialog2>& dialog);
};

class AttemptLogin {
public:
    class AttemptLoginResult : public ApiCallAction {
    public:
        AttemptLoginResult(std::string credentialCode, std::weak_ptr<CppUIDialog2> dialog,
                           std::shared_ptr<CAction> followUp);
        bool RunAction(CurrentCycle& cycle) override;

        std::string m_credentialCode;
        // The dialog that sent the log-in; it may have gone since.
        std::weak_ptr<CppUIDialog2> m_dialog;
        std::shared_ptr<CAction> m_followUp;
    };

    // Remembers "lastloginhash" and "lastemail", then posts the log-in.
    static void m_AttemptLogin(CurrentCycle& cycle, const std::string& email, const std::string& credentialCode,
                               std::weak_ptr<CppUIDialog2> dialog, std::shared_ptr<CAction> followUp);
    // Adopts a genuine new token (after asking, when it is another account's
    // and a plan is open).
    static void LoginSucceeded(AttemptLoginResult& result, CurrentCycle& cycle, const std::string& newToken,
                               const std::string& credentialCode);
    // Shows the failure in the dialog, or opens a fresh log-in dialog when
    // there is none (or it has gone).
    static void m_ShowLoginFailure(CurrentCycle& cycle, const std::string& text, std::weak_ptr<CppUIDialog2> dialog,
                                   std::shared_ptr<CAction> followUp);
    // Reads a log-in reply: an object with the text "strNewQIRT" and the
    // integer "failed". Never throws; false for anything else.
    static bool m_ReadReply(const nlohmann::json& reply, std::string& token, int64_t& failed);
    // The text for a "failed" value; empty for 0, 1 and unknown values.
    static std::string m_FailureText(CQVRBaseApp_Edit& app, int64_t failed);
};

} // namespace Tarvex::editor::api
