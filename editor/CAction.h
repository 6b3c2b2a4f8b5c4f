#pragma once

// A unit of editor work: every command, server result and timer event is an
// action, queued on the editor and run in order on the UI thread by the cycle
// pass (CurrentCycle::m_RunCycle).
//
// Run protocol: RunAction with the current cycle; when it returns false,
// RunActionWithApp with the editor; when that also returns false, the
// callback (when there is one). A handled action never has its callback run.

#include <functional>
#include <memory>
#include <string>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

class CAction : public std::enable_shared_from_this<CAction> {
public:
    CAction() = default;
    // A plain action that runs the callback and nothing else.
    explicit CAction(std::function<void()> callback) : m_callback(std::move(callback)) { }
    virtual ~CAction() = default;

    // Actions are owned through shared pointers and never copied.
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // True when the action did its work.
    virtual bool RunAction(Tarvex::editor::CurrentCycle& cycle);
    virtual bool RunActionWithApp(CQVRBaseApp_Edit& app);
    // Asked by clickable UI elements before they queue the action; the pass
    // does not ask.
    virtual bool IsEnabled();

    // Applies the run protocol once.
    void m_Run(Tarvex::editor::CurrentCycle& cycle, CQVRBaseApp_Edit& app);

    std::function<void()> m_callback;
    // Who queued the action, for traces only. Written before the action is
    // queued, read on the UI thread.
    std::string m_source = "(unknown)";
};
