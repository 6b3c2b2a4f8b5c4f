// The angle labels of a dragged diagonal wall, the corner pass that draws
// every wall, and the placement of a diagonal wall's legs over a ring of
// directions.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Angles.h"
#include "editor/rooms/CornerMath.h"
#include "editor/rooms/RoomCreatorDraw.h"
#include "tests/editor/rooms/CreatorDrawingFixture.h"
#include "tests/support/GermanLocale.h"

namespace {

using namespace Tarvex::editor::roomcreator;
using tarvex_test::CornerSpec;
using tarvex_test::CreatorDrawingFixture;
using tarvex_test::DrawOp;

// Taken from the fixture so that the walls built by hand here are as thick as the ones it lays
// out.
constexpr int32_t s_angleT = CreatorDrawingFixture::t;
// Cases are written in degrees and multiplied by this, since the code under test takes radians.
constexpr double s_degree = kPi / 180.0;

// The degree sign spelled as its two UTF-8 bytes, so the comparison does not depend on the
// encoding the compiler assumes for the source.
const std::string s_deg = "\xC2\xB0";

// The angle between the two directions is folded into 0 to 180, so their order does not matter:
// 359.5 against 0.5 differs by 359 and folds to 1.0, with 179.0 as its supplement. Each text is
// rounded on its own from the unrounded angle, so a pair need not add up to 180: 22.25 gives 22.3,
// and 157.75 gives 157.8.
TEST(RoomCreatorAngles, TextsAreTheFoldedAngleAndItsSupplementToATenth)
{
    struct Case {
        const char* name;
        double direction;
        double reference;
        std::string first;
        std::string second;
    } cases[] = {
        {"45 degrees", 45, 0, "45.0", "135.0"},
        {"the other way round", 0, 45, "45.0", "135.0"},
        {"a right angle", 270, 0, "90.0", "90.0"},
        {"179.96 rounds up", 179.96, 0, "180.0", "0.0"},
        {"180.04 folds back", 180.04, 0, "180.0", "0.0"},
        {"179.94 stays", 179.94, 0, "179.9", "0.1"},
        {"across the zero direction", 359.5, 0.5, "1.0", "179.0"},
        {"a half tenth rounds away from zero", 22.25, 0, "22.3", "157.8"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto [first, second] = CornerAngleTexts(test.direction * s_degree, test.reference * s_degree);
        EXPECT_EQ(first, test.first + s_deg);
        EXPECT_EQ(second, test.second + s_deg);
    }
}

TEST(RoomCreatorAngles, TextsKeepTheFullStopUnderAGermanLocale)
{
    // German writes a decimal comma, so formatting that followed the locale would give "45,0". The
    // object has to stay in scope while the texts are made. Where the locale cannot be had the
    // test is skipped, as it would prove nothing.
    tarvex_test::GermanLocale german;
    if (!german.m_active)
        GTEST_SKIP() << "no German locale";
    const auto [first, second] = CornerAngleTexts(45 * s_degree, 0);
    EXPECT_EQ(first, "45.0" + s_deg);
    EXPECT_EQ(second, "135.0" + s_deg);
}

// The texts of the angle labels drawn, in order.
std::vector<std::string> AngleTexts(const tarvex_test::OpRecordingDrawing& drawing)
{
    // Angle labels are told from other drawn texts by the degree sign alone; a text without it is
    // left out.
    std::vector<std::string> texts;
    for (const DrawOp& op : drawing.of("text"))
        if (op.text.find(s_deg) != std::string::npos)
            texts.push_back(op.text);
    return texts;
}

struct AnglesFixture : CreatorDrawingFixture {
    // Drops the earlier operations first, so a test that draws twice sees just the latest labels.
    // Without this the plain texts of a first call would still be found when a second call is
    // checked for bold ones. Returns what the drawing function returns.
    size_t drawAngles()
    {
        drawing.ops.clear();
        return DrawDraggedCornerAngles(c().m_chosenCorners, editor, c(), drawing, &measurer, s_angleT, mapping());
    }
};

TEST(RoomCreatorAngles, ADraggedDiagonalWallShowsItsAngleAndSupplement)
{
    // The first text is the angle between the dragged wall and the previous wall seen backwards
    // from their shared corner. From (3000, 0) to (4000, 1000) the wall points at 45 degrees and
    // the previous one runs back at 180, hence 135.0. After the diagonal wall the directions are
    // about 63.4 and 225, hence 161.6 and 18.4. A horizontal or vertical dragged wall gets no
    // labels, even after a diagonal one.
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        CMPoint dragged;
        std::vector<std::string> texts;
    } cases[] = {
        {"after a straight wall, turning back", {{0, 0}, {3000, 0}}, {4000, 1000}, {"135.0", "45.0"}},
        {"after a straight wall, turning on", {{0, 0}, {3000, 0}}, {2000, 1000}, {"45.0", "135.0"}},
        {"after a diagonal wall", {{0, 0}, {3000, 3000}}, {4000, 5000}, {"161.6", "18.4"}},
        {"a straight dragged wall", {{0, 0}, {3000, 0}}, {3000, 2000}, {}},
        {"a straight dragged wall after a diagonal one", {{0, 0}, {3000, 3000}}, {5000, 3000}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AnglesFixture f;
        f.draggedTo(test.real, test.dragged);
        f.drawAngles();
        std::vector<std::string> expected;
        for (const std::string& text : test.texts)
            expected.push_back(text + s_deg);
        // Compares whole lists, so the order of the two labels and the absence of further ones are
        // checked too.
        EXPECT_EQ(AngleTexts(f.drawing), expected);
    }
}

TEST(RoomCreatorAngles, TheLabelsAreTranslucentBlueAndBoldOnlyWhenSnapped)
{
    AnglesFixture f;
    f.draggedTo({{0, 0}, {3000, 0}}, CMPoint(4000, 1000));
    // With no snap directions left the wall cannot count as snapped, which makes the plain weight
    // below certain.
    f.c().m_snapDirections.clear();
    f.drawAngles();
    const auto fills = f.drawing.of("fillRectangle", 0xAD5129);
    // One filled background for each of the two labels; the count of drawRectangle further down
    // shows that they have no frame.
    ASSERT_EQ(fills.size(), 2U);
    EXPECT_FLOAT_EQ(fills[0].opacity, 100.0F / 255.0F);
    EXPECT_EQ(f.drawing.count("drawRectangle"), 0);
    for (const DrawOp& op : f.drawing.of("text")) {
        EXPECT_EQ(op.bold, 0);
        EXPECT_EQ(op.size, 10.0);
        EXPECT_EQ(op.colour, 0xFFFFFF);
    }
    // A quarter turn from a snap direction counts as snapped.
    f.c().m_snapDirections = {SnapDirection{kPi / 4 + kPi / 2, 4}};
    // The wall lies at 45 degrees and the snap direction at 135, so just the quarter turn between
    // them can make the texts bold.
    f.drawAngles();
    for (const DrawOp& op : f.drawing.of("text"))
        EXPECT_EQ(op.bold, 1);
}

TEST(RoomCreatorAngles, TheFirstLabelSitsInsideTheAngleAndTheSecondAcrossTheWall)
{
    AnglesFixture f;
    f.draggedTo({{0, 0}, {3000, 0}}, CMPoint(4000, 1000));
    f.drawAngles();
    const auto fills = f.drawing.of("fillRectangle", 0xAD5129);
    ASSERT_EQ(fills.size(), 2U);
    // Sides of the dragged wall's line on screen (cross products with its
    // direction (1, 1)): the previous wall runs back along -x, on the
    // positive side.
    const CRealPoint c = f.mapping().m_PlanToScreenReal(CMPoint(3000, 0));
    // With y growing downwards, a point one pixel to the left of the corner gives 0 - (-1) = 1, so
    // positive values lie on the previous wall's side of the line.
    const auto side = [&c](double x, double y) { return (1.0) * (y - c.m_y) - (1.0) * (x - c.m_x); };
    const double first
        = side((fills[0].rect.m_left + fills[0].rect.m_right) / 2, (fills[0].rect.m_top + fills[0].rect.m_bottom) / 2);
    const double second = side(fills[1].rect.m_right, fills[1].rect.m_bottom);
    EXPECT_GT(first, 0);
    EXPECT_LT(second, 0);
    // 30 px along the wall from its corner.
    const CRealPoint a = f.mapping().m_PlanToScreenReal(CMPoint(3212, 212));
    // The point (3212, 212) is 212 along each axis from the corner, about 300 plan units along the
    // wall, or 30 px at 10 units to the pixel. The label's middle should be half its own width
    // plus half the wall's thickness away from it; dividing by 20 halves the thickness and
    // converts it to pixels. The tolerance leaves room for rounding.
    EXPECT_NEAR(std::hypot((fills[0].rect.m_left + fills[0].rect.m_right) / 2 - a.m_x,
                           (fills[0].rect.m_top + fills[0].rect.m_bottom) / 2 - a.m_y),
                (fills[0].rect.m_right - fills[0].rect.m_left) / 2 + s_angleT / 20.0, 1.5);
}

TEST(RoomCreatorAngles, NoLabelsForTwoEntriesOrAtTheProposedCorner)
{
    // Two entries are too few: the function reports 0 and draws no angle text, although the wall
    // between them is diagonal.
    AnglesFixture two;
    two.layOut({CornerSpec{CMPoint(0, 0)}, CornerSpec{CMPoint(1000, 1000), true}});
    EXPECT_EQ(two.drawAngles(), 0U);
    EXPECT_TRUE(AngleTexts(two.drawing).empty());

    AnglesFixture proposed;
    proposed.draggedTo({{0, 0}, {3000, 0}}, CMPoint(4000, 1000));
    // This is the corner the dragged wall starts from. The same layout without it shows 135.0 and
    // 45.0, so the empty result comes from the proposed corner alone.
    proposed.c().m_proposedCorner = CMPoint(3000, 0);
    EXPECT_TRUE(IsLastCornerAtProposed(proposed.c().m_chosenCorners, proposed.c()));
    proposed.drawAngles();
    EXPECT_TRUE(AngleTexts(proposed.drawing).empty());

    // Both entries carry a flag, so there is no plain corner to compare with the proposed one, and
    // the answer has to be false.
    AnglesFixture none;
    none.layOut({CornerSpec{CMPoint(0, 0), true}, CornerSpec{CMPoint(1000, 0), false, true}});
    EXPECT_FALSE(IsLastCornerAtProposed(none.c().m_chosenCorners, none.c()));
}

TEST(RoomCreatorAngles, WithOneCornerTheStartWallIsTheReference)
{
    AnglesFixture f;
    // The room began at the start wall's main end; its other end lies along -x.
    f.c().m_mainCorner->m_position = CMPoint(0, 0);
    // There is no previous wall to measure against, so the direction from the main end to this one
    // stands in for it: 180 degrees against the dragged wall's 45 gives 135.0 and the supplement
    // 45.0.
    f.c().m_reverseCorner->m_position = CMPoint(-4000, 0);
    f.layOut(
        {CornerSpec{CMPoint(0, 0)}, CornerSpec{CMPoint(1000, 1000), true}, CornerSpec{CMPoint(0, 2000), false, true}});
    // Kept away from (0, 0), because a proposed corner on the last real corner would suppress the
    // labels.
    f.c().m_proposedCorner = CMPoint(1000, 1000);
    // A precondition of the expected texts: 0 stands for the main end, and from the other end the
    // start wall would run the opposite way.
    ASSERT_EQ(f.c().m_WhichEndOfStartWall(s_angleT), 0);
    f.drawAngles();
    EXPECT_EQ(AngleTexts(f.drawing), (std::vector<std::string>{"135.0" + s_deg, "45.0" + s_deg}));
}

TEST(RoomCreatorCornerPass, EveryEntryIsDrawnAndTheReferenceCornerMarked)
{
    // The reference is the index of the entry whose wall should carry the blue dimension: the last
    // but one of three real corners, or the last real corner while a wall is dragged from it. It
    // is not read for a single corner.
    struct Case {
        const char* name;
        std::vector<CMPoint> real;
        bool dragged;
        size_t reference;
    } cases[] = {
        {"one corner", {{0, 0}}, false, 0},
        {"three corners", {{0, 0}, {3000, 0}, {3000, 2000}}, false, 1},
        {"a wall dragged", {{0, 0}, {3000, 0}}, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CreatorDrawingFixture f;
        if (test.dragged)
            f.draggedTo(test.real, CMPoint(3000, 2000));
        else
            f.realCorners(test.real);
        // The reference corner's wall carries the blue dimension (with two
        // real corners or more) or, alone, nothing but its outline.
        RoomCreator::CornerWallArgs args;
        args.thickness = s_angleT;
        // The pass returns the number of entries it drew, which must cover the whole list,
        // including entries that are not real corners.
        EXPECT_EQ(DrawChosenCornerWalls(f.c().m_chosenCorners, f.editor, f.drawing, &f.measurer, f.c(), args),
                  f.c().m_chosenCorners.size());
        if (test.real.size() >= 2) {
            const auto blue = f.drawing.of("line", 0xFF4040);
            ASSERT_FALSE(blue.empty());
            // Beside the reference corner's wall.
            const CRCChosenCorner& reference = *f.c().m_chosenCorners[test.reference];
            const CRealPoint middle = f.mapping().m_PlanToScreenReal(
                reference.m_position + CMPoint(reference.m_wallVector.m_x / 2, reference.m_wallVector.m_y / 2));
            // The first blue line is taken as the dimension line. Its middle must lie within 20 px
            // of the wall's middle, which ties it to the reference wall and not to a neighbour.
            const DrawOp& line = blue[0];
            const CRealPoint lineMiddle((line.points[0].m_x + line.points[1].m_x) / 2,
                                        (line.points[0].m_y + line.points[1].m_y) / 2);
            EXPECT_LT(std::hypot(lineMiddle.m_x - middle.m_x, lineMiddle.m_y - middle.m_y), 20);
        }
    }
    CreatorDrawingFixture empty;
    RoomCreator::CornerWallArgs args;
    // An empty list is valid input and draws nothing.
    EXPECT_EQ(DrawChosenCornerWalls({}, empty.editor, empty.drawing, &empty.measurer, empty.c(), args), 0U);
}

// ---- the legs of a diagonal wall --------------------------------------------------------------

bool LegInside(const std::vector<CRealPoint>& quad, const CRealPoint& p)
{
    // For a convex outline, a point is inside when it lies on the same side of each edge,
    // whichever way the corners run. For the square (0, 0), (10, 0), (10, 10), (0, 10) the point
    // (15, 5) gives 50 at the first edge and -50 at the second, so it is outside. A cross product
    // of zero is passed over, so a point on the outline counts as inside.
    int sign = 0;
    for (size_t i = 0; i < quad.size(); ++i) {
        const CRealPoint& a = quad[i];
        const CRealPoint& b = quad[(i + 1) % quad.size()];
        const double cross = (b.m_x - a.m_x) * (p.m_y - a.m_y) - (b.m_y - a.m_y) * (p.m_x - a.m_x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

double LegPointToSegment(const CRealPoint& p, const CRealPoint& a, const CRealPoint& b)
{
    const double dx = b.m_x - a.m_x;
    const double dy = b.m_y - a.m_y;
    // This is the squared length, which is what the projection below has to be divided by. A
    // segment of no length skips the division and is measured from its start.
    const double length = dx * dx + dy * dy;
    double s = length > 0 ? ((p.m_x - a.m_x) * dx + (p.m_y - a.m_y) * dy) / length : 0;
    // Keeps the nearest point on the segment. For (0, 0) to (10, 0) and the point (13, 4), s is
    // 1.3 and becomes 1, so the distance is 5, measured to the end, and not 4.
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(p.m_x - (a.m_x + s * dx), p.m_y - (a.m_y + s * dy));
}

double LegPointToQuad(const std::vector<CRealPoint>& quad, const CRealPoint& p)
{
    // Inside counts as no distance at all; otherwise a line running through the middle of a thick
    // wall would seem well clear of its edges.
    if (LegInside(quad, p))
        return 0;
    double best = 1e18;
    for (size_t i = 0; i < quad.size(); ++i)
        best = std::min(best, LegPointToSegment(p, quad[i], quad[(i + 1) % quad.size()]));
    return best;
}

// The least distance from points along the segment (every half pixel) to
// the quadrilateral.
double LegSegmentToQuad(const std::vector<CRealPoint>& quad, const CRealPoint& a, const CRealPoint& b)
{
    const double length = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
    // At least one step, so a very short segment still has both ends checked and the division by
    // steps never meets zero.
    const int steps = std::max(1, static_cast<int>(length * 2));
    double best = 1e18;
    for (int i = 0; i <= steps; ++i) {
        const double s = static_cast<double>(i) / steps;
        best = std::min(best,
                        LegPointToQuad(quad, CRealPoint(a.m_x + (b.m_x - a.m_x) * s, a.m_y + (b.m_y - a.m_y) * s)));
    }
    return best;
}

TEST(RoomCreatorDiagonalLegs, LegsAndLabelsStayClearOfTheWallsInEveryDirection)
{
    // One fixture serves all the directions; just the recorded operations are cleared between
    // them.
    CreatorDrawingFixture f;
    int drawn = 0;
    for (int previousQuarter = 0; previousQuarter < 4; ++previousQuarter)
        for (int degrees = 5; degrees < 360; degrees += 10)
            for (const bool roomSide : {true, false}) {
                SCOPED_TRACE(testing::Message() << "previous " << previousQuarter * 90 << " wall " << degrees
                                                << (roomSide ? " room side" : " other side"));
                const double pAngle = previousQuarter * kPi / 2;
                const double cAngle = degrees * s_degree;
                // Rounding matters here: the cosine of a quarter turn is not exactly zero in
                // floating point, and the previous wall has to be exactly horizontal or vertical.
                const CMPoint pDir(static_cast<int32_t>(std::lround(std::cos(pAngle) * 4000)),
                                   static_cast<int32_t>(std::lround(std::sin(pAngle) * 4000)));
                const CMPoint cDir(static_cast<int32_t>(std::lround(std::cos(cAngle) * 3000)),
                                   static_cast<int32_t>(std::lround(std::sin(cAngle) * 3000)));
                const double sign = roomSide ? -1.0 : 1.0;
                // A vector square to the wall and as long as the wall is thick, pointing to the
                // side chosen by the sign. For (4000, 0) it is (0, -thickness) on the room side
                // and (0, thickness) on the other.
                const auto across = [sign](const CMPoint& v) {
                    const double length = std::hypot(double(v.m_x), double(v.m_y));
                    return CMPoint(static_cast<int32_t>(std::lround(sign * -v.m_y / length * s_angleT)),
                                   static_cast<int32_t>(std::lround(sign * v.m_x / length * s_angleT)));
                };
                CRCChosenCorner previous(&f.c(), CMPoint(0, 0), s_angleT);
                previous.m_innerLine = CMLine(CMPoint(0, 0), pDir);
                previous.m_outerLine = CMLine(across(pDir), pDir);
                // Starts at pDir, where the previous wall's inner line ends, so the two walls
                // share that corner.
                CRCChosenCorner corner(&f.c(), pDir, s_angleT);
                corner.m_innerLine = CMLine(pDir, cDir);
                corner.m_outerLine = CMLine(pDir + across(cDir), cDir);
                RoomCreator::CornerWallArgs args;
                args.thickness = s_angleT;
                // Legs left from the previous direction would otherwise be measured against this
                // direction's walls.
                f.drawing.ops.clear();
                f.c().m_DrawDiagonalWallLegs(f.drawing, corner, previous, &f.measurer, previous.m_innerLine, roomSide,
                                             args);

                std::vector<std::vector<CRealPoint>> walls;
                // The four points go round the wall's outline: inner start, outer start, outer
                // end, inner end. Any order that crossed over would break the inside test, which
                // needs a convex outline.
                for (const CRCChosenCorner* wall : {&previous, &corner})
                    walls.push_back({f.mapping().m_PlanToScreenReal(wall->m_innerLine.m_origin),
                                     f.mapping().m_PlanToScreenReal(wall->m_outerLine.m_origin),
                                     f.mapping().m_PlanToScreenReal(wall->m_outerLine.m_GetEnd()),
                                     f.mapping().m_PlanToScreenReal(wall->m_innerLine.m_GetEnd())});
                const auto lines = f.drawing.of("line", 0x808080);
                const auto labels = f.drawing.of("fillRectangle", 0xFFFFFF);
                // Two legs at least, each a line with two ticks and a label.
                ASSERT_GE(lines.size(), 6U);
                ASSERT_GE(labels.size(), 2U);
                for (const auto& quad : walls) {
                    // Ticks are recorded as lines of the same colour, so they have to keep the 20
                    // px distance as well.
                    for (const DrawOp& line : lines)
                        ASSERT_GE(LegSegmentToQuad(quad, line.points[0], line.points[1]), 20);
                    for (const DrawOp& label : labels) {
                        const CRealRect& r = label.rect;
                        const CRealPoint corners[4] = {
                            {r.m_left, r.m_top}, {r.m_right, r.m_top}, {r.m_right, r.m_bottom}, {r.m_left, r.m_bottom}};
                        // Checks the label's edges and not just its corners, since a wall's corner
                        // can come close to the middle of an edge.
                        for (int i = 0; i < 4; ++i)
                            ASSERT_GE(LegSegmentToQuad(quad, corners[i], corners[(i + 1) % 4]), 20);
                    }
                }
                ++drawn;
            }
    // 4 previous directions, 36 wall directions from 5 to 355 and 2 sides make 288 rounds, which
    // shows that no combination was passed over.
    EXPECT_EQ(drawn, 4 * 36 * 2);
}

} // namespace
