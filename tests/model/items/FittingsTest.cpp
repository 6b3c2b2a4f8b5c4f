// Fittings: their size rules, own drawings, JSON objects and the compass.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "model/RoomDescriptionCounts.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "FittingsTestSupport.h"

using fittingstest::Expected;
using fittingstest::RealPlan;
using nlohmann::json;

// Pins down the numbers the fittings give for sizes set by hand: reported width and depth, drawing
// records, mixer counts and saved JSON. Items are made through the room, then their fields are
// overwritten, so the rules are seen working on current values and not just at creation. Drawings
// are compared record by record and in order with shapes put through the item's transform. The
// compass is built on the plan itself and takes its turn from the plan's north and its place from
// the floors' extents.
TEST(Fittings, WidthsAndDepthsFollowEachKindsRules)
{
    RealPlan f;
    // The size and depth are what is stored, the last two columns what the item reports. Most
    // kinds raise small values to a least size, but some do more. A shower of 450 becomes 1100
    // both ways, a sink of 400 by 700 is widened to its depth, and a free worktop 50 deep jumps to
    // 500 while one 150 deep gets only 200.
    const struct {
        const char* name;
        int32_t itemType;
        int32_t size;
        int32_t depth;
        int32_t width;
        int32_t reportedDepth;
    } cases[] = {
        {"shower under 500", 12, 450, 450, 1100, 1100},
        {"shower at 500", 12, 500, 700, 500, 700},
        {"sink as deep as it is wide", 13, 400, 700, 700, 700},
        {"small sink", 13, 300, 300, 500, 500},
        {"wide sink", 13, 900, 600, 900, 600},
        {"toilet of any size", 11, 900, 100, 500, 620},
        {"small hob", 14, 300, 300, 500, 500},
        {"large hob", 14, 600, 700, 600, 700},
        {"garage door", 7, 800, 100, 1000, 300},
        {"wide garage door", 7, 2400, 400, 2400, 400},
        {"space", 18, 123, 45, 123, 45},
        {"worktop", 15, 400, 50, 500, 200},
        {"free worktop, shallow", 32, 400, 50, 500, 500},
        {"free worktop, 100 to 199", 32, 800, 150, 800, 200},
        {"free worktop, deep", 32, 800, 250, 800, 250},
        {"radiator", 2, 300, 70, 500, 70},
    };
    for (const auto& c : cases) {
        auto item = f.Add(c.itemType, 0);
        ASSERT_NE(item, nullptr) << c.name;
        item->m_size = c.size;
        item->m_depth = c.depth;
        EXPECT_EQ(item->m_GetWidth(), c.width) << c.name;
        EXPECT_EQ(item->m_GetDepth(), c.reportedDepth) << c.name;
    }
}

