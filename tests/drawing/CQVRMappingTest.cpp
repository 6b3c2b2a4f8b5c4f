#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "drawing/CQVRMapping.h"

namespace {

// The scale in units of 1/100000 follows the effective scale, held to 32 bits
// at both ends (the conversion was undefined beyond them); a scale that is
// not a number maps to 0, which the conversions treat as "no scale".
TEST(CQVRMapping, ScaleIsHeldTo32Bits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double fit;
        double zoom;
        int64_t scale;
    };
    const Case cases[] = {
        {1.0, 1.0, 100000},
        {0.05, 2.0, 10000},
        {1e6, 1.0, std::numeric_limits<int32_t>::max()},
        {1e300, 1e300, std::numeric_limits<int32_t>::max()},
        {-1e6, 1.0, std::numeric_limits<int32_t>::min()},
        {inf, 1.0, std::numeric_limits<int32_t>::max()},
        {nan, 1.0, 0},
    };
    for (const Case& caseInfo : cases) {
        CQVRMapping mapping;
        mapping.m_SetScales(caseInfo.fit, caseInfo.zoom);
        EXPECT_EQ(mapping.m_scale, caseInfo.scale) << caseInfo.fit << " x " << caseInfo.zoom;
    }
}

} // namespace
