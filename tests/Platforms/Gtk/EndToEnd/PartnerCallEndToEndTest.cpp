// A partner app's call as the program meets it: a call file in the
// "_output_" folder of the data folder, read at start by a program that
// plays a device other than the desktop.
// - A call with a forged key is answered once, "Invalid app name", and the
//   program shows "Tap to continue".
// - A valid 2025 "new" call of a surveyor signed in at the stand-in service
//   shows the call's start screen; "Start from scratch" and a drawn room
//   give a plan whose auto-save and its partner companion hold the call's
//   address and survey reference.
// - A 2025 "edit" call for a survey the service holds a plan for opens that
//   plan; Save and finish sends it to the service, tells the service it is
//   finished and answers the calling app once.
// - A 2024 call's plan cancelled from the bottom toolbar answers
//   "cancelled" and the program quits two seconds later.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/RecoveryQuestion.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"

using namespace tarvex_e2e;

namespace partner_call_end_to_end_test {

const std::string kFaxelKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string kZenthorpKey = "6FA459EA-EE8A-3CA4-894E-DB77E160355E";

// The program's configuration for the stand-in service over TLS, with the
// 2025 partner app's key.
void WriteServiceConfig(tarvex_e2e::ProgramSession& session, tarvex_test::standin::StandIn& service,
                        const tarvex_test::standin::TestCertificates& certificates)
{
    using tarvex_test::standin::Host;
    const std::string config = session.m_Work() + "/config";
    std::ofstream(config + "/service-ca.pem") << certificates.m_authority.m_certificatePem;
    std::ofstream(config + "/config.txt") << "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                                                 + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true)
                                                 + "\r\nAppApiKey=standin-app-key-7d1f\r\nServiceCaFile=" + config
                                                 + "/service-ca.pem\r\nCallingAppApiKey4=" + kFaxelKey + "\r\n";
}

// Settings of an installation whose surveyor signed in with the account.
std::string SignedInSettings(const std::string& token, const tarvex_test::standin::Account& account)
{
    return "ID=e2e-installation\r\nInitialQIRT=" + token + "\r\nlastemail=surveyor@example.com\r\nlastloginhash="
           + account.m_credentialCode + "\r\n";
}

// A 2025 call of the Faxel app; `rest` is what follows the survey id.
std::string FaxelCall(const std::string& command, const std::string& surveyId, const std::string& rest)
{
    return "<appcall><payload><tarvex><command>" + command + "</command><appname>com.faxel.app</appname><apikey>"
           + kFaxelKey + "</apikey><surveyid>" + surveyId + "</surveyid>" + rest + "</tarvex></payload></appcall>";
}

// A 2024 "new" call of the Zenthorp app for the property.
std::string ZenthorpNewCall(const std::string& propertyId)
{
    return "<appcall><payload>new?<qvropen><appname>zenthorp.kestrix</appname><apikey>" + kZenthorpKey
           + "</apikey><propertyid>" + propertyId
           + "</propertyid><address>7 Mill Lane</address><postcode>LS1 4AP</postcode></qvropen></payload></appcall>";
}

// The configuration and settings of an installation the Zenthorp app calls
// (no service); returns the folder the calls are put in.
std::string PrepareZenthorpCalls(tarvex_e2e::ProgramSession& session)
{
    std::ofstream(session.m_Work() + "/config/config.txt") << "CallingAppApiKey3=" + kZenthorpKey + "\r\n";
    const std::string data = session.m_Work() + "/data";
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\nlastemail=surveyor@example.com\r\n"
                                             "lastloginhash=12345678\r\n";
    const std::string output = data + "/_output_";
    std::filesystem::create_directories(output);
    return output;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Waits until the file holds at least one line; its lines.
std::vector<std::string> WaitForLines(const std::string& path, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        std::vector<std::string> lines = FileLines(path);
        if (!lines.empty())
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return FileLines(path);
}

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

// The fill of the start screen's first button as the screen shows it.
constexpr uint32_t kFirstButtonFill = 0x2D8DD6;

// The first row of the window's middle column in the first button's fill;
// -1 when none.
int FirstButtonRow(ProgramSession& session, int width, int height)
{
    for (int y = 0; y < height; y += 2)
        if (session.m_Pixel(width / 2, y) == kFirstButtonFill)
            return y;
    return -1;
}

// The partner companion of the newest auto-save: the JSON of the first
// ".integration-info" file in the folder; null when none.
nlohmann::json IntegrationInfo(const std::string& folder)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".integration-info")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    return nullptr;
}

} // namespace partner_call_end_to_end_test

