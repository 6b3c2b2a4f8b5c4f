// The bottom toolbar's save and finish on the cloud road, against the
// stand-in service from the headless editor: the plan reaches the service
// (or an offline file when the service cannot take it), and older offline
// files of the plan are held back from upload while the save is in flight
// and moved to their backups only once the newer plan is safe.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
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
#include "ui/CppUIElement2.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgLogin2.h"
#include "ui/toolbars/BottomToolbarRoles.h"
#include "ui/toolbars/CloudToolbarServices.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace CloudSaveRoadTest {

using namespace Tarvex::editor;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

constexpr const char* kGuid = "5a6b7c8d-0000-4000-8000-00000000b002";

class NoPreviews : public ExportServices {
public:
    void m_RequestPreviews(CurrentCycle& /*cycle*/, bool /*lowered*/) override { }
};

class CloudRoad : public ::testing::Test {
protected:
    CloudRoad()
    {
        HeadlessOptions options = tarvex_test::StandInEditorOptions(service, 1500);
        editor = std::make_unique<HeadlessEditor>(options);
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        plans = cloud::InstallCloudPlans(*editor);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        editor->m_SetExportServices(std::make_shared<NoPreviews>());
        ui::InstallToolbars(*editor);
        EXPECT_TRUE(ui::InstallCloudToolbarServices(*editor));
        {
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
        }
        editor->m_settingsRead = true;
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = "surveyor@example.com";
        nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["planGUID"] = kGuid;
        EXPECT_TRUE(editor->m_OpenFromString(plan.dump()));
        editor->m_GetData()->m_documentOpen = 1;
        editor->m_GetData()->m_address = "12 High Street";
        editor->m_GetData()->m_postCode = "AB1 2CD";
    }

    bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            editor->m_RunScheduledPasses();
            while (editor->m_ShownAlert())
                editor->m_AnswerAlert();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // No request running or waiting, and the passes after the last one
    // (its result and what that queued) have run.
    bool Idle()
    {
        const auto& requests = client->m_GetApiRequests();
        for (int settle = 0; settle < 5; ++settle) {
            if (!requests->m_GetRequestIds().empty() || !requests->m_GetWaitingIds().empty())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            while (editor->m_ShownAlert())
                editor->m_AnswerAlert();
        }
        return requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty();
    }

    // Presses save (or finish) on the bottom toolbar; checks runs in the
    // same pass, while the post is in flight. Then waits until the road has
    // ended and the timers of its outcome have passed.
    void Press(bool finish, const std::function<void()>& inFlight = {})
    {
        std::shared_ptr<CAction> action;
        if (finish)
            action = std::make_shared<ui::UIBottomToolbarCpp::SaveAndFinish>(*editor);
        else
            action = std::make_shared<ui::UIBottomToolbarCpp::SaveAndContinue>(*editor);
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            EXPECT_TRUE(action->RunAction(cycle));
            if (inFlight)
                inFlight();
        });
        ASSERT_TRUE(WaitFor([&] { return Idle(); }));
        for (int i = 0; i < 4; ++i) {
            editor->m_AdvanceClock(1100);
            while (editor->m_ShownAlert())
                editor->m_AnswerAlert();
        }
        ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    }

    // An older offline file of this plan (never stored on the service).
    std::string WriteOlderFile()
    {
        nlohmann::json object = nlohmann::json::object();
        object["accountId"] = accountId;
        object["address"] = "12 High Street";
        object["planGuid"] = kGuid;
        object["planId"] = 0;
        object["saveType"] = 0;
        object["xml"] = "<qvrplan><qvrfile>older</qvrfile></qvrplan>";
        std::string name;
        EXPECT_EQ(cloud::OfflineFiles::m_WriteOfflineJson(editor->m_GetOfflineFolder(), object,
                                                          int64_t(1700000000) * 10000000, &name),
                  "");
        return name;
    }
    bool InOffline(const std::string& name) const
    {
        return std::filesystem::exists(std::filesystem::path(editor->m_GetOfflineFolder()) / name);
    }
    std::vector<std::string> OfflineJsonFiles() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(editor->m_GetOfflineFolder(), ec))
            if (entry.path().extension() == ".offline-json")
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<std::pair<nlohmann::json, int32_t>> Received()
    {
        return service.m_State()->m_Extension<ReceivedPlans>().m_received;
    }

    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<cloud::CloudPlans> plans;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

