#pragma once

// Free functions on integer plan vectors and integer polygons.

#include "core/CMLine.h"
#include "core/CMPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Sign of the cross product (b - a) x (p - a): 1 when p lies to the left of
// the directed line a-b (counter-clockwise in plan coordinates), -1 to its
// right, 0 on it. Exact for every 32-bit input: the differences need 33 bits
// and their products 66, so it is worked out in 128 bits.
int CrossProductSign(const CMPoint& a, const CMPoint& b, const CMPoint& p);

// The vector with each component at the lowest int32 (which has no
// negation) read as the substitute 100000, as the integer geometry does.
CMPoint WithOverflowSubstitute(CMPoint vector);

// Direction of an integer vector in [0, 2pi). Vectors along the axes and the
// diagonals give exact values (the zero vector gives pi); any other vector
// gives the single-precision arc tangent moved into [0, 2pi).
double GetVectorAngle(const CMPoint& vector);

// Turns the vector in place, counter-clockwise for positive angles. Angles
// within 0.01 of a quarter-turn multiple are applied exactly by swapping and
// negating; a coordinate that leaves the 32-bit range becomes 100000.
void RotateVector(CMPoint& vector, double angle);

// Scales the vector in place to length (a negative length reverses it;
// components truncated). Axis-parallel vectors are set exactly: x = 0 gives
// (0, +length) when y > 0 and (0, -length) otherwise (the zero vector too);
// y = 0 gives (+length, 0) or (-length, 0) by the sign of x. Returns the new y.
int32_t SetVectorLength(CMPoint& vector, int32_t length);

// Both vectors on the same axis with the same sign, or, with all four
// components non-zero, (a.x * b.y) / (a.y * b.x) strictly between 0.98 and
// 1.02 and the signs of the components agreeing.
bool IsSameDirection(const CMPoint& a, const CMPoint& b);

// As IsSameDirection, for vectors that point opposite ways.
bool IsOppositeDirection(const CMPoint& a, const CMPoint& b);

// Even-odd test with a ray of rayLength (at least 10000) to the right of the
// point. With onEdge set a point on an edge counts as inside, otherwise as
// outside. No points, or a null list, give false.
bool IsPointInsideOrOnPolygon(const CMPoint* points, std::size_t count, const CMPoint& point, bool onEdge,
                              int32_t rayLength);

inline bool IsPointInsideOrOnPolygon(const std::vector<CMPoint>& points, const CMPoint& point, bool onEdge,
                                     int32_t rayLength)
{
    return IsPointInsideOrOnPolygon(points.data(), points.size(), point, onEdge, rayLength);
}

// Even-odd test of the point against the closed list; false for no points.
bool IsPointInsidePolygon(const std::vector<CMPoint>& points, const CMPoint& point);

// Length of the point's perpendicular offset from the frame line when that
// offset points along the frame's normal (-dy, dx), else 0.
int32_t GetOffsetAlongItemNormal(const CMLine& frame, const CMPoint& point);

// Signed distance of p across the frame's direction minus that of q. A
// distance that cannot be computed (zero frame, or out of range) counts as
// 100000.
int32_t MeasureDragAcrossItem(const CMLine& frame, const CMPoint& p, const CMPoint& q);
