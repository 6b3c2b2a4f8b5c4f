// The queued actions with which a partner job gets its plan from the service
// and with which it ends: cancelled, finished into an offline file, told the
// service's answer to its finish notice, or the upload of its finished file
// confirmed for the signed-in account.

#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/SaveToServer.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/IntegrationResults.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "api/partner/PartnerJobSteps.h"
#include "core/ApiKeys.h"
#include "core/DateTime.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor {

namespace job_actions {

using partner_steps::ActiveJob;
using partner_steps::Alert;
using partner_steps::CloseTopDialog;
using partner_steps::Message;
using partner_steps::Queue;

const std::string kOnlineToEdit = "You need to be online when editing a finished plan.";

} // namespace job_actions

// Gives nothing, rather than 0, when the key is missing or its value is no usable number, because
// PlanAlreadyExistsResult takes 0 as a real answer: the survey has no plan. A negative JSON number
// is passed on as it is, so the caller has to check the range itself.
std::optional<int64_t> ReadPlanIdReply(const nlohmann::json& reply, const char* key)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto found = reply.find(key);
    if (found == reply.end())
        return std::nullopt;
    if (found->is_number_integer())
        return found->get<int64_t>();
    if (found->is_number_unsigned()) {
        const auto value = found->get<uint64_t>();
        if (value > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(value);
    }
    if (!found->is_string())
        return std::nullopt;
    // In a text only the digits 0 to 9 count; a sign, a space or a decimal point makes the whole
    // value unusable instead of ending the number early.
    const std::string& text = found->get_ref<const std::string&>();
    // Eighteen digits give at most 999999999999999999, which is below the int64_t limit of
    // 9223372036854775807, so the loop below needs no overflow check. Leading zeros count towards
    // the 18.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "407" runs through 4 and 40 to 407.
        value = value * 10 + (c - '0');
    }
    return value;
}

// ---- the plan of an edit call ------------------------------------------------------------------

void IntegrationDetails::m_LookUpExistingPlan()
{
    // First step of a chain of queued actions: CheckIfPlanAlreadyExists asks the service,
    // PlanAlreadyExistsResult judges the reply, EditPlanGetData requests the plan and
    // OpenPlanResult receives it. Each step returns at once and the next one runs later, so what a
    // step needs has to travel in the action or be read again from the editor's state.
    CQVRBaseApp_Edit& app = *m_app;
    // The plan is looked up for the signed-in account only; without one the
    // job waits for a log-in.
    if (app.m_email.empty()) {
        app.m_AddToLog("IntegrationDetails::m_LookUpExistingPlan - nobody is signed in; waiting for a log-in\r\n");
        job_actions::Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(true),
                           "IntegrationDetails::m_LookUpExistingPlan-LogIn");
        return;
    }
    job_actions::Message(app, "Looking up your plan...", "IntegrationDetails::m_LookUpExistingPlan");
    // The action takes its own copies of the survey id and the email, so the question stays about
    // this survey and account even if the job or the sign-in changes before it runs.
    job_actions::Queue(app, std::make_shared<CheckIfPlanAlreadyExists>(m_details.appType, m_details.surveyId, app.m_email),
                       "IntegrationDetails::m_LookUpExistingPlan");
}

// Works only from the values it was built with and does not look for an active job; whether the
// job still exists is checked when the reply comes.
bool IntegrationDetails::CheckIfPlanAlreadyExists::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    nlohmann::json body = nlohmann::json::object();
    body["AppName"] = Tarvex::partner::GetCallingAppIdentifier(m_appType);
    body["Email"] = m_email;
    body["SurveyId"] = m_surveyId;
    // PlanAlreadyExistsResult reads both the error text and "strFailed" itself, as it has its own
    // alerts for them, and so the request is posted with kCheckNone.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/integration/checkifplanexists",
                                                        body, std::make_shared<PlanAlreadyExistsResult>(), 1, 2000,
                                                        api::kCheckNone);
    return true;
}

