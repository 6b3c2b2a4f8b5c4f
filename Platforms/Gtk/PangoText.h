#pragma once
// Small Pango helpers shared by the text measurer and the drawing surface.

#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace PangoText {
// Sets the layout's font: family, absolute size in pixels, bold, italic and
// underline.
void SetLayoutFont(PangoLayout* layout, const std::string& family, double size, bool bold, bool italic, bool underline);
// The same from a cached description (family, weight, slant), sized here.
void SetLayoutFontFrom(PangoLayout* layout, const PangoFontDescription* description, double size, bool underline);
// The text as GTK and Pango take it: UTF-8 as it is, and any byte that is
// not UTF-8 replaced by U+FFFD (GTK would drop the whole text).
std::string ValidUtf8(const std::string& text);
// Sets the layout's text; bytes that are not UTF-8 are shown as replacement
// characters instead of being refused.
void SetLayoutText(PangoLayout* layout, const std::string& text);
// A layout width in Pango units for a width in pixels; -1 (no wrapping) for a
// width that is not positive, clamped to what Pango can hold.
int LayoutWidth(double width);
// Splits at line feeds, CR LF counting as one; empty paragraphs are kept,
// except the one after a final line feed. An empty text gives none.
std::vector<std::string> SplitParagraphs(const std::string& text);
} // namespace PangoText
