/*
 * Builds the main GTK window and passes its mouse, keyboard, size and paint signals on to the
 * view. The signal handlers are static functions that get the frame back from their user data, and
 * they send the editor's events through GuardedCall. A close request reaches m_OnClose through
 * OnDelete, which either lets GTK destroy the window or keeps it while the editor takes its own
 * way out. When the window is destroyed, OnDestroy clears the widget pointers and tells the view,
 * so code that uses one of those pointers has to test it first.
 */
#include "Platforms/Gtk/App/CMainFrame.h"

#include <exception>

#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "ui/toolbars/UIBottomToolbarCpp.h"

namespace Tarvex::gtk {

namespace {

// The casts cut towards zero, so a pointer at 12.9 lies on pixel 12.
CMPoint PixelOf(double x, double y) { return CMPoint(int32_t(x), int32_t(y)); }

// The primary monitor's size (the first monitor's when none is primary).
void ScreenSize(GtkWidget* widget, int32_t& width, int32_t& height)
{
    // These stand when there is no display or no monitor, so callers always get a usable size.
    width = 1920;
    height = 1080;
    GdkDisplay* display = widget ? gtk_widget_get_display(widget) : gdk_display_get_default();
    if (!display)
        return;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return;
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    width = geometry.width;
    height = geometry.height;
}

} // namespace

// The widgets nest as window, overlay, drawing area, with the fixed layer of controls as a second
// child of the overlay.
CMainFrame::CMainFrame(CQVRView& view, GtkApplication* application) : m_view(view)
{
    m_window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(m_window), "Tarvex");
    GdkGeometry hints{};
    hints.min_width = s_minWindowWidth;
    hints.min_height = s_minWindowHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &hints, GDK_HINT_MIN_SIZE);

    m_overlay = gtk_overlay_new();
    m_area = gtk_drawing_area_new();
    // A drawing area does not take the focus by default; without this the focus grabs below would
    // do nothing and key events would not reach it.
    gtk_widget_set_can_focus(m_area, TRUE);
    // A widget receives only the event kinds it asks for. With smooth scrolling in the mask,
    // devices that support it report fractional deltas, which OnScroll handles as a case of its
    // own.
    gtk_widget_add_events(m_area,
                          GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK
                              | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK
                              | GDK_FOCUS_CHANGE_MASK);
    gtk_container_add(GTK_CONTAINER(m_overlay), m_area);
    m_controls = gtk_fixed_new();
    gtk_overlay_add_overlay(GTK_OVERLAY(m_overlay), m_controls);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(m_overlay), m_controls, TRUE);
    gtk_container_add(GTK_CONTAINER(m_window), m_overlay);

    // The handlers keep a bare pointer to this frame, so the window must not outlive it; the
    // destructor sees to that through m_Destroy.
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_area, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(m_area, "key-release-event", G_CALLBACK(OnKeyRelease), this);
    g_signal_connect(m_area, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    // Connected to run after GTK's own handler, so the window's focus has already changed when
    // OnSetFocus looks at it.
    g_signal_connect_after(m_window, "set-focus", G_CALLBACK(OnSetFocus), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "destroy", G_CALLBACK(OnDestroy), this);

    // Done while the window is still hidden, because a default size counts only until the window
    // is first shown.
    m_RestorePlacement();
}

CMainFrame::~CMainFrame()
{
    // The idle source holds a bare pointer to this frame and must not fire after it is gone.
    // OnDestroy does the same, but it does not run again if the window went earlier.
    if (m_focusIdle != 0)
        g_source_remove(m_focusIdle);
    m_focusIdle = 0;
    m_Destroy();
}

void CMainFrame::m_Show()
{
    gtk_widget_show_all(m_window);
    gtk_widget_grab_focus(m_area);
}

// Only asks for a repaint; OnDraw runs later from the main loop, and several requests may end in
// one paint.
void CMainFrame::m_QueueDraw()
{
    if (m_area)
        gtk_widget_queue_draw(m_area);
}

void CMainFrame::m_SetCursor(const std::string& name)
{
    // The GdkWindow exists only once the widget is realised, so a cursor set before the window is
    // shown is dropped here.
    GdkWindow* window = m_area ? gtk_widget_get_window(m_area) : nullptr;
    if (!window)
        return;
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(window), name.c_str());
    // An unknown name gives a null cursor, and the area then shows its parent's cursor. GDK keeps
    // its own reference, so ours is released below.
    gdk_window_set_cursor(window, cursor);
    if (cursor)
        g_object_unref(cursor);
}

