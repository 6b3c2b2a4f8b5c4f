/*
 * Sends plans to the cloud service and settles what follows, on three roads: saves of the open
 * plan, uploads from the offline folder and auto-save snapshots. Each post carries a result
 * action; the save and upload results run their reply through ReadSaveReply before they adopt ids
 * or delete a file. A refused save queues its offline action, which writes a local file, and a
 * failure there ends in SaveError. The actions share the app's state: the ids and token in
 * m_state, the work-offline flag and the in-memory log, which each request body takes and empties.
 */
#include "api/cloud/SaveToServer.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "api/cloud/CloudPlans.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/UIEditThisPlan.h"
#include "core/CBase64.h"
#include "core/CCommonFile.h"
#include "core/TextHelpers.h"
#include "core/DateTime.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CloudServices.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "editor/IntegrationCall.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::SaveToServer {

namespace {

// The wake-up follows the queueing, so that the pass it starts finds the action already there.
void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// The null test comes first, so after a true answer callers use m_integrationCall without testing
// it again.
bool PartnerCallActive(const CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails();
}

// Asks the export role for the previews, placed below the edit-this-plan
// panel, once the plan information is in.
class RequestPreviewsBelowPanel : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        cycle.m_GetApp().m_GetExportServices().m_RequestPreviews(cycle, true);
        return true;
    }
};

// The text of a reply key, "" when missing or not a text.
std::string ReplyText(const nlohmann::json& reply, const char* key)
{
    if (!reply.is_object())
        return {};
    const auto found = reply.find(key);
    // The type test must come before get, which throws on a value of another type; a null or a
    // number therefore reads as an empty text.
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Closes the plan and shows the start screen.
class CloseAndReturnToStart : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override
    {
        cycle.m_GetApp().m_CloseAndShowStartScreen();
        return true;
    }
};

// Takes the ids of a saved plan into the app state.
void AdoptSavedPlan(CQVRBaseApp_Edit& app, const SavedPlan& saved, const char* logPrefix)
{
    // Call this only with a reply that ReadSaveReply accepted. The ids are copied without a test,
    // and a default SavedPlan would set the current plan id back to 0.
    AppState& state = *app.m_state;
    state.m_accountId = saved.accountId;
    state.m_currentPlanId = saved.planId;
    app.m_AddToLog(std::string(logPrefix) + " - app.m_state->m_currentPlanId set to " + std::to_string(saved.planId)
                   + "\r\n");
    // The next AttemptSave builds its token from the account, plan and third id together, so all
    // three must come from the same reply. A first save goes out with plan id 0; if the reply
    // names 5012, the save after it carries 5012.
    state.m_tokenThirdId = saved.thirdId;
    state.m_qirt = saved.token;
    // The copied-from id has been sent with a save that the service took.
    if (CQVRData* plan = app.m_GetData())
        plan->m_fennlockOriginalID = 0;
    // The service holds the newer plan: older offline files of it held for
    // this save go to their backups.
    if (cloud::CloudPlans* plans = cloud::FindCloudPlans(app))
        plans->m_ReleaseHeldFiles(app, true);
}

void MarkSaved(CQVRBaseApp_Edit& app)
{
    // Runs only after the service took the plan or an offline file was written. Clearing the tick
    // after a failed save would drop the record that changes are still waiting.
    if (CQVRData* plan = app.m_GetData())
        plan->m_firstChangeTick = 0;
}

void ClearAutoSaves(CQVRBaseApp_Edit& app)
{
    // The snapshots are the last fallback copy, so callers come here only after a save has worked,
    // online or offline; SaveError leaves them alone.
    if (app.m_IsAutoSaveEnabled())
        app.m_GetCloudServices().m_ClearAutoSaves(app);
}

void FullRedraw(CQVRBaseApp_Edit& app) { InvalidateWholeView(app); }

// Runs the result as failed on the next pass, as the request layer would.
void FailResult(CQVRBaseApp_Edit& app, std::shared_ptr<api::ApiCallAction> result, std::string why)
{
    // An error text with status 0 makes ReadSaveReply refuse the result, so a save result takes
    // the same offline road as after a failed request. It is queued rather than run, so
    // AttemptSave has returned before the result acts.
    result->m_errorText = std::move(why);
    result->m_statusCode = 0;
    Queue(app, std::move(result), "SaveToServer::AttemptSave");
}

} // namespace

