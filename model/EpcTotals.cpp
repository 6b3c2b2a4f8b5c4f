/*
 * Does the arithmetic and the JSON form of the EPC figures. Records are summed through two
 * saturating helpers, one for 32-bit counts and one for 64-bit areas, so totals stop at a limit
 * instead of wrapping. Counts by type or glazing sit in ordered maps. One classification of
 * radiator types splits both heater and TRV counts into wet radiators and other heaters, and the
 * JSON export uses the same lookups and sums.
 */
#include "model/EpcTotals.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/items/RadiatorTypes.h"

void AddEpcCount(int32_t& counter, int64_t amount)
{
    // The sum is made in 64 bits and clamped before narrowing: 2147483647 plus 1 stays 2147483647,
    // and a later negative amount counts down from there.
    counter = static_cast<int32_t>(std::clamp<int64_t>(int64_t(counter) + amount, INT32_MIN, INT32_MAX));
}

namespace {

void AddArea(int64_t& area, int64_t amount)
{
    // The builtin stores the wrapped sum even when it reports overflow, so the next line must
    // replace it. Numbers of opposite sign cannot overflow, so the sign of the amount alone tells
    // which limit was passed.
    if (__builtin_add_overflow(area, amount, &area))
        area = amount > 0 ? INT64_MAX : INT64_MIN;
}

int32_t CountOf(const std::map<int32_t, int32_t>& counts, int32_t code)
{
    // A lookup with find leaves the map unchanged, where operator[] would add a zero entry.
    auto found = counts.find(code);
    return found == counts.end() ? 0 : found->second;
}

void AddCounts(std::map<int32_t, int32_t>& into, const std::map<int32_t, int32_t>& from)
{
    // A code new to the target starts at 0 through operator[], so {4: 2} added to {5: 1} gives {4:
    // 2, 5: 1}.
    for (const auto& [code, count] : from)
        AddEpcCount(into[code], count);
}

} // namespace

EpcTotals::EpcTotals() { m_Reset(); }

EpcTotals::~EpcTotals() = default;

void EpcTotals::m_Reset()
{
    m_windowsByGlazing.clear();
    m_doorsByGlazing.clear();
    m_radiatorsByType.clear();
    m_trvsByRadiatorType.clear();
    m_fireplacesByType.fill(0);
    // The pointer list takes only 32-bit counters; the two 64-bit areas follow separately. A
    // counter added to the class must be listed here too, or a reused record keeps its old value.
    for (int32_t* counter : {&m_habitableRooms,
                             &m_heatedRooms,
                             &m_lowEnergyBulbs,
                             &m_standardBulbs,
                             &m_cflBulbs,
                             &m_bathOrShowerRooms,
                             &m_mixersInCubicles,
                             &m_mixersOverBaths,
                             &m_doorsDraftProofed,
                             &m_doorsNotDraftProofed,
                             &m_doorsDraftProofingIgnored,
                             &m_insulatedDoors,
                             &m_totalOpenings,
                             &m_windowsDraftProofed,
                             &m_windowsNotDraftProofed,
                             &m_windowsDraftProofingIgnored,
                             &m_averageCeilingHeight,
                             &m_heatLossPerimeter,
                             &m_uhCorridorAltWallPerimeter,
                             &m_glazedPerimeter,
                             &m_partyWallPerimeter})
        *counter = 0;
    m_totalArea = 0;
    m_roomInRoofArea = 0;
}

// Members are added one by one, so a new count needs its own line here. The average height cannot
// be summed: floors of 2400 and 2600 would give 5000.
void EpcTotals::m_Add(const EpcTotals& other)
{
    AddEpcCount(m_habitableRooms, other.m_habitableRooms);
    AddEpcCount(m_heatedRooms, other.m_heatedRooms);
    AddEpcCount(m_lowEnergyBulbs, other.m_lowEnergyBulbs);
    AddEpcCount(m_standardBulbs, other.m_standardBulbs);
    AddEpcCount(m_cflBulbs, other.m_cflBulbs);
    AddEpcCount(m_bathOrShowerRooms, other.m_bathOrShowerRooms);
    AddEpcCount(m_mixersInCubicles, other.m_mixersInCubicles);
    AddEpcCount(m_mixersOverBaths, other.m_mixersOverBaths);
    AddEpcCount(m_doorsDraftProofed, other.m_doorsDraftProofed);
    AddEpcCount(m_doorsNotDraftProofed, other.m_doorsNotDraftProofed);
    AddEpcCount(m_doorsDraftProofingIgnored, other.m_doorsDraftProofingIgnored);
    AddEpcCount(m_insulatedDoors, other.m_insulatedDoors);
    AddEpcCount(m_totalOpenings, other.m_totalOpenings);
    AddEpcCount(m_windowsDraftProofed, other.m_windowsDraftProofed);
    AddEpcCount(m_windowsNotDraftProofed, other.m_windowsNotDraftProofed);
    AddEpcCount(m_windowsDraftProofingIgnored, other.m_windowsDraftProofingIgnored);
    for (size_t type = 0; type < m_fireplacesByType.size(); ++type)
        AddEpcCount(m_fireplacesByType[type], other.m_fireplacesByType[type]);
    AddArea(m_totalArea, other.m_totalArea);
    AddArea(m_roomInRoofArea, other.m_roomInRoofArea);
    AddCounts(m_windowsByGlazing, other.m_windowsByGlazing);
    AddCounts(m_doorsByGlazing, other.m_doorsByGlazing);
    AddCounts(m_radiatorsByType, other.m_radiatorsByType);
    AddCounts(m_trvsByRadiatorType, other.m_trvsByRadiatorType);
}

int32_t EpcTotals::m_GetWindowCount(int32_t glazingCode) const { return CountOf(m_windowsByGlazing, glazingCode); }

