// The 2D image download in the program's window, against the stand-in
// service whose render host draws the plan: the 2D options beside the plan's
// preview, its download button clicked with xdotool, the download dialog,
// its "All floors on one image" link, the GTK save dialog answered with
// xdotool (a path typed, Return), and the saved file decoded. Screenshots of
// each step are written beside the test program.

#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <iostream>
#include <thread>

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/UIDlg2dDownload.h"
#include "ui/export/UIDlg2dOptions.h"

namespace ImageDownloadWindowGtkTest {

using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlg2dDownload;
using Tarvex::editor::ui::UIDlg2dOptions;

constexpr int32_t s_planId = 321;

// Runs xdotool with the arguments on this thread; true when it ended well.
bool RunXdotoolHere(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("/usr/bin/xdotool"));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The id of a visible window of that name, looked for until the time is up;
// "" when none came.
std::string FindWindowNamed(const std::string& name, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string command = "/usr/bin/xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null";
        if (FILE* found = ::popen(command.c_str(), "r")) {
            char line[64] = {};
            const bool got = std::fgets(line, sizeof line, found) != nullptr;
            ::pclose(found);
            std::string id = got ? std::string(line) : std::string();
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
                id.pop_back();
            if (!id.empty())
                return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return {};
}

class ImageDownloadWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("ApiBaseUrl", m_service.m_BaseUrl(Host::Api, false));
        configuration.m_SetValue("RenderBaseUrl", m_service.m_BaseUrl(Host::Render, false));
        configuration.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        configuration.m_SetValue("RequestTimeoutCapMs", "30000");
    }

    std::string m_SaveScreenshot(const std::string& name) { return m_SaveViewPng("image-download-window-" + name); }

    Tarvex::editor::ui::CUIGroupDialogs& m_Dialogs()
    {
        return Tarvex::editor::ui::GetEditorUi(*m_view)->m_GetDialogGroup();
    }

    CMPoint m_Centre(const CMRect& rect) const
    {
        return CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2);
    }

    StandIn m_service;
};

