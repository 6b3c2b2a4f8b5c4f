// Saving the open plan to the stand-in service from the headless editor: the
// "ReceivePlan" body, and the round trips of save-and-finish and
// save-and-continue over a table of service behaviours. After each, either
// the service holds the plan and the editor its genuine token, or an offline
// file holds it; never neither, and no message is left over the plan.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/FinishedNotice.h"
#include "editor/IntegrationCall.h"
#include "api/cloud/OfflineFiles.h"
#include "editor/CloudServices.h"
#include "api/cloud/SaveToServer.h"
#include "api/cloud/UIEditThisPlan.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "core/CBase64.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/support/StandInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"

namespace SaveToServerTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::SaveToServer;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

// The open plan carries this GUID, so tests can recognise it in a posted body and in a decoded
// snapshot.
constexpr const char* kGuid = "5a6b7c8d-0000-4000-8000-00000000a001";

// Counts how often the finished dialog is opened, so a test can tell exactly one opening from none
// and from a repeated one.
class CountingDialogs : public DialogServices {
public:
    void m_OpenFinishedDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<FramePanel> /*list*/) override
    {
        ++finished;
    }
    int finished = 0;
};

// Accepts preview requests and does nothing, so a finished save can run its steps without starting
// any preview work.
class NoPreviews : public ExportServices {
public:
    void m_RequestPreviews(CurrentCycle& /*cycle*/, bool /*lowered*/) override { }
};

std::string PlanText()
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["planGUID"] = kGuid;
    return plan.dump();
}

class SaveFixture : public ::testing::Test {
protected:
    SaveFixture()
    {
        HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 1500);
        editor = std::make_unique<HeadlessEditor>(options);
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        cloud::InstallCloudPlans(*editor);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        dialogs = std::make_shared<CountingDialogs>();
        editor->m_SetDialogServices(dialogs);
        editor->m_SetExportServices(std::make_shared<NoPreviews>());
        {
            // The handle is released at the end of this block, and the account reference with it;
            // only the two copied ids are used later.
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = "surveyor@example.com";
        // EXPECT, as a constructor cannot return early the way ASSERT does.
        EXPECT_TRUE(editor->m_OpenFromString(PlanText()));
        editor->m_GetData()->m_documentOpen = 1;
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        return tarvex_test::RunPassesUntil(*editor, done, limit);
    }

    void WaitForRequests()
    {
        tarvex_test::WaitForRequests(*editor, *client);
    }

    // Saves as the bottom toolbar does: the message over the plan, then the
    // post; waits until the result and what it queued have run, answering
    // the request layer's alerts, and lets the timers of the outcome pass.
    void Save(bool finish, int32_t copiedFrom = 0)
    {
        // Held through the common base type, so finishing and continuing share the rest of this
        // method and differ only in the result object and the caller's label.
        std::shared_ptr<api::ApiCallAction> result;
        if (finish)
            result = std::make_shared<SaveAndFinishResult>();
        else
            result = std::make_shared<SaveAndContinueResult>();
        // The save is over when this expires: the result has then run and been let go by everyone
        // who held it.
        std::weak_ptr<api::ApiCallAction> ran = result;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            // Earlier dialogs are closed first, so a message found on top after the save can only
            // be the upload message or one that the save itself put up.
            ui->m_GetDialogGroup().m_CloseAllDialogs();
            ui->m_GetDialogGroup().m_ShowCentredMessage(*editor, "Uploading your data...", nullptr);
            const std::string xml = editor->m_GetDocumentAsXml(*editor->m_GetData(), true, kPlanXmlVersion, false);
            AttemptSave(cycle, *editor, xml, copiedFrom, result,
                        finish ? "UIBottomToolbarCpp::SaveAndFinish" : "UIBottomToolbarCpp::SaveAndContinue");
        });
        // The test's own reference must go, or the weak pointer would not expire.
        result.reset();
        // The condition does work as well: it answers each alert that comes up between passes, so
        // an open alert cannot hold up the result. The texts are kept in order for the tests that
        // check what the user was told.
        ASSERT_TRUE(WaitFor([&] {
            while (editor->m_ShownAlert()) {
                alerts.push_back(editor->m_ShownAlert()->m_text);
                editor->m_AnswerAlert();
            }
            return ran.expired();
        }));
        WaitForRequests();
        // Four steps of 1100 ms move the clock on by 4400 ms. Taking them one at a time lets a
        // timer's alert be answered before the next timer is due.
        for (int i = 0; i < 4; ++i) {
            editor->m_AdvanceClock(1100);
            while (editor->m_ShownAlert()) {
                alerts.push_back(editor->m_ShownAlert()->m_text);
                editor->m_AnswerAlert();
            }
        }
        // A timer that has just fired may have started another request, so the wait is repeated.
        WaitForRequests();
    }

    // Lists only the offline files directly in the folder; files in subfolders such as
    // "unable-to-upload" are not counted. With the error code a folder that cannot be read gives
    // an empty list and not an exception.
    std::vector<std::string> OfflineFiles() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(editor->m_GetOfflineFolder(), ec))
            if (entry.is_regular_file() && entry.path().extension() == ".offline-json")
                names.push_back(entry.path().string());
        return names;
    }
    // Binary mode keeps line breaks as they are on disk, so two reads can be compared byte for
    // byte. A file that cannot be opened gives an empty string.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each entry pairs the posted body with the plan id the service gave it. The list is returned
    // as a copy and stays valid when the service goes on receiving.
    std::vector<std::pair<nlohmann::json, int32_t>> Received()
    {
        return service.m_State()->m_Extension<ReceivedPlans>().m_received;
    }

    // With no dialog open the cast gives null and the answer is false, so a test can call this on
    // an empty screen.
    bool TopIsMessage() const { return dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop()); }

    // First member and so the last destroyed, after the editor and client that talk to it.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<CountingDialogs> dialogs;
    // Collected over the whole test and not cleared by Save, so the newest alert is at the back.
    std::vector<std::string> alerts;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

