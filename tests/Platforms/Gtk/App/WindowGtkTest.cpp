// The window on a display (with-display.sh gives the program its own Xvfb
// and session bus): timers, wake-ups, alert boxes, file choosers, the
// clipboard and the toolkit's events, on the GTK main loop as the program
// runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "tests/Platforms/Gtk/App/WindowTestSupport.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "core/CCommonFile.h"
#include "core/SettingsSource.h"
#include "editor/AppState.h"
#include "model/CQVRData.h"
#include "tests/support/PlanJsonFixtures.h"

namespace {

using tarvex_window_test::RunFor;
using tarvex_window_test::RunUntil;
using tarvex_window_test::TestApplication;

class WindowGtk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestApplication())
            GTEST_SKIP() << "no display: run through with-display.sh";
        char folder[] = "/tmp/tarvex-window-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
        Tarvex::gtk::EditorArguments arguments;
        arguments.dataFolder = m_folder + "/data";
        arguments.factory = std::make_unique<Tarvex::gtk::EditorFactoryForGtk>();
        arguments.measurer = std::make_unique<CQVRDrawTextMeasurerGtk>(96);
        arguments.configuration = std::make_shared<Tarvex::MapSettingsSource>();
        arguments.images = std::make_unique<PNGStoreGtk>();
        m_view = std::make_unique<CQVRView>(std::move(arguments));
        m_view->m_openUri = [this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        };
        m_view->m_Initialise();
        m_frame = std::make_unique<Tarvex::gtk::CMainFrame>(*m_view, TestApplication());
        m_frame->m_Show();
        m_view->m_InitialiseForGtk(*m_frame);
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(m_frame->m_GetDrawingArea()); }));
        // The start-up's work (the start screen, its repaint timer) is done;
        // a busy machine may take some seconds over it.
        RunUntil([&] { return m_view->m_GetPlatformTimers().empty() && m_view->m_IsQueueEmpty(); }, 10000);
    }

    void TearDown() override
    {
        m_frame.reset();
        m_view.reset();
        RunFor(20);
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }

    // Queues the function as an action and wakes the editor.
    void m_Queue(std::function<void()> run)
    {
        m_view->m_QueueActionWithSource(std::make_shared<CAction>(std::move(run)), "WindowGtk");
        m_view->m_WakeUp();
    }

    void m_OpenTwoRooms()
    {
        ASSERT_TRUE(m_view->m_OpenFromString(tarvex_test::TwoRoomPlanJsonWithoutMeshes().dump()));
        // Settled: the window has its size, the first passes have fitted the
        // plan to it and the start-up's timers are done.
        ASSERT_TRUE(RunUntil([&] { return m_view->m_GetClientRect().m_Width() > 0; }));
        RunFor(300);
        RunUntil([&] { return m_view->m_IsQueueEmpty() && m_view->m_GetPlatformTimers().empty(); }, 1000);
        // Until an event leaves the view where it was (a late size under load
        // fits the plan again).
        for (int i = 0; i < 20; ++i) {
            const CQVRMapping before = m_view->m_GetData()->m_mapping;
            m_view->m_GetEvents().m_RunEvent();
            RunFor(50);
            const CQVRMapping& after = m_view->m_GetData()->m_mapping;
            if (after.m_ScreenToPlan(CMPoint(0, 0)) == before.m_ScreenToPlan(CMPoint(0, 0))
                && after.m_ScreenToPlan(CMPoint(500, 500)) == before.m_ScreenToPlan(CMPoint(500, 500)))
                break;
        }
    }

    GtkWidget* m_ShownDialog() const
    {
        auto* box = dynamic_cast<Tarvex::editor::AlertBoxForGtk*>(m_view->m_alertBox.get());
        return box ? box->m_GetDialog() : nullptr;
    }

    std::string m_folder;
    std::unique_ptr<CQVRView> m_view;
    std::unique_ptr<Tarvex::gtk::CMainFrame> m_frame;
    std::vector<std::string> m_opened;
};

// ---- timers ------------------------------------------------------------------------------

