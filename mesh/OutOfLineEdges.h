#pragma once

// Edges that run nearly, but not exactly, along an axis: their ends differ by
// more than 0.001 and less than 50 plan units in x or in y. Such a wall was
// meant to be straight along the axis and is shown to the user as a warning.

#include <vector>

#include "core/CRealPoint.h"

namespace Tarvex::mesh {

class Mesh;
class MeshEdge;

// True when the side from one point to the other is nearly but not exactly
// axis-parallel: 0.001 < |dx| < 50 or 0.001 < |dy| < 50.
bool IsNearlyAlignedSide(const CRealPoint& from, const CRealPoint& to);

// The mesh's edges (in list order) whose two ends make a nearly aligned side,
// at most one of each opposite pair.
std::vector<const MeshEdge*> FindOutOfLineEdges(const Mesh& mesh);

} // namespace Tarvex::mesh
