/*
 * Runs the repair as a chain of actions in which each step starts one request or timer and hands
 * its successor a copy of the carry. Find9462Plan posts the search, Find9462PlanResult requests
 * the plan that was named, Find9462PlanOpenResult opens it and hands its XML to AttemptSave, and
 * Find9462UploadResult closes it and sets the timer for a new Find9462Plan. An exit that plans no
 * successor ends the job. From Find9462PlanResult until the upload is answered, app.m_state holds
 * the job's ids, so the exits in between call PutIdsBack.
 */
#include "Platforms/Gtk/Maintenance/PlanRepairJob.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/SaveToServer.h"
#include "core/ApiKeys.h"
#include "core/DateTime.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::gtk {

namespace plan_repair_job {

using Tarvex::editor::CurrentCycle;
using Tarvex::editor::api::ApiCallAction;
using namespace PlanRepairTexts;

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    // The action is queued before the wake-up, so it is already waiting when the editor looks for
    // work.
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

void Alert(CQVRBaseApp_Edit& app, const std::string& text, const char* source)
{
    Queue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, 0), source);
}

// The centred message that tells the job's progress: the local time first.
void Progress(CQVRBaseApp_Edit& app, const std::string& text, const char* source)
{
    // The time is joined to the text without a separator, so the texts passed in begin with a
    // space: "14:05:09" and " Fixed plan " give "14:05:09 Fixed plan ".
    Queue(app,
          std::make_shared<Tarvex::editor::ui::CUIGroupDialogs::ShowCentredMessage>(
              FormatTime(CurrentTicks(), "%H:%M:%S") + text, nullptr),
          source);
}

void SearchAgainIn(CQVRBaseApp_Edit& app, const PlanRepairCarry& carry, uint32_t delayMs, const char* source)
{
    // This timer is what closes the loop: the carry goes into the new search, so the failure count
    // outlives the wait.
    app.m_timers.m_AddPendingTimer(std::make_shared<Find9462Plan>(carry), delayMs, source);
    app.m_WakeUp();
}

// A request the service refused, which the request layer has answered with
// its alert (401, or 400 without a message): the job stops behind it.
bool Refused(const ApiCallAction& result)
{
    // A 400 that does bring a message is not a refusal here: after the search it leads to another
    // search, after the download to the alert of a failed download.
    return result.m_statusCode == 401 || (result.m_statusCode == 400 && result.m_errorText.empty());
}

// Puts back the ids the editor had before the job set them for its plan.
void PutIdsBack(CQVRBaseApp_Edit& app, const PlanRepairCarry& carry)
{
    // Meaningful only with a carry that Find9462PlanResult has filled; in a fresh carry both
    // previous ids are 0.
    app.m_state->m_currentPlanId = carry.previousPlanId;
    app.m_state->m_accountId = carry.previousAccountId;
}

// A whole number of the reply that fits the ids; nothing when it is missing
// or not a whole number.
bool ReadId(const nlohmann::json& reply, const char* key, int32_t& id)
{
    if (!reply.is_object())
        return false;
    const auto value = reply.find(key);
    if (value == reply.end())
        return false;
    // The unsigned case must come first, because is_number_integer is also true for unsigned
    // numbers, and a very large one would turn negative when read as int64_t. A reply of
    // 3000000000 is above 2147483647 and is rejected here, leaving id untouched.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        id = static_cast<int32_t>(number);
        return true;
    }
    // Reached by numbers stored as signed, such as -1. That one fits and is returned as read; the
    // caller then treats it like 0, as no plan left. A fraction such as 12.5 matches neither case
    // and fails.
    if (value->is_number_integer()) {
        const int64_t number = value->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        id = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

} // namespace plan_repair_job

using namespace plan_repair_job;

bool Find9462Plan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Checked on every round, not just at the start, since each new search passes through here: a
    // key that has gone from the configuration ends the loop with the alert.
    if (GetAppApiKey(app.m_GetConfiguration()).empty()) {
        app.m_AddToErrorLog("CQVRPCApp::Find9462Plan - no application API key is configured; the plan repair job "
                            "does not run");
        Alert(app, kNoApiKey, "CQVRPCApp::Find9462Plan");
        return true;
    }
    Tarvex::editor::api::ApiClient* client = Tarvex::editor::api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("CQVRPCApp::Find9462Plan - no request layer; the plan repair job does not run");
        return true;
    }
    // The search sends no data of its own, only a null JSON body. The result action takes the
    // carry along, and the job goes on in its RunAction once the request is answered.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/Find9462Plan", nlohmann::json(),
                                                        std::make_shared<Find9462PlanResult>(m_carry), 1,
                                                        kRequestTimeoutMs, Tarvex::editor::api::kCheckServerIssue);
    return true;
}

