#pragma once

// The sign-up dialog: e-mail, masked password and country; SIGN UP checks
// them in order (the first failure in the message row), then posts the new
// account with the credential code in place of the password. Once the
// service made the account, the user is asked to confirm the address by
// e-mail, and the log-in dialog opens with the new address.
//
// The dialog's actions and its result hold it weakly: a reply after the
// dialog closed touches no dialog.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor {
class Strings;
}

namespace Tarvex::editor::ui {

class CppUIDropDown;
class CppUIText2;
class CppUITextBox2;

// Country name (UTF-8) to its two-letter code, in the byte order of the
// names: 249 countries.
std::map<std::string, std::string> GetCountryTable();

class UIDlgSignUp : public CppUIDialog2 {
public:
    static std::shared_ptr<UIDlgSignUp> m_Make(CQVRBaseApp_Edit& app);
    explicit UIDlgSignUp(CQVRBaseApp_Edit& app);

    // The first failed check's message ("" when all pass); fills the code and
    // the country code when all pass. The e-mail is taken as typed, the
    // password trimmed.
    static std::string m_Check(const Strings* strings, const std::string& email, const std::string& password,
                               const std::string& country, std::string& credentialCode, std::string& countryCode);
    // The "/NewAccount/" body.
    static nlohmann::json m_Body(const std::string& email, const std::string& credentialCode,
                                 const std::string& countryCode, int32_t deviceKind);

    std::string m_GetEmailText() const;
    std::string m_GetMessage() const;
    void m_ShowMessage(CurrentCycle& cycle, const std::string& text);

    class SignUp : public ClickableAction {
    public:
        explicit SignUp(std::weak_ptr<UIDlgSignUp> dialog) : m_dialog(std::move(dialog)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgSignUp> m_dialog;
    };
    class SignUpResult : public api::ApiCallAction {
    public:
        SignUpResult(std::weak_ptr<UIDlgSignUp> dialog, std::string email)
            : m_dialog(std::move(dialog)), m_email(std::move(email))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgSignUp> m_dialog;
        // The address that was sent.
        std::string m_email;
    };
    class AfterVerified : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class NoJsLogin : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class SignInInstead : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    std::shared_ptr<CppUIText2> m_message;
    std::shared_ptr<CppUITextBox2> m_emailBox;
    std::shared_ptr<CppUITextBox2> m_passwordBox;
    std::shared_ptr<CppUIDropDown> m_countryList;
};

// Opens a fresh sign-up dialog on top of the dialog stack.
void OpenSignUpDialog(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
