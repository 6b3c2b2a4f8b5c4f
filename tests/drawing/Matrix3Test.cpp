// The placement matrix and arrow heads.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drawing/ArrowHead.h"
#include "drawing/Matrix3.h"

TEST(Matrix3, AQuarterTurnOfTheIdentityTakesXToY)
{
    Matrix3 matrix;
    matrix.m_PreRotate(std::numbers::pi / 2);
    // The nine elements are stored row by row: the third and sixth hold the shift, and the last
    // row stays 0, 0, 1.
    const double expected[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(matrix.m_GetElements()[static_cast<std::size_t>(i)], expected[i], 1e-15) << i;
    const CRealPoint point = matrix.m_Apply(CRealPoint(1, 0));
    EXPECT_NEAR(point.m_x, 0, 1e-15);
    EXPECT_NEAR(point.m_y, 1, 1e-15);
}

TEST(Matrix3, StepsPreMultipliedActInTheOrderAdded)
{
    // Move by (10, 0), then turn a quarter: (1, 0) -> (11, 0) -> (0, 11).
    Matrix3 moveThenTurn;
    // Each step is multiplied in from the left, so it acts on the result of the steps before it.
    // Swapping these two calls would give another matrix.
    moveThenTurn.m_PreTranslate(10, 0);
    moveThenTurn.m_PreRotate(std::numbers::pi / 2);
    CRealPoint point = moveThenTurn.m_Apply(CRealPoint(1, 0));
    EXPECT_NEAR(point.m_x, 0, 1e-12);
    EXPECT_NEAR(point.m_y, 11, 1e-12);

    // Turn, then move: (1, 0) -> (0, 1) -> (10, 1).
    Matrix3 turnThenMove;
    turnThenMove.m_PreRotate(std::numbers::pi / 2);
    turnThenMove.m_PreMultiply(Matrix3({1, 0, 10, 0, 1, 0, 0, 0, 1}));
    point = turnThenMove.m_Apply(CRealPoint(1, 0));
    EXPECT_NEAR(point.m_x, 10, 1e-12);
    EXPECT_NEAR(point.m_y, 1, 1e-12);
    EXPECT_FALSE(moveThenTurn.m_IsCloseTo(turnThenMove, 0.001));
    // A tolerance of zero accepts equal matrices, so the comparison includes its limit.
    EXPECT_TRUE(turnThenMove.m_IsCloseTo(turnThenMove, 0.0));
}

TEST(ArrowHead, TipThenTheTwoSidesTurnedAnEighthEachWay)
{
    // Each side is 10 long and turned 45 degrees, so both of its parts measure 10 / sqrt(2), about
    // 7.07.
    const double side = 10.0 / std::sqrt(2.0);
    const struct {
        CRealPoint direction;
        CRealPoint first;
        CRealPoint second;
    } cases[] = {
        {{1, 0}, {side, side}, {side, -side}},
        {{0, -5}, {side, -side}, {-side, -side}},
        {{-3, 0}, {-side, -side}, {-side, side}},
    };
    for (const auto& c : cases) {
        // The sides run from the tip along the given direction, so it points from the tip back
        // into the arrow. Only its angle counts: lengths 5 and 3 give the same size of head as
        // length 1.
        const std::vector<CRealPoint> head = MakeArrowHead(CRealPoint(100, 200), c.direction, 10.0);
        ASSERT_EQ(head.size(), 3u);
        EXPECT_EQ(head[0], CRealPoint(100, 200));
        EXPECT_NEAR(head[1].m_x, 100 + c.first.m_x, 1e-9);
        EXPECT_NEAR(head[1].m_y, 200 + c.first.m_y, 1e-9);
        EXPECT_NEAR(head[2].m_x, 100 + c.second.m_x, 1e-9);
        EXPECT_NEAR(head[2].m_y, 200 + c.second.m_y, 1e-9);
    }
}
