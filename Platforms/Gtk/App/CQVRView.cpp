/*
 * Implements the GTK side of the editor's view: the cycle and alert boxes the editor works
 * through, and the view's timers, wake-ups, cursors, profile, file choosers and painting. Work
 * from other threads and timers enters through GLib sources, which hold a weak token so that they
 * never reach a view that is gone. While a file chooser runs its own main loop, wake-ups and
 * timers are put aside and queued again when the outermost one ends. Actions are queued and then
 * carried out by a pass, so code that queues one from outside a pass also calls m_WakeUp.
 * Functions that touch the window ask m_HasWindow first.
 */
#include "Platforms/Gtk/App/CQVRView.h"

#include <cstdio>
#include <exception>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "Platforms/Gtk/App/ColourChooserGtk.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "Platforms/Gtk/App/NativeControlsGtk.h"
#include "Platforms/Gtk/PangoText.h"
#include "Platforms/Gtk/App/ProgramOptions.h"
#include "Platforms/Gtk/DrawingEditorGtk.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "Platforms/Gtk/PlanImageRendererGtk.h"
#include "core/CCommonFile.h"
#include "core/DateTime.h"
#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/IntegrationCall.h"
#include "editor/RoomToolServices.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/ItemMenus.h"
#include "editor/mesh/MeshEditor.h"
#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "strings/CreateStringsForLanguage.h"
#include "ui/CQVRIfcUI.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/dialogs/LifeCycleDialogs.h"
#include "ui/styles/StyleDialogs.h"
#include "api/partner/PartnerCalls.h"
#include "ui/toolbars/TopToolbarChoice.h"

using Tarvex::editor::AlertBox;
using Tarvex::editor::AlertBoxForGtk;
using Tarvex::editor::CurrentCycle;
using Tarvex::editor::CurrentCycleGtkApp;

// Only absolute paths are loaded from disk; other names get null.
std::unique_ptr<CQVRPNG> CPNGCreatorGtk::m_CreatePNG(const std::string& name)
{
    if (name.empty() || name.front() != '/')
        return nullptr;
    return CQVRPNGGtk::m_FromFile(name);
}

namespace Tarvex::editor {

// ---- the cycle -----------------------------------------------------------------------

CurrentCycleGtkApp::CurrentCycleGtkApp(CQVRView& view, bool runPass) : CurrentCycle(view), m_view(view)
{
    // With runPass the whole cycle runs inside the constructor, before the caller has the object.
    if (runPass)
        m_RunCycle();
}

std::unique_ptr<AlertBox> CurrentCycleGtkApp::m_CreateAlertBox(const std::string& text, int32_t kind,
                                                               std::shared_ptr<CAction> firstAction,
                                                               std::shared_ptr<CAction> secondAction)
{
    return std::make_unique<AlertBoxForGtk>(m_view, text, kind, std::move(firstAction), std::move(secondAction));
}

void CurrentCycleGtkApp::m_Invalidate(const CMRect& /*rect*/)
{
    // The surface is the whole client area every time, so the whole widget
    // is repainted.
    if (m_view.m_HasWindow())
        m_view.m_GetFrame()->m_QueueDraw();
    else
        m_view.m_AddToLog("CurrentCycleGtkApp::m_Invalidate - no window, couldn't invalidate\r\n");
}

void CurrentCycleGtkApp::m_StartPlatformTimer(int32_t timerId, uint32_t delayMs)
{
    // The view keeps the link between the editor's timer id and the GLib source, so the returned
    // id is not needed.
    m_view.m_StartTimer(timerId, delayMs);
}

// The stop flag is set before quitting so that m_OnTimer turns away a timer that still arrives.
void CurrentCycleGtkApp::m_RequestQuit()
{
    m_view.m_stopCycle = true;
    m_view.m_Quit();
}

void CurrentCycleGtkApp::m_OpenURL(const std::string& url) { m_view.m_OpenUrl(url); }

// Giving the drawing area the focus takes it from any native text box. Without a window there is
// nothing to clear.
void CurrentCycleGtkApp::m_ClearPlatformFocus()
{
    if (Tarvex::gtk::CMainFrame* frame = m_view.m_GetFrame())
        if (GtkWidget* area = frame->m_GetDrawingArea())
            gtk_widget_grab_focus(area);
}

// ---- alert boxes ---------------------------------------------------------------------

AlertBoxForGtk::AlertBoxForGtk(CQVRView& view, const std::string& text, int32_t kind,
                               std::shared_ptr<CAction> firstAction, std::shared_ptr<CAction> secondAction)
    : AlertBox(text, kind, std::move(firstAction), std::move(secondAction)), m_view(view)
{
    Tarvex::gtk::CMainFrame* frame = view.m_GetFrame();
    GtkWindow* parent = frame ? frame->m_GetWindow() : nullptr;
    // Kind 1 offers OK and Cancel, kind 2 Yes and No, and any other value a single OK.
    const GtkButtonsType buttons = kind == 1 ? GTK_BUTTONS_OK_CANCEL : kind == 2 ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK;
    // The text is shown as it stands, never read as markup or a format.
    m_dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                      GTK_MESSAGE_INFO, buttons, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(m_dialog), "Tarvex");
    // A Yes/No box has no answer that a close button could stand for.
    if (kind == 2)
        gtk_window_set_deletable(GTK_WINDOW(m_dialog), FALSE);
    g_signal_connect(m_dialog, "response", G_CALLBACK(OnResponse), this);
    // The window takes the box with it when it goes first.
    g_signal_connect(m_dialog, "destroy", G_CALLBACK(OnDialogDestroyed), this);
    // Escape or the close button answer through the response handler; the
    // dialog is destroyed by its release, never by the toolkit.
    g_signal_connect(m_dialog, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) { return TRUE; }), this);
    // The call returns at once and no nested loop runs; the answer arrives later at OnResponse
    // from the main loop.
    gtk_widget_show(m_dialog);
}

