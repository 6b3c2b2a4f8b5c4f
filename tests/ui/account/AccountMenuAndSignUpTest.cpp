// The account menu and the sign-up dialog against the stand-in service: the
// menu's rows by known accounts and device kind, switching, logging out and
// deleting the account; the sign-up checks in order, the "/NewAccount/"
// body, the country table, a sign-up through to the log-in dialog, an
// existing address and a reply after the dialog closed; and the log-in
// dialog's sign-up link.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "core/Hashes.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/menus/ItemMenuHost.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/SignUpRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/EmailMenu.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgLogin2.h"
#include "ui/account/UIDlgSignUp.h"

namespace AccountMenuAndSignUpTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::EmailMenu;
using Tarvex::editor::ui::UIDlgLogin2;
using Tarvex::editor::ui::UIDlgSignUp;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

class AccountFixture : public ::testing::Test {
protected:
    AccountFixture()
    {
        // The settings have to be complete before the editor is made, because the options are
        // handed to its constructor. The base address comes from the service, so it must be up by
        // now; it is, being the first member declared.
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        // Three seconds is well inside the twenty that WaitForRequests allows.
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        options.settings.m_SetValue("AppApiKey", service.m_State()->m_appApiKey);
        editor = std::make_unique<HeadlessEditor>(options);
        // The raw pointer is taken before the move because made is empty afterwards. The user
        // interface then owns the factory, so factory stays valid for as long as ui holds it, and
        // Box can look up the controls it has made.
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui::InstallAccountDialogs(*editor);
        first = service.m_State()->m_AddAccount("first@example.com", "one-secret1");
        second = service.m_State()->m_AddAccount("second@example.com", "two-secret2");
    }
    ~AccountFixture() override
    {
        // The body of the destructor runs before the members are destroyed, so dialogs and the
        // menu close while the editor they are given still exists.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        CloseMenu(editor->m_itemMenu, *editor);
    }

    // Logged in as the account, with the accounts given known.
    void LogInAs(const Account& account, const std::string& known)
    {
        // The log-in is written straight into the editor's state and settings, with no request
        // sent. The known accounts are one string of "address/code" entries separated by ", ", and
        // an empty string means none. Calling this again overwrites the earlier account, which the
        // switching test uses to start afresh.
        editor->m_email = account.m_email;
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_settings.m_Set("lastloginhash", account.m_credentialCode);
        editor->m_settings.m_Set("lastemail", account.m_email);
        editor->m_settings.m_Set("InitialQIRT", CreateQIRT(account.m_accountId, 0, account.m_thirdId));
        editor->m_settings.m_Set("accounts", known);
    }

    // Null means either that no menu is open or that the open one is not the account menu, so
    // tests use a null result to check that a row closed it.
    EmailMenu* Menu() const
    {
        return editor->m_itemMenu ? dynamic_cast<EmailMenu*>(editor->m_itemMenu->m_menu.get()) : nullptr;
    }

