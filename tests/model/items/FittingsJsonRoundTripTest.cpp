// Every fitting, worktop and heating class in a plan: written, read back and
// written again gives the same JSON, whether or not the items were drawn
// before the first writing (drawing sets the measures of some of them).

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "model/items/fittings/RoomItemHeatPumps.h"
#include "FittingsTestSupport.h"

#include "tests/support/PlanTextCheck.h"

using fittingstest::RealPlan;
using nlohmann::json;

namespace {

// One item of every class with values of its own set.
void AddEveryClass(RealPlan& f)
{
    int32_t onSide = 100;
    auto next = [&]() { return onSide += 150; };
    f.Add(10, 1, next())->m_scriptName = "basin_oval";
    auto bath = f.Add<CRoomItemBath>(9, 0, next());
    bath->m_vSize = CMPoint(1700, 700);
    bath->m_mixerType = 2;
    auto cupboard = f.Add<CRoomItemCupboardNormal>(4, 0, 2000, 2);
    cupboard->m_doorSubType = 5;
    cupboard->m_size = 900;
    cupboard->m_CreateAttachedWalls(&f.context, f.itemFactory);
    auto cupboardRoom = f.Add<CRoomItemCupboardRoom>(28, 0, next());
    cupboardRoom->m_corners = {CMPoint(1, 2), CMPoint(3, 4), CMPoint(5, 6), CMPoint(7, 8)};
    auto custom = f.Add<CRoomItemCustom>(31, 3, next());
    custom->m_scriptName = "chair";
    custom->m_showOnPlanType = 3;
    custom->m_wallFill = 1;
    custom->m_outline = CMPolygon(std::vector<CMPoint>{{0, 0}, {400, 0}, {400, 100}});
    f.Add(7, 0, 1500, 1)->m_contentsMarked = "electric door";
    f.Add(14, 1, next());
    f.Add(12, 2, next())->m_mixerType = 1;
    f.Add(13, 0, next())->m_scriptName = "sink_butler";
    f.Add(18, 0, next());
    f.Add(25, 0, next());
    f.Add(11, 0, next());
    f.Add(17, 0, next());
    auto worktop = f.Add<CRoomItemWorktop>(15, 0, 100, 3);
    worktop->m_size = 2400;
    worktop->m_depth = 1200;
    worktop->m_size2 = 600;
    auto free = f.Add<CRoomItemWorktop2>(32, 0, 2500, 3);
    free->m_size = 800;
    free->m_depth = 600;
    auto fireplace = f.Add<CRoomItemFireplace>(1, 0, 3000);
    fireplace->m_hasHearth = 1;
    fireplace->m_size = 900;
    fireplace->m_chimney = 1200;
    fireplace->m_hasChimney = 1;
    fireplace->m_fireplaceType = 3;
    fireplace->m_hasOpenFireplace = 1;
    for (int32_t type : {0, 3, 8, 12}) {
        auto radiator = f.Add<CRoomItemRadiator>(2, type, 2000, 1);
        radiator->m_hasTRV = type == 3 ? 1 : 0;
        radiator->m_convectorCount = 2;
        radiator->m_finishType = 0;
    }
    // A heat pump is read back on the EPC plan whatever it was written with
    // (tested on its own): it keeps the 2 it was made with here.
    f.Add(45, 0, 500, 1);
    f.Add(47, 0, 900, 1);
    auto cylinder = f.Add<RoomItemWaterCylinder>(48, 0, 1200, 1);
    cylinder->m_capacity = 180000;
    cylinder->m_specificHeatLoss = 1450;
    f.plan->m_EnsureCompass();
}

void DrawAll(RealPlan& f)
{
    for (const auto& item : f.room->m_items) {
        f.Draw(*item);
        f.Draw(*item, true);
    }
}

json SecondWriting(const json& written)
{
    RealPlan g;
    auto again = std::make_shared<CQVRData>(g.plan->m_services);
    again->m_LoadDataFromJson(written);
    EXPECT_EQ(again->m_loadIssue, "");
    return again->m_SaveDataToJson();
}

} // namespace

TEST(FittingsJsonRoundTrip, EveryClassUndrawnAndDrawn)
{
    for (bool drawn : {false, true}) {
        RealPlan f;
        AddEveryClass(f);
        if (drawn)
            DrawAll(f);
        tarvex_test::ExpectTextAsTree(*f.plan);
        const json written = f.plan->m_SaveDataToJson();
        const json items = written.at("floors").at(0).at("rooms").at(0).at("items");
        // Every class was written with its own type code, and the door the
        // cupboard puts in its walls (a folding door, type code 6).
        std::set<int32_t> codes;
        for (const json& item : items)
            codes.insert(item.at("itemType").get<int32_t>());
        EXPECT_EQ(codes, (std::set<int32_t>{1, 2, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 25, 28, 31, 32, 45, 47, 48}))
            << drawn;
        EXPECT_EQ(json::diff(written, SecondWriting(written)), json::array()) << drawn;
    }
}

TEST(FittingsJsonRoundTrip, ReadItemsAreTheRealClasses)
{
    RealPlan f;
    AddEveryClass(f);
    tarvex_test::ExpectTextAsTree(*f.plan);
    const json written = f.plan->m_SaveDataToJson();
    RealPlan g;
    auto again = std::make_shared<CQVRData>(g.plan->m_services);
    again->m_LoadDataFromJson(written);
    const auto& room = again->m_floors.at(0)->m_rooms.at(0);
    ASSERT_EQ(room->m_items.size(), f.room->m_items.size());
    for (std::size_t i = 0; i < room->m_items.size(); ++i) {
        const CRoomItem& read = *room->m_items[i];
        const CRoomItem& made = *f.room->m_items[i];
        EXPECT_EQ(typeid(read), typeid(made)) << i;
        EXPECT_EQ(room->m_items[i]->m_GetItemType(), f.room->m_items[i]->m_GetItemType()) << i;
    }
    EXPECT_NE(dynamic_cast<CRoomItemCompass*>(again->m_compass.get()), nullptr);
    // The cupboard's walls are attached to it again.
    for (const auto& item : room->m_items) {
        if (auto cupboard = std::dynamic_pointer_cast<CRoomItemCupboardNormal>(item)) {
            EXPECT_EQ(room->m_GetExtraWallsAttachedTo(cupboard.get()).size(), 3u);
        }
    }
}

// The compass is read into a document of its own, which the open plan takes
// over and then drops: the compass must turn with the open plan's north, not
// read the dropped one's.
TEST(FittingsJsonRoundTrip, TheReadCompassTurnsWithTheOpenPlan)
{
    RealPlan f;
    f.plan->m_EnsureCompass();
    ASSERT_TRUE(f.plan->m_compass);
    f.plan->m_compass->m_absAnchor = CMPoint(500, 500);
    f.plan->m_radNorth = 0.5;
    const json written = f.plan->m_SaveDataToJson();
    RealPlan g;
    auto again = std::make_shared<CQVRData>(g.plan->m_services);
    again->m_LoadDataFromJson(written);
    ASSERT_TRUE(again->m_compass);
    const CRoomItem& compass = *again->m_compass;
    const double unturned = compass.CRoomItem::m_GetDrawTransform(nullptr).m_angle1;
    again->m_radNorth = 1.0;
    EXPECT_DOUBLE_EQ(compass.m_GetDrawTransform(nullptr).m_angle1, NormaliseAngle(unturned + 1.0));
}
