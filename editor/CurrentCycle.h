#pragma once

// One handled event of the platform (a pointer, key, timer or paint event, or
// a scheduled pass): the platform makes a cycle on the UI thread for it, and
// every action reaches the editor and the platform's services through it.
// The platform's cycle runs m_RunCycle as the last step of its constructor.
//
// Cycles are made on the UI thread only; worker threads append through an
// ActionQueueHandle instead. The editor counts its live cycles in
// m_cycleCount, and a pass refuses to run while an outer event's cycle is
// still alive (a nested event loop inside an action).

#include <cstdint>
#include <memory>
#include <string>

#include "core/CMRect.h"

class CAction;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CRoomItem;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class AlertBox;
class EditorView;
class LayerMain;
class Tracker;
struct KeyboardState;

class CurrentCycle {
public:
    explicit CurrentCycle(CQVRBaseApp_Edit& app);
    virtual ~CurrentCycle();

    CurrentCycle(const CurrentCycle&) = delete;
    CurrentCycle& operator=(const CurrentCycle&) = delete;

    virtual CQVRBaseApp_Edit& m_GetApp();

    // Shows a message box: kind 0 OK, 1 OK/Cancel, 2 Yes/No. When the user
    // answers, the platform queues the chosen button's action (none when it
    // is null), calls AlertBox::m_ReleasePending and wakes the editor.
    virtual std::unique_ptr<AlertBox> m_CreateAlertBox(const std::string& text, int32_t kind,
                                                       std::shared_ptr<CAction> firstAction,
                                                       std::shared_ptr<CAction> secondAction)
        = 0;
    // Repaints that part of the view; the all-zero rectangle means all of it.
    virtual void m_Invalidate(const CMRect& rect) = 0;
    // Repaint request for the overlay layer.
    virtual void m_InvalidateRect(const CMRect& rect) { m_Invalidate(rect); }
    // Starts a one-shot platform timer that reports the editor's timer id
    // to AppTimers::m_OnTimer once the delay has passed.
    virtual void m_StartPlatformTimer(int32_t timerId, uint32_t delayMs) = 0;
    // Closes the program.
    virtual void m_RequestQuit() = 0;
    // Opens an http or https address in the browser (the editor has checked
    // the scheme).
    virtual void m_OpenURL(const std::string& url) = 0;
    // Takes the keyboard focus from the platform's text boxes and drop-downs
    // (a click on a dialog's dimmed area or panel); nothing by default.
    virtual void m_ClearPlatformFocus() { }
    // Starts a lidar room scan on the device with the instruction text; this
    // desktop has no scanner, so nothing by default.
    virtual void m_StartLidarScan(const std::string& /*instruction*/) { }

    // One pass over the action queue.
    void m_RunCycle();

    // Paints one frame of the editor onto the surface (the platform's paint
    // handler calls it with a surface of the whole view).
    void m_DrawFrame(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer);
    // Under a tracker: paints the whole main layer when a sub-layer's
    // repaint flag is set, no picture of it is held, or the device is not
    // the desktop (the surface starts blank); true when it painted.
    bool m_DrawMainLayer(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer, LayerMain& mainLayer,
                         EditorView& overlay, Tracker& tracker);
    // The current floor in the variant the editor's state asks for.
    void m_DrawCurrentFloor(Tarvex::Drawing& drawing, LayerMain& mainLayer);
    // The ordinary floor view.
    void m_DrawFloorInEditor(Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer);

    // A key release: the key code and modifier bits (1 Shift, 2 Ctrl) go to
    // whatever has the keyboard, in a fixed order.
    void m_OnKey(int32_t keyCode, int32_t modifiers);
    // Offers the key, after a pending first key, to the item shortcuts.
    void m_CheckItemShortcuts(const KeyboardState& key);

private:
    CQVRBaseApp_Edit& m_app;
};

// Writes its name and "\r\n" to the editor's in-memory log when made, and
// "/", the name and "\r\n" when it ends.
class TraceScope {
public:
    TraceScope(CurrentCycle& cycle, std::string name);
    ~TraceScope();

    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    CQVRBaseApp_Edit& m_app;
    std::string m_name;
};

// The redraw request after a visible change: the three change flags of
// sub-layers 1 to 6 of the main layer.
void InvalidateWholeView(CQVRBaseApp_Edit& app);
// The same for a part of the view (the editor always repaints all of it).
void InvalidateViewRect(CQVRBaseApp_Edit& app, const CMRect* rect = nullptr);
// A full redraw: the whole view with every sub-layer of the main layer.
void FullRedraw(CQVRBaseApp_Edit& app);

// The general keys (undo, QuickDraw, zoom, the diagnostic overlay, redraw,
// the upload of local files); true when the key was used.
bool CheckGeneralKeys(CurrentCycle& cycle, const KeyboardState& key, int32_t keyCode);

} // namespace Tarvex::editor