    void OpenMenu()
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { ui::OpenEmailMenu(cycle.m_GetApp()); });
    }

    // The row's action, run as a click does.
    void Click(const std::string& text)
    {
        EmailMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        // The shared pointer is a copy, so the action outlives its row when running it closes the
        // menu. The loop does not stop at the first match: if two rows had the same text, the last
        // would be run.
        std::shared_ptr<CAction> action;
        for (const auto& row : menu->m_rows)
            if (row->GetText() == text)
                action = row->m_action;
        ASSERT_NE(action, nullptr) << text;
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }

    // A failed ASSERT leaves only this helper, not the test that called it. After a normal return
    // the requests the action started have been answered and handled, so callers can check results
    // at once.
    void Run(const std::shared_ptr<CAction>& action)
    {
        ASSERT_NE(action, nullptr);
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }

    // The newest stand-in box made with this name. The factory lists the
    // names of text boxes and drop-downs together; the only drop-down here is
    // the sign-up dialog's "Country".
    tarvex_test::StandInTextBox* Box(const std::string& name) const
    {
        // Both lists are walked from the end, with box stepping back for each name that is not the
        // drop-down. With names Email, Country, Password and two text boxes, looking for Email
        // goes from box 2 to 1 at Password, skips Country, reaches 0 at Email and returns
        // textBoxes[0]. Another drop-down under a different name would shift every index before
        // it.
        size_t box = factory->textBoxes.size();
        // The index is unsigned, so it is tested before it is lowered: the loop covers size - 1
        // down to 0 and does nothing for an empty list.
        for (size_t i = factory->names.size(); i-- > 0;) {
            if (factory->names[i] == "Country")
                continue;
            --box;
            if (factory->names[i] == name)
                return factory->textBoxes[box];
        }
        return nullptr;
    }

    void Type(const std::string& name, const std::string& text)
    {
        // When two dialogs have had a box of the same name, the newer one gets the text. The
        // sign-up test relies on this when it types "Password" first in the sign-up dialog and
        // later in the log-in dialog.
        tarvex_test::StandInTextBox* box = Box(name);
        ASSERT_NE(box, nullptr) << name;
        editor->m_RunEvent([&](CurrentCycle& cycle) { box->m_Type(cycle, text); });
    }

    void WaitForRequests()
    {
        // The steady clock keeps the limit at twenty seconds even if the system time is changed
        // during the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // The first pass handles work already scheduled, which may itself send requests; the
            // short sleep gives the service time to answer; the second pass takes in what arrived.
            editor->m_RunScheduledPasses();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            const auto& requests = client->m_GetApiRequests();
            // Both lists must be empty: a request that is still queued has no running id yet. One
            // more round of passes follows, for work the last reply scheduled.
            if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()) {
                editor->m_RunScheduledPasses();
                return;
            }
        }
        // Running out of time marks the test as failed but does not stop it, so the checks after
        // the call still run and may fail as well.
        ADD_FAILURE() << "requests still running";
    }

    ui::CppUIDialog2* Top() { return ui->m_GetDialogGroup().m_GetTop(); }

    std::shared_ptr<UIDlgSignUp> OpenSignUp()
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { ui::OpenSignUpDialog(cycle.m_GetApp()); });
        auto* dialog = dynamic_cast<UIDlgSignUp*>(Top());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. Callers therefore have to check the result for null themselves.
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            dialog->m_Layout(*editor);
        // m_GetTop gives a bare pointer, so the owning pointer is taken from the end of the
        // group's list. The static cast relies on that last entry being the top dialog, whose type
        // was checked above. Holding it lets a test go on using the dialog after the group has
        // closed it.
        return dialog ? std::static_pointer_cast<UIDlgSignUp>(ui->m_GetDialogGroup().m_Dialogs.back()) : nullptr;
    }

    // Members are destroyed in reverse order, so the service declared first goes last and is still
    // there while the client and the editor are taken down.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    Account first;
    Account second;
};

// ---- the account menu ---------------------------------------------------------------

TEST_F(AccountFixture, TheMenuRowsFollowTheKnownAccountsAndTheDeviceKind)
{
    struct Case {
        bool loggedIn;
        const char* known;
        int32_t deviceKind;
        std::vector<std::string> rows; // "" stands for a separator, "o " / "* " for radio rows
    };
    const std::string code = MakeCredentialCode("second@example.com", "two-secret2");
    // A single account is a plain row; radio rows appear once there are several, with the current
    // account added to the known ones. The expected order fits a comparison by bytes, where "Z"
    // (0x5A) comes before "f" (0x66); ignoring case would put Zed last. The row for deleting is
    // expected for kind 4 and not for kinds 1 and 2.
    const Case cases[] = {
        {false, "", 1, {"Add an existing account...", "Create a new account...", "", "Log out"}},
        {true, "", 1, {"first@example.com", "", "Add an existing account...", "Create a new account...", "", "Log out"}},
        {true, "", 4,
         {"first@example.com", "", "Add an existing account...", "Create a new account...", "Delete this account...",
          "", "Log out"}},
        {true, "Zed@example.com/12345678, second@example.com/87654321", 2,
         {"o Zed@example.com", "* first@example.com", "o second@example.com", "", "Add an existing account...",
          "Create a new account...", "", "Log out"}},
    };
    for (const Case& c : cases) {
        // All cases share one editor, so the address and the known accounts are cleared first.
        // Otherwise a case that is not logged in would see the account of the one before it.
        editor->m_email.clear();
        editor->m_settings.m_Set("accounts", "");
        if (c.loggedIn)
            LogInAs(first, c.known);
        editor->m_deviceKind = c.deviceKind;
        // The menu is built directly instead of being opened, so its rows can be read without a
        // host or any event.
        EmailMenu menu(*editor);
        std::vector<std::string> rows;
        for (const auto& row : menu.m_rows) {
            if (row->IsSeparator()) {
                rows.push_back("");
                continue;
            }
            auto* radio = dynamic_cast<MenuRadioButtonBarDraw*>(row->m_drawer.get());
            rows.push_back(radio ? (radio->m_selected ? "* " : "o ") + row->GetText() : row->GetText());
        }
        EXPECT_EQ(rows, c.rows) << c.known << " kind " << c.deviceKind;
    }
}

