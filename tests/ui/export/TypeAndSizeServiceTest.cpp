// The type-and-size page against the stand-in service over HTTP: a change
// reaches the service with the user's token; a refused one, or one the
// service cannot take for this account, is undone in the plan.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/FramePreparation.h"
#include "editor/SaveFormat.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/ImageFormatRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace TypeAndSizeServiceTest {

using namespace Tarvex::editor;
using namespace tarvex_test::standin;

class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

class TypeAndSizeOverHttp : public ::testing::Test {
protected:
    TypeAndSizeOverHttp()
    {
        editor = std::make_unique<tarvex_test::HeadlessEditor>(tarvex_test::StandInEditorOptions(service, 1500));
        client = api::InstallApiClient(*editor, &api::ApiRequestsAsyncCpprest::m_Make);
        uiRoot = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(uiRoot);
        editor->m_SetExportServices(std::make_shared<ExportServices>());
        {
            auto state = service.m_State();
            Account& owner = state->m_AddAccount("surveyor@example.com", "secret");
            Account& other = state->m_AddAccount("other@example.com", "secret");
            // Plan 77 belongs to the user and 78 to someone else, so a test can provoke the
            // ownership refusal just by switching the current plan ID.
            state->m_Extension<PlanStore>().m_plans[77].m_accountId = owner.m_accountId;
            state->m_Extension<PlanStore>().m_plans[78].m_accountId = other.m_accountId;
            editor->m_state->m_accountId = owner.m_accountId;
            editor->m_state->m_tokenThirdId = owner.m_thirdId;
        }
        editor->m_state->m_currentPlanId = 77;
        Save2D& format = editor->m_state->m_imageSettings->m_save2D;
        // The starting format is set before the page is made. 1024 x 768 is wider than high and
        // corresponds to orientation button 1.
        format.m_format = 1;
        format.m_dpi = 96;
        format.m_width = 1024;
        format.m_height = 768;
        page = std::make_shared<ui::UIDlgTypeAndSize>(*editor, false);
        editor->m_RunEvent([&](CurrentCycle& cycle) { ui::CppUIDialog2::OpenNewDialog(page).RunAction(cycle); });
        Build();
    }
    void Build()
    {
        NoPreparation prepare;
        page->m_BuildUI(*editor, prepare, editor->m_GetClientRect(), nullptr, 0, 0, 0, 96);
    }
    // Clicks the orientation and waits for the service's answer.
    void Orientation(int32_t value)
    {
        const auto button = page->m_orientationSet->m_GetButton(value);
        ASSERT_TRUE(button);
        editor->m_RunEvent([&](CurrentCycle& cycle) { button->m_action->RunAction(cycle); });
        // The undo depends on the service's answer, so the format may only be checked once the
        // requests have finished.
        tarvex_test::WaitForRequests(*editor, *client);
        // Dismisses every alert a refusal may have raised, one after another, so that none is left
        // over the page for the next click.
        while (editor->m_ShownAlert())
            editor->m_AnswerAlert();
        // Lays the page out again so that the orientation buttons can be compared with the format
        // after a possible undo.
        Build();
    }
    SaveFormat& Format() { return editor->m_state->m_imageSettings->m_save2D; }
    // Counts only updates the service accepted; a refused one leaves the number unchanged.
    std::size_t Updates() { return service.m_State()->m_Extension<ImageFormatStore>().m_updates.size(); }

    StandIn service;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;
    std::shared_ptr<api::ApiClient> client;
    std::shared_ptr<ui::CQVRIfcUI> uiRoot;
    std::shared_ptr<ui::UIDlgTypeAndSize> page;
};

// Orientation 0 swaps the sides, so 1024 x 768 becomes 768 x 1024. The sizes travel as strings
// with a px unit, the plan ID as a number.
TEST_F(TypeAndSizeOverHttp, AnAcceptedChangeReachesTheService)
{
    Orientation(0);
    EXPECT_EQ(Format().m_width, 768);
    ASSERT_EQ(Updates(), 1u);
    const auto update = service.m_State()->m_Extension<ImageFormatStore>().m_updates[0];
    EXPECT_EQ(update.first, "/2d/UpdateImageFormat");
    EXPECT_EQ(update.second["Width"], "768px");
    EXPECT_EQ(update.second["Height"], "1024px");
    EXPECT_EQ(update.second["PlanId"], 77);
}

TEST_F(TypeAndSizeOverHttp, ARefusedChangeIsUndone)
{
    // A non-empty refusal text makes the service turn the change down; clearing it later leaves
    // plan ownership as the only ground for refusal.
    service.m_State()->m_Extension<ImageFormatStore>().m_refusal = "Not allowed";
    Orientation(0);
    EXPECT_EQ(Format().m_width, 1024);
    EXPECT_EQ(Format().m_height, 768);
    // The selected button has to go back along with the size, or page and plan would disagree.
    EXPECT_EQ(page->m_orientationSet->m_GetValue(), 1);
    // Another account's plan: the service answers 401.
    service.m_State()->m_Extension<ImageFormatStore>().m_refusal.clear();
    editor->m_state->m_currentPlanId = 78;
    // The earlier undo left button 1 selected, so button 2 is a real change and not a repeat of
    // the current choice.
    Orientation(2);
    EXPECT_EQ(Format().m_width, 1024);
    EXPECT_EQ(Format().m_height, 768);
    // Covers both attempts: neither the refused change nor the one for the other account's plan
    // was recorded.
    EXPECT_EQ(Updates(), 0u);
}

} // namespace TypeAndSizeServiceTest
