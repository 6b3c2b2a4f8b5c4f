// The account information against the stand-in service: the request, the
// online and offline branches, bad log-ins with and without a plan, replies
// that do not read (which must end any wait), failed requests with and
// without a partner call, the default style id, the pending uploads, the two
// commands of the service and the update prompts. They run with the plan
// scenarios over the program's own transport.

#include "api/AccessToken.h"
#include "api/AccountInfo.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/AttemptLogin.h"
#include "editor/AppState.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/IntegrationCall.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "model/CQVRData.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace AccountInfoTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Stands in for the editor's screen side. The override of m_ShowStartScreenDialog replaces the
// base behaviour and only counts, so a test can tell exactly how often the handling of a reply
// asked for the start screen, and no real dialog gets in the way.
class InfoEditor : public HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_ShowStartScreenDialog() override { ++startScreens; }
    void m_ShowProblemMessage(const std::string& text) override { alerts.push_back(text); }
    int startScreens = 0;
    std::vector<std::string> alerts;
};

// Each request for a log-in dialog becomes one string, "email|source|text", so a single comparison
// checks all three values together. The follow-up is held by shared pointer, which lets a test
// compare it for identity with the one it passed in and see that it was handed over and not run.
class RecordingHost : public LogInDialogHost {
public:
    void m_OpenLogInDialog(CurrentCycle&, const std::string& email, std::shared_ptr<CAction> followUp,
                           const std::string& source, const std::string& text) override
    {
        opened.push_back(email + "|" + source + "|" + text);
        openedFollowUp = std::move(followUp);
    }
    std::vector<std::string> opened;
    std::shared_ptr<CAction> openedFollowUp;
};

// Counts what the account information asks of the cloud role.
class RecordingCloud : public CloudServices {
public:
    // The answer steers what happens next in the same reply: true means that an offline file is
    // waiting and holds back the update prompt, false lets the prompt appear. The call is counted
    // either way.
    bool m_UploadNextOfflineFile(CurrentCycle&) override
    {
        ++nextUploads;
        return offlineFileWaits;
    }
    void m_UploadLocalDataFiles(CurrentCycle&) override { ++localUploads; }
    int nextUploads = 0;
    // Set by a test before the reply arrives, because the value is read while the reply is being
    // handled.
    bool offlineFileWaits = false;
    int localUploads = 0;
};

// An integration call that always reports active details, with a calling scheme chosen by the
// test. Placing it in the editor's m_integrationCall is what makes a failed request take the
// partner branch.
class PartnerCall : public IntegrationCall {
public:
    explicit PartnerCall(int32_t scheme) : m_scheme(scheme) { }
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallingScheme() const override { return m_scheme; }
    int32_t m_scheme;
};

// A follow-up that leaves a trace. It counts through a pointer into the test's own local variable,
// so it must not be run after that variable has gone out of scope; the tests therefore wait for
// the requests before the counter goes.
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

// A complete reply in which nothing calls for attention: no failure text, a matching log-in hash,
// no lock, no command and no update address. The tests change one or two keys of it, so a
// different outcome comes from those keys. The optional keys aCustomers, acctLockStyle and
// isMasterAccount are left out on purpose, since a reply must also read without them.
nlohmann::json GoodReply(const std::string& token)
{
    // The library turns a braced list into an object only when each element is a pair that starts
    // with a string. An entry with a third value or a number for its key would silently turn the
    // whole reply into an array.
    return {{"strFailed", ""},          {"acctUniqueID", "u-1"},   {"strAccountEmail", "first@example.com"},
            {"strQIRT", token},         {"strCountryCode", "GB"},  {"nTotalPlans", 3},
            {"bMustUpdate", false},     {"strUpdateURL", ""},      {"nUpdateLevel", 0},
            {"strMachineID", "m-7"},    {"strOfficeEmail", ""},    {"strAppCommand", ""},
            {"bLoginHashOK", true},     {"bIsAccountLocked", false}, {"strAccountType", "standard"},
            {"NotLoggedInId", 900},     {"strLog", ""}};
}

