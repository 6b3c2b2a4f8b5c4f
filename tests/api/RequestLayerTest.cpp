// The request layer in a headless editor over a transport that sends
// nothing: ids, order and waiting requests, posts made offline and their
// retry files, support reports, render requests, the connectivity check and
// the server role.

#include "FakeTransport.h"

#include "api/AccessToken.h"
#include "api/AttemptLogin.h"
#include "api/TechnicalSupport.h"
#include "api/TryToConnect.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "editor/AppState.h"
#include "headless/HeadlessEditor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace RequestLayerTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using tarvex_api_test::FakeCall;
using tarvex_api_test::FakeNetwork;
using tarvex_api_test::FakeTransport;

// A result that writes what it got into the shared log when it runs.
class Recorded : public ApiCallAction {
public:
    // The log is kept as a plain pointer and is not owned, so it must outlive every run of the
    // action. The tests pass the fixture's own log.
    Recorded(std::vector<std::string>& log, std::string name) : m_log(&log), m_name(std::move(name)) { }
    bool RunAction(CurrentCycle&) override
    {
        // An entry reads name, status, error text. A plain 200 therefore gives "a:200:" with
        // nothing after the last colon, while a 500 without a message gives "b:500:500", because
        // the request layer fills in the code as the error text.
        m_log->push_back(m_name + ":" + std::to_string(m_statusCode) + ":" + m_errorText);
        ++m_runs;
        return true;
    }
    std::vector<std::string>* m_log;
    std::string m_name;
    // Counted apart from the log so that a test can tell a result that never ran from one that ran
    // twice.
    int m_runs = 0;
};

// An action with no status or reply, for checking which of several actions ran and in what order.
class Logged : public CAction {
public:
    Logged(std::vector<std::string>& log, std::string name) : m_log(&log), m_name(std::move(name)) { }
    bool RunAction(CurrentCycle&) override
    {
        m_log->push_back(m_name);
        return true;
    }
    std::vector<std::string>* m_log;
    std::string m_name;
};

int ModeOf(const std::string& path)
{
    // A failed stat gives -1, which equals no permission value, so a missing file fails a mode
    // check instead of passing by accident.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return -1;
    // The mask drops the file type bits and keeps the permissions for owner, group and others: a
    // regular file with st_mode 0100600 gives 0600.
    return static_cast<int>(info.st_mode & 0777);
}

// Settings for an editor with both service addresses and a key. An empty apiBase leaves ApiBaseUrl
// unset rather than setting it to an empty text, which is how the fixture without an address gets
// its state.
HeadlessOptions ServiceOptions(const std::string& apiBase = "https://api.test")
{
    HeadlessOptions options;
    if (!apiBase.empty())
        options.settings.m_SetValue("ApiBaseUrl", apiBase);
    options.settings.m_SetValue("RenderBaseUrl", "https://render.test/");
    options.settings.m_SetValue("AppApiKey", "key-0123456789");
    return options;
}

// A headless editor whose clock of the day can be held still, so that
// files named by the second are written within one second for certain.
class ClockedEditor : public HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    // Until a test sets m_heldNow the clock runs as in the base class. Once set, each call returns
    // the same moment, so names built from the time differ only in their counters.
    int64_t m_GetTimeNow() override { return m_heldNow ? *m_heldNow : HeadlessEditor::m_GetTimeNow(); }
    std::optional<int64_t> m_heldNow;
};

// Base of the request tests. Requests are made through m_Run, the calls that would go out are read
// from network, and m_Answer plays the server. Results leave their traces in log.
class RequestLayer : public ::testing::Test {
protected:
    // The options are a parameter because the settings go into the editor when it is built. A
    // derived fixture that needs another address passes its own options here.
    explicit RequestLayer(HeadlessOptions options = ServiceOptions()) : editor(std::move(options))
    {
        // The factory hands each transport it makes the fixture's own network, so the calls of
        // this client end up in one list that the tests can read.
        client = InstallApiClient(editor, [this](CurrentCycle& cycle, ApiClient& owner) {
            return std::make_unique<FakeTransport>(cycle, owner, network);
        });
    }

    void m_Run(const std::function<void(ApiRequestsAsync&)>& make)
    {
        // All requests made inside one call of make belong to a single event and cycle, so a test
        // can start several before any of them is answered.
        editor.m_RunEvent([&](CurrentCycle& cycle) { make(*client->m_GetRequestsAsync(cycle)); });
    }
    void m_Answer(uint32_t id, int32_t status, const std::string& reply = "{}", const std::string& error = "")
    {
        // The answer goes straight to the JSON handler, and then the scheduled passes run. When
        // this returns, the result action has run and the next waiting request has started. Tests
        // that need the moment between the two steps call the handler themselves.
        client->m_GetApiRequests()->m_HandleJsonResponse(id, status, reply, error);
        editor.m_RunScheduledPasses();
    }
    std::string m_ApiCallsFolder() const { return CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "apicalls"); }
    std::vector<std::string> m_RetryFiles() const
    {
        auto names = CCommonFile::m_ListFolder(m_ApiCallsFolder(), "*");
        // Sorting makes the list independent of the order in which the file system returns names.
        // The pattern "*" also lists files renamed to ".invalid", so the counts include them.
        std::sort(names.begin(), names.end());
        return names;
    }
    void m_WriteRetryFile(const std::string& name, const std::string& text)
    {
        // The folder is created first because a test may write a file before any post has been
        // stored. The ASSERT below leaves only this helper on failure; the calling test goes on.
        CCommonFile::m_CreateFolder(m_ApiCallsFolder());
        ASSERT_EQ(CCommonFile::m_AddToTextFile(CCommonFile::m_CombinePath(m_ApiCallsFolder(), name), text, true), "");
    }

    ClockedEditor editor;
    FakeNetwork network;
    std::shared_ptr<ApiClient> client;
    std::vector<std::string> log;
};

