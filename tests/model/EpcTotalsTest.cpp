/*
 * Checks the record of counts, areas and lengths gathered for an energy survey, together with the
 * radiator names it uses. Floors are gathered one by one and added into a record for the whole
 * plan, which is then read through getters or written as JSON. Counts are keyed by numeric type
 * codes, and much of the testing concerns codes that have no JSON member of their own. Areas and
 * lengths stay out of the JSON, so tests that compare JSON check those fields separately.
 */
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "model/EpcTotals.h"
#include "model/items/RadiatorTypes.h"

namespace {

// Every JSON member that carries a count, flattened to "group/member".
std::map<std::string, int64_t> Flatten(const nlohmann::json& json)
{
    std::map<std::string, int64_t> values;
    for (const auto& [key, value] : json.items()) {
        // Goes one level deep only. A number at the top keeps its bare name, such as
        // "lighting_standard", and an object nested any deeper would make get throw.
        if (value.is_object())
            for (const auto& [inner, number] : value.items())
                values[key + "/" + inner] = number.get<int64_t>();
        else
            values[key] = value.get<int64_t>();
    }
    return values;
}

} // namespace

TEST(EpcTotals, FreshRecordIsEmptyAndWritesZeros)
{
    EpcTotals totals;
    EXPECT_TRUE(totals.m_windowsByGlazing.empty());
    EXPECT_TRUE(totals.m_radiatorsByType.empty());
    EXPECT_EQ(totals.m_totalArea, 0);
    EXPECT_EQ(totals.m_partyWallPerimeter, 0);
    EXPECT_TRUE(totals.m_GetRadiatorLines().empty());
    EXPECT_TRUE(totals.m_GetOtherHeaters().empty());

    const auto values = Flatten(totals.m_ToJson());
    // An empty record still writes every member, so readers need not handle absent ones. The count
    // makes an added or dropped member show up here.
    EXPECT_EQ(values.size(), 44u);
    for (const auto& [key, value] : values)
        EXPECT_EQ(value, 0) << key;
    // The door triple count is always present; the areas and lengths never are.
    EXPECT_TRUE(values.count("doors/triple"));
    EXPECT_FALSE(totals.m_ToJson().contains("totalArea"));
}

TEST(EpcTotals, ResetEmptiesAFilledRecord)
{
    EpcTotals totals;
    totals.m_windowsByGlazing[5] = 3;
    totals.m_trvsByRadiatorType[1] = 2;
    totals.m_fireplacesByType[4] = 1;
    totals.m_habitableRooms = 7;
    totals.m_totalArea = 123456789;
    totals.m_averageCeilingHeight = 2400;
    totals.m_glazedPerimeter = 55;
    totals.m_Reset();
    // Equal JSON does not prove a full reset, because areas, lengths and codes without a member
    // are not written. The fields below are therefore checked directly.
    EXPECT_EQ(totals.m_ToJson(), EpcTotals().m_ToJson());
    EXPECT_TRUE(totals.m_windowsByGlazing.empty());
    EXPECT_TRUE(totals.m_trvsByRadiatorType.empty());
    EXPECT_EQ(totals.m_fireplacesByType[4], 0);
    EXPECT_EQ(totals.m_totalArea, 0);
    EXPECT_EQ(totals.m_averageCeilingHeight, 0);
    EXPECT_EQ(totals.m_glazedPerimeter, 0);
}