TEST_F(AccountFixture, TheBarsEmailOpensTheMenuAboveTheEmailLink)
{
    LogInAs(first, "");
    auto bar = ui::MakeLogInBar(*editor);
    ui->m_SetBottomToolbar(*editor, bar);
    bar->m_BuildBar(*editor, 800);
    bar->m_Layout(*editor);
    // The search finds the text itself, while the action belongs to the clickable element around
    // it, hence the step up to the parent.
    ui::CppUIText2* caption = bar->m_root->m_FindText("first@example.com");
    ASSERT_NE(caption, nullptr);
    auto* link = dynamic_cast<ui::CppUIClickableElement2*>(caption->m_parent);
    ASSERT_NE(link, nullptr);
    Run(link->m_action);
    ASSERT_NE(Menu(), nullptr);
    const CMRect target = Menu()->GetItemRect(*editor);
    // An empty target is ruled out first, since two empty rectangles could match and hide a
    // missing layout. The menu's anchor has to be the rectangle of the caption, not that of the
    // link around it.
    EXPECT_FALSE(target.m_IsEmpty());
    EXPECT_EQ(target, bar->m_GetElementRect(caption));
}

TEST_F(AccountFixture, LoggingOutKeepsTheLastEmailAndAsksForTheAccountInformation)
{
    LogInAs(first, "");
    // Any value but 0 will do here; it makes the reset to 0 after logging out visible.
    editor->m_state->m_imageSettings->m_save2D.m_currentCustomerAndStyleId = 5;
    OpenMenu();
    Click("Log out");
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(editor->m_email, "");
    EXPECT_NE(editor->m_state->m_accountId, first.m_accountId);
    EXPECT_EQ(editor->m_state->m_imageSettings->m_save2D.m_currentCustomerAndStyleId, 0);
    EXPECT_EQ(editor->m_settings.m_Get("InitialQIRT"), "");
    // Logging out keeps the last address, whereas deleting the account empties it.
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "first@example.com");
    const auto& tokens = service.m_State()->m_Extension<AccountInfoStore>().m_tokens;
    ASSERT_FALSE(tokens.empty());
    // The newest token received by the service carries account id 0, which shows that the request
    // was made after the id had been cleared and not with the old account's token.
    EXPECT_EQ(CheckQIRT(tokens.back()).accountId, 0);
}

