/*
 * Builds the account menu and carries out its rows. BuildMenu makes the rows from the stored
 * accounts, and each row's action closes the menu and starts a log-in, opens a dialog or clears
 * the account. Deletion runs through three chained actions, where a yes to one alert starts the
 * next and only the last changes anything. Logging out and deleting share ForgetAccount, which
 * changes the state in memory; the caller then writes the settings and redraws.
 */
#include "ui/account/EmailMenu.h"

#include "api/AccountInfo.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/AttemptLogin.h"
#include "core/ApiKeys.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "editor/menus/ItemMenuHost.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgSignUp.h"

namespace Tarvex::editor::ui {

namespace email_menu {

// The no action is null, so declining queues no further step and a deletion stops there.
void QueueAlert(CQVRBaseApp_Edit& app, const std::string& text, std::shared_ptr<CAction> yes, const char* source)
{
    app.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, 2, std::move(yes), nullptr),
                                source);
    app.m_WakeUp();
}

// What logging out and deleting share: no account here any more, the plan's
// image choices gone, the stored token emptied.
void ForgetAccount(CQVRBaseApp_Edit& app)
{
    // The log-in bar shows its log-in link instead of the e-mail once this is empty.
    app.m_email.clear();
    app.m_state->m_accountId = 0;
    if (PlanImageSettings* settings = app.m_state->m_imageSettings.get()) {
        settings->m_save2D.m_currentCustomerAndStyleId = 0;
        settings->m_save3D.m_currentCustomerAndStyleId = 0;
    }
    // Changes the settings object; both callers write the settings as text afterwards, so this
    // change is part of what they write.
    app.m_settings.m_Set("InitialQIRT", "");
}

void CloseAndRedraw(CQVRBaseApp_Edit& app)
{
    CloseMenu(app.m_itemMenu, app);
    // The log-in bar compares its state when it is built for drawing, so the redraw is what brings
    // the cleared e-mail to the screen.
    InvalidateWholeView(app);
}

} // namespace email_menu

const char* const EmailMenu::kDeleteQuestion
    = "Are you sure you want to delete your account?\r\n\r\nYou will no longer be able to access your floor "
      "plans.\r\n\r\nFor legal and financial reasons, we are required\r\nto retain some billing and payment "
      "information\r\nlinked to your account. This includes invoices and\r\nrecords of past transactions.";

// The virtual call inside the constructor runs EmailMenu's own BuildMenu, even for an object of a
// derived class.
EmailMenu::EmailMenu(CQVRBaseApp_Edit& app) { BuildMenu(app); }

EmailMenu::~EmailMenu() = default;

void EmailMenu::BuildMenu(CQVRBaseApp_Edit& app)
{
    // Clearing first lets BuildMenu run again on the same menu without doubling its rows.
    m_ClearRows();
    // An empty "accounts" setting reads as one entry without an e-mail: no
    // account.
    std::map<std::string, std::string> accounts = app.m_GetAccountLoginHashes();
    accounts.erase(std::string());
    // One account has nothing to switch to and is shown as plain text. With none, neither branch
    // runs and the menu starts at the separator.
    if (accounts.size() == 1) {
        m_AddText(app.m_email);
    } else if (accounts.size() > 1) {
        // The map is ordered by e-mail, so the rows are sorted. Each action keeps its own copy of
        // the e-mail and code and does not depend on this local map.
        for (const auto& [email, code] : accounts)
            m_AddRadioButton(email, email == app.m_email, std::make_shared<SwitchToAccount>(email, code));
    }
    m_AddSeparator();
    m_AddCommand("Add an existing account...", std::make_shared<AddExistingAccount>());
    m_AddCommand("Create a new account...", std::make_shared<CreateNewAccount>());
    if (app.m_deviceKind >= 3 && app.m_deviceKind <= 6)
        m_AddCommand("Delete this account...", std::make_shared<DeleteAccount>());
    m_AddSeparator();
    m_AddCommand("Log out", std::make_shared<LogOut>());
}

