/*
 * Paints rooms, walls and items of a floor and gathers the item records in the order they are
 * painted. Floors, rooms and items are reached through draw data that refers to them weakly, so
 * the routines lock first and skip what has gone. Items are sorted by draw layer, with stairs that
 * reach the floor joined to the floor's own items. The paint context supplies the wall and item
 * painters; where one is missing, the painting that needs it is skipped. The wall drag view at the
 * end puts these pieces together, and there the order of the calls decides what covers what.
 */
#include "render/RoomPainting.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/ScopedDrawingTransform.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomOutline.h"
#include "model/RoomPainting.h"
#include "model/RoomPrefetch.h"
#include "model/items/CRoomItem.h"
#include "model/items/DrawDataForItem.h"
#include "model/items/ItemTypes.h"
#include "model/items/stairs/CRoomItemStairs.h"
#include "render/ItemPainter.h"

namespace Tarvex {

namespace {

// These items are left out of DrawRoomItems.
bool IsFreePolygonWorktop(const CRoomItem& item) { return item.m_GetItemTypeCode() == ToInt(ItemTypeCode::Worktop2); }

int ItemDrawLayerOf(const std::shared_ptr<DrawDataForItem>& data)
{
    // A missing record or an item that has gone counts as layer 0, so sorting needs no special
    // case for it.
    if (!data)
        return 0;
    const auto item = data->m_item.lock();
    return item ? item->m_GetDrawLayer() : 0;
}

std::vector<std::shared_ptr<CRoomItem>> StairsReachingFloorOf(const CFloor& floor)
{
    const CQVRData* plan = floor.m_GetData();
    // A floor without a plan has no stairs reaching it.
    return plan != nullptr ? plan->m_GetStairsReachingFloor(&floor) : std::vector<std::shared_ptr<CRoomItem>>{};
}

} // namespace

void DrawRoomWhitePolygons(const CRoom& room, Drawing& drawing)
{
    // For callers without a buffer of their own to reuse from room to room.
    std::vector<CRealPoint> points;
    DrawRoomWhitePolygons(room, drawing, points);
}

void DrawRoomWhitePolygons(const CRoom& room, Drawing& drawing, std::vector<CRealPoint>& points)
{
    if (drawing.m_mapping.m_scale <= 0)
        return;
    // Half a pixel, but never thinner than 5 plan units. At 20 units to the pixel the line is 10
    // wide; at 4 to the pixel half a pixel is 2, so 5 is used.
    const auto width = static_cast<float>(std::max(5.0, drawing.m_mapping.m_PixelsToPlanReal(0.5)));
    if (!RoomInteriorPolygonInto(room, points))
        return;
    // The outline follows the fill, which would otherwise cover its inner half.
    drawing.m_FillPolygonSkia(points, 0xFFFFFF, 0, 1.0f);
    drawing.m_DrawPolygonSkia(points, 0x000000, DashSolid, width, 1.0f);
}

void DrawRoomWalls(const CRoom& room, Drawing& drawing, int firstColour, int secondColour,
                   const RoomPaintContext& context)
{
    if (context.walls == nullptr)
        return;
    // External rooms are never filled, whatever colour is given.
    const bool fill = firstColour != kNoFillColour && room.m_isExternal == 0;
    // A wall covered by one of the context's wall spans is skipped here. Without spans every wall
    // is drawn.
    for (const auto& wall : room.m_walls)
        if (wall && !(context.wallSpans != nullptr && editor::IsWallSpanned(*context.wallSpans, *wall)))
            context.walls->m_DrawRoomWall(wall, drawing, secondColour, fill, firstColour);
}

void DrawRoomExtraWallsAndWalls(const CRoom& room, Drawing& drawing, int firstColour, int secondColour,
                                const RoomPaintContext& context)
{
    MetaReplayOptions options;
    // The replay has to know whether the drawing already has the plan transform on.
    options.inPlan = drawing.m_transformApplied != 0;
    options.givenColour = firstColour;
    options.planKindFlag = context.energyView ? 1 : 0;
    // An extra wall is replayed from its recorded list, so one without a list shows nothing. This
    // needs no wall painter, and the extra walls appear even if DrawRoomWalls then draws none.
    for (const auto& wall : room.m_extraWalls)
        if (wall && wall->m_hidden == 0 && wall->m_metaDraw)
            ReplayMetaDraw(drawing, *wall->m_metaDraw, options);
    DrawRoomWalls(room, drawing, firstColour, secondColour, context);
}

void DrawRoomItems(Drawing& drawing, DrawDataForRoom& roomData, const RoomPaintContext& context)
{
    const auto room = roomData.m_room.lock();
    if (!room || context.items == nullptr)
        return;
    const CFloor* floor = room->m_GetFloor();
    if (floor == nullptr)
        return;
    // A record the caller holds without a shared pointer is borrowed for the
    // call.
    std::shared_ptr<DrawDataForRoom> record = roomData.weak_from_this().lock();
    // The pointer made here has no owner behind it: it never deletes the record, and it must not
    // be kept after this call.
    if (!record)
        record = std::shared_ptr<DrawDataForRoom>(std::shared_ptr<void>(), &roomData);
    const std::vector<std::shared_ptr<DrawDataForRoom>> rooms{record};
    // The collected list holds this room's items and also the stairs reaching its floor, so those
    // stairs are painted along with the room.
    for (const auto& data : CollectFloorItemDrawData(*floor, rooms)) {
        const auto item = data ? data->m_item.lock() : nullptr;
        // The dragged item is left out by comparing addresses, so a null dragged item leaves out
        // nothing.
        if (!item || item.get() == context.draggedItem || IsFreePolygonWorktop(*item))
            continue;
        context.items->m_DrawItem(drawing, item, context.energyView);
    }
}

void DrawNamedAreaTitles(DrawDataForRoom& roomData, Drawing& drawing, const RoomPaintContext& context)
{
    const auto room = roomData.m_room.lock();
    if (!room || context.items == nullptr)
        return;
    // Titles are drawn with the energy view off, whatever the context says.
    for (const auto& area : room->m_namedAreas)
        if (area && area->m_titleItem)
            context.items->m_DrawItem(drawing, area->m_titleItem, false);
}

void DrawItems(const std::vector<std::shared_ptr<DrawDataForItemStairs>>& list, Drawing& drawing, ItemPainter& painter,
               bool energyView)
{
    for (const auto& entry : list) {
        // GetStairsDrawDataFromNextFloor can leave null entries in its list; they are passed over
        // here.
        if (!entry)
            continue;
        if (const auto item = entry->m_item.lock())
            painter.m_DrawItem(drawing, item, energyView);
    }
}

void DrawOtherRoomsOfFloor(DrawDataForFloor& floorData, Drawing& drawing, const CRoom* room,
                           const RoomPaintContext& context)
{
    // The list may grow while items make their records: walk a copy.
    const auto records = floorData.m_rooms;
    for (const auto& record : records) {
        const auto other = record ? record->m_room.lock() : nullptr;
        // With a null room no record is left out, and the whole floor is drawn.
        if (other && other.get() != room)
            DrawRoomItems(drawing, *record, context);
    }
}

void DrawVisibleRoomsOfFloor(const DrawDataForFloor& floorData, Drawing& drawing, const CRoom* skip)
{
    // A floor that has gone draws nothing; a null skip leaves out no room.
    if (const auto floor = floorData.m_floor.lock())
        DrawOtherRoomOutlines(*floor, drawing, skip);
}

void DrawWallsOfOtherRooms(const CFloor& floor, Drawing& drawing, const CRoom* room, int colourA, int colourB,
                           const RoomPaintContext& context)
{
    if (context.walls == nullptr)
        return;
    for (const auto& other : floor.m_rooms) {
        if (!other || other.get() == room)
            continue;
        // Decided for each room, since external and other rooms may share a floor. Unlike
        // DrawRoomWalls, this routine does not look at the wall spans.
        const bool fill = colourA != kNoFillColour && other->m_isExternal == 0;
        for (const auto& wall : other->m_walls)
            if (wall)
                context.walls->m_DrawRoomWall(wall, drawing, colourB, fill, colourA);
    }
}

void DrawOtherRoomOutlines(const CFloor& floor, Drawing& drawing, const CRoom* room)
{
    for (const auto& other : floor.m_rooms)
        if (other && other.get() != room)
            other->m_DrawOutlineIfVisible(drawing);
}

void DrawHoveredReachingStairs(const CFloor& floor, Drawing& drawing, const CQVRObject* hovered)
{
    if (hovered == nullptr)
        return;
    for (const auto& stairs : StairsReachingFloorOf(floor)) {
        // Something is drawn only if the hovered object is itself one of the stairs that reach
        // this floor; hovering over anything else leaves the plan as it is.
        if (!stairs || stairs.get() != hovered)
            continue;
        std::vector<CRealPoint> outline;
        for (const auto& point : stairs->m_outline.m_points)
            outline.emplace_back(point.m_x, point.m_y);
        drawing.m_DrawPolygonSkia(outline, 0xC00000, DashDashes, 20.0f, 1.0f);
    }
}

void DrawFloorTitle(Drawing& drawing, const CFloor& floor, ItemPainter& painter, bool energyView)
{
    if (floor.m_titleItem)
        painter.m_DrawItem(drawing, floor.m_titleItem, energyView);
}

// The copy holds the rooms, so a caller can walk it even if the floor's own list changes
// meanwhile.
std::vector<std::shared_ptr<CRoom>> CopyFloorRooms(const CFloor& floor) { return floor.m_rooms; }

std::vector<std::shared_ptr<CRoom>> CopyOtherFloorRooms(const CFloor& floor, const CRoom* room)
{
    std::vector<std::shared_ptr<CRoom>> rooms;
    // Null entries pass this test when a room is given, so callers must check what they get.
    for (const auto& each : floor.m_rooms)
        if (each.get() != room)
            rooms.push_back(each);
    return rooms;
}

std::vector<std::shared_ptr<DrawDataForRoom>> CollectFloorRoomDrawData(DrawDataForFloor& floorData)
{
    // With null for the room to leave out, every room is taken.
    return CollectOtherRoomDrawData(floorData, nullptr);
}

std::vector<std::shared_ptr<DrawDataForRoom>> CollectOtherRoomDrawData(DrawDataForFloor& floorData, const CRoom* room)
{
    std::vector<std::shared_ptr<DrawDataForRoom>> records;
    const auto floor = floorData.m_floor.lock();
    if (!floor)
        return records;
    for (const auto& each : floor->m_rooms)
        if (each && each.get() != room)
            if (auto record = floorData.m_GetDrawDataForRoom(each))
                records.push_back(std::move(record));
    return records;
}

std::vector<std::shared_ptr<DrawDataForItem>>
CollectFloorItemDrawData(const CFloor& floor, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms,
                         const CQVRObject* leftOut)
{
    std::vector<std::shared_ptr<DrawDataForItem>> list;
    for (const auto& record : rooms) {
        const auto room = record ? record->m_room.lock() : nullptr;
        if (!room)
            continue;
        // Making an item's record may touch the room's item list: walk a copy.
        const auto items = room->m_items;
        for (const auto& item : items)
            if (auto data = item && item.get() != leftOut ? record->m_GetDrawDataForItem(item) : nullptr)
                list.push_back(std::move(data));
    }
    // The stairs get new records made for this list, not ones from the draw data, and leftOut is
    // not applied to them.
    for (const auto& item : StairsReachingFloorOf(floor))
        if (auto stairs = std::dynamic_pointer_cast<CRoomItemStairs>(item))
            list.push_back(std::make_shared<DrawDataForItemStairs>(stairs));
    // The order CompareItemDrawLayer gives, with each record's layer asked
    // once instead of at every comparison.
    std::vector<std::pair<int, std::shared_ptr<DrawDataForItem>>> layered;
    layered.reserve(list.size());
    for (auto& record : list) {
        // The layer is read while the record still holds its item; after the move the entry in the
        // list is empty.
        const int layer = ItemDrawLayerOf(record);
        layered.emplace_back(layer, std::move(record));
    }
    // Stable, so items of the same layer stay in the order they were listed, with stairs after
    // room items. Layers 2, 0, 2 for A, B, C give B, A, C.
    std::stable_sort(layered.begin(), layered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Refills the list, whose entries were moved out above; its length has not changed.
    for (std::size_t i = 0; i < layered.size(); ++i)
        list[i] = std::move(layered[i].second);
    return list;
}

std::vector<std::shared_ptr<CRoomItem>> FloorItemsInDrawOrder::m_Copy() const
{
    std::vector<std::shared_ptr<CRoomItem>> list;
    list.reserve(items.size());
    // Reads through the stored addresses, so the lists they point into must still be unchanged.
    for (const Entry& entry : items)
        list.push_back(*entry.holder);
    return list;
}

FloorItemsInDrawOrder CollectFloorItemsInDrawOrder(const CFloor& floor,
                                                   const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms,
                                                   const CQVRObject* leftOut)
{
    // The walk of CollectFloorItemDrawData, each item with its layer. A live
    // room's record gives a record for each of its items (found, or made),
    // so the items are taken as they are listed, without their records:
    // painting reads nothing of them, and the preparation has made them.
    FloorItemsInDrawOrder list;
    std::vector<std::pair<int, const std::shared_ptr<CRoomItem>*>> layered;
    // The records follow the floor's rooms, one for each: the rooms' items
    // are fetched a few rooms ahead of the walk.
    const bool inFloorOrder = rooms.size() == floor.m_rooms.size();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (inFloorOrder)
            PrefetchRoomItemsAhead(floor.m_rooms, i);
        const auto& record = rooms[i];
        const auto room = record ? record->m_room.lock() : nullptr;
        if (!room)
            continue;
        // The address of the room's own pointer is stored, not a copy. The result therefore holds
        // only while the room lives and its item list is not changed, since the local lock ends
        // with this round.
        for (const auto& item : room->m_items)
            if (item && item.get() != leftOut)
                layered.emplace_back(item->m_GetDrawLayer(), &item);
    }
    // A stairs item reaching the floor gets a record of its own there; the
    // list holds them (all taken before any is listed, so that none moves).
    for (const auto& item : StairsReachingFloorOf(floor))
        if (std::dynamic_pointer_cast<CRoomItemStairs>(item))
            list.reaching.push_back(item);
    // The addresses point into the result's own list of stairs, so nothing may be added to it from
    // here on. Like the record version, this applies no leftOut to stairs.
    for (const auto& item : list.reaching)
        layered.emplace_back(item->m_GetDrawLayer(), &item);
    // The same stable sort as in CollectFloorItemDrawData, so both lists give items of one layer
    // in the same order.
    std::stable_sort(layered.begin(), layered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.items.reserve(layered.size());
    for (const auto& entry : layered)
        list.items.push_back({entry.second, entry.second->get()});
    return list;
}

bool CompareItemDrawLayer(const std::shared_ptr<DrawDataForItem>& a, const std::shared_ptr<DrawDataForItem>& b)
{
    // A strict comparison, as sorting requires: two records of the same layer come out as equal
    // either way round.
    return ItemDrawLayerOf(a) < ItemDrawLayerOf(b);
}

std::vector<std::shared_ptr<DrawDataForItemStairs>> GetStairsDrawDataFromNextFloor(DrawDataForFloor& floorData,
                                                                                   const CQVRObject* excluded)
{
    std::vector<std::shared_ptr<DrawDataForItemStairs>> list;
    const auto floor = floorData.m_floor.lock();
    // The parent is needed because the stairs' records belong to the floor of their own room,
    // which is reached from there.
    if (!floor || floorData.m_parent == nullptr)
        return list;
    for (const auto& item : StairsReachingFloorOf(*floor)) {
        if (!item || item.get() == excluded)
            continue;
        std::shared_ptr<DrawDataForItemStairs> entry;
        const auto room = item->m_GetRoom();
        if (const auto itemFloor = room ? room->m_floor.lock() : nullptr)
            if (const auto record = floorData.m_parent->m_GetDrawDataForFloor(itemFloor))
                entry = std::dynamic_pointer_cast<DrawDataForItemStairs>(record->m_FindDrawDataForItem(item));
        // Added even when null, so the list keeps one place for each of the stairs that was not
        // excluded.
        list.push_back(std::move(entry));
    }
    return list;
}

void DrawWallDragView(DrawData& root, const std::shared_ptr<CRoom>& room, const CQVRMapping& mapping, Drawing& drawing,
                      const std::shared_ptr<CWall>& draggedWall, const RoomPaintContext& context)
{
    if (!room)
        return;
    const auto floor = room->m_floor.lock();
    if (!floor)
        return;
    const auto floorData = root.m_GetDrawDataForFloor(floor);
    const auto roomData = floorData ? floorData->m_GetDrawDataForRoom(room) : nullptr;
    // Without records for the floor and the room nothing is painted at all, not even the walls.
    if (!roomData)
        return;

    // Walls come first, all in the same grey, so that the dragged wall stands out against them.
    DrawWallsOfOtherRooms(*floor, drawing, room.get(), 0x808080, 0x808080, context);
    DrawOtherRoomOutlines(*floor, drawing, room.get());
    DrawRoomWalls(*room, drawing, 0x808080, 0x808080, context);
    room->m_DrawOutlineIfVisible(drawing);
    {
        // The transform covers only this block. Room polygons and items are given in plan units,
        // while the wall painter is called outside it.
        ScopedDrawingTransform transform(drawing);
        for (const auto& each : CopyFloorRooms(*floor))
            if (each)
                DrawRoomWhitePolygons(*each, drawing);
        DrawOtherRoomsOfFloor(*floorData, drawing, room.get(), context);
        if (context.items != nullptr)
            DrawItems(GetStairsDrawDataFromNextFloor(*floorData, nullptr), drawing, *context.items, false);
    }
    // Painted after the white polygons, which would otherwise cover parts of it.
    if (draggedWall && context.walls != nullptr)
        context.walls->m_DrawWall(draggedWall, drawing, 0x000000, 1.0f, true, 0x400000);
    {
        ScopedDrawingTransform transform(drawing);
        // The room's polygon is painted a second time, over the dragged wall, and its items follow
        // because this fill would hide them.
        DrawRoomWhitePolygons(*room, drawing);
        DrawRoomItems(drawing, *roomData, context);
    }
    // The cast gives null for a null wall as well as for another kind of wall, so both end without
    // handles. The handles come last and lie on top of everything.
    if (const auto normal = std::dynamic_pointer_cast<CNormalWall>(draggedWall); normal && context.walls != nullptr)
        context.walls->m_DrawCurveHandles(*normal, mapping, drawing);
}

} // namespace Tarvex
