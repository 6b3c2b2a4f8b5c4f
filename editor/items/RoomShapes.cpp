/*
 * Copies the wall shape of one room to another, or to a new room on a floor, and picks ceiling
 * heights from nearby rooms. m_CopyRoomToFloor makes the room, lets m_CopyRoomShape replace its
 * walls, and only then recalculates it, since the calculation needs the finished walls.
 */
#include "editor/items/RoomShapes.h"

#include <map>

#include "core/CWallCurve.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor::RoomEditor {

int32_t m_GetNeighbourCeilingHeight(const mesh::MeshFace& face)
{
    // Counted by height: the first of the highest counts is the smallest.
    std::map<int32_t, int32_t> counts;
    for (const mesh::MeshFace* neighbour : face.m_GetNeighbourFaces())
        if (const auto room = neighbour ? neighbour->m_room.lock() : nullptr)
            ++counts[room->m_GetCeilingHeight()];
    // Without a neighbouring room, the height comes from the first room on the face's own floor,
    // or is 0 when there is no such room.
    if (counts.empty()) {
        const auto room = face.m_room.lock();
        const CFloor* floor = room ? room->m_GetFloor() : nullptr;
        if (!floor || floor->m_rooms.empty() || !floor->m_rooms.front())
            return 0;
        return floor->m_rooms.front()->m_GetCeilingHeight();
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return best->first;
}

void m_CopyRoomShape(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& target, const CRoom& source)
{
    if (!target)
        return;
    CQVRData* plan = target->m_GetData();
    target->m_RemoveAllWalls();
    // Each wall gets only its start corner here, so linking and vectors have to wait until all
    // walls are in place.
    for (const CMPoint& corner : source.m_GetWallCorners())
        if (const auto wall = target->m_AppendWall(plan ? plan->m_services.itemFactory : nullptr, target))
            wall->m_start = corner;
    if (!target->m_mainWall.lock() && !target->m_walls.empty())
        target->m_mainWall = target->m_walls.front();
    target->m_LinkWalls();
    target->m_CalcWallVectors();
    const StandardThicknesses thicknesses = plan ? plan->m_GetThicknesses() : StandardThicknesses();
    // Curves are matched to walls by index. The second bound matters because a wall that could not
    // be appended leaves the target with fewer walls than the source.
    for (size_t i = 0; i < source.m_walls.size() && i < target->m_walls.size(); ++i)
        if (const auto& curve = source.m_walls[i]->m_curve)
            target->m_walls[i]->m_UpdateFromNeighbours(curve->m_control1, curve->m_control2, thicknesses);
}

std::shared_ptr<CRoom> m_CopyRoomToFloor(CQVRBaseApp_Edit& editor, CFloor& floor, const CRoom& source)
{
    const auto room = floor.m_NewRoom();
    if (!room)
        return nullptr;
    m_CopyRoomShape(editor, room, source);
    if (CQVRData* plan = floor.m_GetData()) {
        const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
        room->m_RecalculateAll(plan, plan->m_mapping, calculator.get());
    }
    // Finds the new room's place in the floor's list and stores the negated height of the room
    // before it: 2500 there gives -2500 here. A room in first place keeps its own value.
    if (floor.m_rooms.size() > 1)
        for (size_t i = 1; i < floor.m_rooms.size(); ++i)
            if (floor.m_rooms[i] == room && floor.m_rooms[i - 1])
                room->m_ceilingHeight = -floor.m_rooms[i - 1]->m_GetCeilingHeight();
    return room;
}

} // namespace Tarvex::editor::RoomEditor

namespace Tarvex::editor {

// Both flags must be 0 for a room to be included, and the floor's order is kept.
std::vector<std::shared_ptr<CRoom>> GetRoomsToCopy(const CFloor& floor)
{
    std::vector<std::shared_ptr<CRoom>> rooms;
    for (const auto& room : floor.m_rooms)
        if (room && room->m_outside == 0 && room->m_isExternal == 0)
            rooms.push_back(room);
    return rooms;
}

} // namespace Tarvex::editor
