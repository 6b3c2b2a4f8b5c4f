#pragma once

#include <cstdint>
#include <vector>

// Heat-loss entries that older plans kept per wall: each entry starts a run
// of one heat-loss type at a position along the wall.
struct WallPerimeterEntry {
    int32_t start = 0;
    int32_t heatLossType = 0;
    bool hasUserSetSize = false;
    int32_t wallHeight = 0;
};

struct WallPerimeterInfo {
    std::vector<WallPerimeterEntry> entries;
};