TEST(SaveToServerEscape, EscapesApostrophesAndLineBreakPairsOnlyWhenAsked)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    // A carriage return and a line feed are replaced only as a pair. In "\r\r\n\n" the first \r
    // has no \n after it and stays, the middle two become %0D%0A, and the last \n stays. A percent
    // sign is left alone, so the escaping does not mark percent signs that were already in the
    // text.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"O'Neil's", "O%27Neil%27s"},
        {"a\r\nb", "a%0D%0Ab"},
        {"lone\nfeed and lone\rreturn", "lone\nfeed and lone\rreturn"},
        {"\r\r\n\n", "\r%0D%0A\n"},
        {"'\r\n'", "%27%0D%0A%27"},
        {"100%", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapePlanXml(c.text, true), c.escaped);
        EXPECT_EQ(EscapePlanXml(c.text, false), c.text);
    }
}

TEST_F(SaveFixture, TheBodyCarriesTheGuidOnlyForAPlanWithoutIdAndTheCopiedFromIdOnlyAboveZero)
{
    struct Case {
        int32_t planId;
        std::string guid;
        int32_t copiedFrom;
        bool hasGuid;
        bool hasCopied;
    };
    // The GUID goes along only with plan id 0 and a GUID that is not empty, and the copied-from id
    // only when it is above 0. The two are independent: {12, "", 9} has no GUID but does carry the
    // copied-from id.
    const Case cases[] = {
        {0, kGuid, 0, true, false},   {0, "", 0, false, false},    {12, kGuid, 0, false, false},
        {0, kGuid, 55, true, true},   {12, kGuid, -3, false, false}, {12, "", 9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.planId) + " '" + c.guid + "' " + std::to_string(c.copiedFrom));
        editor->m_state->m_currentPlanId = c.planId;
        editor->m_GetData()->m_planGUID = c.guid;
        // Written before the body is made, to show that lines already in the log travel with the
        // save.
        editor->m_AddToLog("before\r\n");
        const nlohmann::json body = MakeReceivePlanBody(*editor, "<x>'a'\r\n</x>", c.copiedFrom, "Caller::Label");
        EXPECT_EQ(body.contains("PlanGuid"), c.hasGuid);
        if (c.hasGuid) {
            EXPECT_EQ(body["PlanGuid"], c.guid);
        }
        EXPECT_EQ(body.contains("WasCopiedFromFennlockPlanID"), c.hasCopied);
        if (c.hasCopied) {
            EXPECT_EQ(body["WasCopiedFromFennlockPlanID"], c.copiedFrom);
        }
        EXPECT_EQ(body["DeviceType"], 1U);
        // The device is of kind 1 here, one of the kinds whose text is not escaped, so the
        // apostrophe and the line break arrive unchanged.
        EXPECT_EQ(body["PlanXML"], "<x>'a'\r\n</x>");
        EXPECT_TRUE(body["NotLoggedInID"].is_string());
        const std::string log = body["log"].get<std::string>();
        // Earlier lines first, then this save's own.
        const size_t before = log.find("before\r\n");
        const size_t own = log.find("SaveToServer::AttemptSave via 'Caller::Label': currentPlanId = "
                                    + std::to_string(c.planId) + " machineId = ");
        // Both positions are asserted before they are compared. npos is the largest possible
        // value, so a missing second line would otherwise satisfy the less-than check.
        ASSERT_NE(before, std::string::npos) << log;
        ASSERT_NE(own, std::string::npos) << log;
        EXPECT_LT(before, own);
        EXPECT_EQ(log.find("SaveToServer::AttemptSave: planGuid = ") != std::string::npos, c.hasGuid) << log;
        // Making the body empties the log, so the same lines are not sent again with the next
        // save. It also lets the next row start from an empty log.
        EXPECT_EQ(editor->m_GetLogText(), "");
    }
}

TEST_F(SaveFixture, ThePlanTextIsEscapedOnlyOnTheTwoPhoneAndTabletKinds)
{
    for (int32_t kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        editor->m_deviceKind = kind;
        const nlohmann::json body = MakeReceivePlanBody(*editor, "it's\r\n", 0, "x");
        // Of the kinds 1 to 6 only 3 and 5 get the escaped text; the kind itself is sent on as the
        // device type in each case.
        EXPECT_EQ(body["PlanXML"], kind == 3 || kind == 5 ? "it%27s%0D%0A" : "it's\r\n");
        EXPECT_EQ(body["DeviceType"], static_cast<uint32_t>(kind));
    }
}

