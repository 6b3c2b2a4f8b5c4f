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
    // The display list of a free wall.
    virtual std::shared_ptr<CMetaDraw> m_DrawExtraWall(const CExtraWall& wall) = 0;
};

} // namespace Tarvex
