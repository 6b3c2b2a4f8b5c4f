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

// A running animation: owners keep it alive and set m_finished when it is
// over; the editor repaints its rectangle every 50 ms until then.
class Animation {
public:
    explicit Animation(uint32_t startTick, int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0)
        : m_startTick(startTick), m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    uint32_t m_startTick = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    bool m_finished = false;
};

class AppAnimations {
public:
    static constexpr uint32_t s_frameMs = 50;

    // The repeating repaint of the running animations.
    class OnAnimationTimer : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // Lists the animation; the first one starts the animation timer.
    void m_AddAnimation(CQVRBaseApp_Edit& app, const std::shared_ptr<Animation>& animation);

    std::vector<std::weak_ptr<Animation>> m_animations;
};

// The platform's message box. The editor shows one at a time (m_alertBox).
class AlertBox {
public:
    AlertBox(std::string text, int32_t kind, std::shared_ptr<CAction> firstAction,
             std::shared_ptr<CAction> secondAction);
    virtual ~AlertBox();

    AlertBox(const AlertBox&) = delete;
    AlertBox& operator=(const AlertBox&) = delete;

    // Takes the editor's current box out of its slot and deletes it; the next
    // waiting alert request is queued. The platform calls it once the user
    // has answered (and has queued the chosen button's action).
    virtual void m_ReleasePending(CQVRBaseApp_Edit& app);

    std::string m_text;
    // 0 OK, 1 OK/Cancel, 2 Yes/No.
    int32_t m_kind = 0;
    std::shared_ptr<CAction> m_firstAction;
    std::shared_ptr<CAction> m_secondAction;
};

} // namespace Tarvex::editor