TEST_F(SaveFixture, ASaveReplyCountsOnlyWithAGenuineTokenNamingAnAccountAndAPlan)
{
    // Plan id 88 occurs nowhere else in the fixture, so finding it in the parsed reply shows that
    // it was read from the token.
    const std::string genuine = CreateQIRT(accountId, 88, thirdId);
    struct Case {
        const char* name;
        std::string error;
        int32_t status;
        nlohmann::json reply;
        bool saved;
    };
    // A save counts when there is no error text, the status is exactly 200, strFailed is absent or
    // an empty string, and the token passes its check and names both an account and a plan. An
    // absent strFailed is accepted, but one that is null is a failure.
    const Case cases[] = {
        {"genuine", "", 200, {{"strFailed", ""}, {"strNewQIRT", genuine}}, true},
        {"no strFailed", "", 200, {{"strNewQIRT", genuine}}, true},
        {"failed text", "", 200, {{"strFailed", "db"}, {"strNewQIRT", genuine}}, false},
        {"strFailed null", "", 200, {{"strFailed", nullptr}, {"strNewQIRT", genuine}}, false},
        {"error text", "500", 200, {{"strFailed", ""}, {"strNewQIRT", genuine}}, false},
        {"status 201", "", 201, {{"strFailed", ""}, {"strNewQIRT", genuine}}, false},
        {"no token", "", 200, {{"strFailed", ""}}, false},
        {"token number", "", 200, {{"strFailed", ""}, {"strNewQIRT", 5}}, false},
        {"forged", "", 200, {{"strFailed", ""}, {"strNewQIRT", "501-1001-88-00000000"}}, false},
        {"plan 0", "", 200, {{"strFailed", ""}, {"strNewQIRT", CreateQIRT(accountId, 0, thirdId)}}, false},
        {"account 0", "", 200, {{"strFailed", ""}, {"strNewQIRT", CreateQIRT(0, 88, thirdId)}}, false},
        {"null reply", "", 200, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is filled in by hand and no request is made, so combinations such as an error
        // text together with status 200 can be tested too.
        SaveAndContinueResult result;
        result.m_errorText = c.error;
        result.m_statusCode = c.status;
        result.m_jsonReply = c.reply;
        const SavedPlan saved = ReadSaveReply(result);
        EXPECT_EQ(saved.saved, c.saved);
        // The ids and the token are checked for a saved plan only; what they hold after a failure
        // is left open.
        if (c.saved) {
            EXPECT_EQ(saved.planId, 88);
            EXPECT_EQ(saved.accountId, accountId);
            EXPECT_EQ(saved.token, genuine);
        }
    }
}

// What the stand-in does with the post.
struct Behaviour {
    const char* name;
    // Applied just before the action under test, so the fixture and the plan are set up against a
    // service that behaves normally.
    std::function<void(StandIn&)> set;
    bool saved;
};

// Called once to size each suite and again in each test to pick an entry by index, so every call
// must give the same entries in the same order.
std::vector<Behaviour> Behaviours()
{
    // The inner function keeps its own copy of the reply, because it is called long after this
    // lambda and its argument are gone.
    const auto script = [](ScriptedReply reply) {
        return [reply](StandIn& s) { s.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {reply}); };
    };
    // Only the first entry lets the plan be stored. Several failures still answer with status 200,
    // with a bad token, no token, a filled strFailed or an HTML page, so the status alone does not
    // prove a save.
    return {
        {"genuine", [](StandIn&) { }, true},
        {"rejected token", script(ScriptedReply::Json(200, {{"strFailed", ""}, {"strNewQIRT", "1-2-3-4"}})), false},
        {"without token", script(ScriptedReply::Json(200, {{"strFailed", ""}})), false},
        {"strFailed", script(ScriptedReply::Json(200, {{"strFailed", "Database is down"}})), false},
        {"401", script(ScriptedReply::Json(401, {{"Message", "Unauthorized"}})), false},
        {"400 message", script(ScriptedReply::Json(400, {{"Message", "Bad plan"}})), false},
        {"400 bare", script(ScriptedReply::Status(400, "")), false},
        {"500", script(ScriptedReply::Json(500, {{"Message", "oops"}})), false},
        {"502", script(ScriptedReply::Status(502, "Bad Gateway", "text/plain")), false},
        {"time-out", script(ScriptedReply::Json(200, {{"strFailed", ""}}).m_After(std::chrono::milliseconds(4000))),
         false},
        {"refused port", [](StandIn& s) { s.m_Stop(); }, false},
        {"closed before reply", script(ScriptedReply::CloseBeforeReply()), false},
        {"closed during reply", script(ScriptedReply::CloseDuringReply(200, "{\"strFailed\": \"\", \"strNewQ", 10)),
         false},
        {"html 200", script(ScriptedReply::Status(200, "<html><body>Hello</body></html>", "text/html")), false},
    };
}

// The first parameter chooses between finish and continue, the second is an index into
// Behaviours().
class SaveRoundTrip : public SaveFixture, public ::testing::WithParamInterface<std::tuple<bool, size_t>> { };

TEST_P(SaveRoundTrip, ThePlanEndsOnTheServiceOrInAnOfflineFileAndNoMessageStaysOver)
{
    const bool finish = std::get<0>(GetParam());
    const Behaviour behaviour = Behaviours().at(std::get<1>(GetParam()));
    SCOPED_TRACE(std::string(finish ? "finish, " : "continue, ") + behaviour.name);
    // The same id is passed to Save below. After a good save the plan must have dropped it, or the
    // next save would name the source again; after a failure it must still be there.
    editor->m_GetData()->m_fennlockOriginalID = 314;
    editor->m_SetChanged("Test change");
    // A precondition: the tick must not be 0 here, or finding 0 at the end would prove nothing.
    ASSERT_NE(editor->m_GetData()->m_firstChangeTick, 0);
    behaviour.set(service);

    Save(finish, 314);

    const std::vector<std::string> offline = OfflineFiles();
    const QIRTIds ids = CheckQIRT(editor->m_state->m_qirt);
    if (behaviour.saved) {
        // Exactly one post may have been accepted. ASSERT also protects the reads of the first
        // entry that follow.
        ASSERT_EQ(Received().size(), 1U);
        // The id the service gave is the measure for the rest: the editor's current id and the id
        // inside its new token must both equal it.
        const int32_t planId = Received()[0].second;
        EXPECT_EQ(Received()[0].first["PlanGuid"], kGuid);
        EXPECT_EQ(Received()[0].first["WasCopiedFromFennlockPlanID"], 314);
        EXPECT_EQ(editor->m_state->m_currentPlanId, planId);
        EXPECT_EQ(ids.planId, planId);
        EXPECT_EQ(ids.accountId, accountId);
        // Looks into what the service stored and not into what was sent: the packed plan must have
        // arrived there.
        EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_plans.at(planId).m_text.find("<qvrfile>") != std::string::npos,
                  true);
        EXPECT_TRUE(offline.empty());
        EXPECT_EQ(editor->m_GetData()->m_fennlockOriginalID, 0);
        EXPECT_FALSE(editor->m_workOffline);
        if (finish) {
            // Opened once and not more, although a result, timers and further requests have all
            // run by now.
            EXPECT_EQ(dialogs->finished, 1);
            EXPECT_NE(dynamic_cast<ui::UIEditThisPlan*>(ui->m_GetDialogGroup().m_GetTop()), nullptr);
            EXPECT_TRUE(editor->m_state->m_refreshAccountOnStart);
        }
    } else {
        ASSERT_EQ(offline.size(), 1U);
        const nlohmann::json file = nlohmann::json::parse(Read(offline[0]));
        EXPECT_NE(file["xml"].get<std::string>().find("<qvrfile>"), std::string::npos);
        // The file remembers which kind of save failed: 1 for finishing, 0 for continuing.
        EXPECT_EQ(file["saveType"], finish ? 1 : 0);
        struct stat info {};
        ASSERT_EQ(stat(offline[0].c_str(), &info), 0);
        // The mask keeps only the permission bits. The file holds a customer's plan, so the owner
        // alone may read and write it.
        EXPECT_EQ(info.st_mode & 0777, 0600U);
        EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
        // Expected after every failing behaviour, not just after lost connections: a 400 or a 200
        // without a usable token also switches the editor to working offline.
        EXPECT_TRUE(editor->m_workOffline);
        // The copied-from id goes with the plan in the offline file.
        EXPECT_EQ(editor->m_GetData() ? editor->m_GetData()->m_fennlockOriginalID : 314, 314);
        EXPECT_EQ(dialogs->finished, 0);
        // The plan must not be in both places, since the offline file is uploaded later and the
        // service would then get it a second time.
        for (const auto& received : Received())
            ADD_FAILURE() << "the service took a plan: " << received.first.dump().substr(0, 80);
    }
    // After some outcomes the plan has been closed, so the tick is checked only while a plan is
    // open. A tick of 0 means that no unsaved change is left, whether the plan went to the service
    // or to the file.
    if (editor->m_GetData() && editor->m_GetData()->m_documentOpen) {
        EXPECT_EQ(editor->m_GetData()->m_firstChangeTick, 0);
    }
    EXPECT_FALSE(TopIsMessage()) << "a message stays over the plan";
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
}

