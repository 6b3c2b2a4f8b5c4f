/*
 * Holds the release calls behind the owning handles; the pointer's type selects the overload.
 * unique_ptr skips its deleter for a null pointer, so no null test is needed here.
 */
#include "Platforms/Gtk/CairoHandles.h"

#include <cairo.h>
#include <pango/pango.h>

namespace CairoSupport {

void ReleaseCairo::operator()(cairo_t* cr) const { cairo_destroy(cr); }
void ReleaseCairo::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
void ReleaseCairo::operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
void ReleaseCairo::operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }

void ReleasePango::operator()(PangoLayout* layout) const { g_object_unref(layout); }
void ReleasePango::operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
void ReleasePango::operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
void ReleasePango::operator()(PangoAttrList* attributes) const { pango_attr_list_unref(attributes); }

void ReleaseGMemory::operator()(void* memory) const { g_free(memory); }

// The guard borrows the context, which must outlive it. Nested guards restore in reverse order,
// matching Cairo's stack of saved states.
CairoSaved::CairoSaved(cairo_t* cr) : m_cr(cr) { cairo_save(m_cr); }
CairoSaved::~CairoSaved() { cairo_restore(m_cr); }

} // namespace CairoSupport
