/*
 * Hashes the pointer value itself, never the object behind it, so a null edge also gets a key.
 */
#include "model/HeatLossEdgeMap.h"

#include <cstring>

uint64_t HeatLossEdgeKey(const void* edge)
{
    unsigned char bytes[sizeof(edge)];
    std::memcpy(bytes, &edge, sizeof(edge));
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}