TEST_F(AccountFixture, DeletingTheAccountAsksTwiceThenForgetsIt)
{
    LogInAs(first, "first@example.com/" + first.m_credentialCode);
    client->m_accountInfo.m_accountEmail = "first@example.com";
    // The row for deleting depends on the device kind. With kind 1 or 2 it would be missing and
    // Click would fail on a null action.
    editor->m_deviceKind = 3;
    OpenMenu();
    Click("Delete this account...");
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, EmailMenu::kDeleteQuestion);
    // The first yes only leads to the second question. The empty list of bodies checked below
    // proves that no request has gone out between the two answers.
    editor->m_AnswerAlert(true);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text,
              "Final check!\r\n\r\nAre you sure you want to delete the Tarvex account for:\r\n\r\nfirst@example.com");
    EXPECT_TRUE(service.m_State()->m_Extension<SignUpStore>().m_bodies["DeleteAccount"].empty());
    editor->m_AnswerAlert(true);
    WaitForRequests();
    // The bodies are copied, so the service's state is held for this statement alone and can be
    // taken again in the checks that follow.
    const auto bodies = service.m_State()->m_Extension<SignUpStore>().m_bodies["DeleteAccount"];
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], (nlohmann::json{{"AccountId", first.m_accountId}, {"ApiKey", service.m_State()->m_appApiKey}}));
    EXPECT_EQ(service.m_State()->m_FindAccount(first.m_accountId), nullptr);
    EXPECT_EQ(editor->m_email, "");
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "");
    // The account is gone at the service and the editor is logged out, yet the address stays in
    // the list of known accounts.
    EXPECT_NE(editor->m_settings.m_Get("accounts").find("first@example.com"), std::string::npos);
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(AccountFixture, SwitchingToAKnownAccountLogsInOrOpensTheLogInDialog)
{
    // A known entry carries the credential code next to the address, which is what lets the switch
    // log in without asking for a password.
    const std::string known = "second@example.com/" + second.m_credentialCode;
    LogInAs(first, known);
    OpenMenu();
    Click("second@example.com");
    EXPECT_EQ(editor->m_state->m_accountId, second.m_accountId);
    EXPECT_EQ(Top(), nullptr);

    // A code the service no longer takes ends in the log-in dialog.
    LogInAs(first, "second@example.com/00000000");
    OpenMenu();
    Click("second@example.com");
    auto* dialog = dynamic_cast<UIDlgLogin2*>(Top());
    ASSERT_NE(dialog, nullptr);
    // The dialog is laid out before its address is read, as the other tests do before they use a
    // dialog's text.
    dialog->m_Layout(*editor);
    EXPECT_EQ(dialog->m_GetEmailText(), "second@example.com");
}

TEST_F(AccountFixture, AddAndCreateOpenTheirDialogs)
{
    LogInAs(first, "");
    OpenMenu();
    Click("Add an existing account...");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->m_GetName(), "UIDlgLogin2(AddExistingAccount)");
    EXPECT_EQ(Menu(), nullptr);
    // The log-in dialog is left open on purpose of the sequence: the sign-up dialog must still
    // come out on top when chosen from a menu opened after it.
    OpenMenu();
    Click("Create a new account...");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->m_GetName(), "UIDlgSignUp");
}

// ---- the sign-up dialog -------------------------------------------------------------

TEST(SignUpChecks, TheChecksComeInOrder)
{
    struct Case {
        const char* email;
        const char* password;
        const char* message;
    };
    // The first check that fails decides the message, so an empty address wins over an empty
    // password. Addresses are not trimmed, but passwords are: spaces and a tab count as empty, and
    // "  abcd1234\\r\\n" passes as eight characters. A space inside has its own message. "abc1234"
    // is one character short, and an underscore is refused although "!" is accepted.
    const Case cases[] = {
        {"", "", "Please enter an email address"},
        {"a b@example.com", "abcd1234", "Invalid email address"},
        {" ab@example.com", "abcd1234", "Invalid email address"},
        {"ab@example.com", " \t ", "Please enter a password"},
        {"ab@example.com", "abcdefgh", "Password must be at least eight characters including a letter and a number"},
        {"ab@example.com", "12345678", "Password must be at least eight characters including a letter and a number"},
        {"ab@example.com", "abc_12345", "Password must be at least eight characters including a letter and a number"},
        {"ab@example.com", "abc1234", "Password must be at least eight characters including a letter and a number"},
        {"ab@example.com", "abc 12345", "Passwords cannot contain spaces"},
        {"ab@example.com", "  abcd1234\r\n", ""},
        {"ab@example.com", "ab!d1234", ""},
    };
    for (const Case& c : cases) {
        std::string code;
        std::string country;
        // The check needs no editor, so null is passed. An unknown country name such as "Bogus"
        // falls back to "GB". The code and country are looked at only when the message is empty,
        // which means that the input passed.
        EXPECT_EQ(UIDlgSignUp::m_Check(nullptr, c.email, c.password, "Bogus", code, country), c.message)
            << c.email << " / " << c.password;
        if (*c.message == '\0') {
            EXPECT_EQ(country, "GB");
            EXPECT_EQ(code.size(), 8u);
        }
    }
    std::string code;
    std::string country;
    // The code must equal the one made from the trimmed password; hashing the spaces too would
    // give an account that the plain password cannot open.
    UIDlgSignUp::m_Check(nullptr, "ab@example.com", "  abcd1234 ", "Åland Islands", code, country);
    EXPECT_EQ(code, MakeCredentialCode("ab@example.com", "abcd1234"));
    EXPECT_EQ(country, "AX");
}

