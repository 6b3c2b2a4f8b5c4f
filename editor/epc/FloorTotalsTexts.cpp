/*
 * Turns the counted EPC totals of one floor into the labelled lines of its totals page.
 * MakeFloorTotalsEntries counts the floor into a local EpcTotals, adds figures read from the
 * heat-loss runs and the plan, and hands the totals to one maker per entry. The list makers
 * collect phrases in display order and send them through WrapPhrasesToLines, or answer with a
 * single "(none)" line. Apart from constant tables nothing is kept between calls.
 */
#include "editor/epc/FloorTotalsTexts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "mesh/FloorHeatLossInfo.h"
#include "mesh/HeatLossRuns.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/EpcTotals.h"
#include "model/items/RadiatorTypes.h"

namespace Tarvex::editor {

namespace {

// A threshold, not a maximum: a line is closed once it is longer than this, so finished lines can
// be well over 45. The length is counted in bytes of the string.
constexpr size_t kWrapLength = 45;
// Compared with a run's m_heatLossType; runs of this type are added to the party wall figure.
constexpr int32_t kHeatedCorridor = 3;
const char* const kNone = "(none)";

std::string AreaText(int64_t squareMillimetres) { return AppendSquareMetreUnit(FormatSquareMetres(squareMillimetres)); }

// Takes 32-bit millimetres, so a sum of two lengths has to be brought into range first, as
// lengthSum does below.
std::string LengthText(int32_t millimetres) { return FormatMetresTwoDecimals(millimetres, true); }

std::string Count(int64_t value) { return std::to_string(value); }

// "(67%)" of part over whole; only called with a whole above 0.
std::string PercentInBrackets(int64_t part, int64_t whole)
{
    // The division is done in double: 2 of 3 gives 66.67 and prints as 67%, where whole numbers
    // would give 0. Each percentage is rounded by itself, so three equal shares print as 33% each
    // and do not add up to 100. The leading blank lets callers append the result directly to a
    // phrase.
    return " (" + FormatDecimalPlaces(static_cast<double>(part) * 100.0 / static_cast<double>(whole), 0) + "%)";
}

std::vector<std::string> NoneOrWrapped(const std::vector<std::string>& phrases)
{
    // Must be caught before wrapping, which would turn an empty list into one empty line instead
    // of "(none)".
    if (phrases.empty()) {
        return {kNone};
    }
    return WrapPhrasesToLines(phrases);
}

// "of which 3 draft proofed (75%)", "1 not draft proofed (25%)"; nothing when
// neither count gives a divisor above 0.
void AddDraughtProofingPhrases(std::vector<std::string>& phrases, int64_t proofed, int64_t notProofed)
{
    // Ignored items are not passed in, so the two percentages divide only the items that are
    // proofed or not proofed.
    const int64_t counted = proofed + notProofed;
    if (counted < 1) {
        return;
    }
    phrases.push_back("of which " + Count(proofed) + " draft proofed" + PercentInBrackets(proofed, counted));
    phrases.push_back(Count(notProofed) + " not draft proofed" + PercentInBrackets(notProofed, counted));
}

} // namespace

std::string MakeCountPhrase(int64_t count, const std::string& name) { return Count(count) + " " + name; }

std::string MakeTrvPhrase(int64_t trvs, int64_t heaters)
{
    std::string phrase = "with " + Count(trvs) + " TRV";
    // Only exactly one is singular; zero reads "0 TRVs".
    if (trvs != 1) {
        phrase += "s";
    }
    if (heaters > 0) {
        phrase += PercentInBrackets(trvs, heaters);
    }
    return phrase;
}

std::vector<std::string> WrapPhrasesToLines(const std::vector<std::string>& phrases)
{
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& phrase : phrases) {
        // The separator goes in only when the line already holds a phrase, so no line starts or
        // ends with a comma. Phrases of 20, 20 and 10 characters make 42 after the second, which
        // stays open, and 54 after the third, which closes the line.
        if (!current.empty()) {
            current += ", ";
        }
        current += phrase;
        if (current.size() > kWrapLength) {
            lines.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // phrase is appended.
            current.clear();
        }
    }
    // Keeps the unfinished last line. When the last phrase has just closed a line, nothing is
    // added; only an empty input yields an empty line.
    if (!current.empty() || lines.empty()) {
        lines.push_back(std::move(current));
    }
    return lines;
}