// Combines both kinds of save with each behaviour: 14 entries give 28 tests. The upper end of the
// range is exclusive, so a new entry in the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Behaviours, SaveRoundTrip,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(size_t(0), Behaviours().size())));

TEST_F(SaveFixture, APlanTextWithoutItsPackedPlanIsNeverPostedAndTakesTheOfflineRoad)
{
    auto result = std::make_shared<SaveAndContinueResult>();
    std::weak_ptr<SaveAndContinueResult> ran = result;
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        // The text has no <qvrfile> part. AttemptSave must notice this itself and still run the
        // result, so that the plan takes the same way as after a failed post.
        AttemptSave(cycle, *editor, "<qvrxml></qvrxml>", 0, result, "Test");
    });
    result.reset();
    ASSERT_TRUE(WaitFor([&] { return ran.expired(); }));
    WaitForRequests();
    // Checks the recorded requests as well as the accepted plans: a post that the service had
    // turned down would show only here.
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/ReceivePlan").empty());
    EXPECT_TRUE(Received().empty());
    // The result ran as failed: the offline road took the plan.
    EXPECT_EQ(OfflineFiles().size(), 1U);
}

TEST_F(SaveFixture, ARefusedOfflineWriteKeepsThePlanOpenAndTellsTheUser)
{
    // The offline folder cannot be made: a file stands in its place.
    std::string folder = editor->m_GetOfflineFolder();
    // The folder name ends with a separator. Without it the path names the entry itself, which can
    // be removed and then created as a file.
    folder.pop_back();
    std::filesystem::remove_all(folder);
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and the check below sees it.
    std::ofstream(folder) << "not a folder";
    ASSERT_TRUE(std::filesystem::is_regular_file(folder));
    editor->m_SetChanged("Test change");
    // The failed post sends the save to the offline road, where the write then fails as well.
    service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {ScriptedReply::Status(500, "")});
    Save(false);
    ASSERT_NE(editor->m_GetData(), nullptr);
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 1);
    // Still not 0, unlike after a save that worked: the plan is on neither side, so its changes
    // must go on counting as unsaved.
    EXPECT_NE(editor->m_GetData()->m_firstChangeTick, 0);
    EXPECT_TRUE(editor->m_state->m_autoSaveEnabled);
    ASSERT_FALSE(alerts.empty());
    // Alerts of the failed post may come before this one, so the last is checked, and only by its
    // beginning.
    EXPECT_EQ(alerts.back().rfind("There was a problem saving your plan.\r\n", 0), 0U) << alerts.back();
    EXPECT_FALSE(TopIsMessage());
}

// ---- offline files uploaded later ---------------------------------------------

class UploadFixture : public SaveFixture {
protected:
    // Writes an offline file of the open plan; its name.
    std::string WriteFile(int32_t planId, const std::string& guid, int64_t now, std::string xml = {},
                          std::string token = {})
    {
        // An empty text stands for the plan that is open now, so this form must be used before
        // CloseThePlan. After it the caller has to pass the text.
        if (xml.empty())
            xml = editor->m_GetDocumentAsXml(*editor->m_GetData(), true, kPlanXmlVersion, false);
        nlohmann::json object = {{"accountId", accountId}, {"address", "1 High Street"}, {"planGuid", guid},
                                 {"planId", planId},       {"saveType", 0},               {"xml", xml}};
        // The key is left out altogether when no token is given, so the file looks like one
        // written without it.
        if (!token.empty())
            object["qirt"] = token;
        std::string name;
        // The writer returns an error text, empty on success, and hands back the name it chose
        // through the pointer. EXPECT is used because ASSERT cannot return from a method with a
        // result.
        EXPECT_EQ(cloud::OfflineFiles::m_WriteOfflineJson(editor->m_GetOfflineFolder(), object, now, &name), "");
        return name;
    }
    // The files are written; the plan is closed as at start-up.
    void CloseThePlan() { editor->m_CloseAndShowStartScreen(); }
    // Plain joining works because the folder name already ends with a separator.
    std::string Path(const std::string& name) const { return editor->m_GetOfflineFolder() + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // A file without a "failures" list counts as 0. The file must exist: Read gives an empty text
    // for a missing one, and parsing that throws.
    size_t FailureCount(const std::string& name) const
    {
        const nlohmann::json file = nlohmann::json::parse(Read(Path(name)));
        return file.contains("failures") ? file["failures"].size() : 0;
    }
    // Starts the chain as the account refresh does and waits for it to end.
    void Upload()
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { editor->m_GetCloudServices().m_UploadNextOfflineFile(cycle); });
        WaitForRequests();
        // Answering an alert can let the chain go on and start another request, so each answer is
        // followed by a wait.
        while (editor->m_ShownAlert()) {
            alerts.push_back(editor->m_ShownAlert()->m_text);
            editor->m_AnswerAlert();
            WaitForRequests();
        }
        // 6000 ms is longer than the five seconds a failed file is held back, so a second Upload
        // in the same test can take that file again.
        editor->m_AdvanceClock(6000);
        WaitForRequests();
    }
};

