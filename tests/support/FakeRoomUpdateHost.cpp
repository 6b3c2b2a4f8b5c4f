/*
 * Moves items between rooms and works out their place on a wall with plain arithmetic. Placing an
 * item stores its size and middle, and the span is later read back from those two fields.
 */
#include "tests/support/FakeRoomUpdateHost.h"

#include <algorithm>
#include <cmath>

#include "model/CRoom.h"
#include "model/CWall.h"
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

int32_t FakeRoomUpdateHost::m_GetDistanceOnWall(CRoomItem& item, const CRealLine& line)
{
    item.m_size = static_cast<int32_t>(std::llround(line.m_direction.m_Length()));
    // The item's place is its middle: a line from 200 to 1200 along the wall gives size 1000 and
    // place 700. Without a wall the old place stays.
    const CRealPoint middle = line.m_origin + line.m_direction * 0.5;
    if (auto wall = item.m_wall.lock())
        item.m_onSide = wall->m_GetLine().m_DistanceAlong(
            CMPoint(static_cast<int32_t>(std::lround(middle.m_x)), static_cast<int32_t>(std::lround(middle.m_y))));
    item.m_RecalculatePosition();
    return item.m_onSide;
}

std::pair<int32_t, int32_t> FakeRoomUpdateHost::m_GetWallSpan(const CRoomItem& item)
{
    // The halving drops a remainder, but adding the full size keeps the width exact: size 101 at
    // 50 gives 0 to 101.
    const int32_t start = item.m_onSide - item.m_size / 2;
    return {start, start + item.m_size};
}

bool FakeRoomUpdateHost::m_IsOnWallLine(const CRoomItem&, const CRealLine& edgeLine, const CRealLine& span)
{
    // Compares places along the edge only, not the distance from it, and the span may run either
    // way.
    const double length = edgeLine.m_direction.m_Length();
    const double first = edgeLine.m_DistanceAlong(span.m_origin);
    const double last = edgeLine.m_DistanceAlong(span.m_origin + span.m_direction);
    return first >= 0.0 && first <= length && last >= 0.0 && last <= length;
}

} // namespace tarvex_test
