// The choose-customer dialog and the edit and new customer forms against the
// stand-in service, with stand-in platform controls: the drop-down's items
// and the buttons' enabled rules, deleting a customer, choosing one for the
// plan's 2D and 3D images, the transfer answers, adding and editing a
// customer, and results that arrive after their dialog closed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/CustomerAndStyleList.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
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
#include "ui/UIDlgCenteredMessage.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/account/UIDlgCustomerForms.h"

namespace CustomerDialogsTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using namespace tarvex_test::standin;
using Tarvex::editor::ui::UIDlgChooseCustomer;
using Tarvex::editor::ui::UIDlgEditCustomer;
using Tarvex::editor::ui::UIDlgNewCustomer;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// Problem messages are kept as text and the base class's own handling does not run, so a failed
// request can be told apart from the questions and alerts that tests read through m_ShownAlert.
class AlertEditor : public HeadlessEditor {
public:
    using HeadlessEditor::HeadlessEditor;
    void m_ShowProblemMessage(const std::string& text) override { alerts.push_back(text); }
    std::vector<std::string> alerts;
};

// Makes one list entry with just these three fields set. An entry without an address does not
// count as a customer: the drop-down leaves it out, as it does the blank entry and "Blue style".
std::shared_ptr<CustomerAndStyleInfo> Entry(int32_t id, const std::string& email, const std::string& name)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_email = email;
    entry->m_name = name;
    return entry;
}

// Each test starts with a fresh service, a logged-in editor and the same five list entries on both
// sides. Tests open a chooser, press its buttons and wait for the replies, then compare three
// things: the editor's list, the plan's image settings and the bodies the service received.
// Dialogs are found by what is on top of the group, so the order in which they open and close
// matters to the helpers.
class CustomerFixture : public ::testing::Test {
protected:
    CustomerFixture()
    {
        HeadlessOptions options;
        options.settings.m_SetValue("ApiBaseUrl", service.m_BaseUrl(Host::Api, false));
        options.settings.m_SetValue("RequestTimeoutCapMs", "3000");
        options.settings.m_SetValue("AppApiKey", service.m_State()->m_appApiKey);
        editor = std::make_unique<AlertEditor>(options);
        auto made = std::make_unique<tarvex_test::StandInFactory>();
        // Taken before the move, after which made is empty; the user interface owns the factory
        // from then on.
        factory = made.get();
        ui = std::make_shared<ui::CQVRIfcUI>(std::move(made));
        editor->m_SetUiServices(ui);
        client = InstallApiClient(*editor, &ApiRequestsAsyncCpprest::m_Make);
        ui::InstallAccountDialogs(*editor);
        account = service.m_State()->m_AddAccount("surveyor@example.com", "one-secret");
        // The owner is an account at the service as well as a customer in the list.
        service.m_State()->m_AddAccount("owner@example.com", "two-secret");
        editor->m_state->m_accountId = account.m_accountId;
        editor->m_state->m_tokenThirdId = account.m_thirdId;
        editor->m_state->m_currentPlanId = 321;
        // This comes last because SetCustomers files the service's copy under the account's id,
        // which is not known until the account has been added. The entries cover a blank one, a
        // customer with a name, one with only an address, a style without an address, and one
        // whose address has an account.
        SetCustomers({{0, "", ""}, {11, "zed@example.com", "Zed"}, {12, "amy@example.com", ""},
                      {13, "", "Blue style"}, {14, "owner@example.com", "Owner"}});
    }
    // Dialogs are closed here, while the editor and the user interface still exist; the members
    // are destroyed after this body.
    ~CustomerFixture() override { ui->m_GetDialogGroup().m_CloseAllDialogs(); }