// Wires one editor to one local service for each test. A test prepares the editor state,
// optionally scripts the reply, calls Refresh and then compares the editor, the client and the
// recorders. The framework builds a fresh fixture for every test, but the cases of a loop inside
// one test share it and have to reset what they compare.
class AccountInfoFixture : public ::testing::Test {
protected:
    // The order matters: the service must exist to give its address, the address must be in the
    // options before the editor is built from them, and the client must be installed before it can
    // be given a dialog host.
    AccountInfoFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        editor = std::make_unique<InfoEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        host = std::make_shared<RecordingHost>();
        client->m_SetLogInDialogHost(host);
        cloud = std::make_shared<RecordingCloud>();
        editor->m_SetCloudServices(cloud);
        auto state = service.m_State();
        first = state->m_AddAccount("first@example.com", "one-secret");
        locked = state->m_AddAccount("locked@example.com", "three-secret");
        // The flag is set on the service's own record, because the fixture's member is a separate
        // object. Setting it on that member would leave the service accepting the account.
        state->m_accounts[locked.m_accountId].m_locked = true;
        // Lets the passes scheduled at start-up run now, then sets the counter back to zero.
        // Without this, a start screen asked for during start-up would be counted against the
        // test.
        editor->m_RunScheduledPasses();
        editor->startScreens = 0;
    }

    // Sends the request inside an editor event, since RefreshAccountInfo needs a cycle, and
    // returns only after the wait, so callers can compare results on the next line. By default
    // there is no follow-up and uploads count as pending.
    void Refresh(std::shared_ptr<CAction> followUp = {}, bool pendingUploads = true)
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { RefreshAccountInfo(cycle, followUp, pendingUploads); });
        WaitForRequests();
    }

    void WaitForRequests()
    {
        // The qualified name is needed. This member hides the helper of the same name, so an
        // unqualified call with these arguments would not compile.
        tarvex_test::WaitForRequests(*editor, *client);
    }

    // Puts the editor in the state of a finished log-in without sending anything: ids, a token
    // made for the account, and the remembered code in "lastloginhash", which the next request
    // sends as LastLoginHash. Tests of a bad log-in must overwrite that setting after this call,
    // not before it.
    void LoggedInAs(const Account& account)
    {
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_qirt = CreateQIRT(account.m_accountId, 0, account.m_thirdId);
        editor->m_settings.m_Set("lastloginhash", account.m_credentialCode);
    }

    // Replaces the service's own answer with the given one. It has to be called before Refresh,
    // because Refresh both sends the request and waits for its reply.
    void ScriptReply(const nlohmann::json& reply)
    {
        service.m_State()->m_Extension<AccountInfoStore>().m_nextReply = reply;
    }

    // Reads the file on disk and not the settings in memory, so it proves that they were really
    // written. If the file cannot be opened the result is an empty string, and a search in it
    // fails as an ordinary expectation.
    std::string SettingsFile() const
    {
        std::ifstream in(editor->m_GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the editor and the client because members are destroyed in reverse order:
    // the service then outlives both, and neither is left talking to a server that has gone.
    StandIn service;
    std::unique_ptr<InfoEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<RecordingCloud> cloud;
    Account first;
    Account locked;
};

TEST_F(AccountInfoFixture, TheRequestNamesInstallationDeviceVersionAndCode)
{
    LoggedInAs(first);
    editor->m_installationId = "inst-42";
    Refresh();
    auto state = service.m_State();
    const auto& store = state->m_Extension<AccountInfoStore>();
    // This must be an ASSERT: the lines below index the first request, which would be out of range
    // if none had arrived.
    ASSERT_EQ(store.m_requests.size(), 1u);
    const nlohmann::json& body = store.m_requests[0];
    EXPECT_EQ(body["MachineID"], "inst-42");
    EXPECT_EQ(body["Logout"], false);
    EXPECT_EQ(body["Platform"], "Win");
    // Compared with the editor's own text and not with a literal, so a new version number does not
    // break the test.
    EXPECT_EQ(body["AppVersion"], editor->m_GetVersionText());
    EXPECT_EQ(body["LastLoginHash"], first.m_credentialCode);
    // The token is decoded and only its account id compared, so the test does not depend on the
    // token's exact text.
    EXPECT_EQ(CheckQIRT(store.m_tokens[0]).accountId, first.m_accountId);
}

// Follows one successful reply through everything it touches. The two customers, 7 with a name and
// 8 with blank name and e-mail, both count as image styles, which gives the 2 below, while the
// blank one supplies the default style id 8.
TEST_F(AccountInfoFixture, AnOnlineReplyLogsInWritesTheSettingsAndRunsTheFollowUp)
{
    LoggedInAs(first);
    // Both flags start at the opposite of what is expected at the end, so the checks below can
    // pass only if the reply has changed them.
    editor->m_workOffline = true;
    client->m_goingOnline = true;
    service.m_State()->m_Extension<AccountInfoStore>().m_customers[first.m_accountId]
        = nlohmann::json::array({{{"nID", 7}, {"strName", "Acme"}, {"strEmail", "a@acme.test"}},
                                 {{"nID", 8}, {"strName", ""}, {"strEmail", ""}}});
    int followUps = 0;
    Refresh(std::make_shared<Marker>(followUps));
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(editor->m_workOffline);
    EXPECT_FALSE(client->m_goingOnline);
    EXPECT_FALSE(client->m_accountInfoFailed);
    EXPECT_EQ(editor->m_state->m_accountId, first.m_accountId);
    EXPECT_EQ(editor->m_state->m_tokenThirdId, first.m_thirdId);
    EXPECT_EQ(editor->m_state->m_notLoggedInId, 900);
    EXPECT_EQ(editor->m_state->m_accountInfoVersion, 1);
    EXPECT_EQ(editor->m_email, "first@example.com");
    EXPECT_EQ(client->m_accountInfo.m_uniqueAccountId, "acct-" + std::to_string(first.m_accountId));
    EXPECT_EQ(editor->m_imageStyles.size(), 2u);
    EXPECT_EQ(editor->m_state->m_defaultStyleId, 8);
    // InitialQIRT holds the token kept for later, so it is decoded here to show that it belongs to
    // the account that logged in.
    EXPECT_EQ(CheckQIRT(editor->m_settings.m_Get("InitialQIRT")).accountId, first.m_accountId);
    EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "first@example.com");
    EXPECT_EQ(editor->m_settings.m_Get("CountryCode"), "GB");
    EXPECT_EQ(editor->m_settings.m_Get("ID"), "standin-machine-1");
    EXPECT_EQ(editor->m_GetAccountLoginHashes()["first@example.com"], first.m_credentialCode);
    // The same pass wrote settings.txt, for the owner only.
    EXPECT_NE(SettingsFile().find("first@example.com"), std::string::npos);
    // The keyword struct is required here, because the function stat has the same name as the type
    // and would otherwise be found instead.
    struct stat info {};
    ASSERT_EQ(stat(editor->m_GetSettingsPath().c_str(), &info), 0);
    // The mask removes the file type bits: an ordinary file with mode 0100600 leaves 0600, which
    // is read and write for the owner and nothing for the group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // With a follow-up the start screen is left to it.
    EXPECT_EQ(editor->startScreens, 0);
}

