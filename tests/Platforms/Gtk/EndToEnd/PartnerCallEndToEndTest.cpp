// A partner app's call as the program meets it: a call file in the
// "_output_" folder of the data folder, read at start by a program that
// plays a device other than the desktop. A call with a forged key is
// answered once, "Invalid app name", and the program shows "Tap to continue".

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

using namespace tarvex_e2e;

namespace partner_call_end_to_end_test {

const std::string kFaxelKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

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