TEST_F(WindowGtk, TimersOfOnePassGetConsecutiveIdsAndFireOnceEach)
{
    int first = 0;
    int second = 0;
    m_Queue([&] {
        m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++first; }), 30, "first");
        m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++second; }), 1500, "second");
    });
    ASSERT_TRUE(RunUntil([&] { return m_view->m_GetPlatformTimers().size() == 2; }));
    const auto timers = m_view->m_GetPlatformTimers();
    EXPECT_EQ(timers[1].second, timers[0].second + 1);
    EXPECT_NE(timers[0].first, timers[1].first);

    ASSERT_TRUE(RunUntil([&] { return first == 1; }));
    EXPECT_EQ(second, 0);
    ASSERT_EQ(m_view->m_GetPlatformTimers().size(), 1u);
    EXPECT_EQ(m_view->m_GetPlatformTimers()[0], timers[1]);
    ASSERT_TRUE(RunUntil([&] { return second == 1; }));
    RunFor(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(m_view->m_GetPlatformTimers().empty());
}

TEST_F(WindowGtk, NoTimerFiresAfterKillAll)
{
    int fired = 0;
    m_Queue([&] {
        m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++fired; }), 300, "a");
        m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++fired; }), 400, "b");
    });
    ASSERT_TRUE(RunUntil([&] { return m_view->m_GetPlatformTimers().size() == 2; }));
    m_view->m_PlatformKillAllTimers();
    RunFor(600);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(m_view->m_GetPlatformTimers().empty());
    EXPECT_TRUE(m_view->m_timers.m_activeTimers.empty());
    EXPECT_FALSE(m_view->m_timers.m_HasPendingTimers());
}

TEST_F(WindowGtk, ATimerDueWhileStoppingRunsNothingAndKeepsItsEntry)
{
    int fired = 0;
    m_Queue([&] { m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++fired; }), 5000, "a"); });
    ASSERT_TRUE(RunUntil([&] { return m_view->m_GetPlatformTimers().size() == 1; }));
    // The one timer is this test's, not one the start-up left.
    ASSERT_EQ(m_view->m_timers.m_activeTimers.count(m_view->m_GetPlatformTimers()[0].first), 1u);
    ASSERT_TRUE(m_view->m_timers.m_activeTimers.at(m_view->m_GetPlatformTimers()[0].first).action);
    ASSERT_EQ(m_view->m_timers.m_activeTimers.at(m_view->m_GetPlatformTimers()[0].first).action->m_source, "a");
    const auto entries = m_view->m_GetPlatformTimers();
    // The timer's event arrives while the program stops (with the stop flag
    // set, the next paint quits, so the event is delivered directly).
    m_view->m_stopCycle = true;
    const int before = m_view->m_cycleCount.load();
    m_view->m_OnTimer(entries[0].second);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(m_view->m_GetPlatformTimers(), entries);
    EXPECT_EQ(m_view->m_cycleCount.load(), before);
    m_view->m_stopCycle = false;
    m_view->m_OnTimer(entries[0].second);
    EXPECT_TRUE(RunUntil([&] { return fired == 1; }));
    EXPECT_TRUE(m_view->m_GetPlatformTimers().empty());
}

// ---- wake-ups ----------------------------------------------------------------------------

TEST_F(WindowGtk, WorkerAppendsRunOnceEachInOrderOnTheMainLoop)
{
    constexpr int kThreads = 4;
    constexpr int kActionsPerThread = 2000;
    std::vector<std::vector<int>> ran(kThreads);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t, handle = m_view->m_GetQueueHandle()] {
            for (int i = 0; i < kActionsPerThread; ++i) {
                handle.m_QueueActionWithSource(std::make_shared<CAction>([&ran, t, i] { ran[size_t(t)].push_back(i); }),
                                               "WindowGtk-worker");
                if (i % 500 == 0)
                    std::this_thread::yield();
            }
            ++finished;
        });
    }
    const bool done = RunUntil(
        [&] {
            if (finished.load() < kThreads)
                return false;
            for (const auto& list : ran)
                if (list.size() < size_t(kActionsPerThread))
                    return false;
            return true;
        },
        20000);
    for (auto& worker : workers)
        worker.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(m_view->m_IsQueueEmpty());
    EXPECT_EQ(m_view->m_cycleCount.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kActionsPerThread; ++i)
            ASSERT_EQ(ran[size_t(t)][size_t(i)], i) << "thread " << t;
}

