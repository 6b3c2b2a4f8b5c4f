/*
 * Keeps, draws and drags the square handles of plan items. The map stores handles by item id and
 * kind and hands them to the click list and the drawing. The tracker refers to its handle weakly,
 * and the handle to its item, so a move or release after either has gone changes nothing. Each
 * move is passed to the item type's editor; DragItemHandle is the step that turns a plan point
 * into a depth, rotation or width and then attaches, fits and rebuilds the item.
 */
#include "editor/ItemHandles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/CRealRect.h"
#include "core/IntegerGeometry.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/HandleClickItems.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

namespace {

// The foot of the perpendicular from the point on the wall's line; the
// point itself when the wall has no direction.
CMPoint ProjectOntoHandleWall(const CWall& wall, const CMPoint& point)
{
    const CMLine line = wall.m_GetLine();
    if (line.m_IsNull())
        return point;
    // The wall's direction turned a quarter: (3, 4) becomes (-4, 3), whose dot product with it is
    // 0.
    const CMLine across(point, CMPoint(-line.m_direction.m_y, line.m_direction.m_x));
    const CMPoint foot = line.m_Intersect(across);
    if (std::abs(foot.m_x) < CMLine::s_farValue && std::abs(foot.m_y) < CMLine::s_farValue)
        return foot;
    // The crossing of two lines is pinned near a million units, where plans
    // may still lie: there the foot is the point less its offset from the line.
    return point - line.m_OffsetFromLine(point);
}

// Handle squares: filled in green when highlighted, else red.
constexpr int s_handleGreen = 0x008000;
// Colours hold red in the low byte, so 0x0000FF is red, not blue.
constexpr int s_handleRed = 0x0000FF;
constexpr int s_handleDarkGreen = 0x004000;
constexpr int s_handleDarkRed = 0x000080;

} // namespace

// The reference stays good only while the editor keeps this same map object.
ItemHandleMap& GetItemHandles(CQVRBaseApp_Edit& editor)
{
    if (!editor.m_itemHandles)
        editor.m_itemHandles = std::make_shared<ItemHandleMap>();
    return *editor.m_itemHandles;
}

// ---- the map ---------------------------------------------------------------------------------

std::shared_ptr<ItemHandle> ItemHandleMap::m_FindHandle(const CRoomItem& item, int32_t kind) const
{
    // Looked up with find, since operator[] would add an empty entry for an unknown item. An
    // unknown item, an unknown kind and a stored null all give null.
    const auto entry = m_handles.find(item.m_id);
    if (entry == m_handles.end())
        return {};
    const auto handle = entry->second.find(kind);
    return handle == entry->second.end() ? nullptr : handle->second;
}

void ItemHandleMap::m_UpdateHandles(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                    const std::vector<ItemHandleEntry>& handles)
{
    if (!item)
        return;
    // Removal comes first, so that only surviving handles are bound to the item below. During a
    // drag it is skipped, because erasing the grabbed handle could expire the tracker's weak
    // pointer.
    if (!editor.m_state->m_tracker)
        m_RemoveOtherHandles(*item, handles);
    // Makes the entry even when the list is empty, so m_GetItemCount also counts items without
    // handles.
    auto& entry = m_handles[item->m_id];
    // An item read again (undo, reload) is a new object with the old id.
    for (auto& [kind, handle] : entry)
        if (handle)
            handle->m_item = item;
    for (const ItemHandleEntry& listed : handles) {
        const auto found = entry.find(listed.m_kind);
        if (found != entry.end() && found->second) {
            // Only the offset is changed and the handle object stays, so a tracker or a highlight
            // that refers to it still matches.
            found->second->m_offset = listed.m_offset;
            continue;
        }
        // A null result is stored too. The test above then fails for it and creation is tried
        // again at the next update; until then the loops over handles skip it.
        entry[listed.m_kind] = GetItemEditor(editor, *item).m_CreateHandle(item, listed.m_offset, listed.m_kind);
    }
}

