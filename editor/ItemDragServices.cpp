/*
 * Holds the shared steps of an item drag and the default behaviour of the item type editors. The
 * free functions look up an item's type editor, close the menu, prepare and draw the dragged item,
 * and end the drag. In the geometry, m_onSide is the item's middle along its wall and m_size its
 * width; most methods that change them then call m_RecalculatePosition to bring the position into
 * step. After a move, m_OnMoved attaches the item to its wall, marks the rooms changed and
 * rebuilds the drawing.
 */
#include "editor/ItemDragServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Angles.h"
#include "core/IntegerGeometry.h"
#include "drawing/symbols/CQVRSymbol.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExactEdits.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemHandles.h"
#include "editor/ItemMenuServices.h"
#include "model/CExtraWall.h"
#include "model/CQVRData.h"
#include "model/CWall.h"
#include "model/PlanChangeRecord.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

RoomItemExtenderEditor& GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return editor.m_GetItemEditorServices().m_GetItemEditor(editor, item);
}

bool IsItemMenuOnShow(CQVRBaseApp_Edit& editor)
{
    // The menu can be known in three places. The weak item in the state must be asked too, because
    // the neutral m_OpenItemMenu records the menu only there.
    return editor.m_itemMenu || !editor.m_state->m_menuItem.expired()
        || editor.m_GetItemMenuServices().m_GetItemMenu(editor) != nullptr;
}

void CloseItemMenuForDrag(CQVRBaseApp_Edit& editor)
{
    // With no menu on show, the toolbar and hint are left as they are.
    if (IsItemMenuOnShow(editor)) {
        editor.m_CloseItemMenu();
        editor.m_UpdateToolbarAndHint();
    }
}

void PrepareDraggedItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, bool energyView)
{
    if (!item)
        return;
    CQVRData* plan = editor.m_GetData();
    // The wall's drawing is brought up to date before the item is registered. An item without a
    // wall, or a plan without a current room, skips this step but is still registered.
    if (const std::shared_ptr<CWall> wall = item->m_GetWall(); wall && plan && plan->m_GetCurrentRoom()) {
        // A free wall is drawn from its own display list, made again for each
        // frame of the drag so that it shows the wall as the drag left it; a
        // room wall is drawn from its corners.
        if (auto* free = dynamic_cast<CExtraWall*>(wall.get()); free && wall->m_GetWallKind() == 0)
            editor.m_RebuildExtraWallDrawing(*free, plan->m_mapping);
        else
            wall->m_CalcDrawPoints(plan->m_mapping);
    }
    GetItemEditor(editor, *item).m_RegisterWithRoom(editor, item, energyView);
}

void DrawDraggedItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                     const std::shared_ptr<CRoomItem>& item, bool energyView, bool adding, bool second)
{
    if (!item)
        return;
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    // The order sets what lies on top: the highlight first, then the measurements, then the type's
    // own extras.
    typeEditor.m_DrawHighlight(editor, surface, item, energyView);
    typeEditor.m_DrawItemMeasurements(editor, *item, surface, measurer, adding, second);
    typeEditor.m_DrawTrackerExtras(editor, *item, surface);
}

void EndItemDrag(CQVRBaseApp_Edit& editor)
{
    editor.m_state->m_lastClickTime = static_cast<int32_t>(editor.m_GetTickCount());
    editor.m_state->m_lastClickedItem.reset();
    // The tracker is cleared before the toolbar and the plan are refreshed, so that both refreshes
    // run with the drag already over.
    editor.m_ClearTracker();
    editor.m_UpdateTopToolbar();
    RedrawPlanForDrag(editor);
}

void MarkDragOverlayChanged(CQVRBaseApp_Edit& editor)
{
    // Touches the overlay alone, which suits a call on each pointer move; RedrawPlanForDrag also
    // marks the main layer.
    editor.m_layers->m_overlay.m_prepare = true;
    editor.m_layers->m_overlay.m_repaint = true;
}

