#pragma once

// Where the local previews are drawn: off the UI thread, one drawing at a
// time. A job handed over while another waits replaces the waiting one (a
// later preview request supersedes an earlier one that has not started).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Tarvex::editor::ui {

class RenderRunner {
public:
    virtual ~RenderRunner() = default;
    // Runs the job later on a thread of the runner's; replaces a job that
    // has not started yet. UI thread.
    virtual void m_Replace(std::function<void()> job) = 0;
};

// One worker thread, started with the first job; the destructor lets the
// running job finish, drops a waiting one and joins.
class ThreadRenderRunner : public RenderRunner {
public:
    ThreadRenderRunner() = default;
    ThreadRenderRunner(const ThreadRenderRunner&) = delete;
    ThreadRenderRunner& operator=(const ThreadRenderRunner&) = delete;
    ~ThreadRenderRunner() override;

    void m_Replace(std::function<void()> job) override;

private:
    void m_Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_waiting;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Tarvex::editor::ui
