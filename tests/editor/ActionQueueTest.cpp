// The action queue, the run protocol and the cycle pass.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_test::HeadlessCycle;
using tarvex_test::HeadlessEditor;
using tarvex_test::HeadlessOptions;

// An action that records its name in a shared list; its run operations
// answer as told.
class Recorder : public CAction {
public:
    // By default RunAction reports the action as handled, so a recorder made with just a name logs
    // a single ".run" entry.
    Recorder(std::vector<std::string>& log, std::string name, bool handledByRun = true, bool handledByApp = false)
        : m_log(log), m_name(std::move(name)), m_handledByRun(handledByRun), m_handledByApp(handledByApp)
    {
    }
    bool RunAction(Tarvex::editor::CurrentCycle&) override
    {
        m_log.push_back(m_name + ".run");
        // The hook runs after the name is logged and before the action returns, so whatever it
        // queues arrives while the pass is still busy with this action.
        if (m_then)
            m_then();
        return m_handledByRun;
    }
    bool RunActionWithApp(CQVRBaseApp_Edit&) override
    {
        m_log.push_back(m_name + ".app");
        return m_handledByApp;
    }

    std::function<void()> m_then;

private:
    // Held by reference so that several recorders write to one list and their relative order can
    // be compared. The list must outlive every run of the recorder.
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_handledByRun;
    bool m_handledByApp;
};

// GoogleTest builds a new fixture for each test, so the queue and the log start out empty every
// time.
struct ActionQueueTest : ::testing::Test {
    HeadlessEditor editor;
    std::vector<std::string> log;

    std::shared_ptr<Recorder> recorder(const std::string& name) { return std::make_shared<Recorder>(log, name); }
};

