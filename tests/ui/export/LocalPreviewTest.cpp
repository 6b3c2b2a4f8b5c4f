// The 2D previews drawn here beside the service's: request numbers, a later
// request superseding an earlier local drawing, a served image always
// replacing a local one, shades that belong to their request with their
// guard timer, the colour table of the local request, and the worker that
// keeps only the latest waiting drawing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/PlanImageRenderer.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RenderRunner.h"

namespace LocalPreviewTest {

using Tarvex::editor::CurrentCycle;
using Tarvex::editor::PlanImageRenderer;
using Tarvex::editor::PlanImageRequest;
using Tarvex::editor::ui::ImagePreview;
using Tarvex::editor::ui::RenderRunner;
using tarvex_test::HeadlessEditor;

// The eight bytes are the PNG signature and the rest is plain text, so no viewer could decode it,
// yet the tests expect m_IsPngFile to accept a file holding it.
const std::string s_pngBytes = std::string("\x89PNG\r\n\x1A\n", 8) + "drawn here";

// Writes a PNG-headed file for every request and records what it was given.
class FakeRenderer : public PlanImageRenderer {
public:
    // An empty return means the file was written, and any other text is the error. The plan and
    // request are recorded before the failure check, so a failed drawing counts as asked for but
    // leaves no file.
    std::string m_Render(const std::string& planText, const PlanImageRequest& request, const std::string& path) override
    {
        // With ManualRunner the drawings run on the test's own thread, which is why the tests read
        // the vectors without this lock. A runner with its own thread would make those reads need
        // it.
        std::lock_guard<std::mutex> lock(mutex);
        plans.push_back(planText);
        requests.push_back(request);
        if (!failure.empty())
            return failure;
        std::ofstream(path, std::ios::binary) << s_pngBytes;
        return "";
    }
    std::mutex mutex;
    std::vector<std::string> plans;
    std::vector<PlanImageRequest> requests;
    // Empty lets drawings succeed. A test sets it between two drawings to make only the later one
    // fail.
    std::string failure;
};

// Keeps every job until the test runs it (so an old drawing can still
// finish after a later request, as a running one does).
class ManualRunner : public RenderRunner {
public:
    // Despite the name, nothing is replaced: jobs are appended, so on a new editor the job of
    // request n sits at index n - 1.
    void m_Replace(std::function<void()> job) override { jobs.push_back(std::move(job)); }
    std::vector<std::function<void()>> jobs;
};

class LocalPreviewFixture : public ::testing::Test {
protected:
    LocalPreviewFixture()
    {
        EXPECT_TRUE(editor.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        auto dialogs = Tarvex::editor::ui::InstallExport(editor, renderer, nullptr);
        // Has to come before the first request, so that every drawing lands in runner->jobs and
        // waits there for the test.
        dialogs->m_SetRenderRunner(runner);
        preview = Tarvex::editor::ui::FindImagePreview(editor);
    }

    // Gives back the number the request received, which Served needs to answer that particular
    // request.
    uint64_t Request()
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) { preview->m_RequestPreviews(cycle, false); });
        return preview->m_GetLastRequest();
    }
    // Runs the local drawing of the job (in request order) and its result.
    void FinishLocal(size_t job)
    {
        // The job draws at once, but its result reaches the preview only in a scheduled pass, so
        // both calls are needed. A job that was never queued makes at() throw, which fails the
        // test.
        runner->jobs.at(job)();
        editor.m_RunScheduledPasses();
    }
    std::string WritePng(const std::string& name)
    {
        // An ofstream does not create missing folders and would fail without a word, leaving the
        // test with a path to no file.
        CCommonFile::m_CreateFolder(editor.m_GetImagePreviewsFolder(), CCommonFile::NewFileMode::ownerOnly);
        const std::string path = CCommonFile::m_CombinePath(editor.m_GetImagePreviewsFolder(), name);
        std::ofstream(path, std::ios::binary) << s_pngBytes;
        return path;
    }
    // Plays the service's answer without any HTTP: the result action is built by hand with the
    // reply's file name and run inside an event, as the editor's own actions are.
    void Served(uint64_t request, const std::string& file, const std::string& error = {})
    {
        auto result = std::make_shared<ImagePreview::Request2dImageResult>(false, request);
        result->m_jsonReply = {{"filename", file}};
        result->m_errorText = error;
        editor.m_RunEvent([&](CurrentCycle& cycle) { result->RunAction(cycle); });
    }

    HeadlessEditor editor;
    std::shared_ptr<FakeRenderer> renderer = std::make_shared<FakeRenderer>();
    std::shared_ptr<ManualRunner> runner = std::make_shared<ManualRunner>();
    // Not owned here: it is looked up from the editor and must not be used after the editor is
    // gone.
    ImagePreview* preview = nullptr;
};