void RedrawPlanForDrag(CQVRBaseApp_Edit& editor)
{
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
}

// ---- the base type editor --------------------------------------------------------------------

std::shared_ptr<ItemHandle> RoomItemExtenderEditor::m_CreateHandle(const std::shared_ptr<CRoomItem>& item,
                                                                   const CMPoint& offset, int32_t kind)
{
    return std::make_shared<ItemHandle>(item, offset, kind);
}

void RoomItemExtenderEditor::m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan)
{
    // The handle holds its item weakly, so a drag whose item has gone ends here without effect.
    const std::shared_ptr<CRoomItem> item = handle.m_item.lock();
    CQVRData* data = editor.m_GetData();
    if (!item || !data)
        return;
    DragItemHandle(GetItemHandles(editor), editor, item, data->m_mapping, handle.m_kind, plan,
                   data->m_GetThicknesses().internal);
}

int32_t RoomItemExtenderEditor::m_DecreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    // Keeps the high end fixed and moves the low one. With m_onSide 1000, size 900 and distance
    // 200, the high end is 1450, the width 700 and the new middle 1100, so the span 550 to 1450
    // becomes 750 to 1450. The result is half the new width, here 350. A minWidth above the
    // reduced width wins.
    const int64_t high = int64_t(item.m_onSide) + item.m_size / 2;
    const int64_t width = std::max<int64_t>(int64_t(item.m_size) - distance, minWidth);
    item.m_size = CMPoint::m_ClampCoordinate(width);
    item.m_onSide = CMPoint::m_ClampCoordinate(high - width / 2);
    item.m_RecalculatePosition();
    return item.m_size / 2;
}

int32_t RoomItemExtenderEditor::m_IncreaseWidth(CRoomItem& item, int32_t distance, int32_t minWidth)
{
    // Mirror of m_DecreaseWidth: the low end stays fixed. With m_onSide 1000, size 900 and
    // distance 200, the low end is 550, the width 1100 and the new middle 1100, so the span
    // becomes 550 to 1650. The result is half the old width, here 450, not the new half that
    // m_DecreaseWidth returns.
    const int32_t oldHalf = item.m_size / 2;
    const int64_t low = int64_t(item.m_onSide) - oldHalf;
    const int64_t width = std::max<int64_t>(int64_t(item.m_size) + distance, minWidth);
    item.m_size = CMPoint::m_ClampCoordinate(width);
    item.m_onSide = CMPoint::m_ClampCoordinate(low + width / 2);
    item.m_RecalculatePosition();
    return oldHalf;
}

void RoomItemExtenderEditor::m_MoveToPoint(CRoomItem& item, const CMPoint& plan, const CMPoint& /*press*/)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    // The middle may pass either end of the wall by half the width, so at the limit the item just
    // touches the wall's end. On a wall of 4000 an item of 900 is held between -450 and 4450. The
    // absolute value covers a negative size.
    const int64_t half = std::abs(int64_t(item.m_size)) / 2;
    const int64_t length = wall->m_GetRealSize();
    int64_t position = std::max<int64_t>(item.m_GetPositionOnWall(plan), -half);
    if (position > length + half)
        position = length + half;
    item.m_onSide = CMPoint::m_ClampCoordinate(position);
    item.m_RecalculatePosition();
}

