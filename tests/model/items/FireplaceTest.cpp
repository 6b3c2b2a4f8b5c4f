// The fireplace: hearth and chimney breast outline, drawings, JSON, counts
// and measures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/RoomDescriptionCounts.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "FittingsTestSupport.h"

using fittingstest::Expected;
using fittingstest::RealPlan;
using nlohmann::json;

// Checks the fireplace from its bare geometry up to its saved form. The outline function is tried
// on plain numbers first. The drawing tests then put an item on the first wall and compare its
// records with shapes in the item's own coordinates, where x runs along the wall from the item's
// middle and negative y goes into the wall. The JSON tests hand written objects to fresh items,
// and the last test reads the made values before changing them.
TEST(Fireplace, OutlineFromSurroundWallAndChimney)
{
    // Rectangles are left, top, right, bottom. The breast is twice the wall thickness plus 100
    // deep: 300 for a wall of 100, 700 for one of 300. The flue is the breast moved in by the
    // thickness at both sides and the back, so 1000 and 700 become 700 and 400. A chimney width of
    // 0 therefore gives a flue from 100 to -100, which is compared but not drawn.
    const struct {
        const char* name;
        int32_t surround;
        int32_t thickness;
        bool hearth;
        bool chimney;
        int32_t chimneyWidth;
        // The limit lies just above 250: a surround of 300 is drawn and widened to 500, while 250
        // is not drawn and its rectangle keeps 125 each side.
        bool drawHearth;
        // Needs the flag as well as a width. A width of 400 without the flag still gives the full
        // breast and flue, but this stays false.
        bool drawChimney;
        CMRect hearthRect;
        CMRect breast;
        CMRect flue;
    } cases[] = {
        {"small surround drawn 500 wide", 300, 100, true, false, 0, true, false, {-250, 0, 250, 500},
         {0, -300, 0, 0}, {100, -200, -100, 0}},
        {"250 exactly: no hearth", 250, 100, true, false, 0, false, false, {-125, 0, 125, 500},
         {0, -300, 0, 0}, {100, -200, -100, 0}},
        {"wide surround", 800, 100, true, false, 0, true, false, {-400, 0, 400, 500}, {0, -300, 0, 0},
         {100, -200, -100, 0}},
        {"no hearth flag", 800, 100, false, false, 0, false, false, {0, 0, 0, 500}, {0, -300, 0, 0},
         {100, -200, -100, 0}},
        {"narrow chimney raised", 800, 100, true, true, 400, true, true, {-400, 0, 400, 500}, {-400, -300, 400, 0},
         {-300, -200, 300, 0}},
        {"chimney without the flag", 800, 100, true, false, 400, true, false, {-400, 0, 400, 500},
         {-400, -300, 400, 0}, {-300, -200, 300, 0}},
        {"wide chimney on a thick wall", 0, 300, true, true, 2000, false, true, {0, 0, 0, 500},
         {-1000, -700, 1000, 0}, {-700, -400, 700, 0}},
    };
    for (const auto& c : cases) {
        FireplaceOutline outline;
        CalculateFireplaceOutline(outline, c.surround, c.thickness, c.hearth, c.chimney, c.chimneyWidth);
        EXPECT_EQ(outline.drawHearth, c.drawHearth) << c.name;
        EXPECT_EQ(outline.drawChimney, c.drawChimney) << c.name;
        EXPECT_EQ(outline.hearth, c.hearthRect) << c.name;
        EXPECT_EQ(outline.chimneyBreast, c.breast) << c.name;
        EXPECT_EQ(outline.flue, c.flue) << c.name;
    }
    // Extreme sizes give the coordinate substitute rather than overflow.
    FireplaceOutline outline;
    // The chimney flag is set here, so it is the negative width that keeps the chimney from being
    // drawn.
    CalculateFireplaceOutline(outline, INT32_MAX, INT32_MAX, true, true, INT32_MIN);
    EXPECT_TRUE(outline.drawHearth);
    EXPECT_FALSE(outline.drawChimney);
}

