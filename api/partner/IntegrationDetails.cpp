/*
 * Turns a call from a partner app into work on a plan in the editor, and sends results back to
 * that app. A new-plan command is queued as an action, and that action asks the active job to
 * check the call and then open a saved plan, start an empty one or go on to the start screen. If a
 * plan is already being edited, the surveyor chooses first, and the two possible answers are
 * actions of their own. Each job holds its parsed call details, which supply the reference and app
 * written onto the plan and the survey id used in the answers. That writing needs a current plan,
 * so it follows the opening or creating.
 */
#include "api/partner/IntegrationDetails.h"

#include <utility>

#include "api/cloud/OfflineFiles.h"
#include "api/cloud/OpenPlan.h"
#include "api/cloud/SaveToServer.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "core/CAddressChecker.h"
#include "core/CCommonFile.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/UiServices.h"
#include "model/CQVRData.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor {

namespace integration_details {

// The wake-up follows the queueing, so a cycle it starts finds the action already waiting.
void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const std::string& label)
{
    app.m_QueueActionWithSource(std::move(action), label);
    app.m_WakeUp();
}

// The box is queued rather than shown here, so callers return straight after and a surveyor's
// choice arrives later as one of the two actions. Without actions it is a plain message.
void Alert(CQVRBaseApp_Edit& app, const std::string& text, const std::string& label,
           std::shared_ptr<CAction> first = {}, std::shared_ptr<CAction> second = {}, int32_t kind = 0)
{
    Queue(app, std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, kind, std::move(first), std::move(second)),
          label);
}

// An empty setting counts as GB, so the postcode check gets a non-empty code.
std::string CountryCode(const CQVRBaseApp_Edit& app)
{
    const std::string code = app.m_settings.m_Get("CountryCode");
    return code.empty() ? std::string("GB") : code;
}

// The surveyor is working on the open plan: it holds a drawn plan, or it
// carries its in-use mark and no finished-plan dialog lies at the bottom of
// the dialog stack.
bool PlanBeingEdited(CQVRBaseApp_Edit& app)
{
    const CQVRData* plan = app.m_GetData();
    if (!plan)
        return false;
    // A plan that is set up and has a floor counts whatever its in-use mark and the open dialogs
    // say.
    if (plan->m_setUp && !plan->m_floors.empty())
        return true;
    if (plan->m_inUse == 0)
        return false;
    const std::vector<InputDialog*> dialogs = app.m_GetUiServices().m_GetDialogs(app);
    // The front of the list is the bottom of the stack. A plan in use with no dialogs, or with a
    // null bottom entry, counts as being edited; one with UIDlgFinished at the bottom does not.
    return dialogs.empty() || !dialogs.front() || dialogs.front()->m_GetName() != "UIDlgFinished";
}

} // namespace integration_details

// The app is kept as a pointer and must outlive the job. The email is copied now, so a later
// change in the app does not reach this job. The raw call text is kept so that UseExistingPlan can
// parse it again.
IntegrationDetails::IntegrationDetails(CQVRBaseApp_Edit& app, std::string callText,
                                       Tarvex::partner::IntegrationCallDetails details, int32_t source)
    : m_app(&app), m_details(std::move(details)), m_email(app.m_email), m_originalCall(std::move(callText)),
      m_source(source)
{
}

IntegrationDetails::~IntegrationDetails() = default;

// Gives the survey id for the offline file lookup, or an empty string that makes the caller skip
// it. An unusable id is logged unless it is simply empty, and m_details keeps it unchanged either
// way.
std::string IntegrationDetails::m_GetCheckedSurveyId() const
{
    if (Tarvex::partner::IsUsableSurveyId(m_details.surveyId))
        return m_details.surveyId;
    if (!m_details.surveyId.empty())
        m_app->m_AddToErrorLog("IntegrationDetails - the survey id is not fit for a file name; not looked up");
    return std::string();
}

// Stops at the first failure, so a call with both a bad address and a bad postcode raises one
// alert, about the address.
bool IntegrationDetails::m_CheckAddressAndPostcodeAreValid(const std::string& countryCode)
{
    if (!CAddressChecker::m_IsAddressOK(m_details.address)) {
        integration_details::Alert(*m_app, "The supplied address:\r\n\r\n" + m_details.address + "\r\n\r\nis not valid.",
              "ExtApp::m_CheckAddressAndPostcodeAreValid-BadAddress");
        return false;
    }
    if (!CAddressChecker::m_IsPostcodeOK(m_details.postcode, countryCode)) {
        integration_details::Alert(*m_app,
              "The supplied postcode:\r\n\r\n" + m_details.postcode + "\r\n\r\nis not valid for your country code ("
                  + countryCode + ").",
              "ExtApp::m_CheckAddressAndPostcodeAreValid-BadPostcode");
        return false;
    }
    return true;
}

bool IntegrationDetails::m_CheckCallIsValid(const std::string& countryCode)
{
    return m_CheckAddressAndPostcodeAreValid(countryCode);
}

