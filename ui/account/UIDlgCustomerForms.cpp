/*
 * Builds and runs the two forms for a customer's e-mail and name, one to edit an entry and one to
 * add one, on a shared base that lays out the boxes and checks the e-mail. Save reads the boxes,
 * shows a refusal in the form's message line or posts the request, and the result then updates
 * app.m_imageStyles. Both forms are opened on top of the choose-customer dialog, and a success
 * closes the two together, provided the form is still on top. Adding a customer for a transfer
 * then opens a new chooser with that customer selected.
 */
#include "ui/account/UIDlgCustomerForms.h"

#include <algorithm>
#include <regex>

#include "api/ApiClient.h"
#include "core/ApiKeys.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/CustomerAndStyleList.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/CustomerReplies.h"
#include "ui/account/UIDlgChooseCustomer.h"

namespace Tarvex::editor::ui {

namespace customer_forms {

CppUIStyle FormStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

std::string FormText(const CQVRBaseApp_Edit& app, std::string (Strings::*get)() const, const char* fallback)
{
    const Strings* strings = app.m_GetStrings();
    return strings ? (strings->*get)() : std::string(fallback);
}

// A box that is not built yet, or has no control, reads as empty, the same as a box the user left
// blank.
std::string FormBoxText(const std::shared_ptr<CppUITextBox2>& box)
{
    return box && box->m_control ? box->m_control->m_GetText() : std::string();
}

void FormQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The form and the choose-customer dialog beneath it.
void CloseFormAndChooser(CQVRBaseApp_Edit& app, const char* source)
{
    // Each queued action closes one dialog, whichever is on top when it runs: first the form, then
    // the chooser. Callers therefore check IsTop first; otherwise two unrelated dialogs could be
    // closed.
    FormQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), source);
    FormQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(), source);
}

// Whether the form is still the top dialog: only then are the two dialogs
// closed (a form the user closed first leaves others on top).
bool IsTop(CQVRBaseApp_Edit& app, const CppUIDialog2* form)
{
    // Compares the dialog itself and not its name, so another form of the same class does not
    // count. A null form, as an expired weak pointer gives, yields false.
    CQVRIfcUI* ui = GetEditorUi(app);
    return form && ui && ui->m_GetDialogGroup().m_GetTop() == form;
}

} // namespace customer_forms

using namespace customer_forms;

bool IsCustomerEmail(const std::string& email)
{
    // The pattern is static, so it is compiled on the first call and reused after that.
    static const std::regex pattern(R"(([\w.-]+)@((?:[\w-]+\.)+[a-zA-Z]{2,63}))", std::regex::ECMAScript);
    return std::regex_match(email, pattern);
}

UIDlgCustomerForm::UIDlgCustomerForm(CQVRBaseApp_Edit& app, std::string name)
    : CppUIDialog2(app, std::move(name), 350, 240, FormStyle())
{
}

std::string UIDlgCustomerForm::m_GetEmailText() const { return FormBoxText(m_emailBox); }
std::string UIDlgCustomerForm::m_GetNameText() const { return FormBoxText(m_nameBox); }
std::string UIDlgCustomerForm::m_GetMessage() const { return m_message ? m_message->m_text : std::string(); }

void UIDlgCustomerForm::m_ShowMessage(CurrentCycle& cycle, const std::string& text)
{
    if (m_message)
        m_UpdateText(cycle, *m_message, text);
}

// Returns false after telling the user why. The empty text is tested first because it would also
// fail the pattern, and would then be called invalid instead of missing.
bool UIDlgCustomerForm::m_CheckEmail(CurrentCycle& cycle, const std::string& email)
{
    const CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (email.empty()) {
        m_ShowMessage(cycle, FormText(app, &Strings::m_PleaseEnterEmailAddress, "Please enter an email address"));
        return false;
    }
    if (!IsCustomerEmail(email)) {
        m_ShowMessage(cycle, FormText(app, &Strings::m_InvalidEmailAddress, "Invalid email address"));
        return false;
    }
    return true;
}

