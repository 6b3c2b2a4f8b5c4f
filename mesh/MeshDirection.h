#pragma once

// Directions of mesh edges and how two of them are compared. Every direction
// test of the mesh code goes through DirectionsAgree, so that an edge pointing
// due west with a tiny upward deviation (angle near +pi) and one with a tiny
// downward deviation (near -pi) count as one direction.

#include "core/CRealPoint.h"

namespace Tarvex::mesh {

class MeshEdge;

inline constexpr double kOneDegree = 0.017453292519943295;
inline constexpr double kFiveDegrees = 0.0872664626;

// atan2 of the edge's vector, in (-pi, pi].
double MeshEdgeDirection(const MeshEdge& edge);
double VectorDirection(const CRealPoint& vector);

// The difference of two direction angles brought into [0, pi] by removing
// whole turns.
double DirectionDifference(double a, double b);

// True when the two directions differ by less than the tolerance (radians),
// whole turns not counted.
bool DirectionsAgree(double a, double b, double tolerance);

} // namespace Tarvex::mesh
