#pragma once

// The editor's action queue, shared with worker threads.
//
// Every touch of the queue (append, take, the emptiness test) holds its
// mutex; the pass takes one front entry at a time and runs it without the
// lock, because actions append to the queue themselves. Worker threads never
// see the editor: they hold an ActionQueueHandle, which appends and wakes the
// UI thread, and drops what they append once the editor is gone.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CAction;

namespace Tarvex::editor {

class ActionQueue {
public:
    // wakeUp schedules a pass on the UI thread; callable from any thread.
    explicit ActionQueue(std::function<void()> wakeUp);

    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    // Appends at the back (a null entry too), then wakes the UI thread.
    void m_Push(std::shared_ptr<CAction> action);
    // Sets the source label of a non-null action first.
    void m_PushWithSource(std::shared_ptr<CAction> action, const std::string& source);
    // Takes the front entry; false when the queue is empty.
    bool m_TryPopFront(std::shared_ptr<CAction>& action);
    bool m_IsEmpty() const;
    std::size_t m_Size() const;
    // Calls the wake-up without appending.
    void m_WakeUp();
    // From now on appends wake nobody; called when the editor goes away.
    void m_DetachWakeUp();

private:
    mutable std::mutex m_mutex;
    std::deque<std::shared_ptr<CAction>> m_entries;
    // Separate from m_mutex: the wake-up never runs under the queue lock,
    // and detaching waits for a wake-up that is running.
    std::mutex m_wakeMutex;
    std::function<void()> m_wakeUp;
};

// What worker threads (the request layer) hold to append results: the queue
// held weakly, so an append after the editor is gone is dropped.
class ActionQueueHandle {
public:
    ActionQueueHandle() = default;
    explicit ActionQueueHandle(std::weak_ptr<ActionQueue> queue) : m_queue(std::move(queue)) { }

    // Appends with the source label and wakes the UI thread; false when the
    // editor is gone and the action was dropped.
    bool m_QueueActionWithSource(std::shared_ptr<CAction> action, const std::string& source) const;

private:
    std::weak_ptr<ActionQueue> m_queue;
};

} // namespace Tarvex::editor
