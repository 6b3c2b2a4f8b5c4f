/*
 * Creates items on walls by asking the wall for its creator and passing it the saved type. The
 * three item functions build on one another: the defaults version calls the point version, which
 * calls the plain one except for splitters. An empty pointer from any step is passed up unchanged,
 * so callers test only the final result.
 */
#include "model/items/ItemFactory.h"

#include "model/CWall.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "model/items/WallItemCreator.h"

namespace Tarvex {

std::shared_ptr<CRoomItem> ItemFactory::m_CreateItemOnWall(ItemContext* app, int32_t itemType, int32_t subType,
                                                           const std::string& name, const std::shared_ptr<CWall>& wall,
                                                           const CMPoint& point)
{
    if (!wall)
        return nullptr;
    // Measured along the wall's own line; the splitter branch below ignores it.
    int32_t position = wall->m_GetLine().m_DistanceAlong(point);
    if (itemType == 25) {
        // A splitter is placed by its creator from the point itself.
        auto creator = wall->m_CreateWallItemCreator();
        if (!creator)
            return nullptr;
        return creator->m_CreateSplitter(point);
    }
    auto item = m_CreateWallItem(app, itemType, subType, name, wall);
    // The creator is not given the point, so the position is set here afterwards.
    if (item)
        item->m_onSide = position;
    return item;
}

// Defined here because make_unique needs the complete class, which the header only
// forward-declares.
std::unique_ptr<RoomCalculator> ItemFactory::m_CreateRoomCalculator() { return std::make_unique<RoomCalculator>(); }

std::shared_ptr<CRoomItem> ItemFactory::m_CreateWallItem(ItemContext* app, int32_t itemType, int32_t subType,
                                                         const std::string& name, const std::shared_ptr<CWall>& wall)
{
    if (!wall)
        return nullptr;
    auto creator = wall->m_CreateWallItemCreator();
    if (!creator)
        return nullptr;
    return CreateItemOfSavedType(*creator, app, itemType, subType, name, wall->m_AcceptsDoors());
}

std::shared_ptr<CRoomItem> ItemFactory::m_CreateItemOnWallWithDefaults(ItemContext* app, int32_t itemType,
                                                                       int32_t subType, const std::string& name,
                                                                       const std::shared_ptr<CWall>& wall,
                                                                       const CMPoint& point)
{
    auto item = m_CreateItemOnWall(app, itemType, subType, name, wall, point);
    // Splitters come through here too, so they also get their default size.
    if (item)
        item->m_SetDefaultSize();
    return item;
}

} // namespace Tarvex
