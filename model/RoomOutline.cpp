#include "model/RoomOutline.h"

#include "model/CRoom.h"

CMPolygon RoomOutline(const CRoom& room) { return CMPolygon(room.m_GetOutline()); }