class CloudRoadCases : public CloudRoad, public ::testing::WithParamInterface<std::tuple<bool, bool>> { };

TEST_P(CloudRoadCases, ThePressedSaveEndsOnTheServiceOrInAnOfflineFile)
{
    const bool finish = std::get<0>(GetParam());
    const bool serviceUp = std::get<1>(GetParam());
    if (!serviceUp)
        service.m_Stop();
    editor->m_GetData()->m_fennlockOriginalID = 77;
    Press(finish);
    if (serviceUp) {
        ASSERT_EQ(Received().size(), 1U);
        EXPECT_EQ(Received()[0].first["PlanGuid"], kGuid);
        EXPECT_EQ(Received()[0].first["WasCopiedFromFennlockPlanID"], 77);
        EXPECT_EQ(CheckQIRT(editor->m_state->m_qirt).planId, Received()[0].second);
        EXPECT_EQ(editor->m_state->m_currentPlanId, Received()[0].second);
        EXPECT_EQ(editor->m_GetData()->m_fennlockOriginalID, 0);
        EXPECT_TRUE(OfflineJsonFiles().empty());
        EXPECT_FALSE(editor->m_workOffline);
    } else {
        EXPECT_TRUE(Received().empty());
        ASSERT_EQ(OfflineJsonFiles().size(), 1U);
        EXPECT_TRUE(editor->m_workOffline);
    }
}

