/*
 * Turns presses, moves and releases of the pointer into clicks, drags, pans and compass turns. A
 * press stores its pixel and plan point, tells the target under it, and may arm a pan; moves then
 * go to whichever activity holds the pointer, and the release finishes that activity or clicks the
 * target under it. AppState carries what must outlast one event: the tracker, the room hit and the
 * pan's start values. The editor methods at the end do the panning, double click and compass work
 * for these handlers. Because the branches test that shared state in order, moving one changes who
 * receives the input.
 */
#include "editor/PointerEvents.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "core/Angles.h"
#include "core/CQVRObject.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/RoomHitByUser.h"
#include "editor/RoomToolServices.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

namespace {

// The description dialogs take presses themselves.
bool IsDescriptionDialog(const InputDialog& dialog)
{
    // The exact name decides, so a dialog renamed elsewhere would lose its direct presses and go
    // through the ordinary target handling.
    const std::string name = dialog.m_GetName();
    return name == "UIDlgDescriptionLandscape" || name == "UIDlgDescriptionPortrait";
}

// The toolbar and hint are updated second, so that they are worked out with the menu already
// closed.
void CloseItemMenuAndUpdate(CQVRBaseApp_Edit& editor)
{
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
}

} // namespace

// The newer sample must move to the older place before it is overwritten; in the other order both
// would be equal and the speed would read 0.
void PointerSpeedSamples::m_Add(const CMPoint& point, uint32_t tick)
{
    m_olderPoint = m_newerPoint;
    m_olderTick = m_newerTick;
    m_newerPoint = point;
    m_newerTick = tick;
}

// From (100, 100) at tick 1000 to (103, 104) at tick 1010 the distance is 5 pixels over 10 ms,
// which gives 0.5.
double GetPointerSpeed(const PointerSpeedSamples& samples)
{
    // Unsigned subtraction survives the wrap of the tick counter: from 4294967290 to 5 it still
    // gives 11.
    const uint32_t dt = samples.m_newerTick - samples.m_olderTick;
    if (dt == 0)
        return 0.0;
    // Widened to 64 bits first, so coordinates far apart cannot overflow the difference.
    const double dx = static_cast<double>(int64_t(samples.m_newerPoint.m_x) - samples.m_olderPoint.m_x);
    const double dy = static_cast<double>(int64_t(samples.m_newerPoint.m_y) - samples.m_olderPoint.m_y);
    return std::sqrt(dx * dx + dy * dy) / static_cast<double>(dt);
}

// Without a plan there is no mapping and the pixel comes back unchanged, so the result is in plan
// units only while a plan is loaded.
CMPoint PointerEvents::m_ToPlan(const CMPoint& pixel) const
{
    CQVRData* plan = m_editor.m_GetData();
    return plan ? plan->m_mapping.m_ScreenToPlan(pixel) : pixel;
}

// ---- press -----------------------------------------------------------------------------

