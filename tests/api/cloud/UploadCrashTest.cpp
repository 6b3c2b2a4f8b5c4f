// The upload's rewrites of offline files, done by a child process that is
// killed (SIGKILL) at random moments, many times: the failure record written
// into the file after a failed upload, and the file's deletion after the
// service has taken the plan. Whatever moment the kill comes, the plan is in
// a whole offline file (or its backup), or the service has it.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"
#include "editor/CurrentCycle.h"
#include "tests/api/cloud/CloudFixture.h"

using Tarvex::editor::cloud::OfflineFileInfo;
using Tarvex::editor::cloud::OfflineFiles;
namespace SaveToServer = Tarvex::editor::SaveToServer;

namespace UploadCrashTest {

using namespace tarvex_cloud_test;

struct KilledUploader : CloudFixture {
    // Forks a child that runs the round over and over; the round tells the
    // parent what it did through the pipe. Returns the child's id.
    pid_t StartChild(int pipeOut, const std::function<void(int pipe)>& round)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        ::signal(SIGPIPE, SIG_IGN);
        for (;;)
            round(pipeOut);
    }

    // Runs the result of an upload of the file in a pass of the editor.
    void RunResult(const std::string& name, int32_t status, const std::string& error, const nlohmann::json& reply)
    {
        auto result = std::make_shared<SaveToServer::UploadOfflineFileResult>(name);
        result->m_statusCode = status;
        result->m_errorText = error;
        result->m_jsonReply = reply;
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { result->RunAction(cycle); });
        while (editor.m_ShownAlert())
            editor.m_AnswerAlert();
    }

    // The whole offline files of the plan, backups counted when asked; the
    // names of partial ones (of either kind) in wrong.
    int WholeFiles(std::string& wrong, bool countBackups)
    {
        int whole = 0;
        for (const std::string& name : OfflineFiles::m_ListOfflineFiles(Offline(), "*.*")) {
            // A backup is read as the file it was.
            const std::string suffix = "-backup";
            const bool isBackup = name.size() > suffix.size()
                && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            const std::string asName = isBackup ? name.substr(0, name.size() - suffix.size()) : name;
            const OfflineFileInfo info = OfflineFileInfo::m_FromText(asName, Read(Offline() + name));
            if (!info.valid || info.planText.find("<qvrfile>") == std::string::npos
                || info.planGuid != Plan().m_planGUID)
                wrong += "a partial offline file: " + name + "\n";
            else if (countBackups || !isBackup)
                ++whole;
        }
        return whole;
    }

    // Kills children of the round at random moments of a round, checking
    // after each; the check gets what the killed child told.
    void KillMany(const std::function<void(int pipe)>& round, const std::function<std::string(const std::string&)>& check)
    {
        std::mt19937 random(20261215);
        const auto start = std::chrono::steady_clock::now();
        int kills = 0;
        long long roundUs = 0;
        for (; kills < 200; ++kills) {
            // Forty seconds of kills, but at least ten however slow the
            // machine (a loaded one managed eight in forty seconds); four
            // minutes at the most.
            const auto spent = std::chrono::steady_clock::now() - start;
            if ((kills >= 10 && spent > std::chrono::seconds(40)) || spent > std::chrono::minutes(4))
                break;
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            const pid_t child = StartChild(fds[1], round);
            ASSERT_GT(child, 0);
            ::close(fds[1]);
            char byte = 0;
            std::string told;
            ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the child failed before its first round";
            told += byte;
            if (roundUs == 0) {
                const auto roundStart = std::chrono::steady_clock::now();
                ASSERT_EQ(::read(fds[0], &byte, 1), 1);
                told += byte;
                ASSERT_EQ(::read(fds[0], &byte, 1), 1);
                told += byte;
                roundUs = std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                                     std::chrono::steady_clock::now() - roundStart)
                                                     .count());
            }
            ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long long>(0, roundUs)(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
            while (::read(fds[0], &byte, 1) == 1)
                told += byte;
            ::close(fds[0]);
            const std::string wrong = check(told);
            ASSERT_EQ(wrong, "") << "after kill " << kills << ", told '" << told.substr(told.size() > 4 ? told.size() - 4 : 0) << "'";
            editor.timeNow += 3600 * int64_t(10000000);
        }
        EXPECT_GE(kills, 10);
        RecordProperty("kills", kills);
    }
};

TEST_F(KilledUploader, AFailureRecordRewriteLeavesTheWholeFileOrItsWholeBackup)
{
    OpenTwoRooms();
    Plan().m_SetAddress("1 Mill Lane");
    editor.m_workOffline = true;
    ASSERT_EQ(cloud->m_SaveOffline(editor, 0), "");
    const std::vector<std::string> files = OfflineFiles::m_ListOfflineFiles(Offline(), "*.offline-json");
    ASSERT_EQ(files.size(), 1U);
    const std::string name = files[0];
    const std::string backup = OfflineFiles::m_BackupName(name);
    KillMany(
        [&](int pipe) {
            // A failed upload records itself in the file; from the third on
            // the file goes to its backup, from where the round takes it
            // back for the next failure.
            if (!Exists(Offline() + name))
                std::filesystem::rename(Offline() + backup, Offline() + name);
            RunResult(name, 500, "the service failed", nlohmann::json{{"Message", "oops"}});
            (void)!::write(pipe, "f", 1);
        },
        [&](const std::string& /*told*/) {
            std::string wrong;
            if (WholeFiles(wrong, true) != 1)
                wrong += "not one whole file of the plan\n";
            return wrong;
        });
    // The records were written: the file holds them.
    const std::string kept = Exists(Offline() + name) ? name : backup;
    const nlohmann::json file = nlohmann::json::parse(Read(Offline() + kept));
    EXPECT_GE(file["failures"].size(), 3U);
}

TEST_F(KilledUploader, TheFileIsDeletedOnlyAfterTheServiceHasThePlan)
{
    OpenTwoRooms();
    Plan().m_SetAddress("1 Mill Lane");
    editor.m_workOffline = true;
    const nlohmann::json taken = {{"strFailed", ""}, {"strNewQIRT", CreateQIRT(5, 9001, 3)}, {"strRequestID", "r"},
                                  {"strLog", ""}};
    KillMany(
        [&](int pipe) {
            editor.timeNow += 10000000;
            if (!cloud->m_SaveOffline(editor, 0).empty())
                ::_exit(2);
            (void)!::write(pipe, "w", 1);
            const std::vector<std::string> files = OfflineFiles::m_ListOfflineFiles(Offline(), "*.offline-json");
            if (files.size() != 1)
                ::_exit(3);
            // The service has the plan and answers 200 (the pipe's "r"
            // stands for it); only then is the file deleted.
            (void)!::write(pipe, "r", 1);
            RunResult(files[0], 200, "", taken);
            (void)!::write(pipe, "d", 1);
        },
        [&](const std::string& told) {
            std::string wrong;
            const int whole = WholeFiles(wrong, false);
            // Written but not yet taken: the file must be there, whole.
            if (told.back() == 'w' && whole != 1)
                wrong += "the plan is neither on the service nor in a whole file\n";
            if (whole > 1)
                wrong += "more than one file of the plan\n";
            return wrong;
        });
}

} // namespace UploadCrashTest
