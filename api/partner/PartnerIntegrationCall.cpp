/*
 * Carries calls from partner apps from their text to an answer. m_TakeCall holds the text in the
 * editor's m_partnerCallText; m_OnInitialiseApp or m_InitialiseAppWithCallFromOtherApp takes it
 * up, the latter also through TakeUpPendingCall once the account information is in. The text is
 * checked, made into a job of the fitting scheme and weighed by m_AcceptCall against a plan
 * already open. The job kept in m_active then serves the getters and gets the save, finish and
 * return steps. Answers leave through ReturnResultToCallingApp. The held text must be cleared once
 * it is taken up, or the same call would run again.
 */
#include "api/partner/PartnerIntegrationCall.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "api/cloud/OfflineFiles.h"
#include "api/cloud/OpenPlan.h"
#include "core/CCommonFile.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/UiServices.h"
#include "model/CQVRData.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor {

using Tarvex::partner::IntegrationCallDetails;

namespace partner_call {

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& label)
{
    app.m_QueueActionWithSource(std::move(action), label);
    app.m_WakeUp();
}

bool DocumentOpen(const CQVRBaseApp_Edit& app) { return app.m_GetData() && app.m_GetData()->m_documentOpen != 0; }

// An open document without floors does not count as drawn, and neither does a plan whose m_setUp
// was cleared after its upload. Such a plan may give way to a new call.
bool HoldsDrawnPlan(const CQVRBaseApp_Edit& app)
{
    const CQVRData* plan = app.m_GetData();
    return plan && plan->m_setUp && !plan->m_floors.empty();
}

bool CarriesInUseMark(const CQVRBaseApp_Edit& app) { return app.m_GetData() && app.m_GetData()->m_inUse != 0; }

bool BeingEdited(CQVRBaseApp_Edit& app)
{
    if (HoldsDrawnPlan(app))
        return true;
    if (!CarriesInUseMark(app))
        return false;
    const std::vector<InputDialog*> dialogs = app.m_GetUiServices().m_GetDialogs(app);
    // The in-use mark alone counts as editing except when the front dialog is UIDlgFinished. No
    // dialogs, or a null one in front, still count as editing.
    return dialogs.empty() || !dialogs.front() || dialogs.front()->m_GetName() != "UIDlgFinished";
}

} // namespace partner_call

PartnerIntegrationCall* GetPartnerCall(CQVRBaseApp_Edit& editor)
{
    // Gives null when the editor has no call object or one of another type, as can be before
    // InstallPartnerCalls has run, so callers check the result.
    return dynamic_cast<PartnerIntegrationCall*>(editor.m_integrationCall.get());
}

bool HasLogin(const CQVRBaseApp_Edit& editor)
{
    return !editor.m_email.empty() || !editor.m_settings.m_Get("lastloginhash").empty();
}

// Sends a value back to the calling app: a message is queued, then the callback file is written.
// With fromJob true the plan and the job end as well, unless the active job is a 2025 one; with
// false, as for a refusal, both are left alone.
void ReturnResultToCallingApp(CQVRBaseApp_Edit& editor, const IntegrationCallDetails& details, const std::string& key,
                              const std::string& value, bool fromJob)
{
    std::string message = "Tap to continue";
    if (editor.m_IsTestRun())
        message += key.empty() ? "\r\n\r\n(Test only): Called " + details.appName + " with JSON"
                               : "\r\n\r\n(Test only): Called " + details.appName + " with '" + key + "'";
    partner_call::Queue(editor,
          std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(
              message, std::make_shared<PartnerIntegrationCall::ReturnFromExternalApp>()),
          "ReturnResultToCallingApp");
    const std::string scheme = details.appName == "dulmo" ? details.m_GetCallingSchemeKey() : details.appName;
    PartnerIntegrationCall* call = GetPartnerCall(editor);
    const bool keeps2025 = call && call->m_GetCallingScheme() == 3;
    if (fromJob && !keeps2025) {
        editor.m_ClosePlan();
        if (call)
            call->m_DropActiveDetails();
    }
    // A device that reads only the body gets no scheme in front of it.
    editor.m_WriteCallBackAppFile(
        Tarvex::partner::BuildCallBackText(scheme, key, value, details.returnFormat, editor.m_deviceKind == 4));
}

