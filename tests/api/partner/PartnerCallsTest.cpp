// Partner-app calls taken on the headless editor: start-up with and without a
// log-in, the acceptance of a call depending on the open plan and the active
// job, refusals that leave the surveyor's plan alone, answers that close a
// job's plan, the start of a new plan, the state kept beside the auto-save
// and the escaping of every short answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/partner/CallText.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/PartnerCalls.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "core/CCommonFile.h"
#include "editor/ActionQueue.h"
#include "editor/AppState.h"
#include "editor/UndoData.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanFixture.h"

using Tarvex::editor::GetPartnerCall;
using Tarvex::editor::IntegrationDetails;
using Tarvex::editor::PartnerIntegrationCall;

namespace partner_calls_test {

// The two keys must differ: one refusal case sends the Faxel app name with the Zenthorp key and
// expects "Invalid app name", although that key is configured too. So an accepted key has to
// belong to the app that the call names, and being one of the known keys is not enough.
const std::string kFaxelAppKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string kZenthorpAppKey = "6FA459EA-EE8A-3CA4-894E-DB77E160355E";

// Only these two apps get a key. The test of the state beside the auto-save relies on the gap: its
// energy.varnolt.fieldservices call has to be refused there, so adding a key for that app here
// would break it.
tarvex_test::HeadlessOptions PartnerOptions()
{
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("CallingAppApiKey4", kFaxelAppKey);
    options.settings.m_SetValue("CallingAppApiKey3", kZenthorpAppKey);
    return options;
}

// In this form the command is an element of its own and the survey id is in surveyid. The default
// address holds "//", which the 2025 scheme turns into a line break when it reaches a plan. Pass
// an address of one line where the test compares the text, as the "9 New Road" case does.
std::string JobCall2025(const std::string& command, const std::string& survey, const std::string& key = kFaxelAppKey,
                     const std::string& address = "12 High Street//Leeds", const std::string& postcode = "LS1 4AP")
{
    return "<tarvex><command>" + command + "</command><appname>com.faxel.app</appname><apikey>" + key
           + "</apikey><surveyid>" + survey + "</surveyid><returnformat>xml</returnformat><address>" + address
           + "</address><postcode>" + postcode + "</postcode></tarvex>";
}

// In this form the command stands in front of the "?" and the survey id travels as propertyid. An
// empty survey still writes the element, with nothing in it, which is how the cases without a
// survey id are made.
std::string JobCall2024(const std::string& command, const std::string& survey, const std::string& key = kZenthorpAppKey,
                     const std::string& address = "12 High Street", const std::string& postcode = "LS1 4AP")
{
    return command + "?<qvropen><appname>zenthorp.kestrix</appname><apikey>" + key + "</apikey><propertyid>" + survey
           + "</propertyid><address>" + address + "</address><postcode>" + postcode + "</postcode></qvropen>";
}

// Member order matters. The editor is built first, because the constructor installs the partner
// calls on it, and the plan fixture is destroyed before the editor. The raw call pointer is
// borrowed from the editor and is good only while that editor lives.
struct PartnerFixture : ::testing::Test {
    tarvex_test::HeadlessEditor editor{PartnerOptions()};
    PartnerIntegrationCall* call = nullptr;
    tarvex_test::PlanFixture fixture;

    PartnerFixture()
    {
        // The installation has to come before the look-up on the next line, which fetches the call
        // object that was just installed.
        Tarvex::editor::InstallPartnerCalls(editor);
        call = GetPartnerCall(editor);
    }
    // The plan belongs to the fixture, which is destroyed before the editor. Closing it here,
    // ahead of both, keeps the editor from being left with a plan that is gone.
    ~PartnerFixture() override { tarvex_test::ClosePlanInEditor(editor, fixture); }

