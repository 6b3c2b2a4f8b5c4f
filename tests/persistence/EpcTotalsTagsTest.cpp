/*
 * Checks the tagged text that WriteEpcTotalsTags makes from an EpcTotals record. The tests set the
 * record's counters directly or leave it empty, pass it through the Write helper with a version
 * number, and compare either the full text or single blocks picked out with GetTagValue. The
 * version decides which elements appear: triple-glazed doors are expected from 2025032000 and the
 * BULBS block from 2025052600, with LIGHTING in its place before that.
 */
#include "persistence/EpcTotalsTags.h"

#include "model/EpcTotals.h"
#include "persistence/CTagBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Write(const EpcTotals& totals, std::int64_t version)
{
    CTagBuffer buffer;
    WriteEpcTotalsTags(totals, buffer, version);
    return buffer.m_GetText();
}

TEST(EpcTotalsTags, EmptyRecordAtTheNewestVersion)
{
    // The full comparison pins the order of blocks and elements and the CRLF after each tag line.
    // It also shows that zero counts are written out rather than skipped.
    EXPECT_EQ(Write(EpcTotals(), 2025052600),
              "<EPCTOTALS>\r\n"
              "<HABITABLE>\r\n<TOTAL>0</TOTAL>\r\n<HEATED>0</HEATED>\r\n</HABITABLE>\r\n"
              "<BULBS>\r\n<INCANDESCENT>0</INCANDESCENT>\r\n<LED>0</LED>\r\n<CFL>0</CFL>\r\n</BULBS>\r\n"
              "<RADS>\r\n<SINGLE>0</SINGLE>\r\n<DOUBLE>0</DOUBLE>\r\n<HEATEDTOWELRAIL>0</HEATEDTOWELRAIL>\r\n"
              "<TRVS>0</TRVS>\r\n</RADS>\r\n"
              "<FIREPLACES>\r\n<OPEN>0</OPEN>\r\n<CLOSED>0</CLOSED>\r\n<GASFIRE>0</GASFIRE>\r\n<STOVE>0</STOVE>\r\n"
              "<FIXEDELECTRIC>0</FIXEDELECTRIC>\r\n<OPENFIREINGRATE>0</OPENFIREINGRATE>\r\n"
              "<OPENFIREINGRATEWITHBOILER>0</OPENFIREINGRATEWITHBOILER>\r\n<CLOSEDROOMHEATER>0</CLOSEDROOMHEATER>\r\n"
              "<CLOSEDROOMHEATERWITHBOILER>0</CLOSEDROOMHEATERWITHBOILER>\r\n</FIREPLACES>\r\n"
              "<OTHERHEATING>\r\n<STORAGE>0</STORAGE>\r\n<WARMAIR>0</WARMAIR>\r\n<ELECTRIC>0</ELECTRIC>\r\n"
              "<WATEROIL>0</WATEROIL>\r\n<OTHERTRVS>0</OTHERTRVS>\r\n</OTHERHEATING>\r\n"
              "<WINDOWS>\r\n<SINGLE>0</SINGLE>\r\n<DOUBLE>0</DOUBLE>\r\n<TRIPLE>0</TRIPLE>\r\n<SECONDARY>0</SECONDARY>\r\n"
              "<DRAFTPROOFED>0</DRAFTPROOFED>\r\n<NOTDRAFTPROOFED>0</NOTDRAFTPROOFED>\r\n"
              "<DRAFTPROOFINGIGNORED>0</DRAFTPROOFINGIGNORED>\r\n</WINDOWS>\r\n"
              "<DOORS>\r\n<HALF>0</HALF>\r\n<SINGLE>0</SINGLE>\r\n<DOUBLE>0</DOUBLE>\r\n<TRIPLE>0</TRIPLE>\r\n"
              "<PART>0</PART>\r\n<SECONDARY>0</SECONDARY>\r\n<DRAFTPROOFED>0</DRAFTPROOFED>\r\n"
              "<NOTDRAFTPROOFED>0</NOTDRAFTPROOFED>\r\n<DRAFTPROOFINGIGNORED>0</DRAFTPROOFINGIGNORED>\r\n"
              "<INSULATED>0</INSULATED>\r\n<TOTALOPENINGS>0</TOTALOPENINGS>\r\n</DOORS>\r\n"
              "<BATHSANDSHOWERS>\r\n<ROOMCOUNT>0</ROOMCOUNT>\r\n<MIXERSINCUBICLES>0</MIXERSINCUBICLES>\r\n"
              "<MIXERSOVERBATHS>0</MIXERSOVERBATHS>\r\n</BATHSANDSHOWERS>\r\n"
              "</EPCTOTALS>\r\n");
}

