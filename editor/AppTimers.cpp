/*
 * Turns delayed requests into platform timers, and the platform's reports back into queued
 * actions. A request waits in m_pendingTimers, moves to m_activeTimers when it is started, and
 * leaves once it fires.
 */
#include "editor/AppTimers.h"

#include <algorithm>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

void AppTimers::m_AddPendingTimer(std::shared_ptr<CAction> action, uint32_t delayMs, const std::string& source)
{
    if (action)
        action->m_source = source;
    m_pendingTimers.push_back({std::move(action), delayMs});
}

// With dueTick 5 and now 0xFFFFFFF0 the difference is 21, so the timer is not yet due although 5
// is the smaller number.
bool AppTimers::m_IsDue(uint32_t dueTick, uint32_t now) { return static_cast<int32_t>(dueTick - now) < 0; }

void AppTimers::m_StartPendingTimers(CurrentCycle& cycle)
{
    if (m_pendingTimers.empty())
        return;
    // Taken out first: starting a platform timer may not add to the list
    // being walked.
    std::vector<PendingTimer> pending;
    pending.swap(m_pendingTimers);
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    for (PendingTimer& timer : pending) {
        const int32_t id = m_nextTimerId++;
        const uint32_t due = app.m_GetTickCount() + 1u + timer.delayMs;
        m_activeTimers[id] = ActiveTimer{std::move(timer.action), due};
        cycle.m_StartPlatformTimer(id, timer.delayMs);
    }
}

void AppTimers::m_OnTimer(CurrentCycle& cycle, int32_t timerId)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const uint32_t now = app.m_GetTickCount();
    std::vector<int32_t> fired;
    bool queuedAny = false;
    for (auto& [id, timer] : m_activeTimers) {
        // The reported timer fires whatever its due tick says, the others only when overdue. A
        // later report for a timer already fired this way finds no entry.
        if (id != timerId && !m_IsDue(timer.dueTick, now))
            continue;
        fired.push_back(id);
        if (timer.action) {
            timer.action->m_source = "AppTimers::m_OnTimer " + timer.action->m_source;
            app.m_QueueAction(timer.action);
            queuedAny = true;
        }
    }
    if (fired.empty())
        return;
    // Erased after the walk, since erasing inside it would invalidate the loop's iterator.
    for (int32_t id : fired)
        m_activeTimers.erase(id);
    if (!queuedAny)
        app.m_FinishCycleAndSaveUndo(cycle);
}

} // namespace Tarvex::editor
