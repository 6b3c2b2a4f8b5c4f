/*
 * Shows the next steps for a finished plan and carries out the one chosen. The constructor swaps
 * both toolbars and the destructor restores them, while m_BuildUI turns a set of Entry values into
 * rows whose actions are made by each entry's function pointer. Longer jobs run as chains: copying
 * goes from CopyPlan over a timer to CopyPlanOpenAddress, and deleting goes from a question to
 * DeletePlanConfirmed and then, with the service's answer, to DeletePlanResult. OpenFinishedDialog
 * pushes this dialog and a panel above it, and CloseUIDlgFinished relies on that pair when it
 * closes two dialogs.
 */
#include "ui/dialogs/UIDlgFinished.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/UIEditThisPlan.h"
#include "core/SettingsSource.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorRoles.h"
#include "editor/ExportServices.h"
#include "editor/IntegrationCall.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIBottomToolbarLogin.h"
#include "ui/account/UIDlgChooseCustomer.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"
#include "ui/toolbars/UILinks.h"

namespace Tarvex::editor::ui {

// Named, not anonymous: the library's files are compiled together in batches.
namespace finished_dialog {

void QueueFinished(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The pointer still belongs to the app's m_integrationCall, so use it at once and do not keep it.
// Null means there is no call, or one without active details.
const IntegrationCall* FinishedActiveCall(const CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails() ? app.m_integrationCall.get()
                                                                                : nullptr;
}

CppUIStyle AddressBarStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    style.m_backgroundColour1 = 0x302D2D;
    style.m_backgroundColour2 = 0x302D2D;
    style.m_frameColour = 0x909090;
    style.m_titleTextStyle.m_colour = 0xFFFFFF;
    return style;
}

// One entry of the dialog.
struct Entry {
    const char* element;
    int32_t buttonSize;
    const char* shortcut;
    const char* image;
    int32_t imageWidth;
    int32_t imageHeight;
    std::string text;
    std::string explanation;
    // A function instead of a ready action, because a row needs two separate ones: one for its
    // button and one for its hyperlink.
    std::shared_ptr<CAction> (*make)(CQVRBaseApp_Edit&);
};

// The unused parameter gives these functions the same signature as MakeOn3d, so that both fit
// Entry::make.
template <class Action>
std::shared_ptr<CAction> MakeAction(CQVRBaseApp_Edit& /*app*/)
{
    return std::make_shared<Action>();
}

// On3d takes the app when it is made because its IsEnabled receives no cycle to get it from.
std::shared_ptr<CAction> MakeOn3d(CQVRBaseApp_Edit& app)
{
    return std::make_shared<UIDlgFinished::On3d>(app);
}

// Button and heading text start the same kind of action, but the shortcut goes to the button
// alone, so one key press does not have two takers in the row.
void AddEntryRow(CQVRBaseApp_Edit& app, CppUIRowSet& content, const CppUIStyle& style, const Entry& entry)
{
    const std::shared_ptr<CppUIColumnSet> columns = content.m_AddRowWithPadding(40, 4, 0, 4, 0)->m_AddColumnSet();
    const std::shared_ptr<CppUIButton> button
        = columns->m_AddColumn(entry.buttonSize)
              ->m_AddButton(style.m_normalButtons.m_look, entry.element, entry.buttonSize, entry.buttonSize, 0, 0,
                            entry.make(app), entry.shortcut);
    button->m_AddRowSet()->m_AddRow(32)->m_AddImage(entry.image, entry.imageWidth, entry.imageHeight, 0, 0);
    const std::shared_ptr<CppUIRowSet> texts = columns->m_AddColumnWithPadding(0, 8, 0, 8, 0)->m_AddRowSet();
    texts->m_AddRow(0);
    texts->m_AddRow(style.m_textRowHeight)->m_AddHyperlink(entry.text, style.m_headingTextStyle, 1, 1, entry.make(app), "");
    // Entries without an explanation, such as "copy", get no second text row, which leaves the
    // heading alone between the two spacer rows.
    if (!entry.explanation.empty()) {
        TextStyle small;
        small.m_fontId = 1;
        small.m_size = 10.0;
        small.m_weight = 0;
        small.m_colour = 0xFFFFFF;
        texts->m_AddRow(16)->m_AddText(entry.explanation, small, 1, 1);
    }
    texts->m_AddRow(0);
}

// Opens the log-in dialog with the last e-mail; the follow-up runs after a
// log-in.
void LogInFirst(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> followUp, const std::string& source)
{
    OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), std::move(followUp), source);
}

