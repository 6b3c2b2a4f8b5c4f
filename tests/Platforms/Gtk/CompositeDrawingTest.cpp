// The operations the drawing interface builds once on its primitives: Bezier
// chains, display-list arcs, named images, the background and the shadow, and
// shortening a text to a width.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "GtkTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"

using namespace GtkTest;

namespace {

// Records what the composite operations hand to the primitives, and draws it.
class RecordingSurface : public DrawingEditorGtk {
public:
    RecordingSurface(int width = 200, int height = 200, CQVRMapping mapping = NeutralMapping())
        : DrawingEditorGtk(mapping, width, height)
    {
        m_Clear(White);
    }

    struct Arc {
        CRealRect rect;
        float start = 0;
        float sweep = 0;
        int colour = 0;
        float width = 0;
    };

    void m_DrawLine(const CRealPoint& from, const CRealPoint& to, int colour, float opacity, int dashKind,
                    float width) override
    {
        if (!(from == to))
            ++visibleLines;
        ++lines;
        DrawingEditorGtk::m_DrawLine(from, to, colour, opacity, dashKind, width);
    }
    void m_FillPolygonSkia(const std::vector<CRealPoint>& points, int colour, int unused, float opacity) override
    {
        ++fills;
        DrawingEditorGtk::m_FillPolygonSkia(points, colour, unused, opacity);
    }
    void m_DrawArc(const CRealRect& rect, float start, float sweep, int colour, float width, float opacity) override
    {
        arcs.push_back(Arc{rect, start, sweep, colour, width});
        DrawingEditorGtk::m_DrawArc(rect, start, sweep, colour, width, opacity);
    }
    void m_FillPie(const CRealRect& rect, float start, float sweep, int colour, float opacity) override
    {
        pies.push_back(Arc{rect, start, sweep, colour, 0});
        DrawingEditorGtk::m_FillPie(rect, start, sweep, colour, opacity);
    }
    void m_DrawArcShape(const CRealRect& rect, float start, float sweep, const CRealPoint& a, const CRealPoint& b,
                        int fillColour, float fillOpacity, int penColour, float penWidth, float penOpacity) override
    {
        shapes.push_back(Arc{rect, start, sweep, fillColour, penWidth});
        DrawingEditorGtk::m_DrawArcShape(rect, start, sweep, a, b, fillColour, fillOpacity, penColour, penWidth,
                                         penOpacity);
    }
    void m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity, int rounding) override
    {
        roundRects.push_back(std::make_pair(rect, opacity));
        DrawingEditorGtk::m_FillRoundRect(rect, radius, colour, opacity, rounding);
    }

    int lines = 0;
    int visibleLines = 0;
    int fills = 0;
    std::vector<Arc> arcs;
    std::vector<Arc> pies;
    std::vector<Arc> shapes;
    std::vector<std::pair<CRealRect, float>> roundRects;
};

// Draws Bezier chains the way the drawing interface does for any surface:
// each of the 16 pieces of a segment as a line of its own and the fan as one
// triangle fill per piece.
class PieceByPieceSurface : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    bool m_DrawBezierChain(const std::vector<CRealPoint>& points, const CRealPoint& fanCentre, int lineColour,
                           float lineWidth, bool fill, int fillColour, float fillOpacity) override
    {
        return Tarvex::Drawing::m_DrawBezierChain(points, fanCentre, lineColour, lineWidth, fill, fillColour,
                                                  fillOpacity);
    }
};

// A turned ellipse as four quarter curves about (cx, cy), as display lists
// hand it over.
std::vector<CRealPoint> TurnedEllipse(double cx, double cy, double rx, double ry, double angle)
{
    const double k = 0.5522847498307936;
    const double local[13][2]
        = {{rx, 0},        {rx, k * ry},   {k * rx, ry}, {0, ry},       {-k * rx, ry}, {-rx, k * ry}, {-rx, 0},
           {-rx, -k * ry}, {-k * rx, -ry}, {0, -ry},     {k * rx, -ry}, {rx, -k * ry}, {rx, 0}};
    std::vector<CRealPoint> points;
    for (const auto& p : local)
        points.emplace_back(cx + p[0] * std::cos(angle) - p[1] * std::sin(angle),
                            cy + p[0] * std::sin(angle) + p[1] * std::cos(angle));
    return points;
}

std::vector<CRealPoint> ChainOf(size_t count)
{
    std::vector<CRealPoint> points;
    for (size_t i = 0; i < count; ++i)
        points.emplace_back(10.0 + 15.0 * i, (i % 2 == 0) ? 50.0 : 150.0);
    return points;
}

} // namespace

