/*
 * Checks the two angle normalisers on plain numbers in radians. A table of named cases runs
 * through the signed form, whose results must lie in (-pi, pi], and separate tests cover the
 * positive form, whose results must lie in [0, 2pi). The table rows are parameters, so a failing
 * row is reported by itself with its name. The cases crowd around the ends of the ranges, where
 * rounding can push a result out.
 */
#include "core/Angles.h"

#include <gtest/gtest.h>

namespace {

struct AngleCase {
    const char* name;
    double input;
    double expected;
};

class NormaliseAngleTest : public testing::TestWithParam<AngleCase> { };

TEST_P(NormaliseAngleTest, LandsInHalfOpenRangeAroundZero)
{
    const AngleCase& c = GetParam();
    const double result = NormaliseAngle(c.input);
    // The inputs that snap are 1e-7 to 5e-7 away from their target and the tolerance is 1e-12, so
    // a result that was wrapped but not snapped, such as -5e-7, fails here.
    EXPECT_NEAR(result, c.expected, 1e-12) << c.name;
    EXPECT_GT(result, -kPi) << c.name;
    EXPECT_LE(result, kPi) << c.name;
}

// For the larger inputs whole turns come off first: 5pi less two turns is pi, and -7pi/2 plus two
// turns is pi/2.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseAngleTest,
                         testing::Values(AngleCase{"just below a whole turn snaps to zero", kTwoPi - 5e-7, 0.0},
                                         AngleCase{"just above minus a whole turn snaps to zero", -kTwoPi + 5e-7, 0.0},
                                         AngleCase{"tiny angle snaps to zero", 1e-7, 0.0},
                                         AngleCase{"just above minus pi snaps to pi", -kPi + 5e-7, kPi},
                                         AngleCase{"minus pi becomes pi", -kPi, kPi}, AngleCase{"pi stays", kPi, kPi},
                                         AngleCase{"three quarter turn", 3.0 * kPi / 2.0, -kPi / 2.0},
                                         AngleCase{"minus three quarter turn", -3.0 * kPi / 2.0, kPi / 2.0},
                                         AngleCase{"two and a half turns", 5.0 * kPi, kPi},
                                         AngleCase{"minus two and a half turns", -5.0 * kPi, kPi},
                                         AngleCase{"several turns and a quarter", 6.0 * kPi + kPi / 2.0, kPi / 2.0},
                                         AngleCase{"several turns back", -7.0 * kPi / 2.0, kPi / 2.0},
                                         AngleCase{"inside range unchanged", 0.5, 0.5},
                                         AngleCase{"negative inside range unchanged", -2.0, -2.0}));

TEST(NormaliseAnglePositiveTest, AddsOrRemovesWholeTurns)
{
    EXPECT_NEAR(NormaliseAnglePositive(-kPi / 2.0), 3.0 * kPi / 2.0, 1e-12);
    EXPECT_NEAR(NormaliseAnglePositive(4.0 * kPi + 1.0), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(NormaliseAnglePositive(0.0), 0.0);
    // A whole turn has to give 0 and not 2pi, since the upper end is outside the range. The
    // comparison takes -0.0 as equal to 0.0.
    EXPECT_DOUBLE_EQ(NormaliseAnglePositive(kTwoPi), 0.0);
    EXPECT_DOUBLE_EQ(NormaliseAnglePositive(-kTwoPi), 0.0);
}

TEST(NormaliseAnglePositiveTest, TinyNegativeAngleDoesNotReturnAWholeTurn)
{
    // -1e-17 + 2pi rounds to 2pi itself, which is outside [0, 2pi).
    const double result = NormaliseAnglePositive(-1e-17);
    EXPECT_GE(result, 0.0);
    EXPECT_LT(result, kTwoPi);
}

} // namespace
