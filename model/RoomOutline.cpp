/*
 * Walks a room's walls in stored order to collect outline points, giving an interior polygon only
 * when there are at least three.
 */
#include "model/RoomOutline.h"

#include "model/CNormalWall.h"
#include "model/CRoom.h"

CMPolygon RoomOutline(const CRoom& room) { return CMPolygon(room.m_GetOutline()); }

std::vector<std::vector<CRealPoint>> RoomInteriorPolygons(const CRoom& room)
{
    std::vector<CRealPoint> points;
    if (!RoomInteriorPolygonInto(room, points))
        return {};
    return {points};
}

bool RoomInteriorPolygonInto(const CRoom& room, std::vector<CRealPoint>& points)
{
    // The points of CRoom::m_GetOutline, taken from the walls in place.
    points.clear();
    for (const auto& wall : room.m_walls) {
        // A curved wall whose curve points are empty adds just its start, like a straight one.
        if (wall->m_IsCurved() && !wall->m_curvePoints.empty())
            for (const CMPoint& point : wall->m_curvePoints)
                points.emplace_back(point.m_x, point.m_y);
        else
            points.emplace_back(wall->m_start.m_x, wall->m_start.m_y);
    }
    // On false the vector still holds what was gathered, so two straight walls leave two points.
    return points.size() >= 3;
}
