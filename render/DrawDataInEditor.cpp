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
