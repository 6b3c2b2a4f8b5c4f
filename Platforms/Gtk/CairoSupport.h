#pragma once
// Small helpers of the Cairo drawing surface: colours in the 0x00BBGGRR
// layout, the two engines' alphas and dashes, guards against values Cairo
// refuses, Pango layouts at 96 dots per inch and their font metrics.

#include <initializer_list>
#include <vector>

#include "Platforms/Gtk/CairoHandles.h"

namespace CairoSupport {
constexpr double kHalfTurn = 3.14159265358979323846;

double Red(int colour);
double Green(int colour);
double Blue(int colour);

// Alpha as the transformed engine makes it: opacity x 255, truncated.
double TruncatedAlpha(float opacity);
// Alpha as the unclipped engine makes it: the opacity clamped to 0..1.
double ClampedAlpha(float opacity);
void SetTransformedColour(cairo_t* cr, int colour, float opacity);
void SetUnclippedColour(cairo_t* cr, int colour, float opacity);
// Dash pattern of a dash kind in units of `unit`, starting `offset` in.
void SetDash(cairo_t* cr, int dashKind, double unit, double offset);
// A length of n device pixels in the context's user units.
double PixelsToUser(cairo_t* cr, double n);

// Cairo refuses a transform built from a value that is not finite, and a
// context that has refused one draws nothing more: such values are kept
// away from every transform.
bool AllFinite(std::initializer_list<double> values);
bool IsUsableScale(double s);

// A Pango layout on the context, at 96 dots per inch, with grey
// anti-aliasing when asked and hinting chosen by the sub-pixel switch.
PangoLayoutHandle MakeLayout(cairo_t* cr, bool antiAlias, bool subpixelText);
// Sets a layout's anti-aliasing and hinting as MakeLayout does.
void SetLayoutRendering(PangoLayout* layout, bool antiAlias, bool subpixelText);

struct FontMetricsPx {
    double ascent = 0;
    double descent = 0;
    double underlinePosition = 0; // above the baseline, negative below
    double underlineThickness = 0;
};
// Ascent and descent of the layout's font in the layout's own units; the
// underline's position and thickness only when asked, since reading the
// font's metrics costs more than laying out a short text.
FontMetricsPx GetMetrics(PangoLayout* layout, bool withUnderline);
double LayoutBaseline(PangoLayout* layout);

// A laid-out text's ink and logical rectangles (Pango units) and its first
// baseline (layout units), read with one call each: Pango works out the
// lines' extents again on every baseline query.
struct LayoutBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
struct LayoutExtents {
    LayoutBox ink;
    LayoutBox logical;
    double baseline = 0;
};
LayoutExtents MeasureLayout(PangoLayout* layout);
// GetMetrics from extents already read from the layout.
FontMetricsPx GetMetrics(PangoLayout* layout, const LayoutExtents& extents, bool withUnderline);

// One pass of a running-sum box blur of the given radius along rows (step 1)
// or columns (step = stride), over `count` lines of `length` samples.
void BoxBlurPass(std::vector<float>& data, int length, int count, int step, int lineStep, int radius);

} // namespace CairoSupport
