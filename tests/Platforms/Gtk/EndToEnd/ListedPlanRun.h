#pragma once

// What the window tests of the online plan list share: the stand-in lists
// two plans of the account (the first one downloadable), the program starts
// without a plan, "Open a plan" asks to log in, the log-in opens the list, a
// search narrows it, and a click on the first row opens that plan under
// "Next Steps". Included after ProgramSession.h.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace listed_plan_run {

using namespace tarvex_test::standin;

constexpr const char* kPassword = "correct horse battery";

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        Pause(100);
    }
    return done();
}

inline void Click(ProgramSession& session, int x, int y)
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
    // The list (640 by 350, centred): a title row of 40 with the search box,
    // the heading of 20, ten rows sharing what the footer of 40 leaves.
    int listLeft = 0;
    int listTop = 0;
    int firstRowY = 0;
    // Lines added to config.txt.
    std::string m_extraConfig;
    // The first plan's "GetPlanInfo" reply (its image formats among it);
    // null: the stand-in's default one.
    nlohmann::json m_planInfo;

    // The stand-in's account with its own image style, and the program's
    // configuration naming the stand-in (no one logged in, the account's
    // e-mail remembered).
    void m_PrepareService()
    {
        ASSERT_TRUE(session.m_Ready());
        account = service.m_State()->m_AddAccount("surveyor@example.com", kPassword);
        {
            auto state = service.m_State();
            // The account's own image style, the one its plans start with.
            state->m_Extension<AccountInfoStore>().m_customers[account.m_accountId]
                = nlohmann::json::array({{{"nID", 10}, {"strEmail", ""}, {"strName", ""}}});
            // The render host draws the plans' images from their texts.
            state->m_planImages = std::make_shared<PlanImageRendererGtk>();
        }
        const std::string config = session.m_Work() + "/config";
        std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
        std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config + "/service-ca.pem\r\n"
                + m_extraConfig;
        const std::string data = session.m_Work() + "/data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=surveyor@example.com\r\n";
    }

    // The program started without a plan, up to its start screen.
    void m_StartProgram(const std::string& locale = "C.UTF-8")
    {
        session.m_Start(program, {}, locale);
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        const auto size = WindowSize(session);
        width = size.first;
        height = size.second;
        ASSERT_GT(height, 400);
        buttonX = width / 2;
        openPlanY = (height - 150) / 2 + 90 + 8;
        listLeft = (width - 640) / 2;
        listTop = (height - 350) / 2;
        const int rowHeight = (350 - 40 - 20 - 40) / 10;
        firstRowY = listTop + 40 + 20 + rowHeight / 2;
        ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(buttonX, openPlanY) == kOpenPlanFill; }, 15000))
            << session.m_SaveScreenshot("online-list-no-start-screen") << session.m_Diagnostics();
    }

    // Waits for the list's first request to the service and for its first
    // row to show.
    void m_WaitForList()
    {
        ASSERT_TRUE(WaitFor(
            [&] {
                auto state = service.m_State();
                const PlanListStore& store = state->m_Extension<PlanListStore>();
                return store.m_listBodies.size() + store.m_listPaths.size() >= 1;
            },
            20000))
            << session.m_SaveScreenshot("online-list-missing") << session.m_Diagnostics();
        // The row's own fill, read between the address and the postcode
        // columns (the dates' texts, "Just now" and the like, cover other
        // places of the row).
        const auto rowShows = [&] {
            const std::vector<uint32_t> row = session.m_Row(listLeft + 200, firstRowY, 140);
            return std::count(row.begin(), row.end(), kEvenRow) > 0;
        };
        ASSERT_TRUE(WaitFor(rowShows, 10000))
            << session.m_SaveScreenshot("online-list-no-rows") << session.m_Diagnostics();
        Pause(1000);
        session.m_SaveScreenshot("online-list");
    }

    // Up to the list narrowed to the first plan by the search "FL1".
    void m_ShowSearchedList()
    {
        ASSERT_NO_FATAL_FAILURE(m_PrepareService());
        {
            auto state = service.m_State();
            auto& plans = state->m_Extension<FennlockStore>().m_plans;
            plans.push_back(
                {account.m_accountId, 501, "12 Fenn Lane", "FL1 2AB", "20240305120000", "20240306120000", "0", 0});
            plans.push_back(
                {account.m_accountId, 502, "3 Other Road", "OT9 9ZZ", "20240305120000", "20240306120000", "0", 0});
            nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
            plan["address"] = "12 Fenn Lane";
            plan["postCode"] = "FL1 2AB";
            plan["planGUID"] = "eeeeeeee-0000-4000-8000-000000000501";
            state->m_Extension<PlanStore>().m_plans[501]
                = StoredPlan{account.m_accountId, plan.dump(), true, m_planInfo};
            state->m_planTexts[501] = plan.dump();
        }
        ASSERT_NO_FATAL_FAILURE(m_StartProgram());

        // "Open a plan" while logged out: the log-in dialog, its password box
        // focused (the last e-mail is filled in).
        Click(session, buttonX, openPlanY + 20);
        Pause(1500);
        session.m_SaveScreenshot("online-list-log-in");
        session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", kPassword});
        session.m_Run({"/usr/bin/xdotool", "key", "Return"});
        ASSERT_NO_FATAL_FAILURE(m_WaitForList());
        const int left = listLeft;
        const int top = listTop;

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
    }

    void m_OpenFirstListedPlanUnderNextSteps()
    {
        ASSERT_NO_FATAL_FAILURE(m_ShowSearchedList());
        ASSERT_NO_FATAL_FAILURE(m_OpenFirstRowUnderNextSteps(501));
    }

    // A click on the list's first row: the plan of the id downloads and
    // shows under "Next Steps".
    void m_OpenFirstRowUnderNextSteps(std::int32_t planId)
    {
        // The first row's address link: the plan downloads and opens.
        Click(session, listLeft + 10 + 8 + 30, firstRowY);
        ASSERT_TRUE(
            WaitFor([&] { return !service.m_State()->m_Extension<PlanStore>().m_planDataRequests.empty(); }, 15000))
            << session.m_SaveScreenshot("online-list-no-download") << session.m_Diagnostics();
        EXPECT_EQ(service.m_State()->m_Extension<PlanStore>().m_planDataRequests.front().first["PlanId"], planId);
        // "Next Steps" at the right-hand edge of the view.
        ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(width - 20, height / 2) == kFinishedPanel; }, 15000))
            << session.m_SaveScreenshot("online-list-no-next-steps") << session.m_Diagnostics();
        Pause(1500);
        session.m_SaveScreenshot("online-list-next-steps");
    }

    // Under "Next Steps": "Get 2D", its download button, "All floors on one
    // image", and the chosen path typed over the name the save dialog
    // offers; the file's bytes once the image is written there.
    std::string m_SaveAllFloorsImage(const std::string& chosen)
    {
        // "Get 2D", the first entry of "Next Steps".
        const int finishedTop = (height - 365) / 2;
        Click(session, width - 250 + 8 + 4 + 20, finishedTop + 32 + 40);
        Pause(4000);
        session.m_SaveScreenshot("images-2d-options");
        session.m_SaveGuidePicture("2d-options");

        // The download button, the second of the two large buttons: the
        // service gives the image request and the download dialog replaces
        // the options.
        Click(session, width - 215, finishedTop + 148);
        EXPECT_TRUE(
            WaitFor([&] { return !service.m_State()->m_Extension<ImageExportStore>().m_requestIdCalls.empty(); },
                    15000))
            << session.m_SaveScreenshot("images-no-request-id") << session.m_Diagnostics();
        Pause(2000);
        session.m_SaveScreenshot("images-download");

        // "All floors on one image": the save dialog offers a name; the user
        // types a path of their own over it.
        Click(session, width - 172, finishedTop + 72);
        std::string saveAs;
        const bool asked = WaitFor(
            [&] {
                saveAs = session.m_Run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Save As$"});
                return !saveAs.empty();
            },
            15000);
        EXPECT_TRUE(asked) << session.m_SaveScreenshot("images-no-save-dialog") << session.m_Diagnostics();
        if (!asked)
            return {};
        saveAs = saveAs.substr(0, saveAs.find('\n'));
        Pause(1000);
        session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", saveAs});
        session.m_Run({"/usr/bin/xdotool", "key", "--window", saveAs, "ctrl+a"});
        session.m_Run({"/usr/bin/xdotool", "type", "--window", saveAs, "--delay", "20", chosen});
        Pause(300);
        session.m_Run({"/usr/bin/xdotool", "key", "--window", saveAs, "Return"});

        // The image the render host made, whole, under the chosen name.
        std::string bytes;
        EXPECT_TRUE(WaitFor(
            [&] {
                std::ifstream file(chosen, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
                return bytes.size() > 8;
            },
            30000))
            << session.m_SaveScreenshot("images-no-file") << session.m_Diagnostics();
        Pause(500);
        session.m_SaveScreenshot("images-downloaded");
        return bytes;
    }
};

} // namespace listed_plan_run
} // namespace tarvex_e2e
