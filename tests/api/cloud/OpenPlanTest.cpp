// Plans downloaded from the stand-in service and opened in the headless
// editor: the reply's forms and failures, the steps after a plan opened (for
// a plan list and for partner calls), the plan's image information, and the
// edit-this-plan panel over a finished plan.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/UIEditThisPlan.h"
#include "core/CBase64.h"
#include "core/Compression.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/FramePreparation.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/ExportServices.h"
#include "editor/IntegrationCall.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "tests/support/StandInEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"

namespace OpenPlanTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using Tarvex::editor::ui::CppUIDialog2;
using Tarvex::editor::ui::UIEditThisPlan;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

// What the dialogs and export roles were asked, in order.
struct Calls {
    // The dialogs, the actions they hand out and the export role all append here, so comparing
    // this one vector checks both which steps ran and their order across the roles.
    std::vector<std::string> log;
};

// Works through a raw pointer to the fixture's Calls, so the log must still exist whenever a
// dialog call or a handed-out action runs.
class RecordingDialogs : public DialogServices {
public:
    explicit RecordingDialogs(Calls& calls) : m_calls(&calls) { }
    void m_OpenFinishedDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<FramePanel> planList) override
    {
        // The log tells only whether a list came along. m_lastList keeps the pointer itself, so a
        // test can check that it is the very list passed to the download.
        m_calls->log.push_back(planList ? "finished dialog with list" : "finished dialog");
        m_lastList = planList;
    }
    std::shared_ptr<CAction> m_MakeCloseFinishedDialog(CQVRBaseApp_Edit& /*editor*/) override
    {
        // The action captures this copied pointer and not the dialogs object, so it can still run
        // after that object is gone, as long as the log exists.
        Calls* calls = m_calls;
        return std::make_shared<CAction>([calls] { calls->log.push_back("close finished dialog"); });
    }
    std::shared_ptr<CAction> m_MakeOpenAPlan(CQVRBaseApp_Edit& /*editor*/) override
    {
        Calls* calls = m_calls;
        return std::make_shared<CAction>([calls] { calls->log.push_back("open a plan"); });
    }
    std::shared_ptr<FramePanel> m_lastList;

private:
    Calls* m_calls;
};

class RecordingExport : public ExportServices {
public:
    explicit RecordingExport(Calls& calls) : m_calls(&calls) { }
    void m_RequestPreviews(CurrentCycle& /*cycle*/, bool lowered) override
    {
        // The flag goes into the text, so a test that expects "previews lowered" fails if the
        // previews are requested without it.
        m_calls->log.push_back(lowered ? "previews lowered" : "previews");
    }

private:
    Calls* m_calls;
};

// A partner app's call as the partner integration will report it.
class PartnerCall : public IntegrationCall {
public:
    // Active for every row of the partner table, even the one with type, scheme and choice all 0,
    // so the rows differ only in those numbers and in the list.
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallType() const override { return callType; }
    int32_t m_GetCallingScheme() const override { return scheme; }
    int32_t m_GetCopyOrUseChoice() const override { return choice; }
    // The method is const, so the count sits behind a shared pointer: it can still be raised here,
    // and a test can keep reading it after the call has been moved into the editor.
    void m_ApplyToAppState(AppState& /*state*/) const override { ++*applied; }
    int32_t callType = 0;
    int32_t scheme = 0;
    int32_t choice = 0;
    std::shared_ptr<int> applied = std::make_shared<int>(0);
};

// The two-room plan is the same each time apart from its GUID, so the GUID alone tells which plan
// is open. The text is plain JSON; a test that wants the packed form packs it itself.
std::string PlanText(const std::string& guid)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["planGUID"] = guid;
    return plan.dump();
}

