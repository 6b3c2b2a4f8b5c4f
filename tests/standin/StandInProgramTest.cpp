#include <chrono>
#include <csignal>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Hashes.h"
#include "tests/standin/StandInClient.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/TestCertificates.h"

extern char** environ;

namespace StandInProgramTest {

// The program started with its output on a pipe.
struct Program {
    // Holds -1 while there is no child to signal or reap: before the spawn, after a failed one,
    // and once m_Wait has taken the number.
    pid_t m_pid = -1;
    // Read end of the pipe, owned by this object and closed in the destructor; -1 when pipe()
    // failed.
    int m_output = -1;

    explicit Program(const std::vector<std::string>& arguments) {
        // posix_spawn wants writable char pointers, so the arguments are copied into strings that
        // must stay alive until the call returns. argv is filled only after the last insert, since
        // a growing vector could move the strings.
        std::vector<std::string> all = {TARVEX_STANDIN_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        // The argument list has to end in a null pointer, which is how posix_spawn finds its end.
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the write end of the pipe. The read end is closed
        // there because only the parent reads; standard error stays as inherited.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        // posix_spawn reports failure by returning an error number, and the pid is then
        // unspecified, so m_pid goes back to -1 to keep the destructor from signalling a stray
        // process.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end. While it is open, read() sees no end of
        // output, and m_LinesUntilReady would hang on a child that exits without printing "ready".
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
    }

    // A failed ASSERT leaves the test early with the child still running, so it is killed and then
    // reaped here to leave no zombie. After m_Wait only the pipe is left to close.
    ~Program() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            m_Wait();
        }
        if (m_output >= 0) {
            close(m_output);
        }
    }

    // Output lines up to "ready" (or the end of the output).
    std::vector<std::string> m_LinesUntilReady() {
        std::vector<std::string> lines;
        std::string line;
        char c;
        // Blocks until the child writes or its output ends; end of output and a read error both
        // leave the loop. Text after the last newline is dropped, so an unfinished line is not
        // returned.
        while (read(m_output, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            // The line is already in the list here, so callers tell a started program from one
            // that ended early by looking at the last line.
            if (line == "ready") {
                break;
            }
            line.clear();
        }
        return lines;
    }

    // The exit status, or -1 when it did not exit normally.
    int m_Wait() {
        int status = 0;
        pid_t pid = m_pid;
        // Cleared before waiting: once the child is reaped its number may go to another process,
        // and the destructor must not send SIGKILL to that one.
        m_pid = -1;
        // A child ended by a signal gives -1, so a result of 0 after SIGTERM shows that the
        // program caught the signal and finished by itself.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }
};

std::uint16_t PortOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        if (line.compare(0, start.size(), start) == 0) {
            return static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        }
    }
    return 0;
}

// The value of each "config KEY=VALUE" line.
std::map<std::string, std::string> ConfigLines(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> config;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        // rfind from position 0 can match only at the start, so this is a prefix test. In "config
        // AppApiKey=standin-key" the equals sign is at 16, and the key is the 16 - 7 = 9
        // characters from position 7. Splitting at the first equals sign lets a value contain more
        // of them; a repeated key keeps its last value.
        if (line.rfind("config ", 0) == 0 && equals != std::string::npos) {
            config[line.substr(7, equals - 7)] = line.substr(equals + 1);
        }
    }
    return config;
}

// A request's status and its reply's JSON (discarded when it is none).
struct Answer {
    int m_status = 0;
    nlohmann::json m_json;
    // Kept beside the JSON for failure messages and for replies that are not JSON, such as the
    // downloaded image.
    std::string m_body;
};

Answer Ask(std::uint16_t port, const std::string& request, const std::string& authorityPem) {
    standin_client::ExchangeOptions options;
    // A plan image is drawn while the request waits: slow under the
    // sanitizers on a loaded machine.
    options.m_timeout = std::chrono::milliseconds(60000);
    // 64 MiB, the point at which the client stops reading a reply.
    options.m_limit = 64 * 1024 * 1024;
    const standin_client::Exchange exchange =
        standin_client::SendTls(port, request, authorityPem, "127.0.0.1", options);
    // With exceptions turned off, parse() returns a discarded value for a body that is not JSON,
    // so the same helper can fetch a PNG.
    return {exchange.m_Status(), nlohmann::json::parse(exchange.m_Body(), nullptr, false), exchange.m_Body()};
}

} // namespace StandInProgramTest

using StandInProgramTest::PortOf;
using StandInProgramTest::Program;

