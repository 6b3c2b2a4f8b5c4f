/*
 * Places and paints images from the store, draws the soft shadow of a rounded rectangle, and
 * reads, clears and saves the surface's pixels. m_DrawImage only works out a target rectangle;
 * m_PaintSurface paints it through the transformed context, so images follow the clip stack and
 * the world transform. The shadow is rasterised into a mask of its own, blurred there and then
 * drawn through the unclipped context. Both pixel readers go through ImagePixel, which flushes
 * pending drawing before it touches the memory.
 */
#include "Platforms/Gtk/DrawingEditorGtk.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <cairo.h>

#include "drawing/CPNGStore.h"
#include "Platforms/Gtk/CairoSupport.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"

// Images, the soft shadow and the pixels of the Cairo surface.

using namespace CairoSupport;

// ---------------------------------------------------------------------------
// Images

bool DrawingEditorGtk::m_DrawImage(int index, const CMRect& rect, bool fit, bool faded)
{
    // A missing store, an index without an image, an image of another class and an empty image all
    // end in false, which tells the caller that nothing was drawn.
    CQVRPNGGtk* image = m_imageStore != nullptr ? dynamic_cast<CQVRPNGGtk*>(m_imageStore->m_GetImage(index)) : nullptr;
    if (image == nullptr || image->m_GetSurface() == nullptr || image->m_height <= 0 || image->m_width <= 0)
        return false;
    // The sums are done in 64 bits so that differences and products of int coordinates do not
    // overflow.
    const int64_t W = image->m_width;
    const int64_t H = image->m_height;
    const int64_t left = rect.m_left;
    const int64_t top = rect.m_top;
    const int64_t right = rect.m_right;
    const int64_t bottom = rect.m_bottom;
    int64_t x = left;
    int64_t y = top;
    int64_t w = W;
    int64_t h = H;
    if (fit) {
        // The image keeps its proportions and is centred in the rectangle. A 200 x 100 image in a
        // 100 x 100 square would need a width of 200, so h drops to 50 and w to 100, with y at 50
        // - 25 = 25. A rectangle without height leaves the image at its own size at the top left.
        if (top != bottom) {
            h = bottom - top;
            const int64_t widthForHeight = h * W / H;
            const int64_t available = right - left;
            if (available < widthForHeight)
                h = available * H / W;
            w = std::min(available, widthForHeight);
            y = (top + bottom) / 2 - h / 2;
            x = (left + right) / 2 - w / 2;
        }
    } else if (right != left && bottom != top) {
        // The image keeps its own size and is centred, so it may stick out on both sides: 30 wide
        // in a rectangle from 10 to 20 starts at 10 + (10 - 30) / 2 = 0.
        x = left + (right - left - W) / 2;
        y = top + (bottom - top - H) / 2;
    }
    // On a screen of scale 2 or more the picture made at twice the size
    // fills the same rectangle, one of its pixels to each pixel of the
    // screen.
    cairo_surface_t* surface = image->m_GetSurface();
    if (m_settings.deviceScale >= 2 && image->m_GetDoubleSurface() != nullptr)
        surface = image->m_GetDoubleSurface();
    m_PaintSurface(surface, static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                   static_cast<double>(h), faded ? 0.4 : 1.0);
    return true;
}

void DrawingEditorGtk::m_PaintSurface(cairo_surface_t* surface, double x, double y, double w, double h, double alpha)
{
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    // A zero or non-finite scale would put the Cairo context in error, and it would then draw
    // nothing for the rest of its life. The negated comparisons also turn away NaN.
    if (sw <= 0 || sh <= 0 || !(w > 0) || !(h > 0) || !AllFinite({x, y, w, h}))
        return;
    cairo_t* cr = m_transformed.get();
    const CairoSaved saved(cr);
    cairo_translate(cr, x, y);
    // Scaling from the surface's real pixel count lets a surface of any resolution fill the same w
    // x h. The source is set after this because Cairo fixes a pattern to the transform in force at
    // that moment.
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
}