std::string EscapePlanXml(std::string_view text, bool escape)
{
    if (!escape)
        return std::string(text);
    // One pass, copying the runs between the characters it replaces. An
    // apostrophe never makes a line break, so this is the same as replacing
    // the apostrophes first and the line-break pairs after.
    std::string out;
    // Leaves room for a sixteenth more text. An apostrophe adds 2 characters and a line-break pair
    // 4, so a text of 1600 characters gets room for 1700, enough for 50 apostrophes before the
    // string must grow.
    out.reserve(text.size() + text.size() / 16);
    size_t from = 0;
    // Each turn copies the run before the match, writes the replacement and moves from past it.
    // For "it's", a line-break pair and "ok", the matches are at 2 and 4, from becomes 3 and then
    // 6, and the result is "it%27s%0D%0Aok".
    for (size_t at = text.find_first_of("'\r", from); at != std::string_view::npos;
         at = text.find_first_of("'\r", from)) {
        out.append(text, from, at - from);
        if (text[at] == '\'') {
            out += "%27";
            from = at + 1;
        } else if (at + 1 < text.size() && text[at + 1] == '\n') {
            out += "%0D%0A";
            from = at + 2;
        } else {
            // A lone carriage return, also one at the very end, is copied unchanged. from must
            // still move past it, or the search would find it again without end.
            out += '\r';
            from = at + 1;
        }
    }
    // Copies the tail after the last match, or the whole text when nothing matched. If the text
    // ends in a replaced character, from equals the size, which append accepts as an empty run.
    out.append(text, from, std::string_view::npos);
    return out;
}

// Making the body has a side effect: the log lines move into it and leave memory. Call it once for
// each request, and only when the body is going to be posted.
nlohmann::json MakeReceivePlanBody(CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t copiedFromPlanId,
                                   const std::string& callerLabel)
{
    const AppState& state = *editor.m_state;
    const CQVRData* plan = editor.m_GetData();
    const std::string machineId = std::to_string(state.m_notLoggedInId);
    // MakeUploadBody tests the same two device kinds. Keep both in step, so that a plan reaches
    // the service in the same form whether it is saved directly or from an offline file.
    const bool escape = editor.m_deviceKind == 3 || editor.m_deviceKind == 5;
    editor.m_AddToLog("SaveToServer::AttemptSave via '" + callerLabel + "': currentPlanId = "
                      + std::to_string(state.m_currentPlanId) + " machineId = " + machineId + " address = '"
                      + (plan ? plan->m_GetAddressText() : std::string()) + "'\r\n");
    nlohmann::json body = nlohmann::json::object();
    body["NotLoggedInID"] = machineId;
    body["PlanXML"] = EscapePlanXml(planXml, escape);
    body["DeviceType"] = static_cast<uint32_t>(editor.m_deviceKind);
    if (copiedFromPlanId > 0)
        body["WasCopiedFromFennlockPlanID"] = copiedFromPlanId;
    // The GUID goes along only while the plan has no id. Once a save is taken, AdoptSavedPlan sets
    // the id and later bodies leave the GUID out.
    if (state.m_currentPlanId == 0 && plan && !plan->m_planGUID.empty()) {
        body["PlanGuid"] = plan->m_planGUID;
        editor.m_AddToLog("SaveToServer::AttemptSave: planGuid = " + plan->m_planGUID + "\r\n");
    }
    // The log is taken last, so the lines added above travel with this request. The assignment
    // copies the text before the clear; the other way round the body would hold an empty log.
    body["log"] = editor.m_GetLogText();
    editor.m_ClearLog();
    return body;
}

