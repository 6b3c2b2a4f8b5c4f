/*
 * Runs the menu actions of a stairs item: walking to the floor at the other end, flipping its
 * arrow, previewing, editing and resetting its stairwell. The shared RunAction locks the item and
 * hands it to the m_Run of the action at hand, so those bodies start with a live item. WalkStairs
 * finds or creates the target floor, makes it current, and may start a drawing tool there, for
 * lidar through the queued StartLidarAfterMessage. RestoreMapping works without an item and puts a
 * saved view back on the plan.
 */
#include "editor/items/StairsActions.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/FloorInsert.h"
#include "editor/RoomToolServices.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/StairsEditors.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/stairs/CRoomItemStairs.h"

namespace Tarvex::editor {

namespace {

void Redraw(CQVRBaseApp_Edit& editor)
{
    InvalidateWholeView(editor);
    // Callers that change only the item's own drawing invalidate the view and leave this main
    // layer mark out.
    editor.m_layers->m_main.m_SetChanged(0);
}

// The floor the walk goes to; made when the stairs lead beyond the first or
// last floor.
std::shared_ptr<CFloor> WalkTarget(CQVRBaseApp_Edit& editor, CQVRData& plan, const CRoomItem& item)
{
    const std::shared_ptr<CFloor> own = GetStairsFloor(item);
    // From the far end the walk leads back to the floor the stairs belong to, so nothing is looked
    // up or created.
    if (!IsStairsStartSide(&plan, item))
        return own;
    const bool up = item.m_subType == 0;
    const int index = plan.m_IndexOfFloor(own.get());
    // With three floors, stairs going up from index 1 lead to index 2; from index 2 the next would
    // be 3, which is out of range, so a floor is inserted. Going down from index 0 gives -1 and
    // also inserts one.
    if (index >= 0) {
        const int next = up ? index + 1 : index - 1;
        if (next >= 0 && next < static_cast<int>(plan.m_floors.size()))
            return plan.m_floors[static_cast<std::size_t>(next)];
    }
    std::shared_ptr<CFloor> created = InsertFloorNextTo(editor, own, !up);
    Redraw(editor);
    // Reached only after an insertion: walking to a floor that exists records no change to the
    // plan.
    editor.m_SetChanged("Create floor");
    return created;
}

// Fits without looking at m_fitPending; the caller decides whether a fit is wanted.
void ZoomToFit(CQVRBaseApp_Edit& editor, const CQVRData& plan)
{
    editor.m_ZoomToFit(0, plan.m_fitOptions.m_resetZoom, plan.m_fitOptions.m_recomputeScale,
                       plan.m_fitOptions.m_noExtent);
}

} // namespace

// The locked pointer keeps the item alive until m_Run returns, whatever the action does to the
// plan. An item that has gone is skipped, and the result is still true.
bool StairsItemAction::RunAction(CurrentCycle& cycle)
{
    if (const std::shared_ptr<CRoomItem> item = m_item.lock())
        m_Run(cycle, item);
    return true;
}

void WalkStairs::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    const std::shared_ptr<CFloor> target = WalkTarget(editor, *plan, *item);
    if (target) {
        // The plan's refit after a change of floor decides whether the view
        // is fitted to the floor reached.
        const bool fit = plan->m_refitAfterFloorChange;
        plan->m_currentFloor = target;
        plan->m_ResetCurrentRoom();
        if (fit)
            plan->m_FitToView();
        if (const std::shared_ptr<CFloor> current = plan->m_GetCurrentFloor())
            current->m_RefreshAsCurrent();
        target->m_InvalidateDrawings();
        plan->m_ResetCurrentRoom();
        if (fit)
            ZoomToFit(editor, *plan);
        plan->m_RefreshCurrentFloor();
        // An empty floor offers the last used way of making a room, unless one of the drawing
        // tools is already running. Methods other than 0, 1 and 2 start nothing.
        if (target->m_rooms.empty() && !editor.m_IsRoomCreatorRunning() && !editor.m_IsQuickDrawRunning()) {
            const int32_t method = editor.m_state->m_lastRoomMethod;
            if (method == 0 || method == 1)
                editor.m_GetRoomToolServices().m_StartQuickDraw(editor);
            else if (method == 2)
                editor.m_QueueActionWithSource(std::make_shared<StartLidarAfterMessage>(),
                                               "RoomItemStairsEditor::WalkStairs-StartLidarAfterMessage");
        }
        // A single room leaves no choice, so it becomes current; with several, the current room
        // stays reset. The scales are set last because they are based on m_fitScale, read after
        // any refit.
        if (target->m_rooms.size() == 1) {
            editor.m_SetCurrentRoom(*plan, target->m_rooms.front(), false);
            if (fit)
                ZoomToFit(editor, *plan);
            plan->m_mapping.m_SetScales(plan->m_mapping.m_fitScale, 0.8);
        }
        Redraw(editor);
    }
    // Also reached without a target floor: the menu closes although the view stays where it was.
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
}

void ToggleArrow::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_SetChanged("Toggle item property");
    // Any value other than 1 becomes 1, so the first toggle of an item holding 2 gives 1 and the
    // next gives 0.
    item->m_special = item->m_special == 1 ? 0 : 1;
    item->m_ClearCachedDrawing();
    ItemEditor::ReopenItemMenuFloating(editor, item);
    InvalidateWholeView(editor);
}

void PreviewStairwells::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Kept in the editor's settings, not in the plan, so no change is recorded. Any value but "1"
    // counts as off and is switched to "1".
    const bool on = editor.m_settings.m_Get("preview_stairwell") == "1";
    editor.m_settings.m_Set("preview_stairwell", on ? "0" : "1");
    ItemEditor::ReopenItemMenuFloating(editor, item);
    Redraw(editor);
}

void EditStairwell::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The editor state has one place for the stairwell being edited: this action empties it when
    // editing is on and otherwise fills it with this item.
    if (IsEditingStairwell(editor))
        editor.m_state->m_stairwellItem.reset();
    else
        editor.m_state->m_stairwellItem = item;
    ItemEditor::ReopenItemMenuFloating(editor, item);
    item->m_ClearCachedDrawing();
    InvalidateWholeView(editor);
}

void ResetStairwell::m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (auto* stairs = dynamic_cast<CRoomItemStairs*>(item.get()))
        stairs->m_stairwell = StairwellSides{};
    item->m_ClearCachedDrawing();
    // A change like any other: auto-saved, asked about on cancel and undone
    // as a step of its own.
    editor.m_SetChanged("Reset stairwell");
    InvalidateWholeView(editor);
    editor.m_CloseItemMenu();
    editor.m_UpdateToolbarAndHint();
}

bool RestoreMapping::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (CQVRData* plan = editor.m_GetData()) {
        // A plan just read back is prepared for drawing at the next pass,
        // which fits the view to it unless the user had placed the view: it
        // is prepared now, so that the saved view is the one that stays.
        if (plan->m_documentOpen != 0 && !plan->m_preparedForDrawing)
            editor.m_PrepareOpenedPlan(*plan);
        // Must follow the preparation above, whose fit would otherwise replace this mapping.
        // Clearing m_fitPending keeps a later pending fit from doing the same.
        plan->m_mapping = m_mapping;
        plan->m_fitPending = false;
        editor.m_state->m_viewPositioned = true;
    }
    InvalidateWholeView(editor);
    return true;
}

bool StartLidarAfterMessage::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_GetRoomToolServices().m_StartLidarAfterMessage(editor);
    return true;
}

} // namespace Tarvex::editor