// One request is sent, two wait, and each answer lets the next one go. Ids are compared with the
// first id and not with fixed numbers, because s_nextRequestId is shared by all tests in the
// process.
TEST_F(RequestLayer, OneInFlightTheRestWaitInOrderWithConsecutiveIds)
{
    uint32_t ids[3] = {};
    m_Run([&](ApiRequestsAsync& api) {
        ids[0] = api.m_GetJsonFromApiAsync("https://api.test/a", std::make_shared<Recorded>(log, "a"), 5000);
        // The keys are given as z before a to show the sorting. The text value holds one valid
        // two-byte character followed by a lone FF byte, which is not valid UTF-8 and has to be
        // replaced before sending.
        ids[1] = api.m_PostToApiAsync("https://api.test/b", nlohmann::json{{"z", 1}, {"a", "\xC3\xA9\xFF"}},
                                      std::make_shared<Recorded>(log, "b"), 1, 10000, 1);
        ids[2] = api.m_GetJsonFromApiAsync("https://api.test/c", std::make_shared<Recorded>(log, "c"), 2000);
    });
    EXPECT_EQ(ids[1], ids[0] + 1);
    EXPECT_EQ(ids[2], ids[0] + 2);
    ASSERT_EQ(network.m_Calls().size(), 1u);
    EXPECT_EQ(network.m_Calls()[0].uri, "https://api.test/a");
    EXPECT_EQ(network.m_Calls()[0].timeoutMs, 5000);
    // The first id is absent here because a request in flight is no longer counted as waiting.
    EXPECT_EQ(client->m_GetApiRequests()->m_GetWaitingIds(), (std::vector<uint32_t>{ids[1], ids[2]}));

    m_Answer(ids[0], 200);
    EXPECT_EQ(log, (std::vector<std::string>{"a:200:"}));
    ASSERT_EQ(network.m_Calls().size(), 2u);
    const FakeCall post = network.m_Calls()[1];
    EXPECT_EQ(post.kind, "post");
    EXPECT_EQ(post.id, ids[1]);
    // Compact, keys in order, invalid UTF-8 replaced.
    EXPECT_EQ(post.postText, "{\"a\":\"\xC3\xA9\xEF\xBF\xBD\",\"z\":1}");
    // The record keeps the text exactly as it was sent, not the JSON value it was made from.
    EXPECT_EQ(client->m_GetApiRequests()->m_GetRecord(ids[1]).m_postText, post.postText);

    // A failed request must free its place just as a successful one does. If the 500 blocked the
    // queue, "c" would never be started or answered.
    m_Answer(ids[1], 500);
    m_Answer(ids[2], 200);
    EXPECT_EQ(log, (std::vector<std::string>{"a:200:", "b:500:500", "c:200:"}));
    EXPECT_TRUE(client->m_GetApiRequests()->m_GetRequestIds().empty());
    EXPECT_TRUE(client->m_GetApiRequests()->m_GetWaitingIds().empty());
}

TEST_F(RequestLayer, ARequestMadeBeforeTheWaitingOneStartsQueuesBehindIt)
{
    uint32_t first = 0, second = 0;
    m_Run([&](ApiRequestsAsync& api) {
        first = api.m_GetJsonFromApiAsync("https://api.test/a", std::make_shared<Recorded>(log, "a"), 2000);
        second = api.m_GetJsonFromApiAsync("https://api.test/b", std::make_shared<Recorded>(log, "b"), 2000);
    });
    // Answered, but the pass that starts the waiting request has not run.
    client->m_GetApiRequests()->m_HandleJsonResponse(first, 200, "{}", "");
    uint32_t third = 0;
    {
        // The cycle is built by hand so that the third request is made in the gap after the answer
        // to the first and before the pass that starts the second.
        tarvex_test::HeadlessCycle cycle(editor, false);
        third = client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(
            "https://api.test/c", std::make_shared<Recorded>(log, "c"), 2000);
    }
    // Nothing is in flight at this point, yet the new request must not start. Starting it would
    // let "c" overtake "b", which is still waiting for its pass.
    EXPECT_EQ(network.m_Calls().size(), 1u);
    editor.m_RunScheduledPasses();
    ASSERT_EQ(network.m_Calls().size(), 2u);
    EXPECT_EQ(network.m_Calls()[1].id, second);
    m_Answer(second, 200);
    ASSERT_EQ(network.m_Calls().size(), 3u);
    EXPECT_EQ(network.m_Calls()[2].id, third);
    m_Answer(third, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"a:200:", "b:200:", "c:200:"}));
}