// Judges the reply in a fixed order: a refusal named in "strFailed", then a failed request or
// unusable plan id, then whether the job is still active, and only then the id. Zero means that
// the survey has no plan, and a positive id is the plan to download.
bool IntegrationDetails::PlanAlreadyExistsResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Queued before the reply is looked at, so that each of the early returns below also takes the
    // "Looking up your plan..." message away.
    job_actions::Queue(app, std::make_shared<ui::CUIGroupDialogs::ClearCentredMessage>(),
                       "IntegrationDetails::PlanAlreadyExistsResult");
    if (m_jsonReply.is_object()) {
        const auto failed = m_jsonReply.find("strFailed");
        if (failed != m_jsonReply.end() && failed->is_string()) {
            const std::string& text = failed->get_ref<const std::string&>();
            // Only the start of the text is compared, so anything the service adds after the code
            // does not matter.
            if (StartsWith(text, "WrongAccountForThisPlan")) {
                job_actions::Alert(app,
                                   "This plan is owned by a different account.\r\n\r\nPlease restart Tarvex, log in\r\nwith "
                                   "the correct account,\r\nthen try again.",
                                   "IntegrationDetails::PlanAlreadyExistsResult-WrongAccount");
                return true;
            }
            // An empty "strFailed" is no refusal; the plan id is then read as usual.
            if (!text.empty())
                return true;
        }
    }
    // A failed request and a reply without a usable plan id are alike: the
    // service could not say.
    const std::optional<int64_t> planId = m_errorText.empty() ? ReadPlanIdReply(m_jsonReply, "planId") : std::nullopt;
    // The id is read as 64 bits but kept in the 32-bit m_currentPlanId. Checking here keeps the
    // cast further down from changing the number: 2147483647 is accepted, 2147483648 is not. Zero
    // passes, as it has its own branch.
    if (!planId || *planId < 0 || *planId > std::numeric_limits<int32_t>::max()) {
        if (m_errorText.empty())
            app.m_AddToErrorLog("IntegrationDetails::PlanAlreadyExistsResult - the reply holds no plan id");
        job_actions::Alert(app, job_actions::kOnlineToEdit, "IntegrationDetails::PlanAlreadyExistsResult-Offline");
        return true;
    }
    // Fetched only now because the job may have ended while the request was under way; without one
    // there is no calling app to answer and no plan to open.
    IntegrationDetails* job = job_actions::ActiveJob(app);
    if (!job)
        return true;
    if (*planId == 0) {
        // The answer stays on screen for the delay before the editor quits.
        job->m_showedReturnMessage = app.m_GetTickCount();
        // The tick and the call details are copied before the answer is handed over, so nothing
        // after that point reads the job again.
        const uint32_t shownAt = job->m_showedReturnMessage;
        const Tarvex::partner::IntegrationCallDetails details = job->m_details;
        ReturnResultToCallingApp(app, details, "edit-result",
                                 Tarvex::partner::BuildShortAnswer(details.surveyId, {{"result", "no-such-surveyid"}}),
                                 true);
        job_actions::Queue(app, std::make_shared<QuitAfterDelay>(shownAt), "IntegrationDetails::PlanAlreadyExistsResult");
        return true;
    }
    // For this source the job ends its lookup with a redraw: the plan id is not stored and no
    // download is queued.
    if (job->m_source == 1) {
        FullRedraw(app);
        return true;
    }
    // Has to be set before EditPlanGetData runs, because that action carries no id and reads it
    // from here.
    app.m_state->m_currentPlanId = static_cast<int32_t>(*planId);
    app.m_AddToLog("IntegrationDetails::PlanAlreadyExistsResult::RunAction - app.m_state->m_currentPlanId set to "
                   + std::to_string(*planId) + "\r\n");
    job_actions::Queue(app, std::make_shared<EditPlanGetData>(), "IntegrationDetails::PlanAlreadyExistsResult");
    return true;
}

