#include "tests/support/FakeRoomUpdateHost.h"

#include <algorithm>

#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace tarvex_test {

void FakeRoomUpdateHost::m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room)
{
    moved.push_back(item);
    if (auto from = item->m_GetRoom())
        std::erase(from->m_items, item);
    item->m_room = room;
    room->m_items.push_back(item);
}

} // namespace tarvex_test
