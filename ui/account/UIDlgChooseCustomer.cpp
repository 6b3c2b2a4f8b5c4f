/*
 * Runs the customer chooser as a chain of actions: a button reads the drop-down text, the matching
 * id is looked up in app.m_imageStyles, and a request is posted whose result object handles the
 * reply. Deleting and transferring put a question in between, so there the post comes from the
 * confirm action. Results carry the ids, mode and kind they need by value and can finish after the
 * dialog has gone. The shared state is the customer list and the plan's image settings; a result
 * updates these first and queues dialog changes afterwards.
 */
#include "ui/account/UIDlgChooseCustomer.h"

#include <algorithm>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/CustomerAndStyleList.h"
#include "editor/AppState.h"
#include "editor/AppTimers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/CustomerReplies.h"
#include "ui/account/UIDlgCustomerForms.h"

namespace Tarvex::editor::ui {

namespace choose_customer {

// GetDialogStyle fills an object it is handed; returning that object by value lets the
// constructor's base-class initializer use it as an argument.
CppUIStyle ChooserStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// The getter is a pointer to a Strings member, so one helper serves each text of the dialog. The
// English fallback is used when the app has no string table, not when the table returns an empty
// text.
std::string ChooserText(const CQVRBaseApp_Edit& app, std::string (Strings::*get)() const, const char* fallback)
{
    const Strings* strings = app.m_GetStrings();
    return strings ? (strings->*get)() : std::string(fallback);
}

void ChooserQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    // The action is queued before the wake-up, so that the woken application finds it waiting.
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

bool RequestInFlight(CQVRBaseApp_Edit& app)
{
    // A missing client or request list counts as "nothing in flight". The ids are not filtered by
    // kind, so a pending request that has nothing to do with customers also blocks the drop-down.
    api::ApiClient* client = api::FindApiClient(app);
    return client && client->m_GetApiRequests() && !client->m_GetApiRequests()->m_GetRequestIds().empty();
}

// Both the first drop-down item and the comparisons that recognise it take their text from here.
// If one of them used another text, picking the item would no longer open the form and the delete
// button would be enabled for it.
std::string NewCustomerText(const CQVRBaseApp_Edit& app)
{
    return ChooserText(app, &Strings::m_NewCustomer, "New customer...");
}

// The id of the customer the drop-down names; -1 when it names none.
int32_t ChosenId(CQVRBaseApp_Edit& app, const UIDlgChooseCustomer& dialog)
{
    // The drop-down holds texts rather than ids, so the id is looked up afresh at each use and
    // follows the present list.
    return api::FindCustomerIdByName(app.m_imageStyles, dialog.m_GetDropDownText());
}

// Gives the format inside the plan's own settings, so writing through the pointer changes the
// plan. Null without a state or image settings; a kind other than 1 means the 2D format.
SaveFormat* FormatOfKind(CQVRBaseApp_Edit& app, int32_t kind)
{
    PlanImageSettings* settings = app.m_state ? app.m_state->m_imageSettings.get() : nullptr;
    if (!settings)
        return nullptr;
    if (kind == 1)
        return &settings->m_save3D;
    return &settings->m_save2D;
}

} // namespace choose_customer

using namespace choose_customer;

// The path must start with a slash, since it is appended straight to the token: "/TransferPlan"
// gives base + "/qirt/" + token + "/TransferPlan". True means that the request was handed over,
// not that it succeeded; success or failure reaches the result action. The app's state must exist
// once there is a client, because the token is built from its account, plan and third id.
bool PostCustomerRequest(CurrentCycle& cycle, const std::string& path, const nlohmann::json& body,
                         std::shared_ptr<api::ApiCallAction> result)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return false;
    const std::string token
        = CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + path, body,
                                                        std::move(result), 1, 5000, api::kCheckServerIssue);
    return true;
}