TEST_F(RequestLayer, CompletionsOnOtherThreadsRunEachResultOnceInOrder)
{
    constexpr int kCount = 200;
    std::vector<std::shared_ptr<Recorded>> results;
    std::vector<uint32_t> ids;
    m_Run([&](ApiRequestsAsync& api) {
        for (int i = 0; i < kCount; ++i) {
            results.push_back(std::make_shared<Recorded>(log, std::to_string(i)));
            // All 200 requests are made in one event, so one is sent and 199 wait. Each round
            // below releases exactly one more.
            ids.push_back(api.m_GetJsonFromApiAsync("https://api.test/n", results.back(), 2000));
        }
    });
    // Each answer comes from a thread of its own while the UI thread runs
    // the passes that start the next request.
    for (int i = 0; i < kCount; ++i) {
        // Before answer i there must be i + 1 calls: one in the first round, two in the second. A
        // lower number means a lost start, a higher one means two requests were in flight at once.
        ASSERT_EQ(network.m_Calls().size(), static_cast<std::size_t>(i + 1));
        std::thread worker([&, i] {
            client->m_GetApiRequests()->m_HandleJsonResponse(ids[static_cast<std::size_t>(i)], 200, "{}", "");
        });
        // This pass runs while the worker may not have delivered yet, so it may find nothing to
        // do. After the join the answer is certainly in, and the second pass finishes the round.
        // Without that second pass the count at the top of the loop could come up one short.
        editor.m_RunScheduledPasses();
        worker.join();
        editor.m_RunScheduledPasses();
    }
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kCount));
    // The log is written without a lock, so this order also rests on the results running in the
    // passes on this thread and not on the workers.
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(log[static_cast<std::size_t>(i)], std::to_string(i) + ":200:");
        EXPECT_EQ(results[static_cast<std::size_t>(i)]->m_runs, 1);
    }
}

// The first request has no result action. Its record must still be closed, or the second would
// wait for ever.
TEST_F(RequestLayer, ARequestWithoutResultStillEndsAndStartsTheNext)
{
    uint32_t first = 0;
    m_Run([&](ApiRequestsAsync& api) {
        first = api.m_GetJsonFromApiAsync("https://api.test/a", nullptr, 2000);
        api.m_GetJsonFromApiAsync("https://api.test/b", std::make_shared<Recorded>(log, "b"), 2000);
    });
    // The count is taken before the answer, since earlier events may already have asked for
    // repaints. Only the growth caused by the answer matters.
    const std::size_t invalidations = editor.m_invalidations.size();
    // A 401 with a result action would raise an alert and a support report. Without one, just the
    // repaint is left.
    m_Answer(first, 401);
    EXPECT_EQ(editor.m_ShownAlert(), nullptr); // no alert without a result
    EXPECT_GT(editor.m_invalidations.size(), invalidations);
    EXPECT_EQ(network.m_Calls().size(), 2u);
}

TEST_F(RequestLayer, OfflinePostsOfModeTwo)
{
    // Offline, a post of mode 2 without a result action is stored in a retry file. The same post
    // with a result action is not stored: its caller is told at once. A mode 1 post ignores the
    // flag.
    editor.m_state->m_offline = true;
    const uint32_t before = s_nextRequestId.load();
    // The starting values are the opposite of what is expected, so a variable that is never
    // assigned fails the checks below instead of passing them.
    uint32_t stored = 1, withResult = 1, modeOne = 0;
    auto result = std::make_shared<Recorded>(log, "r");
    m_Run([&](ApiRequestsAsync& api) {
        stored = api.m_PostToApiAsync("https://api.test/p", nlohmann::json{{"k", 1}}, nullptr, 2, 5000, 1);
        api.m_PostToApiAsync("https://api.test/q", nlohmann::json{{"k", 2}}, nullptr, 2, 5000, 1);
        withResult = api.m_PostToApiAsync("https://api.test/p", nlohmann::json{{"k", 3}}, result, 2, 5000, 1);
    });
    EXPECT_EQ(stored, 0u);
    EXPECT_EQ(withResult, 0u);
    EXPECT_EQ(s_nextRequestId.load(), before); // no id taken
    EXPECT_TRUE(network.m_Calls().empty());
    // The result runs as a request that found no connection.
    EXPECT_EQ(log, (std::vector<std::string>{"r:503:503"}));
    EXPECT_EQ(result->m_uri, "https://api.test/p");

    const auto files = m_RetryFiles();
    // Three posts were made but only two files exist, because the one with a result action must
    // not be sent again later after its caller has been told it failed.
    ASSERT_EQ(files.size(), 2u);
    // Names: fourteen digits, "-", the counter, ".apicall"; the two differ in
    // the counter only when written in the same second.
    for (const std::string& name : files) {
        // The shortest valid name has 14 + 1 + 1 + 8 = 24 characters. A shorter one gives an empty
        // text and fails the comparison, where substr could otherwise throw on a position past the
        // end.
        EXPECT_EQ(name.size() > 23 ? name.substr(name.size() - 8) : "", ".apicall") << name;
        EXPECT_EQ(name[14], '-') << name;
        EXPECT_EQ(ModeOf(CCommonFile::m_CombinePath(m_ApiCallsFolder(), name)), 0600) << name;
    }
    EXPECT_EQ(ModeOf(m_ApiCallsFolder()), 0700);
    // This is the form that m_RetryStoredApiCalls reads back: the body as JSON under "postData"
    // and the full address under "uri". Changing either key would make files already on disk
    // unreadable to the replay.
    EXPECT_EQ(CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(m_ApiCallsFolder(), files[0])),
              R"({"postData":{"k":1},"uri":"https://api.test/p"})");

    // A mode-1 post is sent while offline.
    m_Run([&](ApiRequestsAsync& api) {
        modeOne = api.m_PostToApiAsync("https://api.test/m", nlohmann::json::object(), nullptr, 1, 5000, 1);
    });
    EXPECT_NE(modeOne, 0u);
    EXPECT_EQ(network.m_Calls().size(), 1u);
}

