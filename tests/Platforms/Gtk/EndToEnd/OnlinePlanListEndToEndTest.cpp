// The online plan list as a user meets it, against the stand-in service on a
// TLS listener of this machine: the program started without a plan, "Open a
// plan" asks to log in, the log-in opens the list of the account's plans, a
// search narrows it, and a click on a plan downloads it and shows it under
// "Next Steps" with its address across the top; "Delete this plan" then
// deletes it on the service and returns to the start screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace online_plan_list_end_to_end_test {

using namespace tarvex_test::standin;

constexpr const char* kPassword = "correct horse battery";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        Pause(100);
    }
    return done();
}

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click",
                   "1"});
}

// The start screen's "Open a plan" button fill, and where it stands.
constexpr uint32_t kOpenPlanFill = 0xB77166;
// The list's rows (0x141414 and 0x0A0A0A as the toolkit stores them) and the
// finished-plan dialog's panel (0x16080B stored, so 0x0B0816 on screen).
constexpr uint32_t kEvenRow = 0x141414;
constexpr uint32_t kFinishedPanel = 0x0B0816;

TEST_F(ProgramEndToEnd, OpenAPlanLogsInListsSearchesAndOpensAPlanUnderNextSteps)
{
    TestCertificates certificates = TestCertificates::Make();
    StandIn service{[&] {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        return options;
    }()};
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const Account account = service.m_State()->m_AddAccount("surveyor@example.com", kPassword);
    {
        auto state = service.m_State();
        auto& plans = state->m_Extension<FennlockStore>().m_plans;
        plans.push_back({account.m_accountId, 501, "12 Fenn Lane", "FL1 2AB", "20240305120000", "20240306120000",
                         "0", 0});
        plans.push_back({account.m_accountId, 502, "3 Other Road", "OT9 9ZZ", "20240305120000", "20240306120000",
                         "0", 0});
        nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["address"] = "12 Fenn Lane";
        plan["postCode"] = "FL1 2AB";
        plan["planGUID"] = "eeeeeeee-0000-4000-8000-000000000501";
        state->m_Extension<PlanStore>().m_plans[501] = StoredPlan{account.m_accountId, plan.dump(), true, nullptr};
    }
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                                                 + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config
                                                 + "/service-ca.pem\r\n";
    const std::string data = session.m_Work() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=surveyor@example.com\r\n";

    Child program;
    session.m_Start(program, {});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    const auto size = WindowSize(session);
    const int width = size.first;
    const int height = size.second;
    ASSERT_GT(height, 400);
    const int buttonX = width / 2;
    const int openPlanY = (height - 150) / 2 + 90 + 8;
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(buttonX, openPlanY) == kOpenPlanFill; }, 15000))
        << session.m_SaveScreenshot("online-list-no-start-screen") << session.m_Diagnostics();

    // "Open a plan" while logged out: the log-in dialog, its password box
    // focused (the last e-mail is filled in).
    Click(session, buttonX, openPlanY + 20);
    Pause(1500);
    session.m_SaveScreenshot("online-list-log-in");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", kPassword});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    // The list (640 by 350, centred): a title row of 40 with the search box,
    // the heading of 20, ten rows sharing what the footer of 40 leaves.
    const int left = (width - 640) / 2;
    const int top = (height - 350) / 2;
    const int rowHeight = (350 - 40 - 20 - 40) / 10;
    const int firstRowY = top + 40 + 20 + rowHeight / 2;
    ASSERT_TRUE(WaitFor(
        [&] {
            auto state = service.m_State();
            const PlanListStore& store = state->m_Extension<PlanListStore>();
            return store.m_listBodies.size() + store.m_listPaths.size() >= 1;
        },
        20000))
        << session.m_SaveScreenshot("online-list-missing") << session.m_Diagnostics();
    Pause(2000);
    session.m_SaveScreenshot("online-list");
    ASSERT_EQ(session.m_Pixel(left + 600, firstRowY), kEvenRow) << session.m_Diagnostics();

    // A search: the box takes the click and the typing; one request follows.
    Click(session, left + 400, top + 20);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "60", "FL1"});
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto bodies = service.m_State()->m_Extension<PlanListStore>().m_listBodies;
            return !bodies.empty() && bodies.back().value("search", "") == "FL1";
        },
        10000))
        << session.m_SaveScreenshot("online-list-search-missing") << session.m_Diagnostics();
    Pause(1500);
    session.m_SaveScreenshot("online-list-searched");

    // The first row's address link: the plan downloads and opens.
    Click(session, left + 10 + 8 + 30, firstRowY);
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<PlanStore>().m_planDataRequests.empty(); },
                        15000))
        << session.m_SaveScreenshot("online-list-no-download") << session.m_Diagnostics();
    EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.front().first["PlanId"], 501);
    // "Next Steps" at the right-hand edge of the view.
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(width - 20, height / 2) == kFinishedPanel; }, 15000))
        << session.m_SaveScreenshot("online-list-no-next-steps") << session.m_Diagnostics();
    Pause(1500);
    session.m_SaveScreenshot("online-list-next-steps");

    // "Delete this plan", "Yes": the service deletes it and the start screen
    // comes back.
    const int finishedTop = (height - 365) / 2;
    const std::vector<Window> before = session.m_ProgramWindows();
    Click(session, width - 164, finishedTop + 315);
    ASSERT_TRUE(session.m_WaitForWindows(before.size() + 1, 10000))
        << session.m_SaveScreenshot("online-list-no-delete-question") << session.m_Diagnostics();
    Pause(500);
    for (const auto window : session.m_ProgramWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) {
            session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
            session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
        }
    ASSERT_TRUE(WaitFor(
        [&] { return !service.m_State()->m_Extension<PlanListStore>().m_deleteRequests.empty(); }, 10000))
        << session.m_Diagnostics();
    EXPECT_EQ(service.m_State()->m_Extension<PlanListStore>().m_deleteRequests.front(), 501);
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(buttonX, openPlanY) == kOpenPlanFill; }, 15000))
        << session.m_SaveScreenshot("online-list-no-start-screen-after-delete") << session.m_Diagnostics();
    {
        auto state = service.m_State();
        for (const FennlockPlan& plan : state->m_Extension<FennlockStore>().m_plans)
            EXPECT_NE(plan.m_planId, 501);
    }
    session.m_SaveScreenshot("online-list-deleted");
    EXPECT_TRUE(program.m_Running());
    program.m_Stop();
}

} // namespace online_plan_list_end_to_end_test
} // namespace tarvex_e2e