class OpenPlanFixture : public ::testing::Test {
protected:
    OpenPlanFixture()
    {
        HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 3000);
        editor = std::make_unique<HeadlessEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        dialogs = std::make_shared<RecordingDialogs>(calls);
        editor->m_SetDialogServices(dialogs);
        editor->m_SetExportServices(std::make_shared<RecordingExport>(calls));
        {
            // This block ends the life of the state handle as soon as the ids are copied out. The
            // account is a reference into that state and must not be used after the block.
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        // This token names the account with plan id 0. The tokens for single plans are made per
        // download with the same account and third id but the plan's own id.
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = "surveyor@example.com";
        // The plan open before each download.
        EXPECT_TRUE(editor->m_OpenFromString(PlanText(s_openGuid)));
    }

    // Storing under an id already in use replaces that plan, which the plan information test
    // relies on for plan 46. The allow value is JSON and not a bool, so that a test can store null
    // and get a reply that carries no plan.
    void StorePlan(int32_t planId, std::string text, nlohmann::json info = nullptr, nlohmann::json allow = true)
    {
        auto state = service.m_State();
        state->m_Extension<PlanStore>().m_plans[planId] = StoredPlan{accountId, std::move(text), std::move(allow),
                                                                      std::move(info)};
    }

    // Runs editor passes until the condition holds, for at most twenty seconds. The caller must
    // assert the result, or a condition that was not reached goes unnoticed.
    bool WaitFor(const std::function<bool()>& done)
    {
        return tarvex_test::RunPassesUntil(*editor, done, std::chrono::seconds(20));
    }

    // Requests "/PlanData" for the plan as a plan list does, and waits until
    // its result and everything it queued have run.
    void Download(int32_t planId, std::shared_ptr<CppUIDialog2> planList, const std::string& token = {})
    {
        // Without a token of its own, a download uses one naming the plan asked for. Passing one
        // separates the two ids: the zero-id test requests plan 43 with a token that names plan 0.
        const std::string planToken = token.empty() ? CreateQIRT(accountId, planId, thirdId) : token;
        auto result = std::make_shared<OpenPlan::OpenPlanResult>(planToken, std::move(planList));
        // Watching the result through a weak pointer shows when it is finished with: it expires
        // once the last holder, after running it, lets it go.
        std::weak_ptr<OpenPlan::OpenPlanResult> ran = result;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            // Two tokens are in play. The header carries the user's token from the editor state,
            // while the plan's own token travels only in the result object.
            client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
                client->m_GetApiBaseUrl() + "/PlanData",
                {{"ApiKey", "standin-app-key-7d1f"}, {"PlanId", planId}}, result, 1, 5000, kCheckNone,
                {AuthorizationHeader(editor->m_state->m_qirt)});
        });
        // Without this the local reference would keep the result alive, and the wait below would
        // run to its limit and fail.
        result.reset();
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on with
        // its own checks.
        ASSERT_TRUE(WaitFor([&] { return ran.expired(); }));
        // Running the result can start further requests, such as the one for the plan's
        // information, so its end alone does not mean the editor is idle.
        WaitForRequests();
    }

    // Until no request is waiting or in flight.
    void WaitForRequests()
    {
        tarvex_test::WaitForRequests(*editor, *client);
    }

    // Gives an empty string both when no dialog is open and when the top one is of another kind,
    // so an empty result means that no centred message is on top, not that nothing is shown.
    std::string TopMessage()
    {
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        return message ? message->m_text : std::string();
    }

    static constexpr const char* s_openGuid = "0a1b2c3d-0000-4000-8000-000000000001";
    static constexpr const char* s_storedGuid = "0a1b2c3d-0000-4000-8000-000000000002";

    // Declared first and so destroyed last: the editor and the fixture's other members are
    // released while the service still exists.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    Calls calls;
    std::shared_ptr<RecordingDialogs> dialogs;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