PartnerIntegrationCall::PartnerIntegrationCall(CQVRBaseApp_Edit& editor) : m_editor(editor) { }

PartnerIntegrationCall::~PartnerIntegrationCall() = default;

// 0 is the answer without a job here and in the getters below; an empty text takes its place where
// text is returned.
int32_t PartnerIntegrationCall::m_GetCallingAppType() const { return m_active ? m_active->m_details.appType : 0; }

std::string PartnerIntegrationCall::m_GetCallingAppName() const
{
    return m_active ? m_active->m_details.appName : std::string();
}

int32_t PartnerIntegrationCall::m_GetCallType() const { return m_active ? m_active->m_details.command : 0; }

int32_t PartnerIntegrationCall::m_GetCallingScheme() const { return m_active ? m_active->m_GetCallingScheme() : 0; }

int32_t PartnerIntegrationCall::m_GetCopyOrUseChoice() const { return m_active ? m_active->m_planListChoice : 0; }

void PartnerIntegrationCall::m_SetCopyOrUseChoice(int32_t choice)
{
    if (m_active)
        m_active->m_planListChoice = choice;
}

std::string PartnerIntegrationCall::m_GetCallAddress() const
{
    return m_active ? m_active->m_details.address : std::string();
}

void PartnerIntegrationCall::m_ApplyToAppState(AppState& /*state*/) const
{
    if (m_active)
        m_active->m_ApplyToAppState();
}

