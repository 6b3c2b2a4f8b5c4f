// The image style dialogs in the program's window against the stand-in
// service: from the 2D options dialog, xdotool clicks on "Change Style...",
// "Colour scheme..." and "Patchwork" send the patchwork scheme with SetStyle,
// ask for a fresh preview and open the patchwork colours beside it; back on
// the colour scheme page, Patchwork is the highlighted scheme. Screenshots
// of each step are written beside the test program.

#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <iostream>

#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "editor/AppState.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "persistence/CustomerAndStyleInfo.h"
#include "strings/Strings.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RoomColourPages.h"
#include "ui/styles/UIDlg2dColourScheme.h"
#include "ui/styles/UIDlg2dStyle.h"

namespace ImageStyleWindowGtkTest {

using namespace tarvex_test::standin;
namespace ui = Tarvex::editor::ui;

constexpr int32_t s_planId = 321;
constexpr int32_t s_ownStyleId = 17;

class ImageStyleWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("ApiBaseUrl", m_service.m_BaseUrl(Host::Api, false));
        configuration.m_SetValue("RenderBaseUrl", m_service.m_BaseUrl(Host::Render, false));
        configuration.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        configuration.m_SetValue("RequestTimeoutCapMs", "30000");
    }

    std::string m_SaveScreenshot(const std::string& name) { return m_SaveViewPng("image-style-window-" + name); }

    ui::CppUIDialog2* Top()
    {
        ui::CQVRIfcUI* editorUi = ui::GetEditorUi(*m_view);
        return editorUi ? editorUi->m_GetDialogGroup().m_GetTop() : nullptr;
    }

    // Clicks the middle of the top dialog's element: a text (a link's
    // caption) or a named button.
    bool ClickOn(const std::string& textOrName)
    {
        ui::CppUIDialog2* top = Top();
        if (!top || !top->m_GetLayoutList())
            return false;
        ui::CppUIElement2* element = top->m_FindByName(textOrName);
        if (!element)
            element = top->m_root->m_FindText(textOrName);
        if (!element)
            return false;
        const CMRect rect = top->m_GetElementRect(element);
        if (rect.m_IsEmpty())
            return false;
        return m_ClickWithXdotool(CMPoint((rect.m_left + rect.m_right) / 2, (rect.m_top + rect.m_bottom) / 2));
    }

    bool WaitForTop(const std::string& name)
    {
        return tarvex_window_test::RunUntil(
            [&] {
                ui::CppUIDialog2* top = Top();
                return top && top->m_GetName() == name && top->m_GetLayoutList();
            },
            20000);
    }

    StandIn m_service;
};

TEST_F(ImageStyleWindow, ChangeStyleColourSchemePatchworkSendsTheSchemeAndRefreshesThePreview)
{
    {
        auto state = m_service.m_State();
        const Account& account = state->m_AddAccount("surveyor@example.com", "secret");
        m_view->m_state->m_accountId = account.m_accountId;
        m_view->m_state->m_tokenThirdId = account.m_thirdId;
        state->m_planImages = std::make_shared<PlanImageRendererGtk>();
        state->m_planTexts[s_planId] = m_view->m_GetData()->m_SaveDataToText();
    }
    m_view->m_state->m_currentPlanId = s_planId;
    m_view->m_state->m_defaultStyleId = s_ownStyleId;
    auto& settings = *m_view->m_state->m_imageSettings;
    settings.m_save2D.m_currentCustomerAndStyleId = s_ownStyleId;
    settings.m_save2D.m_styleSettings = ";";
    auto own = std::make_shared<Tarvex::editor::CustomerAndStyleInfo>();
    own->m_id = s_ownStyleId;
    m_view->m_imageStyles.push_back(own);
    ui::ImagePreview* preview = ui::FindImagePreview(*m_view);
    ASSERT_NE(preview, nullptr);

    // Nothing in the program opens the 2D options dialog yet: the export
    // role is asked as the finished-plan dialog will ask it.
    m_view->m_GetEvents().m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) {
        m_view->m_GetExportServices().m_Open2dOptions(*m_view);
        m_view->m_GetExportServices().m_RequestPreviews(cycle, true);
    });
    ASSERT_TRUE(WaitForTop("UIDlg2dOptions"));
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return !preview->m_loadingAnimation; }, 40000));
    tarvex_window_test::RunFor(200);
    std::cout << "screenshot: " << m_SaveScreenshot("options") << "\n";

    // The link texts are the editor's own (the tests also run in German).
    const Tarvex::editor::Strings* strings = m_view->m_GetStrings();
    ASSERT_NE(strings, nullptr);
    ASSERT_TRUE(ClickOn(strings->m_ChangeStyle()));
    ASSERT_TRUE(WaitForTop("UIDlg2dStyle"));
    tarvex_window_test::RunFor(200);
    std::cout << "screenshot: " << m_SaveScreenshot("change-style") << "\n";

    ASSERT_TRUE(ClickOn(strings->m_ColourScheme2()));
    ASSERT_TRUE(WaitForTop("UIDlg2dColourScheme"));
    tarvex_window_test::RunFor(200);
    std::cout << "screenshot: " << m_SaveScreenshot("colour-scheme") << "\n";

    const uint64_t requestBefore = preview->m_GetLastRequest();
    ASSERT_TRUE(ClickOn("fc=6"));
    ASSERT_TRUE(WaitForTop("UIDlgPatchworkSettings"));
    ASSERT_TRUE(tarvex_window_test::RunUntil(
        [&] { return preview->m_GetLastRequest() > requestBefore && !preview->m_loadingAnimation; }, 40000));
    tarvex_window_test::RunFor(300);
    std::cout << "screenshot: " << m_SaveScreenshot("patchwork") << "\n";
    {
        auto state = m_service.m_State();
        const StyleStore& store = state->m_Extension<StyleStore>();
        ASSERT_EQ(store.m_setStyleRequests.size(), 1U);
        EXPECT_EQ(store.m_setStyleRequests[0].first.at("Style"), "fc=6");
        EXPECT_EQ(store.m_setStyleRequests[0].first.at("AccountCustomerId"), s_ownStyleId);
    }
    EXPECT_EQ(settings.m_save2D.m_styleSettings, "fc=6");

    // The patchwork page closed, the colour scheme page shows Patchwork
    // highlighted.
    ASSERT_TRUE(ClickOn("close_light.png"));
    ASSERT_TRUE(WaitForTop("UIDlg2dColourScheme"));
    tarvex_window_test::RunFor(300);
    std::cout << "screenshot: " << m_SaveScreenshot("patchwork-chosen") << "\n";
    auto* patchwork = dynamic_cast<ui::CppUIButton*>(Top()->m_FindByName("fc=6"));
    ASSERT_NE(patchwork, nullptr);
    EXPECT_EQ(patchwork->m_look.m_frameColour, Top()->m_ownStyle.m_selectedButtons.m_look.m_frameColour);
    const CMRect rect = Top()->m_GetElementRect(patchwork);
    EXPECT_EQ(m_ScreenColour(CMPoint(rect.m_left + 4, rect.m_top + rect.m_Height() / 2)) & 0xFFFFFFu,
              static_cast<uint32_t>(Top()->m_ownStyle.m_selectedButtons.m_look.m_fillColour));
}

} // namespace ImageStyleWindowGtkTest
