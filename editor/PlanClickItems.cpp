/*
 * Decides whether a pointer on the plan meets a room, an item or a size label, and what a press or
 * click there sets off. The hit tests change nothing and take a pixel point; most turn it into
 * plan units and ask the model object as well as the target's own area. The handlers keep little
 * logic themselves: they lock the object again, since it may have gone since the hit test, and
 * pass it to one of the editor's services. The item target leaves its last word to
 * ItemEditorServices::m_CanPlaceAt, whose default is also defined here.
 */
#include "editor/PlanClickItems.h"

#include <cstdlib>

#include "core/CQVRObject.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/DescriptionServices.h"
#include "editor/CurrentCycle.h"
#include "editor/InputServices.h"
#include "editor/ItemDragServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/RoomHitByUser.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemSize.h"

namespace Tarvex::editor {

// ---- room fill ---------------------------------------------------------------------

RoomFillClickItem::RoomFillClickItem(const std::shared_ptr<CRoom>& room, const CMRect& bounds)
    : ClickItemMetric(room, -1, bounds, 0), m_room(room)
{
}

// The bounds alone are not enough: in an L-shaped room the empty corner of the rectangle lies
// within them but outside the room, so the room's own inside test must agree.
bool RoomFillClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                       const CMPoint& pixel) const
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return false;
    const CMPoint plan = mapping.m_ScreenToPlan(pixel);
    return m_HitTest(mapping, pixel, plan) && room->m_IsPointInside(plan);
}

void RoomFillClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    const std::shared_ptr<CRoom> room = m_room.lock();
    if (!room)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // A room hit already held is kept, not replaced: until m_roomHit is cleared, further presses
    // on rooms do nothing here. The second press of a double click makes no hit either.
    if (editor.m_pointerEvents.m_doubleClick || editor.m_state->m_roomHit)
        return;
    InputServices& services = editor.m_GetInputServices();
    // Whether an item menu is present is read now, at the press, and handed over as a plain yes or
    // no.
    editor.m_state->m_roomHit = services.m_MakeRoomHit(editor, room, mapping.m_ScreenToPlan(pixel),
                                                       editor.m_GetItemMenuServices().m_GetItemMenu(editor) != nullptr);
}

// ---- room item ----------------------------------------------------------------------

RoomItemClickItem::RoomItemClickItem(const std::shared_ptr<CRoomItem>& item, const CMRect& bounds, int32_t part)
    : ClickItemMetric(item, part, bounds, 0), m_item(item), m_itemPart(part)
{
}

bool RoomItemClickItem::m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer,
                                       const CQVRMapping& mapping, const CMPoint& pixel) const
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return false;
    const CMPoint plan = mapping.m_ScreenToPlan(pixel);
    if (!m_HitTest(mapping, pixel, plan))
        return false;
    return editor.m_GetItemEditorServices().m_CanPlaceAt(editor, *item, m_itemPart, measurer, mapping, plan);
}

void RoomItemClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The local shared pointer keeps the item alive for the whole call, whatever the drag's start
    // does to the plan.
    GetItemEditor(editor, *item).m_StartDrag(editor, item, mapping.m_ScreenToPlan(pixel));
}

// Compares by address. The check for a live item matters: without it a null object would match a
// target whose item has gone.
bool RoomItemClickItem::m_IsForObject(const CQVRObject* object) const
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    return item && object == item.get();
}

// Goes from the cheapest answer to the dearest: outside the bounds is a miss, inside the item's
// polygon a hit, and only then are the drawn records tried one by one.
bool ItemEditorServices::m_CanPlaceAt(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t /*part*/,
                                 CQVRDrawTextMeasurer* measurer, const CQVRMapping& /*mapping*/, const CMPoint& plan)
{
    // Comes first, so nothing an item draws beyond its bounds can be hit.
    if (!item.m_bounds.m_ContainsPoint(plan))
        return false;
    if (item.m_HitTestPolygon(editor.m_GetItemContext(), plan))
        return true;
    const CMetaDraw* drawing = item.m_GetMetaDraw();
    if (!drawing)
        return true;
    // What the item draws is hit (a window's frame in its wall, not only
    // the band that widens a shallow item's target into the room); an item
    // with hit records is hit nowhere else, one without anywhere in its
    // bounds.
    bool hasHitRecords = false;
    // A record of any kind can give the hit; the flag only counts once all have missed. With a
    // line and a hit polygon both missed the answer is false; with two lines missed it is true.
    for (const auto& record : drawing->m_GetItems()) {
        hasHitRecords = hasHitRecords || record->m_GetKind() == MetaKindHitPoly;
        if (record->m_HitTest(plan, *drawing, measurer))
            return true;
    }
    return !hasHitRecords;
}