TEST_F(RequestLayer, RetryFilesReplayInNameOrderAndGoOnlyAfterA200)
{
    // The later name is written first, so the order of the posts below can only come from the
    // names and not from the order of writing.
    m_WriteRetryFile("20260101000000-1.apicall", R"({"postData":{"n":2},"uri":"https://api.test/Two"})");
    m_WriteRetryFile("20260101000000-0.apicall", R"({"postData":{"n":1},"uri":"https://api.test/One"})");
    // The six bad files sort before the good ones, so the replay has to get past them. They are
    // text that is not JSON, a missing address, a missing body, another host, the service's host
    // over plain http, and nesting that is too deep.
    m_WriteRetryFile("20250101000000-9.apicall", "not json");
    m_WriteRetryFile("20250101000000-8.apicall", R"({"postData":{"n":3}})");
    m_WriteRetryFile("20250101000000-7.apicall", R"({"uri":"https://api.test/x"})");
    m_WriteRetryFile("20250101000000-6.apicall", R"({"postData":{},"uri":"https://elsewhere.test/x"})");
    m_WriteRetryFile("20250101000000-5.apicall", R"({"postData":{},"uri":"http://api.test/x"})");
    // A thousand arrays around a single number are well-formed JSON. The file is refused for its
    // depth, not for a syntax error.
    m_WriteRetryFile("20250101000000-4.apicall", std::string(1000, '[') + "1" + std::string(1000, ']'));
    m_Run([&](ApiRequestsAsync& api) { api.m_RetryStoredApiCalls(); });
    // Refused files are renamed and not deleted, so their content stays on disk. With the new
    // ending they are left alone by the later replays in this test.
    EXPECT_EQ(m_RetryFiles(), (std::vector<std::string>{
                                  "20250101000000-4.apicall.invalid", "20250101000000-5.apicall.invalid",
                                  "20250101000000-6.apicall.invalid", "20250101000000-7.apicall.invalid",
                                  "20250101000000-8.apicall.invalid", "20250101000000-9.apicall.invalid",
                                  "20260101000000-0.apicall", "20260101000000-1.apicall"}));
    ASSERT_EQ(network.m_Calls().size(), 1u);
    const FakeCall first = network.m_Calls()[0];
    EXPECT_EQ(first.uri, "https://api.test/One");
    EXPECT_EQ(first.postText, R"({"n":1})");
    EXPECT_EQ(first.timeoutMs, 5000);

    // A second replay while the first is under way posts nothing twice.
    m_Run([&](ApiRequestsAsync& api) { api.m_RetryStoredApiCalls(); });
    // The first post is in flight and the second waits. If the replay did not know which files are
    // under way, it would queue both again and three would be waiting.
    EXPECT_EQ(client->m_GetApiRequests()->m_GetWaitingIds().size(), 1u);

    m_Answer(first.id, 200);
    EXPECT_EQ(m_RetryFiles().size(), 7u); // the first is gone
    ASSERT_EQ(network.m_Calls().size(), 2u);
    // A 503 leaves the file in place but ends its time under way. Otherwise the next replay would
    // skip it and the post would never go out.
    m_Answer(network.m_Calls()[1].id, 503, "", "refused");
    // Kept on failure, posted at the next replay.
    EXPECT_EQ(m_RetryFiles().back(), "20260101000000-1.apicall");
    m_Run([&](ApiRequestsAsync& api) { api.m_RetryStoredApiCalls(); });
    ASSERT_EQ(network.m_Calls().size(), 3u);
    EXPECT_EQ(network.m_Calls()[2].uri, "https://api.test/Two");
    // The refusal travels in the body of a 200, and the status decides about the file. Keeping it
    // would repeat a post the server has already turned down. Seven files become six, all of them
    // the invalid ones.
    m_Answer(network.m_Calls()[2].id, 200, R"({"strFailed":"Refused"})");
    // A refusal is answered with 200: the alert, and the file goes.
    EXPECT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(m_RetryFiles().size(), 6u);
}

TEST_F(RequestLayer, PostsAndReportsStoredInOneSecondByTwoRunsKeepAFileEach)
{
    // The same second for both runs; each run's counter starts at 0, as a
    // second copy of the program or the next start has it.
    editor.m_heldNow = CurrentTicks();
    editor.m_state->m_offline = true;
    // The counter is global to the process. It is saved here and put back after the loop, and no
    // ASSERT stands in between that could leave the test early and skip the restoring.
    const uint32_t counter = s_apiCallFileCounter.load();
    std::vector<std::string> reports;
    for (int run = 0; run < 2; ++run) {
        // In the second round the counter starts again at a number whose file already exists. Run
        // 0 takes 0 and 1; run 1 begins at 0, finds the names taken and ends up with 2 and 3.
        // Overwriting instead would lose the first run's posts.
        s_apiCallFileCounter = 0;
        m_Run([&](ApiRequestsAsync& api) {
            api.m_PostToApiAsync("https://api.test/Post", nlohmann::json{{"run", run}}, nullptr, 2, 5000, 1);
        });
        // A report leaves two files while offline: the report itself in the data folder and its
        // post in the retry folder. The action is only queued here, so the passes below have to
        // run before either exists.
        editor.m_ReportIssue("Plan.cpp", "Open", "12", "run " + std::to_string(run), "{}", "");
        editor.m_RunScheduledPasses();
    }
    s_apiCallFileCounter = counter;
    const std::string second = FormatTimestamp(*editor.m_heldNow);
    // Two posts and two report posts, the first run's first.
    EXPECT_EQ(m_RetryFiles(), (std::vector<std::string>{second + "-0.apicall", second + "-1.apicall",
                                                        second + "-2.apicall", second + "-3.apicall"}));
    auto reportFiles = CCommonFile::m_ListFolder(editor.m_GetDataFolder(), "tech-support-*.json");
    // The character "-" sorts before ".", so the name ending in "-1.json" comes before the plain
    // ".json". The first run's report is therefore at index 1 and the second run's at index 0.
    std::sort(reportFiles.begin(), reportFiles.end());
    ASSERT_EQ(reportFiles, (std::vector<std::string>{"tech-support-" + second + "-1.json",
                                                     "tech-support-" + second + ".json"}));
    EXPECT_EQ(nlohmann::json::parse(CCommonFile::m_ReadTextFile(
                  CCommonFile::m_CombinePath(editor.m_GetDataFolder(), reportFiles[1])))["Explanation"],
              "run 0");
    EXPECT_EQ(nlohmann::json::parse(CCommonFile::m_ReadTextFile(
                  CCommonFile::m_CombinePath(editor.m_GetDataFolder(), reportFiles[0])))["Explanation"],
              "run 1");

    // Back online, the replay sends every post.
    editor.m_state->m_offline = false;
    m_Run([&](ApiRequestsAsync& api) { api.m_RetryStoredApiCalls(); });
    std::vector<std::string> sent;
    // The loop ends after four answers or as soon as no further call has started. A lost post then
    // shows up as a shorter list in the comparison and not as an index past the end.
    for (int answered = 0; answered < 4 && network.m_Calls().size() > static_cast<std::size_t>(answered); ++answered) {
        const FakeCall call = network.m_Calls()[static_cast<std::size_t>(answered)];
        const std::string route = call.uri.substr(call.uri.rfind('/') + 1);
        // The body tells the two plain posts apart. For reports the route is enough, as their
        // bodies are long and were checked above through the report files.
        sent.push_back(route == "Post" ? route + " " + call.postText : route);
        m_Answer(call.id, 200);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"Post {\"run\":0}", "SendIssueToTechnicalSupport",
                                              "Post {\"run\":1}", "SendIssueToTechnicalSupport"}));
    EXPECT_TRUE(m_RetryFiles().empty());
}

TEST_F(RequestLayer, ReplayWhileOfflineKeepsEveryFile)
{
    m_WriteRetryFile("20260101000000-0.apicall", R"({"postData":{"n":1},"uri":"https://api.test/One"})");
    editor.m_state->m_offline = true;
    // A replay without a connection must neither send, rename nor delete, so the file is still
    // there under its old name for the next attempt.
    m_Run([&](ApiRequestsAsync& api) { api.m_RetryStoredApiCalls(); });
    EXPECT_TRUE(network.m_Calls().empty());
    EXPECT_EQ(m_RetryFiles(), (std::vector<std::string>{"20260101000000-0.apicall"}));
}

TEST_F(RequestLayer, ReportsAreWrittenOwnerOnlyAndPosted)
{
    editor.m_email = "me@example.com";
    // The details carry an outdated version and two secrets, to show that the version is replaced
    // and the secrets are masked before anything is written or sent.
    editor.m_ReportIssue("Plan.cpp", "Open", "12", "could not open",
                         R"({"Version":"0","ApiKey":"secretkey","PasswordHash":"12345678"})", "");
    editor.m_RunScheduledPasses();
    const auto reports = CCommonFile::m_ListFolder(editor.m_GetDataFolder(), "tech-support-*.json");
    ASSERT_EQ(reports.size(), 1u);
    const std::string path = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), reports[0]);
    EXPECT_EQ(ModeOf(path), 0600);
    ASSERT_EQ(network.m_Calls().size(), 1u);
    const FakeCall post = network.m_Calls()[0];
    EXPECT_EQ(post.uri, "https://api.test/SendIssueToTechnicalSupport");
    EXPECT_EQ(post.timeoutMs, 30000);
    // The file and the post hold the same text, so the masking checked below on the post holds for
    // the copy on disk as well.
    EXPECT_EQ(CCommonFile::m_ReadTextFile(path), post.postText);
    const nlohmann::json body = nlohmann::json::parse(post.postText);
    EXPECT_EQ(body["Customer"], "me@example.com");
    EXPECT_EQ(body["File"], "Plan.cpp");
    EXPECT_EQ(body["Method"], "Open");
    EXPECT_EQ(body["Line"], "12");
    EXPECT_EQ(body["Explanation"], "could not open");
    // The details are JSON text inside a JSON string, so they need a second parse.
    const nlohmann::json details = nlohmann::json::parse(body["Details"].get<std::string>());
    EXPECT_EQ(details["Version"], editor.m_GetVersionText());
    // A key of this length keeps its first four characters, which turns "secretkey" into
    // "secr****". A password hash is replaced whole.
    EXPECT_EQ(details["ApiKey"], "secr****");
    EXPECT_EQ(details["PasswordHash"], "REDACTED");

    // Offline, the post waits in a retry file.
    editor.m_state->m_offline = true;
    editor.m_ReportIssue("Plan.cpp", "Open", "13", "again", "", "");
    editor.m_RunScheduledPasses();
    // The count is still the one from the online report: the second one must not reach the
    // transport.
    EXPECT_EQ(network.m_Calls().size(), 1u);
    EXPECT_EQ(m_RetryFiles().size(), 1u);
}

TEST_F(RequestLayer, RenderImagesAreCreatedThenDownloaded)
{
    const std::string file = CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "plan.PNG");
    auto caller = std::make_shared<Recorded>(log, "image");
    // Two requests hide behind this call: one that creates the image and a second that downloads
    // the blob named in its reply. The caller's action belongs to the whole, not to the first
    // step.
    m_Run([&](ApiRequestsAsync& api) { api.m_CreateImageAsync(nlohmann::json{{"PlanId", 9}}, file, caller); });
    ASSERT_EQ(network.m_Calls().size(), 1u);
    EXPECT_EQ(network.m_Calls()[0].uri, "https://render.test/create");
    EXPECT_EQ(network.m_Calls()[0].timeoutMs, 60000);
    m_Answer(network.m_Calls()[0].id, 200, R"({"BlobName":"img_1-a.png"})");
    // Only the create request is answered by the test. The fake transport completes the download
    // by itself unless downloadsHang is set, which is why the file and the result are already
    // there below.
    ASSERT_EQ(network.m_Calls().size(), 2u);
    EXPECT_EQ(network.m_Calls()[1].kind, "download");
    EXPECT_EQ(network.m_Calls()[1].uri, "https://render.test/download-blob-with-name/key-0123456789/img_1-a.png");
    EXPECT_EQ(network.m_Calls()[1].timeoutMs, 20000);
    // A single entry shows that the caller hears nothing after the create step and is told once
    // when the download has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"image:200:"}));
    EXPECT_EQ(caller->m_jsonReply["filename"], file);
    EXPECT_EQ(CCommonFile::m_ReadTextFile(file), "image bytes");
}

TEST_F(RequestLayer, RenderFailuresDownloadNothing)
{
    // One reply to the create request, and whether it should raise an alert.
    struct Case {
        int32_t status;
        std::string reply;
        bool alert;
    };
    // The blob name becomes part of an address, so names with a slash, a leading dot or no
    // characters are refused, as are a missing name and one that is not text. The refusal stands
    // last for a reason: its report stays unanswered in flight, so the create request of a
    // following case would only wait.
    const Case cases[] = {
        {200, R"({"BlobName":"../secret"})", false}, {200, R"({"BlobName":".hidden"})", false},
        {200, R"({"BlobName":"a/b"})", false},       {200, R"({"BlobName":""})", false},
        {200, R"({"Other":1})", false},              {200, R"({"BlobName":5})", false},
        {303, "", false},                            {200, R"({"strFailed":"No"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + " " + std::to_string(c.status));
        // The calls pile up over the cases, so each case counts from where the one before it
        // stopped.
        const std::size_t before = network.m_Calls().size();
        auto caller = std::make_shared<Recorded>(log, "image");
        m_Run([&](ApiRequestsAsync& api) { api.m_CreateImageAsync(nlohmann::json::object(), "/tmp/x.PNG", caller); });
        ASSERT_EQ(network.m_Calls().size(), before + 1);
        m_Answer(network.m_Calls().back().id, c.status, c.reply);
        // Nothing more is sent but, for a refusal, its support report.
        const auto calls = network.m_Calls();
        ASSERT_EQ(calls.size(), before + (c.alert ? 2 : 1));
        if (c.alert) {
            EXPECT_EQ(calls.back().uri, "https://api.test/SendIssueToTechnicalSupport");
        }
        // The caller's action does not run in any of these cases, not even with an error, so code
        // that waits for it must not count on being told of a failure.
        EXPECT_EQ(caller->m_runs, 0);
        EXPECT_EQ(editor.m_ShownAlert() != nullptr, c.alert);
        // The alert is closed so that it does not outlast its case and disturb the check of a
        // later one.
        if (editor.m_ShownAlert())
            editor.m_AnswerAlert();
    }
}

TEST_F(RequestLayer, ConnectivityCheckSetsTheFlagAndRunsItsActionFirst)
{
    for (int32_t status : {200, 303, 503, 500, 200}) {
        SCOPED_TRACE(status);
        log.clear();
        // Both flags start opposite to the expected outcome: offline before a 200, online before a
        // failure. The check therefore has to change them in each round and cannot pass by leaving
        // them alone.
        editor.m_state->m_offline = status == 200;
        editor.m_workOffline = status == 200;
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            TryToConnect::m_TryToConnect(cycle, std::make_shared<Logged>(log, "connected"),
                                         std::make_shared<Logged>(log, "not connected"));
        });
        const FakeCall call = network.m_Calls().back();
        EXPECT_EQ(call.uri, "https://api.test/check-connection");
        EXPECT_EQ(call.timeoutMs, 2000);
        // The handler is called without running the passes, so that another action can be queued
        // behind the check's result. The "connected" or "not connected" action is only known once
        // that result runs, and it must still come before the one already waiting.
        client->m_GetApiRequests()->m_HandleJsonResponse(call.id, status, status == 200 ? "[1]" : "", "");
        editor.m_QueueAction(std::make_shared<Logged>(log, "queued later"));
        editor.m_RunScheduledPasses();
        EXPECT_EQ(editor.m_state->m_offline, status != 200);
        EXPECT_EQ(editor.m_workOffline, status != 200);
        EXPECT_EQ(log, (std::vector<std::string>{status == 200 ? "connected" : "not connected", "queued later"}));
    }
}

