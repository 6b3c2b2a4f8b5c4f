// A download killed half-way (kill -9 of the process) never leaves a torn
// image under the name the user chose: the bytes arrive in a temporary
// beside it, and the chosen name holds at most its empty reservation.
//
// The download runs in a child process, this test program started again
// for the child's test alone; the parent serves an endless image and kills
// the child once image bytes have arrived.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/export/UIDlg2dDownload.h"

namespace DownloadCrashSafetyTest {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;

constexpr const char* kChildVariable = "TARVEX_DOWNLOAD_CHILD";

// The child: downloads all floors into the chosen path through the
// stand-in named in the variable ("api base|render base|path") and waits to
// be killed.
TEST(DownloadCrashSafetyChild, DownloadsUntilKilled)
{
    const char* spec = std::getenv(kChildVariable);
    if (!spec)
        GTEST_SKIP() << "started by DownloadCrashSafety only";
    const std::vector<std::string> parts = SplitString(spec, "|");
    ASSERT_EQ(parts.size(), 3u);
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("ApiBaseUrl", parts[0]);
    options.settings.m_SetValue("RenderBaseUrl", parts[1]);
    options.settings.m_SetValue("AppApiKey", "standin-app-key-7d1f");
    tarvex_test::HeadlessEditor editor(options);
    auto client = api::InstallApiClient(editor, &api::ApiRequestsAsyncCpprest::m_Make);
    auto uiRoot = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
    editor.m_SetUiServices(uiRoot);
    editor.m_state->m_currentPlanId = 77;
    editor.m_state->m_imageSettings->m_save2D.m_format = 1;
    auto action = std::make_shared<ui::UIDlg2dDownload::ImageForFloor>("PNG", nullptr);
    action->m_chosenPath = parts[2];
    editor.m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
    tarvex_test::RunPassesUntil(editor, [] { return false; }, std::chrono::seconds(60));
}

TEST(DownloadCrashSafety, AKilledDownloadNeverLeavesATornImageUnderTheChosenName)
{
    StandIn service;
    // The image never ends: the download is under way until the kill.
    service.m_Script(Host::Render, PathPattern::Prefix("/download-blob-with-name/"),
                     {ScriptedReply::EndlessBody("image/png", false)});
    const std::string folder
        = ::testing::TempDir() + "tarvex-download-crash-" + std::to_string(::getpid()) + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string chosen = folder + "plan.png";
    const std::string spec = service.m_BaseUrl(Host::Api, false) + "|" + service.m_BaseUrl(Host::Render, false) + "|"
                             + chosen;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv(kChildVariable, spec.c_str(), 1);
        ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=DownloadCrashSafetyChild.*", nullptr);
        ::_exit(127);
    }
    // Wait until image bytes have arrived somewhere in the folder.
    auto imageBytes = [&] {
        std::uintmax_t bytes = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            bytes += entry.is_regular_file(ignored) ? entry.file_size(ignored) : 0;
        return bytes;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (imageBytes() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill";

    // The kill came mid-download: the bytes so far lie in a temporary.
    EXPECT_GT(imageBytes(), 0u);
    std::error_code ignored;
    if (std::filesystem::exists(chosen)) {
        EXPECT_EQ(std::filesystem::file_size(chosen, ignored), 0u) << "a torn image under the chosen name";
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().string() != chosen) {
            EXPECT_EQ(entry.path().filename().string().rfind("plan", 0), 0u) << entry.path();
            EXPECT_NE(entry.path().extension().string(), ".png") << entry.path();
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace DownloadCrashSafetyTest
