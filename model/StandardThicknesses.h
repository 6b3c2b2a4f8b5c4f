#pragma once

#include <cstdint>

// The plan's standard wall thicknesses in plan units (millimetres): the
// thickness of a wall between two rooms (internal) and of a wall with nothing
// on its other side (external). Passed by value everywhere.
struct StandardThicknesses {
    int32_t internal = 100;
    int32_t external = 200;

    // Both values packed into one 64-bit number, internal in the low half, as
    // some callers hand them on.
    uint64_t m_Pack() const
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(internal))
            | (static_cast<uint64_t>(static_cast<uint32_t>(external)) << 32);
    }
    static StandardThicknesses m_Unpack(uint64_t packed)
    {
        StandardThicknesses result;
        result.internal = static_cast<int32_t>(static_cast<uint32_t>(packed & 0xFFFFFFFFu));
        result.external = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
        return result;
    }
    bool operator==(const StandardThicknesses&) const = default;
};