// The first refresh raises the counter from 0 to 1. The second runs with a document open and must
// leave it at 1, so the same expected number has a different meaning each time.
TEST_F(AccountInfoFixture, WithoutAFollowUpOrPlanTheStartScreenFollows)
{
    LoggedInAs(first);
    Refresh();
    EXPECT_EQ(editor->startScreens, 1);
    editor->m_GetData()->m_documentOpen = 1;
    Refresh();
    EXPECT_EQ(editor->startScreens, 1);
}

// Nobody is logged in here, so the service answers with a token for its not-logged-in id, 900. The
// editor takes that id for the session and goes online, but the stored token is emptied: "earlier"
// is planted first to show that an old value is cleared as well.
TEST_F(AccountInfoFixture, TheNotLoggedInTokenIsNotKeptButTheEditorGoesOnline)
{
    editor->m_workOffline = true;
    editor->m_settings.m_Set("InitialQIRT", "earlier");
    Refresh();
    EXPECT_FALSE(editor->m_workOffline);
    EXPECT_EQ(editor->m_settings.m_Get("InitialQIRT"), "");
    EXPECT_EQ(editor->m_state->m_accountId, 900);
}

TEST_F(AccountInfoFixture, OfflineByChoiceOrWithoutATokenTakesTheOfflineBranch)
{
    // The word "genuine" is never sent. It tells the loop to have the service issue a token for
    // the account, while an empty string is passed on as an empty strQIRT.
    const struct {
        const char* what;
        bool byChoice;
        const char* token;
    } cases[] = {{"offline by choice", true, "genuine"}, {"no token in the reply", false, ""}};
    for (const auto& c : cases) {
        LoggedInAs(first);
        // The cases share one editor, and the first one leaves it offline, so the flags and the
        // styles are set afresh. Otherwise the second case could pass on what the first left
        // behind.
        client->m_offlineByChoice = c.byChoice;
        client->m_goingOnline = true;
        editor->m_workOffline = false;
        editor->m_imageStyles.clear();
        nlohmann::json reply = GoodReply(std::string(c.token) == "genuine" ? service.m_State()->m_IssueToken(first)
                                                                           : std::string());
        // A customer is included so that the empty style list below means something: the offline
        // branch leaves the customers unapplied, although it still takes the e-mail address.
        reply["aCustomers"] = nlohmann::json::array({{{"nID", 3}, {"strName", "X"}, {"strEmail", "x@x.test"}}});
        ScriptReply(reply);
        Refresh();
        EXPECT_TRUE(editor->m_workOffline) << c.what;
        EXPECT_FALSE(client->m_goingOnline) << c.what;
        EXPECT_TRUE(editor->m_imageStyles.empty()) << c.what;
        EXPECT_EQ(editor->m_settings.m_Get("lastemail"), "first@example.com") << c.what;
        // Refresh was called with uploads pending, so a count of 0 shows that the offline branch
        // does not start them.
        EXPECT_EQ(cloud->nextUploads, 0) << c.what;
    }
}

