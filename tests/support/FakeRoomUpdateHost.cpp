#include "tests/support/FakeRoomUpdateHost.h"

#include <algorithm>

#include "model/CRoom.h"
#include "model/items/CRoomItem.h"

namespace tarvex_test {

void FakeRoomUpdateHost::m_MoveItemToRoom(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room)
{
    // The item may be an entry of its room's list: hold it before erasing.
    const std::shared_ptr<CRoomItem> held = item;
    moved.push_back(held);
    if (auto from = held->m_GetRoom())
        std::erase(from->m_items, held);
    held->m_room = room;
    room->m_items.push_back(held);
}

} // namespace tarvex_test
