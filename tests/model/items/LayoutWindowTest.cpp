// Window layouts: the worked examples and the limits of each kind.

#include <gtest/gtest.h>

#include <cmath>

#include "core/CCurves.h"

#include "OpeningTestSupport.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "model/items/openings/LayoutWindow.h"

using tarvex_test::P;
using tarvex_test::R;

namespace {

std::string Points(const std::vector<CMPoint>& points)
{
    std::string text;
    for (const CMPoint& point : points)
        text += P(point);
    return text;
}

} // namespace

TEST(LayoutWindowBow, WorkedExample)
{
    const Tarvex::LayoutWindowBow bow(5000, 2000, 500, 100, 300);
    EXPECT_EQ(bow.m_start, 4000);
    EXPECT_EQ(P(bow.m_centre), "(0,650)");
    EXPECT_EQ(bow.m_innerStart, 4164);
    EXPECT_EQ(bow.m_innerWidth, 1672);
    EXPECT_EQ(bow.m_innerDepth, 473);
    EXPECT_EQ(bow.m_frameGap, 127);
    EXPECT_EQ(R(bow.m_opening), "(-836,-100,836,0)");
    EXPECT_EQ(Points(bow.m_GetOutlinePoints()), "(4150,-100)(4850,-473)(5150,-473)(5850,-100)");
}

TEST(LayoutWindowBow, WidthAndProjectionLimits)
{
    struct Case {
        int32_t width, projection;
        int32_t usedWidth, usedProjection;
    } cases[] = {{800, 500, 1000, 500}, {1000, 600, 1000, 500}, {1000, 100, 1000, 250}, {3000, 900, 3000, 900}};
    for (const Case& c : cases) {
        const Tarvex::LayoutWindowBow bow(0, c.width, c.projection, 100, 200);
        EXPECT_EQ(bow.m_width, c.usedWidth);
        EXPECT_EQ(bow.m_projection, c.usedProjection);
    }
}

TEST(LayoutWindowBow, AThickExternalWallAgainstANarrowBowGivesNoInnerArc)
{
    // 2P((int)R - E) - P^2 is negative here; the inner half-width is 0 and
    // every value stays finite.
    const Tarvex::LayoutWindowBow bow(5000, 1000, 500, 100, 300);
    EXPECT_EQ(bow.m_innerWidth, 0);
    EXPECT_EQ(bow.m_innerStart, 5000);
    EXPECT_EQ(R(bow.m_opening), "(0,-100,0,0)");
    for (const CMPoint& point : bow.m_GetOutlinePoints())
        EXPECT_NE(point.m_x, CMPoint::s_overflowValue);
    EXPECT_EQ(bow.m_band.size(), 26u);
}

TEST(LayoutWindowAngledBay, WorkedExample)
{
    const Tarvex::LayoutWindowAngledBay bay(5000, 2000, 500, 100, 300);
    EXPECT_EQ(bay.m_frontY, -444);
    EXPECT_EQ(P(bay.m_innerLeftBase), "(-1000,56)");
    EXPECT_EQ(P(bay.m_innerLeftFront), "(-500,-444)");
    EXPECT_EQ(P(bay.m_outerLeftBase), "(-1212,-156)");
    EXPECT_EQ(P(bay.m_outerLeftFront), "(-624,-744)");
    EXPECT_EQ(P(bay.m_centreLeftBase), "(-1106,-50)");
    EXPECT_EQ(P(bay.m_centreLeftFront), "(-562,-594)");
    EXPECT_EQ(P(bay.m_quarterLeftBase), "(-1159,-103)");
    EXPECT_EQ(P(bay.m_quarterLeftFront), "(-593,-669)");
    EXPECT_EQ(P(bay.m_leftBarOuter), "(-625,-637)");
    EXPECT_EQ(P(bay.m_leftBarInner), "(-572,-584)");
    EXPECT_EQ(bay.m_polygon.m_GetCount(), 6u);
    EXPECT_EQ(Points(bay.m_GetOutlinePoints()), "(4000,0)(4500,-444)(5500,-444)(6000,0)");
}

