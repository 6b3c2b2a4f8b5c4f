// The 2D options dialog against the stand-in service: its two layouts by
// the plan's customer and the device kind, the e-mail texts, "This plan is
// for:" in both directions, the transfer question, the locked style link,
// the integration ID's copy link and the export role opening the dialog.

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
#include "editor/FramePreparation.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"
#include "model/CQVRData.h"
#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/CustomerRoutes.h"
#include "tests/support/standin/StandIn.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace TwoDOptionsTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlg2dOptions;
using Tarvex::editor::ui::UIDlgChooseCustomer;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

class NoPreparation : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit&, Tracker&, const std::shared_ptr<DrawDataForFloorInEditor>&) override { }
    void m_PrepareElement(CQVRBaseApp_Edit&, Tracker&) override { }
};

std::shared_ptr<CustomerAndStyleInfo> Entry(int32_t id, const std::string& email, const std::string& name)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_email = email;
    entry->m_name = name;
    return entry;
}

// The user's own entry. The fixture uses it both as the default style and as the first item in the
// style list, and going back to "you" must select it.
constexpr int32_t kOwnId = 10;

class TwoDOptionsFixture : public ::testing::Test {
protected:
    TwoDOptionsFixture()
    {
        // The service is already running as a member at this point, so its address and key can go
        // into the settings before the editor is constructed from them.
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        options.settings.m_SetValue("AppApiKey", service.m_State()->m_appApiKey);
        editor = std::make_unique<HeadlessEditor>(options);
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui::InstallAccountDialogs(*editor);
        exportRole = ui::InstallExport(*editor, nullptr, nullptr);
        account = service.m_State()->m_AddAccount("surveyor@example.com", "one-secret");
        // The editor takes the IDs of the account just added to the service, so both sides agree
        // on who the user is.
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_currentPlanId = 321;
        editor->m_state->m_defaultStyleId = kOwnId;
        // The entries differ in what is filled in: the own one has neither address nor name, 11
        // and 14 have both, and 12 has a name only. IDs such as 0 and 99 are left out on purpose
        // for the unlisted cases.
        editor->m_imageStyles = {Entry(kOwnId, "", ""), Entry(11, "zed@example.com", "Zed"),
                                 Entry(12, "", "Blue style"), Entry(14, "owner@example.com", "Owner")};
        // The service gets the same entries as JSON under the user's account, so its customer list
        // matches the one the editor already holds.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& entry : editor->m_imageStyles)
            list.push_back({{"nID", entry->m_id}, {"strEmail", entry->m_email}, {"strName", entry->m_name}});
        service.m_State()->m_Extension<AccountInfoStore>().m_customers[account.m_accountId] = list;
    }
    // Closes the dialogs while the editor, client and service still exist, since members are
    // destroyed only after this body.
    ~TwoDOptionsFixture() override { Dialogs().m_CloseAllDialogs(); }

    ui::CUIGroupDialogs& Dialogs() { return ui->m_GetDialogGroup(); }
    PlanImageSettings& Images() { return *editor->m_state->m_imageSettings; }

    // Opens the dialog through the export role and builds it.
    UIDlg2dOptions& Open()
    {
        editor->m_RunEvent(
            [&](CurrentCycle& cycle) { editor->m_GetExportServices().m_Open2dOptions(cycle.m_GetApp()); });
        auto* dialog = dynamic_cast<UIDlg2dOptions*>(Dialogs().m_GetTop());
        EXPECT_NE(dialog, nullptr);
        Build(*dialog);
        return *dialog;
    }
    // Kept apart from Open() so that a test can lay out an already open dialog again after the
    // plan has changed.
    void Build(UIDlg2dOptions& dialog)
    {
        NoPreparation prepare;
        dialog.m_BuildUI(*editor, prepare, editor->m_GetClientRect(), nullptr, 0, 0, 0, 96);
    }
    // A failed ASSERT here returns from Press() alone, and the calling test carries on.
    void Press(const std::shared_ptr<CAction>& action)
    {
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->IsEnabled());
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }
    // Answers arrive on real time but are handled in scheduled passes, so the loop alternates
    // short sleeps with passes. The 20 seconds leave ample room above the 3000 ms request cap set
    // in the constructor.
    void WaitForRequests()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            editor->m_RunScheduledPasses();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            // Both lists have to be empty, because a request may still be waiting its turn when
            // none is running.
            const auto& requests = client->m_GetApiRequests();
            if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()) {
                // One more pass handles anything that the last answer scheduled.
                editor->m_RunScheduledPasses();
                return;
            }
        }
        ADD_FAILURE() << "requests still running";
    }
    // Returns a copy of the bodies stored for a route, so it has to be called again after further
    // requests. A route that was not called gives an empty list, which the tests use to show that
    // nothing was sent.
    std::vector<nlohmann::json> Bodies(const std::string& route)
    {
        return service.m_State()->m_Extension<CustomerStore>().m_bodies[route];
    }

    // Declared first so that it is destroyed last: the client and the editor go away while the
    // service they talk to is still there.
    StandIn service;
    std::unique_ptr<HeadlessEditor> editor;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<ui::ExportDialogs> exportRole;
    Account account;
};