// ---- alert boxes -------------------------------------------------------------------------

TEST_F(WindowGtk, TimersAndWakeUpsRunWhileAnAlertIsShown)
{
    m_Queue([&] { m_view->m_QueueAction(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>("Shown", 0)); });
    ASSERT_TRUE(RunUntil([&] { return m_ShownDialog() != nullptr; }));
    int timed = 0;
    int woken = 0;
    m_Queue([&] { m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++timed; }), 20, "a"); });
    std::thread([handle = m_view->m_GetQueueHandle(), &woken] {
        handle.m_QueueActionWithSource(std::make_shared<CAction>([&woken] { ++woken; }), "WindowGtk-worker");
    }).join();
    ASSERT_TRUE(RunUntil([&] { return timed == 1 && woken == 1; }));
    EXPECT_NE(m_ShownDialog(), nullptr);
}

struct AnswerCase {
    const char* name;
    int32_t kind;
    int response;
    // 1 the first action ran, 2 the second, 0 none and the box is still up.
    int expected;
};

TEST_F(WindowGtk, AlertAnswersByEachRoute)
{
    constexpr int kEscape = GTK_RESPONSE_DELETE_EVENT;
    const std::vector<AnswerCase> cases = {
        {"OK", 0, GTK_RESPONSE_OK, 1},
        {"OK box, Escape", 0, kEscape, 1},
        {"OK/Cancel, OK", 1, GTK_RESPONSE_OK, 1},
        {"OK/Cancel, Cancel", 1, GTK_RESPONSE_CANCEL, 2},
        {"OK/Cancel, Escape", 1, kEscape, 2},
        {"Yes/No, Yes", 2, GTK_RESPONSE_YES, 1},
        {"Yes/No, No", 2, GTK_RESPONSE_NO, 2},
        {"Yes/No, Escape", 2, kEscape, 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        m_Queue([&] {
            m_view->m_QueueAction(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                c.name, c.kind, std::make_shared<CAction>([&] { ran = 1; }),
                std::make_shared<CAction>([&] { ran = 2; })));
        });
        ASSERT_TRUE(RunUntil([&] { return m_ShownDialog() != nullptr; }));
        if (c.response == kEscape)
            // What the Escape key does to a dialog.
            g_signal_emit_by_name(m_ShownDialog(), "close");
        else
            gtk_dialog_response(GTK_DIALOG(m_ShownDialog()), c.response);
        // The answer's action runs on a later pass of the loop, which a busy
        // machine may delay; an answer that runs nothing is given a short time.
        if (c.expected != 0)
            RunUntil([&] { return ran != 0; });
        else
            RunFor(50);
        EXPECT_EQ(ran, c.expected);
        if (c.expected == 0) {
            ASSERT_NE(m_ShownDialog(), nullptr);
            gtk_dialog_response(GTK_DIALOG(m_ShownDialog()), GTK_RESPONSE_NO);
            ASSERT_TRUE(RunUntil([&] { return ran == 2; }));
        }
        EXPECT_EQ(m_view->m_alertBox, nullptr);
    }
}

// ---- file choosers -------------------------------------------------------------------------

GtkDialog* OpenFileChooser()
{
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* found = nullptr;
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_DIALOG(item->data);
    g_list_free(windows);
    return found;
}

TEST_F(WindowGtk, TimersAndWakeUpsWaitWhileAFileChooserIsOpen)
{
    int timed = 0;
    int woken = 0;
    m_Queue([&] { m_view->m_timers.m_AddPendingTimer(std::make_shared<CAction>([&] { ++timed; }), 150, "a"); });
    ASSERT_TRUE(RunUntil([&] { return m_view->m_GetPlatformTimers().size() == 1; }));
    m_Queue([&] { ++woken; });

    struct Seen {
        int timed = -1;
        int woken = -1;
        bool drawn = false;
    } seen;
    struct Probe {
        int* timed;
        int* woken;
        Seen* seen;
    } probe{&timed, &woken, &seen};
    // Inside the chooser's loop: after the timer fell due, look, then cancel.
    g_timeout_add(
        400,
        [](gpointer data) -> gboolean {
            auto* p = static_cast<Probe*>(data);
            GtkDialog* chooser = OpenFileChooser();
            if (!chooser)
                return G_SOURCE_CONTINUE;
            p->seen->timed = *p->timed;
            p->seen->woken = *p->woken;
            gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        },
        &probe);
    const std::string chosen = m_view->m_ChooseFileToOpen("Choose", "Images", {"jpg", "png"});
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(seen.timed, 0);
    EXPECT_EQ(seen.woken, 0);
    ASSERT_TRUE(RunUntil([&] { return timed == 1 && woken == 1; }));
    EXPECT_TRUE(m_view->m_GetPlatformTimers().empty());
}

