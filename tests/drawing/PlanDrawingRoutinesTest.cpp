/*
 * Runs the plan drawing helpers against a RecordingDrawing, which keeps the calls as text, and
 * compares that text and the last polygon with worked-out values. A CQVRMapping sets how many plan
 * units a pixel covers, and so the size of arrow heads, line widths and labels. The rectangle
 * check and the transform guards need no mapping.
 */
#include <gtest/gtest.h>

#include "drawing/CQVRMapping.h"
#include "drawing/PlanDrawingRoutines.h"
#include "drawing/ScopedDrawingTransform.h"
#include "tests/support/FixedWidthMeasurer.h"
#include "tests/support/RecordingDrawing.h"

using namespace Tarvex;
using tarvex_test::FixedWidthMeasurer;
using tarvex_test::RecordingDrawing;

namespace {

// Edges are inclusive: a left edge of 640 still meets the client's right edge, 641 does not. The
// last case encloses the client, so testing only for corners inside it would fail.
TEST(IsRectVisible, TouchingTheClientRectangleCounts)
{
    const CMRect client(0, 0, 640, 480);
    struct Case {
        CMRect rect;
        bool visible;
    };
    const Case cases[] = {
        {CMRect(10, 10, 20, 20), true},         {CMRect(640, 0, 700, 10), true},    {CMRect(641, 0, 700, 10), false},
        {CMRect(-50, -50, 0, 0), true},         {CMRect(-50, -50, -1, 100), false}, {CMRect(0, 481, 10, 500), false},
        {CMRect(-100, -100, 1000, 1000), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRectVisible(client, c.rect), c.visible)
            << c.rect.m_left << "," << c.rect.m_top << "," << c.rect.m_right << "," << c.rect.m_bottom;
}

// Counts what the guards do to the surface's transform.
struct TransformCountingDrawing : RecordingDrawing {
    int applied = 0;
    int reset = 0;
    // Neither override calls the base class, so a change in m_transformApplied cannot come from
    // here.
    void m_SetScaleTransform() override { ++applied; }
    void m_ResetTransform() override { ++reset; }
};

TEST(ScopedDrawingTransform, NestedGuardsApplyTheTransformOnce)
{
    TransformCountingDrawing surface;
    {
        ScopedDrawingTransform outer(surface);
        EXPECT_EQ(surface.m_transformApplied, 1);
        {
            ScopedDrawingTransform inner(surface);
        }
        // The end of the inner guard must not reset the transform, because the outer guard still
        // relies on it.
        EXPECT_EQ(surface.m_transformApplied, 1);
        EXPECT_EQ(surface.reset, 0);
    }
    EXPECT_EQ(surface.applied, 1);
    EXPECT_EQ(surface.reset, 1);
    EXPECT_EQ(surface.m_transformApplied, 0);
}

TEST(PlanDrawingRoutines, EndPerpendicularsAreDashedGuides20000Long)
{
    RecordingDrawing surface;
    CQVRMapping mapping;
    // Each guide is centred on its end point: 10000 to either side makes the 20000.
    DrawEndPerpendiculars(surface, mapping, 255, CMLine(0, 0, 1000, 0));
    EXPECT_EQ(surface.calls,
              (std::vector<std::string>{"line (0,10000)-(0,-10000) colour 255 dash 1 width 1",
                                        "line (1000,10000)-(1000,-10000) colour 255 dash 1 width 1"}));
}

TEST(PlanDrawingRoutines, DimensionArrowHeadsAreEightPixelsDeep)
{
    RecordingDrawing surface;
    CQVRMapping mapping;
    mapping.m_scale = 50000; // 8 pixels are 16 plan units
    DrawDimensionArrow(surface, mapping, CMLine(0, 0, 0, 1000), 128);
    ASSERT_EQ(surface.calls.size(), 5u);
    // These coordinates are pixels: 1000 plan units at 2 units a pixel give 500.
    EXPECT_EQ(surface.calls[0], "line (0,0)-(0,500) colour 128 dash 0 width 2");
    EXPECT_EQ(surface.calls[3], "fillPolygon 3 colour 128");
    EXPECT_EQ(surface.calls[4], "drawPolygon 3 colour 128 dash 0 width 2");
    // The heads turn with the segment: the end head points back along it.
    ASSERT_EQ(surface.lastPolygon.size(), 3u);
    EXPECT_EQ(surface.lastPolygon[0], CRealPoint(0, 500));
    EXPECT_EQ(surface.lastPolygon[1], CRealPoint(-8, 492));
    EXPECT_EQ(surface.lastPolygon[2], CRealPoint(8, 492));
}

TEST(PlanDrawingRoutines, PlanArrowIsGreyAndTwoPixelsWide)
{
    RecordingDrawing surface;
    CQVRMapping mapping;
    mapping.m_scale = 10000; // a pixel is 10 plan units
    // The last two numbers are an extent, not an end point, so the tip lies at 100 + 1000 = 1100.
    // This arrow is recorded in plan units: 2 pixels give the width 20, and a head of 8 pixels
    // reaches back 80 units, to 1020.
    DrawPlanArrow(surface, mapping, CRealLine(100, 100, 1000, 0));
    ASSERT_EQ(surface.calls.size(), 5u);
    EXPECT_EQ(surface.calls[0], "line (100,100)-(1100,100) colour 8421504 dash 0 width 20");
    ASSERT_EQ(surface.lastPolygon.size(), 3u);
    EXPECT_EQ(surface.lastPolygon[0], CRealPoint(1100, 100));
    EXPECT_EQ(surface.lastPolygon[1], CRealPoint(1020, 180));
    EXPECT_EQ(surface.lastPolygon[2], CRealPoint(1020, 20));
}

TEST(PlanDrawingRoutines, LengthLabelShowsTheLengthAtTheMiddle)
{
    FixedWidthMeasurer measurer(2, 10);
    CQVRMapping mapping;
    mapping.m_scale = 100000;
    // An extent of 3000 by 4000 has length 5000, which is 5.00m or about 16 feet 4.9 inches,
    // rounded to 16'5".
    for (const auto& [kind, text] : {std::pair{1, "5.00m"}, std::pair{5, "16'5\""}}) {
        RecordingDrawing surface;
        surface.m_mapping = mapping;
        DrawLengthLabel(measurer, 14, surface, kind, CRealLine(0, 0, 3000, 4000), GetLabelColours(4));
        ASSERT_EQ(surface.calls.size(), 3u);
        // 12 pixels are 12 plan units here: the label is 48 wide, 20 high.
        EXPECT_EQ(surface.calls[0], "fillRectangle colour 16777215 (1476,1990)(1524,2010) opacity 1");
        EXPECT_EQ(surface.calls[2].rfind(std::string("text ") + text + " at (1500,2000) size 12 ", 0), 0u)
            << surface.calls[2];
    }

    // At scale 0 a pixel has no plan size, so the label must draw nothing at all.
    RecordingDrawing flat;
    flat.m_mapping.m_scale = 0;
    DrawLengthLabel(measurer, 14, flat, 1, CRealLine(0, 0, 3000, 4000), GetLabelColours(4));
    EXPECT_TRUE(flat.calls.empty());
}

} // namespace