TEST_F(OpenPlanFixture, RepliesWithoutAPlanChangeNothing)
{
    // The plan text in these replies can be opened, so only the missing, null or mistyped key can
    // stop it. A plan is taken when bAllowEPC is present and not null and strData is a string.
    const nlohmann::json replies[] = {
        nullptr,
        nlohmann::json::object(),
        {{"strData", PlanText(s_storedGuid)}},
        {{"bAllowEPC", nullptr}, {"strData", PlanText(s_storedGuid)}},
        {{"bAllowEPC", true}},
        {{"bAllowEPC", true}, {"strData", 7}},
    };
    for (const nlohmann::json& reply : replies) {
        SCOPED_TRACE(reply.dump());
        EXPECT_EQ(OpenPlan::m_OpenPlanFromReply(*editor, reply, 5), OpenPlan::kNoPlan);
        // The editor is shared by all the replies, so the GUID is checked after each one to tie a
        // wrongly opened plan to the reply that caused it.
        EXPECT_EQ(editor->m_GetData()->m_planGUID, s_openGuid);
    }
    // Present but false opens as true does.
    EXPECT_EQ(OpenPlan::m_OpenPlanFromReply(*editor, {{"bAllowEPC", false}, {"strData", PlanText(s_storedGuid)}}, 5),
              OpenPlan::kOpened);
    EXPECT_EQ(editor->m_GetData()->m_planGUID, s_storedGuid);
}

TEST_F(OpenPlanFixture, APlanThatDoesNotOpenKeepsTheChangedPlanAndIsReported)
{
    // The plan is marked as changed first, so that the check for m_saved still being false shows
    // that the failed opening did not reset it.
    editor->m_SetChanged("Test change");
    ASSERT_FALSE(editor->m_GetData()->m_saved);
    // The JSON breaks off in the middle, so parsing must fail. The same broken text is expected
    // unaltered in the support report.
    StorePlan(41, "{\"floors\": [");
    Download(41, std::make_shared<CppUIDialog2>(*editor, "list", 10, 10, ui::CppUIStyle()));
    EXPECT_EQ(editor->m_GetData()->m_planGUID, s_openGuid);
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 1);
    EXPECT_FALSE(editor->m_GetData()->m_saved);
    EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    // rfind with position 0 can match only at the start, so this is a starts-with test; the rest
    // of the alert's text is left open.
    EXPECT_EQ(editor->m_ShownAlert()->m_text.rfind("There is a problem with this plan.\r\n\r\n", 0), 0U);
    editor->m_AnswerAlert();
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_supportReports.empty(); }));
    const nlohmann::json report = service.m_State()->m_supportReports.at(0);
    EXPECT_EQ(report["Explanation"], "Couldn't open plan");
    // Details is a JSON document stored as a string inside the report, so it needs a second parse
    // before its keys can be read.
    const nlohmann::json details = nlohmann::json::parse(report["Details"].get<std::string>());
    EXPECT_EQ(details["planId"], 41);
    EXPECT_EQ(details["planData"], "{\"floors\": [");
    EXPECT_FALSE(details["fileError"].get<std::string>().empty());
    // Nothing of a finished plan is shown.
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(OpenPlanFixture, AListedPlanOpensThenShowsTheFinishedPlanAndAsksForItsInformationThenPreviews)
{
    // This plan is stored compressed and then Base64 encoded, while plan 43 is stored as plain
    // JSON. Both forms must open.
    StorePlan(42, Base64EncodeString(CompressString(PlanText(s_storedGuid))));
    // Set to false beforehand, so that true after the download can only come from opening the
    // plan.
    editor->m_GetData()->m_saved = false;
    const auto list = std::make_shared<CppUIDialog2>(*editor, "list", 10, 10, ui::CppUIStyle());
    Download(42, list);
    // The same plan as the text opened directly.
    HeadlessEditor direct;
    ASSERT_TRUE(direct.m_OpenFromString(PlanText(s_storedGuid)));
    // The downloaded plan has already been through editor passes, so the directly opened one is
    // given a cycle too before the two are compared as whole documents.
    direct.m_PrepareCycle();
    EXPECT_EQ(editor->m_GetData()->m_SaveDataToJson(), direct.m_GetData()->m_SaveDataToJson());
    EXPECT_EQ(editor->m_state->m_currentPlanId, 42);
    EXPECT_TRUE(editor->m_GetData()->m_saved);
    // The request for the information does not appear in this log; it is checked through the
    // service's own record below.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"finished dialog with list", "previews lowered"}));
    EXPECT_EQ(dialogs->m_lastList, list);
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planInfoRequests, std::vector<int32_t>{42});
    EXPECT_EQ(editor->m_state->m_imageSettings->m_setId, 1);
    // The request carried the user's token.
    const auto& request = service.m_State()->m_Extension<PlanStore>().m_planDataRequests.at(0);
    // The second half of the recorded pair is the token the request came with. It must be the
    // user's token, not the one made for plan 42.
    EXPECT_EQ(request.second, editor->m_state->m_qirt);
}