TEST_F(ProgramEndToEnd, AForgedPartnerKeyIsAnsweredOnceWithInvalidAppName)
{
    using namespace partner_call_end_to_end_test;
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    std::ofstream(session.m_Work() + "/config/config.txt") << "CallingAppApiKey4=" + kFaxelKey + "\r\n";
    const std::string output = session.m_Work() + "/data/_output_";
    std::filesystem::create_directories(output);
    std::ofstream(output + "/faxel.appcall")
        << "<appcall><payload><tarvex><command>new</command><appname>com.faxel.app</appname>"
           "<apikey>00000000-0000-0000-0000-000000000000</apikey><surveyid>S-77</surveyid>"
           "<returnformat>xml</returnformat><address>12 High Street</address><postcode>LS1 4AP</postcode>"
           "</tarvex></payload></appcall>";

    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    const std::vector<std::string> lines = WaitForLines(output + "/call-back-app.txt", 15000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string shot = session.m_SaveScreenshot("partner-call-forged-key");
    ASSERT_EQ(lines.size(), 1u) << session.m_Diagnostics();
    EXPECT_EQ(lines[0], "com.faxel.app://tarvex?new-result=<tarvex>Invalid app name</tarvex>");
    // The call file was taken; the key is nowhere in what the program wrote.
    EXPECT_FALSE(std::filesystem::exists(output + "/faxel.appcall"));
    EXPECT_EQ(session.m_Diagnostics().find("00000000-0000-0000-0000-000000000000"), std::string::npos);
    EXPECT_TRUE(program.m_Running()) << shot;
    // Still one answer a moment later: it is not given again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(FileLines(output + "/call-back-app.txt").size(), 1u);
}

TEST_F(ProgramEndToEnd, AValid2025NewCallStartsAPlanThatHoldsTheCallsAddressAndReference)
{
    using namespace partner_call_end_to_end_test;
    using namespace tarvex_test::standin;
    const TestCertificates certificates = TestCertificates::Make();
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    StandIn service(options);
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const Account account = service.m_State()->m_AddAccount("surveyor@example.com", "correct horse");
    const std::string token = service.m_State()->m_IssueToken(account);
    WriteServiceConfig(session, service, certificates);
    const std::string data = session.m_Work() + "/data";
    std::ofstream(data + "/settings.txt") << SignedInSettings(token, account);
    const std::string output = data + "/_output_";
    std::filesystem::create_directories(output);
    std::ofstream(output + "/faxel.appcall")
        << FaxelCall("new", "S-2025", "<returnformat>xml</returnformat><returnversion>latest</returnversion>"
                                      "<address>12 High Street//Leeds</address><postcode>LS1 4AP</postcode>");

    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    int width = 0;
    int height = 0;
    std::tie(width, height) = WindowSize(session);
    ASSERT_GT(height, 300);
    // The call's start screen: the address over "Start from scratch".
    int firstRow = -1;
    ASSERT_TRUE(WaitFor([&] { return (firstRow = FirstButtonRow(session, width, height)) >= 0; }, 20000))
        << session.m_SaveScreenshot("partner-2025-no-start-screen") << "\n" << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("partner-2025-start-screen");
    // The account was asked for before the call's start screen.
    bool askedAccount = false;
    for (const RecordedRequest& request : service.m_Recorded())
        if (request.m_request.m_path.find("AccountInfo") != std::string::npos)
            askedAccount = true;
    EXPECT_TRUE(askedAccount);
    Click(session, width / 2, firstRow + 10);
    Pause(1500);
    session.m_SaveScreenshot("partner-2025-started");
    const int fromX = width / 2 - 150;
    const int fromY = height / 2 - 100;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.3",
                   "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(fromX + 100),
                   std::to_string(fromY + 80), "sleep", "0.2", "mousemove", std::to_string(fromX + 300),
                   std::to_string(fromY + 200), "sleep", "0.3", "mouseup", "1"});
    nlohmann::json saved;
    ASSERT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(data);
            return saved.is_object() && saved.contains("floors") && !saved["floors"].empty()
                   && saved["floors"][0].contains("rooms") && saved["floors"][0]["rooms"].size() == 1;
        },
        15000))
        << session.m_SaveScreenshot("partner-2025-no-room") << "\n" << saved.dump().substr(0, 400) << "\n"
        << session.m_Diagnostics();
    session.m_SaveScreenshot("partner-2025-room");
    EXPECT_NE(saved.value("address", std::string()).find("12 High Street"), std::string::npos) << saved["address"];
    EXPECT_EQ(saved.value("postCode", std::string()), "LS1 4AP");
    EXPECT_EQ(saved.value("theirReference", std::string()), "S-2025");
    EXPECT_EQ(saved.value("callingApp", 0), 4);
    const nlohmann::json info = IntegrationInfo(data);
    ASSERT_TRUE(info.is_object()) << session.m_Diagnostics();
    ASSERT_TRUE(info.contains("integrationDetails"));
    EXPECT_EQ(info["integrationDetails"]["theirRef"], "S-2025");
    EXPECT_EQ(info["integrationDetails"]["integrationType"], 3);
    EXPECT_NE(info["integrationDetails"]["xml"].get<std::string>().find("12 High Street"), std::string::npos);
    // Nothing was answered yet: the job goes on.
    EXPECT_TRUE(FileLines(output + "/call-back-app.txt").empty());
    EXPECT_TRUE(program.m_Running());
    program.m_Stop();
}

