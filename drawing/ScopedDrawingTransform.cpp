/*
 * Applies the surface's scale transform for the lifetime of a scope; a scope opened while it is
 * already applied changes nothing.
 */
#include "drawing/ScopedDrawingTransform.h"

#include "drawing/Drawing.h"

namespace Tarvex {

ScopedDrawingTransform::ScopedDrawingTransform(Drawing& drawing) : m_drawing(drawing)
{
    if (m_drawing.m_transformApplied)
        return;
    m_drawing.m_transformApplied = 1;
    m_drawing.m_SetScaleTransform();
    m_applied = true;
}

ScopedDrawingTransform::~ScopedDrawingTransform()
{
    // Only the scope that applied the transform resets it, so inner scopes leave it standing.
    if (!m_applied)
        return;
    m_drawing.m_transformApplied = 0;
    m_drawing.m_ResetTransform();
}

} // namespace Tarvex
