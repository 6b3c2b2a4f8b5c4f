/*
 * Builds display lists record by record, replays them onto a recording surface and compares the
 * text of the calls that arrive. Most tests use the fixture's Replay, which prepares the list and
 * then replays it, because the marks, text widths and pen state that the replay reads are set
 * during preparation. A smaller group resolves colour codes directly, without a surface. Colours
 * appear in the recorded text as decimal numbers with red in the low byte, so 255 is red, 16777215
 * is white and 1193046 is 0x123456.
 */
#include <gtest/gtest.h>

#include "core/Angles.h"
#include "core/ItemDrawTransform.h"
#include "drawing/MetaColour.h"
#include "drawing/MetaDrawReplay.h"
#include "tests/support/FakeDrawItem.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace tarvex_test;

namespace {

const ItemDrawTransform kIdentity;

// Holds one list and the item that owns it. The test keeps a shared pointer to the item, so it can
// move it or take it out of its room after the records are added, and the next Replay works with
// the changed values.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item = MakeItem(1000, 1000);
        list = MakeList(item);
        surface.m_mapping.m_scale = 100000; // one pixel per plan unit
    }

    // Prepares and then replays the fixture's own list. With inPlan true the recorded coordinates
    // stay in plan units; with false they go through the mapping of the surface.
    void Replay(bool every = false, bool inPlan = true)
    {
        // Preparing on each call lets a test change the scale or the selected flag between adding
        // records and replaying. A test that sets selected must do so before calling Replay.
        Tarvex::PrepareMetaDrawForReplay(*list, &measurer, surface.m_mapping, selected, false);
        Tarvex::MetaReplayOptions options;
        options.drawEveryRecord = every;
        options.inPlan = inPlan;
        // Text or lines with colour code 0x010101 come out in this colour, so a test can tell it
        // from the fixed colours.
        options.givenColour = 0x123456;
        Tarvex::ReplayMetaDraw(surface, *list, options);
    }

    std::shared_ptr<FakeDrawItem> item;
    std::unique_ptr<CMetaDraw> list;
    RecordingDrawing surface;
    FixedWidthMeasurer measurer;
    bool selected = false;
};

} // namespace

TEST_F(ReplayTest, EmptyListDrawsNothing)
{
    Replay();
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(ReplayTest, PrepareSetsStateNoRecordCarries)
{
    list->m_AddText(kIdentity, CMPoint(0, 0), "ABCD", 300, true, false, 0, 6, 32);
    surface.m_mapping.m_scale = 50000; // half size: measured at 150 px, 60 px wide = 120 plan units
    Tarvex::PrepareMetaDrawForReplay(*list, &measurer, surface.m_mapping, true, true);
    EXPECT_EQ(list->m_penWidth, -1);
    EXPECT_EQ(list->m_penColour, 0x030201);
    EXPECT_EQ(list->m_fillColour, 0x030201);
    EXPECT_EQ(list->m_penStyle, 4);
    EXPECT_EQ(list->m_fillFlag, 8);
    EXPECT_EQ(list->m_selected, 1);
    EXPECT_EQ(list->m_secondMark, 1);
    EXPECT_EQ(measurer.lastSize, 150.0);
    // The text is the only record in the list, which is what makes index 0 and the downcast valid.
    EXPECT_EQ(static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_width, 120);
}

TEST_F(ReplayTest, ShapesUnderAHiddenPenAreSkippedUnlessEveryRecordIsAsked)
{
    // Two pen codes hide shapes: 0x020000 covers the rectangle and 0x010000 the line. The first
    // replay must leave the call list empty, so the counts after the second one come from that
    // replay alone. The rectangle then arrives as a polygon of 4 points.
    list->m_AddPen(0x020000);
    list->m_AddRect(kIdentity, CMRect(0, 0, 100, 100));
    list->m_AddPen(0x010000);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(10, 0)));
    Replay();
    EXPECT_TRUE(surface.calls.empty());
    Replay(true);
    EXPECT_EQ(surface.m_Count("drawPolygon 4"), 1);
    EXPECT_EQ(surface.m_Count("line"), 1);
}

