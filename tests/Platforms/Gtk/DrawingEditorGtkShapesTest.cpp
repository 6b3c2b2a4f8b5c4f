// Shapes, strokes, fills, clipping and transforms of the Linux drawing surface,
// checked at sample pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "GtkTestSupport.h"

using namespace GtkTest;

namespace {

class SurfaceTest : public ::testing::Test {
protected:
    DrawingEditorGtk::Settings m_settings;
    std::unique_ptr<DrawingEditorGtk> m_surface;

    DrawingEditorGtk& Make(int width = 200, int height = 200, CQVRMapping mapping = NeutralMapping())
    {
        m_surface = std::make_unique<DrawingEditorGtk>(nullptr, mapping, width, height, nullptr, nullptr, m_settings);
        m_surface->m_Clear(White);
        return *m_surface;
    }
    uint32_t At(int x, int y) const { return m_surface->m_GetPixelColour(x, y); }
};

// Channels of a 0x00BBGGRR colour.
int RedOf(uint32_t c) { return c & 0xFF; }
int GreenOf(uint32_t c) { return (c >> 8) & 0xFF; }
int BlueOf(uint32_t c) { return (c >> 16) & 0xFF; }

} // namespace

TEST_F(SurfaceTest, ColoursAreBlueGreenRedWithRedInTheLowByte)
{
    DrawingEditorGtk& s = Make();
    s.m_FillRect(CRealRect(0, 0, 20, 20), 0x0000FF, 1.0f);
    s.m_FillRect(CRealRect(20, 0, 40, 20), 0x00FF00, 1.0f);
    s.m_FillRect(CRealRect(40, 0, 60, 20), 0xFF0000, 1.0f);
    s.m_FillRect(CRealRect(60, 0, 80, 20), 0x336699, 1.0f);
    EXPECT_EQ(At(10, 10), 0x0000FFu);
    EXPECT_EQ(At(30, 10), 0x00FF00u);
    EXPECT_EQ(At(50, 10), 0xFF0000u);
    EXPECT_EQ(At(70, 10), 0x336699u);
    KeepArtefact(s, "colours");
}

TEST_F(SurfaceTest, FillRectangleGrowsOneUnitLeftAndTopButFillRectIsExact)
{
    DrawingEditorGtk& s = Make();
    s.m_FillRectangle(CRealRect(10, 10, 50, 50), Black, 1.0f);
    s.m_FillRect(CRealRect(110, 10, 150, 50), Black, 1.0f);
    // Grown: pixels 9 .. 49.
    EXPECT_EQ(At(9, 30), 0u);
    EXPECT_EQ(At(30, 9), 0u);
    EXPECT_EQ(At(49, 49), 0u);
    EXPECT_EQ(At(50, 30), 0xFFFFFFu);
    // Exact: pixels 110 .. 149.
    EXPECT_EQ(At(109, 30), 0xFFFFFFu);
    EXPECT_EQ(At(110, 30), 0u);
    EXPECT_EQ(At(150, 30), 0xFFFFFFu);
}

TEST_F(SurfaceTest, OpacityBlendsOverWhatIsThere)
{
    // The transformed engine truncates the alpha (opacity x 255 -> 127 for
    // 0.5), the unclipped one keeps the float, which Cairo rounds (128). The
    // blend then rounds: black at alpha a over a grey g leaves
    // g x (255 - a) / 255, rounded. Each case is chosen so that truncating
    // the alpha or the blend instead would give another value than the one
    // expected, so the comparison allows no difference at all.
    struct Case {
        bool transformed;
        float opacity;
        int background;
        int expected;
    };
    const Case cases[] = {
        {true, 0.5f, 255, 128},   // alpha 127: 255 x 128 / 255; a rounded alpha (128) leaves 127
        {false, 0.5f, 255, 127},  // alpha 128
        {true, 0.5f, 131, 66},    // 131 x 128 / 255 = 65.76: rounds to 66, truncates to 65
        {false, 0.5f, 133, 66},   // 133 x 127 / 255 = 66.24 (alpha 128)
        {true, 0.7f, 102, 31},    // alpha 178: 102 x 77 / 255 = 30.8; a rounded alpha (179) gives 30
        {false, 0.25f, 255, 191}, // alpha 63.75 -> 64: 255 x 191 / 255
    };
    for (const Case& c : cases) {
        DrawingEditorGtk s(NeutralMapping(), 40, 40);
        const int grey = c.background | (c.background << 8) | (c.background << 16);
        s.m_Clear(grey);
        if (c.transformed)
            s.m_FillRectangle(CRealRect(10, 10, 30, 30), Black, c.opacity);
        else
            s.m_FillRect(CRealRect(10, 10, 30, 30), Black, c.opacity);
        EXPECT_EQ(RedOf(s.m_GetPixelColour(20, 20)), c.expected)
            << (c.transformed ? "transformed " : "unclipped ") << c.opacity << " over " << c.background;
    }
    DrawingEditorGtk& s = Make();
    s.m_FillRectangle(CRealRect(10, 110, 50, 150), Black, 0.0f);
    EXPECT_EQ(At(30, 130), 0xFFFFFFu);
}

