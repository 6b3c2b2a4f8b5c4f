/*
 * Collects a room's wall points into a polygon, appending each at the current count; a null room
 * leaves the polygon empty and null walls are skipped.
 */
#include "model/items/RoomOutline.h"

#include "model/CNormalWall.h"
#include "model/CRoom.h"

RoomOutline::RoomOutline(const CRoom* room)
    : m_room(room)
{
    if (!room)
        return;
    for (const auto& wall : room->m_walls) {
        if (!wall)
            continue;
        if (wall->m_IsCurved()) {
            for (const CMPoint& point : wall->m_curvePoints)
                m_polygon.m_SetPoint(m_polygon.m_GetCount(), point);
        } else {
            m_polygon.m_SetPoint(m_polygon.m_GetCount(), wall->m_start);
        }
    }
}
