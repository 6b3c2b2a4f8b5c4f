// The finished-plan dialog "Next Steps" and its actions, on the headless
// editor against the stand-in service: its rows, when it rebuilds, the
// toolbars it swaps and gives back; copying the plan into a new one,
// deleting it on the service, transferring it, Get 2D and Get 3D.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/FramePreparation.h"
#include "editor/IntegrationCall.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/PlanListRoutes.h"
#include "tests/support/standin/ServiceState.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIDlgCenteredMessage.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/account/UIDlgLogin2.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/dialogs/UIDlgFinished.h"
#include "ui/toolbars/UILinks.h"

namespace FinishedDialogTest {

using nlohmann::json;
using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using Tarvex::editor::ui::UIDlgFinished;
using tarvex_test::HeadlessEditor;
using namespace tarvex_test::standin;

// Runs the actions of the finished-plan dialog on an editor whose open plan the service also
// knows, as number 101. The results show in the names on the dialog stack, in the editor's plan
// and ids, and in the plans and delete requests the service holds. The fixture logs in by writing
// account id, token and e-mail into the editor, so no log-in request is involved. Actions go
// through a helper that also waits for their requests, while the copy's delay is stepped with the
// editor's clock. Calls to the export role are logged here instead of being carried out.
class RecordingExport : public ExportServices {
public:
    void m_Open2dOptions(CQVRBaseApp_Edit& /*editor*/) override { log.push_back("2d options"); }
    void m_Request3dPreview(CurrentCycle& /*cycle*/, bool /*lowered*/) override { log.push_back("3d preview"); }
    std::vector<std::string> log;
};

// A partner call in progress with a name to show. The messages for copying and deleting quote that
// name, which is how the tests recognize them.
class AppCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return true; }
    std::string m_GetCallingAppName() const override { return "Surveyor"; }
};

class FinishedFixture : public ::testing::Test {
protected:
    // Builds from the outside in: the service, already there as the first member, gives the editor
    // its options; the UI object comes before the dialogs installed on it; and the account exists
    // before its ids are copied into the editor's state.
    FinishedFixture()
    {
        editor = std::make_unique<HeadlessEditor>(tarvex_test::StandInEditorOptions(service, 3000));
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor->m_SetUiServices(ui);
        dialogs = Tarvex::editor::ui::InstallDialogs(*editor);
        exports = std::make_shared<RecordingExport>();
        editor->m_SetExportServices(exports);
        {
            // The state and the account reference stay within this block. What the fixture needs
            // later is copied out as two plain ids.
            auto state = service.m_State();
            Account& account = state->m_AddAccount("surveyor@example.com", "secret");
            accountId = account.m_accountId;
            thirdId = account.m_thirdId;
            // The plan the tests delete and look up. Its number has to agree with the current plan
            // id set at the end of the constructor.
            state->m_Extension<FennlockStore>().m_plans.push_back(
                {accountId, 101, "1 High Street", "AB1", "20240305120000", "20240306120000", "0", 0});
        }
        // Being logged in is spread over several fields, and the actions look at different ones: a
        // copy treats account id 0 as logged out, Get 3D an empty e-mail. So all are set here, and
        // a test clears the one it needs.
        editor->m_state->m_accountId = accountId;
        editor->m_state->m_tokenThirdId = thirdId;
        editor->m_state->m_qirt = CreateQIRT(accountId, 0, thirdId);
        editor->m_email = "surveyor@example.com";
        json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["planGUID"] = s_guid;
        plan["address"] = "1 High Street";
        plan["postCode"] = "AB1";
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(editor->m_OpenFromString(plan.dump()));
        // Set after the plan is opened, so the tests start from 101 whatever opening does to the
        // id.
        editor->m_state->m_currentPlanId = 101;
    }
    // The dialogs are closed while the editor and the services they use are still alive.
    ~FinishedFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    void WaitForRequests() { tarvex_test::WaitForRequests(*editor, *client); }
    // Waits for requests after the action, but does not move the clock, so a step put off by a
    // delay is still to come when this returns.
    void Run(const std::shared_ptr<CAction>& action)
    {
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }
    // For results that need further passes of the editor after the reply has come in. False means
    // the condition was not met.
    bool WaitFor(const std::function<bool()>& done) { return tarvex_test::RunPassesUntil(*editor, done); }
    void OpenFinished()
    {
        editor->m_RunEvent([&](CurrentCycle&) { Tarvex::editor::ui::OpenFinishedDialog(*editor, nullptr); });
    }
    UIDlgFinished* Finished()
    {
        // Searches the whole stack instead of asking for the top, since the finished dialog opens
        // together with a second one.
        for (const auto& dialog : ui->m_GetDialogGroup().m_Dialogs)
            if (auto* finished = dynamic_cast<UIDlgFinished*>(dialog.get()))
                return finished;
        return nullptr;
    }
    // Passes the same size and scale at each call, so when a test builds repeatedly, a rebuild can
    // only come from something that changed in between.
    void Build(Tarvex::editor::ui::CppUIDialog2& dialog)
    {
        FramePreparer prepare;
        dialog.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), editor->m_GetTextMeasurer(), 0, 0, 0, 96);
    }
    std::vector<std::string> StackNames()
    {
        std::vector<std::string> names;
        for (const auto& dialog : ui->m_GetDialogGroup().m_Dialogs)
            names.push_back(dialog->m_GetName());
        return names;
    }
    // Returns a copy of the requests received, refused ones included, so it tells what was asked
    // and not what was removed.
    std::vector<int32_t> Deletes() { return service.m_State()->m_Extension<PlanListStore>().m_deleteRequests; }
    bool StandInHolds(int32_t planId)
    {
        for (const FennlockPlan& plan : service.m_State()->m_Extension<FennlockStore>().m_plans)
            if (plan.m_planId == planId)
                return true;
        return false;
    }

    static constexpr const char* s_guid = "0a1b2c3d-0000-4000-8000-000000000101";
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
    std::shared_ptr<Tarvex::editor::ui::LifeCycleDialogs> dialogs;
    std::shared_ptr<RecordingExport> exports;
    int32_t accountId = 0;
    int32_t thirdId = 0;
};