TEST_F(SurfaceTest, TransformedDashesScaleWithTheWidth)
{
    DrawingEditorGtk& s = Make();
    // Width 2: 12 on, 8 off along x from 0.
    s.m_DrawLine(CRealPoint(0, 20), CRealPoint(200, 20), Black, 1.0f, Tarvex::DashDashes, 2.0f);
    EXPECT_EQ(At(5, 20), 0u);
    EXPECT_EQ(At(15, 20), 0xFFFFFFu);
    EXPECT_EQ(At(25, 20), 0u);
    // Width 1 at a half-pixel row: 6 on, 4 off.
    s.m_DrawLine(CRealPoint(0, 40.5), CRealPoint(200, 40.5), Black, 1.0f, Tarvex::DashDashes, 1.0f);
    EXPECT_EQ(At(2, 40), 0u);
    EXPECT_EQ(At(8, 40), 0xFFFFFFu);
    EXPECT_EQ(At(12, 40), 0u);
    // Dots: 3 on, 3 off, scaled by 2.
    s.m_DrawLine(CRealPoint(0, 60), CRealPoint(200, 60), Black, 1.0f, Tarvex::DashDots, 2.0f);
    EXPECT_EQ(At(3, 60), 0u);
    EXPECT_EQ(At(9, 60), 0xFFFFFFu);
    // Solid.
    s.m_DrawLine(CRealPoint(0, 80), CRealPoint(200, 80), Black, 1.0f, Tarvex::DashSolid, 2.0f);
    for (int x : {1, 9, 15, 99, 150})
        EXPECT_EQ(At(x, 80), 0u) << x;
    KeepArtefact(s, "dashes-transformed");
}

TEST_F(SurfaceTest, UnclippedDashesKeepTheirLengthAtAnyWidth)
{
    m_settings.skiaPolygons = true;
    DrawingEditorGtk& s = Make();
    // The pattern 6 on, 4 off starts 2 pixels in: from x = 10 on to 14, off
    // to 18, on to 24, off to 28.
    for (float width : {2.0f, 4.0f}) {
        s.m_Clear(White);
        s.m_DrawPolygonSkia({CRealPoint(10, 60), CRealPoint(190, 60), CRealPoint(190, 190), CRealPoint(10, 190)}, Black,
                            Tarvex::DashDashes, width, 1.0f);
        EXPECT_EQ(At(11, 60), 0u) << width;
        EXPECT_EQ(At(15, 60), 0xFFFFFFu) << width;
        EXPECT_EQ(At(20, 60), 0u) << width;
        EXPECT_EQ(At(26, 60), 0xFFFFFFu) << width;
    }
}

TEST_F(SurfaceTest, PolygonsOfTwoPointsDependOnThePolygonSwitch)
{
    const std::vector<CRealPoint> two = {CRealPoint(10, 50), CRealPoint(190, 50)};
    m_settings.skiaPolygons = true;
    DrawingEditorGtk& on = Make();
    on.m_DrawPolygonSkia(two, Black, Tarvex::DashSolid, 3.0f, 1.0f);
    on.m_FillPolygonSkia(two, Black, 1, 1.0f);
    EXPECT_EQ(At(100, 50), 0xFFFFFFu);

    m_settings.skiaPolygons = false;
    Make();
    m_surface->m_DrawPolygonSkia(two, Black, Tarvex::DashSolid, 3.0f, 1.0f);
    EXPECT_EQ(At(100, 50), 0u);
}

TEST_F(SurfaceTest, UnclippedPolygonFillHasHardEdges)
{
    auto partialPixels = [](DrawingEditorGtk& s) {
        int partial = 0;
        for (int y = 0; y < s.m_GetHeight(); ++y)
            for (int x = 0; x < s.m_GetWidth(); ++x) {
                const int a = s.m_GetPixelAlpha(x, y);
                if (a > 0 && a < 255)
                    ++partial;
            }
        return partial;
    };
    const std::vector<CRealPoint> triangle = {CRealPoint(5, 5), CRealPoint(95, 20), CRealPoint(30, 90)};
    for (bool skia : {true, false}) {
        m_settings.skiaPolygons = skia;
        m_surface
            = std::make_unique<DrawingEditorGtk>(nullptr, NeutralMapping(), 100, 100, nullptr, nullptr, m_settings);
        m_surface->m_FillPolygonSkia(triangle, Black, 1, 1.0f);
        EXPECT_EQ(m_surface->m_GetPixelAlpha(40, 40), 255);
        if (skia)
            EXPECT_EQ(partialPixels(*m_surface), 0);
        else
            EXPECT_GT(partialPixels(*m_surface), 0);
    }
}