TEST_F(ActionQueueTest, ActionsRunInOrderAndThoseQueuedWhileRunningFollowInTheSamePass)
{
    auto a = recorder("A");
    auto b = recorder("B");
    a->m_then = [&] { editor.m_QueueAction(recorder("C")); };
    editor.m_QueueAction(a);
    editor.m_QueueAction(b);

    // The limit of one pass matters: C is queued only while A runs, so its entry in the log shows
    // that the same pass picked it up, behind B.
    EXPECT_EQ(editor.m_RunScheduledPasses(1), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.run", "B.run", "C.run"}));
    EXPECT_TRUE(editor.m_IsQueueEmpty());
}

TEST_F(ActionQueueTest, RunProtocol)
{
    struct Case {
        bool handledByRun;
        bool handledByApp;
        std::vector<std::string> expected;
    };
    // Each step is tried only if the one before it returned false: first RunAction, then
    // RunActionWithApp, and the callback last. With true from RunAction neither of the others is
    // reached.
    const Case cases[] = {
        {true, false, {"X.run"}},
        {false, true, {"X.run", "X.app"}},
        {false, false, {"X.run", "X.app", "callback"}},
    };
    for (const Case& c : cases) {
        // The rows share one fixture, so entries of the previous row would otherwise be compared
        // as well.
        log.clear();
        auto action = std::make_shared<Recorder>(log, "X", c.handledByRun, c.handledByApp);
        action->m_callback = [&] { log.push_back("callback"); };
        editor.m_QueueAction(action);
        editor.m_RunScheduledPasses();
        EXPECT_EQ(log, c.expected) << c.handledByRun << c.handledByApp;
    }
}

TEST_F(ActionQueueTest, APlainActionRunsItsCallbackOncePerQueuing)
{
    int runs = 0;
    auto action = std::make_shared<CAction>([&] { ++runs; });
    // The same object is queued twice on purpose. The queue does not merge duplicates, so the
    // callback runs once for each entry.
    editor.m_QueueAction(action);
    editor.m_QueueAction(action);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(runs, 2);
}

TEST_F(ActionQueueTest, NullEntriesAreRemovedWithoutEffectAndLabelNothing)
{
    editor.m_QueueAction(nullptr);
    editor.m_QueueActionWithSource(nullptr, "ActionQueueTest");
    editor.m_QueueAction(recorder("A"));
    // Null entries take up a place in the queue until a pass removes them, hence three and not
    // one.
    EXPECT_EQ(editor.m_actionQueue->m_Size(), 3u);
    editor.m_RunScheduledPasses();
    EXPECT_EQ(log, std::vector<std::string>{"A.run"});
    EXPECT_TRUE(editor.m_IsQueueEmpty());
}

TEST_F(ActionQueueTest, TheSourceIsSetBeforeTheAppend)
{
    auto action = recorder("A");
    EXPECT_EQ(action->m_source, "(unknown)");
    editor.m_QueueActionWithSource(action, "ActionQueueTest::Source-A");
    // No pass has run yet, so the label was set by the queuing itself and not when the action is
    // run.
    EXPECT_EQ(action->m_source, "ActionQueueTest::Source-A");
}

TEST_F(ActionQueueTest, AnActionNobodyElseHoldsIsDestroyedRightAfterItsRun)
{
    std::weak_ptr<CAction> watch;
    // Starts as true so that the final check also fails if the second action never runs.
    bool aliveDuringSecond = true;
    {
        auto first = recorder("A");
        watch = first;
        // Moving the pointer gives up the test's own reference. The queue is then the sole owner,
        // and the weak pointer can watch the action without keeping it alive.
        editor.m_QueueAction(std::move(first));
    }
    editor.m_QueueAction(std::make_shared<CAction>([&] { aliveDuringSecond = !watch.expired(); }));
    editor.m_RunScheduledPasses();
    EXPECT_FALSE(aliveDuringSecond);
}

TEST_F(ActionQueueTest, TheStopFlagLeavesLaterActionsQueuedAndSkipsTheEndSteps)
{
    // The flag is raised from inside the first action. The pass ends after it, so B stays queued,
    // the timer remains pending instead of reaching the platform timers, and the undo label is not
    // handed on.
    editor.m_QueueAction(std::make_shared<CAction>([&] {
        editor.m_state->m_undoLabel = "Move room";
        editor.m_timers.m_AddPendingTimer(nullptr, 100, "ActionQueueTest");
        editor.m_stopCycle = true;
    }));
    editor.m_QueueAction(recorder("B"));
    editor.m_RunScheduledPasses();

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(editor.m_actionQueue->m_Size(), 1u);
    EXPECT_TRUE(editor.m_platformTimers.empty());
    EXPECT_TRUE(editor.m_timers.m_HasPendingTimers());
    EXPECT_TRUE(editor.m_pendingUndoLabel.empty());
}

TEST_F(ActionQueueTest, TheUndoLabelOfTheLastEditOfAnEventIsHandedOnOnce)
{
    editor.m_QueueAction(std::make_shared<CAction>([&] {
        editor.m_state->m_undoLabel = "Move item";
        editor.m_pendingUndoLabel = "Move item";
    }));
    editor.m_QueueAction(std::make_shared<CAction>([&] {
        editor.m_state->m_undoLabel = "Move room";
        editor.m_pendingUndoLabel = "Move room";
    }));
    // Constructing the cycle runs the pass, so both actions are done by the next line. The second
    // label has replaced the first: one event leaves a single undo label, that of its last edit.
    HeadlessCycle cycle(editor);
    EXPECT_EQ(editor.m_pendingUndoLabel, "Move room");
    // Saving clears the label in the state as well as the pending one, so the same edit cannot be
    // handed on a second time.
    editor.m_SavePendingUndo();
    EXPECT_TRUE(editor.m_pendingUndoLabel.empty());
    EXPECT_TRUE(editor.m_state->m_undoLabel.empty());
}

TEST_F(ActionQueueTest, AnExceptionLeavesThePassAndTheRestQueuedAndLaterPassesRun)
{
    editor.m_QueueAction(std::make_shared<CAction>([] { throw std::runtime_error("broken action"); }));
    editor.m_QueueAction(recorder("B"));
    // The exception travels through the pass to the caller. The throwing action has already left
    // the queue, so only B remains, and the pass flag has to be down again although the pass was
    // cut short.
    EXPECT_THROW(editor.m_RunScheduledPasses(), std::runtime_error);
    EXPECT_FALSE(editor.m_inCyclePass);
    EXPECT_EQ(editor.m_actionQueue->m_Size(), 1u);

    editor.m_RunEvent();
    EXPECT_EQ(log, std::vector<std::string>{"B.run"});
}

TEST_F(ActionQueueTest, ACycleMadeWhileAnotherIsAliveRunsNoPassAndAsksForAnother)
{
    editor.m_QueueAction(std::make_shared<CAction>([&] {
        // An event handled inside an action (a nested loop): its cycle
        // must not run the queue.
        editor.m_QueueAction(recorder("inner"));
        HeadlessCycle nested(editor);
        log.push_back("after nested");
    }));
    // "after nested" comes first because the nested cycle left the queue alone. The outer pass,
    // the only one allowed here, then runs the inner action once the first has returned.
    editor.m_RunScheduledPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"after nested", "inner.run"}));
}

