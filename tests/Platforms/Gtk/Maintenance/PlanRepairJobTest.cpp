// The plan repair job on the headless editor against the stand-in service
// over real HTTP, on the editor's manual clock: the search, the download,
// the save back and the waits between, and every way the loop ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/Maintenance/PlanRepairJob.h"
#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/Find9462Routes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"

namespace PlanRepairJobTest {

using namespace Tarvex::editor;
using namespace Tarvex::gtk;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

constexpr const char* kKey = "standin-app-key-7d1f";

// Swallows preview requests, so a repaired plan leads to no preview work that a test would have to
// wait for.
class NoPreviews : public ExportServices {
public:
    void m_RequestPreviews(CurrentCycle& /*cycle*/, bool /*lowered*/) override { }
};

// Only the GUID differs from the shared two-room plan. The same text serves as a stored plan at
// the service and as a plan the user has open.
std::string PlanText(const std::string& guid)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["planGUID"] = guid;
    return plan.dump();
}

// An editor with the request layer and the stand-in; the ids of the
// maintainer's own session set.
struct Rig {
    explicit Rig(bool withKey = true)
    {
        // The options are complete before the editor is built from them; the services are
        // installed on the finished editor afterwards.
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        if (withKey)
            options.settings.m_SetValue("AppApiKey", kKey);
        // Must stay above the 400 ms by which one test delays a download, or that reply would
        // count as a timeout.
        options.settings.m_SetValue("RequestTimeoutCapMs", "1500");
        editor = std::make_unique<HeadlessEditor>(options);
        api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        cloud::InstallCloudPlans(*editor);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        editor->m_SetExportServices(std::make_shared<NoPreviews>());
        {
            // The state handle lives in this block alone, so it is released before the editor
            // sends a request.
            auto state = service.m_State();
            first = state->m_AddAccount("first@example.com", "one").m_accountId;
            second = state->m_AddAccount("second@example.com", "two").m_accountId;
            maintainer = state->m_AddAccount("maintainer@example.com", "three").m_accountId;
        }
        // The ids the maintainer's own session holds; the job puts them back.
        editor->m_state->m_accountId = maintainer;
        // Matches none of the plan ids marked in the tests, so a job that left its own plan id or
        // a zero behind is noticed.
        editor->m_state->m_currentPlanId = 77;
    }

    void Mark(int32_t planId, int32_t accountId, const std::string& text)
    {
        // Marked plans are handed out in the order of these calls. Marking one plan several times
        // makes the service offer it that many times.
        auto state = service.m_State();
        Plans9462::Mark(*state, planId, accountId, text);
    }

    void Start()
    {
        // This queues the job and asks for a pass; the job's work is done in the passes that
        // Settle runs.
        editor->m_QueueActionWithSource(MakePlanRepairJob(), "CQVRPCApp::m_Start-fix9462Plans");
        editor->m_WakeUp();
    }

    // Runs passes, answering and noting alerts, until the requests are
    // answered and their results have run.
    void Settle()
    {
        // The limit is in real time, since the manual clock stands still here. A request that
        // hangs thus ends as a test failure and not as an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int quiet = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            editor->m_RunScheduledPasses();
            while (editor->m_ShownAlert()) {
                // The text is noted before the answer, because an answered alert is no longer the
                // shown one. The loop goes on in case answering one alert brings up the next.
                alerts.push_back(editor->m_ShownAlert()->m_text);
                editor->m_AnswerAlert();
            }
            const auto& requests = api::FindApiClient(*editor)->m_GetApiRequests();
            const bool idle = requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()
                              && !editor->m_IsPassScheduled();
            // Five idle looks in a row are needed, about 40 ms, and one busy look starts the count
            // again. A short gap between a reply arriving and the pass that handles it is
            // therefore not taken for the end.
            quiet = idle ? quiet + 1 : 0;
            if (quiet >= 5)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "requests still running";
    }

    // Moves the manual clock on and lets what the timers start finish.
    void Advance(uint32_t ms)
    {
        // Settling leaves the clock where it is, so a wait the job sets while settling counts from
        // this new time.
        editor->m_AdvanceClock(ms);
        Settle();
    }

