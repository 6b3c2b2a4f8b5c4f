// The program's HTTPS transport against the stand-in service on this
// machine: what each kind of reply gives the result action, failures
// without a reply, the bounds, and TLS with certificates the test makes.

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/TryToConnect.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/TestCertificates.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Clang answers through __has_feature and GCC defines __SANITIZE_ADDRESS__, so both are asked.
// Should both apply, the second definition is identical to the first, which the preprocessor
// allows.
#define TARVEX_TEST_ASAN 1
#endif
#if defined(TARVEX_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace TransportTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Counts its runs so that a waiting loop can tell a finished request from a pending one. The
// status, error text and JSON that the tests read come from the base class.
class Outcome : public ApiCallAction {
public:
    bool RunAction(CurrentCycle&) override
    {
        ++m_runs;
        return true;
    }
    // Zero means the request has not ended yet; the waits below test for more than zero.
    int m_runs = 0;
};

// The certificates are made once: key generation is slow under the
// sanitizers.
const TestCertificates& Certificates()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for every test.
    static const TestCertificates certificates = TestCertificates::Make();
    return certificates;
}

// Writes the PEM text to a new file in the temporary folder and returns its path; the calling test
// removes it. The process id separates test processes running side by side and the counter
// separates calls within one, so the first call's name ends in "-1.pem".
std::string WriteCaFile(const std::string& pem)
{
    static int counter = 0;
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("tarvex-test-ca-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".pem"))
                                 .string();
    CCommonFile::m_AddToTextFile(path, pem, true);
    return path;
}

// A port on 127.0.0.1 that nothing listens on.
uint16_t ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The braces zero the port as well, and binding to port 0 makes the kernel pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    // Reads back the port the kernel picked, which has to happen while the socket is still open.
    // The socket was bound but never set to listen.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // The port is held in network byte order, and callers put it into a URL as a plain number.
    return ntohs(address.sin_port);
}

