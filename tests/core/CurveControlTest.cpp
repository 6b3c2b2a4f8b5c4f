/*
 * Exercises a control made of a turn in radians and a size factor, applied to real and integer
 * vectors. Turns under 0.01 and sizes within about 0.01 of 1 count as neutral and leave the vector
 * as it was. m_FromVectors goes the other way and derives the control that carries a base vector
 * onto a target, with the same snapping to neutral. The JSON form must survive a round trip and
 * tolerate missing keys.
 */
#include "core/CurveControl.h"

#include "core/Angles.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct ApplyRealCase {
    const char* name;
    CurveControl control;
    double x;
    double y;
};

TEST(CurveControlTest, ApplyRealLeavesNearNeutralControlsAlone)
{
    // The vector is 500 long, so a turn of 0.00999999 would shift its end by about 5, far more
    // than the 1e-9 tolerance. Whole turns are taken off before the limit is applied, leaving
    // 0.005 in the third case.
    const ApplyRealCase cases[] = {
        {"within both limits", CurveControl(0.0099, 1.009), 300, 400},
        {"turn just under the float limit", CurveControl(0.00999999, 1.0), 300, 400},
        {"turn a whole turn away", CurveControl(kTwoPi + 0.005, 1.0), 300, 400},
        {"double size", CurveControl(0.0, 2.0), 600, 800},
        {"quarter turn", CurveControl(kPi / 2.0, 1.0), -400, 300},
        {"quarter turn and half size", CurveControl(kPi / 2.0, 0.5), -200, 150},
    };
    for (const ApplyRealCase& c : cases) {
        const CRealPoint v = c.control.m_ApplyReal(CRealPoint(300, 400));
        EXPECT_NEAR(v.m_x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(v.m_y, c.y, 1e-9) << c.name;
    }
    // Just at the limit the vector is turned.
    const CRealPoint turned = CurveControl(0.01, 1.0).m_ApplyReal(CRealPoint(1000, 0));
    // 1000 x sin(0.01) is just under 10, so the limit itself is no longer neutral.
    EXPECT_GT(turned.m_y, 9.0);
}

TEST(CurveControlTest, ApplyTurnsAndScalesIntegerVectors)
{
    EXPECT_EQ(CurveControl(kPi / 2.0, 1.0).m_Apply(CMPoint(1000, 0)), CMPoint(0, 1000));
    EXPECT_EQ(CurveControl(0.0, 2.0).m_Apply(CMPoint(1000, 0)), CMPoint(2000, 0));
    // If applied, this control would give about (2.995, 4.035), and cutting off the fraction would
    // change X to 2.
    EXPECT_EQ(CurveControl(0.005, 1.005).m_Apply(CMPoint(3, 4)), CMPoint(3, 4));
    EXPECT_EQ(CurveControl(0.0, 1.5).m_Apply(CMPoint(300, 400)), CMPoint(450, 600));
}

TEST(CurveControlTest, FromVectorsInvertsApply)
{
    // The target comes first and the base second: the angle between them is a quarter turn and the
    // length ratio is 2000 / 1000.
    const CurveControl control = CurveControl::m_FromVectors(CMPoint(0, 2000), CMPoint(1000, 0));
    EXPECT_NEAR(control.m_radDirection, kPi / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(control.m_nSize, 2.0);
    EXPECT_EQ(control.m_Apply(CMPoint(1000, 0)), CMPoint(0, 2000));

    const CurveControl nearlySame = CurveControl::m_FromVectors(CMPoint(1005, 0), CMPoint(1000, 0));
    EXPECT_EQ(nearlySame.m_nSize, 1.0);
    EXPECT_EQ(nearlySame.m_radDirection, 0.0);

    // A zero base has neither direction nor length to divide by, so the result is the default
    // control.
    EXPECT_EQ(CurveControl::m_FromVectors(CMPoint(5, 5), CMPoint(0, 0)), CurveControl());
}

TEST(CurveControlTest, JsonKeys)
{
    const CurveControl control(0.25, 1.5);
    // nlohmann's default object sorts its keys, so nSize precedes radDirection.
    EXPECT_EQ(control.m_ToJson().dump(), R"({"nSize":1.5,"radDirection":0.25})");
    CurveControl read;
    read.m_FromJson(control.m_ToJson());
    EXPECT_EQ(read, control);

    CurveControl partial(0.25, 1.5);
    partial.m_FromJson(nlohmann::json::parse(R"({"nSize":2})"));
    EXPECT_EQ(partial, CurveControl(0.25, 2.0));
    // The library's own type error does not derive from std::runtime_error, so it has to be
    // translated. The failed read leaves the control unchanged.
    EXPECT_THROW(partial.m_FromJson(nlohmann::json::parse(R"({"nSize":"big"})")), std::runtime_error);
    EXPECT_EQ(partial, CurveControl(0.25, 2.0));
}

} // namespace