// The cast gives null when the dialog services are of another kind, so callers must test the
// result before using it.
LifeCycleDialogs* FindLifeCycleDialogs(CQVRBaseApp_Edit& app)
{
    return dynamic_cast<LifeCycleDialogs*>(&app.m_GetDialogServices());
}

} // namespace finished_dialog

using namespace finished_dialog;

// Starts from the shared dialog style, so changes made there reach this dialog too, except for the
// four values set below.
CppUIStyle UIDlgFinished::Style()
{
    CppUIStyle style;
    GetDialogStyle(style);
    style.m_backgroundColour1 = 0x16080B;
    style.m_backgroundColour2 = 0x16080B;
    style.m_frameColour = 0xFFFFFF;
    style.m_panelCornerKind = 4;
    return style;
}

// The dialog keeps a plain pointer to the app, which must therefore outlive it, but a weak one to
// the UI, so that the destructor can tell whether the UI still exists.
UIDlgFinished::UIDlgFinished(CQVRBaseApp_Edit& app)
    : CppUIDialog2(app, s_name, 250, 365, Style()), m_app(&app), m_ui(app.m_roles.ui)
{
    if (CQVRIfcUI* ui = GetEditorUi(app)) {
        // Each current toolbar is read before its replacement is set. The other way round, the
        // dialog would save its own bar and hand that back at the end.
        m_savedBottomToolbar = ui->m_GetBottomToolbar();
        ui->m_SetBottomToolbar(app, MakeLogInBar(app));
        m_savedTopToolbar = ui->m_GetTopToolbar();
        ui->m_SetTopToolbar(app, std::make_shared<UITopToolbarAddress>(app, AddressBarStyle()));
    }
}

UIDlgFinished::~UIDlgFinished()
{
    // While the UI object is being destroyed it can no longer be locked: the
    // editor is going too, and nothing is given back.
    const std::shared_ptr<Tarvex::editor::UiServices> held = m_ui.lock();
    // Casting a null pointer gives null, so a UI that is gone and one of another type both leave
    // at the test below. The locked pointer keeps the UI alive until the toolbars are back.
    auto* ui = dynamic_cast<CQVRIfcUI*>(held.get());
    if (!ui)
        return;
    if (m_savedBottomToolbar)
        ui->m_SetBottomToolbar(*m_app, std::move(m_savedBottomToolbar));
    if (m_savedTopToolbar)
        ui->m_SetTopToolbar(*m_app, std::move(m_savedTopToolbar));
}