TEST_F(ImageDownloadWindow, TheDownloadButtonThenTheSaveDialogGiveTheImageInTheChosenFile)
{
    const std::string planText = m_view->m_GetData()->m_SaveDataToText();
    {
        auto state = m_service.m_State();
        const Account& account = state->m_AddAccount("surveyor@example.com", "secret");
        m_view->m_state->m_accountId = account.m_accountId;
        m_view->m_state->m_tokenThirdId = account.m_thirdId;
        state->m_planImages = std::make_shared<PlanImageRendererGtk>();
        state->m_planTexts[s_planId] = planText;
        state->m_Extension<ImageExportStore>().m_sets[55] = {4321, "12 High Street"};
    }
    m_view->m_state->m_currentPlanId = s_planId;
    auto& settings = *m_view->m_state->m_imageSettings;
    settings.m_setId = 55;
    settings.m_save2D.m_format = 1;
    settings.m_save2D.m_dpi = 96;
    settings.m_save2D.m_width = 1024;
    settings.m_save2D.m_height = 768;
    settings.m_save2D.m_allFloors = true;
    m_view->m_deviceKind = 1;
    Tarvex::editor::ui::InstallExport(*m_view, std::make_shared<PlanImageRendererGtk>(), nullptr);

    m_view->m_GetEvents().m_RunEvent(
        [&](Tarvex::editor::CurrentCycle& cycle) { m_view->m_GetExportServices().m_Open2dOptions(cycle.m_GetApp()); });
    auto* options = dynamic_cast<UIDlg2dOptions*>(m_Dialogs().m_GetTop());
    ASSERT_NE(options, nullptr);
    tarvex_window_test::RunFor(500);
    std::cout << "screenshot: " << m_SaveScreenshot("options") << "\n";
    ASSERT_NE(options->m_GetLayoutList(), nullptr);
    const CMRect optionsRect = options->m_GetElementRect(options->m_root.get());
    EXPECT_EQ(optionsRect.m_right, m_view->m_GetClientRect().m_right);
    auto* downloadButton = options->m_FindByName("download");
    ASSERT_NE(downloadButton, nullptr);
    ASSERT_TRUE(m_ClickWithXdotool(m_Centre(options->m_GetElementRect(downloadButton))));
    ASSERT_TRUE(tarvex_window_test::RunUntil(
        [&] { return dynamic_cast<UIDlg2dDownload*>(m_Dialogs().m_GetTop()) != nullptr; }, 20000));
    auto* download = dynamic_cast<UIDlg2dDownload*>(m_Dialogs().m_GetTop());
    EXPECT_EQ(download->m_requestId, 4321);
    tarvex_window_test::RunFor(500);
    std::cout << "screenshot: " << m_SaveScreenshot("download") << "\n";
    const Tarvex::editor::Strings* strings = m_view->m_GetStrings();
    ASSERT_NE(strings, nullptr);
    auto* link = download->m_root->m_FindText(strings->m_AllFloorsOneImage());
    ASSERT_NE(link, nullptr);
    const CMPoint linkPoint = m_Centre(download->m_GetElementRect(link));

    // The save dialog runs its own loop inside the click: a thread answers
    // it as the user does, typing the path over the offered name.
    const std::string chosen = m_folder + "/my plan.png";
    // The step the answer reached: 0 no dialog found, 1 focused, 2 name
    // selected, 3 path typed, 4 confirmed.
    std::atomic<int> answered{0};
    std::atomic<bool> finished{false};
    std::thread answer([&] {
        const auto answerSaveDialog = [&] {
            const std::string window = FindWindowNamed("Save As", std::chrono::seconds(60));
            if (window.empty())
                return;
            RunXdotoolHere({"windowfocus", window});
            answered = 1;
            if (!RunXdotoolHere({"sleep", "0.5", "key", "--window", window, "ctrl+a"}))
                return;
            answered = 2;
            if (!RunXdotoolHere({"type", "--window", window, "--delay", "20", chosen}))
                return;
            answered = 3;
            if (RunXdotoolHere({"sleep", "0.3", "key", "--window", window, "Return"}))
                answered = 4;
        };
        answerSaveDialog();
        finished = true;
    });
    const bool clicked = m_ClickWithXdotool(linkPoint);
    // On a busy machine xdotool can end before the click's action has run:
    // the main loop keeps turning until the answer is done, so that the save
    // dialog can open at all.
    tarvex_window_test::RunUntil([&] { return finished.load(); }, 90000);
    answer.join();
    ASSERT_TRUE(clicked);
    ASSERT_EQ(answered.load(), 4);
    auto message = [&] {
        auto* shown = dynamic_cast<Tarvex::editor::ui::UIDlgCenteredMessage*>(m_Dialogs().m_GetTop());
        return shown ? shown->m_text : std::string();
    };
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return message() == "Download succeeded"; }, 40000)) << message();
    tarvex_window_test::RunFor(200);
    std::cout << "screenshot: " << m_SaveScreenshot("saved") << "\n";

    GError* error = nullptr;
    GdkPixbuf* image = gdk_pixbuf_new_from_file(chosen.c_str(), &error);
    ASSERT_NE(image, nullptr) << (error ? error->message : "");
    EXPECT_EQ(gdk_pixbuf_get_width(image), 1024);
    EXPECT_EQ(gdk_pixbuf_get_height(image), 768);
    // A white corner, and the plan's walls drawn across the middle row.
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const int channels = gdk_pixbuf_get_n_channels(image);
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[1], 0xFF);
    EXPECT_EQ(pixels[2], 0xFF);
    int dark = 0;
    for (int x = 0; x < 1024; ++x) {
        const guchar* pixel = pixels + 384 * stride + x * channels;
        if (pixel[0] + pixel[1] + pixel[2] < 200)
            ++dark;
    }
    EXPECT_GT(dark, 4);
    g_object_unref(image);
    // Only the chosen file: no temporary is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()),
              std::count_if(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator(),
                            [](const auto& entry) { return entry.path().extension() != ".download"; }));
}

} // namespace ImageDownloadWindowGtkTest
