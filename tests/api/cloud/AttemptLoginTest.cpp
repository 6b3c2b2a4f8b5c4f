// The log-in request against the stand-in service: settings written before
// sending, success and each "failed" value, failures with and without a
// dialog, a token that is not genuine, and switching account with a plan
// open. They run with the plan scenarios over the program's own transport.

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/AttemptLogin.h"
#include "ui/CppUIStyle.h"
#include "editor/AppState.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "headless/HeadlessEditor.h"
#include "model/CQVRData.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "ui/CppUIDialog2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace AttemptLoginTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::CppUIDialog2;
using Tarvex::editor::ui::CppUIStyle;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Keeps problem messages in a list and shows nothing, so that the default dialog host, which
// reports through the editor, can be checked too.
class AlertEditor : public HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_ShowProblemMessage(const std::string& text) override { alerts.push_back(text); }
    std::vector<std::string> alerts;
};

// Records what the log-in asks of the dialogs and answers the switch
// question as told.
class RecordingHost : public LogInDialogHost {
public:
    // The dialog is kept only as an address to compare with, not to be used later, since the
    // recorder does not own it.
    void m_ShowFailureInDialog(CurrentCycle&, CppUIDialog2& dialog, const std::string& text) override
    {
        shownIn.emplace_back(&dialog, text);
    }
    void m_OpenLogInDialog(CurrentCycle&, const std::string& email, std::shared_ptr<CAction> followUp,
                           const std::string& source, const std::string& text) override
    {
        opened.push_back(email + "|" + source + "|" + text);
        openedFollowUp = std::move(followUp);
    }
    // Answers at once and in the same cycle, so a switch of account is finished by the time the
    // test's wait returns. A real dialog would answer in a later event.
    void m_AskToSwitchAccount(CurrentCycle& cycle, std::function<void(CurrentCycle&, bool)> answer) override
    {
        ++asked;
        answer(cycle, yes);
    }
    std::vector<std::pair<CppUIDialog2*, std::string>> shownIn;
    std::vector<std::string> opened;
    std::shared_ptr<CAction> openedFollowUp;
    int asked = 0;
    // The default is No, so a test that does not expect the question cannot switch account by
    // accident.
    bool yes = false;
};

// Stores the open plan offline as told: records the call and whether a plan
// was open at that moment.
class RecordingCloud : public CloudServices {
public:
    // An empty text means that the plan was stored, and anything else is the reason why it was
    // not. The list gets one entry per call, so it shows both how often saving was tried and
    // whether the plan was still open at that moment.
    std::string m_SaveOffline(CQVRBaseApp_Edit& editor, int32_t) override
    {
        savedWithPlanOpen.push_back(editor.m_IsPlanOpen());
        return failure;
    }
    void m_ClearAutoSaves(CQVRBaseApp_Edit&) override { ++cleared; }
    std::vector<bool> savedWithPlanOpen;
    int cleared = 0;
    std::string failure;
};

// Counts its runs in a variable of the test, which must outlive it. The account information tests
// have classes of the same names, some with other contents; the separate namespaces keep them from
// clashing when both are linked into one program.
class Marker : public CAction {
public:
    explicit Marker(int& runs) : m_runs(&runs) { }
    bool RunAction(CurrentCycle&) override
    {
        ++*m_runs;
        return true;
    }
    int* m_runs;
};

