// What the partner schemes do differently from the base job: the 2025 scheme
// checks the return format and version, tells the service when its plan was
// saved and finished and answers with the service's plan id; the field
// service's 2024 scheme reports saves, quits after returning and takes the
// old "new-or-edit" call form.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/OpenPlan.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/IntegrationResults.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "api/partner/PartnerJobSteps.h"
#include "core/CCommonFile.h"
#include "core/Text.h"
#include "core/TextHelpers.h"
#include "editor/ActionQueue.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor {

namespace partner_schemes {

using partner_steps::ActiveJob;
using partner_steps::Alert;
using partner_steps::CloseTopDialog;
using partner_steps::Queue;

// Posts the saved notice; its reply is not read.
void PostSavedNotice(CurrentCycle& cycle, CQVRBaseApp_Edit& app, const nlohmann::json& body,
                     std::shared_ptr<api::ApiCallAction> result)
{
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return;
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/extapp/saved/", body,
                                                        std::move(result), 0, 5000, api::kCheckServerIssue);
}

// Goes out as AppName in the question whether a plan exists. PartnerIntegrationCall::m_TakeCall
// compares with the same literal to decide whether a log-in is required, so the two texts have to
// stay equal.
const char* const kFieldServiceApp = "energy.varnolt.fieldservices";

} // namespace partner_schemes

// ---- the 2025 scheme ---------------------------------------------------------------------------------

std::string Integration2025::m_GetUploadStatusXml(const std::string& planId) const
{
    // An empty plan id stands for a plan that is not uploaded: it gives the status not-uploaded
    // and an empty requestid element, while id 4711 gives uploaded and 4711. The id is escaped
    // because it becomes element text.
    return "<uploadstatus>" + std::string(planId.empty() ? "not-uploaded" : "uploaded") + "</uploadstatus><requestid>"
           + Text::m_EscapeXml(planId) + "</requestid>";
}

// The checks run from address to return format to return version and stop at the first that fails,
// so at most one of the two alerts here is shown for a call.
bool Integration2025::m_CheckCallIsValid(const std::string& countryCode)
{
    if (!m_CheckAddressAndPostcodeAreValid(countryCode))
        return false;
    if (m_details.returnFormat == Tarvex::partner::s_returnNone) {
        partner_schemes::Alert(*m_app,
                               "The integration XML must contain a 'returnformat' tag,\r\nwhich must contain either 'xml' "
                               "or 'json' (without the quotes).\r\n\r\nNote that the json return format is currently in "
                               "beta.",
                               "IntegrationDetails::m_CheckCallIsValid/NoReturnFormat");
        return false;
    }
    // The version belongs to the XML result alone; a call for JSON passes whatever its
    // returnVersion holds, even an empty one.
    if (m_details.returnFormat != Tarvex::partner::s_returnXml)
        return true;
    for (const char* version : {"7.3.1.0", "2024.11.26.0", "2025.03.20.0", "2025.05.26.0", "latest"})
        if (m_details.returnVersion == version)
            return true;
    partner_schemes::Alert(*m_app,
                           "Your XML must contain a 'returnversion' tag,\r\nwhich must contain one of "
                           "these:\r\n'7.3.1.0'\r\n'2024.11.26.0'\r\n'2025.03.20.0'\r\n'2025.05.26.0'\r\n'latest'\r\n("
                           "without the quotes)",
                           "IntegrationDetails::m_CheckCallIsValid/InvalidReturnVersion");
    return false;
}

void Integration2025::m_NotifySaved(CurrentCycle& cycle)
{
    const nlohmann::json body = m_BuildNotificationBody();
    partner_schemes::CloseTopDialog(*m_app);
    // No reply action is handed over, so this scheme takes no step of its own when the post is
    // answered; the field service's scheme passes one.
    partner_schemes::PostSavedNotice(cycle, *m_app, body, nullptr);
}

void Integration2025::m_NotifyFinished(CurrentCycle& cycle) { m_PostFinishedNotice(cycle); }