TEST(Fittings, KindsAndDefaultSizes)
{
    RealPlan f;
    // An item has two numbers: the type code it is created and saved with, and the kind that
    // m_GetItemType gives. A sink has type code 13 but kind 28, so the two must not be swapped.
    const struct {
        int32_t itemType;
        int32_t subType;
        const char* name;
        int32_t kind;
        int32_t size;
        int32_t depth;
    } cases[] = {
        {10, 1, "", 3, 100, 100},  {9, 0, "", 4, 100, 100},   {4, 0, "", 6, 100, 100},
        {28, 0, "", 7, 100, 100},  {31, 0, "", 8, 100, 100},  {7, 0, "", 17, 100, 100},
        {14, 0, "", 19, 500, 500}, {12, 0, "", 26, 100, 100}, {13, 0, "", 28, 100, 100},
        {18, 0, "", 29, 100, 100}, {11, 0, "", 37, 100, 100}, {17, 0, "", 38, 100, 100},
        {15, 0, "", 45, 100, 100}, {32, 0, "", 46, 100, 100}, {1, 0, "", 16, 200, 500},
        {2, 8, "", 25, 500, 70},   {45, 0, "", 2, 100, 100},  {47, 0, "", 18, 100, 100},
        {48, 0, "", 39, 100, 100},
    };
    for (const auto& c : cases) {
        auto item = f.Add(c.itemType, c.subType, 1000, 0, c.name);
        ASSERT_NE(item, nullptr) << c.itemType;
        EXPECT_EQ(item->m_GetItemTypeCode(), c.itemType);
        EXPECT_EQ(item->m_GetItemType(), c.kind) << c.itemType;
        EXPECT_EQ(item->m_size, c.size) << c.itemType;
        EXPECT_EQ(item->m_depth, c.depth) << c.itemType;
        EXPECT_EQ(item->m_GetWall(), f.Wall(0)) << c.itemType;
    }
    // A sink is a butler sink by its symbol name.
    auto sink = f.Add(13, 0);
    // The name is changed after creation and the kind follows at once, from 28 to 27, with the
    // type code left alone.
    sink->m_scriptName = "sink_butler_double";
    EXPECT_EQ(sink->m_GetItemType(), 27);
    // The basin remembers its style and carries the special value 1.
    auto basin = f.Add(10, 1);
    EXPECT_EQ(basin->m_subType, 1);
    EXPECT_EQ(basin->m_special, 1);
    // A splitter is made where the point lies along the wall.
    auto splitter = f.Add(25, 0, 1234);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->m_onSide, 1234);
    // The splitter was asked for with subType 0 but does not keep it.
    EXPECT_EQ(splitter->m_subType, -1);
}

TEST(Fittings, HobHasFourRingsAndACentreRingForSubTypeOne)
{
    RealPlan f;
    for (int32_t subType : {0, 1}) {
        auto hob = f.Add(14, subType);
        hob->m_size = 600;
        hob->m_depth = 500;
        Expected expected(*hob, &f.context);
        // Rings of 500 / 7 = 71 and 500 / 6 = 83, the centre one 500 / 9 = 55.
        expected.Pen(0).Fill(0xffffff).Rect(-300, 0, 300, 500);
        // The rings stand a quarter of the way in from the edges: 600 / 4 = 150 either side of the
        // middle, and 125 and 375 of the depth of 500. The two smaller ones lie on one diagonal
        // and the two larger on the other. The order counts, because the records are compared as a
        // list.
        expected.Circle(-150, 125, 71).Circle(150, 125, 83).Circle(-150, 375, 83).Circle(150, 375, 71);
        if (subType == 1)
            expected.Circle(0, 250, 55);
        EXPECT_EQ(f.Draw(*hob), expected.Get()) << subType;
    }
}

TEST(Fittings, GarageDoorSpansAcrossThickWallsAndIsMeasuredOverItsWidth)
{
    // Above 200 thick, the door reaches past both wall faces by half its depth, but at least by
    // 100. For 300 and 300 that is 150, so it runs from -(300 + 150) to 150. For 400 and 100 the
    // half is only 50, so 100 is used and it runs from -500 to 100.
    const struct {
        int32_t thickness;
        int32_t depth;
        int32_t top;
        int32_t bottom;
    } cases[] = {
        {300, 300, -450, 150}, // reaches at least 100 beyond the outer face
        {200, 300, -300, 300}, // up to 200 thick: the depth each way
        {400, 100, -500, 100}, // the depth counts only when it reaches further
    };
    for (const auto& c : cases) {
        RealPlan f;
        // Both thicknesses are set so that the wall has this one whichever kind it counts as.
        f.plan->m_settings.thicknesses.external = c.thickness;
        f.plan->m_settings.thicknesses.internal = c.thickness;
        auto door = f.Add(7, 0, 2000);
        // An odd width shows where the spare unit goes: 1200 to the left and 1201 to the right.
        door->m_size = 2401;
        door->m_depth = c.depth;
        ASSERT_EQ(door->m_GetWallThickness(&f.context), c.thickness);
        Expected expected(*door, &f.context);
        expected.Pen(0).Fill(0x080000).Rect(-1200, c.top, 1201, c.bottom);
        EXPECT_EQ(f.Draw(*door), expected.Get()) << c.thickness;
        // Read after the drawing, since drawing sets the measures of some items. The left measure
        // is the place along the wall less the rounded-down half, here 800.
        EXPECT_EQ(door->m_measureLeft, 2000 - 1200);
        EXPECT_EQ(door->m_measureSize, 2401);
    }
}