// Holds a local service with two accounts, so that a test can log in again to the same one or
// switch to the other. Tests set up the editor, call LogIn and compare the editor with what the
// host and cloud recorders have noted.
class AttemptLoginFixture : public ::testing::Test {
protected:
    AttemptLoginFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        // The text for a locked account quotes this number, and the options have to hold it before
        // the editor is built from them.
        options.settings.m_SetValue("SupportTelephone", "0800 555 0199");
        editor = std::make_unique<AlertEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        host = std::make_shared<RecordingHost>();
        client->m_SetLogInDialogHost(host);
        cloud = std::make_shared<RecordingCloud>();
        editor->m_SetCloudServices(cloud);
        auto state = service.m_State();
        first = state->m_AddAccount("first@example.com", "one-secret");
        second = state->m_AddAccount("second@example.com", "two-secret");
    }

    // Takes the derived code and not the password. The dialog is a weak pointer because it may
    // close before the reply comes. The wait also covers the account information that follows a
    // success, so its follow-up has run when this returns.
    void LogIn(const std::string& email, const std::string& code, std::weak_ptr<CppUIDialog2> dialog = {},
               std::shared_ptr<CAction> followUp = {})
    {
        editor->m_RunEvent(
            [&](CurrentCycle& cycle) { AttemptLogin::m_AttemptLogin(cycle, email, code, dialog, followUp); });
        WaitForRequests();
    }

    void WaitForRequests()
    {
        tarvex_test::WaitForRequests(*editor, *client);
    }

    // Logged in as the account, as after an earlier log-in.
    void LoggedInAs(const Account& account)
    {
        // The remembered code is not set here, because an attempt writes "lastloginhash" itself
        // before it sends.
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_qirt = CreateQIRT(account.m_accountId, 0, account.m_thirdId);
    }

    void OpenAPlan() { editor->m_GetData()->m_documentOpen = 1; }

    // First among the members, so it is destroyed last, after the client and the editor that
    // connect to it.
    StandIn service;
    std::unique_ptr<AlertEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<RecordingCloud> cloud;
    Account first;
    Account second;
};

// A success leads on to a refresh of the account information, and it is that second step which
// runs the follow-up, exactly once. The service must have seen a single log-in, carrying the code
// and not the password.
TEST_F(AttemptLoginFixture, ASuccessAdoptsTheTokenAndRemembersTheCode)
{
    int followUps = 0;
    LogIn("first@example.com", first.m_credentialCode, {}, std::make_shared<Marker>(followUps));
    EXPECT_EQ(editor->m_state->m_accountId, first.m_accountId);
    EXPECT_EQ(editor->m_state->m_tokenThirdId, first.m_thirdId);
    EXPECT_EQ(CheckQIRT(editor->m_state->m_qirt).accountId, first.m_accountId);
    EXPECT_EQ(editor->m_settings.m_Get("lastloginhash"), first.m_credentialCode);
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "first@example.com");
    EXPECT_EQ(followUps, 1); // the account information's follow-up
    EXPECT_TRUE(host->opened.empty());
    EXPECT_FALSE(editor->m_workOffline);
    auto state = service.m_State();
    const auto& logins = state->m_Extension<LoginStore>().m_logins;
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["Email"], "first@example.com");
    EXPECT_EQ(logins[0]["PasswordHash"], first.m_credentialCode);
    EXPECT_EQ(logins[0]["iOS"], false);
    EXPECT_TRUE(logins[0]["MachineID"].is_string());
}

// Covers the known reasons and two values without a text of their own, 9 and -1. Where the text is
// empty nothing is shown at all, and the values 2 and 4 share one text.
TEST_F(AttemptLoginFixture, EachFailedValue)
{
    const std::pair<int, const char*> cases[] = {
        {1, ""},
        {2, "Incorrect password."},
        {3, "There is no account for that email address."},
        {4, "Incorrect password."},
        {5, "Personal accounts are not allowed."},
        {6, "v6 accounts are not allowed."},
        {7, "Please check for a verification email."},
        {8, "Account is locked. Please call 0800 555 0199 to discuss."},
        {9, ""},
        {-1, ""},
    };
    // The test holds this pointer throughout the loop, so the weak pointer passed on stays valid
    // and each failure goes to this dialog instead of opening another.
    auto dialog = std::make_shared<CppUIDialog2>(*editor, "log-in", 10, 10, CppUIStyle());
    for (const auto& [failed, text] : cases) {
        host->shownIn.clear();
        service.m_State()->m_Extension<LoginStore>().m_nextReply
            = nlohmann::json{{"failed", failed}, {"strNewQIRT", ""}};
        LogIn("first@example.com", "12345678", dialog);
        // A first character of 0 is the end of the string, so this is the case of an empty text.
        if (*text == 0) {
            EXPECT_TRUE(host->shownIn.empty()) << failed;
        } else {
            ASSERT_EQ(host->shownIn.size(), 1u) << failed;
            EXPECT_EQ(host->shownIn[0].first, dialog.get()) << failed;
            EXPECT_EQ(host->shownIn[0].second, text) << failed;
        }
        EXPECT_TRUE(host->opened.empty()) << failed;
        EXPECT_EQ(editor->m_state->m_accountId, 0) << failed;
        // Written before sending: they hold the attempt even when it fails.
        EXPECT_EQ(editor->m_settings.m_Get("lastloginhash"), "12345678") << failed;
    }
}