TEST(LayoutWindowAngledBay, ProjectionLimits)
{
    EXPECT_EQ(Tarvex::LayoutWindowAngledBay(0, 2000, 1000, 100, 300).m_projection, 875);
    EXPECT_EQ(Tarvex::LayoutWindowAngledBay(0, 800, 1000, 100, 300).m_width, 1000);
    EXPECT_EQ(Tarvex::LayoutWindowAngledBay(0, 800, 1000, 100, 300).m_projection, 437);
    EXPECT_EQ(Tarvex::LayoutWindowAngledBay(0, 800, 100, 100, 300).m_projection, 250);
}

TEST(LayoutWindowSquareBay, WorkedExampleAndExteriorShift)
{
    const Tarvex::LayoutWindowSquareBay bay(5000, 2000, 600, 300, false);
    EXPECT_EQ(Points({bay.m_outer[0], bay.m_outer[1], bay.m_outer[2], bay.m_outer[3]}),
              "(-1233,-300)(-1233,-1033)(1233,-1033)(1233,-300)");
    EXPECT_EQ(R(bay.m_frames[4]), "(-1173,-893,-1093,-380)");
    EXPECT_EQ(R(bay.m_opening), "(-900,-700,900,155)");
    EXPECT_EQ(Points(bay.m_GetOutlinePoints()), "(4150,0)(4150,-450)(5850,-450)(5850,0)");

    const Tarvex::LayoutWindowSquareBay exterior(5000, 2000, 600, 300, true);
    EXPECT_EQ(R(exterior.m_opening), "(-900,-600,900,155)");
    EXPECT_EQ(exterior.m_outer[1].m_y, -933);
    // The frames sit 53 in from the outer faces up to E = 200, E / 5 beyond.
    EXPECT_EQ(Tarvex::LayoutWindowSquareBay(0, 2000, 600, 200, false).m_frames[0].m_left, -1133 + 53);
    EXPECT_EQ(Tarvex::LayoutWindowSquareBay(0, 2000, 600, 250, false).m_frames[0].m_left, -1183 + 50);
    // The corners of the item's edge case.
    EXPECT_EQ(Points(Tarvex::LayoutWindowSquareBay(1500, 2000, 600, 200, false).m_GetOutlinePoints()),
              "(600,0)(600,-500)(2400,-500)(2400,0)");
}

TEST(LayoutWindowNormalStraight, FrameBandByWallThickness)
{
    struct Case {
        int32_t t, e;
        int32_t top, bottom;
    } cases[] = {{100, 300, -130, -50}, {300, 300, -240, -160}, {200, 200, -180, -100}, {250, 250, -200, -120}};
    for (const Case& c : cases) {
        const Tarvex::LayoutWindowNormalStraight window(nullptr, 5000, 1200, 0, c.t, c.e, false);
        EXPECT_EQ(R(window.m_leftJamb), R(CMRect(-600, c.top, -520, c.bottom))) << c.t << "/" << c.e;
        EXPECT_EQ(R(window.m_rightJamb), R(CMRect(520, c.top, 600, c.bottom)));
        EXPECT_EQ(window.m_glassLine[0].m_y, (c.top + c.bottom) / 2);
    }
    const Tarvex::LayoutWindowNormalStraight window(nullptr, 5000, 1200, 0, 100, 300, false);
    EXPECT_EQ(Points(window.m_cutOut.m_GetPoints()), "(-600,-116)(600,-116)(600,0)(-600,0)");
    EXPECT_EQ(window.m_start, 4400);
    EXPECT_EQ(Tarvex::LayoutWindowNormalStraight(nullptr, 5000, 100, 0, 100, 300, false).m_width, 300);
}