// --- Bezier chains ------------------------------------------------------------------

TEST(BezierChain, DrawsSixteenPiecesPerSegmentAndRefusesOtherCounts)
{
    struct Case {
        size_t points;
        bool result;
        int visiblePieces;
    };
    const Case cases[] = {{0, true, 0},  {4, true, 16},  {7, true, 32}, {10, true, 48},
                          {5, false, 0}, {11, false, 0}, {2, false, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        PieceByPieceSurface pieces;
        EXPECT_EQ(pieces.m_DrawBezierChain(ChainOf(c.points), CRealPoint(100, 100), Black, 1.0f, false, 0, 1.0f),
                  c.result)
            << c.points;
        EXPECT_EQ(pieces.visibleLines, c.visiblePieces) << c.points;
        EXPECT_EQ(pieces.fills, 0);
        // The Cairo surface answers the same and draws the chain as one path.
        RecordingSurface s;
        EXPECT_EQ(s.m_DrawBezierChain(ChainOf(c.points), CRealPoint(100, 100), Black, 1.0f, false, 0, 1.0f), c.result)
            << c.points;
        EXPECT_EQ(s.lines, 0) << c.points;
        bool marked = false;
        for (int y = 0; y < 200 && !marked; ++y)
            for (int x = 0; x < 200 && !marked; ++x)
                marked = s.m_GetPixelColour(x, y) != 0xFFFFFFu;
        EXPECT_EQ(marked, c.visiblePieces > 0) << c.points;
    }
}

TEST(BezierChain, PiecesFollowTheCurveAndItsEnds)
{
    const Tarvex::BezierSegment segment
        = {CRealPoint(0, 0), CRealPoint(0, 160), CRealPoint(160, 160), CRealPoint(160, 0)};
    EXPECT_EQ(Tarvex::EvaluateBezier16(segment, 0), CRealPoint(0, 0));
    EXPECT_EQ(Tarvex::EvaluateBezier16(segment, 16), CRealPoint(160, 0));
    // t = 1/2: (80, 120).
    EXPECT_EQ(Tarvex::EvaluateBezier16(segment, 8), CRealPoint(80, 120));
}

TEST(BezierChain, FanFillOfATurnedEllipseFillsIt)
{
    // A circle of radius 60 about (100, 100) as four quarter curves.
    const std::vector<CRealPoint> circle = TurnedEllipse(100, 100, 60, 60, 0);
    RecordingSurface s;
    ASSERT_TRUE(s.m_DrawBezierChain(circle, CRealPoint(100, 100), Black, 2.0f, true, Blue, 1.0f));
    // One path for the fan and one for the outline, not a fill and a line
    // per piece.
    EXPECT_EQ(s.fills, 0);
    EXPECT_EQ(s.lines, 0);
    // Filled as one shape, the inside has no seams, not even at the fan's
    // centre where all the triangles meet.
    const std::vector<CRealPoint> inside = {CRealPoint(100, 100), CRealPoint(118, 93), CRealPoint(130, 70),
                                            CRealPoint(70, 130),  CRealPoint(103, 52), CRealPoint(100, 45)};
    for (const CRealPoint& p : inside)
        EXPECT_EQ(s.m_GetPixelColour(static_cast<int>(p.m_x), static_cast<int>(p.m_y)), static_cast<uint32_t>(Blue))
            << p.m_x << "," << p.m_y;
    EXPECT_EQ(s.m_GetPixelColour(50, 50), 0xFFFFFFu);
    EXPECT_LT(s.m_GetPixelColour(160, 100) & 0xFF, 0x20u);
    KeepArtefact(s, "bezier-fan");
}

TEST(BezierChain, OnePathDrawsWhatThePiecesDrewOneByOne)
{
    // Drawn piece by piece, the fan's triangles leave faint seams between
    // them, the anti-aliased edges of neighbouring pieces are blended twice
    // and each piece of the outline ends square, leaving notches where the
    // pen is wide and the curve tight. One path has none of that, so the
    // two drawings cannot be equal pixel for pixel. They are compared within
    // anti-aliasing: each pixel lies within the range of the other
    // drawing's 3 x 3 neighbourhood (8 levels of slack), but for a few
    // pixels of a one-pixel pen. A wide pen's old notches are deeper than a
    // pixel: there the outline's ink (the darkness of its pixels) is held
    // within 4 % of the old. The old seams all meet
    // at the fan's centre and leave a pale patch there, which the filled
    // shape no longer has: the new fill is checked there instead.
    struct Case {
        const char* name;
        double rx, ry, angle;
        float width;
        bool fill;
        int allowedOutside; // -1: the notches are compared by ink only
    };
    const Case cases[] = {{"outline", 70, 40, 0.5, 2.0f, false, 0},
                          {"filled", 70, 40, 0.5, 2.0f, true, 0},
                          {"thin circle", 60, 60, 0.0, 1.0f, true, 16},
                          {"wide pen", 80, 30, 2.0, 6.0f, false, -1},
                          {"wide pen filled", 80, 30, 2.0, 6.0f, true, -1}};
    // Whether pixel (x, y) of `a` lies within the range of `b` about it.
    auto within = [](const DrawingEditorGtk& a, const DrawingEditorGtk& b, int x, int y) {
        const uint32_t value = a.m_GetPixelColour(x, y);
        for (int shift : {0, 8, 16}) {
            int low = 255;
            int high = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int channel = static_cast<int>((b.m_GetPixelColour(x + dx, y + dy) >> shift) & 0xFF);
                    low = std::min(low, channel);
                    high = std::max(high, channel);
                }
            const int v = static_cast<int>((value >> shift) & 0xFF);
            if (v < low - 8 || v > high + 8)
                return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        const std::vector<CRealPoint> chain = TurnedEllipse(100, 100, c.rx, c.ry, c.angle);
        PieceByPieceSurface old;
        RecordingSurface now;
        ASSERT_TRUE(old.m_DrawBezierChain(chain, CRealPoint(100, 100), Black, c.width, c.fill, Blue, 1.0f));
        ASSERT_TRUE(now.m_DrawBezierChain(chain, CRealPoint(100, 100), Black, c.width, c.fill, Blue, 1.0f));
        int outside = 0;
        int64_t inkBefore = 0;
        int64_t inkAfter = 0;
        for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 199; ++x) {
                if (c.fill && std::hypot(x - 100, y - 100) < 12) {
                    EXPECT_EQ(now.m_GetPixelColour(x, y), static_cast<uint32_t>(Blue)) << c.name;
                    continue;
                }
                // Where the old seams let the background through, the new
                // fill is whole.
                if (c.fill && now.m_GetPixelColour(x, y) == static_cast<uint32_t>(Blue))
                    continue;
                const bool newNearOld = within(now, old, x, y);
                const bool oldNearNew = c.fill || within(old, now, x, y);
                if (!newNearOld || !oldNearNew)
                    ++outside;
                const auto ink = [](uint32_t colour) { return 255 - static_cast<int>(colour >> 16); };
                inkBefore += ink(old.m_GetPixelColour(x, y));
                inkAfter += ink(now.m_GetPixelColour(x, y));
            }
        if (c.allowedOutside >= 0) {
            EXPECT_LE(outside, c.allowedOutside) << c.name;
        }
        // Piece by piece, each fan triangle was filled over the inner half
        // of the wide pen's piece before it; the pen now lies on top of the
        // whole fill, so only unfilled outlines are compared by ink.
        if (!c.fill) {
            EXPECT_NEAR(static_cast<double>(inkAfter), static_cast<double>(inkBefore), 0.04 * inkBefore) << c.name;
        }
    }
}