std::string MakeFloorAreaText(const EpcTotals& totals)
{
    const int64_t total = totals.m_totalArea;
    const int64_t roomInRoof = totals.m_roomInRoofArea;
    std::string text = AreaText(total);
    if (roomInRoof > 0) {
        // The total includes the room in roof. When that room is the whole floor, a split would
        // read as zero plus the total, so a plain remark replaces it.
        if (roomInRoof == total) {
            text += " (Room in roof)";
        } else {
            text += " (" + AreaText(total - roomInRoof) + " plus room-in-roof " + AreaText(roomInRoof) + ")";
        }
    }
    return text;
}

std::string MakeBulbsText(const EpcTotals& totals)
{
    // Widening the first operand makes the whole sum run in 64 bits. The sum only decides about
    // "(none)"; a single kind with no bulbs is still printed as 0.
    const int64_t sum = int64_t{totals.m_standardBulbs} + totals.m_lowEnergyBulbs + totals.m_cflBulbs;
    if (sum == 0) {
        return kNone;
    }
    return Count(totals.m_standardBulbs) + " Std, " + Count(totals.m_lowEnergyBulbs) + " LED, "
        + Count(totals.m_cflBulbs) + " CFL";
}

std::vector<std::string> MakeRadiatorsLines(const EpcTotals& totals)
{
    int64_t radiators = 0;
    for (const auto& [type, count] : totals.m_radiatorsByType) {
        // Only wet types count here, both for "(none)" and as the whole of the TRV percentage.
        if (EpcTotals::m_IsWetRadiatorType(type)) {
            radiators += count;
        }
    }
    if (radiators <= 0) {
        return {kNone};
    }
    std::vector<std::string> phrases = totals.m_GetRadiatorLines();
    phrases.push_back(MakeTrvPhrase(totals.m_GetTrvCount(), radiators));
    return WrapPhrasesToLines(phrases);
}

std::vector<std::string> MakeOtherHeatingLines(const EpcTotals& totals)
{
    std::vector<std::string> phrases;
    int64_t heaters = 0;
    for (const auto& [type, count] : totals.m_GetOtherHeaters()) {
        phrases.push_back(GetRadiatorTypeName(type) + "s: " + Count(count));
        heaters += count;
    }
    // Listed types whose counts add up to nothing also give "(none)", and their phrases are
    // dropped. Past this point the TRV percentage has a divisor above 0.
    if (phrases.empty() || heaters <= 0) {
        return {kNone};
    }
    phrases.push_back(MakeTrvPhrase(totals.m_GetOtherTrvCount(), heaters));
    return WrapPhrasesToLines(phrases);
}

std::vector<std::string> MakeFireplacesLines(const EpcTotals& totals)
{
    // In the order of the totals' tag block: fixed electric fires follow
    // stoves.
    static const std::array<std::pair<int32_t, const char*>, 9> kFireplaces{{
        {1, "open"},
        {2, "closed"},
        {3, "gas fire"},
        {4, "stove"},
        {9, "fixed electric fire"},
        {5, "open fire in grate"},
        {6, "open fire in grate with boiler"},
        {7, "closed room heater"},
        {8, "closed room heater with boiler"},
    }};
    std::vector<std::string> phrases;
    for (const auto& [type, name] : kFireplaces) {
        // The type number is itself the index, so the totals' array must reach index 9. The
        // table's size is written out: a row removed without lowering it would leave an entry with
        // type 0 and a null name.
        const int32_t count = totals.m_fireplacesByType[static_cast<size_t>(type)];
        if (count > 0) {
            phrases.push_back(MakeCountPhrase(count, name));
        }
    }
    return NoneOrWrapped(phrases);
}

