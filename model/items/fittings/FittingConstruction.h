#pragma once

// What the fitting classes share when they are made on a wall: the wall's
// room and that room's plan.

#include <memory>

#include "model/CRoom.h"
#include "model/CWall.h"

namespace Tarvex::fittings {

inline std::shared_ptr<CRoom> RoomOfWall(const std::shared_ptr<CWall>& wall)
{
    return wall ? wall->m_GetRoom() : nullptr;
}

inline CQVRData* DocumentOfWall(const std::shared_ptr<CWall>& wall)
{
    auto room = RoomOfWall(wall);
    return room ? room->m_GetData() : nullptr;
}

} // namespace Tarvex::fittings