TEST_F(WindowGtk, AnsweredSaveChooserGivesThePath)
{
    struct Answer {
        std::string folder;
        int tries = 0;
    } answer{m_folder};
    // Names the file and confirms; gives up (Cancel) when the chooser does
    // not take the answer.
    const guint source = g_timeout_add(
        100,
        [](gpointer data) -> gboolean {
            auto* a = static_cast<Answer*>(data);
            GtkDialog* chooser = OpenFileChooser();
            if (!chooser)
                return a->tries > 0 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
            if (++a->tries > 30) {
                gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
                return G_SOURCE_REMOVE;
            }
            if (a->tries == 1) {
                gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), a->folder.c_str());
                return G_SOURCE_CONTINUE;
            }
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "new plan.qvr");
            gtk_dialog_response(chooser, GTK_RESPONSE_ACCEPT);
            return G_SOURCE_CONTINUE;
        },
        &answer);
    EXPECT_EQ(m_view->m_ChooseFileToSave("Save", "plan.qvr", "Plans", "qvr"), m_folder + "/new plan.qvr");
    RunFor(300);
    // On a slow machine the answer's timer may not yet have seen the chooser
    // gone: it must not outlive the answer it points to.
    if (GSource* pending = g_main_context_find_source_by_id(nullptr, source))
        g_source_destroy(pending);
}

// ---- services ------------------------------------------------------------------------------

TEST_F(WindowGtk, ClipboardTakesNonAsciiTextWhole)
{
    const std::string text = "Wohnzimmer 3½ m² – Größe ✓";
    m_view->m_CopyToClipboard(text);
    gchar* back = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back), text);
    g_free(back);

    // Bytes that are not UTF-8 never reach the toolkit as they are.
    m_view->m_CopyToClipboard("a\xff"
                              "b");
    back = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(g_utf8_validate(back, -1, nullptr));
    g_free(back);
}

TEST_F(WindowGtk, OnlyWebAddressesAreOpenedAndNothingIsRun)
{
    m_view->m_OpenUrl("https://example.com/help");
    m_view->m_OpenUrl("file:///etc/passwd");
    m_view->m_RunProgramAndQuit("/usr/bin/xterm");
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://example.com/help"}));
    EXPECT_NE(m_frame->m_GetWindow(), nullptr);
}

TEST_F(WindowGtk, ProfileValuesGoToProfileIniAndReadBack)
{
    // A section of this test's own: the configuration folder is the shard's.
    const std::string section = "WindowGtk-" + std::to_string(::getpid());
    EXPECT_EQ(m_view->m_GetProfileInt(section, "Missing", 7), 7);
    EXPECT_TRUE(m_view->m_GetProfileBool(section, "Missing", true));
    m_view->m_WriteProfileInt(section, "Stored", 5);
    m_view->m_WriteProfileString(section, "Text", "Größe = 3,5");
    m_view->m_WriteProfileBool(section, "Flag", false);
    EXPECT_TRUE(m_view->m_GetProfileBool(section, "Stored", false));
    EXPECT_FALSE(m_view->m_GetProfileBool(section, "Flag", true));
    EXPECT_EQ(m_view->m_GetProfileString(section, "Text", ""), "Größe = 3,5");
    const std::string file
        = CCommonFile::m_ReadTextFile(CCommonFile::m_CombinePath(CCommonFile::m_GetConfigFolder(), "profile.ini"));
    EXPECT_NE(file.find("[" + section + "]"), std::string::npos);
    EXPECT_NE(file.find("Stored=5"), std::string::npos);
}

