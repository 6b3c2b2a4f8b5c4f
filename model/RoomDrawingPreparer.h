#pragma once

#include <memory>

#include "model/ModelForward.h"

namespace Tarvex {

// Prepares one room's draw data (its items' drawings and its outline) before
// a floor is painted.
class RoomDrawingPreparer {
public:
    virtual ~RoomDrawingPreparer() = default;
    virtual void m_PrepareRoom(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CRoom>& room) = 0;
    // Whether preparing the rooms reads their walls and the walls' sections
    // (as making a room's outline again does), so that the walk over the
    // rooms fetches them ahead. A preparer that keeps most rooms as they
    // were reads little of them but the rooms themselves: fetching every
    // wall ahead would only load what is not read.
    virtual bool m_ReadsRoomWalls() const { return true; }
    // The display list of a free wall.
    virtual std::shared_ptr<CMetaDraw> m_DrawExtraWall(const CExtraWall& wall) = 0;
};

} // namespace Tarvex
