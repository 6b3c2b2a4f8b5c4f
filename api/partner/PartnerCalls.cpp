/*
 * Answers the editor's partner questions from the job that is active at that moment: ActiveJob is
 * asked anew on each request, so nothing about the job is stored here. Without a call object or a
 * job the answers are false, 0, an empty text or null. The two methods for a call not yet taken up
 * work on the text held in m_partnerCallText instead. InstallPartnerCalls has to run first, since
 * it gives the editor the call object that ActiveJob looks for.
 */
#include "api/partner/PartnerCalls.h"

#include <utility>

#include "api/partner/CallText.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

namespace partner_calls {

IntegrationDetails* ActiveJob(CQVRBaseApp_Edit& editor)
{
    PartnerIntegrationCall* call = GetPartnerCall(editor);
    return call ? call->m_GetActive() : nullptr;
}

} // namespace partner_calls

PartnerCalls::PartnerCalls() = default;

PartnerCalls::~PartnerCalls() = default;

std::unique_ptr<IntegrationCall> PartnerCalls::m_MakeIntegrationCall(CQVRBaseApp_Edit& editor)
{
    return std::make_unique<PartnerIntegrationCall>(editor);
}

bool PartnerCalls::m_IsPartnerLogInPending(CQVRBaseApp_Edit& editor)
{
    const IntegrationDetails* job = partner_calls::ActiveJob(editor);
    return job && job->m_shouldLoginBeforeFinish;
}

int32_t PartnerCalls::m_GetPartnerCallingScheme(CQVRBaseApp_Edit& editor)
{
    const IntegrationDetails* job = partner_calls::ActiveJob(editor);
    return job ? job->m_GetCallingScheme() : 0;
}

bool PartnerCalls::m_InterceptSaveAndFinish(CurrentCycle& cycle)
{
    IntegrationDetails* job = partner_calls::ActiveJob(cycle.m_GetApp());
    return job && job->m_InterceptSaveAndFinish(cycle);
}

std::string PartnerCalls::m_GetPartnerSurveyId(CQVRBaseApp_Edit& editor)
{
    const IntegrationDetails* job = partner_calls::ActiveJob(editor);
    return job ? job->m_GetCheckedSurveyId() : std::string();
}

void PartnerCalls::m_SaveAndFinishForExternalApp(const std::string& planText, CurrentCycle& cycle)
{
    if (IntegrationDetails* job = partner_calls::ActiveJob(cycle.m_GetApp()))
        job->m_SaveAndFinishForExternalApp(planText, cycle);
}

std::shared_ptr<CAction> PartnerCalls::m_MakePartnerCancel(CQVRBaseApp_Edit& editor)
{
    if (!partner_calls::ActiveJob(editor))
        return {};
    return std::make_shared<IntegrationDetails::OnCancel>();
}

std::string PartnerCalls::m_GetPendingCallSurveyId(CQVRBaseApp_Edit& editor)
{
    if (editor.m_partnerCallText.empty())
        return {};
    return Tarvex::partner::IntegrationCallDetails(editor.m_partnerCallText).surveyId;
}

void PartnerCalls::m_OnPlanRecoveredDuringCall(CQVRBaseApp_Edit& editor)
{
    PartnerIntegrationCall* call = GetPartnerCall(editor);
    const CQVRData* plan = editor.m_GetData();
    if (!call || editor.m_partnerCallText.empty() || !plan || plan->m_documentOpen == 0)
        return;
    // The text is taken out of the editor before anything else is decided, so even a call dropped
    // below is not taken up a second time.
    const std::string callText = std::exchange(editor.m_partnerCallText, std::string());
    if (Tarvex::partner::IntegrationCallDetails(callText).surveyId.empty()) {
        editor.m_AddToLog("PartnerCalls::m_OnPlanRecoveredDuringCall - a call without a survey id was dropped\r\n");
        return;
    }
    call->m_TakeUpCallForRecoveredPlan(callText);
}

std::shared_ptr<PartnerCalls> InstallPartnerCalls(CQVRBaseApp_Edit& editor)
{
    auto partner = std::make_shared<PartnerCalls>();
    editor.m_SetPartnerServices(partner);
    // The editor made its call object before the role was there.
    editor.m_integrationCall = editor.m_GetPartnerServices().m_MakeIntegrationCall(editor);
    return partner;
}

} // namespace Tarvex::editor
