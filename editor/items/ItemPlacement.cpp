// The base item editor's placement of new items, its moves and what a drag
// of a handle leaves: the rules that tie an item to its wall.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CMLine.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRMapping.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/ExactEdits.h"
#include "editor/Tracker.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/PlacementGeometry.h"
#include "editor/items/RoomEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/PlanChangeRecord.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

namespace {

// Plan units of the pixels at the mapping's scale.
int32_t PixelsToPlan(const CQVRMapping& mapping, int64_t pixels)
{
    // A mapping without a positive scale gives 0 instead of dividing by zero; callers then have a
    // tolerance of nothing.
    return mapping.m_scale > 0 ? CMPoint::m_ClampCoordinate(pixels * CQVRMapping::s_unitScale / mapping.m_scale) : 0;
}

CQVRMapping PlanMapping(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    return plan ? plan->m_mapping : CQVRMapping();
}

// The signed distance of the point from the wall's line, positive on the
// side of the normal (-dy, dx).
int64_t SignedDistanceFromLine(const CMLine& line, const CMPoint& point)
{
    // The cross product supplies only the sign, the line supplies the distance. With direction
    // (100, 0) and an offset of (0, 30) the cross product is 3000, so the distance stays positive;
    // an offset of (0, -30) turns it negative. The factors are widened first because products of
    // coordinates can exceed 32 bits.
    const CMPoint away = line.m_OffsetFromLine(point);
    const int64_t cross
        = int64_t(line.m_direction.m_x) * away.m_y - int64_t(line.m_direction.m_y) * away.m_x;
    const int64_t distance = line.m_DistanceToPoint(point);
    return cross < 0 ? -distance : distance;
}

bool IsTrackedItem(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return editor.m_state->m_tracker && editor.m_state->m_tracker->m_GetTrackedObject().get() == &item;
}

} // namespace

// Looks the symbol up by the item's script name on each call and does not use the item's stored
// symbol index. The result still belongs to the symbol list, so callers must not keep it beyond
// the list's entry. Null means no list, no name or no such symbol.
const CCustomMetaDraw* Placement::FindItemSymbol(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    const CQVRSymbolList* symbols = editor.m_GetSymbolList();
    if (!symbols || item.m_scriptName.empty())
        return nullptr;
    const int32_t index = FindSymbolIndex(*symbols, item.m_scriptName);
    if (index < 0 || !(*symbols)[size_t(index)])
        return nullptr;
    return (*symbols)[size_t(index)]->m_symbol.get();
}

// Gives the length of the point's offset when that offset runs along the line's normal (-dy, dx),
// and 0 when it does not, as for a point past the end of the line. A zero offset or a null line
// also gives 0.
int32_t GetOffsetAlongItemNormal(const CMLine& line, const CMPoint& point)
{
    const CMPoint offset = line.m_OffsetFromLine(point);
    if (offset.m_IsZero() || line.m_IsNull())
        return 0;
    const double nx = -double(line.m_direction.m_y);
    const double ny = double(line.m_direction.m_x);
    const double ox = offset.m_x;
    const double oy = offset.m_y;
    const auto length = [&] { return CMPoint::m_TruncateToCoordinate(std::hypot(ox, oy)); };
    // A line along an axis: the offset points the normal's way.
    if (nx == 0.0)
        return ox == 0.0 && oy * ny > 0.0 ? length() : 0;
    if (ny == 0.0)
        return oy == 0.0 && ox * nx > 0.0 ? length() : 0;
    // On a slanted line the normal has two nonzero components, so an offset with a zero component
    // cannot be parallel to it. Leaving here also keeps the ratio below from dividing by zero.
    if (ox == 0.0 || oy == 0.0)
        return 0;
    // The ratio is 1 for parallel vectors, and two percent is allowed for rounded coordinates.
    // Direction (300, 400) has the normal (-400, 300); an offset of (-80, 60) gives 0.2 / 0.2 = 1
    // and the length 100.
    const double ratio = (ox / nx) / (oy / ny);
    return ratio >= 0.98 && ratio <= 1.02 ? length() : 0;
}

// ---- placing a new item -----------------------------------------------------------------------

