#pragma once

// Default shape of a curved wall, and of a curved edge of a floor's mesh,
// from its neighbours.

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"

#include <utility>

// Scale of a default control vector: the cubic that best follows a quarter
// circle has its control points 0.55 of the radius out; this program uses
// the longer 0.7238576250846 for a fuller curve.
inline constexpr double kDefaultCurveControlFactor = 0.7238576250846;

// The default control vectors (c1 at the chord's start S, c2 at its end E)
// of the cubic along the chord S->E of a mesh edge between its inner corners, given the previous side (ending at S)
// and the next side (starting at E). When the sides turn by less than 135
// degrees against each other, both controls point at the crossing X of the
// previous side's line with the next side's line (or, below 45 degrees, with
// the next side's line turned by 90 degrees about its origin), each k times
// its distance. Otherwise, or when no crossing exists, they run along the
// previous side and against the next side, k times the chord's length.
std::pair<CRealPoint, CRealPoint> DefaultCurveControls(const CRealLine& chord, const CRealLine& previousSide,
                                                       const CRealLine& nextSide);

// The default control vectors of a wall's own curve, in whole plan units:
// c1 at the wall's start S, c2 at its end E, for the wall's line and the
// lines of its previous and next walls. When the neighbours turn by less
// than 135 degrees against each other, both controls point at the crossing
// X of the neighbours' lines, each trunc(k x trunc(its distance to X)) long.
// Otherwise they run along the previous wall and against the next wall,
// trunc(k x trunc(|wall|)) long (a wall of no length counts as 1). Neighbours
// whose lines do not cross (they run the same way) also take the second
// rule; a neighbour without direction lends the wall's own. Vectors are
// scaled as SetVectorLength scales them.
std::pair<CMPoint, CMPoint> CalcDefaultCurveControls(const CMLine& wall, const CMLine& previous, const CMLine& next);