TEST_F(RequestLayer, TheConnectivityCheckAndTheLogInGoPastAStuckDownload)
{
    // From here on the fake transport leaves downloads unanswered, so the test decides when the
    // download ends.
    network.downloadsHang = true;
    const auto download = std::make_shared<Recorded>(log, "download");
    const auto post = std::make_shared<Recorded>(log, "post");
    m_Run([&](ApiRequestsAsync& api) {
        api.m_DownloadFileFromApiAsync("https://render.test/download-blob-with-name/k/b.png",
                                       CCommonFile::m_CombinePath(editor.m_GetDataFolder(), "b.png"), download);
        api.m_PostToApiAsync("https://api.test/x", nlohmann::json::object(), post, 1, 5000, kCheckNone);
    });
    const auto tryToConnect = [&] {
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            TryToConnect::m_TryToConnect(cycle, std::make_shared<Logged>(log, "connected"),
                                         std::make_shared<Logged>(log, "not connected"));
        });
    };
    // The download hangs; the post waits behind it as ever, but the check
    // and then the log-in start at once.
    tryToConnect();
    auto calls = network.m_Calls();
    // The two calls are the download and the check. The post was made before the check but is not
    // among them.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].uri, "https://api.test/check-connection");
    m_Answer(calls[1].id, 200, "[1]");
    EXPECT_EQ(log, (std::vector<std::string>{"connected"}));
    editor.m_RunEvent([&](CurrentCycle& cycle) {
        AttemptLogin::m_AttemptLogin(cycle, "a@b.test", "code", {}, nullptr);
    });
    calls = network.m_Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[2].uri.find("/AttemptLogin"), std::string::npos) << calls[2].uri;
    // The log-in fails, which may bring up alerts. They are closed one after another until none is
    // left, and the unchanged count shows that none of this released the post while the download
    // still hangs.
    m_Answer(calls[2].id, 500, "");
    while (editor.m_ShownAlert())
        editor.m_AnswerAlert();
    EXPECT_EQ(network.m_Calls().size(), 3u);

    // The post starts once the download is answered; while it is in flight
    // the check waits its turn.
    m_Answer(calls[0].id, 200, R"({"filename":"b.png"})");
    calls = network.m_Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].uri, "https://api.test/x");
    // Only a download in flight is passed by. Behind an ordinary post the check keeps its place in
    // the queue: the count stays at four and becomes five once the post is answered.
    tryToConnect();
    EXPECT_EQ(network.m_Calls().size(), 4u);
    m_Answer(calls[3].id, 200);
    ASSERT_EQ(network.m_Calls().size(), 5u);
    EXPECT_EQ(network.m_Calls()[4].uri, "https://api.test/check-connection");
}