TEST_F(SurfaceTest, FillPolygonUsesTheAlternateRule)
{
    DrawingEditorGtk& s = Make();
    // A square traced twice over itself in the inner part: a star whose
    // centre is covered twice stays empty with the alternate rule.
    const std::vector<CRealPoint> star
        = {CRealPoint(100, 10), CRealPoint(150, 190), CRealPoint(10, 70), CRealPoint(190, 70), CRealPoint(50, 190)};
    s.m_FillPolygonSkia(star, Black, 1, 1.0f);
    EXPECT_EQ(At(100, 110), 0xFFFFFFu);
    EXPECT_EQ(At(100, 40), 0u);
}

TEST_F(SurfaceTest, ClipStackRestoresWhatWasThere)
{
    DrawingEditorGtk& s = Make();
    {
        auto outer = s.m_ClipToRect(CMRect(0, 0, 100, 100));
        s.m_FillRectangle(CRealRect(0, 0, 200, 200), Red, 1.0f);
        EXPECT_EQ(At(50, 50), static_cast<uint32_t>(Red));
        EXPECT_EQ(At(150, 150), 0xFFFFFFu);
        // The unclipped engine ignores the clip.
        s.m_FillRect(CRealRect(140, 140, 160, 160), Blue, 1.0f);
        EXPECT_EQ(At(150, 150), static_cast<uint32_t>(Blue));
        {
            auto inner = s.m_ClipToRect(CMRect(100, 0, 200, 100));
            s.m_FillRectangle(CRealRect(0, 0, 200, 200), Green, 1.0f);
            EXPECT_EQ(At(150, 50), static_cast<uint32_t>(Green));
            EXPECT_EQ(At(50, 50), static_cast<uint32_t>(Red));
        }
        // Back to the outer clip.
        s.m_FillRectangle(CRealRect(0, 0, 200, 200), Black, 1.0f);
        EXPECT_EQ(At(50, 50), 0u);
        EXPECT_EQ(At(150, 50), static_cast<uint32_t>(Green));
        EXPECT_EQ(At(50, 150), 0xFFFFFFu);
    }
    // No clip any more.
    s.m_FillRectangle(CRealRect(0, 0, 200, 200), Black, 1.0f);
    EXPECT_EQ(At(150, 150), 0u);
    KeepArtefact(s, "clip-stack");
}

TEST_F(SurfaceTest, ClipIsTakenInTheCoordinatesInForceAndSurvivesTransformChanges)
{
    DrawingEditorGtk& s = Make(200, 200, MakeMapping(100, 100, 0, 0, 0.1));
    s.m_SetScaleTransform();
    // Plan (0, 0) - (500, 500) is device (100, 100) - (150, 150).
    auto clip = s.m_ClipToRect(CMRect(0, 0, 500, 500));
    s.m_ResetTransform();
    s.m_FillRectangle(CRealRect(0, 0, 200, 200), Black, 1.0f);
    EXPECT_EQ(At(125, 125), 0u);
    EXPECT_EQ(At(90, 90), 0xFFFFFFu);
    EXPECT_EQ(At(160, 125), 0xFFFFFFu);
}

TEST_F(SurfaceTest, StateOutlivingTheSurfaceIsHarmless)
{
    DrawingEditorGtk& s = Make();
    auto clip = s.m_ClipToRect(CMRect(0, 0, 10, 10));
    m_surface.reset();
    clip.reset();
    SUCCEED();
}

TEST_F(SurfaceTest, ScaleTransformMapsPlanUnitsOnBothEngines)
{
    DrawingEditorGtk& s = Make(200, 200, MakeMapping(100, 100, 1000, 1000, 0.1));
    s.m_SetScaleTransform();
    s.m_FillRect(CRealRect(1100, 1100, 1200, 1200), Red, 1.0f);                       // device 110..120
    s.m_FillRectangle(CRealRect(500, 500, 600, 600), Blue, 1.0f);                     // device 50..60
    s.m_DrawLine(CRealPoint(0, 1500), CRealPoint(2000, 1500), Black, 1.0f, 0, 20.0f); // device y 150, 2 px
    EXPECT_EQ(At(115, 115), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(55, 55), static_cast<uint32_t>(Blue));
    EXPECT_EQ(At(105, 115), 0xFFFFFFu);
    EXPECT_EQ(At(30, 150), 0u);
    s.m_ResetTransform();
    s.m_FillRect(CRealRect(0, 0, 10, 10), Green, 1.0f);
    EXPECT_EQ(At(5, 5), static_cast<uint32_t>(Green));
}