TEST(Fittings, SpaceToiletAndWallItemDrawings)
{
    RealPlan f;
    auto space = f.Add(18, 0);
    space->m_size = 800;
    space->m_depth = 600;
    Expected spaceShape(*space, &f.context);
    // A space is its outline with both diagonals, in pen style 1.
    spaceShape.Pen(0, 1).Fill(0xffffff).Rect(-400, 0, 400, 600).Line(-400, 0, 400, 600).Line(400, 0, -400, 600);
    EXPECT_EQ(f.Draw(*space), spaceShape.Get());

    auto toilet = f.Add(11, 0);
    toilet->m_size = 900; // ignored: a toilet has one size
    EXPECT_EQ(CRoomItemToilet::m_CisternMaskHalfWidth(), 155);
    Expected toiletShape(*toilet, &f.context);
    toiletShape.Pen(0).Fill(0xffffff).Rect(-250, 0, 250, 186).Ellipse(-188, 62, 188, 620);
    // The ellipse starts at 62 and the rectangle ends at 186. This white piece covers just that
    // shared band and hides the lines crossing it, so it has to come last.
    toiletShape.Pen(0xffffff).Fill(0xffffff).Rect(-155, 62, 155, 186);
    EXPECT_EQ(f.Draw(*toilet), toiletShape.Get());

    auto wall = f.Add(17, 0);
    wall->m_size = 300;
    wall->m_depth = 50; // drawn at least 200 deep
    Expected wallShape(*wall, &f.context);
    wallShape.Pen(0).Fill(0x010101).Rect(-150, 0, 150, 200);
    EXPECT_EQ(f.Draw(*wall), wallShape.Get());
}

TEST(Fittings, HugeSizesDrawWithoutOverflow)
{
    RealPlan f;
    for (int32_t itemType : {7, 14, 17, 18, 2, 15, 32, 1}) {
        auto item = f.Add(itemType, 0);
        item->m_size = INT32_MAX;
        item->m_depth = INT32_MAX;
        // The place and the size are at opposite ends of the range: half the size is 1073741823,
        // and taking that from INT32_MIN would leave the range of int32_t.
        item->m_onSide = INT32_MIN;
        EXPECT_NO_THROW(f.Draw(*item)) << itemType;
        EXPECT_NO_THROW(f.Draw(*item, true)) << itemType;
    }
}

TEST(Fittings, BathAndShowerCountTheirMixers)
{
    RealPlan f;
    // The mixer type that counts differs by kind: 2 for a bath, 1 for a shower. Other values add
    // nothing, yet m_HasMixer stays 1 in every case.
    const struct {
        int32_t itemType;
        int32_t mixerType;
        int32_t baths;
        int32_t showers;
    } cases[] = {{9, 2, 1, 0}, {9, 1, 0, 0}, {12, 1, 0, 1}, {12, 2, 0, 0}};
    for (const auto& c : cases) {
        auto item = f.Add(c.itemType, 0);
        item->m_mixerType = c.mixerType;
        RoomDescriptionCounts counts;
        item->m_AddToRoomCounts(counts);
        EXPECT_EQ(counts.m_mixerBaths, c.baths) << c.itemType << " " << c.mixerType;
        EXPECT_EQ(counts.m_mixerShowers, c.showers) << c.itemType << " " << c.mixerType;
        EXPECT_EQ(item->m_HasMixer(), 1);
    }
    // A bath of subType -1 stands free.
    EXPECT_FALSE(f.Add(9, -1)->m_IsWallItem());
    EXPECT_TRUE(f.Add(9, 0)->m_IsWallItem());
}