void Integration2025::m_ReturnToCallingApp()
{
    CQVRBaseApp_Edit& app = *m_app;
    partner_schemes::CloseTopDialog(app);
    // This message is queued before the result is returned, because ReturnResultToCallingApp
    // queues its own tap-to-continue message, which then comes behind it.
    partner_schemes::Queue(app,
                           std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(
                               "Saved offline. Returning to " + m_details.displayName + "...", nullptr),
                           "Integration2025::m_ReturnToCallingApp");
    Tarvex::partner::ReturnFinishedPlanResult(*this, app, std::string());
}

void Integration2025::m_HandleOfflineCall()
{
    if (m_details.command != Tarvex::partner::s_commandEdit)
        return;
    CQVRBaseApp_Edit& app = *m_app;
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_ShowCentredMessage(app, "Please go online and try again.", nullptr);
    // The answer brings its own centred message, so it is put on a timer; sent at once, it would
    // follow directly on the request to go online.
    app.m_timers.m_AddPendingTimer(std::make_shared<ReturnAfterOfflineEdit>(), 2000,
                                   "Integration2025::m_HandleOfflineCall/EditPlan");
}

void Integration2025::m_OnUploadCompleted(CurrentCycle& /*cycle*/, const nlohmann::json& reply,
                                          bool /*fromOfflineUpload*/)
{
    CQVRBaseApp_Edit& app = *m_app;
    std::string planId;
    if (const std::optional<int64_t> id = ReadPlanIdReply(reply, "TarvexId"))
        planId = std::to_string(*id);
    else
        app.m_AddToErrorLog("Integration2025::m_OnUploadCompleted - the reply holds no plan id");
    if (app.m_IsAutoSaveEnabled())
        app.m_GetCloudServices().m_ClearAutoSaves(app);
    // With m_setUp false the plan no longer counts as drawn in PartnerIntegrationCall, so if it
    // carries no in-use mark the next call may close it and take its place instead of being turned
    // away.
    if (CQVRData* plan = app.m_GetData())
        plan->m_setUp = false;
    // The job stays: a 2025 plan and job outlive the answer.
    Tarvex::partner::ReturnFinishedPlanResult(*this, app, planId);
}

bool Integration2025::ReturnAfterOfflineEdit::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    IntegrationDetails* job = partner_schemes::ActiveJob(app);
    if (!job)
        return false;
    // A copy, not a reference: ReturnResultToCallingApp can drop the active job when it is called
    // with fromJob true, and it reads returnFormat after that.
    const Tarvex::partner::IntegrationCallDetails details = job->m_details;
    if (details.returnFormat == Tarvex::partner::s_returnXml) {
        ReturnResultToCallingApp(app, details, "edit-result",
                                 Tarvex::partner::BuildShortAnswer(details.surveyId, {{"result", "offline"}}), true);
        return true;
    }
    nlohmann::json answer = nlohmann::json::object();
    answer["callType"] = "edit";
    answer["requestId"] = "";
    answer["result"] = "OK";
    answer["yourId"] = details.surveyId;
    // The survey id comes from another app's text. By default dump throws on invalid UTF-8; the
    // replace handler writes a replacement character instead, so the answer still goes out.
    ReturnResultToCallingApp(app, details, std::string(),
                             answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), true);
    return true;
}

// ---- the field service's 2024 scheme ----------------------------------------------------------------

void IntegrationVarnolt2024::m_NotifySaved(CurrentCycle& cycle)
{
    partner_schemes::PostSavedNotice(cycle, *m_app, m_BuildNotificationBody(),
                                     std::make_shared<ExtAppSaveAndContinueResponse>());
}

void IntegrationVarnolt2024::m_NotifyFinished(CurrentCycle& cycle) { m_PostFinishedNotice(cycle); }