TEST(DeviceTypeName, NamesTheKnownKinds)
{
    // Zero, the first number after the known kinds and the largest 32-bit value all give an empty
    // name, so an unknown kind is not an error.
    const std::pair<uint32_t, std::string> cases[] = {{0, ""},         {1, "Win"},    {2, "OSX"},
                                                      {3, "iPad"},     {4, "Android"}, {5, "iPhone"},
                                                      {6, "MacCatalyst"}, {7, ""},    {4294967295u, ""}};
    for (const auto& [kind, name] : cases) {
        EXPECT_EQ(DeviceTypeName(kind), name) << kind;
    }
}

class RequestLayerWithoutAddress : public RequestLayer {
protected:
    // An empty text makes ServiceOptions leave the address out, so the client's base address has
    // no host to put before the path.
    RequestLayerWithoutAddress() : RequestLayer(ServiceOptions("")) { }
};

TEST_F(RequestLayerWithoutAddress, RequestsFailAtOnceAs404AndTheEditorGoesOn)
{
    m_Run([&](ApiRequestsAsync& api) {
        // With no base address the request goes to "/check-connection" alone, which names no host.
        // It ends with 404 before the transport sees it, and the second request follows without
        // waiting for an answer.
        api.m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/check-connection", std::make_shared<Recorded>(log, "a"),
                                  2000);
        api.m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/x", std::make_shared<Recorded>(log, "b"), 2000);
    });
    editor.m_RunScheduledPasses();
    EXPECT_TRUE(network.m_Calls().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"a:404:404", "b:404:404"}));
    const std::string text = editor.m_GetLogText();
    const std::string line = "no service address configured";
    ASSERT_NE(text.find(line), std::string::npos);
    // The first and the last place of the line are the same, so two failed requests have logged it
    // a single time.
    EXPECT_EQ(text.find(line), text.rfind(line)); // once
}