// Fills a form that a shared pointer already owns, because the caller's save action has to hold it
// weakly. The box names come from the caller, so the edit and the new form have differently named
// controls.
void UIDlgCustomerForm::m_BuildForm(const std::shared_ptr<UIDlgCustomerForm>& form, CQVRBaseApp_Edit& app,
                                    const std::string& title, const char* emailName, const std::string& email,
                                    const char* nameName, const std::string& name, std::shared_ptr<CAction> save)
{
    const CppUIStyle& style = form->m_style;
    const std::string emailLabel = FormText(app, &Strings::m_TheirEmail, "Their email");
    const TextStyle& heading = style.m_headingTextStyle;
    // Both labels share one column as wide as the longer text plus 8. If they measure 70 and 36,
    // the column is 78 wide and the two boxes line up.
    const int32_t labelWidth
        = std::max(MeasureStyledTextWidth(app, emailLabel, heading), MeasureStyledTextWidth(app, "Name", heading)) + 8;
    // A copy, so that shrinking the notes to 0.8 of the size leaves the dialog's own style as it
    // was; a size of 15 becomes 12.
    TextStyle note = style.m_normalTextStyle;
    note.m_size *= 0.8;

    auto columns = form->m_root->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);

    form->m_AddTitleBar(app, *rows, title, std::make_shared<CppUIDialog2::CloseOneDialog>());
    rows->m_AddRow(0);
    // The box is passed by reference to the form's own member, which is how the form can read the
    // text later.
    const auto addBoxRow = [&](const std::string& label, std::shared_ptr<CppUITextBox2>& box, const char* boxName,
                               const std::string& text, const char* noteText) {
        auto boxColumns = rows->m_AddRow(32)->m_AddColumnSet();
        boxColumns->m_AddColumn(labelWidth)->m_AddText(label, heading, 2, 0);
        boxColumns->m_AddColumn(8);
        boxColumns->m_AddColumn(0)->m_AddOrUpdateTextBox(app, box, boxName, text);
        rows->m_AddRow(10)->m_AddText(noteText, note, 2, 0);
        rows->m_AddRow(8);
    };
    addBoxRow(emailLabel, form->m_emailBox, emailName, email, "(required)");
    addBoxRow("Name", form->m_nameBox, nameName, name, "(optional)");
    // The message line is created empty and kept, since m_ShowMessage changes the text of this
    // element and does nothing without it.
    form->m_message = rows->m_AddRow(0)->m_AddTextSized(std::string(), 11.0f, 0x0000FF, 0, 0);
    rows->m_AddRow(10);
    auto buttons = rows->m_AddRow(32)->m_AddColumnSet();
    buttons->m_AddColumn(0);
    form->m_enterButton
        = buttons->m_AddColumn(100)->m_AddTextButton(app, FormText(app, &Strings::m_Save, "Save"), 0, 0, save, "Enter");
    buttons->m_AddColumn(16);
    // Cancel closes one dialog, the form, and so returns the user to the chooser.
    form->m_cancelButton
        = buttons->m_AddColumn(100)->m_AddTextButton(app, FormText(app, &Strings::m_Cancel, "Cancel"), 0, 0,
                                                     std::make_shared<CppUIDialog2::CloseOneDialog>(), "Esc");
    buttons->m_AddColumn(0);
    rows->m_AddRow(0);
}

// ---- the edit form ----------------------------------------------------------------

UIDlgEditCustomer::UIDlgEditCustomer(CQVRBaseApp_Edit& app, int32_t customerId)
    : UIDlgCustomerForm(app, "UIDlgEditCustomer"), m_customerId(customerId)
{
}

