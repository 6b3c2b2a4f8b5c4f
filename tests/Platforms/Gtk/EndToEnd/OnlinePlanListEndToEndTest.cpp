// The online plan list as a user meets it, against the stand-in service on a
// TLS listener of this machine: the program started without a plan, "Open a
// plan" asks to log in, the log-in opens the list of the account's plans, a
// search narrows it, and a click on a plan downloads it and shows it under
// "Next Steps" with its address across the top. From there "Delete this
// plan" deletes it on the service and returns to the start screen, and "Get
// 2D" leads to the plan's image downloaded into a chosen file and to a
// colour scheme picked in "Change Style...".

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "editor/PlanImageRenderer.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "tests/support/standin/TestCertificates.h"

// After the other headers: it includes X11, which defines None and other
// plain names.
#include "tests/Platforms/Gtk/EndToEnd/ProgramSession.h"
#include "tests/Platforms/Gtk/EndToEnd/ScreenReading.h"
#include "tests/Platforms/Gtk/EndToEnd/ListedPlanRun.h"
#include "tests/Platforms/Gtk/EndToEnd/PngImage.h"

namespace tarvex_e2e {
namespace online_plan_list_end_to_end_test {

using namespace tarvex_test::standin;

using namespace listed_plan_run;

// The downloaded image's format, and the colours the renderer paints the
// background and a room's floor with.
constexpr int kImageWidth = 900;
constexpr int kImageHeight = 640;
constexpr uint32_t kWhite = 0xFFFFFF;
// The floors of the default style, black and gold (a style without "fc").
constexpr uint32_t kRoomFill = 0xFAEEC8;

TEST_F(ProgramEndToEnd, OpenAPlanLogsInListsSearchesAndOpensAPlanUnderNextSteps)
{
    ListedPlanRun run;
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    StandIn& service = run.service;
    Child& program = run.program;
    const int width = run.width;
    const int height = run.height;
    const int buttonX = run.buttonX;
    const int openPlanY = run.openPlanY;

    // "Delete this plan", "Yes": the service deletes it and the start screen
    // comes back.
    const int finishedTop = (height - 365) / 2;
    const std::vector<Window> before = session.m_ProgramWindows();
    Click(session, width - 164, finishedTop + 315);
    ASSERT_TRUE(session.m_WaitForWindows(before.size() + 1, 10000))
        << session.m_SaveScreenshot("online-list-no-delete-question") << session.m_Diagnostics();
    Pause(500);
    for (const auto window : session.m_ProgramWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) {
            session.m_Run({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
            session.m_Run({"/usr/bin/xdotool", "key", "--clearmodifiers", "alt+y"});
        }
    ASSERT_TRUE(
        WaitFor([&] { return !service.m_State()->m_Extension<PlanListStore>().m_deleteRequests.empty(); }, 10000))
        << session.m_Diagnostics();
    EXPECT_EQ(service.m_State()->m_Extension<PlanListStore>().m_deleteRequests.front(), 501);
    ASSERT_TRUE(WaitFor([&] { return session.m_Pixel(buttonX, openPlanY) == kOpenPlanFill; }, 15000))
        << session.m_SaveScreenshot("online-list-no-start-screen-after-delete") << session.m_Diagnostics();
    {
        auto state = service.m_State();
        for (const FennlockPlan& plan : state->m_Extension<FennlockStore>().m_plans)
            EXPECT_NE(plan.m_planId, 501);
    }
    session.m_SaveScreenshot("online-list-deleted");
    EXPECT_TRUE(program.m_Running());
    program.m_Stop();
}

// From "Next Steps", "Get 2D" (its Enter key) opens the 2D options beside the
// plan's preview; their download button asks the service for the image
// request, the download dialog's "All floors on one image" asks where to
// save, and the image the render host made lands in the chosen file: a PNG
// of the plan's 2D format, the renderer's drawing of the plan.
TEST_F(ProgramEndToEnd, NextStepsGet2dDownloadsThePlanImageIntoTheChosenFile)
{
    ListedPlanRun run;
    run.service.m_State()->m_Extension<ImageExportStore>().m_sets[1] = {4321, "12 Fenn Lane"};
    // The plan's 2D format: a PNG of 900 by 640 pixels, every floor on it,
    // the whole plan fitted.
    run.m_planInfo = DefaultPlanInfo();
    run.m_planInfo["save2D"] = {{"AllFloors", true}, {"DPI", 96},   {"Width", kImageWidth}, {"Height", kImageHeight},
                                {"Format", "PNG"},   {"Cropped", 0}, {"StyleSettings", ""}};
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    const std::string chosen = session.m_Work() + "/my plan.png";
    const std::string bytes = run.m_SaveAllFloorsImage(chosen);
    ASSERT_GT(bytes.size(), 8U);
    // The file kept beside the screenshots, to be looked at.
    std::filesystem::copy_file(chosen, std::string(TARVEX_E2E_SCREENSHOT_DIR) + "/images-downloaded-file.png",
                               std::filesystem::copy_options::overwrite_existing);
    // The render host was asked for the format's image of every floor.
    {
        auto state = run.service.m_State();
        std::vector<std::string> details;
        for (const RenderJob& job : state->m_renderJobs)
            details.push_back(job.m_request.value("Details", std::string()));
        EXPECT_NE(std::find(details.begin(), details.end(), "900x640-all.png"), details.end())
            << nlohmann::json(details).dump();
    }
    ASSERT_EQ(bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)), 0) << bytes.substr(0, 16);
    // Written whole before it was read: the file does not grow afterwards.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(chosen) == bytes.size(); }, 5000));
    const Image image = DecodePng(chosen);
    ASSERT_EQ(image.width, kImageWidth);
    ASSERT_EQ(image.height, kImageHeight);
    // The background at the corners is white.
    for (auto [x, y] :
         {std::pair{0, 0}, {kImageWidth - 1, 0}, {0, kImageHeight - 1}, {kImageWidth - 1, kImageHeight - 1}})
        EXPECT_EQ(image.At(x, y), kWhite) << x << "," << y;
    // Across the middle row from the left: the background, the outer wall
    // as a dark band several pixels thick, then the first room's fill.
    const int middle = kImageHeight / 2;
    int wall = 0;
    while (wall < kImageWidth / 2 && !IsDark(image.At(wall, middle)))
        ++wall;
    ASSERT_GT(wall, 10) << "no wall left of the middle";
    ASSERT_LT(wall, kImageWidth / 2) << "no wall left of the middle";
    int band = 0;
    while (wall + band < kImageWidth && IsDark(image.At(wall + band, middle)))
        ++band;
    EXPECT_GE(band, 4);
    EXPECT_EQ(image.At(wall - 3, middle), kWhite);
    EXPECT_EQ(image.At(wall + band + 4, middle), kRoomFill);
    // Pixel for pixel the drawing the program's renderer makes of the plan
    // for that format.
    Tarvex::editor::PlanImageRequest request;
    request.m_width = kImageWidth;
    request.m_height = kImageHeight;
    request.m_format = 1;
    request.m_cropped = 0;
    std::string error;
    std::string planText;
    {
        auto state = run.service.m_State();
        planText = state->m_planTexts[501];
    }
    const std::string direct = PlanImageRendererGtk().m_RenderToBytes(planText, request, error);
    ASSERT_EQ(error, "");
    const std::string directPath = session.m_Work() + "/direct.png";
    std::ofstream(directPath, std::ios::binary) << direct;
    EXPECT_TRUE(DecodePng(directPath).pixels == image.pixels);
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

// From the 2D options, "Change Style..." opens the style dialog; its colour
// scheme page sends the scheme the user picks to the service and shows it
// chosen.
TEST_F(ProgramEndToEnd, NextStepsGet2dChangeStyleSendsThePickedColourScheme)
{
    ListedPlanRun run;
    ASSERT_NO_FATAL_FAILURE(run.m_OpenFirstListedPlanUnderNextSteps());
    ProgramSession& session = run.session;
    const int finishedTop = (run.height - 365) / 2;
    // "Get 2D", then the options' "Change Style...", then its "Colour
    // scheme..." link.
    Click(session, run.width - 250 + 8 + 4 + 20, finishedTop + 32 + 40);
    Pause(3000);
    Click(session, run.width - 183, finishedTop + 256);
    Pause(3000);
    session.m_SaveScreenshot("images-change-style");
    Click(session, run.width - 171, finishedTop + 148);
    Pause(2500);
    session.m_SaveScreenshot("images-colour-scheme");
    {
        auto state = run.service.m_State();
        ASSERT_TRUE(state->m_Extension<StyleStore>().m_setStyleRequests.empty());
    }

    // "Patchwork", the third scheme: the style goes to the service and the
    // patchwork page opens over the schemes.
    Click(session, run.width - 126, finishedTop + 198);
    ASSERT_TRUE(
        WaitFor([&] { return !run.service.m_State()->m_Extension<StyleStore>().m_setStyleRequests.empty(); }, 15000))
        << session.m_SaveScreenshot("images-no-set-style") << session.m_Diagnostics();
    {
        auto state = run.service.m_State();
        const auto& requests = state->m_Extension<StyleStore>().m_setStyleRequests;
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].first.value("Style", std::string()), "fc=6");
    }
    Pause(1500);
    session.m_SaveScreenshot("images-patchwork-page");
    // The patchwork page's close button: the schemes show Patchwork chosen.
    Click(session, run.width - 23, finishedTop + 12);
    Pause(2000);
    session.m_SaveScreenshot("images-patchwork-chosen");
    // The chosen scheme's button is drawn lighter than the others.
    const auto brightness = [](uint32_t pixel) {
        return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
    };
    const uint32_t patchwork = session.m_Pixel(run.width - 188, finishedTop + 198);
    const uint32_t blackAndWhite = session.m_Pixel(run.width - 188, finishedTop + 73);
    EXPECT_GT(brightness(patchwork), brightness(blackAndWhite) + 90)
        << std::hex << patchwork << " " << blackAndWhite;
    EXPECT_TRUE(run.program.m_Running());
    run.program.m_Stop();
}

} // namespace online_plan_list_end_to_end_test
} // namespace tarvex_e2e
