#pragma once

// Free functions on vectors and polygons of doubles.

#include "core/CRealPoint.h"
#include "core/CRealRect.h"

#include <array>
#include <set>
#include <vector>

// Components below 0.001 in magnitude count as zero; the signs of the
// components must agree and, with both components non-zero,
// a.x * b.y / (a.y * b.x) must lie within 0.1 of 1.
bool AreVectorsSameDirection(const CRealPoint& a, const CRealPoint& b);

// Same direction or exactly opposite.
bool AreVectorsParallel(const CRealPoint& a, const CRealPoint& b);

// Scales the vector in place to length (a negative length reverses it). When
// |x| < 0.001 only y is set (+length when y > 0, else -length); otherwise when
// |y| < 0.001 only x is set by the sign of x; otherwise both are scaled.
void SetRealVectorLength(CRealPoint& vector, double length);
// The vector scaled to length by the same rule, as a new vector.
CRealPoint ScaledRealVector(CRealPoint vector, double length);

// Turns the vector in place counter-clockwise. Angles within 0.01 of a
// quarter-turn multiple (after NormaliseAngle) are applied exactly.
void RotateRealVector(CRealPoint& vector, double angle);

// Shoelace signed area; 0 for fewer than three points; positive for a
// counter-clockwise list with x to the right and y up.
double GetRealPolygonSignedArea(const std::vector<CRealPoint>& points);

// Even-odd crossing test; false for an empty list.
bool IsPointInRealPolygon(const std::vector<CRealPoint>& points, const CRealPoint& point);

// Bounding box; an empty list gives an inverted box (left and top at the
// largest double, right and bottom at the lowest).
CRealRect GetRealBoundingBox(const std::vector<CRealPoint>& points);

// Area centroid of the polygon. A polygon without area gives the mean of its
// points; an empty list gives (0, 0).
CRealPoint GetRealPolygonCentroid(const std::vector<CRealPoint>& points);

// A point inside the polygon: the given point when it is inside, else the
// middle of the widest inside stretch of the horizontal line through the
// polygon's vertical middle. Falls back to the given point when the polygon
// has no inside.
CRealPoint GetPointInsideRealPolygon(const std::vector<CRealPoint>& points, const CRealPoint& point);

// True when two sides of the closed list cross; sides meeting within 0.1 of
// each other's ends do not count.
bool RealPolygonSelfIntersects(const std::vector<CRealPoint>& points);

// The corners (left, top), (right, top), (right, bottom), (left, bottom).
std::vector<CRealPoint> RealRectToPolygon(const CRealRect& rect);

// One point per inner point of the polyline: each corner moved across by
// distance along the mean of the normals of its two sides.
std::vector<CRealPoint> OffsetPolylineCorners(const std::vector<CRealPoint>& points, double distance);

// 15 points of x(t) = a t^3 + b t^2 + c t + start (y likewise) at
// t = 0, 1/14, ..., 1.
std::vector<CRealPoint> SampleRealCubic(const CRealPoint& a, const CRealPoint& b, const CRealPoint& c,
                                        const CRealPoint& start);

// Sets a 3 x 3 matrix (rows first) to the identity.
void SetIdentityMatrix3(double (&matrix)[3][3]);
void SetIdentityMatrix3(std::array<double, 9>& matrix);

// For every point whose index is not in aligned: each coordinate takes the
// nearest vertex value that differs from it by more than 0 and less than 200,
// unless some vertex already shares it exactly; the index of a point that
// moved is added to aligned.
void AlignPointsToVertices(std::vector<CRealPoint>& points, const std::vector<CRealPoint>& vertices,
                           std::set<int>& aligned);