    // Counts since the Rig was built, including requests answered by a script, so later checks
    // compare against an earlier count.
    size_t Searches() const { return service.m_RecordedTo(Host::Api, "/Find9462Plan").size(); }
    size_t Downloads() const { return service.m_RecordedTo(Host::Api, "/PlanData").size(); }
    std::vector<std::pair<nlohmann::json, int32_t>> Received()
    {
        // Holds the saves that reached the service's own route, as the posted body and the plan
        // id. A save answered by a scripted failure does not show up here.
        return service.m_State()->m_Extension<ReceivedPlans>().m_received;
    }

    // The centred message on top ("" without one).
    std::string Message() const
    {
        // A top dialog of another type gives null here too, so it reads as no message.
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }
    // The message without its leading "HH:MM:SS", which must be there.
    std::string MessageAfterTime() const
    {
        const std::string text = Message();
        EXPECT_TRUE(std::regex_search(text, std::regex("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] "))) << text;
        // The time takes eight characters and the space one: "12:34:56 Fixed plan 9001" becomes
        // "Fixed plan 9001". A shorter text comes back whole, since substr would throw when the
        // start lies past the end.
        return text.size() >= 9 ? text.substr(9) : text;
    }

    bool PlanOpen() const { return editor->m_GetData() && editor->m_GetData()->m_documentOpen != 0; }

    void ExpectIdsPutBack() const
    {
        EXPECT_EQ(editor->m_state->m_accountId, maintainer);
        EXPECT_EQ(editor->m_state->m_currentPlanId, 77);
    }

    // The next search starts exactly after the wait.
    void ExpectNextSearchAfter(uint32_t ms)
    {
        // Call this straight after settling, with the clock unmoved since the job set its wait.
        // For 10000 the clock goes on by 9999 with no search allowed, then by 1 with exactly one,
        // so a second timer would show as well. What follows that search has also settled on
        // return.
        const size_t before = Searches();
        Advance(ms - 1);
        EXPECT_EQ(Searches(), before) << "searched before " << ms << " ms";
        Advance(1);
        EXPECT_EQ(Searches(), before + 1) << "no search after " << ms << " ms";
    }

    // No search however long one waits.
    void ExpectNoMoreSearches()
    {
        // Thirty seconds in all, three times the longest wait the job announces. Settling after
        // each step lets a timer started by an earlier step come to light.
        const size_t before = Searches();
        for (int i = 0; i < 3; ++i)
            Advance(10000);
        EXPECT_EQ(Searches(), before);
    }

    // Declared before the editor so that it is destroyed after it: members go in reverse order,
    // and the editor must not outlive the service it talks to.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::vector<std::string> alerts;
    int32_t first = 0;
    int32_t second = 0;
    int32_t maintainer = 0;
};

// GoogleTest builds a new fixture for each test, so accounts, marks, scripts and counts start
// afresh.
class RepairFixture : public ::testing::Test, public Rig { };