// The caller learns the outcome only through result. Either the post runs it with the reply or
// FailResult queues it as failed, so the early returns do not leave a save without an answer.
void AttemptSave(CurrentCycle& cycle, CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t copiedFromPlanId,
                 std::shared_ptr<api::ApiCallAction> result, const std::string& callerLabel)
{
    // A container without its packed plan would store an empty plan on the
    // service: never posted.
    if (planXml.find("<qvrfile>") == std::string::npos) {
        editor.m_AddToErrorLog("SaveToServer::AttemptSave via '" + callerLabel
                               + "': the plan text holds no plan, so it was not sent");
        FailResult(editor, std::move(result), "the plan could not be written");
        return;
    }
    api::ApiClient* client = api::FindApiClient(editor);
    const AppState& state = *editor.m_state;
    // The request path names the account and plan as the app holds them now. For a plan without an
    // id the token carries plan id 0, and the body adds the plan's GUID if it has one.
    const std::string token = CreateQIRT(state.m_accountId, state.m_currentPlanId, state.m_tokenThirdId);
    if (!client) {
        FailResult(editor, std::move(result), "no service");
        return;
    }
    // Made only after the client test, because making it empties the log; without a client the
    // lines stay in memory for a later request.
    const nlohmann::json body = MakeReceivePlanBody(editor, planXml, copiedFromPlanId, callerLabel);
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/qirt/" + token + "/ReceivePlan",
                                                        body, std::move(result), 1, 15000,
                                                        api::kCheckServerIssueAndResult);
}

SavedPlan ReadSaveReply(const api::ApiCallAction& result)
{
    SavedPlan saved;
    // Each failed test returns the default SavedPlan, with saved false, ids 0 and no token, so
    // callers are not handed half-filled ids.
    if (!result.m_errorText.empty() || result.m_statusCode != 200 || !result.m_jsonReply.is_object())
        return saved;
    const auto failed = result.m_jsonReply.find("strFailed");
    // A missing key or an empty text counts as no failure. Anything else refuses the save: not
    // only a filled text, but also null, false or a number.
    if (failed != result.m_jsonReply.end() && !(failed->is_string() && failed->get_ref<const std::string&>().empty()))
        return saved;
    const std::string token = ReplyText(result.m_jsonReply, "strNewQIRT");
    // AdoptSavedPlan stores this token in the app state, so one that cannot go into a request path
    // is refused before anything keeps it.
    if (!IsPathSafeQIRT(token))
        return saved;
    const QIRTIds ids = CheckQIRT(token);
    // Both ids must be real. A reply naming account 77 and plan 0 is refused, because a current
    // plan id of 0 stands for a plan that has no id yet.
    if (ids.accountId <= 0 || ids.planId <= 0)
        return saved;
    saved.saved = true;
    saved.accountId = ids.accountId;
    saved.planId = ids.planId;
    saved.thirdId = ids.thirdId;
    saved.token = token;
    return saved;
}

// ---- offline files ----------------------------------------------------------

nlohmann::json MakeUploadBody(CQVRBaseApp_Edit& editor, const std::string& planXml, int32_t planId,
                              const std::string& planGuid)
{
    const std::string machineId = std::to_string(editor.m_state->m_notLoggedInId);
    const bool escape = editor.m_deviceKind == 3 || editor.m_deviceKind == 5;
    editor.m_AddToLog("SaveToServer::UploadOfflineFile: planId = " + std::to_string(planId) + ", planGuid = '"
                      + planGuid + "', machineId = " + machineId + "\r\n");
    // Copied before the clear, so the line logged above goes along with this upload.
    const std::string log = editor.m_GetLogText();
    editor.m_ClearLog();
    nlohmann::json body = nlohmann::json::object();
    body["NotLoggedInID"] = machineId;
    body["PlanXML"] = EscapePlanXml(planXml, escape);
    body["DeviceType"] = static_cast<uint32_t>(editor.m_deviceKind);
    body["Log"] = log;
    // Sent even when empty, unlike in MakeReceivePlanBody. For a file with plan id 0 and no GUID,
    // UploadOfflineFile has filled in a new one before the call.
    body["PlanGuid"] = planGuid;
    return body;
}

bool MoveToUnableToUpload(CQVRBaseApp_Edit& editor, const std::string& name, const std::string& offlineFolder)
{
    const std::string folder = CCommonFile::m_CombinePath(offlineFolder, "unable-to-upload");
    // The folder has to exist before the rename, which does not create it.
    CCommonFile::m_CreateFolder(folder, CCommonFile::NewFileMode::ownerOnly);
    std::error_code ec;
    // With an error code the rename reports a failure instead of throwing, so a file that cannot
    // be moved does not break off the caller's pass.
    std::filesystem::rename(CCommonFile::m_CombinePath(offlineFolder, name), CCommonFile::m_CombinePath(folder, name),
                            ec);
    if (ec) {
        // Never deleted without a copy: the file stays where it is.
        editor.m_AddToErrorLog("SaveToServer::MoveToUnableToUpload - '" + name + "' could not be moved: "
                               + ec.message());
        return false;
    }
    return true;
}

