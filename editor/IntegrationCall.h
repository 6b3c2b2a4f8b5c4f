#pragma once

// The editor's view of a partner app's call: whether one is active, which app
// made it, what it asks for at start-up, and the details that let a plan of
// the call be recovered after a crash. The partner-app integration derives
// from it; this base holds no call, so every answer says "none".

#include <cstdint>
#include <string>

namespace Tarvex::editor {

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
    // Copies the call's details into the editor's state (a copied plan then
    // belongs to the call).
    virtual void m_ApplyToAppState(AppState& /*state*/) const { }
    // The JSON text kept beside the auto-save while the call is active.
    virtual std::string m_GetIntegrationInfoJson() const { return "{}"; }
    // Drops (deletes) the active details; the call object stays.
    virtual void m_DropActiveDetails() { }
    // The call received at start-up is handled (the editor has a data folder).
    virtual void m_OnInitialiseApp(CurrentCycle& /*cycle*/) { }
    // A call kept for the start screen is handed over.
    virtual void m_TakeCall(const std::string& /*callText*/) { }
};

} // namespace Tarvex::editor
