/*
 * Hands actions to the thread that runs them, in the order they were appended. A push stores the
 * entry under one mutex and then calls the wake-up under another.
 */
#include "editor/ActionQueue.h"

#include "editor/CAction.h"

namespace Tarvex::editor {

ActionQueue::ActionQueue(std::function<void()> wakeUp) : m_wakeUp(std::move(wakeUp)) { }

void ActionQueue::m_Push(std::shared_ptr<CAction> action)
{
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(action));
    }
    // The entry is already stored, so a pass started by this call can find it.
    m_WakeUp();
}

void ActionQueue::m_PushWithSource(std::shared_ptr<CAction> action, const std::string& source)
{
    if (action)
        action->m_source = source;
    m_Push(std::move(action));
}

bool ActionQueue::m_TryPopFront(std::shared_ptr<CAction>& action)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.empty())
        return false;
    action = std::move(m_entries.front());
    m_entries.pop_front();
    return true;
}

bool ActionQueue::m_IsEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

std::size_t ActionQueue::m_Size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void ActionQueue::m_WakeUp()
{
    // Held during the callback, so the callback must not push, wake or detach on the same thread:
    // the mutex is not recursive.
    std::lock_guard lock(m_wakeMutex);
    if (m_wakeUp)
        m_wakeUp();
}

void ActionQueue::m_DetachWakeUp()
{
    std::lock_guard lock(m_wakeMutex);
    m_wakeUp = nullptr;
}

bool ActionQueueHandle::m_QueueActionWithSource(std::shared_ptr<CAction> action, const std::string& source) const
{
    // The locked pointer keeps the queue alive until the push returns.
    auto queue = m_queue.lock();
    if (!queue)
        return false;
    queue->m_PushWithSource(std::move(action), source);
    return true;
}

} // namespace Tarvex::editor
