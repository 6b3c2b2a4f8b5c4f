/*
 * Turns a radiator type number into its display name or its export key; both getters go through
 * one row lookup, so the two texts for a number come from the same row.
 */
#include "model/items/RadiatorTypes.h"

#include <array>
#include <string_view>

namespace {

// The views point at string literals, which live as long as the program; the getters copy them
// into strings.
struct RadiatorTypeRow {
    std::string_view name;
    std::string_view exportKey;
};

// Indexed by type number; the last row serves every number outside the table.
constexpr std::array<RadiatorTypeRow, 13> kRadiatorTypes{{
    {"Single radiator", "single_panel_radiator"},
    {"Double radiator", "double_panel_radiator"},
    {"Warm air vent", "warm_air_vent"},
    {"Storage heater", "storage_heater"},
    {"Heated towel rail", "heated_towel_rail"},
    {"Electric heater", "electric_heater"},
    {"Water/Oil filled heater", "water_or_oil_filled_heater"},
    {"Triple panel radiator", "triple_panel_radiator"},
    {"Column radiator", "column_radiator"},
    {"Designer radiator", "designer_radiator"},
    {"Old cast-iron radiator", "old_cast_iron_radiator"},
    {"School-style radiator", "school_style_radiator"},
    {"Alternative", "alternative_radiator"},
}};

const RadiatorTypeRow& RowFor(int32_t radiatorType)
{
    // With 13 rows the limit is 12: type 11 still gives "School-style radiator", while 12, 40 and
    // -1 all give "Alternative". A row added after the last one would become the new fallback.
    if (radiatorType < 0 || radiatorType >= static_cast<int32_t>(kRadiatorTypes.size()) - 1)
        return kRadiatorTypes.back();
    return kRadiatorTypes[static_cast<size_t>(radiatorType)];
}

} // namespace

std::string GetRadiatorTypeName(int32_t radiatorType) { return std::string(RowFor(radiatorType).name); }

std::string GetRadiatorTypeExportKey(int32_t radiatorType) { return std::string(RowFor(radiatorType).exportKey); }