// A plan counts as a customer's only if its ID is in the style list, is not the user's own and has
// an e-mail address. Device kinds 1 and 6 get the download button; the others get the integration
// ID in its place.
TEST_F(TwoDOptionsFixture, TheLayoutFollowsThePlansCustomerAndTheDevice)
{
    struct Case {
        int32_t customerId;
        int32_t deviceKind;
        bool forCustomer;
        bool download;
    };
    const Case cases[] = {
        {11, 1, true, true},      {11, 6, true, true},  {11, 2, true, false}, {11, 3, true, false},
        {kOwnId, 1, false, true}, {0, 4, false, false}, {99, 6, false, true}, // not listed
        {12, 5, false, false},                                                // listed without an address
    };
    for (const Case& c : cases) {
        Dialogs().m_CloseAllDialogs();
        Images().m_save2D.m_currentCustomerAndStyleId = c.customerId;
        // A recognisable number, looked up below as text to prove that the ID itself is shown and
        // not just its label.
        Images().m_setRequestId2d = 4321;
        editor->m_deviceKind = c.deviceKind;
        UIDlg2dOptions& dialog = Open();
        const std::string what = std::to_string(c.customerId) + " on " + std::to_string(c.deviceKind);
        EXPECT_EQ(ui::IsPlanForCustomer(*editor), c.forCustomer) << what;
        EXPECT_EQ(dialog.m_forCustomer, c.forCustomer) << what;
        ASSERT_TRUE(dialog.m_planIsForSet) << what;
        // Button 1 of the set stands for a customer and button 0 for the user.
        EXPECT_EQ(dialog.m_planIsForSet->m_GetValue(), c.forCustomer ? 1 : 0) << what;
        EXPECT_EQ(dialog.m_root->m_FindByName("download") != nullptr, c.download) << what;
        EXPECT_NE(dialog.m_root->m_FindByName("email"), nullptr) << what;
        EXPECT_EQ(dialog.m_root->m_FindText("Integration ID") != nullptr, !c.download) << what;
        EXPECT_EQ(dialog.m_root->m_FindText("4321") != nullptr, !c.download) << what;
        // The transfer and the customer's style link appear together, and "Change Style..." takes
        // their place when the plan is the user's own.
        EXPECT_EQ(dialog.m_root->m_FindText("Move this plan to their account") != nullptr, c.forCustomer) << what;
        EXPECT_EQ(dialog.m_root->m_FindText("Change customer's style") != nullptr, c.forCustomer) << what;
        EXPECT_EQ(dialog.m_root->m_FindText("Change Style...") != nullptr, !c.forCustomer) << what;
    }
}

TEST_F(TwoDOptionsFixture, TheEmailTextsNameTheCustomerOrTheLastLogIn)
{
    struct Case {
        int32_t customerId;
        const char* lastEmail; // nullptr: no setting
        const char* first;
        const char* address;
        bool linkColour;
    };
    const Case cases[] = {
        {11, "me@example.com", "Send images and links toZed", "zed@example.com", true},
        {kOwnId, "me@example.com", "Send images and links to", "me@example.com", false},
        {12, nullptr, "Send images and links to", "", false},
    };
    for (const Case& c : cases) {
        Dialogs().m_CloseAllDialogs();
        Images().m_save2D.m_currentCustomerAndStyleId = c.customerId;
        // Clears what the previous round stored, so that a null lastEmail really means no setting.
        editor->m_settings.m_values.erase("lastemail");
        if (c.lastEmail)
            editor->m_settings.m_Set("lastemail", c.lastEmail);
        EXPECT_EQ(ui::GetEmailAddressForOptions(*editor), c.address) << c.customerId;
        UIDlg2dOptions& dialog = Open();
        EXPECT_NE(dialog.m_root->m_FindText(c.first), nullptr) << c.customerId;
        // With an empty address there is no text to look up.
        if (c.address[0] != '\0') {
            auto* address = dialog.m_root->m_FindText(c.address);
            ASSERT_NE(address, nullptr) << c.customerId;
            // A customer's address is drawn in the dialog's link colour, the user's own in plain
            // white.
            EXPECT_EQ(address->m_style.m_colour, c.linkColour ? dialog.m_ownStyle.m_linkTextStyle.m_colour : 0xFFFFFFu)
                << c.customerId;
        }
    }
    // These two rely on the last case above having left customer 12 on the plan: it has a name but
    // no address.
    EXPECT_EQ(ui::GetPlanCustomerName(*editor), "Blue style");
    EXPECT_EQ(ui::GetPlanCustomerEmail(*editor), "");
}