void UIDlgFinished::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& clientRect,
                              CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                              int /*dpi*/)
{
    // The versions are compared for being different, not for being higher, so a counter that is
    // set back also causes a rebuild.
    const bool countsChanged = app.m_state->m_accountInfoVersion != m_accountInfoVersion
                               || app.m_state->m_planInfoVersion != m_planInfoVersion;
    if (m_NeedsRebuild(app, clientRect) || countsChanged) {
        // The old rows go first, since the code below adds to the same root and would otherwise
        // list the entries twice.
        m_ClearLayout();
        // The versions are stored as part of the rebuild. Without this the comparison above would
        // stay true and the rows would be rebuilt on each later call.
        m_accountInfoVersion = app.m_state->m_accountInfoVersion;
        m_planInfoVersion = app.m_state->m_planInfoVersion;
        ++m_builds;
        m_root->m_horizontalMode = 2;
        m_root->m_verticalMode = 0;
        m_dim = 0;
        const Strings& strings = app.m_GetStringsTable();
        const std::shared_ptr<CppUIRowSet> rows = m_root->m_AddRowSet();
        m_AddTitleBarWithBack(app, *rows, strings.m_NextSteps(), 32, std::make_shared<CloseUIDlgFinished>());
        const std::shared_ptr<CppUIColumnSet> columns = rows->m_AddRow(0)->m_AddColumnSet();
        columns->m_AddColumn(8);
        const std::shared_ptr<CppUIRowSet> content = columns->m_AddColumn(0)->m_AddRowSet();
        columns->m_AddColumn(8);

        // The one entry with a shortcut: Enter chooses the 2D images.
        const Entry get2d{"get2d", 40, "Enter", "get2d.png", 32, 32, strings.m_Get2D(), strings.m_ImagesReportsMore(),
                          &MakeAction<On2d>};
        const Entry get3d{"get3d", 40, "", "get3d.png", 32, 32, strings.m_Get3D(), "", &MakeOn3d};
        const Entry copy{"copy", 36, "", "copy-32x32.png", 20, 20, strings.m_CopyPlan(), "", &MakeAction<CopyPlan>};
        // The image is drawn smaller but keeps its shape: going by its file name it is 32 by 20,
        // and at a width of 20 the height is 20 * 20 / 32 = 12.5, rounded up to 13.
        const Entry transfer{"transfer",          36, "", "transfer-32x20.png", 20, 13, strings.m_TransferPlan2(),
                             strings.m_MoveAnotherAccount(), &MakeAction<TransferThisPlan>};
        const Entry remove{"delete", 36, "", "delete-white-16x16.png", 20, 20, strings.m_DeletePlan(), "",
                           &MakeAction<DeletePlan>};
        content->m_AddRow(0);
        AddEntryRow(app, *content, m_ownStyle, get2d);
        content->m_AddRow(8);
        AddEntryRow(app, *content, m_ownStyle, get3d);
        content->m_AddRow(0);
        content->m_AddSeparatorLine(0, 0, 0x404040);
        content->m_AddRow(0);
        AddEntryRow(app, *content, m_ownStyle, copy);
        content->m_AddRow(8);
        AddEntryRow(app, *content, m_ownStyle, transfer);
        content->m_AddRow(8);
        AddEntryRow(app, *content, m_ownStyle, remove);
        content->m_AddRow(0);
    }
    // Done on each call, also when the rows were kept, so the layer is marked as changed and laid
    // out either way.
    app.m_layers->m_main.m_SetChanged(1);
    m_Layout(app);
}

void UIDlgFinished::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    // The preview is drawn before the base class draws the panel; in the reverse order it would
    // paint over the panel.
    app.m_GetExportServices().m_DrawPreviewImage(app, drawing, true);
    CppUIDialog2::m_Draw(app, drawing, first, second, third);
}

void OpenFinishedDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return;
    // The plan list left the stack without being told: its text boxes would
    // stay on show over the plan until the panel takes it back to the list.
    if (planList)
        planList->m_HidePlatformControls(app);
    // The order matters: the edit-this-plan panel must lie above this dialog. The plan list is
    // handed over last because the test above still needs it.
    ui->m_GetDialogGroup().m_OpenDialog(app, std::make_shared<UIDlgFinished>(app));
    ui->m_GetDialogGroup().m_OpenDialog(app, std::make_shared<UIEditThisPlan>(app, std::move(planList)));
}

// ---- the rows' actions ----------------------------------------------------------------------

bool UIDlgFinished::On2d::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_GetExportServices().m_Open2dOptions(app);
    return true;
}

bool UIDlgFinished::On3d::IsEnabled()
{
    const LifeCycleDialogs* dialogs = FindLifeCycleDialogs(*m_app);
    return dialogs && dialogs->m_Has3dDialog();
}

