// The auto-save recovery as a user meets it: the program killed after an
// edit, started again without a plan, asks whether to recover the last plan;
// Yes opens it as the last snapshot held it, No keeps every file and the next
// start asks again.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/Platforms/Gtk/AutoSaveFiles.h"
#include "tests/support/PlanJsonFixtures.h"

#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/RecoveryQuestion.h"

using namespace tarvex_e2e;

namespace auto_save_recovery_end_to_end_test {

using namespace tarvex_e2e::recovery_question;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The box around the plan's near-black wall pixels between the toolbars
// (width and height; 0 when none).
Size WallBox(ProgramSession& session, const Size& window)
{
    int left = window.width, right = -1, top = window.height, bottom = -1;
    for (int y = 90; y < window.height - 120; y += 2) {
        const std::vector<uint32_t> row = session.m_Row(0, y, window.width);
        for (int x = 10; x < int(row.size()) - 10; ++x) {
            const uint32_t p = row[std::size_t(x)];
            if ((p & 0xFF) < 0x20 && ((p >> 8) & 0xFF) < 0x20 && (p >> 16) < 0x20) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Size{} : Size{right - left, bottom - top};
}

std::vector<std::string> DataFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& names, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    return found;
}

// The program started on the two-room plan and turned a quarter clockwise
// through the rotate panel; it runs on once the auto-save holds the turn.
// Returns the last snapshot (null when something failed).
nlohmann::json StartAndTurn(ProgramSession& session, Child& program)
{
    session.m_Start(program, {session.m_WritePlan()});
    if (!session.m_WaitForWindows(1))
        return nullptr;
    const Size size = WindowSize(session, session.m_ProgramWindows().front());
    if (size.width < 200)
        return nullptr;
    Pause(1500);
    const int share = std::max(0, (size.width - 579) / 8);
    const int rotateX = 272 + 3 * share;
    const int rowY = size.height - 22;
    const int panelBottom = size.height - 46;
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX - 1), std::to_string(rowY), "sleep", "0.3",
                   "mousemove", std::to_string(rotateX), std::to_string(rowY), "sleep", "0.6"});
    session.m_Run({"/usr/bin/xdotool", "mousemove", std::to_string(rotateX), std::to_string(panelBottom - 20), "sleep",
                   "0.2", "mousemove", std::to_string(rotateX - 27), std::to_string(panelBottom - 82), "sleep", "0.3",
                   "click", "1"});
    nlohmann::json saved;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && saved.is_null()) {
        saved = tarvex_test::NewestAutoSave(session.m_Work() + "/data");
        Pause(200);
    }
    Pause(500);
    session.m_SaveScreenshot("auto-save-recovery-turned");
    return tarvex_test::NewestAutoSave(session.m_Work() + "/data");
}

// The same, then killed. Returns the last snapshot (null when something
// failed).
nlohmann::json TurnAndKill(ProgramSession& session)
{
    Child program;
    if (StartAndTurn(session, program).is_null())
        return nullptr;
    ::kill(program.pid, SIGKILL);
    program.m_Wait(5000);
    return tarvex_test::NewestAutoSave(session.m_Work() + "/data");
}

} // namespace auto_save_recovery_end_to_end_test

using namespace auto_save_recovery_end_to_end_test;

