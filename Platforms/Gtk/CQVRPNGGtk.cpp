/*
 * Turns PNG bytes into a Cairo image ready for painting. Loading from a file and constructing from
 * bytes both end in m_LoadFromMemory, which drops the old pixels first and stores the surface and
 * size together only once decoding has succeeded, so a failure leaves the image empty. The
 * double-size surface is checked against the current size, so it has to be set after loading, and
 * a new load discards it.
 */
#include "Platforms/Gtk/CQVRPNGGtk.h"

#include <vector>

#include <cairo.h>
#include <png.h>

#include "core/CCommonFile.h"

CQVRPNGGtk::CQVRPNGGtk(std::string name) : CQVRPNG(std::move(name)) { }

CQVRPNGGtk::CQVRPNGGtk(std::string name, const void* data, size_t size) : CQVRPNG(std::move(name))
{
    m_LoadFromMemory(data, size);
}

CQVRPNGGtk::~CQVRPNGGtk() = default;

namespace {
// A libpng reader whose memory is released however the decoding ends
// (releasing it again after a finished read does nothing).
struct PngReader {
    png_image png{};
    PngReader() { png.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&png); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};
} // namespace

void CQVRPNGGtk::m_SetDoubleSurface(cairo_surface_t* surface)
{
    // An empty image has to be turned away separately: its doubled size is 0 by 0, which a surface
    // reporting no size would match.
    if (surface == nullptr || m_surface == nullptr || cairo_image_surface_get_width(surface) != 2 * m_width
        || cairo_image_surface_get_height(surface) != 2 * m_height)
        return;
    m_double.reset(cairo_surface_reference(surface));
}

void CQVRPNGGtk::m_Release()
{
    m_surface.reset();
    m_double.reset();
    m_width = 0;
    m_height = 0;
}

std::unique_ptr<CQVRPNGGtk> CQVRPNGGtk::m_FromFile(const std::string& path)
{
    auto image = std::make_unique<CQVRPNGGtk>(path);
    if (path.size() <= 2)
        return image;
    const CCommonFile::FileRead file = CCommonFile::m_ReadFile(path, CCommonFile::s_imageFileBytes);
    if (file.m_Read() && !file.bytes.empty())
        image->m_LoadFromMemory(file.bytes.data(), file.bytes.size());
    return image;
}

bool CQVRPNGGtk::m_LoadFromMemory(const void* data, size_t size)
{
    m_Release();
    if (data == nullptr || size == 0)
        return false;

    PngReader reader;
    png_image& png = reader.png;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    // Only the PNG header has been read so far, so this limit applies before the pixel buffer is
    // allocated; at 16384 by 16384 that buffer already takes 1 GiB.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(s_maxSide)
        || png.height > static_cast<png_uint_32>(s_maxSide))
        return false;
    png.format = PNG_FORMAT_BGRA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
        return false;

    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    CairoSupport::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(surface.get());
    unsigned char* target = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Cairo keeps colours multiplied by their alpha.
    for (int y = 0; y < height; ++y) {
        const png_byte* source = pixels.data() + static_cast<size_t>(y) * width * 4;
        // Source rows are packed at 4 bytes per pixel, while Cairo chooses its own stride, so the
        // two offsets are worked out separately.
        uint32_t* row = reinterpret_cast<uint32_t*>(target + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t b = source[4 * x];
            const uint32_t g = source[4 * x + 1];
            const uint32_t r = source[4 * x + 2];
            const uint32_t a = source[4 * x + 3];
            // Adding 127 rounds to nearest: c = 201 with a = 128 gives 25855 / 255 = 101, where
            // plain division gives 100. Alpha 255 leaves c unchanged.
            auto multiply = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (multiply(r) << 16) | (multiply(g) << 8) | multiply(b);
        }
    }
    // Pairs with the flush above: Cairo must be told that its pixels were written directly.
    cairo_surface_mark_dirty(surface.get());
    m_surface = std::move(surface);
    m_width = width;
    m_height = height;
    return true;
}