std::string PartnerIntegrationCall::m_GetIntegrationInfoJson() const
{
    // nlohmann's object keeps its keys in byte order, as every JSON text of
    // the program is written.
    nlohmann::json info = nlohmann::json::object();
    info["integrationCallRequiresLogin"] = m_integrationCallRequiresLogin;
    info["lastCallMadeToIntegrationApp"] = m_lastCallMadeToIntegrationApp;
    if (m_active) {
        const IntegrationCallDetails& details = m_active->m_details;
        nlohmann::json job = nlohmann::json::object();
        // This state is written beside every auto-save: the key, checked
        // when the call was taken, stays in memory (for a later check of the
        // same call) and is left out of every text here.
        job["apiKey"] = "";
        job["appName"] = details.appName;
        job["email"] = m_active->m_email;
        job["friendlyName"] = details.displayName;
        job["integrationApp"] = details.appType;
        job["integrationFormat"] = details.returnFormat;
        job["integrationType"] = m_active->m_GetCallingScheme();
        job["json"] = details.json;
        // The original call and the XML both contain the calling app's own text, so the key has to
        // be cut out of each; blanking apiKey alone would leave it in these two.
        job["originalCall"] = Tarvex::partner::WithoutApiKey(m_active->m_originalCall);
        job["shouldLoginBeforeFinish"] = m_active->m_shouldLoginBeforeFinish;
        job["showedReturnMessage"] = m_active->m_showedReturnMessage;
        job["source"] = m_active->m_source;
        job["theirRef"] = details.surveyId;
        job["xml"] = Tarvex::partner::WithoutApiKey(details.xml);
        info["integrationDetails"] = std::move(job);
    }
    return info.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PartnerIntegrationCall::m_DropActiveDetails() { m_active.reset(); }

void PartnerIntegrationCall::m_NotifySaved(CurrentCycle& cycle)
{
    if (m_active)
        m_active->m_NotifySaved(cycle);
}

void PartnerIntegrationCall::m_NotifyFinished(CurrentCycle& cycle)
{
    if (m_active)
        m_active->m_NotifyFinished(cycle);
}

void PartnerIntegrationCall::m_ReturnToCallingApp(CurrentCycle& /*cycle*/)
{
    if (m_active)
        m_active->m_ReturnToCallingApp();
}

bool PartnerIntegrationCall::m_OnExtAppFinishResponse(CurrentCycle& cycle, bool fromOfflineUpload,
                                                      int32_t /*statusCode*/, const std::string& errorText)
{
    // A notice that was not taken leaves the job as it is.
    if (!m_active || !errorText.empty())
        return false;
    // The field service's scheme takes the next offline file itself.
    const bool takesChain = fromOfflineUpload && m_active->m_GetCallingScheme() == 2;
    // takesChain is worked out before this call because the call can replace or drop m_active. An
    // empty JSON value goes along, since this notice brings a status and an error text but no
    // reply document.
    m_active->m_OnUploadCompleted(cycle, nlohmann::json(), fromOfflineUpload);
    return takesChain;
}

std::shared_ptr<CAction> PartnerIntegrationCall::m_MakeOfflineFileConfirmAccount(const std::string& name)
{
    return std::make_shared<IntegrationDetails::OfflineFileConfirmAccount>(name);
}

std::shared_ptr<CAction> PartnerIntegrationCall::m_MakeOfflineFileWrongAccount(const std::string& /*name*/)
{
    return std::make_shared<IntegrationDetails::OfflineFileWrongAccount>();
}

std::shared_ptr<CAction> PartnerIntegrationCall::m_MakeCancelAction()
{
    if (!m_active)
        return {};
    return std::make_shared<IntegrationDetails::OnCancel>();
}

// Judges a call without answering it, so m_OnInitialiseApp can ask ahead of time. An empty key
// means accepted; otherwise key and value are the answer to send. The first reason found wins: an
// upload without a survey id is answered IDNotFound even if its app key is not allowed as well.
PartnerIntegrationCall::Refusal PartnerIntegrationCall::m_RefusalFor(const IntegrationCallDetails& details,
                                                                    const std::string& callText) const
{
    const bool form2025 = Tarvex::partner::HasCommandTag(callText);
    if (details.command == Tarvex::partner::s_commandUpload && details.surveyId.empty())
        return {"upload-result", "IDNotFound"};
    if (!Tarvex::partner::IsCallingAppKeyAllowed(m_editor.m_GetConfiguration(), details))
        return {"new-result", "Invalid app name"};
    if (form2025 && details.command == Tarvex::partner::s_commandNone) {
        // No recognised command was found. If the text has something in the command's place the
        // answer is Unknown error; if that place is empty, the app is told to send new or edit.
        if (!Tarvex::partner::SplitIntegrationCall(callText).command.empty())
            return {"new-result", "Unknown error"};
        return {"new-result", "Invalid command. Must be new or edit"};
    }
    return {};
}

// Turns a call text into a job of the fitting scheme but does not make it active. A refused text
// is answered from here and gives null, so calling this twice for the same text would send the
// refusal twice. Empty text gives null with no answer.
std::shared_ptr<IntegrationDetails> PartnerIntegrationCall::m_CreateIntegrationFromCall(int32_t source,
                                                                                       const std::string& callText)
{
    if (callText.empty())
        return {};
    if (!m_editor.m_settingsRead)
        m_editor.m_ReadBaseSettings();
    IntegrationCallDetails details(callText);
    const Refusal refusal = m_RefusalFor(details, callText);
    if (!refusal.key.empty()) {
        ReturnResultToCallingApp(m_editor, details, refusal.key, refusal.value, false);
        return {};
    }
    // The key has done its work: it is neither kept nor passed on.
    details.apiKey.clear();
    // The command tag is looked at before the app type, so an app of type 5 that sends the tag
    // gets the 2025 scheme; without it type 5 gets IntegrationVarnolt2024 and other types
    // IntegrationZenthorp2024.
    if (Tarvex::partner::HasCommandTag(callText))
        return std::make_shared<Integration2025>(m_editor, callText, std::move(details), source);
    if (details.appType == 5)
        return std::make_shared<IntegrationVarnolt2024>(m_editor, callText, std::move(details), source);
    return std::make_shared<IntegrationZenthorp2024>(m_editor, callText, std::move(details), source);
}

// Decides what a new job does to the current state. With a document open the choice depends on
// whether a job is already running; without one the new job replaces the old, and a job without a
// command leaves no job active.
void PartnerIntegrationCall::m_AcceptCall(std::shared_ptr<IntegrationDetails> job)
{
    if (!job)
        return;
    if (partner_call::DocumentOpen(m_editor)) {
        if (m_active)
            m_OnCallDuringIntegration(std::move(job));
        else
            m_OnCallWhilePlanOpen(std::move(job));
        return;
    }
    m_active.reset();
    if (job->m_details.command != Tarvex::partner::s_commandNone)
        m_active = std::move(job);
}

void PartnerIntegrationCall::m_OnCallDuringIntegration(std::shared_ptr<IntegrationDetails> job)
{
    // Nothing has been drawn and the plan carries no in-use mark, so the open document can be
    // closed and the jobs exchanged without asking.
    if (!partner_call::HoldsDrawnPlan(m_editor) && !partner_call::CarriesInUseMark(m_editor)) {
        m_editor.m_CloseDocument();
        m_active.reset();
        if (job->m_details.command != Tarvex::partner::s_commandNone)
            m_active = std::move(job);
        return;
    }
    // A LookUpExistingPlan still waiting in the queue acts on an edit alone, so clearing the
    // command makes it do nothing to the plan being edited.
    m_active->m_details.command = Tarvex::partner::s_commandNone;
    // Only a named survey is the same survey: two calls without an id are
    // not.
    const std::string& survey = job->m_details.surveyId;
    if (m_active->m_GetCallingScheme() == 3 && !survey.empty() && survey == m_active->m_details.surveyId) {
        // The repeated call serves just to bring a changed address: it is put into the open plan,
        // the running job stays active and the new job is let go.
        if (CQVRData* plan = m_editor.m_GetData())
            job->m_details.m_ApplyAddressToPlan(*plan);
        FullRedraw(m_editor);
        return;
    }
    partner_call::Queue(m_editor,
          std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
              "You are already editing a plan.\r\n\r\nPlease finish or cancel it before starting another.", 0),
          "IntegrationCall::m_OnCallDuringIntegration");
    InvalidateWholeView(m_editor);
}