// --- a fill and an outline of one shape ---------------------------------------------

// Fills and outlines a shape with the two separate calls, as the drawing
// interface does for any surface.
class TwoCallSurface : public DrawingEditorGtk {
public:
    using DrawingEditorGtk::DrawingEditorGtk;
    void m_FillAndDrawPolygonSkia(const std::vector<CRealPoint>& points, bool fill, int fillColour, float fillOpacity,
                                  int penColour, int dashKind, float penWidth, float penOpacity) override
    {
        Tarvex::Drawing::m_FillAndDrawPolygonSkia(points, fill, fillColour, fillOpacity, penColour, dashKind,
                                                  penWidth, penOpacity);
    }
    void m_FillAndDrawEllipse(const CRealRect& rect, bool fill, int fillColour, float fillOpacity, double penWidth,
                              int penColour, float penOpacity) override
    {
        Tarvex::Drawing::m_FillAndDrawEllipse(rect, fill, fillColour, fillOpacity, penWidth, penColour, penOpacity);
    }
};

TEST(FillAndOutline, OnePathDrawsExactlyWhatTheTwoCallsDrew)
{
    // Every pixel alike, on both engines, with half-transparent colours so
    // that a shape drawn twice or a fill left out shows.
    const std::vector<CRealPoint> star = {CRealPoint(100, 10),  CRealPoint(150, 190), CRealPoint(10, 70),
                                          CRealPoint(190, 70),  CRealPoint(50, 190)};
    const std::vector<CRealPoint> notch = {CRealPoint(20.5, 20.25), CRealPoint(180, 20),  CRealPoint(180, 180),
                                           CRealPoint(100.75, 90), CRealPoint(20, 180)};
    const std::vector<CRealPoint> segment = {CRealPoint(20, 30), CRealPoint(170, 160)};
    const std::vector<CRealPoint> single = {CRealPoint(50, 50)};
    struct Case {
        const char* name;
        const std::vector<CRealPoint>* points; // null: the ellipse in (15, 40)-(185, 160)
        bool fill;
        int dash;
        float width;
    };
    const Case cases[] = {
        {"star filled", &star, true, Tarvex::DashSolid, 3.0f},
        {"star outline", &star, false, Tarvex::DashSolid, 0.0f},
        {"notch dashed", &notch, true, 1, 2.5f},
        {"notch dotted", &notch, true, 2, 1.0f},
        {"segment", &segment, true, Tarvex::DashSolid, 4.0f},
        {"one point", &single, true, Tarvex::DashSolid, 4.0f},
        {"no points", nullptr, false, Tarvex::DashSolid, 0.0f},
        {"ellipse filled", nullptr, true, Tarvex::DashSolid, 5.0f},
        {"ellipse thin", nullptr, true, Tarvex::DashSolid, 0.25f},
    };
    const std::vector<CRealPoint> none;
    for (const bool unclipped : {false, true})
        for (const Case& c : cases) {
            DrawingEditorGtk::Settings settings;
            settings.skiaPolygons = unclipped;
            const CQVRMapping mapping = MakeMapping(3, 5, 0, 0, 0.97);
            DrawingEditorGtk now(nullptr, mapping, 200, 200, nullptr, nullptr, settings);
            TwoCallSurface before(nullptr, mapping, 200, 200, nullptr, nullptr, settings);
            for (DrawingEditorGtk* surface : {&now, static_cast<DrawingEditorGtk*>(&before)}) {
                surface->m_Clear(White);
                surface->m_SetScaleTransform();
                const bool ellipse = c.points == nullptr && c.width > 0;
                if (ellipse)
                    surface->m_FillAndDrawEllipse(CRealRect(15, 40, 185, 160), c.fill, Blue, 0.5f, c.width, Red,
                                                  0.75f);
                else
                    surface->m_FillAndDrawPolygonSkia(c.points ? *c.points : none, c.fill, Blue, 0.5f, Red, c.dash,
                                                      c.width, 0.75f);
                surface->m_ResetTransform();
                ASSERT_TRUE(surface->m_IsHealthy()) << c.name;
            }
            int differing = 0;
            int marked = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    differing += now.m_GetPixelColour(x, y) != before.m_GetPixelColour(x, y) ? 1 : 0;
                    marked += now.m_GetPixelColour(x, y) != static_cast<uint32_t>(White) ? 1 : 0;
                }
            EXPECT_EQ(differing, 0) << c.name << (unclipped ? " (unclipped)" : "");
            // The cases that draw something did draw: the unclipped engine
            // outlines nothing below 3 points.
            const bool drawsNothing = c.points == &single || (c.points == nullptr && !(c.width > 0))
                || (c.points == &segment && unclipped);
            EXPECT_EQ(marked > 0, !drawsNothing) << c.name << (unclipped ? " (unclipped)" : "");
        }
}

