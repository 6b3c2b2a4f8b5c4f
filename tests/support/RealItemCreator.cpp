// The plan host of real items and the creator's operations for the items of
// the base library.

#include "RealItemCreator.h"

#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemAddTitle.h"

namespace tarvex_test {

RealItemCreator::Item RealItemCreator::m_CreateAddTitle(int32_t /*subType*/)
{
    auto wall = m_GetWall();
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    return std::make_shared<CRoomItemAddTitle>(room, room->m_GetData());
}

// Splitters have no class of their own yet.
RealItemCreator::Item RealItemCreator::m_CreateSplitter(const CMPoint& /*point*/) { return {}; }

std::shared_ptr<Tarvex::WallItemCreator>
RealItemHost::m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall)
{
    return std::make_shared<RealItemCreator>(wall);
}

std::shared_ptr<Tarvex::WallItemCreator>
RealItemHost::m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall)
{
    return std::make_shared<RealItemCreator>(wall);
}

} // namespace tarvex_test
