#include "api/cloud/UIEditThisPlan.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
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

CppUIStyle PanelStyle()
{
    CppUIStyle style;
    GetMessageDialogStyle(style);
    return style;
}

// Whether a 3D options or 3D flooring dialog is open: the panel's ways out
// of the plan wait until it is closed.
bool ThreeDDialogOpen(CQVRBaseApp_Edit& app)
{
    if (app.m_state->m_3dFlooringOpen)
        return true;
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui && ui->m_GetDialogGroup().m_Contains("UIDlg3dOptions");
}

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

struct PanelButtonRow {
    std::string caption;
    std::shared_ptr<CAction> action;
    int32_t fill;
    int32_t disabledFill;
};

} // namespace

UIEditThisPlan::UIEditThisPlan(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> planList)
    : CppUIDialog2(app, "UIEditThisPlan", 100, 100, PanelStyle()), m_planList(std::move(planList))
{
    // The finished plan stays in full view, and an open item menu usable.
    m_dim = 0;
    m_hideMenuTargets = 0;
    const CRealRect preview =
        ComputePreviewImageRect(app.m_GetClientRect(), app.m_state->m_imageSettings->m_save2D, false);
    m_root->m_fixedWidth = static_cast<int32_t>(preview.m_Width());
    m_root->m_fixedHeight = 100;
}

UIEditThisPlan::~UIEditThisPlan() = default;

CMRect UIEditThisPlan::m_GetAvailableRect(CQVRBaseApp_Edit& app)
{
    return ComputePreviewImageRect(app.m_GetClientRect(), app.m_state->m_imageSettings->m_save2D, false).m_Round();
}

void UIEditThisPlan::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* measurer, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    if (m_root->m_children.empty()) {
        const Strings& strings = app.m_GetStringsTable();
        std::vector<PanelButtonRow> rows = {
            {strings.m_EditPlan(), std::make_shared<EditThisPlan>(m_planList), 0x004000, 0x002000},
            {strings.m_NewOpen(), std::make_shared<NewOpen>(app), 0x323C96, 0x191E4B},
        };
        if (m_planList)
            rows.push_back({strings.m_Back(), std::make_shared<BackToPlanList>(app, m_planList), 0x96323C, 0x4B191E});
        TextStyle caption;
        caption.m_fontId = 1;
        caption.m_size = 20.0;
        caption.m_weight = 1;
        caption.m_colour = 0xFFFFFF;
        // Every button is as large as the widest caption (the first of equal
        // widths) and 10 pixels around it.
        int32_t widest = 0;
        int32_t widestHeight = 0;
        if (measurer) {
            const std::string font = app.m_GetFontName(1);
            for (const PanelButtonRow& row : rows) {
                const auto size = measurer->m_MeasureText(row.caption, font, caption.m_size, true, false, false);
                if (static_cast<int32_t>(size.width) > widest) {
                    widest = static_cast<int32_t>(size.width);
                    widestHeight = static_cast<int32_t>(size.height);
                }
            }
        }
        const int32_t w = widest + 20;
        const int32_t h = widestHeight + 20;
        m_root->m_fixedWidth = w;
        const std::shared_ptr<CppUIRowSet> set = m_root->m_AddRowSet();
        for (PanelButtonRow& row : rows) {
            const std::shared_ptr<CppUIRow> line = set->m_AddRowWithPadding(h + 10, 0, 0, 0, 0);
            CppUIButtonStyle look(row.fill, 0xFFFFFF, 1, 0);
            look.m_disabledFillColour = row.disabledFill;
            look.m_opacity = 230;
            const std::shared_ptr<CppUIButton> button = line->m_AddButton(look, "", w, h, 0, 0, row.action, "");
            line->m_AddTextWithinClickable(button.get(), row.caption, 0, 0, caption, 0xC0C0C0);
        }
    }
    m_Layout(app);
}

// ---- the actions --------------------------------------------------------------------------------

bool UIEditThisPlan::EditThisPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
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
    if (!m_errorText.empty()) {
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(
                app, "You appear to be offline.\r\nPlease go online, then try again.");
        return true;
    }
    const int32_t result = api::OpenPlan::m_OpenPlanFromReply(app, m_jsonReply, app.m_state->m_currentPlanId);
    if (result != api::OpenPlan::kFailed) {
        if (std::shared_ptr<CAction> close = app.m_GetDialogServices().m_MakeCloseFinishedDialog(app))
            Queue(app, std::move(close), "UIEditThisPlan::OpenPlanResult");
    }
    return true;
}

bool UIEditThisPlan::NewOpen::IsEnabled() { return !ThreeDDialogOpen(*m_app); }

bool UIEditThisPlan::NewOpen::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (ThreeDDialogOpen(app))
        return true;
    app.m_ClosePlan();
    Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false), "UIEditThisPlan::NewOpen");
    return true;
}

bool UIEditThisPlan::BackToPlanList::IsEnabled() { return !ThreeDDialogOpen(*m_app); }

bool UIEditThisPlan::BackToPlanList::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (ThreeDDialogOpen(app))
        return true;
    app.m_ClosePlan();
    // Logged out or offline: the start screen's way to a plan decides which
    // list (or the log-in) applies.
    if (app.m_email.empty() || app.m_workOffline) {
        std::shared_ptr<CAction> openAPlan = app.m_GetDialogServices().m_MakeOpenAPlan(app);
        Queue(app, openAPlan ? std::move(openAPlan) : std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
              "UIEditThisPlan::BackToPlanList");
        return true;
    }
    Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false), "UIEditThisPlan::BackToPlanList");
    Queue(app, std::make_shared<BackToPlanList2>(app, m_planList), "UIEditThisPlan::BackToPlanList");
    return true;
}

bool UIEditThisPlan::BackToPlanList2::IsEnabled() { return !ThreeDDialogOpen(*m_app); }

bool UIEditThisPlan::BackToPlanList2::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (m_planList)
        if (CQVRIfcUI* ui = GetEditorUi(app))
            ui->m_GetDialogGroup().m_OpenDialog(app, m_planList);
    return true;
}

} // namespace Tarvex::editor::ui