    struct Row {
        int32_t id;
        const char* email;
        const char* name;
    };
    // The same list in the program and at the service.
    void SetCustomers(const std::vector<Row>& rows)
    {
        // Both copies are replaced completely, never added to. A test that needs them to differ
        // changes one side afterwards, as the refused deletion does.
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
    // Null when nothing is open or when another kind of dialog is on top, even if a chooser lies
    // beneath it.
    UIDlgChooseCustomer* Chooser() { return dynamic_cast<UIDlgChooseCustomer*>(Top()); }
    ui::UIDlgCustomerForm* Form() { return dynamic_cast<ui::UIDlgCustomerForm*>(Top()); }

    // Mode 0 chooses a customer for the plan's images and mode 1 transfers the plan. Kind says
    // which images are meant, 0 for 2D and 1 for 3D. The text is what the drop-down shows at the
    // start; left empty, no customer is picked.
    std::shared_ptr<UIDlgChooseCustomer> OpenChooser(int32_t mode, int32_t kind, const std::string& text = {})
    {
        std::shared_ptr<UIDlgChooseCustomer> dialog;
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            dialog = UIDlgChooseCustomer::m_Make(cycle.m_GetApp(), mode, kind, text);
            Dialogs().m_OpenDialog(cycle.m_GetApp(), dialog);
        });
        // The layout follows the event that opened the dialog, so the drop-down and buttons are
        // ready when the caller gets it.
        dialog->m_Layout(*editor);
        return dialog;
    }

    static tarvex_test::StandInDropDown* DropDown(UIDlgChooseCustomer& dialog)
    {
        return dynamic_cast<tarvex_test::StandInDropDown*>(dialog.m_dropDown->m_control.get());
    }

    // The user picks an item of the top chooser's drop-down.
    void Pick(const std::string& text)
    {
        UIDlgChooseCustomer* chooser = Chooser();
        ASSERT_NE(chooser, nullptr);
        tarvex_test::StandInDropDown* list = DropDown(*chooser);
        ASSERT_NE(list, nullptr);
        // The text is set on the control and the change handler is then called by hand, since no
        // real platform control reports the choice. The check in between makes sure that the
        // handler runs against a control already showing the new text.
        list->m_SetText(text);
        ASSERT_EQ(list->m_GetText(), text);
        editor->m_RunEvent([&](CurrentCycle& cycle) { list->m_OnChanged(cycle, text); });
        // The passes run before the form is looked for, so one opened by scheduled work is found
        // too. Not every pick opens a form, hence the test for null before the layout.
        editor->m_RunScheduledPasses();
        if (Form())
            Form()->m_Layout(*editor);
    }

    // A button as the user presses it: only while its action is enabled.
    void Press(const std::shared_ptr<CAction>& action)
    {
        ASSERT_TRUE(action);
        // A disabled button fails the test here instead of being run anyway. Tests that expect a
        // press to do nothing therefore also prove that the button was enabled.
        ASSERT_TRUE(action->IsEnabled());
        editor->m_RunEvent([&](CurrentCycle& cycle) { action->RunAction(cycle); });
        WaitForRequests();
    }

    void Type(ui::UIDlgCustomerForm& form, const std::string& email, const std::string& name)
    {
        auto* emailBox = dynamic_cast<tarvex_test::StandInTextBox*>(form.m_emailBox->m_control.get());
        auto* nameBox = dynamic_cast<tarvex_test::StandInTextBox*>(form.m_nameBox->m_control.get());
        ASSERT_TRUE(emailBox && nameBox);
        // Both fields change in one event. The new text replaces the old, so an empty string
        // clears a field that was filled in.
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            emailBox->m_Type(cycle, email);
            nameBox->m_Type(cycle, name);
        });
    }

    void WaitForRequests()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Passes run on both sides of the sleep: the first may send requests, the second takes
            // in replies that came meanwhile.
            editor->m_RunScheduledPasses();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            editor->m_RunScheduledPasses();
            const auto& requests = client->m_GetApiRequests();
            // Idle means nothing running and nothing queued. The extra passes before returning let
            // the last reply's follow-up work, such as opening a dialog, finish before the caller
            // checks.
            if (requests->m_GetRequestIds().empty() && requests->m_GetWaitingIds().empty()) {
                editor->m_RunScheduledPasses();
                return;
            }
        }
        ADD_FAILURE() << "requests still running";
    }

    std::vector<nlohmann::json> Bodies(const std::string& route)
    {
        // Returns a copy, so the result stays usable after the service's state is let go. A route
        // that has had no request gives an empty list.
        return service.m_State()->m_Extension<CustomerStore>().m_bodies[route];
    }

    // These are the ids in the editor's own list, in its order; the service's copy is not
    // consulted.
    std::vector<int32_t> ListIds()
    {
        std::vector<int32_t> ids;
        for (const auto& entry : editor->m_imageStyles)
            ids.push_back(entry->m_id);
        return ids;
    }

    // A reference, so assigning through it resets the plan's real settings.
    PlanImageSettings& Images() { return *editor->m_state->m_imageSettings; }

    // Declared first and so destroyed last, which keeps the service up while the client and the
    // editor go.
    StandIn service;
    std::unique_ptr<AlertEditor> editor;
    tarvex_test::StandInFactory* factory = nullptr;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<ApiClient> client;
    Account account;
};