AlertBoxForGtk::~AlertBoxForGtk()
{
    if (m_dialog) {
        // Disconnected first, so that destroying the dialog does not call back into an object that
        // is itself being destroyed.
        g_signal_handlers_disconnect_by_data(m_dialog, this);
        gtk_widget_destroy(m_dialog);
    }
}

void AlertBoxForGtk::OnResponse(GtkDialog*, gint response, gpointer self)
{
    static_cast<AlertBoxForGtk*>(self)->m_Answer(response);
}

void AlertBoxForGtk::OnDialogDestroyed(GtkWidget*, gpointer self)
{
    // GTK is already destroying the dialog; clearing the pointer keeps the destructor from doing
    // it a second time.
    static_cast<AlertBoxForGtk*>(self)->m_dialog = nullptr;
}

// Queues the chosen action and closes the box; the action itself runs in a later pass. This object
// may be deleted on the way.
void AlertBoxForGtk::m_Answer(int response)
{
    std::shared_ptr<CAction> chosen;
    switch (response) {
    case GTK_RESPONSE_OK:
    case GTK_RESPONSE_YES:
        chosen = m_firstAction;
        break;
    case GTK_RESPONSE_CANCEL:
    case GTK_RESPONSE_NO:
        chosen = m_secondAction;
        break;
    default:
        // Escape or the window's close: OK for an OK box, Cancel for an
        // OK/Cancel box; a Yes/No box waits for a button.
        if (m_kind == 2)
            return;
        // Closing a box of kind 0 counts as its first action, closing one of kind 1 as its second.
        chosen = m_kind == 0 ? m_firstAction : m_secondAction;
        break;
    }
    // Taken out of the member now, because m_ReleasePending may delete this box and the view is
    // still needed for the wake-up.
    CQVRView& view = m_view;
    if (chosen)
        view.m_QueueActionWithSource(chosen, "AlertBoxForGtk-answer");
    if (view.m_alertBox.get() == this) {
        // Deletes this box.
        m_ReleasePending(view);
    } else {
        // A box that the view does not hold as its current one only closes its dialog; the object
        // stays with its owner. Disconnecting comes before the destroy, so the pointer is cleared
        // by hand.
        g_signal_handlers_disconnect_by_data(m_dialog, this);
        gtk_widget_destroy(m_dialog);
        m_dialog = nullptr;
    }
    view.m_WakeUp();
}

} // namespace Tarvex::editor

// ---- the view ------------------------------------------------------------------------

void GuardedCall(CQVRView& view, const char* where, const std::function<void()>& handler)
{
    // The handlers are called from GTK, which is C code that exceptions must not pass through.
    // They end here in the error log, and the wake-up asks for a pass after the failure.
    try {
        handler();
    } catch (const std::exception& error) {
        view.m_AddToErrorLog(std::string(where) + " - " + error.what());
        view.m_WakeUp();
    } catch (...) {
        view.m_AddToErrorLog(std::string(where) + " - unknown exception");
        view.m_WakeUp();
    }
}