UIDlgChooseCustomer::UIDlgChooseCustomer(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind)
    : CppUIDialog2(app, kName, 380, 200, ChooserStyle()), m_mode(mode), m_kind(kind)
{
}

// Null entries and entries without an e-mail are left out. With customers shown as "anna" and
// "Zoe" the items are the new-customer text, "Zoe", "anna".
std::vector<std::string> UIDlgChooseCustomer::m_DropDownItems(const CustomerAndStyleList& list,
                                                              const std::string& newCustomer)
{
    std::vector<std::string> customers;
    for (const auto& entry : list)
        if (entry && !entry->m_email.empty())
            customers.push_back(entry->m_GetDisplayName());
    // std::string compares bytes as unsigned chars: upper case before lower
    // case, UTF-8 letters after ASCII.
    std::sort(customers.begin(), customers.end());
    // The new-customer text goes in after the sort, which keeps it first whatever its letters are
    // in the current language.
    std::vector<std::string> items{newCustomer};
    items.insert(items.end(), customers.begin(), customers.end());
    return items;
}

// The widget tree is built here and not in the constructor, because the actions need a weak
// pointer to the dialog and that exists only once a shared pointer owns it. The actions hold no
// strong reference, so the dialog and its own buttons do not keep each other alive.
std::shared_ptr<UIDlgChooseCustomer> UIDlgChooseCustomer::m_Make(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind,
                                                                 const std::string& text)
{
    auto dialog = std::make_shared<UIDlgChooseCustomer>(app, mode, kind);

    auto columns = dialog->m_root->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);

    m_AddTitleBarSaveAndClose(dialog, app, *rows, ChooserText(app, &Strings::m_Customers, "Your Customers"));
    rows->m_AddRow(0);
    rows->m_AddTextRowDefault(ChooserText(app, &Strings::m_ChooseCustomer, "Choose a customer:"));
    // The items are a snapshot of the list at this moment. A later change of the list shows up by
    // building a new dialog, as ReopenAfterDropDownChange does.
    dialog->m_dropDown
        = rows->m_AddRowWithPadding(32, 8, 0, 8, 0)
              ->m_AddDropDown(app, "customers", m_DropDownItems(app.m_imageStyles, NewCustomerText(app)), text,
                              std::make_shared<OnChangeCustomer>(dialog));

    auto buttons = rows->m_AddRow(32)->m_AddColumnSet();
    buttons->m_AddColumn(0);
    dialog->m_editButton = buttons->m_AddColumn(40)->m_AddButtonWithImage(
        "edit-white-16x16.png", 16, 16, 0, 0, std::make_shared<EditCustomerOrStyleName>(dialog), "");
    dialog->m_deleteButton = buttons->m_AddColumn(40)->m_AddButtonWithImage(
        "delete-white-16x16.png", 16, 16, 0, 0, std::make_shared<DeleteCustomerOrStyle>(dialog), "");

    rows->m_AddRow(20);
    // The mode picks just the caption here; the same UseThisCustomer action serves both modes and
    // branches on the mode when it runs.
    const std::string caption = mode == 1 ? ChooserText(app, &Strings::m_TransferPlan, "Transfer Plan")
                                          : ChooserText(app, &Strings::m_UseCustomer, "Use this customer");
    dialog->m_enterButton
        = rows->m_AddRow(32)->m_AddTextButton(app, caption, 0, 0, std::make_shared<UseThisCustomer>(dialog), "Enter");
    rows->m_AddRow(0);
    return dialog;
}

// Reads the live control, so callers see the current choice. Without a control the text is empty,
// which disables the edit, delete and main buttons.
std::string UIDlgChooseCustomer::m_GetDropDownText() const
{
    return m_dropDown && m_dropDown->m_control ? m_dropDown->m_control->m_GetText() : std::string();
}

// ---- the drop-down and the buttons ---------------------------------------------

bool UIDlgChooseCustomer::OnChangeCustomer::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    return dialog && !RequestInFlight(dialog->m_GetApp());
}

