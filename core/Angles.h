#pragma once

// Angles are radians throughout the plan geometry.

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle brought into (-pi, pi]. Angles within 1e-6 of 0 or of a whole
// turn give 0, angles within 1e-6 of a half turn give pi. Whole turns are
// removed first, so any finite input lands in range.
double NormaliseAngle(double angle);

// The same direction in [0, 2pi), by adding or removing whole turns.
double NormaliseAnglePositive(double angle);
