#pragma once

// The log-in dialog: an e-mail box, a masked password box, a one-line
// message row and LOGIN, with links to a password-reset mail and to sign
// up. LOGIN sends the e-mail with the credential code made from it and the
// password (the password itself is never kept, logged or sent); the log-in
// request closes the dialog on success or writes its failure into the
// message row.

#include <memory>
#include <string>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIText2;
class CppUITextBox2;

class UIDlgLogin2 : public CppUIDialog2 {
public:
    // "UIDlgLogin2", or "UIDlgLogin2(<source>)" for a non-empty source.
    static std::string m_NameFor(const std::string& source);
    // The dialog with its whole widget tree; held shared so its actions can
    // hold it weakly.
    static std::shared_ptr<UIDlgLogin2> m_Make(CQVRBaseApp_Edit& app, std::string email,
                                               std::shared_ptr<CAction> followUp, std::string source);
    UIDlgLogin2(CQVRBaseApp_Edit& app, std::string email, std::shared_ptr<CAction> followUp, std::string source);

    // The password box when the e-mail box holds text and the password box
    // is empty, else the e-mail box.
    void m_FocusFirstControl() override;
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;
    // Marks the LOGIN button for repainting in its current look.
    void m_RepaintEnterButton(CQVRBaseApp_Edit& app);
    // Puts the text into the message row.
    void m_ShowMessage(CurrentCycle& cycle, const std::string& text);

    std::string m_GetEmailText() const;
    std::string m_GetPasswordText() const;
    std::string m_GetMessage() const;

    // The check of LOGIN (on the trimmed text): an "@" after the first
    // character and a "." somewhere after it.
    static bool m_IsLogInEmail(const std::string& email);
    // The check of "Recover it here" (the text as typed, not trimmed).
    static bool m_IsRecoveryEmail(const std::string& email);

    // Closes the top dialog (this one); when the dialog has an action for
    // closing without a log-in, queues it after.
    class CloseLogin : public CppUIDialog2::CloseOneDialog {
    public:
        explicit CloseLogin(std::weak_ptr<UIDlgLogin2> dialog) : m_dialog(std::move(dialog)) { }
        // False while a partner app's call keeps the log-in open: the close
        // button and Esc then leave the dialog open.
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgLogin2> m_dialog;
    };
    class SignIn : public ClickableAction {
    public:
        explicit SignIn(std::weak_ptr<UIDlgLogin2> dialog) : m_dialog(std::move(dialog)) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgLogin2> m_dialog;
    };
    class ForgotPassword : public ClickableAction {
    public:
        explicit ForgotPassword(std::weak_ptr<UIDlgLogin2> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgLogin2> m_dialog;
    };
    // Replaces this dialog with the sign-up dialog (the follow-up is not
    // carried over).
    class SignUp : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class ForgotPasswordApiResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    std::shared_ptr<CppUIText2> m_message;
    std::shared_ptr<CppUITextBox2> m_emailBox;
    std::shared_ptr<CppUITextBox2> m_passwordBox;
    std::shared_ptr<CAction> m_followUp;
    // What closing the dialog without a log-in goes on with (none for most
    // openers; a save asked for the log-in keeps the plan offline instead).
    std::shared_ptr<CAction> m_withoutLogIn;
    std::string m_emailText;
    std::string m_source;
};

} // namespace Tarvex::editor::ui