TEST_F(LocalPreviewFixture, TheOpenPlanIsDrawnAtThePreviewSizeWithTheStylesColours)
{
    editor.m_state->m_imageSettings->m_save2D.m_styleSettings = "fc=7;rgc=112233";
    const uint64_t first = Request();
    const uint64_t second = Request();
    EXPECT_EQ(second, first + 1);
    ASSERT_EQ(runner->jobs.size(), 2U);
    // Only the second job is run, so exactly one request reaches the renderer and it belongs to
    // the latest number.
    FinishLocal(1);
    ASSERT_EQ(renderer->requests.size(), 1U);
    const PlanImageRequest& asked = renderer->requests[0];
    // The expected size goes through the same layout function and rounding as the editor's client
    // area gives, so the test holds for whatever window size the headless editor has.
    const CMRect rect = Tarvex::editor::ComputePreviewImageRect(editor.m_GetClientRect(),
                                                                editor.m_state->m_imageSettings->m_save2D, false)
                            .m_Round();
    EXPECT_EQ(asked.m_width, rect.m_right - rect.m_left);
    EXPECT_EQ(asked.m_height, rect.m_bottom - rect.m_top);
    EXPECT_EQ(asked.m_format, 1);
    EXPECT_FALSE(asked.m_floor.has_value());
    // The style text is written red, green, blue, while the table keeps red in the lowest byte:
    // "112233" has to arrive as 0x332211.
    EXPECT_EQ(asked.m_colours.at("room0"), 0x332211);
    EXPECT_NE(renderer->plans[0].find("\"rooms\""), std::string::npos);
    EXPECT_TRUE(preview->m_IsPreviewLocal());
    EXPECT_TRUE(ImagePreview::m_IsPngFile(preview->m_previewFile));
    EXPECT_EQ(asked.m_logo, "");
}

// The logo uploaded in this session is drawn in the local preview while the
// plan has a logo; without one nothing is sent to the drawing.
TEST_F(LocalPreviewFixture, TheLogoUploadedIsDrawnInTheLocalPreview)
{
    auto& settings = *editor.m_state->m_imageSettings;
    settings.m_save2D.m_styleSettings = "lgt=1;lgp=5000";
    settings.m_logoImage = std::string("\x89PNG\r\n\x1a\n", 8) + "logo";
    settings.m_hasLogo = true;
    Request();
    // The logo bytes stay in m_logoImage and only the flag changes, so the empty logo of the
    // second request must come from the flag.
    settings.m_hasLogo = false;
    Request();
    ASSERT_EQ(runner->jobs.size(), 2U);
    // Both drawings run after the flag was cleared, yet the first must still carry the logo: the
    // settings are taken when the request is made, not when its job runs.
    FinishLocal(0);
    FinishLocal(1);
    ASSERT_EQ(renderer->requests.size(), 2U);
    EXPECT_EQ(renderer->requests[0].m_logo, settings.m_logoImage);
    EXPECT_EQ(renderer->requests[1].m_logo, "");
}