void ItemEditorBase::m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                         const CMPoint& plan, bool mirror,
                                         const std::shared_ptr<NewItemSettings>& settings)
{
    // The settings' text becomes the script name only while the item has none, and the hook runs
    // only in that case, even with null settings. This comes before the placement, which finds the
    // symbol and its sizes by that name.
    if (item.m_scriptName.empty()) {
        if (settings && !settings->m_text.empty())
            item.m_scriptName = settings->m_text;
        m_OnSettingsApplied(item, settings);
    }
    m_PlaceNewItem(editor, item, press, plan, settings, mirror);
}

void ItemEditorBase::m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press,
                                    const CMPoint& plan, const std::shared_ptr<NewItemSettings>& /*settings*/,
                                    bool mirror)
{
    const std::shared_ptr<CWall> wall = item.m_GetWall();
    if (!wall)
        return;
    const CQVRMapping mapping = PlanMapping(editor);
    int32_t width = m_GetDefaultWidth();
    int32_t length = 0;
    // A symbol's own width goes before the editor's default; a symbol width below 1 means it has
    // none.
    if (const CCustomMetaDraw* symbol = Placement::FindItemSymbol(editor, item)) {
        width = symbol->m_GetDefaultWidth() < 1 ? m_GetDefaultWidth() : symbol->m_GetDefaultWidth();
        length = symbol->m_GetDefaultLength();
    }
    // Only a first value: the depth rules further down may replace it.
    if (length > 0)
        item.m_depth = length;
    const CMLine line = wall->m_GetLine();
    const int32_t from = line.m_DistanceAlong(press);
    const int32_t to = line.m_DistanceAlong(plan);
    // A drag against the wall's direction flips the requested mirroring. From 800 to 300 without
    // the mirror request gives 1, with it 0. A plain click has equal positions, so the request
    // alone decides.
    if (m_MirrorsByDragDirection())
        item.m_isMirrorImage = ((to < from) != mirror) ? 1 : 0;
    const int32_t pixels6 = PixelsToPlan(mapping, 6);
    // Under six pixels along the wall counts as a click: the position on the wall stays as it was
    // and only the size is settled. Without a usable new width, the size is raised to the minimum
    // but never reduced.
    if (std::llabs(int64_t(to) - from) < pixels6) {
        if (width < 1 || width == item.m_size) {
            const int32_t minimum = m_GetMinPlacementWidth(item);
            if (minimum > 0 && minimum > item.m_size)
                item.m_size = minimum;
        } else {
            item.m_size = width;
        }
    } else {
        // An item without a fixed width takes its size from the drag, so 1000 to 1800 gives 800
        // around the middle. One with a fixed width keeps it and follows the pointer's end of the
        // drag.
        if (width <= 0) {
            item.m_onSide = wall->m_GetMidPosition(press, plan);
            item.m_size = CMPoint::m_ClampCoordinate(std::llabs(int64_t(to) - from));
        } else {
            item.m_onSide = to;
            item.m_size = width;
        }
        if (m_HasDepth()) {
            int32_t depth = 0;
            // A free-standing item is as deep as the drag went across the wall, wherever it began;
            // others measure from the wall's line to the pointer. A depth of 0 falls back to the
            // placement depth.
            if (m_IsFreeStanding()) {
                const CMPoint a = line.m_OffsetFromLine(press);
                const CMPoint b = line.m_OffsetFromLine(plan);
                depth = CMPoint::m_TruncateToCoordinate(
                    std::hypot(double(a.m_x) - b.m_x, double(a.m_y) - b.m_y));
            } else {
                depth = Tarvex::editor::GetOffsetAlongItemNormal(line, plan);
            }
            item.m_depth = depth == 0 ? m_GetPlacementDepth() : depth;
        }
    }
    // Runs for clicks and drags alike: with less than six pixels of movement across the wall, a
    // positive placement depth replaces whatever was set above, the symbol's length included.
    const int64_t across = SignedDistanceFromLine(line, plan) - SignedDistanceFromLine(line, press);
    if (std::llabs(across) < pixels6 && m_GetPlacementDepth() > 0)
        item.m_depth = m_GetPlacementDepth();
    // Overrides the mirroring chosen by drag direction. The division drops the remainder: on a
    // wall of 3001 the limit is 1500, so position 1501 is mirrored and 1500 is not.
    if (m_MirrorsInFarHalf(item))
        item.m_isMirrorImage = wall->m_GetRealSize() / 2 < item.m_onSide ? 1 : 0;
    item.m_RecalculatePosition();
}