TEST(StandInProgram, ServesPrintsItsAddressesRecordsAndStopsOnTerm) {
    auto folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "standin-program";
    // Files of an earlier run are removed first, so an old record cannot pass for a new one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "record");
    auto certificates = tarvex_test::standin::TestCertificates::Make();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started.
    std::ofstream(folder / "server.pem") << certificates.m_server.m_certificatePem;
    std::ofstream(folder / "server.key") << certificates.m_server.m_keyPem;

    Program program({"--cert", (folder / "server.pem").string(), "--key", (folder / "server.key").string(),
                     "--api-key", "key-of-the-test", "--account", "a@example.invalid:pw", "--record",
                     (folder / "record").string()});
    ASSERT_GT(program.m_pid, 0);
    auto lines = program.m_LinesUntilReady();
    // back() and front() are undefined on an empty vector, so the test has to stop here if nothing
    // was printed.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ready");
    EXPECT_EQ(lines.front(), "account a@example.invalid 1001");
    std::uint16_t api = PortOf(lines, "api http://127.0.0.1:");
    std::uint16_t renderTls = PortOf(lines, "render-tls https://127.0.0.1:");
    ASSERT_NE(api, 0);
    ASSERT_NE(renderTls, 0);

    // The order of the two requests matters: the numbers in the record file names below follow it,
    // and they run on across both hosts.
    EXPECT_EQ(standin_client::Send(api, standin_client::Get("/check-connection")).m_Status(), 200);
    const std::string create = standin_client::Post(
        "/create", R"({"AccountCustomerId":0,"ApiKey":"key-of-the-test","Details":"","PlanId":3})");
    EXPECT_EQ(standin_client::SendTls(renderTls, create, certificates.m_authority.m_certificatePem).m_Status(), 200);

    kill(program.m_pid, SIGTERM);
    // Waiting for the exit before opening the records means that the program can no longer be
    // writing them.
    EXPECT_EQ(program.m_Wait(), 0);
    // A missing file would leave the string empty and fail the comparison, so the stream needs no
    // check of its own.
    std::ifstream first(folder / "record" / "000001-api.http", std::ios::binary);
    std::stringstream firstBytes;
    firstBytes << first.rdbuf();
    EXPECT_EQ(firstBytes.str(), standin_client::Get("/check-connection"));
    std::ifstream second(folder / "record" / "000002-render.http", std::ios::binary);
    std::stringstream secondBytes;
    secondBytes << second.rdbuf();
    EXPECT_EQ(secondBytes.str(), create);
}

TEST(StandInProgram, RefusesOptionsItDoesNotKnow) {
    // One case for each kind of refusal: an unknown option, a certificate without its key, a port
    // above 65535, an account without a colon, an authority file that does not exist, and an
    // option without its value. The vector type is spelled out because a range-for cannot deduce
    // it from nested braces.
    for (std::vector<std::string> arguments : {std::vector<std::string>{"--bogus", "1"},
                                               std::vector<std::string>{"--cert", "only.pem"},
                                               std::vector<std::string>{"--first-port", "70000"},
                                               std::vector<std::string>{"--account", "no-colon"},
                                               std::vector<std::string>{"--ca", "/no/such/authority.pem"},
                                               std::vector<std::string>{"--api-key"}}) {
        SCOPED_TRACE(arguments.front());
        Program program(arguments);
        // The child's exit closes the pipe, so the read returns without a "ready" line; the list
        // must be empty, as a refusal prints no line to standard output.
        EXPECT_TRUE(program.m_LinesUntilReady().empty());
        EXPECT_EQ(program.m_Wait(), 2);
    }
}