// ---- tables --------------------------------------------------------------------

TEST(ChooseCustomerItems, NewCustomerFirstThenCustomersInByteOrder)
{
    // Items are ordered by the bytes of their text: "C" (0x43), "Z" (0x5A), "a" (0x61), "e"
    // (0x65). Entries 3 and 4 have no address and are left out. Entry 6 has no name and shows its
    // address alone. The item for a new customer stays first whatever the order, and is the sole
    // item for an empty list.
    CustomerAndStyleList list = {Entry(1, "amy@example.com", "amy"), Entry(2, "zed@example.com", "Zed"),
                                 Entry(3, "", ""),                   Entry(4, "", "Blue style"),
                                 Entry(5, "c@example.com", "Côte"),  Entry(6, "e@example.com", "")};
    EXPECT_EQ(UIDlgChooseCustomer::m_DropDownItems(list, "New customer..."),
              (std::vector<std::string>{"New customer...", "Côte (c@example.com)", "Zed (zed@example.com)",
                                        "amy (amy@example.com)", "e@example.com"}));
    EXPECT_EQ(UIDlgChooseCustomer::m_DropDownItems({}, "New customer..."),
              (std::vector<std::string>{"New customer..."}));
}

TEST(CustomerFormChecks, TheEmailPatternIsAWholeMatch)
{
    struct Case {
        const char* email;
        bool valid;
    };
    // The whole text has to match, so a space at either end is enough to fail. Dots, underscores
    // and hyphens are accepted before the "@" but a plus sign is not. The domain needs a dot, and
    // its last part needs at least two letters: ".c" is too short and ".c0m" has a digit.
    const Case cases[] = {
        {"amy@example.com", true},
        {"a_m.y-1@mail.example.co", true},
        {" amy@example.com", false},
        {"amy@example.com ", false},
        {"amy+x@example.com", false},
        {"amy@examplecom", false},
        {"amy@example.c", false},
        {"amy@example.c0m", false},
        {"@example.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::IsCustomerEmail(c.email), c.valid) << c.email;
}

TEST_F(CustomerFixture, TheButtonsFollowTheDropDownsText)
{
    struct Case {
        const char* text;
        bool edit;
        bool remove;
        bool main;
    };
    // With no text nothing can be pressed. The item for a new customer enables everything but
    // deleting, and a real customer enables all three.
    const Case cases[] = {
        {"", false, false, false},
        {"New customer...", true, false, true},
        {"Zed (zed@example.com)", true, true, true},
    };
    for (const Case& c : cases) {
        auto dialog = OpenChooser(0, 0, c.text);
        EXPECT_EQ(dialog->m_GetDropDownText(), c.text);
        EXPECT_EQ(dialog->m_editButton->m_action->IsEnabled(), c.edit) << c.text;
        EXPECT_EQ(dialog->m_deleteButton->m_action->IsEnabled(), c.remove) << c.text;
        EXPECT_EQ(dialog->m_enterButton->m_action->IsEnabled(), c.main) << c.text;
        // Each round leaves the group empty, so the next chooser is not stacked on the last.
        Dialogs().m_CloseAllDialogs();
    }
    // The mode changes the caption of the main button: mode 1 offers the transfer, mode 0 the use
    // of the customer.
    auto transfer = OpenChooser(1, 0);
    EXPECT_NE(transfer->m_root->m_FindText("Transfer Plan"), nullptr);
    Dialogs().m_CloseAllDialogs();
    auto images = OpenChooser(0, 1);
    EXPECT_NE(images->m_root->m_FindText("Use this customer"), nullptr);
}

TEST_F(CustomerFixture, PickingNewCustomerOpensTheFormAboveTheDialog)
{
    auto chooser = OpenChooser(0, 1);
    Pick("New customer...");
    ASSERT_NE(dynamic_cast<UIDlgNewCustomer*>(Top()), nullptr);
    // The form lies above the chooser instead of replacing it, and the chooser keeps the picked
    // text.
    ASSERT_EQ(Dialogs().m_GetCount(), 2u);
    EXPECT_EQ(chooser->m_GetDropDownText(), "New customer...");
    EXPECT_FALSE(chooser->m_deleteButton->m_action->IsEnabled());
    // Edit and use name nobody: nothing opens and nothing is sent.
    Dialogs().m_CloseOneDialog(*editor);
    // Both buttons are enabled for this text, or Press would fail, but no entry in the list
    // matches it, so their actions end without a dialog or a request.
    Press(chooser->m_editButton->m_action);
    Press(chooser->m_enterButton->m_action);
    EXPECT_EQ(Top(), chooser.get());
    EXPECT_TRUE(Bodies("SetCustomerOrStyleForPlan").empty());
}

TEST_F(CustomerFixture, PickingNewCustomerWhileARequestIsInFlightOpensNothing)
{
    // One reply is prepared for a request that has nothing to do with customers, to show that any
    // request in flight blocks the form.
    service.m_Script(Host::Api, PathPattern::Exact("/check-connection"), {ScriptedReply::Json(200, {{"connected", true}})});
    auto chooser = OpenChooser(0, 0);
    {
        // The request stays in flight while the service's state is held.
        auto held = service.m_State();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/check-connection",
                                                                     std::make_shared<ApiCallAction>(), 5000);
        });
        // The action is disabled while the request runs, so the pick that follows changes the
        // drop-down's text and opens nothing.
        EXPECT_FALSE(UIDlgChooseCustomer::OnChangeCustomer(chooser).IsEnabled());
        Pick("New customer...");
        EXPECT_EQ(Top(), chooser.get());
    }
    // The held state went out of scope with the block above. Waiting inside the block would keep
    // the service from answering, and WaitForRequests would run into its limit.
    WaitForRequests();
    // The same pick now opens the form, which shows that the request was what held it back.
    Pick("New customer...");
    EXPECT_NE(dynamic_cast<UIDlgNewCustomer*>(Top()), nullptr);
}

