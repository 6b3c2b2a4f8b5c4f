#include "api/partner/PartnerCalls.h"

#include "api/partner/PartnerIntegrationCall.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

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

std::shared_ptr<PartnerCalls> InstallPartnerCalls(CQVRBaseApp_Edit& editor)
{
    auto partner = std::make_shared<PartnerCalls>();
    editor.m_SetPartnerServices(partner);
    // The editor made its call object before the role was there.
    editor.m_integrationCall = editor.m_GetPartnerServices().m_MakeIntegrationCall(editor);
    return partner;
}

} // namespace Tarvex::editor
