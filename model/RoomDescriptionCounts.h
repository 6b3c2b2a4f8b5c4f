#pragma once

// The counts a room's items add to while the property description of the
// room is built (CRoomItem::m_AddToRoomCounts, CWall::m_AddItemToCounts).
// Each item family adds the counters its description phrases read.

#include <cstdint>
#include <map>

struct RoomDescriptionCounts {
    // Windows and doors.
    // Windows, and of those the ones whose marked contents say glazed and
    // triple glazed, glazed and double glazed, glazed and PVCu.
    int32_t m_windows = 0;
    int32_t m_tripleGlazedWindows = 0;
    int32_t m_doubleGlazedWindows = 0;
    int32_t m_pvcuWindows = 0;

    // Fittings, fireplaces and radiators.
    // Radiator type number -> emitters of that type, and of those the ones
    // with a thermostatic valve.
    std::map<int32_t, int32_t> m_emittersByRadiatorType;
    std::map<int32_t, int32_t> m_trvsByRadiatorType;
    // Fireplace type number -> fireplaces of that type (type 0 is none).
    std::map<int32_t, int32_t> m_fireplacesByType;
    // Baths with a mixer over them, showers with a mixer in the cubicle.
    int32_t m_mixerBaths = 0;
    int32_t m_mixerShowers = 0;
};