// Runs a chain of checks before the post; a file that fails one is either moved to
// "unable-to-upload" or left in the folder. Changes made to info on the way, such as a new token
// or GUID, serve this upload and are not written back to the file here.
void UploadOfflineFile(CurrentCycle& cycle, CQVRBaseApp_Edit& editor, const std::string& name, bool accountConfirmed)
{
    const std::string folder = editor.m_GetOfflineFolder();
    cloud::OfflineFileInfo info(folder, name);
    // A plan a partner app finished goes to the logged-in account only once
    // the user has said it is the right one. The answer uploads it with the
    // account confirmed, so the question is asked once.
    if (info.finished && !accountConfirmed) {
        std::shared_ptr<CAction> yes;
        std::shared_ptr<CAction> no;
        if (editor.m_integrationCall) {
            yes = editor.m_integrationCall->m_MakeOfflineFileConfirmAccount(name);
            no = editor.m_integrationCall->m_MakeOfflineFileWrongAccount(name);
        }
        // yes stays null without a partner call, or when the call makes no such action. The
        // question would then lead nowhere, so it is not asked and the file waits for a later
        // pass.
        if (!yes) {
            editor.m_AddToLog("SaveToServer::UploadOfflineFile: '" + name + "' waits for the partner app's steps\r\n");
            return;
        }
        Queue(editor,
              std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                  "This plan:\r\n\r\n" + info.address + "\r\n\r\nwill be uploaded to this account:\r\n\r\n"
                      + editor.m_email + "\r\n\r\nIs this correct?",
                  2, std::move(yes), std::move(no)),
              "SaveToServer::UploadOfflineFile-integration2024finished");
        return;
    }
    // An empty token passes here, because a file with account 0 gets a new token below once the
    // app has an account.
    if (!info.accessToken.empty()) {
        const QIRTIds ids = CheckQIRT(info.accessToken);
        if (ids.accountId == 0 || ids.planId == 1)
            info.valid = false;
    }
    // Stands before the account is filled in, so an invalid file is moved away even when the
    // current account could supply a new token.
    if (!info.valid) {
        MoveToUnableToUpload(editor, name, folder);
        return;
    }
    const AppState& state = *editor.m_state;
    // Account id and token change together, since the token is what goes into the request path. A
    // file with account 0 and plan id 0 goes out under account 77 with a token for 77 and 0; a
    // file naming its own account keeps its token.
    if (info.accountId == 0 && state.m_accountId != 0) {
        info.accountId = state.m_accountId;
        info.accessToken = CreateQIRT(info.accountId, info.planId, 2);
    }
    // "<qvrfile>" is 9 characters long, so a shorter text cannot hold it. Posting such a file
    // would be costly: if the service took it, the result would delete the file.
    if (info.planText.size() < 9 || info.planText.find("<qvrfile>") == std::string::npos)
        return;
    // The token may come straight from the file, so it is tested before it becomes part of the
    // path. A refused file is logged and stays in the folder.
    if (!IsPathSafeQIRT(info.accessToken)) {
        editor.m_AddToErrorLog("SaveToServer::UploadOfflineFile - the token of '" + name
                               + "' cannot go into a request path");
        return;
    }
    // Without a plan id or a GUID the upload would carry nothing that identifies the plan.
    if (info.planId == 0 && info.planGuid.empty())
        info.planGuid = editor.m_NewGuidText();
    const nlohmann::json body = MakeUploadBody(editor, info.planText, info.planId, info.planGuid);
    api::ApiClient* client = api::FindApiClient(editor);
    if (!client)
        return;
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
        client->m_GetApiBaseUrl() + "/qirt/" + info.accessToken + "/ReceivePlan", body,
        std::make_shared<UploadOfflineFileResult>(name), 1, 15000, api::kCheckServerIssueAndResult);
}