namespace {

// Travels with a GLib source and is freed by the source's destroy notification. The bare view
// pointer may be used only after the token has been found alive.
struct TimerSourceData {
    std::weak_ptr<void> token;
    CQVRView* view;
    uint64_t ourId;
};

} // namespace

CQVRView::CQVRView(Tarvex::gtk::EditorArguments arguments)
    : CQVRBaseApp_Edit(std::move(arguments.dataFolder), std::move(arguments.factory), std::move(arguments.measurer),
                       arguments.language, std::move(arguments.configuration)),
      m_uiThread(std::this_thread::get_id()),
      m_images(std::move(arguments.images)),
      m_events(*this,
               [this](bool runPass) {
                   return std::unique_ptr<CurrentCycle>(std::make_unique<CurrentCycleGtkApp>(*this, runPass));
               }),
      m_self(std::make_shared<Token>(Token{this}))
{
    // Image previews are drawn by their file's path: the store loads such
    // names from their files (the loader keeps nothing, so one serves every
    // view).
    static CPNGCreatorGtk s_previewLoader;
    // A loader that the image store already has is left in place.
    if (m_images && !m_images->m_loader)
        m_images->m_loader = &s_previewLoader;
    // The toolkit's UI object answers the editor's UI role; its text boxes
    // and drop-down lists are GTK controls over this view.
    if (arguments.ui)
        arguments.ui->m_SetFactory(std::make_unique<Tarvex::editor::ui::CUIFactoryGtk>(*this));
    // Takes over arguments.ui, so its control factory has to be set before this call.
    Tarvex::gtk::InstallEditorRoles(*this, std::move(arguments.ui), std::move(arguments.roomTools), m_meshService,
                                    m_images.get());
    // The plan life-cycle dialogs, after the toolbars.
    Tarvex::editor::ui::InstallDialogs(*this);
    // The image previews and the colour pages beside them, after the
    // toolbars; the 2D previews are also drawn here by the program's own
    // painter, and colours are picked in the system colour chooser.
    Tarvex::editor::ui::InstallExport(*this, std::make_shared<PlanImageRendererGtk>(),
                                      std::make_shared<Tarvex::gtk::ColourChooserGtk>(*this));
    // The image style dialogs, which the 2D options dialog opens.
    Tarvex::editor::ui::InstallStyles(*this);
    // The partner-app calls: the call object that takes an app's call at
    // start-up.
    Tarvex::editor::InstallPartnerCalls(*this);
    // Kept in a function member, which m_OpenUrl tests before use. The parent window may be null,
    // and a failure is logged without telling the user.
    m_openUri = [this](const std::string& url) {
        GError* error = nullptr;
        GtkWindow* window = m_frame ? m_frame->m_GetWindow() : nullptr;
        const bool opened = gtk_show_uri_on_window(window, url.c_str(), GDK_CURRENT_TIME, &error);
        if (error) {
            m_AddToLog("CQVRView::m_OpenUrl - " + std::string(error->message) + "\r\n");
            g_error_free(error);
        }
        return opened;
    };
}

CQVRView::~CQVRView()
{
    // No worker may wake this object while it goes, and no source may find it.
    m_DetachWorkers();
    // Expires the token, so an idle or timer source that is still to run finds nothing and ends
    // without touching the view.
    m_self.reset();
    m_PlatformKillAllTimers();
    m_alertBox.reset();
    // Drops the reference that m_Draw took on the last frame.
    if (m_lastFrame)
        cairo_surface_destroy(m_lastFrame);
    if (m_profile)
        g_key_file_free(m_profile);
}

// Also false on any thread but the one that made the view, so GTK calls behind this test stay on
// that thread. The thread is compared first, so m_frame is not read elsewhere.
bool CQVRView::m_HasWindow() { return std::this_thread::get_id() == m_uiThread && m_frame && m_frame->m_GetWindow(); }

uint32_t CQVRView::m_GetTickCount() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }

gboolean CQVRView::OnIdle(gpointer data)
{
    // Locked for the length of the call, so the token cannot expire while it is in use.
    auto token = static_cast<std::weak_ptr<Token>*>(data)->lock();
    if (!token)
        return G_SOURCE_REMOVE;
    CQVRView& view = *token->view;
    // Cleared before the pass, so that a wake-up made during the pass queues a new source and is
    // not lost.
    view.m_idleQueued = false;
    // A pass must not run beneath an open file chooser. The wake-up is remembered, and
    // m_ResumeAfterNestedLoop repeats it.
    if (view.m_IsInNestedLoop()) {
        view.m_wakeDeferred = true;
        return G_SOURCE_REMOVE;
    }
    GuardedCall(view, "CMainFrame::OnNudgeFromWorkerThread", [&] {
        if (view.m_frame)
            view.m_frame->OnNudgeFromWorkerThread();
    });
    return G_SOURCE_REMOVE;
}

void CQVRView::m_WakeUp()
{
    // Any thread; wake-ups before the pass share one idle source.
    if (m_idleQueued.exchange(true))
        return;
    // Exchange returns the old value, so of several callers at once only one gets here. The weak
    // pointer is freed by the notification, whether the source ran or was removed.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, OnIdle, new std::weak_ptr<Token>(m_self),
                    [](gpointer data) { delete static_cast<std::weak_ptr<Token>*>(data); });
}

// Works once: timers stop, the plan is closed while the window still exists, and only then is the
// window destroyed.
void CQVRView::m_Quit()
{
    if (m_quitting)
        return;
    m_PlatformKillAllTimers();
    if (m_HasWindow() && m_initialised)
        m_ClosePlan();
    // Set before the window goes, so that anything its destruction sets off finds the editor
    // quitting and a repeated m_Quit returns at once.
    m_quitting = true;
    if (m_frame)
        m_frame->m_Destroy();
}

void CQVRView::m_PlatformKillAllTimers()
{
    m_AddToLog("CQVRView::m_PlatformKillAllTimers\r\n");
    // A timer put aside during a nested dialog has no source any more, so the lookup may find
    // nothing; its pair is still cleared below.
    for (const auto& [editorId, ourId] : m_platformTimers) {
        m_AddToLog("  Killing timer:\r\n  ourId = " + FormatInt("%d", editorId) + ", gtkId = " + UInt64ToString(ourId)
                   + "\r\n");
        if (auto source = m_timerSources.find(ourId); source != m_timerSources.end())
            g_source_remove(source->second);
    }
    m_platformTimers.clear();
    m_timerSources.clear();
    m_deferredTimers.clear();
    // The editor's own lists are emptied too, or it would go on waiting for timers that can no
    // longer fire.
    m_timers.m_activeTimers.clear();
    m_timers.m_pendingTimers.clear();
}

// Three ids are in play: the editor's own, ourId, which is new for each start, and GLib's source
// id. m_platformTimers links the first two and m_timerSources the last two. Without a window
// nothing starts and the result is 0.
uint64_t CQVRView::m_StartTimer(int32_t editorId, uint32_t delayMs)
{
    if (!m_HasWindow())
        return 0;
    const uint64_t ourId = m_nextTimerId++;
    // Owned by the source from here on; the notification deletes it after firing and also on
    // g_source_remove.
    auto* data = new TimerSourceData{std::weak_ptr<void>(std::static_pointer_cast<void>(m_self)), this, ourId};
    const guint source = g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, OnTimerSource, data,
                                            [](gpointer p) { delete static_cast<TimerSourceData*>(p); });
    m_AddToLog("CurrentCycleGtkApp::m_StartPlatformTimer\r\n  Created timer:\r\n  ourId = " + FormatInt("%d", editorId)
               + ", gtkId = " + UInt64ToString(ourId) + ", ticksUntilTriggers = " + UInt64ToString(delayMs) + "\r\n");
    m_platformTimers.emplace_back(editorId, ourId);
    m_timerSources[ourId] = source;
    return ourId;
}

gboolean CQVRView::OnTimerSource(gpointer data)
{
    auto* timer = static_cast<TimerSourceData*>(data);
    if (timer->token.expired())
        return G_SOURCE_REMOVE;
    CQVRView& view = *timer->view;
    // Timers fire once. The entry goes first, because the source ends with this call and its id
    // must not be removed again later.
    view.m_timerSources.erase(timer->ourId);
    if (view.m_IsInNestedLoop()) {
        // The pair in m_platformTimers stays, so the timer can still be matched when it is queued
        // again.
        view.m_deferredTimers.push_back(timer->ourId);
        return G_SOURCE_REMOVE;
    }
    GuardedCall(view, "CQVRView::OnTimer", [&] { view.m_OnTimer(timer->ourId); });
    return G_SOURCE_REMOVE;
}

