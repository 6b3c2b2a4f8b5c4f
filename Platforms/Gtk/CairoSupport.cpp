#include "Platforms/Gtk/CairoSupport.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "drawing/Drawing.h"

namespace CairoSupport {

double Red(int colour) { return (colour & 0xFF) / 255.0; }
double Green(int colour) { return ((colour >> 8) & 0xFF) / 255.0; }
double Blue(int colour) { return ((colour >> 16) & 0xFF) / 255.0; }

// Alpha as the transformed engine makes it: opacity x 255, truncated.
double TruncatedAlpha(float opacity)
{
    const double clamped = std::clamp(static_cast<double>(opacity), 0.0, 1.0);
    return static_cast<int>(clamped * 255.0) / 255.0;
}

// Alpha as the unclipped engine makes it: the opacity clamped to 0..1.
double ClampedAlpha(float opacity) { return std::clamp(static_cast<double>(opacity), 0.0, 1.0); }

void SetTransformedColour(cairo_t* cr, int colour, float opacity)
{
    cairo_set_source_rgba(cr, Red(colour), Green(colour), Blue(colour), TruncatedAlpha(opacity));
}

void SetUnclippedColour(cairo_t* cr, int colour, float opacity)
{
    cairo_set_source_rgba(cr, Red(colour), Green(colour), Blue(colour), ClampedAlpha(opacity));
}

void SetDash(cairo_t* cr, int dashKind, double unit, double offset)
{
    if (dashKind == Tarvex::DashDashes) {
        const double dashes[] = {6 * unit, 4 * unit};
        cairo_set_dash(cr, dashes, 2, offset);
    } else if (dashKind == Tarvex::DashDots) {
        const double dashes[] = {3 * unit, 3 * unit};
        cairo_set_dash(cr, dashes, 2, offset);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// A length of n device pixels in the context's user units.
double PixelsToUser(cairo_t* cr, double n)
{
    double dx = n;
    double dy = 0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    return std::hypot(dx, dy);
}

// Cairo refuses a transform built from a value that is not finite, and a
// context that has refused one draws nothing more: such values are kept
// away from every transform.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool IsUsableScale(double s) { return std::isfinite(s) && s > 0; }

// A Pango layout on the context, at 96 dots per inch, with grey
// anti-aliasing when asked and hinting chosen by the sub-pixel switch.
PangoLayoutHandle MakeLayout(cairo_t* cr, bool antiAlias, bool subpixelText)
{
    PangoLayoutHandle layout(pango_cairo_create_layout(cr));
    pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), 96.0);
    SetLayoutRendering(layout.get(), antiAlias, subpixelText);
    return layout;
}

void SetLayoutRendering(PangoLayout* layout, bool antiAlias, bool subpixelText)
{
    PangoContext* context = pango_layout_get_context(layout);
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options.get(), subpixelText ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options.get());
    pango_layout_context_changed(layout);
}

// Ascent and descent of the layout's font in the layout's own units (the
// context's metrics are taken in another space when the Cairo matrix scales,
// so only their proportions are used, for the underline).
FontMetricsPx GetMetrics(PangoLayout* layout, bool withUnderline)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    LayoutExtents extents;
    extents.logical = {logical.x, logical.y, logical.width, logical.height};
    extents.baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    return GetMetrics(layout, extents, withUnderline);
}

LayoutExtents MeasureLayout(PangoLayout* layout)
{
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    LayoutExtents extents;
    extents.ink = {ink.x, ink.y, ink.width, ink.height};
    extents.logical = {logical.x, logical.y, logical.width, logical.height};
    extents.baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    return extents;
}

FontMetricsPx GetMetrics(PangoLayout* layout, const LayoutExtents& extents, bool withUnderline)
{
    FontMetricsPx result;
    const double baseline = extents.baseline;
    result.ascent = baseline;
    result.descent = extents.logical.height / static_cast<double>(PANGO_SCALE) - baseline;
    if (!withUnderline)
        return result;
    PangoContext* context = pango_layout_get_context(layout);
    const PangoFontDescription* description = pango_layout_get_font_description(layout);
    const PangoFontMetricsHandle metrics(pango_context_get_metrics(context, description, nullptr));
    if (metrics != nullptr) {
        const double ascent = pango_font_metrics_get_ascent(metrics.get());
        const double factor = ascent > 0 ? result.ascent / ascent : 0.0;
        result.underlinePosition = pango_font_metrics_get_underline_position(metrics.get()) * factor;
        result.underlineThickness = pango_font_metrics_get_underline_thickness(metrics.get()) * factor;
    }
    if (!(result.underlineThickness > 0)) {
        result.underlinePosition = -result.descent / 2;
        result.underlineThickness = std::max(result.ascent / 14, 0.0);
    }
    return result;
}

double LayoutBaseline(PangoLayout* layout)
{
    return pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
}

void BoxBlurPass(std::vector<float>& data, int length, int count, int step, int lineStep, int radius)
{
    std::vector<float> line(static_cast<size_t>(length));
    const float window = static_cast<float>(2 * radius + 1);
    for (int l = 0; l < count; ++l) {
        const size_t base = static_cast<size_t>(l) * lineStep;
        for (int i = 0; i < length; ++i)
            line[i] = data[base + static_cast<size_t>(i) * step];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0.0f;
        for (int i = 0; i < length; ++i) {
            data[base + static_cast<size_t>(i) * step] = sum / window;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= line[leaving];
            if (entering < length)
                sum += line[entering];
        }
    }
}

} // namespace CairoSupport