// --- display-list arcs ----------------------------------------------------------------

TEST(ArcRecord, DirectionChoosesTheHalfOfTheCircle)
{
    // Radius 250 plan units at a fifth: 50 pixels about (100, 100).
    const CQVRMapping mapping = MakeMapping(100, 100, 0, 0, 0.2);
    Tarvex::ArcRecordStyle style;
    style.fill = true;
    style.fillColour = Blue;
    style.penColour = Black;
    for (int direction : {0, 1}) {
        RecordingSurface s(200, 200, mapping);
        s.m_DrawArcRecord(style, CMPoint(0, 0), mapping, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0,
                          direction != 1, false);
        ASSERT_EQ(s.pies.size(), 1u);
        ASSERT_EQ(s.arcs.size(), 1u);
        EXPECT_NEAR(s.arcs[0].rect.m_left, 50, 1e-9);
        EXPECT_NEAR(s.arcs[0].rect.m_bottom, 150, 1e-9);
        EXPECT_NEAR(s.arcs[0].sweep, std::numbers::pi, 1e-6);
        // Direction 0 runs by increasing angle from (250, 0) to (-250, 0),
        // through the bottom of the screen.
        const bool lower = direction == 0;
        EXPECT_EQ(s.m_GetPixelColour(100, 130) == static_cast<uint32_t>(Blue), lower) << direction;
        EXPECT_EQ(s.m_GetPixelColour(100, 70) == static_cast<uint32_t>(Blue), !lower) << direction;
        KeepArtefact(s, "arc-record-direction-" + std::to_string(direction));
    }
}

