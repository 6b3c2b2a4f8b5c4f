// Segments, shapes, breaks and layout kinds of normal stairs.

#include <gtest/gtest.h>

#include "StairsTestSupport.h"
#include "model/items/stairs/StairShapes.h"

using namespace stairstest;
using Tarvex::StairShape;

namespace {

// Checks how the control vectors of a stairs item become an ordered list of flights and turns,
// where along that list a break falls, and which layout kind each segment gets on the two floors.
// The shape tests build the list from a prepared item and compare origin, across and along
// vectors. The break tests hand such a list to the break search with a distance measured from its
// start. The layout tests set fields on the item, let it rebuild its parts and read the kinds
// back, so a field has to be set before the rebuild that should show it.
struct ShapeFixture : itemtest::RoomFixture {
    StairShape Build(const std::vector<CMPoint>& controls, int32_t width = -1, int32_t isTShaped = 0)
    {
        auto stairs = MakeStairs(*this, controls, width);
        stairs->m_isTShaped = isTShaped;
        keep.push_back(stairs);
        return Tarvex::BuildStairSegments(*stairs, stairs);
    }
    // Holds each item built here until the fixture goes, so it outlives the segments a test gets
    // back from Build, which are made from it.
    std::vector<std::shared_ptr<Tarvex::RoomItemStairsNormal>> keep;
};

} // namespace

