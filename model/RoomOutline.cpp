#include "model/RoomOutline.h"

#include "model/CRoom.h"

CMPolygon RoomOutline(const CRoom& room) { return CMPolygon(room.m_GetOutline()); }

std::vector<std::vector<CRealPoint>> RoomInteriorPolygons(const CRoom& room)
{
    const std::vector<CMPoint> outline = room.m_GetOutline();
    if (outline.size() < 3)
        return {};
    std::vector<CRealPoint> points;
    points.reserve(outline.size());
    for (const CMPoint& point : outline)
        points.emplace_back(point.m_x, point.m_y);
    return {points};
}
