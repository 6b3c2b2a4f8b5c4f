#include "editor/items/FloorWallsRecalculation.h"

#include <memory>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CNormalWall.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

void RecalculateWallsAndRooms(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor)
{
    // Wall corners, the rooms' sections (looked up in an index of the
    // floor's walls), section links, wall connections and dimensioned walls.
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    if (calculator)
        calculator->m_CalculateFloor(floor, plan.m_mapping, 0);
}

void RecalculateWallsAndRoomsAround(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor,
                                    const FloorRoomsState& before)
{
    const std::unique_ptr<RoomCalculator> calculator = editor.m_CreateRoomCalculator();
    if (!calculator)
        return;
    std::vector<const CRoom*> changed;
    if (before.m_ChangedRooms(floor, changed))
        calculator->m_CalculateRoomsAround(floor, changed, plan.m_mapping);
    else
        calculator->m_CalculateFloor(floor, plan.m_mapping, 0);
}

} // namespace Tarvex::editor
