/*
 * Turns the window's presses, moves, wheel steps, keys and new sizes into calls on the editor.
 * Pointer events and the key-down hover go through m_RunEvent, which makes a cycle, runs the
 * handler, asks for repaints and ends the cycle, in that order. The key-up, size and
 * scheduled-pass methods make their own cycle with fewer steps, and m_AfterPaint needs none. Press
 * state lives in the editor's m_pointerEvents, so press, move and release must arrive in their
 * real order; the last move and the first size are remembered here.
 */
#include "editor/ViewEvents.h"

#include <cstdlib>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/KeyboardState.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

ViewEvents::ViewEvents(CQVRBaseApp_Edit& app, CycleMaker makeCycle) : m_app(app), m_makeCycle(std::move(makeCycle)) { }

bool ViewEvents::m_IsReady() const { return m_app.m_HasWindow() && m_app.m_initialised; }

void ViewEvents::m_RunEvent(const std::function<void(CurrentCycle&)>& handler)
{
    std::unique_ptr<CurrentCycle> cycle = m_makeCycle(true);
    // An empty handler is allowed: the cycle, the repaint requests and the event's end still run.
    if (handler)
        handler(*cycle);
    m_app.m_InvalidateDirtyLayers(*cycle);
    m_app.m_FinishCycleAndSaveUndo(*cycle);
}

void ViewEvents::m_RunScheduledPass()
{
    std::unique_ptr<CurrentCycle> cycle = m_makeCycle(true);
    m_app.m_FinishCycleAndSaveUndo(*cycle);
}

void ViewEvents::m_OnPress(const CMPoint& pixel)
{
    m_RunEvent([&](CurrentCycle& cycle) {
        // Clears a flag left by an earlier double press, so that this press's release is not taken
        // for a double click.
        m_app.m_pointerEvents.m_doubleClick = false;
        m_app.m_pointerEvents.m_OnPointerDown(cycle, pixel);
    });
}

void ViewEvents::m_OnDoublePress(const CMPoint& pixel)
{
    m_RunEvent([&](CurrentCycle& cycle) {
        PointerEvents& pointer = m_app.m_pointerEvents;
        pointer.m_doubleClick = true;
        pointer.m_OnPointerDown(cycle, pixel);
        // The release that follows finds the flag and handles the double click.
        pointer.m_pressState = PointerEvents::s_idle;
        // With the state idle, m_OnMove does not take a move without the button for a missed
        // release.
        pointer.m_movedSincePress = false;
    });
}

void ViewEvents::m_OnRelease(const CMPoint& pixel)
{
    m_RunEvent([&](CurrentCycle& cycle) { m_app.m_pointerEvents.m_OnPointerUp(cycle, pixel); });
}

void ViewEvents::m_OnMove(const CMPoint& pixel, bool leftHeld)
{
    // m_hadMove lets the very first move through even if it equals the default point. The button
    // is compared too, so pressing or letting go at the same pixel still counts.
    if (m_hadMove && m_lastMoveHeld == leftHeld && m_lastMovePoint == pixel)
        return;
    m_hadMove = true;
    m_lastMoveHeld = leftHeld;
    m_lastMovePoint = pixel;
    PointerEvents& pointer = m_app.m_pointerEvents;
    const bool touch = m_app.m_HasModeFlag();
    if (leftHeld) {
        if (pixel == pointer.m_currentPixel)
            return;
        if (touch && !pointer.m_touchDragStarted) {
            const int64_t dx = std::abs(int64_t(pixel.m_x) - pointer.m_currentPixel.m_x);
            const int64_t dy = std::abs(int64_t(pixel.m_y) - pointer.m_currentPixel.m_y);
            // Both distances must be under 10: (9, 9) is dropped, (10, 0) starts the drag. Once
            // the drag has started, small moves pass too.
            if (dx < 10 && dy < 10)
                return;
            pointer.m_touchDragStarted = true;
        }
        m_RunEvent([&](CurrentCycle& cycle) { pointer.m_OnPointerMove(pixel, true, cycle); });
        return;
    }
    if (pointer.m_pressState == PointerEvents::s_dragging) {
        // The release was missed.
        m_RunEvent([&](CurrentCycle& cycle) { pointer.m_OnPointerUp(cycle, pixel); });
        return;
    }
    if (!touch)
        m_RunEvent([&](CurrentCycle& cycle) { pointer.m_OnPointerMove(pixel, false, cycle); });
}

void ViewEvents::m_OnWheel(const CMPoint& pixel, bool zoomIn)
{
    m_RunEvent([&](CurrentCycle&) {
        CQVRData* plan = m_app.m_GetData();
        const double zoom = plan ? plan->m_mapping.m_zoomFactor : 1.0;
        // The steps are not inverses: from 1.0, one step in and one out gives 1.2 * 0.8 = 0.96.
        m_app.m_pointerEvents.m_OnZoom(m_app, zoomIn ? zoom * 1.2 : zoom * 0.8, pixel);
    });
}

void ViewEvents::m_OnKeyDown(int32_t modifiers)
{
    const int32_t before = m_app.m_state->m_keyModifiers;
    // Stored before any of the returns below, so the kept modifiers are current even when no event
    // is run.
    m_app.m_state->m_keyModifiers = modifiers & 3;
    if (modifiers == KeyboardState::s_shift && before == m_app.m_state->m_keyModifiers)
        return;
    if (m_app.m_HasModeFlag())
        return;
    if (!m_app.m_GetCatalogueServices().m_IsAddingItem(m_app) && !m_app.m_IsQuickDrawRunning()
        && !m_app.m_IsRoomCreatorRunning())
        return;
    m_RunEvent([&](CurrentCycle& cycle) {
        PointerEvents& pointer = m_app.m_pointerEvents;
        const CMPoint real = pointer.m_currentPixel;
        // Starts one pixel off, say at (199, 99) for a pointer at (200, 100), so that the call
        // below is a real change of position although the pointer stands still.
        pointer.m_currentPixel = real - CMPoint(1, 1);
        pointer.m_OnPointerMove(real, pointer.m_buttonDown, cycle);
    });
}

void ViewEvents::m_OnKeyUp(int32_t keyCode, int32_t modifiers)
{
    // The key handler ends the event itself, and runs no pass for a key
    // nothing used while no plan is open.
    std::unique_ptr<CurrentCycle> cycle = m_makeCycle(false);
    cycle->m_OnKey(keyCode, modifiers);
}

void ViewEvents::m_OnSize()
{
    if (!m_app.m_initialised)
        return;
    std::unique_ptr<CurrentCycle> cycle = m_makeCycle(true);
    m_app.m_OnSetExtent();
    if (m_sizeSeen)
        m_app.m_InvalidateDirtyLayers(*cycle);
    m_sizeSeen = true;
}

void ViewEvents::m_AfterPaint()
{
    EditorLayers& layers = *m_app.m_layers;
    if (!layers.m_main.m_IsChanged3() && !layers.m_overlay.m_IsChanged3())
        return;
    m_app.m_GetClickList().m_Rebuild(m_app);
    // Cleared after the rebuild: if that throws, the marks stay for the next paint.
    layers.m_main.m_ClearChanged3();
    layers.m_overlay.m_ClearChanged3();
}

} // namespace Tarvex::editor
