// SVG pictures, symbols and SVG items: parsing, anchors, shapes, outlines,
// the built-in table, placement, bounds and JSON.

#include "ItemTestSupport.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/RealGeometry.h"
#include "model/items/RoomItemSvg.h"
#include "model/items/SvgImage.h"
#include "model/items/SvgMeta.h"
#include "model/items/SvgSymbol.h"
#include "model/items/RecreateItemMetaDraw.h"

using nlohmann::json;

namespace {

// On a 100 by 50 picture this anchor is (50, 0).
constexpr const char* kTopCentre = R"({"origin":{"x":"center","y":"top"},"rotation":"withWall"})";

// Wraths the body in a root element. Passing root attributes replaces the default size completely,
// which lets a test give a view box with no width or height.
std::string Svg(const std::string& body, const std::string& rootAttributes = R"(width="100" height="50")")
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + rootAttributes + ">" + body + "</svg>";
}

// The tolerance is absolute and applies to x and y separately. The tight default suits straight
// pieces; the circle test passes a wider one.
void ExpectPoint(const CRealPoint& actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.m_x, x, tolerance);
    EXPECT_NEAR(actual.m_y, y, tolerance);
}

// Bounds within one unit: a turn by pi leaves a rounding remainder that
// truncation can take one unit down.
void ExpectRectNear(const CMRect& actual, const CMRect& expected)
{
    EXPECT_NEAR(actual.m_left, expected.m_left, 1);
    EXPECT_NEAR(actual.m_top, expected.m_top, 1);
    EXPECT_NEAR(actual.m_right, expected.m_right, 1);
    EXPECT_NEAR(actual.m_bottom, expected.m_bottom, 1);
}

// Counts the closed paths of a shape (contours and their holes).
std::size_t ClosedPaths(const SvgShape& shape)
{
    // A contour with two holes counts as three. Open paths are left out, as they belong to no
    // contour.
    std::size_t count = 0;
    for (const SvgContour& contour : shape.contours)
        count += 1 + contour.holes.size();
    return count;
}

// The table is a member, so it is constructed before the constructor body fills it. The getter
// hands out its address, which lets a test add further symbols later and have items find them
// through the same context.
class SymbolContext : public itemtest::TestContext {
public:
    explicit SymbolContext(CQVRData* data) : TestContext(data) { AddBuiltInSvgSymbols(table); }
    const SvgSymbolTable* m_GetSvgSymbols() const override { return &table; }
    SvgSymbolTable table;
};

// Both calls do nothing, so the drawings and bounds seen in these tests come from the SVG item's
// own work and not from a recreation step.
class NoRecreation : public Tarvex::RecreateItemMetaDraw {
public:
    void m_RecreateForItem(CQVRData*, Tarvex::ItemContext*, const std::shared_ptr<CRoomItem>&) override { }
    void m_NewMetaDraw(Tarvex::ItemContext*, const std::shared_ptr<CRoomItem>&, Tarvex::ItemContext*) override { }
};

} // namespace

// ---- parsing -----------------------------------------------------------------

TEST(SvgImage, StraightPiecesAreCubicsWithControlsAtTheThirds)
{
    // The first path ends with Z and the second does not, which separates the closed case from the
    // open one.
    const auto image = ParseSvgImage(Svg(R"(<path d="M0 0 L30 0 L30 30 Z"/><path d="M0 0 H60"/>)"));
    ASSERT_EQ(image->shapes.size(), 2u);
    const SvgPath& closed = image->shapes[0].paths.at(0);
    EXPECT_TRUE(closed.closed);
    // Two pieces and the closing one back to the start.
    ASSERT_EQ(closed.points.size(), 10u);
    // The piece from (0, 0) to (30, 0) has its controls at one third, 10, and two thirds, 20, and
    // its end at 30. Point 9 ends the third piece, which is the one Z adds.
    ExpectPoint(closed.points[1], 10, 0);
    ExpectPoint(closed.points[2], 20, 0);
    ExpectPoint(closed.points[3], 30, 0);
    ExpectPoint(closed.points[9], 0, 0);
    const SvgPath& open = image->shapes[1].paths.at(0);
    EXPECT_FALSE(open.closed);
    // One straight piece is a start point and three more: two controls and the end.
    EXPECT_EQ(open.points.size(), 4u);
}

