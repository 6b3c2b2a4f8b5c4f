// The plan repair job as the program runs it: `tarvex fix9462Plans` against
// the stand-in service on a TLS listener of this machine, holding plans of
// two accounts saved by app version 9.4.6.2. Built without the maintenance
// option, the program only logs the switch and asks the service nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/Find9462Routes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace plan_repair_end_to_end_test {

using namespace tarvex_test::standin;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void WriteConfig(const ProgramSession& session, const StandIn& service, const std::string& caPem)
{
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << caPem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true) + "\r\n"
                                                 + "AppApiKey=standin-app-key-7d1f\r\n"
                                                 + "ServiceCaFile=" + config + "/service-ca.pem\r\n";
}

std::string PlanText(const std::string& guid)
{
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["planGUID"] = guid;
    return plan.dump();
}

TEST_F(ProgramEndToEnd, TheRepairJobSavesBackThePlansOfTwoAccounts)
{
    const TestCertificates certificates = TestCertificates::Make();
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    StandIn service(options);
    int32_t first = 0;
    int32_t second = 0;
    {
        auto state = service.m_State();
        first = state->m_AddAccount("first@example.com", "one").m_accountId;
        second = state->m_AddAccount("second@example.com", "two").m_accountId;
        Plans9462::Mark(*state, 9001, first, PlanText("9a000000-0000-4000-8000-000000009001"));
        Plans9462::Mark(*state, 9002, second, PlanText("9a000000-0000-4000-8000-000000009002"));
    }
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    WriteConfig(session, service, certificates.m_authority.m_certificatePem);
    Child program;
    session.m_Start(program, {"fix9462Plans"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();

#ifdef TARVEX_MAINTENANCE_JOBS
    // Both plans, then a search that finds none left.
    const auto end = Clock::now() + std::chrono::seconds(40);
    while (Clock::now() < end && service.m_RecordedTo(Host::Api, "/Find9462Plan").size() < 3)
        Pause(200);
    Pause(1500);
    const std::string shot = session.m_SaveScreenshot("plan-repair-none-left");
    ASSERT_GE(service.m_RecordedTo(Host::Api, "/Find9462Plan").size(), 3U) << session.m_Diagnostics();
    const std::vector<std::pair<nlohmann::json, std::int32_t>> received
        = service.m_State()->m_Extension<ReceivedPlans>().m_received;
    ASSERT_EQ(received.size(), 2U) << session.m_Diagnostics();
    EXPECT_EQ(received[0].second, 9001);
    EXPECT_EQ(received[1].second, 9002);
    {
        auto state = service.m_State();
        const auto& plans = state->m_Extension<PlanStore>().m_plans;
        EXPECT_EQ(plans.at(9001).m_accountId, first);
        EXPECT_EQ(plans.at(9002).m_accountId, second);
        EXPECT_NE(plans.at(9001).m_text.find("<qvrfile>"), std::string::npos);
        EXPECT_NE(plans.at(9002).m_text.find("<qvrfile>"), std::string::npos);
    }
    // Each save went under its plan's account, over TLS.
    std::vector<std::int32_t> accounts;
    for (const RecordedRequest& request : service.m_Recorded()) {
        const std::string& path = request.m_request.m_path;
        if (path.size() > 12 && path.ends_with("/ReceivePlan")) {
            EXPECT_TRUE(request.m_tls);
            accounts.push_back(CheckQIRT(path.substr(6, path.size() - 6 - 12)).accountId);
        }
    }
    EXPECT_EQ(accounts, (std::vector<std::int32_t>{first, second}));
    // The key went only in the download bodies, never in a log.
    EXPECT_EQ(received[0].first.at("log").get<std::string>().find("standin-app-key-7d1f"), std::string::npos);
    EXPECT_NE(received[0].first.at("log").get<std::string>().find("repairing plan 9001"), std::string::npos);
    EXPECT_TRUE(program.m_Running());
    (void)shot;
#else
    Pause(4000);
    EXPECT_TRUE(service.m_RecordedTo(Host::Api, "/Find9462Plan").empty());
    EXPECT_TRUE(program.m_Running());
#endif
}

} // namespace plan_repair_end_to_end_test
} // namespace tarvex_e2e