TEST_F(WindowGtk, ACallBackFileThatCannotBeWrittenIsShownNotThrown)
{
    // "_output_" is a file, so the folder for the answers cannot be made.
    std::ofstream(CCommonFile::m_CombinePath(m_view->m_GetDataFolder(), "_output_")) << "in the way";
    EXPECT_NO_THROW(m_view->m_WriteCallBackAppFile("scheme://tarvex?result"));
    ASSERT_TRUE(RunUntil([&] { return m_ShownDialog() != nullptr; }, 5000));
    EXPECT_EQ(m_view->m_alertBox->m_kind, 0);
    EXPECT_NE(m_view->m_alertBox->m_text.find("calling app"), std::string::npos);
    gtk_dialog_response(GTK_DIALOG(m_ShownDialog()), GTK_RESPONSE_OK);
    RunFor(50);

    std::filesystem::remove(CCommonFile::m_CombinePath(m_view->m_GetDataFolder(), "_output_"));
    m_view->m_WriteCallBackAppFile("scheme://tarvex?first");
    m_view->m_WriteCallBackAppFile("scheme://tarvex?second");
    // One answer a line, appended in order (line ends as the file routine
    // writes them).
    const std::string text = CCommonFile::m_ReadTextFile(m_view->m_GetDataFolder() + "/_output_/call-back-app.txt");
    EXPECT_EQ(text.rfind("scheme://tarvex?first", 0), 0u) << text;
    const std::size_t second = text.find("\nscheme://tarvex?second");
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(WindowGtk, TheWaitCursorWinsWhileCounted)
{
    m_view->m_SetCursorKind(12);
    EXPECT_EQ(m_view->m_appliedCursor, "pointer");
    m_view->m_BeginWaitCursor();
    m_view->m_BeginWaitCursor();
    m_view->m_SetCursorKind(3);
    EXPECT_EQ(m_view->m_appliedCursor, "wait");
    m_view->m_EndWaitCursor();
    EXPECT_EQ(m_view->m_appliedCursor, "wait");
    m_view->m_EndWaitCursor();
    EXPECT_EQ(m_view->m_appliedCursor, "crosshair");
}

// The hardware key that gives the value at the keyboard's base level.
std::optional<GdkKeymapKey> KeyFor(GdkKeymap* keymap, guint keyval)
{
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    std::optional<GdkKeymapKey> found;
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count))
        for (gint i = 0; i < count && !found; ++i)
            if (keys[i].level == 0)
                found = keys[i];
    g_free(keys);
    return found;
}

TEST_F(WindowGtk, KeysReachTheEditorWithoutShiftFromTheKeyboardMap)
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    const auto one = KeyFor(keymap, GDK_KEY_1);
    const auto letter = KeyFor(keymap, GDK_KEY_d);
    if (!one || !letter)
        GTEST_SKIP() << "the display's keyboard map has no digit 1 or letter d at its base level";
    // Shift+1 arrives as "!" (or whatever the layout puts there): the digit.
    EXPECT_EQ(Tarvex::gtk::UnshiftedKeyval(keymap, uint16_t(one->keycode), GDK_SHIFT_MASK, uint8_t(one->group),
                                           GDK_KEY_exclam),
              uint32_t(GDK_KEY_1));
    // Caps Lock and Ctrl do not change the letter's code.
    const uint32_t d = Tarvex::gtk::UnshiftedKeyval(keymap, uint16_t(letter->keycode),
                                                    GDK_LOCK_MASK | GDK_CONTROL_MASK | GDK_SHIFT_MASK,
                                                    uint8_t(letter->group), GDK_KEY_D);
    EXPECT_EQ(Tarvex::gtk::DesktopKeyCodeForKeyval(d), 'D');
    // A key the map does not know keeps the event's value.
    EXPECT_EQ(Tarvex::gtk::UnshiftedKeyval(nullptr, 0, 0, 0, GDK_KEY_F5), uint32_t(GDK_KEY_F5));
}

// ---- the toolkit's events --------------------------------------------------------------------

