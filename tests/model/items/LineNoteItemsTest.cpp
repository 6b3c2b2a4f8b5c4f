// Lines and notes: line lengths, shapes and handles, note layout and arrow
// start, bounds, and the JSON of both.

#include "ItemTestSupport.h"

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "drawing/CQVRMapping.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using nlohmann::json;
using Tarvex::LineShapes;
using Tarvex::LineStyle;
using Tarvex::RoomItemLine;

namespace {

// A mapping where one screen pixel is `pixel` plan units (0: scale 0).
CQVRMapping MappingWithPixel(double pixel)
{
    // Converts a pixel size into the mapping's integer scale, 100000 / pixel, so 1.0 gives 100000
    // and 100.0 gives 1000. Zero is handled apart because the division would give infinity, whose
    // cast to an integer is undefined.
    CQVRMapping mapping;
    mapping.m_scale = pixel == 0.0 ? 0 : static_cast<int64_t>(100000.0 / pixel);
    return mapping;
}

void ExpectPoint(const CRealPoint& actual, double x, double y)
{
    // The tolerance absorbs rounding from square roots and divisions. CRealPoint values are
    // therefore compared through this helper rather than for exact equality.
    EXPECT_NEAR(actual.m_x, x, 1e-9);
    EXPECT_NEAR(actual.m_y, y, 1e-9);
}

// A test context that supplies a text measurer, so a note's box size can be worked out by hand
// from fixed character and line sizes.
class MeasuringContext : public itemtest::TestContext {
public:
    using TestContext::TestContext;
    CQVRDrawTextMeasurer* m_GetTextMeasurer() const override { return &measurer; }
    // Mutable because the const getter above hands out a non-const pointer. Tests also read back
    // from it which font was asked for last.
    mutable tarvex_test::FixedWidthMeasurer measurer{10, 20};
};

} // namespace

// ---- lines -------------------------------------------------------------------

TEST(LineItem, NewLineRunsDownFromItsAnchorWithHeadsAtBothEndsAndALabel)
{
    itemtest::RoomFixture fixture;
    RoomItemLine line(fixture.room, fixture.plan.get());
    EXPECT_EQ(line.m_GetEndFromAnchor(), CMPoint(0, 1500));
    EXPECT_EQ(line.m_GetWidth(), 1500);
    EXPECT_EQ(line.m_style.arrows, 2);
    EXPECT_TRUE(line.m_style.showSize);
    EXPECT_FALSE(line.m_IsWallItem());
    EXPECT_EQ(line.m_GetItemTypeCode(), 46);
    EXPECT_EQ(line.m_GetItemType(), 23);
}

TEST(LineItem, WidthIsTheOffsetLengthCutToAWholeNumber)
{
    // The width is the Euclidean length with its fraction dropped: (1, 1) is 1.41 and gives 1, (1,
    // 2) is 2.24 and gives 2. Negative offsets give a positive width, and a zero offset gives 0.
    itemtest::RoomFixture fixture;
    RoomItemLine line(fixture.room, fixture.plan.get());
    const struct {
        CMPoint offset;
        int32_t width;
    } cases[] = {{{3, 4}, 5}, {{1, 1}, 1}, {{0, 0}, 0}, {{-600, -800}, 1000}, {{1, 2}, 2}};
    for (const auto& c : cases) {
        line.m_SetEndFromAnchor(c.offset);
        EXPECT_EQ(line.m_GetWidth(), c.width) << c.offset.m_x << "," << c.offset.m_y;
    }
}