TEST_F(RepairFixture, WithNoPlanLeftItSaysSoAndSearchesAgainTenSecondsLater)
{
    Start();
    Settle();
    EXPECT_EQ(Searches(), 1u);
    EXPECT_EQ(MessageAfterTime(), "No 9.4.6.2 plans left to fix, will check again in 10 seconds");
    // The search takes no arguments, and its body is the JSON literal null.
    EXPECT_EQ(service.m_RecordedTo(Host::Api, "/Find9462Plan").front().m_request.m_body, "null");
    ExpectNextSearchAfter(10000);
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RepairFixture, RepairsThePlansOfTwoAccountsEachUnderItsOwnAccount)
{
    Mark(9001, first, PlanText("9a000000-0000-4000-8000-000000009001"));
    Mark(9002, second, PlanText("9a000000-0000-4000-8000-000000009002"));
    Start();
    Settle();

    const struct {
        int32_t planId;
        int32_t accountId;
    } plans[] = {{9001, first}, {9002, second}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(plans[i].planId);
        // The first plan is finished within the Settle above. The next waits for the search 100 ms
        // after a fix, which is why round i expects i + 1 downloads and saves.
        if (i > 0)
            ExpectNextSearchAfter(100);
        // The download: the configured key, the plan id as a number, the
        // token of the plan's account.
        const auto requests = service.m_State()->m_Extension<PlanStore>().m_planDataRequests;
        ASSERT_EQ(requests.size(), i + 1);
        const nlohmann::json& body = requests[i].first;
        EXPECT_EQ(body.at("ApiKey"), kKey);
        ASSERT_TRUE(body.at("PlanId").is_number_integer());
        EXPECT_EQ(body.at("PlanId").get<int32_t>(), plans[i].planId);
        // The account is read from the token itself, which shows that the job signed in as the
        // plan's owner and not as the maintainer.
        EXPECT_EQ(CheckQIRT(requests[i].second).accountId, plans[i].accountId);
        EXPECT_EQ(CheckQIRT(requests[i].second).planId, plans[i].planId);
        // The save back, for the same account and plan.
        const auto received = Received();
        ASSERT_EQ(received.size(), i + 1);
        EXPECT_EQ(received[i].second, plans[i].planId);
        // The plan comes down as JSON text but goes back as XML.
        const std::string xml = received[i].first.at("PlanXML").get<std::string>();
        EXPECT_NE(xml.find("<qvrfile>"), std::string::npos);
        // The log travels with the save, so the configured key must not appear in it.
        EXPECT_EQ(received[i].first.at("log").get<std::string>().find(kKey), std::string::npos);
        {
            auto state = service.m_State();
            const StoredPlan& stored = state->m_Extension<PlanStore>().m_plans.at(plans[i].planId);
            EXPECT_EQ(stored.m_accountId, plans[i].accountId);
            EXPECT_EQ(stored.m_text, xml);
        }
        EXPECT_EQ(MessageAfterTime(), "Fixed plan " + std::to_string(plans[i].planId) + ", will check again in 100 ms");
        EXPECT_FALSE(PlanOpen());
        ExpectIdsPutBack();
    }
    ExpectNextSearchAfter(100);
    EXPECT_EQ(MessageAfterTime(), "No 9.4.6.2 plans left to fix, will check again in 10 seconds");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RepairFixture, AnAccountRefreshDuringTheDownloadDoesNotRedirectTheSave)
{
    const std::string text = PlanText("9a000000-0000-4000-8000-000000009051");
    Mark(9051, first, text);
    service.m_Script(Host::Api, PathPattern::Exact("/PlanData"),
                     {ScriptedReply::Json(200, {{"bAllowEPC", true}, {"strData", text}})
                          .m_After(std::chrono::milliseconds(400))},
                     ScriptEnd::ToRoutes);
    Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Settle would not return until the delayed reply had been handled. This loop stops as soon as
    // the service has recorded the download, while the answer is still outstanding.
    while (Downloads() == 0 && std::chrono::steady_clock::now() < deadline) {
        editor->m_RunScheduledPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(Downloads(), 1u);
    // The program's own account refresh answers meanwhile: no one logged in.
    editor->m_state->m_accountId = 0;
    editor->m_state->m_currentPlanId = 0;
    Settle();
    ASSERT_EQ(Received().size(), 1u);
    // The session's ids were both 0 when the reply came, so the save must take its plan and
    // account from the search result.
    EXPECT_EQ(Received()[0].second, 9051);
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_plans.at(9051).m_accountId, first);
    EXPECT_EQ(MessageAfterTime(), "Fixed plan 9051, will check again in 100 ms");
}