    // Reads the answers file from the start on each call. Answers of earlier steps in the same
    // test are therefore still in the list, and tests count lines or look at the last one. If no
    // file has been written yet, the first read fails and the list is empty.
    std::vector<std::string> Lines() const
    {
        std::ifstream file(editor.m_GetCallBackFilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    void OpenDrawnPlan()
    {
        // The room is added only once, so a test that opens the plan again keeps its room count.
        if (fixture.plan->m_floors.front()->m_rooms.empty())
            fixture.addRectangle(0, 0, 4000, 3000);
        tarvex_test::OpenPlanInEditor(editor, fixture);
        // Set after the opening, because this flag is what makes the plan count as drawn. The
        // acceptance test flips the same flag on plans without any room.
        fixture.plan->m_setUp = true;
    }

    // Leaves the text pending on the editor, as a start from another app would, and then runs the
    // start-up handler inside an event. Whatever the handler queues can run before this returns,
    // so a test that wants the state in between must look from within an event of its own.
    void StartUp(const std::string& callText)
    {
        editor.m_partnerCallText = callText;
        editor.m_RunEvent([this](Tarvex::editor::CurrentCycle& cycle) { call->m_OnInitialiseApp(cycle); });
    }

    // Only parses and checks the text. The job is not active until a test passes it to m_SetActive
    // or m_AcceptCall, and the result is null when the call is refused, for example for a key that
    // is not configured.
    std::shared_ptr<IntegrationDetails> Job(const std::string& callText)
    {
        return call->m_CreateIntegrationFromCall(0, callText);
    }

    // The open plan's auto-save files (the snapshot, its address and, while
    // a call is active, its call state), with their bytes; written now from
    // a snapshot of the plan as it stands.
    std::map<std::string, std::string> WriteAutoSaveFiles()
    {
        // The plan needs a recorded change and auto-saving has to be on for the save to be made.
        // The save is checked with EXPECT because the ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        fixture.plan->m_firstChangeTick = 5;
        editor.m_state->m_autoSaveEnabled = true;
        EXPECT_TRUE(Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Edit"));
        return AutoSaveFiles();
    }

    // Reads without saving first, so comparing two results shows whether a step in between touched
    // the files. A file that does not exist is left out of the map, which makes the size
    // meaningful: two without an active call, three with one.
    std::map<std::string, std::string> AutoSaveFiles()
    {
        const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
        std::map<std::string, std::string> files;
        for (const std::string& file :
             {path, CUndoData::m_AddressPathFor(path), CUndoData::m_IntegrationInfoPathFor(path)})
            if (std::filesystem::exists(file))
                files[file] = CCommonFile::m_ReadTextFile(file);
        return files;
    }

    std::string AlertText() const
    {
        // No alert and an alert with empty text give the same result here. Tests that must tell
        // them apart ask m_ShownAlert themselves.
        const tarvex_test::HeadlessAlertBox* alert = editor.m_ShownAlert();
        return alert ? alert->m_text : std::string();
    }
};

} // namespace partner_calls_test

using namespace partner_calls_test;

TEST_F(PartnerFixture, StartUpWithALogInTakesTheCallAndStartsItsPlan)
{
    // The e-mail stands for the log-in: with it start-up takes the call at once, while without it
    // the call stays pending, as the test after the next shows.
    editor.m_email = "surveyor@example.com";
    StartUp(JobCall2024("new", "SV-1"));
    ASSERT_TRUE(call->m_HasActiveDetails());
    EXPECT_EQ(call->m_GetCallingScheme(), 1);
    EXPECT_TRUE(editor.m_partnerCallText.empty());
    EXPECT_EQ(editor.m_GetData()->m_address, "12 High Street");
    EXPECT_EQ(editor.m_GetData()->m_postCode, "LS1 4AP");
    EXPECT_EQ(editor.m_GetData()->m_theirReference, "SV-1");
    // The calling app and the calling scheme are numbered separately: this one job has calling app
    // 3 and scheme 1. Scheme 3 is the 2025 one, so the two numbers must not be swapped.
    EXPECT_EQ(editor.m_GetData()->m_callingApp, 3);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PartnerFixture, TheStartScreenAsksTheActiveJobForTheCallsAddress)
{
    EXPECT_EQ(call->m_GetCallAddress(), "");
    editor.m_email = "surveyor@example.com";
    // The address differs from the helper's default, so the expected text can only come from this
    // call.
    StartUp(JobCall2024("new", "SV-1", kZenthorpAppKey, "7 Mill Lane"));
    ASSERT_TRUE(call->m_HasActiveDetails());
    EXPECT_EQ(call->m_GetCallAddress(), "7 Mill Lane");
    call->m_DropActiveDetails();
    EXPECT_EQ(call->m_GetCallAddress(), "");
}

TEST_F(PartnerFixture, StartUpWithoutALogInAsksForTheAccountOnceAndKeepsTheCall)
{
    const std::string text = JobCall2025("new", "SV-2");
    editor.m_partnerCallText = text;
    // The checks sit inside the event because the queued account request runs before m_RunEvent
    // returns. Looked at afterwards, the queue would already be worked off and the call taken up,
    // and a second request would go unnoticed.
    editor.m_RunEvent([this, &text](Tarvex::editor::CurrentCycle& cycle) {
        call->m_OnInitialiseApp(cycle);
        call->m_OnInitialiseApp(cycle);
        // Both start-up passes leave one request for the account.
        EXPECT_EQ(editor.m_actionQueue->m_Size(), 1u);
        EXPECT_FALSE(call->m_HasActiveDetails());
        EXPECT_EQ(editor.m_partnerCallText, text);
    });
    // Once the account is in (here: none), the call is taken up.
    EXPECT_EQ(editor.m_partnerCallText, "");
    EXPECT_TRUE(call->m_HasActiveDetails());
    EXPECT_EQ(call->m_GetCallingScheme(), 3);
}

TEST_F(PartnerFixture, RefusedCallsAreAnsweredOnceAndLeaveTheOpenPlanAndJobAlone)
{
    struct Case {
        const char* name;
        std::string text;
        std::string line;
    };
    // The 2025 refusals come back under new-result even for the commands "upload" and "open",
    // whereas the 2024 upload is answered under upload-result.
    const std::vector<Case> cases = {
        {"forged key", JobCall2025("new", "S", "00000000-0000-0000-0000-000000000000"),
         "com.faxel.app://tarvex?new-result=<tarvex>Invalid app name</tarvex>"},
        {"another type's key", JobCall2025("new", "S", kZenthorpAppKey),
         "com.faxel.app://tarvex?new-result=<tarvex>Invalid app name</tarvex>"},
        {"2025 upload", JobCall2025("upload", "S"), "com.faxel.app://tarvex?new-result=<tarvex>Unknown error</tarvex>"},
        {"2025 unknown command", JobCall2025("open", "S"),
         "com.faxel.app://tarvex?new-result=<tarvex>Invalid command. Must be new or edit</tarvex>"},
        // No survey id is reported before the key is looked at.
        {"upload without survey id", JobCall2024("upload", "", "wrong"),
         "zenthorp.kestrix://tarvex?upload-result=<tarvex>IDNotFound</tarvex>"},
    };
    editor.m_email = "surveyor@example.com";
    OpenDrawnPlan();
    auto active = Job(JobCall2025("new", "ACTIVE"));
    ASSERT_TRUE(active);
    call->m_SetActive(active);
    // Taken after the job is made active, so that the call's state can be among the files. Each
    // refused call is then held against these bytes, which shows that it neither rewrote nor
    // removed any of them.
    const std::map<std::string, std::string> autoSaves = WriteAutoSaveFiles();
    ASSERT_GE(autoSaves.size(), 2u);
    std::size_t expectedLines = 0;
    for (const Case& c : cases) {
        StartUp(c.text);
        ++expectedLines;
        const std::vector<std::string> lines = Lines();
        // The answers pile up in one file, so the count has to grow by exactly one for each call.
        // A call answered twice, or not at all, stops the test at its own case.
        ASSERT_EQ(lines.size(), expectedLines) << c.name;
        EXPECT_EQ(lines.back(), c.line) << c.name;
        EXPECT_EQ(editor.m_GetData(), fixture.plan.get()) << c.name;
        EXPECT_EQ(fixture.plan->m_documentOpen, 1) << c.name;
        EXPECT_EQ(call->m_GetActive(), active.get()) << c.name;
        EXPECT_TRUE(editor.m_partnerCallText.empty()) << c.name;
        EXPECT_EQ(AutoSaveFiles(), autoSaves) << c.name;
    }
    // The tap on "Tap to continue" keeps the plan in front.
    editor.m_RunEvent([](Tarvex::editor::CurrentCycle& cycle) {
        PartnerIntegrationCall::ReturnFromExternalApp().RunAction(cycle);
    });
    // The action may leave work for later passes. They are run before the last checks, so that a
    // plan closed late would still be caught.
    editor.m_RunScheduledPasses();
    EXPECT_EQ(editor.m_GetData(), fixture.plan.get());
    EXPECT_EQ(fixture.plan->m_documentOpen, 1);
    EXPECT_EQ(call->m_GetActive(), active.get());
}

TEST_F(PartnerFixture, AJobsAnswerClosesItsPlanExceptUnderThe2025Scheme)
{
    struct Case {
        std::string text;
        bool closes;
    };
    const std::vector<Case> cases = {{JobCall2024("new", "A"), true}, {JobCall2025("new", "B"), false}};
    // Opening a fixture's plan replaces the editor's own. Holding that one here keeps it alive, so
    // that each round can put it back after its fixture plan is closed and before that plan is
    // destroyed.
    const std::shared_ptr<CQVRData> own = editor.m_GetDataShared();
    for (const Case& c : cases) {
        tarvex_test::PlanFixture plan;
        tarvex_test::OpenPlanInEditor(editor, plan);
        auto job = Job(c.text);
        ASSERT_TRUE(job);
        call->m_SetActive(job);
        Tarvex::editor::ReturnResultToCallingApp(editor, job->m_details, "new-result", "Done", true);
        EXPECT_EQ(plan.plan->m_documentOpen == 0, c.closes) << c.text;
        EXPECT_EQ(call->m_HasActiveDetails(), !c.closes) << c.text;
        tarvex_test::ClosePlanInEditor(editor, plan);
        editor.m_data = own;
    }
}

TEST_F(PartnerFixture, AcceptanceDependsOnThePlanAndTheActiveJob)
{
    // Tells which job should be active after the call: the incoming one, the one active before, or
    // none.
    enum class After { newJob, oldJob, none };
    struct Case {
        const char* name;
        bool open;
        bool drawn;
        std::string active; // "" none
        std::string incoming;
        After after;
        std::string alert; // start of the alert shown, "" none
        bool stillOpen;
    };
    const std::vector<Case> cases = {
        {"nothing open", false, false, "", JobCall2024("new", "N1"), After::newJob, "", false},
        {"nothing open, command 0 dropped", false, false, JobCall2024("new", "OLD"),
         "new?<appname>zenthorp.kestrix</appname><apikey>" + kZenthorpAppKey + "</apikey>", After::newJob, "", false},
        {"empty plan under a job is replaced", true, false, JobCall2024("new", "OLD"), JobCall2024("new", "N2"),
         After::newJob, "", false},
        {"drawn plan under a job refuses another", true, true, JobCall2024("new", "OLD"), JobCall2024("new", "N3"),
         After::oldJob, "You are already editing a plan.", true},
        {"same 2025 survey updates the address", true, true, JobCall2025("new", "SAME"),
         JobCall2025("new", "SAME", kFaxelAppKey, "9 New Road"), After::oldJob, "", true},
        {"2025 survey without id is not the same", true, true, JobCall2025("new", ""), JobCall2025("new", ""),
         After::oldJob, "You are already editing a plan.", true},
        {"drawn plan without a job, 2025 call takes over", true, true, "", JobCall2025("new", "N4"), After::newJob, "",
         false},
        {"drawn plan without a job, 2024 call asks", true, true, "", JobCall2024("new", "N5"), After::none,
         "You are already editing a non-Zenthorp Kestrix plan.", true},
        {"drawn plan without a job, upload refused", true, true, "", JobCall2024("upload", "N6"), After::none,
         "You are editing a non-Zenthorp Kestrix plan.\r\n\r\nPlease close it before trying to upload\r\n your "
         "Zenthorp Kestrix plan.",
         true},
        {"empty plan without a job", true, false, "", JobCall2024("edit", "N7"), After::newJob, "", true},
    };
    const std::shared_ptr<CQVRData> own = editor.m_GetDataShared();
    for (const Case& c : cases) {
        tarvex_test::PlanFixture plan;
        if (c.open) {
            tarvex_test::OpenPlanInEditor(editor, plan);
            plan.plan->m_setUp = c.drawn;
        }
        std::shared_ptr<IntegrationDetails> old = c.active.empty() ? nullptr : Job(c.active);
        call->m_SetActive(old);
        auto incoming = Job(c.incoming);
        ASSERT_TRUE(incoming) << c.name;
        // The comparison below is by identity, since two jobs can carry equal texts. The local
        // shared pointer stays in scope until the round ends, so this raw pointer stays valid even
        // if the call object lets go of the job.
        IntegrationDetails* incomingRaw = incoming.get();
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { call->m_AcceptCall(incoming); });
        IntegrationDetails* expected
            = c.after == After::newJob ? incomingRaw : c.after == After::oldJob ? old.get() : nullptr;
        // A job whose command is 0 has nothing to carry out and is not kept. The previous job has
        // been given up as well by then, so no job is active, although the case says newJob.
        if (c.after == After::newJob && incomingRaw->m_details.command == 0)
            expected = nullptr;
        EXPECT_EQ(call->m_GetActive(), expected) << c.name;
        // A search from position 0 tests for a beginning, so a case may give just the first words
        // of a long alert. An empty text is found at position 0 of anything, which is why cases
        // without an alert need the equality check that follows.
        EXPECT_EQ(AlertText().rfind(c.alert, 0), 0u) << c.name << ": " << AlertText();
        if (c.alert.empty()) {
            EXPECT_EQ(AlertText(), "") << c.name;
        }
        // In the cases without an open plan the stillOpen value is not read.
        if (c.open) {
            EXPECT_EQ(plan.plan->m_documentOpen == 1, c.stillOpen) << c.name;
        }
        // This case is picked by its name, so the text here and the one in the list have to be
        // changed together, or the two checks are silently skipped. They show that the old job
        // stays, takes over the new address and has no command left to run.
        if (std::string(c.name) == "same 2025 survey updates the address") {
            EXPECT_EQ(plan.plan->m_address, "9 New Road");
            EXPECT_EQ(old->m_details.command, 0);
        }
        // The first alert may be a question, and No keeps its offer from being acted on. Messages
        // that follow are just acknowledged, so the next case starts without an alert on screen.
        if (editor.m_ShownAlert())
            editor.m_AnswerAlert(false);
        while (editor.m_ShownAlert())
            editor.m_AnswerAlert(true);
        call->m_DropActiveDetails();
        tarvex_test::ClosePlanInEditor(editor, plan);
        editor.m_data = own;
    }
}

TEST_F(PartnerFixture, ANewPlanIsStartedOnlyForAValidCall)
{
    struct Case {
        const char* name;
        std::string text;
        std::string countryCode;
        std::string alert;
    };
    // Every case but the second has a single flaw. The second has a bad address and a bad postcode
    // and expects only the address alert, which fixes the order of the checks. An empty country
    // code counts as GB, so 12345 is refused there, and LS1 4AP is refused under US.
    const std::vector<Case> cases = {
        {"no survey id", JobCall2024("new", ""), "",
         "Tarvex was called without a survey ID.\r\n\r\nPlease contact your app's developer\r\nand let them know."},
        {"bad address beats a bad postcode", JobCall2024("new", "S", kZenthorpAppKey, "1 A", "XX"), "",
         "The supplied address:\r\n\r\n1 A\r\n\r\nis not valid."},
        {"bad postcode, GB without a country code", JobCall2024("new", "S", kZenthorpAppKey, "12 High St", "12345"), "",
         "The supplied postcode:\r\n\r\n12345\r\n\r\nis not valid for your country code (GB)."},
        {"a UK postcode under a set country code", JobCall2024("new", "S", kZenthorpAppKey, "12 High St", "LS1 4AP"),
         "US", "The supplied postcode:\r\n\r\nLS1 4AP\r\n\r\nis not valid for your country code (US)."},
    };
    editor.m_email = "surveyor@example.com";
    for (const Case& c : cases) {
        editor.m_settings.m_Set("CountryCode", c.countryCode);
        auto job = Job(c.text);
        ASSERT_TRUE(job) << c.name;
        call->m_SetActive(job);
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { job->m_StartNewPlanFromDetails(cycle); });
        EXPECT_EQ(AlertText(), c.alert) << c.name;
        EXPECT_EQ(editor.m_GetData()->m_documentOpen, 0) << c.name;
        // An alert left on screen would be read as the next case's result.
        while (editor.m_ShownAlert())
            editor.m_AnswerAlert(true);
    }
    // The set country code's own form passes: the plan is started.
    {
        // The postcode 12345 that was refused for GB is accepted here, so the country code setting
        // really chooses the rule.
        editor.m_settings.m_Set("CountryCode", "US");
        auto job = Job(JobCall2024("new", "US-1", kZenthorpAppKey, "12 High St", "12345"));
        ASSERT_TRUE(job);
        call->m_SetActive(job);
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { job->m_StartNewPlanFromDetails(cycle); });
        EXPECT_EQ(AlertText(), "");
        ASSERT_TRUE(editor.m_GetData());
        EXPECT_NE(editor.m_GetData()->m_documentOpen, 0);
        EXPECT_EQ(editor.m_GetData()->m_theirReference, "US-1");
        // Back to the default, because the last part sends the default postcode LS1 4AP, which is
        // not valid under US.
        editor.m_settings.m_Set("CountryCode", "");
    }
    // A plan being edited is not replaced: the surveyor is asked.
    OpenDrawnPlan();
    auto job = Job(JobCall2024("new", "S"));
    call->m_SetActive(job);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { job->m_StartNewPlanFromDetails(cycle); });
    EXPECT_EQ(AlertText().rfind("You are already editing a non-Zenthorp Kestrix plan.", 0), 0u) << AlertText();
    EXPECT_EQ(editor.m_GetData(), fixture.plan.get());
    EXPECT_EQ(fixture.plan->m_documentOpen, 1);
}

