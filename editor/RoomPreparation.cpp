// Bringing the rooms, walls, stairs, items, titles and free walls of one
// floor up to date for the frame.

#include <algorithm>
#include <memory>
#include <vector>

#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "core/ItemDrawTransform.h"
#include "drawing/MetaDrawReplay.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/FrameServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/RoomPreparation.h"
#include "editor/Tracker.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanChangeRecord.h"
#include "model/RoomPrefetch.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitle.h"
#include "render/DrawDataInEditor.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace Tarvex::editor {

namespace {

// The number of text records of a title's display list (at least one).
int CountTitleTextLines(const CRoomItem& title)
{
    int lines = 0;
    if (const CMetaDraw* list = title.m_GetMetaDraw())
        for (const auto& record : list->m_GetItems())
            if (record && record->m_GetKind() == MetaKindText)
                ++lines;
    return lines > 0 ? lines : 1;
}

} // namespace

namespace KeptRooms {

// The record has nothing of the room, its floor or the plan drawn since the
// frame before, which was made for what this one is, and the room is not the
// current one.
bool UnchangedSinceFrameBefore(const DrawDataInEditor& tree, const CQVRData& plan, const CRoom& room)
{
    if (!tree.m_keepRoomsUnchangedSince || tree.m_preparedFor.currentRoomAddress == &room)
        return false;
    return !plan.m_changes.m_RoomChangedSince(room, *tree.m_keepRoomsUnchangedSince, ChangeKind::Drawing);
}

// A room's drawing rectangle as the model leaves it to be made again: empty,
// or the mark its drawings' invalidation sets.
bool IsClearedDrawRect(const CMRect& rect) { return rect.m_IsEmpty() || rect == CMRect(9999, 9999, 0, 0); }

} // namespace KeptRooms

bool KeepsPreparedRoom(const CQVRBaseApp_Edit& app, const CRoom& room)
{
    const auto* tree = dynamic_cast<const DrawDataInEditor*>(app.m_drawData.get());
    return tree && tree->m_keptRooms.count(&room) != 0;
}

std::shared_ptr<CQVRObject> GetTrackedObject(const CQVRBaseApp_Edit& app)
{
    return app.m_state && app.m_state->m_tracker ? app.m_state->m_tracker->m_GetTrackedObject() : nullptr;
}

EditorRoomDrawingPreparer::EditorRoomDrawingPreparer(CQVRBaseApp_Edit& app, bool prepareItems)
    : m_app(app), m_prepareItems(prepareItems)
{
}

bool EditorRoomDrawingPreparer::m_ReadsRoomWalls() const
{
    const auto* tree = dynamic_cast<const DrawDataInEditor*>(m_app.m_drawData.get());
    return !(tree && tree->m_keepRoomsUnchangedSince);
}

void EditorRoomDrawingPreparer::m_PrepareRoom(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CRoom>& room)
{
    CQVRData* plan = m_app.m_GetData();
    if (!room || !plan)
        return;
    // The outline: the walls' drawing corners and the room's drawing and view
    // rectangles on screen. An unchanged room keeps its walls' corners and
    // items from the frame before, unless something cleared its drawing
    // rectangle since (new bounds, the plan's view refreshes and a new
    // external thickness do).
    auto* tree = dynamic_cast<DrawDataInEditor*>(m_app.m_drawData.get());
    const bool unchanged = tree && KeptRooms::UnchangedSinceFrameBefore(*tree, *plan, *room);
    const CMRect before = room->m_drawRect;
    if (!unchanged)
        room->m_CalcWallDrawPoints(plan->m_mapping);
    if (room->m_bounds.m_IsEmpty())
        room->m_CalcBounds();
    const int32_t grow = plan->m_GetThicknesses().external;
    const CMRect& bounds = room->m_bounds;
    room->m_drawRect = plan->m_mapping.m_PlanToScreenRect(
        CMRect(bounds.m_left - grow, bounds.m_top - grow, bounds.m_right + grow, bounds.m_bottom + grow));
    room->m_viewRect = room->m_drawRect.m_Normalised();
    if (unchanged) {
        if (!KeptRooms::IsClearedDrawRect(before))
            tree->m_keptRooms.insert(room.get());
        else
            room->m_CalcWallDrawPoints(plan->m_mapping);
    }
    if (!m_app.m_drawData || !floor)
        return;
    const auto floorData = m_app.m_drawData->m_GetDrawDataForFloor(floor);
    // The record is made here, in the floor's room order, whether or not
    // the items are prepared now.
    const auto roomData = floorData ? floorData->m_GetDrawDataForRoom(room) : nullptr;
    if (roomData && m_prepareItems)
        m_app.m_PrepareRoomItemsDrawData(room, *roomData);
}

