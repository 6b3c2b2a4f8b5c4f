// Hover feedback and zoom of the pointer handler.

#include <cmath>
#include <cstdlib>

#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/PointerEvents.h"
#include "editor/RoomToolServices.h"
#include "editor/Tracker.h"
#include "editor/UiServices.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

namespace {

// The zoom keeps the view between these many pixels per 1000 plan units.
constexpr int64_t s_minPixelsPer1000 = 15;
// At 500 one plan unit covers half a pixel; at the lower limit 1000 units shrink to 15 pixels.
constexpr int64_t s_maxPixelsPer1000 = 500;

// Whether some target of the list still stands for the object.
bool HasTargetFor(const CClickList& list, const CQVRObject* object)
{
    // Without this check a null object would match an item whose own object is null.
    if (!object)
        return false;
    for (const auto& item : list.m_GetItems())
        if (item->m_GetObject() == object)
            return true;
    return false;
}

// The result is a whole number, so a scale below a thousandth of s_unitScale comes out as 0;
// m_OnZoom handles that case apart because it divides by this value.
int64_t PixelsPer1000(const CQVRMapping& mapping) { return mapping.m_scale * 1000 / CQVRMapping::s_unitScale; }

} // namespace

bool PointerEvents::m_ShouldHover(CQVRBaseApp_Edit& editor) const
{
    if (GetPointerSpeed(m_speedSamples) < s_hoverSpeed)
        return true;
    // A fast pointer still needs hover handling while an item is being added, a tracker runs, or a
    // hovered object is alive and its highlight may have to be taken away.
    return editor.m_GetCatalogueServices().m_IsAddingItem(editor) || editor.m_state->m_tracker
        || !editor.m_state->m_hoverItem.expired();
}

void PointerEvents::m_OnMMHover(const CMPoint& pixel, const CMPoint& plan, CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = m_editor;
    m_currentPixel = pixel;
    if (!editor.m_GetCatalogueServices().m_IsAddingItem(editor)) {
        const bool onTarget = m_UpdateHover(cycle, pixel);
        const CQVRData* data = editor.m_GetData();
        const bool documentOpen = data && data->m_documentOpen != 0;
        // The hand shows only over empty plan, with a document open and no dialog; a target gives
        // the arrow.
        editor.m_SetCursorKind(!onTarget && !editor.m_IsDialogOpen() && documentOpen ? s_cursorHand : s_cursorArrow);
        return;
    }
    if (!editor.m_GetCatalogueServices().m_GhostMayStart(editor))
        return;
    // While an item is being added, a move goes to the running tracker; without one, it queues the
    // action that starts it at this plan point. The local pointer keeps the tracker alive during
    // the call.
    if (std::shared_ptr<Tracker> tracker = editor.m_state->m_tracker) {
        tracker->m_OnTrackerHover(cycle, plan);
    } else if (std::shared_ptr<CAction> start = editor.m_GetCatalogueServices().m_MakeStartGhost(editor, plan)) {
        editor.m_QueueActionWithSource(std::move(start),
                                       "PointerEvents::m_OnMMHover-Tarvex::ItemAdder::StartGhostTracker");
    }
}

bool PointerEvents::m_UpdateHover(CurrentCycle& /*cycle*/, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = m_editor;
    AppState& state = *editor.m_state;
    if (editor.m_GetUiServices().m_CheckSubToolbarHover(editor, pixel))
        FullRedraw(editor);

    const CQVRData* data = editor.m_GetData();
    CClickList& list = editor.m_GetClickList();
    std::shared_ptr<ClickItem> hit;
    if (data)
        hit = list.m_FindItemAt(editor, editor.m_GetTextMeasurer(), data->m_mapping, pixel);
    if (hit) {
        m_HoverOnTarget(*hit, pixel);
        return true;
    }
    editor.m_GetUiServices().m_hoveredElement.reset();
    const std::shared_ptr<CQVRObject> hovered = state.m_hoverItem.lock();
    // The hover is cleared here only while the list still holds a target for the object; otherwise
    // the stored hover stays as it is.
    if (hovered && HasTargetFor(list, hovered.get())) {
        const CMRect rect = hovered->GetRect(editor, pixel);
        // The redraw is left out only when the rectangle is empty and a dialog is open; either
        // condition alone still redraws.
        if (!(rect.m_IsEmpty() && editor.m_IsDialogOpen()))
            FullRedraw(editor);
        state.m_toolTipObject.reset();
        state.m_ClearHover();
    }
    return false;
}