// Started as the README says (TLS with its authority, a key, an account and
// a plan), the program prints the config.txt lines the editor needs and
// answers every step of the road after the log-in: the account's own style
// entry, the plan listed with an image set of its own, a style or customer
// choice that keeps that set, the
// plan drawn and downloaded, a 3D render whose status the printed key
// checks, a plan saved by the editor listed with its own set, and a partner
// app's look-up of that plan by its survey id.
TEST(StandInProgram, StartedAsTheReadmeSaysItServesEveryStepOfTheRoad) {
    using StandInProgramTest::Answer;
    using StandInProgramTest::Ask;
    using standin_client::Get;
    using standin_client::Post;
    auto folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "standin-program-road";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto certificates = tarvex_test::standin::TestCertificates::Make();
    const std::string authority = certificates.m_authority.m_certificatePem;
    std::ofstream(folder / "server.pem") << certificates.m_server.m_certificatePem;
    std::ofstream(folder / "server.key") << certificates.m_server.m_keyPem;
    std::ofstream(folder / "ca.pem") << authority;
    nlohmann::json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
    // The line break is there for the short address checked further down, which keeps only "12
    // High Street".
    plan["address"] = "12 High Street\r\nLeeds";
    plan["postCode"] = "LS1 4AP";
    std::ofstream(folder / "plan.json") << plan.dump();

    // The number before the colon in the plan option is the plan's ID, and the steps below expect
    // the same 501 as its image set.
    Program program({"--cert", (folder / "server.pem").string(), "--key", (folder / "server.key").string(), "--ca",
                     (folder / "ca.pem").string(), "--api-key", "standin-key", "--account",
                     "me@example.invalid:secret", "--plan", "501:" + (folder / "plan.json").string()});
    ASSERT_GT(program.m_pid, 0);
    const auto lines = program.m_LinesUntilReady();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), "ready");
    const std::uint16_t api = PortOf(lines, "api-tls https://127.0.0.1:");
    const std::uint16_t render = PortOf(lines, "render-tls https://127.0.0.1:");
    ASSERT_NE(api, 0);
    ASSERT_NE(render, 0);

    // The config.txt lines: the TLS listeners, the key, the 3D status key
    // and the authority.
    auto config = StandInProgramTest::ConfigLines(lines);
    EXPECT_EQ(config["ApiBaseUrl"], "https://127.0.0.1:" + std::to_string(api));
    EXPECT_EQ(config["RenderBaseUrl"], "https://127.0.0.1:" + std::to_string(render));
    EXPECT_EQ(config["AppApiKey"], "standin-key");
    // Made absolute on the expected side too, so the check holds even if the output folder is
    // given as a relative path.
    EXPECT_EQ(config["ServiceCaFile"], std::filesystem::absolute(folder / "ca.pem").string());
    // The test does not choose this key, so it can only check that one was printed; the 3D status
    // call below then proves that it works.
    const std::string statusKey = config["ThreeDStatusKey"];
    ASSERT_FALSE(statusKey.empty());

    // Log-in, then the account's information with its own style entry.
    const std::string code = MakeCredentialCode("me@example.invalid", "secret");
    Answer answer = Ask(api, Post("/qirt/0/AttemptLogin", nlohmann::json{{"MachineID", "m"}, {"Email", "me@example.invalid"},
                                                                      {"PasswordHash", code}, {"iOS", false}}.dump()),
                        authority);
    // The fallback -1 differs from success, so a reply without the field fails too; the later
    // value() calls choose their fallbacks in the same way.
    ASSERT_EQ(answer.m_json.value("failed", -1), 0) << answer.m_body;
    const std::string token = answer.m_json.value("strNewQIRT", "");
    answer = Ask(api, Post("/qirt/" + token + "/AccountInfoWithPlatform",
                           nlohmann::json{{"MachineID", "m"}, {"Logout", false}, {"Platform", "Linux"},
                                          {"AppVersion", "9"}, {"LastLoginHash", code}}.dump()),
                 authority);
    ASSERT_TRUE(answer.m_json.contains("aCustomers")) << answer.m_body;
    ASSERT_EQ(answer.m_json["aCustomers"].size(), 1u);
    const nlohmann::json own = answer.m_json["aCustomers"][0];
    EXPECT_EQ(own["strName"], "");
    EXPECT_EQ(own["strEmail"], "");
    // This ID stands for the account's own style in the style, customer and image requests that
    // follow.
    const std::int32_t ownId = own["nID"].get<std::int32_t>();

    // The plan listed, with its information naming its own image set.
    answer = Ask(api, Get("/qirt/" + token + "/ListPlans/LoggedIn/2147483647/20/-"), authority);
    ASSERT_EQ(answer.m_json["plans"].size(), 1u) << answer.m_body;
    const nlohmann::json listed = answer.m_json["plans"][0];
    EXPECT_EQ(listed["planID"], 501);
    EXPECT_EQ(listed["address"], "12 High Street\r\nLeeds");
    EXPECT_EQ(listed["postcode"], "LS1 4AP");
    // A listed plan carries a token of its own. Calls on the plan use this one, while calls on the
    // account keep using the log-in token.
    const std::string planToken = listed["qirt"].get<std::string>();
    answer = Ask(api, Post("/qirt/" + planToken + "/GetPlanInfo", "null"), authority);
    EXPECT_EQ(answer.m_json.value("setId", 0), 501) << answer.m_body;
    answer = Ask(api, Get("/setid/501/GetImageRequestID"), authority);
    ASSERT_EQ(answer.m_status, 200) << answer.m_body;
    EXPECT_EQ(answer.m_json["requestID"], 501);
    EXPECT_EQ(answer.m_json["planShortAddress"], "12 High Street");

    // A style change keeps the plan's set.
    answer = Ask(api, Post("/qirt/" + planToken + "/SetStyle",
                           nlohmann::json{{"Style", "cs=2"}, {"AccountCustomerId", ownId}, {"Disclaimer", ""},
                                          {"Is3d", false}}.dump()),
                 authority);
    EXPECT_EQ(answer.m_json.value("strFailed", "-"), "") << answer.m_body;
    EXPECT_EQ(answer.m_json.value("nSetID", 0), 501);
    // So does choosing the plan's style or customer, for 2D and for 3D.
    for (const char* route : {"/SetCustomerOrStyleForPlan", "/SetCustomerOrStyleFor3d"}) {
        answer = Ask(api, Post("/qirt/" + planToken + route, nlohmann::json{{"customerId", ownId}}.dump()), authority);
        EXPECT_EQ(answer.m_json.value("setId", 0), 501) << route << answer.m_body;
    }

    // The plan's image, made and downloaded as a PNG.
    answer = Ask(render, Post("/create", nlohmann::json{{"ApiKey", "standin-key"}, {"Details", "1024x768-all.png"},
                                                        {"PlanId", 501}, {"AccountCustomerId", ownId}}.dump()),
                 authority);
    // The test must stop here without a BlobName, as the download path below is built from it.
    ASSERT_TRUE(answer.m_json.contains("BlobName")) << answer.m_body;
    answer = Ask(render, Get("/download-blob-with-name/standin-key/" + answer.m_json["BlobName"].get<std::string>()),
                 authority);
    EXPECT_EQ(answer.m_status, 200);
    // The eight bytes of the PNG signature. A shorter body simply compares unequal.
    EXPECT_EQ(answer.m_body.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));

    // A 3D render, finished by the status call with the printed key.
    answer = Ask(api, Post("/3d/RequestRender",
                           nlohmann::json{{"planId", 501}, {"sendToCustomerId", 0}, {"dpi", 300}, {"format", "JPG"},
                                          {"width", "11.0"}, {"height", "8.0"}}.dump(),
                           "Authorization: QIRT " + planToken + "\r\n"),
                 authority);
    ASSERT_TRUE(answer.m_json.contains("threeDRequestId")) << answer.m_body;
    // The right side is evaluated before answer is overwritten, so the request ID still comes from
    // the render reply.
    answer = Ask(api, Post("/3d/CheckStatusForRequestId",
                           nlohmann::json{{"apiKey", statusKey}, {"threeDRequestId", answer.m_json["threeDRequestId"]}}
                               .dump()),
                 authority);
    EXPECT_EQ(answer.m_status, 200) << answer.m_body;
    EXPECT_EQ(answer.m_json.value("finished", false), true);

    // A plan the editor saves is listed with its own set, and a partner
    // app finds it by its survey id.
    const std::string saved = "<ADDRESS>7 Mill Lane | Leeds</ADDRESS><POSTCODE>LS2 7AB</POSTCODE>"
                              "<EXTERNALREF>S-77</EXTERNALREF><qvrfile>plan</qvrfile>";
    answer = Ask(api, Post("/qirt/" + token + "/ReceivePlan",
                           nlohmann::json{{"NotLoggedInID", "900"}, {"PlanXML", saved}, {"DeviceType", 1},
                                          {"log", ""}, {"PlanGuid", "road-guid"}}.dump()),
                 authority);
    ASSERT_EQ(answer.m_json.value("strFailed", "-"), "") << answer.m_body;
    // The account now has two plans, and "mill" at the end of the path narrows the list to the
    // saved one, matching "Mill" in spite of the case.
    answer = Ask(api, Get("/qirt/" + token + "/ListPlans/LoggedIn/2147483647/20/mill"), authority);
    ASSERT_EQ(answer.m_json["plans"].size(), 1u) << answer.m_body;
    const std::int32_t savedId = answer.m_json["plans"][0]["planID"].get<std::int32_t>();
    EXPECT_EQ(answer.m_json["plans"][0]["postcode"], "LS2 7AB");
    answer = Ask(api, Get("/setid/" + std::to_string(savedId) + "/GetImageRequestID"), authority);
    EXPECT_EQ(answer.m_status, 200) << answer.m_body;
    EXPECT_EQ(answer.m_json["planShortAddress"], "7 Mill Lane");
    // The second pair is a survey ID that no plan has: the answer is still a success, with plan 0.
    // The fallback -1 keeps a missing field apart from that 0.
    for (const auto& [survey, planId] : {std::pair<std::string, std::int32_t>{"S-77", savedId}, {"S-78", 0}}) {
        answer = Ask(api, Post("/integration/checkifplanexists",
                               nlohmann::json{{"AppName", "com.faxel.app"}, {"Email", "me@example.invalid"},
                                              {"SurveyId", survey}}.dump()),
                     authority);
        EXPECT_EQ(answer.m_json.value("strFailed", "-"), "") << survey << answer.m_body;
        EXPECT_EQ(answer.m_json.value("planId", -1), planId) << survey;
    }

    kill(program.m_pid, SIGTERM);
    EXPECT_EQ(program.m_Wait(), 0);
}
