#include "core/DefaultCurveControls.h"

#include "core/CWallCurve.h"

#include <gtest/gtest.h>

namespace {

constexpr double k = kDefaultCurveControlFactor;

struct DefaultCase {
    const char* name;
    CRealLine chord;
    CRealLine previousSide;
    CRealLine nextSide;
    CRealPoint expected1;
    CRealPoint expected2;
};

TEST(DefaultCurveControlsTest, CornerStepAndUShapes)
{
    const DefaultCase cases[] = {
        // The corner of a room cut off: the sides meet at right angles in X = (1000, 0).
        {"right-angled corner", CRealLine(0, 0, 1000, 1000), CRealLine(-1000, 0, 1000, 0),
         CRealLine(1000, 1000, 0, 1000), CRealPoint(1000 * k, 0), CRealPoint(0, -1000 * k)},
        // Both sides run the same way: X is where the next side's normal meets the previous line.
        {"step", CRealLine(0, 0, 1000, 500), CRealLine(-1000, 0, 1000, 0), CRealLine(1000, 500, 1000, 0),
         CRealPoint(1000 * k, 0), CRealPoint(0, -500 * k)},
        // The sides run opposite ways: controls along them, k times the chord.
        {"U shape", CRealLine(0, 0, 1000, 0), CRealLine(0, -1000, 0, 1000), CRealLine(1000, 0, 0, -1000),
         CRealPoint(0, 1000 * k), CRealPoint(0, 1000 * k)},
        // Sides without direction borrow the chord's.
        {"no sides", CRealLine(0, 0, 1000, 0), CRealLine(0, 0, 0, 0), CRealLine(1000, 0, 0, 0), CRealPoint(1000 * k, 0),
         CRealPoint(-1000 * k, 0)},
    };
    for (const DefaultCase& c : cases) {
        const auto [c1, c2] = DefaultCurveControls(c.chord, c.previousSide, c.nextSide);
        EXPECT_NEAR(c1.m_x, c.expected1.m_x, 1e-6) << c.name;
        EXPECT_NEAR(c1.m_y, c.expected1.m_y, 1e-6) << c.name;
        EXPECT_NEAR(c2.m_x, c.expected2.m_x, 1e-6) << c.name;
        EXPECT_NEAR(c2.m_y, c.expected2.m_y, 1e-6) << c.name;
    }
}

} // namespace

namespace {

// A wall's own curve: its line, its neighbours' lines and the whole-unit
// control vectors expected at its start and end.
struct WallCurveCase {
    const char* name;
    CMLine wall;
    CMLine previous;
    CMLine next;
    CMPoint expected1;
    CMPoint expected2;
};

// The control vectors of the built curve: c1 = c / 3 and, with
// b = 3 (P2 - P1) - c, c2 = P2 - E.
std::pair<CRealPoint, CRealPoint> BuiltControls(const CWallCurve& curve, const CMLine& wall)
{
    const CCurves& cubic = *curve.m_curves;
    const CRealPoint c1 = cubic.m_c * (1.0 / 3.0);
    const CRealPoint p1 = cubic.m_start + c1;
    const CRealPoint p2 = (cubic.m_b + cubic.m_c) * (1.0 / 3.0) + p1;
    const CMPoint end = wall.m_GetEnd();
    return {c1, p2 - CRealPoint(end.m_x, end.m_y)};
}

TEST(CalcDefaultCurveControlsTest, WallCurvesTakeWholeUnitControlsOnEitherSideOfTheWideTurn)
{
    const WallCurveCase cases[] = {
        // Neighbours at right angles: both controls point at their crossing
        // X = (700, 0), trunc(k x 700) = 506 and trunc(k x 1300) = 941 long.
        {"right angle", CMLine(0, 0, 700, 1300), CMLine(-1000, 0, 1000, 0), CMLine(700, 1300, 0, 1000),
         CMPoint(506, 0), CMPoint(0, -941)},
        // A turn under 45 degrees still aims at the neighbours' crossing,
        // which lies behind the wall's start at X = (-1890, 0).
        {"narrow turn", CMLine(0, 0, 1000, 500), CMLine(-1000, 0, 1000, 0), CMLine(1000, 500, 1000, 173),
         CMPoint(-1368, 0), CMPoint(-2090, -361)},
        // Neighbours running opposite ways (a U): along them, trunc(k x 1000).
        {"U shape", CMLine(0, 0, 1000, 0), CMLine(0, -1000, 0, 1000), CMLine(1000, 0, 0, -1000), CMPoint(0, 723),
         CMPoint(0, 723)},
        // A turn of 150 degrees is past 135: along the neighbours,
        // trunc(k x trunc(|(1000, -300)|)) = 755 long.
        {"150 degrees", CMLine(0, 0, 1000, -300), CMLine(-1000, 0, 1000, 0), CMLine(1000, -300, -866, 500),
         CMPoint(755, 0), CMPoint(653, -377)},
        // Neighbours running the same way never cross: along them as well.
        {"parallel neighbours", CMLine(0, 0, 1000, 500), CMLine(-1000, 0, 1000, 0), CMLine(1000, 500, 1000, 0),
         CMPoint(809, 0), CMPoint(-809, 0)},
    };
    for (const WallCurveCase& c : cases) {
        const auto [first, second] = CalcDefaultCurveControls(c.wall, c.previous, c.next);
        EXPECT_EQ(first, c.expected1) << c.name;
        EXPECT_EQ(second, c.expected2) << c.name;
        // A wall's curve with neutral controls is built on them.
        const CWallCurve curve(c.wall, c.previous, c.next, CurveControl(), CurveControl());
        ASSERT_TRUE(curve.m_HasSampler()) << c.name;
        const auto [built1, built2] = BuiltControls(curve, c.wall);
        EXPECT_NEAR(built1.m_x, c.expected1.m_x, 1e-9) << c.name;
        EXPECT_NEAR(built1.m_y, c.expected1.m_y, 1e-9) << c.name;
        EXPECT_NEAR(built2.m_x, c.expected2.m_x, 1e-9) << c.name;
        EXPECT_NEAR(built2.m_y, c.expected2.m_y, 1e-9) << c.name;
    }
}

} // namespace
