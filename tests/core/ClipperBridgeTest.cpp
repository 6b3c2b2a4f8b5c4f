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
    const double bad[]
        = {2097152.0, -2097152.001, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        try {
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

} // namespace
