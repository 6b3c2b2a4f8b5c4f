/*
 * Gives a room its extra walls as plain, shared CExtraWall objects.
 */
#include "tests/support/RealItemFactory.h"

#include "model/CExtraWall.h"

namespace tarvex_test {

std::shared_ptr<CExtraWall> RealItemFactory::m_CreateWall(const std::shared_ptr<CRoom>& room)
{
    return std::make_shared<CExtraWall>(room);
}

} // namespace tarvex_test
