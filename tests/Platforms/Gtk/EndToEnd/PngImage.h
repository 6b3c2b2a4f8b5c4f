// A PNG file read back as the end-to-end tests look at the images the
// program saves: its pixels as plain colours.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace tarvex_e2e {

// A PNG file's pixels as 0xRRGGBB (none when it cannot be read).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

inline Image DecodePng(const std::string& path)
{
    Image image;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Drawn onto an opaque surface of its own, so that every format the
        // file may have reads as plain colours.
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        const unsigned char* data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        for (int y = 0; y < image.height; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < image.width; ++x)
                image.pixels.push_back(line[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(surface);
    return image;
}

inline bool IsDark(uint32_t colour)
{
    return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 80;
}

} // namespace tarvex_e2e