TEST_F(OpenPlanFixture, ATokenWhosePlanIdIsZeroLeavesTheCurrentPlan)
{
    // 17 differs both from 0 and from the requested 43, so taking over either of those ids would
    // show.
    editor->m_state->m_currentPlanId = 17;
    StorePlan(43, PlanText(s_storedGuid));
    Download(43, nullptr, CreateQIRT(accountId, 0, thirdId));
    EXPECT_EQ(editor->m_GetData()->m_planGUID, s_storedGuid);
    EXPECT_EQ(editor->m_state->m_currentPlanId, 17);
}

// The service answers here, but with an error status, and the user gets the same "Are you online?"
// message as for a lost connection. None of the steps that follow an opened plan may run.
TEST_F(OpenPlanFixture, AFailedDownloadSaysSoAndKeepsThePlan)
{
    // Plan 44 is nobody's: 404.
    Download(44, nullptr);
    EXPECT_EQ(editor->m_GetData()->m_planGUID, s_openGuid);
    EXPECT_EQ(TopMessage(), "Download failed. Are you online?");
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(OpenPlanFixture, PartnerCallsTakeTheirOwnSteps)
{
    struct Case {
        const char* name;
        int32_t callType;
        int32_t scheme;
        int32_t choice;
        bool withList;
        int32_t currentPlanId;
        bool newGuid;
        std::vector<std::string> log;
        std::vector<int32_t> infoRequests;
    };
    // With scheme 3, choice 1 makes a copy: it gets a new GUID, the current id stays 0 and no
    // information is requested. Choice 2 keeps the stored GUID, takes id 45 and requests its
    // information. The log is empty in each row, so neither the finished dialog nor previews
    // appear, even where a list is passed.
    const Case cases[] = {
        {"edit call without a list", 2, 0, 0, false, 45, false, {}, {45}},
        {"2025 scheme, copy", 0, 3, 1, true, 0, true, {}, {}},
        {"2025 scheme, use", 0, 3, 2, true, 45, false, {}, {45}},
        {"no call, no list", 0, 0, 0, false, 45, false, {}, {}},
    };
    StorePlan(45, PlanText(s_storedGuid));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.log.clear();
        // The service and its records live through the whole table, so requests of the row before
        // must be dropped for the comparison to hold.
        service.m_State()->m_Extension<PlanStore>().m_planInfoRequests.clear();
        auto call = std::make_unique<PartnerCall>();
        call->callType = c.callType;
        call->scheme = c.scheme;
        call->choice = c.choice;
        // Copied before the call is moved into the editor, because the call is out of the test's
        // reach afterwards.
        const std::shared_ptr<int> applied = call->applied;
        editor->m_integrationCall = std::move(call);
        // Starting from 0, a 45 after the download can only have been set by this row and not left
        // by the one before.
        editor->m_state->m_currentPlanId = 0;
        Download(45, c.withList ? std::make_shared<CppUIDialog2>(*editor, "list", 10, 10, ui::CppUIStyle()) : nullptr);
        EXPECT_EQ(editor->m_state->m_currentPlanId, c.currentPlanId);
        EXPECT_EQ(editor->m_GetData()->m_planGUID != s_storedGuid, c.newGuid);
        EXPECT_EQ(calls.log, c.log);
        EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planInfoRequests, c.infoRequests);
        // A copy takes the call's details at once; the plan used takes them
        // with its information.
        EXPECT_EQ(*applied, c.scheme == 3 ? 1 : 0);
    }
}

