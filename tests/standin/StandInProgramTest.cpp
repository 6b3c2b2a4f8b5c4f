#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/standin/StandInClient.h"
#include "tests/support/standin/TestCertificates.h"

extern char** environ;

namespace StandInProgramTest {

// The program started with its output on a pipe.
struct Program {
    pid_t m_pid = -1;
    int m_output = -1;

    explicit Program(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {TARVEX_STANDIN_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
    }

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
        while (read(m_output, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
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
        m_pid = -1;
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

} // namespace StandInProgramTest

using StandInProgramTest::PortOf;
using StandInProgramTest::Program;

TEST(StandInProgram, ServesPrintsItsAddressesRecordsAndStopsOnTerm) {
    auto folder = std::filesystem::path(TARVEX_TEST_OUTPUT_DIR) / "standin-program";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "record");
    auto certificates = tarvex_test::standin::TestCertificates::Make();
    std::ofstream(folder / "server.pem") << certificates.m_server.m_certificatePem;
    std::ofstream(folder / "server.key") << certificates.m_server.m_keyPem;

    Program program({"--cert", (folder / "server.pem").string(), "--key", (folder / "server.key").string(),
                     "--api-key", "key-of-the-test", "--account", "a@example.invalid:pw", "--record",
                     (folder / "record").string()});
    ASSERT_GT(program.m_pid, 0);
    auto lines = program.m_LinesUntilReady();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ready");
    EXPECT_EQ(lines.front(), "account a@example.invalid 1001");
    std::uint16_t api = PortOf(lines, "api http://127.0.0.1:");
    std::uint16_t renderTls = PortOf(lines, "render-tls https://127.0.0.1:");
    ASSERT_NE(api, 0);
    ASSERT_NE(renderTls, 0);

    EXPECT_EQ(standin_client::Send(api, standin_client::Get("/check-connection")).m_Status(), 200);
    const std::string create = standin_client::Post(
        "/create", R"({"AccountCustomerId":0,"ApiKey":"key-of-the-test","Details":"","PlanId":3})");
    EXPECT_EQ(standin_client::SendTls(renderTls, create, certificates.m_authority.m_certificatePem).m_Status(), 200);

    kill(program.m_pid, SIGTERM);
    EXPECT_EQ(program.m_Wait(), 0);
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
    for (std::vector<std::string> arguments : {std::vector<std::string>{"--bogus", "1"},
                                               std::vector<std::string>{"--cert", "only.pem"},
                                               std::vector<std::string>{"--first-port", "70000"},
                                               std::vector<std::string>{"--account", "no-colon"},
                                               std::vector<std::string>{"--api-key"}}) {
        SCOPED_TRACE(arguments.front());
        Program program(arguments);
        EXPECT_TRUE(program.m_LinesUntilReady().empty());
        EXPECT_EQ(program.m_Wait(), 2);
    }
}
