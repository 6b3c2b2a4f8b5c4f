// The recording plan host whose walls make real items.

#include "RealItemCreator.h"

#include "model/CExtraWall.h"
#include "model/CNormalWall.h"

namespace tarvex_test {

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