std::pair<int32_t, int32_t> RoomItemExtenderEditor::m_GetSpanAt(CQVRBaseApp_Edit& editor, const CRoomItem& item,
                                                                const std::shared_ptr<CRoom>& /*room*/,
                                                                int32_t position)
{
    // The width comes from the first source that has one: the symbol's default, the type's
    // default, then the minimum placement width, where 100 is replaced by 1000. The item's own
    // m_size is not used. A width of 1000 at position 2000 gives 1500 to 2500.
    int32_t width = 0;
    if (const CQVRSymbolList* symbols = editor.m_GetSymbolList(); symbols && !item.m_scriptName.empty()) {
        const int32_t index = FindSymbolIndex(*symbols, item.m_scriptName);
        if (index >= 0 && (*symbols)[size_t(index)]->m_symbol)
            width = (*symbols)[size_t(index)]->m_symbol->m_GetDefaultWidth();
    }
    if (width <= 0) {
        width = m_GetDefaultWidth();
        if (width == 0) {
            width = m_GetMinPlacementWidth(item);
            if (width == 100)
                width = 1000;
        }
    }
    return {static_cast<int32_t>(int64_t(position) - width / 2), static_cast<int32_t>(int64_t(position) + width / 2)};
}

int32_t RoomItemExtenderEditor::m_GetMeasureDepth(const CRoomItem& item) const { return item.m_measureDepth; }

int32_t RoomItemExtenderEditor::m_GetDepthValue(const CRoomItem& item) const { return item.m_depth; }

int32_t RoomItemExtenderEditor::m_GetMinWidthForMode(const CRoomItem& item, bool newItem, bool resize) const
{
    // The symbol's own minimum overrides the three modes. When both flags are set, resize wins
    // over newItem.
    if (item.m_symbolMinWidth > 0)
        return item.m_symbolMinWidth;
    if (resize)
        return m_GetMinWidthFor(item);
    if (newItem)
        return m_GetMinPlacementWidth(item);
    return m_GetMinFitWidth(item);
}

CMPoint RoomItemExtenderEditor::m_GetDepthMeasureOrigin(CQVRBaseApp_Edit& editor, const CRoomItem& item, bool newItem,
                                                        bool resize)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall || !item.m_IsWallItem())
        return item.m_position;
    const CQVRData* plan = editor.m_GetData();
    const int64_t internal = plan ? plan->m_GetThicknesses().internal : 0;
    // The measure uses at least the minimum width of the mode, so an item narrower than that is
    // measured as if it had the minimum.
    const int32_t measured = std::max(std::abs(item.m_size), m_GetMinWidthForMode(item, newItem, resize));
    // The origin lies two internal wall thicknesses beyond the end of the width measure. A measure
    // from 500 of size 900 with a thickness of 100 gives 500 + 900 + 200 = 1600. Without a plan
    // the thickness counts as 0.
    const int64_t along = int64_t(item.m_GetMeasureLeft(measured)) + item.m_GetMeasureSize(measured) + 2 * internal;
    return PointOffWall(*wall, CMPoint::m_ClampCoordinate(along), item.m_fromWall);
}

CMPoint RoomItemExtenderEditor::m_GetCentre(const CRoomItem& item) const
{
    // The edges are added in 64 bits before halving, so large coordinates cannot overflow; bounds
    // from 100 to 301 give 200.
    const CMRect& bounds = item.m_bounds;
    return CMPoint(CMPoint::m_ClampCoordinate((int64_t(bounds.m_left) + bounds.m_right) / 2),
                   CMPoint::m_ClampCoordinate((int64_t(bounds.m_top) + bounds.m_bottom) / 2));
}

void RoomItemExtenderEditor::m_ForwardToItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& item,
                                             const CQVRMapping& mapping, CMetaDraw& list,
                                             Tarvex::ItemContext* context)
{
    if (item)
        item->m_DrawFurther(context, mapping, list);
}

// Finds the point at the position along the wall, then steps sideways by the offset. For a wall
// vector (4000, 0) the normal is (0, -4000); an offset of 100 scales it to (0, -100), so (1500,
// 2000) becomes (1500, 1900).
CMPoint PointOffWall(const CWall& wall, int32_t position, int32_t offset)
{
    CMPoint point = wall.m_GetPointAt(position);
    if (offset == 0)
        return point;
    // The wall's normal (dy, -dx), as long as the offset (its sign giving
    // the side).
    CMPoint normal(wall.m_vector.m_y, CMPoint::m_ClampCoordinate(-int64_t(wall.m_vector.m_x)));
    // A wall without length has no direction to step in, so the point stays where it is.
    if (normal.m_IsZero())
        return point;
    SetVectorLength(normal, offset);
    return CMPoint(CMPoint::m_ClampCoordinate(int64_t(point.m_x) + normal.m_x),
                   CMPoint::m_ClampCoordinate(int64_t(point.m_y) + normal.m_y));
}