std::vector<std::string> MakeBathsAndShowersLines(const EpcTotals& totals)
{
    // The number of rooms alone decides; mixers are not looked at without a room. With a room, all
    // three counts are printed, zeros included.
    if (totals.m_bathOrShowerRooms <= 0) {
        return {kNone};
    }
    return WrapPhrasesToLines({
        Count(totals.m_bathOrShowerRooms) + " rooms",
        Count(totals.m_mixersInCubicles) + " mixers in cubicles",
        Count(totals.m_mixersOverBaths) + " mixers over baths",
    });
}

std::vector<std::string> MakeWindowsLines(const EpcTotals& totals)
{
    const int64_t proofed = totals.m_windowsDraftProofed;
    const int64_t notProofed = totals.m_windowsNotDraftProofed;
    const int64_t ignored = totals.m_windowsDraftProofingIgnored;
    // Whether there are windows is judged by the draught-proofing counts, not by the glazing
    // counts summed below.
    if (proofed + notProofed + ignored <= 0) {
        return {kNone};
    }
    static const std::array<std::pair<int32_t, const char*>, 6> kGlazings{{
        {EpcTotals::s_glazingSingle, " single"},
        {EpcTotals::s_glazingDouble, " double"},
        {EpcTotals::s_glazingTriple, " triple"},
        {EpcTotals::s_glazingSecondary, " secondary/normal"},
        {EpcTotals::s_glazingSecondaryLow, " secondary/low"},
        {EpcTotals::s_glazingNone, " unknown"},
    }};
    // Summed before any phrase is made, so that every glazing shares one divisor: 1 single and 3
    // double give "1 single (25%)" and "3 double (75%)".
    int64_t windows = 0;
    for (const auto& [code, name] : kGlazings) {
        windows += totals.m_GetWindowCount(code);
    }
    std::vector<std::string> phrases;
    if (windows > 0) {
        for (const auto& [code, name] : kGlazings) {
            const int32_t count = totals.m_GetWindowCount(code);
            if (count >= 1) {
                phrases.push_back(Count(count) + name + PercentInBrackets(count, windows));
            }
        }
    }
    AddDraughtProofingPhrases(phrases, proofed, notProofed);
    // Printed even when it is 0, unlike the glazing phrases.
    phrases.push_back(Count(ignored) + " ignored");
    return WrapPhrasesToLines(phrases);
}

std::vector<std::string> MakeDoorsLines(const EpcTotals& totals)
{
    const int64_t proofed = totals.m_doorsDraftProofed;
    const int64_t notProofed = totals.m_doorsNotDraftProofed;
    const int64_t ignored = totals.m_doorsDraftProofingIgnored;
    if (proofed + notProofed + ignored <= 0) {
        return {kNone};
    }
    static const std::array<std::pair<int32_t, const char*>, 6> kGlazings{{
        {EpcTotals::s_glazingHalf, " half glazed"},
        {EpcTotals::s_glazingSingle, " single"},
        {EpcTotals::s_glazingDouble, " double"},
        {EpcTotals::s_glazingTriple, " triple"},
        {EpcTotals::s_glazingPart, " part"},
        {EpcTotals::s_glazingSecondary, " secondary"},
    }};
    // Unlike for windows, this sum is no divisor; it only decides whether glazing phrases are
    // made, and they carry no percentage.
    int64_t doors = 0;
    for (const auto& [code, name] : kGlazings) {
        doors += totals.m_GetDoorCount(code);
    }
    std::vector<std::string> phrases;
    if (doors > 0) {
        for (const auto& [code, name] : kGlazings) {
            const int32_t count = totals.m_GetDoorCount(code);
            if (count >= 1) {
                phrases.push_back(Count(count) + name);
            }
        }
    }
    // The insulation count appears only when at least one door counts as proofed or not proofed.
    // If all doors are ignored, the ignored count alone follows the glazing.
    if (proofed + notProofed >= 1) {
        AddDraughtProofingPhrases(phrases, proofed, notProofed);
        phrases.push_back(Count(ignored) + " ignored");
        if (totals.m_insulatedDoors > 0) {
            phrases.push_back(Count(totals.m_insulatedDoors) + " with insulation");
        }
    } else {
        phrases.push_back(Count(ignored) + " ignored");
    }
    return WrapPhrasesToLines(phrases);
}