std::shared_ptr<CMetaDraw> EditorRoomDrawingPreparer::m_DrawExtraWall(const CExtraWall& wall)
{
    // The wall band as one filled, outlined polygon in plan units.
    auto list = std::make_shared<CMetaDraw>(&m_app, nullptr, std::make_unique<ItemDrawTransform>());
    const ItemDrawTransform& identity = list->m_GetTransform();
    std::vector<CMPoint> points;
    for (const CRealPoint& point : wall.m_GetOutlinePoints())
        points.emplace_back(static_cast<int32_t>(point.m_x), static_cast<int32_t>(point.m_y));
    list->m_AddPen(0);
    list->m_AddPolygon(identity, points);
    return list;
}

void PrepareNamedAreaTitles(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room, DrawDataForRoom& roomData)
{
    if (!room || room->m_IsSide() || !app.m_GetSymbolList())
        return;
    const bool energyView = app.m_IsEnergyViewOn();
    const auto areas = room->m_namedAreas;
    for (const auto& area : areas) {
        const std::shared_ptr<CRoomItem> title = area ? area->m_titleItem : nullptr;
        if (!title)
            continue;
        LazyItemRecreator recreator(app.m_GetItemEditorServices(), app);
        title->m_EnsureDrawingAndBounds(recreator, app.m_GetItemContext());
        const CMetaDraw* list = title->m_GetMetaDraw();
        if (list && list->m_GetCount() > 0 && !title->m_bounds.m_IsEmpty()) {
            const CMRect& rect = title->m_bounds;
            const CMPoint centre(static_cast<int32_t>((int64_t(rect.m_left) + rect.m_right) / 2),
                                 static_cast<int32_t>((int64_t(rect.m_top) + rect.m_bottom) / 2));
            const int32_t grow = (CountTitleTextLines(*title) - 1) * 100;
            const bool empty = room->m_bounds.m_IsEmpty();
            CMRect allowed = room->m_bounds.m_Normalised();
            allowed
                = CMRect(allowed.m_left - grow, allowed.m_top - grow, allowed.m_right + grow, allowed.m_bottom + grow);
            const bool inside = centre.m_x >= allowed.m_left && centre.m_x <= allowed.m_right
                && centre.m_y >= allowed.m_top && centre.m_y <= allowed.m_bottom;
            if (empty || !inside) {
                if (auto* movable = dynamic_cast<CRoomItemTitle*>(title.get()))
                    movable->m_movedByUser = 0;
                title->m_ClearCachedDrawing();
            }
        }
        app.m_GetItemEditorServices().m_PrepareItem(app, roomData.m_GetDrawDataForItem(title), title, energyView, 1);
    }
}

void RepositionItemsInOtherRooms(CFloor& floor, const CRoom* skip)
{
    const CQVRData* plan = floor.m_GetData();
    if (!plan)
        return;
    for (const auto& room : floor.m_rooms)
        if (room && room.get() != skip)
            room->m_CalcWallDrawPoints(plan->m_mapping);
}

} // namespace Tarvex::editor

using Tarvex::editor::FrameServices;

void CQVRBaseApp_Edit::m_PrepareRoomItemsDrawData(const std::shared_ptr<CRoom>& room, Tarvex::DrawDataForRoom& roomData)
{
    if (!room)
        return;
    const auto tracked = Tarvex::editor::GetTrackedObject(*this);
    const bool energyView = m_IsEnergyViewOn();
    // An unchanged room's items keep their drawings from the frame before;
    // their records (handed over with the room's) are found again, in the
    // room's item order. While every item has its drawing nothing below
    // prepares an item, so nothing can change the room's list during the
    // walk: it is walked where it stands, without a copy of the list (and
    // a count taken and given back on each item's owner).
    const bool kept = Tarvex::editor::KeepsPreparedRoom(*this, *room);
    if (kept
        && std::all_of(room->m_items.begin(), room->m_items.end(),
                       [](const std::shared_ptr<CRoomItem>& item) { return !item || item->m_GetMetaDraw(); })) {
        if (roomData.m_items.empty())
            roomData.m_items.reserve(room->m_items.size());
        for (const auto& item : room->m_items) {
            if (!item || item.get() == tracked.get())
                continue;
            roomData.m_GetDrawDataForItem(item);
            item->m_RebuildParts();
        }
        return;
    }
    const auto items = room->m_items;
    // Room for a record of every item in a record's list made anew.
    if (roomData.m_items.empty())
        roomData.m_items.reserve(items.size());
    for (const auto& item : items) {
        if (!item || item.get() == tracked.get())
            continue;
        const auto itemData = roomData.m_GetDrawDataForItem(item);
        if (!kept || !item->m_GetMetaDraw())
            m_GetItemEditorServices().m_PrepareItem(*this, itemData, item, energyView, 1);
        item->m_RebuildParts();
    }
}