// Requests the plan whose id PlanAlreadyExistsResult left in the editor's state. The reply goes to
// OpenPlanResult, the general action for opening a plan, and not back to the job.
bool IntegrationDetails::EditPlanGetData::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const int32_t planId = app.m_state->m_currentPlanId;
    // Zero stands for no plan, so no request is made for it; the surveyor gets a message and
    // technical support a report.
    if (planId == 0) {
        app.m_ReportIssueToTechnicalSupport("IntegrationDetails", "EditPlanGetData::RunAction", "", "planId == 0", "",
                                            "We encountered an issue downloading your data.");
        return true;
    }
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // This token is made for the one account and plan and is handed to OpenPlanResult for use with
    // the reply. It is not part of the request, which carries m_qirt in its header instead.
    const std::string token = CreateQIRT(app.m_state->m_accountId, planId, app.m_state->m_tokenThirdId);
    nlohmann::json body = nlohmann::json::object();
    body["ApiKey"] = GetAppApiKey(app.m_GetConfiguration());
    body["PlanId"] = planId;
    // The plan is the signed-in user's: the request carries the user's token.
    api::ApiHeaders headers;
    // With no user token the header is left out altogether rather than sent blank.
    if (!app.m_state->m_qirt.empty())
        headers.push_back(api::AuthorizationHeader(app.m_state->m_qirt));
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/PlanData", body,
                                                        std::make_shared<api::OpenPlan::OpenPlanResult>(token, nullptr),
                                                        1, 10000, api::kCheckServerIssueAndResult, std::move(headers));
    job_actions::Message(app, "Downloading your plan...", "IntegrationDetails::EditPlanGetData");
    return true;
}

// ---- the end of a job ------------------------------------------------------------------------------

bool IntegrationDetails::OnCancel::RunAction(CurrentCycle& cycle)
{
    // Cancelling takes two actions: this one puts up the message and notes the time, and
    // OldIntegrationCancel sends the answer afterwards. A cancel that runs when no job is active
    // does nothing.
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    IntegrationDetails* job = job_actions::ActiveJob(app);
    if (!job)
        return true;
    job_actions::CloseTopDialog(app);
    job_actions::Message(app, "Returning to " + job->m_details.displayName + "...", "IntegrationDetails::OnCancel");
    // Stored before the next action is queued, since OldIntegrationCancel reads it to work out
    // when the editor may quit.
    job->m_showedReturnMessage = app.m_GetTickCount();
    job_actions::Queue(app, std::make_shared<OldIntegrationCancel>(), "IntegrationDetails::OnCancel");
    return true;
}

// Relies on OnCancel having set m_showedReturnMessage. If it is still 0, QuitAfterDelay does not
// wait and the editor quits at once.
bool IntegrationDetails::OldIntegrationCancel::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    IntegrationDetails* job = job_actions::ActiveJob(app);
    if (!job)
        return true;
    // Both values are copied out of the job first, so that queuing the quit does not depend on the
    // job still being there once the answer has been returned.
    const uint32_t shownAt = job->m_showedReturnMessage;
    const Tarvex::partner::IntegrationCallDetails details = job->m_details;
    ReturnResultToCallingApp(app, details, "new-result",
                             Tarvex::partner::BuildShortAnswer(details.surveyId, {{"result", "cancelled"}}), true);
    job_actions::Queue(app, std::make_shared<QuitAfterDelay>(shownAt), "IntegrationDetails::OldIntegrationCancel");
    return true;
}

// Waits only for what is left of the two seconds, so time already spent on returning the answer is
// not added to the delay. The wait is a timer, which leaves the editor running meanwhile.
bool IntegrationDetails::QuitAfterDelay::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    constexpr uint32_t kDelayMs = 2000;
    // Ticks wrap after 49.7 days: the time passed is their unsigned
    // difference, never a comparison of the ticks themselves.
    const uint32_t passed = app.m_GetTickCount() - m_shownAt;
    // Shown at tick 10000 and run at 10600, 600 ms have passed and the timer gets 1400. Across a
    // wrap, shown at 4294967000 and run at 704, the difference is 1000 and the timer gets 1000. A
    // tick of 0 means that no message was timed, and the quit is queued directly.
    if (m_shownAt != 0 && passed < kDelayMs) {
        // The timer holds CloseAndQuit itself, so this action does not run a second time.
        app.m_timers.m_AddPendingTimer(std::make_shared<CQVRBaseApp_Edit::CloseAndQuit>(), kDelayMs - passed,
                                       "ExtAppUsingApi::QuitAfterDelay::RunAction");
        return true;
    }
    job_actions::Queue(app, std::make_shared<CQVRBaseApp_Edit::CloseAndQuit>(), "ExtAppUsingApi::QuitAfterDelay::RunAction");
    return true;
}

