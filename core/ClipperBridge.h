#pragma once

// Conversion between real polygons and the integer paths of the Clipper
// library, whose units are plan units times 1024. Only the path type is
// named here; include <polyclipping/clipper.hpp> where the paths are used.

#include "core/CRealPoint.h"

#include <vector>

namespace ClipperLib {
struct IntPoint;
}

// Clipper units per plan unit.
inline constexpr double kClipperScale = 1024.0;

// Each coordinate times 1024, rounded half away from zero. A coordinate
// outside -2097152 to 2097151.999 (or not finite) throws std::out_of_range
// "Clipper conversion out of range".
std::vector<ClipperLib::IntPoint> RealPolygonToClipperPath(const std::vector<CRealPoint>& points);

// Each coordinate divided by 1024.
std::vector<CRealPoint> ClipperPathToRealPolygon(const std::vector<ClipperLib::IntPoint>& path);
