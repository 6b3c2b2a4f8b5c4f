#pragma once

// One job for a partner survey app: the parsed call, the editor it works for
// and the little state it gathers until the answer has gone back. The call
// object (PartnerIntegrationCall) alone owns the active job; everything else
// holds an IntegrationHandle, which tells whether that job is still active.
//
// The base gives the behaviour of the 2024 schemes; the scheme classes say
// which scheme they are.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/partner/CallText.h"
#include "editor/CAction.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;

class IntegrationDetails : public std::enable_shared_from_this<IntegrationDetails> {
public:
    IntegrationDetails(CQVRBaseApp_Edit& app, std::string callText, Tarvex::partner::IntegrationCallDetails details,
                       int32_t source);
    virtual ~IntegrationDetails();
    IntegrationDetails(const IntegrationDetails&) = delete;
    IntegrationDetails& operator=(const IntegrationDetails&) = delete;

    // ---- the operations the editor's flows consult ---------------------------
    virtual std::string m_GetFilePrefix() const { return "v2024"; }
    virtual int32_t m_GetCallingScheme() const = 0;
    virtual bool m_IsIntegration2025() const { return false; }
    virtual std::string m_GetUploadStatusXml(const std::string& /*planId*/) const { return std::string(); }
    virtual void m_NotifySaved(CurrentCycle& /*cycle*/) { }
    virtual void m_NotifyFinished(CurrentCycle& /*cycle*/) { }
    virtual void m_ReturnToCallingApp() { }
    // The address and postcode check (alerts for the first fault).
    virtual bool m_CheckCallIsValid(const std::string& countryCode);
    // Working offline: an upload call is answered "UnableToConnect".
    virtual void m_HandleOfflineCall();
    // Another call while this job is active.
    virtual void m_OnCallReceived(const std::string& callText);
    // Save and finish of the job's plan: true when the job took it over.
    virtual bool m_InterceptSaveAndFinish(CurrentCycle& cycle);
    // The service's reply to the finish notice: "Uploaded" with its plan id.
    virtual void m_OnUploadCompleted(CurrentCycle& cycle, const nlohmann::json& reply, bool fromOfflineUpload);

    // ---- the job's own steps --------------------------------------------------
    bool m_CheckAddressAndPostcodeAreValid(const std::string& countryCode);
    // Starts the plan for a new call.
    void m_StartNewPlanFromDetails(CurrentCycle& cycle);
    // Opens or creates the plan for a call that came while the editor ran.
    void m_OnExtAppNewOrOpen();
    // The call's address, survey and app go to the open plan.
    void m_ApplyToAppState();
    // Posts the finished plan for the calling app.
    void m_SaveAndFinishForExternalApp(const std::string& planText, CurrentCycle& cycle);
    // An edit call: the plan of the survey is looked up for the signed-in
    // account.
    void m_LookUpExistingPlan();

    // The survey id when it may reach a file name; "" (logged) otherwise.
    std::string m_GetCheckedSurveyId() const;

    // ---- the finished plan's result (IntegrationResults.cpp) -----------------
    // The full XML result: the survey id, "ok" ("OK" for calling-app type 1),
    // the upload status for the plan id text and the compact plan
    // description. Throws what building the description throws.
    std::string m_BuildResultXml(const std::string& planIdText) const;
    // The open plan's description for partners (no packed plan) in the
    // accepted return version, without the line breaks between elements.
    std::string m_GetCompactPlanXml() const;

    CQVRBaseApp_Edit* m_app = nullptr;
    Tarvex::partner::IntegrationCallDetails m_details;
    std::string m_email;
    std::string m_originalCall;
    bool m_shouldLoginBeforeFinish = false;
    uint32_t m_showedReturnMessage = 0;
    int32_t m_source = 0;
    int32_t m_planListChoice = 0;

    // ---- the job's actions ----------------------------------------------------
    // Runs the active job's new-plan start.
    class CreateDataFromXml : public CAction {
    public:
        explicit CreateDataFromXml(std::string xml) : m_xml(std::move(xml)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_xml;
    };
    // Yes to "already editing a non-... plan": the open plan becomes the
    // call's.
    class UseExistingPlan : public CAction {
    public:
        explicit UseExistingPlan(std::string callText) : m_callText(std::move(callText)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_callText;
    };
    // No to it: the surveyor is told to finish the open plan first.
    class KeepEditingExistingPlan : public CAction {
    public:
        explicit KeepEditingExistingPlan(std::string displayName) : m_displayName(std::move(displayName)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_displayName;
    };
};

// The 2024 schemes and the 2025 scheme.
class IntegrationZenthorp2024 : public IntegrationDetails {
public:
    using IntegrationDetails::IntegrationDetails;
    int32_t m_GetCallingScheme() const override { return 1; }
};

class IntegrationVarnolt2024 : public IntegrationDetails {
public:
    using IntegrationDetails::IntegrationDetails;
    int32_t m_GetCallingScheme() const override { return 2; }
};

class Integration2025 : public IntegrationDetails {
public:
    using IntegrationDetails::IntegrationDetails;
    std::string m_GetFilePrefix() const override { return "integration2025"; }
    int32_t m_GetCallingScheme() const override { return 3; }
    bool m_IsIntegration2025() const override { return true; }
};

// What others keep of a job: whether it is still the active one, and it
// while it is.
class IntegrationHandle {
public:
    IntegrationHandle() = default;
    explicit IntegrationHandle(const std::shared_ptr<IntegrationDetails>& job) : m_job(job) { }
    IntegrationDetails* m_Get() const { return m_job.lock().get(); }
    bool m_IsActive() const { return !m_job.expired(); }

private:
    std::weak_ptr<IntegrationDetails> m_job;
};

} // namespace Tarvex::editor
