#pragma once

// Applies the plan-to-device transform of a drawing surface for a scope.
// Nested guards apply it once: only the guard that applied it removes it.

namespace Tarvex {

class Drawing;

class ScopedDrawingTransform {
public:
    explicit ScopedDrawingTransform(Drawing& drawing);
    ~ScopedDrawingTransform();
    ScopedDrawingTransform(const ScopedDrawingTransform&) = delete;
    ScopedDrawingTransform& operator=(const ScopedDrawingTransform&) = delete;

private:
    Drawing& m_drawing;
    bool m_applied = false;
};

} // namespace Tarvex