void SendButton(GtkWidget* area, GdkEventType type, double x, double y, uint32_t time)
{
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    event->button.time = time;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(area))));
    gtk_widget_event(area, event);
    gdk_event_free(event);
}

TEST_F(WindowGtk, TheSecondPressOfADoubleClickIsTheDoubleClickAndTheToolkitsDoublePressIsDropped)
{
    m_OpenTwoRooms();
    GtkWidget* area = m_frame->m_GetDrawingArea();
    Tarvex::editor::PointerEvents& pointer = m_view->m_pointerEvents;
    SendButton(area, GDK_BUTTON_PRESS, 300, 300, 1000);
    EXPECT_FALSE(pointer.m_doubleClick);
    SendButton(area, GDK_BUTTON_RELEASE, 300, 300, 1050);
    SendButton(area, GDK_BUTTON_PRESS, 301, 300, 1150);
    EXPECT_TRUE(pointer.m_doubleClick);
    EXPECT_EQ(pointer.m_pressState, Tarvex::editor::PointerEvents::s_idle);
    // Had the toolkit's own double press reached the editor, it would be a
    // fresh press: the flag cleared and a press under way.
    SendButton(area, GDK_2BUTTON_PRESS, 301, 300, 1150);
    EXPECT_TRUE(pointer.m_doubleClick);
    EXPECT_EQ(pointer.m_pressState, Tarvex::editor::PointerEvents::s_idle);
    SendButton(area, GDK_BUTTON_RELEASE, 301, 300, 1200);

    // Slower than the double-click time: two single presses.
    SendButton(area, GDK_BUTTON_PRESS, 300, 300, 5000);
    SendButton(area, GDK_BUTTON_RELEASE, 300, 300, 5050);
    SendButton(area, GDK_BUTTON_PRESS, 300, 300, 9000);
    EXPECT_FALSE(pointer.m_doubleClick);
    SendButton(area, GDK_BUTTON_RELEASE, 300, 300, 9050);
}

void SendScroll(GtkWidget* area, GdkScrollDirection direction, double deltaY, double x, double y)
{
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->scroll.direction = direction;
    event->scroll.delta_y = deltaY;
    event->scroll.x = x;
    event->scroll.y = y;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(area))));
    gtk_widget_event(area, event);
    gdk_event_free(event);
}

TEST_F(WindowGtk, TheWheelZoomsAboutThePointer)
{
    m_OpenTwoRooms();
    GtkWidget* area = m_frame->m_GetDrawingArea();
    CQVRMapping& mapping = m_view->m_GetData()->m_mapping;
    const CMPoint pixel(320, 240);
    const CMPoint before = mapping.m_ScreenToPlan(pixel);
    const double zoom = mapping.m_zoomFactor;

    SendScroll(area, GDK_SCROLL_UP, 0, pixel.m_x, pixel.m_y);
    EXPECT_NEAR(mapping.m_zoomFactor, zoom * 1.2, zoom * 1e-6);
    const CMPoint after = mapping.m_ScreenToPlan(pixel);
    // The plan point under the pointer stays there (to a pixel's width).
    const int32_t tolerance = mapping.m_PixelsToPlan(1) + 1;
    EXPECT_NEAR(after.m_x, before.m_x, tolerance);
    EXPECT_NEAR(after.m_y, before.m_y, tolerance);

    // Smooth deltas zoom once they add up to a whole step.
    const double zoomed = mapping.m_zoomFactor;
    SendScroll(area, GDK_SCROLL_SMOOTH, 0.5, pixel.m_x, pixel.m_y);
    EXPECT_DOUBLE_EQ(mapping.m_zoomFactor, zoomed);
    SendScroll(area, GDK_SCROLL_SMOOTH, 0.5, pixel.m_x, pixel.m_y);
    EXPECT_NEAR(mapping.m_zoomFactor, zoomed * 0.8, zoomed * 1e-6);
}

// ---- the frame -----------------------------------------------------------------------------------

