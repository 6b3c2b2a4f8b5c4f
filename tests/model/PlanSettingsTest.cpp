/*
 * Checks with fixed numbers the lookups from number to text, the thickness packing and text
 * heights, the conversion between plan and screen, and the values a new plan takes from a settings
 * source. The mapping shifts a point by a centre and an origin and scales it, 100000 standing for
 * one to one. Settings enter as keys and values, and m_InitialiseNewPlan turns them into plan
 * fields that the unit getters follow. Each test builds its own objects, so none depends on
 * another's order.
 */
#include <gtest/gtest.h>

#include "core/SettingsSource.h"
#include "drawing/CQVRMapping.h"
#include "model/ExtensionInfo.h"
#include "model/PlanNames.h"
#include "model/PlanSettings.h"
#include "tests/support/PlanFixture.h"

using namespace tarvex_test;

// The codes don't follow the numbers: 3 is Alt, so Ext3 sits at 5. Past the table, 10 and -1 both
// read as Main, while 4 gives n/a from inside it.
TEST(PlanNames, ExtensionCodes)
{
    const std::pair<int, const char*> cases[]
        = {{0, "Main"}, {1, "Ext1"},  {2, "Ext2"}, {3, "Alt"},  {4, "n/a"},   {5, "Ext3"},
           {6, "Ext4"}, {7, "NSCon"}, {8, "Ext5"}, {9, "Ext6"}, {10, "Main"}, {-1, "Main"}};
    for (const auto& [number, code] : cases)
        EXPECT_EQ(ExtensionCode(number), code) << number;
}

TEST(PlanNames, HyperKindNames)
{
    const std::pair<int, const char*> cases[]
        = {{0, "Units"}, {4, "Ceiling"}, {5, "Suite"},  {8, "Suite"}, {9, "Garage"},
           {14, "Rear"}, {15, "Other"},  {16, "Shape"}, {17, "n/a"},  {-1, "n/a"}};
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(GetHyperKindName(kind), name) << kind;
}

TEST(PlanNames, SquareAreaGroupNamesAreTheSixBuiltIns)
{
    EXPECT_EQ(GetSquareAreaGroupNames(),
              (std::vector<std::string>{"Main", "Garages", "Outbuildings", "Annex", "Balconies", "Roof Terrace"}));
}

TEST(PlanSettings, DefaultsAndPackedThicknesses)
{
    PlanSettings settings;
    EXPECT_EQ(settings.thicknesses.internal, 100);
    EXPECT_EQ(settings.thicknesses.external, 200);
    const uint64_t packed = settings.thicknesses.m_Pack();
    EXPECT_EQ(packed & 0xFFFFFFFFu, 100u);
    EXPECT_EQ(packed >> 32, 200u);
    // A negative low half tests for sign extension: -5 widened without a cut to 32 bits would fill
    // the high half with ones and lose the 7.
    StandardThicknesses negative{-5, 7};
    EXPECT_EQ(StandardThicknesses::m_Unpack(negative.m_Pack()), negative);
}

// A base height other than 0 takes precedence over the preset, and preset 9 gives the sizes of
// preset 2. In each row the second size is three fifths of the first, truncated: 178 gives 106.
TEST(PlanSettings, FontSizesFollowBaseHeightOrPreset)
{
    struct Case {
        int32_t baseTextHeight;
        int32_t fontSize;
        PlanFontSizes expected;
    };
    const Case cases[] = {
        {0, 2, {235, 141, 84}},  {0, 0, {118, 70, 42}},  {0, 1, {178, 106, 63}},    {0, 3, {356, 213, 127}},
        {0, 4, {475, 285, 169}}, {0, 9, {235, 141, 84}}, {300, 0, {400, 240, 142}},
    };
    for (const Case& c : cases) {
        PlanSettings settings;
        settings.baseTextHeight = c.baseTextHeight;
        settings.fontSize = c.fontSize;
        EXPECT_EQ(CalculatePlanFontSizes(settings), c.expected) << c.baseTextHeight << "/" << c.fontSize;
        // The function also stores its result in the settings it is given, and the two must agree.
        EXPECT_EQ(settings.derived, c.expected);
    }
}

TEST(PlanSettings, BaseTitleHeight)
{
    PlanSettings settings;
    settings.fontSize = 2; // point size 6
    EXPECT_EQ(settings.m_GetBaseTitleHeight(), 214);
    settings.fontSize = 4; // point size 12
    EXPECT_EQ(settings.m_GetBaseTitleHeight(), 12 * 214 / 6);
    settings.baseTextHeight = 150;
    EXPECT_EQ(settings.m_GetBaseTitleHeight(), 150);
}

TEST(QVRMapping, NewMappingIsOneToOne)
{
    CQVRMapping mapping;
    EXPECT_EQ(mapping.m_PlanToScreen(CMPoint(1234, -567)), CMPoint(1234, -567));
    EXPECT_EQ(mapping.m_ScreenToPlan(CMPoint(1234, -567)), CMPoint(1234, -567));
    EXPECT_EQ(mapping.m_PixelsToPlan(20), 20);
}

