// The online plan list as a user meets it, against the stand-in service on a
// TLS listener of this machine: the program started without a plan, "Open a
// plan" asks to log in, the log-in opens the list of the account's plans, a
// search narrows it, and a click on a plan downloads it and shows it under
// "Next Steps" with its address across the top. From there "Delete this
// plan" deletes it on the service and returns to the start screen, and "Get
// 2D" leads to the plan's image downloaded into a chosen file and to a
// colour scheme picked in "Change Style...".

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

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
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
    session.m_Run(
        {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1"});
}

// The start screen's "Open a plan" button fill, and where it stands.
constexpr uint32_t kOpenPlanFill = 0xB77166;
// The list's rows (0x141414 and 0x0A0A0A as the toolkit stores them) and the
// finished-plan dialog's panel (0x16080B stored, so 0x0B0816 on screen).
constexpr uint32_t kEvenRow = 0x141414;
constexpr uint32_t kFinishedPanel = 0x0B0816;

// What both tests do first: the stand-in lists two plans of the account
// (the first one downloadable), the program starts without a plan, "Open a
// plan" asks to log in, the log-in opens the list, a search narrows it, and
// a click on the first row opens that plan under "Next Steps".
struct ListedPlanRun {
    TestCertificates certificates = TestCertificates::Make();
    StandIn service{[this] {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        return options;
    }()};
    ProgramSession session;
    Child program;
    Account account;
    int width = 0;
    int height = 0;
    // The start screen's "Open a plan" button.
    int buttonX = 0;
    int openPlanY = 0;

    void m_OpenFirstListedPlanUnderNextSteps()
    {
        ASSERT_TRUE(session.m_Ready());
        account = service.m_State()->m_AddAccount("surveyor@example.com", kPassword);
        {
            auto state = service.m_State();
            // The account's own image style, the one its plans start with.
            state->m_Extension<AccountInfoStore>().m_customers[account.m_accountId]
                = nlohmann::json::array({{{"nID", 10}, {"strEmail", ""}, {"strName", ""}}});
            auto& plans = state->m_Extension<FennlockStore>().m_plans;
            plans.push_back(
                {account.m_accountId, 501, "12 Fenn Lane", "FL1 2AB", "20240305120000", "20240306120000", "0", 0});
            plans.push_back(
                {account.m_accountId, 502, "3 Other Road", "OT9 9ZZ", "20240305120000", "20240306120000", "0", 0});
            nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
            plan["address"] = "12 Fenn Lane";
            plan["postCode"] = "FL1 2AB";
            plan["planGUID"] = "eeeeeeee-0000-4000-8000-000000000501";
            state->m_Extension<PlanStore>().m_plans[501] = StoredPlan{account.m_accountId, plan.dump(), true, nullptr};
            // The render host draws the plan's images from its text.
            state->m_planImages = std::make_shared<PlanImageRendererGtk>();
            state->m_planTexts[501] = plan.dump();
        }
        const std::string config = session.m_Work() + "/config";
        std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
        std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config + "/service-ca.pem\r\n";
        const std::string data = session.m_Work() + "/data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=surveyor@example.com\r\n";

        session.m_Start(program, {});
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        const auto size = WindowSize(session);
        width = size.first;
        height = size.second;
        ASSERT_GT(height, 400);
        buttonX = width / 2;
        openPlanY = (height - 150) / 2 + 90 + 8;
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
        ASSERT_TRUE(
            WaitFor([&] { return !service.m_State()->m_Extension<PlanStore>().m_planDataRequests.empty(); }, 15000))
            << session.m_SaveScreenshot("online-list-no-download") << session.m_Diagnostics();
        EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.front().first["PlanId"], 501);
        // "Next Steps" at the right-hand edge of the view.
        ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(width - 20, height / 2) == kFinishedPanel; }, 15000))
            << session.m_SaveScreenshot("online-list-no-next-steps") << session.m_Diagnostics();
        Pause(1500);
        session.m_SaveScreenshot("online-list-next-steps");
    }
};

