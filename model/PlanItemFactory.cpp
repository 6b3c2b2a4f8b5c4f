/*
 * Supplies the factory's default bodies: plain walls made for the room, and a description item
 * obtained through the derived class's m_CreateItemOnWall.
 */
#include "model/PlanItemFactory.h"

#include "model/CExtraWall.h"
#include "model/CNormalWall.h"

namespace Tarvex {

std::shared_ptr<CNormalWall> PlanItemFactory::m_CreateNormalWall(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CNormalWall>(room);
}

std::shared_ptr<CRoomItem> PlanItemFactory::m_CreateHyper(const std::shared_ptr<CRoom>& room, int kind)
{
    // An implementation gets a null wall here and must cope with it.
    return m_CreateItemOnWall(room, 21, kind, nullptr, CMPoint(), "");
}

std::shared_ptr<CExtraWall> PlanItemFactory::m_CreateExtraWall(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CExtraWall>(room);
}

} // namespace Tarvex
