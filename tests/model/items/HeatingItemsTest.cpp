// Radiators and heat emitters, heat pumps and the water cylinder, and what
// they and the other fittings add to a floor's EPC totals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/CNamedArea.h"
#include "model/EpcTotals.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/RadiatorTypes.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/fittings/RoomItemHeatPumps.h"
#include "tests/support/GermanLocale.h"
#include "FittingsTestSupport.h"

using fittingstest::Expected;
using fittingstest::RealPlan;
using nlohmann::json;

// Types inside and outside the name table are built alike; type 8 starts with 2 columns and the
// other types tried with 0. The finish starts at 1, which the EPC record spells "Other".
TEST(Radiator, NewRadiatorDefaultsAndEpcRecord)
{
    RealPlan f;
    for (int32_t type : {0, 1, 7, 8, 9, 12, -1}) {
        auto radiator = f.Add<CRoomItemRadiator>(2, type);
        ASSERT_NE(radiator, nullptr);
        EXPECT_EQ(radiator->m_columnCount, type == 8 ? 2u : 0u) << type;
        EXPECT_EQ(radiator->m_finishType, 1) << type;
        EXPECT_EQ(radiator->m_size, 500);
        EXPECT_EQ(radiator->m_depth, 70);
        auto [name, record] = radiator->m_GetEpcJson();
        EXPECT_EQ(name, "radiator");
        // The expected text is parsed first, so the comparison is by value and the order of the
        // keys does not matter.
        EXPECT_EQ(record, json::parse(std::string(R"({"hasTRV":false,"columnCount":)") + (type == 8 ? "2" : "0")
                                      + R"(,"convectorCount":0,"finishType":"Other"})"));
    }
    auto radiator = f.Add<CRoomItemRadiator>(2, 0);
    const std::pair<int32_t, const char*> finishes[] = {{0, "White"}, {1, "Other"}, {2, ""}, {-1, ""}};
    // Finish 0 and 1 have a text. 2 and -1 stand for values outside that pair: they must give an
    // empty text while the key stays in the record, since at() would throw without it.
    for (const auto& [finish, text] : finishes) {
        radiator->m_finishType = finish;
        EXPECT_EQ(radiator->m_GetEpcJson().second.at("finishType"), text) << finish;
    }
}

// The name and the export key must fall back together. 12 lies just past the last listed type, 11,
// and -1 just before the first, so both ends of the look-up are checked.
TEST(Radiator, TypeNamesAndKeysIncludingTypesOutsideTheTable)
{
    const struct {
        int32_t type;
        const char* name;
        const char* key;
    } cases[] = {{0, "Single radiator", "single_panel_radiator"},
                 {2, "Warm air vent", "warm_air_vent"},
                 {8, "Column radiator", "column_radiator"},
                 {11, "School-style radiator", "school_style_radiator"},
                 {12, "Alternative", "alternative_radiator"},
                 {-1, "Alternative", "alternative_radiator"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetRadiatorTypeName(c.type), c.name);
        EXPECT_EQ(GetRadiatorTypeExportKey(c.type), c.key);
    }
}