// ---- size label of a measured item ----------------------------------------------------

RoomItemSizeClickItem::RoomItemSizeClickItem(const std::shared_ptr<CRoomItemSize>& item, const CMPoint& centre,
                                             int32_t width, int32_t height)
    : ClickItemHybrid(item, -1, centre, width, height), m_item(item)
{
}

bool RoomItemSizeClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                           const CMPoint& pixel) const
{
    // Only the item's existence matters here, so it is not locked; the test itself stays in
    // pixels.
    if (m_item.expired())
        return false;
    return PixelRectContains(m_GetRect(mapping), pixel);
}

void RoomItemSizeClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping&, const CMPoint&)
{
    const std::shared_ptr<CRoomItemSize> item = m_item.lock();
    if (!item)
        return;
    // Cleared before the description opens, so whatever opens finds it false. An item that already
    // has a description keeps its flag.
    if (item->m_description.empty())
        item->m_autoMax = false;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_GetDescriptionServices().m_OpenSizeDescription(editor, item);
}

// ---- size label of a wall ----------------------------------------------------------------

WallSizeClickItem::WallSizeClickItem(const std::shared_ptr<CNormalWall>& wall, const CMPoint& labelCentre)
    : ClickItemHybrid(wall, s_part, labelCentre, s_width, s_height), m_wall(wall)
{
}

bool WallSizeClickItem::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                       const CMPoint& pixel) const
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return false;
    const CMPoint plan = mapping.m_ScreenToPlan(pixel);
    // The wall is asked about its size label part only, and the target's own area must hold the
    // point too.
    return m_HitTest(mapping, pixel, plan) && wall->m_HitTest(mapping, plan, CWall::s_hitPartSizeLabel);
}

void WallSizeClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping&, const CMPoint&)
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor.m_GetItemMenuServices().m_OnClickWallSize(editor, wall);
}

std::string WallSizeClickItem::m_GetToolTip(int32_t part) const
{
    const std::shared_ptr<CNormalWall> wall = m_wall.lock();
    if (!wall)
        return std::string();
    switch (part) {
    case 7:
        return "Line-Up: Snap wall to next appropriate position.";
    case 8:
        // The order decides the text: a wall moved too far with a user size of 3000 gets this
        // warning, but with size type 2 it falls through to "locked".
        if (wall->m_movedTooFar != 0 && wall->m_wallSizeType != 2)
            return "This wall has been stretched too\rfar and is no longer to scale.";
        // Zero or less means no size was entered; a deduced size then only changes the wording.
        if (wall->m_userSize <= 0)
            return wall->m_deducedSize != 0 ? "Wall Size: click to enter size."
                                            : "Click to specify the size of this wall";
        return "This wall is locked";
    case 9:
        // Returns at once, so this part never shows the misalignment text below.
        return std::string();
    default:
        break;
    }
    // A wall a few units off the horizontal or vertical.
    const auto slightlyOff = [](int32_t component) { return component != 0 && std::abs(int64_t(component)) <= 10; };
    // One component suffices: (3000, 4) is reported, while (3000, 0) is straight and (3000, 11)
    // counts as meant to slant. Widening to 64 bits before abs keeps the smallest int32_t from
    // overflowing.
    if (slightlyOff(wall->m_vector.m_x) || slightlyOff(wall->m_vector.m_y))
        return "This wall is slightly misaligned.\r\nTry changing the shape of the room slightly, then changing it "
               "back.";
    return std::string();
}

} // namespace Tarvex::editor