void ItemEditorBase::m_SetupNewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                    const std::shared_ptr<NewItemSettings>& settings, const CMPoint& plan)
{
    if (!item)
        return;
    // The size must start at zero, since the placement compares against it and raises it to the
    // minimum. Press and plan are the same point, so the placement normally takes its click path
    // and keeps the position the item came with.
    item->m_size = 0;
    m_ApplySettingsText(editor, *item, plan, plan, (editor.m_state->m_keyModifiers & 1) != 0, settings);
    // Taken before the trial drawing below, so the span is sought at the placed position whatever
    // the trial does to the item.
    const int32_t position = item->m_onSide;

    // A symbol placed for the first time is tried out once: when its
    // placement keeps the width or the depth, it need not be tried again.
    const CMetaDraw* drawing = item->m_GetMetaDraw();
    if ((drawing == nullptr || drawing->m_GetCount() == 0) && !item->m_scriptName.empty()) {
        if (CQVRSymbolList* symbols = editor.m_GetSymbolList()) {
            if (item->m_symbolIndex == -1)
                item->m_symbolIndex = FindSymbolIndex(*symbols, item->m_scriptName);
            const int32_t index = item->m_symbolIndex;
            if (index >= 0 && size_t(index) < symbols->size() && (*symbols)[size_t(index)]
                && (*symbols)[size_t(index)]->m_sizeSettled == 0) {
                // Either measure unchanged is enough: 600 by 400 that comes back as 600 by 450
                // settles the symbol. The mark sits on the shared list entry, so later items with
                // this symbol skip the trial. The trial's drawing is dropped because the final
                // size is only found below.
                const int32_t width = item->m_size;
                const int32_t depth = item->m_depth;
                m_RebuildDrawing(editor, item);
                item->m_SetMetaDraw(nullptr);
                if (item->m_size == width || item->m_depth == depth)
                    (*symbols)[size_t(index)]->m_sizeSettled = 1;
            }
        }
    }

    // The span decides both size and middle: 1000 to 1900 gives size 900 at position 1450. Sums
    // and differences are taken in 64 bits and clamped afterwards.
    const auto [start, end] = m_GetSpanAt(editor, *item, item->m_GetRoom(), position);
    item->m_size = CMPoint::m_ClampCoordinate(int64_t(end) - start);
    item->m_onSide = CMPoint::m_ClampCoordinate((int64_t(start) + end) / 2);
    const CQVRData* data = editor.m_GetData();
    const StandardThicknesses thicknesses = data ? data->m_GetThicknesses() : StandardThicknesses();
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    // The item is outer only if the point lies beyond the wall's thickness and the editor uses the
    // wall's side; without a wall it is 0.
    item->m_isOuter = wall && wall->m_IsPointBeyondThickness(plan, thicknesses) && m_UsesWallSide(*item) ? 1 : 0;
    if (item->m_depth == 0)
        item->m_depth = m_GetDefaultDepth(*item);
    // The hook sees the final size, side and depth. The position is recalculated after it, so its
    // changes count, and the drawing is rebuilt before the item is fitted to the wall.
    m_AfterSetup(*item, thicknesses);
    item->m_RecalculatePosition();
    m_RebuildDrawing(editor, item);
    ItemEditor::m_FitItemToWallUsingDefault(editor, *item, false);
}

void ItemEditorBase::m_AttachToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                    const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, bool newItem)
{
    // Only wall items with no width from either the editor or their symbol are stretched over the
    // free span; one with a width of its own is left untouched.
    if (!item || m_GetDefaultWidth() != 0 || !item->m_IsWallItem())
        return;
    if (const CCustomMetaDraw* symbol = Placement::FindItemSymbol(editor, *item); symbol && symbol->m_GetDefaultWidth() != 0)
        return;
    const auto [start, end] = RoomEditor::GetFreeSpanOnWall(editor, room, item, item->m_onSide);
    // A span of 0 to 0 means there is no free stretch, and the item keeps its size and position.
    if (start == 0 && end == 0)
        return;
    // The cached drawing belongs to the old size, so it goes before the new one is set. The
    // adaptation to the room comes last, working on the fitted item.
    item->m_ClearCachedDrawing();
    item->m_size = CMPoint::m_ClampCoordinate(int64_t(end) - start);
    item->m_onSide = CMPoint::m_ClampCoordinate((int64_t(start) + end) / 2);
    item->m_RecalculatePosition();
    m_FitItemToWallUsingDefault(editor, *item, mapping, newItem);
    if (const CQVRData* data = editor.m_GetData())
        m_AdaptToRoom(*item, data->m_GetThicknesses());
}