// Each case replays its steps on an editor of its own and then compares the image shown and the
// files left behind. The fixture lends only its renderer.
TEST_F(LocalPreviewFixture, LocalAndServedImagesByTheOrderTheyCome)
{
    struct Step {
        char kind;     // 'R' request, 'L' local drawing of that request, 'S' served image of that request
        // Numbers start at 1 on a new editor. An 'R' step checks that the request really received
        // this number, the other kinds use it to pick the job or the answer.
        uint64_t request;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // "local n", "served n" or "none" shown at the end.
        std::string shown;
    };
    // Two rules are combined. A served image beats a local one even when its request is older, so
    // R1 R2 L2 S1 ends on served 1. Among served images the request number decides, so R1 R2 S2 S1
    // stays on served 2.
    const Case cases[] = {
        {"a local image, then the served one replaces it", {{'R', 1}, {'L', 1}, {'S', 1}}, "served 1"},
        {"a local image after its served one is dropped", {{'R', 1}, {'S', 1}, {'L', 1}}, "served 1"},
        {"an earlier local drawing finishing after a later request is dropped",
         {{'R', 1}, {'R', 2}, {'L', 1}}, "none"},
        {"the later request's local image is shown", {{'R', 1}, {'R', 2}, {'L', 1}, {'L', 2}}, "local 2"},
        {"a served image of a later request keeps an earlier local one out",
         {{'R', 1}, {'R', 2}, {'S', 2}, {'L', 2}}, "served 2"},
        {"an earlier served image after a later local one replaces it",
         {{'R', 1}, {'R', 2}, {'L', 2}, {'S', 1}}, "served 1"},
        {"an earlier served image after a later served one is not taken",
         {{'R', 1}, {'R', 2}, {'S', 2}, {'S', 1}}, "served 2"},
    };
    for (const Case& c : cases) {
        // Restarts the numbering and leaves no preview or drawing from the previous case, which
        // the expected numbers and the file count at the end depend on.
        HeadlessEditor fresh;
        ASSERT_TRUE(fresh.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        auto freshRunner = std::make_shared<ManualRunner>();
        Tarvex::editor::ui::InstallExport(fresh, renderer, nullptr)->m_SetRenderRunner(freshRunner);
        ImagePreview& shown = *Tarvex::editor::ui::FindImagePreview(fresh);
        for (const Step& step : c.steps) {
            if (step.kind == 'R') {
                fresh.m_RunEvent([&](CurrentCycle& cycle) { shown.m_RequestPreviews(cycle, false); });
                EXPECT_EQ(shown.m_GetLastRequest(), step.request) << c.name;
            } else if (step.kind == 'L') {
                // Requests count from 1 and jobs from 0, so request 2 runs job 1.
                freshRunner->jobs.at(step.request - 1)();
                fresh.m_RunScheduledPasses();
            } else {
                CCommonFile::m_CreateFolder(fresh.m_GetImagePreviewsFolder(), CCommonFile::NewFileMode::ownerOnly);
                // The request number is put into the file name so that the check after the steps
                // can read back which answer is shown.
                const std::string file = CCommonFile::m_CombinePath(fresh.m_GetImagePreviewsFolder(),
                                                                    "served" + std::to_string(step.request) + ".PNG");
                std::ofstream(file, std::ios::binary) << s_pngBytes;
                auto result = std::make_shared<ImagePreview::Request2dImageResult>(false, step.request);
                result->m_jsonReply = {{"filename", file}};
                fresh.m_RunEvent([&](CurrentCycle& cycle) { result->RunAction(cycle); });
            }
        }
        std::string now = "none";
        if (!shown.m_previewFile.empty()) {
            if (shown.m_IsPreviewLocal()) {
                // The local drawing of the latest request is the only one kept.
                now = "local " + std::to_string(shown.m_GetLastRequest());
            } else {
                // Takes the part from the last "served" on, so folder names cannot disturb it. For
                // "served2.PNG", 11 characters long, substr(6, 1) drops the six of "served" and
                // the four of ".PNG" and leaves "2".
                const std::string name = shown.m_previewFile.substr(shown.m_previewFile.rfind("served"));
                now = "served " + name.substr(6, name.size() - 10);
            }
        }
        EXPECT_EQ(now, c.shown) << c.name;
        // Local drawings dropped or replaced leave no file behind.
        size_t pngs = 0;
        // Files written by the 'S' steps are skipped, so what is counted comes from local
        // drawings: one while such a drawing is shown, otherwise none.
        for (const std::string& name : CCommonFile::m_ListFolder(fresh.m_GetImagePreviewsFolder(), "*.*"))
            pngs += name.find("served") == std::string::npos ? 1 : 0;
        EXPECT_EQ(pngs, shown.m_IsPreviewLocal() ? 1U : 0U) << c.name;
    }
}

TEST_F(LocalPreviewFixture, AFailedLocalDrawingKeepsThePreviousPreview)
{
    Request();
    FinishLocal(0);
    const std::string first = preview->m_previewFile;
    ASSERT_FALSE(first.empty());
    // Set after the first drawing succeeded, so there is a previous preview to keep. Neither the
    // new request nor its failed result may clear m_previewFile.
    renderer->failure = "the plan could not be read";
    Request();
    FinishLocal(1);
    EXPECT_EQ(preview->m_previewFile, first);
}

TEST_F(LocalPreviewFixture, WithoutARendererNothingIsDrawnHere)
{
    HeadlessEditor plain;
    ASSERT_TRUE(plain.m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
    auto plainRunner = std::make_shared<ManualRunner>();
    // The runner is installed all the same, so an empty job list shows that the missing renderer
    // stops the drawing, while the request still starts the animation.
    Tarvex::editor::ui::InstallExport(plain, nullptr, nullptr)->m_SetRenderRunner(plainRunner);
    ImagePreview& shown = *Tarvex::editor::ui::FindImagePreview(plain);
    plain.m_RunEvent([&](CurrentCycle& cycle) { shown.m_RequestPreviews(cycle, false); });
    EXPECT_TRUE(plainRunner->jobs.empty());
    EXPECT_TRUE(shown.m_loadingAnimation);
}

// No local drawing is finished here, because that would end the shade before its guard could.
TEST_F(LocalPreviewFixture, AShadeBelongsToItsRequestAndItsGuardEndsIt)
{
    editor.m_SetClock(1000);
    const uint64_t first = Request();
    editor.m_AdvanceClock(10000);
    const uint64_t second = Request();
    // The first request's result and guard leave the second's shade.
    Served(first, WritePng("first.PNG"));
    EXPECT_TRUE(preview->m_loadingAnimation);
    // The requests were made at 1000 and 11000. This brings the clock to 1000 plus the guard time,
    // when the first guard is due, and the shade must survive it. The next steps reach one
    // millisecond before the second guard, then the guard itself.
    editor.m_AdvanceClock(ImagePreview::s_shadeGuardMs - 10000);
    EXPECT_TRUE(preview->m_loadingAnimation);
    editor.m_AdvanceClock(10000 - 1);
    EXPECT_TRUE(preview->m_loadingAnimation);
    editor.m_AdvanceClock(1);
    EXPECT_FALSE(preview->m_loadingAnimation);
    // A later request still replaces an ended shade.
    EXPECT_GT(Request(), second);
    EXPECT_TRUE(preview->m_loadingAnimation);
}

TEST_F(LocalPreviewFixture, WithNothingAskedOfTheServiceTheLocalImageEndsTheShade)
{
    Request();
    ASSERT_TRUE(preview->m_loadingAnimation);
    FinishLocal(0);
    // When the service has been asked as well, the local image leaves the shade standing, as
    // StyleServiceTest checks. Here nothing further is awaited, so the drawing ends it.
    EXPECT_FALSE(preview->m_loadingAnimation);
}

TEST(LocalPreviewRequest, TheColourTableFollowsTheScheme)
{
    using Tarvex::editor::m_GetPatchworkColour;
    using Tarvex::editor::m_GetRoomTypeColour;
    struct Case {
        const char* style;
        // Whether the table is to hold a "room" key for each index. The patchwork flag then
        // selects the function giving the expected colours, and matters only when this one is
        // true.
        bool rooms;
        bool patchwork;
    };
    const Case cases[] = {
        {";", false, false},
        {"cwf=ff0000;fc=8;iwc=00ff00", false, false},
        {"fc=7", true, false},
        {"fc=7;rgc=010203,,a0b0c0", true, false},
        {"fc=6", true, true},
        {"fc=6;rgc=ffffff", true, true},
    };
    for (const Case& c : cases) {
        const PlanImageRequest request = ImagePreview::m_LocalPreviewRequest(c.style, 640, 480);
        EXPECT_EQ(request.m_width, 640) << c.style;
        EXPECT_EQ(request.m_height, 480) << c.style;
        EXPECT_EQ(request.m_preview, 1) << c.style;
        // The whole style goes to the renderer, which draws every key of it.
        EXPECT_EQ(request.m_style, c.style);
        EXPECT_EQ(static_cast<unsigned int>(request.m_colours.at("wallFill")), Tarvex::editor::m_GetWallFillColour(c.style))
            << c.style;
        EXPECT_EQ(static_cast<unsigned int>(request.m_colours.at("itemFill")), Tarvex::editor::m_GetItemFillColour(c.style))
            << c.style;
        for (size_t index = 0; index < Tarvex::editor::s_roomColourCount; ++index) {
            const std::string key = "room" + std::to_string(index);
            // Stops before at() could throw on a missing key. The table has to be complete or
            // absent: "rgc=010203,,a0b0c0" fills only two places, yet every index needs an entry.
            ASSERT_EQ(request.m_colours.count(key), c.rooms ? 1U : 0U) << c.style << " " << key;
            if (c.rooms) {
                const unsigned int expected
                    = c.patchwork ? m_GetPatchworkColour(c.style, index) : m_GetRoomTypeColour(c.style, index);
                EXPECT_EQ(static_cast<unsigned int>(request.m_colours.at(key)), expected) << c.style << " " << key;
            }
        }
    }
}

TEST(ThreadRenderRunner, AJobWaitingBehindARunningOneIsReplacedByTheLatest)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStarted = false;
    bool release = false;
    std::vector<int> ran;
    {
        // This scope ends the runner before the final check reads ran without the lock, and while
        // the mutex and condition its jobs refer to still exist.
        Tarvex::editor::ui::ThreadRenderRunner runner;
        runner.m_Replace([&] {
            std::unique_lock<std::mutex> lock(mutex);
            firstStarted = true;
            changed.notify_all();
            // Waiting gives up the mutex, so the test can queue more jobs and set release while
            // this job still counts as running.
            changed.wait(lock, [&] { return release; });
            ran.push_back(1);
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Without this wait the first job might still be queued when the next arrives, and
            // would then be replaced itself. The time limit turns a worker that never starts into
            // a failure instead of a hang.
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return firstStarted; }));
        }
        runner.m_Replace([&] { std::lock_guard<std::mutex> lock(mutex); ran.push_back(2); });
        // Queued while the first job is still held, so it takes the place of the job adding 2,
        // which must never run.
        runner.m_Replace([&] {
            std::lock_guard<std::mutex> lock(mutex);
            ran.push_back(3);
            changed.notify_all();
        });
        {
            // Set only after both later jobs were queued, and under the mutex, so the waiting job
            // cannot miss the change between testing release and going to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        changed.notify_all();
        std::unique_lock<std::mutex> lock(mutex);
        // Two entries are enough to go on whichever jobs made them. Had the replaced job run, its
        // 2 would show up in the comparison below.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return ran.size() == 2; }));
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

} // namespace LocalPreviewTest
