/*
 * Brings a room's wall items, its size question and the view back in step after an edit. The
 * checks look at the room at once but only queue their prompts, and the actions run later from the
 * queue. Each action therefore holds its room or area weakly, locks it when it runs and ends
 * quietly when it has gone. DeleteItemsOutside works out the outside items afresh with the same
 * test the check used, then goes through m_InitHypers, as m_RefreshRoomAfterChange does.
 * GetFreeSpanOnWall only measures and changes nothing.
 */
#include "editor/items/RoomEditor.h"

#include <algorithm>
#include <cstdlib>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditors.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemHyper.h"
#include "strings/Strings.h"

namespace Tarvex::editor::RoomEditor {

namespace {

// Alert kinds.
constexpr int32_t kOkCancel = 1;
constexpr int32_t kYesNo = 2;

// The whole view and every layer drawn again.
void RedrawAll(CQVRBaseApp_Edit& editor)
{
    FullRedraw(editor);
    editor.m_layers->m_overlay.m_prepare = true;
    editor.m_layers->m_overlay.m_repaint = true;
}

// The result holds its own shared pointers, so a caller may erase from the room's items while
// walking through it.
std::vector<std::shared_ptr<CRoomItem>> ItemsOutside(const CRoom& room)
{
    std::vector<std::shared_ptr<CRoomItem>> outside;
    for (const std::shared_ptr<CRoomItem>& item : room.m_items)
        if (item && !m_IsWithinWall(*item))
            outside.push_back(item);
    return outside;
}

} // namespace

bool m_IsWithinWall(const CRoomItem& item)
{
    if (!item.m_IsWallItem() || item.m_fromWall != 0)
        return true;
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    // A wall item without a wall passes, so it is never offered for deletion.
    if (!wall)
        return true;
    // Size 90 on a wall of 300 gives half 45: positions -44 to 344 pass, -45 and 345 fail. The
    // sums are done in 64 bits so that length plus half cannot overflow.
    const int64_t half = item.m_size / 2;
    const int64_t position = item.m_onSide;
    return -half < position && position < int64_t(wall->m_GetRealSize()) + half;
}

bool m_CheckItemsWithinWalls(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    if (!room || ItemsOutside(*room).empty())
        return true;
    // The menu, click list and hover state are cleared before the prompt is queued, so they do not
    // go on pointing at an item that a Yes would delete.
    editor.m_CloseItemMenu();
    editor.m_ClearClickList();
    editor.m_state->m_hoverItem.reset();
    editor.m_state->m_hoverPart = -1;
    // Only the room is handed on, not the items found now; the action searches again when it runs,
    // so changes made in between are taken into account.
    auto deleteThem = std::make_shared<DeleteItemsOutside>(room);
    auto undo = std::make_shared<Undo::UndoStep>();
    editor.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                                       editor.m_GetStringsTable().m_OneMoreWallsNowToo(), kYesNo,
                                       std::move(deleteThem), std::move(undo)),
                                   "m_CheckItemsWithinWalls");
    editor.m_WakeUp();
    // False comes back as soon as the question is queued. The items are still in the room at this
    // point.
    return false;
}

void m_InitHypers(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    // Done for every call, even with a null room or when no question follows.
    editor.m_RelayoutBottomRightLinks();
    if (!room || room->m_sizesInvalidated == 0)
        return;
    if (editor.m_alertBox || !editor.m_waitingAlerts.empty())
        return;
    ItemEditors* editors = FindItemEditors(editor);
    // m_sizeQuestion is a weak reference: it blocks a second question for as long as the first
    // alert object lives and needs no reset afterwards.
    if (editors && !editors->m_sizeQuestion.expired())
        return;
    std::shared_ptr<CNamedArea> area = room->m_namedAreas.empty() ? nullptr : room->m_namedAreas.front();
    auto question = std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
        editor.m_GetStringsTable().m_RoomHasChangedPreviouslyEdited(), kOkCancel,
        editor.m_GetItemMenuServices().m_MakeCheckSizes(editor, area));
    // Must be stored before the move below, which leaves the local pointer empty.
    if (editors)
        editors->m_sizeQuestion = question;
    editor.m_QueueActionWithSource(std::move(question), "RoomEditor::m_InitHypers");
    editor.m_WakeUp();
}

void m_RefreshRoomAfterChange(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = editor.m_GetData();
    editor.m_ClearClickList();
    m_InitHypers(editor, room);
    if (plan) {
        // The current room is set before the pending fit is looked at and the view refreshed, so
        // both work with the new room. Without a plan these steps are skipped, but the toolbar and
        // redraw still follow.
        editor.m_SetCurrentRoom(*plan, room, editor.m_IsEnergyViewOn());
        if (plan->m_fitPending)
            editor.m_ZoomToFit(0, plan->m_fitOptions.m_resetZoom, plan->m_fitOptions.m_recomputeScale,
                               plan->m_fitOptions.m_noExtent);
        plan->m_RefreshView();
    }
    editor.m_UpdateToolbarAndHint();
    RedrawAll(editor);
}