// ---- deleting ------------------------------------------------------------------

TEST_F(CustomerFixture, DeletingACustomerRebuildsTheDialogWithoutIt)
{
    // The plan uses the customer about to be deleted, so the deletion has to move this choice as
    // well as shorten the list.
    Images().m_save2D.m_currentCustomerAndStyleId = 11;
    auto chooser = OpenChooser(1, 0, "Zed (zed@example.com)");
    // Nothing is sent by this press, so its wait ends at once; the request goes out when the
    // question is answered.
    Press(chooser->m_deleteButton->m_action);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "Are you sure you want to delete this customer?");
    editor->m_AnswerAlert(true);
    WaitForRequests();

    ASSERT_EQ(Bodies("DeleteCustomerOrStyle").size(), 1u);
    EXPECT_EQ(Bodies("DeleteCustomerOrStyle")[0], (nlohmann::json{{"customerId", 11}}));
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{0, 12, 13, 14}));
    // The plan's choice moved to the first entry; the set ids are the reply's.
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 0);
    EXPECT_EQ(Images().m_setId, 41);
    EXPECT_EQ(Images().m_setRequestId2d, 42);
    // This id is larger than 4294967295, the most that 32 bits can hold, so a narrower type
    // anywhere on the way would change it.
    EXPECT_EQ(Images().m_setRequestId3d, 5000000000ULL);
    ASSERT_EQ(Dialogs().m_GetCount(), 1u);
    UIDlgChooseCustomer* rebuilt = Chooser();
    ASSERT_NE(rebuilt, nullptr);
    // The old chooser is still held by this test, so the new one cannot have been given the same
    // address and the comparison is meaningful. It keeps the mode, but starts without a selected
    // customer because the old text names one that is gone.
    EXPECT_NE(rebuilt, chooser.get());
    EXPECT_EQ(rebuilt->m_mode, 1);
    rebuilt->m_Layout(*editor);
    EXPECT_EQ(rebuilt->m_GetDropDownText(), "");
    EXPECT_EQ(DropDown(*rebuilt)->m_items,
              (std::vector<std::string>{"New customer...", "Owner (owner@example.com)", "amy@example.com"}));
}