// A 2024 call for a survey whose plan was kept offline reopens that plan
// instead of starting an empty one.
TEST_F(PartnerFixture, A2024CallReopensTheSurveysOfflinePlan)
{
    editor.m_email = "surveyor@example.com";
    OpenDrawnPlan();
    auto first = Job(JobCall2024("new", "SV-9"));
    ASSERT_TRUE(first);
    call->m_SetActive(first);
    first->m_ApplyToAppState();
    // Counted before the plan is closed. The count is above zero, so a new empty plan could not
    // pass for the reopened one further down.
    const std::size_t rooms = fixture.plan->m_floors.front()->m_rooms.size();
    ASSERT_GT(rooms, 0u);
    ASSERT_EQ(Tarvex::editor::cloud::OfflineFiles::m_SaveOffline(editor, 0), "");
    ASSERT_NE(Tarvex::editor::cloud::OfflineFiles::m_FindOfflineFileForSurveyId(editor.m_GetOfflineFolder(), "SV-9"),
              "");
    editor.m_CloseDocument();
    ASSERT_EQ(fixture.plan->m_documentOpen, 0);
    call->m_SetActive(nullptr);

    // A cloud plan id left from earlier work. The reopened plan comes from a local file, so the id
    // has to be back at 0 at the end, or the plan would go on under another plan's id.
    editor.m_state->m_currentPlanId = 77;
    // The address differs from that of the first call, so the file can only have been found by its
    // survey id.
    auto job = Job(JobCall2024("new", "SV-9", kZenthorpAppKey, "14 High Street"));
    ASSERT_TRUE(job);
    call->m_SetActive(job);
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { job->m_StartNewPlanFromDetails(cycle); });
    EXPECT_EQ(AlertText(), "");
    const CQVRData* reopened = editor.m_GetData();
    ASSERT_TRUE(reopened);
    EXPECT_NE(reopened->m_documentOpen, 0);
    ASSERT_FALSE(reopened->m_floors.empty());
    EXPECT_EQ(reopened->m_floors.front()->m_rooms.size(), rooms);
    EXPECT_EQ(reopened->m_theirReference, "SV-9");
    EXPECT_EQ(editor.m_state->m_currentPlanId, 0);
}