TEST_F(OpenPlanFixture, PlanInformationIsStoredWholeOrNotAtAll)
{
    nlohmann::json full = DefaultPlanInfo();
    full["setId"] = 7;
    full["setRequestId2d"] = 8;
    // Larger than 4294967295, the highest unsigned 32-bit value, so the id is checked to survive
    // in full and not cut to 32 bits.
    full["setRequestId3d"] = 9000000000ULL;
    full["acctCustomerID"] = 12;
    full["disclaimer"] = "Not to scale";
    full["hasLogo"] = true;
    full["save2D"]["Width"] = 1024;
    full["save2D"]["DPI"] = 96;
    nlohmann::json emptyLogo = full;
    emptyLogo["logoUrl"] = "";
    nlohmann::json noCustomer = full;
    noCustomer["acctCustomerID"] = 0;
    nlohmann::json missing = full;
    missing.erase("disclaimer");
    nlohmann::json wrongType = full;
    wrongType["setId"] = "seven";

    // The style used when the information names no customer: with acctCustomerID 0 both image
    // settings must end with 33, and with 12 they must end with 12.
    editor->m_state->m_defaultStyleId = 33;
    struct Case {
        const char* name;
        nlohmann::json info;
        bool stored;
        bool hasLogo;
        int32_t customerOrStyle;
    };
    const Case cases[] = {
        {"full", full, true, true, 12},
        {"empty logo address", emptyLogo, true, false, 12},
        {"no customer", noCustomer, true, true, 33},
        {"a key missing", missing, false, false, 0},
        {"a key of another type", wrongType, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorePlan(46, PlanText(s_storedGuid), c.info);
        // Fresh settings for each row, so values stored by an earlier row cannot satisfy the
        // checks of a later one.
        editor->m_state->m_imageSettings = std::make_unique<PlanImageSettings>();
        const int32_t version = editor->m_state->m_planInfoVersion;
        bool followed = false;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            // The follow-up action holds a reference to the local flag, so the requests must be
            // finished before this pass of the loop ends.
            OpenPlan::GetPlanInfo(CreateQIRT(accountId, 46, thirdId),
                                  std::make_shared<CAction>([&] { followed = true; }))
                .RunAction(cycle);
        });
        WaitForRequests();
        const PlanImageSettings& settings = *editor->m_state->m_imageSettings;
        EXPECT_EQ(followed, c.stored);
        // The version goes up by exactly one for stored information and stays put for refused
        // information, so it can be used to notice a change.
        EXPECT_EQ(editor->m_state->m_planInfoVersion, version + (c.stored ? 1 : 0));
        if (c.stored) {
            EXPECT_EQ(settings.m_setId, 7);
            EXPECT_EQ(settings.m_setRequestId2d, 8);
            EXPECT_EQ(settings.m_setRequestId3d, 9000000000ULL);
            EXPECT_EQ(settings.m_disclaimer, "Not to scale");
            EXPECT_EQ(settings.m_hasLogo, c.hasLogo);
            EXPECT_EQ(settings.m_save2D.m_width, 1024);
            EXPECT_EQ(settings.m_save2D.m_currentCustomerAndStyleId, c.customerOrStyle);
            EXPECT_EQ(settings.m_save3D.m_currentCustomerAndStyleId, c.customerOrStyle);
        } else {
            // In the row without a disclaimer the set id 7 was valid, yet it must not be stored
            // either: one bad key rejects the whole reply.
            EXPECT_EQ(settings.m_setId, 0);
            EXPECT_EQ(settings.m_disclaimer, "");
        }
    }
    // A token the service does not accept: 401, nothing stored, no follow-up.
    bool followed = false;
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        OpenPlan::GetPlanInfo(CreateQIRT(accountId + 1000, 46, thirdId),
                              std::make_shared<CAction>([&] { followed = true; }))
            .RunAction(cycle);
    });
    WaitForRequests();
    // Answering one alert may bring up another, so this goes on until none is left.
    while (editor->m_ShownAlert())
        editor->m_AnswerAlert();
    EXPECT_FALSE(followed);
}

