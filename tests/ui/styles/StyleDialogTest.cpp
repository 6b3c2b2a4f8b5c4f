// The "Change Style" dialog against the stand-in service: opened from the 2D
// options dialog through the styles role, its enabled states by the style
// lock and a request in flight, the customer's layout, choosing a style
// (accepted and refused), the new-style dialog (empty name, a name taken,
// success) and deleting a style (the current one, and a refusal).

#include "tests/ui/styles/StyleFixture.h"

#include "editor/StyleServices.h"
#include "ui/export/UIDlg2dOptions.h"
#include "ui/styles/UIDlgNewStyle.h"

namespace StyleDialogTest {

using namespace style_fixture;
using ui::UIDlg2dStyle;
using ui::UIDlgNewStyle;

using StyleDialog = StyleFixture;

TEST_F(StyleDialog, TheOptionsDialogsChangeStyleOpensItOnceTheRoleIsSet)
{
    // Puts an empty set of services in place, so the link is first seen without the styles role.
    editor->m_SetStyleServices(std::make_shared<StyleServices>());
    auto change = std::make_shared<ui::UIDlg2dOptions::ChangeStyle>(*editor);
    EXPECT_FALSE(change->IsEnabled());
    ui::InstallStyles(*editor);
    EXPECT_TRUE(change->IsEnabled());
    // The same action object is asked again after each change, so it has to read the lock every
    // time and not keep the answer from when it was made.
    editor->m_state->m_styleLock = 3;
    EXPECT_FALSE(change->IsEnabled());
    editor->m_state->m_styleLock = 1;
    Press(change);
    auto* dialog = TopAs<UIDlg2dStyle>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_GetName(), "UIDlg2dStyle");
    auto* list = DropDown(*dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_GetText(), "Your default style");
    // The customer with id 11 is in the account's list but not in the drop-down.
    EXPECT_EQ(list->m_items, (std::vector<std::string>{"Your default style", "New style...", "Blue", "Red"}));
}

TEST_F(StyleDialog, TheStyleLockDecidesWhichLinksAndChoicesWork)
{
    struct Case {
        int32_t lock;
        bool choose, colours, typeSize, text, more;
    };
    // A lock of 1 still allows another style and another type or size, but no change to the look
    // itself; 3 allows nothing.
    const Case cases[] = {
        {0, true, true, true, true, true},
        {1, true, false, true, false, false},
        {3, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        editor->m_state->m_styleLock = c.lock;
        // Made but not opened, as the enabled state can be asked without the dialog being on the
        // stack.
        auto dialog = UIDlg2dStyle::m_Make(*editor);
        EXPECT_EQ(UIDlg2dStyle::OnChooseStyle(dialog).IsEnabled(), c.choose) << c.lock;
        EXPECT_EQ(UIDlg2dStyle::ColourScheme(*editor).IsEnabled(), c.colours) << c.lock;
        EXPECT_EQ(UIDlg2dStyle::TypeAndSize(*editor).IsEnabled(), c.typeSize) << c.lock;
        EXPECT_EQ(UIDlg2dStyle::TextOptions(*editor).IsEnabled(), c.text) << c.lock;
        EXPECT_EQ(UIDlg2dStyle::MoreOptions(*editor).IsEnabled(), c.more) << c.lock;
    }
}

TEST_F(StyleDialog, NothingIsChosenWhileARequestIsInFlight)
{
    // Any request will do to make the client busy; this one has nothing to do with styles.
    service.m_Script(Host::Api, PathPattern::Exact("/check-connection"), {ScriptedReply::Json(200, {{"connected", true}})});
    ASSERT_NE(OpenStyleDialog(), nullptr);
    auto dialog = std::static_pointer_cast<UIDlg2dStyle>(Dialogs().m_Dialogs.back());
    {
        // The request stays in flight while the service's state is held.
        auto held = service.m_State();
        editor->m_RunEvent([&](CurrentCycle& cycle) {
            client->m_GetRequestsAsync(cycle)->m_GetJsonFromApiAsync(client->m_GetApiBaseUrl() + "/check-connection",
                                                                     std::make_shared<api::ApiCallAction>(), 5000);
        });
        EXPECT_FALSE(UIDlg2dStyle::OnChooseStyle(dialog).IsEnabled());
        // Sets the text and calls the handler directly, as if the change had reached it in spite
        // of the disabled control, so the handler's own check is tested too.
        DropDown(*dialog)->m_SetText("Blue");
        editor->m_RunEvent([&](CurrentCycle& cycle) { DropDown(*dialog)->m_OnChanged(cycle, "Blue"); });
    }
    // Must stand outside the block: while the state is held the request cannot be answered, and
    // the wait could not succeed.
    WaitForRequests();
    EXPECT_TRUE(CustomerBodies("SetCustomerOrStyleForPlan").empty());
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, kOwnId);
}