TEST(Fittings, BathKeepsItsVSize)
{
    RealPlan f;
    auto bath = f.Add<CRoomItemBath>(9, 0);
    bath->m_vSize = CMPoint(1700, 750);
    const json written = bath->m_WriteJson();
    EXPECT_EQ(written.at("roomItemBath"), json::parse(R"({"vSize": {"cx": 1700, "cy": 750}})"));
    auto again = f.Add<CRoomItemBath>(9, 0);
    again->m_ReadJson(nullptr, written);
    EXPECT_EQ(again->m_vSize, CMPoint(1700, 750));
}

TEST(Fittings, CustomItemShowOnWhatAndEnergySymbols)
{
    RealPlan f;
    auto custom = f.Add<CRoomItemCustom>(31, 0);
    // Only 1, 2 and 3 are saved as they are; 0 and the out-of-range 7 both become 0. The first
    // pair is spelled out because the list takes its element type from it.
    for (const auto& [planType, saved] : {std::pair{1, 1}, {2, 2}, {3, 3}, {0, 0}, {7, 0}}) {
        custom->m_showOnPlanType = planType;
        EXPECT_EQ(custom->m_WriteJson().at("roomItemCustom").at("showOnWhat"), saved) << planType;
    }

    // An energy symbol goes on the EPC plan only, whatever was saved.
    custom->m_scriptName = "energy_meter";
    custom->m_showOnPlanType = 1;
    json written = custom->m_WriteJson();
    // Writing keeps the 1 that was set. The change to 2 is made on reading, by the symbol's name.
    EXPECT_EQ(written.at("roomItemCustom").at("showOnWhat"), 1);
    auto energy = f.Add<CRoomItemCustom>(31, 0);
    energy->m_ReadJson(nullptr, written);
    EXPECT_EQ(energy->m_showOnPlanType, 2);

    // Any other symbol takes what was saved in its own object over the
    // common key.
    written["scriptName"] = "chair";
    written["showOnPlanType"] = 1;
    written["roomItemCustom"]["showOnWhat"] = 3;
    // The same item is read again, so the 2 from the energy symbol must also give way to the saved
    // 3.
    energy->m_ReadJson(nullptr, written);
    EXPECT_EQ(energy->m_showOnPlanType, 3);
    EXPECT_EQ(energy->m_GetCountFlag(false), 1);
}

TEST(Fittings, CustomItemWallFillSurvivesAReload)
{
    RealPlan f;
    auto filled = f.Add<CRoomItemCustom>(31, 0);
    filled->m_outline = CMPolygon(std::vector<CMPoint>{{0, 0}, {500, 0}, {500, 200}, {0, 200}});
    // The key is left out while the flag is off, and its presence is what switches the flag on
    // when read.
    EXPECT_FALSE(filled->m_WriteJson().at("roomItemCustom").contains("wallFill"));
    filled->m_wallFill = 1;
    const json written = filled->m_WriteJson();
    ASSERT_TRUE(written.at("roomItemCustom").contains("wallFill"));

    // The flag is not saved: the saved fill sets it again on reading.
    auto read = f.Add<CRoomItemCustom>(31, 0);
    // Shows that a new item starts without the flag, so the 1 below can only come from reading.
    ASSERT_EQ(read->m_HasWallFill(), 0);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_HasWallFill(), 1);
    EXPECT_EQ(read->m_outline, filled->m_outline);
    EXPECT_EQ(read->m_WriteJson(), written);

    // Without a saved fill the flag stays as the creator set it.
    json plain = written;
    plain["roomItemCustom"].erase("wallFill");
    auto kept = f.Add<CRoomItemCustom>(31, 0);
    kept->m_wallFill = 1;
    kept->m_ReadJson(nullptr, plain);
    EXPECT_EQ(kept->m_HasWallFill(), 1);
}