bool UIDlgChooseCustomer::OnChangeCustomer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    // The test of IsEnabled is repeated because a request can have started between the enabled
    // check and the run.
    if (!dialog || RequestInFlight(app))
        return true;
    // The item is recognised by its text. The form gets this dialog's mode and kind, so that its
    // reply can set the right format and, for a transfer, bring the chooser back.
    if (dialog->m_GetDropDownText() == NewCustomerText(app)) {
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_OpenDialog(app, UIDlgNewCustomer::m_Make(app, dialog->m_mode, dialog->m_kind));
    }
    // The buttons derive their enabled state from the text just picked, so the view is redrawn
    // whether or not a form was opened.
    FullRedraw(app);
    return true;
}

bool UIDlgChooseCustomer::EditCustomerOrStyleName::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    return dialog && !dialog->m_GetDropDownText().empty();
}

bool UIDlgChooseCustomer::EditCustomerOrStyleName::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    // "New customer..." (or any text that names no customer) has nothing to
    // edit.
    const auto form = UIDlgEditCustomer::m_Make(app, ChosenId(app, *dialog));
    CQVRIfcUI* ui = GetEditorUi(app);
    // The form is null when the id is not in the list, and then nothing opens.
    if (form && ui)
        ui->m_GetDialogGroup().m_OpenDialog(app, form);
    return true;
}

bool UIDlgChooseCustomer::DeleteCustomerOrStyle::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return false;
    // Unlike the edit button, this one also refuses the new-customer item, so the question is not
    // asked about an entry that names nobody.
    const std::string text = dialog->m_GetDropDownText();
    return !text.empty() && text != NewCustomerText(dialog->m_GetApp());
}

bool UIDlgChooseCustomer::DeleteCustomerOrStyle::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    // Nothing is deleted yet: the post is made by DeleteCustomerConfirmed, which the alert box
    // receives as its action. The other answer has no action.
    ChooserQueue(app,
          std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
              ChooserText(app, &Strings::m_SureWantDeleteCustomer, "Are you sure you want to delete this customer?"), 2,
              std::make_shared<DeleteCustomerConfirmed>(dialog), nullptr),
          "UIDlgChooseCustomer::DeleteCustomerOrStyle::RunAction");
    return true;
}

bool UIDlgChooseCustomer::DeleteCustomerConfirmed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    // The id is looked up after the confirmation and then handed to the result by value, so the
    // entry removed on success is the one that was named in the request, even if the drop-down has
    // changed by then.
    const int32_t id = ChosenId(app, *dialog);
    PostCustomerRequest(cycle, "/DeleteCustomerOrStyle", nlohmann::json{{"customerId", id}},
                        std::make_shared<DeleteCustomerApiResult>(dialog, id, dialog->m_mode, dialog->m_kind));
    return true;
}

bool UIDlgChooseCustomer::DeleteCustomerApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The list is changed only after both checks pass: no error text, and a reply that could be
    // read. Until then the customer stays in the list and the dialog stays as it is.
    if (!m_errorText.empty()) {
        app.m_AddToLog("UIDlgChooseCustomer::DeleteCustomerApiResult - the deletion failed (" + m_errorText
                       + "); the list is kept\r\n");
        return true;
    }
    const std::optional<DeleteCustomerReply> reply = ReadDeleteCustomerReply(m_jsonReply);
    if (!reply) {
        app.m_AddToLog("UIDlgChooseCustomer::DeleteCustomerApiResult - the reply lacks the set ids; the list is "
                       "kept\r\n");
        return true;
    }
    // The list must be updated before the reopen is queued, because the new dialog fills its
    // drop-down from that list.
    ApplyDeleteCustomerReply(app, m_customerId, *reply);
    ChooserQueue(app, std::make_shared<ReopenAfterDropDownChange>(m_mode, m_kind),
          "UIDlgChooseCustomer::DeleteCustomerApiResult::RunAction");
    return true;
}