FailureRecorded AddFailureRecord(const std::string& fileText, const api::ApiCallAction& result, int64_t now,
                                 uint32_t ticks)
{
    // With exceptions switched off, unreadable JSON gives a discarded value instead of a throw,
    // and the caller gets the empty text that means no record was added.
    nlohmann::json document = nlohmann::json::parse(fileText, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return {};
    // A missing key starts as null, which push_back turns into an array. The first failure thus
    // gives 1 record, and a file already holding 2 comes back with 3, the count at which
    // UploadOfflineFileResult moves it to the backup.
    nlohmann::json failures = document.contains("failures") ? document["failures"] : nlohmann::json();
    if (!failures.is_null() && !failures.is_array())
        return {};
    nlohmann::json record = nlohmann::json::object();
    record["timestamp"] = FormatTimestamp(now);
    record["ticks"] = ticks;
    record["m_failed"] = result.m_errorText;
    record["m_json2"] = result.m_jsonReply;
    // A negative status would wrap round in the unsigned cast, so -1 is recorded as 0.
    record["m_status"] = static_cast<uint32_t>(result.m_statusCode < 0 ? 0 : result.m_statusCode);
    failures.push_back(std::move(record));
    document["failures"] = failures;
    // The replace handler writes broken UTF-8 as a replacement character; the default one would
    // throw and the record would be lost.
    return {document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), failures.size()};
}

bool UploadOfflineFileResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string folder = app.m_GetOfflineFolder();
    const std::string path = CCommonFile::m_CombinePath(folder, m_fileName);
    // A gateway error says nothing about the file itself, so it adds no record and does not count
    // towards the three failures.
    if (m_statusCode == 502) {
        app.m_workOffline = true;
        return true;
    }
    if (!ReadSaveReply(*this).saved) {
        // A reply can be refused without an error text, for instance status 200 with a filled
        // "strFailed". The text set here gives the failure record a reason.
        if (m_errorText.empty())
            m_errorText = "the service did not take the plan";
        const std::string extension = ".offline-json";
        // Other kinds of file cannot take a JSON record and stay unchanged. The length test also
        // keeps the subtraction from going below zero; a name that is just the 13 characters of
        // the ending does not count.
        if (m_fileName.size() > extension.size()
            && m_fileName.compare(m_fileName.size() - extension.size(), extension.size(), extension) == 0) {
            std::string text;
            try {
                text = CCommonFile::m_ReadTextFile(path);
            } catch (const std::exception&) {
                // Treated like a damaged file: an empty text takes no record, so the file goes to
                // the backup below.
                text.clear();
            }
            const FailureRecorded recorded = AddFailureRecord(text, *this, app.m_GetTimeNow(), app.m_GetTickCount());
            // Failures of this file could not be counted, and it would be tried again without
            // limit, so it goes to the backup at once.
            if (recorded.text.empty()) {
                cloud::OfflineFiles::m_MoveOfflineFileToBackup(folder, m_fileName);
            } else {
                const std::string error = CCommonFile::m_AddToTextFile(path, recorded.text, true,
                                                                       CCommonFile::NewFileMode::ownerOnly);
                // Only a record that was written can move the file at three; if writing failed,
                // the file stays where it is.
                if (!error.empty())
                    app.m_AddToErrorLog("SaveToServer::UploadOfflineFileResult - the failure of '" + m_fileName
                                        + "' was not recorded: " + error);
                else if (recorded.failures >= 3)
                    cloud::OfflineFiles::m_MoveOfflineFileToBackup(folder, m_fileName);
            }
        }
        app.m_InitialiseApp(cycle);
        return true;
    }
    // Must be read before the removal below, because the calling app type and the details for the
    // partner app come from the file.
    const cloud::OfflineFileInfo info(folder, m_fileName);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // The plan is on the service by now, so a failed removal is only logged and the steps below
    // still run.
    if (ec)
        app.m_AddToErrorLog("SaveToServer::UploadOfflineFileResult - '" + m_fileName
                            + "' was uploaded but could not be deleted: " + ec.message());
    if (info.callingAppType != 0) {
        // The account refresh of the field-service apps takes the next file;
        // for the other partner apps the finished notice's reply does.
        if (info.callingAppType == 5)
            Queue(app, std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(),
                  "SaveToServer::UploadOfflineFileResult");
        else
            cloud::OfflineFiles::m_NotifyExtAppFinished(cycle, ReadSaveReply(*this).planId, info);
        return true;
    }
    // Uploads go one after another: the next file starts only once the reply for this one has been
    // dealt with.
    app.m_GetCloudServices().m_UploadNextOfflineFile(cycle);
    return true;
}

// ---- auto-save snapshots -------------------------------------------------------