TEST_F(FinishedFixture, RowsImagesShortcutsAndTheirActions)
{
    OpenFinished();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgFinished", "UIEditThisPlan"}));
    UIDlgFinished* finished = Finished();
    ASSERT_NE(finished, nullptr);
    Build(*finished);
    EXPECT_EQ(finished->m_dim, 0);
    struct Row {
        const char* element;
        const char* shortcut;
        const char* image;
        const char* link;
    };
    // The order counts for the buttons, which are compared by index. Images and links are looked
    // up anywhere in the dialog.
    const Row rows[] = {
        {"get2d", "Enter", "get2d.png", "Get 2D"},
        {"get3d", "", "get3d.png", "Get 3D"},
        {"copy", "", "copy-32x32.png", "Copy this plan"},
        {"transfer", "", "transfer-32x20.png", "Transfer this plan"},
        {"delete", "", "delete-white-16x16.png", "Delete this plan"},
    };
    std::vector<Tarvex::editor::ui::CppUIButton*> buttons;
    std::vector<Tarvex::editor::ui::CppUIHyperlink2*> links;
    std::vector<std::string> images;
    std::vector<std::string> texts;
    for (const auto& entry : *finished->m_GetLayoutList()) {
        // The entry refers to its element weakly. If that element were gone the pointer would be
        // null, and the casts below would skip it.
        auto* element = entry.element.lock().get();
        // The row buttons (the title row's close button aside).
        if (auto* button = dynamic_cast<Tarvex::editor::ui::CppUIButton*>(element); button && !button->m_name.empty())
            buttons.push_back(button);
        if (auto* link = dynamic_cast<Tarvex::editor::ui::CppUIHyperlink2*>(element))
            links.push_back(link);
        if (auto* image = dynamic_cast<Tarvex::editor::ui::CppUIImage2*>(element))
            images.push_back(image->m_imageName);
        if (auto* text = dynamic_cast<Tarvex::editor::ui::CppUIText2*>(element))
            texts.push_back(text->m_text);
    }
    // Has to stop the test on a mismatch, because the loop indexes five buttons.
    ASSERT_EQ(buttons.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].element);
        EXPECT_EQ(buttons[i]->m_name, rows[i].element);
        EXPECT_EQ(buttons[i]->m_shortcut, rows[i].shortcut);
        EXPECT_NE(std::find(images.begin(), images.end(), rows[i].image), images.end());
        // The link of the row: the same action class, another instance.
        const auto link = std::find_if(links.begin(), links.end(), [&](auto* l) {
            return l->m_caption->m_text == rows[i].link;
        });
        ASSERT_NE(link, links.end());
        // Image button and link each have an action object of their own, so equality of the
        // pointers would be wrong here; the classes are compared instead.
        EXPECT_NE((*link)->m_action, buttons[i]->m_action);
        // typeid on a reference to a polymorphic object gives its run-time class, so the two
        // actions are compared by what they are, not as CAction.
        const CAction& linkAction = *(*link)->m_action;
        const CAction& buttonAction = *buttons[i]->m_action;
        EXPECT_EQ(std::type_index(typeid(linkAction)), std::type_index(typeid(buttonAction)));
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Next Steps"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Images, reports and more"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Move to another account"), texts.end());
    // Get 2D opens the export role's 2D options.
    Run(buttons[0]->m_action);
    // The export log shows that the button's action reaches the export role, and that it does so
    // once.
    EXPECT_EQ(exports->log, std::vector<std::string>{"2d options"});
}