// ---- the wall under a new item's picture ----------------------------------------------------------

std::shared_ptr<CWall> ItemEditorBase::m_FindWallAt(CQVRBaseApp_Edit& editor, CRoomItem& item,
                                                    const std::shared_ptr<CRoom>& currentRoom,
                                                    const CQVRMapping& mapping, const CMPoint& plan,
                                                    const CMPoint& /*pixel*/)
{
    if (!currentRoom)
        return {};
    ItemAdder* adder = editor.m_GetCatalogueServices().m_GetItemAdder(editor);
    // The wall id remembered from the previous call makes the choice sticky while the picture
    // moves; -1 stands for none.
    const int32_t remembered = adder ? adder->m_lastWallId : -1;
    const int32_t halfDepth = m_GetPlacementDepth() / 2;
    // A free-standing item accepts a wall of the current room at practically any distance, others
    // only within ten pixels.
    const int32_t limit = m_IsFreeStanding() ? 99999999 : PixelsToPlan(mapping, 10);
    std::shared_ptr<CWall> candidate = currentRoom->m_FindWallNearPoint(mapping, plan, halfDepth, limit).first;

    // A wall of the current room is given up when the point has left that room, unless it is the
    // remembered wall. The search then covers the whole floor.
    if (!candidate || (candidate->m_GetId() != remembered && !currentRoom->m_IsPointInside(plan))) {
        candidate.reset();
        CQVRData* data = editor.m_GetData();
        const std::shared_ptr<CFloor> floor = data ? data->m_GetCurrentFloor() : nullptr;
        if (floor) {
            for (const std::shared_ptr<CRoom>& room : floor->m_rooms) {
                if (!room || !room->m_IsPointInside(plan))
                    continue;
                candidate = room->m_FindWallAtPoint(plan);
                if (!candidate)
                    candidate = room->m_FindWallNearPoint(mapping, plan, 0, PixelsToPlan(mapping, 10)).first;
                // Only the first room containing the point is asked; if it has no wall close
                // enough, the wider search below takes over.
                break;
            }
            if (!candidate) {
                // The nearest wall of any room of the floor within 1000.
                int32_t best = 1000;
                for (const std::shared_ptr<CRoom>& room : floor->m_rooms) {
                    if (!room)
                        continue;
                    // The best distance so far is also the limit for the next room. With walls at
                    // 400 and then 250 the second wins, and a later one at 250 does not replace
                    // it.
                    const auto [wall, distance] = room->m_FindWallNearPoint(mapping, plan, 0, best);
                    if (wall && distance < best) {
                        candidate = wall;
                        best = distance;
                    }
                }
            }
        }
    }

    // The wall the picture was last over holds it while the point stays near.
    std::shared_ptr<CWall> result = candidate;
    // The remembered id is looked up in the current room only, so a wall of another room does not
    // hold the picture.
    if (const std::shared_ptr<CWall> kept = remembered >= 0 ? currentRoom->m_FindWallById(remembered) : nullptr) {
        const CMLine line = kept->m_GetLine();
        const double length = std::hypot(double(line.m_direction.m_x), double(line.m_direction.m_y));
        CMPoint moved = plan;
        // The point is shifted half the placement depth along the wall's normal before measuring.
        // With direction (1000, 0) and half depth 100, (500, 40) becomes (500, 140). A wall
        // without length has no normal and leaves the point where it is.
        if (length > 0.0) {
            moved = CMPoint(
                CMPoint::m_ClampCoordinate(std::llround(plan.m_x - line.m_direction.m_y / length * halfDepth)),
                CMPoint::m_ClampCoordinate(std::llround(plan.m_y + line.m_direction.m_x / length * halfDepth)));
        }
        const int32_t distance = kept->m_GetDistanceToPoint(moved);
        const bool near = distance >= 0 && int64_t(distance) < int64_t(PixelsToPlan(mapping, 8)) + halfDepth;
        // A wall shorter than 1000 directly under the point wins over the remembered one, which
        // would otherwise keep hold of the picture near a corner.
        const bool onShortWall = candidate && candidate->m_GetRealSize() < 1000 && candidate->m_HitTest(mapping, plan, -1);
        if (near && !onShortWall)
            result = kept;
    }

    // Remembered before the checks below, so even a wall this item may not use keeps its hold on
    // the next call; no wall at all clears the memory.
    if (adder)
        adder->m_lastWallId = result ? result->m_GetId() : -1;
    if (!result)
        return {};
    // Walls other than normal ones count only for editors that use them, and cupboard walls only
    // for items allowed there.
    if (!result->m_IsNormalWall())
        return m_UsesExtraWalls() ? result : nullptr;
    const std::shared_ptr<CRoom> room = result->m_GetRoom();
    if (room && room->m_isCupboard != 0 && !m_AllowsCupboardWalls(item))
        return {};
    return result;
}

