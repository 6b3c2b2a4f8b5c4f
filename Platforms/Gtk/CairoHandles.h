#pragma once
// Owning handles for the Cairo, Pango and GLib objects the drawing surface
// makes, and a guard that pairs cairo_save with cairo_restore. Each handle
// releases its object in the way its library asks when it goes out of scope,
// so an early return cannot leak one. The releasing functions are defined
// out of line, which keeps the libraries' headers out of this one.

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMetrics PangoFontMetrics;
typedef struct _PangoAttrList PangoAttrList;

namespace CairoSupport {

struct ReleaseCairo {
    void operator()(cairo_t* cr) const;
    void operator()(cairo_surface_t* surface) const;
    void operator()(cairo_pattern_t* pattern) const;
    void operator()(cairo_font_options_t* options) const;
};

struct ReleasePango {
    void operator()(PangoLayout* layout) const; // a GObject: unreferenced
    void operator()(PangoFontDescription* description) const;
    void operator()(PangoFontMetrics* metrics) const;
    void operator()(PangoAttrList* attributes) const;
};

// Memory that GLib allocated and g_free releases.
struct ReleaseGMemory {
    void operator()(void* memory) const;
};

using CairoContext = std::unique_ptr<cairo_t, ReleaseCairo>;
using CairoSurface = std::unique_ptr<cairo_surface_t, ReleaseCairo>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, ReleaseCairo>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, ReleaseCairo>;
using PangoLayoutHandle = std::unique_ptr<PangoLayout, ReleasePango>;
using PangoFontDescriptionHandle = std::unique_ptr<PangoFontDescription, ReleasePango>;
using PangoFontMetricsHandle = std::unique_ptr<PangoFontMetrics, ReleasePango>;
using PangoAttrListHandle = std::unique_ptr<PangoAttrList, ReleasePango>;
using GString8 = std::unique_ptr<char, ReleaseGMemory>;

// cairo_save on construction and cairo_restore on destruction: the context's
// transform, clip, source and line settings come back as they were, whichever
// way the scope is left.
class CairoSaved {
public:
    explicit CairoSaved(cairo_t* cr);
    ~CairoSaved();
    CairoSaved(const CairoSaved&) = delete;
    CairoSaved& operator=(const CairoSaved&) = delete;

private:
    cairo_t* m_cr;
};

} // namespace CairoSupport
