/*
 * Makes fake room items through one function, make, which settles the plan an item belongs to,
 * counts it and sets its type code. The wall functions then add the wall and caption, and the one
 * with defaults builds on the plain one. Items that belong to the plan and not to a room are made
 * only while makesPlanItems is set.
 */
#include "tests/support/FakeItemFactory.h"

#include "model/CFloor.h"
#include "model/CRoom.h"

namespace tarvex_test {

std::shared_ptr<FakeRoomItem> FakeItemFactory::make(const std::shared_ptr<CRoom>& room, std::optional<int32_t> typeCode,
                                                    int subType, CQVRData* document)
{
    // A room that gives no plan falls through to the plan field as well; if that is unset too, the
    // item is made with a null plan.
    if (!document && room)
        document = room->m_GetData();
    if (!document)
        document = plan;
    ++created;
    auto item = std::make_shared<FakeRoomItem>(room, document, subType);
    item->typeCode = typeCode;
    return item;
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateItemOnWall(const std::shared_ptr<CRoom>& room, int itemType,
                                                               int subType, const std::shared_ptr<CWall>& wall,
                                                               const CMPoint&, const std::string& name)
{
    // Returns before make is reached, so a refused type doesn't raise the created count.
    if (itemType == s_refusedType)
        return nullptr;
    auto item = make(room, itemType, subType);
    item->m_wall = wall;
    item->m_caption = name;
    return item;
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateItemOnWallWithDefaults(const std::shared_ptr<CRoom>& room,
                                                                           int itemType, int subType,
                                                                           const std::shared_ptr<CWall>& wall,
                                                                           const CMPoint& point,
                                                                           const std::string& name)
{
    auto item = m_CreateItemOnWall(room, itemType, subType, wall, point, name);
    // A refused type comes back null and has no size to set.
    if (item)
        item->m_SetDefaultSize();
    return item;
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateFloorTitle(const std::shared_ptr<CFloor>& floor)
{
    // A null floor passes on a null document, and as there is no room either, make ends up using
    // the plan field.
    return makesPlanItems ? make(nullptr, 20, 0, floor ? floor->m_plan : nullptr) : nullptr;
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateRoomShape(CQVRData& document)
{
    return makesPlanItems ? make(nullptr, 23, 0, &document) : nullptr;
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateRoomTitle(const std::shared_ptr<CRoom>& room, int,
                                                              const std::string&)
{
    // Made whatever makesPlanItems says; the area type and name are dropped.
    return make(room, 19);
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateSizeItem(const std::shared_ptr<CRoom>& room)
{
    return make(room, 21);
}

std::shared_ptr<CRoomItem> FakeItemFactory::m_CreateCompass(CQVRData& document)
{
    return makesPlanItems ? make(nullptr, 36, 0, &document) : nullptr;
}

} // namespace tarvex_test