// Four cubics share their joints, so there are 1 + 4 * 3 = 13 points and the joints lie at the
// multiples of three.
TEST(SvgImage, ACircleIsFourQuarterCubicsBetweenItsAxisPoints)
{
    const auto image = ParseSvgImage(Svg(R"(<circle cx="50" cy="20" r="10"/>)"));
    const SvgPath& path = image->shapes.at(0).paths.at(0);
    EXPECT_TRUE(path.closed);
    ASSERT_EQ(path.points.size(), 13u);
    // The path starts at the right, 50 + 10, and goes on to the larger y first. The last joint
    // repeats the first, which closes the ring.
    ExpectPoint(path.points[0], 60, 20, 1e-6);
    ExpectPoint(path.points[3], 50, 30, 1e-6);
    ExpectPoint(path.points[6], 40, 20, 1e-6);
    ExpectPoint(path.points[9], 50, 10, 1e-6);
    ExpectPoint(path.points[12], 60, 20, 1e-6);
}

TEST(SvgImage, ViewBoxIsMappedOntoTheSizeOrGivesIt)
{
    // The view box is 100 by 50 and the picture 200 by 100, so the scale is 2 after (10, 10) has
    // been taken off. The end (110, 60) becomes (100, 50) and then (200, 100).
    auto image = ParseSvgImage(Svg(R"(<path d="M10 10 L110 60" stroke="red" stroke-width="3"/>)",
                                   R"(width="200" height="100" viewBox="10 10 100 50")"));
    EXPECT_EQ(image->width, 200.0);
    EXPECT_EQ(image->height, 100.0);
    const SvgImageShape& shape = image->shapes.at(0);
    ExpectPoint(shape.paths.at(0).points.front(), 0, 0);
    ExpectPoint(shape.paths.at(0).points.back(), 200, 100);
    // The stroke width is scaled with the points: 3 * 2 = 6.
    EXPECT_NEAR(shape.strokeWidth, 6.0, 1e-9);

    // Without width and height the view box gives the size, 40 by 30. Its origin is still
    // subtracted, so the corner at x = -5 lands on 0.
    image = ParseSvgImage(Svg(R"(<rect x="-5" y="0" width="10" height="10"/>)", R"(viewBox="-5 0 40 30")"));
    EXPECT_EQ(image->width, 40.0);
    EXPECT_EQ(image->height, 30.0);
    ExpectPoint(image->shapes.at(0).paths.at(0).points.front(), 0, 0);
}

TEST(SvgImage, TransformsOfGroupsAndElementsAreApplied)
{
    // The raw string needs its own delimiter, since the transform text contains a closing bracket
    // followed by a quote, which would end a plain one.
    const auto image = ParseSvgImage(
        Svg(R"x(<g transform="translate(10 20)"><rect x="0" y="0" width="4" height="2" transform="scale(2)"/></g>)x"));
    const SvgPath& path = image->shapes.at(0).paths.at(0);
    // The element's own transform works first, then the group's: the corner (4, 2) is scaled to
    // (8, 4) and moved to (18, 24). The opposite order would also scale the translation. Corners
    // sit at every third point because sides are cubics.
    ExpectPoint(path.points[0], 10, 20);
    ExpectPoint(path.points[3], 18, 20);
    ExpectPoint(path.points[6], 18, 24);
}

