#pragma once

// The editor's view of a partner app's call: whether one is active, which app
// made it, what it asks for at start-up, and the details that let a plan of
// the call be recovered after a crash. The partner-app integration derives
// from it; this base holds no call, so every answer says "none".

#include <cstdint>
#include <memory>
#include <string>

class CAction;

namespace Tarvex::editor {

class AppState;
class CurrentCycle;

class IntegrationCall {
public:
    virtual ~IntegrationCall() = default;

    // A call with its details is active.
    virtual bool m_HasActiveDetails() const { return false; }
    // The calling app's type (1, 3, 5, 6) and its name ("appname" of the call).
    virtual int32_t m_GetCallingAppType() const { return 0; }
    virtual std::string m_GetCallingAppName() const { return std::string(); }
    // What the call asks for: 2 to edit a plan; 0 without a call.
    virtual int32_t m_GetCallType() const { return 0; }
    // The partner's calling scheme (3: the 2025 scheme); 0 without a call.
    virtual int32_t m_GetCallingScheme() const { return 0; }
    // The surveyor's answer to copying a listed plan or using it: 2 uses the
    // plan itself; 0 while not asked.
    virtual int32_t m_GetCopyOrUseChoice() const { return 0; }
    // Records that answer (1 copy, 2 use) for the active call; nothing
    // without one.
    virtual void m_SetCopyOrUseChoice(int32_t /*choice*/) { }
    // Copies the call's details into the editor's state (a copied plan then
    // belongs to the call).
    virtual void m_ApplyToAppState(AppState& /*state*/) const { }
    // The JSON text kept beside the auto-save while the call is active.
    virtual std::string m_GetIntegrationInfoJson() const { return "{}"; }
    // Drops (deletes) the active details; the call object stays.
    virtual void m_DropActiveDetails() { }
    // The call received at start-up is handled (the editor has a data folder).
    virtual void m_OnInitialiseApp(CurrentCycle& /*cycle*/) { }
    // A call is taken on: its text becomes the editor's waiting call.
    virtual void m_TakeCall(const std::string& /*callText*/) { }
    // A partner app's call waits (the editor holds its text) whose app keeps
    // the log-in open: the log-in dialog cannot be closed, and a log-in goes
    // on with the call rather than with the start screen.
    virtual bool m_IsPartnerCallActive() const { return false; }
    // The waiting call is taken up while the editor runs (once the account
    // information is in).
    virtual void m_InitialiseAppWithCallFromOtherApp() { }

    // The partner steps of a save of the call's plan: saved and kept open,
    // finished on the service, or finished into an offline file (control
    // goes back to the calling app). Nothing without a call.
    virtual void m_NotifySaved(CurrentCycle& /*cycle*/) { }
    virtual void m_NotifyFinished(CurrentCycle& /*cycle*/) { }
    virtual void m_ReturnToCallingApp(CurrentCycle& /*cycle*/) { }
    // The reply to a finished notice: its status, its error text ("" when
    // the service answered) and whether the notice followed the upload of
    // an offline file. True when the call's steps take the next offline
    // file themselves; otherwise the cloud plans go on with it.
    virtual bool m_OnExtAppFinishResponse(CurrentCycle& /*cycle*/, bool /*fromOfflineUpload*/,
                                          int32_t /*statusCode*/, const std::string& /*errorText*/)
    {
        return false;
    }
    // The Yes and No of the account question for an offline file that a
    // partner app's plan was finished into: upload it to the logged-in
    // account (SaveToServer::UploadOfflineFile with the account confirmed),
    // or offer another log-in. None without the call's steps; the file then
    // waits.
    virtual std::shared_ptr<CAction> m_MakeOfflineFileConfirmAccount(const std::string& /*name*/) { return {}; }
    virtual std::shared_ptr<CAction> m_MakeOfflineFileWrongAccount(const std::string& /*name*/) { return {}; }

    // ---- the start screen of a call ---------------------------------------------------
    // The address the call asks a plan for (the first of its details); ""
    // without a call.
    virtual std::string m_GetCallAddress() const { return std::string(); }
    // The action that abandons the call's job and tells the calling app;
    // none without a call.
    virtual std::shared_ptr<CAction> m_MakeCancelAction() { return {}; }
};

} // namespace Tarvex::editor