void CMainFrame::m_WarpPointer(const CMPoint& client)
{
    GdkWindow* window = m_area ? gtk_widget_get_window(m_area) : nullptr;
    if (!window)
        return;
    int originX = 0;
    int originY = 0;
    // The device is warped in root coordinates: with the area's origin at (100, 50), client point
    // (20, 30) becomes (120, 80).
    gdk_window_get_origin(window, &originX, &originY);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer)
        gdk_device_warp(pointer, gdk_window_get_screen(window), originX + int(client.m_x), originY + int(client.m_y));
}

// Destroying the widget runs OnDestroy before the call returns, which sets m_window to null. A
// second call therefore ends at the test, and the destructor may call this whether or not the
// window is still there.
void CMainFrame::m_Destroy()
{
    if (!m_window)
        return;
    GtkWidget* window = m_window;
    gtk_widget_destroy(window);
}

WindowPlacement CMainFrame::m_GetPlacement() const
{
    WindowPlacement placement;
    if (!m_window)
        return placement;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    gtk_window_get_position(GTK_WINDOW(m_window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(m_window), &width, &height);
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    ScreenSize(m_window, screenWidth, screenHeight);
    placement = {x, y, width, height};
    // The raw position and size take the same way through text and ReadPlacement as a stored
    // placement, so what is returned matches what a later start would read back. If the reader
    // rejects them, the raw values are returned.
    return ReadPlacement(FormatPlacement(placement), screenWidth, screenHeight).value_or(placement);
}

void CMainFrame::m_RestorePlacement()
{
    // The frame may be made before the settings were read, and the lookup below needs them.
    if (!m_view.m_settingsRead)
        m_view.m_ReadBaseSettings();
    const std::string saved = m_view.m_settings.m_Get("window");
    if (saved.empty())
        return;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    ScreenSize(m_window, screenWidth, screenHeight);
    const std::optional<WindowPlacement> placement = ReadPlacement(saved, screenWidth, screenHeight);
    // A text that cannot be read as a placement is ignored, and the window opens where the window
    // manager puts it.
    if (!placement)
        return;
    gtk_window_move(GTK_WINDOW(m_window), placement->x, placement->y);
    gtk_window_set_default_size(GTK_WINDOW(m_window), placement->width, placement->height);
}

// There are three ways out: false lets GTK destroy the window; true with a queued question keeps
// it until the user decides; true after m_Quit means that the window has been dealt with here.
bool CMainFrame::m_OnClose()
{
    // Saved before any question is asked, so the placement is kept even when the user then decides
    // to stay.
    m_view.m_settings.m_Set("window", FormatPlacement(m_GetPlacement()));
    m_view.m_WriteBaseSettings(m_view.m_GetSettingsAsText());
    // When the editor is already quitting, or was never ready, there is nothing to ask, and GTK
    // may destroy the window at once.
    if (m_view.m_quitting || !m_view.m_GetEvents().m_IsReady())
        return false;
    Tarvex::editor::CurrentCycleGtkApp cycle(m_view);
    CQVRData* plan = m_view.m_GetData();
    // The order matters: the floor is asked for only once the plan is known to exist and to be
    // loaded.
    const bool planOpen = plan && plan->m_loaded && plan->m_GetCurrentFloor() && !plan->m_floors.empty();
    if (planOpen) {
        // The window stays: the cancel action asks when the plan changed, and
        // only its follow-up closes the plan and quits. The plan is abandoned
        // as the bottom toolbar's Cancel abandons it: its auto-save family is
        // moved aside, so the next start does not offer it for recovery.
        m_view.m_QueueActionWithSource(std::make_shared<Tarvex::editor::ui::UIBottomToolbarCpp::ConfirmAndCancelPlan>(
                                           m_view, std::make_shared<CQVRBaseApp_Edit::CloseAndQuit>()),
                                       "CMainFrame::OnClose");
        // The action is only queued; without the wake-up it would wait for the next event before
        // the question appeared.
        m_view.m_WakeUp();
        return true;
    }
    // With no plan open the view quits directly. m_Quit destroys the window itself, so the answer
    // below keeps GTK from going on to destroy it as well.
    m_view.m_stopCycle = true;
    m_view.m_Quit();
    return true;
}

// Runs in the GTK main loop in spite of its name: CQVRView::OnIdle calls it after m_WakeUp, which
// other threads may call.
void CMainFrame::OnNudgeFromWorkerThread()
{
    m_view.m_AddToLog("CMainFrame::OnNudgeFromWorkerThread\r\n");
    m_view.m_GetEvents().m_RunScheduledPass();
    m_QueueDraw();
    m_view.m_AddToLog("/CMainFrame::OnNudgeFromWorkerThread\r\n");
}

// ---- the toolkit's events ---------------------------------------------------------------

namespace {

// The pointer must be the frame given to g_signal_connect or g_idle_add, since the cast checks
// nothing.
CMainFrame& FrameOf(gpointer self) { return *static_cast<CMainFrame*>(self); }

} // namespace

// Handles the left button only; other presses are swallowed by the TRUE, which stops further
// handling.
gboolean CMainFrame::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    // The second press of a double click is told by its time and distance;
    // the toolkit's own double-press event that follows is dropped.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1)
        return TRUE;
    // A click on the plan takes the keys back from a text box that had them.
    gtk_widget_grab_focus(frame.m_area);
    GtkSettings* settings = gtk_widget_get_settings(frame.m_area);
    gint time = 400;
    gint distance = 5;
    g_object_get(settings, "gtk-double-click-time", &time, "gtk-double-click-distance", &distance, nullptr);
    // The detector sees the press before the readiness test, so its record of time and place is
    // complete even for presses the editor does not receive.
    const bool second = frame.m_doubleClick.m_OnPress(event->time, event->x, event->y, uint32_t(time), distance);
    CQVRView& view = frame.m_view;
    if (!view.m_GetEvents().m_IsReady())
        return TRUE;
    ::GuardedCall(view, "CMainFrame::OnButtonPress", [&] {
        if (second)
            view.m_GetEvents().m_OnDoublePress(PixelOf(event->x, event->y));
        else
            view.m_GetEvents().m_OnPress(PixelOf(event->x, event->y));
    });
    return TRUE;
}

