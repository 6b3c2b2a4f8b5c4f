// Geometry at its edges, with exact expected values: integer limits,
// degenerate shapes and tolerance edges of the transforms, lines, rectangles,
// vectors, angles and curves.

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/CMRect.h"
#include "core/CRealLine.h"
#include "core/CurveControl.h"
#include "core/IntegerGeometry.h"
#include "core/ItemDrawTransform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace {

// The range of int32 is lopsided: -kMax fits, but -kMin is one more than kMax and overflows. Cases
// with kMin therefore catch code that negates or takes an absolute value before widening.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// --- ItemDrawTransform ------------------------------------------------------

TEST(ItemDrawTransformEdgeCases, IdentityHasEveryAngleFlagAndOffsetClear)
{
    const ItemDrawTransform identity;
    struct Field {
        const char* name;
        double value;
    };
    // Everything is widened to double so that one table can hold angles, flags and lengths, and a
    // failure names the field.
    const Field fields[] = {
        {"first angle", identity.m_angle1},
        {"second angle", identity.m_angle2},
        {"item flag", static_cast<double>(identity.m_itemFlag)},
        {"wall item", static_cast<double>(identity.m_isWallItem)},
        {"outer", static_cast<double>(identity.m_isOuter)},
        {"mirror image", static_cast<double>(identity.m_isMirrorImage)},
        {"own x mirror", static_cast<double>(identity.m_mirrorX)},
        {"own y mirror", static_cast<double>(identity.m_mirrorY)},
        {"wall angle", identity.m_wallAngle},
        {"wall thickness", static_cast<double>(identity.m_wallThickness)},
        {"offset x", static_cast<double>(identity.m_offset.m_x)},
        {"offset y", static_cast<double>(identity.m_offset.m_y)},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.value, 0.0) << f.name;
    // The id stands apart from the table because its cleared value is -1, not 0.
    EXPECT_EQ(identity.m_itemId, -1);
    // Only a transform made for a room item carries the item flag.
    EXPECT_EQ(ItemDrawTransform(4, false, false, false, 0.0, 0, CMPoint()).m_itemFlag, 1);
}

// --- CMLine::m_Intersect ----------------------------------------------------

struct IntersectCase {
    const char* name;
    // A line is given as a start point and a direction: CMLine(0, -10, 1, -1) runs through (0,
    // -10) and (1, -11). It has no ends for the crossing, which may lie behind either start.
    CMLine line;
    CMLine other;
    CMPoint expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Failures then show the case name instead of the bytes of the struct.
void PrintTo(const IntersectCase& c, std::ostream* os) { *os << c.name; }

class IntegerCrossingTest : public testing::TestWithParam<IntersectCase> { };

TEST_P(IntegerCrossingTest, FractionsAreTruncatedTowardZero)
{
    const IntersectCase& c = GetParam();
    EXPECT_EQ(c.line.m_Intersect(c.other), c.expected) << c.name;
}

// The first case solves (2t, t) = (s, -10 - s), which gives t = -10/3 and s = -20/3, so the
// crossing lies behind both starts. In the second, t = 10/3 and s = -20/3; flooring would give x =
// -7 while y = 3 either way. In the last, truncating x first would give -1000000, and the expected
// -999999 shows that the fraction still counted when the limit was tested.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerCrossingTest,
                         testing::Values(
                             // Crossing at (-20/3, -10/3): flooring would give (-7, -4).
                             IntersectCase{"both negative", CMLine(0, 0, 2, 1), CMLine(0, -10, 1, -1), CMPoint(-6, -3)},
                             // Crossing at (-20/3, 10/3).
                             IntersectCase{"negative x, positive y", CMLine(0, 0, -2, 1), CMLine(0, 10, 1, 1),
                                           CMPoint(-6, 3)},
                             // The clamp comes before the truncation: -1000000.5 is beyond the limit.
                             IntersectCase{"just beyond minus one million", CMLine(0, 0, 2000001, 1),
                                           CMLine(-1000000, 0, 1, 2), CMPoint(-999999, 0)}));

// --- CMRect::m_ContainsPoint --------------------------------------------------