void PointerEvents::m_OnPointerDown(CurrentCycle& cycle, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = m_editor;
    AppState& state = *editor.m_state;
    CQVRData* plan = editor.m_GetData();

    m_touchDragStarted = false;
    // A press whose release the view missed is finished first.
    if (m_pressState != s_idle && !editor.m_HasModeFlag())
        m_OnPointerUp(cycle, m_currentPixel);

    m_pressPixel = pixel;
    m_currentPixel = pixel;
    m_pressState = s_pressed;
    m_buttonDown = true;
    // Nothing has moved since this press: the moves that brought the pointer
    // here do not make the plan count as being dragged (which would disable
    // undo, say, under the pointer while its button is pressed).
    m_movedSincePress = false;
    state.m_toolTipObject.reset();
    // Dropped before any target runs, so a room hit that a later drag or release finds was set
    // after this point.
    state.m_roomHit.reset();
    const CMPoint planPoint = m_ToPlan(pixel);
    // Kept in plan units for m_PanFromRoomPress, which compares it with the drag's point and maps
    // it back to the screen.
    m_pressPlanPoint = planPoint;

    CClickList& list = editor.m_GetClickList();
    std::shared_ptr<ClickItem> hit;
    if (plan)
        hit = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), plan->m_mapping, pixel);
    // Fine tuning of a wall survives only a press on a target of kind 1; a press on empty plan or
    // on another kind ends it.
    if (editor.m_HasFeatureWord("fineTunePlusMinus") && !state.m_fineTuneWall.expired()
        && (!hit || hit->m_GetKind() != 1)) {
        state.m_fineTuneWall.reset();
        state.m_fineTune.reset();
    }

    // This way out runs no cycle here, and neither the click targets nor the tracker see the
    // press.
    if (InputDialog* top = editor.m_GetTopDialog(); top && IsDescriptionDialog(*top)) {
        top->m_OnPointerDown(editor, pixel);
        return;
    }

    // While an item is being added, a press on a target with a shared object still takes the
    // ordinary path; one on empty plan or on another target places the item.
    if (editor.m_GetCatalogueServices().m_IsAddingItem(editor) && (!hit || !hit->m_GetSharedObject())) {
        // Cleared so that the release of this placing press is not tried as a double click.
        m_doubleClick = false;
        if (editor.m_GetCatalogueServices().m_PlaceAtPress(editor, pixel, planPoint))
            editor.m_GetCatalogueServices().m_ClearAdderPress(editor);
        cycle.m_RunCycle();
        return;
    }

    // Only a press beside all targets turns the compass, which leaves the toolbars usable during
    // compass editing.
    if (state.m_editingCompass && !hit) {
        editor.m_SetCompassFromPoint(planPoint);
        cycle.m_RunCycle();
        return;
    }

    if (std::shared_ptr<Tracker> tracker = state.m_tracker) {
        // Held while it runs: the tracker may replace or drop itself.
        tracker->m_OnTrackerStart(editor, planPoint);
    }
    // The hit was found before the tracker started; if the list is empty now, the hit no longer
    // belongs to it.
    if (list.m_IsEmpty())
        hit.reset();
    // A press on a disabled target leaves open sub-toolbars as they are.
    if (!hit || hit->m_IsEnabled()) {
        editor.m_GetUiServices().m_CloseSubToolbars(editor);
        FullRedraw(editor);
    }

    InputItemMenu* menu = editor.m_GetItemMenuServices().m_GetItemMenu(editor);
    if (hit && plan) {
        // The target may close the menu itself; keep it alive meanwhile.
        std::shared_ptr<ClickItem> target = hit;
        // Asked before the press is delivered, because the target may close the menu; after that
        // the pointer is only tested for null and must not be dereferenced.
        const bool keepsMenu = menu && menu->m_KeepsMenuOpen(*target);
        target->m_OnMouseDown(cycle, plan->m_mapping, pixel);
        if (menu && !keepsMenu) {
            CloseItemMenuAndUpdate(editor);
            // Closing the menu emptied the click list, and the release looks
            // for its target there: the list is filled again at once, as the
            // next drawing would, since the release may come before it (a
            // dialog's first click over the menu it was opened from). A drag
            // the press began keeps its own targets.
            if (!state.m_tracker)
                list.m_Rebuild(editor, editor.m_drawData.get());
        }
    } else if (menu) {
        // A press beside an open menu only closes it.
        CloseItemMenuAndUpdate(editor);
    } else if (editor.m_IsQuickDrawRunning()) {
        editor.m_GetRoomToolServices().m_QuickDrawPress(editor, planPoint);
    } else if (!editor.m_IsDialogOpen() && plan && plan->m_documentOpen != 0 && !plan->m_floors.empty()) {
        // Arming alone does not make a pan: until m_PanTo sets m_panMoved, the release still
        // counts as a click. The origin and pointer saved here are the fixed base for the moves
        // that follow.
        state.m_panArmed = true;
        state.m_panStartOrigin = plan->m_mapping.m_deviceOrigin;
        state.m_panStartPointer = pixel;
        state.m_viewPositioned = true;
    }
    cycle.m_RunCycle();
}

// ---- moves ---------------------------------------------------------------------------------