std::vector<FloorTotalsEntry> MakeFloorTotalsEntries(CQVRBaseApp_Edit& app, const CFloor& floor,
                                                     const FloorHeatLossInfo& heatLossInfo)
{
    // A new object for each call, so no counts of an earlier page are carried over.
    EpcTotals totals;
    floor.m_AddToEpcTotals(totals, heatLossInfo);

    const CQVRData* plan = app.m_GetData();
    // Without a plan the thicknesses held by the heat-loss information are used, and the average
    // height below becomes 0.
    const std::string altWallText = plan != nullptr
        ? heatLossInfo.m_GetAlternativeWallAreaText(plan->m_GetThicknesses())
        : heatLossInfo.m_GetAlternativeWallAreaText(heatLossInfo.m_thicknesses);
    const int32_t averageHeight = plan != nullptr ? floor.m_GetAverageCeilingHeight(std::nullopt, *plan) : 0;

    // Summed in double and rounded once at the end: three runs of 1000.4 give 3001, while rounding
    // each would give 3000. Null runs are skipped.
    double heatedCorridor = 0.0;
    for (const auto& run : heatLossInfo.m_GetRuns()) {
        if (run && run->m_heatLossType == kHeatedCorridor) {
            heatedCorridor += run->m_GetLength();
        }
    }
    // Whole millimetres, half away from zero.
    const int64_t heatedCorridorMm = std::llround(heatedCorridor);

    const auto oneLine = [](const char* label, std::string line) { return FloorTotalsEntry{label, {std::move(line)}}; };
    const FloorTotalsEntry blank{};
    const auto lengthSum = [](int64_t a, int64_t b) {
        const int64_t sum = a + b;
        // Lengths are printed from 32-bit millimetres; a corrupt plan must
        // give an odd figure, never an overflow.
        const int64_t held = std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX);
        return FormatMetresTwoDecimals(static_cast<int32_t>(held), true);
    };

    // The order here is the order on the page. The heat-loss perimeter already contains the length
    // shown on the "includes" line: 20000 and 5000 mm give 25 m, followed by 5 m. Heated-corridor
    // runs are added to the party wall in the same way.
    return {
        oneLine("Floor area:", MakeFloorAreaText(totals)),
        oneLine("Alt wall area:", altWallText),
        oneLine("Habitable rooms:", Count(totals.m_habitableRooms) + " (" + Count(totals.m_heatedRooms) + " heated)"),
        oneLine("Average room height:", LengthText(averageHeight)),
        blank,
        oneLine("Heat loss perimeter:", lengthSum(totals.m_heatLossPerimeter, totals.m_uhCorridorAltWallPerimeter)),
        oneLine("includes U/H corr. + alt wall:", LengthText(totals.m_uhCorridorAltWallPerimeter)),
        blank,
        oneLine("Glazed perimeter:", LengthText(totals.m_glazedPerimeter)),
        oneLine("Party wall and H/C:", lengthSum(totals.m_partyWallPerimeter, heatedCorridorMm)),
        blank,
        oneLine("Bulbs:", MakeBulbsText(totals)),
        FloorTotalsEntry{"Radiators:", MakeRadiatorsLines(totals)},
        FloorTotalsEntry{"Fireplaces:", MakeFireplacesLines(totals)},
        FloorTotalsEntry{"Baths and showers:", MakeBathsAndShowersLines(totals)},
        FloorTotalsEntry{"Other Heating:", MakeOtherHeatingLines(totals)},
        FloorTotalsEntry{"Windows:", MakeWindowsLines(totals)},
        FloorTotalsEntry{"Doors:", MakeDoorsLines(totals)},
        oneLine("External openings:", Count(totals.m_totalOpenings)),
    };
}

} // namespace Tarvex::editor