std::string AutoSaveInfo(const CQVRData& plan)
{
    // Two floors with 3 and 5 rooms give "AutoSave floors = 2, rooms = 3 5 ", with the blank at
    // the end. A null floor is counted as a floor and listed with 0 rooms.
    std::string info = "AutoSave floors = " + std::to_string(plan.m_floors.size()) + ", rooms = ";
    for (const auto& floor : plan.m_floors)
        info += std::to_string(floor ? floor->m_rooms.size() : 0) + " ";
    return info;
}

nlohmann::json MakeAutoSaveBody(CQVRBaseApp_Edit& editor, const std::string& planJson)
{
    const AppState& state = *editor.m_state;
    const CQVRData* plan = editor.m_GetData();
    nlohmann::json body = nlohmann::json::object();
    // Clamped first, because the unsigned cast would turn -1 into 4294967295.
    body["accountId"] = static_cast<uint32_t>(state.m_accountId < 0 ? 0 : state.m_accountId);
    body["planId"] = state.m_currentPlanId;
    body["machineId"] = std::to_string(state.m_notLoggedInId);
    // As Base64 the plan's quotes and line breaks need no escaping inside the body; the price is a
    // third more text, 3000 bytes becoming 4000 characters.
    body["planData"] = Base64EncodeString(planJson);
    body["deviceType"] = static_cast<uint32_t>(editor.m_deviceKind);
    body["address"] = plan ? TrimLineBreaks(plan->m_address) : std::string();
    // Without an open plan the text has the same shape that AutoSaveInfo gives for a plan with no
    // floors.
    body["info"] = plan ? AutoSaveInfo(*plan) : std::string("AutoSave floors = 0, rooms = ");
    body["log"] = editor.m_GetLogText();
    editor.m_ClearLog();
    return body;
}

bool UploadJsonAutoSave::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // This test and the client test stand before the body is made, so the log keeps its lines when
    // nothing is posted.
    if (app.m_workOffline)
        return true;
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // The plan's JSON was fixed when this action was made, while the ids, address, room counts and
    // log are read now, as it runs.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(client->m_GetApiBaseUrl() + "/AutoSave",
                                                        MakeAutoSaveBody(app, m_planJson),
                                                        std::make_shared<UploadAutoSaveResult>(), 1, 20000,
                                                        api::kCheckServerIssue);
    return true;
}

// A failed snapshot is neither retried nor reported here, and it does not set the editor working
// offline.
bool UploadAutoSaveResult::RunAction(CurrentCycle& /*cycle*/) { return true; }

bool SaveAndFinishResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const SavedPlan saved = ReadSaveReply(*this);
    if (!saved.saved) {
        // Ids, first-change tick and auto-saves are left as they are until the offline save has
        // worked.
        Queue(app, std::make_shared<SaveAndFinishOffline>(),
              "Calling SaveAndFinishOffline from SaveToServer::SaveAndFinishResult::RunAction");
        return true;
    }
    // Has to come first: the GetPlanInfo token below is built from the state, and after a first
    // save it would otherwise name plan id 0.
    AdoptSavedPlan(app, saved, "SaveToServer::SaveAndFinishResult::RunAction");
    if (PartnerCallActive(app)) {
        // The partner app's finish steps take it from here.
        MarkSaved(app);
        app.m_integrationCall->m_NotifyFinished(cycle);
        return true;
    }
    MarkSaved(app);
    app.m_ClearClickList();
    app.m_ClearItemMenuCache();
    ui::CQVRIfcUI* ui = ui::GetEditorUi(app);
    // Closing comes before the two dialogs opened below; in the other order it would take them
    // away again.
    if (ui)
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    ClearAutoSaves(app);
    app.m_state->m_refreshAccountOnStart = true;
    app.m_GetDialogServices().m_OpenFinishedDialog(app, nullptr);
    if (ui)
        ui->m_GetDialogGroup().m_OpenDialog(app, std::make_shared<ui::UIEditThisPlan>(app, nullptr));
    Queue(app,
          std::make_shared<api::OpenPlan::GetPlanInfo>(
              CreateQIRT(app.m_state->m_accountId, app.m_state->m_currentPlanId, app.m_state->m_tokenThirdId),
              std::make_shared<RequestPreviewsBelowPanel>()),
          "SaveToServer::SaveAndFinishResult");
    FullRedraw(app);
    return true;
}

