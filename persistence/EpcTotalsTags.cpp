/*
 * Writes the energy totals gathered in an EpcTotals as one EPCTOTALS element, in a fixed order of
 * nested blocks. It reads the totals and changes nothing in them, so counting must be finished
 * before the call. The version number picks between two layouts of the lamp block and decides
 * whether doors get a TRIPLE count. Two small helpers supply the figures that are not plain
 * fields: a map lookup and a sum.
 */
#include "persistence/EpcTotalsTags.h"

#include "model/EpcTotals.h"
#include "persistence/CTagBuffer.h"

#include <map>

namespace {

// Looks the code up with find, since the map is const and a type that never occurred has no entry;
// such a type counts as 0.
std::int32_t CountOf(const std::map<std::int32_t, std::int32_t>& counts, std::int32_t code)
{
    auto found = counts.find(code);
    return found == counts.end() ? 0 : found->second;
}

// Adds through AddEpcCount on a local copy, so a combined figure follows the same adding rule as
// the totals and neither input changes.
std::int32_t Sum(std::int32_t first, std::int32_t second)
{
    std::int32_t total = first;
    AddEpcCount(total, second);
    return total;
}

} // namespace

void WriteEpcTotalsTags(const EpcTotals& totals, CTagBuffer& buffer, std::int64_t version)
{
    buffer.m_OpenTag("EPCTOTALS");

    buffer.m_OpenTag("HABITABLE");
    buffer.m_AddTag("TOTAL", totals.m_habitableRooms);
    buffer.m_AddTag("HEATED", totals.m_heatedRooms);
    buffer.m_CloseTag("HABITABLE");

    // The newer layout keeps the three bulb counts apart. The older one has only two elements, so
    // 3 CFL and 5 low-energy bulbs become LOWENERGY 8.
    if (version >= 2025052600) {
        buffer.m_OpenTag("BULBS");
        buffer.m_AddTag("INCANDESCENT", totals.m_standardBulbs);
        buffer.m_AddTag("LED", totals.m_lowEnergyBulbs);
        buffer.m_AddTag("CFL", totals.m_cflBulbs);
        buffer.m_CloseTag("BULBS");
    } else {
        buffer.m_OpenTag("LIGHTING");
        buffer.m_AddTag("STANDARD", totals.m_standardBulbs);
        buffer.m_AddTag("LOWENERGY", Sum(totals.m_cflBulbs, totals.m_lowEnergyBulbs));
        buffer.m_CloseTag("LIGHTING");
    }

    // One map feeds two blocks: codes 0, 1 and 4 go out here, and 2, 3, 5 and 6 under
    // OTHERHEATING. A code outside 0 to 6 would appear in neither.
    const auto& radiators = totals.m_radiatorsByType;
    buffer.m_OpenTag("RADS");
    buffer.m_AddTag("SINGLE", CountOf(radiators, 0));
    buffer.m_AddTag("DOUBLE", CountOf(radiators, 1));
    buffer.m_AddTag("HEATEDTOWELRAIL", CountOf(radiators, 4));
    buffer.m_AddTag("TRVS", totals.m_GetTrvCount());
    buffer.m_CloseTag("RADS");

    // Indexed directly by type code, so the container must reach index 9. The elements do not
    // follow code order (9 comes before 5), and index 0 is not written.
    const auto& fires = totals.m_fireplacesByType;
    buffer.m_OpenTag("FIREPLACES");
    buffer.m_AddTag("OPEN", fires[1]);
    buffer.m_AddTag("CLOSED", fires[2]);
    buffer.m_AddTag("GASFIRE", fires[3]);
    buffer.m_AddTag("STOVE", fires[4]);
    buffer.m_AddTag("FIXEDELECTRIC", fires[9]);
    buffer.m_AddTag("OPENFIREINGRATE", fires[5]);
    buffer.m_AddTag("OPENFIREINGRATEWITHBOILER", fires[6]);
    buffer.m_AddTag("CLOSEDROOMHEATER", fires[7]);
    buffer.m_AddTag("CLOSEDROOMHEATERWITHBOILER", fires[8]);
    buffer.m_CloseTag("FIREPLACES");

    buffer.m_OpenTag("OTHERHEATING");
    buffer.m_AddTag("STORAGE", CountOf(radiators, 3));
    buffer.m_AddTag("WARMAIR", CountOf(radiators, 2));
    buffer.m_AddTag("ELECTRIC", CountOf(radiators, 5));
    buffer.m_AddTag("WATEROIL", CountOf(radiators, 6));
    buffer.m_AddTag("OTHERTRVS", totals.m_GetOtherTrvCount());
    buffer.m_CloseTag("OTHERHEATING");

    buffer.m_OpenTag("WINDOWS");
    buffer.m_AddTag("SINGLE", totals.m_GetWindowCount(EpcTotals::s_glazingSingle));
    buffer.m_AddTag("DOUBLE", totals.m_GetWindowCount(EpcTotals::s_glazingDouble));
    buffer.m_AddTag("TRIPLE", totals.m_GetWindowCount(EpcTotals::s_glazingTriple));
    buffer.m_AddTag("SECONDARY", totals.m_GetWindowCount(EpcTotals::s_glazingSecondary));
    buffer.m_AddTag("DRAFTPROOFED", totals.m_windowsDraftProofed);
    buffer.m_AddTag("NOTDRAFTPROOFED", totals.m_windowsNotDraftProofed);
    buffer.m_AddTag("DRAFTPROOFINGIGNORED", totals.m_windowsDraftProofingIgnored);
    buffer.m_CloseTag("WINDOWS");

    buffer.m_OpenTag("DOORS");
    buffer.m_AddTag("HALF", totals.m_GetDoorCount(EpcTotals::s_glazingHalf));
    buffer.m_AddTag("SINGLE", totals.m_GetDoorCount(EpcTotals::s_glazingSingle));
    buffer.m_AddTag("DOUBLE", totals.m_GetDoorCount(EpcTotals::s_glazingDouble));
    if (version >= 2025032000)
        buffer.m_AddTag("TRIPLE", totals.m_GetDoorCount(EpcTotals::s_glazingTriple));
    buffer.m_AddTag("PART", totals.m_GetDoorCount(EpcTotals::s_glazingPart));
    buffer.m_AddTag("SECONDARY", totals.m_GetDoorCount(EpcTotals::s_glazingSecondary));
    buffer.m_AddTag("DRAFTPROOFED", totals.m_doorsDraftProofed);
    buffer.m_AddTag("NOTDRAFTPROOFED", totals.m_doorsNotDraftProofed);
    buffer.m_AddTag("DRAFTPROOFINGIGNORED", totals.m_doorsDraftProofingIgnored);
    buffer.m_AddTag("INSULATED", totals.m_insulatedDoors);
    buffer.m_AddTag("TOTALOPENINGS", totals.m_totalOpenings);
    buffer.m_CloseTag("DOORS");

    buffer.m_OpenTag("BATHSANDSHOWERS");
    buffer.m_AddTag("ROOMCOUNT", totals.m_bathOrShowerRooms);
    buffer.m_AddTag("MIXERSINCUBICLES", totals.m_mixersInCubicles);
    buffer.m_AddTag("MIXERSOVERBATHS", totals.m_mixersOverBaths);
    buffer.m_CloseTag("BATHSANDSHOWERS");

    buffer.m_CloseTag("EPCTOTALS");
}
