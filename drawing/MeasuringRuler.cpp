/*
 * Draws graduated lines with length labels, one laid along a plan line and one placed directly in
 * screen coordinates. The ruler works out its ticks in plan units and maps each end to the screen,
 * while the scale steps in device units and derives a value for each tick. Both compute every tick
 * from its index rather than from the tick before, so rounding does not build up. Labels are
 * measured first, so that they can be placed clear of their ticks.
 */
#include "drawing/MeasuringRuler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "core/RealGeometry.h"
#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"

namespace Tarvex {

namespace {

// Colours carry red in the lowest byte and blue in the highest of the three, which is why 0x0000AA
// is a dark red.
constexpr int kRulerGrey = 0x666666;
constexpr int kEmphasisRed = 0x0000AA;
constexpr int kPointLineColour = 0x666600;
constexpr int kScaleGreen = 0x00C000;
constexpr int kLabelGrey = 0x808080;
constexpr double kMillimetresPerInch = 25.4;

int MeasurementKind(const Drawing& drawing)
{
    return drawing.m_units == 0 ? kMeasurementFeetInches : kMeasurementMetres;
}

TextStyle LabelStyle()
{
    TextStyle style;
    style.m_fontId = 0;
    // Has to stay equal to the size used in Measure, or the label offsets would be worked out for
    // a text of another size.
    style.m_size = 10;
    style.m_colour = kLabelGrey;
    return style;
}

CQVRDrawTextMeasurer::Size Measure(Drawing& drawing, const std::string& text, const char* font)
{
    auto measurer = drawing.m_CreateTextMeasurer();
    // Without a measurer the size is zero: labels are still drawn, but are not shifted by their
    // width or height.
    if (!measurer)
        return {};
    return measurer->m_MeasureText(text, font, 10.0, false, false, false);
}

// (v.y, -v.x) scaled to the length; the subtraction's overflow rule
// replaces a negated smallest int.
CMPoint TickVector(const CMLine& line, int32_t length)
{
    // A line running along (3000, 0) gives (0, -3000) before scaling, so its ticks point towards
    // negative y.
    CMPoint n = CMPoint(line.m_direction.m_y, 0) - CMPoint(0, line.m_direction.m_x);
    SetVectorLength(n, length);
    return n;
}

// A double value as an int, saturating at the int range (values are only
// shown, never used for geometry).
int ToInt(double value)
{
    // The comparisons are negated so that a value that is not a number also ends here, instead of
    // reaching the cast, which would be undefined for it.
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int>(value);
}

} // namespace

void DrawMeasuringRuler(Drawing& drawing, const CQVRMapping& mapping, const CMLine& line, const std::string& text,
                        const std::optional<CMPoint>& point)
{
    drawing.m_DrawLine(mapping.m_PlanToScreenReal(line.m_origin), mapping.m_PlanToScreenReal(line.m_GetEnd()),
                       kRulerGrey, 1.0f, DashSolid, 1.0f);
    // Squares are taken in double because they would overflow int. A diagonal line can be about
    // 3.04e9 long, which is more than an int32 holds.
    const double length = std::sqrt(double(line.m_direction.m_x) * line.m_direction.m_x
                                    + double(line.m_direction.m_y) * line.m_direction.m_y);
    // Distances along the ruler are plan coordinates: no further than int32.
    const int64_t rulerLength = std::min<int64_t>(static_cast<int64_t>(length), INT32_MAX);
    const bool metric = drawing.m_units != 0;
    const int kind = MeasurementKind(drawing);
    bool emphasised = false;

    // One kind of tick: distances from the function for k = 1, 2, ... while
    // they lie on the ruler; labels drawn for the major ticks only.
    const auto drawTicks = [&](auto distanceOf, int32_t pixels, bool withLabel) {
        // The tick length is given in pixels and converted through the mapping, so that it follows
        // the view's scale and not the plan's.
        const CMPoint n = TickVector(line, mapping.m_PixelsToPlan(pixels));
        // The loop ends only because distanceOf grows with k. The distance stays 64 bits wide
        // until it has been compared with rulerLength, which makes the casts to int32 below
        // lossless.
        for (int64_t k = 1;; ++k) {
            const int64_t d = distanceOf(k);
            if (d > rulerLength)
                break;
            const CMPoint p = line.m_PointAtDistance(static_cast<int32_t>(d));
            // Formatted for unlabelled ticks too, since any tick can be the one whose label equals
            // the text.
            const std::string label = FormatMeasurement(static_cast<int32_t>(d), kind, false);
            const bool match = label == text;
            // Stays set through all three passes once a tick has matched; the line to the point
            // reads it afterwards and so must be drawn last.
            emphasised = emphasised || match;
            drawing.m_DrawLine(mapping.m_PlanToScreenReal(p), mapping.m_PlanToScreenReal(p + n),
                               match ? kEmphasisRed : kRulerGrey, 1.0f, DashSolid, match ? 2.0f : 1.0f);
            if (!withLabel)
                continue;
            // A gap of 4 pixels between the end of the tick and its label, in the tick's own
            // direction.
            const CMPoint m = TickVector(line, mapping.m_PixelsToPlan(4));
            CRealPoint q = mapping.m_PlanToScreenReal(p + n + m);
            const auto size = Measure(drawing, label, "Tahoma");
            // A mostly horizontal tick has its label centred on it in height, any other tick in
            // width. When the tick points to negative coordinates the label is also moved back by
            // its full extent, so that it ends at the gap instead of running over the tick.
            if (std::abs(m.m_x) > std::abs(m.m_y)) {
                q.m_y -= size.height / 2;
                if (m.m_x < 0)
                    q.m_x -= size.width;
            } else {
                q.m_x -= size.width / 2;
                if (m.m_y < 0)
                    q.m_y -= size.height;
            }
            drawing.m_DrawTextAtPoint(q, label, LabelStyle(), 0);
        }
    };
    // Truncates to whole millimetres after multiplying: 24 inches are 609.6 and give 609, where
    // adding a truncated foot of 304 twice would give 608.
    const auto inches = [](double value) { return static_cast<int64_t>(value * kMillimetresPerInch); };
    if (metric) {
        drawTicks([](int64_t k) { return 1000 * k; }, 12, true);
        drawTicks([](int64_t k) { return 500 + 1000 * k; }, 8, false);
        drawTicks([](int64_t k) { return 250 + 500 * k; }, 4, false);
    } else {
        drawTicks([&](int64_t k) { return inches(double(k) * 12); }, 12, true);
        drawTicks([&](int64_t k) { return inches(double(12 * k + 6)); }, 8, false);
        drawTicks([&](int64_t k) { return inches(double(6 * k + 3)); }, 4, false);
    }

    if (point) {
        const CMPoint foot = line.m_PointAtDistance(line.m_DistanceAlong(*point));
        drawing.m_DrawLine(mapping.m_PlanToScreenReal(*point), mapping.m_PlanToScreenReal(foot),
                           emphasised ? kEmphasisRed : kPointLineColour, 1.0f, DashSolid, emphasised ? 2.0f : 1.0f);
    }
}

void DrawLengthScale(Drawing& drawing, const CRealPoint& start, const CRealPoint& direction, double step,
                     double pixelsPerStep, double firstValue, const CRealPoint& tick, int current)
{
    // A step of no length would never reach the scale's end, and neither
    // would any step once the scale's length overflows to infinity.
    if (!std::isfinite(pixelsPerStep) || pixelsPerStep <= 0.0 || !std::isfinite(step) || !std::isfinite(firstValue))
        return;
    // With 8 units per step the scale is 400 long and its major ticks lie 40 apart, from 0 to 400
    // inclusive.
    const double length = 50.0 * pixelsPerStep;
    if (!std::isfinite(length))
        return;
    const CRealPoint along = ScaledRealVector(direction, length);
    drawing.m_DrawLine(start, start + along, kRulerGrey, 1.0f, DashSolid, 1.0f);
    const int kind = MeasurementKind(drawing);
    const double tickLength = tick.m_Length();

    for (int i = 0;; ++i) {
        const double d = i * pixelsPerStep * 5;
        if (!(d <= length))
            break;
        const CRealPoint p = start + ScaledRealVector(along, d);
        // With a step of 100 from 2000, the major tick i = 3 shows 100 * 3 * 5 + 2000 = 3500. The
        // fraction is dropped before the value is compared with the current one.
        const int value = ToInt(step * i * 5 + firstValue);
        const std::string label = FormatMeasurement(value, kind, false);
        const bool isCurrent = value == current;
        drawing.m_DrawLine(p, p + tick, isCurrent ? kScaleGreen : kRulerGrey, 1.0f, DashSolid, isCurrent ? 2.0f : 1.0f);
        const auto size = Measure(drawing, label, "Arial");
        // The label is placed by its centre, beyond the tick by half its extent in the tick's main
        // direction. For an upright tick 20 long and a label 12 high this is 20 + 6 + 4 = 30 from
        // the scale line.
        const CRealPoint centre = std::fabs(tick.m_x) > std::fabs(tick.m_y)
            ? p + ScaledRealVector(tick, tickLength + size.width / 2.0)
            : p + ScaledRealVector(tick, tickLength + size.height / 2.0 + 4);
        drawing.m_DrawTextAtPoint(centre, label, LabelStyle(), 1);
    }
    const CRealPoint minorTick = ScaledRealVector(tick, 4);
    // Starts at 1 because the major pass has drawn the tick at the start. Every fifth minor tick
    // falls on a major one.
    for (int j = 1;; ++j) {
        const double d = j * pixelsPerStep;
        if (!(d <= length))
            break;
        const CRealPoint p = start + ScaledRealVector(along, d);
        // Tested here as well, since the current value may lie between two labelled ticks; it is
        // then marked green without a label.
        const bool isCurrent = ToInt(step * j + firstValue) == current;
        drawing.m_DrawLine(p, p + minorTick, isCurrent ? kScaleGreen : kRulerGrey, 1.0f, DashSolid,
                           isCurrent ? 2.0f : 1.0f);
    }
}

} // namespace Tarvex
