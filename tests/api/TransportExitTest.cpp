// The program's transport at the end of the process: the transport's worker
// threads must stop before the TLS library's clean-up runs, or the state each
// worker kept for its TLS errors is left unreleased (the leak check at exit
// reports it). The order holds however the first requests come: a plain one
// first (which starts the workers), TLS ones after.

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace TransportExitTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;

class Outcome : public ApiCallAction {
public:
    bool RunAction(CurrentCycle&) override
    {
        ++m_runs;
        return true;
    }
    int m_runs = 0;
};

// One GET through a fresh editor with the program's transport; its status.
int32_t GetOnce(const std::string& base)
{
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("ApiBaseUrl", base);
    options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
    tarvex_test::HeadlessEditor editor(options);
    auto client = InstallApiClient(editor, &ApiRequestsAsyncCpprest::m_Make);
    auto result = std::make_shared<Outcome>();
    editor.m_RunEvent([&](CurrentCycle& cycle) {
        client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(base + "/check-connection", result, 3000);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (result->m_runs == 0 && std::chrono::steady_clock::now() < deadline) {
        editor.m_RunScheduledPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result->m_statusCode;
}

// Plain first, then TLS handshakes that fail on the workers, then the
// process ends normally: the leak check at exit must find nothing.
void PlainThenFailedTlsThenExit()
{
    {
        StandIn plain;
        if (GetOnce(plain.m_BaseUrl(Host::Api, false)) != 200)
            std::_Exit(3);
    }
    {
        const TestCertificates certificates = TestCertificates::Make();
        StandInOptions options;
        options.m_tls = certificates.m_untrusted.m_Identity();
        StandIn tls(options);
        for (int i = 0; i < 3; ++i)
            if (GetOnce(tls.m_BaseUrl(Host::Api, true)) != 303)
                std::_Exit(4);
    }
    std::exit(0);
}

TEST(TransportExit, WorkersStopBeforeTheTlsLibraryIsCleanedUp)
{
    // A fresh process: the workers and the library start in this order there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlainThenFailedTlsThenExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace TransportExitTest