// The bytes the process has allocated now.
std::size_t HeapBytes()
{
#if defined(TARVEX_TEST_ASAN)
    // Under the address sanitizer its own allocator serves the heap, so the C library's figures
    // would not show these bytes.
    return __sanitizer_get_current_allocated_bytes();
#else
    // Large blocks are mapped separately and counted in hblkhd, not in uordblks; without the
    // second figure a big reply buffer could go unnoticed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The most the heap grew above its start while it runs, sampled every
// millisecond.
class HeapPeak {
public:
    // The sampling thread starts during construction and reads m_start, m_stop and m_peak at once.
    // Members are initialised in the order they are declared, so m_sampler has to stay the last of
    // them.
    HeapPeak() : m_start(HeapBytes()), m_sampler([this] {
        while (!m_stop) {
            const std::size_t now = HeapBytes();
            // Both figures are unsigned, so a heap that shrank below its start counts as 0 instead
            // of wrapping to a huge number. With a start of 10 MB, a sample of 14 MB gives 4 MB
            // and one of 8 MB gives 0. The sampler is the sole writer of m_peak, so the separate
            // load and store lose no update.
            m_peak = std::max(m_peak.load(), now > m_start ? now - m_start : 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    })
    {
    }
    // Stops the thread even when a test leaves early; destroying a thread that is still joinable
    // would end the process.
    ~HeapPeak() { m_Stop(); }
    // Joins before reading, so the value returned is final. A second call, such as the
    // destructor's after a test's own, finds nothing to join and returns the same peak.
    std::size_t m_Stop()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
        return m_peak;
    }

private:
    std::size_t m_start;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_peak{0};
    std::thread m_sampler;
};

// A stand-in with TLS listeners that present the identity.
StandInOptions WithTls(std::optional<TlsIdentity> identity)
{
    // Other options keep their defaults. An empty identity is passed on as it is.
    StandInOptions options;
    options.m_tls = std::move(identity);
    return options;
}

// What m_Start turns into editor settings. Tests fill it by position, so the order of the fields
// matters.
struct ServiceSetup {
    std::string apiBase;
    std::string renderBase;
    // When empty, the ServiceCaFile setting is left unset rather than set to an empty path.
    std::string caFile;
    // Short by default so that a reply that never comes ends soon. A test with a reply later than
    // 1.5 s has to raise it.
    int32_t timeoutCapMs = 1500;
};

// The test framework builds a new fixture for each test, so scripts, recorded requests and support
// reports do not carry over from one test to the next.
class Transport : public ::testing::Test {
protected:
    void m_Start(const ServiceSetup& setup)
    {
        // The settings are complete before the editor is built from them, and the client is
        // installed into the finished editor. The make function passed there selects the real
        // network transport.
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", setup.apiBase);
        options.settings.m_SetValue("RenderBaseUrl", setup.renderBase);
        options.settings.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        options.settings.m_SetValue("RequestTimeoutCapMs", std::to_string(setup.timeoutCapMs));
        if (!setup.caFile.empty())
            options.settings.m_SetValue("ServiceCaFile", setup.caFile);
        editor = std::make_unique<HeadlessEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
    }
    // Uses the plain listeners, although the fixture's service has TLS ones too.
    void m_StartPlain() { m_Start({service.m_BaseUrl(Host::Api, false), service.m_BaseUrl(Host::Render, false), ""}); }

    // Runs the passes until the result ran (false after 20 s).
    bool m_WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return tarvex_test::RunPassesUntil(*editor, done, limit);
    }
    // Starts a GET inside an editor event, because the request object is obtained from a cycle,
    // and returns once the result has run. If the wait runs out, the failure is recorded and the
    // result still comes back with its initial values, so the caller's checks may fail as well.
    std::shared_ptr<Outcome> m_Get(const std::string& uri, int32_t timeoutMs = 5000, ApiHeaders headers = {})
    {
        auto result = std::make_shared<Outcome>();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(uri, result, timeoutMs, headers);
        });
        // A request ends by its own time limit at the latest: the wait
        // outlasts it, so a slow machine fails the request, not the test.
        const auto limit = std::chrono::milliseconds(timeoutMs) + std::chrono::seconds(20);
        // With the default 5000 ms the wait lasts at most 25 s, and with 60000 ms at most 80 s. A
        // fatal assertion cannot be used here because the method returns a value.
        EXPECT_TRUE(m_WaitFor([&] { return result->m_runs > 0; }, limit)) << uri;
        return result;
    }
    // The counterpart of m_Get for posts. Its time limit is fixed at 5000 ms, so the default wait
    // of 20 s already outlasts it.
    std::shared_ptr<Outcome> m_Post(const std::string& uri, const nlohmann::json& body, ApiHeaders headers = {},
                                    int32_t checkFailed = kCheckNone)
    {
        auto result = std::make_shared<Outcome>();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(uri, body, result, 1, 5000, checkFailed, headers);
        });
        EXPECT_TRUE(m_WaitFor([&] { return result->m_runs > 0; })) << uri;
        return result;
    }
    // Reads the base address from the installed client, so it needs m_Start first. Tests append
    // paths that begin with a slash.
    std::string m_Api() const { return client->m_GetApiBaseUrl(); }

    // Members are destroyed in reverse order: the client reference goes first, then the editor,
    // and the service last. Requests still under way therefore do not lose the service before the
    // editor is gone.
    StandIn service{WithTls(Certificates().m_server.m_Identity())};
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ApiClient> client;
};

TEST_F(Transport, JsonRepliesAsExtracted)
{
    m_StartPlain();
    struct Case {
        ScriptedReply reply;
        int32_t status;
        std::string errorText; // "*": any non-empty text
        std::string json;      // the reply written compactly
    };
    // A 200 whose body cannot be used keeps its status, and just the error text tells of the
    // problem, so a caller must look at both. For 404 and 500 the text is the status number and
    // the JSON stays null, even when the body is valid JSON.
    const Case cases[] = {
        {ScriptedReply::Status(200, R"({ "b": 1, "a": "\u00e9" })"), 200, "", "{\"a\":\"\xC3\xA9\",\"b\":1}"},
        {ScriptedReply::Status(500, R"({"never":"read"})"), 500, "500", "null"},
        {ScriptedReply::Status(200, "<html><body>Hello</body></html>", "text/html"), 200,
         "Incorrect Content-Type: must be textual to extract_string, JSON to extract_json.", "null"},
        {ScriptedReply::Status(200, "", ""), 200, "", "null"},
        {ScriptedReply::Status(200, "{oops"), 200, "*", "null"},
        {ScriptedReply::Status(404, "nope", "text/plain"), 404, "404", "null"},
    };
    for (const Case& c : cases) {
        service.m_Script(Host::Api, PathPattern::Exact("/x"), {c.reply});
        auto result = m_Get(m_Api() + "/x", 5000, {AuthorizationHeader("1-2-3-4")});
        EXPECT_EQ(result->m_statusCode, c.status) << c.reply.m_reply.m_body;
        if (c.errorText == "*") {
            EXPECT_FALSE(result->m_errorText.empty());
        } else {
            EXPECT_EQ(result->m_errorText, c.errorText) << c.reply.m_reply.m_body;
        }
        EXPECT_EQ(result->m_jsonReply.dump(), c.json);
    }
    const auto recorded = service.m_RecordedTo(Host::Api, "/x");
    // Fatal on purpose: the next lines index the first element, which an empty list does not have.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded[0].m_request.m_method, "GET");
    // The header helper puts the scheme word in front of the token it is given.
    EXPECT_EQ(recorded[0].m_request.m_Header("Authorization").value_or(""), "QIRT 1-2-3-4");
}