void IntegrationDetails::m_HandleOfflineCall()
{
    // Only an upload gets an answer while offline; other commands end here silently.
    if (m_details.command != Tarvex::partner::s_commandUpload)
        return;
    ReturnResultToCallingApp(*m_app, m_details, "upload-result",
                             Tarvex::partner::BuildShortAnswer(m_details.surveyId, {{"result", "UnableToConnect"}}),
                             true);
}

void IntegrationDetails::m_OnCallReceived(const std::string& /*callText*/)
{
    PartnerIntegrationCall* call = GetPartnerCall(*m_app);
    const IntegrationDetails* active = call ? call->m_GetActive() : nullptr;
    // A job from another app type blocks the new call. Its text is cleared so that the refused
    // call does not stay behind in the app. A call of the same type, or one with no active job,
    // goes on to initialisation.
    if (active && active->m_details.appType != m_details.appType) {
        integration_details::Alert(*m_app, "You are already editing a plan.\r\n\r\nPlease finish or cancel it before starting another.",
              "IntegrationDetails::m_OnCallReceived");
        m_app->m_partnerCallText.clear();
        FullRedraw(*m_app);
        return;
    }
    if (call)
        call->m_InitialiseAppWithCallFromOtherApp();
}

bool IntegrationDetails::m_InterceptSaveAndFinish(CurrentCycle& /*cycle*/)
{
    // The 2025 scheme finishes on the service; the 2024 schemes into a
    // finished offline file.
    if (m_GetCallingScheme() == 3)
        return false;
    // The finish runs later as its own action, and true reports that it has been taken over.
    integration_details::Queue(*m_app, std::make_shared<Integration2024Finish>(), "IntegrationDetails::m_InterceptSaveAndFinish");
    return true;
}

void IntegrationDetails::m_OnUploadCompleted(CurrentCycle& /*cycle*/, const nlohmann::json& reply,
                                             bool /*fromOfflineUpload*/)
{
    // A reply without the plan id still tells the app that the plan arrived.
    std::string planId;
    // The id may come as text or as an integer: "4711" and 4711 both give 4711, since get avoids
    // the quotes that dump would put round a string. A missing id or one of another type leaves
    // requestid empty.
    if (reply.is_object()) {
        const auto found = reply.find("TarvexId");
        if (found != reply.end() && found->is_string())
            planId = found->get<std::string>();
        else if (found != reply.end() && found->is_number_integer())
            planId = found->dump();
    }
    ReturnResultToCallingApp(
        *m_app, m_details, "upload-result",
        Tarvex::partner::BuildShortAnswer(m_details.surveyId,
                                          {{"result", "Uploaded"}, {"tarvexid", "unused"}, {"requestid", planId}}),
        true);
}

void IntegrationDetails::m_StartNewPlanFromDetails(CurrentCycle& /*cycle*/)
{
    CQVRBaseApp_Edit& app = *m_app;
    app.m_AddToLog("IntegrationDetails::m_StartNewPlanFromDetails\r\n");
    // The settings must be read before the validity check below, which takes the country code from
    // them.
    if (!app.m_settingsRead)
        app.m_ReadBaseSettings();
    if (m_details.surveyId.empty()) {
        integration_details::Alert(app,
              "Tarvex was called without a survey ID.\r\n\r\nPlease contact your app's developer\r\nand let them know.",
              "IntegrationDetails::m_StartNewPlanFromDetails-TheirRefEmpty");
        return;
    }
    if (!m_CheckCallIsValid(integration_details::CountryCode(app)))
        return;
    // This comes before anything is closed or replaced, so the open plan is still there for
    // UseExistingPlan to take over.
    if (integration_details::PlanBeingEdited(app)) {
        const std::string& name = m_details.displayName;
        integration_details::Alert(app,
              "You are already editing a non-" + name + " plan.\r\n\r\n Would you like to use this plan for your "
                  + name + " survey?",
              "IntegrationDetails::m_StartNewPlanFromDetails-BeingEdited",
              std::make_shared<UseExistingPlan>(m_originalCall), std::make_shared<KeepEditingExistingPlan>(name), 2);
        FullRedraw(app);
        return;
    }
    if (app.m_GetData() && app.m_GetData()->m_documentOpen != 0)
        app.m_CloseDocument();
    // Scheme 3 leaves here: account information is requested with the start screen to follow, and
    // neither the offline lookup nor the new document below is reached.
    if (m_GetCallingScheme() == 3) {
        integration_details::Queue(app,
              std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(
                  std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false)),
              "IntegrationDetails::m_StartNewPlanFromDetails/NewIntegration2025");
        return;
    }
    const std::string folder = app.m_GetOfflineFolder();
    const std::string surveyId = m_GetCheckedSurveyId();
    const std::string found
        = surveyId.empty() ? std::string() : cloud::OfflineFiles::m_FindOfflineFileForSurveyId(folder, surveyId);
    if (!found.empty()) {
        app.m_state->m_currentPlanId = 0;
        const std::string text = CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(folder, found));
        // The plan is the content of the file's qvrfile tag. The call's details are applied after
        // opening, so its survey id and app type replace those the file held.
        api::OpenPlan::OpenFromString(app, ExtractTagValue(text, "qvrfile"));
        m_ApplyToAppState();
        FullRedraw(app);
        return;
    }
    if (CQVRData* plan = app.m_GetData())
        app.m_NewDocument(*plan);
    m_ApplyToAppState();
    app.m_ResetUI();
    app.m_StartNewPlanUsing(0);
    app.m_OnSetExtent();
    app.m_PrepareCycle();
    // For the XML return format the address shown is read from the call's tags, otherwise from the
    // parsed address field.
    const std::string address
        = m_details.returnFormat == Tarvex::partner::s_returnXml ? GetAddressFromTags(m_details.xml) : m_details.address;
    integration_details::Queue(app,
          std::make_shared<ui::CUIGroupDialogs::ShowCentredMessage>(
              "You are about to create a floor plan for\r\n\r\n" + address + "\r\n\r\nTap anywhere to begin.",
              std::make_shared<ui::CppUIDialog2::CloseOneDialog>()),
          "IntegrationDetails::m_StartNewPlanFromDetails");
    FullRedraw(app);
}