TEST_F(ProgramEndToEnd, A2024CallsPlanCancelledFromTheToolbarAnswersCancelledAndQuitsTwoSecondsLater)
{
    using namespace partner_call_end_to_end_test;
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string output = PrepareZenthorpCalls(session);
    std::ofstream(output + "/zenthorp.appcall") << ZenthorpNewCall("Z-24");

    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    const auto [width, height] = WindowSize(session);
    Pause(3000);
    session.m_SaveScreenshot("partner-2024-started");
    // "Tap anywhere to begin", then the toolbar's cancel at its left end.
    Click(session, width / 2, height / 2);
    Pause(800);
    Click(session, 45, height - 22);
    const std::vector<std::string> lines = WaitForLines(output + "/call-back-app.txt", 10000);
    const auto answered = std::chrono::steady_clock::now();
    Pause(300);
    const std::string shot = session.m_SaveScreenshot("partner-2024-cancelled");
    ASSERT_EQ(lines.size(), 1u) << shot << "\n" << session.m_Diagnostics();
    EXPECT_EQ(lines[0],
              "zenthorp.kestrix://tarvex?new-result=<tarvex><yourid>Z-24</yourid><result>cancelled</result></tarvex>");
    const std::optional<int> exit = program.m_Wait(8000);
    const auto quitAfter
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answered).count();
    ASSERT_TRUE(exit.has_value()) << session.m_Diagnostics();
    EXPECT_GE(quitAfter, 1500);
    EXPECT_LE(quitAfter, 4500);
}