TEST_F(ProgramEndToEnd, OpenAPlanLogsInListsSearchesAndOpensAPlanUnderNextSteps)
{
    ListedPlanRun run;
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    StandIn& service = run.service;
    Child& program = run.program;
    const int width = run.width;
    const int height = run.height;
    const int buttonX = run.buttonX;
    const int openPlanY = run.openPlanY;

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
    ASSERT_TRUE(
        WaitFor([&] { return !service.m_State()->m_Extension<PlanListStore>().m_deleteRequests.empty(); }, 10000))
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

// From "Next Steps", "Get 2D" (its Enter key) opens the 2D options beside the
// plan's preview; their download button asks the service for the image
// request, the download dialog's "All floors on one image" asks where to
// save, and the image the render host made lands in the chosen file.
TEST_F(ProgramEndToEnd, NextStepsGet2dDownloadsThePlanImageIntoTheChosenFile)
{
    ListedPlanRun run;
    run.service.m_State()->m_Extension<ImageExportStore>().m_sets[1] = {4321, "12 Fenn Lane"};
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    // "Get 2D", the first entry of "Next Steps".
    const int finishedTop = (run.height - 365) / 2;
    Click(session, run.width - 250 + 8 + 4 + 20, finishedTop + 32 + 40);
    Pause(4000);
    session.m_SaveScreenshot("images-2d-options");

    // The download button, the second of the two large buttons: the service
    // gives the image request and the download dialog replaces the options.
    Click(session, run.width - 215, finishedTop + 148);
    ASSERT_TRUE(WaitFor(
        [&] { return !run.service.m_State()->m_Extension<ImageExportStore>().m_requestIdCalls.empty(); }, 15000))
        << session.m_SaveScreenshot("images-no-request-id") << session.m_Diagnostics();
    Pause(2000);
    session.m_SaveScreenshot("images-download");

    // "All floors on one image": the save dialog offers a name; the user
    // types a path of their own over it.
    const std::string chosen = session.m_Work() + "/my plan.jpg";
    Click(session, run.width - 172, finishedTop + 72);
    std::string saveAs;
    ASSERT_TRUE(WaitFor(
        [&] {
            saveAs = session.m_Run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Save As$"});
            return !saveAs.empty();
        },
        15000))
        << session.m_SaveScreenshot("images-no-save-dialog") << session.m_Diagnostics();
    saveAs = saveAs.substr(0, saveAs.find('\n'));
    Pause(1000);
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", saveAs});
    session.m_Run({"/usr/bin/xdotool", "key", "--window", saveAs, "ctrl+a"});
    session.m_Run({"/usr/bin/xdotool", "type", "--window", saveAs, "--delay", "20", chosen});
    Pause(300);
    session.m_Run({"/usr/bin/xdotool", "key", "--window", saveAs, "Return"});

    // The image the render host made, whole, under the chosen name.
    std::string bytes;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::ifstream file(chosen, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return bytes.size() > 8;
        },
        30000))
        << session.m_SaveScreenshot("images-no-file") << session.m_Diagnostics();
    const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
    const bool jpeg = bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
    EXPECT_TRUE(png || jpeg) << bytes.substr(0, 16);
    Pause(500);
    session.m_SaveScreenshot("images-downloaded");
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

// From the 2D options, "Change Style..." opens the style dialog; its colour
// scheme page sends the scheme the user picks to the service.
TEST_F(ProgramEndToEnd, NextStepsGet2dChangeStyleSendsThePickedColourScheme)
{
    ListedPlanRun run;
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    const int finishedTop = (run.height - 365) / 2;
    // "Get 2D", then the options' "Change Style...", then its "Colour
    // scheme..." link.
    Click(session, run.width - 250 + 8 + 4 + 20, finishedTop + 32 + 40);
    Pause(3000);
    Click(session, run.width - 183, finishedTop + 256);
    Pause(3000);
    session.m_SaveScreenshot("images-change-style");
    Click(session, run.width - 171, finishedTop + 148);
    Pause(2500);
    session.m_SaveScreenshot("images-colour-scheme");
    {
        auto state = run.service.m_State();
        ASSERT_TRUE(state->m_Extension<StyleStore>().m_setStyleRequests.empty());
    }

    // "Black and White", the first scheme: the style goes to the service.
    Click(session, run.width - 126, finishedTop + 73);
    ASSERT_TRUE(
        WaitFor([&] { return !run.service.m_State()->m_Extension<StyleStore>().m_setStyleRequests.empty(); }, 15000))
        << session.m_SaveScreenshot("images-no-set-style") << session.m_Diagnostics();
    {
        auto state = run.service.m_State();
        const auto& requests = state->m_Extension<StyleStore>().m_setStyleRequests;
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].first.value("Style", std::string()), "fc=1");
    }
    Pause(1500);
    session.m_SaveScreenshot("images-black-and-white");
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

} // namespace online_plan_list_end_to_end_test
} // namespace tarvex_e2e