void PointerEvents::m_OnPointerMove(const CMPoint& pixel, bool pressed, CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = m_editor;
    // With the mode flag set, a move without the button leaves all state untouched, the speed
    // samples included.
    if (editor.m_HasModeFlag() && !pressed)
        return;
    AppState& state = *editor.m_state;
    CQVRData* plan = editor.m_GetData();

    state.m_toolTipObject.reset();
    m_buttonDown = pressed;
    const CMPoint planPoint = m_ToPlan(pixel);
    m_movedSincePress = true;
    const uint32_t tick = editor.m_GetTickCount();
    // Sampled before the branches, so that the speed read further down covers this move.
    m_speedSamples.m_Add(pixel, tick);

    // The order sets the priority: a held adder press wins over a pan, a pan over the room tools,
    // and those over ordinary drags and hover.
    if (editor.m_GetCatalogueServices().m_HasAdderPress(editor)) {
        m_currentPixel = pixel;
        editor.m_GetCatalogueServices().m_AdderPointerMove(cycle, pixel, planPoint);
    } else if (state.m_panArmed) {
        if (plan) {
            // Measured from the start of the pan rather than from the last move, so rounding
            // cannot add up and an axis that was held back catches up with the pointer. With start
            // origin (200, 150) and press at (300, 300), a pointer at (340, 290) gives (240, 140).
            const CMPoint origin = state.m_panStartOrigin + (pixel - state.m_panStartPointer);
            if (origin != plan->m_mapping.m_deviceOrigin)
                editor.m_PanTo(plan->m_mapping, origin);
        }
    } else if (editor.m_IsRoomCreatorRunning()) {
        m_OnRoomCreatorMove(cycle, pixel, pressed, tick);
    } else if (editor.m_IsQuickDrawRunning()) {
        m_currentPixel = pixel;
        // The hover is updated even under an open dialog; only the drawing itself waits until the
        // dialog is gone.
        m_UpdateHover(cycle, pixel);
        if (!editor.m_IsDialogOpen()) {
            if (pressed) {
                editor.m_GetRoomToolServices().m_QuickDrawDrag(editor, planPoint);
                FullRedraw(editor);
            } else {
                editor.m_GetRoomToolServices().m_QuickDrawHover(editor, planPoint);
            }
        }
    } else if (pressed) {
        m_OnDrag(cycle, pixel, planPoint);
    } else if (m_ShouldHover(editor)) {
        m_OnMMHover(pixel, planPoint, cycle);
    } else if (editor.m_GetUiServices().m_CheckSubToolbarHover(editor, pixel)) {
        // A fast move skips the hover test, but a sub-toolbar the pointer has
        // left still closes: one opened under a pointer that has not moved
        // (a toolbar coming back under it) leaves no hovered target behind
        // to let the next move through.
        FullRedraw(editor);
    }
    cycle.m_RunCycle();
}

// The first taker gets the drag: the tracker, then a pressed room, then the top dialog, then the
// compass. A tracker without a plan swallows the move rather than passing it on.
void PointerEvents::m_OnDrag(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan)
{
    CQVRBaseApp_Edit& editor = m_editor;
    AppState& state = *editor.m_state;
    m_pressState = s_dragging;
    m_currentPixel = pixel;
    (void)cycle;
    if (state.m_tracker) {
        if (CQVRData* data = editor.m_GetData()) {
            // Held while it runs: the tracker may replace itself.
            std::shared_ptr<Tracker> tracker = state.m_tracker;
            tracker->m_OnTrackerMouseMove(editor, data->m_mapping, plan);
        }
    } else if (state.m_roomHit) {
        m_PanFromRoomPress(editor, pixel, plan);
    } else if (InputDialog* top = editor.m_GetTopDialog()) {
        top->m_OnPointerDrag(editor, pixel);
        FullRedraw(editor);
    } else if (state.m_editingCompass) {
        editor.m_SetCompassFromPoint(plan);
    }
}