void IntegrationVarnolt2024::m_ReturnToCallingApp()
{
    CQVRBaseApp_Edit& app = *m_app;
    partner_schemes::CloseTopDialog(app);
    partner_schemes::Queue(app,
                           std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(
                               "Saved offline. Returning to " + m_details.displayName + "...", nullptr),
                           "IntegrationVarnolt2024::m_ReturnToCallingApp");
    // The tick is stored before QuitAfterDelay is made, since the action is built from the stored
    // value. m_OnUploadCompleted builds a second one from the same member.
    m_showedReturnMessage = app.m_GetTickCount();
    partner_schemes::Queue(app, std::make_shared<QuitAfterDelay>(m_showedReturnMessage),
                           "IntegrationVarnolt2024::m_ReturnToCallingApp");
}

void IntegrationVarnolt2024::m_OnUploadCompleted(CurrentCycle& cycle, const nlohmann::json& /*reply*/,
                                                 bool fromOfflineUpload)
{
    CQVRBaseApp_Edit& app = *m_app;
    if (fromOfflineUpload) {
        // The next offline file goes first; a held partner call is taken up once
        // m_UploadNextOfflineFile returns false. No quit is queued on this path, as more files or
        // a call may be waiting.
        if (!app.m_GetCloudServices().m_UploadNextOfflineFile(cycle) && !app.m_partnerCallText.empty())
            if (PartnerIntegrationCall* call = GetPartnerCall(app))
                call->m_InitialiseAppWithCallFromOtherApp();
        // Taking up the held call can replace the active job, which may be this very object, so no
        // member is touched after it.
        return;
    }
    partner_schemes::Queue(app, std::make_shared<QuitAfterDelay>(m_showedReturnMessage),
                           "IntegrationVarnolt2024::m_OnUploadCompleted");
}

bool IntegrationVarnolt2024::m_InterceptSaveAndFinish(CurrentCycle& /*cycle*/)
{
    // With the flag cleared PartnerCalls::m_IsPartnerLogInPending answers false for this job;
    // returning false leaves the save and finish to the caller.
    m_shouldLoginBeforeFinish = false;
    return false;
}

void IntegrationVarnolt2024::m_OnCallReceived(const std::string& callText)
{
    if (!Tarvex::partner::IsOldVarnoltCall(callText)) {
        IntegrationDetails::m_OnCallReceived(callText);
        return;
    }
    CQVRBaseApp_Edit& app = *m_app;
    const IntegrationDetails* active = partner_schemes::ActiveJob(app);
    const Tarvex::partner::IntegrationCallDetails incoming(callText);
    // Only a named survey is the same survey.
    if (active && !incoming.surveyId.empty() && active->m_details.surveyId == incoming.surveyId) {
        // The same survey called again is treated as a change of address, not as a new job: the
        // open plan gets the incoming address and the call ends here, without a question to the
        // service.
        if (CQVRData* plan = app.m_GetData())
            incoming.m_ApplyAddressToPlan(*plan);
        FullRedraw(app);
        return;
    }
    partner_schemes::Queue(app, std::make_shared<OldVarnolt_CheckIfIsNewOrEdit>(callText),
                           "AndroidSupport::ReceiveAndroidIntent/OldVarnolt");
}