TEST(CyclePassRefusal, ARefusedPassWithActionsWaitingAsksForAnother)
{
    struct Case {
        const char* name;
        bool hasWindow;
        bool initialised;
    };
    // Each row withholds exactly one of the two conditions for a pass, so either of them alone has
    // to be enough for a refusal.
    for (const Case c : {Case{"no window", false, true}, Case{"not initialised", true, false}}) {
        HeadlessOptions options;
        options.hasWindow = c.hasWindow;
        options.initialise = c.initialised;
        HeadlessEditor editor(options);
        int runs = 0;
        editor.m_QueueAction(std::make_shared<CAction>([&] { ++runs; }));
        // Refused passes count too. Each asks for another while the action waits, so the limit of
        // 3 is used up and one pass is still scheduled afterwards.
        EXPECT_EQ(editor.m_RunScheduledPasses(3), 3) << c.name;
        EXPECT_EQ(runs, 0) << c.name;
        EXPECT_TRUE(editor.m_IsPassScheduled()) << c.name;

        // Once the editor can run passes, the waiting action runs.
        editor.m_hasWindow = true;
        // The row without a window was initialised by its options, so it needs only the window.
        if (!c.initialised)
            editor.m_Initialise();
        editor.m_RunScheduledPasses();
        EXPECT_EQ(runs, 1) << c.name;
        EXPECT_FALSE(editor.m_IsPassScheduled()) << c.name;
    }
}

TEST(CyclePassRefusal, InitialisingAsksForAPassWhenActionsWait)
{
    HeadlessOptions options;
    options.initialise = false;
    HeadlessEditor editor(options);
    // With an empty queue there is nothing to run, so no pass is scheduled either before or after
    // initialising.
    EXPECT_FALSE(editor.m_IsPassScheduled());
    editor.m_Initialise();
    EXPECT_FALSE(editor.m_IsPassScheduled());

    HeadlessEditor waiting(HeadlessOptions::NotInitialised());
    waiting.m_QueueAction(std::make_shared<CAction>());
    waiting.m_RunScheduledPasses(1);
    waiting.m_Initialise();
    EXPECT_TRUE(waiting.m_IsPassScheduled());
}

TEST(EditorWorkers, AnAppendAfterTheEditorIsGoneIsDropped)
{
    // Declared outside the inner block so that the handle outlives its editor. Queuing through it
    // returns true while the editor exists and false once it is destroyed, instead of reaching a
    // queue that is gone.
    Tarvex::editor::ActionQueueHandle handle;
    {
        HeadlessEditor editor;
        handle = editor.m_GetQueueHandle();
        EXPECT_TRUE(handle.m_QueueActionWithSource(std::make_shared<CAction>(), "EditorWorkers"));
    }
    EXPECT_FALSE(handle.m_QueueActionWithSource(std::make_shared<CAction>(), "EditorWorkers"));
}

} // namespace