// A line from (0, 0) to (1000, 0), thickness 20, at one plan unit per pixel:
// the drawn thickness is 20 and the heads are 40 long.
TEST(LineItem, BodyIsShortenedByAQuarterHeadOnlyWithHeadsAtBothEnds)
{
    // Arrows 2 moves both body ends in by a quarter of the 40-long head, to 10 and 990. Arrows 4
    // also has two heads, but they stand in the middle, so the body keeps its full length. Arrows
    // 1 fills just the second head and arrows 3 just the first.
    const struct {
        int32_t arrows;
        double bodyStart;
        double bodyEnd;
        bool firstHead;
        bool secondHead;
    } cases[] = {
        {0, 0.0, 1000.0, false, false}, {1, 0.0, 1000.0, false, true}, {2, 10.0, 990.0, true, true},
        {3, 0.0, 1000.0, true, false},  {4, 0.0, 1000.0, true, true},
    };
    for (const auto& c : cases) {
        LineStyle style;
        style.arrows = c.arrows;
        const LineShapes shapes = RoomItemLine::m_BuildShapes(style, MappingWithPixel(1.0), CRealPoint(1000, 0),
                                                              CRealPoint(0, 0), CRealPoint(1000, 0));
        SCOPED_TRACE(c.arrows);
        // Fatal on failure, because the indexed reads below need all six points. Points 0 and 3
        // are the tips; 1 and 5 lie on opposite edges near the start. With thickness 20 they sit
        // half of it, 10, to the side and 10 further along.
        ASSERT_EQ(shapes.body.size(), 6u);
        ExpectPoint(shapes.body[0], c.bodyStart, 0.0);
        ExpectPoint(shapes.body[3], c.bodyEnd, 0.0);
        // A band of the thickness with pointed ends.
        ExpectPoint(shapes.body[1], c.bodyStart + 10.0, -10.0);
        ExpectPoint(shapes.body[5], c.bodyStart + 10.0, 10.0);
        EXPECT_EQ(!shapes.firstHead.empty(), c.firstHead);
        EXPECT_EQ(!shapes.secondHead.empty(), c.secondHead);
    }
}

TEST(LineItem, ArrowHeadsStandAtTheEndsOrInTheMiddle)
{
    // The back corners lie 40 from the tip at 45 degrees to the line, so each is 40 / sqrt(2),
    // about 28.28, along and the same to the side.
    const double side = 40.0 / std::sqrt(2.0);
    LineStyle style;
    style.arrows = 2;
    LineShapes shapes = RoomItemLine::m_BuildShapes(style, MappingWithPixel(1.0), CRealPoint(1000, 0),
                                                    CRealPoint(0, 0), CRealPoint(1000, 0));
    ASSERT_EQ(shapes.firstHead.size(), 3u);
    ExpectPoint(shapes.firstHead[0], 0.0, 0.0);
    ExpectPoint(shapes.firstHead[1], side, side);
    ExpectPoint(shapes.firstHead[2], side, -side);
    ExpectPoint(shapes.secondHead[0], 1000.0, 0.0);
    ExpectPoint(shapes.secondHead[1], 1000.0 - side, -side);

    // A single middle head is stored as the first head but points towards the line's end: its tip
    // is at 500 and its back corner at about 471.7, on the start side.
    style.arrows = 3;
    shapes = RoomItemLine::m_BuildShapes(style, MappingWithPixel(1.0), CRealPoint(1000, 0), CRealPoint(0, 0),
                                         CRealPoint(1000, 0));
    ExpectPoint(shapes.firstHead[0], 500.0, 0.0);
    ExpectPoint(shapes.firstHead[1], 500.0 - side, -side);

    // With two middle heads the tips stand ten units either side of the middle, at 490 and 510.
    style.arrows = 4;
    shapes = RoomItemLine::m_BuildShapes(style, MappingWithPixel(1.0), CRealPoint(1000, 0), CRealPoint(0, 0),
                                         CRealPoint(1000, 0));
    ExpectPoint(shapes.firstHead[0], 490.0, 0.0);
    ExpectPoint(shapes.secondHead[0], 510.0, 0.0);
}

