/*
 * Finds the rooms that stairs connect and looks after their second drawing, the one for the floor
 * they reach. Derived stairs supply the top line; its middle is tested against the rooms of the
 * adjacent floor or of the stairs' own floor, and the first hit wins. The second drawing is built
 * by m_MoveAndRedraw through m_CreateMetaDraw and kept until the cached drawings are cleared.
 */
#include "model/items/stairs/CRoomItemStairs.h"

#include <algorithm>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/DrawDataForItem.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace {

// The middle of a top line, halved towards zero as integers.
CMPoint TopLineMiddle(const CMLine& line)
{
    // The sum is taken in 64 bits, so a far origin cannot overflow before the clamp. Origin 100
    // with direction -5 gives 100 - 2 = 98.
    return CMPoint(CMPoint::m_ClampCoordinate(int64_t(line.m_origin.m_x) + line.m_direction.m_x / 2),
                   CMPoint::m_ClampCoordinate(int64_t(line.m_origin.m_y) + line.m_direction.m_y / 2));
}

std::shared_ptr<CRoom> FirstRoomHolding(const CFloor& floor, const CMPoint& point)
{
    for (const auto& room : floor.m_rooms)
        if (room && room->m_IsPointInside(point))
            return room;
    return nullptr;
}

} // namespace

CRoomItemStairs::CRoomItemStairs(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType)
{
}

CRoomItemStairs::~CRoomItemStairs() { m_reachedFloorDrawing.reset(); }

std::shared_ptr<Tarvex::DrawDataForItem> CRoomItemStairs::m_CreateDrawData()
{
    return std::make_shared<Tarvex::DrawDataForItemStairs>(std::static_pointer_cast<CRoomItemStairs>(m_GetShared()));
}

void CRoomItemStairs::m_ClearCachedDrawing()
{
    CRoomItem::m_ClearCachedDrawing();
    // Dropping it lets the next m_MoveAndRedraw draw afresh, since that returns early while a
    // drawing exists.
    m_reachedFloorDrawing.reset();
}

std::vector<CRealPoint> CRoomItemStairs::m_GetStairwellPolygon(CQVRData*) const { return {}; }

CRealPoint CRoomItemStairs::m_GetTopDirection(double) const { return CRealPoint(); }

Tarvex::StairwellSides CRoomItemStairs::m_GetDefaultStairwell(CQVRData*) const { return {}; }

Tarvex::StairwellSides CRoomItemStairs::m_GetStairwellInUse(CQVRData* plan) const
{
    if (m_stairwell.back >= 1)
        return m_stairwell;
    return m_GetDefaultStairwell(plan);
}

std::shared_ptr<CRoom> CRoomItemStairs::m_GetRoomReached(CQVRData* plan) const
{
    auto room = m_GetRoom();
    if (!room)
        return nullptr;
    CFloor* floor = room->m_GetFloor();
    if (!plan)
        plan = room->m_GetData();
    if (!floor || !plan)
        return nullptr;
    auto reached = plan->m_GetAdjacentFloor(floor, m_subType != 0);
    if (!reached)
        return nullptr;
    return FirstRoomHolding(*reached, TopLineMiddle(m_GetTopLine()));
}

std::shared_ptr<CRoom> CRoomItemStairs::m_GetRoomAtTop() const
{
    auto room = m_GetRoom();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    if (!floor)
        return nullptr;
    return FirstRoomHolding(*floor, TopLineMiddle(m_GetTopLine()));
}

bool CRoomItemStairs::m_MoveAndRedraw(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* app)
{
    m_EnsureDrawingAndBounds(recreator, app);
    if (m_reachedFloorDrawing)
        return false;
    auto self = m_GetShared();
    // Stored before it is drawn into: the spiral's m_CreateMetaDraw compares the address it is
    // given with m_reachedFloorDrawing to choose spiralTop over spiralBottom, so a local drawing
    // would get the wrong turn.
    m_reachedFloorDrawing = std::make_unique<CMetaDraw>(app, self, std::make_unique<ItemDrawTransform>());
    m_CreateMetaDraw(app, *m_reachedFloorDrawing, nullptr);
    m_RecalculatePosition();
    return true;
}

void CRoomItemStairs::m_AddToFloorStairs()
{
    auto room = m_GetRoom();
    CFloor* floor = room ? room->m_GetFloor() : nullptr;
    // Locking the weak pointer gives null for stairs without a shared owner, so they are skipped
    // and nothing is thrown.
    auto self = std::static_pointer_cast<CRoomItem>(weak_from_this().lock());
    if (!floor || !self)
        return;
    auto& list = floor->m_stairs;
    // Expired entries lock to null and never match, as self is not null here.
    bool listed = std::any_of(list.begin(), list.end(),
                              [&](const std::weak_ptr<CRoomItem>& entry) { return entry.lock() == self; });
    if (!listed)
        list.push_back(self);
}