// Turns a press on a room into a pan once the pointer leaves the pressed plan point; a drag that
// stays on that point keeps the room hit, so its release still reaches the room.
void PointerEvents::m_PanFromRoomPress(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan)
{
    if (plan == m_pressPlanPoint)
        return;
    CQVRData* data = editor.m_GetData();
    if (!data)
        return;
    AppState& state = *editor.m_state;
    CQVRMapping& mapping = data->m_mapping;
    // With the room hit gone and the pan armed, later moves go to m_PanTo and the release no
    // longer reaches m_OnRoomTrackerUp.
    state.m_roomHit.reset();
    state.m_panArmed = true;
    state.m_panMoved = false;
    state.m_panStartOrigin = mapping.m_deviceOrigin;
    // Rebuilt from the plan point with the current mapping, so the plan point that was grabbed is
    // the one that follows the pointer.
    state.m_panStartPointer = mapping.m_PlanToScreen(m_pressPlanPoint);
    state.m_viewPositioned = true;
    if (!state.m_3dFlooringOpen)
        editor.m_RefreshPlan();
    CloseItemMenuAndUpdate(editor);
    // Same sum as in m_OnPointerMove: origin 200, start pointer 300 and pixel 306 give 206 on that
    // axis.
    mapping.m_deviceOrigin = state.m_panStartOrigin - state.m_panStartPointer + pixel;
    FullRedraw(editor);
}

// A pressed move feeds the creator a point with speed and tick; a move without the button redraws
// only if the creator asks for it.
void PointerEvents::m_OnRoomCreatorMove(CurrentCycle& cycle, const CMPoint& pixel, bool pressed, uint32_t tick)
{
    CQVRBaseApp_Edit& editor = m_editor;
    m_currentPixel = pixel;
    m_UpdateHover(cycle, pixel);
    if (editor.m_IsDialogOpen())
        return;
    const CMPoint plan = m_ToPlan(pixel);
    if (pressed) {
        editor.m_GetRoomToolServices().m_OnRoomCreatorPointer(editor, plan, GetPointerSpeed(m_speedSamples), tick);
        FullRedraw(editor);
    } else if (editor.m_GetRoomToolServices().m_RoomCreatorWantsHoverRedraw(editor, plan)) {
        FullRedraw(editor);
    }
}

// ---- release -------------------------------------------------------------------------------

