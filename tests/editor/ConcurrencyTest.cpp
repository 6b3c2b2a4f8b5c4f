// Worker threads appending to the queue while the UI thread runs the passes
// their wake-ups schedule.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/headless/HeadlessEditor.h"

namespace {

TEST(EditorConcurrency, WorkerAppendsRunOnceEachInOrderPerThread)
{
    constexpr int kThreads = 4;
    constexpr int kActionsPerThread = 3000;

    tarvex_test::HeadlessEditor editor;
    // Written on the UI thread only (by the actions).
    std::vector<std::vector<int>> ran(kThreads);
    std::atomic<int> finished{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t, handle = editor.m_GetQueueHandle()] {
            for (int i = 0; i < kActionsPerThread; ++i) {
                auto action = std::make_shared<CAction>([&ran, t, i] { ran[size_t(t)].push_back(i); });
                handle.m_QueueActionWithSource(std::move(action), "EditorConcurrency-worker");
                if (i % 500 == 0)
                    std::this_thread::yield();
            }
            ++finished;
        });
    }

    // The UI thread: run what the wake-ups schedule until every worker is
    // done and the queue is empty.
    int passes = 0;
    while (finished.load() < kThreads || editor.m_IsPassScheduled()) {
        const int run = editor.m_RunScheduledPasses(1);
        passes += run;
        if (run == 0)
            std::this_thread::yield();
    }
    for (auto& worker : workers)
        worker.join();
    passes += editor.m_RunScheduledPasses();

    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_GT(passes, 0);
    EXPECT_EQ(editor.m_cycleCount.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[size_t(t)].size(), size_t(kActionsPerThread)) << "thread " << t;
        for (int i = 0; i < kActionsPerThread; ++i)
            ASSERT_EQ(ran[size_t(t)][size_t(i)], i) << "thread " << t;
    }
}

} // namespace