TEST_F(UploadFixture, FilesAreUploadedOldestFirstAndDeletedOnlyOnceTheServiceHasThem)
{
    const std::string older = WriteFile(0, "aaaaaaaa-0000-4000-8000-000000000001", 1000);
    const std::string newer = WriteFile(0, "aaaaaaaa-0000-4000-8000-000000000002", 2000);
    // The two files are written moments apart, so their write times are set an hour apart to make
    // the order certain. The times passed to WriteFile point the same way.
    std::filesystem::last_write_time(Path(older), std::filesystem::last_write_time(Path(newer)) - std::chrono::hours(1));
    CloseThePlan();
    Upload();
    const auto received = Received();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].first["PlanGuid"], "aaaaaaaa-0000-4000-8000-000000000001");
    EXPECT_EQ(received[1].first["PlanGuid"], "aaaaaaaa-0000-4000-8000-000000000002");
    // The upload of a file sends its log as "Log", whereas a direct save sends "log". The two keys
    // are not interchangeable.
    EXPECT_TRUE(received[0].first.contains("Log"));
    EXPECT_FALSE(received[0].first.contains("log"));
    EXPECT_NE(received[0].first["PlanXML"].get<std::string>().find("<qvrfile>"), std::string::npos);
    EXPECT_FALSE(Exists(older));
    EXPECT_FALSE(Exists(newer));
    // Set once the chain has found no more files, so it also shows that the chain ran to its end
    // and did not just stop after the second file.
    EXPECT_TRUE(editor->m_noOfflineFilesLeft);
}

TEST_F(UploadFixture, FailuresAreRecordedAndTheThirdMovesTheFileToItsBackup)
{
    const std::string name = WriteFile(0, "bbbbbbbb-0000-4000-8000-000000000001", 1000);
    CloseThePlan();
    // Three different kinds of failure: an error status, a 200 with a token that does not check
    // out, and a connection closed without a reply. Each must count as one.
    const std::vector<ScriptedReply> failures = {
        ScriptedReply::Json(500, {{"Message", "oops"}}),
        ScriptedReply::Json(200, {{"strFailed", ""}, {"strNewQIRT", "1-2-3-4"}}),
        ScriptedReply::CloseBeforeReply(),
    };
    for (size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {failures[i]});
        Upload();
        // After the first two rounds the file is still in place with one and then two records. The
        // third round renames it, so that one is checked after the loop.
        if (i < 2) {
            ASSERT_TRUE(Exists(name));
            EXPECT_EQ(FailureCount(name), i + 1);
        }
    }
    EXPECT_FALSE(Exists(name));
    const std::string backup = cloud::OfflineFiles::m_BackupName(name);
    ASSERT_TRUE(Exists(backup));
    // The backup still holds the plan, with its three records.
    EXPECT_EQ(FailureCount(backup), 3U);
    EXPECT_NE(nlohmann::json::parse(Read(Path(backup)))["xml"].get<std::string>().find("<qvrfile>"), std::string::npos);
    EXPECT_TRUE(Received().empty());
}

TEST_F(UploadFixture, A502LeavesTheFileAsItIsAndTheEditorWorksOffline)
{
    const std::string name = WriteFile(0, "cccccccc-0000-4000-8000-000000000001", 1000);
    const std::string before = Read(Path(name));
    CloseThePlan();
    service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"),
                     {ScriptedReply::Status(502, "Bad Gateway", "text/plain")});
    Upload();
    // Comparing the whole text shows that no failure was recorded, so a 502 does not bring the
    // file closer to being set aside as its third failure would.
    EXPECT_EQ(Read(Path(name)), before);
    EXPECT_TRUE(editor->m_workOffline);
}

TEST_F(UploadFixture, FilesThatCannotBeUploadedGoAsideOrStay)
{
    // A token naming plan id 1: aside into "unable-to-upload", whole.
    const std::string planOne = WriteFile(1, "dddddddd-0000-4000-8000-000000000001", 1000, {},
                                          CreateQIRT(accountId, 1, thirdId));
    // Read before the upload, because the file is expected to be moved and its content is then
    // compared at the new place.
    const std::string text = Read(Path(planOne));
    CloseThePlan();
    Upload();
    EXPECT_FALSE(Exists(planOne));
    EXPECT_EQ(Read(editor->m_GetOfflineFolder() + "unable-to-upload/" + planOne), text);
    // No packed plan: nothing is sent and the file stays.
    const std::string empty = WriteFile(0, "dddddddd-0000-4000-8000-000000000002", 2000, "<qvrxml></qvrxml>");
    Upload();
    // The file is kept where it was although it cannot be sent; it is neither deleted nor set
    // aside.
    EXPECT_TRUE(Exists(empty));
    // Covers both files of this test: neither the one moved aside nor the one that stayed reached
    // the service.
    EXPECT_TRUE(Received().empty());
}

class UploadRoundTrip : public UploadFixture, public ::testing::WithParamInterface<size_t> { };

TEST_P(UploadRoundTrip, TheFileGoesOnlyOnceTheServiceHoldsThePlan)
{
    const Behaviour behaviour = Behaviours().at(GetParam());
    SCOPED_TRACE(behaviour.name);
    const std::string name = WriteFile(0, "eeeeeeee-0000-4000-8000-000000000001", 1000);
    // Kept for the 502 case, where the file must come through without a single changed byte.
    const std::string before = Read(Path(name));
    CloseThePlan();
    behaviour.set(service);
    Upload();
    if (behaviour.saved) {
        // The file may go because the service holds the plan; the check below looks into the
        // service's store to confirm that.
        ASSERT_EQ(Received().size(), 1U);
        EXPECT_FALSE(Exists(name));
        const int32_t planId = Received()[0].second;
        EXPECT_NE(service.m_State()->m_Extension<PlanStore>().m_plans.at(planId).m_text.find("<qvrfile>"),
                  std::string::npos);
    } else {
        // The central rule of the upload: in each failing behaviour the offline file is the only
        // copy left, so it must still be there.
        ASSERT_TRUE(Exists(name)) << "the plan is neither on the service nor on disk";
        // A 502 leaves the file as it was; every other failure is recorded.
        if (std::string(behaviour.name) == "502") {
            EXPECT_EQ(Read(Path(name)), before);
        } else {
            EXPECT_EQ(FailureCount(name), 1U);
        }
        // Existing is not enough. The file must still read as a valid offline file with its packed
        // plan, including when a failure record has just been written into it.
        const cloud::OfflineFileInfo info(editor->m_GetOfflineFolder(), name);
        EXPECT_TRUE(info.valid);
        EXPECT_NE(info.planText.find("<qvrfile>"), std::string::npos);
        EXPECT_TRUE(Received().empty());
    }
    EXPECT_FALSE(TopIsMessage()) << "a message stays over the start screen";
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
}

