/*
 * Lays out text with Pango and shows it on one of the two Cairo contexts. Each drawing method
 * resolves the style to a font, gets a layout, places it and shows it in the style's colour. The
 * rotated, centred and single-line methods reuse one shared layout, so its text and font hold only
 * until the next text is set. Text in a rectangle uses kept layouts instead, which share that
 * layout's Pango context; m_TextLayout must therefore run before a kept layout is used. The
 * drawing methods skip empty text and non-finite input.
 */
#include "Platforms/Gtk/DrawingEditorGtk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "core/Angles.h"
#include "Platforms/Gtk/CairoSupport.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/KeptTextLayouts.h"
#include "Platforms/Gtk/PangoText.h"
#include "Platforms/Gtk/TypefaceCache.h"

// The text operations of the Cairo surface, laid out by Pango.

using namespace CairoSupport;

// A text style turned into what the layout calls need. The description is borrowed from the
// typeface cache and is not freed here. The size is the caller's choice, as some methods pass a
// reduced one.
struct DrawingEditorGtk::ResolvedFont {
    const PangoFontDescription* description = nullptr;
    double size = 0;
    bool underline = false;
    int colour = 0;
};

// ---------------------------------------------------------------------------
// Text

PangoLayout* DrawingEditorGtk::m_TextLayout(cairo_t* cr)
{
    const bool subpixel = m_typefaces->m_UseSubpixelText;
    if (!m_textLayout) {
        m_textLayout = MakeLayout(cr, m_settings.antiAlias, subpixel);
        m_textLayoutSubpixel = subpixel;
        // Null matches no context, so the comparison below is sure to bring the layout up to date
        // after its rendering options changed.
        m_textLayoutCairo = nullptr;
    } else if (m_textLayoutSubpixel != subpixel) {
        SetLayoutRendering(m_textLayout.get(), m_settings.antiAlias, subpixel);
        m_textLayoutSubpixel = subpixel;
        m_textLayoutCairo = nullptr;
    }
    PangoLayout* layout = m_textLayout.get();
    // A single line, left aligned, laid out under the context's transform as
    // it stands now, as a layout made afresh for this text would be. The
    // Pango context is brought up to date only when the Cairo context or its
    // transform differ from the last update's (the surface's font options
    // stay as they are).
    pango_layout_set_width(layout, -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // All six values count, so even a plain shift of the origin leads to an update.
    const std::array<double, 6> now{matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    if (cr != m_textLayoutCairo || now != m_textLayoutMatrix) {
        pango_cairo_update_layout(cr, layout);
        m_textLayoutCairo = cr;
        m_textLayoutMatrix = now;
    }
    return layout;
}

PangoLayout* DrawingEditorGtk::m_KeptTextLayout(cairo_t* cr, const ResolvedFont& font, const std::string& text,
                                                int width, int alignment)
{
    // Brings the shared context up to date with the context's transform.
    PangoLayout* base = m_TextLayout(cr);
    if (!m_keptLayouts)
        m_keptLayouts = std::make_unique<KeptLayouts>();
    auto& layouts = m_keptLayouts->layouts;
    // The key holds everything that shapes the layout. The colour is left out because it is set on
    // the Cairo context at drawing time, so texts that differ only in colour share one layout.
    const KeptLayouts::KeyView key{text, {font.description, font.size, font.underline, width, alignment}};
    if (const auto found = layouts.find(key); found != layouts.end())
        return found->second.get();
    // A full store is emptied whole rather than entry by entry. A pointer returned earlier may
    // then be dead, so callers must use it before asking for another layout.
    if (layouts.size() >= KeptLayouts::s_maxKept)
        layouts.clear();
    PangoLayoutHandle made(pango_layout_new(pango_layout_get_context(base)));
    PangoLayout* layout = made.get();
    PangoText::SetLayoutFontFrom(layout, font.description, font.size, font.underline);
    pango_layout_set_width(layout, width);
    // Unlike the shared layout, this one may break inside a word that is too long for the width.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment == 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    PangoText::SetLayoutText(layout, text);
    // The map takes over ownership. The raw pointer stays good because the lookup above found no
    // such key, so the entry is really inserted.
    layouts.emplace(KeptLayouts::Key(key), std::move(made));
    return layout;
}

DrawingEditorGtk::ResolvedFont DrawingEditorGtk::m_ResolveFont(const TextStyle& style, double size) const
{
    ResolvedFont font;
    FontStyle fontStyle;
    // Only a weight of exactly 1 gives bold; every other value is drawn as regular.
    fontStyle.weight = style.m_weight == 1 ? 700 : 400;
    fontStyle.width = 5;
    fontStyle.slant = style.m_italic != 0 ? 1 : 0;
    font.description = m_typefaces->m_GetTypeface(m_GetFontName(style.m_fontId), fontStyle);
    font.size = size;
    font.underline = style.m_underline != 0;
    font.colour = static_cast<int>(style.m_colour);
    return font;
}

void DrawingEditorGtk::m_DrawRotatedText(CQVRBaseApp_Edit* /*editor*/, const CRealPoint& point, const std::string& text,
                                         const TextStyle& style, double angle)
{
    if (text.empty() || !AllFinite({point.m_x, point.m_y, angle, style.m_size}))
        return;
    cairo_t* cr = m_transformed.get();
    // The font is smaller than the style's size by a factor of 1.2: size 24 gives a font of 20.
    const ResolvedFont font = m_ResolveFont(style, style.m_size / 1.2);
    PangoLayout* layout = m_TextLayout(cr);
    PangoText::SetLayoutFontFrom(layout, font.description, font.size, false);
    PangoText::SetLayoutText(layout, text);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);

    // The transform found here is put back afterwards.
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, point.m_x, point.m_y);
    cairo_rotate(cr, NormaliseAnglePositive(angle));
    pango_cairo_update_layout(cr, layout);
    cairo_set_source_rgb(cr, Red(font.colour), Green(font.colour), Blue(font.colour));
    // Half the logical width goes to the left of the point, and the layout's top sits half the
    // style's full size above it. For size 24 and a width of 50 the text starts at (-25, -12) in
    // the turned axes.
    cairo_move_to(cr, -width / static_cast<double>(PANGO_SCALE) / 2, -style.m_size / 2);
    pango_cairo_show_layout(cr, layout);
    // Showing text leaves a current point behind, and the path is not part of what a transform or
    // state restore puts back. Without this the next shape could be joined to it.
    cairo_new_path(cr);
    cairo_set_matrix(cr, &saved);
}