bool UIDlgFinished::On3d::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    LifeCycleDialogs* dialogs = FindLifeCycleDialogs(app);
    // Tested again although IsEnabled does the same, because this action also runs as the
    // follow-up of a log-in.
    if (!dialogs || !dialogs->m_Has3dDialog())
        return true;
    if (app.m_email.empty()) {
        // The follow-up is a new On3d, so after the log-in the whole action starts again from its
        // first test and then passes this one.
        LogInFirst(app, std::make_shared<On3d>(app), "On3d");
        return true;
    }
    std::shared_ptr<CAction> followUp = std::make_shared<AfterCheck3dRenderStatus>();
    // Settings that show a requested render lead to the check of the active render, others to the
    // check of the plan. Both carry the same follow-up, which opens the 3D dialog. When the maker
    // returns null, nothing is queued.
    std::shared_ptr<CAction> check = Is3dRenderRequested(*app.m_state->m_imageSettings)
                                         ? dialogs->m_makeActiveRenderStatusCheck(std::move(followUp))
                                         : dialogs->m_makePlanRenderStatusCheck(std::move(followUp));
    if (check)
        QueueFinished(app, std::move(check), "UIDlgFinished::On3d::RunAction");
    return true;
}

bool UIDlgFinished::AfterCheck3dRenderStatus::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const PlanImageSettings& settings = *app.m_state->m_imageSettings;
    // The preview is requested just when a render exists and no image is held yet, so opening the
    // dialog again with an image in place does not ask for it twice.
    if (Has3dRender(settings) && settings.m_save3D.m_previewImage.empty())
        app.m_GetExportServices().m_Request3dPreview(cycle, false);
    LifeCycleDialogs* dialogs = FindLifeCycleDialogs(app);
    if (dialogs && dialogs->m_open3dOptions)
        dialogs->m_open3dOptions(app);
    return true;
}

bool UIDlgFinished::CopyPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // This comes before the log-in test, so a user who came from a partner app is told at once and
    // not asked to log in first.
    if (const IntegrationCall* call = FinishedActiveCall(app)) {
        QueueFinished(app,
                      std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                          "Sorry, but copying is not yet implemented\r\nfor " + call->m_GetCallingAppName() + " plans.",
                          0),
                      "UIDlgFinished::CopyPlan::RunAction");
        return true;
    }
    // Both are needed: an e-mail with an account id of 0 still leads to the log-in. The follow-up
    // runs this whole action again, so the tests are repeated with the new account.
    if (app.m_email.empty() || app.m_state->m_accountId == 0) {
        LogInFirst(app, std::make_shared<CopyPlan>(), "CopyPlan");
        return true;
    }
    // The close is queued before the message because it takes the two topmost dialogs. Queued
    // after it, it would take the message and the panel and leave this dialog open. Queuing also
    // keeps this row's dialog from being closed inside its own action.
    QueueFinished(app, std::make_shared<CloseUIDlgFinished>(), "UIDlgFinished::CopyPlan::RunAction");
    QueueFinished(app,
                  std::make_shared<CUIGroupDialogs::ShowCentredMessage>(app.m_GetStringsTable().m_Copying(), nullptr),
                  "UIDlgFinished::CopyPlan::RunAction");
    // The delay of 1000 milliseconds leaves the message on show before the plan is changed.
    app.m_timers.m_AddPendingTimer(std::make_shared<CopyPlanOpenAddress>(), 1000, "UIDlgFinished::CopyPlan::RunAction");
    return true;
}