class RequestLayerOverPlainHttp : public RequestLayer {
protected:
    // The address is complete but neither https nor loopback, so the refusal comes from the scheme
    // and not from a missing host.
    RequestLayerOverPlainHttp() : RequestLayer(ServiceOptions("http://api.test")) { }
};

TEST_F(RequestLayerOverPlainHttp, IsRefusedUnsent)
{
    m_Run([&](ApiRequestsAsync& api) {
        api.m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/x", std::make_shared<Recorded>(log, "a"), 2000);
    });
    editor.m_RunScheduledPasses();
    EXPECT_TRUE(network.m_Calls().empty());
    // The caller gets 303 here, where a missing address gives 404, so the two causes can be told
    // apart by the status.
    EXPECT_EQ(log, (std::vector<std::string>{"a:303:303"}));
}

TEST(ApiTimeouts, CappedForLoopbackAddressesOnly)
{
    HeadlessOptions options = ServiceOptions("http://127.0.0.1:9");
    options.settings.m_SetValue("RequestTimeoutCapMs", "300");
    HeadlessEditor editor(options);
    // No transport factory is needed, as this test only asks for timeouts and sends nothing.
    auto client = InstallApiClient(editor, nullptr);
    // For a loopback address the smaller of the cap and the requested time wins: 300 against 60000
    // gives 300, and 300 against 200 gives 200. Any other host keeps the full 60000, although the
    // cap is set.
    EXPECT_EQ(client->m_GetTimeoutFor("http://127.0.0.1:9/x", 60000), 300);
    EXPECT_EQ(client->m_GetTimeoutFor("http://127.0.0.1:9/x", 200), 200);
    EXPECT_EQ(client->m_GetTimeoutFor("https://api.test/x", 60000), 60000);
}