void PartnerIntegrationCall::m_OnCallWhilePlanOpen(std::shared_ptr<IntegrationDetails> job)
{
    const int32_t command = job->m_details.command;
    if (partner_call::HoldsDrawnPlan(m_editor) && command != Tarvex::partner::s_commandNone
        && job->m_GetCallingScheme() == 3) {
        m_editor.m_CloseDocument();
        m_active = std::move(job);
        return;
    }
    const std::string& name = job->m_details.displayName;
    if (partner_call::BeingEdited(m_editor)) {
        // An upload concerns a plan other than the open one, so there is no question to ask; the
        // user is told to close the plan first. For other commands the open plan could serve the
        // survey, and the user chooses.
        if (command == Tarvex::partner::s_commandUpload) {
            partner_call::Queue(m_editor,
                  std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                      "You are editing a non-" + name + " plan.\r\n\r\nPlease close it before trying to upload\r\n your "
                          + name + " plan.",
                      0),
                  "IntegrationCall::m_OnCallWhilePlanOpen-Upload");
        } else {
            // The job is not made active while the question is open. UseExistingPlan takes the
            // call's original text with it, from which the job can be made if the user agrees.
            partner_call::Queue(m_editor,
                  std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                      "You are already editing a non-" + name + " plan.\r\n\r\n Would you like to use this plan for your "
                          + name + " survey?",
                      2, std::make_shared<IntegrationDetails::UseExistingPlan>(job->m_originalCall),
                      std::make_shared<IntegrationDetails::KeepEditingExistingPlan>(name)),
                  "IntegrationCall::m_OnCallWhilePlanOpen-UseThisPlan");
        }
        InvalidateWholeView(m_editor);
        return;
    }
    if (command == Tarvex::partner::s_commandUpload) {
        m_active = std::move(job);
        if (HasLogin(m_editor)) {
            partner_call::Queue(m_editor, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false),
                  "IntegrationCall::m_OnCallWhilePlanOpen-Upload");
            partner_call::Queue(m_editor, std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(),
                  "IntegrationCall::m_OnCallWhilePlanOpen-Upload");
        } else {
            partner_call::Queue(m_editor, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(true),
                  "IntegrationCall::m_OnCallWhilePlanOpen-LogIn");
        }
        return;
    }
    m_active.reset();
    if (command != Tarvex::partner::s_commandNone)
        m_active = std::move(job);
}