TEST(LineItem, APixelLargerThanTheThicknessDrawsOnePixelAndSixteenPixelHandles)
{
    // Zoomed far out, sizes follow the screen instead of the plan. At 100 units per pixel the
    // thickness becomes 100 and the heads 1000 long, so a quarter head is 250.
    itemtest::RoomFixture fixture;
    RoomItemLine line(fixture.room, fixture.plan.get());
    line.m_absAnchor = CMPoint(10000, 10000);
    line.m_SetEndFromAnchor(CMPoint(5000, 0));
    const CQVRMapping mapping = MappingWithPixel(100.0); // thickness 20 is a fifth of a pixel

    const LineShapes shapes = RoomItemLine::m_BuildShapes(line.m_style, mapping, CRealPoint(5000, 0),
                                                          CRealPoint(0, 0), CRealPoint(5000, 0));
    // One pixel thick: half of it either side.
    EXPECT_NEAR(shapes.body[1].m_y, -50.0, 1e-9);
    // Heads of ten pixels: the body starts a quarter of that in.
    EXPECT_NEAR(shapes.body[0].m_x, 250.0, 1e-9);

    // A handle reaches 16 pixels to either side of its point, hence 32 across. The two handles are
    // 5000 / 100 = 50 pixels apart, so the rectangle around both is 82 wide.
    const CMRect start = line.m_GetStartHandleRect(mapping);
    EXPECT_EQ(start.m_Width(), 32);
    EXPECT_EQ(start.m_Height(), 32);
    const CMRect handles = line.m_GetHandlesRect(mapping);
    EXPECT_EQ(handles.m_Width(), 50 + 32);

    // The bounds hold the same reach in plan units: 16 pixels of 100 are 1600 around both ends.
    // Turned back into pixels, they must match the rectangle around the handles.
    line.m_UpdateBounds(mapping);
    EXPECT_EQ(line.m_bounds, CMRect(10000 - 1600, 10000 - 1600, 15000 + 1600, 10000 + 1600));
    EXPECT_EQ(line.m_GetDeviceRect(mapping), handles);
}

TEST(LineItem, AtScaleZeroEveryPixelSizeIsZero)
{
    itemtest::RoomFixture fixture;
    RoomItemLine line(fixture.room, fixture.plan.get());
    // Scale 0 has no pixel size to derive minimums from, so the plain plan sizes must come
    // through. This line runs down, so the quarter-head shortening of 10 shows in y.
    const CQVRMapping mapping = MappingWithPixel(0.0);
    const LineShapes shapes = RoomItemLine::m_BuildShapes(line.m_style, mapping, CRealPoint(0, 1500),
                                                          CRealPoint(0, 0), CRealPoint(0, 1500));
    // Thickness 20, heads 40: nothing comes from the pixel.
    EXPECT_NEAR(shapes.body[0].m_y, 10.0, 1e-9);
    EXPECT_NEAR(shapes.firstHead[1].m_y, 40.0 / std::sqrt(2.0), 1e-9);
}

TEST(LineItem, LengthLabelStandsInTheMiddleOrAQuarterAlong)
{
    itemtest::RoomFixture fixture;
    RoomItemLine line(fixture.room, fixture.plan.get());
    line.m_absAnchor = CMPoint(100, 200);
    line.m_SetEndFromAnchor(CMPoint(800, 0));
    // The line runs from x 100 to 900, so the middle is 500 and a quarter along is 300. Arrows 3
    // and 4 put their heads in the middle, and for those the label moves to the quarter point.
    const struct {
        int32_t arrows;
        double x;
    } cases[] = {{0, 500.0}, {1, 500.0}, {2, 500.0}, {3, 300.0}, {4, 300.0}};
    for (const auto& c : cases) {
        line.m_style.arrows = c.arrows;
        const CRealPoint point = line.m_GetReferencePoint();
        EXPECT_NEAR(point.m_x, c.x, 1e-9) << c.arrows;
        EXPECT_NEAR(point.m_y, 200.0, 1e-9) << c.arrows;
    }
}

TEST(LineItem, DrawLineFillsEachShapeInTheLineColour)
{
    tarvex_test::RecordingDrawing surface;
    LineStyle style;
    style.colour = 0x0000FF;
    RoomItemLine::m_DrawLine(style, surface, CRealPoint(1000, 0), CRealPoint(0, 0), CRealPoint(1000, 0));
    // The order is body first, then the two heads, which a default style has. The recorder writes
    // the colour in decimal, so 0x0000FF appears as 255.
    ASSERT_EQ(surface.calls.size(), 3u);
    EXPECT_EQ(surface.calls[0], "fillPolygon 6 colour 255");
    EXPECT_EQ(surface.calls[1], "fillPolygon 3 colour 255");
    EXPECT_EQ(surface.calls[2], "fillPolygon 3 colour 255");

    // Without arrows both head shapes are empty, and an empty shape must not produce a fill call.
    style.arrows = 0;
    surface.calls.clear();
    RoomItemLine::m_DrawLine(style, surface, CRealPoint(1000, 0), CRealPoint(0, 0), CRealPoint(1000, 0));
    EXPECT_EQ(surface.calls.size(), 1u);
}

