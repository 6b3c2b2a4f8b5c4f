#pragma once

// The main window: a GtkApplicationWindow holding a GtkOverlay over a
// focusable GtkDrawingArea. It turns the toolkit's events into the view's
// events (ViewEvents), keeps the window placement in the settings under
// "window", and refuses to close over a plan with unsaved changes until the
// user agrees.

#include <string>

#include <gtk/gtk.h>

#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"
#include "Platforms/Gtk/App/ProgramOptions.h"
#include "core/CMPoint.h"

class CQVRView;

namespace Tarvex::gtk {

class CMainFrame {
public:
    // Makes the window (not shown), placed where it was last closed.
    CMainFrame(CQVRView& view, GtkApplication* application);
    ~CMainFrame();

    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    void m_Show();
    GtkWindow* m_GetWindow() const { return m_window ? GTK_WINDOW(m_window) : nullptr; }
    GtkWidget* m_GetDrawingArea() const { return m_area; }
    // The layer of native controls over the drawing area: input passes
    // through it to the canvas wherever no control lies.
    GtkFixed* m_GetControlLayer() const { return m_controls ? GTK_FIXED(m_controls) : nullptr; }
    void m_QueueDraw();
    void m_SetCursor(const std::string& name);
    void m_WarpPointer(const CMPoint& client);
    // Closes the window without asking (the editor quits).
    void m_Destroy();

    // The close request: the placement is saved; over an open plan with
    // unsaved changes the user is asked first. True when the window stays.
    bool m_OnClose();
    // A pass asked for by a wake-up: runs it as its own event and repaints.
    void OnNudgeFromWorkerThread();
    // The placement of the window now, as stored under "window".
    WindowPlacement m_GetPlacement() const;

private:
    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self);
    static void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
    // The window's focus moved; to nothing when the focused control went.
    static void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer self);
    static gboolean OnFocusLost(gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);

    void m_RestorePlacement();
    uint32_t m_UnshiftedKeyval(const GdkEventKey* event) const;

    CQVRView& m_view;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_overlay = nullptr;
    GtkWidget* m_area = nullptr;
    GtkWidget* m_controls = nullptr;
    DoubleClickDetector m_doubleClick;
    WheelSteps m_wheel;
    // The modifiers each key went down with, for its release.
    KeyChords m_keyChords;
    // The pending hand-back of the keys to the plan (0: none).
    guint m_focusIdle = 0;
};

} // namespace Tarvex::gtk