TEST(EpcTotals, AddingFloorsSumsCountsAndMapsButNotTheFloorFigures)
{
    EpcTotals plan;
    for (int floor = 0; floor < 2; ++floor) {
        EpcTotals one;
        one.m_radiatorsByType[1] = 1; // a double radiator with a TRV
        one.m_trvsByRadiatorType[1] = 1;
        one.m_habitableRooms = 2;
        one.m_fireplacesByType[3] = 1;
        one.m_totalArea = 50'000'000;
        one.m_roomInRoofArea = 1'000'000;
        one.m_averageCeilingHeight = 2400;
        one.m_heatLossPerimeter = 30000;
        // Only the second floor has these windows, so adding must create a code the plan's record
        // does not hold yet, as well as sum those it does.
        if (floor == 1)
            one.m_windowsByGlazing[6] = 4;
        // Two equal floors double the sums: the area becomes 2 * 50,000,000 = 100,000,000 and the
        // habitable rooms 2 + 2 = 4. Ceiling height and heat-loss perimeter describe a single
        // floor, and are left out of the addition.
        plan.m_Add(one);
    }
    const auto values = Flatten(plan.m_ToJson());
    EXPECT_EQ(values.at("rads/double"), 2);
    EXPECT_EQ(values.at("rads/trvs"), 2);
    EXPECT_EQ(values.at("habitable/total"), 4);
    EXPECT_EQ(values.at("fireplaces/gasFire"), 2);
    EXPECT_EQ(values.at("windows/triple"), 4);
    EXPECT_EQ(plan.m_GetWindowCount(6), 4);
    EXPECT_EQ(plan.m_totalArea, 100'000'000);
    EXPECT_EQ(plan.m_roomInRoofArea, 2'000'000);
    // A floor's own figures are not summed: the whole-plan record keeps its 0.
    EXPECT_EQ(plan.m_averageCeilingHeight, 0);
    EXPECT_EQ(plan.m_heatLossPerimeter, 0);
}

TEST(EpcTotals, CountsFromCorruptPlansSaturateInsteadOfOverflowing)
{
    EpcTotals a;
    a.m_standardBulbs = INT32_MAX;
    a.m_doorsByGlazing[4] = INT32_MAX;
    a.m_totalArea = INT64_MAX;
    // A separate copy, so that the record being added does not change while it is read.
    EpcTotals b = a;
    // The limit holds for plain counters, for counts held by code and for the 64-bit area alike:
    // each is already at its maximum, and doubling it must leave it there.
    a.m_Add(b);
    EXPECT_EQ(a.m_standardBulbs, INT32_MAX);
    EXPECT_EQ(a.m_GetDoorCount(4), INT32_MAX);
    EXPECT_EQ(a.m_totalArea, INT64_MAX);

    int32_t counter = INT32_MIN + 1;
    // The lower end is limited too: INT32_MIN + 1 - 5 would pass below the range and stops at
    // INT32_MIN.
    AddEpcCount(counter, -5);
    EXPECT_EQ(counter, INT32_MIN);
}

// Indexing a std::map creates the entry it looks for. The getters must answer 0 without doing so,
// or merely asking would leave empty codes in the record.
TEST(EpcTotals, ReadingAnAbsentCodeInsertsNothing)
{
    EpcTotals totals;
    EXPECT_EQ(totals.m_GetWindowCount(5), 0);
    EXPECT_EQ(totals.m_GetDoorCount(2), 0);
    EXPECT_TRUE(totals.m_windowsByGlazing.empty());
    EXPECT_TRUE(totals.m_doorsByGlazing.empty());
}

