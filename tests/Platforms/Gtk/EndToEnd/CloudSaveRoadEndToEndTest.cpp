// The plan's road to the cloud service through the bottom toolbar, as a user
// takes it, against the stand-in service on TLS listeners of this machine
// that the test stops and starts again on the same address:
// - a quarter turn, then save while no one is logged in: the log-in dialog
//   asks for the password, and after the log-in the save goes on and the
//   service holds the plan;
// - the service stopped, another turn and save: "Saved offline" shows and an
//   offline plan file (the owner's alone) holds the plan;
// - the service started again, finish: the service gets the newest plan, the
//   older offline file goes to its backup and nothing older follows it;
// - and, on its own, a save while no one is logged in whose log-in dialog is
//   closed, or whose log-in finds no service: the plan goes to an offline
//   file, "Saved offline" shows.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/OfflineFiles.h"

namespace tarvex_e2e {
namespace cloud_save_road_end_to_end_test {

using namespace tarvex_test::standin;

constexpr const char* kEmail = "surveyor@example.com";
constexpr const char* kPassword = "correct horse battery";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        if (done())
            return true;
        Pause(100);
    }
    return done();
}

// The stand-in on fixed ports from the one given (API host plain, TLS, then
// the render host's), with the surveyor's account, so that it comes back on
// the same address with the same account ids.
std::unique_ptr<StandIn> StartOn(const TestCertificates& certificates, std::uint16_t port)
{
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    options.m_firstPort = port;
    auto service = std::make_unique<StandIn>(options);
    service->m_State()->m_AddAccount(kEmail, kPassword);
    return service;
}

std::unique_ptr<StandIn> StartOnFreePorts(const TestCertificates& certificates, std::uint16_t& port)
{
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
        port = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(20000, 60000)(random));
        try {
            return StartOn(certificates, port);
        } catch (const std::exception&) {
        }
    }
    return nullptr;
}

// The stand-in started again on its ports, as soon as the system lets them
// go (closing connections of the stopped one may hold them a while).
std::unique_ptr<StandIn> RestartOn(const TestCertificates& certificates, std::uint16_t port)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (true) {
        try {
            return StartOn(certificates, port);
        } catch (const std::exception&) {
            if (Clock::now() > deadline)
                return nullptr;
        }
        Pause(250);
    }
}

// Turns the plan a quarter clockwise through the bottom toolbar's rotate
// panel.
void TurnAQuarter(ProgramSession& session, int width, int height)
{
    const int share = std::max(0, (width - 579) / 8);
    const int rotateX = 272 + 3 * share;
    const int rowY = height - 22;
    const int panelBottom = height - 46;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX - 1), std::to_string(rowY), "sleep", "0.3",
                   "mousemove", std::to_string(rotateX), std::to_string(rowY), "sleep", "1.2"});
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX), std::to_string(panelBottom - 20), "sleep",
                   "0.4", "mousemove", std::to_string(rotateX - 27), std::to_string(panelBottom - 82), "sleep", "0.8",
                   "click", "1", "sleep", "0.8"});
    // The pointer leaves the panel, which closes.
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(width / 2), std::to_string(height / 3), "sleep",
                   "1.0"});
}

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click",
                   "1"});
}

std::vector<std::pair<nlohmann::json, std::int32_t>> Received(StandIn& service)
{
    return service.m_State()->m_Extension<ReceivedPlans>().m_received;
}

// The middle of the largest run of the edit-this-plan panel's green button
// in the window; nothing when it does not show.
std::optional<std::pair<int, int>> FindEditThisPlan(ProgramSession& session, int width, int height)
{
    const auto green = [](uint32_t pixel) {
        const uint32_t r = (pixel >> 16) & 0xFF;
        const uint32_t g = (pixel >> 8) & 0xFF;
        const uint32_t b = pixel & 0xFF;
        return r < 0x30 && b < 0x30 && g >= 0x30 && g <= 0x60;
    };
    std::optional<std::pair<int, int>> best;
    int bestRun = 0;
    for (int y = 0; y < height; y += 4) {
        const std::vector<uint32_t> row = session.m_Row(0, y, width);
        int run = 0;
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            run = green(row[x]) ? run + 1 : 0;
            if (run > bestRun) {
                bestRun = run;
                best = std::make_pair(x - run / 2, y);
            }
        }
    }
    if (bestRun < 60)
        return std::nullopt;
    return best;
}