TEST_F(StyleDialog, ACustomersPlanShowsOnlyTheFourLinks)
{
    // 11 is the customer, not a saved style.
    Images().m_save2D.m_currentCustomerAndStyleId = 11;
    auto* dialog = OpenStyleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_dropDown, nullptr);
    // Shows that no drop-down was even created, where the null member alone would not tell.
    EXPECT_TRUE(factory->dropDowns.empty());
}

TEST_F(StyleDialog, ChoosingASavedStyleTellsTheServiceAndAsksForPreviews)
{
    ASSERT_NE(OpenStyleDialog(), nullptr);
    // The number grows with each preview request, so a higher one afterwards proves that a new
    // request was made.
    const uint64_t requestsBefore = exportRole->m_GetImagePreview().m_GetLastRequest();
    Pick("Blue");
    ASSERT_EQ(CustomerBodies("SetCustomerOrStyleForPlan").size(), 1u);
    // Styles and customers share one request, and a style's id travels as "customerId".
    EXPECT_EQ(CustomerBodies("SetCustomerOrStyleForPlan")[0], (nlohmann::json{{"customerId", 12}}));
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 12);
    // These two ids and the disclaimer come from the service's reply and are stored with the
    // plan's images.
    EXPECT_EQ(Images().m_setId, 41);
    EXPECT_EQ(Images().m_setRequestId2d, 42);
    EXPECT_EQ(Images().m_disclaimer, "Plans are for guidance only.");
    EXPECT_GT(exportRole->m_GetImagePreview().m_GetLastRequest(), requestsBefore);
    // Back to the account's own style.
    Pick("Your default style");
    ASSERT_EQ(CustomerBodies("SetCustomerOrStyleForPlan").size(), 2u);
    // The default style is sent with the id of the account's own entry, not as 0 or as a missing
    // value.
    EXPECT_EQ(CustomerBodies("SetCustomerOrStyleForPlan")[1], (nlohmann::json{{"customerId", kOwnId}}));
}

TEST_F(StyleDialog, ARefusedChoicePutsThePreviousStyleBack)
{
    Images().m_save2D.m_currentCustomerAndStyleId = 12;
    ASSERT_NE(OpenStyleDialog(), nullptr);
    service.m_State()->m_Extension<CustomerStore>().m_refuseChoice = "Not allowed";
    Pick("Red");
    // The request did go out, so it is the service's refusal and not a local check that brings 12
    // back.
    ASSERT_EQ(CustomerBodies("SetCustomerOrStyleForPlan").size(), 1u);
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, 12);
    // Still 0: nothing from a refused reply is stored.
    EXPECT_EQ(Images().m_setId, 0);
}

TEST_F(StyleDialog, NewStyleOpensTheNameDialogAndSendsNothing)
{
    ASSERT_NE(OpenStyleDialog(), nullptr);
    // This item is a command and not a style, so picking it must neither send a choice nor change
    // the plan's id.
    Pick("New style...");
    ASSERT_NE(TopAs<UIDlgNewStyle>(), nullptr);
    EXPECT_TRUE(CustomerBodies("SetCustomerOrStyleForPlan").empty());
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, kOwnId);
}