bool UIDlgChooseCustomer::ReopenAfterDropDownChange::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // No text is passed to m_Make, so the fresh dialog starts with nothing chosen and does not
    // show the deleted customer.
    ReopenDialogNamed(app, kName, [&] { return m_Make(app, m_mode, m_kind); });
    return true;
}

// The new-customer text leaves the button enabled; RunAction then stops at the negative id.
bool UIDlgChooseCustomer::UseThisCustomer::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    return dialog && !dialog->m_GetDropDownText().empty();
}

bool UIDlgChooseCustomer::UseThisCustomer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    const int32_t id = ChosenId(app, *dialog);
    // "New customer..." names nobody: there is nobody to use or transfer to.
    if (id < 0)
        return true;
    // In a transfer the id is fixed when the question is put, so the customer transferred to is
    // the one named in the question.
    if (dialog->m_mode == 1) {
        const std::string question = ChooserText(app, &Strings::m_SureWantTransferPlan,
                                          "Are you sure you want to transfer this plan to\r\n")
                                     + dialog->m_GetDropDownText() + "?";
        ChooserQueue(app,
              std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                  question, 2, std::make_shared<TransferToThisCustomerConfirm>(id), nullptr),
              "UIDlgChooseCustomer::UseThisCustomer::RunAction");
        return true;
    }
    // The choice is stored in the plan's format before the server has answered. Without image
    // settings there is nothing to store, and the request is posted all the same.
    if (SaveFormat* format = FormatOfKind(app, dialog->m_kind))
        format->m_currentCustomerAndStyleId = id;
    // Closing the dialog is the result's follow-up, so the dialog closes after a successful reply
    // and stays open after a failed one.
    PostCustomerRequest(cycle, "/SetCustomerOrStyleForPlan", nlohmann::json{{"customerId", id}},
                        std::make_shared<SetCustomerOrStyleForPlanApiResult>(
                            std::make_shared<CppUIDialog2::CloseOneDialog>()));
    return true;
}

// ---- the transfer ----------------------------------------------------------------

bool UIDlgChooseCustomer::TransferToThisCustomerConfirm::RunAction(CurrentCycle& cycle)
{
    PostCustomerRequest(cycle, "/TransferPlan", nlohmann::json{{"toCustomer", m_customerId}},
                        std::make_shared<TransferPlanApiResult>());
    return true;
}

// Turns the server's answer code into one of two endings: 0 and 6 end the work on this plan, while
// 1 and 3 show an alert and leave plan and dialog open.
bool UIDlgChooseCustomer::TransferPlanApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // An error text is treated like a missing answer: the reply is not read, the problem is logged
    // and the plan stays open.
    const std::optional<int32_t> allowed = m_errorText.empty() ? ReadTransferReply(m_jsonReply) : std::nullopt;
    if (!allowed) {
        app.m_AddToLog("UIDlgChooseCustomer::TransferPlanApiResult - no transfer answer in the reply"
                       + (m_errorText.empty() ? std::string() : " (" + m_errorText + ")") + "\r\n");
        return true;
    }
    // Queues the closing of the chooser and the message, then sets a timer for the action that
    // closes the plan, which leaves the message on view meanwhile. The chooser is closed only when
    // it is on top, since CloseOneDialog names no dialog and would otherwise hit whatever the user
    // has opened since.
    const auto endPlan = [&](const std::string& message, std::shared_ptr<CAction> after, const char* label) {
        CQVRIfcUI* ui = GetEditorUi(app);
        if (ui && ui->m_GetDialogGroup().m_IsTopNamed(kName))
            ChooserQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(),
                  "UIDlgChooseCustomer::TransferPlanApiResult::RunAction");
        ChooserQueue(app, std::make_shared<CUIGroupDialogs::ShowCentredMessage>(message, nullptr),
              "UIDlgChooseCustomer::TransferPlanApiResult::RunAction");
        app.m_timers.m_AddPendingTimer(std::move(after), 2000, label);
    };
    const auto alert = [&](const std::string& text) {
        ChooserQueue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, 0),
              "UIDlgChooseCustomer::TransferPlanApiResult::RunAction");
    };
    switch (*allowed) {
    case 0:
        endPlan(ChooserText(app, &Strings::m_WeHaveEmailedCustomerAsk, "We have emailed the customer to ask\r\n")
                    + ChooserText(app, &Strings::m_IfTheyWillAcceptTransfer, "if they will accept the transfer."),
                std::make_shared<TransferRequested>(),
                "UIDlgChooseCustomer::TransferPlanApiResult::RunAction(TransferRequested)");
        break;
    case 1:
        alert(ChooserText(app, &Strings::m_SorryButCustomerDoesNot,
                   "Sorry, but that customer does not have\r\na Tarvex account."));
        break;
    case 3:
        alert(ChooserText(app, &Strings::m_SorryButTransferAlreadyProgress,
                   "Sorry, but a transfer is already\r\nin progress for this plan."));
        break;
    case 6:
        endPlan("We have transferred your plan.", std::make_shared<TransferCompleted>(),
                "UIDlgChooseCustomer::TransferPlanApiResult::RunAction(TransferCompleted)");
        break;
    // Other codes have no effect and are not logged.
    default:
        break;
    }
    return true;
}

