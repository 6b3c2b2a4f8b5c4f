#pragma once

#include "core/CMPolygon.h"
#include "model/ModelForward.h"

// The room's outline polygon (plan units): the start point of each straight
// wall and the 15 curve points of each curved wall.
CMPolygon RoomOutline(const CRoom& room);