TEST_F(AccountInfoFixture, ABadLogInWithoutAPlanShowsTheStartScreenAndDropsTheFollowUp)
{
    // The two cases reach the same refusal by different ways. The null code for the locked account
    // leaves the correct code from LoggedInAs in place, so that only the lock can be the cause.
    const struct {
        const char* what;
        const Account* account;
        const char* code;
    } cases[] = {{"wrong code", &first, "00000000"}, {"locked account", &locked, nullptr}};
    for (const auto& c : cases) {
        LoggedInAs(*c.account);
        if (c.code)
            editor->m_settings.m_Set("lastloginhash", c.code);
        editor->startScreens = 0;
        int followUps = 0;
        Refresh(std::make_shared<Marker>(followUps));
        EXPECT_EQ(editor->m_state->m_accountId, 0) << c.what;
        EXPECT_EQ(editor->startScreens, 1) << c.what;
        // The follow-up was meant for a logged-in user, so it is dropped and not run. No log-in
        // dialog opens either, since the start screen takes its place when there is no plan to
        // protect.
        EXPECT_EQ(followUps, 0) << c.what;
        EXPECT_TRUE(host->opened.empty()) << c.what;
    }
}

// With a plan open the start screen would get in the way of the work, so a log-in dialog is asked
// for and the plan stays. The follow-up is handed to that dialog unrun, so that it can wait for
// the next log-in.
TEST_F(AccountInfoFixture, ABadLogInWithAPlanOpenAsksToLogInOverThePlan)
{
    LoggedInAs(first);
    editor->m_settings.m_Set("lastloginhash", "00000000");
    // LoggedInAs does not write this setting, and the dialog is expected to be filled in with it.
    editor->m_settings.m_Set("lastemail", "first@example.com");
    editor->m_GetData()->m_documentOpen = 1;
    int followUps = 0;
    auto followUp = std::make_shared<Marker>(followUps);
    Refresh(followUp);
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    EXPECT_TRUE(editor->m_IsPlanOpen());
    EXPECT_EQ(editor->startScreens, 0);
    ASSERT_EQ(host->opened.size(), 1u);
    EXPECT_EQ(host->opened[0], "first@example.com|AttemptLogin|Your log-in was not accepted. Please log in again.");
    EXPECT_EQ(host->openedFollowUp, followUp);
    EXPECT_EQ(followUps, 0);
}

// Every reply that does not read: logged, nothing applied, the settings and
// ids as they were, and the waiting follow-up still runs.
TEST_F(AccountInfoFixture, AReplyThatDoesNotReadChangesNothingAndEndsTheWait)
{
    // The token is one that the service issued, so that in each case the damaged part of the
    // reply, and not its token, is the reason for the refusal.
    const std::string token = service.m_State()->m_IssueToken(first);
    std::vector<std::pair<std::string, nlohmann::json>> cases;
    // Each of these 16 required keys gives two cases, one with the key missing and one with an
    // array in its place. With the 10 added further down that makes 42 replies.
    for (const char* key : {"acctUniqueID", "strAccountEmail", "strQIRT", "strCountryCode", "nTotalPlans",
                            "bMustUpdate", "strUpdateURL", "nUpdateLevel", "strMachineID", "strOfficeEmail",
                            "strAppCommand", "bLoginHashOK", "bIsAccountLocked", "strAccountType", "NotLoggedInId",
                            "strLog"}) {
        nlohmann::json reply = GoodReply(token);
        reply.erase(key);
        cases.emplace_back(std::string("without ") + key, reply);
        // Assigning through the key puts the erased entry back, now with the wrong type. The case
        // stored just before is not affected, because the list holds its own copy of the reply.
        reply[key] = nlohmann::json::array();
        cases.emplace_back(std::string("array for ") + key, reply);
    }
    // Builds a good reply with a single key replaced, or added if GoodReply does not have it, as
    // with acctLockStyle and aCustomers.
    auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json reply = GoodReply(token);
        reply[key] = std::move(value);
        return reply;
    };
    cases.emplace_back("text for a number", with("nTotalPlans", "3"));
    // The conversion goes one way only: a number is refused where a flag belongs, while
    // NumbersAndFlagsReadAsTheyMay shows that a flag is accepted where a number belongs.
    cases.emplace_back("number for a flag", with("bLoginHashOK", 1));
    // An optional key may be absent, but once it is present with the wrong type the whole reply is
    // refused.
    cases.emplace_back("text lock style", with("acctLockStyle", "2"));
    cases.emplace_back("number master flag", with("isMasterAccount", 1));
    cases.emplace_back("customers an object", with("aCustomers", nlohmann::json::object()));
    cases.emplace_back("customer without an id",
                       with("aCustomers", nlohmann::json::array({{{"strName", "A"}, {"strEmail", ""}}})));
    cases.emplace_back("customer a number", with("aCustomers", nlohmann::json::array({5})));
    // The last three replies are valid JSON but not objects, so the reader has to check the outer
    // type before it looks up any key.
    cases.emplace_back("an array", nlohmann::json::array({1, 2}));
    cases.emplace_back("a text", "hello");
    cases.emplace_back("null", nullptr);
    for (const auto& [what, reply] : cases) {
        // These values appear in no reply, so finding them afterwards proves that nothing was
        // applied, not even the fields that come before the damaged one.
        editor->m_state->m_accountId = 55;
        editor->m_settings.m_Set("InitialQIRT", "before");
        editor->m_settings.m_Set("ID", "id-before");
        editor->m_installationId = "id-before";
        // Emptied for each case, so that the line searched for below must come from this reply and
        // not from an earlier one.
        editor->m_ClearLog();
        ScriptReply(reply);
        int followUps = 0;
        Refresh(std::make_shared<Marker>(followUps));
        EXPECT_EQ(followUps, 1) << what;
        EXPECT_TRUE(client->m_accountInfoFailed) << what;
        EXPECT_EQ(editor->m_state->m_accountId, 55) << what;
        EXPECT_EQ(editor->m_settings.m_Get("InitialQIRT"), "before") << what;
        EXPECT_EQ(editor->m_settings.m_Get("ID"), "id-before") << what;
        EXPECT_EQ(editor->m_installationId, "id-before") << what;
        EXPECT_NE(editor->m_GetLogText().find("getAccountInfoResult - JSON failed: "), std::string::npos) << what;
    }
}

