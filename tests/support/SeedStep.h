#pragma once

// Seeded properties take every seed of their range in a test program's first
// run. The run under the second locale (cmake/Tarvex.cmake sets
// TARVEX_TEST_SECOND_LOCALE for it) is there to show numbers formatted or
// read through the C library's locale, which any seed that writes or reads a
// fraction shows; it takes every fifth of the same seeds, so that the two runs
// do not both spend minutes on the same geometry.

#include <cstdint>
#include <cstdlib>

namespace tarvex_test {

inline uint32_t SeedStep()
{
    const char* second = std::getenv("TARVEX_TEST_SECOND_LOCALE");
    return second && *second ? 5u : 1u;
}

} // namespace tarvex_test