TEST(StairShapes, WorkedLShape)
{
    ShapeFixture f;
    // Each turn takes one width off the vectors that meet in it: 3000 - 1000 leaves a first flight
    // of 2000, the turn fills 1000 by 1000, and 2500 - 1000 leaves a last flight of 1500.
    StairShape built = f.Build({{3000, 0}, {0, 2500}}, 1000);
    EXPECT_EQ(built.shape, 1);
    ASSERT_EQ(Kinds(built.segments), "FQF");
    EXPECT_TRUE(IsSegment(*built.segments[0], {0, 0}, {0, 1000}, {2000, 0}));
    EXPECT_TRUE(IsSegment(*built.segments[1], {2000, 0}, {0, 1000}, {1000, 0}));
    // The last flight starts on the end line of the turn, at origin + across + along = (3000,
    // 1000), and its across is the turn's along reversed, so the width points back to the inner
    // corner.
    EXPECT_TRUE(IsSegment(*built.segments[2], {3000, 1000}, {-1000, 0}, {0, 1500}));
    // Inner and outer corner of the turn.
    const auto& turn = *built.segments[1];
    EXPECT_TRUE(Near(turn.m_origin + turn.m_across, {2000, 1000}));
    EXPECT_TRUE(Near(turn.m_origin + turn.m_along, {3000, 0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(built.segments[static_cast<size_t>(i)]->m_index, i);
}

TEST(StairShapes, RotatedStairsTurnTheirControls)
{
    ShapeFixture f;
    auto stairs = MakeStairs(f, {{3000, 0}, {0, 2500}}, 1000);
    stairs->m_absAnchor = CMPoint(100, 200);
    stairs->m_rotate = 1.5707963267948966;
    // A quarter turn takes the first vector from (3000, 0) to (0, 3000) and the width from (0,
    // 1000) to (-1000, 0). The anchor itself is not rotated; it is where the first flight starts.
    StairShape built = Tarvex::BuildStairSegments(*stairs, stairs);
    ASSERT_EQ(Kinds(built.segments), "FQF");
    EXPECT_TRUE(IsSegment(*built.segments[0], {100, 200}, {-1000, 0}, {0, 2000}));
}

TEST(StairShapes, FirstVectorShorterThanTheWidthHasNoFirstFlight)
{
    ShapeFixture f;
    // Only the first flight drops out. The last one still gets its 1500, and the shape stays 1 as
    // for the full L.
    StairShape built = f.Build({{800, 0}, {0, 2500}}, 1000);
    EXPECT_EQ(built.shape, 1);
    ASSERT_EQ(Kinds(built.segments), "QF");
    // The turn sits at the anchor and reaches 200 past the end of c0.
    EXPECT_TRUE(IsSegment(*built.segments[0], {0, 0}, {0, 1000}, {1000, 0}));
}

TEST(StairShapes, StraightStairs)
{
    ShapeFixture f;
    // With no second vector the side comes from the run itself: its direction turned from (x, y)
    // to (-y, x) and scaled to the width, here 860, so (0, -2600) gives (860, 0).
    StairShape one = f.Build({{0, -2600}});
    EXPECT_EQ(one.shape, 0);
    ASSERT_EQ(Kinds(one.segments), "F");
    EXPECT_TRUE(IsSegment(*one.segments[0], {0, 0}, {860, 0}, {0, -2600}));

    // A second vector of about 10 only gives the side of the width.
    for (CMPoint side : {CMPoint(0, 10), CMPoint(0, -10), CMPoint(6, 8)}) {
        StairShape two = f.Build({{2600, 0}, side});
        EXPECT_EQ(two.shape, 0);
        ASSERT_EQ(Kinds(two.segments), "F");
        // Each side vector is 10 long, so a factor of 86 stretches it to the width of 860. (6, 8)
        // becomes (516, 688): the direction is taken as given and not squared up to the run.
        CRealPoint across(side.m_x * 86.0, side.m_y * 86.0);
        EXPECT_TRUE(IsSegment(*two.segments[0], {0, 0}, across, {2600, 0}));
    }
    // 11 is a real second part.
    EXPECT_EQ(Kinds(f.Build({{2600, 0}, {0, 11}}).segments), "FQ");
}

TEST(StairShapes, NoControlsNoSegments)
{
    ShapeFixture f;
    // The shape is 0 here as for straight stairs, so only the empty list tells the two apart.
    StairShape none = f.Build({});
    EXPECT_EQ(none.shape, 0);
    EXPECT_TRUE(none.segments.empty());
}

TEST(StairShapes, ShapesByControls)
{
    struct Case {
        std::vector<CMPoint> controls;
        int32_t isTShaped;
        int32_t shape;
        const char* kinds;
    };
    // The width is 860 in these rows. The third vector shows the exact limit: 860 is used up by
    // the turn and leaves no last flight, 861 leaves one that is 1 long. Shape 3 is shared by
    // several outlines, such as an L without its last flight and a T without end flights, so the
    // kinds are compared as well. In them F is a flight, Q a quarter turn and H the half landing
    // of a T.
    const Case cases[] = {
        // L: second vector no longer than the width stops after the turn.
        {{{3000, 0}, {0, 860}}, 0, 3, "FQ"},
        {{{3000, 0}, {0, 2000}}, 0, 1, "FQF"},
        // U: middle flight when the middle vector is longer than 2w.
        {{{3000, 0}, {0, 2500}, {-2000, 0}}, 0, 2, "FQFQF"},
        {{{3000, 0}, {0, 1500}, {-2000, 0}}, 0, 2, "FQFQF"},
        {{{3000, 0}, {0, 800}, {-2000, 0}}, 0, 2, "FQQF"},
        {{{3000, 0}, {0, 2500}, {-700, 0}}, 0, 2, "FQFQ"},
        {{{3000, 0}, {0, 2500}, {-860, 0}}, 0, 2, "FQFQ"},
        {{{3000, 0}, {0, 2500}, {-861, 0}}, 0, 2, "FQFQF"},
        // Four or more vectors: the first turn and what follows it only.
        {{{3000, 0}, {0, 2500}, {-2000, 0}, {0, -500}}, 0, 3, "FQF"},
        // T shapes.
        {{{3000, 0}, {0, 860}}, 1, 3, "FH"},
        {{{3000, 0}, {0, 2500}}, 1, 3, "FHFF"},
        {{{3000, 0}, {0, 2500}, {-2000, 0}}, 1, 4, "FHFFQQFF"},
        {{{3000, 0}, {0, 2500}, {-800, 0}}, 1, 3, "FHFFQQ"},
    };
    ShapeFixture f;
    for (const Case& c : cases) {
        StairShape built = f.Build(c.controls, -1, c.isTShaped);
        EXPECT_EQ(built.shape, c.shape) << c.kinds;
        EXPECT_EQ(Kinds(built.segments), c.kinds);
    }
}

TEST(StairShapes, UShapeGeometry)
{
    ShapeFixture f;
    StairShape built = f.Build({{3000, 0}, {0, 3000}, {-2500, 0}}, 1000);
    ASSERT_EQ(Kinds(built.segments), "FQFQF");
    // Middle flight: g - 2w.
    EXPECT_TRUE(IsSegment(*built.segments[2], {3000, 1000}, {-1000, 0}, {0, 1000}));
    EXPECT_TRUE(IsSegment(*built.segments[3], {3000, 2000}, {-1000, 0}, {0, 1000}));
    // The third flight runs back against c0, |c2| - w long.
    EXPECT_TRUE(IsSegment(*built.segments[4], {2000, 3000}, {0, -1000}, {-1500, 0}));
}

TEST(StairShapes, TShapeArmsAndReturns)
{
    ShapeFixture f;
    StairShape built = f.Build({{3000, 0}, {0, 3000}, {-2500, 0}}, 1000, 1);
    ASSERT_EQ(Kinds(built.segments), "FHFFQQFF");
    const auto& s = built.segments;
    EXPECT_TRUE(IsSegment(*s[1], {2000, 0}, {0, 1000}, {1000, 0}));
    EXPECT_TRUE(IsSegment(*s[2], {3000, 1000}, {-1000, 0}, {0, 1000}));
    // The second arm is the first one mirrored across the middle line of the first flight, y =
    // 500, so y becomes 1000 - y: a start at 1000 moves to 0 and the run changes sign. Across lies
    // along x and stays the same.
    EXPECT_TRUE(IsSegment(*s[3], {3000, 0}, {-1000, 0}, {0, -1000}));
    // A mirrored segment comes right after its partner and names it by index; the partners and the
    // common part carry -1.
    EXPECT_EQ(s[3]->m_parent, 2);
    EXPECT_EQ(s[5]->m_parent, 4);
    EXPECT_EQ(s[7]->m_parent, 6);
    EXPECT_TRUE(IsSegment(*s[6], {2000, 3000}, {0, -1000}, {-1500, 0}));
    // Mirroring (2000, 3000) at y = 500 gives (2000, -2000). Here across lies along y, so it is
    // the vector that flips, while the run keeps its direction.
    EXPECT_TRUE(IsSegment(*s[7], {2000, -2000}, {0, 1000}, {-1500, 0}));
    for (int i : {0, 1, 2, 4, 6})
        EXPECT_EQ(s[static_cast<size_t>(i)]->m_parent, -1);
}

TEST(StairShapes, DegenerateInputGivesSegmentsWithoutFault)
{
    ShapeFixture f;
    // The extremes make sums and differences leave the 32-bit range if they are formed as
    // integers. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int and the minus sign would only be applied afterwards.
    const std::vector<std::vector<CMPoint>> inputs = {
        {{0, 0}},
        {{0, 0}, {0, 0}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{2147483647, -2147483647 - 1}, {2147483647, 2147483647}},
        {{-2147483647 - 1, 0}, {0, -2147483647 - 1}, {2147483647, 0}},
        {{3000, 0}, {0, 500}, {-3000, 0}},
    };
    for (const auto& controls : inputs) {
        for (int32_t tShaped : {0, 1}) {
            for (int32_t width : {-1, 0, -500, 2147483647}) {
                auto stairs = MakeStairs(f, controls, width);
                stairs->m_isTShaped = tShaped;
                // The anchor sits at both ends of the range, so any positive x or negative y added
                // to it goes past the limit.
                stairs->m_absAnchor = CMPoint(2147483647, -2147483647 - 1);
                stairs->m_breakAt = 2147483647;
                stairs->m_RebuildParts();
                EXPECT_FALSE(stairs->m_segments.empty());
                // The results of these three calls are not compared; they are made to show that
                // they return for such input.
                stairs->m_GetTopLine();
                stairs->m_GetStairwellPolygon(f.plan.get());
                stairs->m_FixShortFirstFlight();
            }
        }
    }
}

// ---- breaks -------------------------------------------------------------------

TEST(StairBreaks, PositionsInTheWorkedLShape)
{
    ShapeFixture f;
    // Along the stairs the first flight covers 0 to 2000, the turn 2000 to 3000 and the last
    // flight 3000 to 4500. The distances in the table are measured on that scale, and the last
    // column within the segment found: 4400 - 3000 = 1400.
    StairShape built = f.Build({{3000, 0}, {0, 2500}}, 1000);
    struct Case {
        double distance;
        bool otherFloor;
        int32_t index;
        double within;
    };
    const Case cases[] = {
        // Defaults: the middle of the last quarter turn, and of the first
        // segment on the floor reached.
        {-1, false, 1, 500},
        {-1, true, 0, 1000},
        {2100, false, 1, 100},
        {1999, false, 0, 1999},
        // At the very end of a segment (not 0.1 before it): nowhere.
        {2000, false, -1, 0},
        {1999.95, false, -1, 0},
        {0, false, 0, 0},
        {4400, false, 2, 1400},
        {4500, false, -1, 0},
        {9999, true, -1, 0},
    };
    for (const Case& c : cases) {
        Tarvex::StairBreak at = Tarvex::FindStairBreak(built.segments, c.distance, false, c.otherFloor);
        EXPECT_EQ(at.index, c.index) << c.distance;
        EXPECT_DOUBLE_EQ(at.distance, c.within) << c.distance;
    }
    // An empty list has no segment to fall back on, so the default asked for with -1 must give -1
    // as well as a plain distance.
    EXPECT_EQ(Tarvex::FindStairBreak({}, 100, false, false).index, -1);
    EXPECT_EQ(Tarvex::FindStairBreak({}, -1, false, false).index, -1);
}

TEST(StairBreaks, MinimumStepsForABreak)
{
    ShapeFixture f;
    // One step of stairs going up holds the bottom step: no break in it.
    StairShape shortUp = f.Build({{0, 300}});
    EXPECT_EQ(Tarvex::FindStairBreak(shortUp.segments, 100, false, false).index, -1);
    // 400 makes two steps of 200, so one is left to break beside the bottom step, which stays
    // whole.
    StairShape twoSteps = f.Build({{0, 400}});
    EXPECT_EQ(Tarvex::FindStairBreak(twoSteps.segments, 100, false, false).index, 0);
    // Stairs going down have their bottom step at the end of a lone flight.
    auto down = MakeStairs(f, {{0, 300}}, -1, 1);
    StairShape shortDown = Tarvex::BuildStairSegments(*down, down);
    EXPECT_EQ(Tarvex::FindStairBreak(shortDown.segments, 100, false, false).index, -1);
    // The second flight of turned stairs needs one step only.
    StairShape turned = f.Build({{3000, 0}, {0, 1000}}, 860);
    ASSERT_EQ(Kinds(turned.segments), "FQF");
    // 1000 - 860 leaves a run of 140, which still counts as one step. The bottom step is in the
    // first flight, so this single step may be broken.
    EXPECT_EQ(turned.segments[2]->m_GetStepCount(), 1);
    EXPECT_EQ(Tarvex::FindStairBreak(turned.segments, 3000 + 50, false, false).index, 2);
}

TEST(StairBreaks, DefaultsOfShapesWithoutQuarterTurns)
{
    ShapeFixture f;
    StairShape straight = f.Build({{0, 2600}});
    Tarvex::StairBreak own = Tarvex::FindStairBreak(straight.segments, -1, false, false);
    EXPECT_EQ(own.index, 0);
    // With no quarter turn to choose, the break goes to the middle of the flight, 2600 / 2.
    EXPECT_DOUBLE_EQ(own.distance, 1300);
    // T-shaped without returns: the first arm.
    StairShape tee = f.Build({{3000, 0}, {0, 2500}}, 1000, 1);
    EXPECT_EQ(Tarvex::FindStairBreak(tee.segments, -1, true, false).index, 2);
    // With returns: the last quarter turn that is not a mirrored arm.
    StairShape returns = f.Build({{3000, 0}, {0, 3000}, {-2500, 0}}, 1000, 1);
    // Segments 4 and 5 are both quarter turns, but 5 is the mirror of 4 and is passed over.
    EXPECT_EQ(Tarvex::FindStairBreak(returns.segments, -1, true, false).index, 4);
}

TEST(StairLayouts, KindsFollowTheBreaks)
{
    ShapeFixture f;
    auto stairs = MakeStairs(f, {{3000, 0}, {0, 2500}}, 1000);
    struct Case {
        int32_t breakAt;
        int32_t breakOtherAt;
        std::vector<int32_t> own;
        std::vector<int32_t> other;
    };
    // Kind 0 is visible, 1 broken and 2 hidden. On the own floor the segments before the break are
    // visible and those after it hidden; on the floor reached it is the other way round. In the
    // last row 2000 lies on the joint of two segments and 99999 past the end, so neither is found.
    const Case cases[] = {
        {-1, -1, {0, 1, 2}, {1, 0, 0}},
        {2100, 1000, {0, 1, 2}, {1, 0, 0}},
        {1000, 2100, {1, 2, 2}, {2, 1, 0}},
        // No segment holds the break: all visible here, nothing there.
        {2000, 99999, {0, 0, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        stairs->m_breakAt = c.breakAt;
        stairs->m_breakOtherAt = c.breakOtherAt;
        stairs->m_RebuildParts();
        ASSERT_EQ(stairs->m_segments.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& segment = stairs->m_segments[i];
            // The layout belongs to each concrete class and not to the base, and the cast is
            // unchecked, so the index must match the FQF order: 1 is the turn, 0 and 2 are
            // flights.
            int32_t own = i == 1 ? std::static_pointer_cast<Tarvex::StairSegmentSingleTurn>(segment)->m_ownFloorLayout->m_kind
                                 : std::static_pointer_cast<Tarvex::StairSegmentStraight>(segment)->m_ownFloorLayout->m_kind;
            int32_t other = i == 1
                                ? std::static_pointer_cast<Tarvex::StairSegmentSingleTurn>(segment)->m_otherFloorLayout->m_kind
                                : std::static_pointer_cast<Tarvex::StairSegmentStraight>(segment)->m_otherFloorLayout->m_kind;
            EXPECT_EQ(own, c.own[i]) << c.breakAt << " segment " << i;
            EXPECT_EQ(other, c.other[i]) << c.breakOtherAt << " segment " << i;
            EXPECT_EQ(segment->m_ownFloorBroken, c.own[i] == 1);
            EXPECT_EQ(segment->m_otherFloorBroken, c.other[i] == 1);
        }
    }
}

TEST(StairLayouts, MirroredArmsFollowTheirPartner)
{
    ShapeFixture f;
    auto stairs = MakeStairs(f, {{3000, 0}, {0, 3000}, {-2500, 0}}, 1000);
    stairs->m_isTShaped = 1;
    // Picks the class by turn count before the cast: 0 for a flight, 1 for a quarter turn,
    // otherwise the half landing. A count that did not match the class would make the cast
    // undefined.
    auto kindOf = [](const std::shared_ptr<Tarvex::StairSegment>& segment) {
        switch (segment->m_GetTurnCount()) {
        case 0:
            return std::static_pointer_cast<Tarvex::StairSegmentStraight>(segment)->m_ownFloorLayout->m_kind;
        case 1:
            return std::static_pointer_cast<Tarvex::StairSegmentSingleTurn>(segment)->m_ownFloorLayout->m_kind;
        default:
            return std::static_pointer_cast<Tarvex::StairSegmentDoubleTurn>(segment)->m_ownFloorLayout->m_kind;
        }
    };
    // The default own-floor break is in the first return turn (index 4);
    // its partner (5) is broken with it, everything after hidden.
    stairs->m_RebuildParts();
    std::vector<int32_t> kinds;
    for (const auto& segment : stairs->m_segments)
        kinds.push_back(kindOf(segment));
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 2, 2}));
    // A break in the first arm (distance 2000 + 1000 + 500).
    stairs->m_breakAt = 3500;
    stairs->m_RebuildParts();
    kinds.clear();
    for (const auto& segment : stairs->m_segments)
        kinds.push_back(kindOf(segment));
    // The mirrored arm at 3 is broken along with 2, and both return turns and end flights are now
    // hidden.
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 2, 2}));
}