// Killed after a quarter turn, the program started again asks to recover
// the plan; Yes shows the rooms turned (the plan, 7100 by 3000 before, now
// stands taller than wide) with "autoopened-" copies of the family beside
// the auto-save, which stays until the plan is safe.
TEST_F(ProgramEndToEnd, AfterAKillTheTurnedPlanIsRecoveredOnYes)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const nlohmann::json last = TurnAndKill(session);
    ASSERT_TRUE(last.is_object()) << session.m_Diagnostics();

    Child program;
    ASSERT_TRUE(StartAndAnswer(session, program, true)) << session.m_Diagnostics();
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    Pause(2500);
    const std::string shot = session.m_SaveScreenshot("auto-save-recovery-yes");
    const Size box = WallBox(session, WindowSize(session, session.m_ProgramWindows().front()));
    EXPECT_GT(box.height, box.width) << shot;
    EXPECT_GT(box.width, 20) << shot;

    const std::string data = session.m_Work() + "/data";
    const std::vector<std::string> files = DataFiles(data);
    const std::vector<std::string> autoSaves = WithPrefix(files, "autosave-");
    ASSERT_FALSE(autoSaves.empty());
    const std::vector<std::string> copies = WithPrefix(files, "autoopened-");
    EXPECT_EQ(copies.size(), 2u) << "a copy of the .autosave and the .address";
    // The recovered plan is the last snapshot: its first copy holds it.
    for (const std::string& copy : copies)
        if (copy.find(".autosave-backup") != std::string::npos) {
            std::filesystem::copy_file(data + "/" + copy, session.m_Work() + "/copy.autosave");
            EXPECT_EQ(tarvex_test::NewestAutoSave(session.m_Work()), last);
        }
    EXPECT_TRUE(program.m_Running());
}

// Answered No, the question leaves every file as it was; the next start
// asks again.
TEST_F(ProgramEndToEnd, AfterAKillNoKeepsTheFilesAndTheNextStartAsksAgain)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    ASSERT_TRUE(TurnAndKill(session).is_object()) << session.m_Diagnostics();
    const std::string data = session.m_Work() + "/data";
    const std::vector<std::string> before = WithPrefix(DataFiles(data), "autosave-");
    ASSERT_FALSE(before.empty());

    {
        Child program;
        ASSERT_TRUE(StartAndAnswer(session, program, false)) << session.m_Diagnostics();
        ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
        Pause(1500);
        session.m_SaveScreenshot("auto-save-recovery-no");
        EXPECT_EQ(WithPrefix(DataFiles(data), "autosave-"), before);
        EXPECT_TRUE(WithPrefix(DataFiles(data), "autoopened-").empty());
        ::kill(program.pid, SIGKILL);
        program.m_Wait(5000);
    }
    Child again;
    EXPECT_TRUE(StartAndAnswer(session, again, false)) << "asked again\n" << session.m_Diagnostics();
    EXPECT_EQ(WithPrefix(DataFiles(data), "autosave-"), before);
}

// Closed with the window's close button after the turn, the program asks
// whether to abandon the plan; Yes quits and moves the plan's auto-save
// aside as the bottom toolbar's Cancel does, so that the next start opens
// without the recovery question.
TEST_F(ProgramEndToEnd, AbandonedThroughTheWindowsCloseButtonTheNextStartOffersNoRecovery)
{
    ProgramSession session;
    ASSERT_TRUE(session.m_Ready());
    const std::string data = session.m_Work() + "/data";
    {
        Child program;
        ASSERT_TRUE(StartAndTurn(session, program).is_object()) << session.m_Diagnostics();
        const unsigned long window = MainWindow(session);
        session.m_RequestClose(window);
        // The question is a second window of the program.
        ASSERT_TRUE(session.m_WaitForWindows(2)) << session.m_Diagnostics();
        session.m_SaveScreenshot("auto-save-abandon-question");
        for (const auto other : session.m_ProgramWindows())
            if (other != window) {
                session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(other)});
                session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
            }
        ASSERT_EQ(program.m_Wait(15000), std::optional<int>(0)) << session.m_Diagnostics();
    }
    // No auto-save is left to recover; its family is kept as backups.
    EXPECT_TRUE(tarvex_test::NewestAutoSave(data).is_null());
    const std::vector<std::string> files = DataFiles(data);
    const auto endsWith = [](const std::string& name, const std::string& end) {
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), [&](const std::string& name) {
        return endsWith(name, ".autosave");
    }));
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& name) {
        return endsWith(name, ".autosave-backup");
    })) << "the backup of the family";

    // The next start shows its start screen and asks nothing.
    Child again;
    session.m_Start(again, {});
    ASSERT_TRUE(session.m_WaitForWindows(1)) << session.m_Diagnostics();
    EXPECT_FALSE(session.m_WaitForWindows(2, 6000)) << session.m_SaveScreenshot("auto-save-abandon-asked");
    session.m_SaveScreenshot("auto-save-abandon-next-start");
    EXPECT_TRUE(again.m_Running());
}
