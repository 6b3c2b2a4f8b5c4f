// The union kept in Clipper units relative to an origin, its cleaning and
// its way back to plan units.

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"

namespace {

TEST(ClipperUnitsUnion, FrameFarOutKeepsItsHoleRelativeToAPointOfIt)
{
    // Four overlapping bars framing a 1000 x 1000 hole, 3 km out.
    const double far = 3000000;
    const std::vector<std::vector<CRealPoint>> ring
        = {{{far, far}, {far + 3000, far}, {far + 3000, far + 1000}, {far, far + 1000}},
           {{far + 2000, far}, {far + 3000, far}, {far + 3000, far + 3000}, {far + 2000, far + 3000}},
           {{far, far + 2000}, {far + 3000, far + 2000}, {far + 3000, far + 3000}, {far, far + 3000}},
           {{far, far}, {far + 1000, far}, {far + 1000, far + 3000}, {far, far + 3000}}};
    EXPECT_THROW(UnionRealPolygonsCleaned(ring, 0.0), std::out_of_range);

    const CRealPoint origin(far, far);
    std::vector<ClipperUnitsPath> paths = UnionRealPolygonsToUnitsFrom(ring, origin);
    ASSERT_EQ(paths.size(), 2u);
    std::vector<double> areas;
    for (const ClipperUnitsPath& path : paths) {
        const std::vector<CRealPoint> points = ClipperUnitsToRealPolygonFrom(path, origin);
        const CRealRect box = GetRealBoundingBox(points);
        EXPECT_GE(box.m_left, far);
        EXPECT_LE(box.m_right, far + 3000);
        areas.push_back(GetRealPolygonSignedArea(points));
    }
    std::sort(areas.begin(), areas.end());
    // The outer edge and the hole, running opposite ways.
    EXPECT_DOUBLE_EQ(areas[0], -1000000.0);
    EXPECT_DOUBLE_EQ(areas[1], 9000000.0);

    // Too far from the origin given.
    EXPECT_THROW(UnionRealPolygonsToUnitsFrom(ring, CRealPoint()), std::out_of_range);
}

TEST(ClipperUnitsUnion, CleaningDropsCornersCloserThanTheDistance)
{
    // A corner 1 plan unit (1024 Clipper units) off a straight side.
    ClipperUnitsPath path = {{0, 0}, {5120, 1024}, {10240, 0}, {10240, 10240}, {0, 10240}};
    std::vector<ClipperUnitsPath> paths = {path};
    CleanClipperUnitsPaths(paths, 1415.0);
    EXPECT_EQ(paths[0].size(), 4u);
    paths = {path};
    CleanClipperUnitsPaths(paths, 100.0);
    EXPECT_EQ(paths[0], path);
}

} // namespace