// One test per behaviour, 14 at present; the index refers to the same table as in the save suite.
INSTANTIATE_TEST_SUITE_P(Behaviours, UploadRoundTrip, ::testing::Range(size_t(0), Behaviours().size()));

TEST_F(UploadFixture, AFileWhoseUploadFailedWaitsFiveSecondsBeforeTheChainTakesItAgain)
{
    const std::string name = WriteFile(0, "ffffffff-0000-4000-8000-000000000001", 1000);
    CloseThePlan();
    service.m_Script(Host::Api, PathPattern::Qirt("/ReceivePlan"), {ScriptedReply::Json(500, {{"Message", "oops"}})});
    // Unlike Upload this does not move the clock, so the test alone decides how much of the
    // waiting time has passed.
    const auto chain = [&] {
        editor->m_RunEvent([&](CurrentCycle& cycle) { editor->m_GetCloudServices().m_UploadNextOfflineFile(cycle); });
        WaitForRequests();
        while (editor->m_ShownAlert()) {
            editor->m_AnswerAlert();
            WaitForRequests();
        }
    };
    chain();
    ASSERT_EQ(FailureCount(name), 1U);
    // From here on the service would accept the plan, so the file staying behind can only be due
    // to the waiting time.
    service.m_ClearScripts();
    // Taken again at once, the file waits: nothing is posted. The posts are
    // counted by their route alone: the token in the path changes with the
    // second it was made in.
    const auto planPosts = [&] {
        size_t count = 0;
        for (const auto& record : service.m_Recorded()) {
            const std::string& path = record.m_request.m_path;
            const std::string_view route = "/ReceivePlan";
            // Compares the end of the path with the route. The length is checked first, because
            // subtracting a longer route from a shorter path would wrap around in unsigned
            // arithmetic.
            if (record.m_host == Host::Api && path.size() >= route.size() &&
                path.compare(path.size() - route.size(), route.size(), route) == 0) {
                ++count;
            }
        }
        return count;
    };
    const size_t posts = planPosts();
    // One post so far, the one that failed. It is the base for the comparison after the early
    // second try.
    ASSERT_EQ(posts, 1U);
    // 4000 ms is still inside the five seconds. Neither a new post nor a second failure record may
    // appear.
    editor->m_AdvanceClock(4000);
    chain();
    EXPECT_EQ(planPosts(), posts);
    EXPECT_EQ(FailureCount(name), 1U);
    // Five seconds after the failure it goes.
    editor->m_AdvanceClock(1100);
    chain();
    EXPECT_FALSE(Exists(name));
    EXPECT_EQ(Received().size(), 1U);
}

// ---- partner apps' plans ---------------------------------------------------------

// The Yes of the account question: the file goes up with the account
// confirmed.
class ConfirmedUpload : public CAction {
public:
    // Keeps a reference to the call's step list, so the call must outlive this action.
    ConfirmedUpload(std::string name, std::vector<std::string>& steps) : m_name(std::move(name)), m_steps(steps) { }
    bool RunAction(CurrentCycle& cycle) override
    {
        m_steps.push_back("yes");
        // The last argument says that the account has been confirmed. Without it the upload would
        // come back to the same question.
        UploadOfflineFile(cycle, cycle.m_GetApp(), m_name, true);
        return true;
    }
    std::string m_name;
    std::vector<std::string>& m_steps;
};

// A partner app's call whose steps are recorded; active while the test says.
class RecordingCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return active; }
    void m_NotifySaved(CurrentCycle& /*cycle*/) override { steps.push_back("saved"); }
    void m_NotifyFinished(CurrentCycle& /*cycle*/) override { steps.push_back("finished"); }
    void m_ReturnToCallingApp(CurrentCycle& /*cycle*/) override { steps.push_back("return"); }
    bool m_OnExtAppFinishResponse(CurrentCycle& /*cycle*/, bool fromOfflineUpload, int32_t statusCode,
                                  const std::string& errorText) override
    {
        // A bool turns into "1" or "0" here, so a good reply to an upload's notice is logged as
        // "notice reply 1 200 ''".
        steps.push_back("notice reply " + std::to_string(fromOfflineUpload) + " " + std::to_string(statusCode) + " '"
                        + errorText + "'");
        // After this false the tests still expect the chain to go on to the next file.
        return false;
    }
    std::shared_ptr<CAction> m_MakeOfflineFileConfirmAccount(const std::string& name) override
    {
        // Without an action for the Yes there is nothing to ask with, and the tests expect the
        // file to wait without an alert.
        if (!answers)
            return {};
        return std::make_shared<ConfirmedUpload>(name, steps);
    }
    std::shared_ptr<CAction> m_MakeOfflineFileWrongAccount(const std::string& /*name*/) override
    {
        return std::make_shared<CAction>([this] { steps.push_back("no"); });
    }

    // False by default, so the files are uploaded outside any partner call. The test of saves
    // during a call switches it on.
    bool active = false;
    bool answers = false;
    std::vector<std::string> steps;
};