class NewStyleDialog : public StyleFixture {
protected:
    // Goes through the drop-down as a user would. Gives null when either dialog fails to open, so
    // callers have to check before using it.
    UIDlgNewStyle* OpenNewStyle()
    {
        if (!OpenStyleDialog())
            return nullptr;
        Pick("New style...");
        auto* dialog = TopAs<UIDlgNewStyle>();
        if (dialog)
            dialog->m_Layout(*editor);
        return dialog;
    }
    // Types inside an event, since the box needs the current cycle to pass its change on.
    void TypeName(UIDlgNewStyle& dialog, const std::string& name)
    {
        auto* box = dynamic_cast<tarvex_test::StandInTextBox*>(dialog.m_nameBox->m_control.get());
        ASSERT_NE(box, nullptr);
        editor->m_RunEvent([&](CurrentCycle& cycle) { box->m_Type(cycle, name); });
    }
};

TEST_F(NewStyleDialog, AnEmptyNameOrATakenNameMakesNoStyle)
{
    auto* dialog = OpenNewStyle();
    ASSERT_NE(dialog, nullptr);
    // An empty name is caught in the dialog, before any request.
    Press(dialog->m_enterButton->m_action);
    EXPECT_EQ(dialog->m_message->m_text, "Please enter a name for the style.");
    EXPECT_TRUE(SavedStyleBodies("NewStyle").empty());

    TypeName(*dialog, "Blue");
    Press(dialog->m_enterButton->m_action);
    // A taken name is not known locally: the request is sent, and the message is the service's
    // answer.
    ASSERT_EQ(SavedStyleBodies("NewStyle").size(), 1u);
    EXPECT_EQ(SavedStyleBodies("NewStyle")[0], (nlohmann::json{{"styleName", "Blue"}}));
    EXPECT_EQ(dialog->m_message->m_text, "Style already exists");
    EXPECT_EQ(Top(), dialog);
    // The refused name added no entry.
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{kOwnId, 11, 12, 13}));

    // The next Save clears the message before its request goes out. Read
    // right after the action: the event's later passes may already take up
    // the reply on a loaded machine.
    TypeName(*dialog, "Red");
    std::string messageAfterSave = "(not run)";
    editor->m_RunEvent([&](CurrentCycle& cycle) {
        dialog->m_enterButton->m_action->RunAction(cycle);
        messageAfterSave = dialog->m_message->m_text;
    });
    // Without the clearing, the old message would still stand while the new request is under way.
    EXPECT_EQ(messageAfterSave, "");
    WaitForRequests();
    EXPECT_EQ(dialog->m_message->m_text, "Style already exists");
}

TEST_F(NewStyleDialog, ANewStyleBecomesThePlansStyleInOneReopenedDialog)
{
    auto* dialog = OpenNewStyle();
    ASSERT_NE(dialog, nullptr);
    TypeName(*dialog, "Green");
    Press(dialog->m_enterButton->m_action);
    WaitForRequests();
    const int32_t id = Images().m_save2D.m_currentCustomerAndStyleId;
    // The id is given by the service and taken into the plan, not chosen by the dialog.
    EXPECT_EQ(id, 8001);
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{kOwnId, 11, 12, 13, 8001}));
    // Creating a style takes two requests: one makes it, and this one sets it as the plan's style.
    ASSERT_EQ(CustomerBodies("SetCustomerOrStyleForPlan").size(), 1u);
    EXPECT_EQ(CustomerBodies("SetCustomerOrStyleForPlan")[0], (nlohmann::json{{"customerId", 8001}}));
    // The name dialog and the old style dialog are both gone, so the pointer from the start of the
    // test is no longer valid.
    ASSERT_EQ(Dialogs().m_GetCount(), 1u);
    auto* reopened = TopAs<UIDlg2dStyle>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(DropDown(*reopened)->m_GetText(), "Green");
}