TEST(Fittings, GarageDoorAddsItsMarkedTextToTheDescription)
{
    RealPlan f;
    auto door = f.Add(7, 0);
    door->m_contentsMarked = "up and over door";
    // The text is added straight on, with no separator, so the space has to be there already.
    std::string text = "Garage with ";
    door->m_AddToDescriptionText(text);
    EXPECT_EQ(text, "Garage with up and over door");
    EXPECT_TRUE(door->m_IsWallOpening());
}

TEST(Compass, TurnsWithNorthAndStandsBesideTheMainFloor)
{
    RealPlan f;
    f.plan->m_radNorth = std::numbers::pi / 2;
    auto second = f.plan->m_AddFloor(1);
    f.floor->m_extent = CMRect(0, 0, 4000, 3000);
    second->m_extent = CMRect(-100, 200, 5000, 2500);
    // Both flags are cleared so that no floor is the main one and the choice falls to the last.
    f.floor->m_isMainFloor = false;
    second->m_isMainFloor = false;
    CRoomItemCompass compass(f.plan.get());

    // The last floor without a main floor.
    ItemDrawTransform transform = compass.m_GetDrawTransform(&f.context);
    EXPECT_NEAR(transform.m_angle1, std::numbers::pi / 2, 1e-12);
    // The place is 1000 right of the floor's right edge and 500 above its top: 5000 + 1000 and 200
    // - 500. With the first floor as main floor below, it is 4000 + 1000 and 0 - 500.
    EXPECT_EQ(transform.m_offset, CMPoint(6000, -300));

    f.floor->m_isMainFloor = true;
    EXPECT_EQ(compass.m_GetDrawTransform(&f.context).m_offset, CMPoint(5000, -500));

    // A placed compass keeps its place.
    compass.m_absAnchor = CMPoint(10, 10);
    EXPECT_EQ(compass.m_GetDrawTransform(&f.context).m_offset, CMPoint(0, 0));

    // Extents at the edge of the coordinate range give the substitute.
    compass.m_absAnchor = CMPoint();
    // Both sums leave the range, INT32_MAX + 1000 and INT32_MIN - 500.
    f.floor->m_extent = CMRect(0, INT32_MIN, INT32_MAX, 0);
    EXPECT_EQ(compass.m_GetDrawTransform(&f.context).m_offset, CMPoint(100000, 100000));
}

TEST(Compass, WithoutFloorsHasNoOffsetAndDrawsTheSymbol)
{
    RealPlan f;
    f.plan->m_floors.clear();
    // More than a full turn, to show that the angle is brought back by 2 pi, to about 0.717.
    f.plan->m_radNorth = 7.0;
    CRoomItemCompass compass(f.plan.get());
    ItemDrawTransform transform = compass.m_GetDrawTransform(&f.context);
    EXPECT_EQ(transform.m_offset, CMPoint(0, 0));
    EXPECT_NEAR(transform.m_angle1, 7.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_FALSE(compass.m_IsWallItem());

    // The drawing takes its item as a shared pointer, so the local compass above cannot be used
    // for it.
    auto shared = std::make_shared<CRoomItemCompass>(f.plan.get());
    CMetaDraw drawing(nullptr, shared, std::make_unique<ItemDrawTransform>());
    shared->m_CreateMetaDraw(&f.context, drawing, nullptr);
    EXPECT_GT(drawing.m_GetCount(), 0u);
}

TEST(Compass, PlanMakesTheRealCompass)
{
    RealPlan f;
    // The compass is made through the plan's own factory here, not built directly as in the tests
    // above. The cast tells the real class from a plain item.
    f.plan->m_EnsureCompass();
    EXPECT_NE(dynamic_cast<CRoomItemCompass*>(f.plan->m_compass.get()), nullptr);
}
