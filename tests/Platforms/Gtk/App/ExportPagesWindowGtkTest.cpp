// The room-type colour page in the program's window, beside the 2D preview
// drawn here by the program's own painter, against the stand-in service: the
// page at the right-hand edge over the plan's preview, then a swatch clicked
// with xdotool, answered by a fake colour chooser, sends the new colour list
// with SetStyle and draws the preview again with the chosen colour in its
// request's colour table. Screenshots of both steps are written beside the
// test program.

#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <map>
#include <thread>

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "api/AccessToken.h"
#include "core/CRealRect.h"
#include "editor/AppState.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "model/CQVRData.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RoomColourPages.h"

namespace ExportPagesWindowGtkTest {

using namespace tarvex_test::standin;
using Tarvex::editor::ui::ImagePreview;

constexpr int32_t s_planId = 321;
constexpr int32_t s_styleId = 17;

// The program's painter, recording the colour tables it is asked with and
// counting the drawings it finished.
class RecordingRenderer : public PlanImageRendererGtk {
public:
    std::string m_Render(const std::string& planText, const Tarvex::editor::PlanImageRequest& request,
                         const std::string& path) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            colours.push_back(request.m_colours);
        }
        std::string error = PlanImageRendererGtk::m_Render(planText, request, path);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
        }
        changed.notify_all();
        return error;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::map<std::string, int32_t>> colours;
    size_t finished = 0;
};

// The service's painter: its n-th drawing waits until the program has
// finished its n-th local one, so the local preview comes first however
// loaded the machine is.
class AfterLocalRenderer : public PlanImageRendererGtk {
public:
    explicit AfterLocalRenderer(std::shared_ptr<RecordingRenderer> local) : m_local(std::move(local)) { }
    std::string m_Render(const std::string& planText, const Tarvex::editor::PlanImageRequest& request,
                         const std::string& path) override
    {
        const size_t call = ++m_calls;
        {
            std::unique_lock<std::mutex> lock(m_local->mutex);
            m_local->changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_local->finished >= call; });
        }
        return PlanImageRendererGtk::m_Render(planText, request, path);
    }

private:
    std::shared_ptr<RecordingRenderer> m_local;
    std::atomic<size_t> m_calls{0};
};

// Answers with its colour at once, as the system chooser's OK does.
class AnsweringChooser : public Tarvex::editor::ui::ColourChooser {
public:
    explicit AnsweringChooser(CQVRView& view) : m_view(&view) { }
    void m_ChooseColour(CQVRBaseApp_Edit& /*app*/, unsigned int colour,
                        std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> chosen) override
    {
        asked.push_back(colour);
        // After the click's event, in an event of its own.
        g_idle_add(
            [](gpointer data) -> gboolean {
                auto* call = static_cast<std::pair<AnsweringChooser*, decltype(chosen)>*>(data);
                const unsigned int given = call->first->answer;
                call->first->m_view->m_GetEvents().m_RunEvent(
                    [&](Tarvex::editor::CurrentCycle& cycle) { call->second(cycle, given); });
                delete call;
                return G_SOURCE_REMOVE;
            },
            new std::pair<AnsweringChooser*, decltype(chosen)>(this, std::move(chosen)));
    }
    CQVRView* m_view;
    unsigned int answer = 0x0000FF;
    std::vector<unsigned int> asked;
};

class ExportPagesWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("ApiBaseUrl", m_service.m_BaseUrl(Host::Api, false));
        configuration.m_SetValue("RenderBaseUrl", m_service.m_BaseUrl(Host::Render, false));
        configuration.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        configuration.m_SetValue("RequestTimeoutCapMs", "30000");
    }

    std::string m_SaveScreenshot(const std::string& name) { return m_SaveViewPng("export-pages-window-" + name); }

    // Pixels of the rectangle that are neither white nor the backdrop.
    int m_DrawnPixels(const CMRect& rect)
    {
        int drawn = 0;
        for (int32_t y = rect.m_top + 4; y < rect.m_bottom - 4; y += 6)
            for (int32_t x = rect.m_left + 4; x < rect.m_right - 4; x += 6) {
                const uint32_t colour = m_ScreenColour(CMPoint(x, y));
                if (colour != 0xFFFFFFu && colour != 0xC0C0C0u)
                    ++drawn;
            }
        return drawn;
    }

    StandIn m_service;
};