TEST_F(Transport, APostsFailureTextNamesTheMessageHeadersAndMaskedBody)
{
    m_StartPlain();
    // The JSON library sorts object keys, so this body is written as ApiKey, N, PasswordHash both
    // on the wire and in the error text.
    const nlohmann::json body = {{"ApiKey", "standin-app-key-7d1f"}, {"PasswordHash", "12345678"}, {"N", 1}};
    service.m_Script(Host::Api, PathPattern::Exact("/p"), {ScriptedReply::Json(400, {{"Message", "Plan is locked"}})});
    auto result = m_Post(m_Api() + "/p", body, {AuthorizationHeader("123456789012345678-2-42-9")});
    EXPECT_EQ(result->m_statusCode, 400);
    const std::string& text = result->m_errorText;
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("Plan is locked\r\n\r\nHeaders: ", 0), 0u) << text;
    EXPECT_NE(text.find("{ 'Authorization': 'QIRT ****' }"), std::string::npos) << text;
    EXPECT_NE(text.find("{ 'Content-Type': 'application/json' }"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\r\nBody: {\"ApiKey\":\"stan****\",\"N\":1,\"PasswordHash\":\"REDACTED\"}"),
              std::string::npos)
        << text;
    // These digits are the whole password hash and also the beginning of the Authorization token,
    // so a single search shows that neither leaked into the text.
    EXPECT_EQ(text.find("12345678"), std::string::npos);

    // Sent as given: the body compact, typed as JSON.
    const auto recorded = service.m_RecordedTo(Host::Api, "/p");
    // Exactly one request also shows that the failed post was not sent again.
    ASSERT_EQ(recorded.size(), 1u);
    // Masking belongs to the error text alone; the service must receive the real key and hash.
    EXPECT_EQ(recorded[0].m_request.m_body, R"({"ApiKey":"standin-app-key-7d1f","N":1,"PasswordHash":"12345678"})");
    EXPECT_EQ(recorded[0].m_request.m_Header("Content-Type").value_or(""), "application/json");

    service.m_Script(Host::Api, PathPattern::Exact("/p"), {ScriptedReply::Status(503, "Gateway down", "text/plain")});
    result = m_Post(m_Api() + "/p", body);
    EXPECT_EQ(result->m_statusCode, 503);
    // A 503 gives just its number, while the same body under 400 below gives the long text with
    // headers and body.
    EXPECT_EQ(result->m_errorText, "503");
    service.m_Script(Host::Api, PathPattern::Exact("/p"), {ScriptedReply::Status(400, "Gateway down", "text/plain")});
    result = m_Post(m_Api() + "/p", body);
    EXPECT_EQ(result->m_errorText.rfind("Gateway down\r\n\r\nHeaders: ", 0), 0u) << result->m_errorText;
    // An error reply that starts as JSON but is none fails as 303.
    service.m_Script(Host::Api, PathPattern::Exact("/p"), {ScriptedReply::Status(400, "{broken")});
    result = m_Post(m_Api() + "/p", body);
    EXPECT_EQ(result->m_statusCode, 303);
}

