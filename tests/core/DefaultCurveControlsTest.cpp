#include "core/DefaultCurveControls.h"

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
