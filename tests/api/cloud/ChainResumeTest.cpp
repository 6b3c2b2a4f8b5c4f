// The upload chain of offline plan files across a service that goes away and
// comes back: while it is down the upload fails and the file keeps its
// failure record; once it is back on the same address, the account refresh
// (an online reply) starts the chain again, and the plan reaches the
// service and leaves the offline folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"
#include "editor/AppState.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"

namespace ChainResumeTest {

using namespace Tarvex::editor;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

constexpr const char* kEmail = "surveyor@example.com";
constexpr const char* kPassword = "secret";

// A stand-in on fixed ports (the API host's plain port is the one given), so
// that it can be stopped and started again on the same address.
std::unique_ptr<StandIn> StartOn(std::uint16_t port)
{
    StandInOptions options;
    options.m_firstPort = port;
    auto service = std::make_unique<StandIn>(options);
    // The same account, hence the same ids, as before the stop.
    service->m_State()->m_AddAccount(kEmail, kPassword);
    return service;
}

std::unique_ptr<StandIn> StartOnFreePorts(std::uint16_t& port)
{
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
        port = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(20000, 60000)(random));
        try {
            return StartOn(port);
        } catch (const std::exception&) {
        }
    }
    return nullptr;
}

class ChainResumeFixture : public ::testing::Test {
protected:
    ChainResumeFixture()
    {
        service = StartOnFreePorts(port);
        if (!service)
            return;
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service->m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "1500");
        editor = std::make_unique<HeadlessEditor>(options);
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        cloud::InstallCloudPlans(*editor);
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        Account account;
        {
            auto state = service->m_State();
            account = *state->m_FindAccountByEmail(kEmail);
        }
        accountId = account.m_accountId;
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_qirt = CreateQIRT(account.m_accountId, 0, account.m_thirdId);
        editor->m_email = kEmail;
        editor->m_settings.m_Set("lastloginhash", account.m_credentialCode);
        // As a log-in leaves it: the start screen takes the ids from here.
        editor->m_settings.m_Set("InitialQIRT", editor->m_state->m_qirt);
    }

    void Settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            editor->m_RunScheduledPasses();
            while (editor->m_ShownAlert())
                editor->m_AnswerAlert();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            const auto& requests = client->m_GetApiRequests();
            if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()
                && !editor->m_IsPassScheduled() && !editor->m_ShownAlert())
                return;
        }
        ADD_FAILURE() << "requests still running";
    }

    size_t FailureCount(const std::string& name) const
    {
        std::ifstream in(editor->m_GetOfflineFolder() + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
        return file.is_object() && file.contains("failures") ? file["failures"].size() : 0;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(editor->m_GetOfflineFolder() + name); }

    std::uint16_t port = 0;
    std::unique_ptr<StandIn> service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    int32_t accountId = 0;
};

TEST_F(ChainResumeFixture, OnceTheServiceIsBackTheAccountRefreshUploadsTheWaitingFile)
{
    ASSERT_TRUE(service) << "no free ports";
    // The service goes away; a plan is saved offline, then closed.
    service.reset();
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["planGUID"] = "cccccccc-0000-4000-8000-000000000001";
    ASSERT_TRUE(editor->m_OpenFromString(plan.dump()));
    editor->m_GetData()->m_documentOpen = 1;
    const std::string xml
        = editor->m_GetDocumentAsXml(*editor->m_GetData(), true, SaveToServer::kPlanXmlVersion, false);
    const nlohmann::json object = {{"accountId", accountId}, {"address", "1 High Street"},
                                   {"planGuid", "cccccccc-0000-4000-8000-000000000001"},
                                   {"planId", 0},            {"saveType", 0},
                                   {"xml", xml}};
    std::string name;
    ASSERT_EQ(cloud::OfflineFiles::m_WriteOfflineJson(editor->m_GetOfflineFolder(), object, 1000, &name), "");
    editor->m_CloseAndShowStartScreen();
    Settle();

    // While it is away, the chain's upload fails and is recorded; the
    // account refresh gets no reply and starts nothing.
    ASSERT_TRUE(Exists(name));
    EXPECT_EQ(FailureCount(name), 0U);
    editor->m_RunEvent([&](CurrentCycle& cycle) { editor->m_GetCloudServices().m_UploadNextOfflineFile(cycle); });
    Settle();
    ASSERT_TRUE(Exists(name));
    EXPECT_EQ(FailureCount(name), 1U);
    editor->m_AdvanceClock(6000);
    editor->m_RefreshAccountInfo(nullptr);
    Settle();
    ASSERT_TRUE(Exists(name));
    EXPECT_EQ(FailureCount(name), 1U);

    // Back on the same address: the account refresh resumes the chain.
    service = StartOn(port);
    editor->m_AdvanceClock(6000);
    editor->m_RefreshAccountInfo(nullptr);
    Settle();
    const auto received = service->m_State()->m_Extension<ReceivedPlans>().m_received;
    std::string paths;
    for (const RecordedRequest& request : service->m_Recorded())
        paths += request.m_request.m_path + " " + std::to_string(request.m_status) + "\n";
    ASSERT_EQ(received.size(), 1U) << paths << editor->m_GetLogText();
    EXPECT_EQ(received[0].first["PlanGuid"], "cccccccc-0000-4000-8000-000000000001");
    EXPECT_NE(received[0].first["PlanXML"].get<std::string>().find("<qvrfile>"), std::string::npos);
    EXPECT_FALSE(Exists(name));
    EXPECT_FALSE(Exists(cloud::OfflineFiles::m_BackupName(name)));
}

} // namespace ChainResumeTest