// Built without SupportTelephone, so the sentence that asks the user to call must go as a whole
// and not be left with a gap where the number belongs.
TEST_F(AttemptLoginFixture, TheLockedTextWithoutATelephoneNumberLeavesItsSentenceOut)
{
    HeadlessOptions options;
    AlertEditor other(options);
    EXPECT_EQ(AttemptLogin::m_FailureText(other, 8), "Account is locked.");
}

TEST_F(AttemptLoginFixture, AFailureWithoutADialogOpensAFreshOneWithTheLastEmail)
{
    int followUps = 0;
    auto followUp = std::make_shared<Marker>(followUps);
    LogIn("nobody@example.com", "00000000", {}, followUp);
    ASSERT_EQ(host->opened.size(), 1u);
    EXPECT_EQ(host->opened[0], "nobody@example.com|AttemptLogin|There is no account for that email address.");
    // The follow-up is passed on to the new dialog and has not run, so it can still run after a
    // successful second attempt.
    EXPECT_EQ(host->openedFollowUp, followUp);
    EXPECT_EQ(followUps, 0);

    // A dialog that has gone since is treated the same way.
    host->opened.clear();
    auto dialog = std::make_shared<CppUIDialog2>(*editor, "log-in", 10, 10, CppUIStyle());
    std::weak_ptr<CppUIDialog2> gone = dialog;
    // It goes within the event that sent the attempt: a reply that comes
    // while the event's cycle is still running its queue must find it gone.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        AttemptLogin::m_AttemptLogin(cycle, "first@example.com", "99999999", gone, {});
        // Drops the last strong reference the test holds, after the attempt was given its weak
        // one, so the reply finds no dialog to write into.
        dialog.reset();
    });
    WaitForRequests();
    ASSERT_EQ(host->opened.size(), 1u);
    EXPECT_EQ(host->opened[0], "first@example.com|AttemptLogin|Incorrect password.");
}

TEST_F(AttemptLoginFixture, TheDefaultHostShowsTheFailureAsAnAlert)
{
    // Setting no host brings back the client's default one, which passes the failure text to the
    // editor as a problem message.
    client->m_SetLogInDialogHost(nullptr);
    LogIn("first@example.com", "99999999");
    EXPECT_EQ(editor->alerts, std::vector<std::string>{"Incorrect password."});
}