TEST(LineItem, JsonWrittenAndReadBackIsTheSameAndAlwaysHasTheVersion)
{
    itemtest::RoomFixture fixture;
    auto line = std::make_shared<RoomItemLine>(fixture.room, fixture.plan.get());
    line->m_SetEndFromAnchor(CMPoint(-250, 3000));
    // The values are given by position, so reordering LineStyle's fields would silently change
    // what is tested here.
    line->m_style = LineStyle{0xFFFFFFFF, 35, 4, 7, false, true, true, true, false};
    line->m_fromZ = -5;
    line->m_toZ = 2400;
    json written = line->m_WriteJson();
    EXPECT_EQ(written["line"]["version"], 2021051200);
    EXPECT_EQ(written["line"]["endFromAnchor"], (json{{"cx", -250}, {"cy", 3000}}));

    // Reading an object with another version must not carry that number over. The expected text
    // gets the current version back before the comparison, because writing puts it there whatever
    // was read.
    written["line"]["version"] = 5;
    auto read = std::make_shared<RoomItemLine>(fixture.room, fixture.plan.get());
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_style, line->m_style);
    written["line"]["version"] = 2021051200;
    EXPECT_EQ(read->m_WriteJson().dump(), written.dump());
}

TEST(LineItem, MissingObjectOrKeysKeepTheCreatorsValuesAndAWrongTypeFails)
{
    itemtest::RoomFixture fixture;
    auto line = std::make_shared<RoomItemLine>(fixture.room, fixture.plan.get());
    json object = line->m_WriteJson();
    // Without the "line" object, reading leaves the style and the end offset as the constructor
    // set them.
    object.erase("line");
    line->m_ReadJson(nullptr, object);
    EXPECT_EQ(line->m_style, LineStyle());
    EXPECT_EQ(line->m_GetEndFromAnchor(), CMPoint(0, 1500));

    // Keys are read one by one: a lone thickness changes to 50 while arrows stays 2.
    object["line"] = json{{"thickness", 50}};
    line->m_ReadJson(nullptr, object);
    EXPECT_EQ(line->m_style.thickness, 50);
    EXPECT_EQ(line->m_style.arrows, 2);

    // A key that is present with the wrong type is an error, not a reason to keep the old value.
    // The library's message is checked too, so the exception must come from the number conversion.
    object["line"] = json{{"arrows", "two"}};
    try {
        line->m_ReadJson(nullptr, object);
        FAIL() << "a text arrows value was read";
    } catch (const json::type_error& error) {
        EXPECT_NE(std::string(error.what()).find("type must be number, but is string"), std::string::npos);
    }
    object["line"] = json{{"endFromAnchor", 3}};
    EXPECT_THROW(line->m_ReadJson(nullptr, object), json::type_error);
}

// ---- notes -------------------------------------------------------------------

TEST(NoteItem, EmptyTextIsLaidOutAsThePlaceholderButSavedEmpty)
{
    itemtest::RoomFixture fixture;
    MeasuringContext context(fixture.plan.get());
    RoomItemNote note(fixture.room, fixture.plan.get());
    note.m_absAnchor = CMPoint(1000, 2000);
    // Preparing replaces the default box with one measured from the text, so it has to run before
    // the sizes are read. The box adds 60 on each side of the text, while the text rectangle adds
    // 10.
    note.m_PrepareForMapping(&context, MappingWithPixel(1.0));

    // "(Text goes here)": 16 characters of 10, one line of 20.
    EXPECT_EQ(note.m_boxWidth, 160 + 120);
    EXPECT_EQ(note.m_boxHeight, 20 + 120);
    EXPECT_EQ(note.m_textRect, CRealRect(1000 - 90, 2400 - 20, 1000 + 90, 2400 + 20));
    EXPECT_EQ(note.m_GetBoxRect(), CMRect(860, 2330, 1140, 2470));
    EXPECT_EQ(context.measurer.lastFont, "Arial");
    EXPECT_EQ(note.m_WriteJson()["note"]["text"], "");
    // The anchor's square of 16 pixels joins the box in the bounds.
    EXPECT_EQ(note.m_bounds, CMRect(860, 1984, 1140, 2470));
}