TEST_F(ProgramEndToEnd, A2025EditCallOpensTheSurveysPlanAndItsFinishReachesTheServiceAndTheCallingApp)
{
    using namespace partner_call_end_to_end_test;
    using namespace tarvex_test::standin;
    const TestCertificates certificates = TestCertificates::Make();
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    StandIn service(options);
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const Account account = service.m_State()->m_AddAccount("surveyor@example.com", "correct horse");
    const std::string token = service.m_State()->m_IssueToken(account);
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    plan["address"] = "12 High Street";
    plan["postCode"] = "LS1 4AP";
    plan["planGUID"] = "eeeeeeee-0000-4000-8000-000000000025";
    {
        auto state = service.m_State();
        StoredPlan& stored = state->m_Extension<PlanStore>().m_plans[12345];
        stored.m_accountId = account.m_accountId;
        stored.m_text = plan.dump();
    }
    service.m_Script(Host::Api, PathPattern::Exact("/integration/checkifplanexists"),
                     {ScriptedReply::Json(200, {{"strFailed", ""}, {"planId", 12345}})});
    WriteServiceConfig(session, service, certificates);
    const std::string data = session.m_Work() + "/data";
    std::ofstream(data + "/settings.txt") << SignedInSettings(token, account);
    const std::string output = data + "/_output_";
    std::filesystem::create_directories(output);
    std::ofstream(output + "/faxel.appcall")
        << FaxelCall("edit", "S-EDIT",
                     "<returnformat>json</returnformat><address>12 High Street</address><postcode>LS1 4AP</postcode>");

    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    int width = 0;
    int height = 0;
    std::tie(width, height) = WindowSize(session);
    // The survey's plan is looked up for the signed-in account, then
    // downloaded with the account's token.
    ASSERT_TRUE(WaitFor([&] { return !service.m_RecordedTo(Host::Api, "/PlanData").empty(); }, 20000))
        << session.m_SaveScreenshot("partner-2025-edit-no-download") << "\n" << session.m_Diagnostics();
    const auto asked = service.m_RecordedTo(Host::Api, "/integration/checkifplanexists");
    ASSERT_EQ(asked.size(), 1u);
    const nlohmann::json askedBody = asked[0].m_request.m_JsonBody();
    EXPECT_EQ(askedBody["SurveyId"], "S-EDIT");
    EXPECT_EQ(askedBody["Email"], "surveyor@example.com");
    const auto downloads = service.m_RecordedTo(Host::Api, "/PlanData");
    EXPECT_EQ(downloads[0].m_request.m_JsonBody()["PlanId"], 12345);
    EXPECT_EQ(downloads[0].m_status, 200);
    Pause(3000);
    session.m_SaveScreenshot("partner-2025-edit-opened");

    // Save and finish at the toolbar's right end.
    Click(session, width - 45, height - 22);
    ASSERT_TRUE(WaitFor([&] { return !FileLines(output + "/call-back-app.txt").empty(); }, 25000))
        << session.m_SaveScreenshot("partner-2025-edit-no-answer") << "\n" << session.m_Diagnostics();
    Pause(1000);
    session.m_SaveScreenshot("partner-2025-edit-finished");
    const std::vector<std::string> lines = FileLines(output + "/call-back-app.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("com.faxel.app://tarvex?", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("S-EDIT"), std::string::npos) << lines[0];
    // The JSON result: the survey, the plan id the service gave, and the
    // client JSON of the plan with its two rooms on its one floor.
    const std::size_t query = lines[0].find('?');
    ASSERT_NE(query, std::string::npos);
    const nlohmann::json result = nlohmann::json::parse(lines[0].substr(query + 1), nullptr, false);
    ASSERT_TRUE(result.is_object()) << lines[0];
    EXPECT_EQ(result.value("yourId", std::string()), "S-EDIT");
    EXPECT_EQ(result.value("requestId", std::string()), "12345");
    EXPECT_EQ(result.value("result", std::string()), "OK");
    ASSERT_TRUE(result.contains("data") && result["data"].contains("floors")) << lines[0];
    ASSERT_EQ(result["data"]["floors"].size(), 1u);
    EXPECT_EQ(result["data"]["floors"][0]["rooms"].size(), 2u);
    {
        auto state = service.m_State();
        const ReceivedPlans& received = state->m_Extension<ReceivedPlans>();
        ASSERT_EQ(received.m_received.size(), 1u) << session.m_Diagnostics();
        EXPECT_EQ(received.m_received[0].second, 12345);
        ASSERT_EQ(received.m_finishedNotices.size(), 1u);
        EXPECT_EQ(received.m_finishedNotices[0]["TheirRef"], "S-EDIT");
        EXPECT_EQ(received.m_finishedNotices[0]["PlanId"], 12345);
        EXPECT_EQ(received.m_finishedNotices[0]["ApiKey"], "");
    }
    EXPECT_TRUE(program.m_Running());
    program.m_Stop();
}

// A 2024 call's plan, drawn and auto-saved, then the program killed. The
// same call comes again: the start asks to recover the plan, Yes shows the
// drawn room, and the call goes on with it: Save and finish answers the
// calling app for the survey and stores the finished plan for the app.
TEST_F(ProgramEndToEnd, APartnerCallsPlanIsRecoveredAfterAKillWhenTheSameCallComesAgain)
{
    using namespace partner_call_end_to_end_test;
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string output = PrepareZenthorpCalls(session);
    const std::string data = session.m_Work() + "/data";
    const auto writeCall = [&] {
        std::ofstream(output + "/zenthorp.appcall") << ZenthorpNewCall("Z-REC");
    };

    // The first run: "Tap anywhere to begin", a room drawn, auto-saved with
    // the call's state beside it, then the program lost.
    writeCall();
    {
        tarvex_e2e::Child program;
        session.m_Start(program, {"-mac"});
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        const auto [width, height] = WindowSize(session);
        ASSERT_GT(height, 300);
        Pause(3000);
        Click(session, width / 2, height / 2);
        Pause(1000);
        const int fromX = width / 2 - 150;
        const int fromY = height / 2 - 100;
        session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.3",
                       "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(fromX + 100),
                       std::to_string(fromY + 80), "sleep", "0.2", "mousemove", std::to_string(fromX + 300),
                       std::to_string(fromY + 200), "sleep", "0.3", "mouseup", "1"});
        nlohmann::json saved;
        ASSERT_TRUE(WaitFor(
            [&] {
                saved = tarvex_test::NewestAutoSave(data);
                return saved.is_object() && saved.contains("floors") && !saved["floors"].empty()
                       && saved["floors"][0].contains("rooms") && saved["floors"][0]["rooms"].size() == 1
                       && IntegrationInfo(data).is_object();
            },
            15000))
            << session.m_SaveScreenshot("partner-recovery-no-room") << "\n" << session.m_Diagnostics();
        EXPECT_EQ(IntegrationInfo(data)["integrationDetails"]["theirRef"], "Z-REC");
        session.m_SaveScreenshot("partner-recovery-drawn");
        ::kill(program.pid, SIGKILL);
        program.m_Wait(5000);
    }
    ASSERT_TRUE(FileLines(output + "/call-back-app.txt").empty());

    // The same call again: the recovery question, answered Yes.
    writeCall();
    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(2, 30000))
        << "no recovery question\n" << session.m_SaveScreenshot("partner-recovery-not-asked") << "\n"
        << session.m_Diagnostics();
    const unsigned long main = recovery_question::MainWindow(session);
    for (const auto window : session.m_ProgramWindows())
        if (window != main)
            recovery_question::Answer(session, window, true, "C.UTF-8");
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    int width = 0;
    int height = 0;
    std::tie(width, height) = WindowSize(session);
    // The drawn room shows: its walls cross the window's middle column.
    std::pair<int, int> wall{height, height};
    ASSERT_TRUE(WaitFor(
        [&] {
            wall = WallBandInColumn(session, width / 2, 60, height - 60);
            return wall.first < height - 60;
        },
        15000))
        << session.m_SaveScreenshot("partner-recovery-no-plan") << "\n" << session.m_Diagnostics();
    Pause(1000);
    const std::string recovered = session.m_SaveScreenshot("partner-recovery-recovered");
    // No question about using another plan for the call, no other window.
    EXPECT_EQ(session.m_ProgramWindows().size(), 1u) << recovered;

    // Save and finish at the toolbar's right end: the call's answer.
    Click(session, width - 45, height - 22);
    ASSERT_TRUE(WaitFor([&] { return !FileLines(output + "/call-back-app.txt").empty(); }, 20000))
        << session.m_SaveScreenshot("partner-recovery-no-answer") << "\n" << session.m_Diagnostics();
    Pause(500);
    session.m_SaveScreenshot("partner-recovery-finished");
    const std::vector<std::string> lines = FileLines(output + "/call-back-app.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("zenthorp.kestrix://tarvex?new-result=", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("<yourid>Z-REC</yourid>"), std::string::npos) << lines[0];
    // The finished plan waits for the app in the offline folder, with the
    // recovered room.
    bool stored = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/offline", ec)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const nlohmann::json offlineFile = nlohmann::json::parse(text.str(), nullptr, false);
        if (offlineFile.is_object() && offlineFile.contains("integration")
            && offlineFile["integration"].value("surveyId", std::string()) == "Z-REC")
            stored = true;
    }
    EXPECT_TRUE(stored) << session.m_Diagnostics();
    program.m_Stop();
}

