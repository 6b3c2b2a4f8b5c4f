/*
 * Checks how a curved wall is built from its edge, the two neighbouring walls and two controls,
 * and how its settings travel through JSON. The constructor turns the lines into a sampler that
 * holds the points; the JSON carries only the controls and the link flag. Code must therefore ask
 * m_HasSampler before using m_curves, since a curve that was only read has none.
 */
#include "core/CWallCurve.h"

#include "core/Angles.h"
#include "core/DefaultCurveControls.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A wall from (0, 0) to (1000, 0) between two walls that run opposite ways
// (a U): the default curve bulges along the neighbours.
const CMLine kEdge(0, 0, 1000, 0);
// Given as origin and direction, this wall ends at (0, 0), where the edge starts, and kNext leaves
// from the edge's end.
const CMLine kPrevious(0, -1000, 0, 1000);
const CMLine kNext(1000, 0, 0, -1000);

TEST(CWallCurveTest, BuildsFifteenSamplesBetweenTheEnds)
{
    const CWallCurve curve(kEdge, kPrevious, kNext, CurveControl(), CurveControl());
    ASSERT_TRUE(curve.m_HasSampler());
    const std::vector<CRealPoint>& samples = curve.m_curves->m_samples;
    ASSERT_EQ(samples.size(), 15u);
    EXPECT_EQ(samples.front(), CRealPoint(0, 0));
    EXPECT_NEAR(samples.back().m_x, 1000, 1e-9);
    EXPECT_NEAR(samples.back().m_y, 0, 1e-9);
    // Middle of the cubic: 3/4 of the control length out, which is
    // trunc(k x 1000) = 723 whole plan units.
    EXPECT_NEAR(samples[7].m_x, 500, 1e-9);
    // Sample 7 of 0 to 14 is the cubic's exact middle, where the two inner control points together
    // weigh 6/8, so y = 542.25.
    EXPECT_NEAR(samples[7].m_y, 0.75 * 723, 1e-9);
}

TEST(CWallCurveTest, ControlsChangeTheShape)
{
    const CWallCurve neutral(kEdge, kPrevious, kNext, CurveControl(), CurveControl());
    // The first argument is the turn and the second the size factor, so (0, 2) keeps the direction
    // and doubles the control length.
    const CWallCurve doubled(kEdge, kPrevious, kNext, CurveControl(0, 2), CurveControl(0, 2));
    EXPECT_NEAR(doubled.m_curves->m_samples[7].m_y, 2 * neutral.m_curves->m_samples[7].m_y, 1e-9);
}

TEST(CWallCurveTest, ZeroEdgeHasNoSampler)
{
    // A zero-length edge leaves no curve to sample.
    const CWallCurve curve{CMLine(), CMLine(), CMLine(), CurveControl(), CurveControl()};
    EXPECT_FALSE(curve.m_HasSampler());
}

TEST(CWallCurveTest, JsonRoundTrip)
{
    CWallCurve curve(kEdge, kPrevious, kNext, CurveControl(0.25, 1.5), CurveControl(-0.5, 0.75));
    curve.m_controlLinkedCurve = true;
    const nlohmann::json json = curve.m_ToJson();
    // nlohmann::json sorts object keys, so this exact text does not depend on the order in which
    // they are written.
    EXPECT_EQ(json.dump(),
              R"({"controlLinkedCurve":true,"curveControl1":{"nSize":1.5,"radDirection":0.25},)"
              R"("curveControl2":{"nSize":0.75,"radDirection":-0.5}})");
    CWallCurve read;
    read.m_FromJson(json);
    EXPECT_EQ(read.m_control1, curve.m_control1);
    EXPECT_EQ(read.m_control2, curve.m_control2);
    EXPECT_TRUE(read.m_controlLinkedCurve);
    // The text holds no wall lines, so reading cannot rebuild the samples.
    EXPECT_FALSE(read.m_HasSampler());
}

TEST(CWallCurveTest, JsonReaderAcceptsNumbersForTheFlagAndRejectsBadValuesWhole)
{
    CWallCurve curve;
    // A numeric flag is accepted, and absent controls stay neutral.
    curve.m_FromJson(nlohmann::json::parse(R"({"controlLinkedCurve":1})"));
    EXPECT_TRUE(curve.m_controlLinkedCurve);
    EXPECT_EQ(curve.m_control1, CurveControl());

    // The first control is valid and only the flag is bad. The control must still be unchanged
    // afterwards, so everything has to be checked before anything is stored.
    EXPECT_THROW(curve.m_FromJson(nlohmann::json::parse(R"({"curveControl1":{"nSize":2},"controlLinkedCurve":"no"})")),
                 std::runtime_error);
    EXPECT_EQ(curve.m_control1, CurveControl());
    EXPECT_THROW(curve.m_FromJson(nlohmann::json::parse("[]")), std::runtime_error);
}

} // namespace