TEST(ServerRole, NeutralUntilTheRequestLayerIsSet)
{
    HeadlessEditor editor;
    const std::string token = CreateQIRT(42, 9, 3);
    // Without the request layer even a correct token gives account 0, so callers have to read 0 as
    // "no account" and not as a valid id.
    EXPECT_EQ(editor.m_CheckQIRT(token).accountId, 0);
    EXPECT_EQ(FindApiClient(editor), nullptr);
    auto client = InstallApiClient(editor, nullptr);
    EXPECT_EQ(FindApiClient(editor), client.get());
    const auto ids = editor.m_CheckQIRT(token);
    EXPECT_EQ(ids.accountId, 42);
    EXPECT_EQ(ids.planId, 9);
    EXPECT_EQ(ids.thirdId, 3);
    // A made-up text of the token's shape, ending in the same account and plan, is turned down
    // with account 0: the numbers alone are not enough.
    EXPECT_EQ(editor.m_CheckQIRT("1-2-42-9").accountId, 0);
    // Reports become support reports.
    EXPECT_NE(dynamic_cast<TechnicalSupport::SendIssueToTechnicalSupport*>(
                  editor.m_MakeSupportReportAction("F", "M", "1", "E", "not json").get()),
              nullptr);
}

} // namespace RequestLayerTest