void PointerEvents::m_HoverOnTarget(const ClickItem& target, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& editor = m_editor;
    AppState& state = *editor.m_state;
    CClickList& list = editor.m_GetClickList();

    const std::shared_ptr<CQVRObject> element = editor.m_GetUiServices().m_hoveredElement.lock();
    const std::shared_ptr<CQVRObject> hovered = state.m_hoverItem.lock();
    // The element noted by the UI services is dropped when it is no longer the hovered object or
    // has lost its target. Its rectangle is read before the state is cleared, and an empty one
    // saves the redraw.
    if (element && (element != hovered || !HasTargetFor(list, hovered.get()))) {
        const CMRect rect = element->GetRect(editor, pixel);
        state.m_ClearHover();
        editor.m_GetUiServices().m_hoveredElement.reset();
        if (!rect.m_IsEmpty())
            FullRedraw(editor);
    }

    if (const std::shared_ptr<CQVRObject> fronted = target.m_GetSharedObject()) {
        const CMRect rect = fronted->GetRectAt(editor, pixel);
        // A shared object with an empty rectangle leaves the hover unchanged, and the owner below
        // is not tried in its place.
        if (!rect.m_IsEmpty()) {
            FullRedraw(editor);
            // Part -1 stands for the object as a whole; the owner case below passes the target's
            // own part.
            editor.m_SetHover(target, fronted, -1);
            if (!editor.m_GetUiServices().m_GetShortcutText(*fronted).empty())
                state.setToolTip(editor, fronted);
        }
        return;
    }
    if (const std::shared_ptr<CQVRObject> owner = target.m_LockOwner(); owner && !list.m_IsEmpty())
        editor.m_SetHover(target, owner, target.m_part);
}

void PointerEvents::m_OnZoom(CQVRBaseApp_Edit& editor, double zoomFactor, const CMPoint& pixel)
{
    AppState& state = *editor.m_state;
    // A drag goes on through a zoom request: dropping the tracker here would
    // leave what it has already moved without its release, its undo step and
    // its check.
    if (state.m_tracker)
        return;
    // The pan is disarmed even when one of the checks below then refuses the zoom.
    state.m_panArmed = false;

    CQVRData* data = editor.m_GetData();
    if (!data || data->m_documentOpen == 0 || editor.m_IsDialogOpen())
        return;
    if (m_buttonDown && !editor.m_HasModeFlag())
        return;
    if (editor.m_GetCatalogueServices().m_IsAddingItem(editor))
        return;

    state.m_viewPositioned = true;
    CQVRMapping& mapping = data->m_mapping;
    // This point must be read before the scales change, since the shift at the end is measured
    // from it.
    const CMPoint before = mapping.m_ScreenToPlan(pixel);
    const double oldZoom = mapping.m_zoomFactor;
    double zoom = zoomFactor;
    // The requested zoom is applied first so that the limits can be tested on the scale it really
    // gives.
    mapping.m_SetScales(mapping.m_fitScale, zoom);
    const int64_t perThousand = PixelsPer1000(mapping);
    if (perThousand <= 0) {
        // A view too small to measure: set the zoom so that it shows the
        // smallest scale the clamp allows.
        if (mapping.m_fitScale > 0.0) {
            // With a fit scale of 0.05 this gives 0.015 / 0.05 = 0.3.
            zoom = static_cast<double>(s_minPixelsPer1000) / 1000.0 / mapping.m_fitScale;
            mapping.m_SetScales(mapping.m_fitScale, zoom);
        }
    } else if (oldZoom > zoom && perThousand < s_minPixelsPer1000) {
        // Each limit acts only in the direction of the zoom, so a view already outside it can
        // still move back towards the range. Zooming out to 0.2 with 10 pixels per 1000 units
        // gives 0.2 * 15 / 10 = 0.3.
        zoom = zoom * static_cast<double>(s_minPixelsPer1000) / static_cast<double>(perThousand);
        mapping.m_SetScales(mapping.m_fitScale, zoom);
    } else if (oldZoom < zoom && perThousand > s_maxPixelsPer1000) {
        // Zooming in to 16 with 800 pixels per 1000 units gives 16 * 500 / 800 = 10.
        zoom = zoom * static_cast<double>(s_maxPixelsPer1000) / static_cast<double>(perThousand);
        mapping.m_SetScales(mapping.m_fitScale, zoom);
    }
    // If the pointer was over (2000, 1000) and is now over (1800, 900), the centre moves by (200,
    // 100).
    const CMPoint after = mapping.m_ScreenToPlan(pixel);
    // Keep the plan point under the pointer where it was.
    mapping.m_planCentre = mapping.m_planCentre + (before - after);

    editor.m_RefreshPlan();
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
    if (editor.m_IsRoomCreatorRunning())
        editor.m_GetRoomToolServices().m_UpdateRoomCreator(editor);
    FullRedraw(editor);
}

} // namespace Tarvex::editor

// Redraws or tells the top dialog only when object, part or rectangle differs from the stored
// hover, so repeated moves over one spot cost no redraw.
void CQVRBaseApp_Edit::m_SetHover(const Tarvex::editor::ClickItem& target, const std::shared_ptr<CQVRObject>& object,
                                  int32_t part)
{
    Tarvex::editor::AppState& state = *m_state;
    const CMRect rect = m_data ? target.m_GetRect(m_data->m_mapping) : CMRect();
    const bool changed = object != state.m_hoverItem.lock() || part != state.m_hoverPart || rect != state.m_hoverRect;
    if (changed) {
        // An open dialog is told instead of a full redraw. It is called before the fields below
        // are set, so m_state still holds the previous hover at that moment.
        if (Tarvex::editor::InputDialog* top = m_GetTopDialog())
            top->m_OnHoverChanged(*this);
        else
            Tarvex::editor::FullRedraw(*this);
    }
    state.m_hoverItem = target.m_owner;
    state.m_hoverPart = part;
    state.m_hoverRect = rect;
}