// TransferCompleted inherits this, so an accepted request and a finished transfer end alike. The
// plan is closed at once, while the start screen is queued and so comes after it.
bool UIDlgChooseCustomer::TransferRequested::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_ClosePlanForGood();
    ChooserQueue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
          "UIDlgChooseCustomer::TransferRequested::RunAction");
    return true;
}

// ---- the images choice ---------------------------------------------------------

bool SetCustomerOrStyleForPlanApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_errorText.empty() || !m_jsonReply.is_object())
        return true;
    const auto failed = m_jsonReply.find("strFailed");
    if (failed != m_jsonReply.end() && failed->is_string() && !failed->get<std::string>().empty())
        return true;
    // Each field is taken on its own: one that is absent or gives no value leaves the old value in
    // place, so a reply with just "setId" changes just that id.
    if (PlanImageSettings* settings = app.m_state->m_imageSettings.get()) {
        const auto disclaimer = m_jsonReply.find("disclaimer");
        if (disclaimer != m_jsonReply.end() && disclaimer->is_string())
            settings->m_disclaimer = disclaimer->get<std::string>();
        if (const auto value = ReadInt32(m_jsonReply, "setId"))
            settings->m_setId = *value;
        if (const auto value = ReadInt32(m_jsonReply, "setRequestId2d"))
            settings->m_setRequestId2d = *value;
        if (const auto value = ReadUInt64(m_jsonReply, "setRequestId3d"))
            settings->m_setRequestId3d = *value;
        const auto format = m_jsonReply.find(m_is3d ? "save3D" : "save2D");
        if (format != m_jsonReply.end()) {
            // A malformed format is logged and goes no further, so the new previews and the
            // follow-up still take place.
            try {
                (m_is3d ? static_cast<SaveFormat&>(settings->m_save3D) : settings->m_save2D).m_ReadFromJson(*format);
            } catch (const nlohmann::json::exception& problem) {
                app.m_AddToLog(std::string("SetCustomerOrStyleForPlanApiResult - the format is kept (")
                               + problem.what() + ")\r\n");
            }
        }
    }
    // The previews are asked for after the settings have taken the reply's ids and format. This
    // happens even when the plan has no image settings.
    if (m_is3d)
        app.m_GetExportServices().m_Request3dPreview(cycle, false);
    else
        app.m_GetExportServices().m_RequestPreviews(cycle, false);
    if (m_followUp)
        ChooserQueue(app, m_followUp, "SetCustomerOrStyleForPlanApiResult::RunAction");
    return true;
}

} // namespace Tarvex::editor::ui