TEST_F(ExportPagesWindow, TheRoomTypePageBesideTheLocalPreviewAndASwatchChangingItsColour)
{
    const std::string planText = m_view->m_GetData()->m_SaveDataToText();
    auto renderer = std::make_shared<RecordingRenderer>();
    {
        auto state = m_service.m_State();
        const Account& account = state->m_AddAccount("surveyor@example.com", "secret");
        m_view->m_state->m_accountId = account.m_accountId;
        m_view->m_state->m_tokenThirdId = account.m_thirdId;
        state->m_planImages = std::make_shared<AfterLocalRenderer>(renderer);
        state->m_planTexts[s_planId] = planText;
    }
    m_view->m_state->m_currentPlanId = s_planId;
    auto& settings = *m_view->m_state->m_imageSettings;
    settings.m_save2D.m_currentCustomerAndStyleId = s_styleId;
    settings.m_save2D.m_styleSettings = "fc=7";
    auto style = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
    style->m_id = s_styleId;
    m_view->m_imageStyles.push_back(style);
    auto chooser = std::make_shared<AnsweringChooser>(*m_view);
    Tarvex::editor::ui::InstallExport(*m_view, renderer, chooser);
    ImagePreview* preview = Tarvex::editor::ui::FindImagePreview(*m_view);
    ASSERT_NE(preview, nullptr);

    Tarvex::editor::ui::CQVRIfcUI* ui = Tarvex::editor::ui::GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    auto page = std::make_shared<Tarvex::editor::ui::UIDlgByRoomTypeSettings>(*m_view);
    m_view->m_GetEvents().m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        ui->m_GetDialogGroup().m_OpenDialog(*m_view, page);
        m_view->m_GetExportServices().m_RequestPreviews(cycle, false);
    });
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return preview->m_IsPreviewLocal(); }, 40000));
    tarvex_window_test::RunFor(100);
    std::cout << "screenshot: " << m_SaveScreenshot("local") << "\n";
    ASSERT_NE(page->m_GetLayoutList(), nullptr);
    const CMRect pageRect = page->m_GetElementRect(page->m_root.get());
    EXPECT_EQ(pageRect.m_right, m_view->m_GetClientRect().m_right);
    // The preview's part left of the page.
    CMRect image = Tarvex::editor::ComputePreviewImageRect(m_view->m_GetClientRect(), settings.m_save2D, false)
                       .m_Round();
    image.m_right = std::min(image.m_right, pageRect.m_left);
    // The plan drawn in the preview, not a white or empty image.
    EXPECT_GT(m_DrawnPixels(image), 10);
    // Then the served one, of the same plan.
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return !preview->m_loadingAnimation; }, 40000));
    EXPECT_FALSE(preview->m_IsPreviewLocal());
    tarvex_window_test::RunFor(100);
    EXPECT_GT(m_DrawnPixels(image), 10);

    auto* swatch = dynamic_cast<Tarvex::editor::ui::CppUIButton*>(page->m_FindByName("receptions"));
    ASSERT_NE(swatch, nullptr);
    const CMRect swatchRect = page->m_GetElementRect(swatch);
    ASSERT_FALSE(swatchRect.m_IsEmpty());
    const size_t drawnBefore = renderer->colours.size();
    ASSERT_TRUE(m_ClickWithXdotool(
        CMPoint((swatchRect.m_left + swatchRect.m_right) / 2, (swatchRect.m_top + swatchRect.m_bottom) / 2)));
    ASSERT_TRUE(tarvex_window_test::RunUntil(
        [&] {
            std::lock_guard<std::mutex> lock(renderer->mutex);
            return renderer->colours.size() > drawnBefore;
        },
        40000));
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return !preview->m_loadingAnimation; }, 40000));
    tarvex_window_test::RunFor(300);
    std::cout << "screenshot: " << m_SaveScreenshot("changed") << "\n";
    ASSERT_EQ(chooser->asked.size(), 1U);
    EXPECT_EQ(chooser->asked[0], Tarvex::editor::DefaultRoomTypeColour(0));
    {
        std::lock_guard<std::mutex> lock(renderer->mutex);
        EXPECT_EQ(renderer->colours.back().at("room0"), 0x0000FF);
    }
    {
        auto state = m_service.m_State();
        const StyleStore& store = state->m_Extension<StyleStore>();
        ASSERT_EQ(store.m_setStyleRequests.size(), 1U);
        EXPECT_EQ(store.m_setStyleRequests[0].first.at("Style").get<std::string>().rfind("fc=7;rgc=FF0000,", 0), 0U);
    }
    EXPECT_EQ(Tarvex::editor::m_GetRoomTypeColour(settings.m_save2D.m_styleSettings, 0), 0x0000FFu);
    EXPECT_GT(m_DrawnPixels(image), 10);
    // The swatch shows the new colour once the page is built again (a red
    // under the button's light shading).
    const uint32_t shown = m_ScreenColour(
        CMPoint((swatchRect.m_left + swatchRect.m_right) / 2, (swatchRect.m_top + swatchRect.m_bottom) / 2));
    EXPECT_GT(shown >> 16, 0xE0u) << std::hex << shown;
    EXPECT_LT((shown >> 8) & 0xFF, 0x60u) << std::hex << shown;
}

} // namespace ExportPagesWindowGtkTest
