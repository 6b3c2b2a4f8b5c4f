/*
 * Asks for a style name in a small dialog and carries it through two requests to the service. Save
 * posts the name with /NewStyle; NewStyleApiResult takes the answer, replaces the app's style
 * list, writes the new id into the style's format and, for a 2D style, posts
 * /SetCustomerOrStyleForPlan. Both actions hold the dialog weakly, so it may be closed while an
 * answer is on its way. The kind travels in the result action, so the new style is still applied
 * then.
 */
#include "ui/styles/UIDlgNewStyle.h"

#include <optional>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/CustomerReplies.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/styles/StylePage.h"
#include "ui/styles/StyleRequests.h"
#include "ui/styles/UIDlg2dStyle.h"

namespace Tarvex::editor::ui {

namespace new_style_dialog {

CppUIStyle NewStyleLook()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

} // namespace new_style_dialog

std::shared_ptr<UIDlgNewStyle> UIDlgNewStyle::m_Make(CQVRBaseApp_Edit& app, int32_t kind)
{
    // The rows are built here and not in the constructor because Save needs a shared pointer to
    // the dialog, which exists only once make_shared has returned.
    auto dialog = std::make_shared<UIDlgNewStyle>(app, kind);
    auto columns = dialog->m_root->m_AddColumnSet();
    columns->m_AddColumn(8);
    auto rows = columns->m_AddColumn(0)->m_AddRowSet();
    columns->m_AddColumn(8);
    m_AddTitleBarSaveAndClose(dialog, app, *rows, StyleText(app, &Strings::m_NewStyle2, "New Style"));
    rows->m_AddRow(0);
    rows->m_AddRow(20)->m_AddText(StyleText(app, &Strings::m_StyleName, "Style Name"),
                                  dialog->m_ownStyle.m_headingTextStyle, 1, 0);
    rows->m_AddRowWithPadding(32, 8, 0, 8, 0)->m_AddOrUpdateTextBox(app, dialog->m_nameBox, "NewStyle", std::string());
    rows->m_AddRow(8);
    // The line starts empty and is kept in m_message, so that m_ShowMessage can change its text
    // without rebuilding the rows.
    dialog->m_message = rows->m_AddRow(0)->m_AddTextSized(std::string(), 11.0F, 0x0000FF, 0, 0);
    rows->m_AddRow(8);
    auto buttons = rows->m_AddRow(32)->m_AddColumnSet();
    buttons->m_AddColumn(0);
    dialog->m_enterButton = buttons->m_AddColumn(100)->m_AddTextButton(
        app, StyleText(app, &Strings::m_Save, "Save"), 0, 0, std::make_shared<Save>(dialog), "Enter");
    buttons->m_AddColumn(16);
    dialog->m_cancelButton = buttons->m_AddColumn(100)->m_AddTextButton(
        app, StyleText(app, &Strings::m_Cancel, "Cancel"), 0, 0, std::make_shared<CloseOneDialog>(), "Esc");
    buttons->m_AddColumn(0);
    rows->m_AddRow(0);
    return dialog;
}

UIDlgNewStyle::UIDlgNewStyle(CQVRBaseApp_Edit& app, int32_t kind)
    : CppUIDialog2(app, kName, 300, 200, new_style_dialog::NewStyleLook()), m_kind(kind)
{
}

UIDlgNewStyle::~UIDlgNewStyle()
{
    m_nameBox.reset();
    m_message.reset();
}

std::string UIDlgNewStyle::m_GetStyleName() const
{
    // Both the box and its inner control are tested; when either is null, Save sees an empty name
    // and posts nothing.
    return m_nameBox && m_nameBox->m_control ? m_nameBox->m_control->m_GetText() : std::string();
}

void UIDlgNewStyle::m_ShowMessage(CurrentCycle& cycle, const std::string& text)
{
    if (m_message)
        m_UpdateText(cycle, *m_message, text);
}

bool UIDlgNewStyle::Save::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    const std::string name = dialog->m_GetStyleName();
    if (name.empty()) {
        dialog->m_ShowMessage(cycle, "Please enter a name for the style.");
        return true;
    }
    dialog->m_ShowMessage(cycle, std::string());
    PostStyleRequest(cycle, "/NewStyle", nlohmann::json{{"styleName", name}}, 5000,
                     std::make_shared<NewStyleApiResult>(dialog, dialog->m_kind));
    return true;
}

bool UIDlgNewStyle::NewStyleApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A refused request is only logged: the style list, the format and the dialog's message stay
    // as they were.
    if (StyleReplyRefused(*this)) {
        app.m_AddToLog("UIDlgNewStyle::NewStyleApiResult - no new style (" + StyleRefusalText(*this) + ")\r\n");
        return true;
    }
    // The reply is read into a local and checked before the app is touched, so a reply that lacks
    // the style or has id 0 leaves the present list in place.
    std::optional<NewCustomerReply> reply = ReadNewCustomerReply(m_jsonReply);
    const auto dialog = m_dialog.lock();
    if (!reply) {
        app.m_AddToLog("UIDlgNewStyle::NewStyleApiResult - the reply lacks the new style; nothing changes\r\n");
        return true;
    }
    if (reply->m_customerId == 0) {
        if (dialog)
            dialog->m_ShowMessage(cycle, StyleText(app, &Strings::m_StyleAlreadyExists, "Style already exists"));
        return true;
    }
    app.m_imageStyles = std::move(reply->m_customers);
    SaveFormat* format = StyleFormat(app, m_kind == 1);
    if (!format)
        return true;
    // The list is replaced before the id is set, so the id refers to the list that came with it.
    // With kind 0 and id 57, the 2D format gets 57 and the request below sends 57 as customerId.
    format->m_currentCustomerAndStyleId = reply->m_customerId;
    if (m_kind == 1) {
        // The 3D style dialog's own reopening belongs to the 3D pages.
        return true;
    }
    // The reopening needs the dialog; without it the plan's style is still
    // told to the service.
    std::shared_ptr<CAction> reopen;
    if (dialog)
        reopen = std::make_shared<UIDlg2dStyle::ReopenAfterStyleChange>();
    PostStyleRequest(cycle, "/SetCustomerOrStyleForPlan", nlohmann::json{{"customerId", reply->m_customerId}}, 5000,
                     std::make_shared<SetCustomerOrStyleForPlanApiResult>(reopen));
    return true;
}

} // namespace Tarvex::editor::ui