TEST(EpcTotalsTags, VersionSwitches)
{
    EpcTotals totals;
    // The bulb counts differ so that swapped elements would show. At the newest version 2, 3 and 1
    // land in LED, CFL and INCANDESCENT; before it, LOWENERGY is 2 + 3 = 5.
    totals.m_lowEnergyBulbs = 2;
    totals.m_cflBulbs = 3;
    totals.m_standardBulbs = 1;
    totals.m_doorsByGlazing[EpcTotals::s_glazingTriple] = 4;

    struct Case {
        std::int64_t version;
        bool bulbs;
        bool tripleDoors;
    };
    // Each threshold is tried at its own value and at the number just below it, so a comparison
    // that is off by one fails.
    const Case cases[] = {{2025031999, false, false},
                          {2025032000, false, true},
                          {2025052599, false, true},
                          {2025052600, true, true}};
    for (const Case& c : cases) {
        std::string text = Write(totals, c.version);
        // The search stays inside DOORS because WINDOWS has a TRIPLE element too.
        std::string doors = GetTagValue(text, "DOORS");
        EXPECT_EQ(doors.find("<TRIPLE>4</TRIPLE>") != std::string::npos, c.tripleDoors) << c.version;
        if (c.bulbs) {
            EXPECT_EQ(GetTagValue(text, "BULBS"), "\r\n<INCANDESCENT>1</INCANDESCENT>\r\n<LED>2</LED>\r\n<CFL>3</CFL>\r\n");
            EXPECT_EQ(text.find("LIGHTING"), std::string::npos);
        } else {
            // The older block joins LED and CFL bulbs as low-energy ones.
            EXPECT_EQ(GetTagValue(text, "LIGHTING"), "\r\n<STANDARD>1</STANDARD>\r\n<LOWENERGY>5</LOWENERGY>\r\n");
            EXPECT_EQ(text.find("BULBS"), std::string::npos);
        }
    }
}

TEST(EpcTotalsTags, RadiatorsFireplacesAndGlazing)
{
    EpcTotals floor;
    floor.m_radiatorsByType[1] = 1; // double
    floor.m_trvsByRadiatorType[1] = 1;
    EpcTotals plan;
    plan.m_Add(floor);
    plan.m_Add(floor);
    plan.m_radiatorsByType[9] = 1;  // designer: a wet radiator of no listed element
    plan.m_trvsByRadiatorType[9] = 1;
    // An unlisted type still counts its valves, but under OTHERTRVS. RADS therefore gets TRVS 3,
    // two from the floor added twice and one from type 9, while type 42 gives the 1 in OTHERTRVS.
    plan.m_radiatorsByType[42] = 1; // an unlisted heater
    plan.m_trvsByRadiatorType[42] = 1;
    plan.m_radiatorsByType[3] = 2;  // storage
    plan.m_fireplacesByType[9] = 1; // fixed electric
    plan.m_fireplacesByType[5] = 2; // open fire in grate
    plan.m_windowsByGlazing[EpcTotals::s_glazingSecondaryLow] = 7;

    std::string text = Write(plan, 2025052600);
    EXPECT_EQ(GetTagValue(text, "RADS"),
              "\r\n<SINGLE>0</SINGLE>\r\n<DOUBLE>2</DOUBLE>\r\n<HEATEDTOWELRAIL>0</HEATEDTOWELRAIL>\r\n<TRVS>3</TRVS>\r\n");
    EXPECT_EQ(GetTagValue(GetTagValue(text, "OTHERHEATING"), "STORAGE"), "2");
    EXPECT_EQ(GetTagValue(GetTagValue(text, "OTHERHEATING"), "OTHERTRVS"), "1");
    std::string fires = GetTagValue(text, "FIREPLACES");
    EXPECT_EQ(GetTagValue(fires, "FIXEDELECTRIC"), "1");
    EXPECT_EQ(GetTagValue(fires, "OPENFIREINGRATE"), "2");
    // Elements do not follow the type numbers: type 9 is written ahead of type 5.
    EXPECT_LT(fires.find("FIXEDELECTRIC"), fires.find("OPENFIREINGRATE"));
    // The 7 windows with this glazing must not surface in any element, and no other count here is
    // 7.
    EXPECT_EQ(text.find(">7<"), std::string::npos);
}

} // namespace