TEST(QVRMapping, TruncatesTowardZeroBothWays)
{
    CQVRMapping mapping;
    mapping.m_deviceOrigin = CMPoint(500, 400);
    mapping.m_planCentre = CMPoint(1000, 2000);
    mapping.m_scale = 10000;
    EXPECT_EQ(mapping.m_PlanToScreen(CMPoint(1000, 2000)), CMPoint(500, 400));
    // 99 plan units at a tenth make 9.9 pixels, cut to 9; going back, 9 pixels make 90 units, so
    // the round trip ends at 1090 and not 1099.
    EXPECT_EQ(mapping.m_PlanToScreen(CMPoint(1099, 2000)).m_x, 509);
    EXPECT_EQ(mapping.m_ScreenToPlan(CMPoint(509, 400)).m_x, 1090);
    // -99 units make -9.9, cut toward zero to -9, hence 491; rounding down would give 490.
    EXPECT_EQ(mapping.m_PlanToScreen(CMPoint(901, 2000)).m_x, 491);
    EXPECT_EQ(mapping.m_PixelsToPlan(20), 200);
    EXPECT_DOUBLE_EQ(mapping.m_PlanToScreenReal(CMPoint(1099, 2000)).m_x, 509.9);
}

TEST(QVRMapping, ZeroScaleNeverDivides)
{
    CQVRMapping mapping;
    mapping.m_scale = 0;
    // Points and rectangles come back unchanged at scale 0, but a length in pixels becomes 0.
    EXPECT_EQ(mapping.m_ScreenToPlan(CMPoint(7, 9)), CMPoint(7, 9));
    EXPECT_EQ(mapping.m_ScreenToPlanRect(CMRect(1, 2, 3, 4)), CMRect(1, 2, 3, 4));
    EXPECT_EQ(mapping.m_PixelsToPlan(100), 0);
    EXPECT_EQ(mapping.m_ScreenToPlanReal(CMPoint(7, 9)), CRealPoint(7, 9));
}

TEST(QVRMapping, RectanglesKeepTheirCornerOrder)
{
    CQVRMapping mapping;
    mapping.m_scale = 50000;
    // The left edge lies right of the right edge and stays so: each value is halved in place,
    // without sorting.
    EXPECT_EQ(mapping.m_PlanToScreenRect(CMRect(100, 0, -100, 50)), CMRect(50, 0, -50, 25));
}

TEST(QVRMapping, SetScalesKeepsTheScaleInvariant)
{
    CQVRMapping mapping;
    mapping.m_SetScales(0.1, 1.5);
    EXPECT_DOUBLE_EQ(mapping.m_effectiveScale, 0.1 * 1.5);
    // m_scale is the effective scale times 100000, cut to a whole number. Writing m_scale
    // directly, as the tests above do, leaves m_effectiveScale behind.
    EXPECT_EQ(mapping.m_scale, static_cast<int32_t>(0.1 * 1.5 * 100000));
}

TEST(NewPlan, SettingsComeFromTheInjectedSource)
{
    struct Case {
        std::map<std::string, std::string, std::less<>> values;
        bool feet;
        bool metres;
        bool largestFirst;
        int32_t editMetres;
        bool rads;
    };
    // No keys at all gives the defaults. MetresOrFeet 15 selects feet for editing and 14 metres,
    // and FPShowsMetres 2 shows that a value other than 1 can count as true.
    const Case cases[] = {
        {{}, true, true, false, 1, false},
        {{{"MetresOrFeet", "15"}, {"FPShowsFeet", "0"}, {"FPShowsMetres", "2"}}, false, true, false, 0, false},
        {{{"MetresOrFeet", "14"}, {"LargestSizeFirst", "1"}, {"ShowRads", "1"}}, true, true, true, 1, true},
    };
    for (const Case& c : cases) {
        PlanFixture fixture;
        Tarvex::MapSettingsSource settings(c.values);
        fixture.plan->m_InitialiseNewPlan(settings);
        const CQVRData& plan = *fixture.plan;
        EXPECT_EQ(plan.m_settings.floorPlanShowsFeet, c.feet);
        EXPECT_EQ(plan.m_settings.floorPlanShowsMetres, c.metres);
        EXPECT_EQ(plan.m_largestSizeFirst, c.largestFirst);
        EXPECT_EQ(plan.m_editInMetresOrFeet, c.editMetres);
        EXPECT_EQ(plan.m_showRadsOnMarketingPlan, c.rads);
        EXPECT_EQ(plan.m_showHeatPumpsOnMarketingPlan, c.rads);
        // The derived unit values follow the one edit unit.
        EXPECT_EQ(plan.m_GetUnitSetting(), c.editMetres ? 0 : 1);
        // Runs opposite to the unit setting: editing in metres gives 1 here and 0 there.
        EXPECT_EQ(plan.m_GetEditorSizeFormat(), c.editMetres ? 1 : 0);
        ASSERT_EQ(plan.m_floors.size(), 1u);
        EXPECT_EQ(plan.m_GetCurrentFloor(), plan.m_floors.front());
        EXPECT_TRUE(plan.m_floors.front()->m_isMainFloor);
        EXPECT_EQ(plan.m_documentOpen, 1);
        EXPECT_TRUE(plan.m_setUp);
        EXPECT_EQ(plan.m_defaultFlooringTypeFor3d, -1);
    }
}