TEST_F(CustomerFixture, ARefusedDeletionKeepsTheList)
{
    // The service no longer knows the customer: its refusal is the
    // server-issue alert and nothing changes.
    SetCustomers({{11, "zed@example.com", "Zed"}});
    // Only the service's copy is emptied. The editor still lists customer 11, so the chooser
    // offers it and the request is really sent.
    service.m_State()->m_Extension<AccountInfoStore>().m_customers[account.m_accountId] = nlohmann::json::array();
    auto chooser = OpenChooser(0, 0, "Zed (zed@example.com)");
    Press(chooser->m_deleteButton->m_action);
    editor->m_AnswerAlert(true);
    WaitForRequests();
    EXPECT_EQ(Bodies("DeleteCustomerOrStyle").size(), 1u);
    // The entry is removed from the editor's list on a successful reply, not when the request is
    // sent; after the refusal it is still there, and so is the same chooser.
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{11}));
    EXPECT_EQ(Top(), chooser.get());
}

TEST_F(CustomerFixture, ADeletionAnsweredAfterTheDialogClosedOpensNothing)
{
    auto chooser = OpenChooser(0, 0, "amy@example.com");
    Press(chooser->m_deleteButton->m_action);
    // The chooser closes while the question is still open. Answering yes sends the request all the
    // same.
    Dialogs().m_CloseOneDialog(*editor);
    editor->m_AnswerAlert(true);
    WaitForRequests();
    // Customer 12 is gone from the list, but no rebuilt chooser appears, as there was none left to
    // replace.
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{0, 11, 13, 14}));
    EXPECT_TRUE(Dialogs().m_IsEmpty());
}

// ---- the images choice ---------------------------------------------------------

TEST_F(CustomerFixture, UsingACustomerForTheImagesStoresItByKindAndCloses)
{
    for (const int32_t kind : {0, 1}) {
        // The settings are reset for each kind. Otherwise the 2D choice stored in the first round
        // would still be there when the second checks that it is 0.
        Images() = PlanImageSettings();
        OpenChooser(0, kind, "Owner (owner@example.com)");
        Press(Chooser()->m_enterButton->m_action);
        // Exactly one of the two choices changes: kind 0 puts 14 in the 2D images and leaves 3D at
        // 0, and kind 1 does the reverse.
        EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, kind == 0 ? 14 : 0) << kind;
        EXPECT_EQ(Images().m_save3D.m_currentCustomerAndStyleId, kind == 1 ? 14 : 0) << kind;
        EXPECT_EQ(Images().m_disclaimer, "Plans are for guidance only.");
        EXPECT_EQ(Images().m_setRequestId3d, 5000000000ULL);
        EXPECT_TRUE(Dialogs().m_IsEmpty()) << kind;
    }
    ASSERT_EQ(Bodies("SetCustomerOrStyleForPlan").size(), 2u);
    // The body names just the customer. The kind is not part of it and shows only in which of the
    // plan's settings changes.
    EXPECT_EQ(Bodies("SetCustomerOrStyleForPlan")[1], (nlohmann::json{{"customerId", 14}}));
}

// ---- the transfer ----------------------------------------------------------------