// Null when the id is not in the list, as with the -1 of the new-customer item; the caller must
// check before opening the form.
std::shared_ptr<UIDlgEditCustomer> UIDlgEditCustomer::m_Make(CQVRBaseApp_Edit& app, int32_t customerId)
{
    const std::shared_ptr<CustomerAndStyleInfo> entry = api::FindListEntryById(app.m_imageStyles, customerId);
    if (!entry)
        return nullptr;
    auto form = std::make_shared<UIDlgEditCustomer>(app, customerId);
    m_BuildForm(form, app, "Edit Customer", "EditCustomerEmail", entry->m_email, "EditCustomerName", entry->m_name,
                std::make_shared<Save>(form));
    return form;
}

// Checks in turn the form of the e-mail, whether another customer has it, whether another has the
// name, and whether anything changed. The first failure shows its message and stops, so nothing is
// posted and the form stays open.
bool UIDlgEditCustomer::Save::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto form = m_dialog.lock();
    if (!form)
        return true;
    const std::string email = form->m_GetEmailText();
    const std::string name = form->m_GetNameText();
    if (!form->m_CheckEmail(cycle, email))
        return true;
    const std::string exists = FormText(app, &Strings::m_CustomerAlreadyExists, "That customer already exists");
    const CustomerAndStyleList& list = app.m_imageStyles;
    // The e-mails are compared exactly, including upper and lower case.
    const auto sameEmail
        = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry && entry->m_email == email; });
    // The customer's own entry is no duplicate: while customer 7 is edited, a match with entry 12
    // is refused and a match with entry 7 passes. An entry with a negative id does not block
    // either.
    if (sameEmail != list.end() && (*sameEmail)->m_id >= 0 && (*sameEmail)->m_id != form->m_customerId) {
        form->m_ShowMessage(cycle, exists);
        return true;
    }
    // The name is optional, so an empty one is not looked up and several customers may have none.
    if (!name.empty()) {
        const int32_t named = api::FindCustomerIdByName(list, name);
        if (named >= 0 && named != form->m_customerId) {
            form->m_ShowMessage(cycle, exists);
            return true;
        }
    }
    // An unchanged form would send a request with no effect. If the entry has left the list
    // meanwhile, there is nothing to compare with and the request is sent.
    const std::shared_ptr<CustomerAndStyleInfo> entry = api::FindListEntryById(list, form->m_customerId);
    if (entry && entry->m_email == email && entry->m_name == name) {
        form->m_ShowMessage(cycle, "Please change the email address or name");
        return true;
    }
    // Clears the refusal of an earlier attempt, which would otherwise stay on view while the
    // corrected values are sent.
    form->m_ShowMessage(cycle, std::string());
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // This request identifies itself by the app's key in the body, not by the plan token that
    // PostCustomerRequest puts in the address.
    const nlohmann::json body{{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                              {"CustomerId", form->m_customerId},
                              {"Email", email},
                              {"Name", name}};
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
        client->m_GetApiBaseUrl() + "/EditCustomer", body,
        std::make_shared<EditCustomerApiResult>(form, form->m_customerId, email, name), 1, 5000,
        api::kCheckServerIssue);
    return true;
}

// On an error the list keeps its old values and the form stays open, so the user can save again.
bool UIDlgEditCustomer::EditCustomerApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_errorText.empty())
        return true;
    // The texts that were sent: what the user typed since then was not.
    if (const auto entry = api::FindListEntryById(app.m_imageStyles, m_customerId)) {
        entry->m_email = m_email;
        entry->m_name = m_name;
    }
    // The list was updated above whether or not the form still exists; the form matters just for
    // closing the dialogs.
    const auto form = m_dialog.lock();
    if (IsTop(app, form.get()))
        CloseFormAndChooser(app, "UIDlgEditCustomer::EditCustomerApiResult::RunAction");
    return true;
}

// ---- the new form -----------------------------------------------------------------

UIDlgNewCustomer::UIDlgNewCustomer(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind)
    : UIDlgCustomerForm(app, "UIDlgNewCustomer"), m_mode(mode), m_kind(kind)
{
}