INSTANTIATE_TEST_SUITE_P(FinishAndService, CloudRoadCases, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

class OlderFileCases : public CloudRoad, public ::testing::WithParamInterface<bool> { };

TEST_P(OlderFileCases, AnOlderOfflineFileIsHeldWhileTheFinishIsInFlightAndBackedUpOnceThePlanIsSafe)
{
    const bool serviceUp = GetParam();
    const std::string older = WriteOlderFile();
    ASSERT_FALSE(older.empty());
    if (!serviceUp)
        service.m_Stop();
    Press(true, [&] {
        // While the post is in flight, the older file waits in place and is
        // not the next to upload.
        EXPECT_TRUE(InOffline(older));
        EXPECT_EQ(plans->m_GetHeldFiles().count(older), 1U);
        EXPECT_EQ(cloud::OfflineFiles::m_ChooseNextOfflineFile(*editor, plans->m_GetHeldFiles()), "");
    });
    // The newer plan is safe, so the older file is in its backup.
    EXPECT_FALSE(InOffline(older));
    EXPECT_TRUE(InOffline(cloud::OfflineFiles::m_BackupName(older)));
    EXPECT_TRUE(plans->m_GetHeldFiles().empty());
    // Nothing older reached the service.
    for (const auto& received : Received())
        EXPECT_EQ(received.first["PlanXML"].get<std::string>().find("older"), std::string::npos);
    EXPECT_EQ(Received().size(), serviceUp ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(ServiceUpOrDown, OlderFileCases, ::testing::Bool());

// Nobody logged in: the save asks for a log-in (the program's own log-in
// dialog), and the dialog closed with its close button keeps the plan in an
// offline file and says "Saved offline" for a second, whether the service
// runs or not. Finish closed the same way finishes offline: the offline file
// (a finish's), and the plan closed for the start screen.
class LoggedOutCases : public CloudRoad, public ::testing::WithParamInterface<std::tuple<bool, bool>> { };

TEST_P(LoggedOutCases, ASaveWhoseLogInIsClosedKeepsThePlanOfflineAndSaysSo)
{
    const bool finish = std::get<0>(GetParam());
    const bool serviceUp = std::get<1>(GetParam());
    if (!serviceUp)
        service.m_Stop();
    auto* toolbars = dynamic_cast<ui::Toolbars*>(&editor->m_GetToolbarServices());
    ASSERT_NE(toolbars, nullptr);
    ui::InstallBottomToolbarRoles(*editor, *toolbars);
    editor->m_email.clear();
    editor->m_state->m_accountId = 0;
    editor->m_GetData()->m_firstChangeTick = 5;
    std::shared_ptr<CAction> save;
    if (finish)
        save = std::make_shared<ui::UIBottomToolbarCpp::SaveAndFinish>(*editor);
    else
        save = std::make_shared<ui::UIBottomToolbarCpp::SaveAndContinue>(*editor);
    editor->m_RunEvent([&](CurrentCycle& cycle) { save->RunAction(cycle); });
    editor->m_RunScheduledPasses();
    auto* logIn = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(logIn, nullptr);
    logIn->m_Layout(*editor);
    ui::CppUIElement2* closeImage = logIn->m_FindByName("close_light.png");
    ASSERT_NE(closeImage, nullptr);
    auto* close = dynamic_cast<ui::CppUIClickableElement2*>(closeImage->m_parent);
    ASSERT_NE(close, nullptr);
    editor->m_QueueAction(close->m_action);
    editor->m_RunEvent();
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));

    // The plan is in an offline file, whole, of the kind of save asked for.
    const std::vector<std::string> files = OfflineJsonFiles();
    ASSERT_EQ(files.size(), 1U);
    std::ifstream in(std::filesystem::path(editor->m_GetOfflineFolder()) / files[0], std::ios::binary);
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(file.value("planGuid", std::string()), kGuid);
    EXPECT_EQ(file.value("saveType", -1), finish ? 1 : 0);
    EXPECT_NE(file.value("xml", std::string()).find("<qvrfile>"), std::string::npos);
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(editor->m_workOffline);
    if (finish) {
        editor->m_AdvanceClock(1100);
        ASSERT_TRUE(WaitFor([&] { return Idle(); }));
        EXPECT_FALSE(editor->m_IsPlanOpen());
        return;
    }
    EXPECT_EQ(editor->m_GetData()->m_firstChangeTick, 0);
    editor->m_AdvanceClock(1100);
    editor->m_RunScheduledPasses();
    auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->m_text, "Saved offline");
    editor->m_AdvanceClock(1100);
    editor->m_RunScheduledPasses();
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
    EXPECT_TRUE(editor->m_IsPlanOpen());
}

INSTANTIATE_TEST_SUITE_P(FinishAndService, LoggedOutCases, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// The service stopped: LOGIN in the save's log-in dialog finds no service,
// so the dialog closes and the plan goes to an offline file with "Saved
// offline", as when the dialog is closed.
TEST_F(CloudRoad, ASaveWhoseLogInFindsNoServiceKeepsThePlanOffline)
{
    service.m_Stop();
    auto* toolbars = dynamic_cast<ui::Toolbars*>(&editor->m_GetToolbarServices());
    ASSERT_NE(toolbars, nullptr);
    ui::InstallBottomToolbarRoles(*editor, *toolbars);
    ui::InstallAccountDialogs(*editor);
    editor->m_email.clear();
    editor->m_state->m_accountId = 0;
    auto save = std::make_shared<ui::UIBottomToolbarCpp::SaveAndContinue>(*editor);
    editor->m_RunEvent([&](CurrentCycle& cycle) { save->RunAction(cycle); });
    editor->m_RunScheduledPasses();
    auto* logIn = dynamic_cast<ui::UIDlgLogin2*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(logIn, nullptr);
    logIn->m_Layout(*editor);
    ASSERT_TRUE(logIn->m_emailBox && logIn->m_emailBox->m_control && logIn->m_passwordBox
                && logIn->m_passwordBox->m_control);
    logIn->m_emailBox->m_control->m_SetText("surveyor@example.com");
    logIn->m_passwordBox->m_control->m_SetText("secret");
    auto signIn = std::make_shared<ui::UIDlgLogin2::SignIn>(
        std::dynamic_pointer_cast<ui::UIDlgLogin2>(ui->m_GetDialogGroup().m_Dialogs.back()));
    editor->m_RunEvent([&](CurrentCycle& cycle) { signIn->RunAction(cycle); });
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    ASSERT_TRUE(WaitFor([&] { return !OfflineJsonFiles().empty(); }));
    EXPECT_EQ(OfflineJsonFiles().size(), 1U);
    EXPECT_TRUE(editor->m_workOffline);
    editor->m_AdvanceClock(1100);
    editor->m_RunScheduledPasses();
    auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->m_text, "Saved offline");
    // Beneath it, no log-in dialog is left.
    editor->m_AdvanceClock(1100);
    editor->m_RunScheduledPasses();
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
}