gboolean CMainFrame::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    if (event->button != 1)
        return TRUE;
    CQVRView& view = frame.m_view;
    if (!view.m_GetEvents().m_IsReady())
        return TRUE;
    ::GuardedCall(view, "CMainFrame::OnButtonRelease",
                  [&] { view.m_GetEvents().m_OnRelease(PixelOf(event->x, event->y)); });
    return TRUE;
}

gboolean CMainFrame::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    CQVRView& view = frame.m_view;
    if (!view.m_GetEvents().m_IsReady() || view.m_quitting)
        return TRUE;
    // The state mask tells whether the left button is down during the move, so a drag needs no
    // flag kept here between press and release.
    const bool held = (event->state & GDK_BUTTON1_MASK) != 0;
    ::GuardedCall(view, "CMainFrame::OnMotion",
                  [&] { view.m_GetEvents().m_OnMove(PixelOf(event->x, event->y), held); });
    return TRUE;
}

// Turns a scroll into whole wheel steps, negative for up, and sends one m_OnWheel per step: steps
// of -3 gives three calls with true, steps of 2 gives two with false.
gboolean CMainFrame::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    CQVRView& view = frame.m_view;
    int32_t steps = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP:
        steps = -1;
        break;
    case GDK_SCROLL_DOWN:
        steps = 1;
        break;
    case GDK_SCROLL_SMOOTH:
        // Smooth deltas can be fractions of a step. m_wheel answers with whole steps, and zero
        // sends nothing to the editor.
        steps = frame.m_wheel.m_Add(event->delta_y);
        break;
    // Sideways scrolling is swallowed and has no effect.
    default:
        return TRUE;
    }
    if (steps == 0 || !view.m_GetEvents().m_IsReady())
        return TRUE;
    ::GuardedCall(view, "CMainFrame::OnScroll", [&] {
        const CMPoint pixel = PixelOf(event->x, event->y);
        for (int32_t i = 0; i < std::abs(steps); ++i)
            view.m_GetEvents().m_OnWheel(pixel, steps < 0);
    });
    return TRUE;
}

uint32_t CMainFrame::m_UnshiftedKeyval(const GdkEventKey* event) const
{
    return UnshiftedKeyval(gdk_keymap_get_for_display(gtk_widget_get_display(m_area)), event->hardware_keycode,
                           event->state, event->group, event->keyval);
}

