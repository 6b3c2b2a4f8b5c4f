// The actions with which a partner job gets its plan and ends, and what the
// schemes do differently, on the headless editor against the stand-in
// service over real HTTP and on the manual clock: the service's plan look-up
// and its replies, the download, cancel and the delayed quit (also across
// the tick counter's wrap), the finish into an offline file, the 2025
// scheme's call check, notices and answers, the offline-file account
// question and the field service's old call form.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/partner/CallText.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/PartnerCalls.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/StandIn.h"

namespace partner_jobs_test {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;

// The constructor stores these under CallingAppApiKey4, 3 and 5, the settings that their app names
// are checked against. Unlike the fixture of the call tests, this one also accepts the field
// service.
const std::string kJobFaxelKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string kJobZenthorpKey = "6FA459EA-EE8A-3CA4-894E-DB77E160355E";
const std::string kJobVarnoltKey = "0B1C2D3E-4F50-4A6B-8C7D-9E0F1A2B3C4D";
const std::string kSignedInEmail = "surveyor@example.com";

// An empty format or version leaves its element out altogether. The call check's cases use this to
// tell a missing tag from one with an unknown value.
std::string Text2025(const std::string& command, const std::string& survey, const std::string& format = "xml",
                     const std::string& version = "latest")
{
    std::string text = "<tarvex><command>" + command + "</command><appname>com.faxel.app</appname><apikey>"
                       + kJobFaxelKey + "</apikey><surveyid>" + survey + "</surveyid>";
    if (!format.empty())
        text += "<returnformat>" + format + "</returnformat>";
    if (!version.empty())
        text += "<returnversion>" + version + "</returnversion>";
    return text + "<address>12 High Street//Leeds</address><postcode>LS1 4AP</postcode></tarvex>";
}

// Like the next helper's text except for the app name, key and address. The app name therefore
// decides which of the two schemes takes the call.
std::string Text2024(const std::string& command, const std::string& survey)
{
    return command + "?<qvropen><appname>zenthorp.kestrix</appname><apikey>" + kJobZenthorpKey
           + "</apikey><propertyid>" + survey + "</propertyid><address>12 High Street</address><postcode>LS1 "
             "4AP</postcode></qvropen>";
}

std::string TextVarnolt(const std::string& command, const std::string& survey)
{
    return command + "?<qvropen><appname>energy.varnolt.fieldservices</appname><apikey>" + kJobVarnoltKey
           + "</apikey><propertyid>" + survey + "</propertyid><address>3 Mill Lane</address><postcode>LS1 "
             "4AP</postcode></qvropen>";
}

class JobFixture : public ::testing::Test {
protected:
    // The editor is made in the body because its options need the running service and the three
    // keys first. Client, cloud plans and partner calls are then installed on it, and last the
    // account made on the service is entered as the signed-in one, with a token that matches its
    // ids.
    JobFixture()
    {
        tarvex_test::HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 1500);
        options.settings.m_SetValue("CallingAppApiKey4", kJobFaxelKey);
        options.settings.m_SetValue("CallingAppApiKey3", kJobZenthorpKey);
        options.settings.m_SetValue("CallingAppApiKey5", kJobVarnoltKey);
        editor = std::make_unique<tarvex_test::HeadlessEditor>(options);
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        cloud::InstallCloudPlans(*editor);
        InstallPartnerCalls(*editor);
        {
            // The block limits how long the service's state is held. The ids are copied out of the
            // account, so nothing refers to it once the requests begin.
            auto state = service.m_State();
            Account& account = state->m_AddAccount(kSignedInEmail, "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = kSignedInEmail;
    }
    ~JobFixture() override
    {
        // Some tests open no plan. Where one was opened it must be closed here, because the
        // fixture that owns it is destroyed before the editor.
        if (planOpen)
            tarvex_test::ClosePlanInEditor(*editor, fixture);
    }

    // The editor's call object (start-up makes a new one).
    PartnerIntegrationCall* Call() const { return GetPartnerCall(*editor); }

    // Makes the job active directly, without m_AcceptCall, so the questions about an open plan or
    // an earlier job are not asked. If the text is refused, the result is null and no job is
    // active.
    std::shared_ptr<IntegrationDetails> Activate(const std::string& text)
    {
        std::shared_ptr<IntegrationDetails> job = Call()->m_CreateIntegrationFromCall(0, text);
        Call()->m_SetActive(job);
        return job;
    }

    void OpenPlan()
    {
        tarvex_test::OpenPlanInEditor(*editor, fixture);
        fixture.plan->m_setUp = true;
        planOpen = true;
    }

    void Run(const std::function<void(CurrentCycle&)>& handler) { editor->m_RunEvent(handler); }

    // Queues the action from within an event, as the editor's own handlers would, and then runs
    // the passes that are due. The manual clock does not move, so an action that waits needs
    // m_AdvanceClock afterwards.
    void Queue(std::shared_ptr<CAction> action)
    {
        Run([&](CurrentCycle& /*cycle*/) { editor->m_QueueActionWithSource(std::move(action), "test"); });
        editor->m_RunScheduledPasses();
    }

    // Runs the passes until the requests are answered, keeping every alert's
    // text.
    void Settle()
    {
        // Answering an alert can start another request, and its reply can bring another alert, so
        // one round would not be enough. The texts stay in the list until a test clears it.
        for (int round = 0; round < 3; ++round) {
            tarvex_test::WaitForRequests(*editor, *client);
            while (editor->m_ShownAlert()) {
                alerts.push_back(editor->m_ShownAlert()->m_text);
                editor->m_AnswerAlert();
            }
        }
    }

    // An answers file that does not exist yet gives an empty list. The lines add up over a test,
    // so tests with several cases compare with the count before.
    std::vector<std::string> Lines() const
    {
        std::ifstream file(editor->m_GetCallBackFilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    nlohmann::json BodyOf(const RecordedRequest& request) const { return request.m_request.m_JsonBody(); }

    bool HasAlertContaining(const std::string& part) const
    {
        for (const std::string& text : alerts)
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The service comes before the editor and the client, so it is still there while those two are
    // taken down.
    StandIn service;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    tarvex_test::PlanFixture fixture;
    bool planOpen = false;
    std::vector<std::string> alerts;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

} // namespace partner_jobs_test

using namespace partner_jobs_test;

// ---- the service's plan look-up ----------------------------------------------------------------

TEST_F(JobFixture, TheLookUpsReplyDecidesBetweenDownloadAnswerAndAlert)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string alert;     // a part of the one alert expected; "" none
        bool answered = false; // "no-such-surveyid" written
        bool downloads = false;
    };
    const std::string online = "You need to be online when editing a finished plan.";
    // A plan id counts as a number or as a text of digits, and a reply without strFailed is no
    // failure. An id that is missing, null or "12a" ends like a broken connection, in the online
    // alert. Only a plain 0 means that there is no such plan.
    const std::vector<Case> cases = {
        {"wrong account", ScriptedReply::Json(200, {{"strFailed", "WrongAccountForThisPlan: 7"}, {"planId", 12345}}),
         "owned by a different account", false, false},
        {"other failure", ScriptedReply::Json(200, {{"strFailed", "Busy"}, {"planId", 12345}}), "", false, false},
        {"no plan", ScriptedReply::Json(200, {{"strFailed", ""}, {"planId", 0}}), "", true, false},
        {"plan", ScriptedReply::Json(200, {{"planId", 12345}}), "", false, true},
        {"plan as text", ScriptedReply::Json(200, {{"strFailed", ""}, {"planId", "12345"}}), "", false, true},
        {"missing plan id", ScriptedReply::Json(200, {{"strFailed", ""}}), online, false, false},
        {"plan id not a number", ScriptedReply::Json(200, {{"planId", "12a"}}), online, false, false},
        {"plan id null", ScriptedReply::Json(200, {{"planId", nullptr}}), online, false, false},
        {"server error", ScriptedReply::Status(500, "oops", "text/plain"), online, false, false},
        {"connection closed", ScriptedReply::CloseBeforeReply(), online, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service keeps its record over the whole test. Clearing it lets every case count its
        // own requests.
        service.m_ClearRecorded();
        service.m_Script(Host::Api, PathPattern::Exact("/integration/checkifplanexists"), {c.reply});
        // The download is made to fail on purpose: the test is about whether it is asked for and
        // with what. The plan id must stay set even so.
        service.m_Script(Host::Api, PathPattern::Exact("/PlanData"), {ScriptedReply::Json(200, {{"strFailed", "x"}})});
        alerts.clear();
        editor->m_state->m_currentPlanId = 0;
        // Neither the answers file nor the quit counter is reset between cases, so each case
        // measures from here.
        const std::size_t linesBefore = Lines().size();
        const int quitsBefore = editor->m_quitRequests;
        auto job = Activate(Text2024("edit", "SV-7"));
        ASSERT_TRUE(job);
        Run([&](CurrentCycle& /*cycle*/) { job->m_LookUpExistingPlan(); });
        Settle();
        const auto asked = service.m_RecordedTo(Host::Api, "/integration/checkifplanexists");
        ASSERT_EQ(asked.size(), 1u);
        // Compares the whole body, so a member added to the request, such as a key, would fail
        // here too.
        EXPECT_EQ(BodyOf(asked[0]),
                  nlohmann::json({{"AppName", "zenthorp.kestrix"}, {"Email", kSignedInEmail}, {"SurveyId", "SV-7"}}));
        const auto downloads = service.m_RecordedTo(Host::Api, "/PlanData");
        if (c.downloads) {
            ASSERT_EQ(downloads.size(), 1u);
            const nlohmann::json body = BodyOf(downloads[0]);
            ASSERT_TRUE(body.contains("PlanId"));
            // The id may have come as the text "12345", but it has to go out as a number.
            EXPECT_TRUE(body["PlanId"].is_number_integer());
            EXPECT_EQ(body["PlanId"], 12345);
            EXPECT_NE(downloads[0].m_raw.find("QIRT " + editor->m_state->m_qirt), std::string::npos);
            EXPECT_EQ(editor->m_state->m_currentPlanId, 12345);
            EXPECT_NE(editor->m_GetLogText().find("m_currentPlanId set to 12345"), std::string::npos);
        } else {
            EXPECT_TRUE(downloads.empty());
            EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
        }
        // The alerts are not required to be empty, since the failed download may raise one of its
        // own. It is enough that neither the online nor the account alert appears.
        if (c.alert.empty()) {
            for (const std::string& text : alerts) {
                EXPECT_EQ(text.find("online"), std::string::npos) << text;
            }
            EXPECT_FALSE(HasAlertContaining("different account"));
        } else {
            EXPECT_TRUE(HasAlertContaining(c.alert));
        }
        const std::vector<std::string> lines = Lines();
        if (c.answered) {
            ASSERT_EQ(lines.size(), linesBefore + 1);
            EXPECT_EQ(lines.back(), "zenthorp.kestrix://tarvex?edit-result=<tarvex><yourid>SV-7</yourid><result>no-such-"
                                    "surveyid</result></tarvex>");
            // The answer stays on screen for two seconds, then the editor quits.
            editor->m_AdvanceClock(1990);
            EXPECT_EQ(editor->m_quitRequests, quitsBefore);
            editor->m_AdvanceClock(20);
            EXPECT_EQ(editor->m_quitRequests, quitsBefore + 1);
        } else {
            EXPECT_EQ(lines.size(), linesBefore);
            EXPECT_EQ(editor->m_quitRequests, quitsBefore);
        }
    }
}

TEST_F(JobFixture, ADownloadWithoutAPlanIdIsReportedAndNotSent)
{
    // Id 0 means that no plan is known, so a request could name none.
    editor->m_state->m_currentPlanId = 0;
    Queue(std::make_shared<IntegrationDetails::EditPlanGetData>());
    Settle();
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/PlanData").empty());
    EXPECT_TRUE(HasAlertContaining("We encountered an issue downloading your data."));
}

TEST_F(JobFixture, ALookUpWithNobodySignedInWaitsForALogIn)
{
    // Only the e-mail is cleared; the account id and the token stay. The e-mail alone must
    // therefore hold back the look-up. The job stays active, so it can go on after a log-in.
    editor->m_email.clear();
    auto job = Activate(Text2024("edit", "SV-7"));
    Run([&](CurrentCycle& /*cycle*/) { job->m_LookUpExistingPlan(); });
    Settle();
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/integration/checkifplanexists").empty());
    EXPECT_EQ(Call()->m_GetActive(), job.get());
}

// ---- the open plan used for a call ---------------------------------------------------------------

TEST_F(JobFixture, YesUsesTheOpenPlanForTheCallWithItsSurveyAndAValidAddress)
{
    struct Case {
        const char* name;
        std::string text;
        std::string reference;
        std::string address; // "" : the plan's own stays
    };
    // The third call has a returnversion that is refused. The job is still taken on and the plan
    // gets its survey, but the call's address is not used and the surveyor sees an alert. In the
    // second case "//" has become a line break.
    const std::vector<Case> cases = {
        {"2024", Text2024("new", "SV-1"), "SV-1", "12 High Street"},
        {"2025", Text2025("new", "S-25"), "S-25", "12 High Street\r\nLeeds"},
        {"2025 with a version that is refused", Text2025("new", "S-26", "xml", "preview"), "S-26", ""},
    };
    OpenPlan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // Set back for each case, or an address left from the case before would hide one that was
        // not updated.
        fixture.plan->m_address = "Old Road";
        fixture.plan->m_theirReference.clear();
        Queue(std::make_shared<IntegrationDetails::UseExistingPlan>(c.text));
        Settle();
        ASSERT_TRUE(Call()->m_GetActive());
        EXPECT_EQ(Call()->m_GetActive()->m_details.surveyId, c.reference);
        // The command counts as done: the open plan now serves the call, so nothing may start
        // another one later.
        EXPECT_EQ(Call()->m_GetActive()->m_details.command, Tarvex::partner::s_commandNone);
        EXPECT_EQ(fixture.plan->m_theirReference, c.reference);
        EXPECT_EQ(fixture.plan->m_address, c.address.empty() ? std::string("Old Road") : c.address);
        EXPECT_EQ(alerts.empty(), !c.address.empty());
        EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
    }
}

TEST_F(JobFixture, ARefusedHeldCallAndANoChangeNothing)
{
    OpenPlan();
    auto job = Activate(Text2025("new", "ACTIVE"));
    fixture.plan->m_theirReference = "ACTIVE";
    std::string forged = Text2025("new", "OTHER");
    // Only the key is changed, so the refusal cannot come from the survey or the form of the text.
    forged.replace(forged.find(kJobFaxelKey), kJobFaxelKey.size(), "00000000-0000-0000-0000-000000000000");
    Queue(std::make_shared<IntegrationDetails::UseExistingPlan>(forged));
    Settle();
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    EXPECT_EQ(fixture.plan->m_theirReference, "ACTIVE");
    EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
    // The other answer to the question only tells the surveyor how to go on, with the app's name
    // in the text. Job and plan stay as they are.
    Queue(std::make_shared<IntegrationDetails::KeepEditingExistingPlan>("Faxel"));
    Settle();
    EXPECT_TRUE(HasAlertContaining("request another new plan via Faxel."));
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
}

// ---- cancel and the delayed quit ---------------------------------------------------------------

TEST_F(JobFixture, QuitAfterDelayWaitsTwoSecondsFromTheMessageAlsoAcrossTheWrap)
{
    struct Case {
        const char* name;
        uint32_t shownAt;
        uint32_t runAt;
        uint32_t waitMs; // until the quit; 0: in the same pass
    };
    // The wait is 2000 less the unsigned difference of the two ticks. Across the wrap, 0x00000100
    // less 0xFFFFFF00 is 0x200, or 512, which leaves 1488. In the fourth case 256 have passed and
    // the remaining 1744 run over the wrap. For the last case the difference is 4352, so the quit
    // comes at once. A signed or plain comparison would fail here.
    const Case cases[] = {
        {"50 ms after", 100000, 100050, 1950},
        {"long after", 100000, 104000, 0},
        {"tick 0", 0, 100000, 0},
        {"shown before the wrap, run before it", 0xFFFFFC00u, 0xFFFFFD00u, 1744},
        {"shown before the wrap, run after it", 0xFFFFFF00u, 0x00000100u, 1488},
        {"shown before the wrap, run long after it", 0xFFFFFF00u, 0x00001000u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = editor->m_quitRequests;
        // The clock is set before the action is queued, because the action reads it when it first
        // runs.
        editor->m_SetClock(c.runAt);
        Queue(std::make_shared<IntegrationDetails::QuitAfterDelay>(c.shownAt));
        if (c.waitMs == 0) {
            EXPECT_EQ(editor->m_quitRequests, before + 1);
            continue;
        }
        EXPECT_EQ(editor->m_quitRequests, before);
        // One step short and then one step more, which pins the quit to the exact tick.
        editor->m_AdvanceClock(c.waitMs - 1);
        EXPECT_EQ(editor->m_quitRequests, before);
        editor->m_AdvanceClock(1);
        EXPECT_EQ(editor->m_quitRequests, before + 1);
    }
}

TEST_F(JobFixture, CancelAnswersCancelledAndQuitsTwoSecondsLater)
{
    OpenPlan();
    // The survey id in the call is S&1, written as XML. The expected answer shows it escaped once;
    // a second escaping would give "&amp;amp;".
    auto job = Activate(Text2025("new", "S&amp;1"));
    ASSERT_TRUE(job);
    // The start screen's Cancel and the toolbar's cancel are the same action.
    ASSERT_TRUE(Call()->m_MakeCancelAction());
    ASSERT_TRUE(editor->m_GetPartnerServices().m_MakePartnerCancel(*editor));
    editor->m_SetClock(500000);
    Queue(Call()->m_MakeCancelAction());
    // The quit is timed from this tick, so it has to be set when the message is shown and not when
    // the action is made.
    EXPECT_EQ(job->m_showedReturnMessage, 500000u);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The cancel line is XML whatever the call asked for; the id escaped.
    EXPECT_EQ(lines[0], "com.faxel.app://tarvex?new-result=<tarvex><yourid>S&amp;1</yourid><result>cancelled</result></tarvex>");
    EXPECT_EQ(editor->m_quitRequests, 0);
    editor->m_AdvanceClock(1999);
    EXPECT_EQ(editor->m_quitRequests, 0);
    editor->m_AdvanceClock(1);
    EXPECT_EQ(editor->m_quitRequests, 1);
}

TEST_F(JobFixture, WithoutAJobThereIsNothingToCancel)
{
    // A null action tells the caller that there is nothing to offer; an action that does nothing
    // would not show that.
    EXPECT_FALSE(Call()->m_MakeCancelAction());
    EXPECT_FALSE(editor->m_GetPartnerServices().m_MakePartnerCancel(*editor));
}

// ---- finishing -----------------------------------------------------------------------------------

TEST_F(JobFixture, A2024FinishSavesAFinishedOfflineFileAndAnswersAtOnce)
{
    OpenPlan();
    auto job = Activate(Text2024("new", "SV-3"));
    ASSERT_TRUE(job);
    bool intercepted = false;
    // A true result means that the partner job has dealt with Save and finish itself.
    Run([&](CurrentCycle& cycle) { intercepted = editor->m_GetPartnerServices().m_InterceptSaveAndFinish(cycle); });
    editor->m_RunScheduledPasses();
    EXPECT_TRUE(intercepted);
    EXPECT_TRUE(editor->m_workOffline);
    std::vector<std::string> finished;
    const std::string folder = editor->m_GetOfflineFolder();
    // Counts the files marked as finished for this survey. Exactly one is wanted: none would lose
    // the work and two could be uploaded twice.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const cloud::OfflineFileInfo info(folder, entry.path().filename().string());
        if (info.saveType == 1 && info.surveyId == "SV-3")
            finished.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(finished.size(), 1u);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("zenthorp.kestrix://tarvex?new-result=", 0), 0u) << lines[0];
    // The finished notice to the service belongs to the 2025 scheme. Here the app is answered at
    // once and the upload can follow later.
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/extapp/finished/").empty());
}

TEST_F(JobFixture, A2024FinishThatCannotSaveAnswersNothingAndShowsTheErrorASecondLater)
{
    OpenPlan();
    auto job = Activate(Text2024("new", "SV-3"));
    // The offline folder is a plain file: nothing can be saved in it.
    std::string folder = editor->m_GetOfflineFolder();
    // With a slash at the end the path could not be created as a plain file. The check for an
    // empty text comes first because back() may not be called on one.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    Queue(std::make_shared<IntegrationDetails::Integration2024Finish>());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
    // The error is held back for a second, so nothing is on screen until the clock has moved on by
    // 1000.
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    editor->m_AdvanceClock(1000);
    Settle();
    EXPECT_FALSE(alerts.empty());
    EXPECT_TRUE(Lines().empty());
    // Takes the plain file away, so that the path is free to be a folder again.
    std::filesystem::remove(folder);
}

// ---- the 2025 scheme -----------------------------------------------------------------------------

TEST_F(JobFixture, The2025CallCheckAsksForAFormatAndForAKnownVersionOfXml)
{
    struct Case {
        std::string format;
        std::string version;
        bool valid;
        const char* alert;
    };
    // A format is required and must be xml or json. The version matters only for xml, where it
    // must be given and match a known one exactly, so "Latest" fails. With json even "nonsense"
    // passes.
    const Case cases[] = {
        {"xml", "latest", true, ""},
        {"xml", "7.3.1.0", true, ""},
        {"xml", "2024.11.26.0", true, ""},
        {"xml", "2025.03.20.0", true, ""},
        {"xml", "2025.05.26.0", true, ""},
        {"xml", "preview", false, "'returnversion' tag"},
        {"xml", "Latest", false, "'returnversion' tag"},
        {"xml", "", false, "'returnversion' tag"},
        {"json", "", true, ""},
        {"json", "nonsense", true, ""},
        {"", "latest", false, "'returnformat' tag"},
        {"csv", "latest", false, "'returnformat' tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + "/" + c.version);
        alerts.clear();
        // The job is made even for a bad format or version; finding that out is left to the check
        // below. It is not made active, so the cases do not affect one another.
        auto job = Call()->m_CreateIntegrationFromCall(0, Text2025("new", "S1", c.format, c.version));
        ASSERT_TRUE(job);
        bool valid = false;
        Run([&](CurrentCycle& /*cycle*/) { valid = job->m_CheckCallIsValid("GB"); });
        Settle();
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_TRUE(alerts.empty());
        } else {
            EXPECT_TRUE(HasAlertContaining(c.alert));
        }
    }
}

TEST_F(JobFixture, TheSavedNoticeSendsTheLogSinceTheLastOneAndNoKey)
{
    OpenPlan();
    service.m_Script(Host::Api, PathPattern::Exact("/extapp/saved/"), {ScriptedReply::Json(200, {{"strFailed", ""}})});
    auto job = Activate(Text2025("new", "S-9"));
    editor->m_state->m_currentPlanId = 4321;
    // Empties the log first, so what the first notice sends is what was added after this point.
    editor->m_ClearLog();
    editor->m_AddToLog("drawn a room\r\n");
    Run([&](CurrentCycle& cycle) { Call()->m_NotifySaved(cycle); });
    Settle();
    Run([&](CurrentCycle& cycle) { Call()->m_NotifySaved(cycle); });
    Settle();
    const auto saved = service.m_RecordedTo(Host::Api, "/extapp/saved/");
    ASSERT_EQ(saved.size(), 2u);
    const nlohmann::json first = BodyOf(saved[0]);
    EXPECT_EQ(first["ApiKey"], "");
    EXPECT_EQ(first["AppName"], "com.faxel.app");
    EXPECT_EQ(first["TheirRef"], "S-9");
    EXPECT_EQ(first["PlanId"], 4321);
    EXPECT_NE(first["Log"].get<std::string>().find("drawn a room"), std::string::npos);
    EXPECT_EQ(first["Timestamp"].get<std::string>().size(), 14u);
    // Nothing was drawn between the two notices, so the second has no log to send. Sending the
    // whole log again would show up here.
    EXPECT_EQ(BodyOf(saved[1])["Log"], "");
    for (const auto& request : saved) {
        // Searches the raw request and not just the body, so the key must not appear in the
        // headers or the address either.
        EXPECT_EQ(request.m_raw.find(kJobFaxelKey), std::string::npos);
    }
    EXPECT_EQ(Call()->m_GetActive(), job.get());
}

TEST_F(JobFixture, TheFinishReplyAnswersWithTheServicesPlanIdAndKeepsTheJob)
{
    OpenPlan();
    service.m_Script(Host::Api, PathPattern::Exact("/extapp/finished/"),
                     {ScriptedReply::Json(200, {{"strFailed", ""}, {"TarvexId", "987"}})});
    auto job = Activate(Text2025("new", "S-9"));
    editor->m_state->m_currentPlanId = 987;
    editor->m_SetClock(300000);
    Run([&](CurrentCycle& cycle) { Call()->m_NotifyFinished(cycle); });
    // Checked before the reply is waited for: the time is set when the notice goes out, not when
    // the answer arrives.
    EXPECT_EQ(job->m_showedReturnMessage, 300000u);
    Settle();
    const auto finished = service.m_RecordedTo(Host::Api, "/extapp/finished/");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(BodyOf(finished[0])["PlanId"], 987);
    EXPECT_EQ(BodyOf(finished[0])["ApiKey"], "");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("com.faxel.app://tarvex?new-result=", 0), 0u) << lines[0];
    // The 2025 scheme keeps the job and the plan after its answer, unlike the 2024 one, so the
    // surveyor can go on drawing.
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
    // The status follows from the id alone: with an id the plan counts as uploaded, with an empty
    // one it does not.
    EXPECT_EQ(job->m_GetUploadStatusXml("987"), "<uploadstatus>uploaded</uploadstatus><requestid>987</requestid>");
    EXPECT_EQ(job->m_GetUploadStatusXml(""), "<uploadstatus>not-uploaded</uploadstatus><requestid></requestid>");
}

TEST_F(JobFixture, AFinishTheServiceRefusesOrNeverAnswersLeavesTheJobAndTellsTheSurveyor)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    // The late reply would have been a success. It still counts as a failure, because the editor
    // has given up waiting by the time it arrives.
    const std::vector<Case> cases = {
        {"refused", ScriptedReply::Json(200, {{"strFailed", "No such plan"}})},
        {"time-out", ScriptedReply::Json(200, {{"strFailed", ""}, {"TarvexId", "1"}}).m_After(std::chrono::milliseconds(3000))},
    };
    OpenPlan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        service.m_Script(Host::Api, PathPattern::Exact("/extapp/finished/"), {c.reply});
        auto job = Activate(Text2025("new", "S-9"));
        Run([&](CurrentCycle& cycle) { Call()->m_NotifyFinished(cycle); });
        Settle();
        // No answer may go to the app here, since it would take the plan for finished. The
        // surveyor is told instead and can try again with the same job.
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(Call()->m_GetActive(), job.get());
        EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
        EXPECT_TRUE(HasAlertContaining("could not be told it is finished"));
    }
}