void CQVRView::m_OnTimer(uint64_t ourId)
{
    m_AddToLog("CQVRView::OnTimer\r\n");
    // Once the cycle is stopped, late timers do nothing.
    if (m_stopCycle)
        return;
    CurrentCycleGtkApp cycle(*this);
    for (auto it = m_platformTimers.begin(); it != m_platformTimers.end(); ++it) {
        if (it->second != ourId)
            continue;
        const int32_t editorId = it->first;
        m_AddToLog("  Found timer: ourId = " + FormatInt("%d", editorId) + ", gtkId = " + UInt64ToString(ourId)
                   + "\r\n");
        // Erased before the action runs, since the action may start timers and so change the list.
        // The iterator is dead from here, hence the copied editorId and the break.
        m_platformTimers.erase(it);
        m_timers.m_OnTimer(cycle, editorId);
        break;
    }
    // The timer's action may have left work behind, which needs a pass of its own.
    if (!m_IsQueueEmpty() || m_timers.m_HasPendingTimers())
        m_WakeUp();
    m_AddToLog("/CQVRView::OnTimer\r\n");
}

int CQVRView::m_RunNestedDialog(GtkDialog* dialog)
{
    // gtk_dialog_run spins the main loop itself, so idle and timer sources keep firing underneath.
    // The count tells them to stand aside.
    ++m_nestedLoops;
    const int response = gtk_dialog_run(dialog);
    --m_nestedLoops;
    // Only the outermost dialog resumes the deferred work: with two open, the count goes from 2 to
    // 1 without effect, then from 1 to 0.
    if (m_nestedLoops == 0)
        m_ResumeAfterNestedLoop();
    return response;
}

void CQVRView::m_ResumeAfterNestedLoop()
{
    if (m_wakeDeferred) {
        m_wakeDeferred = false;
        m_WakeUp();
    }
    std::vector<uint64_t> due;
    // Swapped out, so the member list is empty again before the timers are queued.
    due.swap(m_deferredTimers);
    for (uint64_t ourId : due) {
        auto* data = new TimerSourceData{std::weak_ptr<void>(std::static_pointer_cast<void>(m_self)), this, ourId};
        // Queued under the same ourId, not run here, because the caller still has to read the
        // dialog's result. They fire at the next turn of the main loop.
        m_timerSources[ourId] = g_idle_add_full(G_PRIORITY_DEFAULT, OnTimerSource, data,
                                                [](gpointer p) { delete static_cast<TimerSourceData*>(p); });
    }
}

void CQVRView::m_OpenUrl(const std::string& url)
{
    m_AddToLog("CBrowserView::m_OpenURL - opening " + url + "\r\n");
    // Other schemes, such as file addresses, are logged and dropped before they reach the desktop.
    if (!Tarvex::gtk::IsOpenableWebAddress(url)) {
        m_AddToLog("CBrowserView::m_OpenURL - refused: not an http or https address\r\n");
        return;
    }
    if (m_openUri)
        m_openUri(url);
}

void CQVRView::m_RunProgramAndQuit(const std::string& path)
{
    // Nothing is run: a web address is opened in the browser, anything else
    // is refused.
    if (!Tarvex::gtk::IsOpenableWebAddress(path)) {
        m_AddToLog("CQVRView::m_RunProgramAndQuit - refused " + path + "\r\n");
        return;
    }
    m_OpenUrl(path);
    // Set before the main loop is told to end, so that moves and paints still arriving do not
    // start new editor work.
    m_quitting = true;
    if (GApplication* application = g_application_get_default())
        g_application_quit(application);
}

// ---- cursors -------------------------------------------------------------------------

void CQVRView::m_SetCursorKind(int32_t kind)
{
    // In touch mode the kind is not even remembered.
    if (m_touchMode)
        return;
    m_cursorKind = kind;
    m_ApplyCursor();
}

// Waits are counted, so they can nest: after two begins and one end the count is 1 and the wait
// cursor stays.
void CQVRView::m_BeginWaitCursor()
{
    ++m_waitCursors;
    m_ApplyCursor();
}

void CQVRView::m_EndWaitCursor()
{
    // An end without a begin must not take the count below zero, or the next wait would not show.
    if (m_waitCursors > 0)
        --m_waitCursors;
    m_ApplyCursor();
}