gboolean CMainFrame::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    // Recorded even before the editor is initialised, because OnKeyRelease asks m_keyChords for
    // the modifiers of this press.
    frame.m_keyChords.m_OnPress(event->hardware_keycode, event->state, event->keyval);
    CQVRView& view = frame.m_view;
    if (!view.m_initialised)
        return TRUE;
    // The press passes on modifiers only; the key itself is reported by OnKeyRelease.
    const int32_t modifiers = ModifierBitsForKey(event->state, event->keyval, true);
    ::GuardedCall(view, "CMainFrame::OnKeyPress", [&] { view.m_GetEvents().m_OnKeyDown(modifiers); });
    return TRUE;
}

gboolean CMainFrame::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    CQVRView& view = frame.m_view;
    const int32_t keyCode = DesktopKeyCodeForKeyval(frame.m_UnshiftedKeyval(event));
    // The shortcut is read here, at the release: the modifiers the key went
    // down with count as well as those still held.
    const int32_t modifiers = frame.m_keyChords.m_OnRelease(event->hardware_keycode, event->state, event->keyval);
    ::GuardedCall(view, "CMainFrame::OnKeyRelease", [&] { view.m_GetEvents().m_OnKeyUp(keyCode, modifiers); });
    return TRUE;
}

void CMainFrame::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    CQVRView& view = frame.m_view;
    // The new size must be in the view before m_OnSize runs. The first allocation can come during
    // m_Show, before m_InitialiseForGtk has given the view its frame.
    view.m_SetClientSize(allocation->width, allocation->height);
    ::GuardedCall(view, "CMainFrame::OnSizeAllocate", [&] { view.m_GetEvents().m_OnSize(); });
}

gboolean CMainFrame::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self)
{
    CQVRView& view = FrameOf(self).m_view;
    // Width and height are in GTK's logical pixels; the scale factor is passed beside them so that
    // the view can render at the screen's real resolution.
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    const int scale = gtk_widget_get_scale_factor(widget);
    ::GuardedCall(view, "CQVRView::OnDraw", [&] { view.m_Draw(cr, width, height, scale); });
    return TRUE;
}

gboolean CMainFrame::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    // Keys pressed while the plan did not have the keys went elsewhere.
    frame.m_keyChords.m_Forget();
    frame.m_view.m_AddToLog("This app has received the focus\r\n");
    // FALSE lets GTK's own focus handling run as well.
    return FALSE;
}

void CMainFrame::OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer self)
{
    // A text box that had the keys was hidden or destroyed (its dialog
    // closed or covered): GTK leaves the window without a focus, and keys
    // would reach nothing until the plan is clicked. The plan takes them
    // back once the toolkit has finished moving the focus.
    CMainFrame& frame = FrameOf(self);
    // Nothing is queued when another widget took the focus, when a hand-back is already pending or
    // when the window is going.
    if (widget || frame.m_focusIdle != 0 || !frame.m_window || gtk_widget_in_destruction(frame.m_window))
        return;
    frame.m_focusIdle = g_idle_add(OnFocusLost, self);
}

gboolean CMainFrame::OnFocusLost(gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    // Cleared first, since this source ends with the return below; a stale id would later be
    // passed to g_source_remove.
    frame.m_focusIdle = 0;
    // Tested again because a new control may have taken the focus, or the window may have gone,
    // between the queueing and this call.
    if (frame.m_window && frame.m_area && !gtk_widget_in_destruction(frame.m_window)
        && !gtk_window_get_focus(GTK_WINDOW(frame.m_window)))
        gtk_widget_grab_focus(frame.m_area);
    return G_SOURCE_REMOVE;
}

gboolean CMainFrame::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    // If m_OnClose throws, this stays false and GTK destroys the window.
    bool keep = false;
    ::GuardedCall(frame.m_view, "CMainFrame::OnClose", [&] { keep = frame.m_OnClose(); });
    return keep ? TRUE : FALSE;
}

// Reached both from m_Destroy and from GTK's own close. The child widgets go with the window, so
// their pointers are cleared together with it, before the view is told.
void CMainFrame::OnDestroy(GtkWidget*, gpointer self)
{
    CMainFrame& frame = FrameOf(self);
    if (frame.m_focusIdle != 0)
        g_source_remove(frame.m_focusIdle);
    frame.m_focusIdle = 0;
    frame.m_window = nullptr;
    frame.m_overlay = nullptr;
    frame.m_area = nullptr;
    frame.m_controls = nullptr;
    frame.m_view.m_OnWindowGone();
}

} // namespace Tarvex::gtk
