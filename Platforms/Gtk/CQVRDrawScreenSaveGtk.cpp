/*
 * Keeps one copy of the top left part of a drawing's image and paints it back on request. Saving
 * fixes the image together with its width and height, and restoring uses those three, so a restore
 * needs an earlier successful save and can be repeated.
 */
#include "Platforms/Gtk/CQVRDrawScreenSaveGtk.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "Platforms/Gtk/DrawingEditorGtk.h"

CQVRDrawScreenSaveGtk::~CQVRDrawScreenSaveGtk() = default;

CQVRDrawScreenSaveBase::Status CQVRDrawScreenSaveGtk::m_SaveScreen(Tarvex::Drawing& drawing)
{
    auto* surface = dynamic_cast<DrawingEditorGtk*>(&drawing);
    if (surface == nullptr)
        return Status::InvalidParameter;
    const CMRect client = surface->m_GetClientRect();
    // The client rectangle may be larger than the surface; the smaller extent counts.
    const int width = static_cast<int>(std::min<int64_t>(client.m_Width(), surface->m_GetWidth()));
    const int height = static_cast<int>(std::min<int64_t>(client.m_Height(), surface->m_GetHeight()));
    if (width <= 0 || height <= 0)
        return Status::InvalidParameter;

    // The copy has the image's format and scale, so it is copied pixel for
    // pixel.
    cairo_surface_t* image = surface->m_GetImage();
    double scaleX = 1.0;
    double scaleY = 1.0;
    cairo_surface_get_device_scale(image, &scaleX, &scaleY);
    // Sizes are logical, the image's are device pixels: 101 units at scale 1.25 are 126.25 pixels,
    // and rounding up to 127 keeps the partly covered last one.
    CairoSupport::CairoSurface copy(cairo_image_surface_create(
        cairo_image_surface_get_format(image), int(std::ceil(width * scaleX)), int(std::ceil(height * scaleY))));
    cairo_surface_set_device_scale(copy.get(), scaleX, scaleY);
    const CairoSupport::CairoContext cr(cairo_create(copy.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image, 0, 0);
    cairo_paint(cr.get());
    m_image = std::move(copy);
    m_width = width;
    m_height = height;
    return Status::Ok;
}

CQVRDrawScreenSaveBase::Status CQVRDrawScreenSaveGtk::m_RestoreScreen(Tarvex::Drawing& drawing)
{
    auto* surface = dynamic_cast<DrawingEditorGtk*>(&drawing);
    if (surface == nullptr || m_image == nullptr)
        return Status::InvalidParameter;
    const CairoSupport::CairoContext cr(cairo_create(surface->m_GetImage()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    // Filling just this rectangle matters: with the SOURCE operator a full paint would also clear
    // everything outside the copy.
    cairo_rectangle(cr.get(), 0, 0, m_width, m_height);
    cairo_set_source_surface(cr.get(), m_image.get(), 0, 0);
    cairo_fill(cr.get());
    return Status::Ok;
}
