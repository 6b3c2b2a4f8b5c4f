#pragma once

// Editor timers: whatever must happen later is an action handed over with a
// delay. Timers asked for while actions run are pending until the end of the
// pass, which starts them (consecutive ids, in request order) as one-shot
// platform timers. When a platform timer reports, the reported timer and
// every overdue one fire in id order: their actions are queued; a timer
// without an action finishes the event instead.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/CAction.h"

namespace Tarvex::editor {

class CurrentCycle;

class AppTimers {
public:
    struct ActiveTimer {
        std::shared_ptr<CAction> action;
        uint32_t dueTick = 0;
    };
    struct PendingTimer {
        std::shared_ptr<CAction> action;
        uint32_t delayMs = 0;
    };

    // Labels a non-null action with the source and keeps the request until
    // the end of the pass.
    void m_AddPendingTimer(std::shared_ptr<CAction> action, uint32_t delayMs, const std::string& source);
    // Called by the pass: starts every pending timer.
    void m_StartPendingTimers(CurrentCycle& cycle);
    // Called by the platform when the timer it started for the id expires.
    void m_OnTimer(CurrentCycle& cycle, int32_t timerId);

    // Whether the tick lies at or past the due tick. Ticks wrap after about
    // 49.7 days: they are compared by their signed 32-bit difference, so a
    // timer due just after the wrap does not fire before it.
    static bool m_IsDue(uint32_t dueTick, uint32_t now);

    bool m_HasPendingTimers() const { return !m_pendingTimers.empty(); }

    std::map<int32_t, ActiveTimer> m_activeTimers;
    std::vector<PendingTimer> m_pendingTimers;
    // Ids are never reused within an editor.
    int32_t m_nextTimerId = 0;
};

} // namespace Tarvex::editor