TEST(EpcTotals, WetRadiatorsAndOtherHeatersAreSplitByType)
{
    EpcTotals totals;
    // Codes 0 and 9 count as wet radiators; 2, 3 and the unlisted 42 fall to the other heaters.
    totals.m_radiatorsByType = {{0, 3}, {9, 1}, {3, 2}, {42, 1}};
    // Code 2 has TRVs but no radiator of that type. Its 5 still count, giving 5 + 1 = 6 for the
    // others against 1 + 1 = 2 for the wet ones, yet it does not appear in the heater list, which
    // follows the radiator counts.
    totals.m_trvsByRadiatorType = {{0, 1}, {9, 1}, {42, 1}, {2, 5}};
    EXPECT_EQ(totals.m_GetTrvCount(), 2);
    EXPECT_EQ(totals.m_GetOtherTrvCount(), 6);
    EXPECT_EQ(totals.m_GetRadiatorLines(), (std::vector<std::string>{"Single radiators: 3", "Designer radiators: 1"}));
    EXPECT_EQ(totals.m_GetOtherHeaters(), (std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {42, 1}}));

    // The designer radiator and the unlisted heater reach only the TRV sums.
    const auto values = Flatten(totals.m_ToJson());
    EXPECT_EQ(values.at("rads/single"), 3);
    EXPECT_EQ(values.at("rads/double"), 0);
    EXPECT_EQ(values.at("rads/heatedtowelrail"), 0);
    EXPECT_EQ(values.at("rads/trvs"), 2);
    EXPECT_EQ(values.at("otherHeating/storage"), 2);
    EXPECT_EQ(values.at("otherHeating/warmAir"), 0);
    EXPECT_EQ(values.at("otherHeating/electric"), 0);
    EXPECT_EQ(values.at("otherHeating/waterOil"), 0);
    EXPECT_EQ(values.at("otherHeating/otherTRVs"), 6);
}

TEST(EpcTotals, JsonFormKeepsLedBulbsAndDropsUnwrittenGlazingCodes)
{
    EpcTotals totals;
    totals.m_lowEnergyBulbs = 2;
    totals.m_cflBulbs = 3;
    totals.m_standardBulbs = 4;
    totals.m_windowsByGlazing[8] = 5; // low-emissivity secondary glazing
    totals.m_windowsByGlazing[0] = 1; // not on a heat-loss run
    totals.m_doorsByGlazing[2] = 1;
    totals.m_fireplacesByType[9] = 1;
    totals.m_fireplacesByType[0] = 7; // "no fireplace" is written nowhere
    const auto json = totals.m_ToJson();
    // The 3 CFL bulbs are not added in here; the member carries m_lowEnergyBulbs alone.
    EXPECT_EQ(json["lighting"]["lowenergy"], 2);
    EXPECT_EQ(json["lighting"]["standard"], 4);
    // The standard bulbs are written twice, inside the lighting group and again at the top level,
    // and the two must agree.
    EXPECT_EQ(json["lighting_standard"], 4);
    EXPECT_EQ(json["doors"]["half"], 1);
    EXPECT_EQ(json["fireplaces"]["fixedElectric"], 1);
    int64_t windowsWritten = 0;
    // The JSON object is const, and indexing a const object requires the key to exist, so all four
    // members have to be written even when they are 0. The sum stays 0 although six windows were
    // counted, because neither code 8 nor code 0 has a member, not even "secondary".
    for (const char* key : {"single", "double", "triple", "secondary"})
        windowsWritten += json["windows"][key].get<int64_t>();
    EXPECT_EQ(windowsWritten, 0);
    int64_t fireplacesWritten = 0;
    for (const auto& [key, value] : json["fireplaces"].items())
        fireplacesWritten += value.get<int64_t>();
    // One and not eight: the 7 entries under code 0 must not slip into any member.
    EXPECT_EQ(fireplacesWritten, 1);
}

// Codes from 12 up and negative ones share the "Alternative" entry, with 11 the last code tested
// that has its own name. The lookup has to test both ends of the range before indexing, since
// INT32_MIN reaches it as well. Name and key are checked together so that a row shifted in one but
// not the other is noticed.
TEST(RadiatorTypes, NamesAndExportKeysComeFromOneTable)
{
    struct Case {
        int32_t type;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {0, "Single radiator", "single_panel_radiator"},
        {6, "Water/Oil filled heater", "water_or_oil_filled_heater"},
        {11, "School-style radiator", "school_style_radiator"},
        {12, "Alternative", "alternative_radiator"},
        {-1, "Alternative", "alternative_radiator"},
        {INT32_MIN, "Alternative", "alternative_radiator"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRadiatorTypeName(c.type), c.name) << c.type;
        EXPECT_EQ(GetRadiatorTypeExportKey(c.type), c.key) << c.type;
    }
}
