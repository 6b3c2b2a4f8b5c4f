/*
 * Draws symbols into a display list and checks what they record, as text from Describe or as the
 * typed records themselves. DrawSymbol is the common path: it makes an item and a list, creates
 * the symbol by name, lets it draw, and returns all three results in a Drawn. Drawing can also
 * change the item, since symbols write adjusted sizes back into it, so many tests read the item
 * after the draw. The last stage, replaying a list onto a surface, is run for the built-in names
 * at ordinary and extreme sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/ItemDrawTransform.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "drawing/symbols/Symbols.h"
#include "tests/support/DisplayListText.h"
#include "tests/support/FakeDrawItem.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace tarvex_test;
using Tarvex::symbols::CreateSymbol;

namespace {

// Default-constructed, so it leaves points where the symbol put them and the expected coordinates
// can be read as the symbol's own.
const ItemDrawTransform kIdentity;
// 0xFFFFFF in decimal, written the way Describe prints a colour, so it can be joined into expected
// records.
const std::string kWhite = "16777215";

// Keeps the item and the list alive next to the text, because tests go on to read adjusted sizes
// from the one and typed records from the other.
struct Drawn {
    std::shared_ptr<FakeDrawItem> item;
    std::unique_ptr<CMetaDraw> list;
    std::vector<std::string> records;
};

// An unknown name is reported as a failure but does not stop the test, since a function that
// returns a value cannot use ASSERT. The caller then gets a list in which no symbol has drawn. The
// text is made after Draw, so it holds the finished list.
Drawn DrawSymbol(const std::string& name, int32_t width, int32_t depth, int32_t special = 0)
{
    Drawn drawn;
    drawn.item = MakeItem(width, depth, special);
    drawn.list = MakeList(drawn.item);
    auto symbol = CreateSymbol(name);
    EXPECT_NE(symbol, nullptr) << name;
    if (symbol)
        symbol->Draw(*drawn.item, *drawn.list, kIdentity);
    drawn.records = Describe(*drawn.list);
    return drawn;
}

// Compares whole records, so a record that merely contains the text does not count.
bool Contains(const std::vector<std::string>& records, const std::string& record)
{
    return std::find(records.begin(), records.end(), record) != records.end();
}

int CountPrefix(const std::vector<std::string>& records, const std::string& prefix)
{
    int n = 0;
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    for (const auto& r : records)
        n += r.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(CompassSymbol, RecordsInFullForWidth700)
{
    const Drawn d = DrawSymbol("compass", 700, 0);
    // The order matters because later records paint over earlier ones. Each of the four points is
    // drawn as a black half and then its white mirror half. The black circle of radius 400 is
    // followed at the end by a white one of radius 374, which leaves a ring 26 wide and covers the
    // middle of the star. The ten-point polygon is the letter N above the north tip at -933; its
    // two string pieces have no comma between them and form one record.
    const std::vector<std::string> expected = {
        "pen 0",
        "fill off " + kWhite,
        "fill 0",
        "polygon (0,-933) (200,0) (0,0)",
        "polygon (0,933) (-200,0) (0,0)",
        "polygon (933,0) (0,-200) (0,0)",
        "polygon (-933,0) (0,200) (0,0)",
        "fill off " + kWhite,
        "fill " + kWhite,
        "polygon (0,-933) (-200,0) (0,0)",
        "polygon (0,933) (200,0) (0,0)",
        "polygon (933,0) (0,200) (0,0)",
        "polygon (-933,0) (0,-200) (0,0)",
        "fill 0",
        "circle (-400,-400,400,400)",
        "line (0,0)-(0,-933)",
        "line (0,-933)-(-200,0)",
        "line (0,-933)-(200,0)",
        "line (0,0)-(0,933)",
        "line (0,933)-(200,0)",
        "line (0,933)-(-200,0)",
        "line (0,0)-(933,0)",
        "line (933,0)-(0,200)",
        "line (933,0)-(0,-200)",
        "line (0,0)-(-933,0)",
        "line (-933,0)-(0,-200)",
        "line (-933,0)-(0,200)",
        "polygon (-100,-1050) (-100,-1225) (-62,-1225) (62,-1092) (62,-1225) (100,-1225) (100,-1050) (62,-1050) "
        "(-62,-1176) (-62,-1050)",
        "fill " + kWhite,
        "circle (-374,-374,374,374)",
    };
    EXPECT_EQ(d.records, expected);
    // The triangles reserve room for three points.
    EXPECT_EQ(static_cast<const CMetaItemStartPolygon*>(d.list->m_GetAt(3))->m_reserved, 3);
}

TEST(CompassSymbol, WidthZeroPutsEveryPointAtTheOrigin)
{
    // All coordinates scale with the width, so nothing may keep a fixed offset. The bounds can be
    // asked for without a measurer because the compass draws its N as a polygon and records no
    // text.
    const Drawn d = DrawSymbol("compass", 0, 0);
    for (const auto& record : d.list->m_GetItems())
        EXPECT_EQ(record->m_GetBounds(nullptr), CMRect()) << record->m_GetKind();
}

TEST(SymbolDraw, LettersAndLabelledCirclesUseSymbolTexts)
{
    const Drawn c = DrawSymbol("c", 1000, 1000);
    EXPECT_EQ(c.records, (std::vector<std::string>{"pen 0", "fill 0", "text \"C\" at (0,230) h 300"}));
    // Index 2 is the text, after the pen and the fill. The static_cast does not check the type, so
    // this index must change if the symbol records something earlier.
    const auto* text = static_cast<const CMetaItemText*>(c.list->m_GetAt(2));
    EXPECT_EQ(text->m_bold, 1);
    EXPECT_EQ(text->m_italic, 0);
    EXPECT_EQ(text->m_colour, 0);
    EXPECT_EQ(text->m_placement, 6);
    EXPECT_EQ(text->m_styleValue, 32);

    const Drawn cod = DrawSymbol("cod_detector", 0, 0);
    EXPECT_EQ(cod.records,
              (std::vector<std::string>{"pen 0", "fill " + kWhite, "circle (-150,0,150,300)",
                                        "text \"CO/D\" at (7,160) h 100"}));
    const Drawn w = DrawSymbol("w", 0, 0);
    // The repeated fill is part of the expected list: records that change nothing are kept, not
    // merged.
    EXPECT_EQ(w.records, (std::vector<std::string>{"pen 0", "fill 0", "fill 0", "text \"W\" at (0,230) h 300"}));
    const Drawn arrow = DrawSymbol("arrow_in", 0, 0);
    EXPECT_EQ(arrow.records,
              (std::vector<std::string>{"pen 0", "fill 0", "polygon (-100,-350) (0,-150) (100,-350)",
                                        "line (0,-350)-(0,-450)", "fill 0", "text \"IN\" at (0,-550) h 200"}));
}

TEST(SymbolDraw, FrontBasinDrawsTapsOnlyWhenSpecial)
{
    // The taps add 8 records, 14 + 8 = 22. The small basin stays at 14 for special 2, which shows
    // that a nonzero number alone does not bring them.
    EXPECT_EQ(DrawSymbol("basin", 500, 350, 0).list->m_GetCount(), 14u);
    EXPECT_EQ(DrawSymbol("basin", 500, 350, 1).list->m_GetCount(), 22u);
    EXPECT_EQ(DrawSymbol("basin_small", 500, 350, 2).list->m_GetCount(), 14u);
    const Drawn d = DrawSymbol("basin", 500, 350, 0);
    EXPECT_EQ(d.records[2], "arc (-250,126)->(250,126) about (0,126) dir 1");
    EXPECT_EQ(d.records[6], "rect (-250,3,250,128)");
}

TEST(SymbolDraw, CornerBasinTakesItsDefaultSize)
{
    // Both entered sizes give way to 470. The arc is then a quarter circle of radius 470 about the
    // corner at (-235,0), where 235 is half the width, as x runs from the middle of the item.
    const Drawn d = DrawSymbol("basin_corner", 900, 200);
    EXPECT_EQ(d.item->width, 470);
    EXPECT_EQ(d.item->depth, 470);
    EXPECT_EQ(d.records[2], "arc (235,0)->(-235,470) about (-235,0) dir 0");
}

struct MarkerCase {
    const char* name;
    int32_t expectedDepth;
};

class EnergyMarkerTest : public ::testing::TestWithParam<MarkerCase> { };

// The entered 300 by 200 is below the default width, so the width and the minimum width both
// become 500. The depth depends on the marker, and both the box and its label must follow the
// adjusted value: a depth of 200 puts the text at y 100, a depth of 500 at y 250.
TEST_P(EnergyMarkerTest, RaisesTheItemToTheDefaults)
{
    const MarkerCase& c = GetParam();
    const Drawn d = DrawSymbol(c.name, 300, 200);
    EXPECT_EQ(d.item->width, 500);
    EXPECT_EQ(d.item->minWidth, 500);
    EXPECT_EQ(d.item->depth, c.expectedDepth);
    EXPECT_EQ(d.records[2], "rect (-250,0,250," + std::to_string(c.expectedDepth) + ")");
    EXPECT_EQ(d.records[3].find("at (0," + std::to_string(c.expectedDepth / 2) + ")") != std::string::npos, true)
        << d.records[3];
}

// The boiler, the ashp and the watercyl marker keep the entered depth of 200; the other four raise
// it to 500.
INSTANTIATE_TEST_SUITE_P(Markers, EnergyMarkerTest,
                         ::testing::Values(MarkerCase{"energy_boiler", 200}, MarkerCase{"energy_ashp", 200},
                                           MarkerCase{"energy_cu", 500}, MarkerCase{"energy_elecmeter", 500},
                                           MarkerCase{"energy_hatch", 500}, MarkerCase{"energy_stopcock", 500},
                                           MarkerCase{"energy_watercyl", 200}));

struct SizeRuleCase {
    const char* name;
    int32_t width, depth;
    int32_t expectedWidth, expectedDepth;
};

class SizeRuleTest : public ::testing::TestWithParam<SizeRuleCase> { };

// Reads the size back from the item after the draw, because that is where the symbol leaves the
// result for others to use.
TEST_P(SizeRuleTest, WritesTheAdjustedSizeIntoTheItem)
{
    const SizeRuleCase& c = GetParam();
    const Drawn d = DrawSymbol(c.name, c.width, c.depth);
    EXPECT_EQ(d.item->width, c.expectedWidth) << c.name;
    EXPECT_EQ(d.item->depth, c.expectedDepth) << c.name;
}

// Most rows sit just outside a limit, and the limits differ in kind. The double-ended bath clamps
// its depth to 300 and 2700, but the P-shaped bath turns a depth of 500 into 900 while it accepts
// 600. The shower's depth also depends on its width: an entered depth of 100 becomes 200 for the
// narrow one and 700 at a width of 800. Corner symbols copy the width into the depth, whereas the
// circle keeps the entered depth of 10 although it is drawn round.
INSTANTIATE_TEST_SUITE_P(
    Rules, SizeRuleTest,
    ::testing::Values(
        SizeRuleCase{"bath_doubleend", 1700, 200, 1700, 300}, SizeRuleCase{"bath_doubleend", 1700, 3000, 1700, 2700},
        SizeRuleCase{"bath_horizontal", 400, 1000, 500, 500}, SizeRuleCase{"bath_p_shape", 1700, 500, 1700, 900},
        SizeRuleCase{"bath_p_shape", 1700, 600, 1700, 600}, SizeRuleCase{"bath_p_shape", 1700, 3000, 1700, 2700},
        SizeRuleCase{"bath_round", 1700, 100, 1700, 300}, SizeRuleCase{"ellipse_black", 12000, 20, 9000, 50},
        SizeRuleCase{"ellipse_white", 600, 12000, 600, 9000}, SizeRuleCase{"shape_black", 10, 10, 50, 50},
        SizeRuleCase{"shape_white", 10, 10, 50, 50}, SizeRuleCase{"shape_transparent", 10, 10, 10, 50},
        SizeRuleCase{"triangle_white", 12000, 20000, 9000, 9000}, SizeRuleCase{"shower", 300, 900, 300, 600},
        SizeRuleCase{"shower", 100, 100, 200, 200}, SizeRuleCase{"shower", 800, 100, 800, 700},
        SizeRuleCase{"sink", 600, 900, 700, 500}, SizeRuleCase{"sink_drain", 700, 300, 800, 500},
        SizeRuleCase{"sink_dbl_drain", 1000, 300, 1300, 500}, SizeRuleCase{"sink_dbl_end_drain", 1000, 700, 1100, 700},
        SizeRuleCase{"fire_exit", 100, 100, 550, 550}, SizeRuleCase{"corner_bath", 1400, 10, 1400, 1400},
        SizeRuleCase{"corner_shower", 900, 10, 900, 900}, SizeRuleCase{"circle", 800, 10, 800, 10}));

TEST(SymbolDraw, PlainShapesRecordTheEnteredDepth)
{
    const Drawn black = DrawSymbol("shape_black", 10, 10);
    // The item's depth is raised to 50 for drawing, but measureDepth keeps the 10 that was
    // entered.
    EXPECT_EQ(black.item->measureDepth, 10);
    EXPECT_EQ(black.records,
              (std::vector<std::string>{"pen 0", "fill 65793", "polygon (-25,0) (25,0) (25,50) (-25,50)"}));
    const Drawn transparent = DrawSymbol("shape_transparent", 10, 10);
    // Unlike the black shape, the transparent one has no least width of 50, so its rectangle stays
    // 10 wide while the depth is still raised.
    EXPECT_EQ(transparent.records, (std::vector<std::string>{"pen 0", "fill off " + kWhite, "rect (-5,0,5,50)"}));
    const Drawn dashed = DrawSymbol("shape_white_dashed", 1000, 1000);
    EXPECT_EQ(dashed.records[0], "pen 0 style 1");
    const Drawn wide = DrawSymbol("shape_white", 12000, 1000);
    // The width is cut from 12000 to 9000 before it is halved, hence 4500 to each side.
    EXPECT_EQ(wide.records[2], "rect (-4500,0,4500,1000)");
    const Drawn triangle = DrawSymbol("triangle_black", 1000, 600);
    EXPECT_EQ(triangle.records[2], "polygon (-500,0) (500,0) (-500,600)");
}

TEST(SymbolDraw, EllipseBlackFillsNearBlack)
{
    const Drawn d = DrawSymbol("ellipse_black", 12000, 20);
    // 65793 is 0x010101, one step above black in each channel, so it must not be replaced by the
    // fill 0 used elsewhere. The size is clamped from 12000 by 20 to 9000 by 50 before drawing.
    EXPECT_EQ(d.records, (std::vector<std::string>{"pen 0", "fill 65793", "ellipse (-4500,0,4500,50)"}));
}

TEST(SymbolDraw, CircleDiameterIsTheWidth)
{
    const Drawn d = DrawSymbol("circle", 800, 10);
    // The depth of 10 has no effect here: the circle starts at y 0 and extends 800, the same as
    // its width.
    EXPECT_EQ(d.records[2], "circle (-400,0,400,800)");
}

TEST(SymbolDraw, SquareBasinIgnoresTheItemSize)
{
    // Two very different items must give identical lists, and the outline is 500 by 370 for both.
    const Drawn small = DrawSymbol("basin_sqr", 100, 100, 1);
    const Drawn large = DrawSymbol("basin_sqr", 3000, 2000, 1);
    EXPECT_EQ(small.records, large.records);
    EXPECT_EQ(small.records[2], "rect (-250,0,250,370)");
    EXPECT_EQ(small.records[3], "rect (-200,90,200,320)");
}

TEST(SymbolDraw, BathTapsFollowTheSpecialNumberWhereTheyShould)
{
    // Horizontal and P-shaped baths always draw their taps.
    EXPECT_EQ(DrawSymbol("bath_horizontal", 1700, 700, 0).list->m_GetCount(),
              DrawSymbol("bath_horizontal", 1700, 700, 1).list->m_GetCount());
    EXPECT_EQ(DrawSymbol("bath_p_shape", 1700, 900, 0).list->m_GetCount(),
              DrawSymbol("bath_p_shape", 1700, 900, 1).list->m_GetCount());
    // The others only for special 1: two taps, the plug, a fill, two heads.
    EXPECT_EQ(DrawSymbol("bath_doubleend", 1700, 700, 1).list->m_GetCount(),
              DrawSymbol("bath_doubleend", 1700, 700, 0).list->m_GetCount() + 6);
    EXPECT_EQ(DrawSymbol("bath_round", 1700, 700, 1).list->m_GetCount(),
              DrawSymbol("bath_round", 1700, 700, 0).list->m_GetCount() + 6);
}

// Columns run from -214 to 218 in steps of 36, and 432 / 36 = 12 gaps make 13 columns.
TEST(SymbolDraw, ColumnRadiatorDrawsColumnsEvery36)
{
    const Drawn d = DrawSymbol("radiator_column", 500, 100);
    std::vector<std::string> columns;
    // Picks lines that start at y 37 and end at y 145. The brackets end at y 37, so their text has
    // no "-(" after that number and they are left out.
    for (const auto& r : d.records)
        if (r.find(",37)-(") != std::string::npos && r.find(",145)") != std::string::npos)
            columns.push_back(r);
    ASSERT_EQ(columns.size(), 13u);
    EXPECT_EQ(columns.front(), "line (-214,37)-(-214,145)");
    EXPECT_EQ(columns.back(), "line (218,37)-(218,145)");
    EXPECT_TRUE(Contains(d.records, "line (-200,0)-(-200,37)"));
    EXPECT_TRUE(Contains(d.records, "line (200,0)-(200,37)"));

    const Drawn narrow = DrawSymbol("radiator_column", 300, 100, 1);
    // The body stays 500 wide even for an item of 300, but the valve starts at 300 / 2 = 150 and
    // therefore lies over the body.
    EXPECT_TRUE(Contains(narrow.records, "rect (-250,37,250,145)"));
    EXPECT_TRUE(Contains(narrow.records, "circle (150,0,274,124)")); // the valve at the item's own end
}

TEST(SymbolDraw, OilFilledRadiatorBracketsAndBands)
{
    const Drawn d = DrawSymbol("radiator_oilwater_filled", 500, 50);
    EXPECT_EQ(d.records[0], "line (-192,0)-(-192,28)"); // before any pen
    // The three bands share the same y range, 64 to 100, and differ only in their half widths of
    // 192, 125 and 51.
    EXPECT_TRUE(Contains(d.records, "rect (-192,64,192,100)"));
    EXPECT_TRUE(Contains(d.records, "rect (-125,64,125,100)"));
    EXPECT_TRUE(Contains(d.records, "rect (-51,64,51,100)"));
    // The right bracket is recorded twice, and the count of two is part of what is expected.
    EXPECT_EQ(CountPrefix(d.records, "line (192,0)-(192,28)"), 2);
}

TEST(SymbolDraw, TowelRail)
{
    const Drawn d = DrawSymbol("heated_towelrail", 500, 50, 1);
    // The fill comes before the pen here, the reverse of most symbols. The end circles meet the
    // bar at x -175 and 175 and share its middle, y 65. The last two circles have the same middle
    // in x, 312, but not in y: 62 for the large one and 65 for the small one.
    EXPECT_EQ(
        d.records,
        (std::vector<std::string>{"fill " + kWhite, "pen 0", "line (-125,0)-(-125,30)", "line (125,0)-(125,30)",
                                  "rect (-175,30,175,100)", "circle (-249,28,-175,102)", "circle (175,28,249,102)",
                                  "fill " + kWhite, "circle (250,0,374,124)", "circle (278,31,346,99)"}));
}

TEST(SymbolDraw, SinkDrainBowlAndSlot)
{
    // This size needs no adjustment, so x runs from -400 to 400. The bowl lies to the right of the
    // slot, and its sides are centred on y 250, half the depth.
    const Drawn d = DrawSymbol("sink_drain", 800, 500);
    EXPECT_TRUE(Contains(d.records, "line (-20,165)-(-20,335)"));   // the bowl's left side
    EXPECT_TRUE(Contains(d.records, "line (320,165)-(320,335)"));   // its right side
    EXPECT_TRUE(Contains(d.records, "line (-170,140)-(-170,365)")); // the slot
    EXPECT_TRUE(Contains(d.records, "line (-50,140)-(-50,365)"));
}

// The white line covers the join between the two halves at x 0. It has to be recorded last, or a
// later black line could show the seam again.
TEST(SymbolDraw, DoubleSinksHideTheirSeamLast)
{
    for (const char* name : {"sink_dbl_drain", "sink_dbl_end_drain"}) {
        for (int special : {0, 1}) {
            const Drawn d = DrawSymbol(name, 1300, 500, special);
            // Stops the test before size() - 2 is used, as that would wrap around for a list with
            // fewer than two records.
            ASSERT_GE(d.records.size(), 2u);
            EXPECT_EQ(d.records[d.records.size() - 2], "pen " + kWhite) << name;
            EXPECT_EQ(d.records.back(), "line (0,0)-(0,500)") << name;
        }
    }
}

TEST(SymbolDraw, FixedPicturesIgnoreSizeAndSpecial)
{
    for (const char* name :
         {"hob_aga", "hob_agafiveoven", "sink_butler", "sink_butler_double", "hob_fourring", "toilet", "temp"}) {
        // Size and special number change together, so a failure here does not tell which of them
        // had an effect.
        EXPECT_EQ(DrawSymbol(name, 100, 100, 0).records, DrawSymbol(name, 4000, 3000, 1).records) << name;
    }
}

// Looks only at ellipses and requires each to lie wholly in the left band, -251 to -168, or the
// right one, 179 to 263. The final count is needed because the checks inside the loop would also
// pass if no grip were drawn.
TEST(SymbolDraw, RangeCookerGripsStayWithinTheirBounds)
{
    const Drawn d = DrawSymbol("hob_aga", 0, 0);
    int grips = 0;
    for (const auto& record : d.list->m_GetItems()) {
        if (record->m_GetKind() != MetaKindEllipse)
            continue;
        const CMRect r = static_cast<const CMetaItemEllipse&>(*record).m_rect;
        EXPECT_EQ(r.m_Width(), 6);
        EXPECT_EQ(r.m_Height(), 16);
        const bool left = r.m_left >= -251 && r.m_right <= -168;
        const bool right = r.m_left >= 179 && r.m_right <= 263;
        EXPECT_TRUE(left || right) << R(r);
        ++grips;
    }
    EXPECT_EQ(grips, 46);
}

TEST(SymbolDraw, ButlerSinkFillersHaveNoOutline)
{
    const Drawn d = DrawSymbol("sink_butler", 0, 0);
    // The pen must go back to 0 after the filler, otherwise the lines that follow would keep the
    // white pen and its style. The filler is a box with its corners cut by 30, as between
    // (333,470) and (303,500), and its 665 by 500 matches the symbol's default size.
    EXPECT_EQ(d.records[2], "pen " + kWhite + " style 3");
    EXPECT_EQ(d.records[3], "polygon (333,470) (303,500) (-302,500) (-332,470) (-332,30) (-302,0) (303,0) (333,30)");
    EXPECT_EQ(d.records[4], "pen 0");
}

TEST(SymbolDraw, SofaSeatIsAFlaggedPolygon)
{
    const Drawn d = DrawSymbol("temp", 0, 0);
    EXPECT_EQ(static_cast<const CMetaItemStartPolygon*>(d.list->m_GetAt(2))->m_reserved, 9);
    const CMetaItemStartPolygon* seat = nullptr;
    // The loop does not stop at the first match, so it ends with the last polygon in the list,
    // which is the seat. The pointer belongs to the list and is valid only as long as d is.
    for (const auto& record : d.list->m_GetItems())
        if (record->m_IsPolygonStart())
            seat = static_cast<const CMetaItemStartPolygon*>(record.get());
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->m_flags, (std::vector<bool>{false, true, false, true, false, false}));
}

// Every symbol, at several sizes and with and without its special number,
// draws a list that replays onto a surface without error and draws
// something, in plan units and mapped to the screen.
class EverySymbolTest : public ::testing::TestWithParam<std::string_view> { };

// Seven sizes, two special numbers and two modes make 28 replays for each name. The order is
// fixed: draw, calculate the bounds, prepare for the mapping, then replay.
TEST_P(EverySymbolTest, DrawsAndReplays)
{
    const std::string name(GetParam());
    if (name == "boiler")
        GTEST_SKIP() << "the list entry without a symbol";
    // Sizes from a plan file may be anything, negative and extreme included.
    const int32_t sizes[][2]
        = {{0, 0}, {500, 500}, {1, 7000}, {3000, 2000}, {-800, -300}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
    for (const auto& size : sizes) {
        for (int special : {0, 1}) {
            Drawn d = DrawSymbol(name, size[0], size[1], special);
            ASSERT_GT(d.list->m_GetCount(), 0u) << name;
            FixedWidthMeasurer measurer;
            d.list->m_CalculateBounds(&measurer);
            // Both modes use the same list, so it is prepared again before each replay, and the
            // polygon state left by the first replay must be clear before the second begins.
            for (bool inPlan : {true, false}) {
                RecordingDrawing surface;
                surface.m_mapping.m_scale = 20000;
                Tarvex::PrepareMetaDrawForReplay(*d.list, &measurer, surface.m_mapping, special == 1, false);
                Tarvex::MetaReplayOptions options;
                options.inPlan = inPlan;
                Tarvex::ReplayMetaDraw(surface, *d.list, options);
                EXPECT_FALSE(surface.calls.empty()) << name;
                EXPECT_EQ(d.list->m_replayPolygon, nullptr) << name; // every polygon closed
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EverySymbolTest, ::testing::ValuesIn(BuiltInSymbolNames()),
                         [](const ::testing::TestParamInfo<std::string_view>& caseInfo) {
                             // The name becomes part of the test name, so it must be unique and
                             // made of letters, digits and underscores. ValuesIn copies the views
                             // but not their characters, which therefore have to live until the
                             // tests have run.
                             return std::string(caseInfo.param);
                         });

TEST(SymbolDraw, FrontBasinRecordsInFullWithTaps)
{
    const Drawn d = DrawSymbol("basin", 500, 350, 1);
    // The first 14 records are the basin without taps. The white rectangle with a white pen paints
    // over the strip between the wall and the arc ends at y 126, and the black lines then draw the
    // back and the sides down to 132, a little past that strip. The taps follow, with each head
    // centred on the end of its tap at y 25.
    const std::vector<std::string> expected = {
        "pen 0",
        "fill " + kWhite,
        "arc (-250,126)->(250,126) about (0,126) dir 1",
        "arc (-180,30)->(180,30) about (0,130) dir 1",
        "fill " + kWhite,
        "pen " + kWhite,
        "rect (-250,3,250,128)",
        "pen 0",
        "line (-250,0)-(250,0)",
        "line (-250,0)-(-250,132)",
        "line (250,0)-(250,132)",
        "line (-205,80)-(205,80)",
        "line (205,80)-(205,130)",
        "line (-205,80)-(-205,130)",
        "pen 0",
        "circle (-15,200,15,230)",
        "fill " + kWhite,
        "rect (-80,25,-50,130)",
        "rect (50,25,80,130)",
        "fill 0",
        "circle (-80,10,-50,40)",
        "circle (50,10,80,40)",
    };
    EXPECT_EQ(d.records, expected);
}

TEST(SymbolDraw, HorizontalBathRecordsInFull)
{
    // 400 wide and 1000 deep becomes 500 by 500; the taps are always drawn.
    const Drawn d = DrawSymbol("bath_horizontal", 400, 1000, 0);
    // At the adjusted size the right end is a half circle of radius 200 about (0,250), and three
    // lines close the shape on the left at x -167. The heads are recorded after the taps so that
    // they lie on top, centred on the tap ends at x -197.
    const std::vector<std::string> expected = {
        "pen 0",
        "fill " + kWhite,
        "rect (-250,0,250,500)",
        "arc (0,50)->(0,450) about (0,250) dir 0",
        "line (0,50)-(-167,50)",
        "line (-167,50)-(-167,450)",
        "line (-167,450)-(0,450)",
        "rect (-197,190,-92,220)",
        "rect (-197,280,-92,310)",
        "circle (8,230,48,270)",
        "fill 0",
        "circle (-212,190,-182,220)",
        "circle (-212,280,-182,310)",
    };
    EXPECT_EQ(d.records, expected);
    EXPECT_EQ(d.item->minWidth, 500);
}

TEST(SymbolDraw, SymbolsMapTheirPointsThroughTheTransform)
{
    // The same symbol drawn for an item turned by a quarter turn.
    ItemDrawTransform turned;
    turned.m_angle1 = 1.5707963267948966;
    auto item = MakeItem(1000, 1000);
    auto list = MakeList(item);
    CreateSymbol("shape_white")->Draw(*item, *list, turned);
    const auto* rect = static_cast<const CMetaItemRect*>(list->m_GetAt(2));
    // The expected corners come from the same transform, so this alone would also pass if the
    // transform did nothing. The next check rules that out by requiring the bounds to differ from
    // the unturned rectangle.
    EXPECT_EQ(rect->m_quad, turned.m_TransformRect(CMRect(-500, 0, 500, 1000)));
    EXPECT_NE(rect->m_quad.m_GetBoundingRect(), CMRect(-500, 0, 500, 1000));
}