TEST(Fireplace, MainDrawingHearthAndBreast)
{
    RealPlan f;
    // The shapes below hold for a wall 100 thick, so the thickness is set here and asserted before
    // they are built.
    f.plan->m_settings.thicknesses.external = 100;
    auto fireplace = f.Add<CRoomItemFireplace>(1, 1, 2000);
    fireplace->m_size = 300;
    fireplace->m_hasHearth = 1;
    fireplace->m_hasChimney = 1;
    fireplace->m_chimney = 400;
    ASSERT_EQ(fireplace->m_GetWallThickness(&f.context), 100);
    // The item's transform is taken when this is built, so the item must have its final values by
    // now.
    Expected expected(*fireplace, &f.context);
    expected.Pen(0).Lines({{-250, 0}, {-250, 500}, {250, 500}, {250, 0}});
    // This is the flue of the outline, 300 each side and 200 deep, carried on past y = 0 to 100.
    expected.Pen(0x010000, 3).Fill(0x010000).Rect(-300, -200, 300, 100);
    // The breast is one U-shaped polygon: round the outside at 400 and back along the flue at 300,
    // leaving the side towards the room open.
    expected.Pen(0).Fill(0x010101).Polygon(
        {{-400, 0}, {-400, -300}, {400, -300}, {400, 0}, {300, 0}, {300, -200}, {-300, -200}, {-300, 0}});
    EXPECT_EQ(f.Draw(*fireplace), expected.Get());
    // The hearth's plan corners are kept.
    const ItemDrawTransform transform = fireplace->m_GetDrawTransform(&f.context);
    // Corner 2 is the third point of the hearth line. The transform alone gives a place relative
    // to the item, so its position is added.
    EXPECT_EQ(fireplace->m_hearthCorners[2], transform.m_TransformPoint(CMPoint(250, 500)) + fireplace->m_position);
    // The second drawing belongs to subType 0 only.
    EXPECT_TRUE(f.Draw(*fireplace, true).empty());
}

TEST(Fireplace, SecondDrawingHearthAndLargeChimney)
{
    RealPlan f;
    f.plan->m_settings.thicknesses.external = 100;
    auto fireplace = f.Add<CRoomItemFireplace>(1, 0, 2000);
    // A surround of 300 is widened to a hearth of 500 when it stands alone, but gets none beside a
    // chimney of 1200.
    const struct {
        int32_t size;
        int32_t chimney;
        int32_t hearth; // drawn hearth width, 0 for none
    } cases[] = {{300, 0, 500}, {300, 1200, 0}, {800, 1200, 800}, {600, 0, 600}};
    for (const auto& c : cases) {
        fireplace->m_size = c.size;
        fireplace->m_chimney = c.chimney;
        Expected expected(*fireplace, &f.context);
        if (c.hearth > 0) {
            const int32_t e = c.hearth / 2;
            expected.Pen(0).Lines({{-e, 0}, {-e, 500}, {e, 500}, {e, 0}});
        }
        // The numbers belong to a width of 1200: 600 each side, less the wall's 100 for the flue.
        // The breast is 500 deep here, against 300 in the main drawing. Another large width in the
        // table would need its own numbers.
        if (c.chimney >= 1000) {
            expected.Pen(0x010000, 3).Fill(0x010000).Rect(-500, -400, 500, 100);
            expected.Pen(0).Fill(0x010101).Polygon(
                {{-600, 0}, {-600, -500}, {600, -500}, {600, 0}, {500, 0}, {500, -400}, {-500, -400}, {-500, 0}});
        }
        EXPECT_EQ(f.Draw(*fireplace, true), expected.Get()) << c.size << " " << c.chimney;
    }
}

TEST(Fireplace, JsonHearthChimneyAndType)
{
    RealPlan f;
    auto fireplace = f.Add<CRoomItemFireplace>(1, 0);
    fireplace->m_size = 900;
    fireplace->m_chimney = 1200;
    fireplace->m_hasHearth = 1;
    fireplace->m_hasOpenFireplace = 1;
    fireplace->m_fireplaceType = 4;
    json written = fireplace->m_WriteJson();
    // The whole object is compared, so an added key fails here. The width is not in it and is read
    // from the common keys.
    EXPECT_EQ(written.at("roomItemFireplace"),
              json::parse(R"({"chimney":1200,"fireplaceType":4,"hasHearth":1,"hasOpenFireplace":1})"));

    auto read = f.Add<CRoomItemFireplace>(1, 0);
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_size, 900);
    // No key holds this flag: a chimney of 1200 sets it on reading, and one of 0 leaves it 0
    // below.
    EXPECT_EQ(read->m_hasChimney, 1);
    EXPECT_EQ(read->m_fireplaceType, 4);

    // Without a hearth the surround has no width; without a type the
    // fireplace is of type 1, and is counted so.
    written["roomItemFireplace"]["hasHearth"] = 0;
    written["roomItemFireplace"]["chimney"] = 0;
    written["roomItemFireplace"].erase("fireplaceType");
    auto plain = f.Add<CRoomItemFireplace>(1, 0);
    plain->m_ReadJson(nullptr, written);
    EXPECT_EQ(plain->m_size, 0);
    EXPECT_EQ(plain->m_hasChimney, 0);
    EXPECT_EQ(plain->m_fireplaceType, 1);
    RoomDescriptionCounts counts;
    plain->m_AddToRoomCounts(counts);
    EXPECT_EQ(counts.m_fireplacesByType, (std::map<int32_t, int32_t>{{1, 1}}));
    // Type 0 adds no entry at all, not an entry under 0. Fresh counts are used because the earlier
    // ones already hold type 1.
    plain->m_fireplaceType = 0;
    RoomDescriptionCounts none;
    plain->m_AddToRoomCounts(none);
    EXPECT_TRUE(none.m_fireplacesByType.empty());
}

