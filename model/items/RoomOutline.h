#pragma once

// The outline of a room as the plan painter fills it: the start point of
// every straight wall and the sample points of every curved wall, in wall
// order.

#include "core/CMPolygon.h"

class CRoom;

class RoomOutline {
public:
    explicit RoomOutline(const CRoom* room);

    const CRoom* m_room = nullptr;
    CMPolygon m_polygon;
};
