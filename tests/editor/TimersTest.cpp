// Timers, animations and alert boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/AppAnimations.h"
#include "editor/AppState.h"
#include "editor/AppTimers.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using Tarvex::editor::AppTimers;
using tarvex_test::HeadlessCycle;
using tarvex_test::HeadlessEditor;

// Tests the editor's timers, animations and alert boxes on a headless editor whose clock the tests
// move by hand. Work is queued as actions and run by m_RunScheduledPasses; timers requested during
// a pass stay pending until it ends, then appear in m_platformTimers and report when
// m_AdvanceClock reaches them. Actions made by note() append their name to ran, so that one list
// shows which actions ran and in what order. The alert tests reuse this fixture: answering a box
// runs the action for that answer and brings up the next waiting request.
struct TimersTest : ::testing::Test {
    HeadlessEditor editor;
    std::vector<std::string> ran;

    // The name is copied into the action but ran is reached through this, so the action must not
    // run after the fixture is gone.
    std::shared_ptr<CAction> note(const std::string& name)
    {
        return std::make_shared<CAction>([this, name] { ran.push_back(name); });
    }
    // Queues an action that asks for the timers, and runs its pass.
    void requestInOnePass(const std::vector<std::pair<std::shared_ptr<CAction>, uint32_t>>& timers)
    {
        // The request is made from inside an action because the tests need timers that are asked
        // for while a pass is running. The count noted after the loop should therefore be 0 when
        // no earlier timer is running.
        editor.m_QueueAction(std::make_shared<CAction>([this, timers] {
            for (const auto& [action, delay] : timers)
                editor.m_timers.m_AddPendingTimer(action, delay, "TimersTest");
            // Still pending while the pass runs.
            ran.push_back("started " + std::to_string(editor.m_platformTimers.size()));
        }));
        editor.m_RunScheduledPasses();
    }
};

TEST_F(TimersTest, TimersOfAPassStartAtItsEndWithConsecutiveIds)
{
    requestInOnePass({{note("first"), 300}, {note("second"), 100}});
    EXPECT_EQ(ran, std::vector<std::string>{"started 0"});
    ASSERT_EQ(editor.m_platformTimers.size(), 2u);
    EXPECT_EQ(editor.m_platformTimers[0].editorId, 0);
    EXPECT_EQ(editor.m_platformTimers[1].editorId, 1);
    // The due tick is one past the delay, 300 + 1, because m_IsDue holds only once the clock has
    // passed the due tick.
    EXPECT_EQ(editor.m_timers.m_activeTimers.at(0).dueTick, editor.m_GetTickCount() + 301u);
    EXPECT_EQ(editor.m_timers.m_activeTimers.at(0).action->m_source, "TimersTest");

    // At 100 the second timer's due tick is 101, so it is not yet overdue; it fires because its
    // own platform timer reports.
    editor.m_AdvanceClock(100);
    EXPECT_EQ(ran, (std::vector<std::string>{"started 0", "second"}));
    editor.m_AdvanceClock(200);
    EXPECT_EQ(ran, (std::vector<std::string>{"started 0", "second", "first"}));
    EXPECT_TRUE(editor.m_timers.m_activeTimers.empty());

    // Ids are not reused.
    requestInOnePass({{note("third"), 10}});
    // The list of active timers was empty again, yet the third timer gets id 2: numbering goes on
    // instead of restarting at 0.
    EXPECT_EQ(editor.m_platformTimers.back().editorId, 2);
}

TEST_F(TimersTest, OverdueTimersFireWithTheReportedOneInIdOrderAndNeverTwice)
{
    requestInOnePass({{note("a"), 50}, {note("b"), 20}, {note("c"), 500}});
    // The platform timers of a and b are lost; c's report finds them overdue.
    editor.m_platformTimers.erase(editor.m_platformTimers.begin(), editor.m_platformTimers.begin() + 2);
    // At 500 the due ticks are 51 for a, 21 for b and 501 for c, counted from the request. So a
    // and b fire as overdue and c as the reported timer.
    editor.m_AdvanceClock(500);
    // Id order, not due order: b was due before a but has the higher id.
    EXPECT_EQ(ran, (std::vector<std::string>{"started 0", "a", "b", "c"}));
    EXPECT_TRUE(editor.m_timers.m_activeTimers.empty());
}

TEST_F(TimersTest, AReportForAGoneTimerFiresNothingOfItsOwn)
{
    requestInOnePass({{note("a"), 1000}});
    HeadlessCycle cycle(editor);
    // Id 42 was never given out, and the real timer is due only after 1000, so this report has
    // nothing to fire and must leave that timer active.
    editor.m_timers.m_OnTimer(cycle, 42);
    EXPECT_EQ(editor.m_timers.m_activeTimers.size(), 1u);
}