namespace partner_call_end_to_end_test {

// The middle of the log-in bar's white link text between the window's middle
// and the "go offline" column; (-1, -1) when none shows.
std::pair<int, int> LogInLink(ProgramSession& session, int width, int height)
{
    int left = width, right = -1;
    for (int y = height - 34; y < height - 10; ++y) {
        const std::vector<uint32_t> row = session.m_Row(width / 2, y, width / 2 - 120);
        for (std::size_t i = 0; i < row.size(); ++i)
            if ((row[i] & 0xFF) > 0xE0 && ((row[i] >> 8) & 0xFF) > 0xE0 && ((row[i] >> 16) & 0xFF) > 0xE0) {
                left = std::min(left, width / 2 + int(i));
                right = std::max(right, width / 2 + int(i));
            }
    }
    return right < 0 ? std::pair<int, int>(-1, -1) : std::pair<int, int>((left + right) / 2, height - 22);
}

// The log-in dialog's LOGIN button (greyed or lit) in the window's middle
// column.
bool LogInDialogShows(ProgramSession& session, int width, int height)
{
    for (int y = height / 2 - 100; y < height / 2 + 100; y += 2) {
        const uint32_t rgb = session.m_Pixel(width / 2, y) & 0xFFFFFF;
        if (rgb == 0x296B50 || rgb == 0x52D7A0)
            return true;
    }
    return false;
}

} // namespace partner_call_end_to_end_test