TEST(Radiator, FeaturesCountsAndPlans)
{
    RealPlan f;
    auto radiator = f.Add<CRoomItemRadiator>(2, 3);
    EXPECT_EQ(radiator->m_HasFeature("TRV"), 0);
    radiator->m_hasTRV = 1;
    EXPECT_EQ(radiator->m_HasFeature("TRV"), 1);
    // The feature name is matched with its case: "trv" gives 0 on a radiator that has the valve.
    EXPECT_EQ(radiator->m_HasFeature("trv"), 0);
    EXPECT_EQ(radiator->m_HasFeature("OpenFireplace"), 0);
    EXPECT_EQ(radiator->m_GetSpecial(), 1);

    auto plain = f.Add<CRoomItemRadiator>(2, 3);
    auto other = f.Add<CRoomItemRadiator>(2, 12);
    RoomDescriptionCounts counts;
    for (const auto& item : {radiator, plain, other})
        item->m_AddToRoomCounts(counts);
    // Two radiators of type 3 and one of type 12 give {3: 2, 12: 1}. In the valve map type 12 must
    // have no entry at all; an entry of 0 would make the maps differ.
    EXPECT_EQ(counts.m_emittersByRadiatorType, (std::map<int32_t, int32_t>{{3, 2}, {12, 1}}));
    EXPECT_EQ(counts.m_trvsByRadiatorType, (std::map<int32_t, int32_t>{{3, 1}}));

    EXPECT_TRUE(radiator->m_IsShownOnEpcPlan());
    EXPECT_FALSE(radiator->m_IsShownOnMarketingPlan());
    // The plan's flag decides at the time of the call: the same radiator changes its answer
    // without being touched.
    f.plan->m_showRadsOnMarketingPlan = true;
    EXPECT_TRUE(radiator->m_IsShownOnMarketingPlan());
    EXPECT_TRUE(radiator->m_IsHeatSource());
    EXPECT_EQ(radiator->m_GetDrawLayer(), 54);
    EXPECT_EQ(radiator->m_GetMenuKind(), 6);

    EXPECT_FALSE(radiator->m_HasHeight());
    radiator->m_actualHeight = 600;
    EXPECT_TRUE(radiator->m_HasHeight());
    // A stored height has to be positive to count. The negative value shows that a test for
    // non-zero would not be enough.
    radiator->m_actualHeight = -5;
    EXPECT_FALSE(radiator->m_HasHeight());

    radiator->m_bounds = CMRect(100, 200, 300, 600);
    // The label goes to the middle of the bounds, (100 + 300) / 2 = 200 and (200 + 600) / 2 = 400,
    // and the point passed in has no influence.
    const CRealPoint label = radiator->m_AdjustLabelPoint(f.plan->m_mapping, CRealPoint(0, 0));
    EXPECT_EQ(label.m_x, 200.0);
    EXPECT_EQ(label.m_y, 400.0);
}

namespace {

// The records of a radiator of the type drawn with the pen colour.
std::vector<std::string> RadiatorShape(CRoomItem& radiator, Tarvex::ItemContext* context, int32_t type, int32_t w,
                                       int32_t d, bool trv, int32_t pen)
{
    // The expected records are collected in drawing order: pen and fill, body, marks on the body,
    // pipes, valve. The tests compare whole lists, so a step moved here fails even if the picture
    // would look the same.
    Expected e(radiator, context);
    e.Pen(pen).Fill(0xFFFFFF);
    int32_t top = 0;
    int32_t bottom = 0;
    // How far out the pipes are reckoned. Types 0, 1 and 7 replace it by the plain depth; the rest
    // keep four thirds of the depth, 120 for a depth of 90.
    int32_t reach = 4 * d / 3;
    switch (type) {
    // The body stands off the wall line by two fifths of the depth: depth 90 gives 36 to 126.
    case 0:
        top = 2 * d / 5;
        bottom = top + d;
        reach = d;
        e.Rect(-w / 2, top, w / 2, bottom);
        break;
    // Fixed body: the depth changes nothing here except the length of the pipes.
    case 1:
        top = 28;
        bottom = 109;
        reach = d;
        e.Rect(-w / 2, top, w / 2, bottom).Line(-w / 2, 67, w / 2, 67);
        break;
    // Fixed body of 120 split by two lines into three bands of 40: 28, 68, 108, 148.
    case 7:
        top = 28;
        bottom = 148;
        reach = d;
        e.Rect(-w / 2, top, w / 2, bottom).Line(-w / 2, 68, w / 2, 68).Line(-w / 2, 108, w / 2, 108);
        break;
    // With w = 700 and d = 90: D = 120, top = 48, bottom = 120 + 336 / 5 = 187 and s = 278 / 3 =
    // 92. The dividers then stand at x = -258, -166 and so on up to 294. The integer divisions
    // must keep this order, or the results shift by a unit.
    case 3: {
        const int32_t D = 4 * d / 3;
        top = 2 * D / 5;
        bottom = D + 2 * (top + D) / 5;
        e.Rect(-w / 2, top, w / 2, bottom);
        const int32_t s = 2 * (bottom - top) / 3;
        for (int32_t x = s - w / 2; x < w / 2; x += s)
            e.Line(x, top, x, bottom);
        break;
    }
    // Shared by the vent, the other listed types without a case of their own and the types outside
    // the table. The body touches the wall line and carries a dashed middle line. For w = 700 and
    // d = 90 the dashes are 80 long at y = 60 and start at -270, -110, 50 and 210.
    default: {
        const int32_t D = 4 * d / 3;
        bottom = D;
        e.Rect(-w / 2, 0, w / 2, D);
        const int32_t s = 2 * D / 3;
        for (int32_t x = s - w / 2; x < w / 2; x += 2 * s)
            e.Line(x, D / 2, x + s, D / 2);
        break;
    }
    }
    // The pipes stand at four fifths of each half width, so at -280 and 280 for a width of 700.
    // For types 0 and 3 they end exactly at the body's top: 2 * 90 / 5 = 36 and 2 * 120 / 5 = 48.
    if (type != 2) {
        e.Line(4 * (-w / 2) / 5, 0, 4 * (-w / 2) / 5, 2 * reach / 5);
        e.Line(4 * (w / 2) / 5, 0, 4 * (w / 2) / 5, 2 * reach / 5);
    }
    // Both circles share one centre, 60 beyond the right end and halfway down the body. Top and
    // bottom must therefore be set by the case above, even where the body starts at 0.
    if (trv) {
        const int32_t m = (top + bottom) / 2;
        e.Circle(w / 2 + 60, m, 60).Circle(w / 2 + 60, m, 30);
    }
    return e.Get();
}

} // namespace

