// The shape of an editor test, for later editor tests to copy: open the
// headless editor, queue an action, advance the clock, answer an alert.

#include <gtest/gtest.h>

#include "editor/CurrentCycle.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_test::HeadlessEditor;

TEST(EditorExample, QueueAnActionWaitForATimerAndAnswerAnAlert)
{
    HeadlessEditor editor; // initialised, with a window and a data folder of its own

    // An action asks for a timer; the timer's action asks the user.
    bool answeredYes = false;
    auto onYes = std::make_shared<CAction>([&] { answeredYes = true; });
    auto ask = std::make_shared<CAction>([&] {
        editor.m_QueueActionWithSource(
            std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>("Carry on?", 2, onYes, nullptr), "ExampleTest-ask");
    });
    auto start = std::make_shared<CAction>([&] { editor.m_timers.m_AddPendingTimer(ask, 250, "ExampleTest-start"); });

    editor.m_QueueActionWithSource(start, "ExampleTest");
    editor.m_RunScheduledPasses();
    EXPECT_EQ(editor.m_platformTimers.size(), 1u);
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);

    editor.m_AdvanceClock(250);
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Carry on?");

    editor.m_AnswerAlert(true);
    EXPECT_TRUE(answeredYes);
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
    EXPECT_TRUE(editor.m_IsQueueEmpty());
}

} // namespace