TEST_F(SurfaceTest, RotatedTransformTurnsOnlyTheTransformedEngine)
{
    DrawingEditorGtk& s = Make();
    // Quarter turn about the pivot (0, 0), moved to (100, 100): (x, y) goes
    // to (100 - y, 100 + x).
    s.m_SetRotatedTransform(CMPoint(100, 100), CRealPoint(0, 0), std::numbers::pi / 2);
    s.m_FillRectangle(CRealRect(10, 0, 30, 10), Red, 1.0f);
    s.m_FillRect(CRealRect(10, 0, 30, 10), Blue, 1.0f);
    EXPECT_EQ(At(95, 120), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(120, 95), 0xFFFFFFu);
    EXPECT_EQ(At(20, 5), static_cast<uint32_t>(Blue));
    KeepArtefact(s, "rotated-transform");
}

TEST_F(SurfaceTest, PieStartsHalfATurnFromTheGivenAngleAndSweepsByIncreasingAngle)
{
    DrawingEditorGtk& s = Make();
    // The start angle points from the start point to the centre: pi means
    // the arc starts on the right of the centre. A quarter sweep fills the
    // quarter below and to the right on the screen.
    s.m_FillPie(CRealRect(50, 50, 150, 150), static_cast<float>(std::numbers::pi),
                static_cast<float>(std::numbers::pi / 2), Black, 1.0f);
    EXPECT_EQ(At(120, 120), 0u);
    EXPECT_EQ(At(80, 120), 0xFFFFFFu);
    EXPECT_EQ(At(120, 80), 0xFFFFFFu);
    EXPECT_EQ(At(80, 80), 0xFFFFFFu);

    s.m_DrawArc(CRealRect(50, 50, 150, 150), 0.0f, static_cast<float>(std::numbers::pi / 2), Red, 3.0f, 1.0f);
    // From angle pi (left of the centre) to 3pi/2 (above it).
    EXPECT_EQ(At(51, 90), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(90, 51), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(150, 100), 0xFFFFFFu);
    KeepArtefact(s, "pie-and-arc");
}

TEST_F(SurfaceTest, ArcShapeIsClosedByItsChord)
{
    DrawingEditorGtk& s = Make();
    // Half circle below the centre, closed by the horizontal chord.
    s.m_DrawArcShape(CRealRect(50, 50, 150, 150), static_cast<float>(std::numbers::pi),
                     static_cast<float>(std::numbers::pi), CRealPoint(150, 100), CRealPoint(50, 100), Green, 1.0f,
                     Black, 2.0f, 1.0f);
    EXPECT_EQ(At(100, 120), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(100, 80), 0xFFFFFFu);
    EXPECT_EQ(At(100, 100), 0u);
}

TEST_F(SurfaceTest, EllipsesFillAndOutline)
{
    DrawingEditorGtk& s = Make();
    s.m_FillEllipse(CRealRect(20, 20, 180, 100), Blue, 1.0f);
    s.m_DrawEllipse(CRealRect(20, 120, 180, 180), 0.2, Black, 1.0f);
    EXPECT_EQ(At(100, 60), static_cast<uint32_t>(Blue));
    EXPECT_EQ(At(22, 22), 0xFFFFFFu);
    EXPECT_EQ(At(100, 150), 0xFFFFFFu);
    // The outline is at least one pixel wide.
    EXPECT_LT(RedOf(At(100, 120)), 200);
    // A rectangle without width or height draws nothing (and breaks nothing).
    s.m_FillEllipse(CRealRect(10, 10, 10, 50), Black, 1.0f);
    s.m_FillRect(CRealRect(0, 190, 10, 200), Red, 1.0f);
    EXPECT_EQ(At(5, 195), static_cast<uint32_t>(Red));
}

TEST_F(SurfaceTest, FillWithHolesRemovesEveryHoleWhateverItsDirection)
{
    DrawingEditorGtk& s = Make();
    const std::vector<CRealPoint> outline
        = {CRealPoint(10, 10), CRealPoint(190, 10), CRealPoint(190, 190), CRealPoint(10, 190)};
    const std::vector<CRealPoint> sameWay
        = {CRealPoint(30, 30), CRealPoint(80, 30), CRealPoint(80, 80), CRealPoint(30, 80)};
    const std::vector<CRealPoint> otherWay
        = {CRealPoint(120, 120), CRealPoint(120, 170), CRealPoint(170, 170), CRealPoint(170, 120)};
    s.m_FillPolygonWithHoles(outline, {sameWay, {}, otherWay}, Black, 1, 1.0f);
    EXPECT_EQ(At(20, 20), 0u);
    EXPECT_EQ(At(55, 55), 0xFFFFFFu);
    EXPECT_EQ(At(145, 145), 0xFFFFFFu);
    EXPECT_EQ(At(100, 100), 0u);
    s.m_FillPolygonWithHoles({}, {sameWay}, Red, 1, 1.0f);
    EXPECT_EQ(At(55, 55), 0xFFFFFFu);
    KeepArtefact(s, "polygon-with-holes");
}

