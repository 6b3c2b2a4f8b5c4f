#pragma once

// What item classes made on a wall take from it: the wall's room and that
// room's plan (none when the wall or its room is gone).

#include <memory>

#include "model/CRoom.h"
#include "model/CWall.h"

namespace Tarvex {

inline std::shared_ptr<CRoom> RoomOfWall(const std::shared_ptr<CWall>& wall)
{
    return wall ? wall->m_GetRoom() : nullptr;
}

inline CQVRData* DocumentOfWall(const std::shared_ptr<CWall>& wall)
{
    auto room = RoomOfWall(wall);
    return room ? room->m_GetData() : nullptr;
}

} // namespace Tarvex
