#pragma once

// The account menu that opens above the account e-mail of the log-in bar:
// the accounts known on this installation (a radio row each to switch to,
// or the one e-mail as plain text), log in to another existing account,
// create a new account, delete this account (tablet and phone kinds only)
// and log out.

#include <memory>
#include <string>

#include "editor/menus/ItemMenuRows.h"
#include "ui/ClickableAction.h"

namespace Tarvex::editor::ui {

class EmailMenu : public CItemMenu {
public:
    // The rows for the editor's known accounts and device kind.
    explicit EmailMenu(CQVRBaseApp_Edit& app);
    ~EmailMenu() override;

    bool IsClickOnTarget(const ClickItem& /*target*/) const override { return false; }
    void BuildMenu(CQVRBaseApp_Edit& app) override;
    // The e-mail link of the bottom toolbar (the log-in bar); empty when the
    // toolbar shows no such text.
    CMRect GetItemRect(CQVRBaseApp_Edit& app) override;

    // The first confirmation's text.
    static const char* const kDeleteQuestion;

    class SwitchToAccount : public ClickableAction {
    public:
        SwitchToAccount(std::string email, std::string credentialCode)
            : m_email(std::move(email)), m_credentialCode(std::move(credentialCode))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_email;
        std::string m_credentialCode;
    };
    class AddExistingAccount : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class CreateNewAccount : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class DeleteAccount : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class DeleteAccount2 : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class DeleteAccount3 : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class LogOut : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// Opens the account menu above the log-in bar's e-mail, in place of any open
// menu.
void OpenEmailMenu(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