// Holes whose boxes lie apart inside the outline are left out of it by one
// even-odd fill; any others by clearing them from a group. Both must give the
// same pixels (to a step of rounding) however the holes wind, wherever they
// stick out of the outline and at any opacity; only a pixel that both an edge
// of the outline and one of a hole cross differs a little, as the one fill
// covers it by the area between the edges where the group takes the product
// of the two coverages. The group's fill of each shape is had by adding two
// copies of a hole that lies outside the outline (they overlap, and clear
// nothing).
TEST_F(SurfaceTest, FillWithHolesApartMatchesTheGroupFillOfTheSameShape)
{
    using Ring = std::vector<CRealPoint>;
    auto box = [](double l, double t, double r, double b) {
        return Ring{CRealPoint(l, t), CRealPoint(r, t), CRealPoint(r, b), CRealPoint(l, b)};
    };
    auto reversed = [](Ring ring) { return Ring(ring.rbegin(), ring.rend()); };
    // An L-shaped outline with fractional corners; (150, 150) is in its notch.
    const Ring outline = {CRealPoint(10.5, 10.25),  CRealPoint(190.75, 10.25), CRealPoint(190.75, 100.5),
                          CRealPoint(100.5, 100.5), CRealPoint(100.5, 190.25), CRealPoint(10.5, 190.25)};
    const Ring outside = box(170.5, 170.5, 180.5, 180.5);
    struct Case {
        const char* name;
        std::vector<Ring> holes;
        float opacity;
        // Pixels both an outline edge and a hole edge cross: x and y from
        // the first to the second.
        int sharedFrom = -1;
        int sharedTo = -1;
    };
    const Case cases[] = {
        {"apart, both windings", {box(20.3, 20.6, 60.2, 60.9), reversed(box(70.4, 20.1, 95.6, 90.2))}, 1.0f},
        {"apart, half opacity", {box(20.3, 20.6, 60.2, 60.9), box(30, 120, 80, 170)}, 0.5f},
        {"one sticks out into the outline's notch", {box(80.2, 80.7, 150.1, 150.3), box(20, 20, 40, 40)}, 1.0f},
        {"side by side in a column", {box(20, 20, 40, 40), box(20, 45, 40, 60), box(20, 65, 40, 90)}, 1.0f},
        {"a hole within another's box", {box(20, 20, 90, 90), reversed(box(40, 40, 60, 60))}, 1.0f},
        {"one wholly in the outline's notch", {box(130.5, 130.5, 170.5, 160.5), box(20, 20, 40, 40)}, 1.0f},
        {"one at the notch's corner", {box(90.2, 90.3, 100.4, 100.4), box(20, 120, 95, 185)}, 0.8f, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingEditorGtk& s = Make();
        s.m_FillPolygonWithHoles(outline, c.holes, Blue, 1, c.opacity);
        std::vector<uint32_t> apart;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                apart.push_back(At(x, y));
        s.m_Clear(White);
        std::vector<Ring> grouped = c.holes;
        grouped.push_back(outside);
        grouped.push_back(outside);
        s.m_FillPolygonWithHoles(outline, grouped, Blue, 1, c.opacity);
        int worst = 0;
        int worstShared = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t a = apart[static_cast<std::size_t>(y * 200 + x)];
                const uint32_t b = At(x, y);
                const int difference = std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                                                 std::abs(BlueOf(a) - BlueOf(b))});
                const bool shared = x >= c.sharedFrom && x <= c.sharedTo && y >= c.sharedFrom && y <= c.sharedTo;
                (shared ? worstShared : worst) = std::max(shared ? worstShared : worst, difference);
            }
        EXPECT_LE(worst, 1);
        EXPECT_LE(worstShared, 16);
        // The band is filled, the notch is not.
        EXPECT_NE(apart[static_cast<std::size_t>(15 * 200 + 15)], 0xFFFFFFu);
        EXPECT_EQ(apart[static_cast<std::size_t>(150 * 200 + 150)], 0xFFFFFFu);
    }
    // Inside a hole, also where it sticks out into the notch, nothing is
    // filled; next to it the band is.
    DrawingEditorGtk& s = Make();
    s.m_FillPolygonWithHoles(outline, cases[2].holes, Blue, 1, 1.0f);
    EXPECT_EQ(At(120, 120), 0xFFFFFFu);
    EXPECT_EQ(At(90, 90), 0xFFFFFFu);
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
    EXPECT_EQ(At(90, 160), static_cast<uint32_t>(Blue));
    // Overlapping holes (cleared from a group): inside both, nothing.
    s.m_Clear(White);
    s.m_FillPolygonWithHoles(outline, {box(20, 20, 80, 80), reversed(box(50, 50, 90, 150))}, Blue, 1, 1.0f);
    EXPECT_EQ(At(70, 70), 0xFFFFFFu);
    EXPECT_EQ(At(85, 120), 0xFFFFFFu);
    EXPECT_EQ(At(95, 95), static_cast<uint32_t>(Blue));
}