TEST(ArcRecord, PenWidthFollowsTheScaleWithAFloorOfHalfAPixel)
{
    struct Case {
        double scale;
        int penWidth;
        bool inPlan;
        float expected;
    };
    const Case cases[] = {
        {0.5, 0, false, 2.5f}, // width 0 counts as 5
        {0.2, 1, false, 0.5f}, // 0.2 pixels is widened
        {0.5, 0, true, 5.0f},  // plan units
        {0.5, 12, true, 12.0f}, {1.0, 3, false, 3.0f},
    };
    for (const Case& c : cases) {
        const CQVRMapping mapping = MakeMapping(100, 100, 0, 0, c.scale);
        RecordingSurface s(200, 200, mapping);
        Tarvex::ArcRecordStyle style;
        style.penWidth = c.penWidth;
        s.m_DrawArcRecord(style, CMPoint(0, 0), mapping, CMPoint(100, 0), CMPoint(0, 100), CMPoint(0, 0), 0, 1,
                          c.inPlan);
        ASSERT_EQ(s.arcs.size(), 1u);
        EXPECT_FLOAT_EQ(s.arcs[0].width, c.expected) << c.scale << " " << c.penWidth;
        EXPECT_TRUE(s.pies.empty());
    }
}

TEST(ArcRecord, PointsMoveWithTheItemOriginAndStayInPlanUnitsInThePlanVariant)
{
    const CQVRMapping mapping = MakeMapping(10, 20, 1000, 1000, 0.5);
    Tarvex::ArcRecordStyle style;
    RecordingSurface screen(200, 200, mapping);
    screen.m_DrawArcRecord(style, CMPoint(1000, 1000), mapping, CMPoint(100, 0), CMPoint(-100, 0), CMPoint(0, 0), 0, 1,
                           false);
    ASSERT_EQ(screen.arcs.size(), 1u);
    EXPECT_NEAR(screen.arcs[0].rect.m_left, -40, 1e-9);
    EXPECT_NEAR(screen.arcs[0].rect.m_top, -30, 1e-9);
    EXPECT_NEAR(screen.arcs[0].rect.m_right, 60, 1e-9);

    RecordingSurface plan(200, 200, mapping);
    plan.m_DrawArcRecord(style, CMPoint(1000, 1000), mapping, CMPoint(100, 0), CMPoint(-100, 0), CMPoint(0, 0), 0, 1,
                         true);
    ASSERT_EQ(plan.arcs.size(), 1u);
    EXPECT_NEAR(plan.arcs[0].rect.m_left, 900, 1e-9);
    EXPECT_NEAR(plan.arcs[0].rect.m_bottom, 1100, 1e-9);
}

TEST(ArcRecord, ShapeIsFilledWhateverTheFillFlag)
{
    const CQVRMapping mapping = MakeMapping(100, 100, 0, 0, 0.2);
    Tarvex::ArcRecordStyle style;
    style.fill = false;
    style.fillColour = Green;
    style.penColour = Black;
    RecordingSurface s(200, 200, mapping);
    s.m_DrawArcRecord(style, CMPoint(0, 0), mapping, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 1, 1, false);
    ASSERT_EQ(s.shapes.size(), 1u);
    EXPECT_TRUE(s.arcs.empty());
    EXPECT_TRUE(s.pies.empty());
    EXPECT_EQ(s.shapes[0].colour, Green);
    EXPECT_EQ(s.m_GetPixelColour(100, 130), static_cast<uint32_t>(Green));
}