int32_t EpcTotals::m_GetDoorCount(int32_t glazingCode) const { return CountOf(m_doorsByGlazing, glazingCode); }

bool EpcTotals::m_IsWetRadiatorType(int32_t radiatorType)
{
    // Codes 2, 3, 5 and 6, negative numbers and numbers above 11 reach the default. Each map entry
    // therefore lands in exactly one of the paired getters below.
    switch (radiatorType) {
    case 0:  // single
    case 1:  // double
    case 4:  // heated towel rail
    case 7:  // triple panel
    case 8:  // column
    case 9:  // designer
    case 10: // old cast-iron
    case 11: // school-style
        return true;
    default:
        return false;
    }
}

int32_t EpcTotals::m_GetTrvCount() const
{
    int32_t total = 0;
    for (const auto& [type, count] : m_trvsByRadiatorType)
        if (m_IsWetRadiatorType(type))
            AddEpcCount(total, count);
    return total;
}

// Complement of m_GetTrvCount: with TRVs {0: 3, 5: 2} that one gives 3 and this one 2.
int32_t EpcTotals::m_GetOtherTrvCount() const
{
    int32_t total = 0;
    for (const auto& [type, count] : m_trvsByRadiatorType)
        if (!m_IsWetRadiatorType(type))
            AddEpcCount(total, count);
    return total;
}

std::vector<std::string> EpcTotals::m_GetRadiatorLines() const
{
    std::vector<std::string> lines;
    // The map's key order makes the lines ascending. Presence means that an entry exists, so a
    // type stored with count 0 still gets a line.
    for (const auto& [type, count] : m_radiatorsByType)
        if (m_IsWetRadiatorType(type))
            lines.push_back(GetRadiatorTypeName(type) + "s: " + std::to_string(count));
    return lines;
}

std::vector<std::pair<int32_t, int32_t>> EpcTotals::m_GetOtherHeaters() const
{
    std::vector<std::pair<int32_t, int32_t>> heaters;
    for (const auto& [type, count] : m_radiatorsByType)
        if (!m_IsWetRadiatorType(type))
            heaters.emplace_back(type, count);
    return heaters;
}

nlohmann::json EpcTotals::m_ToJson() const
{
    auto radiators = [this](int32_t type) { return CountOf(m_radiatorsByType, type); };
    // Indexes the array directly, unlike the map lookups, so the type must be 0 to 9; the calls
    // below pass 1 to 9.
    auto fireplaces = [this](int32_t type) { return m_fireplacesByType[static_cast<size_t>(type)]; };
    auto windows = [this](int32_t code) { return m_GetWindowCount(code); };
    auto doors = [this](int32_t code) { return m_GetDoorCount(code); };

    nlohmann::json json = nlohmann::json::object();
    // A braced list of pairs that each begin with a string becomes a JSON object; one entry of
    // another shape would turn the whole list into an array.
    json["habitable"] = {{"total", m_habitableRooms}, {"heated", m_heatedRooms}};
    // LED bulbs only: CFL bulbs have no member in this form.
    json["lighting"] = {{"standard", m_standardBulbs}, {"lowenergy", m_lowEnergyBulbs}};
    json["lighting_standard"] = m_standardBulbs;
    // The TRV figure covers the wet types as a whole, including 7 to 11, which have no key here:
    // three type 7 radiators with TRVs give trvs 3 beside single 0.
    json["rads"] = {{"single", radiators(0)},
                    {"double", radiators(1)},
                    {"heatedtowelrail", radiators(4)},
                    {"trvs", m_GetTrvCount()}};
    json["fireplaces"] = {{"open", fireplaces(1)},
                          {"closed", fireplaces(2)},
                          {"gasFire", fireplaces(3)},
                          {"stove", fireplaces(4)},
                          {"fixedElectric", fireplaces(9)},
                          {"openFireInGrate", fireplaces(5)},
                          {"openFireInGrateWithBoiler", fireplaces(6)},
                          {"closedRoomHeater", fireplaces(7)},
                          {"closedRoomHeaterWithBoiler", fireplaces(8)}};
    // These are the types from 0 to 11 that are not wet. Fireplaces are numbered separately: 5 is
    // electric here but openFireInGrate above.
    json["otherHeating"] = {{"storage", radiators(3)},
                            {"warmAir", radiators(2)},
                            {"electric", radiators(5)},
                            {"waterOil", radiators(6)},
                            {"otherTRVs", m_GetOtherTrvCount()}};
    json["windows"] = {{"single", windows(s_glazingSingle)},
                       {"double", windows(s_glazingDouble)},
                       {"triple", windows(s_glazingTriple)},
                       {"secondary", windows(s_glazingSecondary)},
                       {"draftProofed", m_windowsDraftProofed},
                       {"notDraftProofed", m_windowsNotDraftProofed},
                       {"draftProofingIgnored", m_windowsDraftProofingIgnored}};
    json["doors"] = {{"half", doors(s_glazingHalf)},
                     {"single", doors(s_glazingSingle)},
                     {"double", doors(s_glazingDouble)},
                     {"triple", doors(s_glazingTriple)},
                     {"part", doors(s_glazingPart)},
                     {"secondary", doors(s_glazingSecondary)},
                     {"draftProofed", m_doorsDraftProofed},
                     {"notDraftProofed", m_doorsNotDraftProofed},
                     {"draftProofingIgnored", m_doorsDraftProofingIgnored},
                     {"insulated", m_insulatedDoors},
                     {"totalOpenings", m_totalOpenings}};
    json["bathsAndShowers"] = {{"roomCount", m_bathOrShowerRooms},
                               {"mixersInCubicles", m_mixersInCubicles},
                               {"mixersOverBaths", m_mixersOverBaths}};
    return json;
}