void DrawingEditorGtk::m_PaintSoftShadow(const CRealRect& rect, float radius, int cornerRounding)
{
    // The shadow of the shape alone, moved 3 pixels right and down, blurred
    // with a deviation of about 6 pixels (three box passes of radius 3 each
    // way) and drawn black at alpha 0x55.
    constexpr int kOffset = 3;
    // Three passes of radius 3 spread the shape by 9 pixels at most, which this margin leaves room
    // for.
    constexpr int kMargin = 20;
    constexpr int kBoxRadius = 3;
    if (!AllFinite({rect.m_left, rect.m_top, rect.m_right, rect.m_bottom, radius}))
        return;
    double xs[4] = {rect.m_left, rect.m_right, rect.m_right, rect.m_left};
    double ys[4] = {rect.m_top, rect.m_top, rect.m_bottom, rect.m_bottom};
    // All four corners are converted because the context's transform may turn or mirror the
    // rectangle; the bounds come from their extremes.
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(m_unclipped.get(), &xs[i], &ys[i]);
    // The bounds are cut to the image plus the margin, so a huge shape needs no larger mask than
    // that, while a shape just outside can still cast its blur inside.
    const double minX = std::max(*std::min_element(xs, xs + 4) - kMargin, -static_cast<double>(kMargin));
    const double minY = std::max(*std::min_element(ys, ys + 4) - kMargin, -static_cast<double>(kMargin));
    const double maxX = std::min(*std::max_element(xs, xs + 4) + kMargin, static_cast<double>(m_width + kMargin));
    const double maxY = std::min(*std::max_element(ys, ys + 4) + kMargin, static_cast<double>(m_height + kMargin));
    if (!(maxX > minX) || !(maxY > minY))
        return;
    const int left = static_cast<int>(std::floor(minX));
    const int top = static_cast<int>(std::floor(minY));
    const int width = static_cast<int>(std::ceil(maxX)) - left;
    const int height = static_cast<int>(std::ceil(maxY)) - top;

    // The shape's coverage, in device pixels of the mask.
    const CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    {
        const CairoContext cr(cairo_create(mask.get()));
        // The shift is set before the context's own transform is added, so it acts last, in device
        // space: device column left becomes mask column 0.
        cairo_translate(cr.get(), -left, -top);
        cairo_matrix_t matrix;
        cairo_get_matrix(m_unclipped.get(), &matrix);
        cairo_transform(cr.get(), &matrix);
        m_PathRoundRect(cr.get(), rect, radius, cornerRounding);
        cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
        cairo_fill(cr.get());
    }
    cairo_surface_flush(mask.get());

    unsigned char* bytes = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    // Floats keep the fractions between passes, which bytes would round away six times. The mask's
    // stride can exceed its width, so the two arrays are indexed differently.
    std::vector<float> coverage(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            coverage[static_cast<size_t>(y) * width + x] = bytes[static_cast<size_t>(y) * stride + x];
    for (int pass = 0; pass < 3; ++pass) {
        // First along the rows (neighbours 1 apart, lines width apart), then along the columns
        // with the two steps swapped.
        BoxBlurPass(coverage, width, height, 1, width, kBoxRadius);
        BoxBlurPass(coverage, height, width, width, 1, kBoxRadius);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[static_cast<size_t>(y) * stride + x] = static_cast<unsigned char>(
                std::clamp(coverage[static_cast<size_t>(y) * width + x] + 0.5f, 0.0f, 255.0f));
    // Cairo has to be told that the bytes were changed behind its back before it uses the mask
    // again.
    cairo_surface_mark_dirty(mask.get());

    const CairoSaved saved(m_unclipped.get());
    // The mask already holds transformed pixels, so the transform must not apply a second time.
    // The alpha 0x55 / 255 is one third.
    cairo_identity_matrix(m_unclipped.get());
    cairo_set_source_rgba(m_unclipped.get(), 0, 0, 0, 0x55 / 255.0);
    cairo_mask_surface(m_unclipped.get(), mask.get(), left + kOffset, top + kOffset);
}

// ---------------------------------------------------------------------------
// The image

namespace {

// The pixel at (x, y) of an ARGB32 or RGB24 image as ARGB (alpha 255 on an
// RGB24 image, whose top byte means nothing); 0 outside the image.
uint32_t ImagePixel(cairo_surface_t* image, int x, int y)
{
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) || y >= cairo_image_surface_get_height(image))
        return 0;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
    return cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24 ? (pixel | 0xFF000000U) : pixel;
}

} // namespace

uint32_t DrawingEditorGtk::m_GetPixelColour(int x, int y) const
{
    const uint32_t pixel = ImagePixel(m_image.get(), x, y);
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return 0;
    // Cairo stores colours multiplied by alpha. This divides it out with rounding: a stored 64 at
    // alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 has returned above, which also avoids
    // dividing by zero.
    auto undo = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    const uint32_t r = undo((pixel >> 16) & 0xFF);
    const uint32_t g = undo((pixel >> 8) & 0xFF);
    const uint32_t b = undo(pixel & 0xFF);
    // Red moves to the low byte and blue to the third, the reverse of Cairo's order.
    return r | (g << 8) | (b << 16);
}

int DrawingEditorGtk::m_GetPixelAlpha(int x, int y) const
{
    return static_cast<int>(ImagePixel(m_image.get(), x, y) >> 24);
}

bool DrawingEditorGtk::m_IsHealthy() const
{
    return cairo_status(m_transformed.get()) == CAIRO_STATUS_SUCCESS
        && cairo_status(m_unclipped.get()) == CAIRO_STATUS_SUCCESS
        && cairo_surface_status(m_image.get()) == CAIRO_STATUS_SUCCESS;
}

bool DrawingEditorGtk::m_WritePng(const std::string& path)
{
    cairo_surface_flush(m_image.get());
    return cairo_surface_write_to_png(m_image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void DrawingEditorGtk::m_Clear(int colour)
{
    // A fresh context has no clip and an identity transform, so the two lasting contexts keep
    // their state untouched.
    const CairoContext cr(cairo_create(m_image.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr.get(), Red(colour), Green(colour), Blue(colour));
    cairo_paint(cr.get());
}