void PointerEvents::m_OnPointerUp(CurrentCycle& cycle, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = m_editor;
    AppState& state = *editor.m_state;
    InputServices& services = editor.m_GetInputServices();
    CQVRData* plan = editor.m_GetData();
    const uint32_t tick = editor.m_GetTickCount();

    m_touchDragStarted = false;
    m_currentPixel = pixel;
    // Read before the flags are cleared below; a pan that was armed but not marked as moved is
    // handled as a click.
    const bool wasPan = state.m_panArmed && state.m_panMoved;
    state.m_panArmed = false;
    state.m_panMoved = false;
    m_buttonDown = false;
    state.m_pendingShortcutKey.reset();
    const CMPoint planPoint = m_ToPlan(pixel);

    if (wasPan) {
        editor.m_SetCursorKind(s_cursorArrow);
    } else if (editor.m_IsRoomCreatorRunning()) {
        std::shared_ptr<ClickItem> hit;
        if (plan)
            hit = editor.m_GetClickList().m_FindItemAt(editor, editor.m_GetTextMeasurer(), plan->m_mapping, pixel);
        // A release on a dialog, or on a target that does not keep the number pad, is not passed
        // on as a drawing point.
        if (editor.m_IsDialogOpen() || (hit && !hit->m_KeepsNumberPad())) {
            editor.m_SetCursorKind(s_cursorArrow);
        } else {
            editor.m_GetRoomToolServices().m_OnRoomCreatorPointer(editor, planPoint, GetPointerSpeed(m_speedSamples), tick);
            FullRedraw(editor);
        }
    }

    bool finished = false;
    // The flag is tested first because m_OnDoubleClick also forgets the last click when it finds
    // nothing to do.
    if (m_doubleClick && editor.m_OnDoubleClick(pixel, tick)) {
        m_pressState = s_idle;
        m_movedSincePress = false;
        finished = true;
    }
    if (!finished) {
        m_pressState = s_idle;
        m_movedSincePress = false;
        // A finished pan uses up the release, so whatever lies under the pointer is not clicked.
        if (wasPan) {
            m_pressPlanPoint = CMPoint();
            finished = true;
        }
    }
    if (!finished) {
        if (state.m_tracker) {
            std::shared_ptr<Tracker> tracker = state.m_tracker;
            if (plan)
                tracker->OnTrackerMouseUp(cycle, plan->m_mapping, planPoint);
            // A release always ends the drag, whatever the tracker did.
            editor.m_ClearTracker();
        } else if (state.m_roomHit) {
            std::shared_ptr<RoomHitByUser> press = state.m_roomHit;
            // The room is held weakly and may have been deleted since the press; then the press is
            // dropped without effect.
            if (std::shared_ptr<CRoom> room = press->m_room.lock())
                press->m_OnRoomTrackerUp(editor, room, m_pressPixel, pixel);
            state.m_roomHit.reset();
        } else if (m_ClickAt(cycle, pixel)) {
        } else if (editor.m_IsRoomCreatorRunning()) {
            // Without a plan m_ToPlan left the point in pixels, so it already serves as the screen
            // point.
            const CMPoint back = plan ? plan->m_mapping.m_PlanToScreen(planPoint) : planPoint;
            editor.m_GetRoomToolServices().m_OnRoomCreatorEmptyClick(editor, planPoint, back);
        } else if (editor.m_IsQuickDrawRunning()) {
            editor.m_GetRoomToolServices().m_QuickDrawRelease(editor, planPoint);
        } else if (editor.m_IsNumberPadOpen()) {
            // A release on the empty plan closes the number pad.
            editor.m_GetUiServices().m_OnNumberPadClosed(editor);
            editor.m_DeleteNumberPad();
            editor.m_UpdateToolbarAndHint();
            if (plan)
                if (std::shared_ptr<CRoom> room = plan->m_GetCurrentRoom())
                    editor.m_InitHypers(room);
        } else if (editor.m_HasModeFlag()) {
            editor.m_GetUiServices().m_CloseSubToolbars(editor);
        }
        m_pressPlanPoint = CMPoint();
        // Runs after the tracker or click has done its work, so walls changed by this very release
        // are included; a pan or a handled double click skips it.
        if (plan && plan->m_wallsChanged != 0)
            services.m_CheckChangedWalls(editor);
        if (!state.m_undoLabel.empty())
            editor.m_pendingUndoLabel = state.m_undoLabel;
    }

    m_doubleClick = false;
    state.m_menuAutoRoom.reset();
    FullRedraw(editor);
    cycle.m_RunCycle();
}

// Searches the list again instead of reusing the hit of the press, since the press may have
// rebuilt the list. The release uses the result to end its chain of cases: true means the click
// was delivered and nothing further may act on it. The adder press is cleared even when no target
// is found.
bool PointerEvents::m_ClickAt(CurrentCycle& cycle, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = m_editor;
    editor.m_GetCatalogueServices().m_ClearAdderPress(editor);
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return false;
    std::shared_ptr<ClickItem> hit
        = editor.m_GetClickList().m_FindItemAt(editor, editor.m_GetTextMeasurer(), plan->m_mapping, pixel);
    if (!hit)
        return false;
    hit->m_OnClick(cycle, plan->m_mapping, pixel);
    return true;
}

} // namespace Tarvex::editor

// ---- the editor's pointer operations ---------------------------------------------------------

using Tarvex::editor::FullRedraw;