void IntegrationDetails::m_OnExtAppNewOrOpen()
{
    // Working offline ends the call here, so no new plan is started even for a new-plan command.
    if (m_app->m_workOffline) {
        m_HandleOfflineCall();
        return;
    }
    if (m_details.command == Tarvex::partner::s_commandNew || m_details.command == Tarvex::partner::s_commandNewOrEdit)
        integration_details::Queue(*m_app, std::make_shared<CreateDataFromXml>(m_details.xml),
              "CQVRBaseApp_Edit::m_OnExtAppNewOrOpen-OpenAuto");
}

// Does nothing without a current plan, so it must run after one has been opened or created.
void IntegrationDetails::m_ApplyToAppState()
{
    CQVRData* plan = m_app->m_GetData();
    if (!plan)
        return;
    m_details.m_ApplyAddressToPlan(*plan);
    plan->m_theirReference = m_details.surveyId;
    plan->m_callingApp = m_details.appType;
}

void IntegrationDetails::m_SaveAndFinishForExternalApp(const std::string& planText, CurrentCycle& cycle)
{
    SaveToServer::AttemptSave(cycle, *m_app, planText, 0, std::make_shared<SaveToServer::SaveAndFinishResult>(),
                              "IntegrationDetails::m_SaveAndFinishForExternalApp");
}

// ---- actions ---------------------------------------------------------------------------------------

bool IntegrationDetails::CreateDataFromXml::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PartnerIntegrationCall* call = GetPartnerCall(app);
    // The work goes to whichever job is active when the action runs, which need not be the one
    // that queued it. Without an active job the action simply ends.
    if (IntegrationDetails* active = call ? call->m_GetActive() : nullptr)
        active->m_StartNewPlanFromDetails(cycle);
    return true;
}

bool IntegrationDetails::UseExistingPlan::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    PartnerIntegrationCall* call = GetPartnerCall(app);
    CQVRData* plan = app.m_GetData();
    if (!call || !plan)
        return true;
    // The action holds just the call text, so the job is built anew from it. Text that yields no
    // job leaves the plan untouched.
    std::shared_ptr<IntegrationDetails> job = call->m_CreateIntegrationFromCall(0, m_callText);
    if (!job)
        return true;
    // The parsed survey id of every form (a 2025 call's surveyid too).
    plan->m_theirReference = job->m_details.surveyId;
    call->m_SetActive(job);
    plan->m_callingApp = job->m_details.appType;
    // With the command cleared, m_OnExtAppNewOrOpen on this job no longer queues a new plan over
    // the one just adopted.
    job->m_details.command = Tarvex::partner::s_commandNone;
    // The address is applied only if it passes. After a failure the surveyor sees the alert and
    // the plan keeps its own address, but it already carries the call's reference and app type and
    // the job stays active.
    if (job->m_CheckCallIsValid(integration_details::CountryCode(app)))
        job->m_details.m_ApplyAddressToPlan(*plan);
    app.m_WriteBaseSettings(app.m_GetSettingsAsText());
    FullRedraw(app);
    return true;
}

bool IntegrationDetails::KeepEditingExistingPlan::RunAction(CurrentCycle& cycle)
{
    // Declining changes nothing in the plan; the surveyor has to make the request again from the
    // other app.
    integration_details::Alert(cycle.m_GetApp(), "Please finish or abandon this plan, then\r\nrequest another new plan via " + m_displayName + ".",
          "AppCallFromOther::KeepEditingExistingPlan::RunAction");
    return true;
}

} // namespace Tarvex::editor