void CQVRView::m_ApplyCursor()
{
    // Waiting hides the chosen kind but does not replace it, so that cursor returns when the count
    // reaches zero.
    const std::string name = m_waitCursors > 0 ? "wait" : Tarvex::gtk::CursorNameForKind(m_cursorKind);
    // Applied once there is a window (the window applies it when it shows).
    if (name == m_appliedCursor || !m_HasWindow())
        return;
    // Remembered only when there is a window, so a cursor chosen earlier is still applied when
    // m_InitialiseForGtk calls this again.
    m_appliedCursor = name;
    m_frame->m_SetCursor(name);
}

// ---- the profile -----------------------------------------------------------------------

std::string CQVRView::m_ProfilePath() const
{
    return CCommonFile::m_CombinePath(CCommonFile::m_GetConfigFolder(), "profile.ini");
}

// The file is read once and the copy in memory is used from then on. A missing or malformed file
// is no error: the profile simply starts without its values.
void CQVRView::m_LoadProfile()
{
    if (m_profile)
        return;
    m_profile = g_key_file_new();
    const std::string text = CCommonFile::m_ReadTextFile(m_ProfilePath());
    if (!text.empty())
        g_key_file_load_from_data(m_profile, text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
}

std::string CQVRView::m_GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& fallback)
{
    m_LoadProfile();
    // Reads the raw value without unescaping, to match the raw write in m_WriteProfileString.
    gchar* value = g_key_file_get_value(m_profile, section.c_str(), key.c_str(), nullptr);
    if (!value)
        return fallback;
    std::string result = value;
    g_free(value);
    return result;
}

int32_t CQVRView::m_GetProfileInt(const std::string& section, const std::string& key, int32_t fallback)
{
    const std::string text = m_GetProfileString(section, key, std::string());
    // An entry that is present but empty gives the fallback, just like a missing one.
    return text.empty() ? fallback : StringToInt(text);
}

bool CQVRView::m_GetProfileBool(const std::string& section, const std::string& key, bool fallback)
{
    // Booleans are stored as numbers, and any value but 0 counts as true.
    return m_GetProfileInt(section, key, fallback ? 1 : 0) != 0;
}

void CQVRView::m_WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    // Loaded first, because the whole profile is written out below and the other entries must be
    // in it.
    m_LoadProfile();
    g_key_file_set_value(m_profile, section.c_str(), key.c_str(), value.c_str());
    gsize length = 0;
    gchar* data = g_key_file_to_data(m_profile, &length, nullptr);
    CCommonFile::m_CreateFolder(CCommonFile::m_GetConfigFolder(), CCommonFile::NewFileMode::ownerOnly);
    const std::string error = CCommonFile::m_AddToTextFile(m_ProfilePath(), std::string_view(data, length), true,
                                                           CCommonFile::NewFileMode::ownerOnly);
    g_free(data);
    // A failed write is only logged; the new value still holds for the rest of this run.
    if (!error.empty())
        m_AddToErrorLog("CQVRView::m_WriteProfileString - " + error);
}

void CQVRView::m_WriteProfileInt(const std::string& section, const std::string& key, int32_t value)
{
    m_WriteProfileString(section, key, FormatInt("%d", value));
}

// ---- dialogs and services ----------------------------------------------------------------

namespace {

void AddChooserFilter(GtkFileChooser* chooser, const Tarvex::gtk::FileFilterText& text)
{
    // Without patterns no filter is added, and the chooser shows every file.
    if (text.patterns.empty())
        return;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text.name.c_str());
    for (const std::string& pattern : text.patterns)
        gtk_file_filter_add_pattern(filter, pattern.c_str());
    // The chooser takes over the new filter, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
}

std::string ChosenPath(GtkFileChooser* chooser)
{
    gchar* name = gtk_file_chooser_get_filename(chooser);
    // A null name, as for a choice without a local path, becomes an empty string.
    std::string path = name ? name : "";
    g_free(name);
    return path;
}

} // namespace