TEST_F(ReplayTest, LightGreyTextIsSkippedButOtherTextsUnderAHiddenPenAreDrawn)
{
    // A text has a colour of its own, so the hidden pen does not suppress it. What drops the first
    // text is its own code 0x020000, while the second, with colour 0, is drawn.
    list->m_AddPen(0x010000);
    list->m_AddText(kIdentity, CMPoint(0, 0), "grey", 100, false, false, 0x020000, 6, 1);
    list->m_AddText(kIdentity, CMPoint(0, 0), "ink", 100, false, false, 0, 6, 1);
    Replay();
    ASSERT_EQ(surface.calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the call is left open.
    EXPECT_EQ(surface.calls[0].rfind("text ink", 0), 0u) << surface.calls[0];
}

TEST_F(ReplayTest, PolygonIsCollectedFromItsLinesAndDrawnAtTheItem)
{
    // The item position is added to each vertex: (0,0) becomes (1000,2000) and (100,50) becomes
    // (1100,2050). The fill has to come before the outline, or it would cover the inner half of
    // the line.
    item->position = CMPoint(1000, 2000);
    list->m_AddPen(0);
    list->m_SetFill(1, 0xFFFFFF);
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(100, 0), CMPoint(100, 50)});
    Replay();
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "fillPolygon 3 colour 16777215");
    EXPECT_EQ(surface.calls[1], "drawPolygon 3 colour 0 dash 0 width 5");
    ASSERT_EQ(surface.lastPolygon.size(), 3u);
    EXPECT_EQ(surface.lastPolygon[0], CRealPoint(1000, 2000));
    EXPECT_EQ(surface.lastPolygon[2], CRealPoint(1100, 2050));
    // The collecting polygon exists only while lines are gathered, so nothing of it may remain on
    // the list after a replay.
    EXPECT_EQ(list->m_replayPolygon, nullptr);
}

// Each polygon is collected from its own lines alone, whatever polygons
// were collected before it in the same list or in another list: one with
// more points, one far away, one of a list replayed in between.
TEST_F(ReplayTest, EachPolygonHoldsOnlyItsOwnPoints)
{
    // The sizes run 5, 3, 4, so a shorter polygon follows a longer one and any point left over
    // from the first would show up in the count. No fill record is added, so each shape reaches
    // the surface once, as an outline.
    const std::vector<std::vector<CMPoint>> shapes = {
        {CMPoint(0, 0), CMPoint(400, 0), CMPoint(400, 300), CMPoint(200, 500), CMPoint(0, 300)},
        {CMPoint(10, 10), CMPoint(20, 10), CMPoint(20, 20)},
        {CMPoint(-900, -900), CMPoint(-800, -900), CMPoint(-800, -800), CMPoint(-900, -800)},
    };
    list->m_AddPen(0);
    for (const auto& shape : shapes)
        list->m_AddPolygon(kIdentity, shape);
    // Six points, more than any shape in the first list, so leftovers from this list would be
    // noticed in the second round.
    auto other = MakeList(MakeItem(0, 0));
    other->m_AddPen(0);
    other->m_AddPolygon(kIdentity, {CMPoint(5, 5), CMPoint(6, 5), CMPoint(6, 6), CMPoint(5, 6), CMPoint(5, 5),
                                    CMPoint(7, 7)});
    // The second round replays the first list after the other list has been drawn, which the first
    // round alone would not cover.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        surface.polygons.clear();
        Replay();
        ASSERT_EQ(surface.polygons.size(), shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            ASSERT_EQ(surface.polygons[i].size(), shapes[i].size()) << i;
            for (std::size_t k = 0; k < shapes[i].size(); ++k)
                EXPECT_EQ(surface.polygons[i][k],
                          CRealPoint(shapes[i][k].m_x + item->position.m_x, shapes[i][k].m_y + item->position.m_y))
                    << i << " " << k;
        }
        EXPECT_EQ(list->m_replayPolygon, nullptr);
        Tarvex::MetaReplayOptions options;
        // The fixture's Replay handles only its own list, so the other one is prepared and
        // replayed by hand, with default options.
        Tarvex::PrepareMetaDrawForReplay(*other, &measurer, surface.m_mapping, false, false);
        Tarvex::ReplayMetaDraw(surface, *other, options);
        EXPECT_EQ(surface.lastPolygon.size(), 6u);
        EXPECT_EQ(other->m_replayPolygon, nullptr);
    }
}

