/*
 * Paints walls from their stored outline polygons, together with the length label and angle texts
 * that go with them. DrawEditorRoomWall builds on DrawEditorWall, which turns the outline into
 * screen points, passes them to the fill and stroke helper and then covers the seam to a previous
 * wall in line with it. The band and label routines map plan points to pixels before drawing,
 * while DrawWallAngleTexts hands over plan coordinates and sizes its font to match. Nothing is
 * kept between calls, and later strokes cover earlier ones, so the order of the draw calls
 * matters.
 */
#include "render/WallPainting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Angles.h"
#include "core/CMRect.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "drawing/TextLabel.h"
#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "render/DrawDataInEditor.h"

namespace Tarvex::editor {

namespace {

constexpr int kWallRedColour = 0x0000C0;
constexpr int kLeaderGrey = 0x808080;

std::vector<CRealPoint> WallOutlineOnScreen(const CNormalWall& wall, const CQVRMapping& mapping)
{
    return mapping.m_PlanPolygonToScreen(wall.m_outline);
}

void FillAndStrokeWallBand(Drawing& drawing, const std::vector<CRealPoint>& points, int outlineColour, float width,
                           bool fill, int fillColour)
{
    // The fill goes first so that the outline stays visible on top of it.
    if (fill)
        drawing.m_FillPolygonSkia(points, fillColour, 0, 1.0f);
    drawing.m_DrawPolygonSkia(points, outlineColour, DashSolid, width, 1.0f);
}

// Keeps the vector's direction and gives it the asked length. The argument is a copy, so the
// caller can scale the same vector again.
CMPoint ScaledWallVector(CMPoint vector, int32_t length)
{
    vector = WithOverflowSubstitute(vector);
    SetVectorLength(vector, length);
    return vector;
}

// Rounds to a tenth before formatting, so 12.34 is written as 12.3, and appends the degree sign as
// its two UTF-8 bytes.
std::string WallAngleText(double degrees)
{
    return FormatDecimalPlaces(std::round(degrees * 10.0) / 10.0, 1) + "\xC2\xB0";
}

} // namespace

bool IsWallSpanned(const WallSpanMap& spans, const CWall& wall)
{
    auto found = spans.find(wall.m_id);
    // An entry stored as (0, 0) counts as no span, just like a missing one, while (0, 250) is a
    // span.
    return found != spans.end() && (found->second.first != 0 || found->second.second != 0);
}

void DrawWallOutline(const CNormalWall& wall, Drawing& drawing, int outlineColour, float width, bool fill,
                     int fillColour)
{
    const std::vector<CRealPoint> points = WallOutlineOnScreen(wall, drawing.m_mapping);
    if (points.empty())
        return;
    FillAndStrokeWallBand(drawing, points, outlineColour, width, fill, fillColour);
}

void DrawEditorWall(const CNormalWall& wall, Drawing& drawing, int outlineColour, float width, bool fill,
                    int fillColour)
{
    if (wall.m_IsCurved() && wall.m_curve->m_HasSampler() && !wall.m_outline.m_IsEmpty())
        FillAndStrokeWallBand(drawing, WallOutlineOnScreen(wall, drawing.m_mapping), outlineColour, width, fill,
                              fillColour);
    else
        DrawWallOutline(wall, drawing, outlineColour, width, fill, fillColour);

    // A wall whose previous wall is gone has no seam to hide.
    auto previous = wall.m_previous.lock();
    if (!previous || wall.m_sections.empty() || !wall.m_sections.front())
        return;
    if (!IsSameDirection(wall.m_vector, previous->m_vector))
        return;
    const CWallSection& section = *wall.m_sections.front();
    // This has to follow the band, whose own outline would otherwise be painted over the white
    // line.
    drawing.m_DrawLine(drawing.m_mapping.m_PlanToScreenReal(section.m_farStartPoint),
                       drawing.m_mapping.m_PlanToScreenReal(section.m_startPoint), 0xFFFFFF, 1.0f, DashSolid, 2.0f);
}

void DrawEditorRoomWall(const CNormalWall& wall, Drawing& drawing, int outlineColour, bool fill, int fillColour)
{
    DrawEditorWall(wall, drawing, outlineColour, 1.0f, fill, fillColour);
    // Widened to 64 bits because the absolute value of the smallest 32-bit integer does not fit in
    // 32 bits.
    const int64_t dx = wall.m_vector.m_x;
    const int64_t dy = wall.m_vector.m_y;
    // A vector of (2000, 7) is repainted, while (2000, 0) and (2000, 11) are not. The repaint is
    // filled even when the caller asked for no fill.
    if ((dx != 0 && std::llabs(dx) <= 10) || (dy != 0 && std::llabs(dy) <= 10))
        DrawEditorWall(wall, drawing, kWallRedColour, 1.0f, true, kWallRedColour);
}

void DrawWallRunLabel(const WallRunLabel& label, Drawing& drawing, const CQVRMapping& mapping, double defaultFontSize)
{
    // Clamped first, since casting a double outside the int range is undefined. The cast then
    // drops the fraction, so 12.9 gives 12.
    auto t = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); };
    const CMRect screen
        = mapping.m_PlanToScreenRect(CMRect(t(label.rect[0]), t(label.rect[1]), t(label.rect[2]), t(label.rect[3])));

    int style = 5;
    // The first edge alone decides the style. If it or its wall has expired, the label keeps style
    // 5 and is still drawn.
    auto edge = label.edges.empty() ? nullptr : label.edges.front().lock();
    auto wall = edge ? std::dynamic_pointer_cast<CNormalWall>(edge->m_wall.lock()) : nullptr;
    if (wall && wall->m_movedTooFar != 0 && wall->m_wallSizeType != 2)
        style = 6;

    // A leader of 0.1 or less is left out together with the dot at its origin.
    if (label.leader.m_Length() > 0.1) {
        auto r = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0)); };
        const CRealPoint& start = label.leader.m_origin;
        const CRealPoint end = label.leader.m_GetEnd();
        const CRealPoint from = mapping.m_PlanToScreenReal(CMPoint(r(start.m_x), r(start.m_y)));
        const CRealPoint to = mapping.m_PlanToScreenReal(CMPoint(r(end.m_x), r(end.m_y)));
        drawing.m_DrawLine(from, to, kLeaderGrey, 1.0f, DashSolid, 1.0f);
        drawing.m_FillEllipse(CRealRect(from.m_x - 2.0, from.m_y - 2.0, from.m_x + 2.0, from.m_y + 2.0), kLeaderGrey,
                              1.0f);
    }

    const int kind = drawing.m_units == 0 ? kMeasurementFeetInches : kMeasurementMetres;
    const std::string text = FormatMeasurement(label.length, kind, false);
    auto measurer = drawing.m_CreateTextMeasurer();
    if (!measurer)
        return;
    const TextLabel textLabel = MakeTextLabel(*measurer, defaultFontSize, text, screen, false, 0.0);
    DrawTextLabel(drawing, defaultFontSize, false, textLabel, GetLabelColours(style));
}