TEST_F(RepairFixture, ADownloadThatDoesNotOpenEndsTheJobWithItsAlert)
{
    const struct {
        const char* name;
        std::function<void(Rig&)> arrange;
    } cases[] = {
        {"unreadable plan text", [](Rig& f) { f.Mark(9101, f.first, "not a plan at all"); }},
        {"reply without a plan",
         [](Rig& f) {
             f.Mark(9102, f.first, PlanText("9a000000-0000-4000-8000-000000009102"));
             f.service.m_Script(Host::Api, PathPattern::Exact("/PlanData"), {ScriptedReply::Json(200, {{"x", 1}})});
         }},
        {"server error",
         [](Rig& f) {
             f.Mark(9103, f.first, PlanText("9a000000-0000-4000-8000-000000009103"));
             f.service.m_Script(Host::Api, PathPattern::Exact("/PlanData"), {ScriptedReply::Status(500)});
         }},
        {"plan of another account (404)",
         [](Rig& f) {
             f.Mark(9104, f.first, PlanText("9a000000-0000-4000-8000-000000009104"));
             // The mark still names the first account while the store now names the second, so the
             // job asks with the wrong account's token and gets the 404.
             f.service.m_State()->m_Extension<PlanStore>().m_plans[9104].m_accountId = f.second;
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row ends its job, so it needs an editor and service of its own. The inherited Rig
        // stays unused.
        Rig fixture;
        row.arrange(fixture);
        fixture.Start();
        fixture.Settle();
        EXPECT_EQ(fixture.Downloads(), 1u);
        // Looks for the text among all alerts, as opening a bad plan may raise others besides.
        EXPECT_NE(std::find(fixture.alerts.begin(), fixture.alerts.end(), PlanRepairTexts::kDownloadFailed),
                  fixture.alerts.end());
        EXPECT_TRUE(fixture.Received().empty());
        fixture.ExpectIdsPutBack();
        fixture.ExpectNoMoreSearches();
    }
}

TEST_F(RepairFixture, AFailedSaveBacksOffAndTheJobGivesUpAfterThreeFailuresOfOnePlan)
{
    // The service hands the unmended plan out again each time.
    for (int i = 0; i < 3; ++i)
        Mark(9201, first, PlanText("9a000000-0000-4000-8000-000000009201"));
    // No ToRoutes here, unlike in the other save test: the refusal has to hold for all three
    // attempts.
    service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {ScriptedReply::Status(500)});
    Start();
    Settle();
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        // The first failure falls within the Settle above, the second comes at 10 seconds and the
        // third at 20.
        if (failure > 1)
            ExpectNextSearchAfter(10000);
        EXPECT_TRUE(Received().empty());
        EXPECT_FALSE(PlanOpen());
        ExpectIdsPutBack();
        // After the third failure the job ends with an alert in place of another wait, so the
        // message is checked for the first two alone.
        if (failure < 3) {
            EXPECT_EQ(MessageAfterTime(), "Could not fix plan 9201, will check again in 10 seconds");
            EXPECT_TRUE(alerts.empty());
        }
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], std::string(PlanRepairTexts::kGaveUp) + "9201");
    ExpectNoMoreSearches();
}

TEST_F(RepairFixture, EveryReplyButARealSuccessIsAFailedSave)
{
    // Three of the five rows answer with status 200, so the status alone must not count as a saved
    // plan.
    const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        {"server error", ScriptedReply::Status(500)},
        {"refused token", ScriptedReply::Status(401, R"({"Message":"Unauthorized"})")},
        {"strFailed", ScriptedReply::Json(200, {{"strFailed", "database busy"}})},
        {"no new token", ScriptedReply::Json(200, {{"strFailed", ""}})},
        {"HTML page", ScriptedReply::Status(200, "<html>maintenance</html>", "text/html")},
    };
    // One plan for each row, 9301 to 9305. Failing a single plan again and again would end the job
    // at the third row. The four digits complete the GUID's last group of twelve.
    for (int32_t planId = 9301; planId <= 9300 + static_cast<int32_t>(std::size(cases)); ++planId)
        Mark(planId, first, PlanText("9a000000-0000-4000-8000-00000000" + std::to_string(planId)));
    Start();
    int32_t planId = 9300;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ++planId;
        // Scripted before the pass that sends this row's save; each script covers one reply.
        service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {row.reply}, ScriptEnd::ToRoutes);
        if (planId == 9301)
            Settle();
        else
            Advance(10000);
        EXPECT_EQ(MessageAfterTime(), "Could not fix plan " + std::to_string(planId) + ", will check again in 10 seconds");
        EXPECT_FALSE(PlanOpen());
        ExpectIdsPutBack();
    }
    EXPECT_EQ(Searches(), std::size(cases));
}

