// The account at start-up and the local data upload, against the stand-in
// service started by the test on a TLS listener of this machine. The
// settings file holds a stand-in account's e-mail, credential code and
// token: the program asks for the account information, goes online and
// keeps the fresh token in settings.txt, for the owner alone. Ctrl+Shift+U
// asks first; Yes sends the error log and the auto-save backups to the
// service, never settings.txt.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace account_end_to_end_test {

using namespace tarvex_test::standin;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void WriteFile(const std::string& path, const std::string& text, std::filesystem::perms perms)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, perms);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The requests whose path ends with the suffix, in order.
std::vector<RecordedRequest> RecordedEndingWith(const StandIn& service, const std::string& suffix)
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : service.m_Recorded()) {
        const std::string& path = request.m_request.m_path;
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(request);
    }
    return found;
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

// The program set up for the stand-in: its configuration trusting the test's
// authority, settings.txt (readable by all, as an older program left it)
// with the account, and local files to send.
struct AccountSession {
    TestCertificates certificates = TestCertificates::Make();
    StandIn service{[this] {
        StandInOptions options;
        options.m_tls = certificates.m_server.m_Identity();
        return options;
    }()};
    ProgramSession session;
    Account account;
    std::string seededToken;

    AccountSession()
    {
        if (!session.m_Ready())
            return;
        account = service.m_State()->m_AddAccount("surveyor@example.com", "correct horse");
        seededToken = service.m_State()->m_IssueToken(account);
        const std::string config = session.m_Work() + "/config";
        std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
        std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                     + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                                                     + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile="
                                                     + config + "/service-ca.pem\r\n";
        const std::string data = session.m_Work() + "/data";
        WriteFile(data + "/settings.txt",
                  "ID=e2e-installation\r\nInitialQIRT=" + seededToken + "\r\nlastemail=surveyor@example.com\r\n"
                      + "lastloginhash=" + account.m_credentialCode + "\r\n",
                  std::filesystem::perms(0644));
        WriteFile(data + "/errorlog.txt", "20260301 10:00:00 seeded line\r\n", std::filesystem::perms(0600));
        WriteFile(data + "/20260301100000-autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave-backup",
                  "backup bytes", std::filesystem::perms(0600));
        WriteFile(data + "/autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.integration-info",
                  "{\"key\":\"partner-secret\"}", std::filesystem::perms(0600));
    }

    std::string Data() const { return session.m_Work() + "/data"; }
};

TEST_F(ProgramEndToEnd, TheSeededAccountGoesOnlineAndCtrlShiftUSendsOnlyTheAllowedFiles)
{
    AccountSession setup;
    ProgramSession& session = setup.session;
    ASSERT_TRUE(session.m_Ready());
    Child program;
    session.m_Start(program, {});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();

    // The account information is asked for with the seeded code and token.
    ASSERT_TRUE(WaitFor([&] { return !RecordedEndingWith(setup.service, "/AccountInfoWithPlatform").empty(); },
                        20000))
        << session.m_Diagnostics();
    const auto asked = RecordedEndingWith(setup.service, "/AccountInfoWithPlatform");
    EXPECT_TRUE(asked[0].m_tls);
    const nlohmann::json body = asked[0].m_request.m_JsonBody();
    EXPECT_EQ(body["LastLoginHash"], setup.account.m_credentialCode);
    EXPECT_EQ(body["MachineID"], "e2e-installation");
    EXPECT_EQ(body["Logout"], false);
    // Online: the fresh token of the account is kept for the next start, the
    // account remembered, and settings.txt is the owner's alone.
    const std::string settingsPath = setup.Data() + "/settings.txt";
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string text = ReadFile(settingsPath);
            return text.find("accounts=surveyor@example.com/") != std::string::npos;
        },
        10000))
        << ReadFile(settingsPath) << session.m_Diagnostics();
    const std::string settings = ReadFile(settingsPath);
    EXPECT_NE(settings.find("lastemail=surveyor@example.com\r\n"), std::string::npos);
    EXPECT_NE(settings.find("InitialQIRT="), std::string::npos);
    // The file is replaced first and then made the owner's alone: the mode
    // is read once the program has had the moment between the two.
    struct stat info {};
    WaitFor([&] { return stat(settingsPath.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600; }, 5000);
    ASSERT_EQ(stat(settingsPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Pause(1500);
    session.m_SaveScreenshot("account-online-start-screen");

    // Ctrl+Shift+U asks first.
    const std::vector<Window> before = session.m_ProgramWindows();
    ASSERT_FALSE(before.empty());
    const Window main = before.front();
    session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(main)});
    // Held down as a user does: the program reads the key as it comes up,
    // with both modifiers still held.
    session.m_Run({"/usr/bin/xdotool", "keydown", "ctrl", "keydown", "shift", "keydown", "u", "sleep", "0.2", "keyup",
                   "u", "sleep", "0.2", "keyup", "shift", "keyup", "ctrl"});
    const bool questionShown = session.m_WaitForWindows(before.size() + 1, 10000);
    session.m_SaveScreenshot("account-upload-question");
    ASSERT_TRUE(questionShown) << session.m_Diagnostics() << session.m_ProgramWindows().size();
    Pause(500);
    session.m_SaveScreenshot("account-upload-question");
    EXPECT_TRUE(RecordedEndingWith(setup.service, "/UploadOneLocalFile").empty());
    for (const auto window : session.m_ProgramWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) {
            session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
            session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
        }

    // Yes: the error log and the backup arrive, nothing else.
    ASSERT_TRUE(WaitFor([&] { return RecordedEndingWith(setup.service, "/UploadOneLocalFile").size() >= 2; }, 20000))
        << session.m_Diagnostics();
    Pause(1500);
    std::set<std::string> names;
    bool lastFileSeen = false;
    for (const RecordedRequest& request : RecordedEndingWith(setup.service, "/UploadOneLocalFile")) {
        const nlohmann::json upload = request.m_request.m_JsonBody();
        names.insert(upload["fileName"].get<std::string>());
        lastFileSeen = lastFileSeen || upload["isLastFile"] == true;
        EXPECT_EQ(request.m_raw.find("partner-secret"), std::string::npos);
        EXPECT_EQ(request.m_raw.find(setup.account.m_credentialCode), std::string::npos);
        if (upload["fileName"] == "errorlog.txt") {
            EXPECT_NE(upload["fileData"].get<std::string>().find("seeded line"), std::string::npos);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{
                         "errorlog.txt",
                         "20260301100000-autosave-0-0-0-1-11111111-2222-4333-8444-555555555555.autosave-backup"}));
    EXPECT_TRUE(lastFileSeen);
    session.m_SaveScreenshot("account-upload-done");
    EXPECT_TRUE(program.m_Running());
}

} // namespace account_end_to_end_test
} // namespace tarvex_e2e
