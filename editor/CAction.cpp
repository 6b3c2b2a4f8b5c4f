/*
 * Defaults that report nothing done, so an action that overrides neither run method falls through
 * m_Run to its callback.
 */
#include "editor/CAction.h"

bool CAction::RunAction(Tarvex::editor::CurrentCycle&) { return false; }

bool CAction::RunActionWithApp(CQVRBaseApp_Edit&) { return false; }

bool CAction::IsEnabled() { return true; }

void CAction::m_Run(Tarvex::editor::CurrentCycle& cycle, CQVRBaseApp_Edit& app)
{
    if (RunAction(cycle))
        return;
    if (RunActionWithApp(app))
        return;
    if (m_callback)
        m_callback();
}
