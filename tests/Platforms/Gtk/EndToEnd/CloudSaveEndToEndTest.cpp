// The plan's road to the cloud service as the program takes it, against the
// stand-in service started by the test on a TLS listener of this machine:
// a quarter turn through the rotate panel is an undo snapshot, which the
// program posts to the service's "/AutoSave" as the plan's JSON, next to the
// auto-save file it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace cloud_save_end_to_end_test {

using namespace tarvex_test::standin;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The program's configuration: the stand-in's TLS listeners, a key and the
// test's certificate authority.
void WriteConfig(const ProgramSession& session, const StandIn& service, const std::string& caPem)
{
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << caPem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true) + "\r\n"
                                                 + "AppApiKey=standin-app-key-7d1f\r\n"
                                                 + "ServiceCaFile=" + config + "/service-ca.pem\r\n";
}

struct Size {
    int width = 0;
    int height = 0;
};

Size WindowSize(ProgramSession& session, unsigned long window)
{
    const std::string geometry = session.m_Run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    const std::size_t widthAt = geometry.find("WIDTH=");
    const std::size_t heightAt = geometry.find("HEIGHT=");
    if (widthAt == std::string::npos || heightAt == std::string::npos)
        return {};
    return {std::atoi(geometry.c_str() + widthAt + 6), std::atoi(geometry.c_str() + heightAt + 7)};
}

// Turns the plan a quarter clockwise through the bottom toolbar's rotate
// panel.
void TurnAQuarter(ProgramSession& session, const Size& size)
{
    const int share = std::max(0, (size.width - 579) / 8);
    const int rotateX = 272 + 3 * share;
    const int rowY = size.height - 22;
    const int panelBottom = size.height - 46;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX - 1), std::to_string(rowY), "sleep", "0.3",
                   "mousemove", std::to_string(rotateX), std::to_string(rowY), "sleep", "0.6"});
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX), std::to_string(panelBottom - 20), "sleep",
                   "0.2", "mousemove", std::to_string(rotateX - 27), std::to_string(panelBottom - 82), "sleep", "0.3",
                   "click", "1"});
}

TEST_F(ProgramEndToEnd, ATurnOfThePlanReachesTheServiceAsItsAutoSave)
{
    const TestCertificates certificates = TestCertificates::Make();
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    StandIn service(options);
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    WriteConfig(session, service, certificates.m_authority.m_certificatePem);
    Child program;
    session.m_Start(program, {session.m_WritePlan()});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    const Size size = WindowSize(session, session.m_ProgramWindows().front());
    ASSERT_GE(size.width, 200);
    Pause(1500);
    TurnAQuarter(session, size);

    // The snapshot of the turn, on disk and on the service.
    std::vector<RecordedRequest> posts;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && posts.empty()) {
        posts = service.m_RecordedTo(Host::Api, "/AutoSave");
        Pause(200);
    }
    const std::string shot = session.m_SaveScreenshot("cloud-save-turned");
    ASSERT_EQ(posts.size(), 1U) << session.m_Diagnostics();
    EXPECT_TRUE(posts[0].m_tls);
    EXPECT_EQ(posts[0].m_status, 200);
    const nlohmann::json body = posts[0].m_request.m_JsonBody();
    EXPECT_EQ(body["info"], "AutoSave floors = 1, rooms = 2 ");
    EXPECT_EQ(body["deviceType"], 1);
    const CBase64::Decoded decoded = CBase64::m_Decode(body["planData"].get<std::string>());
    ASSERT_TRUE(decoded.m_valid);
    const nlohmann::json posted = nlohmann::json::parse(decoded.m_data, nullptr, false);
    ASSERT_TRUE(posted.is_object());
    const nlohmann::json kept = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
    ASSERT_TRUE(kept.is_object());
    EXPECT_EQ(posted, kept);
    // No key of the program's configuration travels with it.
    EXPECT_EQ(posts[0].m_raw.find("standin-app-key-7d1f"), std::string::npos);
    // No plan was saved without the user.
    for (const RecordedRequest& request : service.m_Recorded())
        EXPECT_EQ(request.m_request.m_path.find("ReceivePlan"), std::string::npos) << request.m_request.m_path;
    EXPECT_TRUE(program.m_Running());
}

} // namespace cloud_save_end_to_end_test
} // namespace tarvex_e2e