TEST_F(ReplayTest, WithoutAFillRecordNothingIsFilled)
{
    list->m_AddPen(0);
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(100, 0), CMPoint(100, 50)});
    list->m_AddCircle(kIdentity, CMRect(0, 0, 100, 100));
    Replay();
    // The prefix matches each call whose text begins with fill, whether it is for a polygon, an
    // ellipse or a pie.
    EXPECT_EQ(surface.m_Count("fill"), 0);
    EXPECT_EQ(surface.m_Count("drawPolygon"), 1);
    EXPECT_EQ(surface.m_Count("drawEllipse"), 1);
}

// One pen style and the complete outline call it should give, compared as a whole string.
struct DashCase {
    int32_t style;
    const char* outline; // empty: no outline
};

// The parameter comes in through WithParamInterface because ReplayTest already derives from
// testing::Test; TestWithParam would add a second Test base.
class RectDashTest : public ReplayTest, public ::testing::WithParamInterface<DashCase> { };

TEST_P(RectDashTest, PenStyleGivesTheOutline)
{
    list->m_AddPen(0, GetParam().style, 0);
    list->m_SetFill(1, 0xFFFFFF);
    list->m_AddRect(kIdentity, CMRect(0, 0, 100, 100));
    Replay();
    ASSERT_GE(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0], "fillPolygon 4 colour 16777215");
    // The fill is expected for each style. Without an outline it must be the only call, which the
    // size check proves.
    if (std::string(GetParam().outline).empty()) {
        EXPECT_EQ(surface.calls.size(), 1u);
    } else {
        ASSERT_EQ(surface.calls.size(), 2u);
        EXPECT_EQ(surface.calls[1], GetParam().outline);
    }
}

// Styles 0 to 2 arrive unchanged as the dash number, and style 3 leaves the outline out but not
// the fill.
INSTANTIATE_TEST_SUITE_P(Styles, RectDashTest,
                         ::testing::Values(DashCase{0, "drawPolygon 4 colour 0 dash 0 width 5"},
                                           DashCase{1, "drawPolygon 4 colour 0 dash 1 width 5"},
                                           DashCase{2, "drawPolygon 4 colour 0 dash 2 width 5"}, DashCase{3, ""}));

TEST_F(ReplayTest, PenWidthIsAtLeastHalfAPixel)
{
    // At this scale one pixel covers 5 plan units. Width 1 is below the limit and is raised to 3,
    // while width 0 gives 5, the same as at the fixture's scale.
    surface.m_mapping.m_scale = 20000; // half a pixel is 2.5 plan units, 3 rounded
    list->m_AddPen(0, 0, 1);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(100, 0)));
    list->m_AddPen(0, 0, 0);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(100, 0)));
    Replay();
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "line (0,0)-(100,0) colour 0 dash 0 width 3");
    EXPECT_EQ(surface.calls[1], "line (0,0)-(100,0) colour 0 dash 0 width 5");
}

TEST_F(ReplayTest, ScreenReplayMapsEveryPointAndDrawsLinesOnePixelWide)
{
    // Each plan point is halved and moved by the device origin. The line starts at the item,
    // (200,0), and maps to 200 / 2 + 100 = 200 and 0 / 2 + 100 = 100. Its end, (400,100), maps to
    // (300,150), and the text height of 300 becomes 150.
    surface.m_mapping.m_scale = 50000;
    surface.m_mapping.m_deviceOrigin = CMPoint(100, 100);
    surface.m_mapping.m_planCentre = CMPoint(0, 0);
    item->position = CMPoint(200, 0);
    list->m_AddPen(0);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(200, 100)));
    list->m_AddText(kIdentity, CMPoint(0, 0), "T", 300, true, false, 0, 0, 1);
    Replay(false, false);
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "line (200,100)-(300,150) colour 0 dash 0 width 1");
    EXPECT_EQ(surface.calls[1], "text T at (200,100) size 150 font 1 bold 1 centred 0 colour 0");
}