// Limits the width to the wall's length but sets no lower bound. Only m_size changes: the middle
// and the derived position are left for the caller to bring into step.
void RoomItemExtenderEditor::m_SetWidthClamped(CRoomItem& item, int32_t width)
{
    if (const std::shared_ptr<CWall> wall = item.m_GetWall())
        width = std::min(width, wall->m_GetRealSize());
    item.m_size = width;
}

void RoomItemExtenderEditor::m_SetWidthClamped(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, int32_t width,
                                               const CQVRMapping& /*mapping*/)
{
    m_SetWidthClamped(item, width);
}

CMRect RoomItemExtenderEditor::m_GetRectOnWall(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item,
                                               const CQVRMapping& mapping)
{
    // Reads the stored bounds, so the item's position must have been recalculated after its last
    // change.
    return mapping.m_PlanToScreenRect(item.m_bounds);
}

std::pair<int32_t, int32_t> RoomItemExtenderEditor::m_GetWallSpan(const CRoomItem& item) const
{
    // The end is the start plus the full size, so an odd width is kept whole: m_onSide 1000 and
    // size 901 give 550 to 1451. Adding half on each side would lose one unit.
    const int64_t start = int64_t(item.m_onSide) - item.m_size / 2;
    return {CMPoint::m_ClampCoordinate(start), CMPoint::m_ClampCoordinate(start + item.m_size)};
}

bool RoomItemExtenderEditor::m_CanFitToWall(const CRoomItem& item) const
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    // The item must sit directly on a normal wall and be unrotated. The tolerance of 0.01 lets an
    // angle that is only a rounding error away from zero pass.
    return wall && item.m_fromWall == 0 && std::fabs(NormaliseAngle(item.m_rotate)) < 0.01 && wall->m_IsNormalWall();
}

namespace {

// The distance along the line of the point, from the line's start.
double DistanceAlong(const WallSegment& line, const CRealPoint& point)
{
    // Projects the point onto the line by a dot product divided by the length. For a line from (0,
    // 0) with vector (4000, 0), the point (1500, 700) gives 1500. A line without length gives 0,
    // which avoids a division by zero.
    const double length = std::hypot(line.m_vector.m_x, line.m_vector.m_y);
    if (length <= 0.0)
        return 0.0;
    return ((point.m_x - line.m_start.m_x) * line.m_vector.m_x + (point.m_y - line.m_start.m_y) * line.m_vector.m_y)
        / length;
}

} // namespace

// Both ends of the segment must project within the line's length. On a line of 4000, a segment
// from 3500 to 4400 fails. The sideways distance from the line plays no part in the answer.
bool RoomItemExtenderEditor::m_IsOnWallLine(const WallSegment& line, const WallSegment& segment) const
{
    const double length = std::hypot(line.m_vector.m_x, line.m_vector.m_y);
    const CRealPoint end(segment.m_start.m_x + segment.m_vector.m_x, segment.m_start.m_y + segment.m_vector.m_y);
    const double first = DistanceAlong(line, segment.m_start);
    const double last = DistanceAlong(line, end);
    return first >= 0.0 && first <= length && last >= 0.0 && last <= length;
}