// ---- the panel -----------------------------------------------------------------------------------

TEST_F(OpenPlanFixture, ThePanelHasABackButtonOnlyWithAListAndEqualButtonsInEitherLanguage)
{
    for (int32_t language : {0, 1}) {
        HeadlessOptions options;
        options.language = language;
        // The language is given in the options at construction, so each language needs an editor
        // of its own.
        HeadlessEditor other(options);
        other.m_SetUiServices(std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>()));
        for (bool withList : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << language << (withList ? " with list" : ""));
            const auto list =
                withList ? std::make_shared<CppUIDialog2>(other, "list", 10, 10, ui::CppUIStyle()) : nullptr;
            UIEditThisPlan panel(other, list);
            FramePreparer prepare;
            panel.m_BuildUI(other, prepare, other.m_GetClientRect(), other.m_GetTextMeasurer(), 0, 0, 0, 96);
            std::vector<CMRect> buttons;
            // The layout list holds weak pointers. An expired entry locks to null, and the cast of
            // null is null, so such entries are skipped like elements that are not buttons.
            for (const auto& entry : *panel.m_GetLayoutList())
                if (auto element = entry.element.lock(); dynamic_cast<ui::CppUIButton*>(element.get()))
                    buttons.push_back(entry.rect);
            // ASSERT, because the checks below read buttons[0] and must not run on an empty
            // vector.
            ASSERT_EQ(buttons.size(), withList ? 3U : 2U);
            for (const CMRect& rect : buttons) {
                EXPECT_EQ(rect.m_Width(), buttons[0].m_Width());
                EXPECT_EQ(rect.m_Height(), buttons[0].m_Height());
            }
            // The widest caption sets the width: the German one is longer.
            const std::string widest = language == 0 ? "Edit this plan" : "Diesen Plan bearbeiten";
            // The expected width is measured with the editor's own font and not written as a
            // number. It is the text width plus 20, and the loop above has shown that the other
            // buttons share it.
            EXPECT_EQ(buttons[0].m_Width(),
                      other.m_GetTextMeasurer()->m_MeasureText(widest, other.m_GetFontName(1), 20.0, true, false, false)
                              .width
                          + 20);
        }
    }
}

TEST_F(OpenPlanFixture, TheWaysOutWaitWhileA3dDialogIsOpen)
{
    UIEditThisPlan::NewOpen newOpen(*editor);
    UIEditThisPlan::BackToPlanList back(*editor, nullptr);
    UIEditThisPlan::EditThisPlan edit(nullptr);
    EXPECT_TRUE(newOpen.IsEnabled());
    editor->m_state->m_3dFlooringOpen = true;
    EXPECT_FALSE(newOpen.IsEnabled());
    EXPECT_FALSE(back.IsEnabled());
    // Editing the plan stays possible while the dialog is open; only the two actions that leave
    // the plan are held back.
    EXPECT_TRUE(edit.IsEnabled());
    // The action is run directly although it is disabled, so the plan staying open shows that the
    // action itself checks the state and does not rely on a greyed button.
    editor->m_RunEvent([&](CurrentCycle& cycle) { newOpen.RunAction(cycle); });
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 1);
}