TEST_F(Transport, FailuresWithoutAReply)
{
    m_StartPlain();
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    // The first reply comes after 4000 ms, past the 1500 ms cap. The last one is scripted as a 200
    // but breaks off inside its 5002-byte body, and an incomplete reply must not pass as that 200.
    const Case cases[] = {
        {"time-out", ScriptedReply::Status(200, "{}").m_After(std::chrono::milliseconds(4000))},
        {"closed before the reply", ScriptedReply::CloseBeforeReply()},
        {"closed during the reply", ScriptedReply::CloseDuringReply(200, std::string(5000, ' ') + "{}", 100)},
    };
    for (const Case& c : cases) {
        service.m_Script(Host::Api, PathPattern::Exact("/f"), {c.reply});
        auto result = m_Get(m_Api() + "/f", 60000); // capped at 1.5 s for this loopback address
        EXPECT_EQ(result->m_statusCode, 303) << c.name << " " << result->m_errorText;
        EXPECT_EQ(result->m_errorText, "303") << c.name;
    }
    // Nothing listens on the port.
    auto refused = m_Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/check-connection");
    // A refused connection has a status of its own, 503, apart from the 303 of a connection that
    // was made and then failed.
    EXPECT_EQ(refused->m_statusCode, 503) << refused->m_errorText;
}

// Such a body has no end to wait for, so the transport itself must end the request and still run
// the result action.
TEST_F(Transport, EndlessBodiesStopAtTheBound)
{
    m_StartPlain();
    // A download beyond the image file limit fails and leaves no bytes.
    service.m_Script(Host::Render, PathPattern::Prefix("/download-blob-with-name/"),
                     {ScriptedReply::EndlessBody("image/png")});
    const std::string file = CCommonFile::m_CombinePath(editor->m_GetDataFolder(), "endless.PNG");
    auto result = std::make_shared<Outcome>();
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        client->m_GetRequestsAsync(cycle)->m_DownloadFileFromApiAsync(
            client->m_GetRenderBaseUrl() + "/download-blob-with-name/k/b.png", file, result);
    });
    // The download ends by its 20 s limit at the latest.
    ASSERT_TRUE(m_WaitFor([&] { return result->m_runs > 0; }, std::chrono::seconds(40)));
    EXPECT_EQ(result->m_statusCode, 303);
    EXPECT_EQ(CCommonFile::m_ReadTextFile(file), "");
    // A JSON reply beyond a GET's bound fails as well.
    service.m_Script(Host::Api, PathPattern::Exact("/endless"), {ScriptedReply::EndlessBody()});
    auto json = m_Get(m_Api() + "/endless", 60000);
    EXPECT_EQ(json->m_statusCode, 303);
}

TEST_F(Transport, RepliesLongerThanTheirRouteNeedsAreServerIssues)
{
    m_StartPlain();
    struct Case {
        const char* name;
        bool post;
        std::uint64_t bytes;
    };
    // One byte over the bound is the smallest post reply that must be refused, so this row would
    // catch a comparison that is off by one.
    const Case cases[] = {
        {"a 100 MB reply to a GET", false, 100'000'000},
        {"a post's reply one byte over its bound", true, kMaxPostReplyBytes + 1},
    };
    // The number of reports seen so far. Without it the second round's wait would be met at once
    // by the first round's report.
    std::size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.m_Script(Host::Api, PathPattern::Exact("/long"), {ScriptedReply::LongBody(c.bytes, "application/json")});
        // Started right before the request, so that earlier allocations belong to its baseline.
        HeapPeak peak;
        auto result = c.post ? m_Post(m_Api() + "/long", {{"N", 1}}) : m_Get(m_Api() + "/long", 60000);
        // Read no further than the bound: never the whole reply in memory.
        EXPECT_LT(peak.m_Stop(), std::size_t(48) * 1024 * 1024);
        EXPECT_EQ(result->m_statusCode, 303);
        EXPECT_EQ(result->m_errorText, "303");
        // The server-issue path: the alert and a report naming the bound.
        ASSERT_TRUE(m_WaitFor([&] { return service.m_State()->m_supportReports.size() > reports; }));
        // The newest report belongs to this round, since the wait above saw the count grow.
        const nlohmann::json report = service.m_State()->m_supportReports.back();
        reports = service.m_State()->m_supportReports.size();
        EXPECT_NE(report.dump().find("Reply too large"), std::string::npos) << report.dump();
        ASSERT_TRUE(m_WaitFor([&] { return editor->m_ShownAlert() != nullptr; }));
        // Clears this round's alert; left open, it would satisfy the next round's wait before that
        // round had raised its own.
        editor->m_AnswerAlert();
    }
}