bool Find9462PlanResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (Refused(*this)) {
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanResult - the service refused the search (status "
                            + std::to_string(m_statusCode) + "); the plan repair job stops");
        return true;
    }
    int32_t planId = 0;
    int32_t accountId = 0;
    // An error text is tested first, so the reply is read only when the request brought none. Both
    // ids must be readable, as the download token and the save need the account as well as the
    // plan.
    if (!m_errorText.empty() || !ReadId(m_jsonReply, "planId", planId) || !ReadId(m_jsonReply, "accountId", accountId)) {
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanResult - the search failed ("
                            + (m_errorText.empty() ? std::string("no plan id and account id as numbers in the reply")
                                                   : m_errorText)
                            + "); searching again in 10 seconds");
        // A failed search is repeated without limit and leaves the failure count as it was; only
        // failed saves are counted.
        SearchAgainIn(app, m_carry, kWaitAfterFailureMs, "CQVRPCApp::Find9462PlanResult::Wait");
        return true;
    }
    if (planId < 1 || accountId < 1) {
        // The seconds are written out in the text, not taken from kWaitWhenNoneLeftMs, so the two
        // have to be changed together.
        Progress(app, std::string(kNoneLeft) + "10" + " seconds", "CQVRPCApp::Find9462PlanResult");
        SearchAgainIn(app, m_carry, kWaitWhenNoneLeftMs, "CQVRPCApp::Find9462PlanResult::Wait");
        return true;
    }
    // Key and client are looked up again because this action runs later than the check in
    // Find9462Plan. No ids have been set yet, so stopping here needs no PutIdsBack.
    const std::string key = GetAppApiKey(app.m_GetConfiguration());
    Tarvex::editor::api::ApiClient* client = Tarvex::editor::api::FindApiClient(app);
    if (key.empty() || !client) {
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanResult - no API key or request layer; the plan repair job stops");
        return true;
    }
    PlanRepairCarry carry = m_carry;
    // The editor's ids have to be copied before they are overwritten below; in the other order
    // PutIdsBack would restore the job's own ids.
    carry.previousPlanId = app.m_state->m_currentPlanId;
    carry.previousAccountId = app.m_state->m_accountId;
    carry.planId = planId;
    carry.accountId = accountId;
    // The save that follows is made for this plan and account.
    app.m_state->m_currentPlanId = planId;
    app.m_state->m_accountId = accountId;
    app.m_AddToLog("CQVRPCApp::Find9462PlanResult - repairing plan " + std::to_string(planId) + " of account "
                   + std::to_string(accountId) + "\r\n");
    const nlohmann::json body = {{"ApiKey", key}, {"PlanId", planId}};
    Tarvex::editor::api::ApiHeaders headers;
    // The token is made from the ids in the reply, not from those the editor had before.
    headers.push_back(Tarvex::editor::api::AuthorizationHeader(
        CreateQIRT(accountId, planId, app.m_state->m_tokenThirdId)));
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/PlanData", body,
                                                        std::make_shared<Find9462PlanOpenResult>(carry), 1,
                                                        kRequestTimeoutMs, Tarvex::editor::api::kCheckServerIssue,
                                                        std::move(headers));
    return true;
}

