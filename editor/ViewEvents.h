#pragma once

// How the view hands the window's events to the editor, the same on every
// platform: each event makes a cycle (whose construction runs a pass), calls
// the editor's handler, turns changed layers into repaint requests and ends
// with the event's pass and undo snapshot. The platform decodes its own
// events (pixels in the client area, modifier bits 1 Shift and 2 Ctrl) and
// makes its own cycles; everything after that lives here once.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/CMPoint.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;

class ViewEvents {
public:
    // Makes the platform's cycle for one event; making it runs the pass
    // unless told not to.
    using CycleMaker = std::function<std::unique_ptr<CurrentCycle>(bool runPass)>;

    ViewEvents(CQVRBaseApp_Edit& app, CycleMaker makeCycle);

    ViewEvents(const ViewEvents&) = delete;
    ViewEvents& operator=(const ViewEvents&) = delete;

    // The editor takes events: it has a window and has been set up.
    bool m_IsReady() const;

    // One event: a cycle, the handler, the repaint requests, the event's end.
    void m_RunEvent(const std::function<void(CurrentCycle&)>& handler = {});
    // A pass asked for by a wake-up, as its own event.
    void m_RunScheduledPass();

    void m_OnPress(const CMPoint& pixel);
    // The second press of a double click: the press is ended at once, and
    // the release that follows handles the double click.
    void m_OnDoublePress(const CMPoint& pixel);
    void m_OnRelease(const CMPoint& pixel);
    // A move with or without the left button held. An exact repeat of the
    // previous move is dropped, as are touch drags under 10 pixels and, in
    // touch mode, moves without the button.
    void m_OnMove(const CMPoint& pixel, bool leftHeld);
    // A wheel step about the pixel: zoom in by 1.2 or out by 0.8.
    void m_OnWheel(const CMPoint& pixel, bool zoomIn);
    // A key went down: the modifier bits are kept; while an item is being
    // added or a drawing tool runs, the hover is worked out again with them.
    // A repeated Shift with unchanged modifiers does nothing.
    void m_OnKeyDown(int32_t modifiers);
    // A key release, handed to whatever has the keyboard.
    void m_OnKeyUp(int32_t keyCode, int32_t modifiers);
    // The client area has a new size (the platform reports it through the
    // editor's client rectangle): the extent is set again; repaint requests
    // follow from the second size on.
    void m_OnSize();
    // After a frame was painted: the click list is rebuilt when a layer
    // marked it stale, and the marks are cleared.
    void m_AfterPaint();

private:
    CQVRBaseApp_Edit& m_app;
    CycleMaker m_makeCycle;
    bool m_hadMove = false;
    bool m_lastMoveHeld = false;
    CMPoint m_lastMovePoint;
    bool m_sizeSeen = false;
};

} // namespace Tarvex::editor
