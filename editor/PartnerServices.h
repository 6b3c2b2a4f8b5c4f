#pragma once

// The partner role: what the editor asks of the partner-app calls
// (api/partner/). It makes the editor's call object and answers the partner
// steps of saving, finishing and cancelling, so that the object filling the
// save road holds no partner code. By default there are no partner calls: the
// call object answers "none", a save is never held back and nothing takes a
// finish over. Set by the composition root (m_SetPartnerServices).

#include <cstdint>
#include <memory>
#include <string>

class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;
class IntegrationCall;

class PartnerServices {
public:
    PartnerServices();
    virtual ~PartnerServices();
    PartnerServices(const PartnerServices&) = delete;
    PartnerServices& operator=(const PartnerServices&) = delete;

    // The editor's call object (one that holds no call by default).
    virtual std::unique_ptr<IntegrationCall> m_MakeIntegrationCall(CQVRBaseApp_Edit& editor);

    // ---- the partner steps of the bottom toolbar's save road ------------------------
    // The call waits for a log-in again (a save is then refused).
    virtual bool m_IsPartnerLogInPending(CQVRBaseApp_Edit& /*editor*/) { return false; }
    // The calling scheme of the active call (0 none).
    virtual int32_t m_GetPartnerCallingScheme(CQVRBaseApp_Edit& /*editor*/) { return 0; }
    // The scheme takes the finish over; true when it did.
    virtual bool m_InterceptSaveAndFinish(CurrentCycle& /*cycle*/) { return false; }
    // The active call's survey id.
    virtual std::string m_GetPartnerSurveyId(CQVRBaseApp_Edit& /*editor*/) { return std::string(); }
    // The finished plan handed to the calling app.
    virtual void m_SaveAndFinishForExternalApp(const std::string& /*planText*/, CurrentCycle& /*cycle*/) { }
    // The action that ends the call when the plan is cancelled; none by
    // default (the plan then returns to the start screen).
    virtual std::shared_ptr<CAction> m_MakePartnerCancel(CQVRBaseApp_Edit& /*editor*/) { return {}; }

    // ---- the recovery of a plan after a crash -----------------------------------------
    // The survey id that the calling app's pending call names ("" when no
    // call waits): only an auto-save kept for that survey is offered.
    virtual std::string m_GetPendingCallSurveyId(CQVRBaseApp_Edit& /*editor*/) { return std::string(); }
    // A plan was reopened from its auto-save at start-up while a call waits.
    // A call of a survey goes on with the recovered plan, which was kept for
    // that survey; a call without one is dropped, as the recovered plan
    // belongs to no call.
    virtual void m_OnPlanRecoveredDuringCall(CQVRBaseApp_Edit& /*editor*/) { }
};

} // namespace Tarvex::editor