// A plan kept in an offline file is saved: abandoning its later changes asks
// "Abandon your changes?", not whether to lose a plan never saved.
TEST_F(CloudRoad, CancelAfterAnOfflineSaveAsksAboutTheChangesOnly)
{
    const Strings& strings = editor->m_GetStringsTable();
    const auto question = [&] {
        editor->m_GetData()->m_firstChangeTick = 9;
        auto cancel = std::make_shared<ui::UIBottomToolbarCpp::ConfirmAndCancelPlan>(
            *editor, std::make_shared<CAction>([] { }));
        editor->m_RunEvent([&](CurrentCycle& cycle) { cancel->RunAction(cycle); });
        editor->m_RunScheduledPasses();
        const std::string text = editor->m_ShownAlert() ? editor->m_ShownAlert()->m_text : std::string();
        if (editor->m_ShownAlert())
            editor->m_AnswerAlert(false);
        return text;
    };
    EXPECT_EQ(question(), strings.m_CompletelyAbandonPlanPlanHas());
    // An offline file of another plan does not count.
    nlohmann::json other = {{"accountId", 0}, {"address", "3 Other Road"}, {"planGuid", "another-guid"},
                            {"planId", 0},    {"saveType", 0},             {"xml", "<x><qvrfile>p</qvrfile></x>"}};
    ASSERT_EQ(cloud::OfflineFiles::m_WriteOfflineJson(editor->m_GetOfflineFolder(), other, int64_t(1) << 40, nullptr),
              "");
    EXPECT_EQ(question(), strings.m_CompletelyAbandonPlanPlanHas());
    service.m_Stop();
    Press(false);
    ASSERT_EQ(OfflineJsonFiles().size(), 2U);
    EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
    EXPECT_EQ(question(), strings.m_AbandonChanges());
    EXPECT_TRUE(editor->m_IsPlanOpen());
}

TEST_F(CloudRoad, AFileHeldForASaveThatEndedNowhereStaysAndUploadsLater)
{
    const std::string older = WriteOlderFile();
    plans->m_HoldForSave(older);
    EXPECT_EQ(cloud::OfflineFiles::m_ChooseNextOfflineFile(*editor, plans->m_GetHeldFiles()), "");
    // The save's post and its offline write both failed.
    editor->m_RunEvent([&](CurrentCycle& cycle) { SaveToServer::SaveError().RunAction(cycle); });
    while (editor->m_ShownAlert())
        editor->m_AnswerAlert();
    EXPECT_TRUE(InOffline(older));
    EXPECT_TRUE(plans->m_GetHeldFiles().empty());
    EXPECT_EQ(cloud::OfflineFiles::m_ChooseNextOfflineFile(*editor, plans->m_GetHeldFiles()), older);
}

} // namespace CloudSaveRoadTest