bool SaveAndContinueResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const SavedPlan saved = ReadSaveReply(*this);
    if (!saved.saved) {
        Queue(app, std::make_shared<SaveAndContinueOffline>(),
              "Calling SaveAndContinueOffline from SaveToServer::SaveAndContinueResult::RunAction");
        return true;
    }
    AdoptSavedPlan(app, saved, "SaveToServer::SaveAndContinueResult::RunAction");
    MarkSaved(app);
    // Closes one dialog, not all as the finishing save does, because the user goes on editing.
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseOneDialog(app);
    ClearAutoSaves(app);
    FullRedraw(app);
    // Unlike in SaveAndFinishResult, a partner call does not cut the steps short; the partner is
    // told in addition, once the save is settled here.
    if (PartnerCallActive(app))
        app.m_integrationCall->m_NotifySaved(cycle);
    return true;
}

bool SaveAndFinishOffline::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Set before the save is tried, so it holds even if no file can be written; from now on
    // UploadJsonAutoSave posts nothing.
    app.m_workOffline = true;
    const std::string error = app.m_GetCloudServices().m_SaveOffline(app, 1);
    if (!error.empty()) {
        app.m_AddToErrorLog(error + "\r\nSaveToServer::SaveAndFinishOffline");
        // Nothing below may run after this: closing the plan or clearing the auto-saves could lose
        // the only copies left.
        app.m_timers.m_AddPendingTimer(std::make_shared<SaveError>(), 1000, "SaveToServer::SaveAndFinishOffline/1");
        return true;
    }
    ClearAutoSaves(app);
    MarkSaved(app);
    if (PartnerCallActive(app)) {
        app.m_integrationCall->m_ReturnToCallingApp(cycle);
        return true;
    }
    // The message of the save goes with the plan.
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    // Queued rather than called, so the plan closes only after this action has returned.
    Queue(app, std::make_shared<CloseAndReturnToStart>(), "SaveToServer::SaveAndFinishOffline/2");
    return true;
}

bool SaveAndContinueOffline::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_workOffline = true;
    const std::string error = app.m_GetCloudServices().m_SaveOffline(app, 0);
    if (!error.empty()) {
        app.m_AddToErrorLog(error + "\r\nSaveToServer::SaveAndContinueOffline");
        app.m_timers.m_AddPendingTimer(std::make_shared<SaveError>(), 1000,
                                       "SaveToServer::SaveAndContinueOffline::RunAction-error");
        return true;
    }
    ClearAutoSaves(app);
    MarkSaved(app);
    // The open dialog is not closed here; it stays until the timer runs
    // SaveAndContinueOfflineDone.
    app.m_timers.m_AddPendingTimer(std::make_shared<SaveAndContinueOfflineDone>(), 1000,
                                   "SaveToServer::SaveAndContinueOffline::RunAction-succeeded");
    return true;
}

bool SaveAndContinueOfflineDone::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Set before the UI test, so auto-saving is on again even when no message can be shown.
    app.m_state->m_autoSaveEnabled = true;
    ui::CQVRIfcUI* ui = ui::GetEditorUi(app);
    if (!ui)
        return true;
    // The old dialog closes before the message opens, so that the message is not the one closed.
    ui->m_GetDialogGroup().m_CloseOneDialog(app);
    ui->m_GetDialogGroup().m_ShowCentredMessageAndClose(app, "Saved offline", 1000);
    return true;
}

bool SaveError::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Neither the service nor an offline file took the plan: older offline
    // files held for the save stay as they are and may be uploaded again.
    if (cloud::CloudPlans* plans = cloud::FindCloudPlans(app))
        plans->m_ReleaseHeldFiles(app, false);
    // The plan stays open with unsaved changes, so auto-saving goes back on; the first-change tick
    // and the existing snapshots are kept.
    app.m_state->m_autoSaveEnabled = true;
    app.m_ClearClickList();
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    // The built-in English text covers a missing string table, so the user is still warned.
    const Strings* strings = app.m_GetStrings();
    std::string text = strings ? strings->m_ThereWasProblemSavingPlan()
                               : std::string("There was a problem saving your plan.\r\nDo NOT hit Back, as your plan "
                                             "will be lost.");
    Queue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(std::move(text), 0), "SaveToServer::SaveError");
    return true;
}

} // namespace Tarvex::editor::SaveToServer
