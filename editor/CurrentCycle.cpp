#include "editor/CurrentCycle.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor {

CurrentCycle::CurrentCycle(CQVRBaseApp_Edit& app) : m_app(app) { ++m_app.m_cycleCount; }

CurrentCycle::~CurrentCycle() { --m_app.m_cycleCount; }

CQVRBaseApp_Edit& CurrentCycle::m_GetApp() { return m_app; }

void CurrentCycle::m_RunCycle()
{
    CQVRBaseApp_Edit& app = m_GetApp();
    // A refused pass leaves its actions queued: another pass is asked for,
    // so that they do not wait for the next user event.
    if (!app.m_HasWindow() || !app.m_initialised || app.m_inCyclePass || app.m_cycleCount > 1) {
        app.m_WakeUpIfActionsWait();
        return;
    }

    app.m_inCyclePass = true;
    {
        // An action that throws leaves the rest queued and the exception to
        // the platform's event boundary; later passes must still run.
        struct ClearInPass {
            CQVRBaseApp_Edit& app;
            ~ClearInPass() { app.m_inCyclePass = false; }
        } guard{app};

        app.m_PrepareCycle();
        std::shared_ptr<CAction> action;
        while (!app.m_stopCycle && app.m_actionQueue->m_TryPopFront(action)) {
            if (action)
                action->m_Run(*this, app);
            // The pass held the only queue reference.
            action.reset();
        }
    }

    if (app.m_stopCycle || !app.m_GetData())
        return;
    app.m_timers.m_StartPendingTimers(*this);
    if (!app.m_state->m_undoLabel.empty())
        app.m_pendingUndoLabel = app.m_state->m_undoLabel;
}

TraceScope::TraceScope(CurrentCycle& cycle, std::string name) : m_app(cycle.m_GetApp()), m_name(std::move(name))
{
    m_app.m_AddToLog(m_name + "\r\n");
}

TraceScope::~TraceScope() { m_app.m_AddToLog("/" + m_name + "\r\n"); }

namespace {

void MarkViewLayers(CQVRBaseApp_Edit& app)
{
    for (int subLayer = 1; subLayer < LayerMain::s_subLayerCount; ++subLayer)
        app.m_layers->m_main.m_SetChanged(subLayer);
}

} // namespace

void InvalidateWholeView(CQVRBaseApp_Edit& app)
{
    MarkViewLayers(app);
    app.m_pendingRepaint.m_full = true;
    app.m_pendingRepaint.m_pending = true;
}

void InvalidateViewRect(CQVRBaseApp_Edit& app, const CMRect* rect)
{
    if (!rect) {
        InvalidateWholeView(app);
        return;
    }
    // The layers are redrawn whole; the record keeps what was asked for.
    MarkViewLayers(app);
    app.m_pendingRepaint.m_rect = *rect;
    app.m_pendingRepaint.m_full = false;
    app.m_pendingRepaint.m_pending = true;
}

void FullRedraw(CQVRBaseApp_Edit& app)
{
    InvalidateWholeView(app);
    app.m_SetPlanLayerChanged();
}

} // namespace Tarvex::editor