TEST_F(CustomerFixture, TheTransferAnswers)
{
    struct Case {
        int32_t answer;
        const char* alert;   // "" for none
        const char* message; // the centred message, "" for none
    };
    // Answers 0 and 6 end the transfer with a centred message in place of the chooser. Answers 1
    // and 3 show an alert and leave the chooser open for another choice. Answer 4 leaves it open
    // without any text.
    const Case cases[] = {
        {0, "", "We have emailed the customer to ask\r\nif they will accept the transfer."},
        {1, "Sorry, but that customer does not have\r\na Tarvex account.", ""},
        {3, "Sorry, but a transfer is already\r\nin progress for this plan.", ""},
        {4, "", ""},
        {6, "", "We have transferred your plan."},
    };
    for (const Case& c : cases) {
        // Set again in each round because the answers that end the transfer bring it down to 0.
        editor->m_GetData()->m_documentOpen = 1;
        service.m_State()->m_Extension<CustomerStore>().m_nextTransferAnswer = c.answer;
        auto chooser = OpenChooser(1, 0, "Owner (owner@example.com)");
        Press(chooser->m_enterButton->m_action);
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        EXPECT_EQ(editor->m_ShownAlert()->m_text,
                  "Are you sure you want to transfer this plan to\r\nOwner (owner@example.com)?");
        editor->m_AnswerAlert(true);
        WaitForRequests();
        // Bodies pile up over the rounds, so the last one is the one to compare.
        EXPECT_EQ(Bodies("TransferPlan").back(), (nlohmann::json{{"toCustomer", 14}}));
        const bool ends = *c.message != '\0';
        if (*c.alert) {
            ASSERT_NE(editor->m_ShownAlert(), nullptr) << c.answer;
            EXPECT_EQ(editor->m_ShownAlert()->m_text, c.alert);
            editor->m_AnswerAlert(true);
        } else {
            EXPECT_EQ(editor->m_ShownAlert(), nullptr) << c.answer;
        }
        if (ends) {
            ASSERT_NE(Top(), nullptr);
            auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(Top());
            ASSERT_NE(message, nullptr) << c.answer;
            EXPECT_EQ(message->m_text, c.message);
            // The message must stand alone: a chooser left beneath it would still offer a transfer
            // that has been made.
            EXPECT_FALSE(Dialogs().m_Contains(UIDlgChooseCustomer::kName));
        } else {
            EXPECT_EQ(Top(), chooser.get()) << c.answer;
        }
        // The document is still open when the message appears and closes after a delay that 2100
        // milliseconds on the editor's clock covers. With the other answers the clock changes
        // nothing.
        EXPECT_EQ(editor->m_GetData()->m_documentOpen, 1) << c.answer;
        editor->m_AdvanceClock(2100);
        EXPECT_EQ(editor->m_GetData()->m_documentOpen, ends ? 0 : 1) << c.answer;
        Dialogs().m_CloseAllDialogs();
    }
}

TEST_F(CustomerFixture, ATransferAnswerUnderAnotherDialogLeavesTheDialogsOpen)
{
    editor->m_GetData()->m_documentOpen = 1;
    // The reply is scripted so that the answer is 6, one that would normally close the chooser and
    // show a message.
    service.m_Script(Host::Api, PathPattern::Qirt("/TransferPlan"),
                     {ScriptedReply::Json(200, {{"allowPlanTransfer", 6}})});
    auto chooser = OpenChooser(1, 0, "Owner (owner@example.com)");
    Press(chooser->m_enterButton->m_action);
    std::shared_ptr<UIDlgNewCustomer> other;
    {
        // The answer sends the request; the service answers only once
        // another dialog is on top (its replies are made under its state's
        // lock): an answer at once could be handled while the question is
        // answered.
        auto held = service.m_State();
        editor->m_AnswerAlert(true);
        other = UIDlgNewCustomer::m_Make(*editor, 0, 0);
        Dialogs().m_OpenDialog(*editor, other);
    }
    // The state is let go at the end of the block, and the reply arrives with the new customer
    // form already on top.
    WaitForRequests();
    // Neither dialog is closed, but the end of the transfer still takes effect: the document
    // closes after the same delay.
    EXPECT_TRUE(Dialogs().m_Contains(chooser.get()));
    EXPECT_TRUE(Dialogs().m_Contains(other.get()));
    editor->m_AdvanceClock(2100);
    EXPECT_EQ(editor->m_GetData()->m_documentOpen, 0);
}