void ItemHandleMap::m_RemoveOtherHandles(const CRoomItem& item, const std::vector<ItemHandleEntry>& handles)
{
    const auto entry = m_handles.find(item.m_id);
    if (entry == m_handles.end())
        return;
    // Kinds are collected first, because erasing the element the loop stands on would invalidate
    // its iterator. With kinds 0, 1, 2 and 6 stored and 0 and 1 listed, 2 and 6 are erased.
    std::vector<int32_t> others;
    for (const auto& [kind, handle] : entry->second)
        if (std::none_of(handles.begin(), handles.end(),
                         [kind = kind](const ItemHandleEntry& listed) { return listed.m_kind == kind; }))
            others.push_back(kind);
    for (const int32_t kind : others)
        entry->second.erase(kind);
}

void ItemHandleMap::m_AddHandleClickItems(const CRoomItem& item, CClickList& list, const CQVRMapping& mapping) const
{
    const auto entry = m_handles.find(item.m_id);
    if (entry == m_handles.end())
        return;
    for (const auto& [kind, handle] : entry->second) {
        if (!handle)
            continue;
        // The offset is in plan units, so it is added before the mapping to pixels.
        const CMPoint pixel = mapping.m_PlanToScreen(item.m_position + handle->m_offset);
        list.m_AddItem(std::make_unique<ItemHandleClickItem>(handle, pixel));
    }
}

void ItemHandleMap::m_DrawHandles(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface,
                                  const ItemHandle* highlighted) const
{
    const CQVRData* plan = editor.m_GetData();
    const auto entry = m_handles.find(item.m_id);
    if (!plan || entry == m_handles.end())
        return;
    // Half the side of the square: a value of 11 gives a square 22 pixels wide, centred on the
    // handle.
    const double size = editor.m_GetFontSize(11);
    for (const auto& [kind, handle] : entry->second) {
        if (!handle)
            continue;
        const CMPoint pixel = plan->m_mapping.m_PlanToScreen(item.m_position + handle->m_offset);
        const CRealRect rect(pixel.m_x - size, pixel.m_y - size, pixel.m_x + size, pixel.m_y + size);
        // Compared by identity, so a null highlighted handle lights none.
        const bool lit = handle.get() == highlighted;
        surface.m_FillRect(rect, lit ? s_handleGreen : s_handleRed, lit ? 128.0f / 255.0f : 100.0f / 255.0f);
        if (kind != s_handleRotation)
            surface.m_DrawRect(rect, 1.0f, lit ? s_handleDarkGreen : s_handleDarkRed, 1.0f);
    }
}

void ItemHandleMap::m_DragAlongWall(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, int32_t kind) const
{
    const std::shared_ptr<ItemHandle> handle = m_FindHandle(item, kind);
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!handle || !wall)
        return;
    // Pointer and handle are both projected onto the wall, so movement across it has no effect.
    // The distance is signed and counted from where the handle is now, not from the press: a
    // handle at 300 and a pointer at 340 give 40. The item's position or the handle's offset must
    // therefore be brought up to date between steps, or the same distance would be applied again.
    const CMPoint pointer = ProjectOntoHandleWall(*wall, plan);
    const CMPoint handlePoint = ProjectOntoHandleWall(*wall, item.m_position + handle->m_offset);
    const int32_t distance = CMPoint::m_ClampCoordinate(int64_t(item.m_GetPositionOnWall(pointer))
                                                        - item.m_GetPositionOnWall(handlePoint));
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, item);
    // The item's own minimum width wins when it is positive; otherwise its type's editor supplies
    // one.
    const int32_t minWidth = item.m_GetMinWidth() > 0 ? item.m_GetMinWidth() : typeEditor.m_GetMinWidthFor(item);
    const bool mirrored = item.m_isMirrorImage != 0;
    // A mirrored item has its ends swapped. The low end unmirrored and the high end mirrored go to
    // m_DecreaseWidth, the other two cases to m_IncreaseWidth. Any kind other than the low end
    // counts as the high end here.
    if ((kind == s_handleLowEnd) != mirrored)
        typeEditor.m_DecreaseWidth(item, distance, minWidth);
    else
        typeEditor.m_IncreaseWidth(item, distance, minWidth);
}

// ---- one drag step ------------------------------------------------------------------------------