TEST_F(SurfaceTest, BezierRegionAndShape)
{
    DrawingEditorGtk& s = Make();
    // A closed outline of two curves bulging up and down around y = 100.
    const std::vector<Tarvex::BezierSegment> outline
        = {{CRealPoint(20, 100), CRealPoint(60, 20), CRealPoint(140, 20), CRealPoint(180, 100)},
           {CRealPoint(180, 100), CRealPoint(140, 180), CRealPoint(60, 180), CRealPoint(20, 100)}};
    const std::vector<Tarvex::BezierSegment> hole
        = {{CRealPoint(90, 100), CRealPoint(90, 90), CRealPoint(110, 90), CRealPoint(110, 100)},
           {CRealPoint(110, 100), CRealPoint(110, 110), CRealPoint(90, 110), CRealPoint(90, 100)}};
    s.m_FillBezierRegion(outline, {hole}, Blue, 1.0f);
    EXPECT_EQ(At(60, 100), static_cast<uint32_t>(Blue));
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(At(100, 30), 0xFFFFFFu);

    s.m_Clear(White);
    s.m_DrawBezierShape(outline, Black, 2.0f, 1.0f, Green, 1.0f);
    EXPECT_EQ(At(100, 100), static_cast<uint32_t>(Green));
    EXPECT_EQ(At(20, 100), 0u);
    s.m_Clear(White);
    s.m_DrawBezierShape(outline, Black, 2.0f, 0.0f, Green, 0.0f);
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(At(20, 100), 0xFFFFFFu);
}

TEST_F(SurfaceTest, FlaggedEdgeOfAPolygonIsAnArcTangentToItsNeighbours)
{
    DrawingEditorGtk& s = Make();
    // The edge from (100, 0) to (0, 100) turns into the quarter circle about
    // (100, 100) that touches the edges along x and y.
    const std::vector<CRealPoint> points = {CRealPoint(0, 0), CRealPoint(100, 0), CRealPoint(0, 100)};
    s.m_FillPolygon(points, {false, true, false}, Black, 1.0f);
    EXPECT_EQ(At(15, 15), 0u);
    EXPECT_EQ(At(40, 40), 0xFFFFFFu);
    s.m_Clear(White);
    s.m_FillPolygon(points, {false, false, false}, Black, 1.0f);
    EXPECT_EQ(At(40, 40), 0u);
    s.m_Clear(White);
    s.m_DrawPolygon(points, {false, true, false}, Red, 2.0f);
    // A point of the arc: (100 - 100 cos 45, 100 - 100 sin 45).
    EXPECT_EQ(At(29, 29), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);
}

TEST_F(SurfaceTest, Gradients)
{
    DrawingEditorGtk& s = Make();
    s.m_FillRectGradient(CMRect(0, 0, 100, 100), Black, White, true);
    EXPECT_LT(RedOf(At(50, 1)), 10);
    EXPECT_GT(RedOf(At(50, 98)), 245);
    EXPECT_NEAR(RedOf(At(50, 50)), 128, 4);
    EXPECT_EQ(At(1, 50), At(98, 50));
    s.m_FillRectGradient(CMRect(100, 0, 200, 100), Black, White, false);
    EXPECT_LT(RedOf(At(101, 50)), 10);
    EXPECT_GT(RedOf(At(198, 50)), 245);

    const std::vector<CRealPoint> square
        = {CRealPoint(0, 100), CRealPoint(200, 100), CRealPoint(200, 200), CRealPoint(0, 200)};
    s.m_FillPolygonGradient(square, CRealPoint(0, 0), CRealPoint(100, 0), Red, 255, Blue, 0);
    EXPECT_GT(RedOf(At(1, 150)), 240);
    EXPECT_LT(BlueOf(At(1, 150)), 20);
    // Repeated beyond the end point.
    EXPECT_EQ(At(101, 150), At(1, 150));
    EXPECT_GT(GreenOf(At(99, 150)), 240);
    KeepArtefact(s, "gradients");
}

