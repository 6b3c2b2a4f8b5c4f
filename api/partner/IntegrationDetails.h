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
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"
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

    // ---- start actions: the plan of an edit call on the service -----------------
    // Asks the service whether the survey has a plan for the account.
    class CheckIfPlanAlreadyExists : public CAction {
    public:
        CheckIfPlanAlreadyExists(int32_t appType, std::string surveyId, std::string email)
            : m_appType(appType), m_surveyId(std::move(surveyId)), m_email(std::move(email))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_appType = 0;
        std::string m_surveyId;
        std::string m_email;
    };
    // Its reply: the plan is downloaded, or the calling app told there is
    // none.
    class PlanAlreadyExistsResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Downloads the current plan of the signed-in account.
    class EditPlanGetData : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // ---- end actions -------------------------------------------------------------
    // The surveyor cancels the job: "Returning to ..." and the answer.
    class OnCancel : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Tells the calling app the job was cancelled, then quits.
    class OldIntegrationCancel : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Quits 2000 ms after the tick the return message was shown at.
    class QuitAfterDelay : public CAction {
    public:
        explicit QuitAfterDelay(uint32_t shownAt) : m_shownAt(shownAt) { }
        bool RunAction(CurrentCycle& cycle) override;
        uint32_t m_shownAt = 0;
    };
    // The reply to the job's finish notice; ignored once the job is gone.
    class ExtAppFinishResponse : public api::ApiCallAction {
    public:
        ExtAppFinishResponse(std::weak_ptr<IntegrationDetails> job, bool fromOfflineUpload)
            : m_job(std::move(job)), m_fromOfflineUpload(fromOfflineUpload)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<IntegrationDetails> m_job;
        bool m_fromOfflineUpload = false;
    };
    // Save and finish under a 2024 scheme: a finished offline file, and the
    // result at once.
    class Integration2024Finish : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Yes to "will be uploaded to this account": the finished file goes up.
    class OfflineFileConfirmAccount : public CAction {
    public:
        explicit OfflineFileConfirmAccount(std::string name) : m_name(std::move(name)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_name;
    };
    // No to it: another log-in, or the upload is cancelled.
    class OfflineFileWrongAccount : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OfflineFileWrongAccountLogIn : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OfflineFileWrongAccountReturn : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // The body of the saved and finished notices ("Log" takes and empties the
    // editor's log; no partner key is ever sent).
    nlohmann::json m_BuildNotificationBody();
    // Posts the finished notice; its reply reaches m_OnUploadCompleted.
    void m_PostFinishedNotice(CurrentCycle& cycle);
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
    void m_NotifySaved(CurrentCycle& cycle) override;
    void m_NotifyFinished(CurrentCycle& cycle) override;
    void m_ReturnToCallingApp() override;
    void m_OnCallReceived(const std::string& callText) override;
    bool m_InterceptSaveAndFinish(CurrentCycle& cycle) override;
    void m_OnUploadCompleted(CurrentCycle& cycle, const nlohmann::json& reply, bool fromOfflineUpload) override;

    // The old "new-or-edit" form: a local offline file of the survey, else
    // the service is asked whether the survey has a plan.
    class OldVarnolt_CheckIfIsNewOrEdit : public CAction {
    public:
        explicit OldVarnolt_CheckIfIsNewOrEdit(std::string callText) : m_callText(std::move(callText)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_callText;
    };
    // Its reply: the call is taken up again as "edit" or "new".
    class OldVarnolt_CheckIfIsNewOrEditResult : public api::ApiCallAction {
    public:
        explicit OldVarnolt_CheckIfIsNewOrEditResult(std::string callText) : m_callText(std::move(callText)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_callText;
    };
    // The reply to the saved notice is not read.
    class ExtAppSaveAndContinueResponse : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& /*cycle*/) override { return true; }
    };
};

class Integration2025 : public IntegrationDetails {
public:
    using IntegrationDetails::IntegrationDetails;
    std::string m_GetFilePrefix() const override { return "integration2025"; }
    int32_t m_GetCallingScheme() const override { return 3; }
    bool m_IsIntegration2025() const override { return true; }
    std::string m_GetUploadStatusXml(const std::string& planId) const override;
    void m_NotifySaved(CurrentCycle& cycle) override;
    void m_NotifyFinished(CurrentCycle& cycle) override;
    void m_ReturnToCallingApp() override;
    // Address and postcode, then the return format and version.
    bool m_CheckCallIsValid(const std::string& countryCode) override;
    void m_HandleOfflineCall() override;
    void m_OnUploadCompleted(CurrentCycle& cycle, const nlohmann::json& reply, bool fromOfflineUpload) override;

    // The answer to an edit call made while working offline.
    class ReturnAfterOfflineEdit : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// A reply's plan id: a JSON number or a text of decimal digits; nothing for
// a missing or other value.
std::optional<int64_t> ReadPlanIdReply(const nlohmann::json& reply, const char* key);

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
