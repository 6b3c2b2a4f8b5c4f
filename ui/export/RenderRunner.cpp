/*
 * Runs jobs on a single worker thread, with room for one waiting job. The UI thread and the worker
 * share m_waiting and m_stopping under m_mutex, and m_wake announces a change of either.
 */
#include "ui/export/RenderRunner.h"

#include <utility>

namespace Tarvex::editor::ui {

ThreadRenderRunner::~ThreadRenderRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_waiting = nullptr;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ThreadRenderRunner::m_Replace(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(job);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { m_Work(); });
    }
    m_wake.notify_all();
}

void ThreadRenderRunner::m_Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping)
                return;
            job = std::move(m_waiting);
            // A moved-from std::function has no specified content, so it is emptied for the next
            // wait's test.
            m_waiting = nullptr;
        }
        // Run without the lock, so m_Replace need not wait for it.
        job();
    }
}

} // namespace Tarvex::editor::ui