// Passes the service's reply to the job that posted the finish notice. What a successful reply
// leads to is left to the scheme, through the virtual m_OnUploadCompleted.
bool IntegrationDetails::ExtAppFinishResponse::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The lock keeps the job alive until this method returns, even if m_OnUploadCompleted ends it.
    // Being alive is not enough, though: another holder can keep an ended job in memory, so it is
    // also compared with the active one.
    const std::shared_ptr<IntegrationDetails> job = m_job.lock();
    // A reply for a job that has ended meanwhile touches nothing.
    if (!job || job.get() != job_actions::ActiveJob(app))
        return true;
    if (!m_errorText.empty()) {
        // The partner app was not told; the job and its plan stay, and the
        // surveyor may finish again.
        app.m_AddToErrorLog("IntegrationDetails::ExtAppFinishResponse - the finish notice failed: " + m_errorText);
        // Removes the "Returning to ..." message that m_PostFinishedNotice put up, as the editor
        // is staying open; it is queued ahead of the alert.
        job_actions::Queue(app, std::make_shared<ui::CUIGroupDialogs::ClearCentredMessage>(),
                           "IntegrationDetails::ExtAppFinishResponse-Failed");
        job_actions::Alert(app,
                           "Your plan is saved, but " + job->m_details.displayName
                               + " could not be told it is finished.\r\n\r\nPlease tap Save and finish to try again.",
                           "IntegrationDetails::ExtAppFinishResponse-Failed");
        return true;
    }
    job->m_OnUploadCompleted(cycle, m_jsonReply, m_fromOfflineUpload);
    return true;
}

// Finishes without asking the service: the plan is written to an offline file and the result is
// then returned in the same run. The steps depend on each other, so a failed save stops everything
// after it.
bool IntegrationDetails::Integration2024Finish::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    std::shared_ptr<IntegrationDetails> job;
    // Takes shared ownership, because ReturnFinishedPlanResult works with a reference to the job
    // while it hands over the answer, and the job must outlive that call. The pointer stays empty
    // when there is no call object or no active job.
    if (PartnerIntegrationCall* call = GetPartnerCall(app); call && call->m_GetActive())
        job = call->m_GetActive()->shared_from_this();
    if (!job)
        return true;
    app.m_workOffline = true;
    // An empty text means that the file was written. With an error nothing is returned to the
    // calling app, the autosaves stay, and the surveyor is told by SaveError a second later.
    const std::string error = app.m_GetCloudServices().m_SaveOffline(app, 1);
    if (!error.empty()) {
        app.m_AddToErrorLog(error + "\r\nIntegrationDetails::Integration2024Finish::RunAction");
        app.m_timers.m_AddPendingTimer(std::make_shared<SaveToServer::SaveError>(), 1000,
                                       "IntegrationDetails::Integration2024Finish::RunAction-SaveError");
        return true;
    }
    // Comes after the check of the save, so a failed save never costs the surveyor the autosaves
    // as well.
    if (app.m_IsAutoSaveEnabled())
        app.m_GetCloudServices().m_ClearAutoSaves(app);
    if (CQVRData* plan = app.m_GetData())
        plan->m_setUp = false;
    // Comes last, when the finished file already exists: if the result cannot be built, an alert
    // is shown and the file is still there.
    Tarvex::partner::ReturnFinishedPlanResult(*job, app, std::string());
    return true;
}

