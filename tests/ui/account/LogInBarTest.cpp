// The start screen's log-in bar: its three states with the link texts and
// actions, the links acting only under the start screen or no dialog, "go
// offline" with and without an account, "go online" asking the stand-in for
// the account information, and "login" opening the log-in dialog with the
// last e-mail.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/partner/PartnerCalls.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "editor/PartnerServices.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgLogin2.h"

namespace LogInBarTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIBottomToolbarLogin;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

class LogInBarFixture : public ::testing::Test {
protected:
    LogInBarFixture()
    {
        HeadlessOptions options;
        // The settings are filled in before the editor is constructed from them. The service
        // member already exists here, because members are initialized before the constructor body
        // runs.
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        editor = std::make_unique<HeadlessEditor>(options);
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui::InstallAccountDialogs(*editor);
        bar = ui::MakeLogInBar(*editor);
    }
    // Closes the dialogs while the editor, the client and the bar still exist, since a
    // destructor's body runs before its members are destroyed.
    ~LogInBarFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    void Build() { bar->m_BuildBar(*editor, 800); }

    // The action of the link showing the text; null when none shows it.
    std::shared_ptr<CAction> LinkAction(const std::string& text)
    {
        // Null comes back in two cases: no element shows the text, or its direct parent is not
        // clickable. A text drawn as a plain label therefore counts as no link.
        ui::CppUIText2* caption = bar->m_root->m_FindText(text);
        auto* link = caption ? dynamic_cast<ui::CppUIClickableElement2*>(caption->m_parent) : nullptr;
        return link ? link->m_action : nullptr;
    }

    void Run(const std::shared_ptr<CAction>& action)
    {
        // A failed assertion leaves only this helper, and the calling test runs on. Tests
        // therefore check the resulting dialog or state themselves.
        ASSERT_NE(action, nullptr);
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    }

    void WaitForRequests()
    {
        // The qualification is needed: the member of the same name hides the free function inside
        // this class.
        tarvex_test::WaitForRequests(*editor, *client);
    }

    // Declared first and so destroyed last: the server outlives the editor and the client that
    // talk to it.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    // Borrowed: the factory itself was handed over to the UI object, so this pointer must not be
    // deleted or used after that object is gone.
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<UIBottomToolbarLogin> bar;
};

TEST_F(LogInBarFixture, EachStateShowsItsLinks)
{
    struct Case {
        bool offline;
        bool byChoice;
        bool infoFailed;
        std::string email;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
        // The exact type expected behind the first text in the shown list. A plain pointer is
        // enough because type_info objects live until the program ends.
        const std::type_info* rightAction;
    };
    // Offline, either flag is enough for "go online": the first row has only the choice, the
    // second only the failed account request, and its e-mail is not offered as a link. With
    // neither flag set the bar is "contacting server...", which still carries the GoOnline action.
    // Online, the e-mail alone decides: the last row sets both flags and still gets "login".
    const Case cases[] = {
        {true, true, false, "", {"go online"}, {"contacting server...", "login", "go offline"},
         &typeid(UIBottomToolbarLogin::GoOnline)},
        {true, false, true, "a@b.com", {"go online"}, {"contacting server...", "a@b.com", "go offline"},
         &typeid(UIBottomToolbarLogin::GoOnline)},
        {true, false, false, "", {"contacting server..."}, {"go online", "login"},
         &typeid(UIBottomToolbarLogin::GoOnline)},
        {false, false, false, "a@b.com", {"a@b.com", "go offline"}, {"login", "go online"},
         &typeid(UIBottomToolbarLogin::Email)},
        {false, true, true, "", {"login", "go offline"}, {"go online", "contacting server..."},
         &typeid(UIBottomToolbarLogin::Login)},
    };
    for (const Case& c : cases) {
        editor->m_workOffline = c.offline;
        client->m_offlineByChoice = c.byChoice;
        client->m_accountInfoFailed = c.infoFailed;
        editor->m_email = c.email;
        Build();
        const std::string what = c.shown.front();
        EXPECT_NE(bar->m_root->m_FindText(editor->m_GetVersionText()), nullptr) << what;
        for (const std::string& text : c.shown)
            EXPECT_NE(LinkAction(text), nullptr) << what << ": " << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(LinkAction(text), nullptr) << what << ": " << text;
        const auto action = LinkAction(c.shown.front());
        ASSERT_NE(action, nullptr) << what;
        // Applied to a reference to a polymorphic object, typeid gives the dynamic type. The
        // comparison is exact, so a class derived from the expected action would fail it.
        const CAction& shown = *action;
        EXPECT_EQ(typeid(shown), *c.rightAction) << what;
        if (!c.offline) {
            EXPECT_NE(std::dynamic_pointer_cast<UIBottomToolbarLogin::GoOffline>(LinkAction("go offline")), nullptr);
        }
    }
}

