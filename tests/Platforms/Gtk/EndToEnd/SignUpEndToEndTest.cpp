// Signing up from a plan, as a user meets it: with no one logged in, a click
// on save opens the log-in dialog; its "Sign up for free" link replaces it
// with the sign-up dialog, where the e-mail and the password are typed into
// the GTK boxes and SIGN UP pressed. The service receives the new account
// with the credential code (never the password) and the country left at the
// United Kingdom; after the validation notice the log-in dialog opens with
// the new address, and the password logs in to the new account.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/Hashes.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/SignUpRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

namespace tarvex_e2e {
namespace sign_up_end_to_end_test {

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

void Click(ProgramSession& session, int x, int y)
{
    session.m_Run(
        {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click", "1"});
}

TEST_F(ProgramEndToEnd, SignUpFromTheLogInDialogThenLogInToTheNewAccount)
{
    const std::string email = "new.surveyor@example.com";
    const std::string password = "Fresh2Start";
    TestCertificates certificates = TestCertificates::Make();
    StandIn service{[&] {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        return options;
    }()};
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                                                 + "\r\nServiceCaFile=" + config + "/service-ca.pem\r\n";
    const std::string data = session.m_Work() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\n";

    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "1 High Street";
    plan["postCode"] = "SW1A 1AA";
    Child program;
    session.m_Start(program, {session.m_WritePlan(plan)});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    Pause(3000);
    const auto [width, height] = WindowSize(session);
    ASSERT_GT(width, 579);

    // Save opens the log-in dialog (400 x 200, centred); its last row holds
    // the sign-up link right of a 180-wide text, past a 40-wide margin.
    Click(session, 90 + 1 + (width - 579) / 8 + 40 + 20, height - 22);
    Pause(1500);
    const int logInLeft = (width - 400) / 2;
    const int logInTop = (height - 200) / 2;
    Click(session, logInLeft + 40 + 180 + 40, logInTop + 200 - 4 - 8);
    Pause(1500);
    session.m_SaveScreenshot("sign-up-dialog");

    // The sign-up dialog (550 x 243): a 32-high title, then rows of 35 with a
    // 20 + 60 wide label column: e-mail, password, country.
    const int left = (width - 550) / 2;
    const int top = (height - 243) / 2;
    Click(session, left + 20 + 60 + 150, top + 32 + 17);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", email});
    Click(session, left + 20 + 60 + 150, top + 32 + 35 + 17);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", password});
    Pause(300);
    session.m_SaveScreenshot("sign-up-dialog-typed");
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});

    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<SignUpStore>().m_bodies["NewAccount"].empty(); },
                        15000))
        << session.m_Diagnostics();
    const nlohmann::json body = service.m_State()->m_Extension<SignUpStore>().m_bodies["NewAccount"].front();
    EXPECT_EQ(body["Email"], email);
    EXPECT_EQ(body["PasswordHash"], MakeCredentialCode(email, password));
    EXPECT_EQ(body["CountryCode"], "GB");
    EXPECT_EQ(body["AccountType"], "DEA");

    // The validation notice is a message box: OK opens the log-in dialog
    // with the new address, and the focus in the password box.
    Pause(1500);
    session.m_SaveScreenshot("sign-up-notice");
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    Pause(1500);
    session.m_SaveScreenshot("sign-up-log-in");
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", password});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<LoginStore>().m_logins.empty(); }, 15000))
        << session.m_Diagnostics();
    const nlohmann::json login = service.m_State()->m_Extension<LoginStore>().m_logins.front();
    EXPECT_EQ(login["Email"], email);
    EXPECT_EQ(login["PasswordHash"], MakeCredentialCode(email, password));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data + "/settings.txt").find("lastemail=" + email) != std::string::npos; },
                        10000));

    for (const RecordedRequest& request : service.m_Recorded())
        EXPECT_EQ(request.m_raw.find(password), std::string::npos) << request.m_request.m_path;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(session.m_Work()))
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path().string()).find(password), std::string::npos) << entry.path();
        }
    EXPECT_TRUE(program.m_Running());
}

} // namespace sign_up_end_to_end_test
} // namespace tarvex_e2e