TEST_F(FinishedFixture, RebuiltOnlyWhenTheViewOrTheCountsChange)
{
    OpenFinished();
    UIDlgFinished* finished = Finished();
    ASSERT_NE(finished, nullptr);
    Build(*finished);
    Build(*finished);
    // Two builds with the same view and the same counts create the content once; the second reuses
    // it.
    EXPECT_EQ(finished->m_builds, 1);
    // Raising this count is the only change, so the next build must renew the content and the one
    // after it must not: 1 becomes 2 and stays 2.
    ++editor->m_state->m_accountInfoVersion;
    Build(*finished);
    Build(*finished);
    EXPECT_EQ(finished->m_builds, 2);
    ++editor->m_state->m_planInfoVersion;
    Build(*finished);
    EXPECT_EQ(finished->m_builds, 3);
    FramePreparer prepare;
    // The counts are unchanged this time. The view of 900 by 700 differs from the editor's own,
    // and that alone takes the number from 3 to 4.
    finished->m_BuildUI(*editor, prepare, CMRect(0, 0, 900, 700), editor->m_GetTextMeasurer(), 0, 0, 0, 96);
    EXPECT_EQ(finished->m_builds, 4);
}

TEST_F(FinishedFixture, TheToolbarsAreSwappedAndGivenBackAnEmptySlotLeftAsItIs)
{
    Tarvex::editor::ui::CppUIStyle style;
    GetToolbarStyle(style);
    // Two toolbars of the test's own, kept as shared pointers, so that later checks can tell
    // whether the very same objects return and not just similar ones.
    auto top = std::make_shared<Tarvex::editor::ui::CppUIMain2>(*editor, "top", 0, 40, 1, 1, style);
    auto bottom = std::make_shared<Tarvex::editor::ui::CppUIMain2>(*editor, "bottom", 0, 44, 0, 2, style);
    editor->m_RunEvent([&](CurrentCycle&) {
        ui->m_SetTopToolbar(*editor, top);
        ui->m_SetBottomToolbar(*editor, bottom);
    });
    OpenFinished();
    // While the dialog is open the address bar and the log-in bar take the place of both toolbars.
    EXPECT_NE(dynamic_cast<Tarvex::editor::ui::UITopToolbarAddress*>(ui->m_GetTopToolbar().get()), nullptr);
    EXPECT_NE(dynamic_cast<Tarvex::editor::ui::UIBottomToolbarLogin*>(ui->m_GetBottomToolbar().get()), nullptr);
    Run(dialogs->m_MakeCloseFinishedDialog(*editor));
    EXPECT_TRUE(StackNames().empty());
    EXPECT_EQ(ui->m_GetTopToolbar(), top);
    EXPECT_EQ(ui->m_GetBottomToolbar(), bottom);

    // No top toolbar before: the address bar stays.
    editor->m_RunEvent([&](CurrentCycle&) { ui->m_SetTopToolbar(*editor, nullptr); });
    // The top slot is empty now, the bottom one still holds the test's toolbar. On closing, the
    // bottom is given back, but there is nothing to put at the top.
    OpenFinished();
    Run(dialogs->m_MakeCloseFinishedDialog(*editor));
    EXPECT_NE(dynamic_cast<Tarvex::editor::ui::UITopToolbarAddress*>(ui->m_GetTopToolbar().get()), nullptr);
    EXPECT_EQ(ui->m_GetBottomToolbar(), bottom);
}

