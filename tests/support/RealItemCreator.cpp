// The plan host of real items and the creator's operations for the items of
// the base library.

#include "RealItemCreator.h"

#include "model/CExtraWall.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemAddTitle.h"
#include "model/items/fittings/CRoomItemFittings.h"

namespace tarvex_test {

RealItemCreator::Item RealItemCreator::m_CreateAddTitle(int32_t /*subType*/)
{
    auto wall = m_GetWall();
    auto room = wall ? wall->m_GetRoom() : nullptr;
    if (!room)
        return {};
    return std::make_shared<CRoomItemAddTitle>(room, room->m_GetData());
}

// A splitter stands where the point lies along the wall.
RealItemCreator::Item RealItemCreator::m_CreateSplitter(const CMPoint& point)
{
    auto splitter = std::make_shared<CRoomItemSplitter>(m_GetWall());
    splitter->m_onSide = splitter->m_GetPositionOnWall(point);
    return splitter;
}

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
