// The log-in from a plan, as a user meets it: the program starts on a plan
// with an address while no one is logged in (the stand-in service answers
// for a token of no account), a click on save opens the log-in dialog with
// the last e-mail; the password typed into the GTK box and Return log in.
// The service receives the credential code, never the password, and
// settings.txt (the owner's alone) keeps the e-mail and the code; the
// password is nowhere in the data folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace log_in_end_to_end_test {

using namespace tarvex_test::standin;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

TEST_F(ProgramEndToEnd, SaveWithoutAnAccountLogsInWithTheTypedPassword)
{
    const std::string password = "correct horse battery";
    TestCertificates certificates = TestCertificates::Make();
    StandIn service{[&] {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        return options;
    }()};
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const Account account = service.m_State()->m_AddAccount("surveyor@example.com", password);
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                                                 + "\r\nServiceCaFile=" + config + "/service-ca.pem\r\n";
    const std::string data = session.m_Work() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=surveyor@example.com\r\n";

    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "1 High Street";
    plan["postCode"] = "SW1A 1AA";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    // Settled: the plan drawn, no one logged in.
    Pause(3000);
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);
    session.m_SaveScreenshot("log-in-plan-before-save");

    // The save button: fixed columns of 90, 1, 40 and 40 pixels and one of
    // the eight flexible columns of the bottom toolbar before it.
    const int saveX = 90 + 1 + (width - 579) / 8 + 40 + 20;
    const int saveY = height - 22;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(saveX), std::to_string(saveY), "sleep", "0.2",
                   "click", "1"});
    Pause(1500);
    session.m_SaveScreenshot("log-in-dialog");

    // The e-mail box holds the last e-mail, so the password box has the
    // focus.
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", password});
    Pause(300);
    session.m_SaveScreenshot("log-in-dialog-typed");
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<LoginStore>().m_logins.empty(); }, 15000))
        << session.m_Diagnostics();
    const nlohmann::json login = service.m_State()->m_Extension<LoginStore>().m_logins.front();
    EXPECT_EQ(login["Email"], "surveyor@example.com");
    EXPECT_EQ(login["PasswordHash"], account.m_credentialCode);

    const std::string settingsPath = data + "/settings.txt";
    ASSERT_TRUE(WaitFor(
        [&] { return ReadFile(settingsPath).find("lastloginhash=" + account.m_credentialCode) != std::string::npos; },
        10000))
        << ReadFile(settingsPath);
    EXPECT_NE(ReadFile(settingsPath).find("lastemail=surveyor@example.com\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(settingsPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Pause(1500);
    session.m_SaveScreenshot("log-in-done");

    // The password went nowhere: not to the service, not to a file.
    for (const RecordedRequest& request : service.m_Recorded())
        EXPECT_EQ(request.m_raw.find(password), std::string::npos) << request.m_request.m_path;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(session.m_Work()))
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path().string()).find(password), std::string::npos) << entry.path();
        }
    EXPECT_TRUE(program.m_Running());
}

} // namespace log_in_end_to_end_test
} // namespace tarvex_e2e