void DrawingEditorGtk::m_DrawTextSkia(CQVRBaseApp_Edit* /*editor*/, const CRealPoint& point, const std::string& text,
                                      const TextStyle& style, double angle, float backgroundOpacity,
                                      int backgroundColour)
{
    if (text.empty() || !AllFinite({point.m_x, point.m_y, angle, style.m_size}))
        return;
    cairo_t* cr = m_unclipped.get();
    const ResolvedFont font = m_ResolveFont(style, style.m_size / 1.2);
    PangoLayout* layout = m_TextLayout(cr);
    PangoText::SetLayoutFontFrom(layout, font.description, font.size, false);
    PangoText::SetLayoutText(layout, text);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const FontMetricsPx metrics = GetMetrics(layout, false);
    const double inkLeft = ink.x / static_cast<double>(PANGO_SCALE);
    const double inkRight = (ink.x + ink.width) / static_cast<double>(PANGO_SCALE);
    // Text without ink, such as spaces alone, draws nothing, not even its background.
    if (ink.width <= 0 || metrics.ascent + metrics.descent <= 0)
        return;
    // Centre the ink horizontally and the ascent and descent vertically;
    // dy is where the baseline goes.
    const double dx = -(inkLeft + inkRight) / 2;
    // With ink from 2 to 42, an ascent of 12 and a descent of 4, dx is -22 and dy is 4. The
    // background box then runs from -22 to 22 and from -9 to 9, centred on the point that the
    // rotation turns about.
    const double dy = (metrics.ascent - metrics.descent) / 2;

    const CairoSaved saved(cr);
    cairo_translate(cr, point.m_x, point.m_y);
    cairo_rotate(cr, angle);
    if (backgroundOpacity > 0) {
        const CRealRect box(inkLeft - 2 + dx, -metrics.ascent - 1 + dy, inkRight + 2 + dx, metrics.descent + 1 + dy);
        m_PathRoundRect(cr, box, 2, Tarvex::RoundAll);
        // The colour's top byte is dropped, as the opacity comes in its own parameter.
        SetUnclippedColour(cr, backgroundColour & 0xFFFFFF, backgroundOpacity);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_fill(cr);
    }
    pango_cairo_update_layout(cr, layout);
    cairo_set_source_rgb(cr, Red(font.colour), Green(font.colour), Blue(font.colour));
    // Pango places a layout by its top left corner, so the distance from there to the baseline is
    // taken off.
    cairo_move_to(cr, dx, dy - LayoutBaseline(layout));
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
}