TEST(LayoutWindowNormalStraight, MitredWhereAWindowTurnsTheCorner)
{
    // Walls 1 and 2 of the room meet at (4000, 0); a window runs to the end
    // of the first and another starts the second.
    openingtest::OpeningRoom f;
    for (const auto& wall : f.room->m_walls)
        wall->m_CalcCorners(StandardThicknesses{});
    auto first = f.Add<CRoomItemWindowNormal>(0, 3400, 1200);
    auto second = f.Add<CRoomItemWindowNormal>(1, 600, 1200);
    ASSERT_TRUE(first->m_ReachesWallEnd());
    EXPECT_FALSE(second->m_ReachesWallEnd());

    const Tarvex::LayoutWindowNormalStraight start(f.Wall(1).get(), 600, 1200, 0, 200, 200, false);
    EXPECT_TRUE(start.m_leftJamb.m_IsEmpty());
    EXPECT_FALSE(start.m_rightJamb.m_IsEmpty());
    // The left edges lie on the mitre from the wall's start.
    EXPECT_NE(start.m_cutOut.m_GetPoint(0).m_x, -600);

    const Tarvex::LayoutWindowNormalStraight end(f.Wall(0).get(), 3400, 1200, 0, 200, 200, true);
    EXPECT_TRUE(end.m_rightJamb.m_IsEmpty());
    EXPECT_FALSE(end.m_leftJamb.m_IsEmpty());
}

TEST(ArcContainsPoint, InsideTheSweepAndBeyondTheChord)
{
    // The arc over the chord from (-1000, 0) to (1000, 0) bulging to
    // negative y, given either way round: by increasing angle from the left
    // end (direction 0), or from the right end by decreasing angle
    // (direction 1). The same ends with the wrong direction make the
    // sweep the far three quarters of the circle, which holds none of them.
    const CMPoint left(-1000, 0), right(1000, 0), centre(0, 1000);
    struct Case {
        CMPoint point;
        bool inside;
    } cases[] = {{{0, -100}, true},    {{0, -400}, true},    {{0, 100}, false},
                 {{0, -500}, false},   {{2000, -100}, false}, {{-900, -50}, true},
                 {{-1100, -50}, false}, {{1100, 0}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tarvex::ArcContainsPoint(left, right, centre, 0, c.point), c.inside) << P(c.point);
        EXPECT_EQ(Tarvex::ArcContainsPoint(right, left, centre, 1, c.point), c.inside) << P(c.point);
        EXPECT_FALSE(Tarvex::ArcContainsPoint(right, left, centre, 0, c.point)) << P(c.point);
    }
}

TEST(LayoutWindowNormalCurved, OpeningOnTheSamplesItCovers)
{
    const CCurves curves(CRealPoint(0, 0), CRealPoint(3000, 0), CRealPoint(1000, -500), CRealPoint(-1000, -500));
    ASSERT_EQ(curves.m_samples.size(), 15u);
    const CMPoint onWall(1500, -375);
    // From u = 1/3 to 2/3 (15 u truncated: samples 4 to 9) the window's
    // curve points are its ends on the cubic and samples 5 to 7 between them.
    const Tarvex::LayoutWindowNormalCurved window(nullptr, 1500, 1000, 200, 3000, curves, onWall);
    ASSERT_TRUE(window.m_hasOpening);
    EXPECT_EQ(window.m_cutOut.m_GetCount(), 10u);
    EXPECT_EQ(window.m_frame.m_GetCount(), 10u);
    EXPECT_EQ(window.m_start, 1000);
    EXPECT_EQ(window.m_width, 1000);
    EXPECT_EQ(window.m_transform.m_offset, CMPoint(-1500, 375));
    // The cut-out's second half lies t/2 + 2t/3 = 233 from the curve.
    const CMPoint first = window.m_cutOut.m_GetPoint(0);
    const CMPoint last = window.m_cutOut.m_GetPoint(9);
    EXPECT_NEAR(std::hypot(double(last.m_x) - first.m_x, double(last.m_y) - first.m_y), 233.0, 2.0);
    EXPECT_EQ(window.m_firstPoint, first);

    // A wall without length, or a window that covers no sample, makes no
    // opening.
    EXPECT_FALSE(Tarvex::LayoutWindowNormalCurved(nullptr, 1500, 1000, 200, 0, curves, onWall).m_hasOpening);
    EXPECT_FALSE(Tarvex::LayoutWindowNormalCurved(nullptr, 1500, 1000, 200, -10, curves, onWall).m_hasOpening);
    EXPECT_FALSE(Tarvex::LayoutWindowNormalCurved(nullptr, 0, 300, 200, 3000000, curves, onWall).m_hasOpening);
    EXPECT_FALSE(Tarvex::LayoutWindowNormalCurved(nullptr, 1500, 1000, 200, 3000, CCurves(), onWall).m_hasOpening);
}
