/*
 * Runs the model's room and floor calculations and then brings up to date what the editor derives
 * from the walls. A change to one room spreads over its whole floor in m_RecalculateRoom, while
 * the other overrides add their step to the base calculation. Wherever dimensioned walls are
 * updated, that comes after the calculation.
 */
#include "editor/rooms/RoomCalculatorEditor.h"

#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorPainting.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

void RoomCalculatorEditor::m_RecalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping, int flag)
{
    room.m_AdjustWalls(plan, mapping);
    room.m_RecalculateAll(plan, mapping, this);
    CFloor* floor = room.m_GetFloor();
    // A room without a floor has no neighbours to follow it, so its own recalculation is all that
    // happens.
    if (floor == nullptr)
        return;
    // The rooms list may not change while it is walked: copy it.
    const auto rooms = floor->m_rooms;
    for (const auto& other : rooms)
        if (other && other.get() != &room)
            other->m_Recalculate(floor->m_plan, mapping);
    RoomCalculatorEditor floorPass(*m_editor);
    floor->m_RecalculateRooms(floorPass, flag != 0, mapping);
    // The two loops stay separate so that no room's dimensioned walls are updated while another
    // room still waits to have its walls reconnected.
    for (const auto& each : rooms)
        if (each)
            each->m_ReconnectWalls();
    floor->m_calculated = true;
    for (const auto& each : rooms)
        if (each)
            each->m_UpdateDimensionedWalls(mapping);
}

void RoomCalculatorEditor::m_AfterRoomChanged(CRoom& room)
{
    const std::shared_ptr<CRoom> shared = room.m_GetShared();
    m_editor->m_AdaptRoomItemsToRoom(shared);
    const CFloor* floor = room.m_GetFloor();
    // The floor's own plan comes first and the editor's data stands in for it. With neither, the
    // items are still adapted but the named areas stay as they are.
    const CQVRData* plan = floor && floor->m_plan ? floor->m_plan : m_editor->m_GetData();
    if (plan)
        ::RecreateRoomNamedAreas(*m_editor, shared, plan->m_mapping, false);
}

void RoomCalculatorEditor::m_CalculateRoom(CRoom& room, CQVRData* plan, const CQVRMapping& mapping)
{
    RoomCalculator::m_CalculateRoom(room, plan, mapping);
    // Only items with a script name lose their cached drawing; the others keep theirs.
    for (const auto& item : room.m_items)
        if (item && !item->m_GetScriptName().empty())
            item->m_ClearCachedDrawing();
}

void RoomCalculatorEditor::m_CalculateFloor(CFloor& floor, const CQVRMapping& mapping, int flag)
{
    RoomCalculator::m_CalculateFloor(floor, mapping, flag);
    const auto rooms = floor.m_rooms;
    for (const auto& room : rooms)
        if (room)
            room->m_UpdateDimensionedWalls(mapping);
}

std::vector<std::shared_ptr<CRoom>>
RoomCalculatorEditor::m_CalculateRoomsAround(CFloor& floor, const std::vector<const CRoom*>& changed,
                                             const CQVRMapping& mapping)
{
    // The base calculation decides which rooms were touched, and the caller gets that same list
    // back.
    auto touched = RoomCalculator::m_CalculateRoomsAround(floor, changed, mapping);
    // The other rooms' walls did not change: their dimensioned walls stay.
    for (const auto& room : touched)
        room->m_UpdateDimensionedWalls(mapping);
    return touched;
}

} // namespace Tarvex