CMRect EmailMenu::GetItemRect(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    const std::shared_ptr<CppUIMain2> bar = ui ? ui->m_GetBottomToolbar() : nullptr;
    // Without a current e-mail there is no link to search for, so the rectangle is empty, as it is
    // without a UI or a toolbar.
    if (!bar || !bar->m_root || app.m_email.empty())
        return CMRect();
    // The link is found by its text, so the bar must show exactly app.m_email. While working
    // offline the log-in bar shows another link in its place.
    CppUIText2* link = bar->m_root->m_FindText(app.m_email);
    return link ? bar->m_GetElementRect(link) : CMRect();
}

bool EmailMenu::SwitchToAccount::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_email = m_email;
    CloseMenu(app.m_itemMenu, app);
    // Uses the code stored with the row, so switching opens no dialog at this point.
    api::AttemptLogin::m_AttemptLogin(cycle, m_email, m_credentialCode, {}, nullptr);
    return true;
}

bool EmailMenu::AddExistingAccount::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CloseMenu(app.m_itemMenu, app);
    OpenLogInDialog(app, std::string(), nullptr, "AddExistingAccount");
    return true;
}

bool EmailMenu::CreateNewAccount::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CloseMenu(app.m_itemMenu, app);
    OpenSignUpDialog(app);
    return true;
}

bool EmailMenu::DeleteAccount::RunAction(CurrentCycle& cycle)
{
    // Asks only; DeleteAccount2 runs on yes and asks again with the account's e-mail.
    email_menu::QueueAlert(cycle.m_GetApp(), kDeleteQuestion, std::make_shared<DeleteAccount2>(),
                           "EmailMenu::DeleteAccount::RunAction");
    return true;
}

bool EmailMenu::DeleteAccount2::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const api::ApiClient* client = api::FindApiClient(app);
    // The e-mail comes from the account information the client holds, not from app.m_email, and is
    // empty without a client.
    const std::string email = client ? client->m_accountInfo.m_accountEmail : std::string();
    email_menu::QueueAlert(app,
                           "Final check!\r\n\r\nAre you sure you want to delete the Tarvex account for:\r\n\r\n"
                               + email,
                           std::make_shared<DeleteAccount3>(), "EmailMenu::DeleteAccount2::RunAction");
    return true;
}

bool EmailMenu::DeleteAccount3::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (api::ApiClient* client = api::FindApiClient(app)) {
        // The body takes the account id here because ForgetAccount below sets it to 0; the request
        // must be built first.
        const nlohmann::json body{{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                  {"AccountId", static_cast<uint32_t>(app.m_state->m_accountId)}};
        client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/DeleteAccount", body,
                                                            nullptr, 1, 5000, api::kCheckServerIssue);
    }
    email_menu::ForgetAccount(app);
    // Logging out keeps "lastemail", which the bar's log-in link passes to the dialog. After a
    // deletion it is emptied, and this has to happen before the settings are written.
    app.m_settings.m_Set("lastemail", "");
    app.m_WriteBaseSettings(app.m_GetSettingsAsText());
    email_menu::CloseAndRedraw(app);
    return true;
}

bool EmailMenu::LogOut::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    email_menu::ForgetAccount(app);
    app.m_WriteBaseSettings(app.m_GetSettingsAsText());
    email_menu::CloseAndRedraw(app);
    // Comes after ForgetAccount, so the refresh starts with no e-mail and account id 0.
    api::RefreshAccountInfo(cycle, nullptr, true);
    return true;
}

void OpenEmailMenu(CQVRBaseApp_Edit& app)
{
    // A new menu is made at each opening, so its rows follow the accounts known at that moment.
    OpenItemMenu(app, std::make_shared<EmailMenu>(app), std::make_unique<Tarvex::MenuLayoutFloating>(1), nullptr);
}

} // namespace Tarvex::editor::ui
