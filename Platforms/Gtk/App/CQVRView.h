#pragma once

// The editor on GTK: CQVRView is the editor itself (a CQVRBaseApp_Edit) with
// the platform's operations: timers on the GLib main loop, wake-ups through
// one idle source, alert boxes, file choosers, the clipboard, cursors, the
// profile file, addresses opened in the browser and the paint of a frame.
// Its cycle is CurrentCycleGtkApp and its message box AlertBoxForGtk. The
// window (CMainFrame) hands its events to it.
//
// Everything runs on the thread that made the view, except m_WakeUp, which
// any thread may call.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "Platforms/Gtk/PNGStoreGtk.h"
#include "drawing/CPNGCreator.h"
#include "Platforms/Gtk/TypefaceCache.h"
#include "editor/AlertBox.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ViewEvents.h"
#include "mesh/MeshService.h"

namespace Tarvex::gtk {
class CMainFrame;
struct EditorArguments;
} // namespace Tarvex::gtk

class CQVRView;

// The cycle's image maker: the program's own images all come from its image
// pack; a name that is an absolute path (an image preview's file) is loaded
// from that file, kept under the path.
class CPNGCreatorGtk : public CPNGCreator {
public:
    std::unique_ptr<CQVRPNG> m_CreatePNG(const std::string& name) override;
};

namespace Tarvex::editor {

class CurrentCycleGtkApp : public CurrentCycle {
public:
    // Runs the pass unless told not to.
    explicit CurrentCycleGtkApp(CQVRView& view, bool runPass = true);

    std::unique_ptr<AlertBox> m_CreateAlertBox(const std::string& text, int32_t kind,
                                               std::shared_ptr<CAction> firstAction,
                                               std::shared_ptr<CAction> secondAction) override;
    void m_Invalidate(const CMRect& rect) override;
    void m_StartPlatformTimer(int32_t timerId, uint32_t delayMs) override;
    void m_RequestQuit() override;
    void m_OpenURL(const std::string& url) override;
    // The drawing area takes the keyboard focus back from a text box.
    void m_ClearPlatformFocus() override;

    CPNGCreator& m_GetImageCreator() { return m_imageCreator; }

private:
    CQVRView& m_view;
    CPNGCreatorGtk m_imageCreator;
};

// A message box shown without blocking: timers and wake-ups run on while it
// is up, and only input to the window waits. Its answer queues the chosen
// button's action, releases the box and wakes the editor. Escape answers OK
// (kind 0) or Cancel (kind 1); a Yes/No box needs a button.
class AlertBoxForGtk : public AlertBox {
public:
    AlertBoxForGtk(CQVRView& view, const std::string& text, int32_t kind, std::shared_ptr<CAction> firstAction,
                   std::shared_ptr<CAction> secondAction);
    ~AlertBoxForGtk() override;

    // The dialog on show (null once answered).
    GtkWidget* m_GetDialog() const { return m_dialog; }
    // Answers as the dialog's response would (GTK_RESPONSE_*).
    void m_Answer(int response);

private:
    static void OnResponse(GtkDialog* dialog, gint response, gpointer self);
    static void OnDialogDestroyed(GtkWidget* dialog, gpointer self);

    CQVRView& m_view;
    GtkWidget* m_dialog = nullptr;
};

} // namespace Tarvex::editor

// The services of the view's plans that outlive the editor's plans: a base
// of the view, so that it is made before the editor and goes after it.
struct CQVRViewServices {
    Tarvex::mesh::MeshService m_meshService;
};

class CQVRView : private CQVRViewServices, public CQVRBaseApp_Edit {
public:
    CQVRView(Tarvex::gtk::EditorArguments arguments);
    ~CQVRView() override;