TEST_F(OpenPlanFixture, EditThisPlanDownloadsThePlanAgain)
{
    StorePlan(47, PlanText(s_storedGuid));
    // The null allow value makes the service reply without a usable plan although the text is
    // stored, which is the silent case of the table.
    StorePlan(48, PlanText(s_storedGuid), nullptr, nullptr);
    struct Case {
        const char* name;
        int32_t currentPlanId;
        std::string guidAfter;
        std::vector<std::string> log;
        std::string message;
        std::size_t planDataRequests;
    };
    const Case cases[] = {
        {"online", 47, s_storedGuid, {"close finished dialog"}, "", 1},
        // A reply that carries no plan closes the finished plan silently.
        {"a reply without a plan", 48, s_openGuid, {"close finished dialog"}, "", 1},
        {"a refused download", 49, s_openGuid, {}, "You appear to be offline.\r\nPlease go online, then try again.",
         1},
        // Without a plan id nothing is asked: a report and an alert.
        {"no plan id", 0, s_openGuid, {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row replaces the open plan, so every row starts by opening the original one
        // again.
        ASSERT_TRUE(editor->m_OpenFromString(PlanText(s_openGuid)));
        calls.log.clear();
        service.m_State()->m_Extension<PlanStore>().m_planDataRequests.clear();
        editor->m_state->m_currentPlanId = c.currentPlanId;
        // The action is a temporary and is gone before the reply arrives, so what it starts must
        // not depend on the action object still existing.
        editor->m_RunEvent([&](CurrentCycle& cycle) { UIEditThisPlan::EditThisPlan(nullptr).RunAction(cycle); });
        editor->m_RunScheduledPasses();
        WaitForRequests();
        EXPECT_EQ(editor->m_GetData()->m_planGUID, c.guidAfter);
        EXPECT_EQ(calls.log, c.log);
        // "Retrieving your plan..." never stays.
        EXPECT_EQ(TopMessage(), c.message);
        EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.size(), c.planDataRequests);
        if (c.currentPlanId == 0) {
            ASSERT_NE(editor->m_ShownAlert(), nullptr);
            EXPECT_EQ(editor->m_ShownAlert()->m_text.rfind("We encountered an issue downloading your plan.", 0), 0U);
        }
        while (editor->m_ShownAlert())
            editor->m_AnswerAlert();
        // The message of the refused download would otherwise stay on top and be read as the next
        // row's message.
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_supportReports.empty(); }));
    // The report's explanation is the text of the failed condition. It comes from the last row,
    // the only one without a plan id.
    EXPECT_EQ(service.m_State()->m_supportReports.back()["Explanation"], "app.m_state->m_currentPlanId == 0");
}

TEST_F(OpenPlanFixture, BackToThePlanListReopensTheSameListOnlyWhenOnline)
{
    struct Case {
        const char* name;
        std::string email;
        bool offline;
        bool listOnTop;
        std::vector<std::string> log;
    };
    // Going back shows the given list only when the user is logged in and online. In the other two
    // rows the action from the dialog services runs instead, which leaves "open a plan" in the
    // log.
    const Case cases[] = {
        {"online", "surveyor@example.com", false, true, {}},
        {"offline", "surveyor@example.com", true, false, {"open a plan"}},
        {"logged out", "", false, false, {"open a plan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor->m_OpenFromString(PlanText(s_openGuid)));
        calls.log.clear();
        editor->m_email = c.email;
        editor->m_workOffline = c.offline;
        const auto list = std::make_shared<CppUIDialog2>(*editor, "the list", 10, 10, ui::CppUIStyle());
        editor->m_RunEvent(
            [&](CurrentCycle& cycle) { UIEditThisPlan::BackToPlanList(*editor, list).RunAction(cycle); });
        editor->m_RunScheduledPasses();
        EXPECT_EQ(editor->m_GetData()->m_documentOpen, 0);
        EXPECT_EQ(calls.log, c.log);
        // Compared by address: a newly built list with the same content would not count as the
        // same list.
        EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop() == list.get(), c.listOnTop);
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    }
}

} // namespace OpenPlanTest