void PartnerIntegrationCall::m_QueueAccountInfoForPendingCall()
{
    // Asked once while it waits: a second start-up pass finds it queued.
    if (!m_accountInfoForCall.expired())
        return;
    auto action = std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(std::make_shared<TakeUpPendingCall>());
    // Kept as a weak reference, and taken before the action is moved into the queue: it expires
    // when the last holder lets the action go, after which a later pass may ask again.
    m_accountInfoForCall = action;
    partner_call::Queue(m_editor, std::move(action), "IntegrationCall::m_OnInitialiseApp/1");
}

// Takes up a held call at start-up. It is refused, left waiting or accepted; an accepted one goes
// on as an upload, an edit from an offline file, an edit through the service or a new plan. The
// held text is cleared except when the call waits.
void PartnerIntegrationCall::m_OnInitialiseApp(CurrentCycle& cycle)
{
    const std::string callText = m_editor.m_partnerCallText;
    if (callText.empty())
        return;
    if (!m_editor.m_settingsRead)
        m_editor.m_ReadBaseSettings();
    const IntegrationCallDetails parsed(callText);
    // A call that is refused needs no account: it is answered at once, and
    // only once.
    if (!m_RefusalFor(parsed, callText).key.empty()) {
        // No job comes back here; the method is called for its side effect of sending the refusal.
        m_CreateIntegrationFromCall(0, callText);
        m_editor.m_partnerCallText.clear();
        return;
    }
    if (!HasLogin(m_editor) || parsed.command == Tarvex::partner::s_commandNewOrEdit) {
        // The call stays pending until the account information is in.
        m_QueueAccountInfoForPendingCall();
        return;
    }
    m_AcceptCall(m_CreateIntegrationFromCall(0, callText));
    m_editor.m_partnerCallText.clear();
    if (!m_active)
        return;
    const int32_t command = m_active->m_details.command;
    if (command == Tarvex::partner::s_commandUpload) {
        partner_call::Queue(m_editor, std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(),
              "IntegrationCall::m_OnInitialiseApp/Upload");
        return;
    }
    if (command == Tarvex::partner::s_commandEdit && m_active->m_GetCallingScheme() == 3) {
        const std::string folder = m_editor.m_GetOfflineFolder();
        // An empty checked id skips the search in the folder, and the edit goes on through the
        // service below.
        const std::string surveyId = m_active->m_GetCheckedSurveyId();
        const std::string found
            = surveyId.empty() ? std::string() : cloud::OfflineFiles::m_FindOfflineFileForSurveyId(folder, surveyId);
        if (!found.empty()) {
            m_editor.m_state->m_currentPlanId = 0;
            // Parsed without exceptions: a damaged file gives a discarded value, which is no
            // object, and so the XML stays empty instead of the start-up being broken off.
            const nlohmann::json file = nlohmann::json::parse(
                CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(folder, found)), nullptr, false);
            std::string xml;
            if (file.is_object() && file.contains("xml") && file["xml"].is_string())
                xml = file["xml"].get<std::string>();
            api::OpenPlan::OpenFromString(m_editor, ExtractTagValue(xml, "qvrfile"));
            m_active->m_ApplyToAppState();
            return;
        }
    }
    if (command == Tarvex::partner::s_commandEdit) {
        partner_call::Queue(m_editor,
              std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(std::make_shared<LookUpExistingPlan>()),
              "IntegrationCall::m_OnInitialiseApp/EditPlan");
        return;
    }
    m_active->m_StartNewPlanFromDetails(cycle);
}

