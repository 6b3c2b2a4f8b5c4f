/*
 * Derives text heights from a plan's settings: an explicit base height comes first, otherwise the
 * font size preset decides.
 */
#include "model/PlanSettings.h"

#include <cstddef>

int32_t PlanSettings::m_GetFontSizeIndex() const
{
    if (fontSize < 0)
        return 0;
    if (fontSize > 4)
        return 4;
    return fontSize;
}

int32_t PlanSettings::m_GetBaseTitleHeight() const
{
    if (baseTextHeight != 0)
        return baseTextHeight;
    const int32_t s = kPointSizes[static_cast<std::size_t>(m_GetFontSizeIndex())];
    switch (s) {
    case 5:
        return 178;
    case 6:
        return 214;
    case 8:
        return 283;
    default:
        // Scales in proportion to size 6 with the fraction dropped: 9 gives 321, 4 gives 142.
        return s * 214 / 6;
    }
}

PlanFontSizes CalculatePlanFontSizes(PlanSettings& settings)
{
    PlanFontSizes sizes;
    if (settings.baseTextHeight > 0) {
        // A base height of 150 gives 200 here, then 120 and 71 for the two smaller sizes.
        sizes.s1 = 4 * settings.baseTextHeight / 3;
    } else {
        switch (settings.fontSize) {
        case 0:
            sizes.s1 = 118;
            break;
        case 1:
            sizes.s1 = 178;
            break;
        case 3:
            sizes.s1 = 356;
            break;
        case 4:
            sizes.s1 = 475;
            break;
        default:
            sizes.s1 = 235;
            break;
        }
    }
    // 64-bit products: a huge base text height must not overflow.
    sizes.s2 = static_cast<int32_t>(static_cast<int64_t>(sizes.s1) * 141 / 235);
    sizes.s3 = static_cast<int32_t>(static_cast<int64_t>(sizes.s1) * 84 / 235);
    // The stored copy goes stale when baseTextHeight or fontSize changes, until this function runs
    // again.
    settings.derived = sizes;
    return sizes;
}