// A plan stored offline while a call is active records the call's scheme,
// so the upload chain leaves the file for its app: it is not sent while no
// call is active, nor during a call of another survey, and it is sent
// during a call of its own survey.
TEST_F(PartnerFixture, AnOfflineFileSavedDuringACallWaitsForItsApp)
{
    using Tarvex::editor::cloud::OfflineFileInfo;
    using Tarvex::editor::cloud::OfflineFiles;
    struct Case {
        const char* name;
        std::string call;
        std::string otherSurvey;
        int32_t scheme;
    };
    const std::vector<Case> cases = {
        {"2024 scheme", JobCall2024("new", "W1"), JobCall2024("new", "W9"), 1},
        {"2025 scheme", JobCall2025("new", "W2"), JobCall2025("new", "W9"), 3},
    };
    editor.m_email = "surveyor@example.com";
    OpenDrawnPlan();
    const std::string folder = editor.m_GetOfflineFolder();
    for (const Case& c : cases) {
        // Each case starts with an empty folder. A file left by the case before could otherwise be
        // the one that is found or chosen.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto job = Job(c.call);
        ASSERT_TRUE(job) << c.name;
        call->m_SetActive(job);
        // An empty text is success here; anything else is the error.
        ASSERT_EQ(OfflineFiles::m_SaveOffline(editor, 0), "") << c.name;
        const std::string saved = OfflineFiles::m_FindOfflineFileForSurveyId(folder, job->m_details.surveyId);
        ASSERT_NE(saved, "") << c.name;
        const OfflineFileInfo info(folder, saved);
        EXPECT_TRUE(info.valid) << c.name;
        EXPECT_EQ(info.callingScheme, c.scheme) << c.name;
        EXPECT_EQ(info.surveyId, job->m_details.surveyId) << c.name;

        call->m_SetActive(nullptr);
        EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), "") << c.name << ": sent without its app";
        // The other call uses the same scheme and app and differs only in its survey, so a
        // matching scheme alone must not release the file.
        call->m_SetActive(Job(c.otherSurvey));
        EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), "") << c.name << ": sent for another survey";
        // A new job made from the same text, so the match rests on what the call says and not on
        // the job object that was active during the save.
        call->m_SetActive(Job(c.call));
        EXPECT_EQ(OfflineFiles::m_ChooseNextOfflineFile(editor), saved) << c.name;
        call->m_SetActive(nullptr);
    }
}