void DragItemHandle(ItemHandleMap& map, CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                    const CQVRMapping& mapping, int32_t kind, const CMPoint& plan, int32_t thickness)
{
    if (!item)
        return;
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    if (kind == s_handleDepth) {
        if (!wall)
            return;
        // The new depth comes from the pointer's distance to the wall's line, whichever side it is
        // on: offsets of 30 and 40 give 50. A negative m_fromWall is added to it, so -20 makes
        // that a depth of 30.
        const CMPoint foot = ProjectOntoHandleWall(*wall, plan);
        const double dx = double(plan.m_x) - foot.m_x;
        const double dy = double(plan.m_y) - foot.m_y;
        const int32_t length = CMPoint::m_ClampCoordinate(static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)));
        item->m_depth = item->m_fromWall < 0 ? CMPoint::m_ClampCoordinate(int64_t(item->m_fromWall) + length) : length;
    } else if (kind == s_handleRotation) {
        const double turn = item->m_isOuter != 0 ? 3.0 * std::numbers::pi / 2.0 : std::numbers::pi / 2.0;
        // The rotation is kept relative to the wall. For an item that is not outer, a pointer
        // angle of 0 and a wall angle of 0 give a quarter turn.
        double rotate = NormaliseAngle(GetVectorAngle(plan - item->m_position) + turn - item->m_GetWallAngle());
        for (const double quarter : {std::numbers::pi / 2.0, std::numbers::pi, 3.0 * std::numbers::pi / 2.0, 0.0}) {
            // The snap range is five degrees in radians. A rotation of 1.60 is about 0.03 from a
            // quarter turn (1.571), so it becomes exactly that quarter turn.
            if (std::fabs(NormaliseAngle(rotate - quarter)) < s_rotationSnap) {
                rotate = quarter;
                break;
            }
        }
        item->m_rotate = rotate;
    } else {
        // Every other kind follows the rule for wall ends, which does nothing without a wall or a
        // stored handle; the steps below still run.
        map.m_DragAlongWall(editor, *item, plan, kind);
    }
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    if (typeEditor.m_IsAttachable())
        if (const std::shared_ptr<CWall> itemWall = item->m_GetWall()) {
            StandardThicknesses thicknesses;
            if (const CQVRData* data = editor.m_GetData())
                thicknesses = data->m_GetThicknesses();
            // Set after the plan's thicknesses are copied, or the copy would overwrite the
            // caller's value.
            thicknesses.internal = thickness;
            itemWall->m_AttachItem(mapping, *item, thicknesses);
        }
    // The cached drawing shows the old shape, so it is dropped first. The rebuild comes last so
    // that it works from the fitted item.
    item->m_ClearCachedDrawing();
    typeEditor.m_FitAfterResize(editor, *item);
    typeEditor.m_RebuildDrawing(editor, item);
}

// ---- the tracker ----------------------------------------------------------------------------------

ItemHandleTracker::ItemHandleTracker(const std::shared_ptr<ItemHandle>& handle, const CMPoint& pressPoint)
    : m_handle(handle), m_pressPoint(pressPoint)
{
    if (!handle)
        return;
    // m_DrawOverlay compares this offset with the current one to tell whether the handle has
    // moved. The anchor below is the drag's start position and is handed to the type's editor when
    // the drag ends.
    m_startOffset = handle->m_offset;
    if (const std::shared_ptr<CRoomItem> item = handle->m_item.lock())
        m_startAnchor = item->m_absAnchor;
}

// The tracked object is the item, not the handle; null once either has gone.
std::shared_ptr<CQVRObject> ItemHandleTracker::m_GetTrackedObject() const
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    return handle ? std::shared_ptr<CQVRObject>(handle->m_item.lock()) : nullptr;
}

bool ItemHandleTracker::m_OnTrackerMouseMove(CQVRBaseApp_Edit& editor, const CQVRMapping& /*mapping*/,
                                             const CMPoint& plan)
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    const std::shared_ptr<CRoomItem> item = handle ? handle->m_item.lock() : nullptr;
    if (!item)
        return false;
    // An item in a room also marks the drag overlay as changed, while a free item has its menu
    // closed before each step.
    if (item->m_GetRoom())
        m_DragOnRoomItem(editor, plan);
    else
        m_DragFreeItem(editor, plan);
    return false;
}