TEST_F(StyleDialog, DeletingThePlansStyleFallsBackToTheFirstEntry)
{
    // Set before the dialog opens, which takes its shown text from the plan's style.
    Images().m_save2D.m_currentCustomerAndStyleId = 12;
    auto* dialog = OpenStyleDialog();
    ASSERT_NE(dialog, nullptr);
    // Held weakly: the dialog is closed by the deletion, and a new one made
    // in its place may be given the same address.
    const std::weak_ptr first(Dialogs().m_Dialogs.back());
    EXPECT_EQ(DropDown(*dialog)->m_GetText(), "Blue");
    // Neither fixed text can be deleted.
    for (const char* fixed : {"Your default style", "New style..."}) {
        // Only the control's text changes here; the delete action reads it afresh when asked
        // whether it is enabled.
        DropDown(*dialog)->m_SetText(fixed);
        EXPECT_FALSE(dialog->m_deleteButton->m_action->IsEnabled()) << fixed;
    }
    DropDown(*dialog)->m_SetText("Blue");
    // This only brings up the question. The request leaves after the alert is answered with yes.
    Press(dialog->m_deleteButton->m_action);
    ASSERT_NE(editor->m_ShownAlert(), nullptr);
    EXPECT_EQ(editor->m_ShownAlert()->m_text, "Are you sure you want to delete this style?");
    editor->m_AnswerAlert(true);
    WaitForRequests();
    ASSERT_EQ(CustomerBodies("DeleteCustomerOrStyle").size(), 1u);
    EXPECT_EQ(CustomerBodies("DeleteCustomerOrStyle")[0], (nlohmann::json{{"customerId", 12}}));
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{kOwnId, 11, 13}));
    // With 12 gone, the plan takes the first entry left in the list, the account's own.
    EXPECT_EQ(Images().m_save2D.m_currentCustomerAndStyleId, kOwnId);
    // Deleting the plan's style also changes its images, so the new set id is taken from the
    // reply.
    EXPECT_EQ(Images().m_setId, 41);
    ASSERT_EQ(Dialogs().m_GetCount(), 1u);
    auto* reopened = TopAs<UIDlg2dStyle>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(first.expired()) << "the dialog of the deleted style was closed and another opened";
    EXPECT_EQ(DropDown(*reopened)->m_GetText(), "Your default style");
}

TEST_F(StyleDialog, ARefusedDeletionChangesNothing)
{
    // The service no longer knows "Red".
    service.m_State()->m_Extension<AccountInfoStore>().m_customers[account.m_accountId].erase(3);
    auto* dialog = OpenStyleDialog();
    ASSERT_NE(dialog, nullptr);
    // The deletion follows the text in the drop-down; the plan itself stays on the default style.
    DropDown(*dialog)->m_SetText("Red");
    Press(dialog->m_deleteButton->m_action);
    editor->m_AnswerAlert(true);
    WaitForRequests();
    ASSERT_EQ(CustomerBodies("DeleteCustomerOrStyle").size(), 1u);
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{kOwnId, 11, 12, 13}));
    EXPECT_EQ(Images().m_setId, 0);
    // Unlike a successful deletion, the refusal neither closes nor reopens the dialog.
    EXPECT_EQ(Top(), dialog);
    EXPECT_EQ(Dialogs().m_GetCount(), 1u);
}

TEST_F(StyleDialog, ItIsRebuiltWhenThePlansStyleIdChanged)
{
    auto* dialog = OpenStyleDialog();
    ASSERT_NE(dialog, nullptr);
    // The same rectangle is passed both times, so the changed style id is the only thing left that
    // can ask for a rebuild.
    const CMRect view = dialog->m_lastAvailableRect;
    EXPECT_FALSE(dialog->m_NeedsRebuild(*editor, view));
    Images().m_save2D.m_currentCustomerAndStyleId = 13;
    EXPECT_TRUE(dialog->m_NeedsRebuild(*editor, view));
}

} // namespace StyleDialogTest