TEST_F(Transport, AnHttpsRequestCostsTheUiThreadNoClientOrTlsSetUp)
{
    const std::string ca = WriteCaFile(Certificates().m_authority.m_certificatePem);
    m_Start({service.m_BaseUrl(Host::Api, true), service.m_BaseUrl(Host::Render, true), ca});
    // The least of a few requests' time on the UI thread: one slow pass on a
    // busy machine does not decide.
    auto least = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 5; ++i) {
        auto result = std::make_shared<Outcome>();
        const auto start = std::chrono::steady_clock::now();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(m_Api() + "/check-connection", result, 5000);
        });
        // Taken as soon as the event returns, so it covers starting the request and not the wait
        // for the reply.
        least = std::min(least, std::chrono::steady_clock::now() - start);
        ASSERT_TRUE(m_WaitFor([&] { return result->m_runs > 0; }));
        EXPECT_EQ(result->m_statusCode, 200) << result->m_errorText;
    }
    EXPECT_LT(least, std::chrono::milliseconds(5));
    std::filesystem::remove(ca);
}

// The cap is raised to 20000 ms because the default of 1500 ms would end the reply that comes
// after 2000 ms. Each round puts a symbolic link where the download should go, then checks the
// result, the download's path and the link's target.
TEST_F(Transport, DownloadsWaitOffTheUiThreadAndEndWithTheRealStatus)
{
    // Time enough for the late host's reply.
    m_Start({service.m_BaseUrl(Host::Api, false), service.m_BaseUrl(Host::Render, false), "", 20000});
    const std::string png(SmallPng());
    struct Case {
        const char* name;
        ScriptedReply reply;
        int32_t status; // 0: any failure but 200
        bool fileKept;
    };
    // The last row breaks off after half of the image. Rows with status 0 check that the request
    // failed without fixing which substitute status it gets.
    const Case cases[] = {
        {"a late host", ScriptedReply::Status(200, png, "image/png").m_After(std::chrono::milliseconds(2000)), 200,
         true},
        {"a server error", ScriptedReply::Status(500, "<html>failed</html>", "text/html"), 500, false},
        {"not found", ScriptedReply::Status(404, "", "text/plain"), 404, false},
        {"closed before the reply", ScriptedReply::CloseBeforeReply(), 0, false},
        {"cut short", ScriptedReply::CloseDuringReply(200, png, png.size() / 2, "image/png"), 0, false},
    };
    const std::string file = CCommonFile::m_CombinePath(editor->m_GetDataFolder(), "plan.png.download");
    const std::string elsewhere = CCommonFile::m_CombinePath(editor->m_GetDataFolder(), "elsewhere");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.m_Script(Host::Render, PathPattern::Prefix("/download-blob-with-name/"), {c.reply});
        // A link under the name is replaced, never written through.
        std::filesystem::remove(file);
        // Written anew each round. The check at the end expects exactly this one word, so the call
        // has to replace the text and not append to it.
        CCommonFile::m_AddToTextFile(elsewhere, "theirs", true);
        // Creating a link fails if the name is taken, hence the removal above, which takes away a
        // link itself and not the file it points to.
        std::filesystem::create_symlink(elsewhere, file);
        auto result = std::make_shared<Outcome>();
        const auto start = std::chrono::steady_clock::now();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_DownloadFileFromApiAsync(
                client->m_GetRenderBaseUrl() + "/download-blob-with-name/k/b.png", file, result);
        });
        // The time the event held the calling thread. The late reply needs at least 2000 ms, so
        // staying under 1000 ms proves that the event did not wait for it.
        const auto uiThread = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(m_WaitFor([&] { return result->m_runs > 0; }, std::chrono::seconds(40)));
        if (c.status == 200) {
            // The event returned long before the late reply came.
            EXPECT_LT(uiThread, std::chrono::milliseconds(1000));
            EXPECT_EQ(result->m_statusCode, 200) << result->m_errorText;
            EXPECT_EQ(result->m_errorText, "");
            // On success the JSON reply carries the path of the saved file, not anything the
            // service sent.
            EXPECT_EQ(result->m_jsonReply["filename"], file);
        } else if (c.status != 0) {
            EXPECT_EQ(result->m_statusCode, c.status);
        } else {
            EXPECT_NE(result->m_statusCode, 200);
        }
        if (c.status != 200) {
            EXPECT_NE(result->m_errorText, "");
        }
        // A failed download leaves no file of its own under the name.
        if (c.fileKept) {
            EXPECT_EQ(CCommonFile::m_ReadFile(file, 1 << 20).bytes, png);
        } else {
            // The link's own status is asked for, without following it. Following it would find
            // the regular file at the target and fail the check although no download was kept. A
            // link left in place and a missing name both pass.
            EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        }
        // Checked after failures as well as after the success, because partial bytes written
        // through the link would also change the target.
        EXPECT_EQ(CCommonFile::m_ReadTextFile(elsewhere), "theirs");
    }
}