// ---- moving ----------------------------------------------------------------------------------

void ItemEditorBase::m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan,
                                    const CMPoint& press)
{
    // A dragged item keeps its distance from the pointer: start (1000, 1000), press (1050, 1020)
    // and point (1250, 1020) give (1200, 1000). An item not being tracked puts its anchor right on
    // the point.
    if (IsTrackedItem(editor, item))
        item.m_absAnchor = editor.m_state->m_itemDragStart + (plan - press);
    else
        item.m_absAnchor = plan;
    item.m_RecalculatePosition();
}

void ItemEditorBase::m_FitAfterResize(CQVRBaseApp_Edit& editor, CRoomItem& item)
{
    ItemEditor::m_FitItemAfterResize(editor, item);
}

void ItemEditorBase::m_OnMoved(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item, bool openMenu,
                               const CMPoint& /*press*/, const CMPoint& /*plan*/)
{
    if (!item)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    CQVRData* plan = editor.m_GetData();
    if (!plan)
        return;
    // The item, its room's title and the room it lands in: the rooms before
    // and after the move are marked, nothing else changed.
    Tarvex::PlanChangeRecord::ExactEdit exact(plan->m_changes);
    // Must be read before reattaching, which may put the item on a wall of another room; both
    // rooms have to be marked.
    const std::shared_ptr<CRoom> roomBefore = item->m_GetRoom();
    if (item->m_IsWallItem())
        ItemEditor::m_ReattachItemToWall(editor, *item);
    item->m_ClearCachedDrawing();
    Tarvex::editor::MarkRoomsChanged(*plan, {roomBefore.get(), item->m_GetRoom().get()});
    // The title of the room's first named area loses its cached drawing too, so that it is not
    // shown as it was before the move.
    if (const std::shared_ptr<CRoom> room = item->m_GetRoom(); room && !room->m_namedAreas.empty()) {
        const std::shared_ptr<CNamedArea>& area = room->m_namedAreas.front();
        if (area && area->m_titleItem)
            area->m_titleItem->m_ClearCachedDrawing();
    }
    m_RebuildDrawing(editor, item);
    if (openMenu) {
        // The menu is queued rather than opened inside the move, and the wake-up lets the queue be
        // handled without waiting for further input.
        editor.m_QueueActionWithSource(std::make_shared<ItemEditor::ShowItemMenu>(item),
                                       "RoomItemExtenderEditor::m_OnMoved-ShowItemMenu");
        editor.m_WakeUp();
    }
    // Reported while the exact edit above is still in scope, since that object lives until the
    // function returns.
    editor.m_SetChanged("Move item");
}

// ---- drawing -------------------------------------------------------------------------------------

void ItemEditorBase::m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                        bool /*energyView*/)
{
    if (!item)
        return;
    const CMetaDraw* drawing = item->m_GetMetaDraw();
    const CMRect& bounds = item->m_bounds;
    // Four zero edges mean that the bounds were never worked out, so the drawing is rebuilt even
    // if one exists.
    const bool noBounds = bounds.m_left == 0 && bounds.m_top == 0 && bounds.m_right == 0 && bounds.m_bottom == 0;
    if (noBounds || drawing == nullptr)
        m_RebuildDrawing(editor, item);
    // A position far off the wall goes back to the wall's middle.
    const std::shared_ptr<CWall> wall = item->m_GetWall();
    const int64_t length = wall ? wall->m_GetRealSize() : 0;
    // On a wall of 4000 a position of 14000 stays and 14001 becomes 2000. Without a wall the
    // length is 0, so only the lower limit applies and the position goes back to 0.
    if (item->m_onSide < -10000 || (wall && item->m_onSide > length + 10000)) {
        item->m_onSide = static_cast<int32_t>(length / 2);
        item->m_ClearCachedDrawing();
        item->m_RecalculatePosition();
    }
}

} // namespace Tarvex::editor
