#pragma once

#include <cstdint>
#include <string>

// One entry of the plan's extensions map, keyed by extension number.
struct ExtensionInfo {
    int32_t number = 0;
    // 1 granite, 2 sandstone, 3 solid brick, 4 cavity, 5 timber frame, 6 system build.
    int32_t construction = 0;
    // 1 external, 2 filled cavity, 3 internal, 4 as built.
    int32_t insulation = 0;
    // Rooms of the plan that belong to the extension; never below 0.
    int32_t roomCount = 0;
    // Second use counter (kept by the archive reader); 0 when unused.
    int32_t otherCount = 0;

    // The entry is in use when it has rooms; the alternative wall entry (3)
    // is always in use because it describes walls, not rooms.
    bool m_IsInUse() const { return roomCount > 0 || number == 3; }
};

// Short code of an extension number: "Main" for 0 and anything outside 1..9.
std::string ExtensionCode(int number);