std::pair<int32_t, int32_t> GetFreeSpanOnWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                              const std::shared_ptr<CRoomItem>& item, int32_t position)
{
    const std::shared_ptr<CWall> wall = item ? item->m_GetWall() : nullptr;
    if (!item || !item->m_IsWallItem() || !wall)
        return {0, 0};
    const int32_t length = wall->m_GetRealSize();
    int64_t low = 0;
    int64_t high = length;
    if (room) {
        for (const std::shared_ptr<CRoomItem>& other : room->m_items) {
            if (!other || other == item || !other->m_IsWallItem() || other->m_GetWall() != wall)
                continue;
            const int32_t mine = item->m_GetClearanceTo(*other);
            const int32_t theirs = other->m_GetClearanceTo(*item);
            // The larger clearance counts, but a negative one from the item itself wins: 10 and 25
            // give 25, 25 and -1 give 25, while -1 and 25 give -1, and the other item then sets no
            // limit.
            const int64_t gap = theirs > mine && mine >= 0 ? theirs : mine;
            if (gap < 0)
                continue;
            const auto [otherStart, otherEnd] = GetItemEditor(editor, *other).m_GetWallSpan(*other);
            const int64_t towardsEnd = int64_t(otherEnd) - other->m_onSide;
            const int64_t towardsStart = int64_t(other->m_onSide) - otherStart;
            // This comes to the other item's end plus the gap, and b below to its start less the
            // gap. For position 150 and a neighbour from 40 to 100 with gap 10, a is 110 and
            // becomes low, while b is 30 and is ignored. At position 70, within that neighbour,
            // neither limit moves.
            const int64_t a = other->m_onSide + towardsEnd + gap;
            if (a > low && a < position)
                low = a;
            const int64_t b = other->m_onSide - gap - towardsStart;
            if (b < high && b > position)
                high = b;
        }
    }
    const int32_t margin = GetItemEditor(editor, *item).m_GetEndClearance(*item);
    // The end clearance applies only where no neighbour set the limit. A neighbour's limit is
    // always above 0 or below the length, so these comparisons cannot mistake it for a wall end. A
    // free wall of 400 with margin 5 gives 5 and 395.
    if (low == 0)
        low = margin;
    if (high == length)
        high = int64_t(length) - margin;
    return {CMPoint::m_ClampCoordinate(low), CMPoint::m_ClampCoordinate(high)};
}

// ---- actions ------------------------------------------------------------------------------

bool DeleteItemsOutside::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::vector<std::shared_ptr<CRoomItem>> outside = ItemsOutside(*room);
    CQVRData* plan = editor.m_GetData();
    room->m_DeleteItems(plan, plan ? plan->m_mapping : CQVRMapping(), outside);
    for (const std::shared_ptr<CRoomItem>& item : outside) {
        // Items no longer in the room's list are passed over, so this holds whether or not
        // m_DeleteItems has already taken them out.
        const auto found = std::find(room->m_items.begin(), room->m_items.end(), item);
        if (found != room->m_items.end())
            room->m_items.erase(found);
    }
    editor.m_ClearClickList();
    // Deleting items counts as a change too, so the size question may be queued from here.
    m_InitHypers(editor, room);
    RedrawAll(editor);
    return true;
}

bool AfterWallChange::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    // The recalculation comes first, so the area outlines, the plan and the redraw below start
    // from the room's new state.
    room->m_Recalculate(plan, plan ? plan->m_mapping : CQVRMapping());
    if (CFloor* floor = room->m_GetFloor(); floor && floor->m_mesh)
        floor->m_mesh->m_RebuildSquareAreaGroupOutlines();
    if (plan)
        plan->m_RefreshView();
    editor.m_RefreshPlan();
    editor.m_ClearClickList();
    RedrawAll(editor);
    return true;
}

bool DescribeHyper::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CNamedArea> area = m_area.lock();
    if (!area)
        return true;
    for (const std::shared_ptr<CRoomItem>& hyper : area->m_hypers) {
        const auto* typed = dynamic_cast<const CRoomItemHyper*>(hyper.get());
        if (!typed || typed->m_hyperKind != m_kind)
            continue;
        CQVRBaseApp_Edit& editor = cycle.m_GetApp();
        // The description opens through a further queued action, which shares ownership of the
        // hyper. The break then ends the search, so later hypers of the same kind are left alone.
        editor.m_QueueActionWithSource(std::make_shared<ItemEditor::OpenDescription>(hyper, std::string()),
                                       "RoomEditor::DescribeHyper-ItemEditor::OpenDescription");
        editor.m_WakeUp();
        break;
    }
    return true;
}

} // namespace Tarvex::editor::RoomEditor