// Calls the reader directly, without a request, to fix its conversion rules. True becomes 1, 1e300
// and 18446744073709551615 are both held at the 32-bit maximum 2147483647, -12.7 is cut towards
// zero to -12 and not rounded to -13, and null for a flag reads as false.
TEST_F(AccountInfoFixture, NumbersAndFlagsReadAsTheyMay)
{
    const std::string token = service.m_State()->m_IssueToken(first);
    nlohmann::json reply = GoodReply(token);
    reply["nTotalPlans"] = true;
    reply["nUpdateLevel"] = 1e300;
    reply["NotLoggedInId"] = -12.7;
    reply["acctLockStyle"] = 18446744073709551615ull;
    reply["isMasterAccount"] = nullptr;
    AccountInfoReply read;
    std::string problem;
    ASSERT_TRUE(ReadAccountInfoReply(reply, read, problem)) << problem;
    EXPECT_EQ(read.m_info.m_totalPlans, 1);
    EXPECT_EQ(read.m_info.m_updateLevel, 2147483647);
    EXPECT_EQ(read.m_notLoggedInId, -12);
    EXPECT_EQ(read.m_info.m_lockStyle, 2147483647);
    EXPECT_FALSE(read.m_info.m_isMasterAccount);
    // A reply without aCustomers reads as an empty list and not as a failure.
    EXPECT_TRUE(read.m_info.m_customers.empty());
}

// One added character makes a genuine token fail its check. The ids, which LoggedInAs had set,
// must then fall to 0, while the text itself is stored unchanged in InitialQIRT.
TEST_F(AccountInfoFixture, ARejectedTokenGivesNoIdsButStaysStored)
{
    LoggedInAs(first);
    const std::string forged = CreateQIRT(first.m_accountId, 0, first.m_thirdId) + "1";
    // Makes sure that the altered token still consists of acceptable characters. The refusal then
    // comes from the token check itself and not from this simpler test of its form.
    ASSERT_TRUE(IsPathSafeQIRT(forged));
    ScriptReply(GoodReply(forged));
    Refresh();
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    EXPECT_EQ(editor->m_state->m_tokenThirdId, 0);
    EXPECT_EQ(editor->m_settings.m_Get("InitialQIRT"), forged);
}

// The default style id is the id of the first customer whose name and e-mail are both blank, or 0
// if there is none. In the last case only the e-mail is blank, which is not enough. The id goes
// only into formats that are still 0, so the 2D value is filled while the 3D value keeps its 4.
TEST_F(AccountInfoFixture, TheDefaultStyleIdFillsUnsetImageFormats)
{
    const struct {
        const char* what;
        nlohmann::json customers;
        int32_t defaultId;
        int32_t save2d; // with 0 before
        int32_t save3d; // with 4 before
    } cases[] = {
        {"none", nlohmann::json::array(), 0, 0, 4},
        {"one blank", nlohmann::json::array({{{"nID", 5}, {"strName", "A"}, {"strEmail", "a@x"}},
                                             {{"nID", 6}, {"strName", ""}, {"strEmail", ""}}}),
         6, 6, 4},
        {"two blanks, the first wins", nlohmann::json::array({{{"nID", 9}, {"strName", ""}, {"strEmail", ""}},
                                                              {{"nID", 6}, {"strName", ""}, {"strEmail", ""}}}),
         9, 9, 4},
        {"no blank", nlohmann::json::array({{{"nID", 5}, {"strName", "A"}, {"strEmail", ""}}}), 0, 0, 4},
    };
    for (const auto& c : cases) {
        auto& settings = *editor->m_state->m_imageSettings;
        // Reset for each case, because an id filled in by an earlier one would no longer be 0 and
        // would therefore be kept.
        settings.m_save2D.m_currentCustomerAndStyleId = 0;
        settings.m_save3D.m_currentCustomerAndStyleId = 4;
        nlohmann::json reply = GoodReply(service.m_State()->m_IssueToken(first));
        reply["aCustomers"] = c.customers;
        ScriptReply(reply);
        Refresh();
        EXPECT_EQ(editor->m_state->m_defaultStyleId, c.defaultId) << c.what;
        EXPECT_EQ(settings.m_save2D.m_currentCustomerAndStyleId, c.save2d) << c.what;
        EXPECT_EQ(settings.m_save3D.m_currentCustomerAndStyleId, c.save3d) << c.what;
        // Customers with blank entries are counted too: the second case has one named and one
        // blank customer and gives 2 styles.
        EXPECT_EQ(editor->m_imageStyles.size(), c.customers.size()) << c.what;
    }
}