void CQVRBaseApp_Edit::m_PrepareExtraWalls(CRoom& room, CQVRDrawTextMeasurer* measurer)
{
    CQVRData* plan = m_GetData();
    if (!plan)
        return;
    Tarvex::editor::EditorRoomDrawingPreparer drawer(*this);
    const auto walls = room.m_extraWalls;
    for (const auto& wall : walls) {
        if (!wall)
            continue;
        wall->m_CreateMetaDraw(drawer);
        m_MeasureExtraWallTexts(*wall, measurer, plan->m_mapping);
    }
}

void CQVRBaseApp_Edit::m_MeasureExtraWallTexts(CExtraWall& wall, CQVRDrawTextMeasurer* measurer,
                                               const CQVRMapping& mapping)
{
    if (wall.m_hidden)
        return;
    if (!wall.m_metaDraw) {
        Tarvex::editor::EditorRoomDrawingPreparer drawer(*this);
        wall.m_CreateMetaDraw(drawer);
    }
    // Texts are measured at the mapping's scale and the replay state is set
    // so that the first pen and fill of the next replay take effect.
    if (wall.m_metaDraw)
        Tarvex::PrepareMetaDrawForReplay(*wall.m_metaDraw, measurer, mapping, false, false);
}

void CQVRBaseApp_Edit::m_RebuildExtraWallDrawing(CExtraWall& wall, const CQVRMapping& mapping)
{
    if (wall.m_hidden)
        return;
    wall.m_metaDraw.reset();
    m_MeasureExtraWallTexts(wall, m_GetTextMeasurer(), mapping);
}

void CQVRBaseApp_Edit::m_RefreshStairsReachingFloor(const CFloor& floor)
{
    CQVRData* plan = m_GetData();
    if (!plan)
        return;
    for (const auto& stairs : plan->m_GetStairsReachingFloor(&floor))
        if (stairs)
            m_GetItemEditorServices().m_RefreshStairs(*this, stairs);
}

void CQVRBaseApp_Edit::m_PrepareRoomsDrawData(Tarvex::DrawDataForFloor& floorData, CFloor& floor, const CRoom* skip)
{
    // The floor's list is walked where it stands, without a copy (and a
    // count taken and given back on each room's owner): a room's items are
    // prepared from a list of their own taken before any of them is (or,
    // in a kept room, without preparing any), so the room is not read
    // through the floor's list after anything could change it, and the walk
    // stops at the list's end as it is at each step.
    const auto& rooms = floor.m_rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        Tarvex::PrefetchRoomItemsAhead(rooms, i);
        const std::shared_ptr<CRoom>& room = rooms[i];
        if (!room || room.get() == skip)
            continue;
        if (const auto roomData = floorData.m_GetDrawDataForRoom(room))
            m_PrepareRoomItemsDrawData(room, *roomData);
    }
}

void CQVRBaseApp_Edit::m_PrepareFloorTitle(CFloor& floor, bool flag, Tarvex::DrawDataForFloor& floorData)
{
    if (!floor.m_titleItem)
        return;
    if (floor.m_redraw) {
        floor.m_titleItem->m_ClearCachedDrawing();
        floor.m_redraw = false;
    }
    m_GetItemEditorServices().m_PrepareItem(*this, floorData.m_floorItem, floor.m_titleItem, flag, 1);
}

void CQVRBaseApp_Edit::m_PrepareAllRooms(Tarvex::DrawDataForFloor& floorData, CFloor& floor, bool flag)
{
    CQVRData* plan = m_GetData();
    if (!plan)
        return;
    const auto rooms = floor.m_rooms;
    for (const auto& room : rooms) {
        if (!room)
            continue;
        m_PrepareExtraWalls(*room, m_GetTextMeasurer());
        room->m_CalcWallDrawPoints(plan->m_mapping);
    }
    m_RefreshStairsReachingFloor(floor);
    for (const auto& room : rooms) {
        if (!room)
            continue;
        const auto roomData = floorData.m_GetDrawDataForRoom(room);
        if (!roomData)
            continue;
        m_PrepareRoomItemsDrawData(room, *roomData);
        Tarvex::editor::PrepareNamedAreaTitles(*this, room, *roomData);
    }
    m_PrepareFloorTitle(floor, flag, floorData);
}

void CQVRBaseApp_Edit::m_PrepareFloorDuringWallDrag(const std::shared_ptr<CRoom>& currentRoom,
                                                    Tarvex::DrawDataForFloor& floorData)
{
    const auto floor = floorData.m_floor.lock();
    CQVRData* plan = m_GetData();
    if (!floor || !plan)
        return;
    Tarvex::editor::RepositionItemsInOtherRooms(*floor, currentRoom.get());
    if (currentRoom)
        currentRoom->m_CalcWallDrawPoints(plan->m_mapping);
    m_PrepareRoomsDrawData(floorData, *floor, currentRoom.get());
    if (!currentRoom)
        return;
    if (const auto roomData = floorData.m_GetDrawDataForRoom(currentRoom))
        m_PrepareRoomItemsDrawData(currentRoom, *roomData);
}
