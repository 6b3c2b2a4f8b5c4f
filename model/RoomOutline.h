#pragma once

#include <vector>

#include "core/CMPolygon.h"
#include "core/CRealPoint.h"
#include "model/ModelForward.h"

// The room's outline polygon (plan units): the start point of each straight
// wall and the 15 curve points of each curved wall.
CMPolygon RoomOutline(const CRoom& room);

// The point lists the room's interior is painted with (filled and outlined):
// its whole outline as one list, following its curved walls; none for an
// outline of fewer than three points. The convex pieces of
// CRoom::m_polygonPieces only place the room's texts and are never painted.
std::vector<std::vector<CRealPoint>> RoomInteriorPolygons(const CRoom& room);
// The one list RoomInteriorPolygons gives, written over points (which keeps
// its room for the next room a frame paints); false, with the list left
// short, when the outline has fewer than three points.
bool RoomInteriorPolygonInto(const CRoom& room, std::vector<CRealPoint>& points);
