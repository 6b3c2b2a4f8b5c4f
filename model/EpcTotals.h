#pragma once

// The EPC totals of one floor or of the whole plan: the figures an energy
// assessor copies from the survey (rooms, bulbs, heaters, fireplaces, baths
// and showers, windows and doors by glazing, draught proofing, openings,
// areas, ceiling height and heat-loss wall lengths).
//
// A floor fills a fresh record (CFloor::m_AddToEpcTotals, asking each item
// for its own counts); whole-plan totals add the floor records into one empty
// record with m_Add. Records are short-lived: made, filled, read, dropped;
// nothing of them is stored in the plan.
//
// The record lives with the model because floors and items fill it; the
// description XML block is written by the persistence code that owns the tag
// buffer.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Adds an amount to a counter, held to the 32-bit range: counts come from
// plan files, and a corrupt file must give odd totals, never an overflow.
void AddEpcCount(int32_t& counter, int64_t amount);

class EpcTotals {
public:
    // Glazing codes as the totals use them (the item's glazing type). 0 and 8
    // are counted for windows but written nowhere.
    static constexpr int32_t s_glazingNone = 0;
    static constexpr int32_t s_glazingHalf = 2;
    static constexpr int32_t s_glazingPart = 3;
    static constexpr int32_t s_glazingSingle = 4;
    static constexpr int32_t s_glazingDouble = 5;
    static constexpr int32_t s_glazingTriple = 6;
    static constexpr int32_t s_glazingSecondary = 7;
    static constexpr int32_t s_glazingSecondaryLow = 8;

    // Fireplace types index m_fireplacesByType; 0 (no fireplace) is never
    // counted.
    static constexpr int32_t s_fireplaceTypeCount = 10;

    EpcTotals();
    ~EpcTotals();

    // Code -> count; an absent code counts as 0.
    std::map<int32_t, int32_t> m_windowsByGlazing;
    std::map<int32_t, int32_t> m_doorsByGlazing;
    std::array<int32_t, s_fireplaceTypeCount> m_fireplacesByType{};
    // Radiator type -> count, and of those the ones with a TRV.
    std::map<int32_t, int32_t> m_radiatorsByType;
    std::map<int32_t, int32_t> m_trvsByRadiatorType;
    int32_t m_habitableRooms = 0;
    int32_t m_heatedRooms = 0;
    int32_t m_lowEnergyBulbs = 0; // LED
    int32_t m_standardBulbs = 0;  // incandescent
    int32_t m_cflBulbs = 0;
    int32_t m_bathOrShowerRooms = 0;
    int32_t m_mixersInCubicles = 0;
    int32_t m_mixersOverBaths = 0;
    int32_t m_doorsDraftProofed = 0;         // draught-proofing code 3
    int32_t m_doorsNotDraftProofed = 0;      // code 2
    int32_t m_doorsDraftProofingIgnored = 0; // code 1
    int32_t m_insulatedDoors = 0;
    int32_t m_totalOpenings = 0;
    int32_t m_windowsDraftProofed = 0;         // code 3
    int32_t m_windowsNotDraftProofed = 0;      // code 2
    int32_t m_windowsDraftProofingIgnored = 0; // code 1
    // Square millimetres; the total includes the room-in-roof area.
    int64_t m_totalArea = 0;
    int64_t m_roomInRoofArea = 0;
    // Area-weighted, millimetres.
    int32_t m_averageCeilingHeight = 0;
    // Heat-loss wall lengths in whole millimetres.
    int32_t m_heatLossPerimeter = 0;
    int32_t m_uhCorridorAltWallPerimeter = 0;
    int32_t m_glazedPerimeter = 0;
    int32_t m_partyWallPerimeter = 0;

    // Empties the maps and sets every counter, area and length to 0.
    void m_Reset();
    // Adds another record into this one: every count, the fireplace counts,
    // the two areas and the four maps entry by entry. The average ceiling
    // height and the four lengths are a floor's own figures and keep this
    // record's values.
    void m_Add(const EpcTotals& other);

    // Count of a glazing code, 0 when absent (nothing is inserted).
    int32_t m_GetWindowCount(int32_t glazingCode) const;
    int32_t m_GetDoorCount(int32_t glazingCode) const;

    // TRVs on wet radiators, and on every other heater type.
    int32_t m_GetTrvCount() const;
    int32_t m_GetOtherTrvCount() const;
    // One line per wet radiator type present, ascending: "Single radiators: 3".
    std::vector<std::string> m_GetRadiatorLines() const;
    // (type, count) per other heater type present, ascending.
    std::vector<std::pair<int32_t, int32_t>> m_GetOtherHeaters() const;

    // The JSON object of the client export (keys in the library's order).
    nlohmann::json m_ToJson() const;

    // Wet radiators: single, double, heated towel rail, triple panel, column,
    // designer, old cast-iron and school-style. Every other number, listed or
    // not, is an "other heater".
    static bool m_IsWetRadiatorType(int32_t radiatorType);
};
