#pragma once

// The counts a room's items add to while the property description of the
// room is built (CRoomItem::m_AddToRoomCounts, CWall::m_AddItemToCounts).
// Each item family adds the counters its description phrases read.

#include <cstdint>
#include <map>

struct RoomDescriptionCounts {
    // Windows and doors.

    // Fittings, fireplaces and radiators.
};