// The frame is opaque (the display server copies it rather than blending
// it) and has the window's scale: at scale 2 it has two pixels a unit each
// way and is drawn at that resolution, so the background's top line, one
// unit wide on the top edge, is one exact row of grey on the target. The
// plan's grid is drawn over the background and can cross the top edge
// where the view happens to lie; grid lines are at least ten units apart,
// so of the view as placed and the view five units lower one has the top
// edge clear of them.
TEST_F(WindowGtk, TheFrameIsOpaqueAndDrawnAtTheWindowsScale)
{
    m_OpenTwoRooms();
    const int width = int(m_view->m_GetClientRect().m_Width());
    const int height = int(m_view->m_GetClientRect().m_Height());
    CQVRMapping& mapping = m_view->m_GetData()->m_mapping;
    int clearColumns = 0;
    for (const int shift : {0, 5}) {
        mapping.m_deviceOrigin.m_y += shift;
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(scale);
            cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
            cairo_surface_set_device_scale(target, scale, scale);
            cairo_t* cr = cairo_create(target);
            m_view->m_Draw(cr, width, height, scale);
            cairo_destroy(cr);
            cairo_surface_t* frame = m_view->m_GetLastFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(cairo_image_surface_get_format(frame), CAIRO_FORMAT_RGB24);
            EXPECT_EQ(cairo_image_surface_get_width(frame), width * scale);
            EXPECT_EQ(cairo_image_surface_get_height(frame), height * scale);
            if (scale == 2) {
                cairo_surface_flush(target);
                const unsigned char* data = cairo_image_surface_get_data(target);
                const int stride = cairo_image_surface_get_stride(target);
                const auto pixel = [&](int x, int y) {
                    return *reinterpret_cast<const uint32_t*>(data + std::size_t(y) * std::size_t(stride)
                                                              + 4 * std::size_t(x));
                };
                // Wherever the row under the top one is plain background,
                // the top row is the line's grey, with no blend between.
                int columns = 0;
                for (int x = 0; x < width * scale; ++x) {
                    if (pixel(x, 1) != 0xFFC8C8C8U)
                        continue;
                    ++columns;
                    EXPECT_EQ(pixel(x, 0), 0xFF808080U) << "column " << x << ", view moved " << shift;
                }
                clearColumns = std::max(clearColumns, columns);
            }
            cairo_surface_destroy(target);
        }
    }
    EXPECT_GT(clearColumns, width);
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(WindowGtk, ClosingOverAChangedPlanAsksNoKeepsItYesQuits)
{
    m_OpenTwoRooms();
    m_view->m_GetData()->m_firstChangeTick = 1;
    gtk_window_close(m_frame->m_GetWindow());
    ASSERT_TRUE(RunUntil([&] { return m_ShownDialog() != nullptr; }));
    // A plan opened from a file was never saved to the server.
    EXPECT_EQ(m_view->m_alertBox->m_text, "Completely abandon this plan?\r\n\r\nThis plan has not been saved at "
                                          "all,\r\nso all work on it will be lost.");
    EXPECT_EQ(m_view->m_alertBox->m_kind, 2);
    gtk_dialog_response(GTK_DIALOG(m_ShownDialog()), GTK_RESPONSE_NO);
    RunFor(50);
    ASSERT_NE(m_frame->m_GetWindow(), nullptr);
    EXPECT_NE(m_view->m_GetData()->m_GetCurrentFloor(), nullptr);

    gtk_window_close(m_frame->m_GetWindow());
    ASSERT_TRUE(RunUntil([&] { return m_ShownDialog() != nullptr; }));
    gtk_dialog_response(GTK_DIALOG(m_ShownDialog()), GTK_RESPONSE_YES);
    ASSERT_TRUE(RunUntil([&] { return m_frame->m_GetWindow() == nullptr; }));
    EXPECT_FALSE(m_view->m_HasWindow());
    // The placement went into the settings on the way.
    EXPECT_NE(CCommonFile::m_ReadTextFile(m_view->m_GetSettingsPath()).find("window"), std::string::npos);
}

TEST_F(WindowGtk, ClosingWithoutChangesClosesAtOnce)
{
    gtk_window_close(m_frame->m_GetWindow());
    ASSERT_TRUE(RunUntil([&] { return m_frame->m_GetWindow() == nullptr; }));
    EXPECT_EQ(m_view->m_alertBox, nullptr);
}

} // namespace