TEST_F(ReplayTest, MarkerColoursShowWhiteInARoomAndBlackOutside)
{
    list->m_AddPen(0x070000);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(10, 0)));
    Replay();
    // Calls pile up over both replays, so the last entry is the one that belongs to the latest
    // Replay.
    EXPECT_EQ(surface.calls.back(), "line (0,0)-(10,0) colour 16777215 dash 0 width 5");
    item->inRoom = false;
    Replay();
    EXPECT_EQ(surface.calls.back(), "line (0,0)-(10,0) colour 0 dash 0 width 5");
}

TEST_F(ReplayTest, SelectedListDrawsRedExceptWhite)
{
    selected = true;
    list->m_AddPen(0);
    list->m_SetFill(1, 0xFFFFFF);
    list->m_AddCircle(kIdentity, CMRect(0, 0, 100, 100));
    Replay();
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "fillEllipse (0,0)(100,100) colour 16777215");
    EXPECT_EQ(surface.calls[1], "drawEllipse (0,0)(100,100) colour 255");
}

TEST_F(ReplayTest, TextPlacementCodes)
{
    list->m_AddText(kIdentity, CMPoint(10, 20), "corner", 100, false, false, 0, 0, 1);
    // Placement code 6 gives a centred text at the same point where code 0 gives an uncentred one.
    // Colour code 0x010101 resolves to the colour set in Replay.
    list->m_AddText(kIdentity, CMPoint(10, 20), "centred", 100, false, false, 0x010101, 6, 32);
    Replay();
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "text corner at (10,20) size 100 font 1 bold 0 centred 0 colour 0");
    EXPECT_EQ(surface.calls[1], "text centred at (10,20) size 100 font 1 bold 0 centred 1 colour 1193046");
}

TEST_F(ReplayTest, UprightTextOnAReversedWallIsTurnedAndShifted)
{
    // The wall runs at half a turn, where text following it would stand on its head. With code 64
    // the angle comes out as 0, the point moves up by the text height, 200, and the size grows
    // from 200 to 240.
    item->onWall = true;
    item->wallAngle = kPi;
    list->m_AddText(kIdentity, CMPoint(0, 0), "W1", 200, false, false, 0, 64, 1);
    Replay();
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].rfind("rotatedText W1 at (0,-200) size 240 angle 0", 0), 0u) << surface.calls[0];
}

TEST_F(ReplayTest, ArcsGoThroughTheSurfaceArcRecord)
{
    list->m_AddPen(0);
    list->m_SetFill(1, 0xFFFFFF);
    // The plain arc is recorded as two calls, a pie for the fill and an arc for the line. The arc
    // shape passes both colours in a single call.
    list->m_AddArc(kIdentity, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0);
    list->m_AddArcShape(kIdentity, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0));
    Replay();
    EXPECT_EQ(surface.m_Count("fillPie colour 16777215"), 1);
    EXPECT_EQ(surface.m_Count("arc colour 0"), 1);
    EXPECT_EQ(surface.m_Count("arcShape fill 16777215 pen 0"), 1);
}

TEST_F(ReplayTest, TurnedEllipseIsDrawnAsABezierChainWithAFanFill)
{
    ItemDrawTransform turned;
    turned.m_angle1 = kPi / 6;
    list->m_AddPen(0);
    list->m_SetFill(1, 0xFFFFFF);
    list->m_AddEllipse(turned, CMRect(-200, -100, 200, 100));
    Replay();
    // The turned outline arrives as 4 * 17 = 68 short lines and the fill as the same number of
    // triangles, one for each line. The surface's own ellipse call must not be used, as the last
    // check shows.
    EXPECT_EQ(surface.m_Count("line"), 4 * 17);
    EXPECT_EQ(surface.m_Count("fillPolygon 3 colour 16777215"), 4 * 17);
    EXPECT_EQ(surface.m_Count("drawEllipse"), 0);
}

TEST_F(ReplayTest, HitPolygonsAreNeverDrawn)
{
    list->m_AddPen(0);
    list->m_AddHitPolygon(kIdentity, CMPolygon({CMPoint(0, 0), CMPoint(10, 0), CMPoint(10, 10)}));
    // Asking for every record is the strictest case, since that option does bring back shapes
    // under a hidden pen.
    Replay(true);
    EXPECT_TRUE(surface.calls.empty());
}

