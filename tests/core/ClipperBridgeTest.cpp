/*
 * Converts real coordinates to Clipper's integers at 1024 per unit and back, then intersects
 * polygons across that bridge. Results must fit a signed 32-bit range, about ±2097152 units, and
 * anything beyond throws std::out_of_range. The variants ending in From subtract an origin before
 * scaling and add it again on return, so distant shapes stay in range if both directions get the
 * same origin. The plain unit paths must agree number for number with the library's own paths.
 */
#include "core/ClipperBridge.h"

#include <polyclipping/clipper.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

struct ScaleCase {
    double value;
    ClipperLib::cInt expected;
};

TEST(ClipperBridgeTest, ScalesBy1024RoundingHalvesAwayFromZero)
{
    // 0.0005 scales to 0.512 and becomes 1, while 0.4 / 1024 scales to 0.4 and becomes 0. The last
    // two cases hit the limits: 2097151.999 scales to 2147483646.976 and rounds up to the largest
    // 32-bit value.
    const ScaleCase cases[] = {
        {0.0005, 1},       {-0.0005, -1}, {0.5 / 1024.0, 1},         {-0.5 / 1024.0, -1},
        {0.4 / 1024.0, 0}, {1.25, 1280},  {2097151.999, 2147483647}, {-2097152.0, -2147483648LL},
    };
    for (const ScaleCase& c : cases) {
        const ClipperLib::Path path = RealPolygonToClipperPath({CRealPoint(c.value, 0)});
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0].X, c.expected) << c.value;
    }
}

TEST(ClipperBridgeTest, CoordinatesOutsideTheRangeThrow)
{
    // 2097152.0 scales to 2147483648, one past the upper limit, though its negative is still
    // accepted. NaN compares false with both bounds, so a test for being outside them would let it
    // through.
    const double bad[]
        = {2097152.0, -2097152.001, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        try {
            // The bad value sits in the second point's Y, so checking just X or the first point is
            // not enough.
            RealPolygonToClipperPath({CRealPoint(0, 0), CRealPoint(0, value)});
            ADD_FAILURE() << value;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Clipper conversion out of range");
        }
    }
}

TEST(ClipperBridgeTest, PathBackToPoints)
{
    const ClipperLib::Path path{ClipperLib::IntPoint(1024, -2048), ClipperLib::IntPoint(512, 0)};
    const std::vector<CRealPoint> points = ClipperPathToRealPolygon(path);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], CRealPoint(1, -2));
    EXPECT_EQ(points[1], CRealPoint(0.5, 0));
    EXPECT_TRUE(ClipperPathToRealPolygon({}).empty());
}

TEST(ClipperBridgeTest, PathsRelativeToAnOriginStayInRangeFarFromTheOrigin)
{
    // The origin itself lies outside the convertible range, and only the offsets from it are
    // scaled: 1.25 gives 1280 and 1.5 gives 1536.
    const CRealPoint origin(3000000, -3000000);
    const std::vector<CRealPoint> points{CRealPoint(3000001.25, -3000000), CRealPoint(2999999, -2999998.5)};
    EXPECT_THROW(RealPolygonToClipperPath(points), std::out_of_range);
    const ClipperLib::Path path = RealPolygonToClipperPathFrom(points, origin);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].X, 1280);
    EXPECT_EQ(path[1].Y, 1536);
    EXPECT_EQ(ClipperPathToRealPolygonFrom(path, origin), points);
    // The limit applies to the offset, so even (0, 0) fails here, being 3000000 away from the
    // origin.
    EXPECT_THROW(RealPolygonToClipperPathFrom({CRealPoint(0, 0)}, origin), std::out_of_range);
}

TEST(ClipperBridgeTest, IntersectionsOfRealPolygons)
{
    const std::vector<CRealPoint> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<CRealPoint> touching{{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}};
    // Overlaps the square by 0.01, about 10 Clipper units, so the strip survives rounding.
    const std::vector<CRealPoint> overlapping{{999.99, 0}, {2000, 0}, {2000, 1000}, {999.99, 1000}};
    EXPECT_TRUE(IntersectRealPolygons({square}, {touching}, CRealPoint()).empty());
    const auto sliver = IntersectRealPolygons({square}, {overlapping}, CRealPoint(500, 500));
    ASSERT_EQ(sliver.size(), 1u);
    for (const CRealPoint& p : sliver[0])
        EXPECT_GE(p.m_x, 999.98);

    // Clip polygons accumulate in one engine.
    ClipperAccumulatingIntersection accumulating(square, CRealPoint());
    EXPECT_FALSE(accumulating.m_AddClipAndIntersect(touching));
    EXPECT_TRUE(accumulating.m_AddClipAndIntersect(overlapping));
    // This triangle misses the square. The answer stays true because the overlapping polygon added
    // before still counts.
    EXPECT_TRUE(accumulating.m_AddClipAndIntersect({{5000, 5000}, {6000, 5000}, {6000, 6000}}));
}

TEST(ClipperBridgeTest, PlainUnitsMatchTheLibrarysPaths)
{
    const std::vector<CRealPoint> points{CRealPoint(1.25, -2), CRealPoint(0.0005, 0)};
    const ClipperLib::Path path = RealPolygonToClipperPath(points);
    const ClipperUnitsPath units = RealPolygonToClipperUnits(points);
    ASSERT_EQ(units.size(), path.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].X, path[i].X);
        EXPECT_EQ(units[i].Y, path[i].Y);
    }
    EXPECT_EQ(ClipperUnitsToRealPolygon(units), ClipperPathToRealPolygon(path));
    EXPECT_THROW(RealPolygonToClipperUnits({CRealPoint(2097152.0, 0)}), std::out_of_range);
}

} // namespace