class PartnerFixture : public UploadFixture {
protected:
    PartnerFixture()
    {
        auto made = std::make_unique<RecordingCall>();
        // The raw pointer is taken before ownership moves to the editor. It is valid only while
        // the editor keeps this very call.
        call = made.get();
        editor->m_integrationCall = std::move(made);
    }
    // An offline file of a partner app's plan.
    std::string WritePartnerFile(const std::string& appName, const std::string& surveyId, bool finished,
                                 const std::string& guid, int64_t now)
    {
        // Takes the text of the open plan, so the plan must still be open. The tests of this
        // fixture leave it open for that reason.
        const std::string xml = editor->m_GetDocumentAsXml(*editor->m_GetData(), true, kPlanXmlVersion, false);
        nlohmann::json object = {{"accountId", accountId}, {"address", "1 High Street"}, {"planGuid", guid},
                                 {"planId", 0},            {"saveType", 1},               {"xml", xml}};
        // The type is 3 whatever the app name, so differences between apps in these tests come
        // from the name and not from this number.
        object["integration"] = {{"appName", appName}, {"surveyId", surveyId}, {"type", 3}};
        if (finished)
            object["integration"]["finished"] = true;
        std::string name;
        EXPECT_EQ(cloud::OfflineFiles::m_WriteOfflineJson(editor->m_GetOfflineFolder(), object, now, &name), "");
        return name;
    }
    void UploadFile(const std::string& name)
    {
        // Names the file directly and does not let the chain choose one, so a test decides which
        // file goes first even when several are waiting.
        editor->m_RunEvent([&](CurrentCycle& cycle) { UploadOfflineFile(cycle, *editor, name); });
        WaitForRequests();
        // Gives steps that wait on a timer their time, such as the one that takes the next file.
        editor->m_AdvanceClock(6000);
        WaitForRequests();
    }
    std::vector<nlohmann::json> Notices() { return service.m_State()->m_Extension<ReceivedPlans>().m_finishedNotices; }

    RecordingCall* call = nullptr;
};

TEST_F(PartnerFixture, TheFinishedNoticeBodyNamesTheAppThePlanAndTheSurvey)
{
    struct Case {
        int32_t type;
        std::string survey;
        std::string appName;
    };
    // The app name in the body follows from the calling type alone. Type 2 has none here and must
    // give an empty name; the key is still present.
    const Case cases[] = {{3, "S-100", "zenthorp.kestrix"}, {7, "", "uk.brennicksoft.halvoreon"},
                          {6, "x", "tarvex.caller"},        {2, "y", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cloud::OfflineFileInfo info;
        info.callingAppType = c.type;
        info.surveyId = c.survey;
        const nlohmann::json body = cloud::MakeExtAppFinishedBody(*editor, 4321, info);
        // The time stamp is the one part that changes from run to run. It is checked for being 14
        // digits and then put into the expected text.
        const std::string stamp = body["Timestamp"].get<std::string>();
        EXPECT_EQ(stamp.size(), 14U);
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
        // Compares the whole serialised body, whose keys nlohmann writes in alphabetical order. A
        // key too many or too few therefore fails as well as a wrong value.
        EXPECT_EQ(body.dump(), "{\"ApiKey\":\"\",\"AppName\":\"" + c.appName + "\",\"Log\":\"\",\"PlanId\":4321,"
                                   + "\"TheirRef\":\"" + c.survey + "\",\"Timestamp\":\"" + stamp + "\"}");
    }
}

TEST_F(PartnerFixture, AnUploadedPartnerFileIsReportedFinishedUnlessItsAppHearsOtherwise)
{
    struct Case {
        const char* appName;
        size_t notices;
        bool direct; // the next file is taken by this upload's result or its notice
    };
    // Type 0 (no calling app) and 5 (the account refresh takes the next
    // file) send no notice; others send one, and its reply takes the next
    // file.
    const Case cases[] = {
        {"qvrxml", 0, true},
        {"energy.varnolt.fieldservices", 0, false},
        {"zenthorp.kestrix", 1, true},
        {"uk.brennicksoft.halvoreon", 1, true},
    };
    int64_t now = 1000;
    // The service keeps the notices of all rows, so each row checks how many were added and not
    // the total.
    size_t noticesBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appName);
        call->steps.clear();
        // Each file gets a later time than the one before, with the partner's file ahead of the
        // plain one that stands for the next file.
        const std::string partner = WritePartnerFile(c.appName, "SURV-9", false, editor->m_NewGuidText(), now += 1000);
        const std::string plain = WriteFile(0, editor->m_NewGuidText(), now += 1000);
        const size_t receivedBefore = Received().size();
        UploadFile(partner);
        EXPECT_FALSE(Exists(partner));
        // At least one, because the plain file may have followed already. The partner's plan is
        // the first new entry, so its id is read at the old count.
        ASSERT_GE(Received().size(), receivedBefore + 1);
        const int32_t planId = Received()[receivedBefore].second;
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), noticesBefore + c.notices);
        if (c.notices) {
            EXPECT_EQ(notices.back()["PlanId"], planId);
            EXPECT_EQ(notices.back()["TheirRef"], "SURV-9");
            EXPECT_EQ(notices.back()["AppName"], c.appName);
            EXPECT_EQ(call->steps, (std::vector<std::string>{"notice reply 1 200 ''"}));
        }
        noticesBefore = notices.size();
        // Where the next file is not taken directly, nothing is claimed about it: the account
        // refresh may or may not have reached it by now.
        if (c.direct) {
            EXPECT_FALSE(Exists(plain));
        }
        // A plain file left behind would be picked up in the next row and disturb its counts.
        if (Exists(plain))
            std::filesystem::remove(Path(plain));
    }
}

TEST_F(PartnerFixture, ANoticeThatFailsStillReachesItsReplyAndTheChainGoesOn)
{
    const std::string partner = WritePartnerFile("zenthorp.kestrix", "S-2", false, editor->m_NewGuidText(), 1000);
    const std::string plain = WriteFile(0, editor->m_NewGuidText(), 2000);
    // Only the notice fails; the plan itself is uploaded normally, so its file must be gone in
    // spite of the failure.
    service.m_Script(Host::Api, PathPattern::Exact("/extapp/finished/"), {ScriptedReply::Json(500, {{"Message", "x"}})});
    UploadFile(partner);
    while (editor->m_ShownAlert())
        editor->m_AnswerAlert();
    WaitForRequests();
    EXPECT_FALSE(Exists(partner));
    ASSERT_EQ(call->steps.size(), 1U);
    // The beginning fixes the status. The line below then demands some error text without tying
    // the test to its wording.
    EXPECT_EQ(call->steps[0].rfind("notice reply 1 500 '", 0), 0U) << call->steps[0];
    EXPECT_NE(call->steps[0], "notice reply 1 500 ''");
    // The next file must go up even though the notice failed, or one unreachable partner would
    // block the files behind it.
    EXPECT_FALSE(Exists(plain));
}