TEST_F(TimersTest, ATimerWithoutActionFinishesTheEventAndQueuesNothing)
{
    requestInOnePass({{nullptr, 100}});
    // A pending snapshot is set up so that the end of the timer's event leaves a visible trace
    // even though there is no action to run.
    editor.m_state->m_undoLabel = "Drag edge";
    editor.m_pendingUndoLabel = "Drag edge";
    // The count is taken after the timer has started, so a later difference could only come from
    // the timer firing.
    const auto wakeUps = editor.m_wakeUps.load();
    editor.m_AdvanceClock(100);
    EXPECT_TRUE(editor.m_timers.m_activeTimers.empty());
    EXPECT_EQ(editor.m_wakeUps.load(), wakeUps);
    // The event's end saved the pending snapshot.
    EXPECT_TRUE(editor.m_pendingUndoLabel.empty());
}

TEST_F(TimersTest, TimersStayPendingWhileThereIsNoDocument)
{
    // This second pointer keeps the document alive while the editor has none, so the same one can
    // be put back.
    auto document = editor.m_data;
    editor.m_data.reset();
    requestInOnePass({{note("later"), 10}});
    EXPECT_TRUE(editor.m_platformTimers.empty());
    EXPECT_TRUE(editor.m_timers.m_HasPendingTimers());

    editor.m_data = document;
    // An ordinary event is enough to start the timer left pending; it does not have to be
    // requested again.
    editor.m_RunEvent();
    EXPECT_EQ(editor.m_platformTimers.size(), 1u);
}

