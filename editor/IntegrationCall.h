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