TEST_F(PartnerFixture, AFinishedPartnerFileIsSentOnlyAfterTheUserConfirmsTheAccount)
{
    const std::string name = WritePartnerFile("zenthorp.kestrix", "S-3", true, editor->m_NewGuidText(), 1000);
    // Without the call's steps the file waits.
    UploadFile(name);
    // The file is kept, nothing is sent and the user is not troubled with a question that could
    // not be acted on.
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
    EXPECT_TRUE(Exists(name));
    EXPECT_TRUE(Received().empty());
    // With them, the question names the file's address and the account.
    call->answers = true;
    // No comes first, on the same file: it must leave the file in place and unsent, so that the
    // question can be put again and answered with Yes.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        editor->m_RunEvent([&](CurrentCycle& cycle) { UploadOfflineFile(cycle, *editor, name); });
        editor->m_RunScheduledPasses();
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        EXPECT_EQ(editor->m_ShownAlert()->m_text, "This plan:\r\n\r\n1 High Street\r\n\r\nwill be uploaded to this "
                                                  "account:\r\n\r\nsurveyor@example.com\r\n\r\nIs this correct?");
        // Checked while the question is still open: nothing may leave before the answer.
        EXPECT_TRUE(Received().empty());
        editor->m_AnswerAlert(yes);
        WaitForRequests();
        // The confirmed upload passes through the same function again and must not raise the
        // question a second time.
        EXPECT_EQ(editor->m_ShownAlert(), nullptr) << "the question is asked once";
        EXPECT_EQ(Exists(name), !yes);
        EXPECT_EQ(Received().size(), yes ? 1U : 0U);
    }
}

TEST_F(PartnerFixture, ASaveDuringACallTakesThePartnerStepsOfItsOutcome)
{
    struct Case {
        bool finish;
        bool serviceUp;
        const char* step;
    };
    // The row that stops the service has to be last, because nothing starts it again. A failed
    // finish returns to the calling app and does not report the plan as finished.
    const Case cases[] = {
        {false, true, "saved"},
        {true, true, "finished"},
        {true, false, "return"},
    };
    call->active = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        call->steps.clear();
        if (!c.serviceUp)
            service.m_Stop();
        Save(c.finish);
        // Exactly one step per save: a finished plan must not be reported as saved too.
        EXPECT_EQ(call->steps, (std::vector<std::string>{c.step}));
    }
}

// ---- auto-save snapshots ----------------------------------------------------------

TEST_F(SaveFixture, TheAutoSaveInfoCountsTheFloorsAndEachFloorsRooms)
{
    CQVRData& plan = *editor->m_GetData();
    ASSERT_EQ(plan.m_floors.size(), 1U);
    const size_t rooms = plan.m_floors[0]->m_rooms.size();
    ASSERT_GT(rooms, 0U);
    // Each room count is followed by a space, the last one included, and the text must match to
    // the character.
    EXPECT_EQ(AutoSaveInfo(plan), "AutoSave floors = 1, rooms = " + std::to_string(rooms) + " ");
    // A second floor with three more rooms shows that the counts are listed per floor and not
    // added up. If the first had 2 rooms, the text would end in "rooms = 2 5 ".
    plan.m_floors.push_back(std::make_shared<CFloor>(*plan.m_floors[0]));
    plan.m_floors.back()->m_rooms.resize(rooms + 3);
    EXPECT_EQ(AutoSaveInfo(plan), "AutoSave floors = 2, rooms = " + std::to_string(rooms) + " "
                                      + std::to_string(rooms + 3) + " ");
    plan.m_floors.clear();
    // With no floors the list is simply empty, and the text ends after "rooms = ".
    EXPECT_EQ(AutoSaveInfo(plan), "AutoSave floors = 0, rooms = ");
}

TEST_F(SaveFixture, AnEditSendsTheSnapshotAtMostEveryTwoMinutesAndNeverOffline)
{
    // The line breaks around the address must be gone in the snapshot, which carries "1 High
    // Street" alone.
    editor->m_GetData()->m_address = "\r\n1 High Street\r\n";
    editor->m_state->m_currentPlanId = 0;
    const auto edit = [&] {
        editor->m_RunEvent([&](CurrentCycle&) { editor->m_SetChanged("Test change"); });
        WaitForRequests();
    };
    edit();
    edit();
    std::vector<nlohmann::json> sent = service.m_State()->m_Extension<ReceivedPlans>().m_autoSaves;
    // Two edits right after each other give one snapshot: the second falls within the two minutes.
    ASSERT_EQ(sent.size(), 1U);
    const nlohmann::json& body = sent[0];
    EXPECT_EQ(body["accountId"], accountId);
    EXPECT_EQ(body["planId"], 0);
    EXPECT_EQ(body["address"], "1 High Street");
    EXPECT_EQ(body["deviceType"], 1U);
    EXPECT_EQ(body["info"].get<std::string>().rfind("AutoSave floors = 1, rooms = ", 0), 0U);
    // planData is the plan's JSON in Base64, so it is decoded and then parsed. The GUID shows that
    // it is the open plan.
    const nlohmann::json plan = nlohmann::json::parse(CBase64::m_Decode(body["planData"].get<std::string>()).m_data);
    EXPECT_EQ(plan["planGUID"], kGuid);
    EXPECT_TRUE(body["log"].is_string());

    // Two minutes on: the next snapshot goes, unless the editor works offline.
    editor->m_lastAutoSaveUpload -= int64_t(121) * 10000000;
    editor->m_workOffline = true;
    edit();
    // Still one, although the time has come: working offline holds the snapshot back.
    EXPECT_EQ(service.m_State()->m_Extension<ReceivedPlans>().m_autoSaves.size(), 1U);
    editor->m_workOffline = false;
    // Moved back once more, so that the snapshot is due whether or not the edit made offline
    // renewed the stored time.
    editor->m_lastAutoSaveUpload -= int64_t(121) * 10000000;
    edit();
    EXPECT_EQ(service.m_State()->m_Extension<ReceivedPlans>().m_autoSaves.size(), 2U);
}

} // namespace SaveToServerTest
