#pragma once

// The editor's single pointer handler: it turns the view's presses, double
// presses, releases, moves and wheel turns into what pointing does. It finds
// the target under the pointer, tells it about the press and the click,
// hands drags to the active tracker, pans and zooms the view, keeps the
// hover highlight and the tooltip, opens and closes the item menu and passes
// pointer input to the room tools and the item adder while they run.
//
// All points given to it are pixels of the view's client area; it converts
// them to plan units with the plan's live mapping. Each handler ends with a
// pass of the cycle unless said otherwise.

#include <cstdint>

#include "core/CMPoint.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class ClickItem;
class CurrentCycle;

// The cursor kinds pointer handling and hover set.
constexpr int32_t s_cursorArrow = 0;
constexpr int32_t s_cursorHand = 12;

// The last two pointer positions with their ticks (milliseconds).
struct PointerSpeedSamples {
    CMPoint m_olderPoint;
    uint32_t m_olderTick = 0;
    CMPoint m_newerPoint;
    uint32_t m_newerTick = 0;

    void m_Add(const CMPoint& point, uint32_t tick);
};

// Pixels per millisecond between the two samples; 0 when they share a tick.
double GetPointerSpeed(const PointerSpeedSamples& samples);

class PointerEvents {
public:
    // Press states.
    static constexpr int32_t s_idle = 0;
    static constexpr int32_t s_pressed = 2;
    static constexpr int32_t s_dragging = 3;
    // Two presses at most this far apart (milliseconds) make a double click.
    static constexpr uint32_t s_doubleClickMs = 500;
    // Below this speed (pixels per millisecond) a button-less move hovers.
    static constexpr double s_hoverSpeed = 0.1;

    explicit PointerEvents(CQVRBaseApp_Edit& editor) : m_editor(editor) { }
    virtual ~PointerEvents() = default;

    PointerEvents(const PointerEvents&) = delete;
    PointerEvents& operator=(const PointerEvents&) = delete;

    void m_OnPointerDown(CurrentCycle& cycle, const CMPoint& pixel);
    void m_OnPointerUp(CurrentCycle& cycle, const CMPoint& pixel);
    void m_OnPointerMove(const CMPoint& pixel, bool pressed, CurrentCycle& cycle);
    // Clicks the target under the pixel; false when there is none.
    bool m_ClickAt(CurrentCycle& cycle, const CMPoint& pixel);

    // ---- hover and zoom ---------------------------------------------------
    // The hover gate: a slow pointer, or something active.
    bool m_ShouldHover(CQVRBaseApp_Edit& editor) const;
    void m_OnMMHover(const CMPoint& pixel, const CMPoint& plan, CurrentCycle& cycle);
    // True when a target lies under the pixel.
    bool m_UpdateHover(CurrentCycle& cycle, const CMPoint& pixel);
    void m_HoverOnTarget(const ClickItem& target, const CMPoint& pixel);
    // Zooms the view about the pixel to the zoom factor, within 15 to 500
    // pixels per 1000 plan units. Runs no pass; the caller does. Ignored
    // while a drag is active.
    void m_OnZoom(CQVRBaseApp_Edit& editor, double zoomFactor, const CMPoint& pixel);

    bool m_touchDragStarted = false;
    CMPoint m_pressPlanPoint;
    bool m_movedSincePress = false;
    bool m_buttonDown = false;
    int32_t m_pressState = s_idle;
    CMPoint m_pressPixel;
    CMPoint m_currentPixel;
    bool m_doubleClick = false;
    PointerSpeedSamples m_speedSamples;

private:
    void m_OnDrag(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan);
    void m_PanFromRoomPress(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan);
    void m_OnRoomCreatorMove(CurrentCycle& cycle, const CMPoint& pixel, bool pressed, uint32_t tick);
    CMPoint m_ToPlan(const CMPoint& pixel) const;

    CQVRBaseApp_Edit& m_editor;
};

} // namespace Tarvex::editor
