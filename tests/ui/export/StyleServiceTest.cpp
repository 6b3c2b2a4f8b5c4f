// The image previews against the stand-in service over real HTTP, on the
// headless editor: a style change sent with SetStyle and followed by the 2D
// preview, the 3D preview's request, a refused SetStyle and a failed image
// creation, and the local preview shown before the served one and never
// after it.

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

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/PlanImageRenderer.h"
#include "editor/SaveFormat.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"

namespace StyleServiceTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using Tarvex::editor::ui::ImagePreview;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;
using namespace tarvex_test::standin;

constexpr int32_t s_planId = 4711;
constexpr int32_t s_styleId = 31;

// Draws a PNG-headed file here; while held, each drawing waits for release.
class HeldRenderer : public PlanImageRenderer {
public:
    std::string m_Render(const std::string& /*planText*/, const PlanImageRequest& request,
                         const std::string& path) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        styles.push_back(request.m_style);
        released.wait(lock, [&] { return !held; });
        std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8) << "drawn here";
        ++drawn;
        released.notify_all();
        return "";
    }
    // The style text of each drawing asked for.
    std::vector<std::string> styles;
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    // Called by the test when the editor shows a drawing of this renderer.
    void Shown()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++shown;
        }
        released.notify_all();
    }
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    int drawn = 0;
    int shown = 0;
};

// The service's drawing of the plan: while told to, its n-th drawing waits
// until the editor has shown the local drawing n times (not merely until it
// was drawn: its result still has to reach the editor), so the local preview
// comes first however loaded the machine is.
class AfterLocalRenderer : public PlanImageRenderer {
public:
    explicit AfterLocalRenderer(std::shared_ptr<HeldRenderer> local) : m_local(std::move(local)) { }
    std::string m_Render(const std::string& /*planText*/, const PlanImageRequest& /*request*/,
                         const std::string& path) override
    {
        const int call = ++m_calls;
        if (waitForLocal) {
            std::unique_lock<std::mutex> lock(m_local->mutex);
            m_local->released.wait_for(lock, std::chrono::seconds(20), [&] { return m_local->shown >= call; });
        }
        std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8) << "served";
        return "";
    }
    std::atomic<bool> waitForLocal{false};

private:
    std::shared_ptr<HeldRenderer> m_local;
    std::atomic<int> m_calls{0};
};

class StyleServiceFixture : public ::testing::Test {
protected:
    StyleServiceFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RenderBaseUrl", service.m_BaseUrl(Host::Render, false));
        options.settings.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        editor = std::make_unique<HeadlessEditor>(options);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make).get();
        dialogs = Tarvex::editor::ui::InstallExport(*editor, renderer, nullptr);
        preview = Tarvex::editor::ui::FindImagePreview(*editor);
        {
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            editor->m_state->m_accountId = account.m_accountId;
            editor->m_state->m_tokenThirdId = account.m_thirdId;
        }
        editor->m_state->m_currentPlanId = s_planId;
        EXPECT_TRUE(editor->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        auto& settings = *editor->m_state->m_imageSettings;
        settings.m_save2D.m_currentCustomerAndStyleId = s_styleId;
        settings.m_save3D.m_currentCustomerAndStyleId = s_styleId;
        settings.m_disclaimer = "Not to scale";
        style = std::make_shared<CustomerAndStyleInfo>();
        style->m_id = s_styleId;
        editor->m_imageStyles.push_back(style);
    }
    ~StyleServiceFixture() override { renderer->Release(); }

    bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            editor->m_RunScheduledPasses();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        editor->m_RunScheduledPasses();
        return true;
    }
    // Until no request is waiting or in flight.
    bool WaitForRequests()
    {
        return WaitFor([&] {
            const auto& requests = client->m_GetApiRequests();
            // A result handed over by the transport's worker runs in the
            // pass it scheduled.
            return requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()
                   && !editor->m_IsPassScheduled();
        });
    }
    void Change(const std::string& key, const std::string& value, bool is3d = false)
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { preview->m_UpdateOneSetting(cycle, key, value, is3d, false); });
    }
    std::vector<nlohmann::json> RenderBodies()
    {
        std::vector<nlohmann::json> bodies;
        for (const RenderJob& job : service.m_State()->m_renderJobs)
            bodies.push_back(job.m_request);
        return bodies;
    }

    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    ApiClient* client = nullptr;
    std::shared_ptr<HeldRenderer> renderer = std::make_shared<HeldRenderer>();
    std::shared_ptr<Tarvex::editor::ui::ExportDialogs> dialogs;
    ImagePreview* preview = nullptr;
    std::shared_ptr<CustomerAndStyleInfo> style;
};

