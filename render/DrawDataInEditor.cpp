#include "render/DrawDataInEditor.h"

#include "model/CFloor.h"
#include "model/CRoom.h"

namespace Tarvex::editor {

std::shared_ptr<DrawDataForRoom> DrawDataForFloorInEditor::CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room)
{
    auto* tree = dynamic_cast<DrawDataInEditor*>(m_parent);
    if (tree && room && tree->m_keptRooms.count(room.get()) != 0)
        if (DrawDataForFloorInEditor* before = tree->m_FloorRecordBefore(m_floor.lock().get()))
            if (auto record = before->m_HandOverRoomRecord(room, m_rooms.size())) {
                record->m_parent = this;
                return record;
            }
    return std::make_shared<DrawDataForRoomInEditor>(room, this);
}

std::shared_ptr<DrawDataForRoom> DrawDataForFloorInEditor::m_HandOverRoomRecord(const std::shared_ptr<CRoom>& room,
                                                                                 std::size_t position)
{
    // The next frame's floor record keeps the record under its room from
    // then on and never asks for it again.
    if (position < m_rooms.size())
        if (const std::shared_ptr<DrawDataForRoom>& record = m_rooms[position];
            record && room && record->m_room.lock() == room)
            return record;
    if (!m_handOverIndexed) {
        m_handOverIndexed = true;
        m_handOver.reserve(m_rooms.size());
        for (const auto& record : m_rooms)
            if (record)
                m_handOver.emplace(record->m_room.lock().get(), record);
    }
    const auto found = m_handOver.find(room.get());
    if (found == m_handOver.end())
        return nullptr;
    std::shared_ptr<DrawDataForRoom> record = std::move(found->second);
    m_handOver.erase(found);
    // A record of a room made where a destroyed one stood is not handed on.
    return record && record->m_room.lock() == room ? record : nullptr;
}

DrawDataForFloorInEditor* DrawDataInEditor::m_FloorRecordBefore(const CFloor* floor) const
{
    if (!m_frameBefore || !floor)
        return nullptr;
    for (const auto& record : m_frameBefore->m_floors)
        if (record && record->m_floor.lock().get() == floor)
            return dynamic_cast<DrawDataForFloorInEditor*>(record.get());
    return nullptr;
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