TEST_F(JobFixture, A2025SaveOfflineAnswersWithoutAPlanIdAndKeepsJobAndPlan)
{
    OpenPlan();
    auto job = Activate(Text2025("new", "S-8"));
    Run([&](CurrentCycle& cycle) { Call()->m_ReturnToCallingApp(cycle); });
    editor->m_RunScheduledPasses();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("com.faxel.app://tarvex?new-result=", 0), 0u) << lines[0];
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    EXPECT_EQ(editor->m_GetData(), fixture.plan.get());
    // A zero here means that no quit is planned. The five seconds that follow go well past the two
    // that a cancel takes.
    EXPECT_EQ(job->m_showedReturnMessage, 0u);
    editor->m_AdvanceClock(5000);
    EXPECT_EQ(editor->m_quitRequests, 0);
}

TEST_F(JobFixture, AReplyForAJobThatHasEndedTouchesNothing)
{
    auto job = Activate(Text2025("new", "S-9"));
    auto reply = std::make_shared<IntegrationDetails::ExtAppFinishResponse>(job, false);
    reply->m_jsonReply = {{"strFailed", ""}, {"TarvexId", "5"}};
    // Both holds on the job are let go, the call object's and the local one, before the reply
    // runs. The reply itself is a success, so only the missing job can keep it from being
    // answered.
    Call()->m_DropActiveDetails();
    job.reset();
    Queue(reply);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(JobFixture, AnEditCallWhileOfflineIsAnsweredTwoSecondsLaterInItsFormat)
{
    struct Case {
        std::string format;
        std::string line;
    };
    // The json answer has a form of its own: the call type is a member and no edit-result name
    // stands in front. Its members are in alphabetical order, which is how the JSON library writes
    // them by default, and the line is compared as a whole.
    const Case cases[] = {
        {"xml", "com.faxel.app://tarvex?edit-result=<tarvex><yourid>S-4</yourid><result>offline</result></tarvex>"},
        {"json", "com.faxel.app://tarvex?{\"callType\":\"edit\",\"requestId\":\"\",\"result\":\"OK\",\"yourId\":\"S-4\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::size_t before = Lines().size();
        auto job = Activate(Text2025("edit", "S-4", c.format));
        Run([&](CurrentCycle& /*cycle*/) { job->m_HandleOfflineCall(); });
        // Nothing may be written before the full two seconds, so the clock stops one tick short
        // and then takes the last one.
        editor->m_AdvanceClock(1999);
        EXPECT_EQ(Lines().size(), before);
        editor->m_AdvanceClock(1);
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), c.line);
    }
}

