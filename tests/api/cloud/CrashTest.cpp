// Offline files and auto-save snapshots written by a child process that is
// killed (SIGKILL) at random moments: whatever moment the kill comes, the
// folders hold whole files only, the plan's offline file is there, and the
// start-up check offers a snapshot that opens.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/cloud/AutoSave.h"
#include "api/cloud/OfflineFiles.h"
#include "editor/UndoData.h"
#include "tests/api/cloud/CloudFixture.h"

using Tarvex::editor::cloud::AutoSave;
using Tarvex::editor::cloud::OfflineFileInfo;
using Tarvex::editor::cloud::OfflineFiles;

namespace CrashTest {

using namespace tarvex_cloud_test;

struct KilledWriter : CloudFixture {

    // Forks a child that saves the open plan offline and writes its undo
    // snapshot to the auto-save family, over and over, one second later on
    // its clock each time; it writes a byte to the pipe after each round.
    // Returns the child's id.
    pid_t StartWriter(int pipeOut)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        ::signal(SIGPIPE, SIG_IGN);
        const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
        const std::string snapshot = Plan().m_SaveDataToText();
        for (int round = 0;; ++round) {
            editor.timeNow += 10000000;
            if (!cloud->m_SaveOffline(editor, 0).empty())
                ::_exit(2);
            try {
                CUndoData::m_CopyJsonUndoToAutoSave(editor, path, snapshot, "1 Mill Lane");
            } catch (...) {
                ::_exit(3);
            }
            // Told after every round (the parent stops listening soon).
            (void)!::write(pipeOut, "x", 1);
        }
    }

    nlohmann::json planJson;

    // What the folders hold after a kill; "" when it is as it must be.
    std::string Check()
    {
        std::string wrong;
        int plans = 0;
        for (const std::string& name : OfflineFiles::m_ListOfflineFiles(Offline(), "*.offline-json")) {
            const OfflineFileInfo info(Offline(), name);
            if (!info.valid || info.planText.empty() || info.planGuid != Plan().m_planGUID)
                wrong += "a partial offline file: " + name + "\n";
            else
                ++plans;
        }
        if (plans == 0)
            wrong += "no offline file of the plan\n";
        if (plans > 2)
            wrong += std::to_string(plans) + " offline files of the plan\n";
        const auto found = AutoSave::m_CheckAutoSaves(editor);
        if (found.m_name.empty()) {
            wrong += "no auto-save offered\n";
        } else {
            try {
                const nlohmann::json plan = nlohmann::json::parse(found.m_data);
                if (plan != planJson)
                    wrong += "the auto-save is not the plan\n";
            } catch (const std::exception& error) {
                wrong += std::string("the auto-save does not parse: ") + error.what() + "\n";
            }
        }
        return wrong;
    }
};

TEST_F(KilledWriter, EveryKillLeavesWholeFilesAndARecoverablePlan)
{
    OpenTwoRooms();
    Plan().m_SetAddress("1 Mill Lane");
    editor.m_workOffline = true;
    planJson = Plan().m_SaveDataToJson();
    std::mt19937 random(20260301);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    long long roundUs = 0;
    // Each kill costs a fork of this (sanitized) process and the child's
    // first round, a fraction of a second on a quiet machine. At most 300
    // kills, stopped after 45 seconds on a busy one.
    for (; kills < 300; ++kills) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(45))
            break;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = StartWriter(fds[1]);
        ASSERT_GT(child, 0);
        ::close(fds[1]);
        // The first child's second and third rounds show how long a round
        // takes once the child is warm; every kill comes at a random moment
        // of such a round after the child's first, so every step of a round
        // is hit.
        char byte = 0;
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the writer failed before its first round";
        if (roundUs == 0) {
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
            const auto roundStart = std::chrono::steady_clock::now();
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
            roundUs = std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - roundStart)
                                                 .count());
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long long>(0, roundUs)(random)));
        ::kill(child, SIGKILL);
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << WEXITSTATUS(status);
        const std::string wrong = Check();
        ASSERT_EQ(wrong, "") << "after kill " << kills;
        // The next child starts where this one left off: its earlier files
        // are the ones just checked.
        editor.timeNow += 3600 * int64_t(10000000);
    }
    EXPECT_GE(kills, 10);
    RecordProperty("kills", kills);
}

} // namespace CrashTest