bool IntegrationDetails::OfflineFileConfirmAccount::RunAction(CurrentCycle& cycle)
{
    // The answer is the confirmation: the file is uploaded under its own
    // name, so nothing can be lost between a copy and a delete.
    SaveToServer::UploadOfflineFile(cycle, cycle.m_GetApp(), m_name, true);
    return true;
}

// Yes leads to OfflineFileWrongAccountLogIn and No to OfflineFileWrongAccountReturn, so neither
// choice uploads the file to the account that was just turned down.
bool IntegrationDetails::OfflineFileWrongAccount::RunAction(CurrentCycle& cycle)
{
    job_actions::Queue(cycle.m_GetApp(),
                       std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                           "Log in with a different account?\r\n\r\nTap 'No' to cancel your upload.", 2,
                           std::make_shared<OfflineFileWrongAccountLogIn>(),
                           std::make_shared<OfflineFileWrongAccountReturn>()),
                       "SaveToServer::OfflineFileWrongAccount");
    return true;
}

bool IntegrationDetails::OfflineFileWrongAccountLogIn::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_AddToLog("OfflineFileWrongAccount\r\n");
    // Cleared before the start screen is queued, so the rejected account is no longer the current
    // one when that screen runs. The job itself is left active.
    app.m_state->m_accountId = 0;
    job_actions::Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(true),
                       "IntegrationDetails::OfflineFileWrongAccountLogIn");
    return true;
}

// Gives up the upload and tells the calling app so. The job is needed only for the details of its
// call; if it has ended there is nobody to answer.
bool IntegrationDetails::OfflineFileWrongAccountReturn::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    IntegrationDetails* job = job_actions::ActiveJob(app);
    if (!job)
        return true;
    const Tarvex::partner::IntegrationCallDetails details = job->m_details;
    // Unlike the cancel of a new plan, this shows no return message and queues no delayed quit.
    ReturnResultToCallingApp(app, details, "upload-result",
                             Tarvex::partner::BuildShortAnswer(details.surveyId, {{"result", "CancelledByUser"}}), true);
    return true;
}

// ---- the notices -------------------------------------------------------------------------------------

nlohmann::json IntegrationDetails::m_BuildNotificationBody()
{
    // Building a body has a side effect: it uses up the editor's log. Call it once for each
    // notice, as a second body would hold only the lines logged since the first.
    CQVRBaseApp_Edit& app = *m_app;
    // Has to be a copy made before the clear, which empties the log it comes from.
    const std::string log = app.m_GetLogText();
    app.m_ClearLog();
    nlohmann::json body = nlohmann::json::object();
    // The partner's key was checked when the call was taken; it never
    // leaves the program.
    body["ApiKey"] = "";
    body["AppName"] = Tarvex::partner::GetCallingAppIdentifier(m_details.appType);
    body["Log"] = log;
    body["PlanId"] = app.m_state->m_currentPlanId;
    body["TheirRef"] = m_details.surveyId;
    body["Timestamp"] = FormatTimestamp(app.m_GetTimeNow());
    return body;
}

// Tells the service that the plan is finished and returns before the answer is known. The request
// holds only a weak pointer to the job, so a slow reply does not keep an ended job alive;
// ExtAppFinishResponse finds it gone and does nothing. The job must be owned by a shared_ptr, or
// that pointer is empty from the start and the reply is ignored.
void IntegrationDetails::m_PostFinishedNotice(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = *m_app;
    nlohmann::json body = m_BuildNotificationBody();
    // The open dialog is closed first, so that the return message does not have to share the
    // screen with it.
    job_actions::CloseTopDialog(app);
    job_actions::Message(app, "Returning to " + m_details.displayName + "...", "IntegrationDetails::m_NotifyFinished");
    m_showedReturnMessage = app.m_GetTickCount();
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return;
    // Check flag 2: a refusal is reported and still reaches the reply, which
    // then lets the surveyor try again.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/extapp/finished/", body,
                                                        std::make_shared<ExtAppFinishResponse>(weak_from_this(), false),
                                                        0, 5000, api::kCheckServerIssueAndResult);
}

} // namespace Tarvex::editor
