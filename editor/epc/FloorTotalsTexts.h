#pragma once

// The texts of a floor's EPC totals page: 19 labelled entries (areas, rooms,
// room height, heat-loss lengths, bulbs, heaters, fireplaces, baths and
// showers, windows, doors and external openings), built afresh from the
// floor's counted totals each time the page is shown. Lists of phrases are
// wrapped onto lines of about 45 characters.

#include <cstdint>
#include <string>
#include <vector>

class CFloor;
class CQVRBaseApp_Edit;
class EpcTotals;

namespace Tarvex {

class FloorHeatLossInfo;

namespace editor {

// One labelled entry of the page; an empty label with no lines is a blank
// separator.
struct FloorTotalsEntry {
    std::string m_Label;
    std::vector<std::string> m_Lines;

    bool operator==(const FloorTotalsEntry&) const = default;
};

// The 19 entries of the floor's page, counted over the floor with its
// heat-loss information.
std::vector<FloorTotalsEntry> MakeFloorTotalsEntries(CQVRBaseApp_Edit& app, const CFloor& floor,
                                                     const FloorHeatLossInfo& heatLossInfo);

// "60.00m²", with " (Room in roof)" or " (45.00m² plus room-in-roof 15.00m²)"
// when part of the floor is a room in the roof.
std::string MakeFloorAreaText(const EpcTotals& totals);
// "3 Std, 2 LED, 0 CFL", or "(none)".
std::string MakeBulbsText(const EpcTotals& totals);

// Each returns at least one line; "(none)" when there is nothing to list.
std::vector<std::string> MakeRadiatorsLines(const EpcTotals& totals);
std::vector<std::string> MakeFireplacesLines(const EpcTotals& totals);
std::vector<std::string> MakeBathsAndShowersLines(const EpcTotals& totals);
std::vector<std::string> MakeOtherHeatingLines(const EpcTotals& totals);
std::vector<std::string> MakeWindowsLines(const EpcTotals& totals);
std::vector<std::string> MakeDoorsLines(const EpcTotals& totals);

// "2 stove": the count, a blank and the name (never made plural).
std::string MakeCountPhrase(int64_t count, const std::string& name);

// "with 2 TRVs (67%)": trvs TRVs on heaters heaters. The percentage is left
// out when there are no heaters to divide by.
std::string MakeTrvPhrase(int64_t trvs, int64_t heaters);

// The phrases joined by ", ", a line ending after the phrase that takes it
// past 45 characters (a phrase is never split). No phrases give one empty
// line.
std::vector<std::string> WrapPhrasesToLines(const std::vector<std::string>& phrases);

} // namespace editor

} // namespace Tarvex