TEST_F(RepairFixture, AFindReplyWithoutNumbersIsAFailedSearchAndARefusedOneEndsTheJob)
{
    const struct {
        const char* name;
        ScriptedReply reply;
        // A malformed reply or a server error is treated like an empty search and tried again,
        // while a refusal ends the job. The number 4294967296 is 2 to the power of 32: cut down to
        // 32 bits it would pass as plan 0.
        bool searchesAgain;
    } cases[] = {
        {"plan id as text", ScriptedReply::Json(200, {{"planId", "9001"}, {"accountId", 1001}}), true},
        {"account id missing", ScriptedReply::Json(200, {{"planId", 9001}}), true},
        {"fraction", ScriptedReply::Json(200, {{"planId", 1.5}, {"accountId", 1001}}), true},
        {"too large", ScriptedReply::Json(200, {{"planId", 4294967296LL}, {"accountId", 1001}}), true},
        {"an array", ScriptedReply::Json(200, nlohmann::json::array({9001, 1001})), true},
        {"server error", ScriptedReply::Status(503), true},
        {"refused (401)", ScriptedReply::Status(401, R"({"Message":"Unauthorized"})"), false},
        {"refused (strFailed)", ScriptedReply::Json(200, {{"strFailed", "not allowed"}}), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Rig fixture;
        fixture.service.m_Script(Host::Api, PathPattern::Exact("/Find9462Plan"), {row.reply}, ScriptEnd::ToRoutes);
        fixture.Start();
        fixture.Settle();
        EXPECT_EQ(fixture.Searches(), 1u);
        EXPECT_EQ(fixture.Downloads(), 0u);
        fixture.ExpectIdsPutBack();
        if (row.searchesAgain) {
            fixture.ExpectNextSearchAfter(10000);
            // The script is used up by now, so this message comes from the second search, which
            // reached the real route and found nothing marked.
            EXPECT_EQ(fixture.MessageAfterTime(), "No 9.4.6.2 plans left to fix, will check again in 10 seconds");
        } else {
            fixture.ExpectNoMoreSearches();
        }
    }
}

class NoKeyFixture : public ::testing::Test, public Rig {
protected:
    NoKeyFixture() : Rig(false) { }
};

TEST_F(NoKeyFixture, WithoutAConfiguredKeyTheJobDoesNotStartAndSaysWhy)
{
    // Gives the job a plan to find, so the silence checked below is due to the missing key and not
    // to an empty list.
    Mark(9401, first, PlanText("9a000000-0000-4000-8000-000000009401"));
    Start();
    Settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], PlanRepairTexts::kNoApiKey);
    // Covers requests of every kind and host, not just searches.
    EXPECT_TRUE(service.m_Recorded().empty());
    ExpectNoMoreSearches();
}

TEST_F(RepairFixture, TheUsersChangedPlanIsNeverReplaced)
{
    const std::string userGuid = "0b000000-0000-4000-8000-0000000000b1";
    ASSERT_TRUE(editor->m_OpenFromString(PlanText(userGuid)));
    editor->m_GetData()->m_documentOpen = 1;
    // A change tick other than zero is what makes the open plan count as changed. The next test
    // leaves it out, and there the repair goes ahead.
    editor->m_GetData()->m_firstChangeTick = 12345;
    Mark(9501, first, PlanText("9a000000-0000-4000-8000-000000009501"));
    Start();
    Settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], PlanRepairTexts::kUserPlanChanged);
    ASSERT_TRUE(PlanOpen());
    EXPECT_EQ(editor->m_GetData()->m_planGUID, userGuid);
    EXPECT_TRUE(Received().empty());
    ExpectIdsPutBack();
    ExpectNoMoreSearches();
}

TEST_F(RepairFixture, AnUnchangedOpenPlanGivesWayToTheRepair)
{
    ASSERT_TRUE(editor->m_OpenFromString(PlanText("0b000000-0000-4000-8000-0000000000b2")));
    // The open flag is set by hand, as PlanOpen goes by it. No change tick is set, so there is no
    // unsaved work to protect.
    editor->m_GetData()->m_documentOpen = 1;
    Mark(9601, second, PlanText("9a000000-0000-4000-8000-000000009601"));
    Start();
    Settle();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].second, 9601);
    EXPECT_EQ(MessageAfterTime(), "Fixed plan 9601, will check again in 100 ms");
    ExpectIdsPutBack();
}

} // namespace PlanRepairJobTest
