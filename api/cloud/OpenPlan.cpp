#include "api/cloud/OpenPlan.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/TechnicalSupport.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "editor/IntegrationCall.h"
#include "editor/SaveFormat.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::api {

namespace {

const IntegrationCall* ActiveCall(const CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails() ? app.m_integrationCall.get()
                                                                                : nullptr;
}

// The token of the current plan for the signed-in account.
std::string CurrentPlanToken(const CQVRBaseApp_Edit& app)
{
    return CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId);
}

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// Asks the export role for the previews once the plan information is in.
class RequestPreviewsAfterPlanInfo : public CAction {
public:
    explicit RequestPreviewsAfterPlanInfo(bool lowered) : m_lowered(lowered) { }
    bool RunAction(CurrentCycle& cycle) override
    {
        cycle.m_GetApp().m_GetExportServices().m_RequestPreviews(cycle, m_lowered);
        return true;
    }

private:
    bool m_lowered;
};

} // namespace

bool OpenPlan::OpenFromString(CQVRBaseApp_Edit& app, const std::string& text) { return app.m_OpenFromString(text); }

int32_t OpenPlan::m_OpenPlanFromReply(CQVRBaseApp_Edit& app, const nlohmann::json& reply, int32_t planId)
{
    if (!reply.is_object())
        return kNoPlan;
    const auto allow = reply.find("bAllowEPC");
    const auto data = reply.find("strData");
    // A reply with the permission but without a plan text carries no plan.
    if (allow == reply.end() || allow->is_null() || data == reply.end() || !data->is_string())
        return kNoPlan;
    const std::string& planData = data->get_ref<const std::string&>();
    app.m_openRefusal.clear();
    if (OpenFromString(app, planData)) {
        // The plan that opened is the one the service holds: nothing to
        // upload yet, and no 3D render of another plan belongs to it.
        app.m_lastAutoSaveUpload = app.m_GetTimeNow();
        app.m_ClearImagePreviews();
        app.m_PrepareCycle();
        return kOpened;
    }
    std::string fileError = app.m_openRefusal;
    if (fileError.empty() && app.m_GetData())
        fileError = app.m_GetData()->m_loadIssue;
    nlohmann::json details = {{"planId", planId}, {"fileError", fileError}, {"planData", planData}};
    Queue(app,
          std::make_shared<TechnicalSupport::SendIssueToTechnicalSupport>(
              "OpenPlan", "OpenPlanResult::OpenPlanResult::RunAction", "if (!OpenFromString(app, planData))",
              "Couldn't open plan", std::move(details)),
          "OpenPlan::m_OpenPlanFromReply");
    Queue(app,
          std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
              "There is a problem with this plan.\r\n\r\nOur technical support team has been\r\nnotified, please bear "
              "with us.",
              0),
          "OpenPlan::m_OpenPlanFromReply");
    InvalidateWholeView(app);
    return kFailed;
}

// ---- the result of "/PlanData" ----------------------------------------------------------------

OpenPlan::OpenPlanResult::OpenPlanResult(std::string token, std::shared_ptr<ui::CppUIDialog2> planList)
    : m_token(std::move(token)), m_planList(std::move(planList))
{
}

OpenPlan::OpenPlanResult::~OpenPlanResult() = default;

bool OpenPlan::OpenPlanResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    ui::CQVRIfcUI* ui = ui::GetEditorUi(app);
    // The message shown while the plan downloaded goes, whatever the outcome:
    // left on top it would cover the plan, or be taken for the dialog that
    // a later close is meant for.
    ui::CUIGroupDialogs::ClearCentredMessage().RunAction(cycle);
    const QIRTIds ids = CheckQIRT(m_token);
    const int32_t result = m_OpenPlanFromReply(app, m_jsonReply, ids.planId);
    if (result == kFailed)
        return true;
    if (result == kNoPlan) {
        if (ui)
            ui->m_GetDialogGroup().m_ShowCentredMessageForTwoSecondsAndClose(app, "Download failed. Are you online?");
        return true;
    }
    // A token of four parts whose plan id is not "0" names the plan opened.
    const std::vector<std::string> parts = SplitString(m_token, "-");
    if (parts.size() == 4 && parts[3] != "0") {
        app.m_state->m_currentPlanId = ids.planId;
        app.m_AddToLog("OpenPlan::OpenPlanResult::RunAction-1 - app.m_state->m_currentPlanId set to "
                       + std::to_string(ids.planId) + "\r\n");
    }
    app.m_GetData()->m_saved = true;
    const IntegrationCall* call = ActiveCall(app);
    if (!m_planList && call && call->m_GetCallType() == 2) {
        Queue(app, std::make_shared<GetPlanInfo>(CurrentPlanToken(app), nullptr), "OpenPlan::OpenPlanResult");
        return true;
    }
    const bool scheme3 = call && call->m_GetCallingScheme() == 3;
    if (scheme3) {
        if (call->m_GetCopyOrUseChoice() == 2) {
            Queue(app, std::make_shared<GetPlanInfo>(CurrentPlanToken(app), nullptr), "OpenPlan::OpenPlanResult");
        } else {
            // Work on a copy: the plan becomes a new one of the call's.
            call->m_ApplyToAppState(*app.m_state);
            app.m_state->m_currentPlanId = 0;
            app.m_AddToLog("OpenPlan::OpenPlanResult::RunAction-2 - app.m_state->m_currentPlanId set to 0\r\n");
            app.m_GetData()->setPlanGUID(app.m_NewGuidText(), "OpenPlan::OpenPlanResult::RunAction");
        }
    }
    app.m_ClearClickList();
    app.m_ClearItemMenuCache();
    if (ui)
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    if (m_planList && !scheme3) {
        app.m_GetDialogServices().m_OpenFinishedDialog(app, std::move(m_planList));
        Queue(app, std::make_shared<GetPlanInfo>(CurrentPlanToken(app), std::make_shared<RequestPreviewsAfterPlanInfo>(true)),
              "OpenPlan::OpenPlanResult");
    }
    InvalidateWholeView(app);
    return true;
}