// One colour code, the state it is resolved in and the colour expected from it; second stands for
// the second mark.
struct ColourCase {
    int32_t code;
    bool inRoom, dimmed, selected, second;
    int32_t expected;
};

class MetaColourTest : public ::testing::TestWithParam<ColourCase> { };

TEST_P(MetaColourTest, ResolvesTheCode)
{
    const ColourCase& c = GetParam();
    MetaColourContext context;
    context.inRoom = c.inRoom;
    context.dimmed = c.dimmed;
    context.selected = c.selected;
    context.secondMark = c.second;
    context.givenColour = 0x00AA00;
    EXPECT_EQ(ResolveMetaColourCode(c.code, context), c.expected);
}

// The rows also fix which state wins. Black turns grey when dimmed, but red when it is dimmed and
// selected. White stays white under selection, also when it comes from marker code 0x070000 in a
// room. The second mark gives 0x00C000 even where 0x010101 would take the given colour, and
// 0x123456, which is no known code, falls back to black.
INSTANTIATE_TEST_SUITE_P(Codes, MetaColourTest,
                         ::testing::Values(ColourCase{0x000000, true, false, false, false, 0x000000},
                                           ColourCase{0x000000, true, true, false, false, 0x808080},
                                           ColourCase{0xFFFFFF, false, false, false, false, 0xFFFFFF},
                                           ColourCase{0xFFFFFF, false, false, true, false, 0xFFFFFF},
                                           ColourCase{0x010101, true, false, false, false, 0x00AA00},
                                           ColourCase{0x020000, true, false, false, false, 0xC0C0C0},
                                           ColourCase{0x010000, true, false, false, false, 0xFFFFFF},
                                           ColourCase{0x070000, true, false, true, false, 0xFFFFFF},
                                           ColourCase{0x080000, false, false, false, false, 0x000000},
                                           ColourCase{0x080000, false, false, true, false, 0x0000FF},
                                           ColourCase{0x123456, true, false, false, false, 0x000000},
                                           ColourCase{0x000000, true, true, true, false, 0x0000FF},
                                           ColourCase{0x010101, true, false, false, true, 0x00C000}));

TEST(MetaColour, ListWithoutItemCountsAsOutsideAnyRoom)
{
    auto list = MakeList();
    // With no item to ask, the marker code gives black, just as it does for an item outside a
    // room.
    EXPECT_EQ(ResolveMetaColour(*list, 0x070000, 0, 0, 0), 0x000000);
    auto item = MakeItem(0, 0);
    item->dimmedOnEnergyPlan = true;
    auto owned = MakeList(item);
    EXPECT_EQ(ResolveMetaColour(*owned, 0x070000, 0, 0, 0), 0xFFFFFF);
    // The item is marked as dimmed, yet black stays black while the last two arguments are 0; with
    // 1 and 3 it turns grey.
    EXPECT_EQ(ResolveMetaColour(*owned, 0, 0, 0, 0), 0x000000);
    EXPECT_EQ(ResolveMetaColour(*owned, 0, 0, 1, 3), 0x808080);
    // The second mark is read from the list itself, so setting the field is enough and no
    // preparation is needed.
    owned->m_secondMark = 1;
    EXPECT_EQ(ResolveMetaColour(*owned, 0, 0, 0, 0), 0x00C000);
}

TEST_F(ReplayTest, ScaleZeroNeitherMeasuresNorDivides)
{
    // A scale of 0 would make the conversion from pixels back to plan units a division by zero.
    // The width therefore stays 0 and the measurer is not called, but both the text and the line
    // are still drawn.
    surface.m_mapping.m_scale = 0;
    list->m_AddText(kIdentity, CMPoint(0, 0), "ABCD", 300, true, false, 0, 6, 32);
    list->m_AddPen(0, 0, 0);
    list->m_Append(MakeMetaItemLine(kIdentity, CMPoint(0, 0), CMPoint(100, 0)));
    Replay(false, false);
    EXPECT_EQ(measurer.calls, 0);
    EXPECT_EQ(static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_width, 0);
    ASSERT_EQ(surface.calls.size(), 2u);
    // The space after the 2 keeps sizes such as 20 from matching.
    EXPECT_NE(surface.calls[0].find("size 2 "), std::string::npos) << surface.calls[0];
}