TEST_F(LogInBarFixture, TheLinksActOnlyUnderTheStartScreenOrNoDialog)
{
    Build();
    // The action is fetched once and asked again under each dialog, so its enabled state has to be
    // worked out at the time of the call and not when the bar is built.
    const auto login = LinkAction("login");
    ASSERT_NE(login, nullptr);
    struct Case {
        std::string top;
        bool enabled;
    };
    // The last name only adds a letter to the start screen's, which shows that the whole name is
    // compared and not a prefix.
    const Case cases[] = {{"", true}, {"UIDlgStart2", true}, {"UIDlgLogin2", false}, {"UIDlgStart2x", false}};
    for (const Case& c : cases) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        if (!c.top.empty())
            ui->m_GetDialogGroup().m_OpenDialog(
                *editor, std::make_shared<ui::CppUIDialog2>(*editor, c.top, 10, 10, ui::CppUIStyle()));
        EXPECT_EQ(login->IsEnabled(), c.enabled) << c.top;
    }
}

TEST_F(LogInBarFixture, GoingOfflineSetsTheKindByTheAccount)
{
    for (const std::string email : {"", "a@b.com"}) {
        // The previous pass ended offline, where the bar has no "go offline" link, so both flags
        // are reset before building.
        editor->m_workOffline = false;
        client->m_offlineByChoice = false;
        editor->m_email = email;
        Build();
        Run(LinkAction("go offline"));
        EXPECT_TRUE(editor->m_workOffline) << email;
        EXPECT_TRUE(client->m_offlineByChoice) << email;
        EXPECT_EQ(client->m_offlineKind, email.empty() ? 2 : 4) << email;
        Build();
        EXPECT_NE(LinkAction("go online"), nullptr) << email;
    }
}

TEST_F(LogInBarFixture, GoingOnlineAsksForTheAccountInformation)
{
    editor->m_workOffline = true;
    client->m_offlineByChoice = true;
    Build();
    // Still offline as the link leaves it: the account request may be
    // answered before the event ends.
    const auto link = LinkAction("go online");
    bool offlineAsLeft = false;
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        link->RunAction(cycle);
        // Read inside the event, straight after the action, because a later look could already see
        // the effect of the reply.
        offlineAsLeft = editor->m_workOffline;
    });
    EXPECT_FALSE(client->m_offlineByChoice);
    EXPECT_TRUE(offlineAsLeft);
    WaitForRequests();
    // Counted only after the wait, and exactly one: going online must not ask twice.
    EXPECT_EQ(service.m_State()->m_Extension<AccountInfoStore>().m_requests.size(), 1u);
    // The stand-in answers for a not-logged-in token: online, no account.
    EXPECT_FALSE(editor->m_workOffline);
    EXPECT_FALSE(client->m_goingOnline);
    Build();
    EXPECT_NE(LinkAction("login"), nullptr);
}

TEST_F(LogInBarFixture, LoginOpensTheDialogWithTheLastEmail)
{
    for (const std::string email : {"", "last@example.com"}) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        factory->textBoxes.clear();
        factory->names.clear();
        // The dialog's text comes from this setting and not from the editor's current e-mail,
        // which stays empty here so that the bar offers "login".
        editor->m_settings.m_Set("lastemail", email);
        Build();
        Run(LinkAction("login"));
        auto* dialog = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetTopDialog());
        ASSERT_NE(dialog, nullptr) << email;
        EXPECT_EQ(dialog->m_GetName(), "UIDlgLogin2");
        EXPECT_EQ(dialog->m_GetEmailText(), email);
        EXPECT_NE(std::dynamic_pointer_cast<CQVRBaseApp_Edit::ShowStartScreen>(dialog->m_followUp), nullptr);
    }
}