// A call taken, its plan auto-saved, then the program lost: a new editor on
// the same data folder, with a call pending, offers the plan kept for the
// call's survey and no other; once recovered, the plan is the call's job.
TEST_F(PartnerFixture, AfterACrashTheSameCallIsOfferedItsAutoSavedPlanAndGoesOnWithIt)
{
    struct Case {
        const char* name;
        std::string first;
        std::string again;
        bool offered;
    };
    // The R2 case comes back as an edit although its first call was a new one: the survey decides,
    // not the command. R3 answered by R9, and no call at all, must both leave the file alone.
    const std::vector<Case> cases = {
        {"2024 call again", JobCall2024("new", "R1"), JobCall2024("new", "R1"), true},
        {"2025 call again", JobCall2025("new", "R2"), JobCall2025("edit", "R2"), true},
        {"a call of another survey", JobCall2025("new", "R3"), JobCall2025("new", "R9"), false},
        {"no call", JobCall2025("new", "R4"), "", false},
    };
    Tarvex::editor::cloud::InstallCloudPlans(editor);
    editor.m_email = "surveyor@example.com";
    OpenDrawnPlan();
    const std::size_t rooms = fixture.plan->m_floors.front()->m_rooms.size();
    for (const Case& c : cases) {
        call->m_SetActive(Job(c.first));
        ASSERT_TRUE(call->m_HasActiveDetails()) << c.name;
        call->m_GetActive()->m_ApplyToAppState();
        const std::map<std::string, std::string> files = WriteAutoSaveFiles();
        ASSERT_EQ(files.size(), 3u) << c.name << ": the snapshot, its address and the call's state";

        // Declared before the second editor, so that they are destroyed after it. The editor's
        // plan holds plain pointers to both.
        tarvex_test::FakeItemFactory items;
        tarvex_test::FakeMeshService meshes;
        tarvex_test::HeadlessEditor again{PartnerOptions()};
        Tarvex::editor::InstallPartnerCalls(again);
        Tarvex::editor::cloud::InstallCloudPlans(again);
        again.m_GetData()->m_services.itemFactory = &items;
        again.m_GetData()->m_services.meshService = &meshes;
        items.plan = again.m_GetData();
        // The second editor has a data folder of its own, so the files are copied over under the
        // same names. Only the file name can then be compared with the one found, since the
        // folders differ.
        for (const auto& file : files)
            std::filesystem::copy_file(file.first, std::filesystem::path(again.m_GetDataFolder())
                                                       / std::filesystem::path(file.first).filename());
        again.m_email = "surveyor@example.com";
        // The pending call has to be in place before the auto-saves are looked at, because the
        // answer depends on its survey.
        again.m_partnerCallText = c.again;
        const CQVRBaseApp_Edit::FoundAutoSave found = again.m_CheckAutoSaves();
        const std::string autoSave = std::filesystem::path(editor.m_GetAutoSaveFilePath(0, 0, 0)).filename().string();
        EXPECT_EQ(found.m_name, c.offered ? autoSave : std::string()) << c.name;
        if (!c.offered)
            continue;
        // Yes to the question: the plan opens and the call goes on with it.
        again.m_autoRecoverState = 1;
        ASSERT_TRUE(again.m_OfferAutoRecover()) << c.name;
        const CQVRData* recovered = again.m_GetData();
        ASSERT_TRUE(recovered && recovered->m_documentOpen != 0) << c.name;
        ASSERT_FALSE(recovered->m_floors.empty()) << c.name;
        EXPECT_EQ(recovered->m_floors.front()->m_rooms.size(), rooms) << c.name;
        const PartnerIntegrationCall* recoveredCall = GetPartnerCall(again);
        ASSERT_TRUE(recoveredCall && recoveredCall->m_HasActiveDetails()) << c.name;
        EXPECT_EQ(recoveredCall->m_GetActive()->m_details.surveyId, call->m_GetActive()->m_details.surveyId);
        EXPECT_EQ(recovered->m_theirReference, call->m_GetActive()->m_details.surveyId) << c.name;
        // Recovery has used up the pending call; left in place, it could be taken a second time.
        EXPECT_TRUE(again.m_partnerCallText.empty()) << c.name;
    }
}

