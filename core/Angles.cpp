#include "core/Angles.h"

#include <cmath>

namespace {
constexpr double kSnap = 1e-6;
}

double NormaliseAngle(double angle)
{
    // fmod is exact, so whole turns come off without rounding error and any
    // finite input ends within one turn of zero.
    double a = std::fmod(angle, kTwoPi);
    if (std::fabs(a) < kSnap || std::fabs(a - kTwoPi) < kSnap || std::fabs(a + kTwoPi) < kSnap)
        return 0.0;
    if (std::fabs(a - kPi) < kSnap || std::fabs(a + kPi) < kSnap)
        return kPi;
    if (a > kPi)
        a -= kTwoPi;
    else if (a <= -kPi)
        a += kTwoPi;
    return a;
}

double NormaliseAnglePositive(double angle)
{
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // A tiny negative remainder plus a whole turn can round up to 2pi itself.
    if (a >= kTwoPi)
        a = 0.0;
    return a;
}
