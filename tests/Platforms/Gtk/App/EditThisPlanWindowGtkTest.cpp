// The edit-this-plan panel in the program's window: a click on "Edit this
// plan" downloads the plan from the stand-in service and opens it for
// editing in place of the finished plan.

#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

#include "api/AccessToken.h"
#include "api/cloud/UIEditThisPlan.h"
#include "editor/AppState.h"
#include "model/CQVRData.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"

namespace EditThisPlanWindowGtkTest {

using namespace tarvex_test::standin;

// Runs the editor against a service held by the fixture and follows one plan from the download to
// the open document. m_Configure points the editor at that service during the base SetUp, before
// the view is made. The test then stores an account and a plan, gives the editor's state the
// matching ids and token, and clicks the panel's first button. The new plan GUID shows that the
// plan was replaced, and the service's request list shows what was asked for.
class EditThisPlanWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("ApiBaseUrl", m_service.m_BaseUrl(Host::Api, false));
        configuration.m_SetValue("RenderBaseUrl", m_service.m_BaseUrl(Host::Render, false));
        configuration.m_SetValue("AppApiKey", "standin-app-key-7d1f");
        configuration.m_SetValue("RequestTimeoutCapMs", "3000");
    }

    // Constructed before SetUp asks for its addresses and destroyed after TearDown has released
    // the view.
    StandIn m_service;
};

TEST_F(EditThisPlanWindow, EditThisPlanReopensThePlanFromTheService)
{
    int32_t accountId = 0;
    int32_t thirdId = 0;
    {
        // The ids are copied out of this block because account is a reference into the service's
        // state.
        auto state = m_service.m_State();
        const Account& account = state->m_AddAccount("surveyor@example.com", "secret");
        accountId = account.m_accountId;
        thirdId = account.m_thirdId;
        nlohmann::json plan = tarvex_test::TwoRoomPlanWithStairsJson();
        // The mark by which the wait after the click recognises the downloaded plan.
        plan["planGUID"] = "0a1b2c3d-0000-4000-8000-0000000000aa";
        state->m_Extension<PlanStore>().m_plans[61] = StoredPlan{accountId, plan.dump(), true, nullptr};
    }
    // These must agree with what was stored above: the same two ids in the state and in the token,
    // and 61 as the stored plan's key.
    m_view->m_state->m_accountId = accountId;
    m_view->m_state->m_tokenThirdId = thirdId;
    m_view->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
    m_view->m_state->m_currentPlanId = 61;
    m_view->m_GetData()->m_saved = true;

    Tarvex::editor::ui::CQVRIfcUI* ui = Tarvex::editor::ui::GetEditorUi(*m_view);
    ASSERT_NE(ui, nullptr);
    auto panel = std::make_shared<Tarvex::editor::ui::UIEditThisPlan>(*m_view, nullptr);
    ui->m_GetDialogGroup().m_OpenDialog(*m_view, panel);
    m_view->m_GetEvents().m_RunEvent();
    ASSERT_TRUE(tarvex_window_test::RunUntil([&] { return panel->m_GetLayoutList() != nullptr; }));
    tarvex_window_test::RunFor(200);

    // The first button is "Edit this plan".
    CMRect button;
    // Stops at the first button in layout order; when there is none, the rectangle stays as
    // constructed and the check below ends the test.
    for (const auto& entry : *panel->m_GetLayoutList())
        if (auto element = entry.element.lock(); dynamic_cast<Tarvex::editor::ui::CppUIButton*>(element.get())) {
            button = panel->m_GetElementRect(element.get());
            break;
        }
    ASSERT_FALSE(button.m_IsEmpty());
    // The button is drawn: its green fill, not the plan's white.
    const CMPoint inside(button.m_left + 4, button.m_top + 4);
    EXPECT_NE(m_ScreenColour(inside), 0xFFFFFFu);

    ASSERT_TRUE(m_ClickWithXdotool(CMPoint((button.m_left + button.m_right) / 2, (button.m_top + button.m_bottom) / 2)));
    ASSERT_TRUE(tarvex_window_test::RunUntil(
        [&] { return m_view->m_GetData()->m_planGUID == "0a1b2c3d-0000-4000-8000-0000000000aa"; }, 15000));
    tarvex_window_test::RunFor(300);
    EXPECT_EQ(m_view->m_GetData()->m_documentOpen, 1);
    EXPECT_EQ(m_view->m_state->m_currentPlanId, 61);
    // The download asked for the plan with the user's token, and "Retrieving
    // your plan..." has gone.
    const auto& requests = m_service.m_State()->m_Extension<PlanStore>().m_planDataRequests;
    // One click must lead to exactly one request, and the check also guards the index 0 below.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].first["PlanId"], 61);
    EXPECT_FALSE(ui->m_GetDialogGroup().m_Contains(Tarvex::editor::ui::kCentredMessageName));
}

} // namespace EditThisPlanWindowGtkTest