// Settles whether an old-form call is new or an edit, trying in turn an offline file on this
// device, a log-in if no one is signed in, and a question to the service. The first that applies
// ends the action.
bool IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PartnerIntegrationCall* call = GetPartnerCall(app);
    if (!call)
        return true;
    const Tarvex::partner::IntegrationCallDetails details(m_callText);
    // The old form names the survey by its property id: it reaches a file
    // name only after the survey-id check, and names are compared literally.
    if (Tarvex::partner::IsUsableSurveyId(details.surveyId)) {
        const std::string folder = app.m_GetOfflineFolder();
        // The separator is part of the text looked for, so survey id A1 does not match the file of
        // A12.
        const std::vector<std::string> files
            = CCommonFile::m_ListFilesOfType(folder, "energy-varnolt-fieldservices", details.surveyId + " -- ");
        if (!files.empty()) {
            const std::string& name = files.front();
            // Read before the move, because afterwards the file is no longer in this folder under
            // its name.
            const std::string text = CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(folder, name));
            cloud::OfflineFiles::m_MoveOfflineFileToBackup(folder, name);
            if (!api::OpenPlan::OpenFromString(app, text))
                return true;
            // Null here means the call was refused, and m_CreateIntegrationFromCall has already
            // sent the refusal.
            std::shared_ptr<IntegrationDetails> job = call->m_CreateIntegrationFromCall(0, m_callText);
            if (!job)
                return true;
            // The old form arrives as new-or-edit. A file on the device shows that the plan
            // exists, so the job becomes an edit before it is made active and other code reads its
            // command.
            job->m_details.command = Tarvex::partner::s_commandEdit;
            call->m_SetActive(std::move(job));
            partner_schemes::Queue(app,
                                   std::make_shared<api::OpenPlan::GetPlanInfo>(
                                       CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId,
                                                  app.m_state->m_tokenThirdId),
                                       nullptr),
                                   "IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit");
            app.m_ResetUI();
            FullRedraw(app);
            return true;
        }
    } else if (!details.surveyId.empty()) {
        app.m_AddToErrorLog("OldVarnolt_CheckIfIsNewOrEdit - the property id is not fit for a file name; not looked up");
    }
    // No one signed in: the call waits for a log-in.
    if (app.m_email.empty()) {
        app.m_partnerCallText = m_callText;
        partner_schemes::Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(true),
                               "IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit-LogIn");
        return true;
    }
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    nlohmann::json body = nlohmann::json::object();
    body["AppName"] = partner_schemes::kFieldServiceApp;
    body["Email"] = app.m_email;
    body["SurveyId"] = details.surveyId;
    // The reply action carries the call text because this action is finished by the time the reply
    // comes, and the call has to be rebuilt from it.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/integration/checkifplanexists",
                                                        body, std::make_shared<OldVarnolt_CheckIfIsNewOrEditResult>(m_callText),
                                                        1, 10000, api::kCheckServerIssue);
    return true;
}

bool IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEditResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    partner_schemes::Queue(app, std::make_shared<ui::CUIGroupDialogs::ClearCentredMessage>(),
                           "IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEditResult");
    if (m_jsonReply.is_object()) {
        const auto failed = m_jsonReply.find("strFailed");
        if (failed != m_jsonReply.end() && failed->is_string() && !failed->get_ref<const std::string&>().empty())
            return true;
    }
    // A transport error and a reply without an id both end as no value, which is different from id
    // 0.
    const std::optional<int64_t> planId = m_errorText.empty() ? ReadPlanIdReply(m_jsonReply, "planId") : std::nullopt;
    if (!planId) {
        const IntegrationDetails* active = partner_schemes::ActiveJob(app);
        const std::string name = active ? active->m_details.displayName
                                        : Tarvex::partner::GetCallingAppDisplayName(5);
        partner_schemes::Alert(app, "You need to be online when creating a plan\r\nvia " + name + ".",
                               "IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEditResult-Offline");
        return true;
    }
    // Id 0 means the service answered but has no plan for the survey: 0 gives new, 4711 gives
    // edit.
    const std::string command = *planId != 0 ? "edit" : "new";
    PartnerIntegrationCall* call = GetPartnerCall(app);
    if (!call)
        return true;
    // The held text may be a whole call or its XML alone.
    const Tarvex::partner::SplitCall split = Tarvex::partner::SplitIntegrationCall(m_callText);
    // Putting the command in front settles the call, so taking it up does not lead back to this
    // question. The text is stored before the account action is queued, since TakeUpPendingCall
    // does nothing while m_partnerCallText is empty.
    call->m_TakeCall(command + "?" + (split.xml.empty() ? m_callText : split.xml));
    partner_schemes::Queue(app,
                           std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(
                               std::make_shared<PartnerIntegrationCall::TakeUpPendingCall>()),
                           "IntegrationCall::OldVarnolt_CheckIfIsNewOrEditResult::RunAction");
    return true;
}

} // namespace Tarvex::editor
