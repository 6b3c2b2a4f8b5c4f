#pragma once
// Folds one more hash value into a running hash, for hashing keys made of
// several fields.

#include <cstddef>

inline void HashCombine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