TEST_F(Transport, ServiceRoutesConnectivityReportsAndRenders)
{
    m_StartPlain();
    // The connectivity check.
    editor->m_state->m_offline = true;
    bool connected = false;
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        TryToConnect::m_TryToConnect(cycle, std::make_shared<CAction>([&] { connected = true; }), nullptr);
    });
    ASSERT_TRUE(m_WaitFor([&] { return connected; }));
    EXPECT_FALSE(editor->m_state->m_offline);

    // A support report, its secrets masked.
    editor->m_ReportIssue("F.cpp", "M", "1", "E", R"({"ApiKey":"standin-app-key-7d1f"})", "");
    ASSERT_TRUE(m_WaitFor([&] { return !service.m_State()->m_supportReports.empty(); }));
    const nlohmann::json report = service.m_State()->m_supportReports[0];
    EXPECT_EQ(report["File"], "F.cpp");
    // Details is a string that itself holds JSON, so it is parsed a second time before the key is
    // read.
    EXPECT_EQ(nlohmann::json::parse(report["Details"].get<std::string>())["ApiKey"], "stan****");

    // A render made and downloaded.
    const std::string file = CCommonFile::m_CombinePath(editor->m_GetDataFolder(), "render.PNG");
    auto result = std::make_shared<Outcome>();
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        // One call covers both steps: the service makes the image and the transport stores it in
        // the file. The result action is waited for once, and the file must be complete by then.
        client->m_GetRequestsAsync(cycle)->m_CreateImageAsync(
            {{"ApiKey", "standin-app-key-7d1f"}, {"Details", ""}, {"PlanId", 9}, {"AccountCustomerId", 0}}, file,
            result);
    });
    ASSERT_TRUE(m_WaitFor([&] { return result->m_runs > 0; }));
    EXPECT_EQ(result->m_statusCode, 200);
    EXPECT_EQ(result->m_jsonReply["filename"], file);
    EXPECT_EQ(CCommonFile::m_ReadFile(file, 1 << 20).bytes, SmallPng());
}

TEST_F(Transport, TlsNeedsATrustedValidCertificateForTheHost)
{
    const std::string ca = WriteCaFile(Certificates().m_authority.m_certificatePem);
    struct Case {
        const char* name;
        std::optional<TlsIdentity> identity;
        std::string caFile;
        int32_t status;
    };
    // The first two rows present the same certificate and differ just in the CA file, so the
    // second fails for want of trust and not for a fault in the certificate. The remaining rows
    // keep the CA file and change the certificate.
    const Case cases[] = {
        {"trusted", Certificates().m_server.m_Identity(), ca, 200},
        {"CA not trusted", Certificates().m_server.m_Identity(), "", 303},
        {"untrusted issuer", Certificates().m_untrusted.m_Identity(), ca, 303},
        {"expired", Certificates().m_expired.m_Identity(), ca, 303},
        {"another name", Certificates().m_otherName.m_Identity(), ca, 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own service because the identity is given when the service is built;
        // the fixture's service takes no requests here.
        StandIn tlsService(WithTls(c.identity));
        m_Start({tlsService.m_BaseUrl(Host::Api, true), tlsService.m_BaseUrl(Host::Render, true), c.caFile});
        auto result = m_Get(m_Api() + "/check-connection");
        // The four kinds of refused certificate all end in 303, the status also used for a failed
        // handshake in the error table.
        EXPECT_EQ(result->m_statusCode, c.status) << result->m_errorText;
        // Nothing ever goes to the plain listener.
        EXPECT_EQ(tlsService.m_Connections(Host::Api, false), 0u);
        if (c.status != 200) {
            // The request, with whatever headers it carries, must not reach a service whose
            // certificate was refused.
            EXPECT_TRUE(tlsService.m_RecordedTo(Host::Api, "/check-connection").empty());
        }
        // The client and editor are fixture members and would outlive this round's local service,
        // so they are released before it is destroyed, in the same order as at the end of a test.
        client.reset();
        editor.reset();
    }
    // Removed after the loop because several rows load the same file.
    std::filesystem::remove(ca);
}

} // namespace TransportTest