// Every type, with and without a valve: the types outside the table (-1, 12)
// as the unlisted ones, the warm air vent (2) without pipes.
TEST(Radiator, SymbolByType)
{
    RealPlan f;
    for (int32_t type = -1; type <= 12; ++type) {
        for (bool trv : {false, true}) {
            auto radiator = f.Add<CRoomItemRadiator>(2, type, 1500);
            // 700 is above the least drawn width of 500, so here the stored size is the drawn one.
            radiator->m_size = 700;
            radiator->m_depth = 90;
            radiator->m_hasTRV = trv ? 1 : 0;
            EXPECT_EQ(f.Draw(*radiator), RadiatorShape(*radiator, &f.context, type, 700, 90, trv, 0))
                << type << " " << trv;
        }
    }
}

TEST(Radiator, DrawnAtLeast500WideGreyInTheEpcViewAndMeasuredAsDrawn)
{
    RealPlan f;
    auto radiator = f.Add<CRoomItemRadiator>(2, 7, 1500);
    // Below the least width: the stored 300 stays as it is, while width, symbol and measure all
    // use 500.
    radiator->m_size = 300;
    radiator->m_depth = 400; // a triple panel's body does not follow the depth
    EXPECT_EQ(radiator->m_GetWidth(), 500);
    EXPECT_EQ(f.Draw(*radiator), RadiatorShape(*radiator, &f.context, 7, 500, 400, false, 0));
    // The measure is centred on the position: 1500 - 500 / 2 = 1250. The stored size would have
    // given 1350 and 300.
    EXPECT_EQ(radiator->m_measureLeft, 1250);
    EXPECT_EQ(radiator->m_measureSize, 500);
    f.context.m_epcView = true;
    // The light grey colour code (0xC0C0C0 on the energy view).
    EXPECT_EQ(f.Draw(*radiator), RadiatorShape(*radiator, &f.context, 7, 500, 400, false, 0x020000));
}

