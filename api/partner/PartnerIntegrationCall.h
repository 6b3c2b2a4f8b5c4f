#pragma once

// The editor's call object for partner apps: it turns a call text into a job,
// accepts or refuses it depending on what the surveyor is doing, owns the
// one active job and answers the editor's questions about it.
//
// A refused call never touches the surveyor's plan: its answer is written and
// "Tap to continue" shown, but no plan is closed, no auto-save deleted and the
// active job stays. A job's own answer closes its plan, except under the 2025
// scheme, whose plan and job stay.

#include <cstdint>
#include <memory>
#include <string>

#include "api/partner/IntegrationDetails.h"
#include "editor/CAction.h"
#include "editor/IntegrationCall.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;

class PartnerIntegrationCall : public IntegrationCall {
public:
    explicit PartnerIntegrationCall(CQVRBaseApp_Edit& editor);
    ~PartnerIntegrationCall() override;

    // ---- the editor's questions -----------------------------------------------
    bool m_HasActiveDetails() const override { return m_active != nullptr; }
    int32_t m_GetCallingAppType() const override;
    std::string m_GetCallingAppName() const override;
    int32_t m_GetCallType() const override;
    int32_t m_GetCallingScheme() const override;
    int32_t m_GetCopyOrUseChoice() const override;
    void m_SetCopyOrUseChoice(int32_t choice) override;
    // The address the active job's call names (as the call gave it); "" without a job.
    std::string m_GetCallAddress() const override;
    void m_ApplyToAppState(AppState& state) const override;
    std::string m_GetIntegrationInfoJson() const override;
    void m_DropActiveDetails() override;
    void m_OnInitialiseApp(CurrentCycle& cycle) override;
    void m_TakeCall(const std::string& callText) override;
    bool m_IsPartnerCallActive() const override;
    void m_NotifySaved(CurrentCycle& cycle) override;
    void m_NotifyFinished(CurrentCycle& cycle) override;
    void m_ReturnToCallingApp(CurrentCycle& cycle) override;
    bool m_OnExtAppFinishResponse(CurrentCycle& cycle, bool fromOfflineUpload, int32_t statusCode,
                                  const std::string& errorText) override;
    std::shared_ptr<CAction> m_MakeOfflineFileConfirmAccount(const std::string& name) override;
    std::shared_ptr<CAction> m_MakeOfflineFileWrongAccount(const std::string& name) override;
    // The start screen's Cancel: the active job is cancelled.
    std::shared_ptr<CAction> m_MakeCancelAction() override;

    // ---- taking calls -----------------------------------------------------------
    // The job a call text asks for; none for an empty text and for a refused
    // call, which is answered here.
    std::shared_ptr<IntegrationDetails> m_CreateIntegrationFromCall(int32_t source, const std::string& callText);
    // Takes the new job: it becomes active or is dropped.
    void m_AcceptCall(std::shared_ptr<IntegrationDetails> job);
    void m_OnCallDuringIntegration(std::shared_ptr<IntegrationDetails> job);
    void m_OnCallWhilePlanOpen(std::shared_ptr<IntegrationDetails> job);
    // The pending call while the editor runs (after account information).
    void m_InitialiseAppWithCallFromOtherApp() override;
    // The call whose survey's plan was just recovered from its auto-save:
    // checked as any call, it becomes the job of the open plan (no other plan
    // is looked up, downloaded or started).
    void m_TakeUpCallForRecoveredPlan(const std::string& callText);

    // The active job (null when none) and a handle to it.
    IntegrationDetails* m_GetActive() const { return m_active.get(); }
    IntegrationHandle m_GetActiveHandle() const { return IntegrationHandle(m_active); }
    void m_SetActive(std::shared_ptr<IntegrationDetails> job) { m_active = std::move(job); }

    std::string m_lastCallMadeToIntegrationApp;
    // Set when a call is taken on that names an app other than the field
    // service's: its call waits for a log-in.
    bool m_integrationCallRequiresLogin = false;

    // The tap on "Tap to continue".
    class ReturnFromExternalApp : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // After account information: the pending call is taken up.
    class TakeUpPendingCall : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // After account information: the active edit job looks up its plan.
    class LookUpExistingPlan : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

private:
    // The answer for a call that is refused before it becomes a job; empty
    // key for a call that may become one.
    struct Refusal {
        std::string key;
        std::string value;
    };
    Refusal m_RefusalFor(const Tarvex::partner::IntegrationCallDetails& details, const std::string& callText) const;
    void m_QueueAccountInfoForPendingCall();

    CQVRBaseApp_Edit& m_editor;
    std::shared_ptr<IntegrationDetails> m_active;
    std::weak_ptr<CAction> m_accountInfoForCall;
};

// The call object of the editor, when it is the partner one.
PartnerIntegrationCall* GetPartnerCall(CQVRBaseApp_Edit& editor);

// The one way every answer reaches a calling app: "Tap to continue" is shown
// and the answer line written. A job's answer (fromJob) also closes the
// plan for good and drops the job, unless a 2025 job is active; a refusal of
// a call that never became a job leaves plan and job alone.
void ReturnResultToCallingApp(CQVRBaseApp_Edit& editor, const Tarvex::partner::IntegrationCallDetails& details,
                              const std::string& key, const std::string& value, bool fromJob);

// A log-in is known: an e-mail signed in, or a remembered log-in hash.
bool HasLogin(const CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