// ---- adding ------------------------------------------------------------------------

TEST_F(CustomerFixture, AddingFromTheImagesModeChoosesTheNewCustomer)
{
    // Mode 0 with kind 1, so the new customer has to end up as the choice for the 3D images.
    OpenChooser(0, 1);
    Pick("New customer...");
    ui::UIDlgCustomerForm* form = Form();
    ASSERT_NE(form, nullptr);
    Type(*form, "new@example.com", "");
    Press(form->m_enterButton->m_action);
    ASSERT_EQ(Bodies("NewCustomer").size(), 1u);
    EXPECT_EQ(Bodies("NewCustomer")[0], (nlohmann::json{{"email", "new@example.com"}, {"name", ""}}));
    // The service gives the new customer the id 7001, and the entry is added at the end of the
    // editor's list.
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{0, 11, 12, 13, 14, 7001}));
    EXPECT_EQ(Images().m_save3D.m_currentCustomerAndStyleId, 7001);
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 0);
    // Choosing is finished once the customer exists, so both the form and the chooser beneath it
    // close.
    EXPECT_TRUE(Dialogs().m_IsEmpty());
}

TEST_F(CustomerFixture, AddingFromTheTransferModeReopensTheTransferWithTheNewCustomer)
{
    OpenChooser(1, 0);
    Pick("New customer...");
    ASSERT_NE(Form(), nullptr);
    Type(*Form(), "new@example.com", "New One");
    Press(Form()->m_enterButton->m_action);
    // The chooser was opened with kind 0, so the new customer is also stored as the choice for the
    // 2D images, even though the mode is the transfer.
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 7001);
    // One dialog remains out of the form and the old chooser. The transfer itself still needs a
    // press: the reopened chooser merely has the new customer filled in.
    ASSERT_EQ(Dialogs().m_GetCount(), 1u);
    UIDlgChooseCustomer* reopened = Chooser();
    ASSERT_NE(reopened, nullptr);
    reopened->m_Layout(*editor);
    EXPECT_EQ(reopened->m_mode, 1);
    EXPECT_EQ(reopened->m_GetDropDownText(), "New One (new@example.com)");
}

TEST_F(CustomerFixture, AnExistingCustomerIsRefusedInTheForm)
{
    OpenChooser(0, 0);
    Pick("New customer...");
    ui::UIDlgCustomerForm* form = Form();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* email;
        const char* message;
        size_t sent;
    };
    // The first two are stopped in the form before anything is sent. The third passes those checks
    // and is refused by the service's answer, so one request is counted. All three leave the form
    // on top with its message.
    const Case cases[] = {
        {"", "Please enter an email address", 0},
        {"amy@example", "Invalid email address", 0},
        {"amy@example.com", "That customer already exists", 1},
    };
    for (const Case& c : cases) {
        Type(*form, c.email, "");
        Press(form->m_enterButton->m_action);
        EXPECT_EQ(form->m_GetMessage(), c.message) << c.email;
        EXPECT_EQ(Bodies("NewCustomer").size(), c.sent) << c.email;
        EXPECT_EQ(Top(), form);
    }
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{0, 11, 12, 13, 14}));
}

TEST_F(CustomerFixture, AnAdditionAnsweredAfterTheFormClosedTouchesNoDialog)
{
    auto chooser = OpenChooser(1, 0);
    Pick("New customer...");
    ui::UIDlgCustomerForm* form = Form();
    ASSERT_NE(form, nullptr);
    Type(*form, "late@example.com", "");
    // The action is held by its own pointer, so it can outlive the form that is closed in the same
    // event.
    std::shared_ptr<CAction> save = form->m_enterButton->m_action;
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        save->RunAction(cycle);
        Dialogs().m_CloseOneDialog(cycle.m_GetApp());
    });
    WaitForRequests();
    // The customer is added to the list although the form is gone. The chooser stays the very same
    // object, where a reply to an open form would have replaced it.
    EXPECT_EQ(ListIds().back(), 7001);
    ASSERT_EQ(Dialogs().m_GetCount(), 1u);
    EXPECT_EQ(Top(), chooser.get());
}

