#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

std::shared_ptr<DrawDataForRoom> DrawDataForFloorInEditor::CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<DrawDataForRoomInEditor>(room, this);
}

std::shared_ptr<DrawDataForFloor> DrawDataInEditor::CreateDrawDataForFloor(const std::shared_ptr<CFloor>& floor)
{
    auto record = std::make_shared<DrawDataForFloorInEditor>(this, floor);
    m_floors.push_back(record);
    return record;
}

} // namespace Tarvex::editor

namespace Tarvex::editor {

namespace DrawDataInEditorDetail {

// The object is still the one noted: alive at the noted address (an object
// made where a destroyed one stood is another object).
bool StillTheSame(const std::weak_ptr<const void>& noted, const void* address)
{
    return address ? noted.lock().get() == address : noted.expired();
}

} // namespace DrawDataInEditorDetail

bool PreparedFrameKey::m_Allows(const PreparedFrameKey& next) const
{
    using DrawDataInEditorDetail::StillTheSame;
    if (!preparedEveryRoom || !next.mayKeep)
        return false;
    if (planAddress != next.planAddress || currentRoomAddress != next.currentRoomAddress)
        return false;
    if (!StillTheSame(plan, planAddress) || !StillTheSame(currentRoom, currentRoomAddress))
        return false;
    return client.m_left == next.client.m_left && client.m_top == next.client.m_top
        && client.m_right == next.client.m_right && client.m_bottom == next.client.m_bottom
        && sizeFormat == next.sizeFormat && thicknesses == next.thicknesses && preparedAt <= next.preparedAt;
}

} // namespace Tarvex::editor