// ---- the plan's image information ----------------------------------------------------------------

OpenPlan::GetPlanInfo::GetPlanInfo(std::string token, std::shared_ptr<CAction> followUp)
    : m_token(std::move(token)), m_followUp(std::move(followUp))
{
}

OpenPlan::GetPlanInfo::~GetPlanInfo() = default;

bool OpenPlan::GetPlanInfo::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Not yet received.
    app.m_state->m_imageSettings->m_setId = 0;
    ApiClient* client = FindApiClient(app);
    if (!client)
        return true;
    if (!IsPathSafeQIRT(m_token) || m_token.empty()) {
        app.m_AddToErrorLog("OpenPlan::GetPlanInfo - the plan's token cannot go into a request path");
        return true;
    }
    auto result = std::make_shared<GetPlanInfoResult>(std::move(m_followUp));
    // The token stands in the path: one that is not of the token's shape is
    // refused by the request layer before anything is sent.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + m_token + "/GetPlanInfo",
                                                        nullptr, std::move(result), 1, 5000,
                                                        kCheckServerIssueAndResult);
    return true;
}

OpenPlan::GetPlanInfoResult::GetPlanInfoResult(std::shared_ptr<CAction> followUp) : m_followUp(std::move(followUp))
{
}

OpenPlan::GetPlanInfoResult::~GetPlanInfoResult() = default;


bool OpenPlan::m_ReadPlanInfo(const nlohmann::json& reply, int32_t defaultStyleId, PlanImageSettings& settings)
{
    if (!reply.is_object())
        return false;
    // Read into copies: the settings change only when the whole reply reads.
    int32_t setId = 0;
    int32_t requestId2d = 0;
    uint64_t requestId3d = 0;
    int32_t customerId = 0;
    std::string disclaimer;
    bool hasLogo = false;
    Save2D save2D = settings.m_save2D;
    Save3D save3D = settings.m_save3D;
    try {
        setId = reply.at("setId").get<int32_t>();
        requestId2d = reply.at("setRequestId2d").get<int32_t>();
        requestId3d = reply.at("setRequestId3d").get<uint64_t>();
        customerId = reply.at("acctCustomerID").get<int32_t>();
        disclaimer = reply.at("disclaimer").get<std::string>();
        // A logo address, when given, says whether there is a logo.
        if (const auto logoUrl = reply.find("logoUrl"); logoUrl != reply.end())
            hasLogo = !logoUrl->get<std::string>().empty();
        else
            hasLogo = reply.at("hasLogo").get<bool>();
        save2D.m_ReadFromJson(reply.at("save2D"));
        save3D.m_ReadFromJson(reply.at("save3D"));
    } catch (const std::exception&) {
        // A key missing or of another type (the JSON library's errors), or
        // an image format that is not an object.
        return false;
    }
    settings.m_setId = setId;
    settings.m_setRequestId2d = requestId2d;
    settings.m_setRequestId3d = requestId3d;
    settings.m_accountCustomerId = customerId;
    settings.m_disclaimer = std::move(disclaimer);
    settings.m_hasLogo = hasLogo;
    const int32_t customerOrStyle = customerId != 0 ? customerId : defaultStyleId;
    save2D.m_currentCustomerAndStyleId = customerOrStyle;
    save3D.m_currentCustomerAndStyleId = customerOrStyle;
    settings.m_save2D = std::move(save2D);
    settings.m_save3D = std::move(save3D);
    return true;
}

bool OpenPlan::GetPlanInfoResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // A failed or refused request, or a reply that does not read whole,
    // stores nothing and drops the follow-up.
    if (!m_errorText.empty()) {
        app.m_AddToErrorLog("OpenPlan::GetPlanInfoResult - the request failed (" + m_errorText + "); nothing stored");
        return true;
    }
    if (m_jsonReply.is_object()) {
        const auto failed = m_jsonReply.find("strFailed");
        if (failed != m_jsonReply.end() && failed->is_string() && !failed->get_ref<const std::string&>().empty()) {
            app.m_AddToErrorLog("OpenPlan::GetPlanInfoResult - the service refused the request; nothing stored");
            return true;
        }
    }
    if (!m_ReadPlanInfo(m_jsonReply, app.m_state->m_defaultStyleId, *app.m_state->m_imageSettings)) {
        app.m_AddToErrorLog("OpenPlan::GetPlanInfoResult - the plan information could not be read; nothing stored");
        return true;
    }
    ++app.m_state->m_planInfoVersion;
    if (const IntegrationCall* call = ActiveCall(app); call && call->m_GetCallingScheme() == 3)
        call->m_ApplyToAppState(*app.m_state);
    if (m_followUp)
        Queue(app, std::move(m_followUp), "OpenPlan::GetPlanInfoResult");
    return true;
}

} // namespace Tarvex::editor::api