TEST(TimerTicks, DueTicksAreComparedAcrossTheWrap)
{
    struct Case {
        uint32_t due;
        uint32_t now;
        bool expected;
    };
    // The last two rows are 21 ticks apart across the wrap: 0xFFFFFFF0 + 21 is 5 in 32 bits. A
    // plain now > due would get both wrong.
    const Case cases[] = {
        {1000, 999, false},
        {1000, 1000, false},
        {1000, 1001, true},
        // Due just after the wrap, now just before it: not yet.
        {5, 0xFFFFFFF0u, false},
        // Due just before the wrap, now just after it: overdue.
        {0xFFFFFFF0u, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppTimers::m_IsDue(c.due, c.now), c.expected) << c.due << " at " << c.now;
}

TEST_F(TimersTest, ATimerStartedBeforeTheWrapFiresOnTimeAfterIt)
{
    // The clock starts 0x100 ticks before the wrap. The early timer is reported at 0xFFFFFF40,
    // while the late one's due tick has wrapped to 0x101, which a plain comparison would take for
    // overdue.
    editor.m_SetClock(0xFFFFFF00u);
    requestInOnePass({{note("early"), 0x40}, {note("late"), 0x200}});
    // The first report comes before the late timer is due, across the wrap.
    editor.m_AdvanceClock(0x40);
    EXPECT_EQ(ran, (std::vector<std::string>{"started 0", "early"}));
    editor.m_AdvanceClock(0x1C0);
    EXPECT_EQ(ran, (std::vector<std::string>{"started 0", "early", "late"}));
    // A small tick count proves that the clock really wrapped: 0xFFFFFF00 + 0x200 is 0x100.
    EXPECT_LT(editor.m_GetTickCount(), 0x200u);
}

TEST_F(TimersTest, AnimationsShareOneTimerAndRepaintUntilFinishedOrReleased)
{
    auto first = std::make_shared<Tarvex::editor::Animation>(editor.m_GetTickCount(), 0, 0, 10, 10);
    auto second = std::make_shared<Tarvex::editor::Animation>(editor.m_GetTickCount(), 5, 5, 20, 20);
    // Capturing by reference leaves the test's own pointers as the owners, which the release of
    // second further down depends on.
    editor.m_QueueAction(std::make_shared<CAction>([&] {
        editor.m_animations.m_AddAnimation(editor, first);
        editor.m_animations.m_AddAnimation(editor, second);
    }));
    editor.m_RunScheduledPasses();
    ASSERT_EQ(editor.m_platformTimers.size(), 1u);

    // Clearing the flags first means that the change seen after the 50 ticks comes from the
    // animation timer and not from the setup.
    editor.m_layers->m_main.m_ClearAllChanged();
    editor.m_AdvanceClock(50);
    EXPECT_TRUE(editor.m_layers->m_main.m_IsChanged2());
    EXPECT_EQ(editor.m_platformTimers.size(), 1u) << "the repaint repeats";

    // The test still holds first, so it leaves the list because it is finished, not because it was
    // released.
    first->m_finished = true;
    editor.m_AdvanceClock(50);
    EXPECT_EQ(editor.m_animations.m_animations.size(), 1u);
    EXPECT_EQ(editor.m_platformTimers.size(), 1u);

    // This animation never finishes. Dropping the test's pointer is enough to remove it, so the
    // editor's list must not keep animations alive.
    second.reset();
    editor.m_AdvanceClock(50);
    EXPECT_TRUE(editor.m_animations.m_animations.empty());
    EXPECT_TRUE(editor.m_platformTimers.empty()) << "no timer once the last animation is gone";
}

struct AlertTest : TimersTest {
    std::shared_ptr<CAction> alert(const std::string& text, std::shared_ptr<CAction> first = {},
                                   std::shared_ptr<CAction> second = {}, int32_t kind = 1)
    {
        // The kind is used only when there is an action to choose; without one the box gets kind
        // 0, whatever the caller passed.
        return std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(text, first || second ? kind : 0, first, second);
    }
};

TEST_F(AlertTest, OneBoxAtATimeAndLaterRequestsWaitInOrder)
{
    editor.m_QueueAction(alert("First?", note("first yes"), note("first no")));
    editor.m_QueueAction(alert("Second?", note("second yes"), note("second no")));
    editor.m_QueueAction(alert("Third?", note("third yes")));
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "First?");
    EXPECT_FALSE(editor.m_invalidations.empty()) << "showing a box repaints the view";

    // Answering false runs the second action. The next box is up when the call returns, with no
    // further pass run by the test.
    editor.m_AnswerAlert(false);
    EXPECT_EQ(ran, std::vector<std::string>{"first no"});
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Second?");

    editor.m_AnswerAlert(true);
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Third?");
    editor.m_AnswerAlert(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first no", "second yes", "third yes"}));
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
}

TEST_F(AlertTest, AWaitingRequestIsShownBeforeOneMadeByTheAnswer)
{
    // This action is not recorded in ran; its trace is the third box, requested while the second
    // is already waiting.
    auto askAgain = std::make_shared<CAction>([&] { editor.m_QueueAction(alert("Third?", note("third yes"))); });
    editor.m_QueueAction(alert("First?", askAgain, note("first no")));
    editor.m_QueueAction(alert("Second?", note("second yes")));
    editor.m_RunScheduledPasses();

    editor.m_AnswerAlert(true);
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Second?");
    editor.m_AnswerAlert(true);
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Third?");
    editor.m_AnswerAlert(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"second yes", "third yes"}));
    EXPECT_TRUE(editor.m_waitingAlerts.empty());
}

TEST_F(AlertTest, AnAnswerWithoutActionFreesTheBoxForTheNext)
{
    editor.m_QueueAction(alert("Note"));
    editor.m_RunScheduledPasses();
    // With no action to run, the answer itself must free the box, or the next message would wait
    // forever.
    editor.m_AnswerAlert();
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
    editor.m_QueueAction(alert("Another note"));
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Another note");
}

TEST_F(AlertTest, APlainRepeatOfAShownOrWaitingMessageIsDropped)
{
    editor.m_QueueAction(alert("Saved offline"));
    editor.m_QueueAction(alert("Saved offline"));
    editor.m_QueueAction(alert("Upload failed"));
    editor.m_QueueAction(alert("Upload failed"));
    // A question with the same text still waits: its answer matters.
    editor.m_QueueAction(alert("Saved offline", note("retry")));
    editor.m_RunScheduledPasses();
    // Of five requests two are dropped as repeats and one is shown, which leaves "Upload failed"
    // and the question.
    EXPECT_EQ(editor.m_waitingAlerts.size(), 2u);

    editor.m_AnswerAlert();
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Upload failed");
    editor.m_AnswerAlert();
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Saved offline");
    // Called without an argument, the answer counts as yes: it runs the question's first action.
    editor.m_AnswerAlert();
    EXPECT_EQ(ran, std::vector<std::string>{"retry"});
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
}

TEST_F(AlertTest, AProblemMessageIsAnOkBox)
{
    editor.m_ShowProblemMessage("Couldn't open that file");
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    // Kind 0 is also what alert() gives a message without actions.
    EXPECT_EQ(editor.m_ShownAlert()->m_kind, 0);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Couldn't open that file");
}

} // namespace