TEST(SignUpChecks, TheBodyBytes)
{
    // The JSON library keeps object keys sorted and dumps without spaces, so the text is the same
    // whatever order the fields were set in. Device kind 1 gives false for IOS.
    EXPECT_EQ(UIDlgSignUp::m_Body("ab@example.com", "12345678", "GB", 1).dump(),
              R"({"AccountType":"DEA","AllowEPC":false,"CountryCode":"GB","Email":"ab@example.com","IOS":false,)"
              R"("PasswordHash":"12345678"})");
    for (const int32_t kind : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(UIDlgSignUp::m_Body("a", "b", "c", kind)["IOS"], kind == 3 || kind == 5) << kind;
}

TEST(SignUpChecks, TheCountryTable)
{
    // The table holds 249 names, and the set of codes must be just as large, so no two countries
    // share a code.
    const auto table = Tarvex::editor::ui::GetCountryTable();
    ASSERT_EQ(table.size(), 249u);
    std::vector<std::string> names;
    std::set<std::string> codes;
    for (const auto& [name, code] : table) {
        names.push_back(name);
        codes.insert(code);
        EXPECT_EQ(code.size(), 2u) << name;
    }
    EXPECT_EQ(codes.size(), 249u);
    // Names are in byte order. In UTF-8 "Å" starts with 0xC3, above every ASCII letter, which puts
    // Åland Islands at the very end.
    EXPECT_EQ(names.back(), "Åland Islands");
    // True when a comes directly after b. The checks against the end matter: a missing a is found
    // at the end, which equals ib + 1 whenever b is the last name.
    const auto after = [&](const std::string& a, const std::string& b) {
        const auto ia = std::find(names.begin(), names.end(), a);
        const auto ib = std::find(names.begin(), names.end(), b);
        return ia != names.end() && ib != names.end() && ia == ib + 1;
    };
    // The same byte order puts accented names after plain ones: the second letter of Côte starts
    // with 0xC3 and that of Czech is 0x7A.
    EXPECT_TRUE(after("Côte d'Ivoire", "Czech Republic"));
    EXPECT_TRUE(after("Réunion", "Rwanda"));
    EXPECT_EQ(table.at("United Kingdom"), "GB");
    EXPECT_EQ(table.at("Curaçao"), "CW");
}

TEST_F(AccountFixture, ASignUpEndsInTheLogInDialogWithTheNewAddress)
{
    auto dialog = OpenSignUp();
    ASSERT_NE(dialog, nullptr);
    auto* countries = dynamic_cast<tarvex_test::StandInDropDown*>(dialog->m_countryList->m_control.get());
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(countries->m_GetText(), "United Kingdom");
    EXPECT_EQ(countries->m_items.back(), "Åland Islands");
    countries->m_SetText("Åland Islands");
    Type("Email", "new@example.com");
    // The spaces around the password are there to be trimmed: the hash in the request is compared
    // with one made from "abcd1234". The body must not contain the password itself anywhere.
    Type("Password", " abcd1234 ");
    Run(dialog->m_enterButton->m_action);

    const auto bodies = service.m_State()->m_Extension<SignUpStore>().m_bodies["NewAccount"];
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["CountryCode"], "AX");
    EXPECT_EQ(bodies[0]["PasswordHash"], MakeCredentialCode("new@example.com", "abcd1234"));
    EXPECT_EQ(bodies[0].dump().find("abcd1234"), std::string::npos);
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "new@example.com");
    EXPECT_EQ(Top(), nullptr);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "We have sent you an email to validate your account.\r\n\r\nPlease click "
                                              "the verification link in the email,\r\nthen click OK.");
    // The log-in dialog appears only after the alert has been answered and the scheduled passes
    // have run; before that no dialog is open.
    editor->m_AnswerAlert(true);
    editor->m_RunScheduledPasses();
    auto* logIn = dynamic_cast<UIDlgLogin2*>(Top());
    ASSERT_NE(logIn, nullptr);
    EXPECT_EQ(logIn->m_GetName(), "UIDlgLogin2(SignUp)");
    // After this layout the newest "Password" box belongs to the log-in dialog, so the next Type
    // reaches it and not the closed sign-up dialog. The address is already filled in.
    logIn->m_Layout(*editor);
    EXPECT_EQ(logIn->m_GetEmailText(), "new@example.com");
    // The new account logs in with the same code.
    Type("Password", "abcd1234");
    Run(logIn->m_enterButton->m_action);
    // Exactly one log-in is expected, the one just pressed, so the sign-up itself must not have
    // logged in.
    const auto logins = service.m_State()->m_Extension<LoginStore>().m_logins;
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["PasswordHash"], MakeCredentialCode("new@example.com", "abcd1234"));
    EXPECT_EQ(editor->m_email, "new@example.com");
}