// A fireplace reads back as it was written: one without a hearth keeps its
// width (a chimney breast alone as made, or one read without its own object,
// which keeps the made values), one with a hearth keeps both.
TEST(Fireplace, WrittenFireplaceReadsBackTheSame)
{
    struct Case {
        const char* name;
        int32_t hasHearth;
        int32_t size;
        bool dropObject;
    };
    const Case cases[] = {
        {"chimney breast alone as made", 0, 200, false},
        {"read without its own object", 0, 800, true},
        {"with a hearth", 1, 900, false},
        {"without a hearth or width", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealPlan f;
        auto made = f.Add<CRoomItemFireplace>(1, 0);
        made->m_hasHearth = c.hasHearth;
        made->m_size = c.size;
        made->m_chimney = 700;
        json stored = made->m_WriteJson();
        // The chimney of 700 goes with the object, so only the width and the hearth are compared
        // with the case.
        if (c.dropObject)
            stored.erase("roomItemFireplace");
        auto first = f.Add<CRoomItemFireplace>(1, 0);
        first->m_ReadJson(nullptr, stored);
        EXPECT_EQ(first->m_size, c.size);
        EXPECT_EQ(first->m_hasHearth, c.hasHearth);
        const json written = first->m_WriteJson();
        auto second = f.Add<CRoomItemFireplace>(1, 0);
        second->m_ReadJson(nullptr, written);
        EXPECT_EQ(second->m_size, c.size);
        EXPECT_EQ(second->m_hasHearth, c.hasHearth);
        // Compared with the first item's writing, since the stored JSON may have lost its object.
        EXPECT_EQ(second->m_WriteJson(), written);
    }
}

TEST(Fireplace, FeaturesMeasuresAndCounting)
{
    RealPlan f;
    auto fireplace = f.Add<CRoomItemFireplace>(1, 0, 2000);
    EXPECT_EQ(fireplace->m_size, 200);
    EXPECT_EQ(fireplace->m_depth, 500);
    EXPECT_EQ(fireplace->m_HasFeature("OpenFireplace"), 0);
    fireplace->m_hasOpenFireplace = 1;
    EXPECT_EQ(fireplace->m_HasFeature("OpenFireplace"), 1);
    // Feature names are matched with their exact case.
    EXPECT_EQ(fireplace->m_HasFeature("openfireplace"), 0);
    EXPECT_EQ(fireplace->m_HasFeature("TRV"), 0);
    EXPECT_TRUE(fireplace->m_IsHeatSource());
    EXPECT_TRUE(fireplace->m_IsShownOnEpcPlan());

    // A chimney of 1200 opens the wall and is measured over its own width.
    fireplace->m_size = 400;
    fireplace->m_chimney = 1200;
    EXPECT_TRUE(fireplace->m_IsWallOpening());
    // Half of 1200 each side of the item's place at 2000. Below, at 999, the surround's 400 counts
    // instead and gives 1800 and 2200.
    EXPECT_EQ(fireplace->m_GetOwnMeasureLeft(), 1400);
    EXPECT_EQ(fireplace->m_GetOwnMeasureRight(), 2600);
    EXPECT_EQ(fireplace->m_GetCountFlag(false), 0);
    EXPECT_EQ(fireplace->m_GetCountFlag(true), 1);
    fireplace->m_chimney = 999;
    EXPECT_FALSE(fireplace->m_IsWallOpening());
    EXPECT_EQ(fireplace->m_GetOwnMeasureLeft(), 1800);
    EXPECT_EQ(fireplace->m_GetOwnMeasureRight(), 2200);
    EXPECT_EQ(fireplace->m_GetCountFlag(false), 1);

    fireplace->m_contentsMarked = "open fire";
    std::string text;
    fireplace->m_AddToDescriptionText(text);
    EXPECT_EQ(text, "open fire");
}