// A text in strFailed is enough to mark the request as failed, so the reply needs no other key.
// The log-in and the stored token stay as they were, but the follow-up still runs, since something
// may be waiting for it.
TEST_F(AccountInfoFixture, AFailedRequestWithoutAPartnerCallOnlyEndsTheWait)
{
    LoggedInAs(first);
    editor->m_settings.m_Set("InitialQIRT", "before");
    ScriptReply({{"strFailed", "Service unavailable"}});
    int followUps = 0;
    Refresh(std::make_shared<Marker>(followUps));
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(client->m_accountInfoFailed);
    EXPECT_EQ(editor->m_state->m_accountId, first.m_accountId);
    EXPECT_EQ(editor->m_settings.m_Get("InitialQIRT"), "before");
}

// An active partner call turns the same failure into a switch to offline work. The follow-up still
// runs, and the installation id, its setting and the e-mail address must survive, so that the
// installation is still recognised when the service answers again.
TEST_F(AccountInfoFixture, AFailedRequestWithAnActivePartnerCallGoesOfflineKeepingTheSettings)
{
    const struct {
        int32_t scheme;
        int32_t accountAfter;
    } cases[] = {{2, 0}, {3, 0}};
    for (const auto& c : cases) {
        LoggedInAs(first);
        const int32_t before = first.m_accountId;
        editor->m_integrationCall = std::make_unique<PartnerCall>(c.scheme);
        // The case before has left the editor offline, so it is put back online for the change to
        // be seen again.
        editor->m_workOffline = false;
        editor->m_installationId = "inst-1";
        editor->m_settings.m_Set("ID", "inst-1");
        editor->m_email = "first@example.com";
        ScriptReply({{"strFailed", "Service unavailable"}});
        int followUps = 0;
        Refresh(std::make_shared<Marker>(followUps));
        EXPECT_EQ(followUps, 1) << c.scheme;
        EXPECT_TRUE(editor->m_workOffline) << c.scheme;
        EXPECT_EQ(editor->m_state->m_accountId, c.scheme == 3 ? before : 0) << c.scheme;
        // Not wiped by the failure.
        EXPECT_EQ(editor->m_installationId, "inst-1") << c.scheme;
        EXPECT_EQ(editor->m_settings.m_Get("ID"), "inst-1") << c.scheme;
        EXPECT_EQ(editor->m_email, "first@example.com") << c.scheme;
    }
}

// Here the partner call is still waiting as text and is not yet active. The outcome differs from
// that of an active call: the follow-up is dropped, and the account id goes to 0.
TEST_F(AccountInfoFixture, AFailedRequestWithAPendingPartnerCallDropsTheFollowUp)
{
    LoggedInAs(first);
    editor->m_pendingCallText = "partner call";
    ScriptReply({{"strFailed", "Service unavailable"}});
    int followUps = 0;
    Refresh(std::make_shared<Marker>(followUps));
    EXPECT_EQ(followUps, 0);
    EXPECT_EQ(editor->m_state->m_accountId, 0);
}