TEST(Radiator, JsonFourKeysAndTheirTypes)
{
    RealPlan f;
    auto radiator = f.Add<CRoomItemRadiator>(2, 8);
    radiator->m_hasTRV = 1;
    radiator->m_convectorCount = 3;
    // Beyond the largest signed 32-bit value, 2147483647, so the count must stay unsigned through
    // writing and reading.
    radiator->m_columnCount = 4000000000u;
    radiator->m_finishType = 0;
    json written = radiator->m_WriteJson();
    EXPECT_EQ(written.at("roomItemRadiator"),
              json::parse(R"({"hasTRV":true,"convectorCount":3,"columnCount":4000000000,"finishType":0})"));
    auto read = f.Add<CRoomItemRadiator>(2, 8);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_hasTRV, 1);
    EXPECT_EQ(read->m_convectorCount, 3u);
    EXPECT_EQ(read->m_columnCount, 4000000000u);
    EXPECT_EQ(read->m_finishType, 0);

    // Numbers for the flag and booleans for the counts are taken; a text is not.
    written["roomItemRadiator"]["hasTRV"] = 0;
    written["roomItemRadiator"]["convectorCount"] = true;
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_hasTRV, 0);
    EXPECT_EQ(read->m_convectorCount, 1u);
    // The finish is saved as its number; "White" belongs to the EPC record, and the two forms are
    // not interchangeable.
    written["roomItemRadiator"]["finishType"] = "White";
    EXPECT_THROW(read->m_ReadJson(nullptr, written), json::type_error);
}

TEST(HeatPumps, ShowOnWhatIsAlwaysTwoAndWinsOnReading)
{
    RealPlan f;
    for (int32_t itemType : {45, 47}) {
        auto pump = f.Add(itemType, 0);
        ASSERT_NE(pump, nullptr);
        EXPECT_EQ(pump->m_showOnPlanType, 2);
        EXPECT_FALSE(pump->m_GetInstanceFlag());
        EXPECT_TRUE(pump->m_AcceptsMainWallLink(false));
        // A value other than 2 separates the two places where the setting is saved: the common key
        // follows the member and writes 3, while the pump's own object still writes 2.
        pump->m_showOnPlanType = 3;
        const json written = pump->m_WriteJson();
        const char* key = itemType == 45 ? "roomItemASHP" : "roomItemGSHP";
        EXPECT_EQ(written.at("showOnPlanType"), 3);
        EXPECT_EQ(written.at(key), json::parse(R"({"showOnWhat":2})"));

        auto read = f.Add(itemType, 0);
        // Both keys are present and disagree, so the result 2 shows that the pump's own object is
        // applied over the common key.
        read->m_ReadJson(nullptr, written);
        EXPECT_EQ(read->m_showOnPlanType, 2) << itemType;

        // Without its own object the common key stands.
        json plain = written;
        plain.erase(key);
        read->m_ReadJson(nullptr, plain);
        EXPECT_EQ(read->m_showOnPlanType, 3) << itemType;

        // No EPC record and no export attributes.
        EXPECT_EQ(read->m_GetEpcJson().first, "");
        EXPECT_TRUE(read->m_GetEpcJson().second.is_null());
        EXPECT_TRUE(read->m_GetExportAttributes(2025052600, {}).is_null());

        // On the marketing plan as the plan decides.
        EXPECT_FALSE(read->m_IsShownOnMarketingPlan());
        f.plan->m_showHeatPumpsOnMarketingPlan = true;
        EXPECT_TRUE(read->m_IsShownOnMarketingPlan());
        // The plan is shared by both passes of the loop, and the second one starts by expecting
        // the flag to be off.
        f.plan->m_showHeatPumpsOnMarketingPlan = false;
    }
}