struct RectCase {
    const char* name;
    CMRect rect;
    CMPoint point;
    bool inside;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// Borders belong to the rectangle, so one without width or height still contains the points on its
// line.
class RectBorderTest : public testing::TestWithParam<RectCase> { };

TEST_P(RectBorderTest, OnlyTheAllZeroRectangleIsEmpty)
{
    const RectCase& c = GetParam();
    EXPECT_EQ(c.rect.m_ContainsPoint(c.point), c.inside) << c.name;
}

// With zero width the left and right borders meet at x = 0: (0, 3) lies on both and is inside, (1,
// 3) is not. The reversed case names the higher y first, so the range test must hold for either
// order of the corners.
INSTANTIATE_TEST_SUITE_P(Cases, RectBorderTest,
                         testing::Values(RectCase{"zero width at the origin", CMRect(0, 0, 0, 5), CMPoint(0, 3), true},
                                         RectCase{"zero height at the origin", CMRect(0, 0, 5, 0), CMPoint(3, 0), true},
                                         RectCase{"beside a zero width rectangle", CMRect(0, 0, 0, 5), CMPoint(1, 3),
                                                  false},
                                         RectCase{"reversed zero width", CMRect(0, 5, 0, 0), CMPoint(0, 5), true}));

// --- Integer vectors at the limits of int32 ---------------------------------

struct AngleCase {
    const char* name;
    CMPoint vector;
    double expected;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class VectorAngleLimitTest : public testing::TestWithParam<AngleCase> { };

TEST_P(VectorAngleLimitTest, DiagonalsStayExact)
{
    const AngleCase& c = GetParam();
    // The comparison has no tolerance on purpose: a diagonal must be recognised as one and get the
    // multiple of kPi itself, not a rounded arctangent.
    EXPECT_EQ(GetVectorAngle(c.vector), c.expected) << c.name;
}

// Recognising (kMin, kMin) as a diagonal needs a comparison of x and y that does not negate kMin
// in int32. The angles run from 0 up to a whole turn, so the falling diagonal gives 7/4 pi and not
// -1/4 pi.
INSTANTIATE_TEST_SUITE_P(Cases, VectorAngleLimitTest,
                         testing::Values(AngleCase{"lowest diagonal", CMPoint(kMin, kMin), 5.0 * kPi / 4.0},
                                         AngleCase{"highest diagonal", CMPoint(kMax, kMax), kPi / 4.0},
                                         AngleCase{"falling diagonal", CMPoint(kMax, -kMax), 7.0 * kPi / 4.0},
                                         AngleCase{"rising diagonal backwards", CMPoint(-kMax, kMax), 3.0 * kPi / 4.0},
                                         AngleCase{"lowest down", CMPoint(0, kMin), 3.0 * kPi / 2.0}));

struct DirectionCase {
    const char* name;
    CMPoint a;
    CMPoint b;
    // The two answers are separate because both may be false, as for directions that simply
    // differ; no case expects both to be true.
    bool same;
    bool opposite;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class DirectionLimitTest : public testing::TestWithParam<DirectionCase> { };

TEST_P(DirectionLimitTest, RatioIsTakenWithoutOverflow)
{
    const DirectionCase& c = GetParam();
    EXPECT_EQ(IsSameDirection(c.a, c.b), c.same) << c.name;
    EXPECT_EQ(IsOppositeDirection(c.a, c.b), c.opposite) << c.name;
}

// In int32, kMin / -1 overflows, which the first case would hit if the ratio were taken in
// integers. kMin and kMax differ in size by one part in 2^31, so their diagonals still count as
// opposite. In the last case one vector is twice as steep as the other, which is far outside the
// tolerance although both almost lie on the x axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionLimitTest,
    testing::Values(DirectionCase{"lowest diagonal and unit diagonal", CMPoint(kMin, kMin), CMPoint(-1, -1), true,
                                  false},
                    DirectionCase{"lowest and highest diagonal", CMPoint(kMin, kMin), CMPoint(kMax, kMax), false, true},
                    DirectionCase{"steep limits", CMPoint(kMax, 1), CMPoint(kMin, -1), false, true},
                    DirectionCase{"steep limits apart", CMPoint(kMax, 1), CMPoint(kMax, 2), false, false}));

struct LengthCase {
    const char* name;
    CMPoint vector;
    int32_t length;
    CMPoint expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class NegativeLengthTest : public testing::TestWithParam<LengthCase> { };

TEST_P(NegativeLengthTest, ReversesAxisVectors)
{
    const LengthCase& c = GetParam();
    // SetVectorLength changes its argument in place, and the test parameter is const.
    CMPoint v = c.vector;
    SetVectorLength(v, c.length);
    EXPECT_EQ(v, c.expected) << c.name;
}

// A positive length makes the zero vector point down, to (0, -5) for 5, so the negative length
// turns it up. For (kMin, 0) only the sign of x matters: the result is built from the length, and
// the size of kMin, which int32 cannot hold, is not needed.
INSTANTIATE_TEST_SUITE_P(Cases, NegativeLengthTest,
                         testing::Values(LengthCase{"zero vector points up", CMPoint(0, 0), -5, CMPoint(0, 5)},
                                         LengthCase{"leftward becomes rightward", CMPoint(-4, 0), -5, CMPoint(5, 0)},
                                         LengthCase{"lowest x becomes rightward", CMPoint(kMin, 0), -5,
                                                    CMPoint(5, 0)}));

// --- Angles -----------------------------------------------------------------

TEST(NormaliseAngleEdgeCases, SnapsWithinAMillionthOnBothSides)
{
    // Results lie between -pi and pi, with pi itself kept. An angle 5e-7 above pi snaps back to
    // pi, while 2e-6 above is beyond the snap and wraps by a whole turn to -pi + 2e-6.
    const struct {
        const char* name;
        double input;
        double expected;
    } cases[] = {
        {"just above pi", kPi + 5e-7, kPi},
        {"just below minus a whole turn", -kTwoPi - 5e-7, 0.0},
        {"just above a whole turn", kTwoPi + 5e-7, 0.0},
        {"just outside the snap above pi", kPi + 2e-6, -kPi + 2e-6},
    };
    // The tolerance is far below the 5e-7 of the inputs, so a result that was not snapped fails.
    for (const auto& c : cases)
        EXPECT_NEAR(NormaliseAngle(c.input), c.expected, 1e-12) << c.name;
}

// --- CurveControl::m_ApplyReal ----------------------------------------------

TEST(CurveControlEdgeCases, NearNeutralOnEitherSideLeavesTheVector)
{
    // Neutral is a first value of 0 and a second of 1. Each must differ from that by less than
    // 0.01 for the vector to be left alone; a difference of 0.01 already takes effect.
    const struct {
        const char* name;
        CurveControl control;
        bool unchanged;
    } cases[] = {
        {"turn back within limit", CurveControl(-0.0099, 1.0), true},
        {"shrink within limit", CurveControl(0.0, 0.991), true},
        {"both back within limits", CurveControl(-0.0099, 0.991), true},
        {"shrink at the limit", CurveControl(0.0, 0.99), false},
        {"turn back at the limit", CurveControl(-0.01, 1.0), false},
    };
    // The vector lies off both axes, so a change in either component can show up.
    const CRealPoint vector(300, 400);
    for (const auto& c : cases) {
        const CRealPoint result = c.control.m_ApplyReal(vector);
        // The comparison is exact and works both ways: the cases at the limit must really alter
        // the vector.
        EXPECT_EQ(result == vector, c.unchanged) << c.name;
    }
}

// --- CRealLine::m_IsNearSegment ---------------------------------------------

TEST(RealSegmentEdgeCases, BoundsAreStrict)
{
    // All points below lie on the line of this segment, at distance 0 and so within the 5 allowed.
    // Only the position along the segment decides.
    const CRealLine segment(0, 0, 100, 0);
    // The position must be greater than -margin and less than length + margin. With margin 4 that
    // is between -4 and 104, both excluded; with margin 0 the start itself is out, and with margin
    // -10 the upper bound shrinks to 90, which is excluded too.
    const struct {
        const char* name;
        CRealPoint point;
        double margin;
        bool near;
    } cases[] = {
        {"exactly at length plus margin", CRealPoint(104, 0), 4, false},
        {"just inside length plus margin", CRealPoint(103.9, 0), 4, true},
        {"exactly at minus margin", CRealPoint(-4, 0), 4, false},
        {"at the start without margin", CRealPoint(0, 0), 0, false},
        {"at the end with a negative margin", CRealPoint(90, 0), -10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segment.m_IsNearSegment(c.point, 5, c.margin), c.near) << c.name;
}

} // namespace