void DrawingEditorGtk::m_DrawTextAtPoint(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                         int centred)
{
    if (text.empty() || !AllFinite({point.m_x, point.m_y, style.m_size}))
        return;
    cairo_t* cr = m_unclipped.get();
    const ResolvedFont font = m_ResolveFont(style, style.m_size);
    PangoLayout* layout = m_TextLayout(cr);
    PangoText::SetLayoutFontFrom(layout, font.description, font.size, false);
    PangoText::SetLayoutText(layout, text);
    // m_TextLayout laid the text out under the context's transform, which
    // stays as it is here, so these extents hold for the drawing below.
    const LayoutExtents extents = MeasureLayout(layout);
    const FontMetricsPx metrics = GetMetrics(layout, extents, font.underline);
    const LayoutBox& ink = extents.ink;
    const LayoutBox& logical = extents.logical;

    double x = point.m_x;
    // Uncentred text has its top left at the point, which puts the baseline one ascent lower.
    double baseline = point.m_y + metrics.ascent;
    if (centred == 1) {
        const double inkLeft = ink.x / static_cast<double>(PANGO_SCALE);
        const double inkWidth = ink.width / static_cast<double>(PANGO_SCALE);
        x = point.m_x - inkLeft - inkWidth / 2;
        baseline = point.m_y + (metrics.ascent - metrics.descent) / 2;
    }
    pango_cairo_update_layout(cr, layout);
    cairo_set_source_rgb(cr, Red(font.colour), Green(font.colour), Blue(font.colour));
    cairo_move_to(cr, x, baseline - extents.baseline);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
    if (font.underline) {
        const double advance = logical.width / static_cast<double>(PANGO_SCALE);
        // The underline is drawn by hand, since the layout was given none. It spans the logical
        // width, so trailing spaces count, and a negative position falls below the baseline. The
        // thickness has a floor so that small text keeps a visible line.
        cairo_rectangle(cr, x, baseline - metrics.underlinePosition, advance,
                        std::max(metrics.underlineThickness, PixelsToUser(cr, 1.0)));
        cairo_fill(cr);
    }
}

void DrawingEditorGtk::m_FillTextBackground(const CRealPoint& point, const std::string& text, const TextStyle& style,
                                            int centred, int colour)
{
    // The size comes from the text measurer, not from the surface's layout. A centred text of 40 x
    // 16 at (100, 50) gets a background from (80, 42) to (120, 58).
    CQVRDrawTextMeasurerGtk measurer(m_GetDpiY());
    const CQVRDrawTextMeasurer::Size size
        = measurer.m_MeasureText(text, m_GetFontName(style.m_fontId), style.m_size, style.m_weight == 1,
                                 style.m_italic != 0, style.m_underline != 0);
    double left = point.m_x;
    double top = point.m_y;
    if (centred != 0) {
        left -= size.width / 2.0;
        top -= size.height / 2.0;
    }
    m_FillRectangle(CRealRect(left, top, left + size.width, top + size.height), colour, 1.0f);
}

void DrawingEditorGtk::m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                                        int alignment)
{
    if (text.empty() || !AllFinite({rect.m_left, rect.m_top, rect.m_right, style.m_size}))
        return;
    cairo_t* cr = m_unclipped.get();
    ResolvedFont font = m_ResolveFont(style, style.m_size);
    // The style's underline is not drawn here, and clearing it lets underlined and plain styles
    // share a kept layout.
    font.underline = false;
    // Any alignment other than 1 becomes 0, so equal results share one key. The rectangle's bottom
    // is not used: long text wraps at the width and runs on below it.
    PangoLayout* layout = m_KeptTextLayout(cr, font, text, PangoText::LayoutWidth(rect.m_right - rect.m_left),
                                           alignment == 1 ? 1 : 0);
    cairo_set_source_rgb(cr, Red(font.colour), Green(font.colour), Blue(font.colour));
    cairo_move_to(cr, rect.m_left, rect.m_top);
    pango_cairo_show_layout(cr, layout);
    cairo_new_path(cr);
}
