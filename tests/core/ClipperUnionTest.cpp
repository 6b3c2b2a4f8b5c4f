// The union and clean of real polygons through the Clipper bridge.

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/ClipperBridge.h"
#include "core/RealGeometry.h"

TEST(ClipperUnion, OverlappingPolygonsBecomeOneCleanedOutline)
{
    const std::vector<CRealPoint> left{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A point 0.5 off the straight bottom side: within the clean distance.
    const std::vector<CRealPoint> right{{5, 0}, {10, 0.5}, {15, 0}, {15, 10}, {5, 10}};
    const auto united = UnionRealPolygonsCleaned({left, right}, 1415.0);
    ASSERT_EQ(united.size(), 1u);
    EXPECT_EQ(GetRealBoundingBox(united[0]), CRealRect(0, 0, 15, 10));
    EXPECT_EQ(united[0].size(), 4u);
    EXPECT_NEAR(std::fabs(GetRealPolygonSignedArea(united[0])), 150.0, 1e-9);
}

TEST(ClipperUnion, NothingToUniteGivesNothing)
{
    EXPECT_TRUE(UnionRealPolygonsCleaned({}, 1415.0).empty());
    EXPECT_TRUE(UnionRealPolygonsCleaned({{{0, 0}, {1, 1}}}, 1415.0).empty());
    const auto apart = UnionRealPolygonsCleaned({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}, {6, 6}}}, 0.0);
    EXPECT_EQ(apart.size(), 2u);
    EXPECT_THROW(UnionRealPolygonsCleaned({{{0, 0}, {1e7, 0}, {0, 1}}}, 0.0), std::out_of_range);
}
