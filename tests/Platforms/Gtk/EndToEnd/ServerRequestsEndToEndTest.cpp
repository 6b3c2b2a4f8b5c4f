// The program's requests to the cloud service, against the stand-in service
// started by the test on a TLS listener of this machine: a settings file
// that cannot be read shows its alert and files a support report, kept as a
// file for the owner alone and posted to the service when its certificate
// authority is trusted (config.txt's "ServiceCaFile"), never otherwise.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"

namespace tarvex_e2e {
namespace server_requests_end_to_end {

using namespace tarvex_test::standin;

// A stand-in with TLS listeners that present the test's server certificate.
StandInOptions WithTls(const TestCertificates& certificates)
{
    StandInOptions options;
    options.m_tls = certificates.m_server.m_Identity();
    return options;
}

// The program's configuration: the stand-in's TLS listeners, a key, and the
// test's certificate authority when it is to be trusted.
void WriteConfig(const ProgramSession& session, const StandIn& service, const std::string& caPem)
{
    const std::string config = session.m_Work() + "/config";
    std::string text = "ApiBaseUrl=" + service.m_BaseUrl(Host::Api, true) + "\r\n"
                       + "RenderBaseUrl=" + service.m_BaseUrl(Host::Render, true) + "\r\n"
                       + "AppApiKey=standin-app-key-7d1f\r\n";
    if (!caPem.empty()) {
        std::ofstream(config + "/service-ca.pem") << caPem;
        text += "ServiceCaFile=" + config + "/service-ca.pem\r\n";
    }
    std::ofstream(config + "/config.txt") << text;
}

// A settings file the program cannot read: a folder in its place.
void MakeSettingsUnreadable(const ProgramSession& session)
{
    std::filesystem::create_directories(session.m_Work() + "/data/settings.txt");
}

// The report files in the data folder and their permission bits.
std::vector<int> ReportFileModes(const ProgramSession& session)
{
    std::vector<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator(session.m_Work() + "/data")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tech-support-", 0) != 0)
            continue;
        struct stat info {};
        stat(entry.path().c_str(), &info);
        modes.push_back(static_cast<int>(info.st_mode & 0777));
    }
    return modes;
}

TEST_F(ProgramEndToEnd, AnUnreadableSettingsFileIsReportedToTheTrustedService)
{
    const TestCertificates certificates = TestCertificates::Make();
    StandIn service(WithTls(certificates));
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    WriteConfig(session, service, certificates.m_authority.m_certificatePem);
    MakeSettingsUnreadable(session);
    Child program;
    session.m_Start(program, {});
    // The window and the alert.
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    ASSERT_TRUE(service.m_WaitForRecorded(1, std::chrono::seconds(20))) << session.m_Diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto reports = service.m_RecordedTo(Host::Api, "/SendIssueToTechnicalSupport");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].m_tls);
    EXPECT_EQ(reports[0].m_status, 200);
    const nlohmann::json body = reports[0].m_request.m_JsonBody();
    EXPECT_EQ(body["Method"], "m_ReadBaseSettings");
    EXPECT_NE(body["Explanation"].get<std::string>().find("settings.txt"), std::string::npos);
    // No key of the program's configuration travels in a report.
    EXPECT_EQ(reports[0].m_raw.find("standin-app-key-7d1f"), std::string::npos);
    EXPECT_EQ(service.m_Connections(Host::Api, false), 0u);
    EXPECT_EQ(ReportFileModes(session), std::vector<int>{0600});
    session.m_SaveScreenshot("settings-alert-reported");
    EXPECT_TRUE(program.m_Running());
}

TEST_F(ProgramEndToEnd, AnUntrustedServiceGetsNothing)
{
    const TestCertificates certificates = TestCertificates::Make();
    StandIn service(WithTls(certificates));
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    WriteConfig(session, service, "");
    MakeSettingsUnreadable(session);
    Child program;
    session.m_Start(program, {});
    ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
    // The report is made and its post refused by the certificate check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (service.m_TlsHandshakeFailures(Host::Api) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(service.m_TlsHandshakeFailures(Host::Api), 1u) << session.m_Diagnostics();
    EXPECT_TRUE(service.m_Recorded().empty());
    EXPECT_EQ(service.m_Connections(Host::Api, false), 0u);
    EXPECT_EQ(ReportFileModes(session), std::vector<int>{0600});
    EXPECT_TRUE(program.m_Running());
}

} // namespace server_requests_end_to_end
} // namespace tarvex_e2e
