#include "core/ClipperBridge.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <stdexcept>

namespace {

// Plan coordinates that still fit a 32-bit Clipper coordinate after scaling.
constexpr double kLowest = -2097152.0;
constexpr double kBeyond = 2097152.0;

ClipperLib::cInt ToClipper(double value)
{
    if (!(value >= kLowest && value < kBeyond))
        throw std::out_of_range("Clipper conversion out of range");
    // llround rounds halves away from zero.
    return static_cast<ClipperLib::cInt>(std::llround(value * kClipperScale));
}

} // namespace

std::vector<ClipperLib::IntPoint> RealPolygonToClipperPath(const std::vector<CRealPoint>& points)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const CRealPoint& p : points)
        path.emplace_back(ToClipper(p.m_x), ToClipper(p.m_y));
    return path;
}

std::vector<CRealPoint> ClipperPathToRealPolygon(const std::vector<ClipperLib::IntPoint>& path)
{
    std::vector<CRealPoint> points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        points.emplace_back(static_cast<double>(p.X) / kClipperScale, static_cast<double>(p.Y) / kClipperScale);
    return points;
}
