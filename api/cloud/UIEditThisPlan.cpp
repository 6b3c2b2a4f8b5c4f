/*
 * Offers what can be done with a finished plan and carries it out: download it for editing, leave
 * it for the start screen, or go back to the list it came from. EditThisPlan only sends the
 * request; OpenPlanResult runs when the reply is in, opens the plan and queues the closing of the
 * finished dialog. Both stages read the plan id from the app state instead of carrying it along.
 * The two leaving buttons close or abandon the plan only while no 3D dialog is open.
 */
#include "api/cloud/UIEditThisPlan.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/PreviewPanelButtons.h"
#include "core/ApiKeys.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor::ui {

namespace {

// The source text travels with the action and names the button or result that queued it, so each
// caller passes its own.
void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

} // namespace

UIEditThisPlan::UIEditThisPlan(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList)
    : CppUIDialog2(app, "UIEditThisPlan", 100, 100, PreviewPanelStyle()), m_planList(std::move(planList))
{
    // The finished plan stays in full view, and an open item menu usable.
    m_dim = 0;
    m_hideMenuTargets = 0;
    const CRealRect preview =
        ComputePreviewImageRect(app.m_GetClientRect(), app.m_state->m_imageSettings->m_save2D, false);
    // The cast drops the fraction: a preview 640.7 wide gives a panel of 640, which is not wider
    // than the image.
    m_root->m_fixedWidth = static_cast<int32_t>(preview.m_Width());
    m_root->m_fixedHeight = 100;
}

UIEditThisPlan::~UIEditThisPlan() = default;

CMRect UIEditThisPlan::m_GetAvailableRect(CQVRBaseApp_Edit& app)
{
    // Computed from the present client area at each call, so the panel's place follows a resized
    // window.
    return ComputePreviewImageRect(app.m_GetClientRect(), app.m_state->m_imageSettings->m_save2D, false).m_Round();
}

void UIEditThisPlan::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    // Runs on the first build only, so the captions are those of the string table at that moment.
    if (m_root->m_children.empty()) {
        const Strings& strings = app.m_GetStringsTable();
        std::vector<PreviewPanelButton> buttons = {
            {strings.m_EditPlan(), std::make_shared<EditThisPlan>(m_planList), 0x004000, 0x002000},
            {strings.m_NewOpen(), std::make_shared<NewOpen>(app), 0x323C96, 0x191E4B},
        };
        // Without a list there is nothing to go back to, and the column has two buttons instead of
        // three. BackToPlanList therefore always gets a list from here.
        if (m_planList)
            buttons.push_back({strings.m_Back(), std::make_shared<BackToPlanList>(app, m_planList), 0x96323C, 0x4B191E});
        AddPreviewPanelButtons(app, *m_root, buttons, measurer);
    }
    m_Layout(app);
}

// ---- the actions --------------------------------------------------------------------------------

bool UIEditThisPlan::EditThisPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Plan id 0 means that there is no current plan to ask for. The problem is reported and the
    // click ends before a waiting message or a request is made.
    if (app.m_state->m_currentPlanId == 0) {
        app.m_ReportIssueToTechnicalSupport("UIEditThisPlan", "EditThisPlan::RunAction", "", "app.m_state->m_currentPlanId == 0",
                          "null",
                          "We encountered an issue downloading your plan.\r\nPlease close Tarvex and try again.");
        return true;
    }
    Queue(app, std::make_shared<CUIGroupDialogs::ShowCentredMessage>(app.m_GetStringsTable().m_RetrievingPlan(), nullptr),
          "UIEditThisPlan::EditThisPlan");
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    const nlohmann::json body = {{"ApiKey", GetAppApiKey(app.m_GetConfiguration())},
                                 {"PlanId", app.m_state->m_currentPlanId}};
    // The plan is the signed-in user's: the request carries the user's token.
    api::ApiHeaders headers;
    // An empty token adds no header, and the request then goes out without authorization.
    if (!app.m_state->m_qirt.empty())
        headers.push_back(api::AuthorizationHeader(app.m_state->m_qirt));
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/PlanData", body,
                                                        std::make_shared<OpenPlanResult>(), 1, 5000,
                                                        api::kCheckServerIssueAndResult, std::move(headers));
    return true;
}

bool UIEditThisPlan::OpenPlanResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // "Retrieving your plan..." goes whatever the outcome, before anything
    // below counts the dialogs on the stack.
    CUIGroupDialogs::ClearCentredMessage().RunAction(cycle);
    // With an error text the reply is not read at all. The finished dialog is left open, so the
    // user can press the button again once online.
    if (!m_errorText.empty()) {
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
                app, "You appear to be offline.\r\nPlease go online, then try again.");
        return true;
    }
    const int32_t result = api::OpenPlan::m_OpenPlanFromReply(app, m_jsonReply, app.m_state->m_currentPlanId);
    // Any result other than kFailed counts as opened and lets the finished dialog go; after a
    // failure it stays up with its buttons.
    if (result != api::OpenPlan::kFailed) {
        // The service may return null, and then nothing is queued.
        if (std::shared_ptr<CAction> close = app.m_GetDialogServices().m_MakeCloseFinishedDialog(app))
            Queue(app, std::move(close), "UIEditThisPlan::OpenPlanResult");
    }
    return true;
}

// IsEnabled is given no cycle to get the app from, hence the stored pointer. The app must outlive
// the button.
bool UIEditThisPlan::NewOpen::IsEnabled() { return !IsThreeDDialogOpen(*m_app); }

bool UIEditThisPlan::NewOpen::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Asked again here, because a 3D dialog may have opened since the button was last tested. The
    // click is then used up without closing the plan.
    if (IsThreeDDialogOpen(app))
        return true;
    // The plan is closed at once, while the start screen is queued and so comes up afterwards.
    app.m_ClosePlan();
    Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false), "UIEditThisPlan::NewOpen");
    return true;
}

bool UIEditThisPlan::BackToPlanList::IsEnabled() { return !IsThreeDDialogOpen(*m_app); }

bool UIEditThisPlan::BackToPlanList::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (IsThreeDDialogOpen(app))
        return true;
    // The list is shared with the button, so it is the same object, with its state, that comes
    // back.
    ReturnToPlanList(app, m_planList, "UIEditThisPlan::BackToPlanList");
    return true;
}

} // namespace Tarvex::editor::ui