TEST(ArcRecord, DisplayListArcUsesTheListsResolvedColours)
{
    const CQVRMapping mapping = MakeMapping(100, 100, 0, 0, 0.2);
    CMetaDraw list(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
    list.m_penColour = 0x010101;  // the colour given for the item
    list.m_fillColour = 0x020000; // light grey
    list.m_fillFlag = 1;
    list.m_penWidth = 0;
    RecordingSurface s(200, 200, mapping);
    s.m_DrawMetaArc(list, CMPoint(0, 0), mapping, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0, 1, Red, 0, 0);
    ASSERT_EQ(s.arcs.size(), 1u);
    ASSERT_EQ(s.pies.size(), 1u);
    EXPECT_EQ(s.arcs[0].colour, Red);
    EXPECT_EQ(s.pies[0].colour, 0xC0C0C0);
    EXPECT_FLOAT_EQ(s.arcs[0].width, 1.0f);

    // A selected list draws in red; in plan units the width is 5.
    list.m_selected = 1;
    list.m_penColour = 0;
    RecordingSurface plan(200, 200, mapping);
    plan.m_SetScaleTransform();
    plan.m_DrawMetaArcInPlan(list, CMPoint(0, 0), mapping, CMPoint(250, 0), CMPoint(-250, 0), CMPoint(0, 0), 0, 1,
                             Green, 0, 0);
    ASSERT_EQ(plan.arcs.size(), 1u);
    EXPECT_EQ(plan.arcs[0].colour, 0x0000FF);
    EXPECT_FLOAT_EQ(plan.arcs[0].width, 5.0f);
    // One pixel wide across rows 149 and 150.
    const uint32_t stroke = plan.m_GetPixelColour(100, 150);
    EXPECT_EQ(stroke & 0xFF, 0xFFu);
    EXPECT_LT((stroke >> 8) & 0xFF, 0xA0u);
}

// --- shadow fallback ----------------------------------------------------------------

TEST(ShadowFallback, EightDarkeningCopiesThenTheShape)
{
    class Desktop : public RecordingSurface {
    public:
        void m_FillRoundRectWithShadow(const CRealRect& r, float radius, int colour, float opacity,
                                       int rounding) override
        {
            Drawing::m_FillRoundRectWithShadow(r, radius, colour, opacity, rounding);
        }
    };
    Desktop s;
    s.m_FillRoundRectWithShadow(CRealRect(50, 50, 150, 150), 8.0f, Red, 1.0f, Tarvex::RoundAll);
    ASSERT_EQ(s.roundRects.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(s.roundRects[i].first.m_left, 50 + 8 - i) << i;
        EXPECT_DOUBLE_EQ(s.roundRects[i].first.m_bottom, 150 + 8 - i) << i;
        EXPECT_NEAR(s.roundRects[i].second, 0.1 + 0.075 * i, 1e-6) << i;
    }
    EXPECT_EQ(s.roundRects[8].first, CRealRect(50, 50, 150, 150));
    EXPECT_EQ(s.m_GetPixelColour(100, 100), static_cast<uint32_t>(Red));
    // Beside the right edge four copies overlap.
    EXPECT_LT(s.m_GetPixelColour(154, 100) & 0xFF, 0x70u);
    EXPECT_GT(s.m_GetPixelColour(159, 100) & 0xFF, 0xF0u);
    KeepArtefact(s, "shadow-fallback");
}

// --- fitting texts ------------------------------------------------------------------------

TEST(FitTextToWidth, ShortensWithTheEllipsisOnlyWhenNeeded)
{
    FixedWidthMeasurer measurer(10, 20);
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},        // three characters are never shortened
        {"abcdef", 60, "abcdef"}, // fits
        {"abcdef", 59, "abc.."},  // longest prefix with the ellipsis
        {"abcd", 39, "a.."},      {"abcde", 40, "ab.."},
        {"abcdef", 25, "abcdef"}, // not even one character fits: unchanged
        {"abcdef", 30, "a.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measurer.m_FitTextToWidth(c.text, "Arial", 14, false, "..", c.width), c.expected)
            << c.text << " " << c.width;
}

TEST(FitTextToWidth, NeverCutsACharacterInHalf)
{
    FixedWidthMeasurer measurer(10, 20);
    // "Küchen" is 7 bytes; the cut inside "ü" is skipped.
    const std::string kitchen = "K\xC3\xBC"
                                "chen";
    EXPECT_EQ(measurer.m_FitTextToWidth(kitchen, "Arial", 14, false, "...", 65), "K\xC3\xBC...");
    EXPECT_EQ(measurer.m_FitTextToWidth(kitchen, "Arial", 14, false, "...", 55), "K...");
}
