/*
 * Turns vectors into atan2 angles and compares two of them by the absolute value of their
 * normalised difference, with the tolerance itself already counting as disagreement.
 */
#include "mesh/MeshDirection.h"

#include <cmath>

#include "core/Angles.h"
#include "mesh/Mesh.h"

namespace Tarvex::mesh {

double VectorDirection(const CRealPoint& vector) { return std::atan2(vector.m_y, vector.m_x); }

double MeshEdgeDirection(const MeshEdge& edge) { return VectorDirection(edge.m_GetVector()); }

double DirectionDifference(double a, double b) { return std::fabs(NormaliseAngle(a - b)); }

bool DirectionsAgree(double a, double b, double tolerance) { return DirectionDifference(a, b) < tolerance; }

} // namespace Tarvex::mesh