void DrawWallAngleTexts(const CWall& wall, Drawing& drawing)
{
    const CQVRMapping& mapping = drawing.m_mapping;
    if (mapping.m_scale <= 0)
        return;
    const CMPoint vector = wall.m_vector;
    const int64_t dx = vector.m_x;
    const int64_t dy = vector.m_y;
    // The longer component picks the axis and its sign the direction; equal components count as
    // horizontal.
    double axis = 0.0;
    if (std::llabs(dx) < std::llabs(dy))
        axis = dy < 1 ? 3.0 * kPi / 2.0 : kPi / 2.0;
    else
        axis = dx < 1 ? kPi : 0.0;
    double off = NormaliseAnglePositive(GetVectorAngle(vector) - axis);
    // Takes the shorter way round: a wall heading at 350 degrees is measured from axis 0, and 350
    // folds to 10, so the texts show 10 and 80.
    if (off > kPi)
        off = NormaliseAnglePositive(-off);
    const double degrees = NormaliseAnglePositive(off) * 360.0 / kTwoPi;
    const std::string firstText = WallAngleText(degrees);
    const std::string secondText = WallAngleText(90.0 - degrees);

    // Ten pixels expressed in plan units, so the text keeps its height on screen at any zoom once
    // the caller's transform applies.
    const double size = mapping.m_PixelsToPlanReal(10.0);
    auto measurer = drawing.m_CreateTextMeasurer();
    if (!measurer)
        return;
    const auto firstSize = measurer->m_MeasureText(firstText, "Arial", size, false, false, false);
    const auto secondSize = measurer->m_MeasureText(secondText, "Arial", size, false, false, false);

    const int32_t along = mapping.m_PixelsToPlan(30);
    const CMPoint across(WithOverflowSubstitute(vector).m_y, -WithOverflowSubstitute(vector).m_x);
    // Half the text width moves each centre off its own side of the wall, in opposite directions.
    // For a vector of (300, 0), across is (0, -300); with a width of 40 the first centre lies 20
    // below the start in y terms, at +20, and the second at -20 from the offset corner.
    const CMPoint firstCentre
        = wall.m_start + ScaledWallVector(vector, along) - ScaledWallVector(across, firstSize.width / 2);
    const CMPoint secondCentre
        = wall.m_offsetStartCorner + ScaledWallVector(vector, along) + ScaledWallVector(across, secondSize.width / 2);

    TextStyle style;
    style.m_fontId = 1;
    style.m_size = size;
    style.m_weight = 0;
    style.m_colour = 0x404040;
    auto draw = [&](const CMPoint& centre, const CQVRDrawTextMeasurer::Size& measured, const std::string& text) {
        const double left = centre.m_x - measured.width / 2.0;
        const double top = centre.m_y - measured.height / 2.0;
        drawing.m_DrawTextInRect(CRealRect(left, top, left + measured.width, top + measured.height), text, style, 1);
    };
    draw(firstCentre, firstSize, firstText);
    draw(secondCentre, secondSize, secondText);
}

} // namespace Tarvex::editor
