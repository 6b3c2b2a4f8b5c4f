/*
 * Turns plan settings and stored codes into the label heights and short texts that doors and
 * windows show; each function stands alone and keeps no state.
 */
#include "model/items/openings/OpeningTexts.h"

#include <cstddef>

#include "core/NumberFormat.h"
#include "model/CQVRData.h"
#include "model/items/GlazingAbbreviation.h"

namespace Tarvex {

int32_t OpeningTextHeight(const CQVRData* plan)
{
    // Without a plan the default-constructed settings decide the height.
    PlanSettings settings;
    if (plan)
        settings = plan->m_settings;
    if (settings.baseTextHeight > 0)
        return static_cast<int32_t>(int64_t(settings.baseTextHeight) * 5 / 6);
    const int32_t size = PlanSettings::kPointSizes[static_cast<std::size_t>(settings.m_GetFontSizeIndex())];
    // Only 8 departs from the default formula, which would give 285; 10 gives 2140 / 6 = 356.
    switch (size) {
    case 5:
        return 178;
    case 6:
        return 214;
    case 8:
        return 283;
    default:
        return size * 214 / 6;
    }
}

std::string OpeningGlazingLabel(int32_t glazed) { return GlazingAbbreviation(glazed).substr(0, 4); }

std::string DraughtProofingText(int32_t code)
{
    if (code == 2)
        return "No";
    if (code == 3)
        return "Yes";
    return {};
}

std::string DecimalText(int32_t value) { return FormatInt("%d", value); }

} // namespace Tarvex
