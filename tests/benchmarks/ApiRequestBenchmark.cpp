// One request through the request layer (accepted, sent by the program's
// transport, answered, its result queued and run, the request finished and
// its repaint queued) beside a raw twin that posts the same body to the same
// service with cpprestsdk alone and reads the JSON reply, in the same run so
// that the ratio holds on a busy machine. The service is the stand-in on a
// plain loopback listener, answering the support-report route.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <cpprest/http_client.h>
#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/CurrentCycle.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/standin/StandIn.h"

namespace {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;

const nlohmann::json& ReportBody()
{
    static const nlohmann::json body = {{"Customer", "me@example.com"},
                                        {"Details", R"({"Version":"9.6.4.0"})"},
                                        {"Explanation", "a report of the benchmark"},
                                        {"File", "Bench.cpp"},
                                        {"Line", "1"},
                                        {"Method", "Run"}};
    return body;
}

class Outcome : public ApiCallAction {
public:
    bool RunAction(CurrentCycle&) override
    {
        ran = true;
        return true;
    }
    bool ran = false;
};

void BM_RequestThroughTheLayer(benchmark::State& state)
{
    tarvex_test::standin::StandIn service;
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(tarvex_test::standin::Host::Api, false));
    tarvex_test::HeadlessEditor editor(options);
    auto client = InstallApiClient(editor, &ApiRequestsAsyncCpprest::m_Make);
    const std::string uri = client->m_GetApiBaseUrl() + "/SendIssueToTechnicalSupport";
    for (auto _ : state) {
        auto result = std::make_shared<Outcome>();
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(uri, ReportBody(), result, 1, 5000, kCheckServerIssue);
        });
        while (!result->ran) {
            if (editor.m_RunScheduledPasses() == 0)
                std::this_thread::yield();
        }
        if (result->m_statusCode != 200)
            state.SkipWithError("the request failed");
    }
}
BENCHMARK(BM_RequestThroughTheLayer)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RawCpprestPost(benchmark::State& state)
{
    tarvex_test::standin::StandIn service;
    const std::string uri = service.m_BaseUrl(tarvex_test::standin::Host::Api, false) + "/SendIssueToTechnicalSupport";
    const std::string text = ReportBody().dump();
    for (auto _ : state) {
        web::http::client::http_client_config config;
        config.set_timeout(std::chrono::milliseconds(5000));
        web::http::client::http_client client(web::uri(uri), config);
        web::http::http_request request(web::http::methods::POST);
        request.set_body(std::vector<unsigned char>(text.begin(), text.end()));
        request.headers().set_content_type("application/json");
        web::http::http_response response = client.request(request).get();
        const auto reply = response.extract_json().get();
        if (response.status_code() != 200 || !reply.is_object())
            state.SkipWithError("the post failed");
    }
}
BENCHMARK(BM_RawCpprestPost)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