TEST_F(SurfaceTest, ShadowIsDrawnOnlyWhereTheSwitchesAllowIt)
{
    struct Case {
        int deviceKind;
        bool desktopShadows;
        bool antiAlias;
        bool shadow;
    };
    const Case cases[] = {
        {1, false, true, false},
        {1, true, true, true},
        {3, false, true, true},
        {3, false, false, false},
    };
    for (const Case& c : cases) {
        m_settings.deviceKind = c.deviceKind;
        m_settings.shadowsOnDesktop = c.desktopShadows;
        m_settings.antiAlias = c.antiAlias;
        DrawingEditorGtk& s = Make();
        s.m_FillRoundRectWithShadow(CRealRect(50, 50, 150, 150), 10.0f, Red, 1.0f, Tarvex::RoundAll);
        EXPECT_EQ(At(100, 100), static_cast<uint32_t>(Red));
        const bool darker = RedOf(At(153, 100)) < 250;
        EXPECT_EQ(darker, c.shadow) << c.deviceKind << c.desktopShadows << c.antiAlias;
    }
    KeepArtefact(*m_surface, "no-shadow");
}

TEST_F(SurfaceTest, RoundedCornersFollowTheRoundingCode)
{
    struct Case {
        int rounding;
        bool topLeft, topRight, bottomRight, bottomLeft;
    };
    const Case cases[] = {
        {Tarvex::RoundNone, false, false, false, false},
        {Tarvex::RoundAll, true, true, true, true},
        {Tarvex::RoundTop, true, true, false, false},
        {Tarvex::RoundBottom, false, false, true, true},
        {Tarvex::RoundLeft, true, false, false, true},
        {Tarvex::RoundRight, false, true, true, false},
        {9, false, false, false, false},
    };
    for (const Case& c : cases) {
        DrawingEditorGtk& s = Make();
        s.m_FillRoundRect(CRealRect(50, 50, 150, 150), 20.0f, Black, 1.0f, c.rounding);
        EXPECT_EQ(At(51, 51) == 0xFFFFFFu, c.topLeft) << c.rounding;
        EXPECT_EQ(At(148, 51) == 0xFFFFFFu, c.topRight) << c.rounding;
        EXPECT_EQ(At(148, 148) == 0xFFFFFFu, c.bottomRight) << c.rounding;
        EXPECT_EQ(At(51, 148) == 0xFFFFFFu, c.bottomLeft) << c.rounding;
    }
    DrawingEditorGtk& s = Make();
    s.m_DrawRoundRect(CRealRect(50, 50, 150, 150), 20.0f, Black, 0.0f, Tarvex::RoundAll);
    EXPECT_LT(RedOf(At(100, 50)), 200);
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
}

TEST_F(SurfaceTest, RectangleOutlineUsesTheDashKind)
{
    DrawingEditorGtk& s = Make();
    s.m_DrawRectangle(CRealRect(10, 10, 190, 190), Black, Tarvex::DashSolid, 2.0f, 1.0f);
    EXPECT_EQ(At(100, 10), 0u);
    EXPECT_EQ(At(190, 100), 0u);
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    s.m_DrawRect(CRealRect(30, 30, 170, 170), 0.1f, Red, 1.0f);
    // At least one pixel wide.
    EXPECT_LT(GreenOf(At(100, 30)), 200);
}

TEST_F(SurfaceTest, ZeroSizedSurfaceDrawsNothingAndDoesNotFail)
{
    DrawingEditorGtk s(NeutralMapping(), 0, 0);
    s.m_FillRect(CRealRect(0, 0, 10, 10), Black, 1.0f);
    s.m_DrawLine(CRealPoint(0, 0), CRealPoint(10, 10), Black, 1.0f, 0, 1.0f);
    s.m_FillRectangle(CRealRect(0, 0, 10, 10), Black, 1.0f);
    EXPECT_EQ(s.m_GetPixelColour(0, 0), 0u);
    EXPECT_EQ(s.m_GetClientRect(), CMRect(0, 0, 0, 0));
}

TEST_F(SurfaceTest, BackgroundFillsTheClientAreaWithAGreyLineOnTop)
{
    m_settings.clientRect = CMRect(0, 0, 200, 100);
    DrawingEditorGtk& s = Make(200, 150);
    s.m_PaintBackground();
    EXPECT_EQ(At(100, 50), 0xC8C8C8u);
    EXPECT_EQ(At(100, 120), 0xFFFFFFu);
    EXPECT_LT(RedOf(At(100, 0)), 0xC8);
    EXPECT_EQ(s.m_GetClientRect(), CMRect(0, 0, 200, 100));
}