// A 2025 call while no one is logged in: the start screen waits for the
// log-in. "login" opens the log-in dialog, which neither Esc nor its close
// button closes while the call waits; the log-in goes on with the call (its
// start screen, then a room whose auto-save names the call's survey).
TEST_F(ProgramEndToEnd, DuringAPartnerCallTheLogInDialogStaysUntilTheLogInAndTheCallGoesOn)
{
    using namespace partner_call_end_to_end_test;
    using namespace tarvex_test::standin;
    const std::string password = "correct horse";
    const TestCertificates certificates = TestCertificates::Make();
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    StandIn service(options);
    tarvex_e2e::ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    service.m_State()->m_AddAccount("surveyor@example.com", password);
    WriteServiceConfig(session, service, certificates);
    const std::string data = session.m_Work() + "/data";
    std::ofstream(data + "/settings.txt") << "ID=e2e-installation\r\n";
    const std::string output = data + "/_output_";
    std::filesystem::create_directories(output);
    std::ofstream(output + "/faxel.appcall")
        << FaxelCall("new", "S-LOGIN", "<returnformat>xml</returnformat><returnversion>latest</returnversion>"
                                       "<address>12 High Street//Leeds</address><postcode>LS1 4AP</postcode>");

    tarvex_e2e::Child program;
    session.m_Start(program, {"-mac"});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    int width = 0;
    int height = 0;
    std::tie(width, height) = WindowSize(session);
    ASSERT_GT(height, 300);
    // The start screen with "login" in its bar: the call waits.
    std::pair<int, int> link{-1, -1};
    ASSERT_TRUE(WaitFor([&] { return (link = LogInLink(session, width, height)).first >= 0; }, 20000))
        << session.m_SaveScreenshot("partner-log-in-no-link") << "\n" << session.m_Diagnostics();
    Pause(1000);
    link = LogInLink(session, width, height);
    session.m_SaveScreenshot("partner-log-in-waiting");
    EXPECT_TRUE(FileLines(output + "/call-back-app.txt").empty());

    Click(session, link.first, link.second);
    ASSERT_TRUE(WaitFor([&] { return LogInDialogShows(session, width, height); }, 10000))
        << session.m_SaveScreenshot("partner-log-in-no-dialog") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("partner-log-in-dialog");
    // Esc, then the close button (its cross near the dialog's top right
    // corner): it stays.
    const int left = (width - 400) / 2;
    const int top = (height - 200) / 2;
    session.m_Run({"/usr/bin/xdotool", "key", "Escape"});
    Click(session, left + 400 - 16, top + 13);
    Pause(1500);
    const std::string stays = session.m_SaveScreenshot("partner-log-in-dialog-stays");
    ASSERT_TRUE(LogInDialogShows(session, width, height)) << "the dialog closed during the call\n" << stays;

    // The log-in: e-mail and password typed, Return.
    Click(session, left + 40 + 24 + 100, top + 8 + 17);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", "surveyor@example.com"});
    Click(session, left + 40 + 24 + 100, top + 8 + 35 + 17);
    session.m_Run({"/usr/bin/xdotool", "type", "--delay", "30", password});
    session.m_Run({"/usr/bin/xdotool", "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !service.m_State()->m_Extension<LoginStore>().m_logins.empty(); }, 15000))
        << session.m_SaveScreenshot("partner-log-in-not-sent") << "\n" << session.m_Diagnostics();
    // The call goes on: its start screen, "Start from scratch", a room.
    int firstRow = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            return !LogInDialogShows(session, width, height)
                   && (firstRow = FirstButtonRow(session, width, height)) >= 0;
        },
        20000))
        << session.m_SaveScreenshot("partner-log-in-no-call-start-screen") << "\n" << session.m_Diagnostics();
    Pause(1000);
    firstRow = FirstButtonRow(session, width, height);
    session.m_SaveScreenshot("partner-log-in-call-start-screen");
    Click(session, width / 2, firstRow + 10);
    Pause(1500);
    const int fromX = width / 2 - 150;
    const int fromY = height / 2 - 100;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.3",
                   "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(fromX + 100),
                   std::to_string(fromY + 80), "sleep", "0.2", "mousemove", std::to_string(fromX + 300),
                   std::to_string(fromY + 200), "sleep", "0.3", "mouseup", "1"});
    nlohmann::json saved;
    ASSERT_TRUE(WaitFor(
        [&] {
            saved = tarvex_test::NewestAutoSave(data);
            return saved.is_object() && saved.contains("floors") && !saved["floors"].empty()
                   && saved["floors"][0].contains("rooms") && saved["floors"][0]["rooms"].size() == 1;
        },
        15000))
        << session.m_SaveScreenshot("partner-log-in-no-room") << "\n" << session.m_Diagnostics();
    session.m_SaveScreenshot("partner-log-in-room");
    EXPECT_EQ(saved.value("theirReference", std::string()), "S-LOGIN");
    EXPECT_EQ(IntegrationInfo(data)["integrationDetails"]["theirRef"], "S-LOGIN");
    EXPECT_TRUE(program.m_Running());
    program.m_Stop();
}