// Each reply claims or suggests success but cannot be used: text that is no token, a genuine token
// with one character added, a status of the wrong type, a token that is a number, and no token.
// The account and the open plan must stay as they were, and the editor goes offline.
TEST_F(AttemptLoginFixture, ARejectedOrUnreadableReplyIsNotAdopted)
{
    LoggedInAs(first);
    OpenAPlan();
    const nlohmann::json cases[] = {
        {{"failed", 0}, {"strNewQIRT", "not-a-token"}},
        {{"failed", 0}, {"strNewQIRT", CreateQIRT(second.m_accountId, 0, second.m_thirdId) + "x"}},
        {{"failed", "0"}, {"strNewQIRT", CreateQIRT(second.m_accountId, 0, second.m_thirdId)}},
        {{"failed", 0}, {"strNewQIRT", 5}},
        {{"failed", 0}},
    };
    for (const auto& reply : cases) {
        // The previous reply left the editor offline, so this is set back for the change to be
        // visible each time.
        editor->m_workOffline = false;
        service.m_State()->m_Extension<LoginStore>().m_nextReply = reply;
        LogIn("second@example.com", second.m_credentialCode);
        EXPECT_EQ(editor->m_state->m_accountId, first.m_accountId) << reply.dump();
        EXPECT_TRUE(editor->m_IsPlanOpen()) << reply.dump();
        EXPECT_TRUE(editor->m_workOffline) << reply.dump();
    }
    // The reply is checked before the switch is considered, so the user is not asked about a
    // log-in that cannot be adopted.
    EXPECT_EQ(host->asked, 0);
}

// A plan is open, but the account id does not change, so there is nothing to ask and nothing to
// close.
TEST_F(AttemptLoginFixture, TheSameAccountAgainKeepsThePlan)
{
    LoggedInAs(first);
    OpenAPlan();
    LogIn("first@example.com", first.m_credentialCode);
    EXPECT_TRUE(editor->m_IsPlanOpen());
    EXPECT_EQ(host->asked, 0);
    EXPECT_EQ(editor->m_state->m_accountId, first.m_accountId);
}

// With account id 0 the plan belongs to nobody else, so the new account takes over and the plan
// stays open without a question.
TEST_F(AttemptLoginFixture, FromNoAccountThePlanStays)
{
    OpenAPlan();
    LogIn("second@example.com", second.m_credentialCode);
    EXPECT_TRUE(editor->m_IsPlanOpen());
    EXPECT_EQ(host->asked, 0);
    EXPECT_EQ(editor->m_state->m_accountId, second.m_accountId);
}

// The switch needs both a Yes and a plan that was stored. In the third case saving is tried once
// with the plan open, returns "disk full", and then everything stays: the first account, the plan
// and its auto-saves.
TEST_F(AttemptLoginFixture, SwitchingAccountWithAPlanOpenAsksFirst)
{
    const struct {
        const char* what;
        bool yes;
        const char* saveFailure;
        bool switched;
    } cases[] = {
        {"answered No", false, "", false},
        {"answered Yes", true, "", true},
        {"answered Yes but the plan cannot be kept offline", true, "disk full", false},
    };
    for (const auto& c : cases) {
        // Set again for each case, because a completed switch leaves the second account logged in
        // and the plan closed.
        LoggedInAs(first);
        OpenAPlan();
        host->asked = 0;
        host->yes = c.yes;
        cloud->savedWithPlanOpen.clear();
        cloud->failure = c.saveFailure;
        cloud->cleared = 0;
        LogIn("second@example.com", second.m_credentialCode);
        EXPECT_EQ(host->asked, 1) << c.what;
        EXPECT_EQ(editor->m_state->m_accountId, c.switched ? second.m_accountId : first.m_accountId) << c.what;
        EXPECT_EQ(editor->m_IsPlanOpen(), !c.switched) << c.what;
        // The plan is kept offline before anything closes.
        EXPECT_EQ(cloud->savedWithPlanOpen, c.yes ? std::vector<bool>{true} : std::vector<bool>{}) << c.what;
        EXPECT_EQ(cloud->cleared > 0, c.switched) << c.what;
    }
}

TEST_F(AttemptLoginFixture, SwitchingAccountWithoutAPlanNeedsNoQuestion)
{
    LoggedInAs(first);
    LogIn("second@example.com", second.m_credentialCode);
    EXPECT_EQ(host->asked, 0);
    EXPECT_EQ(editor->m_state->m_accountId, second.m_accountId);
    // No plan owns the auto-saves there are: one may wait to be recovered.
    EXPECT_EQ(cloud->cleared, 0);
}

} // namespace AttemptLoginTest