// ---- the offline file's account question ----------------------------------------------------------

TEST_F(JobFixture, NoToTheAccountQuestionAnswersCancelledByUserAndYesAsksForALogIn)
{
    auto job = Activate(Text2024("upload", "SV-5"));
    ASSERT_TRUE(job);
    Queue(Call()->m_MakeOfflineFileWrongAccount("v2024-finished-x.zenthorp-kestrix"));
    ASSERT_TRUE(editor->m_ShownAlert());
    EXPECT_NE(editor->m_ShownAlert()->m_text.find("Log in with a different account?"), std::string::npos);
    editor->m_AnswerAlert(false);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "zenthorp.kestrix://tarvex?upload-result=<tarvex><yourid>SV-5</yourid><result>CancelledByUser</result></tarvex>");

    // The answer to the first question ended the 2024 job, so the second round needs a new one.
    Activate(Text2024("upload", "SV-5"));
    Queue(Call()->m_MakeOfflineFileWrongAccount("v2024-finished-x.zenthorp-kestrix"));
    ASSERT_TRUE(editor->m_ShownAlert());
    editor->m_AnswerAlert(true);
    // Account 0 means that nobody is signed in. The app gets no answer yet, as the line count
    // shows, because the call goes on after the log-in.
    EXPECT_EQ(editor->m_state->m_accountId, 0);
    EXPECT_EQ(Lines().size(), 1u);
}