bool UIDlgFinished::CopyPlanOpenAddress::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    CQVRData* plan = app.m_GetData();
    // The plan may have been closed while "Copying..." was shown.
    if (!plan || !plan->m_documentOpen)
        return true;
    // Takes away the "Copying..." message. The UI may be missing; the plan is turned into a new
    // one all the same.
    CQVRIfcUI* ui = GetEditorUi(app);
    if (ui)
        ui->m_GetDialogGroup().m_CloseOneDialog(app);
    // With an id of 0 the open plan no longer points at the plan it was copied from.
    app.m_state->m_currentPlanId = 0;
    app.m_AddToLog("UIDlgFinished::CopyPlanOpenAddress::RunAction - app.m_state->m_currentPlanId set to 0\r\n");
    plan->m_postCode.clear();
    plan->m_town.clear();
    plan->m_address.clear();
    plan->m_title.clear();
    // Calculated after the fields are cleared, so that the stored signature is taken from the copy
    // as it now stands and not from the plan before the change.
    plan->m_coreSignature = plan->m_CalcCoreSignature();
    plan->setPlanGUID(app.m_NewGuidText(), "UIDlgFinished::CopyPlanOpenAddress::RunAction");
    app.m_ClearClickList();
    // The address form is to stand alone, so whatever is still open is closed before it is opened
    // below.
    if (ui)
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    // The null follow-up means that nothing more runs once the address has been accepted.
    app.m_GetDialogServices().m_OpenAddressDialog(app, nullptr);
    InvalidateWholeView(app);
    return true;
}

bool UIDlgFinished::DeletePlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const Strings& strings = app.m_GetStringsTable();
    if (const IntegrationCall* call = FinishedActiveCall(app)) {
        // A partner app deletes its own plans: whichever answer, nothing is
        // deleted or sent.
        const std::string name = call->m_GetCallingAppName();
        QueueFinished(app,
                      std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(strings.m_PleaseUse() + name
                                                                             + strings.m_AppDeletePlanWouldLike() + name
                                                                             + strings.m_Now(),
                                                                         2),
                      "UIDlgFinished::DeletePlan::RunAction-FromOtherApp");
        return true;
    }
    // Nothing is deleted here: the request is made by DeletePlanConfirmed, which the question
    // carries as its action.
    QueueFinished(app,
                  std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(strings.m_SureWantDeletePlan(), 2,
                                                                     std::make_shared<DeletePlanConfirmed>()),
                  "UIDlgFinished::DeletePlan::RunAction");
    return true;
}

bool UIDlgFinished::DeletePlanConfirmed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("UIDlgFinished::DeletePlanConfirmed - no request layer; nothing deleted");
        return true;
    }
    // The token is built from the account and the current plan id, so it must be made while
    // m_currentPlanId still names the plan to delete.
    const std::string token
        = CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
    // The call is asynchronous and this action ends before the answer arrives. The open plan is
    // left untouched until DeletePlanResult has seen that answer.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + "/DeletePlan",
                                                        nullptr, std::make_shared<DeletePlanResult>(), 1, 2000,
                                                        api::kCheckServerIssueAndResult);
    return true;
}

bool UIDlgFinished::DeletePlanResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Any error text keeps the plan open, so a deletion that did not happen does not cost the user
    // the plan on screen as well.
    if (!m_errorText.empty()) {
        app.m_AddToErrorLog("UIDlgFinished::DeletePlanResult - the plan was not deleted (" + m_errorText + ")");
        return true;
    }
    // Reached only without an error. The return to the start is queued, so it runs after this
    // result has been dealt with.
    QueueFinished(app, std::make_shared<UIBottomToolbarCpp::CancelPlanAndReturnToStart>(),
                  "UIDlgFinished::DeletePlanResult::RunAction");
    return true;
}

bool UIDlgFinished::CloseUIDlgFinished::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // One close for each of the two dialogs OpenFinishedDialog pushed; a change to the number
    // opened there needs the same change here. When the dialog itself is destroyed, its destructor
    // gives the toolbars back.
    if (CQVRIfcUI* ui = GetEditorUi(app)) {
        ui->m_GetDialogGroup().m_CloseOneDialog(app);
        ui->m_GetDialogGroup().m_CloseOneDialog(app);
    }
    // The preview was drawn across the view behind the panel, so the whole view has to be drawn
    // again.
    InvalidateWholeView(app);
    return true;
}

bool UIDlgFinished::TransferThisPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The chooser is pushed on top and nothing is closed, so the finished-plan dialog is still
    // there when the chooser goes. Without a UI the action does nothing.
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, UIDlgChooseCustomer::m_Make(app, 1, 0, ""));
    return true;
}

} // namespace Tarvex::editor::ui