TEST_F(FinishedFixture, CopyLoggedInMakesTheSameDrawingANewPlanWithOnlyTheAddressForm)
{
    // Counted before the copy, because the same editor holds the new plan afterwards and the old
    // one can no longer be asked.
    const std::size_t floors = editor->m_GetData()->m_floors.size();
    const std::size_t rooms = editor->m_GetData()->m_floors.at(0)->m_rooms.size();
    OpenFinished();
    // This is the first of two steps: it replaces the open dialogs with a message and leaves the
    // plan as it was.
    Run(std::make_shared<UIDlgFinished::CopyPlan>());
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgCenteredMessage"});
    EXPECT_EQ(editor->m_state->m_currentPlanId, 101);
    // The second step is due at 1000 on the editor's clock. At 999 the plan is still number 101;
    // one more and the copy is made.
    editor->m_AdvanceClock(999);
    EXPECT_EQ(editor->m_state->m_currentPlanId, 101);
    editor->m_AdvanceClock(1);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgAddress2"});
    // The copy has no number on the service yet, so saving it cannot overwrite plan 101.
    EXPECT_EQ(editor->m_state->m_currentPlanId, 0);
    const CQVRData& plan = *editor->m_GetData();
    // A new identifier, and not an empty one: the drawing is carried over, the identity and the
    // address are not.
    EXPECT_NE(plan.m_planGUID, s_guid);
    EXPECT_FALSE(plan.m_planGUID.empty());
    EXPECT_EQ(plan.m_address, "");
    EXPECT_EQ(plan.m_postCode, "");
    EXPECT_EQ(plan.m_floors.size(), floors);
    EXPECT_EQ(plan.m_floors.at(0)->m_rooms.size(), rooms);
    // The stored signature has to agree with a fresh calculation over the copied plan.
    EXPECT_EQ(plan.m_coreSignature, plan.m_CalcCoreSignature());
}

TEST_F(FinishedFixture, CopyLoggedOutAsksToLogInFirstAndACopyOfAClosedPlanDoesNothing)
{
    editor->m_settings.m_Set("lastemail", "last@example.test");
    // The e-mail without an account id counts as logged out.
    editor->m_state->m_accountId = 0;
    OpenFinished();
    Run(std::make_shared<UIDlgFinished::CopyPlan>());
    auto* login = dynamic_cast<Tarvex::editor::ui::UIDlgLogin2*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(login, nullptr);
    // The box is filled from the stored last e-mail, not from the editor's current one, which
    // differs here.
    EXPECT_EQ(login->m_emailText, "last@example.test");
    // The copy travels along as the log-in's follow-up, so the user need not ask for it again.
    EXPECT_NE(std::dynamic_pointer_cast<UIDlgFinished::CopyPlan>(login->m_followUp), nullptr);

    // The plan closed while "Copying..." showed.
    ui->m_GetDialogGroup().m_CloseAllDialogs();
    editor->m_ClosePlan();
    // Put back after closing, so that an unchanged 101 proves something: had the second step gone
    // on, the id would have become 0 as in the copy test.
    editor->m_state->m_currentPlanId = 101;
    // Runs the delayed second step directly, without the message or the clock.
    Run(std::make_shared<UIDlgFinished::CopyPlanOpenAddress>());
    EXPECT_EQ(editor->m_state->m_currentPlanId, 101);
    EXPECT_TRUE(StackNames().empty());
}

TEST_F(FinishedFixture, CopyDuringAPartnerCallOnlySaysSo)
{
    // In place before the dialog opens and the action runs; the name it returns is the one in the
    // expected text.
    editor->m_integrationCall = std::make_unique<AppCall>();
    OpenFinished();
    Run(std::make_shared<UIDlgFinished::CopyPlan>());
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "Sorry, but copying is not yet implemented\r\nfor Surveyor plans.");
    // The copy stops at the alert, so the dialogs stay, unlike the normal copy, which clears them
    // for its message.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgFinished", "UIEditThisPlan"}));
}

TEST_F(FinishedFixture, DeleteAsksAndOnlyYesReachesTheServiceThenTheStartScreen)
{
    OpenFinished();
    // No: nothing sent.
    Run(std::make_shared<UIDlgFinished::DeletePlan>());
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "Are you sure you want to delete this plan?");
    // The question is answered after the action has returned, so the request depends on this
    // answer and not on running the action.
    editor->m_AnswerAlert(false);
    WaitForRequests();
    EXPECT_TRUE(Deletes().empty());
    // Yes: deleted, and back to the start screen without the plan.
    Run(std::make_shared<UIDlgFinished::DeletePlan>());
    editor->m_AnswerAlert(true);
    WaitForRequests();
    // The start screen comes after the reply has been handled, which can take further passes, so
    // the test runs the editor until the stack has changed.
    ASSERT_TRUE(WaitFor([&] { return StackNames() == std::vector<std::string>{"UIDlgStart2"}; }));
    // One entry, though the action ran twice: the first was answered with No.
    EXPECT_EQ(Deletes(), std::vector<int32_t>{101});
    EXPECT_FALSE(StandInHolds(101));
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 0);
}