// ---- the field service's scheme ------------------------------------------------------------------

TEST_F(JobFixture, TheFieldServiceSchemeChangesNoSettingOrAccount)
{
    // Taken before the job exists, so the comparison covers both making it and activating it.
    const std::string settings = editor->m_GetSettingsAsText();
    const std::string email = editor->m_email;
    const int32_t account = editor->m_state->m_accountId;
    auto job = Activate(TextVarnolt("new", "V-1"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->m_GetCallingScheme(), 2);
    EXPECT_EQ(editor->m_GetSettingsAsText(), settings);
    EXPECT_EQ(editor->m_email, email);
    EXPECT_EQ(editor->m_state->m_accountId, account);
    // The job only notes the e-mail of the signed-in account; it does not bring one of its own.
    EXPECT_EQ(job->m_email, kSignedInEmail);
}

TEST_F(JobFixture, TheFieldServiceQuitsAfterItsUploadOrAfterReturningOffline)
{
    auto job = Activate(TextVarnolt("new", "V-1"));
    editor->m_SetClock(700000);
    Run([&](CurrentCycle& cycle) { Call()->m_ReturnToCallingApp(cycle); });
    editor->m_RunScheduledPasses();
    EXPECT_EQ(job->m_showedReturnMessage, 700000u);
    EXPECT_EQ(editor->m_quitRequests, 0);
    editor->m_AdvanceClock(2000);
    EXPECT_EQ(editor->m_quitRequests, 1);
    // After Save and finish on the service: quits too, nothing written.
    job = Activate(TextVarnolt("new", "V-1"));
    // The time is put at 0 while the clock is past 700000, so the two seconds count as over and
    // the quit is expected without moving the clock again.
    job->m_showedReturnMessage = 0;
    Run([&](CurrentCycle& cycle) { job->m_OnUploadCompleted(cycle, nlohmann::json::object(), false); });
    editor->m_RunScheduledPasses();
    EXPECT_EQ(editor->m_quitRequests, 2);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(JobFixture, AfterAnUploadedOfflineFileTheFieldServiceTakesUpThePendingCall)
{
    auto job = Activate(TextVarnolt("upload", "V-1"));
    // The pending call comes from another app and scheme, so taking it up replaces the field
    // service's job. The quit that otherwise follows an upload must not happen then, or the new
    // call would be lost.
    editor->m_partnerCallText = Text2024("new", "N-1");
    Run([&](CurrentCycle& cycle) { Call()->m_OnExtAppFinishResponse(cycle, true, 200, ""); });
    Settle();
    ASSERT_TRUE(Call()->m_GetActive());
    EXPECT_EQ(Call()->m_GetActive()->m_details.surveyId, "N-1");
    EXPECT_TRUE(editor->m_partnerCallText.empty());
    EXPECT_EQ(editor->m_quitRequests, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(JobFixture, AnotherFieldServiceCallForTheSameSurveyUpdatesTheAddressAndOneForAnotherIsChecked)
{
    OpenPlan();
    auto job = Activate(TextVarnolt("new", "V-1"));
    std::string moved = TextVarnolt("new", "V-1");
    // The old address has eleven characters, all of which are replaced. The survey id stays the
    // same, and that is what makes the call an update.
    moved.replace(moved.find("3 Mill Lane"), 11, "9 New Road");
    Run([&](CurrentCycle& /*cycle*/) { job->m_OnCallReceived(moved); });
    EXPECT_EQ(fixture.plan->m_address, "9 New Road");
    EXPECT_EQ(Call()->m_GetActive(), job.get());
    // "Busy" ends the look-up after the question, without a download or a new plan. The single
    // request counted below belongs to V-2, so the update for V-1 did not ask the service.
    service.m_Script(Host::Api, PathPattern::Exact("/integration/checkifplanexists"),
                     {ScriptedReply::Json(200, {{"strFailed", "Busy"}})});
    Run([&](CurrentCycle& /*cycle*/) { job->m_OnCallReceived(TextVarnolt("new", "V-2")); });
    Settle();
    const auto asked = service.m_RecordedTo(Host::Api, "/integration/checkifplanexists");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(BodyOf(asked[0])["SurveyId"], "V-2");
    EXPECT_EQ(BodyOf(asked[0])["AppName"], "energy.varnolt.fieldservices");
    EXPECT_EQ(fixture.plan->m_address, "9 New Road");
}

TEST_F(JobFixture, TheOldFormOpensAMatchingLocalFileWithoutAskingTheService)
{
    const std::string folder = editor->m_GetOfflineFolder();
    std::filesystem::create_directories(folder);
    // The name is made of the survey id, " -- ", the address and the app name with its first dot
    // dropped into hyphen form, matching the V-77 call queued below. Change one and the other has
    // to follow.
    const std::string name = "V-77 -- 3 Mill Lane.energy-varnolt-fieldservices";
    {
        std::ofstream(CCommonFile::m_CombinePath(folder, name)) << tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump();
    }
    Queue(std::make_shared<IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit>(TextVarnolt("new-or-edit", "V-77")));
    Settle();
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/integration/checkifplanexists").empty());
    // The file is gone once its plan has been opened, so it cannot be taken up a second time.
    EXPECT_FALSE(std::filesystem::exists(CCommonFile::m_CombinePath(folder, name)));
}

TEST_F(JobFixture, HostileOldFormIdsNeverReachAFileAndTheServiceIsAsked)
{
    const std::string folder = editor->m_GetOfflineFolder();
    std::filesystem::create_directories(folder);
    // A file a pattern or a path would match.
    const std::string bait = "x -- 3 Mill Lane.energy-varnolt-fieldservices";
    std::ofstream(CCommonFile::m_CombinePath(folder, bait)) << "<qvrfile>bait</qvrfile>";
    service.m_Script(Host::Api, PathPattern::Exact("/integration/checkifplanexists"),
                     {ScriptedReply::Json(200, {{"strFailed", "Busy"}})});
    // Used as a pattern, "*" would match the file above, and "../x" would lead out of the folder.
    // The third id is far longer than a usual one. In each case the local search has to give up
    // and leave the question to the service.
    for (const std::string& id : {std::string("../x"), std::string("*"), std::string(200, 'x')}) {
        SCOPED_TRACE(id.substr(0, 8));
        // Cleared for every id, so that each of them has to cause a request of its own.
        service.m_ClearRecorded();
        Queue(std::make_shared<IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit>(TextVarnolt("new-or-edit", id)));
        Settle();
        EXPECT_EQ(service.m_RecordedTo(Host::Api, "/integration/checkifplanexists").size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(CCommonFile::m_CombinePath(folder, bait)));
    }
}

TEST_F(JobFixture, TheOldFormsServiceAnswerMakesTheCallAnEditOrANewCall)
{
    struct Case {
        int64_t planId;
        std::string command;
    };
    for (const Case& c : {Case{0, "new"}, Case{55, "edit"}}) {
        SCOPED_TRACE(c.command);
        auto result = std::make_shared<IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEditResult>(
            TextVarnolt("new-or-edit", "V-2"));
        result->m_jsonReply = {{"strFailed", ""}, {"planId", c.planId}};
        // Emptied first, so the text read inside the event can only be the one that the result
        // left.
        editor->m_partnerCallText.clear();
        // The call as the result left it: the account request it queues may
        // be answered, and the call taken up, before the event ends.
        std::string taken;
        Run([&](CurrentCycle& cycle) {
            result->RunAction(cycle);
            taken = editor->m_partnerCallText;
        });
        // The "?" matters: without it the untouched command "new-or-edit" would also count as
        // beginning with "new".
        EXPECT_EQ(taken.rfind(c.command + "?", 0), 0u) << taken;
        EXPECT_EQ(Tarvex::partner::IntegrationCallDetails(taken).surveyId, "V-2");
        Settle();
    }
}
