#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

    // ---- what the plan description reads (empty by default) ---------------
    // The contents text of a room as its description lists it (a house side:
    // what lies on that side).
    virtual std::string m_GetRoomDescriptionText(const CRoom& /*room*/) { return {}; }
    // The room's contents as one text.
    virtual std::string m_BuildRoomContentsText(const CRoom& /*room*/) { return {}; }
    // The bullet points of the property.
    virtual std::vector<std::string> m_BuildPropertyBullets(const CQVRData& /*plan*/) { return {}; }
    // The marker of the item description registered for the item kind
    // (CRoomItem::m_GetItemType), for the subtype; none when no description
    // is registered for the kind.
    virtual std::optional<std::string> m_GetMarkerForSubType(int32_t /*itemType*/, int32_t /*subType*/)
    {
        return std::nullopt;
    }
};

} // namespace Tarvex