TEST(NoteItem, BoundsLeaveTheAnchorSquareOutAtScaleZero)
{
    itemtest::RoomFixture fixture;
    RoomItemNote note(fixture.room, fixture.plan.get());
    // The box centre starts 400 below the anchor, so the box spans y 2150 to 2650. At scale 0 the
    // bounds still reach up to the anchor itself, 2000; at 10 units per pixel the square adds 160
    // and the top becomes 1840.
    note.m_absAnchor = CMPoint(1000, 2000);
    // The default box: 1000 by 500 around (1000, 2400).
    EXPECT_EQ(note.m_GetBounds(MappingWithPixel(0.0)), CMRect(500, 2000, 1500, 2650));
    EXPECT_EQ(note.m_GetBounds(MappingWithPixel(10.0)), CMRect(500, 1840, 1500, 2650));
}

TEST(NoteItem, ArrowLeavesTheBoxOnTheEdgeFacingTheTarget)
{
    const CRealRect box(0, 0, 100, 50); // centre (50, 25)
    // The result is where the segment from the centre to the target crosses an edge. For (150,
    // 150) the offset is (100, 125); the bottom is reached after 25 / 125 = 0.2 of it, at x = 50 +
    // 20 = 70. A target inside the box crosses no edge and yields the centre.
    const struct {
        const char* name;
        CRealPoint target;
        CRealPoint expected;
    } cases[] = {
        {"below", {50, 100}, {50, 50}},
        {"above", {50, -100}, {50, 0}},
        {"right", {200, 25}, {100, 25}},
        {"left", {-100, 25}, {0, 25}},
        {"below and right, crossing the bottom", {150, 150}, {70, 50}},
        {"level with the bottom edge: not tested against it", {200, 50}, {100, 25 + 25.0 / 3.0}},
        {"inside: the centre", {60, 30}, {50, 25}},
        {"on the bottom edge inside the box", {50, 50}, {50, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoint(GetBoxEdgePointTowards(box, c.target), c.expected.m_x, c.expected.m_y);
    }
}

TEST(NoteItem, JsonKeepsATransparentBoxAndAFractionalTextSize)
{
    itemtest::RoomFixture fixture;
    auto note = std::make_shared<RoomItemNote>(fixture.room, fixture.plan.get());
    note->m_text = "Boiler (combi)\nin cupboard";
    // Zero is a real value here and must not be taken for a missing key. The size 190.5 is exact
    // in binary, so the float can be compared for equality after the round trip.
    note->m_backgroundAlpha = 0;
    note->m_textSize = 190.5f;
    note->m_boxCenterFromAnchor = CMPoint(-300, 700);
    note->m_targetItemId = 17;
    note->m_arrowColour = 0x123456;
    json written = note->m_WriteJson();
    EXPECT_EQ(written["note"]["version"], 2021051200);

    auto read = std::make_shared<RoomItemNote>(fixture.room, fixture.plan.get());
    read->m_ReadJson(nullptr, written);
    EXPECT_EQ(read->m_backgroundAlpha, 0);
    EXPECT_EQ(read->m_textSize, 190.5f);
    EXPECT_EQ(read->m_WriteJson().dump(), written.dump());
}

TEST(NoteItem, BackgroundAlphaIsClampedToAByte)
{
    itemtest::RoomFixture fixture;
    auto note = std::make_shared<RoomItemNote>(fixture.room, fixture.plan.get());
    // The cases cover signed, unsigned and floating JSON numbers. Fractions are cut, so 12.9 gives
    // 12. A value like -1e300 has to be limited before it becomes an integer, since converting an
    // out-of-range floating value is undefined.
    const struct {
        json value;
        int expected;
    } cases[] = {{256, 255}, {-1, 0}, {300.7, 255}, {12.9, 12}, {128u, 128}, {-1e300, 0}};
    for (const auto& c : cases) {
        json object = note->m_WriteJson();
        object["note"]["backgroundAlpha"] = c.value;
        note->m_ReadJson(nullptr, object);
        EXPECT_EQ(note->m_backgroundAlpha, c.expected) << c.value.dump();
    }
    json object = note->m_WriteJson();
    object["note"]["backgroundAlpha"] = "opaque";
    EXPECT_THROW(note->m_ReadJson(nullptr, object), json::type_error);
    // JSON booleans are not accepted as numbers, so true fails instead of becoming 1.
    object["note"]["backgroundAlpha"] = true;
    EXPECT_THROW(note->m_ReadJson(nullptr, object), json::type_error);
}