// While a partner app's call waits for a log-in, "login" opens the dialog
// without a follow-up (the log-in goes on with the call) and neither Esc
// nor the close button closes it. A call of the field service's app, or
// none, leaves the dialog as usual.
TEST_F(LogInBarFixture, DuringACallThatKeepsTheLogInOpenTheDialogStaysUntilALogIn)
{
    struct Case {
        const char* name;
        std::string call;
        bool keepsOpen;
    };
    // The first two rows differ in form, bare XML against a "new?" prefix, yet both keep the
    // dialog open. The third has the second's form with another app name and does not, so the app
    // decides.
    const std::vector<Case> cases = {
        {"2025 call", "<tarvex><command>new</command><appname>com.faxel.app</appname><surveyid>S1</surveyid></tarvex>",
         true},
        {"2024 call", "new?<qvropen><appname>zenthorp.kestrix</appname><propertyid>Z1</propertyid></qvropen>", true},
        {"field service call",
         "new?<qvropen><appname>energy.varnolt.fieldservices</appname><propertyid>V1</propertyid></qvropen>", false},
        {"no call", "", false},
    };
    InstallPartnerCalls(*editor);
    for (const Case& c : cases) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        // A new call object for each row, and the text cleared below, keep the previous row's call
        // from still counting as active.
        editor->m_integrationCall = editor->m_GetPartnerServices().m_MakeIntegrationCall(*editor);
        editor->m_partnerCallText.clear();
        editor->m_integrationCall->m_TakeCall(c.call);
        EXPECT_EQ(editor->m_integrationCall->m_IsPartnerCallActive(), c.keepsOpen) << c.name;
        Build();
        Run(LinkAction("login"));
        auto* dialog = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetTopDialog());
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->m_followUp == nullptr, c.keepsOpen) << c.name;
        if (!c.keepsOpen) {
            EXPECT_NE(std::dynamic_pointer_cast<CQVRBaseApp_Edit::ShowStartScreen>(dialog->m_followUp), nullptr);
        }
        dialog->m_Layout(*editor);
        editor->m_RunEvent([&](CurrentCycle& cycle) { dialog->m_ClickByShortcut(cycle.m_GetApp(), "Esc"); });
        // The scheduled passes run before the check, so that a close put off to one of them is
        // seen as well.
        editor->m_RunScheduledPasses();
        // The dialog may be gone by now, so its pointer is only compared and not dereferenced.
        EXPECT_EQ(ui->m_GetTopDialog() == dialog, c.keepsOpen) << c.name << ": Esc";
    }
    // Once the call is taken up (its text gone), the dialog closes again.
    editor->m_integrationCall->m_TakeCall(cases.front().call);
    Build();
    Run(LinkAction("login"));
    auto* dialog = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetTopDialog());
    ASSERT_NE(dialog, nullptr);
    // Cleared while the dialog is already open: whether Esc may close it is not fixed when it
    // opens.
    editor->m_partnerCallText.clear();
    dialog->m_Layout(*editor);
    editor->m_RunEvent([&](CurrentCycle& cycle) { dialog->m_ClickByShortcut(cycle.m_GetApp(), "Esc"); });
    editor->m_RunScheduledPasses();
    EXPECT_NE(ui->m_GetTopDialog(), dialog);
}

TEST_F(LogInBarFixture, AStartScreenThatAsksForTheLogInOpensTheDialog)
{
    // The flag passed to the action is the only difference between the passes, and it alone
    // decides whether the log-in dialog appears.
    for (const bool logIn : {false, true}) {
        ui->m_GetDialogGroup().m_CloseAllDialogs();
        editor->m_settings.m_Set("lastemail", "last@example.com");
        Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(logIn));
        editor->m_RunScheduledPasses();
        auto* dialog = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetTopDialog());
        if (!logIn) {
            // The cast also gives null when another dialog is on top, so this rules out only the
            // log-in dialog.
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_GetEmailText(), "last@example.com");
        EXPECT_NE(std::dynamic_pointer_cast<CQVRBaseApp_Edit::ShowStartScreen>(dialog->m_followUp), nullptr);
    }
}

} // namespace LogInBarTest