TEST_F(ProgramEndToEnd, SaveLogsInGoesOfflineWhileTheServiceIsAwayAndFinishesOnceItIsBack)
{
    const TestCertificates certificates = TestCertificates::Make();
    std::uint16_t port = 0;
    std::unique_ptr<StandIn> service = StartOnFreePorts(certificates, port);
    ASSERT_TRUE(service) << "no free ports";
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service->m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service->m_BaseUrl(Host::Render, true)
                                                 + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config + "/service-ca.pem\r\n";
    const std::string data = session.m_Work() + "/data";
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=" + std::string(kEmail) + "\r\n";

    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "1 High Street";
    plan["postCode"] = "SW1A 1AA";
    plan["planGUID"] = "dddddddd-0000-4000-8000-000000000001";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    Pause(3000);
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    const int saveX = 90 + 1 + (width - 579) / 8 + 40 + 20;
    const int finishX = width - 45;
    const int rowY = height - 22;

    // 1. A turn, then save: the log-in dialog, the password, and the save
    // goes on to the service.
    TurnAQuarter(session, width, height);
    Click(session, saveX, rowY);
    Pause(1500);
    session.m_SaveScreenshot("cloud-road-log-in");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", kPassword});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !Received(*service).empty(); }, 20000)) << session.m_Diagnostics();
    const auto first = Received(*service);
    ASSERT_EQ(first.size(), 1U);
    const std::int32_t planId = first[0].second;
    EXPECT_GT(planId, 0);
    EXPECT_EQ(first[0].first["PlanGuid"], plan["planGUID"]);
    {
        auto state = service->m_State();
        EXPECT_EQ(state->m_Extension<LoginStore>().m_logins.size(), 1U);
    }
    Pause(1500);
    session.m_SaveScreenshot("cloud-road-saved");

    // 2. The service stopped: another turn and save end in an offline file.
    service.reset();
    TurnAQuarter(session, width, height);
    Click(session, saveX, rowY);
    ASSERT_TRUE(WaitFor([&] { return !OfflineFiles(data).empty(); }, 20000)) << session.m_Diagnostics();
    // "Saved offline" shows a second after the file is written, for a second.
    Pause(1400);
    const std::string offlineShot = session.m_SaveScreenshot("cloud-road-saved-offline");
    const std::vector<std::filesystem::path> offline = OfflineFiles(data);
    ASSERT_EQ(offline.size(), 1U);
    struct stat info {};
    ASSERT_EQ(stat(offline[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    {
        std::ifstream in(offline[0], std::ios::binary);
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file.value("planId", 0), planId);
        EXPECT_NE(file.value("xml", std::string()).find("<qvrfile>"), std::string::npos);
    }
    Pause(1000);

    // 3. The service back on its address: finish sends the newest plan; the
    // older offline file goes to its backup and is not sent after it.
    service = RestartOn(certificates, port);
    ASSERT_TRUE(service) << "the ports stayed taken: " << port << "\n" << session.m_Run({"/usr/bin/ss", "-tanp"});
    Click(session, finishX, rowY);
    const bool finished = WaitFor([&] { return !Received(*service).empty(); }, 20000);
    Pause(4000);
    session.m_SaveScreenshot("cloud-road-finished");
    std::string paths;
    for (const RecordedRequest& request : service->m_Recorded())
        paths += request.m_request.m_path + " " + std::to_string(request.m_status) + "\n";
    ASSERT_TRUE(finished) << paths << session.m_Diagnostics();
    const auto last = Received(*service);
    ASSERT_EQ(last.size(), 1U) << "something older followed the finished plan";
    EXPECT_EQ(last[0].second, planId);
    EXPECT_NE(last[0].first["PlanXML"].get<std::string>().find("<qvrfile>"), std::string::npos);
    EXPECT_TRUE(OfflineFiles(data).empty());
    EXPECT_TRUE(std::filesystem::exists(offline[0].string() + "-backup")) << offline[0];
    EXPECT_TRUE(program.m_Running());
    (void)offlineShot;
    // Every request of the finish was answered as it asked.
    for (const RecordedRequest& request : service->m_Recorded())
        EXPECT_EQ(request.m_status, 200) << request.m_request.m_path << "\n" << request.m_request.m_body;

    // 4. The edit-this-plan panel over the finished plan: "Edit this plan"
    // downloads the same plan from the service and opens it.
    const std::optional<std::pair<int, int>> edit = FindEditThisPlan(session, width, height);
    ASSERT_TRUE(edit) << "the edit-this-plan panel does not show";
    service->m_ClearRecorded();
    Click(session, edit->first, edit->second);
    ASSERT_TRUE(WaitFor([&] { return !service->m_RecordedTo(Host::Api, "/PlanData").empty(); }, 15000))
        << session.m_Diagnostics();
    Pause(2500);
    session.m_SaveScreenshot("cloud-road-edit-again");
    const RecordedRequest download = service->m_RecordedTo(Host::Api, "/PlanData").front();
    EXPECT_EQ(download.m_status, 200);
    EXPECT_EQ(download.m_request.m_JsonBody().value("PlanId", 0), planId);
    EXPECT_FALSE(FindEditThisPlan(session, width, height)) << "the panel stayed over the plan";
    EXPECT_TRUE(program.m_Running());
}

// The log-in dialog's LOGIN button, greyed while the password is empty
// (0x506B29 stored) or lit.
inline bool IsLogInButton(uint32_t pixel)
{
    const uint32_t rgb = pixel & 0xFFFFFF;
    return rgb == 0x296B50 || rgb == 0x52D7A0;
}

// Nobody logged in, Save asks for the log-in; the dialog closed with Esc
// (the service running), or a log-in that finds no service (the service
// stopped), keeps the turned plan in an offline file (a save's, the plan's
// GUID, the packed plan in it) and "Saved offline" shows over the plan,
// which stays open. Nothing reaches the service.
TEST_F(ProgramEndToEnd, ASaveWhoseLogInIsClosedKeepsThePlanInAnOfflineFile)
{
    const TestCertificates certificates = TestCertificates::Make();
    for (const bool serviceUp : {true, false}) {
        SCOPED_TRACE(serviceUp ? "service running" : "service stopped");
        const std::string name = serviceUp ? "running" : "stopped";
        std::uint16_t port = 0;
        std::unique_ptr<StandIn> service = StartOnFreePorts(certificates, port);
        ASSERT_TRUE(service) << "no free ports";
        ProgramSession session;
        ASSERT_TRUE(session.m_Ready());
        const std::string config = session.m_Work() + "/config";
        std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
        std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service->m_BaseUrl(Host::Api, true) + "\r\n"
                                                     + "RenderBaseUrl=" + service->m_BaseUrl(Host::Render, true)
                                                     + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config
                                                     + "/service-ca.pem\r\n";
        const std::string data = session.m_Work() + "/data";
        std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=" + std::string(kEmail) + "\r\n";
        if (!serviceUp)
            service.reset();

        nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["address"] = "1 High Street";
        plan["postCode"] = "SW1A 1AA";
        plan["planGUID"] = "dddddddd-0000-4000-8000-000000000002";
        Child program;
        session.m_Start(program, {session.m_WritePlan(plan)});
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        Pause(3000);
        const std::pair<int, int> size = WindowSize(session);
        const int width = size.first;
        const int height = size.second;
        ASSERT_GT(width, 579);
        const int saveX = 90 + 1 + (width - 579) / 8 + 40 + 20;
        const int rowY = height - 22;

        TurnAQuarter(session, width, height);
        Click(session, saveX, rowY);
        const auto logInShows = [&] {
            const std::array<int, 4> box = PixelBox(session, width, height, IsLogInButton);
            return box[2] - box[0] >= 150 && box[3] - box[1] >= 20;
        };
        ASSERT_TRUE(WaitFor(logInShows, 15000))
            << session.m_SaveScreenshot("save-log-in-missing-" + name) << session.m_Diagnostics();
        Pause(500);
        session.m_SaveScreenshot("save-log-in-" + name);
        EXPECT_TRUE(OfflineFiles(data).empty());

        // Esc closes the dialog (with the service running), or the password
        // and LOGIN find no service (with it stopped): the dialog closes, the
        // plan goes to an offline file and "Saved offline" shows a second
        // later, for a second.
        if (serviceUp) {
            session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
        } else {
            session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", kPassword});
            session.m_Run({"/usr/bin/xdotool", "key", "Return"});
        }
        ASSERT_TRUE(WaitFor([&] { return !OfflineFiles(data).empty(); }, 15000))
            << session.m_SaveScreenshot("save-log-in-closed-nothing-" + name) << session.m_Diagnostics();
        // The message, white text over the dimmed plan in the window's
        // middle (where the room's floor is white while nothing dims it):
        // the room's link panel is not drawn under it.
        const auto messageShows = [&] {
            const std::vector<uint32_t> middle = session.m_Rect(width / 2 - 150, height / 2 - 30, 300, 60);
            const auto white = std::count(middle.begin(), middle.end(), 0xFFFFFFu);
            return white > 30 && white < std::ptrdiff_t(middle.size() / 4);
        };
        ASSERT_TRUE(WaitFor(messageShows, 5000)) << session.m_SaveScreenshot("save-log-in-closed-no-message-" + name);
        // The band where the room's link panel stands, as black pixels (the
        // panel's name stays black under dimming).
        const std::vector<bool> underMessage = LinkPanelBlackMask(session, width, height);
        const std::string messageShot = session.m_SaveScreenshot("save-log-in-closed-saved-offline-" + name);
        const std::vector<std::filesystem::path> offline = OfflineFiles(data);
        ASSERT_EQ(offline.size(), 1U);
        std::ifstream in(offline[0], std::ios::binary);
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file.value("planGuid", std::string()), plan["planGUID"]);
        EXPECT_EQ(file.value("saveType", -1), 0);
        EXPECT_NE(file.value("xml", std::string()).find("<qvrfile>"), std::string::npos);
        EXPECT_FALSE(logInShows());
        if (service) {
            EXPECT_TRUE(Received(*service).empty());
        }
        // The plan stays open: its walls in the middle of the window.
        Pause(1500);
        const std::string shot = session.m_SaveScreenshot("save-log-in-closed-plan-" + name);
        int dark = 0;
        for (const uint32_t pixel : session.m_Row(0, height / 2, width))
            dark += IsWallPixel(pixel) ? 1 : 0;
        EXPECT_GE(dark, 20) << shot;
        // The panel shows again, and was not there under the message.
        EXPECT_GT(MaskDifference(underMessage, LinkPanelBlackMask(session, width, height)), 100)
            << "the room's link panel under \"Saved offline\"\n" << messageShot << "\n" << shot;
        EXPECT_TRUE(program.m_Running());
    }
}

} // namespace cloud_save_road_end_to_end_test
} // namespace tarvex_e2e
