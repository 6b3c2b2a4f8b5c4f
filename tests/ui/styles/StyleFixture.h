#pragma once

// The style dialogs' fixture: a headless editor with stand-in platform
// controls, the request layer against the stand-in service, the export and
// styles roles, an account with its own default style, two saved styles and
// a customer, the same list at the service, and the user's gestures (pick in
// the style drop-down, press an enabled button, wait for the requests).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/CustomerRoutes.h"
#include "tests/support/standin/Render3dRoutes.h"
#include "tests/support/standin/SavedStyleRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/support/standin/StyleRoutes.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/styles/StyleDialogs.h"
#include "ui/styles/UIDlg2dStyle.h"

namespace style_fixture {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;

class AlertEditor : public tarvex_test::HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_ShowProblemMessage(const std::string& text) override { alerts.push_back(text); }
    std::vector<std::string> alerts;
};

inline std::shared_ptr<CustomerAndStyleInfo> Entry(int32_t id, const std::string& email, const std::string& name)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_email = email;
    entry->m_name = name;
    return entry;
}

constexpr int32_t kOwnId = 10;

class StyleFixture : public ::testing::Test {
protected:
    // The cap of every request's time-out, in ms.
    explicit StyleFixture(const char* timeoutCapMs = "3000")
    {
        tarvex_test::HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RenderBaseUrl", service.m_BaseUrl(Host::Render, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", timeoutCapMs);
        options.settings.m_SetValue("AppApiKey", service.m_State()->m_appApiKey);
        options.settings.m_SetValue("ThreeDStatusKey", service.m_State()->m_Extension<Render3dStore>().m_statusKey);
        editor = std::make_unique<AlertEditor>(options);
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        exportRole = ui::InstallExport(*editor, nullptr, nullptr);
        ui::InstallStyles(*editor);
        account = service.m_State()->m_AddAccount("surveyor@example.com", "one-secret");
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_currentPlanId = 321;
        editor->m_state->m_defaultStyleId = kOwnId;
        EXPECT_TRUE(editor->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        SetStyles({{kOwnId, "", ""}, {11, "zed@example.com", "Zed"}, {12, "", "Blue"}, {13, "", "Red"}});
        Images().m_save2D.m_currentCustomerAndStyleId = kOwnId;
    }
    ~StyleFixture() override { Dialogs().m_CloseAllDialogs(); }

    struct Row {
        int32_t id;
        const char* email;
        const char* name;
    };
    // The same list in the program and at the service.
    void SetStyles(const std::vector<Row>& rows)
    {
        editor->m_imageStyles.clear();
        nlohmann::json list = nlohmann::json::array();
        for (const Row& row : rows) {
            editor->m_imageStyles.push_back(Entry(row.id, row.email, row.name));
            list.push_back({{"nID", row.id}, {"strEmail", row.email}, {"strName", row.name}});
        }
        service.m_State()->m_Extension<AccountInfoStore>().m_customers[account.m_accountId] = list;
    }

    ui::CUIGroupDialogs& Dialogs() { return ui->m_GetDialogGroup(); }
    ui::CppUIDialog2* Top() { return Dialogs().m_GetTop(); }
    template <typename Dialog> Dialog* TopAs() { return dynamic_cast<Dialog*>(Top()); }
    PlanImageSettings& Images() { return *editor->m_state->m_imageSettings; }
    std::string& Style2d() { return Images().m_save2D.m_styleSettings; }

    // Opens "Change Style" through the styles role and lays it out.
    ui::UIDlg2dStyle* OpenStyleDialog()
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { editor->m_GetStyleServices().m_Open2dStyleDialog(cycle.m_GetApp()); });
        auto* dialog = TopAs<ui::UIDlg2dStyle>();
        if (dialog)
            dialog->m_Layout(*editor);
        return dialog;
    }

    static tarvex_test::StandInDropDown* DropDown(ui::UIDlg2dStyle& dialog)
    {
        return dialog.m_dropDown ? dynamic_cast<tarvex_test::StandInDropDown*>(dialog.m_dropDown->m_control.get())
                                 : nullptr;
    }
    // The user picks an item of the top style dialog's drop-down.
    void Pick(const std::string& text)
    {
        auto* dialog = TopAs<ui::UIDlg2dStyle>();
        ASSERT_NE(dialog, nullptr);
        tarvex_test::StandInDropDown* list = DropDown(*dialog);
        ASSERT_NE(list, nullptr);
        list->m_SetText(text);
        ASSERT_EQ(list->m_GetText(), text);
        editor->m_RunEvent([&](CurrentCycle& cycle) { list->m_OnChanged(cycle, text); });
        WaitForRequests();
    }
    // A button as the user presses it: only while its action is enabled.
    void Press(const std::shared_ptr<CAction>& action)
    {
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->IsEnabled());
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }
    // The action of the named element of the top dialog.
    std::shared_ptr<CAction> ActionOf(const std::string& name)
    {
        auto* element = Top() ? Top()->m_FindByName(name) : nullptr;
        auto* clickable = dynamic_cast<ui::CppUIClickableElement2*>(element);
        return clickable ? clickable->m_action : nullptr;
    }
    // Whether the named button of the top dialog is drawn in its selected
    // look (told by its frame: some buttons have a fill of their own).
    bool Selected(const std::string& name)
    {
        auto* button = dynamic_cast<ui::CppUIButton*>(Top() ? Top()->m_FindByName(name) : nullptr);
        EXPECT_NE(button, nullptr) << name;
        return button && button->m_look.m_frameColour == Top()->m_ownStyle.m_selectedButtons.m_look.m_frameColour;
    }

    void WaitForRequests()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            editor->m_RunScheduledPasses();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            const auto& requests = client->m_GetApiRequests();
            if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()) {
                editor->m_RunScheduledPasses();
                return;
            }
        }
        ADD_FAILURE() << "requests still running";
    }

    std::vector<nlohmann::json> CustomerBodies(const std::string& route)
    {
        return service.m_State()->m_Extension<CustomerStore>().m_bodies[route];
    }
    std::vector<nlohmann::json> SavedStyleBodies(const std::string& route)
    {
        return service.m_State()->m_Extension<SavedStyleStore>().m_bodies[route];
    }
    // The "Style" texts the service was sent with SetStyle.
    std::vector<std::string> SentStyles()
    {
        std::vector<std::string> styles;
        for (const auto& [body, plan] : service.m_State()->m_Extension<StyleStore>().m_setStyleRequests)
            styles.push_back(body.value("Style", std::string()));
        return styles;
    }
    std::vector<int32_t> ListIds()
    {
        std::vector<int32_t> ids;
        for (const auto& entry : editor->m_imageStyles)
            ids.push_back(entry->m_id);
        return ids;
    }

    StandIn service;
    std::unique_ptr<AlertEditor> editor;
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::ExportDialogs> exportRole;
    Account account;
};

} // namespace style_fixture
