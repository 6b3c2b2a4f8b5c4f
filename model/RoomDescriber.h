#pragma once

#include <string>

#include "model/ModelForward.h"

namespace Tarvex {

// Writes the property-description block of one room.
class RoomDescriber {
public:
    virtual ~RoomDescriber() = default;
    virtual std::string m_BuildRoomDescriptionBlock(const CRoom& room) = 0;
};

} // namespace Tarvex