TEST_F(FinishedFixture, ARefusedDeleteKeepsThePlanAndTheDialogs)
{
    // Makes the service answer the delete with this reason instead of removing the plan.
    service.m_State()->m_Extension<PlanListStore>().m_deleteRefusal = "Plan is locked";
    OpenFinished();
    // The step behind the answer Yes, run directly, so no question comes first.
    Run(std::make_shared<UIDlgFinished::DeletePlanConfirmed>());
    // Dismisses whatever alerts are showing, be it none or several. Their text is not part of this
    // test.
    while (editor->m_ShownAlert())
        editor->m_AnswerAlert();
    WaitForRequests();
    // The request did arrive. The plan is kept because the service refused, not because the editor
    // held the request back.
    EXPECT_EQ(Deletes(), std::vector<int32_t>{101});
    EXPECT_TRUE(StandInHolds(101));
    EXPECT_NE(editor->m_GetData()->m_documentOpen, 0);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgFinished", "UIEditThisPlan"}));
}

TEST_F(FinishedFixture, DeletingAPartnerAppsPlanSendsNothingWhateverTheAnswer)
{
    editor->m_integrationCall = std::make_unique<AppCall>();
    OpenFinished();
    // The action runs anew for each answer, since answering uses up the alert. Neither answer may
    // lead to a request, because the plan has to be deleted in the partner's app.
    for (const bool yes : {true, false}) {
        Run(std::make_shared<UIDlgFinished::DeletePlan>());
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        EXPECT_EQ(editor->m_ShownAlert()->m_kind, 2);
        EXPECT_NE(editor->m_ShownAlert()->m_text.find("Please use your Surveyor app to"), std::string::npos);
        editor->m_AnswerAlert(yes);
        WaitForRequests();
    }
    EXPECT_TRUE(Deletes().empty());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIDlgFinished", "UIEditThisPlan"}));
}

TEST_F(FinishedFixture, TransferOpensTheChooserInTransferMode)
{
    OpenFinished();
    Run(std::make_shared<UIDlgFinished::TransferThisPlan>());
    auto* chooser = dynamic_cast<Tarvex::editor::ui::UIDlgChooseCustomer*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(chooser, nullptr);
    // The same chooser class serves more than one purpose; mode 1 is the one this action has to
    // set.
    EXPECT_EQ(chooser->m_mode, 1);
}

TEST_F(FinishedFixture, Get3dWaitsForThe3dFeatureThenChecksAndOpensIt)
{
    // Made once and asked again further down, so IsEnabled has to look at the installed hooks at
    // the time of the call and not remember what it found when the action was made.
    UIDlgFinished::On3d on3d(*editor);
    EXPECT_FALSE(on3d.IsEnabled());
    // Run although disabled. It must do nothing, and as the finished dialog was not opened in this
    // test, the stack is empty.
    Run(std::make_shared<UIDlgFinished::On3d>(*editor));
    EXPECT_TRUE(StackNames().empty());

    std::vector<std::string> log;
    // Both checks hand back the follow-up they were given, which amounts to a check that passes at
    // once, and leave a trace of which one was chosen.
    dialogs->m_makePlanRenderStatusCheck = [&](std::shared_ptr<CAction> followUp) {
        log.push_back("plan status");
        return followUp;
    };
    dialogs->m_makeActiveRenderStatusCheck = [&](std::shared_ptr<CAction> followUp) {
        log.push_back("active status");
        return followUp;
    };
    dialogs->m_open3dOptions = [&](CQVRBaseApp_Edit&) { log.push_back("3d options"); };
    EXPECT_TRUE(on3d.IsEnabled());
    Run(std::make_shared<UIDlgFinished::On3d>(*editor));
    // No render asked for: the plan's status, then the dialog (no finished
    // render: no 3D preview asked for).
    EXPECT_EQ(log, (std::vector<std::string>{"plan status", "3d options"}));
    EXPECT_TRUE(exports->log.empty());

    // Logged out: the log-in first, which runs Get 3D again.
    editor->m_email.clear();
    // The account id is still set. The empty e-mail alone makes this action ask for a log-in.
    Run(std::make_shared<UIDlgFinished::On3d>(*editor));
    auto* login = dynamic_cast<Tarvex::editor::ui::UIDlgLogin2*>(ui->m_GetDialogGroup().m_GetTop());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<UIDlgFinished::On3d>(login->m_followUp), nullptr);
    // Still the two entries from before: neither a status check nor the options may come ahead of
    // the log-in.
    EXPECT_EQ(log.size(), 2U);
}

} // namespace FinishedDialogTest
