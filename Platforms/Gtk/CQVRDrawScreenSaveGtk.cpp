#include "Platforms/Gtk/CQVRDrawScreenSaveGtk.h"

#include <algorithm>

#include <cairo.h>

#include "Platforms/Gtk/DrawingEditorGtk.h"

CQVRDrawScreenSaveGtk::~CQVRDrawScreenSaveGtk()
{
    if (m_image != nullptr)
        cairo_surface_destroy(m_image);
}

CQVRDrawScreenSaveBase::Status CQVRDrawScreenSaveGtk::m_SaveScreen(Tarvex::Drawing& drawing)
{
    auto* surface = dynamic_cast<DrawingEditorGtk*>(&drawing);
    if (surface == nullptr)
        return Status::InvalidParameter;
    const CMRect client = surface->m_GetClientRect();
    const int width = static_cast<int>(std::min<int64_t>(client.m_Width(), surface->m_GetWidth()));
    const int height = static_cast<int>(std::min<int64_t>(client.m_Height(), surface->m_GetHeight()));
    if (width <= 0 || height <= 0)
        return Status::InvalidParameter;

    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface->m_GetImage(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (m_image != nullptr)
        cairo_surface_destroy(m_image);
    m_image = copy;
    m_width = width;
    m_height = height;
    return Status::Ok;
}

CQVRDrawScreenSaveBase::Status CQVRDrawScreenSaveGtk::m_RestoreScreen(Tarvex::Drawing& drawing)
{
    auto* surface = dynamic_cast<DrawingEditorGtk*>(&drawing);
    if (surface == nullptr || m_image == nullptr)
        return Status::InvalidParameter;
    cairo_t* cr = cairo_create(surface->m_GetImage());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, m_width, m_height);
    cairo_set_source_surface(cr, m_image, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    return Status::Ok;
}
