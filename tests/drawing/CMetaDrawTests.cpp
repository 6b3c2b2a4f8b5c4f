/*
 * Builds lists of drawing records and checks what is stored, how far the bounds reach and which
 * points count as hits. Shapes pass through an item transform as they are added, and the tests
 * then read the records back by index and cast them to their concrete type, which is valid only
 * because the order of adding is known. A list may be tied to an item that supplies the origin for
 * hit tests and the wall angle for upright text. Text sizes come from an optional measurer, with a
 * fixed width when it is null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/Angles.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "tests/support/FakeDrawItem.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace tarvex_test;

namespace {

// Default-constructed, so shapes added with it keep their coordinates and the expected values can
// be written as plain numbers.
const ItemDrawTransform kIdentity;

// A transform made for an item, with the given mirror flags.
ItemDrawTransform MirroredTransform(bool mirrorImage, bool outer, bool mirrorX, bool mirrorY)
{
    ItemDrawTransform transform;
    // Without this flag the mirror settings below have no effect on an arc's direction.
    transform.m_itemFlag = 1;
    transform.m_isMirrorImage = mirrorImage ? 1 : 0;
    transform.m_isOuter = outer ? 1 : 0;
    transform.m_mirrorX = mirrorX ? 1 : 0;
    transform.m_mirrorY = mirrorY ? 1 : 0;
    return transform;
}

} // namespace

TEST(CMetaDraw, EmptyListHasPaddedBoundsAndIsNeverHit)
{
    auto list = MakeList();
    // With nothing to unite, the bounds start as the empty rectangle at the origin and still get
    // the margin of 125 on each side.
    EXPECT_EQ(list->m_CalculateBounds(nullptr), CMRect(-125, -125, 125, 125));
    EXPECT_EQ(list->m_bounds, CMRect(-125, -125, 125, 125));
    // The point lies inside the padded bounds, so the bounds alone do not make a hit; a record has
    // to contain it.
    EXPECT_FALSE(list->m_HitTest(CMPoint(0, 0), nullptr));
    EXPECT_EQ(list->m_GetItemOrigin(), CMPoint(0, 0));
    EXPECT_TRUE(list->m_GetSvgName().empty());
    EXPECT_EQ(list->m_GetSvgSource(), nullptr);
}

TEST(CMetaDraw, StateRecordsAndHitPolygonsDoNotWidenTheBounds)
{
    auto list = MakeList();
    list->m_AddPen(0);
    list->m_SetFill(1, 0xFFFFFF);
    // Were this polygon counted, the right and bottom bounds would reach 2000 + 125 = 2125.
    CMPolygon hit({CMPoint(1000, 1000), CMPoint(2000, 1000), CMPoint(2000, 2000)});
    list->m_AddHitPolygon(kIdentity, hit);
    EXPECT_EQ(list->m_CalculateBounds(nullptr), CMRect(-125, -125, 125, 125));
}

TEST(CMetaDraw, BoundsAreTheUnionOfRecordsGrownBy125)
{
    auto list = MakeList();
    list->m_AddRect(kIdentity, CMRect(-100, 0, 100, 50));
    list->m_AddCircle(kIdentity, CMRect(200, 0, 400, 200));
    // The union is (-100, 0, 400, 200); taking 125 from left and top and adding it to right and
    // bottom gives (-225, -125, 525, 325).
    EXPECT_EQ(list->m_CalculateBounds(nullptr), CMRect(-225, -125, 525, 325));
}

TEST(CMetaDraw, PolygonOfThreePointsAppendsStartLinesZeroLineAndEnd)
{
    // Start, two lines, the zero-length line at the last vertex, end.
    auto list = MakeList();
    list->m_AddPolygon(kIdentity, {CMPoint(0, 0), CMPoint(100, 0), CMPoint(100, 50)});
    ASSERT_EQ(list->m_GetCount(), 5u);
    EXPECT_EQ(list->m_GetAt(0)->m_GetKind(), MetaKindStartPolygon);
    EXPECT_EQ(list->m_GetAt(1)->m_GetKind(), MetaKindLine);
    EXPECT_EQ(list->m_GetAt(2)->m_GetKind(), MetaKindLine);
    EXPECT_EQ(list->m_GetAt(3)->m_GetKind(), MetaKindLine);
    EXPECT_EQ(list->m_GetAt(4)->m_GetKind(), MetaKindEndPolygon);

    const auto* start = static_cast<const CMetaItemStartPolygon*>(list->m_GetAt(0));
    // Closing the polygon repeats the last vertex, so three given points are stored as four, while
    // m_reserved below keeps the given count of 3.
    ASSERT_EQ(start->m_polygon.m_points.size(), 4u);
    EXPECT_EQ(start->m_polygon.m_points[2], start->m_polygon.m_points[3]);
    EXPECT_EQ(start->m_bounds, CMRect(0, 0, 100, 50));
    EXPECT_EQ(start->m_reserved, 3);
    const auto* zero = static_cast<const CMetaItemLine*>(list->m_GetAt(3));
    EXPECT_EQ(zero->m_start, zero->m_end);
    // The end record refers to its start record by address, so the start must stay in place while
    // the end is in use.
    EXPECT_EQ(static_cast<const CMetaItemEndPolygon*>(list->m_GetAt(4))->m_start, start);
    EXPECT_EQ(list->m_GetOpenPolygon(), nullptr);
    // The end record reports its start's bounds.
    EXPECT_EQ(list->m_GetAt(4)->m_GetBounds(nullptr), CMRect(0, 0, 100, 50));
}

TEST(CMetaDraw, PolygonOfOnePointHoldsThePointTwice)
{
    auto list = MakeList();
    list->m_AddPolygon(kIdentity, {CMPoint(7, 9)});
    // A start, one zero-length line and an end: a single point has no ordinary line, but the
    // closing line is still added.
    ASSERT_EQ(list->m_GetCount(), 3u);
    const auto* start = static_cast<const CMetaItemStartPolygon*>(list->m_GetAt(0));
    ASSERT_EQ(start->m_polygon.m_points.size(), 2u);
    EXPECT_EQ(start->m_polygon.m_points[0], CMPoint(7, 9));
    EXPECT_EQ(start->m_polygon.m_points[1], CMPoint(7, 9));
}

TEST(CMetaDraw, EmptyPolygonAndEndWithoutOpenPolygonAppendNothing)
{
    auto list = MakeList();
    list->m_AddPolygon(kIdentity, {});
    // No polygon is open here, because the empty point list above did not start one.
    list->m_EndPolygon(kIdentity);
    EXPECT_EQ(list->m_GetCount(), 0u);
}

TEST(CMetaDraw, StartingAPolygonAbandonsTheOpenOne)
{
    auto list = MakeList();
    CMetaItemStartPolygon* first = list->m_StartPolygon(4);
    // Starting again moves the open polygon to the new record, and the lines that follow add their
    // points there. The first record stays valid but never receives a point.
    CMetaItemStartPolygon* second = list->m_StartPolygon(2);
    EXPECT_NE(first, second);
    EXPECT_EQ(list->m_GetOpenPolygon(), second);
    list->m_SetCurrentPoint(CMPoint(10, 10));
    list->m_LineTo(kIdentity, CMPoint(20, 10));
    list->m_EndPolygon(kIdentity);
    EXPECT_TRUE(first->m_polygon.m_points.empty());
    // The line gives (10, 10) and (20, 10), and ending repeats (20, 10). The 2 passed at the start
    // therefore does not limit the number of points.
    EXPECT_EQ(second->m_polygon.m_points.size(), 3u);
}

TEST(CMetaDraw, FlaggedPolygonKeepsOneBitPerPoint)
{
    auto list = MakeList();
    list->m_AddFlaggedPolygon(kIdentity, {{-300, 100, 0}, {-300, 500, 1}, {-200, 600, 0}, {200, 600, 7}});
    const auto* start = static_cast<const CMetaItemStartPolygon*>(list->m_GetAt(0));
    // Any non-zero third value sets the bit, so 7 reads as true. The closing vertex gets no bit:
    // four flags stand beside five points, and code that walks both must not index the flags by
    // the last point.
    EXPECT_EQ(start->m_flags, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(start->m_polygon.m_points.size(), 5u);
}

TEST(CMetaDraw, LineToMapsBothEndsAndKeepsTheCurrentPointUnmapped)
{
    ItemDrawTransform turned;
    turned.m_angle1 = kPi / 2;
    auto list = MakeList();
    list->m_SetCurrentPoint(CMPoint(100, 0));
    list->m_LineTo(turned, CMPoint(200, 0));
    // The current point stays in untransformed coordinates because the next line maps it again as
    // its start; storing the mapped point would apply the transform twice.
    EXPECT_EQ(list->m_GetCurrentPoint(), CMPoint(200, 0));
    const auto* line = static_cast<const CMetaItemLine*>(list->m_GetAt(0));
    EXPECT_EQ(line->m_start, turned.m_TransformPoint(CMPoint(100, 0)));
    EXPECT_EQ(line->m_end, turned.m_TransformPoint(CMPoint(200, 0)));
    // Guards the two checks above: they would also pass if the transform did nothing.
    EXPECT_NE(line->m_end, CMPoint(200, 0));
}

TEST(CMetaDraw, FillKeepsOnlyTheLowByteOfTheFlag)
{
    auto list = MakeList();
    // 0x100 has a zero low byte and so means no fill, although the whole value is non-zero; 0x101
    // has the low byte 1.
    EXPECT_EQ(list->m_SetFill(0x100, 5)->m_fill, 0);
    EXPECT_EQ(list->m_SetFill(0x101, 5)->m_fill, 1);
    EXPECT_EQ(list->m_SetFill(1, 0xFFFFFF)->m_colour, 0xFFFFFF);
    EXPECT_TRUE(list->m_GetAt(0)->m_IsStyle());
}

TEST(CMetaDraw, CircleRadiusIsHalfTheWidthWhateverTheHeight)
{
    auto list = MakeList();
    list->m_AddCircle(kIdentity, CMRect(-100, 0, 100, 50));
    list->m_AddCircle(kIdentity, CMRect(270, 0, -100, 370)); // left greater than right
    // The width of 200 gives radius 100 around the rectangle's centre (0, 25), so the square runs
    // from -75 to 125 vertically and outgrows the 50-high input.
    EXPECT_EQ(static_cast<const CMetaItemCircle*>(list->m_GetAt(0))->m_square, CMRect(-100, -75, 100, 125));
    // Swapped sides are put in order first: the width is 370, the radius 185 and the centre (85,
    // 185).
    EXPECT_EQ(static_cast<const CMetaItemCircle*>(list->m_GetAt(1))->m_square, CMRect(-100, 0, 270, 370));
}

TEST(CMetaDraw, EllipseKeepsItsRectangleAndTurnedEllipsesTheirAngle)
{
    auto list = MakeList();
    list->m_AddEllipse(kIdentity, CMRect(-191, 105, 191, 625));
    const auto* plain = static_cast<const CMetaItemEllipse*>(list->m_GetAt(0));
    EXPECT_EQ(plain->m_angle, 0.0);
    EXPECT_EQ(plain->m_rect, CMRect(-191, 105, 191, 625));

    ItemDrawTransform turned;
    turned.m_angle1 = kPi / 6;
    list->m_AddEllipse(turned, CMRect(-200, -100, 200, 100));
    const auto* tilted = static_cast<const CMetaItemEllipse*>(list->m_GetAt(1));
    EXPECT_NEAR(tilted->m_angle, kPi / 6, 1e-3);
    // The tolerances leave room for turned corners being rounded to whole coordinates.
    EXPECT_NEAR(tilted->m_rect.m_Width(), 400, 3);
    EXPECT_NEAR(tilted->m_rect.m_Height(), 200, 3);
}

// One combination of mirror flags, the direction passed to the plain arc, and the directions
// expected in the two records. The arc shape takes no direction argument, and its expected value
// is 0 when nothing flips it.
struct ArcMirrorCase {
    bool mirrorImage, outer, mirrorX, mirrorY;
    int32_t direction;
    int32_t expectedArc;
    int32_t expectedShape;
};

class ArcMirrorTest : public ::testing::TestWithParam<ArcMirrorCase> { };

TEST_P(ArcMirrorTest, DirectionFlipsOncePerMirror)
{
    const ArcMirrorCase& c = GetParam();
    const ItemDrawTransform transform = MirroredTransform(c.mirrorImage, c.outer, c.mirrorX, c.mirrorY);
    auto list = MakeList();
    // Both records use the same points and transform, so they differ only in their starting
    // direction and in the m_shape mark. The plain arc is added first and is therefore at index 0.
    list->m_AddArc(transform, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), c.direction);
    CMetaItemArc* shape = list->m_AddArcShape(transform, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0));
    const auto* arc = static_cast<const CMetaItemArc*>(list->m_GetAt(0));
    EXPECT_EQ(arc->m_direction, c.expectedArc);
    EXPECT_EQ(arc->m_shape, 0);
    EXPECT_EQ(shape->m_direction, c.expectedShape);
    EXPECT_EQ(shape->m_shape, 1);
}

// In these cases an odd number of set flags flips the direction and an even number leaves it. The
// last case sets three, so 1 becomes 0 for the arc and 0 becomes 1 for the shape; in the fourth
// case two flags cancel out.
INSTANTIATE_TEST_SUITE_P(Mirrors, ArcMirrorTest,
                         ::testing::Values(ArcMirrorCase{false, false, false, false, 1, 1, 0},
                                           ArcMirrorCase{true, false, false, false, 1, 0, 1},
                                           ArcMirrorCase{false, false, true, false, 0, 1, 1},
                                           ArcMirrorCase{true, false, true, false, 1, 1, 0},
                                           ArcMirrorCase{false, true, false, true, 0, 0, 0},
                                           ArcMirrorCase{true, true, true, false, 1, 0, 1}));

TEST(CMetaDraw, MirrorFlagsOfATransformNotMadeForAnItemAreIgnored)
{
    ItemDrawTransform transform = MirroredTransform(true, false, false, false);
    // Mirror image alone would turn direction 1 into 0; with the item flag cleared, it stays 1.
    transform.m_itemFlag = 0;
    auto list = MakeList();
    list->m_AddArc(transform, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 1);
    EXPECT_EQ(static_cast<const CMetaItemArc*>(list->m_GetAt(0))->m_direction, 1);
}

TEST(CMetaDraw, ArcBoundsFollowTheWayTheArcRuns)
{
    // From (250, 0) to (-250, 0) by increasing angle: the half on the +y side.
    auto list = MakeList();
    list->m_AddArc(kIdentity, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0);
    const CMRect lower = list->m_GetAt(0)->m_GetBounds(nullptr);
    EXPECT_EQ(lower.m_left, -250);
    EXPECT_EQ(lower.m_right, 250);
    EXPECT_EQ(lower.m_top, 0);
    // The half circle reaches 250 at its lowest point; the check accepts bounds up to 5 units
    // short of that.
    EXPECT_GE(lower.m_bottom, 245);

    // The same end points with direction 1 run by decreasing angle, so the box covers the half on
    // the -y side instead.
    list->m_AddArc(kIdentity, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 1);
    const CMRect upper = list->m_GetAt(1)->m_GetBounds(nullptr);
    EXPECT_EQ(upper.m_bottom, 0);
    EXPECT_LE(upper.m_top, -245);
}

TEST(CMetaDraw, TextRecordStoresItsValuesAndReadsTheSmallestHeightAs100000)
{
    auto list = MakeList();
    list->m_AddText(kIdentity, CMPoint(0, 230), "C", 300, true, false, 0, 6, 32);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; the record
    // holds 100000 in its place.
    list->m_AddText(kIdentity, CMPoint(0, 0), "X", INT32_MIN, false, true, 0, 64, 1);
    const auto* text = static_cast<const CMetaItemText*>(list->m_GetAt(0));
    EXPECT_EQ(text->m_bold, 1);
    EXPECT_EQ(text->m_italic, 0);
    EXPECT_EQ(text->m_placement, 6);
    EXPECT_EQ(text->m_styleValue, 32);
    EXPECT_EQ(text->m_width, 0);
    EXPECT_EQ(static_cast<const CMetaItemText*>(list->m_GetAt(1))->m_height, 100000);
}

TEST(CMetaDraw, TextBoundsWithoutMeasurerAre200Wide)
{
    auto list = MakeList();
    list->m_AddText(kIdentity, CMPoint(0, 0), "Kitchen", 300, true, false, 0, 6, 32);
    // The box is centred on the text position: half of the fixed width 200 to each side, and half
    // of the height 300 above and below.
    EXPECT_EQ(list->m_GetAt(0)->m_GetBounds(nullptr), CMRect(-100, -150, 100, 150));
    // The fixed width is not stored, so a later call with a measurer can still find the real one.
    EXPECT_EQ(static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_width, 0);
}

TEST(CMetaDraw, TextIsMeasuredOnceInArialAtItsHeight)
{
    auto list = MakeList();
    list->m_AddText(kIdentity, CMPoint(1000, 0), "ABCD", 300, true, false, 0, 6, 32);
    FixedWidthMeasurer measurer;
    // The measurer gives 120 for four characters at size 300, so the box reaches 60 to each side
    // of x = 1000.
    EXPECT_EQ(list->m_GetAt(0)->m_GetBounds(&measurer), CMRect(940, -150, 1060, 150));
    EXPECT_EQ(measurer.lastFont, "Arial");
    EXPECT_EQ(measurer.lastSize, 300.0);
    list->m_GetAt(0)->m_GetBounds(&measurer);
    // The second call takes the width kept in the record. This is why the measurer is not asked
    // again and m_width holds 120 afterwards.
    EXPECT_EQ(measurer.calls, 1);
    EXPECT_EQ(static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_width, 120);
}

TEST(CMetaDraw, HitTestsTakeThePointRelativeToTheItem)
{
    auto item = MakeItem(0, 0);
    item->position = CMPoint(5000, 5000);
    auto list = MakeList(item);
    list->m_AddRect(kIdentity, CMRect(-100, 0, 100, 100));
    // Taking away the item's position turns this point into (0, 50), inside the rectangle; the
    // next point becomes (-5000, -4950), far outside.
    EXPECT_TRUE(list->m_HitTest(CMPoint(5000, 5050), nullptr));
    EXPECT_FALSE(list->m_HitTest(CMPoint(0, 50), nullptr));
    EXPECT_EQ(list->m_GetItemOrigin(), CMPoint(5000, 5000));

    // The list does not keep its item alive, so the origin has to be looked up on each use and
    // falls back to (0, 0).
    item.reset();
    // The item is gone: the list answers as one without an item.
    EXPECT_EQ(list->m_GetItemOrigin(), CMPoint(0, 0));
    EXPECT_TRUE(list->m_HitTest(CMPoint(0, 50), nullptr));
}

TEST(CMetaDraw, ItemOriginReadsTheSmallestCoordinateAs100000)
{
    auto item = MakeItem(0, 0);
    item->position = CMPoint(INT32_MIN, 7);
    auto list = MakeList(item);
    // Only the coordinate holding INT32_MIN is replaced; y keeps its 7.
    EXPECT_EQ(list->m_GetItemOrigin(), CMPoint(100000, 7));
}

TEST(CMetaDraw, HitPolygonEdgeCountsButDrawnPolygonEdgeDoesNot)
{
    const std::vector<CMPoint> square = {CMPoint(0, 0), CMPoint(100, 0), CMPoint(100, 100), CMPoint(0, 100)};
    auto drawn = MakeList();
    drawn->m_AddPolygon(kIdentity, square);
    auto hit = MakeList();
    hit->m_AddHitPolygon(kIdentity, CMPolygon(square));

    // The same square is stored both ways, so any difference in the answers comes from the kind of
    // record. The centre hits both, while a point exactly on the left edge hits only the hit
    // polygon.
    EXPECT_TRUE(drawn->m_HitTest(CMPoint(50, 50), nullptr));
    EXPECT_TRUE(hit->m_HitTest(CMPoint(50, 50), nullptr));
    EXPECT_FALSE(drawn->m_HitTest(CMPoint(0, 50), nullptr));
    EXPECT_TRUE(hit->m_HitTest(CMPoint(0, 50), nullptr));
}

TEST(CMetaDraw, CircleAndEllipseHitInsideTheirRadius)
{
    auto list = MakeList();
    list->m_AddCircle(kIdentity, CMRect(-100, -100, 100, 100));
    // The distance from the centre is about 85, within the radius of 100; for (90, 90) it is about
    // 127.
    EXPECT_TRUE(list->m_HitTest(CMPoint(60, 60), nullptr));
    EXPECT_FALSE(list->m_HitTest(CMPoint(90, 90), nullptr)); // in the square, outside the circle

    auto ellipse = MakeList();
    ellipse->m_AddEllipse(kIdentity, CMRect(-200, -50, 200, 50));
    EXPECT_TRUE(ellipse->m_HitTest(CMPoint(150, 0), nullptr));
    // With the margin of 125 the list's bounds reach x = 325, so this point gets past them and is
    // refused by the ellipse itself.
    EXPECT_FALSE(ellipse->m_HitTest(CMPoint(300, 0), nullptr));
}

TEST(CMetaDraw, ArcHitsInsideItsBoundsAndRadius)
{
    auto list = MakeList();
    list->m_AddArc(kIdentity, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0);
    EXPECT_TRUE(list->m_HitTest(CMPoint(0, 100), nullptr));
    // This point is only 100 from the centre, inside the radius of 250, but above the arc's box,
    // whose top is 0. The next one fails the other test, at about 339 from the centre.
    EXPECT_FALSE(list->m_HitTest(CMPoint(0, -100), nullptr)); // the other half
    EXPECT_FALSE(list->m_HitTest(CMPoint(240, 240), nullptr));
}

TEST(CMetaDraw, TextHitUsesTheMeasuredBox)
{
    auto list = MakeList();
    list->m_AddText(kIdentity, CMPoint(0, 0), "ABCDEFGHIJ", 100, true, false, 0, 6, 32);
    FixedWidthMeasurer measurer; // 100 wide
    // Ten characters make the box reach 50 to each side, so 45 is inside and 70 is not. The last
    // check follows a measured call, yet a null measurer still brings back the fixed width with
    // its reach of 100.
    EXPECT_TRUE(list->m_HitTest(CMPoint(45, 0), &measurer));
    EXPECT_FALSE(list->m_HitTest(CMPoint(70, 0), &measurer));
    EXPECT_TRUE(list->m_HitTest(CMPoint(70, 0), nullptr)); // 200 wide without measurer
}

// A wall angle in degrees and whether text on that wall has to be turned by half a circle to stay
// readable.
struct UprightCase {
    double wallDegrees;
    bool turned;
};

class UprightRotationTest : public ::testing::TestWithParam<UprightCase> { };

TEST_P(UprightRotationTest, TextsOnWallsReadUpright)
{
    const UprightCase& c = GetParam();
    auto item = MakeItem(0, 0);
    item->onWall = true;
    item->wallAngle = c.wallDegrees * kPi / 180.0;
    auto list = MakeList(item);
    list->m_AddText(kIdentity, CMPoint(0, 0), "W1", 200, false, false, 0, 64, 1);
    // The record holds no link to the item; it gets the wall angle through the list passed in.
    const auto rotation = static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_GetUprightRotation(*list, 0.0);
    const double drawnDegrees = c.turned ? c.wallDegrees - 180.0 : c.wallDegrees;
    // The result is in tenths of a degree and runs opposite to the wall angle. For 170 the text is
    // drawn at -10, giving 730 modulo 360 = 10 and so 100; for 80 it gives 280 and so 2800.
    const double expected = std::fmod(360.0 - drawnDegrees + 360.0, 360.0) * 10.0;
    EXPECT_NEAR(rotation.angle, expected, 1.0);
    if (c.turned)
        EXPECT_FALSE(rotation.offset.m_IsZero());
    else
        EXPECT_TRUE(rotation.offset.m_IsZero());
}

// Text is turned only strictly between 90 and 270 degrees. Both limits are listed as not turned,
// so a change from an exclusive to an inclusive comparison fails here.
INSTANTIATE_TEST_SUITE_P(Walls, UprightRotationTest,
                         ::testing::Values(UprightCase{170.0, true}, UprightCase{260.0, true}, UprightCase{80.0, false},
                                           UprightCase{280.0, false}, UprightCase{90.0, false},
                                           UprightCase{270.0, false}, UprightCase{0.0, false}));

TEST(CMetaDraw, UprightOffsetIsTheHeightTurnedWithTheText)
{
    auto item = MakeItem(0, 0);
    item->onWall = true;
    item->wallAngle = kPi; // turned to 0, offset (0, -200)
    auto list = MakeList(item);
    list->m_AddText(kIdentity, CMPoint(0, 0), "W1", 200, false, false, 0, 64, 1);
    const auto rotation = static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_GetUprightRotation(*list, 0.0);
    EXPECT_EQ(rotation.offset, CMPoint(0, -200));
    EXPECT_EQ(rotation.angle, 0);
}

TEST(CMetaDraw, FreeItemTextIgnoresTheWallAngle)
{
    auto item = MakeItem(0, 0);
    // The wall angle of half a circle would turn the text if it were used; off a wall it must not
    // be read.
    item->onWall = false;
    item->wallAngle = kPi;
    auto list = MakeList(item);
    list->m_AddText(kIdentity, CMPoint(0, 0), "T", 200, false, false, 0, 64, 1);
    const auto rotation = static_cast<const CMetaItemText*>(list->m_GetAt(0))->m_GetUprightRotation(*list, 0.0);
    EXPECT_TRUE(rotation.offset.m_IsZero());
    EXPECT_EQ(rotation.angle, 0);
}