TEST_F(StyleServiceFixture, AChangeIsSentThenTheServedPreviewReplacesTheLocalOne)
{
    Change("fc", "7");
    ASSERT_TRUE(WaitFor([&] { return !preview->m_previewFile.empty() && !preview->m_IsPreviewLocal(); }));
    ASSERT_TRUE(WaitForRequests());
    {
        auto state = service.m_State();
        const StyleStore& store = state->m_Extension<StyleStore>();
        ASSERT_EQ(store.m_setStyleRequests.size(), 1U);
        const nlohmann::json& body = store.m_setStyleRequests[0].first;
        EXPECT_EQ(store.m_setStyleRequests[0].second, s_planId);
        EXPECT_EQ(body.at("Style"), "fc=7");
        EXPECT_EQ(body.at("AccountCustomerId"), s_styleId);
        EXPECT_EQ(body.at("Disclaimer"), "Not to scale");
        EXPECT_EQ(body.at("Is3d"), false);
        EXPECT_EQ(store.m_styles2d.at(s_planId), "fc=7");
    }
    const std::vector<nlohmann::json> bodies = RenderBodies();
    ASSERT_EQ(bodies.size(), 1U);
    EXPECT_EQ(bodies[0].at("PlanId"), s_planId);
    EXPECT_EQ(bodies[0].at("AccountCustomerId"), s_styleId);
    EXPECT_EQ(bodies[0].at("ApiKey"), "standin-app-key-7d1f");
    const std::string details = bodies[0].at("Details");
    EXPECT_NE(details.find("-all-preview.png"), std::string::npos) << details;
    EXPECT_EQ(details.find("-3d"), std::string::npos) << details;
    const auto& settings = *editor->m_state->m_imageSettings;
    EXPECT_EQ(settings.m_save2D.m_styleSettings, "fc=7");
    EXPECT_EQ(settings.m_setRequestId2d, 100);
    EXPECT_EQ(settings.m_setId, 1);
    EXPECT_FALSE(preview->m_loadingAnimation);
    EXPECT_TRUE(ImagePreview::m_IsPngFile(preview->m_previewFile));
    // The preview drawn here was drawn in the changed style.
    {
        std::lock_guard<std::mutex> lock(renderer->mutex);
        ASSERT_FALSE(renderer->styles.empty());
        EXPECT_EQ(renderer->styles.back(), "fc=7");
    }

    // The 3D preview is asked for with the 3D style and lands in the 3D
    // save format.
    editor->m_RunEvent([&](CurrentCycle& cycle) { preview->m_Request3dPreview(cycle, false); });
    ASSERT_TRUE(WaitForRequests());
    const std::vector<nlohmann::json> after = RenderBodies();
    ASSERT_EQ(after.size(), 2U);
    EXPECT_NE(after[1].at("Details").get<std::string>().find("-3d-all-preview.png"), std::string::npos);
    // The download ends on the transport's worker: its result runs in a
    // pass after the request has left the layer.
    EXPECT_TRUE(WaitFor([&] { return ImagePreview::m_IsPngFile(settings.m_save3D.m_previewImage); }));
}