// Uses an editor of its own whose settings hold no service address, so the request cannot succeed.
// A caller that waits on the follow-up must still be released, with the failure noted on the
// client.
TEST_F(AccountInfoFixture, WithoutAServiceTheFollowUpStillRuns)
{
    HeadlessOptions options;
    InfoEditor offline(options);
    auto other = InstallApiClient(offline, &ApiRequestsAsyncCpprest::m_Make);
    int followUps = 0;
    offline.m_RefreshAccountInfo(std::make_shared<Marker>(followUps));
    // Runs the editor's passes by hand until the follow-up has run, at most 50 times with 20 ms
    // between, so a follow-up that never comes fails the test after about a second and does not
    // hang it.
    for (int i = 0; i < 50 && followUps == 0; ++i) {
        offline.m_RunScheduledPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(other->m_accountInfoFailed);
}

// The other tests call RefreshAccountInfo with a cycle. This one goes through the editor's own
// method, which takes none, so the scheduled passes are run before the wait.
TEST_F(AccountInfoFixture, TheEditorsRefreshAsksTheService)
{
    LoggedInAs(first);
    int followUps = 0;
    editor->m_RefreshAccountInfo(std::make_shared<Marker>(followUps));
    editor->m_RunScheduledPasses();
    WaitForRequests();
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(service.m_State()->m_Extension<AccountInfoStore>().m_requests.size(), 1u);
    EXPECT_EQ(editor->m_email, "first@example.com");
}

// Uploads start only if they are pending and the reply has no command. The update prompt shares
// the same reply and gives way only when an offline file is really waiting, which is the first
// case; in the others it appears at once.
TEST_F(AccountInfoFixture, PendingUploadsStartAfterAnOnlineReplyWithoutACommand)
{
    const struct {
        const char* what;
        bool pending;
        const char* command;
        bool fileWaits;
        int nextUploads;
        bool updatePrompt;
    } cases[] = {
        {"pending, a file waits", true, "", true, 1, false},
        {"pending, nothing waits", true, "", false, 1, true},
        {"not pending", false, "", true, 0, true},
        {"a command", true, "Delete-Local-Data", true, 0, true},
    };
    for (const auto& c : cases) {
        LoggedInAs(first);
        cloud->nextUploads = 0;
        cloud->offlineFileWaits = c.fileWaits;
        nlohmann::json reply = GoodReply(service.m_State()->m_IssueToken(first));
        reply["strAppCommand"] = c.command;
        reply["strUpdateURL"] = "https://downloads.example.com/tarvex.deb";
        ScriptReply(reply);
        Refresh({}, c.pending);
        EXPECT_EQ(cloud->nextUploads, c.nextUploads) << c.what;
        EXPECT_EQ(editor->m_ShownAlert() != nullptr, c.updatePrompt) << c.what;
        // Answering No removes the prompt, so the next case does not find it still standing.
        if (editor->m_ShownAlert())
            editor->m_AnswerAlert(false);
    }
}

// An address leads to a prompt only if it is https, has a host and contains no blank. Any other is
// dropped without a message, even when the update is forced. Kind 0 goes with the text that offers
// only OK, kind 2 with the question that can be declined.
TEST_F(AccountInfoFixture, UpdatePrompts)
{
    const struct {
        const char* what;
        bool must;
        const char* url;
        bool shown;
        int32_t kind;
        const char* text;
    } cases[] = {
        {"forced", true, "https://downloads.example.com/new", true, 0,
         "A new version of Tarvex is ready to install.\r\n\r\nPlease click 'OK' to download the new version."},
        {"optional", false, "https://downloads.example.com/new", true, 2,
         "A new version of Tarvex is ready to install.\r\n\r\nWould you like to do this now?"},
        {"plain http", false, "http://downloads.example.com/new", false, 0, ""},
        {"forced, a file address", true, "file:///etc/passwd", false, 0, ""},
        {"no host", false, "https:///x", false, 0, ""},
        {"a blank inside", false, "https://a.example.com/x y", false, 0, ""},
    };
    for (const auto& c : cases) {
        LoggedInAs(first);
        nlohmann::json reply = GoodReply(service.m_State()->m_IssueToken(first));
        reply["bMustUpdate"] = c.must;
        reply["strUpdateURL"] = c.url;
        ScriptReply(reply);
        Refresh();
        const auto* alert = editor->m_ShownAlert();
        ASSERT_EQ(alert != nullptr, c.shown) << c.what;
        // Checked before the prompt is answered, so it shows that the address is never opened just
        // because the reply named it.
        EXPECT_TRUE(editor->m_openedUrls.empty()) << c.what;
        if (!alert)
            continue;
        EXPECT_EQ(alert->m_kind, c.kind) << c.what;
        EXPECT_EQ(alert->m_text, c.text) << c.what;
        editor->m_AnswerAlert(false);
    }
    // Every prompt above was answered with false, the forced one included, and none of them may
    // lead to a quit.
    EXPECT_EQ(editor->m_quitRequests, 0);
}

// The quit stops the editor's passes, so each kind of prompt has its own
// editor.
class UpdateAnswerFixture : public AccountInfoFixture {
protected:
    // Returns void because ASSERT_NE leaves the function with a plain return. That return ends
    // only this helper, which is enough here since both tests consist of nothing but the call.
    void AnswerUpdate(bool must)
    {
        LoggedInAs(first);
        nlohmann::json reply = GoodReply(service.m_State()->m_IssueToken(first));
        reply["bMustUpdate"] = must;
        reply["strUpdateURL"] = "https://downloads.example.com/new";
        ScriptReply(reply);
        Refresh();
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        editor->m_AnswerAlert(true);
        editor->m_RunScheduledPasses();
        EXPECT_EQ(editor->m_openedUrls, std::vector<std::string>{"https://downloads.example.com/new"});
        EXPECT_EQ(editor->m_quitRequests, 1);
    }
};

TEST_F(UpdateAnswerFixture, OkToAForcedUpdateOpensTheAddressAndQuits) { AnswerUpdate(true); }

TEST_F(UpdateAnswerFixture, YesToAnOptionalUpdateOpensTheAddressAndQuits) { AnswerUpdate(false); }

class AppCommandFixture : public AccountInfoFixture {
protected:
    // The folder is created first because a file stream does not create missing folders. The
    // stream is a temporary, so the file is written and closed by the end of the statement, before
    // any command is sent.
    void Write(const std::string& folder, const std::string& name)
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << "x";
    }
    bool Exists(const std::string& folder, const std::string& name)
    {
        return std::filesystem::exists(folder + "/" + name);
    }
    // Delivers the command the way the service would, inside a good reply for a logged-in account,
    // and returns after the reply has been handled.
    void Send(const std::string& command)
    {
        LoggedInAs(first);
        nlohmann::json reply = GoodReply(service.m_State()->m_IssueToken(first));
        reply["strAppCommand"] = command;
        ScriptReply(reply);
        Refresh();
    }
};