TEST_F(AccountFixture, AnExistingAddressIsShownInTheDialog)
{
    auto dialog = OpenSignUp();
    ASSERT_NE(dialog, nullptr);
    Type("Email", "first@example.com");
    Type("Password", "abcd1234");
    Run(dialog->m_enterButton->m_action);
    // The refusal appears inside the dialog, which stays open for another try; no alert is shown.
    // The address is not remembered either, as the empty "lastemail" at the end of the test shows.
    EXPECT_EQ(dialog->m_GetMessage(), "There is already an account for this email address.");
    EXPECT_EQ(Top(), dialog.get());
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);

    // A reply without the answer changes nothing.
    service.m_State()->m_Extension<SignUpStore>().m_nextReply = nlohmann::json{{"strFailed", ""}};
    Type("Email", "other@example.com");
    Run(dialog->m_enterButton->m_action);
    EXPECT_EQ(Top(), dialog.get());
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "");
}

TEST_F(AccountFixture, ASignUpAnsweredAfterTheDialogClosedClosesNothingElse)
{
    // This dialog has nothing to do with the sign-up. It is there to be closed by mistake if the
    // reply simply closed whatever is on top.
    auto below = UIDlgLogin2::m_Make(*editor, "", nullptr, "Below");
    ui->m_GetDialogGroup().m_OpenDialog(*editor, below);
    auto dialog = OpenSignUp();
    ASSERT_NE(dialog, nullptr);
    Type("Email", "late@example.com");
    Type("Password", "abcd1234");
    std::shared_ptr<CAction> action = dialog->m_enterButton->m_action;
    // The press and the closing share one event, so the dialog is already gone when
    // WaitForRequests runs the passes that take in the reply. The action is held by its own
    // pointer and does not depend on the dialog staying alive.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        action->RunAction(cycle);
        ui->m_GetDialogGroup().m_CloseOneDialog(cycle.m_GetApp());
    });
    WaitForRequests();
    EXPECT_EQ(Top(), below.get());
    // The account was created all the same, so the address is remembered and the alert about the
    // validation email still appears.
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "late@example.com");
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
}

TEST_F(AccountFixture, TheLogInDialogsSignUpLinkReplacesIt)
{
    std::shared_ptr<UIDlgLogin2> logIn;
    editor->m_RunEvent([&](CurrentCycle& cycle) { logIn = ui::OpenLogInDialog(cycle.m_GetApp(), "", nullptr, "x"); });
    ASSERT_NE(logIn, nullptr);
    ui::CppUIText2* caption = logIn->m_root->m_FindText("Sign up for free");
    ASSERT_NE(caption, nullptr);
    auto* link = dynamic_cast<ui::CppUIClickableElement2*>(caption->m_parent);
    ASSERT_NE(link, nullptr);
    Run(link->m_action);
    // A count of one shows that the sign-up dialog took the log-in dialog's place and was not
    // stacked on it. The way back is held to the same rule.
    ASSERT_EQ(ui->m_GetDialogGroup().m_GetCount(), 1u);
    EXPECT_EQ(Top()->m_GetName(), "UIDlgSignUp");

    // And back: "Sign in instead" opens the log-in dialog with the last e-mail.
    editor->m_settings.m_Set("lastemail", "first@example.com");
    caption = Top()->m_root->m_FindText("Already have an account? Sign in instead");
    ASSERT_NE(caption, nullptr);
    Run(dynamic_cast<ui::CppUIClickableElement2*>(caption->m_parent)->m_action);
    ASSERT_EQ(ui->m_GetDialogGroup().m_GetCount(), 1u);
    EXPECT_EQ(Top()->m_GetName(), "UIDlgLogin2(SignIn)");
}

} // namespace AccountMenuAndSignUpTest