TEST_F(SurfaceTest, ValuesThatAreNotNumbersDrawNothingAndSpoilNothing)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    DrawingEditorGtk& s = Make();
    TextStyle style;
    style.m_size = 12;
    s.m_SetRotatedTransform(CMPoint(10, 10), CRealPoint(nan, 0), 1.0);
    s.m_SetRotatedTransform(CMPoint(10, 10), CRealPoint(0, 0), inf);
    s.m_ResetTransform();
    s.m_FillEllipse(CRealRect(0, 0, inf, 10), Black, 1.0f);
    s.m_DrawArc(CRealRect(0, 0, 10, 10), std::numeric_limits<float>::quiet_NaN(), 1.0f, Black, 1.0f, 1.0f);
    s.m_DrawTextSkia(nullptr, CRealPoint(nan, 5), "A", style, 0.0, 1.0f, Black);
    s.m_DrawTextSkia(nullptr, CRealPoint(5, 5), "A", style, nan, 1.0f, Black);
    s.m_DrawRotatedText(nullptr, CRealPoint(5, 5), "A", style, inf);
    s.m_DrawTextAtPoint(CRealPoint(inf, 5), "A", style, 1);
    s.m_DrawTextInRect(CRealRect(0, 0, 1e300, 10), "A B", style, 0);
    style.m_size = nan;
    s.m_DrawTextAtPoint(CRealPoint(5, 5), "A", style, 0);
    s.m_FillTextBackground(CRealPoint(5, 5), "A", style, 0, Black);
    style.m_size = 1e300;
    s.m_CreateTextMeasurer()->m_MeasureText("A", "Arial", style.m_size, false, false, false);
    s.m_CreateTextMeasurer()->m_MeasureTextInWidth("A B", "Arial", 12, false, false, false, 1e30f);
    EXPECT_TRUE(s.m_IsHealthy());
    // The surface still draws.
    s.m_FillRectangle(CRealRect(100, 100, 110, 110), Red, 1.0f);
    s.m_FillEllipse(CRealRect(150, 150, 190, 190), Red, 1.0f);
    EXPECT_EQ(At(105, 105), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(170, 170), static_cast<uint32_t>(Red));
}

TEST_F(SurfaceTest, ZeroScaleMappingLeavesTheTransformUnscaled)
{
    CQVRMapping mapping = MakeMapping(10, 10, 0, 0, 0.0);
    DrawingEditorGtk& s = Make(200, 200, mapping);
    s.m_SetScaleTransform();
    s.m_FillRect(CRealRect(0, 0, 10, 10), Red, 1.0f);
    EXPECT_TRUE(s.m_IsHealthy());
    EXPECT_EQ(At(15, 15), static_cast<uint32_t>(Red));
}

TEST_F(SurfaceTest, SurfaceHandlesAndMeasurer)
{
    DrawingEditorGtk& s = Make(30, 20);
    EXPECT_EQ(s.m_GetDpiY(), 96);
    std::shared_ptr<void> handle = s.m_GetSkiaSurface();
    EXPECT_EQ(handle.get(), static_cast<void*>(s.m_GetImage()));
    auto measurer = s.m_CreateTextMeasurer();
    ASSERT_NE(measurer, nullptr);
    EXPECT_GT(measurer->m_MeasureText("Lounge", "Arial", 12, false, false, false).width, 0);
    CQVRMapping mapping = MakeMapping(1, 2, 3, 4, 0.25);
    s.m_SetMapping(mapping);
    EXPECT_EQ(s.m_mapping.m_deviceOrigin, CMPoint(1, 2));
    EXPECT_EQ(s.m_mapping.m_planCentre, CMPoint(3, 4));
    EXPECT_EQ(s.m_mapping.m_scale, 25000);
}

TEST_F(SurfaceTest, SoftShadowFadesAwayFromTheShape)
{
    m_settings.deviceKind = 3;
    DrawingEditorGtk& s = Make();
    s.m_FillRoundRectWithShadow(CRealRect(50, 50, 150, 150), 10.0f, Red, 1.0f, Tarvex::RoundAll);
    // Offset to the bottom right, at most black at alpha 0x55 over white,
    // fading with the distance and gone some 20 pixels out.
    const int near = RedOf(At(152, 100));
    const int middle = RedOf(At(158, 100));
    const int far = RedOf(At(166, 100));
    EXPECT_GE(near, 255 - 0x55 - 1);
    EXPECT_LT(near, middle);
    EXPECT_LT(middle, far);
    EXPECT_EQ(At(180, 100), 0xFFFFFFu);
    // The top left side, away from the offset, is lighter than the bottom right.
    EXPECT_GT(RedOf(At(100, 47)), RedOf(At(100, 153)));
    EXPECT_EQ(At(100, 100), static_cast<uint32_t>(Red));
    EXPECT_TRUE(s.m_IsHealthy());
    KeepArtefact(s, "soft-shadow");
}