// The command is matched with its exact case: the first spelling raises the count to 1 and the
// second must leave it there.
TEST_F(AppCommandFixture, TheUploadCommandGoesToTheCloudRoleWhichAsks)
{
    Send("upload-local-data");
    EXPECT_EQ(cloud->localUploads, 1);
    Send("Upload-Local-Data");
    EXPECT_EQ(cloud->localUploads, 1);
}

// Runs the command twice over the same set of files, answered No and then Yes. After No everything
// must still be there. After Yes the error log, the auto-save of another plan and both kinds of
// backup are gone, while offline plans, recorded calls and the open plan's auto-save remain.
TEST_F(AppCommandFixture, TheDeleteCommandAsksAndKeepsWhatIsNotYetSafe)
{
    const std::string data = editor->m_GetDataFolder();
    const std::string offline = editor->m_GetOfflineFolder();
    // The same id appears in the openFamily file name. That match is what tells the open plan's
    // auto-save from the other one, which differs only in its id.
    editor->m_GetData()->m_planGUID = "0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1b";
    editor->m_GetData()->m_documentOpen = 1;
    const std::string openFamily = "autosave-0-0-0-1-0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1b.autosave";
    // No comes first, so its checks see the full set. The files are written again for each answer,
    // so neither round depends on what the other left.
    for (const bool yes : {false, true}) {
        for (const char* name : {"ApiCallsMade.json", "image_preview.png", "errorlog.txt",
                                 "autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave",
                                 "20260301-x.autosave-backup"})
            Write(data, name);
        Write(data, openFamily);
        Write(data + "/apicalls", "1.apicall");
        Write(offline, "20260301 - 1 High St.offline-json");
        Write(offline, "20260201 - 1 High St.offline-json-backup");
        Send("delete-local-data");
        const auto* alert = editor->m_ShownAlert();
        ASSERT_NE(alert, nullptr) << yes;
        EXPECT_EQ(alert->m_kind, 2) << yes;
        EXPECT_NE(alert->m_text.find("Offline plans not yet uploaded and the open plan's auto-save files are kept."),
                  std::string::npos);
        editor->m_AnswerAlert(yes);
        editor->m_RunScheduledPasses();
        EXPECT_TRUE(Exists(data, "ApiCallsMade.json")) << yes;
        EXPECT_TRUE(Exists(data, "image_preview.png")) << yes;
        EXPECT_TRUE(Exists(data, openFamily)) << yes;
        EXPECT_TRUE(Exists(data + "/apicalls", "1.apicall")) << yes;
        EXPECT_TRUE(Exists(offline, "20260301 - 1 High St.offline-json")) << yes;
        // The expectation follows the answer: with No, !yes is true and the file must exist; with
        // Yes it is false and the file must be gone.
        EXPECT_EQ(Exists(data, "errorlog.txt"), !yes) << yes;
        EXPECT_EQ(Exists(data, "autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave"), !yes) << yes;
        EXPECT_EQ(Exists(data, "20260301-x.autosave-backup"), !yes) << yes;
        EXPECT_EQ(Exists(offline, "20260201 - 1 High St.offline-json-backup"), !yes) << yes;
    }
}

TEST_F(AppCommandFixture, AnotherSpellingOfTheDeleteCommandDoesNothing)
{
    Write(editor->m_GetDataFolder(), "errorlog.txt");
    Send("Delete-Local-Data");
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    EXPECT_TRUE(Exists(editor->m_GetDataFolder(), "errorlog.txt"));
}

} // namespace AccountInfoTest