// Takes up the held call outside the start-up pass. Whichever way it goes the held text is
// cleared, so a call is not taken up twice; the copy in callText outlives that.
void PartnerIntegrationCall::m_InitialiseAppWithCallFromOtherApp()
{
    const std::string callText = m_editor.m_partnerCallText;
    std::shared_ptr<IntegrationDetails> job = m_CreateIntegrationFromCall(0, callText);
    if (job && job->m_details.command == Tarvex::partner::s_commandNewOrEdit) {
        // The old field-service form: the job is dropped and the service
        // asked whether the survey has a plan; the answer makes the call an
        // edit or a new call.
        m_editor.m_AddToLog("IntegrationCall::m_InitialiseAppWithCallFromOtherApp/OldVarnolt\r\n");
        m_editor.m_partnerCallText.clear();
        partner_call::Queue(m_editor, std::make_shared<IntegrationVarnolt2024::OldVarnolt_CheckIfIsNewOrEdit>(callText),
              "IntegrationCall::m_InitialiseAppWithCallFromOtherApp/OldVarnolt");
        return;
    }
    m_AcceptCall(std::move(job));
    if (m_active) {
        m_editor.m_partnerCallText.clear();
        m_active->m_OnExtAppNewOrOpen();
        // m_active is tested again because m_OnExtAppNewOrOpen may have ended the job. Offline
        // there is no service to ask, so no look-up is queued.
        if (m_active && !m_editor.m_workOffline && m_active->m_details.command == Tarvex::partner::s_commandEdit)
            partner_call::Queue(m_editor,
                  std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(std::make_shared<LookUpExistingPlan>()),
                  "IntegrationCall::m_InitialiseAppWithCallFromOtherApp/EditPlan");
        return;
    }
    m_editor.m_partnerCallText.clear();
    InvalidateWholeView(m_editor);
}

// The job is made active directly, past m_AcceptCall: with the recovered plan open that method
// could ask about the plan or close it instead of joining the two.
void PartnerIntegrationCall::m_TakeUpCallForRecoveredPlan(const std::string& callText)
{
    std::shared_ptr<IntegrationDetails> job = m_CreateIntegrationFromCall(0, callText);
    if (!job || job->m_details.command == Tarvex::partner::s_commandNone)
        return;
    m_active = std::move(job);
    m_active->m_ApplyToAppState();
    m_editor.m_AddToLog("IntegrationCall::m_TakeUpCallForRecoveredPlan - the call goes on with the recovered plan\r\n");
    FullRedraw(m_editor);
}

void PartnerIntegrationCall::m_TakeCall(const std::string& callText)
{
    if (callText.empty())
        return;
    const IntegrationCallDetails details(callText);
    m_editor.m_partnerCallText = callText;
    // The field service's app goes on without a log-in.
    m_integrationCallRequiresLogin = !details.appName.empty() && details.appName != "energy.varnolt.fieldservices";
    m_editor.m_pendingCallText.clear();
}

bool PartnerIntegrationCall::m_IsPartnerCallActive() const
{
    return !m_editor.m_partnerCallText.empty() && m_integrationCallRequiresLogin;
}

bool PartnerIntegrationCall::ReturnFromExternalApp::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_AddToLog("ReturnFromExternalApp -> Click\r\n");
    // The surveyor's plan stays in front: the start screen comes only when no
    // plan is open.
    if (partner_call::DocumentOpen(app)) {
        // A 2025 job keeps its plan open after the answer, so its tap ends here with the plan
        // redrawn and the job untouched.
        FullRedraw(app);
        return true;
    }
    app.m_InitialiseApp(cycle);
    partner_call::Queue(app, std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false), "IntegrationCall::ReturnFromExternalApp");
    return true;
}

bool PartnerIntegrationCall::TakeUpPendingCall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PartnerIntegrationCall* call = GetPartnerCall(app);
    // The text may have been taken up in another way while the account request ran; an empty one
    // means there is nothing left to do.
    if (!call || app.m_partnerCallText.empty())
        return true;
    // Online with no one logged in, a call that keeps the log-in open waits
    // on the start screen, which the account information has shown; the
    // log-in takes it up.
    if (call->m_IsPartnerCallActive() && app.m_email.empty() && !app.m_workOffline)
        return true;
    call->m_InitialiseAppWithCallFromOtherApp();
    return true;
}

bool PartnerIntegrationCall::LookUpExistingPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PartnerIntegrationCall* call = GetPartnerCall(app);
    IntegrationDetails* job = call ? call->m_GetActive() : nullptr;
    // The job may be gone or may have lost its command since this was queued, so both are checked
    // when it runs.
    if (job && job->m_details.command == Tarvex::partner::s_commandEdit)
        job->m_LookUpExistingPlan();
    return true;
}

} // namespace Tarvex::editor
