/*
 * Draws plan annotations in one of two coordinate systems. The end guides and the dimension arrow
 * compute in integer plan units, then map each point to pixels before it reaches the surface, so
 * they need a surface without a plan transform. The plan arrow and the length label hand over plan
 * units directly and need that transform active. Sizes meant in pixels are therefore converted to
 * plan units first in both kinds of arrow, and their heads share one fill-and-outline step.
 */
#include "drawing/PlanDrawingRoutines.h"

#include <cmath>
#include <vector>

#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"

namespace Tarvex {

namespace {

// (v.y, -v.x); the point subtraction turns a negated smallest int into the
// overflow substitute.
CMPoint TurnedClockwise(const CMPoint& v) { return CMPoint(v.m_y, 0) - CMPoint(0, v.m_x); }

void DrawHead(Drawing& drawing, const std::vector<CRealPoint>& head, int colour, float width)
{
    drawing.m_FillPolygonSkia(head, colour, 1, 1.0f);
    drawing.m_DrawPolygonSkia(head, colour, DashSolid, width, 1.0f);
}

} // namespace

bool IsRectVisible(const CMRect& client, const CMRect& rect)
{
    // Both rectangles must have left <= right and top <= bottom. With a client spanning 0 to 100
    // across, a rectangle starting at 100 passes and one starting at 101 fails.
    return client.m_right >= rect.m_left && client.m_left <= rect.m_right && client.m_bottom >= rect.m_top
        && client.m_top <= rect.m_bottom;
}

void DrawEndPerpendiculars(Drawing& drawing, const CQVRMapping& mapping, int colour, const CMLine& segment)
{
    // Half of one guide: a direction of (3000, 4000) turns into (4000, -3000) and is stretched to
    // (8000, -6000), which is then laid off to both sides of each end.
    CMPoint p = TurnedClockwise(segment.m_direction);
    SetVectorLength(p, 10000);
    for (const CMPoint& end : {segment.m_origin, segment.m_GetEnd()})
        drawing.m_DrawLine(mapping.m_PlanToScreenReal(end - p), mapping.m_PlanToScreenReal(end + p), colour, 1.0f,
                           DashDashes, 1.0f);
}

void DrawDimensionArrow(Drawing& drawing, const CQVRMapping& mapping, const CMLine& segment, int colour)
{
    const CMPoint start = segment.m_origin;
    const CMPoint end = segment.m_GetEnd();
    // Taken in plan units because the corners are turned and added in the plan; mapping them to
    // the screen afterwards brings the head back to about 8 pixels at any scale.
    const int32_t g = mapping.m_PixelsToPlan(8);
    CMPoint first(g, -g);
    CMPoint second(g, g);
    const double angle = GetVectorAngle(segment.m_direction);
    if (std::fabs(angle) >= 1.1920928955078125e-7) {
        RotateVector(first, angle);
        RotateVector(second, angle);
    }
    drawing.m_DrawLine(mapping.m_PlanToScreenReal(start), mapping.m_PlanToScreenReal(end), colour, 1.0f, DashSolid,
                       2.0f);
    const auto toScreen = [&](const CMPoint& a, const CMPoint& b, const CMPoint& c) {
        return std::vector<CRealPoint>{mapping.m_PlanToScreenReal(a), mapping.m_PlanToScreenReal(b),
                                       mapping.m_PlanToScreenReal(c)};
    };
    // The offsets are added at the start and subtracted at the end, so both tips point outwards.
    // For a segment from (0, 0) to (1000, 0) with g = 100, the base corners lie at x = 100 and x =
    // 900.
    DrawHead(drawing, toScreen(start, start + first, start + second), colour, 2.0f);
    DrawHead(drawing, toScreen(end, end - first, end - second), colour, 2.0f);
}

void DrawPlanArrow(Drawing& drawing, const CQVRMapping& mapping, const CRealLine& segment)
{
    constexpr int kGrey = 0x808080;
    // Line and heads use the same narrowed end points, so they meet exactly; the angle below comes
    // from the unnarrowed direction.
    const auto single = [](double value) { return static_cast<double>(static_cast<float>(value)); };
    const CRealPoint start(single(segment.m_origin.m_x), single(segment.m_origin.m_y));
    const CRealPoint end(single(segment.m_origin.m_x + segment.m_direction.m_x),
                         single(segment.m_origin.m_y + segment.m_direction.m_y));
    const float width = static_cast<float>(mapping.m_PixelsToPlanReal(2.0));
    drawing.m_DrawLine(start, end, kGrey, 1.0f, DashSolid, width);

    const double m = mapping.m_PixelsToPlanReal(8.0);
    CRealPoint first(m, -m);
    CRealPoint second(m, m);
    // A zero vector gives angle 0, so its heads are drawn unturned.
    const double angle = std::atan2(segment.m_direction.m_y, segment.m_direction.m_x);
    RotateRealVector(first, angle);
    RotateRealVector(second, angle);
    DrawHead(drawing, {start, start + first, start + second}, kGrey, width);
    DrawHead(drawing, {end, end - first, end - second}, kGrey, width);
}

void DrawLengthLabel(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Drawing& drawing, int unitKind,
                     const CRealLine& vector, const LabelColours& colours)
{
    // Without a scale the label would be infinitely large.
    if (drawing.m_mapping.m_scale <= 0)
        return;
    // Twelve pixels in plan units: at a scale of 2000, h is 600, and 600 * 2000 / 100000 = 12. The
    // box around the middle is 4h by 5h/3, or 48 by 20 pixels.
    const double h = 1200000.0 / static_cast<double>(drawing.m_mapping.m_scale);
    const CRealPoint middle = vector.m_origin + vector.m_direction * 0.5;
    const CMRect rect(
        CMPoint::m_TruncateToCoordinate(middle.m_x - 2 * h), CMPoint::m_TruncateToCoordinate(middle.m_y - 5 * h / 6),
        CMPoint::m_TruncateToCoordinate(middle.m_x + 2 * h), CMPoint::m_TruncateToCoordinate(middle.m_y + 5 * h / 6));
    const int32_t length = CMPoint::m_RoundToCoordinate(vector.m_direction.m_Length());
    const std::string text = FormatMeasurement(length, unitKind, false);
    const TextLabel label
        = MakeTextLabel(measurer, defaultFontSize, text, rect, false, static_cast<double>(static_cast<float>(h)));
    DrawTextLabel(drawing, defaultFontSize, false, label, colours);
}

} // namespace Tarvex