// ---- editing -----------------------------------------------------------------------

TEST_F(CustomerFixture, TheEditFormChecks)
{
    auto chooser = OpenChooser(0, 0, "Zed (zed@example.com)");
    Press(chooser->m_editButton->m_action);
    auto* form = dynamic_cast<UIDlgEditCustomer*>(Top());
    ASSERT_NE(form, nullptr);
    form->m_Layout(*editor);
    // The form starts with the values of the customer picked in the chooser.
    EXPECT_EQ(form->m_GetEmailText(), "zed@example.com");
    EXPECT_EQ(form->m_GetNameText(), "Zed");
    struct Case {
        const char* email;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"", "Zed", "Please enter an email address"},
        {"zed@example", "Zed", "Invalid email address"},
        {"amy@example.com", "Zed", "That customer already exists"},
        {"zed@example.com", "Owner (owner@example.com)", "That customer already exists"},
        {"zed@example.com", "Zed", "Please change the email address or name"},
    };
    for (const Case& c : cases) {
        Type(*form, c.email, c.name);
        Press(form->m_enterButton->m_action);
        EXPECT_EQ(form->m_GetMessage(), c.message) << c.email << " " << c.name;
    }
    EXPECT_TRUE(Bodies("EditCustomer").empty());
    EXPECT_EQ(Top(), form);

    // Only the letter case of the name changed: that is a change.
    Type(*form, "zed@example.com", "ZED");
    Press(form->m_enterButton->m_action);
    ASSERT_EQ(Bodies("EditCustomer").size(), 1u);
    // The key is read in a statement of its own: a locked state living through
    // the comparison would hold the lock that Bodies takes.
    const std::string appApiKey = service.m_State()->m_appApiKey;
    EXPECT_EQ(Bodies("EditCustomer")[0], (nlohmann::json{{"ApiKey", appApiKey},
                                                          {"CustomerId", 11},
                                                          {"Email", "zed@example.com"},
                                                          {"Name", "ZED"}}));
    // The editor's own entry is changed in place under the same id, so the new name shows without
    // the list being loaded again.
    EXPECT_EQ(FindListEntryById(editor->m_imageStyles, 11)->m_GetDisplayName(), "ZED (zed@example.com)");
    EXPECT_TRUE(Dialogs().m_IsEmpty());
}

TEST_F(CustomerFixture, AnEditAnsweredAfterTheFormClosedKeepsTheChooserOpen)
{
    auto chooser = OpenChooser(0, 0, "amy@example.com");
    Press(chooser->m_editButton->m_action);
    auto* form = dynamic_cast<UIDlgEditCustomer*>(Top());
    ASSERT_NE(form, nullptr);
    form->m_Layout(*editor);
    // Both fields change, so the form's checks let the request through.
    Type(*form, "amy@example.org", "Amy");
    std::shared_ptr<CAction> save = form->m_enterButton->m_action;
    // Running the action and closing the form in one event makes sure that the reply finds no
    // form.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        save->RunAction(cycle);
        Dialogs().m_CloseOneDialog(cycle.m_GetApp());
    });
    WaitForRequests();
    EXPECT_EQ(FindListEntryById(editor->m_imageStyles, 12)->m_GetDisplayName(), "Amy (amy@example.org)");
    // Saving with the form open closes the chooser too. Once the form has been closed by hand, the
    // reply updates the list and leaves the chooser alone.
    EXPECT_EQ(Top(), chooser.get());
}

TEST_F(CustomerFixture, ReopeningWithNoChooserLeftOpensNothing)
{
    // The action looks for a chooser to replace at the time it runs. With an empty group it finds
    // none and must not open one of its own.
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        UIDlgChooseCustomer::ReopenAfterDropDownChange(0, 0).RunAction(cycle);
    });
    EXPECT_TRUE(Dialogs().m_IsEmpty());
}

} // namespace CustomerDialogsTest