// An empty result means that the user cancelled or that there is no window.
std::string CQVRView::m_ChooseFileToOpen(const std::string& title, const std::string& description,
                                         const std::vector<std::string>& extensions)
{
    if (!m_HasWindow())
        return std::string();
    GtkWidget* dialog
        = gtk_file_chooser_dialog_new(title.c_str(), m_frame->m_GetWindow(), GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                      GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    AddChooserFilter(GTK_FILE_CHOOSER(dialog), Tarvex::gtk::OpenFileFilter(description, extensions));
    const int response = m_RunNestedDialog(GTK_DIALOG(dialog));
    // The path has to be read before the dialog is destroyed.
    const std::string path = response == GTK_RESPONSE_ACCEPT ? ChosenPath(GTK_FILE_CHOOSER(dialog)) : "";
    gtk_widget_destroy(dialog);
    return path;
}

std::string CQVRView::m_ChooseFileToSave(const std::string& title, const std::string& defaultName,
                                         const std::string& description, const std::string& extension)
{
    if (!m_HasWindow())
        return std::string();
    GtkWidget* dialog
        = gtk_file_chooser_dialog_new(title.c_str(), m_frame->m_GetWindow(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                      GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // GTK asks before an existing file is chosen, so callers need not ask again.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, defaultName.c_str());
    AddChooserFilter(chooser, Tarvex::gtk::SaveFileFilter(description, extension));
    const int response = m_RunNestedDialog(GTK_DIALOG(dialog));
    const std::string path = response == GTK_RESPONSE_ACCEPT ? ChosenPath(chooser) : "";
    gtk_widget_destroy(dialog);
    return path;
}

void CQVRView::m_CopyToClipboard(const std::string& text)
{
    if (!m_HasWindow())
        return;
    // The GTK clipboard accepts only valid UTF-8.
    const std::string valid = PangoText::ValidUtf8(text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), valid.data(), gint(valid.size()));
}

int32_t ScreenDpi()
{
    GdkScreen* screen = gdk_screen_get_default();
    const double dpi = screen ? gdk_screen_get_resolution(screen) : -1.0;
    // The resolution is -1 when it is not set, which gives 96. Adding 0.5 rounds to the nearest
    // whole number: 95.7 becomes 96 and 120.4 becomes 120.
    return dpi > 0 ? int32_t(dpi + 0.5) : 96;
}

int32_t CQVRView::m_GetScreenDpi() { return ScreenDpi(); }

void CQVRView::m_SetCursorPos(const CMPoint& point)
{
    if (m_HasWindow())
        m_frame->m_WarpPointer(point);
}

void CQVRView::m_SetWindowSize(int32_t width, int32_t height)
{
    if (!m_HasWindow())
        return;
    GtkWindow* window = m_frame->m_GetWindow();
    gtk_window_move(window, 0, 0);
    gtk_window_resize(window, width, height);
    gtk_window_present(window);
}

void CQVRView::m_CloseMainWindow()
{
    // Sends the window a close request, as its close button does, so m_OnClose still runs;
    // m_Destroy would skip it.
    if (m_HasWindow())
        gtk_window_close(m_frame->m_GetWindow());
}

void CQVRView::m_ResetWindowTitle()
{
    if (m_HasWindow())
        gtk_window_set_title(m_frame->m_GetWindow(), "Tarvex");
}

void CQVRView::m_WriteCallBackAppFile(const std::string& text)
{
    const std::string path = Tarvex::gtk::CallBackFilePath(CCommonFile::m_GetDevelopmentRoot(), m_GetDataFolder());
    CCommonFile::m_CreateFolder(CCommonFile::m_GetFolder(path), CCommonFile::NewFileMode::ownerOnly);
    bool trimmed = false;
    const std::string error = CCommonFile::m_AppendLineDurably(path, text, &trimmed);
    // Trimming is no failure: it is logged, and the new line may still have been written.
    if (trimmed)
        m_AddToErrorLog("CQVRView::m_WriteCallBackAppFile - the file was over its size; its oldest lines were dropped");
    if (error.empty())
        return;
    m_AddToErrorLog("CQVRView::m_WriteCallBackAppFile - " + error);
    // The failure is also shown to the user, in a box with only an OK button.
    m_QueueActionWithSource(
        std::make_shared<CreateAlertBox>("Couldn't write the answer for the calling app:\n" + error, 0),
        "CQVRView::m_WriteCallBackAppFile");
    m_WakeUp();
}

bool CQVRView::m_LoadImageFolder(const std::string& /*folder*/) { return true; }

// ---- start-up, paint and the window's end --------------------------------------------------

void CQVRView::m_InitialiseForGtk(Tarvex::gtk::CMainFrame& frame)
{
    m_AddToLog("CQVRView::m_InitialiseForGtk\r\n");
    // From here m_HasWindow can be true. The window was shown before this, and until now timers
    // and cursors asked for were passed over.
    m_frame = &frame;
    m_ApplyCursor();
    GuardedCall(*this, "CQVRView::m_InitialiseForGtk", [&] {
        CurrentCycleGtkApp cycle(*this);
        if (m_deviceKind != 1) {
            const std::string folder = Tarvex::gtk::OutputFolder(CCommonFile::m_GetDevelopmentRoot(), m_GetDataFolder());
            const std::vector<std::string> calls = CCommonFile::m_ListFilesOfType(folder, "appcall", "");
            if (!calls.empty()) {
                // One start takes one call, the first in the list; further files stay for later
                // starts.
                const std::string path = CCommonFile::m_CombinePath(folder, calls.front());
                const std::string payload = Tarvex::gtk::ExtractAppCallPayload(
                    CCommonFile::m_ReadTextFile(path), [this] { return m_NewGuidText(); },
                    FormatTimestamp(CurrentTicks()));
                // Taken on through the call object, which notes whether the
                // call waits for a log-in.
                if (m_integrationCall)
                    m_integrationCall->m_TakeCall(payload);
                else
                    m_partnerCallText = payload;
                // Removed once its text has been taken, so that the next start does not repeat the
                // call.
                std::remove(path.c_str());
            }
        }
        m_AddToLog("  calling m_InitialiseApp\r\n");
        m_InitialiseApp(cycle);
        // Asks for one more repaint 200 ms after start-up.
        m_timers.m_AddPendingTimer(std::make_shared<InvalidateAction>(), 200,
                                   "CQVRView::m_InitialiseForGtk-AfterAndroidCall");
    });
}

// Called while the window is being destroyed. Forgetting the frame makes m_HasWindow false, so
// later calls no longer reach GTK through it.
void CQVRView::m_OnWindowGone()
{
    m_PlatformKillAllTimers();
    m_alertBox.reset();
    m_frame = nullptr;
}

// Draws a new frame when the editor may run, then copies the last finished frame to the window.
// Otherwise only the copy is made, so the window keeps its picture under a file chooser.
void CQVRView::m_Draw(cairo_t* target, int width, int height, int scale)
{
    m_SetClientSize(width, height);
    const bool ready = m_events.m_IsReady() && !m_IsInNestedLoop() && !m_quitting;
    if (ready) {
        CurrentCycleGtkApp cycle(*this);
        // Used while no plan exists, because the drawing surface needs a mapping in any case.
        static const CQVRMapping noPlanMapping;
        const CQVRMapping& mapping = m_GetData() ? m_GetData()->m_mapping : noPlanMapping;
        DrawingEditorGtk::Settings settings;
        settings.skiaPolygons = m_useSkiaPolygons;
        settings.deviceKind = m_deviceKind;
        settings.fontName = [this](int id) { return m_GetFontName(id); };
        settings.clientRect = m_clientRect;
        // The editor covers the whole frame, so it needs no alpha channel:
        // an opaque frame is copied to the window as it stands, one with
        // alpha is blended in by the display server at several times the
        // cost. At the screen's scale, so that it is never scaled up.
        settings.opaque = true;
        settings.deviceScale = scale;
        DrawingEditorGtk surface(&cycle, mapping, width, height, m_images.get(), &m_typefaces, settings);
        cycle.m_DrawFrame(surface, *m_GetTextMeasurer());
        m_events.m_AfterPaint();
        if (m_lastFrame)
            cairo_surface_destroy(m_lastFrame);
        // The extra reference keeps the image alive after the surface object ends with this block.
        m_lastFrame = cairo_surface_reference(surface.m_GetImage());
    }
    if (m_lastFrame) {
        // Copied, not blended, over the frame's own rectangle (the last frame
        // may be smaller than the window while a file chooser is open).
        double scaleX = 1.0;
        double scaleY = 1.0;
        // An image's size is in device pixels and cairo draws in logical ones: 2400 pixels at
        // scale 2 cover 1200 units.
        cairo_surface_get_device_scale(m_lastFrame, &scaleX, &scaleY);
        cairo_save(target);
        cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(target, m_lastFrame, 0, 0);
        cairo_rectangle(target, 0, 0, cairo_image_surface_get_width(m_lastFrame) / scaleX,
                        cairo_image_surface_get_height(m_lastFrame) / scaleY);
        cairo_fill(target);
        cairo_restore(target);
    }
    // The frame's cycle may have asked to stop. Quitting destroys the window, so it waits until
    // the cycle is gone and the copy is done.
    if (ready && m_stopCycle)
        m_Quit();
}