TEST_F(StyleServiceFixture, TheLocalPreviewComesBeforeTheServedOneAndNeverAfterIt)
{
    struct Case {
        const char* name;
        // Whether the local drawing is held until the served image came.
        bool heldUntilServed;
    };
    const Case cases[] = {{"the local drawing finishes first", false}, {"the local drawing finishes last", true}};
    auto service2d = std::make_shared<AfterLocalRenderer>(renderer);
    {
        auto state = service.m_State();
        state->m_planImages = service2d;
        state->m_planTexts[s_planId] = "the plan as the service keeps it";
    }
    for (const Case& c : cases) {
        service2d->waitForLocal = !c.heldUntilServed;
        {
            std::lock_guard<std::mutex> lock(renderer->mutex);
            renderer->held = c.heldUntilServed;
        }
        const int drawnBefore = renderer->drawn;
        editor->m_RunEvent([&](CurrentCycle& cycle) { preview->m_RequestPreviews(cycle, false); });
        if (!c.heldUntilServed) {
            // Looked at when the local preview is first seen: the wait runs
            // one more pass after that, which may already take the served one.
            bool animatingWhenLocal = false;
            ASSERT_TRUE(WaitFor([&] {
                if (!preview->m_IsPreviewLocal())
                    return false;
                animatingWhenLocal = preview->m_loadingAnimation != nullptr;
                renderer->Shown();
                return true;
            })) << c.name;
            EXPECT_TRUE(animatingWhenLocal) << c.name;
        }
        ASSERT_TRUE(WaitFor([&] { return !preview->m_loadingAnimation; })) << c.name;
        ASSERT_TRUE(WaitForRequests()) << c.name;
        const std::string served = preview->m_previewFile;
        EXPECT_FALSE(preview->m_IsPreviewLocal()) << c.name;
        renderer->Release();
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard<std::mutex> lock(renderer->mutex);
            return renderer->drawn == drawnBefore + 1;
        })) << c.name;
        // The local result, queued after its drawing, has run by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        editor->m_RunScheduledPasses();
        EXPECT_EQ(preview->m_previewFile, served) << c.name;
        EXPECT_FALSE(preview->m_IsPreviewLocal()) << c.name;
    }
}

TEST_F(StyleServiceFixture, ARefusedChangeAsksForNoPreview)
{
    service.m_State()->m_Extension<StyleStore>().m_refusal = "This style cannot be changed";
    Change("fc", "6");
    ASSERT_TRUE(WaitForRequests());
    ASSERT_TRUE(WaitFor([&] { return service.m_State()->m_Extension<StyleStore>().m_setStyleRequests.size() == 1; }));
    EXPECT_TRUE(RenderBodies().empty());
    EXPECT_FALSE(preview->m_loadingAnimation);
    EXPECT_EQ(preview->m_GetLastRequest(), 0U);
    // As the service refused it, the change stays here only.
    EXPECT_EQ(editor->m_state->m_imageSettings->m_save2D.m_styleSettings, "fc=6");
}

TEST_F(StyleServiceFixture, AFailedCreationEndsTheShadeOnItsGuardAndKeepsTheLocalPreview)
{
    {
        auto state = service.m_State();
        state->m_appApiKey = "another-key";
    }
    editor->m_RunEvent([&](CurrentCycle& cycle) { preview->m_RequestPreviews(cycle, false); });
    ASSERT_TRUE(WaitForRequests());
    ASSERT_TRUE(WaitFor([&] { return preview->m_IsPreviewLocal(); }));
    // The creation's result never runs; the local image does not end a
    // shade that waits for the service.
    EXPECT_TRUE(preview->m_loadingAnimation);
    editor->m_AdvanceClock(ImagePreview::s_shadeGuardMs);
    EXPECT_FALSE(preview->m_loadingAnimation);
    EXPECT_TRUE(ImagePreview::m_IsPngFile(preview->m_previewFile));
}

} // namespace StyleServiceTest
