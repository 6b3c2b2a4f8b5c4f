#include "editor/items/FloorWallsRecalculation.h"

#include <memory>

#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CNormalWall.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

void RecalculateWallsAndRooms(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor)
{
    const StandardThicknesses thicknesses = plan.m_GetThicknesses();
    // A copy: the passes must not see rooms added or removed on the way.
    const auto rooms = floor.m_rooms;
    for (const auto& room : rooms)
        for (const auto& wall : room->m_walls)
            wall->m_CalcCorners(thicknesses);
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    {
        // The section search looks walls up in an index of the floor's walls
        // (none moves while the sections are rebuilt) instead of checking
        // every wall of the floor for every wall.
        const auto pass = calculator->m_OpenFloorPass(floor);
        for (const auto& room : rooms)
            calculator->m_CalculateRoom(*room, &plan, plan.m_mapping);
    }
    for (const auto& room : rooms)
        room->m_UpdateSectionLinks(thicknesses);
    for (const auto& room : rooms)
        room->m_ReconnectWalls();
    floor.m_calculated = true;
    for (const auto& room : rooms)
        room->m_UpdateDimensionedWalls(plan.m_mapping);
}

} // namespace Tarvex::editor