TEST(WaterCylinder, JsonEpcRecordAndExportAttributes)
{
    // German writes decimals with a comma; the exported text compared below must keep its point
    // whatever the locale.
    tarvex_test::GermanLocale german;
    RealPlan f;
    auto cylinder = f.Add<RoomItemWaterCylinder>(48, 0);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(cylinder->m_subType, -1);
    EXPECT_EQ(cylinder->m_showOnPlanType, 2);
    cylinder->m_capacity = 1;
    cylinder->m_specificHeatLoss = 1500;

    EXPECT_EQ(cylinder->m_GetEpcJson().first, "waterCylinder");
    EXPECT_EQ(cylinder->m_GetEpcJson().second, json::parse(R"({"capacity":1,"specificHeatLoss":1500})"));
    // The attributes depend on the version passed in: nothing up to 2025052599, both values from
    // 2025052600 on.
    EXPECT_TRUE(cylinder->m_GetExportAttributes(2025052599, {}).is_null());
    const json attributes = cylinder->m_GetExportAttributes(2025052600, {});
    // The export divides by 1000, 1 to 0.001 and 1500 to 1.5, whereas the EPC record above carries
    // the stored numbers. Comparing the dumped text also fixes how the numbers are spelled.
    EXPECT_EQ(attributes.dump(), R"({"cylinderCapacity":0.001,"cylinderSpecificHeatLoss":1.5})");
    EXPECT_EQ(cylinder->m_GetExportAttributes(2030010100, {}), attributes);

    json written = cylinder->m_WriteJson();
    EXPECT_EQ(written.at("capacity"), 1);
    EXPECT_EQ(written.at("specificHeatLoss"), 1500);
    ASSERT_TRUE(written.contains("roomItemCustom"));
    auto read = f.Add<RoomItemWaterCylinder>(48, 0);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_capacity, 1);
    EXPECT_EQ(read->m_specificHeatLoss, 1500);
    written.erase("capacity");
    // The item already holds a capacity of 1 from the first read, so the 0 shows that a missing
    // key resets the value and does not leave it.
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_capacity, 0);
    EXPECT_EQ(read->m_specificHeatLoss, 1500);
}

TEST(FittingsEpc, FloorTotalsCountRadiatorsFireplacesAndMixers)
{
    RealPlan f;
    f.room->m_GetMainArea()->m_roomType = 5;
    const struct {
        int32_t type;
        int32_t trv;
    } radiators[] = {{1, 1}, {1, 0}, {1, 1}, {3, 1}, {12, 0}, {-1, 1}};
    for (const auto& r : radiators) {
        auto radiator = f.Add<CRoomItemRadiator>(2, r.type);
        radiator->m_hasTRV = r.trv;
    }
    // A flag other than 1 is no valve for the totals.
    f.Add<CRoomItemRadiator>(2, 5)->m_hasTRV = 2;
    // Types 4, 4 and 9 reach the totals. Type 0 is left out, and 10 and -3 must be dropped without
    // touching another slot of the fixed array.
    for (int32_t type : {4, 4, 0, 9, 10, -3})
        f.Add<CRoomItemFireplace>(1, 0)->m_fireplaceType = type;
    f.Add(9, 0)->m_mixerType = 2;
    f.Add(9, 0)->m_mixerType = 1;
    // Of these three showers the two with mixer type 1 are counted; of the two baths before them,
    // one is.
    f.Add(12, 0)->m_mixerType = 1;
    f.Add(12, 0)->m_mixerType = 2;
    f.Add(12, 0)->m_mixerType = 1;

    EpcTotals totals;
    fittingstest::NoHeatLoss heatLoss;
    f.floor->m_AddToEpcTotals(totals, heatLoss);
    EXPECT_EQ(totals.m_radiatorsByType, (std::map<int32_t, int32_t>{{-1, 1}, {1, 3}, {3, 1}, {5, 1}, {12, 1}}));
    // Type 1 has three radiators but two valves. Types 5 and 12 have no entry, because their flags
    // are 2 and 0.
    EXPECT_EQ(totals.m_trvsByRadiatorType, (std::map<int32_t, int32_t>{{-1, 1}, {1, 2}, {3, 1}}));
    std::array<int32_t, EpcTotals::s_fireplaceTypeCount> fireplaces{};
    fireplaces[4] = 2;
    fireplaces[9] = 1;
    EXPECT_EQ(totals.m_fireplacesByType, fireplaces);
    EXPECT_EQ(totals.m_mixersOverBaths, 1);
    EXPECT_EQ(totals.m_mixersInCubicles, 2);
    // The room counts once although it holds two baths and three showers.
    EXPECT_EQ(totals.m_bathOrShowerRooms, 1);
    // None of them is an opening.
    EXPECT_EQ(totals.m_totalOpenings, 0);
    EXPECT_TRUE(totals.m_windowsByGlazing.empty());
}
