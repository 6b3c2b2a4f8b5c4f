#pragma once

#include <array>
#include <cstdint>

#include "model/StandardThicknesses.h"

// The text sizes the plan derives from its settings (plan units): the floor
// title's first, second and third line.
struct PlanFontSizes {
    int32_t s1 = 235;
    int32_t s2 = 141;
    int32_t s3 = 84;
    bool operator==(const PlanFontSizes&) const = default;
};

// Settings of one plan that decide wall thicknesses and text sizes.
//
// The unit choices of the plan live in CQVRData (see the unit-settings
// comment there); this record keeps only the two display-unit flags that the
// title and area texts read, because they travel with the text sizes.
struct PlanSettings {
    StandardThicknesses thicknesses;

    // Base text height in plan units; 0 means "use the preset of fontSize".
    int32_t baseTextHeight = 0;
    // Preset index 0..4 into kPointSizes.
    int32_t fontSize = 2;

    bool floorPlanShowsMetres = true;
    bool floorPlanShowsFeet = true;

    // Text sizes (plan units) per preset: room-title names, room-title
    // details and the floor title lines.
    static constexpr std::array<int32_t, 5> kPointSizes = {2, 4, 6, 9, 12};
    std::array<int32_t, 5> nameSizes = {70, 106, 141, 213, 284};
    std::array<int32_t, 5> detailSizes = {42, 63, 84, 127, 169};
    std::array<int32_t, 5> floorTitleSizes = {118, 178, 235, 356, 475};

    // The derived sizes, kept up to date by CalculatePlanFontSizes.
    PlanFontSizes derived;

    // fontSize clamped into the tables' range.
    int32_t m_GetFontSizeIndex() const;

    // Height of a room title's name line: baseTextHeight when set, otherwise
    // from the preset's point size.
    int32_t m_GetBaseTitleHeight() const;
};

// Recomputes settings.derived from the base text height or the preset and
// returns it. The first size is the floor name line's height; the other two
// keep the proportions of the defaults (235, 141, 84).
PlanFontSizes CalculatePlanFontSizes(PlanSettings& settings);