void CQVRBaseApp_Edit::m_PanTo(CQVRMapping& mapping, const CMPoint& origin)
{
    Tarvex::editor::AppState& state = *m_state;
    const CMPoint old = mapping.m_deviceOrigin;
    // A change of 5 pixels on one axis sets the flag and a change of 4 does not. Once set it stays
    // for the rest of the pan.
    if (std::abs(int64_t(origin.m_x) - old.m_x) > 4 || std::abs(int64_t(origin.m_y) - old.m_y) > 4)
        state.m_panMoved = true;
    // Applied before the check, because the mapping must already hold the new origin to tell where
    // the floor would land.
    mapping.m_deviceOrigin = origin;

    CMRect extent;
    if (m_data)
        if (std::shared_ptr<CFloor> floor = m_data->m_GetCurrentFloor())
            extent = m_GetFloorExtent(*floor, mapping);
    if (m_IsRoomCreatorRunning()) {
        const CMRect bounds = m_GetRoomToolServices().m_GetRoomCreatorBounds(*this);
        // Rooms still being drawn count as part of the floor; when there is no floor extent their
        // bounds stand alone.
        extent = extent.m_IsEmpty() ? bounds : extent.m_UnionWith(bounds);
    }
    const CMRect screen = mapping.m_PlanToScreenRect(extent);
    const CMRect area = m_GetPlanArea();
    // A strip of the floor stays inside the plan area: 100 pixels high, 20
    // wide; each axis is held back on its own.
    if (int64_t(screen.m_bottom) < int64_t(area.m_top) + 100 || int64_t(screen.m_top) > int64_t(area.m_bottom) - 100)
        mapping.m_deviceOrigin.m_y = old.m_y;
    // With an area from 0 to 800 across, a floor whose right edge would land at 15 fails the test
    // and keeps its old x, while y may still change.
    if (int64_t(screen.m_right) < int64_t(area.m_left) + 20 || int64_t(screen.m_left) > int64_t(area.m_right) - 20)
        mapping.m_deviceOrigin.m_x = old.m_x;

    m_RefreshPlan();
    FullRedraw(*this);
    // Comes last, when the origin is final and either axis may have been put back.
    if (m_IsRoomCreatorRunning())
        m_GetRoomToolServices().m_UpdateRoomCreator(*this);
}

bool CQVRBaseApp_Edit::m_OnDoubleClick(const CMPoint& pixel, uint32_t tick)
{
    Tarvex::editor::AppState& state = *m_state;
    const uint32_t last = static_cast<uint32_t>(state.m_lastClickTime);
    // A stored time of 0 means no earlier click. With the last click at 1000, a tick of 1499
    // counts as double and 1500 does not.
    if (last != 0 && tick - last < Tarvex::editor::PointerEvents::s_doubleClickMs) {
        std::shared_ptr<CRoomItem> item = state.m_lastClickedItem.lock();
        // An item on a wall is refitted to it, and if that fails no split is tried; in the other
        // cases the wall at the pixel is split.
        if (item && item->m_HasWall()) {
            if (m_GetItemEditorServices().m_RefitItemToWall(*this, item)) {
                // After a true result the release skips its tracker branch, so a drag begun by the
                // press has to be ended here.
                m_ClearTracker();
                FullRedraw(*this);
                return true;
            }
        } else if (m_data && m_GetMeshEditorServices().m_SplitWallAt(*this, m_data->m_mapping.m_ScreenToPlan(pixel))) {
            return true;
        }
    }
    // Nothing was done, so the pair is forgotten and the next click starts afresh.
    state.m_lastClickTime = 0;
    state.m_lastClickedItem.reset();
    return false;
}

// North follows the direction from the middle of the client area to the point, turned by a
// quarter: a vector angle of 0 gives pi / 2, and one of -pi / 2 gives 0.
void CQVRBaseApp_Edit::m_SetCompassFromPoint(const CMPoint& plan)
{
    if (!m_data)
        return;
    const CMRect client = m_GetClientRect();
    const CMPoint centre(static_cast<int32_t>((int64_t(client.m_left) + client.m_right) / 2),
                         static_cast<int32_t>((int64_t(client.m_top) + client.m_bottom) / 2));
    // The middle is converted anew each time, because panning or zooming changes which plan point
    // lies there.
    const CMPoint centrePlan = m_data->m_mapping.m_ScreenToPlan(centre);
    m_data->m_radNorth = NormaliseAnglePositive(GetVectorAngle(plan - centrePlan) + std::numbers::pi / 2.0);
    // The cached drawing shows the previous direction and has to go before the redraw.
    if (m_data->m_compass)
        m_data->m_compass->m_ClearCachedDrawing();
    FullRedraw(*this);
}