    // ---- platform hooks ----------------------------------------------------
    bool m_HasWindow() override;
    uint32_t m_GetTickCount() override;
    void m_WakeUp() override;
    void m_Quit() override;
    void m_PlatformKillAllTimers() override;
    CMRect m_GetClientRect() override { return m_clientRect; }
    bool m_HasModeFlag() override { return m_touchMode; }
    void m_SetCursorKind(int32_t kind) override;
    void m_BeginWaitCursor() override;
    void m_EndWaitCursor() override;
    bool m_LoadImageFolder(const std::string& folder) override;
    int32_t m_GetProfileInt(const std::string& section, const std::string& key, int32_t fallback) override;
    std::string m_GetProfileString(const std::string& section, const std::string& key,
                                   const std::string& fallback) override;
    bool m_GetProfileBool(const std::string& section, const std::string& key, bool fallback) override;
    void m_WriteProfileInt(const std::string& section, const std::string& key, int32_t value) override;
    void m_WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
    std::string m_ChooseFileToOpen(const std::string& title, const std::string& description,
                                   const std::vector<std::string>& extensions) override;
    std::string m_ChooseFileToSave(const std::string& title, const std::string& defaultName,
                                   const std::string& description, const std::string& extension) override;
    void m_CopyToClipboard(const std::string& text) override;
    int32_t m_GetScreenDpi() override;
    void m_SetCursorPos(const CMPoint& point) override;
    void m_SetWindowSize(int32_t width, int32_t height) override;
    void m_CloseMainWindow() override;
    void m_RunProgramAndQuit(const std::string& path) override;
    void m_WriteCallBackAppFile(const std::string& text) override;
    void m_ResetWindowTitle() override;

    // Start-up once the window is shown: a partner app's call file (devices
    // other than the desktop), the editor's application start, a repaint
    // 200 ms later.
    void m_InitialiseForGtk(Tarvex::gtk::CMainFrame& frame);
    // The window is going: no more window, timers or passes.
    void m_OnWindowGone();
    Tarvex::gtk::CMainFrame* m_GetFrame() const { return m_frame; }
    Tarvex::editor::ViewEvents& m_GetEvents() { return m_events; }
    void m_SetClientSize(int32_t width, int32_t height) { m_clientRect = CMRect(0, 0, width, height); }
    // Paints a frame of the editor (or the last one while a file chooser is
    // open) onto the widget: width x height units at `scale` screen pixels
    // per unit (the window's scale factor).
    void m_Draw(cairo_t* target, int width, int height, int scale = 1);
    // The last frame painted (null before the first).
    cairo_surface_t* m_GetLastFrame() const { return m_lastFrame; }
    // Any thread: one pass soon (the wake-up).
    void m_NudgeMainThread() { m_WakeUp(); }

    // Timers: the editor's timer id and ours, in start order; ours count
    // from 1 and are never reused.
    uint64_t m_StartTimer(int32_t editorId, uint32_t delayMs);
    void m_OnTimer(uint64_t ourId);
    const std::vector<std::pair<int32_t, uint64_t>>& m_GetPlatformTimers() const { return m_platformTimers; }

    // Opens an http or https address; anything else is refused and logged.
    void m_OpenUrl(const std::string& url);
    // How addresses are opened (the browser by default; tests record).
    std::function<bool(const std::string& url)> m_openUri;

    // Runs a file chooser or another nested loop: while it runs no pass runs,
    // paints repeat the last frame and due timers and wake-ups wait.
    int m_RunNestedDialog(GtkDialog* dialog);
    bool m_IsInNestedLoop() const { return m_nestedLoops > 0; }

    bool m_touchMode = false;
    bool m_quitting = false;
    // The cursor kind asked for, and the one on the window.
    int32_t m_cursorKind = 0;
    int32_t m_waitCursors = 0;
    // The CSS name of the cursor last set (for the tests).
    std::string m_appliedCursor = "default";

private:
    struct Token {
        CQVRView* view;
    };
    static gboolean OnIdle(gpointer data);
    static gboolean OnTimerSource(gpointer data);
    void m_ApplyCursor();
    void m_ResumeAfterNestedLoop();
    std::string m_ProfilePath() const;
    void m_LoadProfile();

    std::thread::id m_uiThread;
    Tarvex::gtk::CMainFrame* m_frame = nullptr;
    std::unique_ptr<PNGStoreGtk> m_images;
    TypefaceCache m_typefaces;
    CMRect m_clientRect;
    Tarvex::editor::ViewEvents m_events;
    std::shared_ptr<Token> m_self;
    std::atomic<bool> m_idleQueued{false};

    std::vector<std::pair<int32_t, uint64_t>> m_platformTimers;
    std::map<uint64_t, guint> m_timerSources;
    uint64_t m_nextTimerId = 1;
    int m_nestedLoops = 0;
    bool m_wakeDeferred = false;
    std::vector<uint64_t> m_deferredTimers;
    cairo_surface_t* m_lastFrame = nullptr;
    GKeyFile* m_profile = nullptr;
};

// Handlers of the main loop end here: an exception is logged and another
// pass asked for, so the program goes on.
void GuardedCall(CQVRView& view, const char* where, const std::function<void()>& handler);

// The default screen's resolution in dots per inch, 96 when it has none.
int32_t ScreenDpi();