std::shared_ptr<UIDlgNewCustomer> UIDlgNewCustomer::m_Make(CQVRBaseApp_Edit& app, int32_t mode, int32_t kind)
{
    auto form = std::make_shared<UIDlgNewCustomer>(app, mode, kind);
    m_BuildForm(form, app, FormText(app, &Strings::m_NewCustomer2, "New Customer"), "NewCustomer", std::string(),
                "NewName", std::string(), std::make_shared<Save>(form));
    return form;
}

// Duplicates are not looked for here: the server decides, and answers with customer id 0 when the
// customer exists.
bool UIDlgNewCustomer::Save::RunAction(CurrentCycle& cycle)
{
    const auto form = m_dialog.lock();
    if (!form)
        return true;
    const std::string email = form->m_GetEmailText();
    if (!form->m_CheckEmail(cycle, email))
        return true;
    form->m_ShowMessage(cycle, std::string());
    PostCustomerRequest(cycle, "/NewCustomer", nlohmann::json{{"email", email}, {"name", form->m_GetNameText()}},
                        std::make_shared<NewCustomerApiResult>(form, form->m_mode, form->m_kind));
    return true;
}

// The order matters: an error or an unreadable reply, then the duplicate answer, and only then
// changes to the list and the plan. The form's weak pointer may be empty by now, which is allowed
// throughout.
bool UIDlgNewCustomer::NewCustomerApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (!m_errorText.empty())
        return true;
    std::optional<NewCustomerReply> reply = ReadNewCustomerReply(m_jsonReply);
    const auto form = m_dialog.lock();
    if (!reply) {
        app.m_AddToLog("UIDlgNewCustomer::NewCustomerApiResult - the reply lacks the new customer; nothing "
                       "changes\r\n");
        return true;
    }
    // A duplicate leaves the list and the format as they were, and the form stays open for another
    // address.
    if (reply->m_customerId == 0) {
        if (form)
            form->m_ShowMessage(cycle,
                                FormText(app, &Strings::m_CustomerAlreadyExists, "That customer already exists"));
        return true;
    }
    // The reply brings the whole list, which replaces the old one. Just that member is moved out,
    // so the customer id in the reply can still be used below.
    app.m_imageStyles = std::move(reply->m_customers);
    // The new customer becomes the chosen one in the plan's format straight away, 3D for kind 1
    // and 2D otherwise. Without image settings just the list changes.
    if (PlanImageSettings* settings = app.m_state->m_imageSettings.get()) {
        SaveFormat& format = m_kind == 1 ? static_cast<SaveFormat&>(settings->m_save3D) : settings->m_save2D;
        format.m_currentCustomerAndStyleId = reply->m_customerId;
    }
    // A form the user closed first leaves the dialogs as they are.
    if (!IsTop(app, form.get()))
        return true;
    CloseFormAndChooser(app, "UIDlgNewCustomer::NewCustomerApiResult::RunAction");
    // The reopening is queued behind the two closings; ahead of them, the new chooser would be on
    // top and be closed itself. For the images choice nothing reopens, as the format already holds
    // the new customer.
    if (m_mode == 1)
        FormQueue(app, std::make_shared<ReopenChooseCustomerForTransfer>(reply->m_customerId),
                  "UIDlgNewCustomer::NewCustomerApiResult::RunAction");
    return true;
}

// Turns the id into the display text used for the drop-down's items, so the new chooser shows the
// customer as its current choice. If the entry is not found the text is empty and nothing is
// chosen. The transfer itself still waits for the user to press the main button and confirm.
bool UIDlgNewCustomer::ReopenChooseCustomerForTransfer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto entry = api::FindListEntryById(app.m_imageStyles, m_customerId);
    const std::string text = entry ? entry->m_GetDisplayName() : std::string();
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, UIDlgChooseCustomer::m_Make(app, 1, 0, text));
    return true;
}

} // namespace Tarvex::editor::ui