void ItemHandleTracker::m_DragOnRoomItem(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    const std::shared_ptr<CRoomItem> item = handle ? handle->m_item.lock() : nullptr;
    if (!item)
        return;
    // The local shared pointers keep handle and item alive during the call, even if the editor
    // changes the handle map. The redraw is asked for afterwards, so it follows the new shape.
    GetItemEditor(editor, *item).m_OnHandleDrag(editor, *handle, plan);
    RedrawPlanForDrag(editor);
    MarkDragOverlayChanged(editor);
}

void ItemHandleTracker::m_DragFreeItem(CQVRBaseApp_Edit& editor, const CMPoint& plan)
{
    CloseItemMenuForDrag(editor);
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    const std::shared_ptr<CRoomItem> item = handle ? handle->m_item.lock() : nullptr;
    if (!item)
        return;
    GetItemEditor(editor, *item).m_OnHandleDrag(editor, *handle, plan);
    RedrawPlanForDrag(editor);
}

bool ItemHandleTracker::OnTrackerMouseUp(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& plan)
{
    m_FinishDrag(cycle, m_pressPoint, plan);
    return false;
}

void ItemHandleTracker::m_FinishDrag(CurrentCycle& cycle, const CMPoint& pressPoint, const CMPoint& plan)
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    const std::shared_ptr<CRoomItem> item = handle ? handle->m_item.lock() : nullptr;
    if (!item)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    RoomItemExtenderEditor& typeEditor = GetItemEditor(editor, *item);
    // The size is made non-negative before the type's editor and the rebuild use it: -250 becomes
    // 250. Widening to 64 bits first keeps the lowest 32-bit value from overflowing when its sign
    // is dropped.
    item->m_size = CMPoint::m_ClampCoordinate(std::llabs(int64_t(item->m_size)));
    typeEditor.m_OnDragEnded(editor, *item, m_startAnchor);
    // Parts are rebuilt after the type's editor has finished its changes and before m_OnMoved,
    // which thus gets an item whose parts are current.
    item->m_RebuildParts();
    typeEditor.m_OnMoved(cycle, item, true, pressPoint, plan);
    EndItemDrag(editor);
}

void ItemHandleTracker::m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& /*drawData*/)
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    // Called with null when the handle or item has gone, so PrepareDraggedItem has to accept that.
    PrepareDraggedItem(editor, handle ? handle->m_item.lock() : nullptr, energyView);
}

void ItemHandleTracker::m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                      CQVRDrawTextMeasurer* measurer, bool energyView, CClickList& /*clickList*/)
{
    const std::shared_ptr<ItemHandle> handle = m_handle.lock();
    const std::shared_ptr<CRoomItem> item = handle ? handle->m_item.lock() : nullptr;
    if (!item) {
        m_showHighlight = false;
        return;
    }
    // The item is drawn first so that the highlight lies on top of it.
    DrawDraggedItem(editor, surface, measurer, item, energyView, false, true);
    if (!m_showHighlight)
        return;
    const CQVRData* plan = editor.m_GetData();
    // The offset is relative to the item, so the highlight stays if the item moves and its handle
    // keeps the same place on it. Bringing the handle back to its start does not turn the
    // highlight on again.
    if (!plan || !handle->m_ShowsDragHighlight() || handle->m_offset != m_startOffset) {
        // Once the handle has moved its highlight stays off for the drag.
        m_showHighlight = false;
        return;
    }
    const double size = editor.m_GetFontSize(11);
    const CMPoint pixel = plan->m_mapping.m_PlanToScreen(item->m_position + handle->m_offset);
    // One pixel larger on each side than the square of m_DrawHandles: a size of 11 gives 24 pixels
    // across instead of 22, so the highlight frames the handle.
    const CRealRect rect(pixel.m_x - size - 1, pixel.m_y - size - 1, pixel.m_x + size + 1, pixel.m_y + size + 1);
    surface.m_FillRect(rect, s_handleGreen, 100.0f / 255.0f);
    surface.m_DrawRect(rect, 2.0f, s_handleGreen, 1.0f);
}

} // namespace Tarvex::editor