TEST_F(PartnerFixture, TheStateBesideTheAutoSaveNamesTheSchemeAndNeverTheKey)
{
    struct Case {
        std::string text;
        int32_t scheme;
    };
    // Scheme 0 marks a call that is expected to be refused. The accepted case that comes last
    // stays active after the loop, and the file checks below expect its scheme 3 and survey N1, so
    // the order matters.
    const std::vector<Case> cases = {
        {JobCall2024("new", "Z1"), 1},
        {"new?<appname>energy.varnolt.fieldservices</appname><apikey>K</apikey><id>V1</id>", 0},
        {JobCall2025("new", "N1"), 3},
    };
    // Both sides are parsed before they are compared, so neither spacing nor the order of the
    // members counts.
    EXPECT_EQ(nlohmann::json::parse(call->m_GetIntegrationInfoJson()),
              nlohmann::json::parse(R"({"integrationCallRequiresLogin":false,"lastCallMadeToIntegrationApp":""})"));
    for (const Case& c : cases) {
        auto job = Job(c.text);
        if (c.scheme == 0) {
            // The field app's key is not configured: refused.
            EXPECT_FALSE(job);
            continue;
        }
        ASSERT_TRUE(job);
        call->m_SetActive(job);
        const nlohmann::json info = nlohmann::json::parse(call->m_GetIntegrationInfoJson());
        EXPECT_EQ(info["integrationDetails"]["integrationType"], c.scheme);
        EXPECT_EQ(info["integrationDetails"]["apiKey"], "");
        EXPECT_EQ(info["integrationDetails"]["theirRef"], job->m_details.surveyId);
        // The call text stays, without its key element.
        const std::string stored = info["integrationDetails"]["originalCall"];
        EXPECT_EQ(stored.find("<apikey>"), std::string::npos) << stored;
        EXPECT_NE(stored.find(job->m_details.surveyId), std::string::npos) << stored;
        EXPECT_EQ(info.dump().find(c.scheme == 1 ? kZenthorpAppKey : kFaxelAppKey), std::string::npos) << info.dump();
        const std::size_t keyAt = c.text.find("<apikey>");
        // The closing tag is nine characters long, so this points just behind it. The stored text
        // must equal the call with exactly that stretch cut out and nothing else changed.
        const std::size_t keyEnd = c.text.find("</apikey>") + 9;
        EXPECT_EQ(stored, c.text.substr(0, keyAt) + c.text.substr(keyEnd));
        // The job itself keeps the whole call for a later check of its key.
        EXPECT_EQ(job->m_originalCall, c.text);
    }
    // The auto-save writer puts the same state beside the plan's snapshot,
    // readable by the surveyor alone.
    OpenDrawnPlan();
    const std::map<std::string, std::string> files = WriteAutoSaveFiles();
    const std::string path = CUndoData::m_IntegrationInfoPathFor(editor.m_GetAutoSaveFilePath(0, 0, 0));
    ASSERT_EQ(files.count(path), 1u);
    const nlohmann::json written = nlohmann::json::parse(files.at(path));
    EXPECT_EQ(written["integrationDetails"]["integrationType"], 3);
    EXPECT_EQ(written["integrationDetails"]["theirRef"], "N1");
    EXPECT_EQ(written["integrationDetails"]["apiKey"], "");
    // No file of the family holds the key, in any place.
    for (const auto& [name, text] : files) {
        EXPECT_EQ(text.find(kFaxelAppKey), std::string::npos) << name;
        // The search minds the case: it finds the call's apikey element but not the state's own
        // apiKey member, which is written with an empty value.
        EXPECT_EQ(text.find("apikey"), std::string::npos) << name;
    }
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PartnerFixture, EveryShortAnswerEscapesTheSurveyId)
{
    const std::string survey = "a<b&c]]>";
    const std::string escaped = "a&lt;b&amp;c]]&gt;";
    auto job = Job(JobCall2024("upload", "S"));
    ASSERT_TRUE(job);
    // Set on the finished job and not in the call text, where these characters would be read as
    // markup. The test is then about writing the answer alone.
    job->m_details.surveyId = survey;
    call->m_SetActive(job);
    // The two handlers write one line each, in this order. The id in the upload reply comes back
    // as requestid and is escaped like the survey id.
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        job->m_HandleOfflineCall();
        job->m_OnUploadCompleted(cycle, nlohmann::json{{"TarvexId", "7<8"}}, true);
    });
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "zenthorp.kestrix://tarvex?upload-result=<tarvex><yourid>" + escaped
                            + "</yourid><result>UnableToConnect</result></tarvex>");
    EXPECT_EQ(lines[1], "zenthorp.kestrix://tarvex?upload-result=<tarvex><yourid>" + escaped
                            + "</yourid><result>Uploaded</result><tarvexid>unused</tarvexid><requestid>7&lt;8"
                              "</requestid></tarvex>");
    // Body only for the device that reads only the body.
    editor.m_deviceKind = 4;
    Tarvex::editor::ReturnResultToCallingApp(editor, job->m_details, "new-result", "X", false);
    EXPECT_EQ(Lines().back(), "new-result=<tarvex>X</tarvex>");
}
