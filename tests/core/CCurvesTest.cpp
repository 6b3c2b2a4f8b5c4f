/*
 * Checks sampling, segment normals, nearest-segment search and the outline on a curve that is
 * really a straight line, so each expected value follows from plain arithmetic. Every test gets
 * its own fixture with the curve already sampled.
 */
#include "core/CCurves.h"

#include <gtest/gtest.h>

namespace {

// A straight "curve" along x, controls along the chord.
class StraightCurvesTest : public testing::Test {
protected:
    // The last argument is an offset from the end, not a position: 1400 - 466.666 = 933.334. The
    // cubic's middle is then (3 x 466.666 + 3 x 933.334 + 1400) / 8 = 700.
    CCurves m_curves{CRealPoint(0, 0), CRealPoint(1400, 0), CRealPoint(466.666, 0), CRealPoint(-466.666, 0)};
};

TEST_F(StraightCurvesTest, SamplesRunFromStartToEnd)
{
    ASSERT_EQ(m_curves.m_samples.size(), 15u);
    EXPECT_EQ(m_curves.m_samples.front(), CRealPoint(0, 0));
    EXPECT_NEAR(m_curves.m_samples.back().m_x, 1400, 1e-9);
    EXPECT_NEAR(m_curves.m_PointAt(0.5).m_x, 700, 1e-9);
}

TEST_F(StraightCurvesTest, NormalPointsToTheOuterFace)
{
    const CRealPoint normal = m_curves.m_GetSegmentNormal(0);
    EXPECT_NEAR(normal.m_x, 0, 1e-12);
    EXPECT_NEAR(normal.m_y, -1, 1e-12);
    // Fifteen samples make segments 0 to 13, so 14 and -1 are both out of range.
    EXPECT_EQ(m_curves.m_GetSegmentNormal(14), CRealPoint(0, 0));
    EXPECT_EQ(m_curves.m_GetSegmentNormal(-1), CRealPoint(0, 0));
}

TEST_F(StraightCurvesTest, NearestSegment)
{
    double distance = -1;
    const int index = m_curves.m_FindNearestSegment(CRealPoint(700, 50), distance);
    ASSERT_GE(index, 0);
    EXPECT_LE(m_curves.m_samples[index].m_x, 700);
    EXPECT_GE(m_curves.m_samples[index + 1].m_x, 700);
    EXPECT_NEAR(distance, 50, 1e-9);

    // Before the start, the distance is measured to the end point: sqrt(30² + 40²) = 50, not the
    // perpendicular 40.
    EXPECT_EQ(m_curves.m_FindNearestSegment(CRealPoint(-30, -40), distance), 0);
    EXPECT_NEAR(distance, 50, 1e-9);

    CCurves empty;
    EXPECT_EQ(empty.m_FindNearestSegment(CRealPoint(0, 0), distance), -1);
}

TEST_F(StraightCurvesTest, OutlinePairsFacingPoints)
{
    m_curves.m_CalculateOutline(100);
    ASSERT_EQ(m_curves.m_outline.m_GetCount(), 30u);
    // Points 0 to 14 follow the curve and 15 to 29 come back, so k faces 29 - k.
    for (std::size_t k = 0; k < 15; ++k) {
        const CMPoint inner = m_curves.m_outline.m_GetPoint(k);
        const CMPoint outer = m_curves.m_outline.m_GetPoint(29 - k);
        EXPECT_EQ(outer.m_x, inner.m_x) << k;
        EXPECT_EQ(outer.m_y, inner.m_y - 100) << k;
    }
    EXPECT_EQ(m_curves.m_outline.m_GetPoint(0), CMPoint(0, 0));
    EXPECT_EQ(m_curves.m_outline.m_GetPoint(15), CMPoint(1400, -100));
}

} // namespace