TEST_F(TwoDOptionsFixture, YouForACustomersPlanGoesBackToTheOwnEntry)
{
    Images().m_save2D.m_currentCustomerAndStyleId = 11;
    UIDlg2dOptions& dialog = Open();
    // The selected choice again does nothing.
    Press(dialog.m_planIsForSet->m_GetButton(1)->m_action);
    // Customer 11 is already selected, so pressing button 1 must neither send a request nor open
    // the way to another choice.
    EXPECT_TRUE(Bodies("SetCustomerOrStyleForPlan").empty());
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 11);

    Press(dialog.m_planIsForSet->m_GetButton(0)->m_action);
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, kOwnId);
    // Exactly one request for the whole test so far, which also confirms that the first press sent
    // none.
    ASSERT_EQ(Bodies("SetCustomerOrStyleForPlan").size(), 1u);
    EXPECT_EQ(Bodies("SetCustomerOrStyleForPlan")[0], (nlohmann::json{{"customerId", kOwnId}}));
    EXPECT_EQ(Images().m_disclaimer, "Plans are for guidance only.");
    // Still open (the previews asked for may put their own message on top).
    EXPECT_NE(ui::FindDialogOnStack(*editor, &dialog), nullptr);
    // The dialog stays open across the change, so it is built again before its layout flag and
    // selected button are compared with the new customer.
    Build(dialog);
    EXPECT_FALSE(dialog.m_forCustomer);
    EXPECT_EQ(dialog.m_planIsForSet->m_GetValue(), 0);
}

// Choosing "customer" on the user's own plan only opens the chooser. Nothing is sent to the
// service until a customer has been picked.
TEST_F(TwoDOptionsFixture, ACustomerOpensTheChooserForThe2dImages)
{
    Images().m_save2D.m_currentCustomerAndStyleId = kOwnId;
    UIDlg2dOptions& dialog = Open();
    Press(dialog.m_planIsForSet->m_GetButton(1)->m_action);
    auto* chooser = dynamic_cast<UIDlgChooseCustomer*>(Dialogs().m_GetTop());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->m_mode, 0);
    EXPECT_EQ(chooser->m_kind, 0);
    EXPECT_TRUE(Bodies("SetCustomerOrStyleForPlan").empty());
}

TEST_F(TwoDOptionsFixture, TheTransferAsksFirstAndNamesTheCustomersAddress)
{
    Images().m_save2D.m_currentCustomerAndStyleId = 11;
    // This fixture loads no plan, so the document is marked as open by hand.
    editor->m_GetData()->m_documentOpen = 1;
    UIDlg2dOptions& dialog = Open();
    auto* link = dynamic_cast<ui::CppUIClickableElement2*>(
        dialog.m_root->m_FindText("Move this plan to their account")->m_GetClickable());
    ASSERT_NE(link, nullptr);
    Press(link->m_action);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "Are you sure you want to transfer this plan to\r\nzed@example.com?");
    // Showing the question must not send anything yet; the request belongs to the confirmed
    // answer.
    EXPECT_TRUE(Bodies("TransferPlan").empty());
    editor->m_AnswerAlert(true);
    // The answer is given outside Press(), so the wait for the resulting request has to be made
    // here.
    WaitForRequests();
    ASSERT_EQ(Bodies("TransferPlan").size(), 1u);
    EXPECT_EQ(Bodies("TransferPlan")[0], (nlohmann::json{{"toCustomer", 11}}));
}

TEST_F(TwoDOptionsFixture, TheStyleLinkIsDisabledAndTheIdCopies)
{
    // Device kind 3 gets the layout without a download button, the one that shows the integration
    // ID and its copy link.
    editor->m_deviceKind = 3;
    Images().m_setRequestId2d = 98765;
    UIDlg2dOptions& dialog = Open();
    // Establishes that both texts exist and are clickable, because the lookups below chain through
    // these pointers without checking them again.
    for (const char* text : {"Change Style...", "copy"}) {
        auto* element = dialog.m_root->m_FindText(text);
        ASSERT_NE(element, nullptr) << text;
        ASSERT_NE(element->m_GetClickable(), nullptr) << text;
    }
    auto* style
        = dynamic_cast<ui::CppUIClickableElement2*>(dialog.m_root->m_FindText("Change Style...")->m_GetClickable());
    ASSERT_NE(style, nullptr);
    // The link is present in the layout but disabled, which is a different state from being left
    // out.
    EXPECT_FALSE(style->m_IsEnabled(*editor));
    auto* copy = dynamic_cast<ui::CppUIClickableElement2*>(dialog.m_root->m_FindText("copy")->m_GetClickable());
    ASSERT_NE(copy, nullptr);
    Press(copy->m_action);
    ASSERT_FALSE(editor->m_clipboard.empty());
    EXPECT_EQ(editor->m_clipboard.back(), "98765");
}

} // namespace TwoDOptionsTest
