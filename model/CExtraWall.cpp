/*
 * Ties a free wall to its room, its owning item and its drawing, and works out the band it covers.
 */
#include "model/CExtraWall.h"

#include <algorithm>

#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/ModelGeometry.h"
#include "model/PlanHost.h"
#include "model/RoomDrawingPreparer.h"
#include "model/items/CRoomItem.h"

using namespace Tarvex::model_geometry;

CExtraWall::CExtraWall(const std::shared_ptr<CRoom>& room) : CWall(room) { }

std::shared_ptr<Tarvex::WallItemCreator> CExtraWall::m_CreateWallItemCreator()
{
    auto room = m_room.lock();
    if (!room)
        return nullptr;
    // The host is handed a shared pointer, so the wall finds its own entry in the room's list by
    // address; a wall not listed there gets no creator.
    auto it = std::find_if(room->m_extraWalls.begin(), room->m_extraWalls.end(),
                           [this](const auto& wall) { return wall.get() == this; });
    CQVRData* plan = room->m_GetData();
    if (it == room->m_extraWalls.end() || !plan || !plan->m_services.host)
        return nullptr;
    return plan->m_services.host->m_CreateExtraWallItemCreator(*it);
}

bool CExtraWall::m_IsAttachedTo(const CRoomItem* item) const
{
    if (!item)
        return false;
    // A live link decides alone: linked to another item, the wall answers false even if the saved
    // id matches.
    if (auto owner = m_attachedTo.lock())
        return owner.get() == item;
    // While the item is being destroyed its weak link no longer locks: the
    // saved id still names it.
    return m_attachedToItemId >= 0 && m_attachedToItemId == item->m_id;
}

bool CExtraWall::m_CreateMetaDraw(Tarvex::RoomDrawingPreparer& drawer)
{
    // An existing display list is kept, so m_metaDraw must be reset before a new one can be made.
    if (m_metaDraw)
        return false;
    m_metaDraw = drawer.m_DrawExtraWall(*this);
    return m_metaDraw != nullptr;
}

std::vector<CRealPoint> CExtraWall::m_GetOutlinePoints() const
{
    const CMPoint direction = m_farCorner - m_start;
    // A wall from (0,0) to (1000,0) has left (0,1000); with thickness 100 the band's far side runs
    // from (1000,100) back to (0,100).
    const CMPoint left(-direction.m_y, direction.m_x);
    const CMPoint offset = ScaledTo(left, m_GetPlanThicknesses().internal);
    return {CRealPoint(m_start.m_x, m_start.m_y), CRealPoint(m_farCorner.m_x, m_farCorner.m_y),
            CRealPoint(double(m_farCorner.m_x) + offset.m_x, double(m_farCorner.m_y) + offset.m_y),
            CRealPoint(double(m_start.m_x) + offset.m_x, double(m_start.m_y) + offset.m_y)};
}