TEST(SvgImage, PaintIsAPlainColourWithOpacityInTheAlphaByteOrNot)
{
    // Four rectangles cover opacity from group and element together, a paint that is no plain
    // colour, paint from a style attribute, and the defaults outside the group.
    const auto image = ParseSvgImage(Svg(R"(<g fill="#FF8000" opacity="0.5">)"
                                         R"(<rect width="1" height="1" fill-opacity="0.5" stroke="#0000ff"/>)"
                                         R"x(<rect width="1" height="1" fill="url(#gradient)" stroke="none"/>)x"
                                         R"(<rect width="1" height="1" style="fill:none;stroke:white;stroke-width:4"/>)"
                                         R"(</g><rect width="1" height="1"/>)"));
    ASSERT_EQ(image->shapes.size(), 4u);
    const SvgImageShape& halfAndHalf = image->shapes[0];
    EXPECT_TRUE(halfAndHalf.fill.isColour);
    // The bytes run alpha, blue, green, red. The opacities multiply to 0.5 * 0.5 = 0.25, which is
    // 0x40 of 0xFF, and #FF8000 becomes 0080FF.
    EXPECT_EQ(halfAndHalf.fill.colour, 0x400080FFu);
    // The fill opacity does not touch the stroke, which keeps the group's 0.5 as 0x80. Blue fills
    // the byte above green.
    EXPECT_EQ(halfAndHalf.stroke.colour, 0x80FF0000u);
    // A gradient reference is reported as no colour, in the same way as "none".
    EXPECT_FALSE(image->shapes[1].fill.isColour);
    EXPECT_FALSE(image->shapes[1].stroke.isColour);
    EXPECT_FALSE(image->shapes[2].fill.isColour);
    // The group's opacity also reaches a stroke set through the style attribute.
    EXPECT_EQ(image->shapes[2].stroke.colour, 0x80FFFFFFu);
    EXPECT_EQ(image->shapes[2].strokeWidth, 4.0);
    // Defaults: black fill, no stroke, width 1.
    EXPECT_EQ(image->shapes[3].fill.colour, 0xFF000000u);
    EXPECT_FALSE(image->shapes[3].stroke.isColour);
    EXPECT_EQ(image->shapes[3].strokeWidth, 1.0);
}

TEST(SvgImage, OtherElementsAndAttributesAreSkippedAndBadXmlFails)
{
    // The title, definitions, text and unknown element add no shape, and unknown attributes do not
    // stop the rectangle from being read, so one shape is left.
    const auto image = ParseSvgImage(Svg(R"(<title>t</title><defs><linearGradient id="g"/></defs>)"
                                         R"(<text x="1" y="1">Hi</text><foo bar="1"/>)"
                                         R"(<rect width="1" height="1" data-note="x" unknown="y"/>)"));
    EXPECT_EQ(image->shapes.size(), 1u);
    // Mismatched tags, another root element and empty text all end in the same exception type, so
    // a caller can handle them together.
    EXPECT_THROW(ParseSvgImage("<svg><rect></svg>"), std::runtime_error);
    EXPECT_THROW(ParseSvgImage("<html/>"), std::runtime_error);
    EXPECT_THROW(ParseSvgImage(""), std::runtime_error);
}

// ---- symbols -----------------------------------------------------------------

TEST(SvgSymbol, AnchorFromWordsNumbersAndUnknownWords)
{
    const std::string svg = Svg("", R"(width="100" height="50")");
    // Words choose the near edge, the middle or the far edge: "center" for y on a height of 50 is
    // 25. Numbers are taken as they stand, even outside the picture. An unknown word counts as 0
    // and an unknown rotation as WithWall; an empty anchor text gives (0, 0) with WithWall.
    const struct {
        std::string anchor;
        double x;
        double y;
        SvgRotationMode mode;
    } cases[] = {
        {kTopCentre, 50, 0, SvgRotationMode::WithWall},
        {R"({"origin":{"x":"left","y":"bottom"},"rotation":"none"})", 0, 50, SvgRotationMode::None},
        {R"({"origin":{"x":"right","y":"center"},"rotation":"withWall"})", 100, 25, SvgRotationMode::WithWall},
        {R"({"origin":{"x":12.5,"y":-3},"rotation":"sideways"})", 12.5, -3, SvgRotationMode::WithWall},
        {R"({"origin":{"x":"middle","y":"top"},"rotation":"none"})", 0, 0, SvgRotationMode::None},
        {"", 0, 0, SvgRotationMode::WithWall},
    };
    for (const auto& c : cases) {
        SvgSymbol symbol(svg, c.anchor);
        ExpectPoint(symbol.m_GetAnchor(), c.x, c.y);
        EXPECT_EQ(symbol.m_GetRotationMode(), c.mode) << c.anchor;
    }
    // Unknown words are tolerated, but broken structure is not: cut-off JSON, an absent origin, an
    // absent y, a boolean coordinate and a numeric rotation each throw from the constructor. The
    // base exception type covers both parse and type errors.
    for (const char* bad : {"{", R"({"rotation":"none"})", R"({"origin":{"x":"left"},"rotation":"none"})",
                            R"({"origin":{"x":true,"y":"top"},"rotation":"none"})",
                            R"({"origin":{"x":"left","y":"top"},"rotation":1})"}) {
        EXPECT_THROW(SvgSymbol(svg, bad), json::exception) << bad;
    }
}

TEST(SvgSymbol, ContoursAndHolesBySignedAreaAndContainment)
{
    // A path becomes a hole only if it runs against the outer contour and also lies inside it.
    // Failing either condition, it starts a contour of its own, as the second and third cases
    // show.
    const struct {
        const char* name;
        const char* path;
        std::size_t contours;
        std::size_t holesOfFirst;
    } cases[] = {
        {"a square with a hole drawn the other way", "M0 0H100V100H0Z M25 25V75H75V25Z", 1, 1},
        {"a reversed square alone: its own contour", "M0 0V100H100V0Z", 1, 0},
        {"a reversed square outside the contour", "M0 0H10V10H0Z M50 50V60H60V50Z", 2, 0},
        {"two holes, added from the last", "M0 0H100V100H0Z M10 10V20H20V10Z M50 50V60H60V50Z", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor text is empty because contours do not depend on it.
        SvgSymbol symbol(Svg(std::string(R"(<path d=")") + c.path + R"("/>)"), "");
        const SvgShape& shape = symbol.m_GetShapes().at(0);
        ASSERT_EQ(shape.contours.size(), c.contours);
        EXPECT_EQ(shape.contours[0].holes.size(), c.holesOfFirst);
    }
    SvgSymbol twoHoles(Svg(R"(<path d="M0 0H100V100H0Z M10 10V20H20V10Z M50 50V60H60V50Z"/>)"), "");
    // The hole drawn last, starting at (50, 50), comes first in the list. Code that indexes holes
    // must not expect drawing order.
    ExpectPoint(twoHoles.m_GetShapes()[0].contours[0].holes[0].polygon[0], 50, 50);
}

TEST(SvgSymbol, OutlineOfACircleIsTheSquareOfItsSegmentStarts)
{
    SvgSymbol symbol(Svg(R"(<circle cx="50" cy="25" r="20"/>)"), "");
    const std::vector<CRealPoint>& outline = symbol.m_GetOutline();
    // Only the start of each of the four cubics enters the outline; the control points are
    // dropped, so the arcs become straight edges.
    ASSERT_EQ(outline.size(), 4u);
    const CRealRect box = GetRealBoundingBox(outline);
    // The box still matches the circle's, since the four kept points are its extremes: 50 - 20 =
    // 30 and 50 + 20 = 70.
    EXPECT_NEAR(box.m_left, 30, 1e-3);
    EXPECT_NEAR(box.m_right, 70, 1e-3);
    EXPECT_NEAR(box.m_top, 5, 1e-3);
    EXPECT_NEAR(box.m_bottom, 45, 1e-3);
    // A square with diagonal 40 has area 2 * 20 * 20 = 800, well below the circle's 1257 or so.
    // The absolute value makes the check independent of the drawing direction.
    EXPECT_NEAR(std::fabs(GetRealPolygonSignedArea(outline)), 2 * 20 * 20, 1e-2);
}

TEST(SvgSymbol, OpenPathsAreKeptButAddNothingToTheOutline)
{
    // The open path is kept for drawing, yet the outline stays empty; items handle that case
    // separately when they work out bounds.
    SvgSymbol onlyOpen(Svg(R"(<path d="M0 0L50 50L100 0" stroke="black"/>)"), "");
    EXPECT_EQ(onlyOpen.m_GetShapes().at(0).openPaths.size(), 1u);
    EXPECT_TRUE(onlyOpen.m_GetOutline().empty());

    SvgSymbol mixed(Svg(R"(<path d="M0 0L50 50L100 0"/><rect x="10" y="10" width="20" height="20"/>)"), "");
    // Had the open path counted, the box would reach from 0 to 100 in x. The result is the
    // rectangle's alone, 10 to 30 both ways.
    const CRealRect box = GetRealBoundingBox(mixed.m_GetOutline());
    EXPECT_EQ(box, CRealRect(10, 10, 30, 30));
}

TEST(SvgSymbol, BuiltInTableHoldsTheFireDoorAndTheSample)
{
    SvgSymbolTable table;
    AddBuiltInSvgSymbols(table);
    EXPECT_EQ(table.m_GetNames(), (std::vector<std::string>{"fire-door", "sample"}));
    // Lookup needs the exact, whole name: a capital letter or just a part of the name finds
    // nothing.
    EXPECT_EQ(FindSvgSymbol(table, "Sample"), nullptr);
    EXPECT_EQ(FindSvgSymbol(table, "door"), nullptr);

    const SvgSymbol* sample = FindSvgSymbol(table, "sample");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->m_GetWidth(), 1060.0);
    EXPECT_EQ(sample->m_GetHeight(), 536.0);
    // Half the width of 1060 is 530, at the top edge. The item tests below build on this anchor.
    ExpectPoint(sample->m_GetAnchor(), 530, 0);
    const std::vector<SvgShape>& shapes = sample->m_GetShapes();
    ASSERT_EQ(shapes.size(), 3u);
    // Symbol shapes keep colours without an alpha byte; the stroke opacity is a separate value.
    EXPECT_EQ(shapes[0].fillColour, 0xCACAE1u);
    EXPECT_EQ(shapes[0].strokeColour, 0u);
    EXPECT_EQ(shapes[0].strokeWidth, 10.0);
    EXPECT_EQ(shapes[0].strokeOpacity, 1.0);
    EXPECT_EQ(shapes[1].fillColour, 0xFFFFFFu);
    EXPECT_EQ(shapes[1].strokeColour, 0x945602u);
    EXPECT_EQ(shapes[1].strokeWidth, 5.0);
    EXPECT_EQ(shapes[2].fillColour, 0xAC6333u);
    // The rounded rectangle holds everything else: it is the outline.
    const CRealRect box = GetRealBoundingBox(sample->m_GetOutline());
    // The box lies 5 inside the picture on every side: 1060 - 5 = 1055 and 536 - 5 = 531. The
    // bounds tests use these numbers again.
    EXPECT_NEAR(box.m_left, 5, 1e-3);
    EXPECT_NEAR(box.m_top, 5, 1e-3);
    EXPECT_NEAR(box.m_right, 1055, 1e-3);
    EXPECT_NEAR(box.m_bottom, 531, 1e-3);

    const SvgSymbol* fireDoor = FindSvgSymbol(table, "fire-door");
    ASSERT_NE(fireDoor, nullptr);
    EXPECT_NEAR(fireDoor->m_GetWidth(), 637.177, 1e-9);
    EXPECT_NEAR(fireDoor->m_GetHeight(), 641.69, 1e-9);
    // The centre of the top edge is again half the width: 637.177 / 2 = 318.5885.
    ExpectPoint(fireDoor->m_GetAnchor(), 318.5885, 0, 1e-9);
    const std::vector<SvgShape>& sign = fireDoor->m_GetShapes();
    ASSERT_EQ(sign.size(), 2u);
    EXPECT_EQ(sign[0].fillColour, 0x860D00u);
    EXPECT_EQ(sign[1].fillColour, 0xFFFFFFu);
    // Fourteen closed outlines, the counters of R, D, O, O and R as holes.
    EXPECT_EQ(ClosedPaths(sign[1]), 14u);
    // With 5 of the 14 closed paths as holes, 9 are left as contours.
    std::size_t holes = 0;
    for (const SvgContour& contour : sign[1].contours)
        holes += contour.holes.size();
    EXPECT_EQ(holes, 5u);
    // The disc is the outline: 318 around (187.917, 151.25) in the view box.
    const CRealRect disc = GetRealBoundingBox(fireDoor->m_GetOutline());
    // Centre less radius, shifted to picture coordinates: the left edge is 187.917 - 318 + 129.957
    // = -0.126, so the disc begins slightly outside the picture. The top comes to 3.819.
    EXPECT_NEAR(disc.m_left, 187.917 - 318 + 129.957, 1e-2);
    EXPECT_NEAR(disc.m_top, 151.25 - 318 + 170.569, 1e-2);
}

// ---- SVG items -----------------------------------------------------------------

class SvgItemTest : public ::testing::Test {
protected:
    // The order of these fields matters: the context is initialised from the fixture's plan, so
    // the fixture has to be declared before it.
    itemtest::RoomFixture fixture;
    SymbolContext context{fixture.plan.get()};
    NoRecreation recreation;

    // Makes an item on a wall, counted from zero, and adds it to the room. Each call adds another
    // item, and the room keeps it alive even if the caller ignores the result.
    std::shared_ptr<RoomItemSvg> Item(const std::string& name, std::size_t wall = 0, int32_t onSide = 1000)
    {
        auto item = std::make_shared<RoomItemSvg>(fixture.room, fixture.plan.get(), &context, name);
        item->m_SetDefaultSize();
        item->m_SetWall(fixture.Wall(wall));
        item->m_onSide = onSide;
        fixture.room->m_items.push_back(item);
        return item;
    }
    // The stored bounds are brought up to date by the drawing step, so tests read them through
    // here after changing a placement.
    CMRect Bounds(RoomItemSvg& item)
    {
        item.m_EnsureDrawingAndBounds(recreation, &context);
        return item.m_bounds;
    }
};

TEST_F(SvgItemTest, SizesAreAtLeastFiveHundred)
{
    auto item = Item("sample");
    EXPECT_EQ(item->m_GetWidth(), 500);
    EXPECT_EQ(item->m_GetDepth(), 500);
    // The minimum is applied by the getters: a stored size of 300 still reads as 500, while a
    // depth of 800 passes unchanged.
    item->m_size = 300;
    item->m_depth = 800;
    EXPECT_EQ(item->m_GetWidth(), 500);
    EXPECT_EQ(item->m_GetDepth(), 800);
    EXPECT_TRUE(item->m_IsSvgItem());
    EXPECT_TRUE(item->m_IsWallItem());
    EXPECT_EQ(item->m_GetItemTypeCode(), 43);
}

TEST_F(SvgItemTest, OnAStraightWallTheTransformPutsTheAnchorOnTheWallPoint)
{
    // Wall 2 runs from (4000, 0) to (4000, 3000): a quarter turn.
    auto item = Item("sample", 1, 1000);
    // Wall index 1 is the second wall, and 1000 along it is the point (4000, 1000).
    const Matrix3 transform = item->m_GetSvgTransform();
    Matrix3 expected;
    // Pre-multiplying makes the steps take effect in the order written: the anchor moves to the
    // origin, the picture turns a quarter, then it moves to the wall point. Turning before the
    // first step would swing the picture round its corner instead of its anchor.
    expected.m_PreMultiply(Matrix3({1, 0, -530, 0, 1, 0, 0, 0, 1}));
    expected.m_PreMultiply(Matrix3({0, -1, 0, 1, 0, 0, 0, 0, 1}));
    expected.m_PreMultiply(Matrix3({1, 0, 4000, 0, 1, 1000, 0, 0, 1}));
    EXPECT_TRUE(transform.m_IsCloseTo(expected, 1e-9));
    // The anchor (530, 0) goes to (0, 0), is unchanged by the turn and ends on the wall point.
    ExpectPoint(transform.m_Apply(CRealPoint(530, 0)), 4000, 1000);
}

TEST_F(SvgItemTest, BoundsFollowTheDrawnPlacement)
{
    // The sample's outline spans (5, 5)-(1055, 531); its anchor is (530, 0).
    const struct {
        const char* name;
        std::size_t wall;
        double rotate;
        CMRect bounds;
    } cases[] = {
        {"on the top wall", 0, 0.0, CMRect(475, 5, 1525, 531)},
        {"on the top wall, turned a quarter", 0, std::numbers::pi / 2, CMRect(469, -525, 995, 525)},
        {"on the right wall", 1, 0.0, CMRect(3469, 475, 3995, 1525)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item for each case, so no earlier placement is remembered.
        auto item = Item("sample", c.wall, 1000);
        item->m_rotate = c.rotate;
        ExpectRectNear(Bounds(*item), c.bounds);
    }
}

TEST_F(SvgItemTest, AnItemOffTheWallIsBoundedWhereItIsDrawn)
{
    auto onWall = Item("sample", 0, 1000);
    // The reference is the same symbol standing on the wall; the items below must differ from it
    // by their shift alone.
    const CMRect base = Bounds(*onWall);
    for (int32_t fromWall : {-400, 400}) {
        auto item = Item("sample", 0, 1000);
        item->m_fromWall = fromWall;
        // The position is worked out again here because the shift is read from it before the
        // bounds are asked for.
        item->m_RecalculatePosition();
        const CMPoint shift = item->m_position - CMPoint(1000, 0);
        // Without this check a distance from the wall that had no effect would pass the comparison
        // below.
        EXPECT_NE(shift, CMPoint(0, 0));
        EXPECT_EQ(Bounds(*item), CMRect(base.m_left + shift.m_x, base.m_top + shift.m_y, base.m_right + shift.m_x,
                                        base.m_bottom + shift.m_y))
            << fromWall;
    }
}

TEST_F(SvgItemTest, ASymbolThatKeepsItsAngleIgnoresTheWall)
{
    // With rotation "none" the wall's quarter turn is left out, so the picture hangs upright from
    // its anchor at (4000, 1000): x 3950 to 4050 and y 1000 to 1050.
    context.table.m_Add("upright", std::make_unique<SvgSymbol>(
                                       Svg(R"(<rect width="100" height="50"/>)"),
                                       R"({"origin":{"x":"center","y":"top"},"rotation":"none"})"));
    auto item = Item("upright", 1, 1000);
    ExpectRectNear(Bounds(*item), CMRect(3950, 1000, 4050, 1050));
    // The item's own turn still counts: half a turn round the anchor puts the picture above it, y
    // 950 to 1000.
    item->m_rotate = std::numbers::pi;
    ExpectRectNear(Bounds(*item), CMRect(3950, 950, 4050, 1000));

    context.table.m_Add("turning", std::make_unique<SvgSymbol>(Svg(R"(<rect width="100" height="50"/>)"),
                                                               kTopCentre));
    // The same rectangle turned with the wall lies on its side: the 50 of height runs from x 4000
    // back to 3950, and the 100 of width from y 950 to 1050.
    auto turning = Item("turning", 1, 1000);
    ExpectRectNear(Bounds(*turning), CMRect(3950, 950, 4000, 1050));
}

TEST_F(SvgItemTest, BoundsChangeOnlyWhenThePlacementChangesByMoreThanAThousandth)
{
    auto item = Item("sample", 0, 1000);
    // The first call records the placement that later calls are compared with.
    Bounds(*item);
    const CMRect marker(1, 2, 3, 4);
    // Bounds that no placement here would give: if they survive the next call, nothing was worked
    // out again.
    item->m_bounds = marker;
    item->m_rotate = 1e-8;
    EXPECT_EQ(Bounds(*item), marker);
    // One unit along the wall is above the limit, so the marker is replaced and the former 475 to
    // 1525 becomes 476 to 1526.
    item->m_onSide = 1001;
    ExpectRectNear(Bounds(*item), CMRect(476, 5, 1526, 531));
}

TEST_F(SvgItemTest, AnEmptyOutlineBoundsThePicture)
{
    // A single open line leaves the outline empty, so the bounds fall back to the picture's size,
    // 100 by 50. With the anchor (50, 0) at x = 1000 that is 950 to 1050.
    context.table.m_Add("lines", std::make_unique<SvgSymbol>(Svg(R"(<path d="M0 0L100 50" stroke="black"/>)"),
                                                             kTopCentre));
    auto item = Item("lines", 0, 1000);
    EXPECT_EQ(Bounds(*item), CMRect(950, 0, 1050, 50));
}

TEST_F(SvgItemTest, DisplayListAnswersForTheSymbolRectangle)
{
    auto item = Item("sample");
    item->m_EnsureDrawingAndBounds(recreation, &context);
    auto* list = dynamic_cast<Tarvex::SvgMeta*>(item->m_GetMetaDraw());
    ASSERT_NE(list, nullptr);
    // Nothing is recorded in the list; the symbol is reached through its name and source item
    // instead.
    EXPECT_EQ(list->m_GetCount(), 0u);
    // The rectangle is the whole picture relative to the anchor, 0 - 530 to 1060 - 530, not the
    // outline and not the place on the wall.
    EXPECT_EQ(list->m_CalculateBounds(nullptr), CMRect(-530, 0, 530, 536));
    EXPECT_EQ(list->m_GetSvgName(), "sample");
    EXPECT_EQ(list->m_GetSvgSource(), item);
    item->m_EnsureSecondDrawing(recreation, &context);
    // The second drawing is an SVG list too, not an ordinary recorded one.
    EXPECT_NE(dynamic_cast<Tarvex::SvgMeta*>(item->m_GetSecondMetaDraw()), nullptr);

    // The item stays alive in the room, so the empty answers come from its unknown symbol. Even
    // the source is null then.
    Tarvex::SvgMeta orphan(nullptr, Item("no-such-symbol"));
    EXPECT_EQ(orphan.m_CalculateBounds(nullptr), CMRect());
    EXPECT_EQ(orphan.m_GetSvgName(), "");
    EXPECT_EQ(orphan.m_GetSvgSource(), nullptr);

    std::unique_ptr<Tarvex::SvgMeta> gone;
    {
        // This item is not added to the room, so it dies at the end of the block.
        auto shortLived = std::make_shared<RoomItemSvg>(fixture.room, fixture.plan.get(), &context, "sample");
        gone = std::make_unique<Tarvex::SvgMeta>(nullptr, shortLived);
    }
    // The list does not keep its item alive: once the item has gone, it answers with empty bounds
    // and an empty name.
    EXPECT_EQ(gone->m_CalculateBounds(nullptr), CMRect());
    EXPECT_EQ(gone->m_GetSvgName(), "");
}

TEST_F(SvgItemTest, JsonKeepsTheNameWithOrWithoutASymbol)
{
    for (const char* name : {"sample", "fire-door", "no-such-symbol"}) {
        auto item = Item(name);
        const json written = item->m_WriteJson();
        EXPECT_EQ(written["roomItemSvg"], (json{{"svgName", name}}));
        // The reader starts with another symbol's name, so for the other two names the check shows
        // that reading replaced it.
        auto read = std::make_shared<RoomItemSvg>(fixture.room, fixture.plan.get(), &context, "sample");
        read->m_ReadJson(nullptr, written);
        EXPECT_EQ(read->m_GetSvgName(), name);
        // The symbol follows the name that was read. For the unknown name both sides are null, yet
        // the name itself survives and is written again.
        EXPECT_EQ(read->m_GetSymbol(), FindSvgSymbol(context.table, name));
        EXPECT_EQ(read->m_WriteJson().dump(), written.dump());
    }
    auto item = Item("sample");
    json object = item->m_WriteJson();
    // An object without the name leaves the present one in place, whereas a name of the wrong type
    // throws.
    object["roomItemSvg"] = json::object();
    item->m_ReadJson(nullptr, object);
    EXPECT_EQ(item->m_GetSvgName(), "sample");
    object["roomItemSvg"]["svgName"] = 3;
    EXPECT_THROW(item->m_ReadJson(nullptr, object), json::type_error);
}