bool Find9462PlanOpenResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The ids were set before the download was requested, so every exit of this method that ends
    // the job puts them back first.
    if (Refused(*this)) {
        PutIdsBack(app, m_carry);
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanOpenResult - the service refused the download (status "
                            + std::to_string(m_statusCode) + "); the plan repair job stops");
        return true;
    }
    const int32_t planId = m_carry.planId;
    // The user's changes are never replaced by a plan of the job.
    const CQVRData* open = app.m_GetData();
    // Tested before m_OpenPlanFromReply, which would put the downloaded plan in place of the open
    // one. After a failed download nothing would be replaced, so that case passes on to the alert
    // below.
    if (m_errorText.empty() && open && open->m_documentOpen != 0 && open->m_firstChangeTick != 0) {
        PutIdsBack(app, m_carry);
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanOpenResult - the open plan has unsaved changes; plan "
                            + std::to_string(planId) + " was not opened and the plan repair job stops");
        Alert(app, kUserPlanChanged, "CQVRPCApp::Find9462PlanOpenResult");
        return true;
    }
    // With an error text the reply is not opened at all. Any result other than kOpened counts as a
    // failed download and ends the job without another search.
    const bool opened = m_errorText.empty()
                        && Tarvex::editor::api::OpenPlan::m_OpenPlanFromReply(app, m_jsonReply, planId)
                               == Tarvex::editor::api::OpenPlan::kOpened;
    if (!opened) {
        PutIdsBack(app, m_carry);
        app.m_AddToErrorLog("CQVRPCApp::Find9462PlanOpenResult - plan " + std::to_string(planId)
                            + " could not be downloaded or opened"
                            + (m_errorText.empty() ? std::string() : " (" + m_errorText + ")")
                            + "; the plan repair job stops");
        Alert(app, kDownloadFailed, "CQVRPCApp::Find9462PlanOpenResult");
        app.m_WakeUp();
        return false;
    }
    // The data is fetched again instead of using open, which was taken before the downloaded plan
    // was opened.
    app.m_GetData()->m_saved = true;
    // The save is made for the plan and account the service named, even
    // when something else (an account refresh) changed the ids meanwhile.
    app.m_state->m_currentPlanId = m_carry.planId;
    app.m_state->m_accountId = m_carry.accountId;
    const std::string xml = app.m_GetDocumentAsXml(*app.m_GetData(), true,
                                                   Tarvex::editor::SaveToServer::kPlanXmlVersion, false);
    // The XML is made from the opened plan, not from the downloaded reply. The answer arrives in
    // Find9462UploadResult, which needs the carry to restore the ids.
    Tarvex::editor::SaveToServer::AttemptSave(cycle, app, xml, 0, std::make_shared<Find9462UploadResult>(m_carry),
                                              "CQVRPCApp::Find9462PlanOpenResult");
    return true;
}

bool Find9462UploadResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const int32_t planId = m_carry.planId;
    // There is no test for a refusal here: a refused save counts as a failure like any other.
    const bool saved = Tarvex::editor::SaveToServer::ReadSaveReply(*this).saved;
    // Closing the plan and restoring the ids happen before the result is judged, so they hold for
    // success, retry and giving up alike.
    app.m_ClosePlan();
    PutIdsBack(app, m_carry);
    PlanRepairCarry carry = m_carry;
    // The ids of the finished round are cleared, while failedPlanId and failures stay for the
    // count below.
    carry.previousPlanId = 0;
    carry.previousAccountId = 0;
    carry.planId = 0;
    carry.accountId = 0;
    if (saved) {
        // A success ends the row of failures, whichever plan it belonged to.
        carry.failedPlanId = 0;
        carry.failures = 0;
        app.m_AddToLog("CQVRPCApp::Find9462UploadResult - plan " + std::to_string(planId) + " fixed\r\n");
        Progress(app, std::string(kFixed) + std::to_string(planId) + ", will check again in " + "100" + " ms",
                 "CQVRPCApp::Find9462UploadResult");
        SearchAgainIn(app, carry, kWaitAfterRepairMs, "CQVRPCApp::Find9462UploadResult::Wait");
        return true;
    }
    // Counts failures of the same plan in a row. Plan 7 failing three times gives 1, 2, 3; if plan
    // 8 fails after the second, the count restarts at 1 for plan 8, and again at 1 when plan 7
    // returns.
    carry.failures = carry.failedPlanId == planId ? carry.failures + 1 : 1;
    carry.failedPlanId = planId;
    app.m_AddToErrorLog("CQVRPCApp::Find9462UploadResult - plan " + std::to_string(planId)
                        + " was not saved (status " + std::to_string(m_statusCode)
                        + (m_errorText.empty() ? std::string() : ", " + m_errorText) + "); failure "
                        + std::to_string(carry.failures) + " in a row");
    // At the third failure no timer is set, which ends the loop; the ids are already back.
    if (carry.failures >= kFailuresBeforeGivingUp) {
        Alert(app, kGaveUp + std::to_string(planId), "CQVRPCApp::Find9462UploadResult");
        return true;
    }
    Progress(app, std::string(kNotFixed) + std::to_string(planId) + ", will check again in 10 seconds",
             "CQVRPCApp::Find9462UploadResult");
    SearchAgainIn(app, carry, kWaitAfterFailureMs, "CQVRPCApp::Find9462UploadResult::Wait");
    return true;
}

// The first search starts with a carry of zeros, so the first failed save counts as 1.
std::shared_ptr<CAction> MakePlanRepairJob() { return std::make_shared<Find9462Plan>(); }

} // namespace Tarvex::gtk
