#pragma once

#include <string>

#include "model/ModelForward.h"

struct RoomDescriptionCounts;

namespace Tarvex {

// What the property-description code does for a plan: the description block
// of a room, the description counts of the items on its walls, and the
// description (hyper) items that follow a named area's area type. Each plan
// is given its own through its ModelServices.
class RoomDescriber {
public:
    virtual ~RoomDescriber() = default;
    virtual std::string m_BuildRoomDescriptionBlock(const CRoom& room) = 0;
    // Adds an item that stands within a section of its wall to the room's
    // description counts; the wall has checked the section. Nothing by
    // default.
    virtual void m_AddWallItemToCounts(RoomDescriptionCounts& /*counts*/, CRoomItem& /*item*/) { }
    // Rebuilds the area's hyper items for the area type it has just been
    // given (keeping what the user typed is the describer's concern). By
    // default the items stay as they are.
    virtual void m_RebuildHypers(CNamedArea& /*area*/) { }
};

} // namespace Tarvex
