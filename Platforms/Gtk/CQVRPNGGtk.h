#pragma once
// One image of the program on Linux: a PNG decoded with libpng into a Cairo
// image (premultiplied ARGB32). An image that could not be decoded has no
// surface, width and height 0, and drawing it fails.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drawing/CQVRPNG.h"
#include "Platforms/Gtk/CairoHandles.h"

class CQVRPNGGtk : public CQVRPNG {
public:
    // An image of that name without pixels.
    explicit CQVRPNGGtk(std::string name);
    // An image decoded from the bytes of a PNG file.
    CQVRPNGGtk(std::string name, const void* data, size_t size);
    ~CQVRPNGGtk() override;

    // An image loaded from the file; the path becomes its name. Paths of 2
    // characters or fewer, and files that are missing, unreadable, empty or
    // not a PNG, give an image without pixels.
    static std::unique_ptr<CQVRPNGGtk> m_FromFile(const std::string& path);

    // Decodes PNG bytes, replacing any pixels held; false (and no pixels)
    // when they are not a PNG or the picture is unreasonably large.
    bool m_LoadFromMemory(const void* data, size_t size);

    // The decoded pixels (owned by the image), or null.
    cairo_surface_t* m_GetSurface() const { return m_surface.get(); }
    CMPoint m_GetPixelSize() const override { return CMPoint(m_width, m_height); }

    // The same picture drawn at twice the size, which a surface of scale 2
    // or more paints in its place so that it stays sharp; null when there
    // is none. The image keeps a reference to the surface given; one that is
    // not exactly twice as wide and high as this image is ignored.
    cairo_surface_t* m_GetDoubleSurface() const { return m_double.get(); }
    void m_SetDoubleSurface(cairo_surface_t* surface);

    int32_t m_width = 0;
    int32_t m_height = 0;

    // Images larger than this on either side are refused: a few bytes of
    // PNG can claim gigabytes of pixels.
    static constexpr int32_t s_maxSide = 16384;

private:
    void m_Release();
    CairoSupport::CairoSurface m_surface;
    CairoSupport::CairoSurface m_double;
};
