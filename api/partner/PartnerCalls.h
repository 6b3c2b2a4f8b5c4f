#pragma once

// The partner role's object: it gives the editor the partner call object and
// answers the partner steps of saving, finishing and cancelling from the
// active job. InstallPartnerCalls gives the editor this role; the program
// calls it from its composition root, tests on the headless editor.

#include <memory>

#include "editor/PartnerServices.h"

namespace Tarvex::editor {

class PartnerCalls : public PartnerServices {
public:
    PartnerCalls();
    ~PartnerCalls() override;

    std::unique_ptr<IntegrationCall> m_MakeIntegrationCall(CQVRBaseApp_Edit& editor) override;
    bool m_IsPartnerLogInPending(CQVRBaseApp_Edit& editor) override;
    int32_t m_GetPartnerCallingScheme(CQVRBaseApp_Edit& editor) override;
    bool m_InterceptSaveAndFinish(CurrentCycle& cycle) override;
    std::string m_GetPartnerSurveyId(CQVRBaseApp_Edit& editor) override;
    void m_SaveAndFinishForExternalApp(const std::string& planText, CurrentCycle& cycle) override;
    // Cancel of the plan during a job cancels the job.
    std::shared_ptr<CAction> m_MakePartnerCancel(CQVRBaseApp_Edit& editor) override;
    std::string m_GetPendingCallSurveyId(CQVRBaseApp_Edit& editor) override;
    void m_OnPlanRecoveredDuringCall(CQVRBaseApp_Edit& editor) override;
};

// Installs the partner role and gives the editor its call object; returns
// the role's object.
std::shared_ptr<PartnerCalls> InstallPartnerCalls(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