void RoomItemExtenderEditor::m_PlaceOnSegment(CRoomItem& item, const WallSegment& segment)
{
    // The cached drawing belongs to the old size and place, so it is dropped before they change.
    item.m_ClearCachedDrawing();
    item.m_size = CMPoint::m_ClampCoordinate(
        std::llround(std::hypot(segment.m_vector.m_x, segment.m_vector.m_y)));
    // The middle is found in floating point and rounded once: a start x of 1000 with a vector x of
    // 901 gives 1450.5, which becomes 1451. It is then turned into a position along the item's
    // wall.
    const CMPoint middle(CMPoint::m_ClampCoordinate(std::llround(segment.m_start.m_x + segment.m_vector.m_x / 2.0)),
                         CMPoint::m_ClampCoordinate(std::llround(segment.m_start.m_y + segment.m_vector.m_y / 2.0)));
    item.m_onSide = item.m_GetPositionOnWall(middle);
    item.m_RecalculatePosition();
}

bool RoomItemExtenderEditor::m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                        const std::shared_ptr<CRoomItem>& item, bool alternative, bool /*allRecords*/)
{
    return editor.m_DrawItemHighlight(item, surface, alternative, true);
}

bool RoomItemExtenderEditor::m_CreateMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    editor.m_GetItemMenuServices().m_OpenItemMenu(editor, item);
    return true;
}

void RoomItemExtenderEditor::m_StartDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                         const CMPoint& plan)
{
    if (!item)
        return;
    editor.m_StartItemTracker(item, plan);
    // The anchor at the press is kept apart, because drag steps such as m_SnapPosition overwrite
    // m_absAnchor.
    editor.m_state->m_itemDragStart = item->m_absAnchor;
}

void RoomItemExtenderEditor::m_SnapPosition(CQVRBaseApp_Edit& /*editor*/, CRoomItem& item, const CMPoint& plan,
                                            const CMPoint& /*press*/)
{
    // The base editor snaps to nothing: the pointer's plan point becomes the anchor as it is.
    item.m_absAnchor = plan;
    item.m_RecalculatePosition();
}

void RoomItemExtenderEditor::m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    // The recalculation comes first, so that the handles are asked for with the item already at
    // its new place.
    item->m_RecalculatePosition();
    GetItemHandles(editor).m_UpdateHandles(editor, item, m_GetHandlesFor(editor, *item));
}

void RoomItemExtenderEditor::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                                       const CMPoint& /*press*/, const CMPoint& /*plan*/)
{
    if (!item)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* data = editor.m_GetData();
    if (!data)
        return;
    // Only the item's room changed (before and after the move).
    Tarvex::PlanChangeRecord::ExactEdit exact(data->m_changes);
    // Read before the item is attached, since attaching can put it in another room. The shared
    // pointer also keeps the old room alive for the raw pointer passed on below.
    const std::shared_ptr<CRoom> roomBefore = item->m_GetRoom();
    if (const std::shared_ptr<CWall> wall = item->m_GetWall())
        wall->m_AttachItem(data->m_mapping, *item, data->m_GetThicknesses());
    item->m_ClearCachedDrawing();
    Tarvex::editor::MarkRoomsChanged(*data, {roomBefore.get(), item->m_GetRoom().get()});
    // The handles and position are renewed before the menu opens, so the menu meets the item in
    // its final state.
    m_RebuildDrawing(editor, item);
    if (openMenu)
        editor.m_GetItemMenuServices().m_OpenItemMenu(editor, item);
    // Runs while the exact edit above is still in scope, so the change is reported before that
    // edit closes.
    editor.m_SetChanged("Move item");
}

// ---- the neutral services ---------------------------------------------------------------------

RoomItemExtenderEditor& ItemEditorServices::m_GetItemEditor(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/)
{
    // Made on first use and then shared by the items this service is asked about, so the base
    // editor must hold no state of a single item.
    if (!m_baseItemEditor)
        m_baseItemEditor = std::make_shared<RoomItemExtenderEditor>();
    return *m_baseItemEditor;
}

void ItemMenuServices::m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    // Only the item is recorded, and weakly, so an open menu does not keep a deleted item alive.
    // IsItemMenuOnShow reads this record.
    editor.m_state->m_menuItem = item;
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
